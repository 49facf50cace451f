// The stitch preview tool and its bar: green cell borders for the cells that get geometry,
// type switches reset the first spacing, and a refused spacing shows no cells instead of hanging.

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QMouseEvent>

#include <cmath>

#include "handler_testutil.h"
#include "interaction/input/dv_preview.h"
#include "interaction/marktools/dv_actionstitch.h"
#include "interaction/marktools/pw_stitch.h"

namespace {

class StitchToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        handlerApp();
        view = std::make_unique<DV_StaticGraphicView>(400, 300);
        view->setContainer(&graphic);
        DV_DialogFactory::instance()->setFactoryObject(&factory);
        graphic.addEntity(new DV_Line(&graphic, DV_Vector(-40, 1), DV_Vector(40, 1)));
        tool = new DV_ActionStitch(graphic, *view);
        view->setCurrentAction(tool);
    }
    void TearDown() override {
        view->killAllActions();
        DV_DialogFactory::instance()->setFactoryObject(nullptr);
    }

    int previewLines() const {
        int n = 0;
        if (tool->getPreview())
            for (DV_Entity* e : *tool->getPreview())
                if (e->entityType() == DV2::EntityLine)
                    ++n;
        return n;
    }

    RecordingFactory factory;
    DV_Graphic graphic;
    std::unique_ptr<DV_StaticGraphicView> view;
    DV_ActionStitch* tool = nullptr;
};

TEST_F(StitchToolTest, FieldFromTheMarkScope) {
    const StitchSettings& s = tool->settings();
    EXPECT_DOUBLE_EQ(s.corner1.x, -50);
    EXPECT_DOUBLE_EQ(s.corner2.y, 50);
    EXPECT_NEAR(s.radius, std::sqrt(2.0) * 100 / 2.6, 1e-9);
}

TEST_F(StitchToolTest, BordersOfCellsWithGeometryOnly) {
    tool->setSpacing(30, 3);
    // The line crosses all three columns: four borders each.
    EXPECT_EQ(previewLines(), 12);
    tool->setSplitType(SplitXY);
    tool->setSpacing(30, 30);
    // Only the row holding y = 1 gets geometry.
    EXPECT_EQ(previewLines(), 12);
}

TEST_F(StitchToolTest, TypeSwitchAcrossFamilies) {
    tool->setSplitType(SplitXY);
    tool->setSpacing(7, 3);
    tool->setSplitType(SplitX);
    EXPECT_DOUBLE_EQ(tool->settings().spacing.x, 7);
    tool->setSplitType(SplitZR);
    EXPECT_NEAR(tool->settings().spacing.x, M_PI / 10, 1e-15);
    EXPECT_DOUBLE_EQ(tool->settings().zero.x, 0);
    tool->setSpacing(30, 3);
    EXPECT_NEAR(tool->settings().spacing.x, 0.5235987755982988, 1e-15);
}

// Typing 0 used to loop for ever in the split; now the preview is empty and says why.
TEST_F(StitchToolTest, ZeroSpacingIsRefused) {
    tool->setSpacing(0, 3);
    EXPECT_EQ(previewLines(), 0);
    EXPECT_FALSE(tool->lastError().isEmpty());
    EXPECT_FALSE(factory.messages.isEmpty());
}

TEST_F(StitchToolTest, BarShowsTheToolAndRefusesZero) {
    PW_Stitch bar;
    tool->setSplitType(SplitZR);
    bar.setAction(tool, true);
    auto* delta1 = bar.findChild<QDoubleSpinBox*>(QStringLiteral("sb_delta1"));
    ASSERT_NE(delta1, nullptr);
    EXPECT_NEAR(delta1->value(), 18, 1e-9);
    EXPECT_EQ(delta1->suffix(), QStringLiteral("°"));
    delta1->setValue(0);
    EXPECT_GE(delta1->value(), 0.1);
    auto* delta2 = bar.findChild<QDoubleSpinBox*>(QStringLiteral("sb_delta2"));
    delta2->setValue(0);
    EXPECT_GE(delta2->value(), StitchSplitter::minLinearStep);
    bar.setAction(nullptr, true);
    EXPECT_EQ(bar.action(), nullptr);
}

} // namespace
