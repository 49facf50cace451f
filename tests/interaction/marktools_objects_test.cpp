// The one-shot marking tools (combine, explode, select same pen) and the tools that place a
// scale plate or a screw with a click.

#include <gtest/gtest.h>

#include <QPointer>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "interaction/handler/nq_actiontypetable.h"
#include "interaction/handler/pw_actionhandler.h"
#include "interaction/input/dv_eventhandler.h"
#include "interaction/marktools/dv_actioncombine.h"
#include "interaction/marktools/dv_actionplacegenerator.h"
#include "interaction/marktools/dv_actionselectsamepennum.h"
#include "interaction/marktools/dv_marktools.h"
#include "marking/objects/dv_scaleplate.h"
#include "marking/objects/dv_screw.h"
#include "support/input_recordingfactory.h"
#include "support/input_testview.h"

namespace {

// Records the mouse hints and edits a plate when asked for its dialog.
class PlateEditingFactory : public InputRecordingFactory {
public:
    // Counts every dialog request. Only for a scale plate, and only when confirm is set, it sets
    // the grid count to 10 and returns true; otherwise it returns false as a cancelled dialog
    // would.
    bool requestModifyEntityDialog(DV_Entity* e) override {
        ++dialogs;
        auto* plate = dynamic_cast<DV_ScalePlate*>(e);
        if (!plate || !confirm)
            return false;
        DV_ScalePlateData d = plate->data();
        d.gridCount = 10;
        plate->setData(d);
        return true;
    }
    // Keeps only the latest left and right hints.
    void updateMouseWidget(const QString& left, const QString& right) override {
        hintLeft = left;
        hintRight = right;
    }
    bool confirm = false;
    int dialogs = 0;
    QString hintLeft;
    QString hintRight;
};

class MarkObjectTools : public ::testing::Test {
protected:
    void SetUp() override { view = std::make_unique<InputTestView>(&g); }
    void TearDown() override { view->killAllActions(); }

    // Builds T with g as parent followed by the forwarded arguments, and sets the pen before the
    // entity enters the drawing.
    template <class T, class... A> T* add(int pen, A&&... args) {
        auto* e = new T(&g, std::forward<A>(args)...);
        e->setPenIndex(pen);
        g.addEntity(e);
        return e;
    }
    // A 10-unit horizontal line from x 0 to 10 at height y.
    DV_Line* line(int pen, double y) { return add<DV_Line>(pen, DV_Vector(0, y), DV_Vector(10, y)); }
    // Entities that are not undone, in the drawing's order.
    std::vector<DV_Entity*> live() const {
        std::vector<DV_Entity*> out;
        for (DV_Entity* e : g)
            if (!e->isUndone())
                out.push_back(e);
        return out;
    }
    // Unlike live(), this also includes undone entities that are still selected.
    std::vector<DV_Entity*> selected() const {
        std::vector<DV_Entity*> out;
        for (DV_Entity* e : g)
            if (e->isSelected())
                out.push_back(e);
        return out;
    }
    // Sends a move and then a release at the same point, with no press event in between.
    void click(double x, double y, Qt::MouseButton b = Qt::LeftButton) {
        QMouseEvent move = inputMouse(QEvent::MouseMove, x, y);
        view->getEventHandler()->mouseMoveEvent(&move);
        QMouseEvent up = inputMouse(QEvent::MouseButtonRelease, x, y, b);
        view->getEventHandler()->mouseReleaseEvent(&up);
    }

    PlateEditingFactory ui;
    DV_Graphic g;
    std::unique_ptr<InputTestView> view;
};

} // namespace

// ---- combine and explode ----

