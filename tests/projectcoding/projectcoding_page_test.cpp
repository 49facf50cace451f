// The project coding window with its real block page in the web engine: a program made of
// blocks runs on scripted devices, saving keeps the workspace unchanged in the file chosen when
// the save began, and nothing is saved before the page has loaded.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include "datalinks/projectcoding/page/projectcodingconfig.h"
#include "engine/base/dv_system.h"

namespace {

// Gives the whole file one temporary folder and initialises the system singleton in it once,
// before any test; the folder lives as long as the environment object.
class PageEnv : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        {
            // The inner scope ends this QSettings object, which writes the value to the ini file
            // before init is handed the same folder.
            QSettings ini(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat);
            ini.setValue("log/console", "0");
        }
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
    }
    QTemporaryDir dir;
};
::testing::Environment* const pageEnv = vx_test::AddFileEnvironment(__FILE__, new PageEnv);

// Polls done, letting queued events run in 20 ms slices with 5 ms sleeps in between, until it
// holds or ms elapse (default 60 s). The final call re-checks, so a condition met just at the
// timeout still counts.
bool waitFor(const std::function<bool()>& done, int ms = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

// Records each device call as one text line in calls, in call order, which the tests compare
// whole. Input reads are fed from the inputs queue, and every running query reports idle.
struct ScriptedDevices : ProjectCodingDevices {
    QStringList calls;
    QList<int> inputs;
    std::function<void()> exhausted;

    // redLight is formatted as 0 or 1, so the expected line "mark part.vxq 0" is a mark with
    // redLight false; only the file name is kept, not its folder.
    int openAndMarkFile(const QString& path, bool redLight) override {
        calls << QString("mark %1 %2").arg(QFileInfo(path).fileName()).arg(redLight);
        return 0;
    }
    int markTemplateFile(const QString& path, bool redLight, QWidget*) override {
        calls << QString("template %1 %2").arg(QFileInfo(path).fileName()).arg(redLight);
        return 0;
    }
    bool isMarkRunning() override { return false; }
    // Logged as "out <output> <level> <time>", e.g. the init block's OUTPUT 3, LEVEL 1, TIME -1
    // gives "out 3 1 -1".
    int writeOutputBit(quint16 o, quint16 l, int t) override {
        calls << QString("out %1 %2 %3").arg(o).arg(l).arg(t);
        return 0;
    }
    // Takes the next scripted value and logs "in <input>=<value>". Once the queue is empty it
    // calls exhausted and returns 1 without touching value or logging anything.
    int readInputBit(quint16 i, quint16& value) override {
        if (inputs.isEmpty()) {
            if (exhausted)
                exhausted();
            return 1;
        }
        value = quint16(inputs.takeFirst());
        calls << QString("in %1=%2").arg(i).arg(value);
        return 0;
    }
    int axisMoveTo(int axis, double pos, bool flag) override {
        calls << QString("move %1 %2 %3").arg(axis).arg(pos).arg(flag);
        return 0;
    }
    int axisMoveXY(double x, double y, bool flag) override {
        calls << QString("moveXY %1 %2 %3").arg(x).arg(y).arg(flag);
        return 0;
    }
    bool isAxisRunning(int) override { return false; }
    int axisHome(int mode) override {
        calls << QString("home %1").arg(mode);
        return 0;
    }
    bool isCurrentAxisRunning() override { return false; }
    void startHoming() override { calls << "homing"; }
    bool hasLaserBoard() override { return true; }
    int stopMark() override { return 0; }
    void stopAxis(int axis) override { calls << QString("stop axis %1").arg(axis); }
};

// Blocks as the page stores them: an init section, an input block lying loose (no statement),
// a loop, an if/else decided before the run and an if that waits for an input edge.
QString programWorkspace(const QString& drawing) {
    // Expected calls for one run: the repeat gives mark and move twice; 1 > 2 is false, so the
    // else branch gives "moveXY 5 6 1"; the last if reads input 4 until it gives 1 and then writes
    // output 5. The loose read of input 7 is expected to produce no call.
    QString json = QStringLiteral(R"({"blocks":{"languageVersion":0,"blocks":[
 {"type":"vx_init","x":10,"y":10,"inputs":{"DO":{"block":{"type":"vx_write_io",
   "fields":{"OUTPUT":3,"LEVEL":"1","TIME":-1}}}}},
 {"type":"vx_read_io","x":400,"y":10,"fields":{"INPUT":7,"LEVEL":"1"}},
 {"type":"controls_repeat_ext","x":10,"y":150,"inputs":{
   "TIMES":{"shadow":{"type":"math_number","fields":{"NUM":2}}},
   "DO":{"block":{"type":"vx_mark_file","fields":{"FILE":"DRAWING"},
     "next":{"block":{"type":"vx_axis_one","fields":{"AXIS":"2","FLAG":"1","POSITION":12.5}}}}}}},
 {"type":"controls_if","x":10,"y":300,"extraState":{"hasElse":true},"inputs":{
   "IF0":{"block":{"type":"logic_compare","fields":{"OP":"GT"},"inputs":{
     "A":{"block":{"type":"math_number","fields":{"NUM":1}}},
     "B":{"block":{"type":"math_number","fields":{"NUM":2}}}}}},
   "DO0":{"block":{"type":"vx_zero","fields":{"DIRECTION":"0","KIND":"-1"}}},
   "ELSE":{"block":{"type":"vx_axis_xy","fields":{"FLAG":"1","X":5,"Y":6}}}}},
 {"type":"controls_if","x":10,"y":450,"inputs":{
   "IF0":{"block":{"type":"vx_read_io","fields":{"INPUT":4,"LEVEL":"1"}}},
   "DO0":{"block":{"type":"vx_write_io","fields":{"OUTPUT":5,"LEVEL":"0","TIME":-1}}}}}
]}})");
    // DRAWING is replaced as plain text inside the JSON, so the mark block's FILE field becomes
    // the drawing path.
    return json.replace("DRAWING", drawing);
}

