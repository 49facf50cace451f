/*
 * Installs handlers for fatal signals that write a one-line description and a backtrace to a log
 * file named after the local time, then end the process with the same signal. install() does
 * everything that needs memory, Qt or the C library's time zone code: it stores the folder bytes
 * and the UTC offset, loads the unwinder and sets up an alternate stack. crashHandler then touches
 * only those fixed globals, stack buffers filled through Out, and raw open and write calls.
 * describe() runs the same describeInto as the handler, so its text matches the log's first line.
 */
#include "app/shell/startup/dw_crashlog.h"

#include <QDebug>
#include <QDir>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

// Fixed storage filled at install time: the handler must not allocate.
char g_folder[4096];
std::size_t g_folderLen = 0;
long g_utcOffset = 0; // seconds east of UTC at install time
// Set by the first thread that enters crashHandler and never cleared, since the process then ends.
std::atomic<bool> g_inHandler{false};
// Handed to sigaltstack, so the handler still has room to run after a stack overflow.
alignas(16) char g_altStack[64 * 1024];

const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};

// Windows-style codes keep the log's first line the same on every platform; signals with
// no equivalent report their own number as the code.
constexpr unsigned kAccessViolation = 0xC0000005u;

// Minimal append-only text buffer for the handler.
struct Out {
    // cap must be at least 1: each writer stops at cap - 1 characters and always leaves buf
    // NUL-terminated, dropping whatever does not fit.
    char* buf;
    std::size_t cap;
    std::size_t len = 0;
    void put(const char* s) {
        while (*s && len + 1 < cap)
            buf[len++] = *s++;
        buf[len] = '\0';
    }
    void hex(unsigned long long v) {
        char tmp[20];
        int n = 0;
        // Digits are collected lowest first and copied out in reverse. Twenty slots cover the 16
        // digits of a 64-bit value, and 0 prints as "0".
        do {
            tmp[n++] = "0123456789abcdef"[v & 0xf];
            v >>= 4;
        } while (v);
        while (n > 0 && len + 1 < cap)
            buf[len++] = tmp[--n];
        buf[len] = '\0';
    }
    // width pads with leading zeros before the sign: dec(3, 2) gives "03" and dec(-5, 2) gives
    // "-05". The unsigned negation keeps the most negative value from overflowing.
    void dec(long long v, int width = 0) {
        char tmp[24];
        int n = 0;
        bool neg = v < 0;
        unsigned long long u = neg ? 0ull - (unsigned long long)v : (unsigned long long)v;
        do {
            tmp[n++] = char('0' + u % 10);
            u /= 10;
        } while (u);
        while (n < width)
            tmp[n++] = '0';
        if (neg)
            tmp[n++] = '-';
        while (n > 0 && len + 1 < cap)
            buf[len++] = tmp[--n];
        buf[len] = '\0';
    }
};

void describeInto(Out& o, int sig, int code, unsigned long long address) {
    auto withAddress = [&](const char* head, unsigned long long c) {
        o.put(head);
        o.put(" at address 0x");
        o.hex(address);
        o.put(" (code 0x");
        o.hex(c);
        o.put(")");
    };
    // SIGSEGV and SIGBUS share one code. SIGFPE gets a text for each si_code; an unmatched FPE
    // code, or any other signal, falls through to "Unknown exception" with the signal number as
    // its code.
    switch (sig) {
    case SIGSEGV:
    case SIGBUS:
        withAddress("Access violation", kAccessViolation);
        return;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV:
            o.put("Integer divide by zero");
            return;
        case FPE_INTOVF:
            o.put("Integer overflow");
            return;
        case FPE_FLTDIV:
            o.put("Floating point divide by zero");
            return;
        case FPE_FLTOVF:
            o.put("Floating point overflow");
            return;
        case FPE_FLTUND:
            o.put("Floating point underflow");
            return;
        case FPE_FLTRES:
            o.put("Inexact floating point result");
            return;
        case FPE_FLTINV:
            o.put("Invalid floating point operation");
            return;
        case FPE_FLTSUB:
            o.put("Array bounds exceeded");
            return;
        default:
            break;
        }
        break;
    default:
        break;
    }
    withAddress("Unknown exception", (unsigned long long)sig);
}

// On x86-64 and AArch64 the reported address is the program counter taken from the context.
// Elsewhere, or without a context, it is si_addr, and it is 0 when there is no info either.
unsigned long long faultAddress(siginfo_t* info, void* context) {
#if defined(__x86_64__)
    if (context)
        return (unsigned long long)static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP];
#elif defined(__aarch64__)
    if (context)
        return (unsigned long long)static_cast<ucontext_t*>(context)->uc_mcontext.pc;
#endif
    return info ? (unsigned long long)(quintptr)info->si_addr : 0ull;
}

