// Delete, polyline part delete, quick delete, attributes, entity edit, reverse direction and
// text explode, on the drawing and its undo history.

#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_polyline.h"
#include "interaction/handler/pw_actionhandler.h"
#include "interaction/modify/dv_actionmodifyedit.h"
#include "support/tool_testkit.h"

namespace {

// Helpers for the edit tools: building polylines and counting live entities by type.
class ModifyEdit : public ToolFixture {
protected:
    // Adds the points as vertices in the order given, then adds the polyline to the graphic.
    DV_Polyline* addPolyline(std::initializer_list<DV_Vector> pts) {
        auto* p = new DV_Polyline(&graphic, DV_PolylineData(DV_Vector(false), DV_Vector(false), false));
        for (const DV_Vector& v : pts) p->addVertex(v);
        graphic.addEntity(p);
        return p;
    }
    int countType(DV2::EntityType t) const {
        int n = 0;
        for (DV_Entity* e : live())
            if (e->entityType() == t) ++n;
        return n;
    }
};

// The two selected, unlocked lines go in one undo cycle. The locked line keeps its selected flag
// but is not deleted. The drawing is marked modified and the view is notified. One undo brings
// both lines back.
TEST_F(ModifyEdit, DeleteTakesTheUnlockedSelectionInOneUndoStep) {
    DV_Line* a = addLine(0, 0, 10, 0, true);
    DV_Line* b = addLine(0, 10, 10, 10, true);
    DV_Line* locked = addLine(0, 20, 10, 20);
    locked->setLocked(true);
    locked->setFlag(DV2::FlagSelected);
    EXPECT_EQ(start(new DV_ActionModifyDelete(graphic, *view)), nullptr);
    EXPECT_TRUE(a->isUndone());
    EXPECT_TRUE(b->isUndone());
    EXPECT_FALSE(locked->isUndone());
    EXPECT_EQ(graphic.countUndoCycles(), 1);
    EXPECT_TRUE(graphic.isModified());
    ASSERT_FALSE(view->notified.empty());
    ASSERT_TRUE(graphic.undo());
    EXPECT_FALSE(a->isUndone());
    EXPECT_FALSE(b->isUndone());
}

// Through the handler, delete always starts the select step first. Enter then confirms it and
// deletes the line.
TEST_F(ModifyEdit, DeleteThroughTheHandlerAlwaysSelectsFirst) {
    addLine(0, 0, 10, 0, true);
    PW_ActionHandler handler;
    handler.setView(view.get());
    handler.setDocument(&graphic);
    DV_ActionInterface* t = handler.setCurrentAction(DV2::ActionModifyDelete);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rtti(), DV2::ActionSelect);
    input->enter();
    EXPECT_EQ(live().size(), 0u);
}

// A click on a plain line is refused and the status goes back to 0. A first pick on a polyline
// moves to status 1. A second pick on another polyline is refused. Nothing reaches the undo
// history.
TEST_F(ModifyEdit, PolylinePartDeleteRefusesOtherEntities) {
    addLine(0, 0, 100, 0);
    auto* tool = start(new DV_ActionModifyDeleteFree(graphic, *view));
    input->click(50, 0);
    EXPECT_EQ(factory.messages, QStringList{QStringLiteral("Parent of first entity is not a polyline")});
    EXPECT_EQ(tool->getStatus(), 0);

    addPolyline({{0, 100}, {100, 100}, {100, 200}});
    addPolyline({{300, 100}, {400, 100}});
    input->click(50, 100);
    EXPECT_EQ(tool->getStatus(), 1);
    input->click(350, 100);
    EXPECT_EQ(factory.messages.last(), QStringLiteral("Entities not in the same polyline."));
    EXPECT_EQ(graphic.countUndoCycles(), 0);
}

// The picks at (150,200) and (50,100) cut out everything between them. That leaves two parts,
// (0,100) to (50,100) and (150,200) to (200,200), in one undo cycle. One undo restores the single
// original polyline.
TEST_F(ModifyEdit, PolylinePartDeleteSplitsInOneUndoStep) {
    DV_Polyline* p = addPolyline({{0, 100}, {100, 100}, {100, 200}, {200, 200}});
    start(new DV_ActionModifyDeleteFree(graphic, *view));
    // The later point first: the order of the picks does not matter.
    input->click(150, 200);
    input->click(50, 100);
    EXPECT_TRUE(p->isUndone());
    ASSERT_EQ(countType(DV2::EntityPolyline), 2);
    EXPECT_EQ(graphic.countUndoCycles(), 1);
    const std::vector<DV_Entity*> parts = live();
    EXPECT_TRUE(parts[0]->startPoint().equals2D(DV_Vector(0, 100)));
    EXPECT_TRUE(parts[0]->endPoint().equals2D(DV_Vector(50, 100)));
    EXPECT_TRUE(parts[1]->startPoint().equals2D(DV_Vector(150, 200)));
    EXPECT_TRUE(parts[1]->endPoint().equals2D(DV_Vector(200, 200)));
    ASSERT_TRUE(graphic.undo());
    EXPECT_FALSE(p->isUndone());
    EXPECT_EQ(live().size(), 1u);
}

