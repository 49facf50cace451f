/*
 * Formats and prints the exchange layer's trace values, and holds the process-wide switch between
 * a silent printer and one that writes to standard error. DRW_Debug guards its level and its
 * printer with one mutex, so setLevel cannot replace the printer while a print is running.
 * print_debug turns each value into a string before it writes anything.
 */
#include "exchange/drw_debug.h"

#include <cstdio>
#include <iostream>
#include <sstream>

std::string print_debug::formatHex(long long value) {
    char buf[32];
    // The value is cast to unsigned before printing, so negatives show in two's complement: 10
    // gives "0x0a" and -1 gives "0xffffffffffffffff".
    std::snprintf(buf, sizeof buf, "0x%02llx", static_cast<unsigned long long>(value));
    return buf;
}

std::string print_debug::formatHandle(int code, int size, int handle) {
    char buf[64];
    // Example: code 3, size 1, handle 255 gives "3.1.0xff".
    std::snprintf(buf, sizeof buf, "%d.%d.0x%02x", code, size, static_cast<unsigned int>(handle));
    return buf;
}

std::string print_debug::formatPoint(double x, double y, double z) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "x: %f, y: %f, z: %f", x, y, z);
    return buf;
}

// Each piece is formatted apart and written in one call, so the error stream's own format
// state is never touched and pieces from different threads do not interleave.
void print_debug::printHex(long long value) {
    std::cerr << formatHex(value);
}
void print_debug::printHandle(int code, int size, int handle) {
    std::cerr << formatHandle(code, size, handle);
}
void print_debug::printPoint(double x, double y, double z) {
    std::cerr << formatPoint(x, y, z);
}

DRW_Debug::DRW_Debug() : printer_(new print_none) {}

DRW_Debug* DRW_Debug::instance() {
    // Initialisation of a function-local static runs once, even when several threads call this
    // first.
    static DRW_Debug* theInstance = new DRW_Debug; // lives until the process ends
    return theInstance;
}

void DRW_Debug::setLevel(int level) {
    std::lock_guard<std::mutex> lock(mutex_);
    level_ = level;
    // Only level 1 installs the printing variant; 0, 2 or any other value installs print_none.
    if (level == 1)
        printer_.reset(new print_debug);
    else
        printer_.reset(new print_none);
}

int DRW_Debug::level() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return level_;
}

void DRW_Debug::printHex(long long value) {
    std::lock_guard<std::mutex> lock(mutex_);
    printer_->printHex(value);
}

void DRW_Debug::printHandle(int code, int size, int handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    printer_->printHandle(code, size, handle);
}

void DRW_Debug::printPoint(double x, double y, double z) {
    std::lock_guard<std::mutex> lock(mutex_);
    printer_->printPoint(x, y, z);
}
