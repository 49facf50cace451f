#pragma once
// Trace of the exchange layer, separate from the application's debug log. Level 0 prints
// nothing; level 1 prints handles, hex values and points to standard error. Text and number
// traces are discarded at every level. Safe to use from several threads.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class print_none {
public:
    virtual void printText(const std::string&) {}
    virtual void printSigned(long long) {}
    virtual void printUnsigned(unsigned long long) {}
    virtual void printReal(double) {}
    virtual void printHex(long long) {}
    virtual void printBits(int) {}
    virtual void printHandle(int /*code*/, int /*size*/, int /*handle*/) {}
    virtual void printPoint(double, double, double) {}
    virtual ~print_none() = default;
};

class print_debug : public print_none {
public:
    void printHex(long long value) override;
    void printHandle(int code, int size, int handle) override;
    void printPoint(double x, double y, double z) override;

    // Formatting without touching the error stream's own state.
    static std::string formatHex(long long value);
    static std::string formatHandle(int code, int size, int handle);
    static std::string formatPoint(double x, double y, double z);
};

class DRW_Debug {
public:
    static DRW_Debug* instance();

    void setLevel(int level);
    int level() const;

    void print(const std::string&) {}
    void print(const char*) {}
    void printNumber(int) {}
    void printNumber(unsigned int) {}
    void printNumber(long long) {}
    void printNumber(unsigned long long) {}
    void printNumber(double) {}
    void printHex(long long value);
    void printHandle(int code, int size, int handle);
    void printPoint(double x, double y, double z);

private:
    DRW_Debug();
    mutable std::mutex mutex_;
    int level_ = 0;
    std::unique_ptr<print_none> printer_;
};
