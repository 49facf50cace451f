// The statement runner over a scripted host: what each block command asks of the devices,
// the input edge, red-light runs previewing one file only, the run count and its target,
// file arguments, and a stop ending the run in a wait.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "datalinks/projectcoding/projectcodingrunner.h"

namespace {

// The window and its devices in one script.
struct ScriptedRunnerHost : ProjectCodingRunner::Host, ProjectCodingDevices {
    // Drives ProjectCodingRunner's runStatements and checkFileArgument against ScriptedRunnerHost,
    // which is both the runner's Host and its ProjectCodingDevices. Every device call and every
    // window call therefore lands in one ordered calls list, and the tests compare that list
    // whole. Input readings come from a queue, and busy answers come from counters that mark and
    // axis moves set, so each wait ends after a fixed number of polls. Each test shares a
    // ProjectCodingRunner::State with the runner: it sets mode, target or the stop flag before a
    // run and reads complete and previewDone afterwards. The test files are created empty; only
    // their names and suffixes matter.
    QStringList calls;
    QList<int> inputs; // successive readings; -1: a failed read
    int markBusyPasses = 0;
    int axisBusyPasses = 0;
    bool answerYes = false;
    std::function<void()> onWait;

    int openAndMarkFile(const QString& path, bool redLight) override {
        calls << QString("mark %1 %2").arg(QFileInfo(path).fileName()).arg(redLight);
        // Two busy polls, so the runner's wait for the mark to end is exercised.
        markBusyPasses = 2;
        return 0;
    }
    // Returns the host itself, so device calls land in the same calls list.
    ProjectCodingDevices& devices() override { return *this; }
    int markTemplateFile(const QString& path, bool redLight, QWidget*) override {
        calls << QString("template %1 %2").arg(QFileInfo(path).fileName()).arg(redLight);
        return 0;
    }
    // Post-decrement: starting from 2 the answers are true, true, then false from then on.
    bool isMarkRunning() override { return markBusyPasses-- > 0; }
    int writeOutputBit(quint16 o, quint16 l, int t) override {
        calls << QString("out %1 %2 %3").arg(o).arg(l).arg(t);
        return 0;
    }
    int readInputBit(quint16 i, quint16& value) override {
        // An empty queue is logged and fails. A -1 reading fails without any log entry, so it
        // leaves no trace in calls.
        if (inputs.isEmpty()) {
            calls << "input exhausted";
            return 1;
        }
        const int v = inputs.takeFirst();
        if (v < 0)
            return 1;
        value = quint16(v);
        calls << QString("in %1=%2").arg(i).arg(v);
        return 0;
    }
    int axisMoveTo(int axis, double pos, bool flag) override {
        calls << QString("move %1 %2 %3").arg(axis).arg(pos).arg(flag);
        // One busy poll per single-axis move.
        axisBusyPasses = 1;
        return 0;
    }
    int axisMoveXY(double x, double y, bool flag) override {
        calls << QString("moveXY %1 %2 %3").arg(x).arg(y).arg(flag);
        return 0;
    }
    // Ignores which axis is asked about.
    bool isAxisRunning(int) override { return axisBusyPasses-- > 0; }
    int axisHome(int mode) override {
        calls << QString("home %1").arg(mode);
        return 0;
    }
    bool isCurrentAxisRunning() override { return false; }
    void startHoming() override { calls << "homing"; }
    bool hasLaserBoard() override { return true; }
    int stopMark() override { return 0; }
    void stopAxis(int) override {}
    void runJavaScript(const QString& code) override { calls << "js " + code; }
    void showWorking(const QString& text) override { calls << "show " + text; }
    void hideWorking() override { calls << "hide"; }
    void warn(const QString& title, const QString& text) override { calls << "warn " + title + "|" + text; }
    bool askYesNo(const QString&, const QString& text) override {
        calls << "ask " + text;
        return answerYes;
    }
    // The runner's waits pass through here, so onWait lets a test act in the middle of a wait.
    void processEvents(int) override {
        if (onWait)
            onWait();
    }
    // Logged, not slept, so the runner's pauses cost no time.
    void pause(int ms) override { calls << QString("pause %1").arg(ms); }
};

class ProjectCodingRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // c.vxbz serves axisBZ, wrong.txt tests a refused suffix, and UP.VXQ tests an upper-case
        // suffix.
        for (const char* name : {"a.vxq", "b.vxq", "c.vxbz", "wrong.txt", "UP.VXQ"}) {
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    // For example, file("markFile", "a.vxq") gives markFile('<dir>/a.vxq').
    QString file(const char* keyword, const char* name) const {
        return QString("%1('%2')").arg(keyword, dir.filePath(name));
    }
    QTemporaryDir dir;
    ScriptedRunnerHost host;
    ProjectCodingRunner::State state;
    // Declared after host and state, so both already exist when the runner is built with
    // references to them.
    ProjectCodingRunner runner{host, state};
};

TEST_F(ProjectCodingRun, BlockCommandsReachTheDevicesAndARunCounts) {
    // Each command except the mark file and the plain JavaScript line is wrapped in a show/hide of
    // the working notice. The last statement reaches runJavaScript unchanged, and the finished
    // list adds one to complete.
    runner.runStatements({file("markFile", "a.vxq"), "writeIO(3,1,-1)", "axisOne(2,1,12.5)",
                          "axisXY(0,1.5,-2)", "zero(1,0)", "zero(2,0)", "axisOne(1,2)", "alert(1);"});
    EXPECT_EQ(host.calls, QStringList({"mark a.vxq 0", "pause 1000", "show Port outputting...", "out 3 1 -1",
                                       "hide", "show Axis running...", "move 2 12.5 1", "hide",
                                       "show Axis running...", "moveXY 1.5 -2 0", "hide", "home 23", "homing",
                                       "show Positive&&ORG running...", "hide", "js alert(1);"}));
    EXPECT_EQ(state.complete, 1);
}

TEST_F(ProjectCodingRun, AnInputEdgeRunsTheBodyWhichCountsOnItsOwn) {
    // Level 1 while the input already reads 1: it must read 0 first.
    host.inputs = {1, -1, 1, 0, 1};
    // The readings 1, failed, 1, 0, 1 reach a rising edge only at the last 1, and then the body
    // runs as "a()" and "b()". The outer "c();" follows, and both the body and the list count.
    runner.runStatements({"readIO(4,1)?a();;b();", "c();"});
    EXPECT_EQ(host.calls, QStringList({"show Waiting port input...", "in 4=1", "in 4=1", "in 4=0", "in 4=1",
                                       "hide", "js a()", "js b()", "js c();"}));
    EXPECT_EQ(state.complete, 2) << "the body and the outer list";
}

TEST_F(ProjectCodingRun, RedLightPreviewsTheFirstFileOnlyAndDoesNotCount) {
    // In red-light mode only the first file command runs, with redLight true; nothing after it
    // reaches the host.
    state.mode = ProjectCodingRunner::RedLight;
    runner.runStatements({file("axisBZ", "c.vxbz"), file("markFile", "b.vxq"), "axisOne(0,0,1)",
                          "readIO(1,1)", "writeIO(1,1,5)", "js();"});
    EXPECT_EQ(host.calls, QStringList({"template c.vxbz 1", "pause 1000"}));
    EXPECT_TRUE(state.previewDone);
    EXPECT_EQ(state.complete, 0);
    state.mode = ProjectCodingRunner::Init;
    runner.runStatements({"a();"});
    EXPECT_EQ(state.complete, 0) << "init runs do not count";
}

TEST_F(ProjectCodingRun, TheTargetAsksAndYesResets) {
    // With a target of 3 checked and complete at 2, one run reaches the target and the user is
    // asked. No leaves complete at 3; Yes resets it to 0.
    state.targetChecked = true;
    state.target = 3;
    for (bool yes : {false, true}) {
        state.complete = 2;
        host.answerYes = yes;
        runner.runStatements({"a();"});
        EXPECT_EQ(state.complete, yes ? 0 : 3);
        EXPECT_EQ(host.calls.last(), "ask The target has been completed,reset actual achievements?");
    }
}

TEST_F(ProjectCodingRun, FileArguments) {
    // Prefixes the path with U+202A, the Unicode left-to-right embedding character.
    const QString embedded = QString("markFile('%1%2')").arg(QChar(0x202A)).arg(dir.filePath("a.vxq"));
    const struct {
        const char* name;
        QString line;
        bool accepted;
        QString warning;
    } cases[] = {
        {"embedding marks removed", embedded, true, {}},
        {"suffix compared without case", file("markFile", "UP.VXQ"), true, {}},
        {"missing file", file("markFile", "none.vxq"), false,
         "warn tips|FileMarkFile does not exist" + dir.filePath("none.vxq")},
        {"wrong suffix", file("axisBZ", "wrong.txt"), false,
         "warn tips|runmarkingFile suffix is wrong, right is.vxbz"},
        {"a bracket cuts the path", QString("markFile('%1)x.vxq')").arg(dir.path()), false,
         "warn tips|FileMarkFile does not exist" + dir.path().chopped(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so only that case's warning is compared.
        host.calls.clear();
        QString path;
        EXPECT_EQ(runner.checkFileArgument(c.line, path), c.accepted);
        EXPECT_EQ(host.calls, c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
    }
}

TEST_F(ProjectCodingRun, AStopInAWaitEndsTheRunWithoutCount) {
    host.inputs = {0, 0, 0};
    // After the three low readings are used up, the next wait sets stopRequested. The run
    // therefore ends inside the wait: neither the body nor the next statement runs, and nothing
    // counts.
    host.onWait = [this] {
        if (host.inputs.isEmpty())
            state.stopRequested = true;
    };
    runner.runStatements({"readIO(1,1)?a();", "b();"});
    EXPECT_FALSE(host.calls.contains("js a()"));
    EXPECT_FALSE(host.calls.contains("js b();"));
    EXPECT_EQ(state.complete, 0);
}

} // namespace
