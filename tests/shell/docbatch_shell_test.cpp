// The document batch mode in the shell: its menu entry opens the one dialog (loading the last
// template the first time, emptied later when templates are not kept), the user level gates
// it, and the marking side asks the dialog whether a batch runs.

#include <gtest/gtest.h>

#include <QAction>
#include <QTableWidget>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "engine/base/dv_system.h"
#include "marking/control/dw_markinghost.h"
#include "production/core/docbatchtemplate.h"
#include "production/docbatch/docmentsmarkconfig.h"
#include "support/shell_canvasenv.h"
#include "ui/dialogs/pw_dlgworking.h"

namespace {

TEST(DocBatchShell, MenuEntryOpensTheModeAndTheMarkingSideFollowsTheBatch) {
    ShellCanvasEnv& env = shellCanvasEnv("docbatch_shell_test");
    DW_UIManager* ui = DW_UIManager::instance();
    ui->initDialogs(env.window);
    DV_System* sys = DV_System::instance();

    DocBatchTemplate t;
    // One template row; its third field, "4", is the value the dialog shows in column 2, which a
    // finished mark raises to 5 further down.
    t.rows.push_back({"0", env.data.path() + "/a.vxq", "4", "0,1;1,0;2,0;3,0;", "#0,1000"});
    const QString path = env.data.path() + "/last.vxdoc";
    ASSERT_TRUE(t.write(path));
    // These two settings make the dialog load the template at path when it is first shown.
    sys->setLaserParam("docmentsmark", "loadTemplate", "1");
    sys->setLaserParam("docmentsmark", "path", path);

    QAction* entry = DW_CanvasManager::instance()->getAction("ShowDocmentsMarkDlg");
    ASSERT_NE(entry, nullptr);
    // At level 0 the entry still makes the dialog but does not show it.
    sys->userLevel = 0;
    entry->trigger();
    DocmentsMarkConfig* dlg = ui->docmentsMarkDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->isVisible()) << "level 0 may not open the mode";

    sys->userLevel = 1;
    entry->trigger();
    ASSERT_EQ(ui->docmentsMarkDialog(), dlg) << "one dialog for the whole process";
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->isModal());
    ASSERT_EQ(dlg->table()->rowCount(), 1);
    EXPECT_EQ(dlg->table()->item(0, 2)->text(), "4");

    DW_MarkingHost* host = DW_MarkingHost::installed();
    EXPECT_FALSE(host->isDocmentsBatchRunning());
    // Pressing mark starts the batch and shows the working dialog; accepting that dialog ends the
    // batch.
    dlg->on_pb_mark_clicked();
    EXPECT_TRUE(host->isDocmentsBatchRunning());
    EXPECT_TRUE(ui->isWorkingDlgVisible());
    ui->acceptWorkingDlg();
    EXPECT_FALSE(host->isDocmentsBatchRunning()) << "closing the running dialog ends the batch";
    dlg->on_pb_mark_clicked();
    // Stopping from the marking side also ends the dialog's batch.
    host->stopDocmentsBatch();
    EXPECT_FALSE(dlg->isBatchRunning());
    ui->acceptWorkingDlg();

    // A finished mark of row 0 raises its count in column 2 from 4 to 5.
    host->docmentMarkFinished(0);
    EXPECT_EQ(dlg->table()->item(0, 2)->text(), "5");
    EXPECT_TRUE(host->isDocmentsMarkDlgVisible());

    // With templates not kept, every later showing clears the table.
    sys->setLaserParam("docmentsmark", "loadTemplate", "0");
    entry->trigger();
    EXPECT_EQ(dlg->table()->rowCount(), 0) << "templates not kept: every later showing starts empty";
    dlg->hide();
    EXPECT_FALSE(host->isDocmentsMarkDlgVisible());
    ui->acceptWorkingDlg();
}

} // namespace