// Civil date from a day count (days since 1970-01-01), without the C library's time zone code.
void civil(long long days, int& y, int& m, int& d) {
    // Months count from March (mp 0 is March), so January and February belong to the following
    // year, which is what the +1 adds. Trace for days 0: era 4, doe 135080, yoe 369, doy 306, mp
    // 10, giving d 1, m 1 and y 1970.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

// Loops until all n bytes are written, retrying on EINTR and advancing past partial writes; any
// other error drops the rest without a report.
void writeAll(int fd, const char* s, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, s, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        s += w;
        n -= std::size_t(w);
    }
}

void writeStr(int fd, const char* s) {
    writeAll(fd, s, std::strlen(s));
}

} // namespace

namespace DW_CrashLog {

bool install(const QString& folderArg) {
    QString dir = folderArg;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/vxlog";
    const bool made = QDir().mkpath(dir);
    const QByteArray bytes = QFile::encodeName(dir);
    // Folder bytes longer than 4095 are cut, so the terminating NUL always fits.
    g_folderLen = std::size_t(qMin(bytes.size(), int(sizeof(g_folder)) - 1));
    std::memcpy(g_folder, bytes.constData(), g_folderLen);
    g_folder[g_folderLen] = '\0';

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The offset is taken once here; every later log name uses it, even if the zone's offset
    // changes afterwards.
    g_utcOffset = local.tm_gmtoff;

    // The first backtrace loads the unwinder; do it now rather than inside the handler.
    void* warm[2];
    backtrace(warm, 2);

    stack_t ss{};
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof(g_altStack);
    sigaltstack(&ss, nullptr);

    struct sigaction sa {};
    sa.sa_sigaction = crashHandler;
    sigemptyset(&sa.sa_mask);
    // SA_RESETHAND restores the default action on entry, so a fault inside the handler ends the
    // process instead of recursing. SA_ONSTACK runs the handler on the alternate stack.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    for (int s : kSignals)
        sigaction(s, &sa, nullptr);
    if (!made)
        qDebug() << "Can't create crash log folder:" << dir;
    return made;
}

QString folder() {
    return QFile::decodeName(QByteArray(g_folder, int(g_folderLen)));
}

QString describe(int signal, int code, quintptr address) {
    char buf[160];
    Out o{buf, sizeof(buf)};
    describeInto(o, signal, code, address);
    return QString::fromLatin1(buf);
}

void crashHandler(int sig, siginfo_t* info, void* context) {
    // A second thread faulting meanwhile waits here; the first one ends the process.
    if (g_inHandler.exchange(true)) {
        for (;;)
            pause();
    }
    writeStr(2, "Unhandled exception handler called\n");

    char text[256];
    Out o{text, sizeof(text)};
    describeInto(o, sig, info ? info->si_code : 0, faultAddress(info, context));
    o.put("\n");

    char path[4096 + 64];
    Out p{path, sizeof(path)};
    p.put(g_folder);
    p.put("/crash_");
    // Local time is computed from the stored offset without calling localtime. For example, a
    // local value of -1 gives days 0 and secs -1, which is corrected to days -1 and secs 86399,
    // i.e. 1969-12-31 23:59:59.
    const long long local = (long long)std::time(nullptr) + g_utcOffset;
    long long days = local / 86400;
    long long secs = local % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    int y, m, d;
    civil(days, y, m, d);
    p.dec(y, 4);
    p.dec(m, 2);
    p.dec(d, 2);
    p.put("_");
    p.dec(secs / 3600, 2);
    p.dec((secs / 60) % 60, 2);
    p.dec(secs % 60, 2);
    p.put(".log");

    // Because of O_TRUNC, a second crash in the same second replaces the earlier log.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        writeAll(fd, text, o.len);
        void* frames[128];
        const int n = backtrace(frames, 128);
        backtrace_symbols_fd(frames, n, fd);
        writeStr(fd, "\n");
        fsync(fd);
        ::close(fd);
        writeStr(2, "Crash log written to file:: ");
        writeStr(2, path);
        writeStr(2, "\n");
    } else {
        const int err = errno;
        char msg[64];
        Out e{msg, sizeof(msg)};
        e.put("error ");
        e.dec(err);
        writeStr(2, "Can't open file to write: ");
        writeStr(2, msg);
        writeStr(2, "\n");
    }

    // SA_RESETHAND restored the default action: raising again ends the process with the signal.
    signal(sig, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    // The signal stays blocked while its own handler runs; unblocking it lets raise deliver it now
    // with the default action.
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
    // Reached only if raising did not end the process; 128 + sig gives a shell-style status, such
    // as 139 for SIGSEGV.
    _exit(128 + sig);
}

} // namespace DW_CrashLog
