/*
 * Tests PW_ActionHandler::ShowAppDlg, the launcher behind the module buttons. It reads a module id
 * from the sending QAction's data and then either opens a managed window through the UI manager or
 * builds a module dialog through the provider and runs it. The fixture installs fakes for marking
 * control, the UI manager and the module provider, a factory that records warnings, and a dialog
 * runner that records each dialog's name and enabled state and rejects it without blocking.
 * TearDown clears every hook because they are process-wide.
 */
#include <QAction>
#include <QDialog>

#include "handler_testutil.h"
#include "interaction/handler/nq_shellhooks.h"
#include "motion/ydkz_station.h"

namespace {

// Marking fake: a cancel clears the running flag and is counted.
struct FakeMarking : NQ_MarkingControlInterface {
    bool marking = false;
    int cancels = 0;
    bool isMarking() const override { return marking; }
    void cancelMarkThread() override {
        ++cancels;
        marking = false;
    }
};

// UI fake that records the managed windows opened. confirm counts each question and returns the
// preset answer.
struct FakeUi : NQ_UiManagerInterface {
    QStringList opened;
    bool answer = false;
    int questions = 0;
    void showRedlightDlg() override {}
    void showLaserConfigDlg() override {}
    void showPortConfigDlg() override {}
    void showMotionSettingDlg() override {}
    void showAboutDlg(bool) override {}
    void showShortcutDlg() override {}
    void logonOrLogout() override {}
    void showOutputTextDlg() override {}
    void showDocmentsMarkDlg() override {}
    void showAxisStitchMarkDlg() override {}
    void showAxisTwoStitchMarkDlg() override {}
    void showAxisEntitysMarkDlg() override {}
    void showBarTenderConfigDlg() override { opened << "BarTender"; }
    void showCommandParseDlg() override { opened << "CommandParse"; }
    void showAutofocusDlg() override { opened << "Autofocus"; }
    void showBigareaMarkDlg() override { opened << "Bigarea"; }
    void showProjectCodingDlg() override { opened << "ProjectCoding"; }
    bool confirm(const QString&, const QString&) override {
        ++questions;
        return answer;
    }
};

// The id is stored as the dialog's object name, so the runner and scheduleFitView can recover it.
// Setting available to false makes the provider return null.
struct FakeModules : NQ_ProcessModuleProvider {
    QList<int> created, fitted;
    bool available = true;
    QDialog* createModuleDialog(int id, QWidget* parent) override {
        if (!available) return nullptr;
        created << id;
        auto* d = new QDialog(parent);
        d->setObjectName(QString::number(id));
        return d;
    }
    void scheduleFitView(QDialog* d) override { fitted << d->objectName().toInt(); }
};

class Launcher : public ::testing::Test {
protected:
    void SetUp() override {
        handlerApp();
        NQ_ShellHooks::setMarkingControl(&marking);
        NQ_ShellHooks::setUiManager(&ui);
        NQ_ShellHooks::setModuleProvider(&modules);
        DV_DialogFactory::instance()->setFactoryObject(&factory);
        // The runner returns Rejected at once, so running a dialog never blocks the test.
        NQ_DialogRunner::setRunner([this](QDialog* d) {
            ran << d->objectName();
            ranEnabled << d->isEnabled();
            return int(QDialog::Rejected);
        });
        DV_System::instance()->userLevel = 1;
    }
    void TearDown() override {
        NQ_ShellHooks::setMarkingControl(nullptr);
        NQ_ShellHooks::setUiManager(nullptr);
        NQ_ShellHooks::setModuleProvider(nullptr);
        DV_DialogFactory::instance()->setFactoryObject(nullptr);
        NQ_DialogRunner::setRunner(nullptr);
        DV_System::instance()->userLevel = 0;
    }

    // The slot reads its id from the sending action, as a ribbon button calls it.
    void click(const QVariant& data) {
        // The action is the sender while triggered is delivered, which is where the slot reads its
        // id.
        QAction action;
        action.setData(data);
        QObject::connect(&action, &QAction::triggered, &handler, &PW_ActionHandler::ShowAppDlg);
        action.trigger();
    }

