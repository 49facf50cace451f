// Block import: the preview pane and the library-insert tool that places the drawing.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTemporaryDir>

#include "../interaction/support/input_recordingfactory.h"
#include "../interaction/support/input_testview.h"
#include "interaction/modify/dv_actionlibraryinsert.h"
#include "app/shell/canvas/dw_canvasmanager.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_line.h"
#include "fileio/filter/dv_filtervxq.h"
#include "interaction/input/dv_eventhandler.h"
#include "ui/dialogs/graphicpreview.h"

namespace {

// Each test gets a fresh temporary folder holding part.vxq, which contains one line and one
// circle, plus an empty graphic g with a test view over it.
class BlockImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The native filter must be registered before the part can be saved or read back.
        DV_FilterVXQ::registerWithFileIO();
        DV_Graphic src;
        src.addEntity(new DV_Line(&src, DV_LineData(DV_Vector(10, 10), DV_Vector(50, 30))));
        src.addEntity(new DV_Circle(&src, DV_CircleData(DV_Vector(30, 20), 10)));
        file = tmp.filePath("part.vxq");
        ASSERT_TRUE(src.saveAs(file, DV2::FormatUnknown, true));
        // The view is declared after g, so it is destroyed before the graphic it points to.
        view = std::make_unique<InputTestView>(&g);
    }
    // Undone entities stay in the children list, so only those not undone are counted.
    int live() const {
        int n = 0;
        for (DV_Entity* e : g.childrenAsList())
            n += e->isUndone() ? 0 : 1;
        return n;
    }
    QTemporaryDir tmp;
    QString file;
    InputRecordingFactory ui;
    DV_Graphic g;
    std::unique_ptr<InputTestView> view;
};

TEST_F(BlockImportTest, FiltersStartWithAllDrawingsIncludingSvg) {
    const QStringList f = DW_CanvasManager::blockImportFilters();
    // Eight filters, with the combined drawing filter first and SVG last.
    ASSERT_EQ(f.size(), 8);
    EXPECT_EQ(f.first(), "All Drawing (*.ai *.plt *.dxf *.jww *.dwg *.vxq *.svg *.svgz)");
    EXPECT_EQ(f.last(), "Svg Drawing (*.svg *.svgz)");
}

TEST_F(BlockImportTest, PreviewLoadsFilesOnlyAndHandsTheDrawingOver) {
    GraphicPreview pane;
    // A folder path leaves the pane with no current file.
    pane.setCurrentFile(tmp.path()); // a folder: nothing
    EXPECT_TRUE(pane.currentFile().isEmpty());
    // Preview is switched on by finding the checkbox through its label text.
    for (QCheckBox* box : pane.findChildren<QCheckBox*>())
        if (box->text() == "Preview Display")
            box->setChecked(true);
    pane.setCurrentFile(file);
    ASSERT_TRUE(pane.previewEnabled());
    const QImage img = pane.previewImage();
    ASSERT_FALSE(img.isNull());
    // Counts the non-white pixels; more than 20 shows the line and circle were drawn.
    int ink = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ink += img.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(ink, 20);
    // takeGraphic hands over the drawing, so a second call returns nullptr.
    std::unique_ptr<DV_Graphic> taken(pane.takeGraphic());
    ASSERT_TRUE(taken);
    EXPECT_EQ(pane.takeGraphic(), nullptr);
    EXPECT_EQ(taken->childrenAsList().size(), 2);
}

// The tool's modes, filters and scaling are tried in the interaction tests; here it reads a
// real drawing file through the native filter.
TEST_F(BlockImportTest, ClickPlacesThePartsCentreAsOneCombinedEntityAndOneUndoRemovesIt) {
    auto* tool = new DV_ActionLibraryInsert(g, *view);
    view->setCurrentAction(tool);
    ASSERT_TRUE(tool->loadPart(file));
    // The release at (100, 200) places the part; the bounds checks below confirm the centre lands
    // on that point.
    QMouseEvent click = inputMouse(QEvent::MouseButtonRelease, 100, 200, Qt::LeftButton);
    view->getEventHandler()->mouseReleaseEvent(&click);
    ASSERT_EQ(live(), 1);
    DV_Entity* placed = g.childrenAsList().last();
    EXPECT_EQ(placed->entityType(), DV2::EntityCombine);
    placed->computeBounds();
    EXPECT_NEAR((placed->getMin().x + placed->getMax().x) / 2, 100, 1e-6);
    EXPECT_NEAR((placed->getMin().y + placed->getMax().y) / 2, 200, 1e-6);
    // The tool finishes after a single placement.
    EXPECT_FALSE(view->getEventHandler()->hasAction());
    // One undo marks the combined entity as undone, leaving no live entities.
    ASSERT_TRUE(g.undo());
    EXPECT_EQ(live(), 0);
}

} // namespace
