// The marking order (lower and raise to a picked entity) and the alignment commands, as the
// ribbon starts them through the handler, checked on the child order, the geometry and the
// undo history.

#include "interaction/edit/dv_actiondefault.h"
#include "interaction/edit/dv_actionorder.h"
#include "interaction/handler/pw_actionhandler.h"
#include "support/tool_testkit.h"

namespace {

class EditOrder : public ToolFixture {
protected:
    // The idle tool becomes the default action. The handler is tied to the view and the document
    // so that setCurrentAction can start the order and alignment tools on them.
    void SetUp() override {
        ToolFixture::SetUp();
        auto* idle = new DV_ActionDefault(graphic, *view);
        view->setDefaultAction(idle);
        idle->init(0);
        handler.setView(view.get());
        handler.setDocument(&graphic);
    }
    // A short horizontal line named by its y, so the marking order reads as a list of ys.
    DV_Line* mark(double y, double x = 0) { return addLine(x, y, x + 10, y); }
    // Lists the start y of each entity in live() order. Since mark names each line by its y, the
    // result reads as the marking order.
    std::vector<double> order() const {
        std::vector<double> ys;
        for (DV_Entity* e : live()) ys.push_back(e->startPoint().y);
        return ys;
    }
    PW_ActionHandler handler;
};

// 10 and 20 are selected. Raise takes them out and puts them right after the picked 30, keeping
// their own order, so 10, 20, 30, 40 becomes 30, 10, 20, 40. The move is one cycle, keeps the
// selection and ends the tool. Undo and redo switch between the two orders.
TEST_F(EditOrder, RaisePutsTheSelectionRightAfterThePickedEntityInOneUndoStep) {
    mark(10);
    mark(20);
    mark(30);
    mark(40);
    live()[0]->setSelected(true); // 10
    live()[1]->setSelected(true); // 20
    graphic.setModified(false);
    handler.setCurrentAction(DV2::ActionOrderRaise);
    input->enter(); // the selection step hands over to the order tool
    EXPECT_EQ(factory.lastLeft(), QStringLiteral("Choose entity for order"));
    input->click(5, 30);
    EXPECT_EQ(order(), (std::vector<double>{30, 10, 20, 40}));
    EXPECT_EQ(graphic.countUndoCycles(), 1);
    EXPECT_TRUE(graphic.isModified());
    EXPECT_EQ(liveSelected().size(), 2u);
    EXPECT_FALSE(view->getEventHandler()->hasAction());
    ASSERT_TRUE(graphic.undo());
    EXPECT_EQ(order(), (std::vector<double>{10, 20, 30, 40}));
    ASSERT_TRUE(graphic.redo());
    EXPECT_EQ(order(), (std::vector<double>{30, 10, 20, 40}));
}

// Lower puts the selected 30 right before the picked 10, so 10, 20, 30 becomes 30, 10, 20.
TEST_F(EditOrder, LowerPutsTheSelectionRightBeforeThePickedEntity) {
    mark(10);
    mark(20);
    mark(30);
    live()[2]->setSelected(true); // 30
    handler.setCurrentAction(DV2::ActionOrderLower);
    input->enter();
    input->click(5, 10);
    EXPECT_EQ(order(), (std::vector<double>{30, 10, 20}));
}

// The click at (300, 300) hits nothing and posts a message. The click on 20, which is itself
// selected, changes nothing either, so both the order and the undo history stay as they were.
TEST_F(EditOrder, PickingASelectedEntityOrEmptySpaceLeavesTheOrderAlone) {
    mark(10);
    mark(20);
    mark(30);
    live()[0]->setSelected(true);
    live()[1]->setSelected(true);
    handler.setCurrentAction(DV2::ActionOrderRaise);
    input->enter();
    input->click(300, 300);
    EXPECT_EQ(factory.messages.last(), QStringLiteral("No Entity found."));
    input->click(5, 20);
    EXPECT_EQ(order(), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(graphic.countUndoCycles(), 0);
}

// The lines start at x 50, 80 and 120. The plain click makes the first line the reference and the
// Ctrl+clicks add the other two. Left alignment then moves every minimum x to 50 in one cycle, and
// the handler hands back no tool because the alignment needs no input.
TEST_F(EditOrder, LeftAlignsToTheEntityPickedAloneFirst) {
    mark(10, 50);
    mark(20, 80);
    mark(30, 120);
    input->click(55, 10);                                      // A alone: the reference
    input->click(85, 20, Qt::LeftButton, Qt::ControlModifier); // B
    input->click(125, 30, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(handler.setCurrentAction(DV2::ActionOrderLeft), nullptr);
    for (DV_Entity* e : live()) EXPECT_NEAR(e->getMin().x, 50, 1e-9);
    EXPECT_EQ(graphic.countUndoCycles(), 1);
}

// With no reference, the selection box sets the edge. The lines span 50..60 and 80..90, so right
// alignment puts every maximum x at 90.
TEST_F(EditOrder, WithoutAReferenceTheSelectionBoxDecides) {
    mark(10, 50);
    mark(20, 80);
    graphic.setAlignReferenceId(-1);
    for (DV_Entity* e : live()) e->setSelected(true);
    handler.setCurrentAction(DV2::ActionOrderRight);
    for (DV_Entity* e : live()) EXPECT_NEAR(e->getMax().x, 90, 1e-9);
}

// Both lines already start at x 50, so aligning them left changes nothing and records no cycle.
TEST_F(EditOrder, AlignmentThatMovesNothingRecordsNothing) {
    mark(10, 50);
    mark(20, 50);
    for (DV_Entity* e : live()) e->setSelected(true);
    handler.setCurrentAction(DV2::ActionOrderLeft);
    EXPECT_EQ(graphic.countUndoCycles(), 0);
}

TEST_F(EditOrder, EqualSpacingNeedsThreeEntities) {
    mark(10, 0);
    mark(20, 100);
    for (DV_Entity* e : live()) e->setSelected(true);
    EXPECT_EQ(handler.setCurrentAction(DV2::ActionOrderIsometricHorizontal), nullptr);
    EXPECT_EQ(graphic.countUndoCycles(), 0);
    mark(30, 20)->setSelected(true);
    handler.setCurrentAction(DV2::ActionOrderIsometricHorizontal);
    std::vector<double> xs;
    for (DV_Entity* e : live()) xs.push_back(e->getMin().x);
    EXPECT_EQ(xs, (std::vector<double>{0, 100, 50}));
}

// alignMode is static. The three alignment types map to their modes, while Raise gives -1.
TEST_F(EditOrder, AlignModesOfTheOrderTypes) {
    EXPECT_EQ(DV_ActionOrder::alignMode(DV2::ActionOrderBottom), 1);
    EXPECT_EQ(DV_ActionOrder::alignMode(DV2::ActionOrderTop), 0);
    EXPECT_EQ(DV_ActionOrder::alignMode(DV2::ActionOrderIsometricHeight), 11);
    EXPECT_EQ(DV_ActionOrder::alignMode(DV2::ActionOrderRaise), -1);
}

} // namespace
