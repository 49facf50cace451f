// The canvas manager's export, print preview, block import and debugging commands on a real
// main window offscreen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMainWindow>
#include <QTemporaryDir>

#include "support/shell_canvasenv.h"
#include "interaction/edit/dv_actionprintpreview.h"
#include "interaction/input/dv_commandevent.h"
#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/debug/nq_simpletests.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "fileio/filter/dv_filtervxq.h"
#include "interaction/input/dv_commandevent.h"
#include "interaction/input/dv_eventhandler.h"
#include "interaction/view/dv_graphicview.h"

namespace {

ShellCanvasEnv& env() {
    return shellCanvasEnv("periphery_canvas_test");
}

DW_CanvasManager* cm() {
    env();
    return DW_CanvasManager::instance();
}

// Flushes deleteLater so closed windows are really gone before the next step.
void closeAll() {
    cm()->closeAllWithoutQuestion();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

DW_MDIWindow* drawingWithLine() {
    DW_MDIWindow* w = cm()->fileNew(nullptr);
    cm()->showDocumentWindow(w);
    w->getDocument()->addEntity(new DV_Line(w->getDocument(), DV_Vector(0, 0), DV_Vector(40, 20)));
    return w;
}

TEST(PeripheryCanvas, ExportNeedsADrawingAndWritesTheImage) {
    closeAll();
    const QString png = env().data.path() + "/out.png";
    // With no drawing open, the export fails and leaves no file behind.
    EXPECT_FALSE(cm()->fileExport(png, "PNG", QSize(100, 60), QSize(5, 5), false, true));
    EXPECT_FALSE(QFile::exists(png));
    drawingWithLine();
    ASSERT_TRUE(cm()->fileExport(png, "PNG", QSize(100, 60), QSize(5, 5), false, true));
    // The written image has the requested 100x60 size.
    EXPECT_EQ(QImage(png).size(), QSize(100, 60));
    closeAll();
}

TEST(PeripheryCanvas, PrintPreviewIsOpenedOnceAndClosedFromItself) {
    closeAll();
    DW_MDIWindow* w = drawingWithLine();
    cm()->filePrintPreview(true);
    DW_MDIWindow* preview = w->getPrintPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(cm()->getMDIWindow(), preview);
    EXPECT_TRUE(preview->getView()->isPrintPreview());
    EXPECT_EQ(preview->getDocument(), w->getDocument());

    cm()->filePrintPreview(true); // the preview itself is active: nothing new
    cm()->showDocumentWindow(w);
    cm()->filePrintPreview(true); // the drawing has one already: it is shown again
    EXPECT_EQ(cm()->getMDIWindow(), preview);
    int previews = 0;
    // Each drawing may have at most one preview among the windows.
    for (DW_MDIWindow* d : cm()->drawingWindows())
        previews += d->getView()->isPrintPreview() ? 1 : 0;
    EXPECT_LE(previews, 1);

    // Its tool moves the drawing on the paper by a typed offset.
    auto* g = static_cast<DV_Graphic*>(w->getDocument());
    const DV_Vector base = g->getPaperInsertionBase();
    auto* tool = qobject_cast<DV_ActionPrintPreview*>(preview->getView()->getCurrentAction());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->rtti(), DV2::ActionFilePrintPreview);
    // The typed offset is subtracted from the paper base: for example, a base of (10, 10) becomes
    // (7, 6).
    DV_CommandEvent offset(QStringLiteral("3,4"));
    tool->commandEvent(&offset);
    EXPECT_TRUE(offset.isAccepted());
    EXPECT_NEAR(g->getPaperInsertionBase().x, base.x - 3, 1e-9);
    EXPECT_NEAR(g->getPaperInsertionBase().y, base.y - 4, 1e-9);

    // false closes the preview; the deferred delete has to run before the drawing drops its link
    // to it.
    cm()->filePrintPreview(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->getPrintPreview(), nullptr);
    closeAll();
}

TEST(PeripheryCanvas, ImportedDrawingIsPlacedCentredOnTheOrigin) {
    closeAll();
    const QString part = env().data.path() + "/part.vxq";
    {
        DV_Graphic src;
        src.addEntity(new DV_Circle(&src, DV_CircleData(DV_Vector(5, 5), 5)));
        ASSERT_TRUE(src.saveAs(part, DV2::FormatUnknown, true));
    }
    DW_MDIWindow* w = cm()->fileNew(nullptr);
    cm()->showDocumentWindow(w);
    // The hook replaces running the file dialog. It checks the dialog is non-native, selects the
    // part and reports acceptance. It captures part by reference, so it is cleared right after the
    // import.
    DW_CanvasManager::blockImportDialogHook() = [&part](QFileDialog* d) {
        EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
        d->selectFile(part);
        return true;
    };
    cm()->importBlock();
    DW_CanvasManager::blockImportDialogHook() = nullptr;

    // The pane's defaults: combine mode with auto scale, which places the part centred on
    // the origin at once.
    DV_GraphicView* view = w->getView();
    EXPECT_FALSE(view->getEventHandler()->hasAction());
    ASSERT_EQ(w->getDocument()->childrenAsList().size(), 1);
    DV_Entity* placed = w->getDocument()->childrenAsList().first();
    EXPECT_EQ(placed->entityType(), DV2::EntityCombine);
    placed->computeBounds();
    // The circle at (5, 5) with radius 5 spans 0..10; once centred on the origin it spans -5..5.
    EXPECT_NEAR(placed->getMin().x, -5, 1e-3);
    EXPECT_NEAR(placed->getMax().y, 5, 1e-3);
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Paths");
    // The import remembers the chosen folder under /Paths/Open.
    EXPECT_EQ(s->readEntry("/Open"), env().data.path());
    s->endGroup();
    closeAll();
}

TEST(PeripheryCanvas, DebugBlockTestAddsOneBlockAndTwelveInserts) {
    closeAll();
    DW_MDIWindow* w = cm()->fileNew(nullptr);
    cm()->showDocumentWindow(w);
    NQ_SimpleTests tests(nullptr);
    tests.slotTestInsertBlock();
    auto* g = static_cast<DV_Graphic*>(w->getDocument());
    ASSERT_NE(g->findBlock("debugblock"), nullptr);
    // The block holds 4 entities, while the drawing itself gets 12 top-level entities.
    EXPECT_EQ(g->findBlock("debugblock")->childrenAsList().size(), 4);
    EXPECT_EQ(g->childrenAsList().size(), 12);
    closeAll();
}

} // namespace