TEST_F(MarkObjectTools, CombineJoinsTheSelectionInOneUndoStep) {
    // Three selected entities of pens 3, 5 and 7 are joined. The unselected line stays first in
    // the drawing, and the new combined entity comes after it, selected. Its parts are in
    // selection order and keep their kinds and pens.
    DV_Line* a = line(3, 0);
    auto* arc = add<DV_Arc>(5, DV_ArcData(DV_Vector(0, 0), 5, 0, M_PI, false));
    DV_Line* untouched = line(1, 20);
    auto* circle = add<DV_Circle>(7, DV_CircleData(DV_Vector(30, 30), 2));
    for (DV_Entity* e :
         {static_cast<DV_Entity*>(a), static_cast<DV_Entity*>(arc), static_cast<DV_Entity*>(circle)})
        e->setSelected(true);
    const int cycles = g.countUndoCycles();
    QPointer<DV_ActionCombineAdd> tool = new DV_ActionCombineAdd(g, *view);
    EXPECT_EQ(tool->rtti(), DV_ActionCombineAdd::ownActionType);
    view->setCurrentAction(tool);
    // The tool ends on its own; it is either already deleted or marked finished.
    EXPECT_TRUE(tool.isNull() || tool->isFinished());

    const std::vector<DV_Entity*> now = live();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0], untouched);
    auto* c = dynamic_cast<DV_Combine*>(now[1]);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isSelected());
    ASSERT_EQ(c->parts().size(), 3u);
    EXPECT_EQ(c->parts()[0].kind, DV2::EntityLine);
    EXPECT_EQ(c->parts()[0].pen, 3);
    EXPECT_EQ(c->parts()[1].kind, DV2::EntityArc);
    EXPECT_EQ(c->parts()[1].pen, 5);
    EXPECT_EQ(c->parts()[2].kind, DV2::EntityCircle);
    EXPECT_EQ(c->parts()[2].pen, 7);
    EXPECT_EQ(g.countUndoCycles(), cycles + 1);

    // One undo removes the combined entity and brings back its three sources.
    ASSERT_TRUE(g.undo());
    EXPECT_TRUE(c->isUndone());
    EXPECT_FALSE(a->isUndone());
    EXPECT_FALSE(arc->isUndone());
    EXPECT_FALSE(circle->isUndone());
}

// With nothing selected, the tool only shows the hint and adds no entity and no undo cycle.
TEST_F(MarkObjectTools, CombineWithNothingSelectedOnlyHints) {
    line(0, 0);
    const int cycles = g.countUndoCycles();
    view->setCurrentAction(new DV_ActionCombineAdd(g, *view));
    EXPECT_EQ(ui.hintLeft, "At least 1 entities need to be selected");
    EXPECT_EQ(g.count(), 1u);
    EXPECT_EQ(g.countUndoCycles(), cycles);
}

// Two selected combined entities holding a line and an arc, then a polyline. Exploding gives three
// live entities in that order, with pens 2 and 6 and the arc centre (1,2) kept, all with g as
// parent and none selected.
TEST_F(MarkObjectTools, ExplodeGivesTheEntitiesOfEachCombinedEntityInOrder) {
    auto* first = add<DV_Combine>(0);
    DV_Line l(nullptr, DV_Vector(0, 0), DV_Vector(5, 0));
    l.setPenIndex(2);
    DV_Arc arc(nullptr, DV_ArcData(DV_Vector(1, 2), 3, 0, M_PI, false));
    arc.setPenIndex(4);
    first->addEntity(&l, false);
    first->addEntity(&arc, false);
    auto* second = add<DV_Combine>(0);
    DV_Polyline pl(nullptr);
    pl.appendPoints(DV_VectorSolutions({DV_Vector(0, 0), DV_Vector(1, 1), DV_Vector(2, 0)}));
    pl.setPenIndex(6);
    second->addEntity(&pl, false);
    first->setSelected(true);
    second->setSelected(true);

    QPointer<DV_ActionCombineExplode> tool = new DV_ActionCombineExplode(g, *view);
    EXPECT_EQ(tool->rtti(), DV_ActionCombineExplode::ownActionType);
    view->setCurrentAction(tool);
    const std::vector<DV_Entity*> now = live();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[0]->entityType(), DV2::EntityLine);
    EXPECT_EQ(now[0]->penIndex(), 2);
    ASSERT_EQ(now[1]->entityType(), DV2::EntityArc);
    EXPECT_EQ(static_cast<DV_Arc*>(now[1])->getCenter(), DV_Vector(1, 2));
    EXPECT_EQ(now[2]->entityType(), DV2::EntityPolyline);
    EXPECT_EQ(now[2]->penIndex(), 6);
    // selected() also counts undone entities, so the exploded combined entities must be deselected
    // too.
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(first->isUndone());
    for (DV_Entity* e : now)
        EXPECT_EQ(e->getParent(), &g);
}

