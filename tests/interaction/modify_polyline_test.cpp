// The polyline tools: node add and delete, delete between nodes, segment trim, equidistant
// copies, joining segments and appending, on the vertices they leave and the undo history.

#include <cmath>

#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_polyline.h"
#include "interaction/modify/dv_actionpolyline.h"
#include "support/tool_testkit.h"

namespace {

class ModifyPolyline : public ToolFixture {
protected:
    // Builds a polyline through the given points in order; closed is set only after all points are
    // added.
    DV_Polyline* addPolyline(std::initializer_list<DV_Vector> pts, bool closed = false) {
        auto* p = new DV_Polyline(&graphic, DV_PolylineData(DV_Vector(false), DV_Vector(false), false));
        for (const DV_Vector& v : pts) p->addVertex(v);
        if (closed) p->setClosed(true);
        graphic.addEntity(p);
        return p;
    }
    // The vertices of a polyline: each segment's start, then the last end.
    static std::vector<DV_Vector> vertices(const DV_Entity* e) {
        std::vector<DV_Vector> out;
        // Only called on polylines, so the static cast holds.
        const auto* p = static_cast<const DV_Polyline*>(e);
        for (const DV_Entity* s : *p) out.push_back(s->startPoint());
        // An empty polyline gives no vertices.
        if (p->count()) out.push_back(p->lastEntity()->endPoint());
        return out;
    }
    std::vector<DV_Polyline*> livePolylines() const {
        std::vector<DV_Polyline*> out;
        for (DV_Entity* e : live())
            if (e->entityType() == DV2::EntityPolyline) out.push_back(static_cast<DV_Polyline*>(e));
        return out;
    }
    // Element-wise comparison with a 1e-6 tolerance; lists of different length never match.
    static bool same(const std::vector<DV_Vector>& a, const std::vector<DV_Vector>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!a[i].equals2D(b[i], 1e-6)) return false;
        return true;
    }
};

TEST_F(ModifyPolyline, AddNodeSplitsTheSegmentAndStaysOnTheNewPolyline) {
    DV_Polyline* p = addPolyline({{0, 0}, {100, 0}, {100, 100}});
    auto* tool = start(new DV_ActionPolylineAdd(graphic, *view));
    // The first click picks and highlights the polyline; the second places a node on the picked
    // segment.
    input->click(50, 0);
    EXPECT_TRUE(p->isHighlighted());
    EXPECT_EQ(tool->getStatus(), 1);
    input->click(40, 0);
    // The node is added by replacing the polyline: the original is marked undone and a new one
    // holds the four vertices.
    EXPECT_TRUE(p->isUndone());
    ASSERT_EQ(livePolylines().size(), 1u);
    EXPECT_TRUE(same(vertices(livePolylines()[0]), {{0, 0}, {40, 0}, {100, 0}, {100, 100}}));
    EXPECT_EQ(tool->getStatus(), 1);
    // The tool stays at status 1 on the new polyline, so further clicks add nodes to it.
    EXPECT_EQ(tool->getPolyline(), livePolylines()[0]);
    // A click far from the polyline adds nothing and says nothing.
    input->click(300, 300);
    // Only the added node made an undo cycle; undoing it brings the original back.
    EXPECT_EQ(graphic.countUndoCycles(), 1);
    EXPECT_TRUE(factory.messages.isEmpty());
    ASSERT_TRUE(graphic.undo());
    EXPECT_FALSE(p->isUndone());
}

TEST_F(ModifyPolyline, NodeToolsRefuseOtherEntities) {
    addLine(0, 0, 100, 0);
    start(new DV_ActionPolylineAdd(graphic, *view));
    input->click(50, 0);
    input->click(300, 300);
    // Each refusal is reported once, in click order.
    EXPECT_EQ(factory.messages,
              (QStringList{QStringLiteral("Entity must be a polyline."), QStringLiteral("No Entity found.")}));
}

