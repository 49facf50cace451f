#pragma once
// Crash log: when a fatal signal reaches the process, a description and a stack trace are
// written to "<documents>/vxlog/crash_yyyyMMdd_hhmmss.log" and the process ends with that
// signal. Everything that needs memory or Qt happens in install(); the handler itself only
// uses async-signal-safe calls.

#include <QString>

#include <csignal>

namespace DW_CrashLog {

// Creates the log folder, remembers the paths and installs the handlers for SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT and SIGSYS on an alternate stack (so a stack overflow is caught
// too). Call once on the GUI thread right after the application object exists. folder
// defaults to the documents folder's "/vxlog". Returns false when the folder cannot be made
// (the handlers are installed anyway; a crash then only reports to stderr).
bool install(const QString& folder = QString());

// The folder the next crash log goes to.
QString folder();

// The first line of the log for a signal (no line end), as the handler writes it: "Integer
// divide by zero", "Access violation at address 0x... (code 0xc0000005)" and so on.
QString describe(int signal, int code, quintptr address);

// The handler itself; public so tests can name it.
void crashHandler(int signal, siginfo_t* info, void* context);

} // namespace DW_CrashLog
