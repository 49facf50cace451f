/*
 * Exercises the autofocus window against fake focus heads and checks its warnings, signals and
 * device state. Each test installs a head through setChannel, which takes ownership, and keeps a
 * raw pointer so it can adjust and inspect the head. QuietAutofocus turns warnings and modal runs
 * into counters, so nothing appears on screen. Settings come from the machine ini that MotionIni
 * places in a temporary folder, so the setLaserParam calls made before construction decide the
 * target, interval, step limit and tolerance. Runs advance through the Qt event loop, which is why
 * results are awaited with waitFor rather than checked right after start.
 */
#include "motion/autofocusapp.h"
#include "motion_fixture.h"

namespace {

// A focus head whose distance follows the moves it is given.
struct FakeHead : AF_Channel {
    // opens, answers and id control the three stages of connecting: the open, the identify reply
    // and the text that reply carries.
    bool opens = true;
    bool answers = true;
    QString id = "AUTOFOCUS 2.1";
    // measure reports distance and move changes it, so a synchronous run sees the effect of its
    // own moves.
    double distance = 1.0;
    double moveGain = 1.0;  // below 1 the head undershoots every move
    // Makes every measure fail, as if the link dropped after a good connect.
    bool linkDropsOnMeasure = false;
    int moves = 0;
    bool open_ = false;