TEST_F(ModifyPolyline, DeleteNodeJoinsItsNeighbours) {
    addPolyline({{0, 0}, {100, 0}, {100, 100}, {200, 100}});
    auto* tool = start(new DV_ActionPolylineDel(graphic, *view));
    input->click(50, 0);
    // After picking, a click on the vertex (100, 100) removes it, so (100, 0) joins (200, 100)
    // directly.
    input->click(100, 100);
    ASSERT_EQ(livePolylines().size(), 1u);
    EXPECT_TRUE(same(vertices(livePolylines()[0]), {{0, 0}, {100, 0}, {200, 100}}));
    EXPECT_EQ(tool->getStatus(), 1);
    EXPECT_EQ(graphic.countUndoCycles(), 1);
}

TEST_F(ModifyPolyline, DeleteBetweenTwoNodes) {
    addPolyline({{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}});
    start(new DV_ActionPolylineDelBetween(graphic, *view));
    input->click(50, 0);
    // One click picks the polyline, the next two pick nodes (100, 0) and (200, 100); the vertex
    // (100, 100) between them is removed.
    input->click(100, 0);
    input->click(200, 100);
    ASSERT_EQ(livePolylines().size(), 1u);
    EXPECT_TRUE(same(vertices(livePolylines()[0]), {{0, 0}, {100, 0}, {200, 100}, {200, 200}}));
    EXPECT_EQ(graphic.countUndoCycles(), 1);
}

TEST_F(ModifyPolyline, TrimTwoSegmentsToTheirCrossing) {
    // The first and the last segment cross at (50, 0) once extended.
    addPolyline({{0, 0}, {40, 0}, {40, 100}, {60, 100}, {60, 20}, {55, 10}});
    start(new DV_ActionPolylineTrim(graphic, *view));
    input->click(20, 0);
    input->click(20, 0);
    // (57, 14) lies on the last segment, 0.6 of the way from (60, 20) to (55, 10); carried on in
    // that direction it reaches y 0 at x 50.
    input->click(57, 14);
    ASSERT_EQ(livePolylines().size(), 1u);
    EXPECT_EQ(graphic.countUndoCycles(), 1);
    bool meets = false;
    // The trimmed polyline must hold the crossing point as one of its vertices.
    for (const DV_Vector& v : vertices(livePolylines()[0])) meets = meets || v.equals2D(DV_Vector(50, 0), 1e-6);
    EXPECT_TRUE(meets);
}

TEST_F(ModifyPolyline, EquidistantCopiesOnThePickedSide) {
    DV_Polyline* p = addPolyline({{100, 100}, {200, 100}});
    auto* tool = start(new DV_ActionPolylineEquidistant(graphic, *view));
    // Starting the tool hands it to the options bar.
    EXPECT_EQ(factory.optionsTool, tool);
    tool->setDistance(2);
    tool->setNumber(3);
    input->click(150, 103); // left of the direction of travel
    const std::vector<DV_Polyline*> all = livePolylines();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_FALSE(p->isUndone());
    // Copies lie at y 102, 104 and 106, after the untouched original in drawing order.
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(same(vertices(all[i]), {{100, 100 + 2.0 * i}, {200, 100 + 2.0 * i}})) << i;
    EXPECT_EQ(graphic.countUndoCycles(), 1);

    // Number 0 still makes one copy; clicking below the line puts it at y 98.
    tool->setNumber(0); // one copy
    input->click(150, 99);
    ASSERT_EQ(livePolylines().size(), 5u);
    EXPECT_TRUE(same(vertices(livePolylines().back()), {{100, 98}, {200, 98}}));
}

TEST_F(ModifyPolyline, EquidistantOfAClosedSquareStaysClosed) {
    addPolyline({{100, 100}, {200, 100}, {200, 200}, {100, 200}}, true);
    auto* tool = start(new DV_ActionPolylineEquidistant(graphic, *view));
    tool->setDistance(10);
    tool->setNumber(1);
    // A distance of 10 inward shrinks the 100 square to 80, from (110, 110) to (190, 190).
    input->click(150, 105); // inside: left of the bottom edge, running to the right
    ASSERT_EQ(livePolylines().size(), 2u);
    DV_Polyline* copy = livePolylines()[1];
    EXPECT_TRUE(copy->isClosed());
    copy->computeBounds();
    EXPECT_TRUE(copy->getMin().equals2D(DV_Vector(110, 110), 1e-6));
    EXPECT_TRUE(copy->getMax().equals2D(DV_Vector(190, 190), 1e-6));
}

