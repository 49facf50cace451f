// The commands of the ribbon in the order the program starts: the actions exist before the
// dialog manager does, and still every built dialog opens from its command; what is not built
// says so in words, never with a class name.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QRegularExpression>

#include "support/shell_canvasenv.h"
#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "engine/base/dv_system.h"
#include "interaction/handler/nq_actiontypetable.h"
#include "interaction/handler/nq_shellhooks.h"
#include "interaction/handler/pw_actionhandler.h"
#include "interaction/view/dv_dialogfactory.h"
#include "production/axisui/axisentitysmarkconfig.h"
#include "production/axisui/axisstitchmarkconfig.h"
#include "ui/settings/pw_dlgabout.h"

namespace {

// Keeps what the program tells the operator.
class MessageSink : public DV_DialogFactoryAdapter {
public:
    void commandMessage(const QString& message) override { messages << message; }
    QStringList messages;
};

// A function-local static, so one sink stays registered with the dialog factory for the whole test
// program; each test clears its messages before triggering a command and reads them afterwards.
MessageSink& sink() {
    static MessageSink s;
    return s;
}

// Class names of the dialogs handed to the runner, in the order they were run; each case clears it
// first, so a passing case has exactly one entry.
QStringList& dialogsRun() {
    static QStringList run;
    return run;
}

// Filled only during the first env() call, while the window and its actions are built; later
// warnings are not collected.
QStringList& startWarnings() {
    static QStringList warnings;
    return warnings;
}

// Other message types are dropped here rather than passed on to the previous handler.
void collectStartWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg)
        startWarnings() << text;
}

// Builds the environment once; every later call returns the same object, so whichever test runs
// first does the set-up.
ShellCanvasEnv& env() {
    static ShellCanvasEnv* e = nullptr;
    if (e)
        return *e;
    // The window and its actions first, the dialog manager after: the start-up order.
    const QtMessageHandler previous = qInstallMessageHandler(collectStartWarnings);
    e = &shellCanvasEnv("operator_commands_test");
    qInstallMessageHandler(previous);
    // The dialogs are initialised only after the window and its actions exist, so the commands are
    // wired before the dialog manager is.
    DW_UIManager::instance()->initDialogs(e->window);
    DV_DialogFactory::instance()->setFactoryObject(&sink());
    // Replaces running a modal dialog: records the class name and answers Rejected without showing
    // or blocking. Dialogs that are only shown, such as the port and about dialogs, never pass
    // through here.
    NQ_DialogRunner::setRunner([](QDialog* d) {
        dialogsRun() << QString::fromLatin1(d->metaObject()->className());
        return int(QDialog::Rejected);
    });
    return *e;
}

// Calls env() first so the canvas manager singleton is set up whatever order the tests run in.
DW_CanvasManager* cm() {
    env();
    return DW_CanvasManager::instance();
}

// A class name of the program in a text meant for the operator.
bool namesAClass(const QString& text) {
    // Matches one of the five prefixes after a word boundary, then an underscore and a letter. For
    // example, "Open PW_DlgShortcut" matches, but "XDV_A" does not, because there is no boundary
    // between X and D.
    static const QRegularExpression className(QStringLiteral("\\b(DV|DW|PW|NQ|VX)_[A-Za-z]"));
    return className.match(text).hasMatch();
}

} // namespace

TEST(OperatorCommands, MenusGetNoMissingAction) {
    env();
    // A "null action" warning means a menu asked for an action that was never created.
    for (const QString& w : startWarnings())
        EXPECT_FALSE(w.contains("null action")) << w.toStdString();
    // Named in the options menu, but no form of theirs is registered.
    EXPECT_EQ(cm()->getActionMap().value("WidgetOptions"), nullptr);
    EXPECT_EQ(cm()->getActionMap().value("DeviceOptions"), nullptr);
}