// The text of the one mark-file block of a stored workspace.
QString storedFileField(const QString& workspace) {
    // Only the top-level blocks array is searched. Text that is not valid JSON gives an empty
    // object and so the "(none)" result.
    const QJsonObject root = QJsonDocument::fromJson(workspace.toUtf8()).object();
    const QJsonArray blocks = root.value("blocks").toObject().value("blocks").toArray();
    for (const QJsonValue& b : blocks)
        if (b.toObject().value("type").toString() == "vx_mark_file")
            return b.toObject().value("fields").toObject().value("FILE").toString();
    return QString("(none)");
}

// The static hooks are set before each test and cleared after it. Every message is recorded as
// "title|text" and answered false, and every file question gets an empty path.
class ProjectCodingPage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ProjectCodingConfig::messageHook = [this](ProjectCodingConfig::MessageKind, const QString& title,
                                                  const QString& text) {
            messages << title + "|" + text;
            if (onMessage)
                onMessage(text);
            return false;
        };
        ProjectCodingConfig::fileHook = [](const QString&, const QString&, bool) { return QString(); };
    }
    void TearDown() override {
        ProjectCodingConfig::messageHook = nullptr;
        ProjectCodingConfig::fileHook = nullptr;
    }
    // Writes a project ini holding the workspace text and the autoInit flag; the QSettings
    // destructor flushes it before the path is returned.
    QString project(const char* name, const QString& workspace, bool autoInit = false) {
        const QString path = dir.filePath(name);
        QSettings s(path, QSettings::IniFormat);
        s.setIniCodec("UTF-8");
        s.setValue("BlocklyWorkspace", workspace);
        s.setValue("autoInit", autoInit);
        return path;
    }
    QTemporaryDir dir;
    QStringList messages;
    std::function<void(const QString&)> onMessage;
    ScriptedDevices devices;
};

