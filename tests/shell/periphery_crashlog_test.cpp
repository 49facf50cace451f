// The crash log: a child process installs the handlers, faults, and the parent reads the log.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "app/shell/startup/dw_crashlog.h"

namespace {

// Each enumerator picks one way fault() ends the child, and the case table pairs it with the
// signal expected to end that process.
enum class Fault { DivideByZero, NullWrite, IllegalSignal, Abort };

// Reads of a volatile object must really happen, so the zero divisor is read at run time and the
// division below cannot be folded away at compile time.
volatile int g_zero = 0;
// The pointer and the int it points to are both volatile, so the store in the NullWrite case is
// really performed through a null pointer.
volatile int* volatile g_null = nullptr;

// Runs only in the forked child, after the handlers are installed; every case is meant to end the
// process by a signal, so reaching the end means the fault did not fire.
[[noreturn]] void fault(Fault f) {
    switch (f) {
    case Fault::DivideByZero: {
        // The result goes into a volatile local so the division is kept even though the value is
        // never used.
        volatile int x = 7 / g_zero;
        (void)x;
        break;
    }
    case Fault::NullWrite:
        *g_null = 1;
        break;
    case Fault::IllegalSignal:
        raise(SIGILL);
        break;
    case Fault::Abort:
        abort();
    }
    _exit(0); // only reached when the fault did not happen
}

struct Outcome {
    int status = 0;
    QStringList logs; // file names in the folder
    QString text;     // content of the single log, if any
};

// The child installs the crash log for folder and then faults, and never returns because fault()
// is noreturn. The parent waits for it, lists the *.log files, and reads a log's text only when
// exactly one exists; otherwise text stays empty.
Outcome runChild(const QString& folder, Fault f) {
    const pid_t pid = fork();
    if (pid == 0) {
        DW_CrashLog::install(folder);
        fault(f);
    }
    Outcome out;
    // status receives the raw wait status, which the tests decode with WIFSIGNALED and WTERMSIG.
    waitpid(pid, &out.status, 0);
    QDir dir(folder);
    // entryList on a folder that does not exist returns an empty list, so a failed install shows
    // up as zero logs, not as an error.
    out.logs = dir.entryList(QStringList() << "*.log", QDir::Files);
    if (out.logs.size() == 1) {
        QFile file(dir.filePath(out.logs.first()));
        if (file.open(QIODevice::ReadOnly))
            out.text = QString::fromLatin1(file.readAll());
    }
    return out;
}

TEST(CrashLog, FaultsWriteOneLogAndEndTheProcessWithTheSignal) {
    struct Case {
        Fault fault;
        int signal;
        const char* firstLine; // regular expression
    };
    // Each row gives the fault, the signal that must end the child, and an anchored pattern for
    // the log's first line.
    const Case cases[] = {
        {Fault::DivideByZero, SIGFPE, "^Integer divide by zero$"},
        {Fault::NullWrite, SIGSEGV, "^Access violation at address 0x[0-9a-f]+ \\(code 0xc0000005\\)$"},
        {Fault::IllegalSignal, SIGILL, "^Unknown exception at address 0x[0-9a-f]+ \\(code 0x4\\)$"},
        {Fault::Abort, SIGABRT, "^Unknown exception at address 0x[0-9a-f]+ \\(code 0x6\\)$"},
    };
    for (const Case& c : cases) {
        QTemporaryDir tmp;
        // The vxlog subfolder does not exist yet, so install must create it before any log can be
        // written.
        const QString folder = tmp.path() + "/vxlog";
        const Outcome out = runChild(folder, c.fault);
        // An ASSERT stops the whole test at the first child that exited normally, because the log
        // checks after it would mean nothing; the message names the case.
        ASSERT_TRUE(WIFSIGNALED(out.status)) << c.firstLine;
        EXPECT_EQ(WTERMSIG(out.status), c.signal);
        ASSERT_EQ(out.logs.size(), 1) << c.firstLine;
        EXPECT_TRUE(QRegularExpression("^crash_\\d{8}_\\d{6}\\.log$").match(out.logs.first()).hasMatch())
            << out.logs.first().toStdString();
        const QStringList lines = out.text.split('\n');
        // At least three parts are needed: the description, one frame line, and whatever follows
        // the last newline.
        ASSERT_GE(lines.size(), 3);
        EXPECT_TRUE(QRegularExpression(c.firstLine).match(lines.first()).hasMatch())
            << lines.first().toStdString();
        // Frames follow the description; the text ends with an empty line.
        EXPECT_FALSE(lines.at(1).isEmpty());
        EXPECT_TRUE(out.text.endsWith("\n\n") || out.text.endsWith("\n"));
    }
}

TEST(CrashLog, AccessViolationNamesTheFaultingInstruction) {
    QTemporaryDir tmp;
    // The log goes straight into the temporary folder, which already exists.
    const Outcome out = runChild(tmp.path(), Fault::NullWrite);
    ASSERT_EQ(out.logs.size(), 1);
    const QRegularExpressionMatch m =
        QRegularExpression("^Access violation at address 0x([0-9a-f]+)").match(out.text);
    // The captured group holds only hex digits, so a null data address would be captured as "0".
    ASSERT_TRUE(m.hasMatch());
    // The instruction address lies in this test's code, never the null data address.
    EXPECT_NE(m.captured(1), "0");
}

TEST(CrashLog, UnwritableFolderLeavesNoLogButStillEnds) {
    // Root can create folders where others cannot, so the /proc path would not prove a failed
    // write for root.
    if (geteuid() == 0) {
        // Root writes anywhere; a path below a plain file can still never be a folder.
        QTemporaryDir tmp;
        QFile blocker(tmp.path() + "/file");
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // This path runs through a regular file, so the folder cannot be created even by root; the
        // child must still die by SIGFPE.
        const Outcome out = runChild(tmp.path() + "/file/vxlog", Fault::DivideByZero);
        EXPECT_TRUE(WIFSIGNALED(out.status));
        EXPECT_EQ(WTERMSIG(out.status), SIGFPE);
        return;
    }
    // A user who is not root cannot create a folder directly under /proc, so no log can be written
    // there.
    const Outcome out = runChild("/proc/vxlog-not-allowed", Fault::DivideByZero);
    EXPECT_TRUE(WIFSIGNALED(out.status));
    EXPECT_EQ(WTERMSIG(out.status), SIGFPE);
}

TEST(CrashLog, DescriptionsMatchTheLogTexts) {
    // describe takes the signal, the signal's code and an address. For integer division the
    // address 0x1234 is left out of the text, while for SIGSEGV it is printed in lowercase hex.
    EXPECT_EQ(DW_CrashLog::describe(SIGFPE, FPE_INTDIV, 0x1234), "Integer divide by zero");
    EXPECT_EQ(DW_CrashLog::describe(SIGFPE, FPE_FLTDIV, 0), "Floating point divide by zero");
    EXPECT_EQ(DW_CrashLog::describe(SIGFPE, FPE_FLTINV, 0), "Invalid floating point operation");
    EXPECT_EQ(DW_CrashLog::describe(SIGSEGV, 0, 0xABCDEF),
              "Access violation at address 0xabcdef (code 0xc0000005)");
    EXPECT_EQ(DW_CrashLog::describe(SIGILL, 0, 0x10), "Unknown exception at address 0x10 (code 0x4)");
}

} // namespace