    PW_ActionHandler handler;
    FakeMarking marking;
    FakeUi ui;
    FakeModules modules;
    RecordingFactory factory;
    QStringList ran;
    QList<bool> ranEnabled;
};

// A running mark is confirmed first. A no leaves it running and shows nothing.
TEST_F(Launcher, RunningMarkDeclinedIsNotAborted) {
    marking.marking = true;
    ui.answer = false;
    click(7);
    EXPECT_EQ(ui.questions, 1);
    EXPECT_EQ(marking.cancels, 0);
    EXPECT_TRUE(marking.marking);
    EXPECT_TRUE(ran.isEmpty());  // built to be sure it exists, never shown
}

// A yes cancels the mark before module 7 is created and run.
TEST_F(Launcher, RunningMarkConfirmedStopsThenOpens) {
    marking.marking = true;
    ui.answer = true;
    click(7);
    EXPECT_EQ(marking.cancels, 1);
    EXPECT_EQ(modules.created, QList<int>{7});
    EXPECT_EQ(ran, QStringList{"7"});
}

TEST_F(Launcher, IdleMarkingOpensWithoutAsking) {
    click(5);
    EXPECT_EQ(ui.questions, 0);
    EXPECT_EQ(marking.cancels, 0);
    EXPECT_EQ(modules.created, QList<int>{5});
}

TEST_F(Launcher, ModulesThatOpenNothingNeverTouchMarking) {
    marking.marking = true;
    ui.answer = true;
    // The ids 16 and -1 lie outside the 0 to 15 that the buttons carry, and 14 is a button id that
    // also opens nothing. Each gives one warning before marking is asked about.
    for (const QVariant& id : {QVariant(14), QVariant(16), QVariant(-1)}) {
        SCOPED_TRACE(id.toInt());
        factory.warnings.clear();
        click(id);
        EXPECT_EQ(factory.warnings.size(), 1);
    }
    EXPECT_EQ(ui.questions, 0);
    EXPECT_EQ(marking.cancels, 0);
    EXPECT_TRUE(modules.created.isEmpty());
}

TEST_F(Launcher, ActionWithoutNumberOpensModuleZero) {
    // Data that is empty or not a number converts to 0, which opens module 0, BarTender.
    click(QVariant());
    click(QVariant("not a number"));
    EXPECT_EQ(ui.opened, (QStringList{"BarTender", "BarTender"}));
}

TEST_F(Launcher, ManagedWindowsGoThroughTheUiManager) {
    // The ids 0 to 3 and 9 go to the UI manager and never reach the module provider.
    for (int id : {0, 1, 2, 3, 9}) click(id);
    EXPECT_EQ(ui.opened,
              (QStringList{"BarTender", "CommandParse", "Autofocus", "Bigarea", "ProjectCoding"}));
    EXPECT_TRUE(modules.created.isEmpty());
}

TEST_F(Launcher, ManagedWindowsRefusedBelowLevelOneBeforeMarkingStops) {
    DV_System::instance()->userLevel = 0;
    marking.marking = true;
    ui.answer = true;
    // At level 0 the managed window is refused with a warning before the running mark is asked
    // about or stopped.
    click(2);
    EXPECT_TRUE(ui.opened.isEmpty());
    EXPECT_EQ(marking.cancels, 0);
    EXPECT_EQ(factory.warnings.size(), 1);
    // Modules built here have no level of their own.
    click(10);
    EXPECT_EQ(modules.created, QList<int>{10});
}

TEST_F(Launcher, ViewFitOnlyForTheFourLayeredModules) {
    // Of the ten modules created, only 4, 6, 7 and 8 have their view fitted.
    for (int id : {4, 5, 6, 7, 8, 10, 11, 12, 13, 15}) click(id);
    EXPECT_EQ(modules.fitted, (QList<int>{4, 6, 7, 8}));
    EXPECT_EQ(modules.created.size(), 10);
}

TEST_F(Launcher, MissingModuleOrShellIsRefusedWithoutStoppingMarking) {
    marking.marking = true;
    ui.answer = true;
    modules.available = false;
    // A null dialog and a missing provider are both found before the question, so marking is never
    // asked about or stopped.
    click(6);
    EXPECT_EQ(factory.warnings.size(), 1);
    NQ_ShellHooks::setModuleProvider(nullptr);
    click(6);
    EXPECT_EQ(factory.warnings.size(), 2);
    EXPECT_EQ(marking.cancels, 0);
    EXPECT_EQ(ui.questions, 0);
}

TEST_F(Launcher, NoSenderDoesNothing) {
    marking.marking = true;
    // Called directly, with no sending action, the slot returns without asking or warning.
    handler.ShowAppDlg();
    EXPECT_EQ(ui.questions, 0);
    EXPECT_TRUE(factory.warnings.isEmpty());
}

TEST_F(Launcher, CardSettingsEditableOnlyAboveLevelOne) {
    // The runner records the dialog's enabled state at each level: disabled at 0 and 1, and
    // enabled at 2 and 3.
    for (int level : {0, 1, 2, 3}) {
        DV_System::instance()->userLevel = level;
        handler.ShowCardConfigDlg();
    }
    EXPECT_EQ(ranEnabled, (QList<bool>{false, false, true, true}));
}

}  // namespace