TEST_F(ProjectCodingPage, BlocksRunOnTheDevicesAndInitRunsOnceTheLateOpenedPageHasLoaded) {
    const QString drawing = dir.filePath("part.vxq");
    QFile(drawing).open(QIODevice::WriteOnly);
    const QString path = project("program.vxpc", programWorkspace(drawing), true);

    ProjectCodingConfig dlg;
    dlg.setDevices(&devices);
    // If the program asks for more inputs than were scripted, the run is stopped, so the test
    // cannot hang on a read.
    devices.exhausted = [&] { dlg.onStop(); };
    // The project is opened before the page has loaded. With autoInit true, the first recorded
    // call must be the init block's output, which shows init ran once the late page had loaded.
    ASSERT_FALSE(dlg.isPageLoaded());
    dlg.openProject(path);
    ASSERT_TRUE(waitFor([&] { return !devices.calls.isEmpty(); })) << messages.join("\n").toStdString();
    EXPECT_TRUE(dlg.isPageLoaded());
    EXPECT_EQ(dlg.runMode(), 1);
    EXPECT_EQ(devices.calls, QStringList({"out 3 1 -1"}));
    // The init program ends before the run starts (on a loaded machine it may still be going).
    ASSERT_TRUE(waitFor([&] { return !dlg.isRunning(); }));

    devices.calls.clear();
    // Input 4 reads 0 first, so the if waits; the second read gives 1, and only then is "out 5 0
    // -1" recorded.
    devices.inputs = {0, 1};
    dlg._onRun();
    const QStringList expected{"mark part.vxq 0", "move 2 12.5 1", "mark part.vxq 0", "move 2 12.5 1",
                               "moveXY 5 6 1",    "in 4=0",        "in 4=1",          "out 5 0 -1"};
    // Waiting for at least the 8 expected calls and then comparing the whole list also catches
    // extra or reordered calls.
    ASSERT_TRUE(waitFor([&] { return devices.calls.size() >= expected.size(); }));
    EXPECT_EQ(devices.calls, expected);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

TEST_F(ProjectCodingPage, SavingKeepsTheWorkspaceUnchangedInTheFileChosenWhenItBegan) {
    // Backslashes, a single quote and a line break survive the page and the file unchanged.
    const QString field = QStringLiteral("C:\\dir\\it's\nx.vxq");
    const QString first = project("first.vxpc", QStringLiteral(R"({"blocks":{"languageVersion":0,"blocks":[
      {"type":"vx_mark_file","x":20,"y":20,"fields":{"FILE":"C:\\dir\\it's\nx.vxq"}}]}})"));
    // The second project holds just "{}", which the end of the test checks is still its workspace.
    const QString other = project("other.vxpc", QStringLiteral("{}"));
    const QString target = dir.filePath("saved.VXPC");

    ProjectCodingConfig dlg;
    // The page must be loaded first, or the save is refused (see the next test).
    ASSERT_TRUE(waitFor([&] { return dlg.isPageLoaded(); }));
    dlg.openProject(first);
    QByteArray onDiskAtMessage;
    // Copies the target file's contents at the moment a message arrives, to show the file was
    // written before the success tip appeared.
    onMessage = [&](const QString&) {
        QFile f(target);
        if (f.open(QIODevice::ReadOnly))
            onDiskAtMessage = f.readAll();
    };
    // The other project is opened right after the save starts, before events run. The workspace
    // must still go to target, and other.vxpc must stay "{}".
    dlg.saveProject(target);
    // Another project opened before the page answers does not receive the workspace.
    dlg.openProject(other);
    ASSERT_TRUE(waitFor([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages, QStringList({"tips|Save successfully"}));
    EXPECT_TRUE(onDiskAtMessage.contains("BlocklyWorkspace="))
        << "success is shown after the file is written";

    QSettings saved(target, QSettings::IniFormat);
    saved.setIniCodec("UTF-8");
    EXPECT_EQ(storedFileField(saved.value("BlocklyWorkspace").toString()), field);
    QSettings untouched(other, QSettings::IniFormat);
    EXPECT_EQ(untouched.value("BlocklyWorkspace").toString(), "{}");
}

TEST_F(ProjectCodingPage, SavingBeforeThePageHasLoadedIsRefused) {
    const QString target = dir.filePath("early.vxpc");
    ProjectCodingConfig dlg;
    ASSERT_FALSE(dlg.isPageLoaded());
    // Both save paths are refused while loading, each with one tip. No file is created and the
    // stored ProjectCoding path stays empty.
    dlg.saveProject(target);
    dlg._onSave();
    EXPECT_EQ(messages, QStringList({"tips|Workspace is loading, please wait",
                                     "tips|Workspace is loading, please wait"}));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(DV_System::instance()->getLaserParam("ProjectCoding", "path"), QString());
}

// Below one hour the text is mm:ss:mmm; from one hour on it is hh:mm:ss without milliseconds. For
// example, 5 h + 62 000 ms = 18 062 000 gives "05:01:02", and 61 001 gives "01:01:001".
TEST(ProjectCodingClock, TimeFieldText) {
    const struct {
        qint64 ms;
        const char* text;
    } cases[] = {{0, "00:00:000"},
                 {61001, "01:01:001"},
                 {3599999, "59:59:999"},
                 {3600000, "01:00:00"},
                 {3600000 * 5 + 62000, "05:01:02"}};
    for (const auto& c : cases)
        EXPECT_EQ(ProjectCodingConfig::runClockText(c.ms), c.text) << c.ms;
}

} // namespace
