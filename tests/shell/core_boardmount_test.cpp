// The canvas manager as the board build's mount notification and opener of the file manager.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "support/shell_canvasenv.h"
#include "app/shell/canvas/dw_canvasmanager.h"
#include "engine/base/dv_system.h"
#include "ui/dialogs/pw_boardfolders.h"
#include "ui/dialogs/pw_linuxfiledialog.h"
#include "ui/dialogs/pw_linuxfilemanagedialog.h"

namespace {

// Every test in this file starts here; shellCanvasEnv is given this file's name and its returned
// environment is not kept, only the canvas manager singleton is returned.
DW_CanvasManager* bmManager() {
    shellCanvasEnv("core_boardmount_test");
    return DW_CanvasManager::instance();
}

} // namespace

// After watchRemovableDevice the board folders hold the manager as their mount source and a
// document-count callback that agrees with the manager's counter. A file dialog built afterwards
// names its default document after that counter and enables its removable-media button only while
// the last linuxUSBMount emitted was true.
TEST(ShellBoardMount, CanvasManagerRelaysTheMountToTheBoardDialogs) {
    DW_CanvasManager* m = bmManager();
    m->watchRemovableDevice();
    ASSERT_EQ(PW_BoardFolders::mountSource().data(), m);
    ASSERT_TRUE(PW_BoardFolders::documentCount());
    EXPECT_EQ(PW_BoardFolders::documentCount()(), int(m->getDocumentCounter()));

    PW_LinuxFileDialog dialog(nullptr, {}, 1, false);
    EXPECT_EQ(dialog.nameField()->text(), QString("unnamed document %1").arg(m->getDocumentCounter()));
    EXPECT_FALSE(dialog.removableButton()->isEnabled());
    emit m->linuxUSBMount(true);
    EXPECT_TRUE(dialog.removableButton()->isEnabled());
    emit m->linuxUSBMount(false);
    EXPECT_FALSE(dialog.removableButton()->isEnabled());
}

TEST(ShellBoardMount, FileManagerOpensOnlyAboveLevelOne) {
    DW_CanvasManager* m = bmManager();
    const int level = DV_System::instance()->userLevel;
    int runs = 0;
    // The exec hook takes the place of running the dialog: it counts the run, checks for a file
    // manage dialog shown as a Qt::Drawer and rejects it, so no test waits for input.
    PW_BoardFolders::execHook() = [&runs](QDialog* d) {
        ++runs;
        EXPECT_NE(qobject_cast<PW_LinuxFileManageDialog*>(d), nullptr);
        EXPECT_EQ(d->windowType(), Qt::Drawer);
        return int(QDialog::Rejected);
    };
    const struct {
        const char* name;
        int level;
        int runs;
    } cases[] = {{"operator", 0, 0}, {"engineer", 1, 0}, {"administrator", 2, 1}, {"manufacturer", 3, 1}};
    for (const auto& c : cases) {
        runs = 0;
        DV_System::instance()->userLevel = c.level;
        m->slotFileManagerConfig();
        EXPECT_EQ(runs, c.runs) << c.name;
    }
    PW_BoardFolders::execHook() = nullptr;
    // The starting level is put back so later tests in the same process are not run at the last
    // case's level.
    DV_System::instance()->userLevel = level;
}
