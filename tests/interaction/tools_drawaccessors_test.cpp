// What the option bars set in the drawing tools changes what the tools draw: the snap point
// of angled lines, the segment modes of polylines, the radius of tangential arcs, the spline
// degree and refused circle radii.

#include <gtest/gtest.h>

#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_spline.h"
#include "interaction/actions/dv_actiondrawcircles.h"
#include "interaction/actions/dv_actiondrawlines.h"
#include "interaction/actions/dv_actiondrawother.h"
#include "interaction/input/dv_commandevent.h"
#include "interaction/input/dv_eventhandler.h"
#include "support/input_recordingfactory.h"
#include "support/input_testview.h"

namespace {

void typeAll(DV_GraphicView& view, std::initializer_list<const char*> inputs) {
    for (const char* in : inputs) {
        if (QString(in) == "!enter") {
            view.getEventHandler()->enter();
            continue;
        }
        DV_CommandEvent e(QString::fromLatin1(in));
        view.commandEvent(&e);
    }
}

// The first segment of the polyline last added.
DV_Entity* firstSegment(DV_Graphic& g) {
    // Null when the last entity is no polyline, so the callers' ASSERT_NE catches a wrong type.
    auto* p = dynamic_cast<DV_Polyline*>(g.lastEntity());
    return p ? p->firstEntity() : nullptr;
}

} // namespace

// A length-10 line is placed horizontally at the click 50,50: snap 0 puts its start there, 1 its
// middle (45 to 55) and 2 its end (40 to 50).
TEST(ToolsDrawAccessors, TheSnapPointSitsStartMiddleOrEndOnTheClick) {
    const struct {
        int snap;
        double startX;
    } cases[] = {{0, 50.0}, {1, 45.0}, {2, 40.0}};
    for (const auto& c : cases) {
        InputRecordingFactory ui;
        DV_Graphic g;
        InputTestView view(&g);
        auto* tool = new DV_ActionDrawLineAngle(g, view);
        tool->setLength(10.0);
        tool->setSnapPoint(c.snap);
        view.setCurrentAction(tool);
        typeAll(view, {"50,50"});
        ASSERT_EQ(g.count(), 1u) << c.snap;
        EXPECT_TRUE(g.firstEntity()->startPoint().equals2D(DV_Vector(c.startX, 50))) << c.snap;
        EXPECT_NEAR(g.firstEntity()->length(), 10.0, 1e-9) << c.snap;
        view.killAllActions();
    }
}

TEST(ToolsDrawAccessors, PolylineSegmentsFollowTheMode) {
    InputRecordingFactory ui;
    DV_Graphic g;
    InputTestView view(&g);
    auto* tool = new DV_ActionDrawPolyline(g, view);
    view.setCurrentAction(tool);
    // A half turn by angle: a semicircle over the 10-unit chord.
    tool->setMode(DV_ActionDrawPolyline::Ang);
    tool->setAngle(180.0);
    typeAll(view, {"0,0", "10,0", "!enter"});
    auto* arc = dynamic_cast<DV_Arc*>(firstSegment(g));
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->getRadius(), 5.0, 1e-9);
    EXPECT_TRUE(arc->getCenter().equals2D(DV_Vector(5, 0)));

    // A line, then a tangential arc leaving it straight on: the centre lies above its end.
    tool->setMode(DV_ActionDrawPolyline::Line);
    // The line runs along +x to 10,0; the arc leaving it tangentially to 10,10 has that 10-unit
    // chord perpendicular to its start direction, so the chord is a diameter: centre 10,5, radius
    // 5.
    typeAll(view, {"0,0", "10,0"});
    tool->setMode(DV_ActionDrawPolyline::Tangential);
    typeAll(view, {"10,10", "!enter"});
    auto* p = dynamic_cast<DV_Polyline*>(g.lastEntity());
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->count(), 2u);
    auto* turn = dynamic_cast<DV_Arc*>(p->entityAt(1));
    ASSERT_NE(turn, nullptr);
    EXPECT_TRUE(turn->getCenter().equals2D(DV_Vector(10, 5)));
    EXPECT_NEAR(turn->getRadius(), 5.0, 1e-9);
    view.killAllActions();
}

TEST(ToolsDrawAccessors, TangentialArcByRadiusKeepsTheRadius) {
    InputRecordingFactory ui;
    DV_Graphic g;
    // The tangential arc needs an existing entity to start from: this line, picked at 99,0 near
    // its end at 100,0.
    g.addEntity(new DV_Line(&g, DV_Vector(0, 0), DV_Vector(100, 0)));
    InputTestView view(&g);
    auto* tool = new DV_ActionDrawArcTangential(g, view);
    tool->setRadius(5.0);
    tool->setByRadius(true);
    view.setCurrentAction(tool);
    // With radius 5 fixed and the aim point above the line, the centre lands 5 above the line's
    // end; the arc may run either way, so either endpoint may be 100,0.
    typeAll(view, {"99,0", "110,30"});
    auto* arc = dynamic_cast<DV_Arc*>(g.lastEntity());
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->getRadius(), 5.0, 1e-9);
    EXPECT_TRUE(arc->getCenter().equals2D(DV_Vector(100, 5)));
    EXPECT_TRUE(arc->startPoint().equals2D(DV_Vector(100, 0)) || arc->endPoint().equals2D(DV_Vector(100, 0)));
    view.killAllActions();
}

TEST(ToolsDrawAccessors, SplineDegreeAndRefusedCircleRadius) {
    InputRecordingFactory ui;
    DV_Graphic g;
    InputTestView view(&g);
    auto* spline = new DV_ActionDrawSpline(g, view);
    // The degree set on the tool must reach the created spline, not just be stored on the tool.
    spline->setDegree(2);
    EXPECT_EQ(spline->getDegree(), 2);
    view.setCurrentAction(spline);
    typeAll(view, {"0,0", "10,10", "20,0", "30,10", "!enter"});
    auto* s = dynamic_cast<DV_Spline*>(g.lastEntity());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getDegree(), 2);
    view.killAllActions();

    // A circle tool need not be the current action to check its radius: zero is refused, the
    // radius stays 3 and a message reports it.
    DV_ActionDrawCircleCR circle(g, view);
    circle.setRadius(3.0);
    circle.setRadius(0.0);
    EXPECT_DOUBLE_EQ(circle.getRadius(), 3.0);
    ASSERT_FALSE(ui.messages.isEmpty());
    EXPECT_EQ(ui.messages.last(), QStringLiteral("radius=0 is invalid"));
}
