// The snap tool bar, the action groups, the recent files and the library browser as the
// canvas manager builds them on a real main window offscreen.

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeView>

#include "interaction/modify/dv_actionlibraryinsert.h"
#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/canvas/pw_graphicview.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_fileio.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "fileio/filter/dv_filtervxq.h"
#include "interaction/handler/nq_actiongroupmanager.h"
#include "interaction/handler/pw_actionhandler.h"
#include "interaction/input/dv_coordinateevent.h"
#include "ui/widgets/pw_librarywidget.h"
#include "ui/widgets/pw_recentfiles.h"
#include "ui/widgets/pw_snaptoolbar.h"

namespace {

// Reads the library parts of these tests: one line "x1 y1 x2 y2" per line entity.
class SnapShellLinesFilter : public DV_FilterInterface {
public:
    // Only the DXFRW format is claimed, so this filter reads the .dxf parts in the library. Export
    // is refused.
    bool canImport(const QString&, DV2::FormatType type) const override { return type == DV2::FormatDXFRW; }
    bool canExport(const QString&, DV2::FormatType) const override { return false; }
    bool fileImport(DV_Graphic& g, const QString& fileName, DV2::FormatType) override {
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QStringList n = in.readLine().split(' ', Qt::SkipEmptyParts);
            // A line without exactly four fields fails the whole import.
            if (n.size() != 4)
                return false;
            g.addEntity(new DV_Line(&g, DV_Vector(n[0].toDouble(), n[1].toDouble()),
                                    DV_Vector(n[2].toDouble(), n[3].toDouble())));
        }
        return true;
    }
    bool fileExport(DV_Graphic&, const QString&, DV2::FormatType) override { return false; }
};

// Shared by every test. env() creates it once and never frees it, so the canvas manager keeps the
// same main window for the whole run.
struct SnapShellEnv {
    QTemporaryDir home;
    QTemporaryDir program;
    QString library;
    QMainWindow* window = nullptr;
};

DW_CanvasManager* cm() {
    return DW_CanvasManager::instance();
}

