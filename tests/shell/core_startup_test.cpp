// Start of a run: the command line, the refusals that end a start with 0 (missing ini file,
// second instance), and the end steps that release the instance lock and join the threads.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "app/shell/startup/dw_main.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "fileio/filter/dv_filtervxq.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/dw_iostatthread.h"
#include "app/shell/uimanager/dw_uimanager.h"

namespace {

// Path of the program under test: a file named vxcad in the same folder as this test binary, so
// both must be built side by side.
QString programPath() { return QCoreApplication::applicationDirPath() + "/vxcad"; }

// A fresh user (settings, lock, data folders) for every started program.
QProcessEnvironment userEnv(const QString& home) {
    // Starts from the test's own environment and redirects only the per-user folders into the
    // given home, so every started program sees a new user; the offscreen platform lets it build
    // windows without a display.
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("HOME", home);
    e.insert("XDG_CONFIG_HOME", home + "/config");
    e.insert("XDG_DATA_HOME", home + "/data");
    e.insert("XDG_RUNTIME_DIR", home + "/run");
    e.insert("QT_QPA_PLATFORM", "offscreen");
    // The runtime folder is made here with owner-only rights because the running instance's lock
    // file goes there (see the second-instance test), and Qt expects that folder to be owner-only.
    QDir().mkpath(home + "/run");
    QFile::setPermissions(home + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return e;
}

// Outcome of one started program: finished is false when it did not start within 5 s or did not
// end within the timeout. In that case it was killed, and exitCode is only what QProcess reported
// after the kill.
struct ProgramRun {
    int exitCode = -1;
    QString err;
    bool finished = false;
};

// Runs the program with a fresh user in the given home and blocks until it ends or the timeout
// passes. exitAfterStart puts VXCAD_EXIT_AFTER_START=1 into the child's environment; the last test
// uses it to let a full start end by itself.
ProgramRun runProgram(const QString& program, const QStringList& args, const QString& home, int timeoutMs = 20000,
                      bool exitAfterStart = false) {
    QProcess p;
    QProcessEnvironment e = userEnv(home);
    if (exitAfterStart) e.insert("VXCAD_EXIT_AFTER_START", "1");
    p.setProcessEnvironment(e);
    p.start(program, args);
    ProgramRun r;
    r.finished = p.waitForStarted(5000) && p.waitForFinished(timeoutMs);
    // A program that hangs is killed and given 2 s to go, so no child outlives the test; finished
    // stays false and the caller's ASSERT fails.
    if (!r.finished) p.kill(), p.waitForFinished(2000);
    r.exitCode = p.exitCode();
    // Only standard error is read, after the end; the tests look there for the refusal and card
    // messages.
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// Returns the application object made before the tests run; the static keeps the first result of
// QCoreApplication::instance() for the whole run.
QCoreApplication* app() {
    static QCoreApplication* a = QCoreApplication::instance();
    return a;
}

}  // namespace

TEST(CoreStartup, CommandLineFilesAreAbsoluteWithNativeSeparators) {
    app();
    // A relative path, a Qt "-platform offscreen" pair and an absolute path. Only the two paths
    // are expected back, in their order, with the relative one made absolute against the current
    // folder.
    QByteArray prog("vxcad"), rel("drawings/a.vxq"), abs("/tmp/b.vxq"), plat("-platform"), off("offscreen");
    char* argv[] = {prog.data(), rel.data(), plat.data(), off.data(), abs.data()};
    // parseCommandLine takes argc and argv as main gets them; the argv entries point into the
    // QByteArrays, which must outlive the call.
    const QStringList files = parseCommandLine(5, argv);
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files.at(0), QDir::toNativeSeparators(QDir::current().absoluteFilePath("drawings/a.vxq")));
    EXPECT_EQ(files.at(1), QString("/tmp/b.vxq"));
    // Separators stay "/" on this system.
    EXPECT_FALSE(files.at(0).contains('\\'));
}

TEST(CoreStartup, AffinityMasksAreNotFiles) {
    app();
    // Both dash-led arguments are expected to be skipped. endsWith is used because the one file
    // that stays comes back made absolute against the current folder.
    QByteArray prog("vxcad"), mask("-1"), zero("-x"), file("c.vxq");
    char* argv[] = {prog.data(), mask.data(), zero.data(), file.data()};
    const QStringList files = parseCommandLine(4, argv);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.at(0).endsWith("c.vxq"));
}

TEST(CoreStartup, MissingIniFileEndsWithZeroAndAMessage) {
    app();
    QTemporaryDir dir, home;
    // The ini file is looked for beside the program: a copy in an empty folder has none.
    const QString copy = dir.path() + "/vxcad";
    ASSERT_TRUE(QFile::copy(programPath(), copy));
    const ProgramRun r = runProgram(copy, {}, home.path());
    ASSERT_TRUE(r.finished);
    // A refusal still ends with 0, so only the message on standard error tells it from a normal
    // end.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains("The configuration file does not exist!")) << qPrintable(r.err);
    // Nothing was registered for a start that never began.
    EXPECT_FALSE(QFile::exists(home.path() + "/data/applications/VX-CAD.desktop"));
}