    // Stores the outcome as well as returning it, so isOpen reports false after a refused open.
    bool open(const QString&, int) override { return open_ = opens; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    bool identify(QString* answer) override {
        if (!answers) return false;
        *answer = id;
        return true;
    }
    bool measure(double* d) override {
        if (linkDropsOnMeasure) return false;
        *d = distance;
        return true;
    }
    bool canMove() const override { return true; }
    bool move(double delta) override {
        ++moves;
        // A gain of 0 leaves distance unchanged whatever is asked, which is how a head that never
        // converges is built; moves still counts each call.
        distance += delta * moveGain;
        return true;
    }
};

// Records warnings and modal runs instead of showing them, so tests can count both.
class QuietAutofocus : public autofocusapp {
public:
    using autofocusapp::autofocusapp;
    QStringList warnings;
    int modalRuns = 0;

protected:
    void showWarning(const QString& text) override { warnings << text; }
    // Counts the run and returns 0 without entering a modal loop.
    int runModal() override { return ++modalRuns, 0; }
};

using AutofocusTest = MotionIni;

// Ownership passes to w, and the returned pointer stays usable while w keeps this channel.
FakeHead* install(QuietAutofocus& w) {
    auto head = std::make_unique<FakeHead>();
    FakeHead* raw = head.get();
    w.setChannel(std::move(head));
    return raw;
}

TEST_F(AutofocusTest, DeviceFailuresAreShownAndTheWindowRuns) {
    // Each case fails one connection stage; message is the exact warning text the window must
    // give.
    struct Case {
        const char* name;
        bool opens, answers;
        const char* id;
        const char* message;
    } cases[] = {
        {"port does not open", false, true, "AUTOFOCUS", "serial port open failed!"},
        {"nothing answers", true, false, "", "device link failed!"},
        {"another device answers", true, true, "SCALE 1.0", "serial port isnot autofocus!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuietAutofocus w(nullptr, false, Qt::WindowFlags());
        FakeHead* head = install(w);
        head->opens = c.opens;
        head->answers = c.answers;
        head->id = c.id;
        int done = 0;
    QObject::connect(&w, &autofocusapp::focusFinished, [&] { ++done; });
        w.start(0);
        // Exactly one warning, word for word; a second warning or any other wording fails the
        // case.
        EXPECT_EQ(w.warnings, QStringList{c.message});
        // A failed connection still runs the window modally once, unlike the successful run in the
        // next test.
        EXPECT_EQ(w.modalRuns, 1);
        EXPECT_FALSE(w.isRunning());
        EXPECT_FALSE(head->isOpen());
        EXPECT_EQ(done, 0);
    }
}

TEST_F(AutofocusTest, RunMovesIntoRangeThenReportsFocusFinished) {
    DV_System::instance()->setLaserParam("autofocus", "target", "0.2");
    // An interval of 0 removes the delay between rounds, so the run finishes well inside waitFor's
    // two seconds.
    DV_System::instance()->setLaserParam("autofocus", "interval", "0");
    QuietAutofocus w;
    FakeHead* head = install(w);
    head->distance = 3.0;
    head->moveGain = 0.5;  // closes half the gap per round
    int done = 0;
    QObject::connect(&w, &autofocusapp::focusFinished, [&] { ++done; });
    w.start(0);
    EXPECT_TRUE(w.warnings.isEmpty());
    // focusFinished is emitted later from the event loop, not from start itself.
    ASSERT_TRUE(waitFor([&] { return done > 0; }));
    EXPECT_EQ(done, 1);
    // Converged to within the tolerance the window loaded, not to an exact hit.
    EXPECT_NEAR(head->distance, 0.2, w.settings().tolerance);
    EXPECT_GT(head->moves, 1);
    EXPECT_FALSE(head->isOpen());
    EXPECT_EQ(w.modalRuns, 0);  // a reachable device never shows the window
}

TEST_F(AutofocusTest, HeadThatNeverConvergesStopsAfterMaxSteps) {
    DV_System::instance()->setLaserParam("autofocus", "interval", "0");
    // With gain 0 the distance stays at 1.0 and never reaches the target, so only the step limit
    // can end the run.
    DV_System::instance()->setLaserParam("autofocus", "maxsteps", "3");
    QuietAutofocus w;
    FakeHead* head = install(w);
    head->moveGain = 0.0;  // axis does not move
    int done = 0;
    QObject::connect(&w, &autofocusapp::focusFinished, [&] { ++done; });
    QStringList failed;
    QObject::connect(&w, &autofocusapp::focusFailed, [&](const QString& r) { failed << r; });
    w.start(0);
    ASSERT_TRUE(waitFor([&] { return !failed.isEmpty(); }));
    EXPECT_EQ(done, 0);
    // Exactly maxsteps moves are made, and then focusFailed is emitted instead of focusFinished.
    EXPECT_EQ(head->moves, 3);
    EXPECT_FALSE(w.isRunning());
}

TEST_F(AutofocusTest, LinkLostDuringRunFailsWithoutFinishing) {
    DV_System::instance()->setLaserParam("autofocus", "interval", "0");
    QuietAutofocus w;
    FakeHead* head = install(w);
    // Identify still succeeds, so the failure comes from the first measurement of the run.
    head->linkDropsOnMeasure = true;
    int done = 0;
    QObject::connect(&w, &autofocusapp::focusFinished, [&] { ++done; });
    QStringList failed;
    QObject::connect(&w, &autofocusapp::focusFailed, [&](const QString& r) { failed << r; });
    w.start(0);
    ASSERT_TRUE(waitFor([&] { return !failed.isEmpty(); }));
    // This is the same text as a failed identify.
    EXPECT_EQ(failed.at(0), "device link failed!");
    EXPECT_EQ(done, 0);
}

TEST_F(AutofocusTest, OtherModesOnlyLoadSettings) {
    DV_System::instance()->setLaserParam("autofocus", "port", "ttyS3");
    // A negative tolerance could never be met, so loading replaces it.
    DV_System::instance()->setLaserParam("autofocus", "tolerance", "-1");
    QuietAutofocus w;
    FakeHead* head = install(w);
    // Mode 1 loads the settings but neither opens the head nor moves it.
    w.start(1);
    EXPECT_EQ(w.settings().port, "ttyS3");
    EXPECT_DOUBLE_EQ(w.settings().tolerance, 0.05);  // unreachable tolerance replaced
    EXPECT_FALSE(head->isOpen());
    EXPECT_EQ(head->moves, 0);
}

// A device whose heights arrive on their own, as sensor frames do.
struct AsyncHead : FakeHead {
    // request always answers Pending and counts its calls, so heights reach the window only
    // through setMeasure.
    int polls = 0;
    Reading request(double*) override { return ++polls, Reading::Pending; }
};

TEST_F(AutofocusTest, SetMeasureDrivesTheRun) {
    DV_System::instance()->setLaserParam("AutoFocus", "target", "5");
    DV_System::instance()->setLaserParam("AutoFocus", "tolerance", "0.1");
    DV_System::instance()->setLaserParam("AutoFocus", "interval", "0");
    QuietAutofocus w;
    auto owned = std::make_unique<AsyncHead>();
    AsyncHead* head = owned.get();
    w.setChannel(std::move(owned));
    int done = 0;
    QObject::connect(&w, &autofocusapp::focusFinished, [&] { ++done; });

    w.setMeasure(3.0);  // not measuring yet: shown only
    EXPECT_EQ(head->moves, 0);
    EXPECT_DOUBLE_EQ(w.lastHeight(), 3.0);

    w.open();
    ASSERT_TRUE(w.isRunning());
    // Waiting for a poll makes sure the run is asking for a height before one is given.
    EXPECT_TRUE(waitFor([&] { return head->polls > 0; }));
    w.setMeasure(3.0);
    // A height of 3.0 against a target of 5 gives a move of +2; with gain 1 the fake distance goes
    // from 1.0 to 3.0.
    EXPECT_EQ(head->moves, 1);
    EXPECT_DOUBLE_EQ(head->distance, 1.0 + 2.0);  // moved by the gap to the target
    waitFor([] { return false; }, 20);              // the axis settles
    // 5.05 is 0.05 from the target, inside the tolerance of 0.1, so the run ends and the window
    // hides.
    w.setMeasure(5.05);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(w.isRunning());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.modalRuns, 0);

    w.setMeasure(1.0);  // a late height after the run moves nothing
    EXPECT_EQ(head->moves, 1);
    EXPECT_EQ(done, 1);
}

TEST_F(AutofocusTest, SensorWithoutAxisFailsInsteadOfWaiting) {
    DV_System::instance()->setLaserParam("AutoFocus", "target", "5");
    QuietAutofocus w;
    auto owned = std::make_unique<AsyncHead>();
    w.setChannel(std::move(owned));
    QStringList failed;
    QObject::connect(&w, &autofocusapp::focusFailed, [&](const QString& r) { failed << r; });
    w.open();
    w.setMeasure(5.02);  // in range: no move needed
    EXPECT_FALSE(w.isRunning());
    EXPECT_TRUE(failed.isEmpty());

    // The same asynchronous head, but reporting that it has no movable axis.
    struct NoAxis : AsyncHead {
        bool canMove() const override { return false; }
    };
    // Replacing the channel drops the previous head that w owned.
    w.setChannel(std::make_unique<NoAxis>());
    w.open();
    // A height of 1.0 is out of range and no move is possible, so the run fails at once instead of
    // polling on.
    w.setMeasure(1.0);
    EXPECT_EQ(failed, QStringList{"focus axis is not available"});
    EXPECT_FALSE(w.isRunning());
}

TEST_F(AutofocusTest, SettingsGroupAndOlderKeys) {
    DV_System* sys = DV_System::instance();
    sys->setLaserParam("autofocus", "target", "0.2");
    sys->setLaserParam("autofocus", "maxsteps", "7");
    sys->setLaserParam("autofocus", "port", "ttyUSB3");
    // Both groups are filled: AutoFocus is read first, and autofocus supplies the keys it lacks.
    sys->setLaserParam("AutoFocus", "target", "1.5");
    sys->setLaserParam("AutoFocus", "start", "1");
    sys->setLaserParam("AutoFocus", "device", "9");  // unknown sensor
    AutoFocusSettings s = MSTSettingsIO::readAutoFocus();
    EXPECT_DOUBLE_EQ(s.target, 1.5);  // the new group wins
    EXPECT_EQ(s.maxSteps, 7);         // missing there: the older group
    EXPECT_EQ(s.port, "ttyUSB3");
    EXPECT_TRUE(s.start);
    // start was set but autoFocus was not, so the two flags are read from separate keys.
    EXPECT_FALSE(s.autoFocus);
    EXPECT_EQ(s.device, 0);

    s.device = 2;
    s.tolerance = 0.25;
    // Writing goes to AutoFocus only; maxSteps 7 is still found in the older group when the
    // settings are read back.
    MSTSettingsIO::writeAutoFocus(s);
    EXPECT_EQ(sys->getLaserParam("AutoFocus", "device"), "2");
    EXPECT_EQ(sys->getLaserParam("autofocus", "target"), "0.2");  // older group left alone
    const AutoFocusSettings back = MSTSettingsIO::readAutoFocus();
    EXPECT_EQ(back.maxSteps, 7);
    EXPECT_DOUBLE_EQ(back.tolerance, 0.25);
    EXPECT_EQ(back.device, 2);
}

}  // namespace
