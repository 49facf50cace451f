// Block import: the preview pane and the library-insert tool that places the drawing.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTemporaryDir>

#include "../interaction/support/input_recordingfactory.h"
#include "../interaction/support/input_testview.h"
#include "app/shell/canvas/dv_actionlibraryinsert.h"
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

class BlockImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        DV_FilterVXQ::registerWithFileIO();
        DV_Graphic src;
        src.addEntity(new DV_Line(&src, DV_LineData(DV_Vector(10, 10), DV_Vector(50, 30))));
        src.addEntity(new DV_Circle(&src, DV_CircleData(DV_Vector(30, 20), 10)));
        file = tmp.filePath("part.vxq");
        ASSERT_TRUE(src.saveAs(file, DV2::FormatUnknown, true));
        view = std::make_unique<InputTestView>(&g);
    }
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
    ASSERT_EQ(f.size(), 8);
    EXPECT_EQ(f.first(), "All Drawing (*.ai *.plt *.dxf *.jww *.dwg *.vxq *.svg *.svgz)");
    EXPECT_EQ(f.last(), "Svg Drawing (*.svg *.svgz)");
}

TEST_F(BlockImportTest, PreviewLoadsFilesOnlyAndHandsTheDrawingOver) {
    GraphicPreview pane;
    pane.setCurrentFile(tmp.path()); // a folder: nothing
    EXPECT_TRUE(pane.currentFile().isEmpty());
    for (QCheckBox* box : pane.findChildren<QCheckBox*>())
        if (box->text() == "Preview Display")
            box->setChecked(true);
    pane.setCurrentFile(file);
    ASSERT_TRUE(pane.previewEnabled());
    const QImage img = pane.previewImage();
    ASSERT_FALSE(img.isNull());
    int ink = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ink += img.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(ink, 20);
    std::unique_ptr<DV_Graphic> taken(pane.takeGraphic());
    ASSERT_TRUE(taken);
    EXPECT_EQ(pane.takeGraphic(), nullptr);
    EXPECT_EQ(taken->childrenAsList().size(), 2);
}

TEST_F(BlockImportTest, ClickPlacesTheDrawingsCornerAndOneUndoRemovesIt) {
    auto* tool = new DV_ActionLibraryInsert(g, *view);
    view->setCurrentAction(tool);
    ASSERT_TRUE(tool->setFile(file));
    QMouseEvent click = inputMouse(QEvent::MouseButtonRelease, 100, 200, Qt::LeftButton);
    view->getEventHandler()->mouseReleaseEvent(&click);
    ASSERT_EQ(live(), 2);
    g.computeBounds();
    EXPECT_NEAR(g.getMin().x, 100, 1e-6);
    EXPECT_NEAR(g.getMin().y, 200, 1e-6);
    EXPECT_FALSE(view->getEventHandler()->hasAction());
    ASSERT_TRUE(g.undo());
    EXPECT_EQ(live(), 0);
}

TEST_F(BlockImportTest, GroupModeAddsABlockAndOneInsert) {
    DV_ActionLibraryInsert tool(g, *view);
    tool.setImportMode(1);
    ASSERT_TRUE(tool.setFile(file));
    EXPECT_EQ(tool.insertAt(DV_Vector(0, 0)), 1);
    ASSERT_NE(g.findBlock("part"), nullptr);
    EXPECT_EQ(g.findBlock("part")->childrenAsList().size(), 2);
    ASSERT_EQ(g.childrenAsList().size(), 1);
    EXPECT_EQ(g.childrenAsList().first()->entityType(), DV2::EntityInsert);
}

TEST_F(BlockImportTest, DuplicateFilterDropsCoincidentEntities) {
    DV_Graphic src;
    for (int i = 0; i < 3; ++i)
        src.addEntity(new DV_Line(&src, DV_LineData(DV_Vector(0, 0), DV_Vector(10, 0))));
    src.addEntity(new DV_Line(&src, DV_LineData(DV_Vector(0, 0), DV_Vector(0, 10))));
    const QString dup = tmp.filePath("dup.vxq");
    ASSERT_TRUE(src.saveAs(dup, DV2::FormatUnknown, true));
    for (bool filter : {false, true}) {
        DV_Graphic target;
        InputTestView v(&target);
        DV_ActionLibraryInsert tool(target, v);
        tool.setFilterDuplicates(filter);
        ASSERT_TRUE(tool.setFile(dup));
        EXPECT_EQ(tool.insertAt(DV_Vector(0, 0)), filter ? 2 : 4);
    }
}

TEST_F(BlockImportTest, AutoScaleFitsLargeDrawingsIntoTheMarkingField) {
    DV_Graphic src;
    src.addEntity(new DV_Line(&src, DV_LineData(DV_Vector(0, 0), DV_Vector(400, 100))));
    const QString big = tmp.filePath("big.vxq");
    ASSERT_TRUE(src.saveAs(big, DV2::FormatUnknown, true));
    const double field = DV_System::instance()->getLaserParam("zazuziviz", "mark_scope", "100.0").toDouble();
    for (bool scale : {false, true}) {
        DV_Graphic target;
        InputTestView v(&target);
        DV_ActionLibraryInsert tool(target, v);
        tool.setAutoScale(scale);
        ASSERT_TRUE(tool.setFile(big));
        ASSERT_EQ(tool.insertAt(DV_Vector(10, 10)), 1);
        target.computeBounds();
        EXPECT_NEAR(target.getMin().x, 10, 1e-6);
        EXPECT_NEAR(target.getSize().x, scale && field < 400 ? field : 400, 1e-6);
    }
}

TEST_F(BlockImportTest, UnreadableFileIsRefusedWithAMessage) {
    DV_ActionLibraryInsert tool(g, *view);
    EXPECT_FALSE(tool.setFile(tmp.filePath("missing.vxq")));
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_TRUE(ui.messages.last().startsWith("Cannot open file '"));
    EXPECT_EQ(tool.insertAt(DV_Vector(0, 0)), 0);
}

} // namespace