TEST(CoreStartup, SecondInstanceIsRefusedWhileTheFirstRuns) {
    app();
    QTemporaryDir home;
    QProcess first;
    first.setProcessEnvironment(userEnv(home.path()));
    first.start(programPath(), QStringList());
    ASSERT_TRUE(first.waitForStarted(5000));
    const QString lock = home.path() + "/run/VX-CAD.lock";
    // Polls up to 200 × 50 ms = 10 s for the first program to create its lock in the redirected
    // runtime folder.
    for (int i = 0; i < 200 && !QFile::exists(lock); ++i) QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(lock));
    const ProgramRun second = runProgram(programPath(), {"/tmp/never-opened.vxq"}, home.path());
    // The first start registers the drawing type after taking the lock: on a busy machine the
    // refused second start can end before that, so wait for it before ending the first.
    const QString desktop = home.path() + "/data/applications/VX-CAD.desktop";
    for (int i = 0; i < 200 && !QFile::exists(desktop); ++i) QThread::msleep(50);
    first.kill();
    first.waitForFinished(5000);
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.err.contains("You already have an application instance running!")) << qPrintable(second.err);
    EXPECT_FALSE(second.err.contains("never-opened"));
    ASSERT_TRUE(QFile::exists(desktop));
    QFile f(desktop);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The registration written by the first start names the drawing type.
    EXPECT_TRUE(f.readAll().contains("MimeType=application/x-vxq;"));
}

TEST(CoreStartup, EndStepsJoinRunningThreads) {
    app();
    DW_ControlcardManager* card = DW_ControlcardManager::Instance();
    // The mark threads are made before the IO status thread is started; appShutdown is then
    // expected to stop and join it and leave no marking running.
    card->createMarkThreads();
    card->startIOStatThread();
    ASSERT_TRUE(card->ioStatThread()->isRunning());
    EXPECT_TRUE(appShutdown());
    EXPECT_FALSE(card->ioStatThread()->isRunning());
    EXPECT_FALSE(card->isMarkRunning());
}

TEST(CoreMarkingControl, WithoutABoardEveryRunIsRefused) {
    app();
    DW_ControlcardManager* card = DW_ControlcardManager::Instance();
    QStringList messages;
    // With no control card present initCard fails and explains why in messages; the IO status
    // thread is not started then.
    EXPECT_FALSE(card->initCard(messages));
    EXPECT_FALSE(messages.isEmpty());
    EXPECT_FALSE(card->ioStatThread()->isRunning());
    DV_Graphic drawing(nullptr);
    drawing.addEntity(new DV_Line(&drawing, DV_Vector(0, 0), DV_Vector(20, 10)));
    // Return codes are compared as ints against the manager's enum values; a one-line drawing with
    // no station gives NoStation.
    EXPECT_EQ(card->slotDazivEzur(&drawing), int(DW_ControlcardManager::NoStation));
    card->startRedLightPreview();
    EXPECT_FALSE(card->isMarkRunning());
    EXPECT_FALSE(DW_UIManager::instance()->isWorkingDlgVisible());
    EXPECT_EQ(card->previewRectangle(nullptr, 1, 1, 0, 0), int(DW_ControlcardManager::NothingToMark));
}

TEST(CoreStartup, CommandLineDrawingOpensAndAMissingOneIsReported) {
    app();
    QTemporaryDir home, files;
    const QString good = files.path() + "/good.vxq";
    {
        // The block ends the drawing before the program is started on the same file; the VXQ
        // filter is registered first so saveAs finds it.
        DV_FilterVXQ::registerWithFileIO();
        DV_Graphic drawing(nullptr);
        drawing.newDocument();
        drawing.addEntity(new DV_Line(&drawing, DV_Vector(0, 0), DV_Vector(20, 10)));
        ASSERT_TRUE(drawing.saveAs(good, DV2::FormatVXQ, true));
    }
    // 30 s here, since a full start with the drawing loaded takes longer before it ends by itself.
    const ProgramRun ok = runProgram(programPath(), {good}, home.path(), 30000, true);
    ASSERT_TRUE(ok.finished);
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_FALSE(ok.err.contains("Cannot open the file")) << qPrintable(ok.err);
    // Without a board the start goes on in demonstration mode and says so.
    EXPECT_TRUE(ok.err.contains("can not detect the card and enter demonstration mode!"));
    // The lock went with the end steps: the next start is not refused.
    const ProgramRun missing = runProgram(programPath(), {files.path() + "/missing.vxq"}, home.path(), 30000, true);
    ASSERT_TRUE(missing.finished);
    EXPECT_EQ(missing.exitCode, 0);
    EXPECT_TRUE(missing.err.contains("Cannot open the file")) << qPrintable(missing.err);
    EXPECT_FALSE(missing.err.contains("already have an application instance"));
}