TEST_F(ModifyPolyline, JoinMakesOneClosedPolylineFromAShuffledLoop) {
    addLine(100, 100, 200, 100);
    addLine(100, 200, 200, 200); // drawn the other way round
    graphic.addEntity(new DV_Arc(&graphic, DV_ArcData(DV_Vector(100, 150), 50, M_PI / 2, 3 * M_PI / 2, false)));
    addLine(200, 100, 200, 200);
    start(new DV_ActionPolylineSegment(graphic, *view));
    // One click on one piece collects the whole loop, whichever way each piece was drawn.
    input->click(150, 100);
    const std::vector<DV_Polyline*> all = livePolylines();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(live().size(), 1u);
    EXPECT_TRUE(all[0]->isClosed());
    // Three lines of 100 plus a half circle of radius 50: 300 + 50π.
    EXPECT_NEAR(all[0]->length(), 300 + M_PI * 50, 1e-6);
    EXPECT_EQ(graphic.countUndoCycles(), 1);
    ASSERT_TRUE(graphic.undo());
    EXPECT_EQ(live().size(), 4u);
}

TEST_F(ModifyPolyline, JoinWithASelectionWorksAtOnce) {
    addLine(0, 0, 10, 0, true);
    addLine(10, 0, 10, 10, true);
    addLine(10, 10, 20, 10); // not selected: stays loose
    // With lines already selected the tool joins them on start and ends at once, so start returns
    // nullptr.
    EXPECT_EQ(start(new DV_ActionPolylineSegment(graphic, *view)), nullptr);
    EXPECT_EQ(factory.messages, QStringList{QStringLiteral("Polyline created")});
    EXPECT_EQ(livePolylines().size(), 1u);
    // The joined polyline and the unselected line.
    EXPECT_EQ(live().size(), 2u);
}

TEST_F(ModifyPolyline, AppendToAOneSegmentPolylinePrependsAndCommitsOnTheRightButton) {
    DV_Polyline* p = addPolyline({{100, 100}, {200, 100}});
    auto* tool = start(new DV_ActionPolylineAppend(graphic, *view));
    input->click(190, 100);
    EXPECT_EQ(tool->getStatus(), 1);
    input->click(50, 150);
    input->click(50, 200);
    // The right button ends appending and commits all added nodes as one undo cycle.
    input->click(0, 0, Qt::RightButton);
    EXPECT_TRUE(p->isUndone());
    const std::vector<DV_Polyline*> all = livePolylines();
    ASSERT_EQ(all.size(), 1u);
    // New nodes go before (100, 100), each new one before the last, although the pick was near
    // (200, 100).
    EXPECT_TRUE(same(vertices(all[0]), {{50, 200}, {50, 150}, {100, 100}, {200, 100}}));
    EXPECT_EQ(graphic.countUndoCycles(), 1);
    ASSERT_TRUE(graphic.undo());
    // Undo restores the original, which the commit had marked undone.
    EXPECT_FALSE(p->isUndone());
}

TEST_F(ModifyPolyline, AppendRefusesClosedPolylinesAndMiddleSegments) {
    addPolyline({{100, 100}, {200, 100}, {200, 200}, {100, 200}}, true);
    addPolyline({{300, 0}, {400, 0}, {400, 100}, {500, 100}});
    start(new DV_ActionPolylineAppend(graphic, *view));
    input->click(150, 100);
    input->click(400, 50);
    // A closed polyline is refused outright; on an open one, a pick on a middle segment is
    // refused.
    EXPECT_EQ(factory.messages, (QStringList{QStringLiteral("Can not append nodes in a closed polyline."),
                                             QStringLiteral("Click somewhere near the beginning or end of existing polyline.")}));
}

} // namespace