// A combined entity selected together with a plain line is refused: both stay live and no undo
// cycle is added.
TEST_F(MarkObjectTools, ExplodeRefusesASelectionWithOtherEntities) {
    auto* c = add<DV_Combine>(0);
    DV_Line part(nullptr, DV_Vector(0, 0), DV_Vector(5, 0));
    c->addEntity(&part, false);
    DV_Line* other = line(0, 5);
    c->setSelected(true);
    other->setSelected(true);
    const int cycles = g.countUndoCycles();
    view->setCurrentAction(new DV_ActionCombineExplode(g, *view));
    EXPECT_EQ(live().size(), 2u);
    EXPECT_FALSE(c->isUndone());
    EXPECT_EQ(g.countUndoCycles(), cycles);
}

// ---- select same pen ----

TEST_F(MarkObjectTools, SameLaserPenIsAddedToTheSelection) {
    // Only pen-3 entities that are visible and unlocked join the selection, in the drawing's
    // order; the locked and hidden pen-3 lines and the pen-4 lines stay unselected.
    DV_Line* picked = line(3, 0);
    DV_Line* same1 = line(3, 1);
    DV_Line* same2 = line(3, 2);
    DV_Line* locked = line(3, 3);
    locked->setLocked(true);
    DV_Line* hidden = line(3, 4);
    hidden->setVisible(false);
    DV_Line* other1 = line(4, 5);
    DV_Line* other2 = line(4, 6);
    picked->setSelected(true);
    QPointer<DV_ActionSelectSamePennum> tool = new DV_ActionSelectSamePennum(g, *view);
    EXPECT_EQ(tool->rtti(), DV2::ActionSelectSamePennum);
    view->setCurrentAction(tool);
    EXPECT_EQ(selected(), (std::vector<DV_Entity*>{picked, same1, same2}));
    EXPECT_FALSE(locked->isSelected());
    EXPECT_FALSE(hidden->isSelected());
    EXPECT_FALSE(other1->isSelected() || other2->isSelected());
}

// With user level 1 set, the handler refuses to start combine with nothing selected and
// select-same-pen with two entities selected, returning null both times.
TEST_F(MarkObjectTools, HandlerStartsTheToolsOnlyWithTheirSelection) {
    NQ_ToolRegistry::registerDrawingTools();
    DV_MarkTools::registerTools();
    DV_System::instance()->userLevel = 1;
    PW_ActionHandler handler;
    handler.setView(view.get());
    handler.setDocument(&g);
    DV_Line* a = line(2, 0);
    DV_Line* b = line(2, 1);
    EXPECT_EQ(handler.setCurrentAction(DV2::ActionCombinationCreate), nullptr) << "nothing selected";
    a->setSelected(true);
    b->setSelected(true);
    EXPECT_EQ(handler.setCurrentAction(DV2::ActionSelectSamePennum), nullptr) << "two selected";
    // These tools are built through the registry's builders directly, without the handler's
    // selection checks, and each builder must return a tool.
    for (int id :
         {int(DV2::ActionDrawScrew), int(DV2::ActionDrawScalePlate), int(DV2::ActionCombinationRemove)}) {
        NQ_ToolContext ctx;
        ctx.id = id;
        ctx.document = &g;
        ctx.view = view.get();
        std::unique_ptr<DV_ActionInterface> tool(NQ_ToolRegistry::builder(id)(ctx));
        ASSERT_NE(tool, nullptr) << id;
    }
    // Restores the user level for tests that run afterwards.
    DV_System::instance()->userLevel = 0;
}

// ---- placing ----