TEST(OperatorCommands, BuiltDialogsOpenFromTheirCommands) {
    // One command: its action key, the dialog class expected from the runner (nullptr for the port
    // dialog, which is only shown), and the user level to set before triggering.
    struct Case {
        const char* action;
        const char* dialog;
        int level;
    };
    const Case cases[] = {
        {"LaserConfig", "PW_DlgLaserConfig", 2},     {"RedlightConfig", "PW_DlgRedlightConfig", 2},
        {"ShortcutConfig", "PW_DlgShortcut", 2},     {"PortConfig", nullptr, 2},
        {"ShowOutputTextDlg", "PW_DlgOutputText", 2}, {"UserMgr", "PW_DlgUserMgr", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        QAction* action = cm()->getAction(c.action);
        ASSERT_NE(action, nullptr);
        // The level is shared state on the system singleton; UserMgr is tried at level 0, the
        // others at level 2.
        DV_System::instance()->userLevel = c.level;
        sink().messages.clear();
        dialogsRun().clear();
        action->trigger();
        // Lets any queued work triggered by the action run before the messages and dialogs are
        // checked.
        QCoreApplication::processEvents();
        // A "not available" message would mean the command fell through to the dialog manager's
        // fallback.
        for (const QString& m : sink().messages)
            EXPECT_FALSE(m.contains("not available")) << m.toStdString();
        if (c.dialog) {
            EXPECT_EQ(dialogsRun(), QStringList{c.dialog});
        } else {
            // The port dialog is long-lived and shown without a loop of its own.
            ASSERT_NE(DW_UIManager::instance()->portConfigDialog(), nullptr);
            EXPECT_TRUE(DW_UIManager::instance()->portConfigDialog()->isVisible());
            // Hidden so the next case and later tests start with the dialog closed.
            DW_UIManager::instance()->portConfigDialog()->hide();
        }
    }
    // Restores level 2, because userLevel outlives this test.
    DV_System::instance()->userLevel = 2;

    // The about dialog is shown without the runner, so it is checked by its visibility.
    QAction* about = cm()->getAction("ShowAboutDlg");
    ASSERT_NE(about, nullptr);
    about->trigger();
    ASSERT_NE(DW_UIManager::instance()->aboutDialog(), nullptr);
    EXPECT_TRUE(DW_UIManager::instance()->aboutDialog()->isVisible());
    DW_UIManager::instance()->aboutDialog()->hide();
}

TEST(OperatorCommands, WhatIsNotBuiltIsNamedInWords) {
    DV_System::instance()->userLevel = 2;
    // words may be nullptr, in which case only the absence of a class name is checked.
    const struct {
        const char* action;
        const char* words;
    } cases[] = {
        {"AxisConfig", "Motion settings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        QAction* action = cm()->getAction(c.action);
        ASSERT_NE(action, nullptr);
        sink().messages.clear();
        dialogsRun().clear();
        action->trigger();
        ASSERT_FALSE(sink().messages.isEmpty()) << "a refused command says so";
        const QString said = sink().messages.join('\n');
        // That text comes from the dialog manager, so its absence shows the refusal was issued
        // before the manager was reached.
        EXPECT_FALSE(said.contains("Command not available")) << "the dialog manager was not reached";
        EXPECT_FALSE(namesAClass(said)) << said.toStdString();
        if (c.words)
            EXPECT_TRUE(said.contains(c.words)) << said.toStdString();
        EXPECT_TRUE(dialogsRun().isEmpty());
    }
}

TEST(OperatorCommands, AxisStitchingOpensItsDialog) {
    DV_System::instance()->userLevel = 2;
    QAction* action = cm()->getAction("AxisStitchMark");
    ASSERT_NE(action, nullptr);
    action->trigger();
    EXPECT_TRUE(DW_UIManager::instance()->isAxisStitchMarkDlgVisible());
    // Hidden so later tests start with it closed.
    DW_UIManager::instance()->getAxisStitchMarkDlg()->hide();
}

TEST(OperatorCommands, AMissingToolIsNamedInWords) {
    // A document window is opened so the action handler has a drawing to act on.
    DW_MDIWindow* w = cm()->fileNew(nullptr);
    cm()->showDocumentWindow(w);
    PW_ActionHandler* handler = cm()->getActionHandler();
    ASSERT_NE(handler, nullptr);
    const NQ_ActionRow* missing = nullptr;
    // Takes the first row that should build a tool, has no test kind and has a slot, but whose
    // tool is not registered; if there is none, the test is skipped.
    for (const NQ_ActionRow* row : NQ_ActionRow::rows())
        if (row->kind == NQ_ActionRow::ToolBuilt && row->test == NQ_ActionRow::TestNone && row->hasSlot &&
            !NQ_ToolRegistry::hasTool(row->id)) {
            missing = row;
            break;
        }
    if (!missing)
        GTEST_SKIP() << "every tool is built";
    sink().messages.clear();
    // A missing tool yields no current action and posts a message instead.
    EXPECT_EQ(handler->setCurrentAction(missing->id), nullptr);
    const QString said = sink().messages.join('\n');
    EXPECT_TRUE(said.contains("Tool not available")) << said.toStdString();
    EXPECT_FALSE(namesAClass(said)) << said.toStdString();
    // The row's tool class name must not leak into the message either.
    EXPECT_FALSE(said.contains(QLatin1String(missing->toolClass))) << said.toStdString();
    cm()->closeAllWithoutQuestion();
}

TEST(OperatorCommands, TheAxisEntitiesCommandShowsItsDialogModalAndKeepsIt) {
    // The parameter is set before triggering so the dialog is built with it.
    DV_System::instance()->userLevel = 1;
    DV_System::instance()->setLaserParam("axisentitysmark", "loadTemplate", "0");
    QAction* action = cm()->getAction("AxisEntitysMark");
    ASSERT_NE(action, nullptr);
    action->trigger();
    DW_UIManager* ui = DW_UIManager::instance();
    QDialog* dlg = ui->getAxisEntitysMarkDlg();
    EXPECT_TRUE(ui->isAxisEntitysMarkDlgVisible());
    EXPECT_TRUE(dlg->isModal());
    EXPECT_TRUE(dlg->isEnabled());
    dlg->hide();
    // At level 0 the same command reopens the one dialog instance, now disabled.
    DV_System::instance()->userLevel = 0;
    action->trigger();
    EXPECT_EQ(static_cast<QDialog*>(ui->getAxisEntitysMarkDlg()), dlg) << "one dialog for the process";
    EXPECT_FALSE(dlg->isEnabled()) << "below level 1 it shows disabled";
    dlg->hide();
}