// The first call builds everything and later calls return the same environment. HOME and the XDG
// folders are pointed at a temporary home before the settings store is opened, so settings read
// and written there stay apart from the user's own.
SnapShellEnv& env() {
    static SnapShellEnv* e = nullptr;
    if (e)
        return *e;
    e = new SnapShellEnv;
    qputenv("HOME", e->home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (e->home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (e->home.path() + "/data").toLocal8Bit());
    QCoreApplication::setOrganizationName("VX-CAD-test");
    QCoreApplication::setApplicationName("snapshell");
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->init("VX-CAD-test", "snapshell");
    // A stored mode (grid and end points) and one recent file that still exists.
    s->beginGroup("/Snap");
    // Stored as the decimal text of 96.
    s->writeEntry("/SnapMode", QString::number(64 | 32));
    s->endGroup();
    e->library = e->home.path() + "/parts";
    s->beginGroup("/Paths");
    s->writeEntry("/Library", e->library);
    s->endGroup();
    QDir().mkpath(e->library + "/brackets");
    QFile part(e->library + "/brackets/angle.dxf");
    EXPECT_TRUE(part.open(QIODevice::WriteOnly));
    // The part holds three lines: (0,0)-(10,0), (10,0)-(10,10) and (10,10)-(0,10).
    part.write("0 0 10 0\n10 0 10 10\n10 10 0 10\n");
    part.close();
    s->beginGroup("/RecentFiles");
    s->writeEntry("/File1", part.fileName());
    s->endGroup();

    // The parameter ini is copied into the program folder before DV_System::init reads it.
    QFile::copy(QDir::cleanPath(QString(VX_TEST_DATA) + "/../../resources/dazivezurparam.ini"),
                e->program.path() + "/dazivezurparam.ini");
    DV_System::instance()->init("VX-CAD", "1.5.8.9", "VX-CAD", e->program.path());
    // Paths handed to saveActiveAs must lie in the remote data folder.
    DV_System::instance()->setLaserParam("remote", "datafolder", e->home.path() + "/remote");
    QDir().mkpath(e->home.path() + "/remote");
    DV_FilterVXQ::registerWithFileIO();
    DV_FileIO::instance()->registerFilter([] { return new SnapShellLinesFilter; });
    DV_System::instance()->userLevel = 2;
    e->window = new QMainWindow;
    cm()->initMainWindow(nullptr, e->window);
    e->window->resize(1000, 700);
    // The window is shown so the visibility and enabled checks reflect a real, visible window.
    e->window->show();
    return *e;
}

DW_MDIWindow* newDrawing() {
    DW_MDIWindow* w = cm()->fileNew(nullptr);
    // Showing the window makes it the active drawing, which the tests rely on to enable the
    // drawing actions.
    cm()->showDocumentWindow(w);
    return w;
}

void closeAll() {
    cm()->closeAllWithoutQuestion();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(SnapShell, TheBarIsBuiltHiddenRegisteredAndDrivesNewViews) {
    env();
    closeAll();
    PW_SnapToolBar* bar = cm()->getSnapToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), QString("snap_toolbar"));
    EXPECT_EQ(bar->windowTitle(), QString("Snap Selection"));
    EXPECT_TRUE(bar->isHidden());
    // The snap bar starts hidden and sits in the bottom tool bar area.
    EXPECT_EQ(env().window->toolBarArea(bar), Qt::BottomToolBarArea);
    EXPECT_EQ(bar->getSnaps().toInt(), 64 | 32); // restored from the settings
    // The shell reaches the actions by name, the shortcut keys included.
    EXPECT_EQ(cm()->getExclusiveSnapAction(), bar->getExclusiveSnapAction());
    EXPECT_EQ(cm()->getAction("SnapSwith"), bar->getExclusiveSnapAction());
    EXPECT_EQ(cm()->getAction("SnapOnEntity"), bar->getSnapOnEntityAction());

    // A drawing window that becomes active gets the mode the buttons show.
    DW_MDIWindow* w = newDrawing();
    ASSERT_NE(w->getView(), nullptr);
    EXPECT_EQ(w->getView()->getDefaultSnapMode().toInt(), 64 | 32);
    // The handler is registered with the bar: its slots move the buttons and the view.
    cm()->getActionHandler()->slotSnapCenter();
    EXPECT_TRUE(bar->getSnapCenterAction()->isChecked());
    EXPECT_TRUE(w->getView()->getDefaultSnapMode().snapCenter);
    // Grid was on from the stored mode, so triggering its action turns grid snapping off in the
    // view.
    bar->getSnapGridAction()->trigger();
    EXPECT_FALSE(w->getView()->getDefaultSnapMode().snapGrid);

    cm()->storeSettings();
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Snap");
    // The stored mode now differs from the restored 64 | 32 by the two changes made above.
    EXPECT_EQ(s->readEntry("/SnapMode"), QString::number(32 | 4));
    s->endGroup();
    closeAll();
}

TEST(SnapShell, GroupsButFileFollowTheDrawingWindowsAndToolsReachTheView) {
    env();
    closeAll();
    QAction* line = cm()->getAction("DrawLine");
    QAction* open = cm()->getAction("FileOpen");
    QAction* grid = cm()->getAction("SnapGrid");
    ASSERT_TRUE(line && open && grid);
    // With no drawing open, drawing and snap actions are disabled while FileOpen stays enabled.
    // Closing every drawing disables them again.
    EXPECT_FALSE(line->isEnabled());
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_TRUE(open->isEnabled());
    DW_MDIWindow* w = newDrawing();
    EXPECT_TRUE(line->isEnabled());
    EXPECT_TRUE(grid->isEnabled());

    // A manager whose parent relays: a tool group's action becomes the view's current one.
    NQ_ActionGroupManager relaying(cm());
    auto* tool = new QAction("probe", relaying.group(NQ_ActionGroupManager::Line));
    tool->setObjectName("ProbeTool");
    tool->trigger();
    ASSERT_NE(w->getGraphicView(), nullptr);
    // After the six fixed entries of the right-click menu.
    ASSERT_GT(w->getGraphicView()->contextActions().size(), 6);
    // The probe tool follows the six fixed entries of the right-click menu.
    EXPECT_EQ(w->getGraphicView()->contextActions().at(6), tool);
    closeAll();
    EXPECT_FALSE(line->isEnabled());
}