TEST_F(MarkObjectTools, ScalePlateFollowsTheCursorAndStaysWhenItsDialogIsCancelled) {
    // The plate preview follows the mouse. The click asks for the dialog once, and since confirm
    // is off the dialog counts as cancelled, so the placed plate stays with the default 90 grid
    // cells.
    QPointer<DV_ActionScalePlateAdd> tool = new DV_ActionScalePlateAdd(g, *view);
    EXPECT_EQ(tool->rtti(), DV2::ActionDrawScalePlate);
    view->setCurrentAction(tool);
    EXPECT_EQ(ui.hintLeft, "confirm insert point");
    QMouseEvent move = inputMouse(QEvent::MouseMove, 100, 80);
    view->getEventHandler()->mouseMoveEvent(&move);
    EXPECT_EQ(tool->insertionPoint(), DV_Vector(100, 80));
    EXPECT_TRUE(tool->previewShown());
    click(120, 90);
    EXPECT_EQ(ui.dialogs, 1);
    const std::vector<DV_Entity*> now = live();
    ASSERT_EQ(now.size(), 1u);
    auto* plate = dynamic_cast<DV_ScalePlate*>(now[0]);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->getTransformOffset(), DV_Vector(120, 90));
    EXPECT_EQ(plate->data().gridCount, 90);
    // The bottom edge is centred on the click.
    EXPECT_NEAR(plate->getMin().x, 120 - 45, 1e-9);
    EXPECT_NEAR(plate->getMax().x, 120 + 45, 1e-9);
    EXPECT_NEAR(plate->getMin().y, 90, 1e-9);
    EXPECT_TRUE(tool.isNull() || tool->isFinished());
}

// When the dialog is confirmed, the edited plate (grid count 10) is the only plate left and the
// only selected entity; the earlier line selection is dropped. Placing and editing together take
// one undo cycle.
TEST_F(MarkObjectTools, ConfirmedScalePlateReplacesThePlacedOneInTheSameUndoStep) {
    ui.confirm = true;
    line(0, -50)->setSelected(true);
    const int cycles = g.countUndoCycles();
    view->setCurrentAction(new DV_ActionScalePlateAdd(g, *view));
    click(0, 0);
    std::vector<DV_ScalePlate*> plates;
    for (DV_Entity* e : live())
        if (auto* p = dynamic_cast<DV_ScalePlate*>(e))
            plates.push_back(p);
    ASSERT_EQ(plates.size(), 1u);
    EXPECT_EQ(plates[0]->data().gridCount, 10);
    EXPECT_EQ(selected(), std::vector<DV_Entity*>{plates[0]});
    EXPECT_EQ(g.countUndoCycles(), cycles + 1);
    ASSERT_TRUE(g.undo());
    // The one remaining live entity is the line added before the tool started.
    EXPECT_EQ(live().size(), 1u) << "one undo removes the plate";
}

// The screw is 10 units wide, centred on the click: from (50, 60) it spans x 45 to 55, and its
// vertical centre is 60. It becomes the only selected entity.
TEST_F(MarkObjectTools, ScrewIsPlacedSelectedAroundTheClick) {
    line(0, -50)->setSelected(true);
    QPointer<DV_ActionScrewAdd> tool = new DV_ActionScrewAdd(g, *view);
    EXPECT_EQ(tool->rtti(), DV2::ActionDrawScrew);
    view->setCurrentAction(tool);
    EXPECT_EQ(ui.hintLeft, QString::fromUtf8("指定插入点"));
    EXPECT_EQ(ui.hintRight, "Cancel");
    click(50, 60);
    std::vector<DV_Screw*> screws;
    for (DV_Entity* e : live())
        if (auto* s = dynamic_cast<DV_Screw*>(e))
            screws.push_back(s);
    ASSERT_EQ(screws.size(), 1u);
    EXPECT_EQ(selected(), std::vector<DV_Entity*>{screws[0]});
    EXPECT_NEAR(screws[0]->getMin().x, 45, 1e-6);
    EXPECT_NEAR(screws[0]->getMax().x, 55, 1e-6);
    EXPECT_NEAR((screws[0]->getMin().y + screws[0]->getMax().y) / 2, 60, 1e-3);
    EXPECT_TRUE(tool.isNull() || tool->isFinished());
}

// A right click ends the screw tool and leaves the drawing empty.
TEST_F(MarkObjectTools, RightClickEndsAPlacingToolWithoutChange) {
    QPointer<DV_ActionScrewAdd> tool = new DV_ActionScrewAdd(g, *view);
    view->setCurrentAction(tool);
    click(10, 10, Qt::RightButton);
    EXPECT_TRUE(tool.isNull() || tool->isFinished());
    EXPECT_TRUE(live().empty());
}