// Each hit is deleted in its own undo cycle, so two hits give 2 cycles. The empty click changes
// nothing, and the tool stays at status 0 for the next click.
TEST_F(ModifyEdit, QuickDeleteTakesTheEntityUnderEachClick) {
    DV_Line* a = addLine(0, 0, 100, 0);
    DV_Line* b = addLine(0, 50, 100, 50);
    auto* tool = start(new DV_ActionModifyDeleteQuick(graphic, *view));
    input->click(50, 0);
    input->click(300, 300);  // nothing there
    input->click(50, 50);
    EXPECT_TRUE(a->isUndone());
    EXPECT_TRUE(b->isUndone());
    EXPECT_EQ(graphic.countUndoCycles(), 2);
    EXPECT_EQ(tool->getStatus(), 0);
}

// The line is replaced by a copy on layer "cut" in one undo cycle. A cancelled dialog adds no
// cycle.
TEST_F(ModifyEdit, AttributesPutTheSelectionOnTheChosenLayer) {
    graphic.addLayer(new DV_Layer(QStringLiteral("cut")));
    DV_Line* a = addLine(0, 0, 10, 0, true);
    factory.onAttributes = [](DV_AttributesData& d) {
        d.layer = QStringLiteral("cut");
        d.changeLayer = true;
        return true;
    };
    EXPECT_EQ(start(new DV_ActionModifyAttributes(graphic, *view)), nullptr);
    EXPECT_TRUE(a->isUndone());
    ASSERT_EQ(live().size(), 1u);
    ASSERT_NE(live()[0]->getLayer(), nullptr);
    EXPECT_EQ(live()[0]->getLayer()->getName(), QStringLiteral("cut"));
    EXPECT_EQ(graphic.countUndoCycles(), 1);

    factory.onAttributes = nullptr; // cancelled
    live()[0]->setSelected(true);
    start(new DV_ActionModifyAttributes(graphic, *view));
    EXPECT_EQ(graphic.countUndoCycles(), 1);
}

// Even an unchanged edit replaces the picked line with a new entity at the same index, in one undo
// cycle. One undo puts the picked line back at index 1.
TEST_F(ModifyEdit, EntityEditReplacesInPlaceEvenWithoutAChange) {
    DV_Line* first = addLine(0, 0, 100, 0);
    DV_Line* picked = addLine(0, 50, 100, 50);
    DV_Line* last = addLine(0, 100, 100, 100);
    factory.onModifyEntity = [](DV_Entity*) { return true; };
    auto* tool = start(new DV_ActionModifyEntity(graphic, *view));
    input->click(50, 50);
    EXPECT_TRUE(picked->isUndone());
    const std::vector<DV_Entity*> now = live();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[0], first);
    EXPECT_EQ(now[2], last);
    EXPECT_NE(now[1]->getId(), picked->getId());
    EXPECT_EQ(graphic.countUndoCycles(), 1);
    EXPECT_EQ(tool->getStatus(), 0);
    ASSERT_TRUE(graphic.undo());
    EXPECT_EQ(live()[1], picked);

    // An edit that changes the geometry lands in the drawing; a cancelled one does not.
    factory.onModifyEntity = [](DV_Entity* e) {
        e->move(DV_Vector(0, 5));
        return true;
    };
    // This click picks the line at y = 100, now at index 2, and the edit moves it to y = 105.
    input->click(50, 100);
    EXPECT_TRUE(live()[2]->startPoint().equals2D(DV_Vector(0, 105)));
    factory.onModifyEntity = [](DV_Entity*) { return false; };
    // The dialog refuses this time, so the line at y = 0 stays in the drawing.
    input->click(50, 0);
    EXPECT_FALSE(first->isUndone());
}

// Reversing swaps the ends of the selected line, so its start becomes (10,0). This takes one undo
// cycle.
TEST_F(ModifyEdit, RevertDirectionSwapsTheEnds) {
    addLine(0, 0, 10, 0, true);
    EXPECT_EQ(start(new DV_ActionModifyRevertDirection(graphic, *view)), nullptr);
    ASSERT_EQ(live().size(), 1u);
    EXPECT_TRUE(live()[0]->startPoint().equals2D(DV_Vector(10, 0)));
    EXPECT_EQ(graphic.countUndoCycles(), 1);
}

// With only a line selected, the handler starts the select step instead of exploding anything.
TEST_F(ModifyEdit, ExplodeTextWithOnlyALineSelectedStartsTheSelectionStep) {
    addLine(0, 0, 10, 0, true);
    PW_ActionHandler handler;
    handler.setView(view.get());
    handler.setDocument(&graphic);
    DV_ActionInterface* t = handler.setCurrentAction(DV2::ActionModifyExplodeText);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rtti(), DV2::ActionSelect);
}

} // namespace