TEST(SnapShell, RecentFilesFillTheFileMenu) {
    env();
    closeAll();
    PW_RecentFiles* recent = cm()->getRecentFilesList();
    ASSERT_NE(recent, nullptr);
    // The list holds up to 9 files, and the menu keeps 9 actions even while only one file is
    // stored.
    EXPECT_EQ(recent->capacity(), 9);
    const QString stored = env().library + "/brackets/angle.dxf";
    EXPECT_EQ(recent->getFiles(), QStringList{stored}); // loaded from the settings
    QMenu* recentMenu = nullptr;
    for (QMenu* m : env().window->findChildren<QMenu*>())
        if (m->title() == "Recent Files")
            recentMenu = m;
    ASSERT_NE(recentMenu, nullptr);
    ASSERT_EQ(recentMenu->actions().size(), 9);
    EXPECT_EQ(recentMenu->actions().first()->text(), "&1 " + stored);

    DW_MDIWindow* w = newDrawing();
    w->getDocument()->addEntity(new DV_Line(w->getDocument(), DV_Vector(0, 0), DV_Vector(5, 5)));
    const QString saved = env().home.path() + "/remote/saved.vxq";
    // Saving puts the file on the list. getFiles appends it after the stored file, while the menu
    // shows the newest first as "&1".
    ASSERT_TRUE(cm()->saveActiveAs(saved));
    EXPECT_EQ(recent->getFiles(), (QStringList{stored, saved}));
    EXPECT_EQ(recentMenu->actions().at(0)->text(), "&1 " + saved);
    EXPECT_EQ(recentMenu->actions().at(1)->text(), "&2 " + stored);
    closeAll();

    // The menu entry opens its file.
    recentMenu->actions().at(0)->trigger();
    ASSERT_NE(cm()->getDocument(), nullptr);
    EXPECT_EQ(QFileInfo(cm()->getDocument()->getFilename()).fileName(), QString("saved.vxq"));
    closeAll();
}

TEST(SnapShell, LibraryBrowserInsertsAPartInOneUndoStep) {
    env();
    closeAll();
    // The library dock is found by its object name. Insert stays disabled until a drawing is open.
    auto* library = env().window->findChild<PW_LibraryWidget*>("Library");
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->isHidden());
    EXPECT_FALSE(library->getInsertButton()->isEnabled()); // no drawing yet

    DW_MDIWindow* w = newDrawing();
    EXPECT_TRUE(library->getInsertButton()->isEnabled());
    library->refresh();
    // The first folder under the library root is "brackets". Selecting it and updating the preview
    // lists its one part, angle.dxf.
    QStandardItem* brackets = library->getDirModel()->invisibleRootItem()->child(0);
    ASSERT_NE(brackets, nullptr);
    ASSERT_EQ(brackets->text(), QString("brackets"));
    library->getDirView()->setCurrentIndex(brackets->index());
    library->updatePreview(brackets->index());
    ASSERT_EQ(library->getIconModel()->rowCount(), 1);
    library->getIconView()->setCurrentIndex(library->getIconModel()->item(0)->index());
    // Clicking insert makes a library insert tool the current action of the active view.
    library->getInsertButton()->click();

    auto* tool = dynamic_cast<DV_ActionLibraryInsert*>(w->getView()->getCurrentAction());
    ASSERT_NE(tool, nullptr);
    DV_Document* doc = w->getDocument();
    const unsigned before = doc->count();
    DV_CoordinateEvent at(DV_Vector(100, 50));
    // A single coordinate event places the part at (100,50).
    tool->coordinateEvent(&at);
    // The browser keeps the default mode: the part comes in as one combined entity.
    ASSERT_EQ(doc->count(), before + 1);
    // The three lines of the part arrive as one combined entity.
    EXPECT_EQ(doc->entityAt(int(before))->entityType(), DV2::EntityCombine);
    // Undo only marks the insert as undone. Counting the entities that are not undone gives the
    // count from before.
    doc->undo();
    unsigned shown = 0;
    for (unsigned i = 0; i < doc->count(); ++i)
        if (!doc->entityAt(int(i))->isUndone())
            ++shown;
    EXPECT_EQ(shown, before);
    closeAll();
}

} // namespace
