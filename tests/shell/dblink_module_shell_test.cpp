// The database link's menu entry: the process-module launcher builds a new database link
// window for every opening, parented to the main window; modules without a window of their
// own are not built. The label print entry reports a bridge that does not start.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QMessageBox>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/uimanager/dw_shellmodules.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "datalinks/dblink/webserverconfig.h"
#include "datalinks/labelprint/labelbridgeclient.h"
#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"
#include "support/shell_canvasenv.h"

namespace {

TEST(DbLinkModuleShell, MenuEntryRunsANewDatabaseLinkWindowEachTime) {
    ShellCanvasEnv& env = shellCanvasEnv("dblink_module_shell_test");
    DW_UIManager::instance()->initDialogs(env.window);
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    QList<QDialog*> ran;
    QList<QWidget*> parents;
    // Every dialog the shell would run modally goes through this runner instead. It records the
    // dialog and its parent, then rejects it so trigger() returns at once.
    NQ_DialogRunner::setRunner([&](QDialog* d) {
        ran << d;
        parents << d->parentWidget();
        EXPECT_TRUE(qobject_cast<WebServerConfig*>(d)) << d->metaObject()->className();
        d->done(QDialog::Rejected);
        return d->result();
    });
    QAction* entry = cm->getAction("WebServer");
    ASSERT_NE(entry, nullptr);
    // Enabled by hand: a disabled QAction ignores trigger().
    entry->setEnabled(true);
    entry->trigger();
    entry->trigger();
    NQ_DialogRunner::setRunner(nullptr);
    // ran keeps pointers to dialogs that may already be freed, so only its size and the recorded
    // parents are used afterwards.
    ASSERT_EQ(ran.size(), 2);
    EXPECT_EQ(parents[0], cm->getMainWindow());
    EXPECT_TRUE(cm->getMainWindow()->findChildren<WebServerConfig*>().isEmpty())
        << "each window goes when it closes";

    NQ_ProcessModuleProvider* modules = NQ_ShellHooks::moduleProvider();
    ASSERT_NE(modules, nullptr);
    // Module ids other than the database link's are expected to give no dialog, even with no
    // parent passed.
    for (int other : {4, 6, 11})
        EXPECT_EQ(modules->createModuleDialog(other, nullptr), nullptr) << other;
}

} // namespace

namespace {

TEST(LabelPrintShell, ABridgeThatDoesNotStartIsReportedAndNoDialogIsMade) {
    ShellCanvasEnv& env = shellCanvasEnv("labelprint_shell_test");
    DW_UIManager* ui = DW_UIManager::instance();
    ui->initDialogs(env.window);
    QStringList shown;
    NQ_DialogRunner::setRunner([&](QDialog* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        shown << (box ? box->windowTitle() + "|" + box->text()
                      : QString::fromLatin1(d->metaObject()->className()));
        d->done(QDialog::Rejected);
        return d->result();
    });
    // The runtime check is forced to fail, so the bridge cannot start. It is reset at the end so
    // later tests see the default check.
    LabelBridgeClient::runtimeCheck = [] { return false; };
    DV_System::instance()->userLevel = 1;
    ui->showBarTenderConfigDlg();
    // The runner records a message box as its title and text joined by "|".
    EXPECT_EQ(shown, QStringList{"Error|. Net Framework4.0 not installed"});
    EXPECT_EQ(ui->getBarTenderConfig(), nullptr) << "the template entry shows nothing";
    EXPECT_EQ(shown.size(), 1);
    LabelBridgeClient::runtimeCheck = nullptr;
    NQ_DialogRunner::setRunner(nullptr);
}

} // namespace
