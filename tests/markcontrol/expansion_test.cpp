// The mark-point expansion of the marking-control manager, without a device: the records a
// drawing turns into (runs, jumps with their delays, dots, delays and control points), checked
// against counts and positions computed here from the geometry and the pen values.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_hatch.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/objects/dv_clock.h"
#include "marking/objects/dv_iocontrol.h"
#include "support/fake_host.h"

namespace {

DV_LaserParams exPen(const char* step, const char* speed, const char* times = "1") {
    // Every field gets its default first; each test pen then differs only in step, speed and mark
    // count. The skip delays 200 and 500 and the 10 mm skip distance set where a jump gets its
    // short or long delay.
    DV_LaserParams p;
    for (int i = 1; i < DV_LaserParams::FieldCount; ++i)
        p.setValue(i, DV_LaserParams::defaultValue(i));
    p.laser_power = "50";
    p.mark_step = step;
    p.mark_speed = speed;
    p.minskip_delay = "200";
    p.maxskip_delay = "500";
    p.maxskip_distance = "10";
    p.mark_times = times;
    return p;
}

class Expansion : public ::testing::Test {
protected:
    void SetUp() override {
        mgr = DW_ControlcardManager::Instance();
        g.newDocument();
        DV_PenParamsList pens = g.getLaserParams();
        // Pen 0 steps 0.05 mm, pen 1 steps 0.1 mm, and pen 2 steps 0.05 mm and is marked 3 times;
        // the drawing and the laser manager get the same list.
        pens[0] = exPen("0.05", "1000");
        pens[1] = exPen("0.1", "1000");
        pens[2] = exPen("0.05", "1000", "3");
        g.setLaserParams(pens);
        DW_LaserManager::Instance().setPens(pens);
        host.document = &g;
    }

    // The records of the mark points of one type.
    static int countOf(quint8 type) {
        int n = 0;
        // Counts over the laser manager's current list, so it sees what the last expansion or
        // clear left behind.
        for (const MarkPoint& p : DW_LaserManager::Instance().getmarkpoints())
            n += p.type == type;
        return n;
    }

    DV_Graphic g;
    mctest::FakeHost host;
    DW_ControlcardManager* mgr = nullptr;
};

TEST_F(Expansion, AClosedPolylineIsOneRun) {
    auto* square = new DV_Polyline(&g);
    for (const DV_Vector& v : {DV_Vector(0, 0), DV_Vector(10, 0), DV_Vector(10, 10), DV_Vector(0, 10)})
        square->addVertex(v);
    square->setClosed(true);
    g.addEntity(square);
    // The four sides join into one run: a single Start and a single End, ending back at the
    // origin.
    ASSERT_TRUE(mgr->prepareMarkPoints(&g));
    DW_LaserManager& lm = DW_LaserManager::Instance();
    EXPECT_EQ(countOf(MarkPoint::Start), 1) << "only the first start is left";
    EXPECT_EQ(countOf(MarkPoint::End), 1) << "and the last end";
    const std::vector<MarkPoint>& pts = lm.getmarkpoints();
    ASSERT_FALSE(pts.empty());
    EXPECT_EQ(pts.back().type, MarkPoint::End);
    EXPECT_NEAR(pts.back().x, 0.0, 1e-3);
    EXPECT_NEAR(pts.back().y, 0.0, 1e-3);
    // Every marked point lies on the square's outline and no two are more than a step apart.
    double longest = 0.0;
    const MarkPoint* prev = nullptr;
    for (const MarkPoint& p : pts) {
        if (p.type == MarkPoint::Jump)
            continue;
        // The distance to the nearest of the lines x = 0, x = 10, y = 0 and y = 10; the point must
        // lie on one of them.
        const double d = std::min({std::fabs(p.x), std::fabs(p.x - 10), std::fabs(p.y), std::fabs(p.y - 10)});
        EXPECT_LT(d, 1e-3) << p.x << "," << p.y;
        if (prev)
            longest = std::max(longest, std::hypot(p.x - prev->x, p.y - prev->y));
        prev = &p;
    }
    // Consecutive marked points are at most pen 0's 0.05 mm step apart.
    EXPECT_LE(longest, 0.05 + 1e-6);
    EXPECT_EQ(lm.controlPointIndexs, QList<int>{0});
    EXPECT_TRUE(lm.isSingleClosedEntity);
}

TEST_F(Expansion, SegmentsAndJumpsByLength) {
    DW_LaserManager& lm = DW_LaserManager::Instance();
    mgr->prepareMarkPoints(&g); // an empty drawing: only the run view is taken
    lm.clearMarkPoints();
    std::vector<MarkPoint>& list = lm.getmarkpoints();
    // Shorter than 1e-4 mm after rounding: one dot.
    EXPECT_EQ(mgr->interpolateSegment(DV_Vector(0, 0), DV_Vector(0.00004, 0), 0, list, false), 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].type, MarkPoint::Dot);
    // A jump of that length: one jump point with the short skip delay.
    lm.clearMarkPoints();
    EXPECT_EQ(mgr->interpolateSegment(DV_Vector(0, 0), DV_Vector(0.00004, 0), 0, list, true), 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].type, MarkPoint::Jump);
    // A short jump gets the 200 minimum skip delay.
    EXPECT_EQ(lm.markpointdelays()[0], 200);
    // A jump of 20 mm (beyond the 10 mm skip distance): a point every 0.05 mm with 10 us, the
    // long skip delay at its end.
    lm.clearMarkPoints();
    const int n = mgr->interpolateSegment(DV_Vector(0, 0), DV_Vector(20, 0), 0, list, true);
    // 20 mm at 0.05 mm gives 400 steps plus the start: 401 jump points. Each has 10 us, and the
    // last, at 20 mm, has the 500 long delay because 20 exceeds the 10 mm skip distance.
    EXPECT_EQ(n, 401);
    ASSERT_EQ(list.size(), 401u);
    for (size_t k = 0; k < list.size(); ++k) {
        EXPECT_EQ(list[k].type, MarkPoint::Jump);
        EXPECT_NEAR(list[k].x, k == 400 ? 20.0 : 0.05 * double(k), 1e-9) << k;
        EXPECT_EQ(lm.markpointdelays()[int(k)], k == 400 ? 500 : 10) << k;
    }
    // A jump of 5 mm ends with the short delay.
    lm.clearMarkPoints();
    mgr->interpolateSegment(DV_Vector(0, 0), DV_Vector(5, 0), 0, list, true);
    // 5 mm is within the skip distance, so the last jump point has the short 200 delay.
    EXPECT_EQ(lm.markpointdelays()[int(list.size()) - 1], 200);
    // A marked segment of 1 mm with a step of 0.1 mm (pen 1): start, nine middles, end.
    lm.clearMarkPoints();
    // Pen 1's 0.1 mm step over 1 mm gives a start, 9 middle points and an end: 11 points.
    EXPECT_EQ(mgr->interpolateSegment(DV_Vector(0, 0), DV_Vector(1, 0), 1, list, false), 11);
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(list.front().type, MarkPoint::Start);
    EXPECT_EQ(list.back().type, MarkPoint::End);
    EXPECT_EQ(list.front().angleValue, 180);
    // A second segment from its end continues the run: the end becomes a middle point and no
    // start is written.
    mgr->interpolateSegment(DV_Vector(1, 0), DV_Vector(1, 1), 1, list, false);
    EXPECT_EQ(list[10].type, MarkPoint::Middle);
    int starts = 0;
    for (const MarkPoint& p : list)
        starts += p.type == MarkPoint::Start;
    EXPECT_EQ(starts, 1);
    // Equal ends write nothing.
    EXPECT_EQ(mgr->interpolateSegment(DV_Vector(3, 3), DV_Vector(3, 3), 0, list, false), 0);
}

TEST_F(Expansion, TheFirstJumpOfAReturningRunGoesToTheLeadIn) {
    host.view.returnJump = true;
    g.addEntity(new DV_Line(&g, DV_Vector(10, 10), DV_Vector(20, 10)));
    // With returnJump set, the first jump of the run goes into the lead-in list and ends at the
    // line's start at x = 10.
    ASSERT_TRUE(mgr->prepareMarkPoints(&g));
    DW_LaserManager& lm = DW_LaserManager::Instance();
    ASSERT_FALSE(lm.leadinpoints().empty());
    EXPECT_EQ(lm.leadinpoints().back().type, MarkPoint::Jump);
    EXPECT_NEAR(lm.leadinpoints().back().x, 10.0, 1e-9);
    EXPECT_EQ(lm.getmarkpoints().front().type, MarkPoint::Start) << "the mark points begin with the drawing";
    // The return path: from the line's end back to its start.
    ASSERT_FALSE(lm.returnpoints().empty());
    EXPECT_NEAR(lm.returnpoints().front().x, 20.0, 1e-9);
    EXPECT_NEAR(lm.returnpoints().back().x, 10.0, 1e-9);
    host.view.returnJump = false;
}

// The outline uses pen 1; the hatch set uses pen 2, with its contour marked first.
TEST_F(Expansion, AHatchSetMarkedThreeTimesWithItsOutlineFirst) {
    auto* boundary = new DV_Polyline(&g);
    for (const DV_Vector& v : {DV_Vector(0, 0), DV_Vector(5, 0), DV_Vector(5, 5), DV_Vector(0, 5)})
        boundary->addVertex(v);
    boundary->setClosed(true);
    boundary->setPenIndex(1);
    g.addEntity(boundary);
    boundary->changeUndoState();
    DV_HatchData set(false, 1.0, 0.0, "iso03w100");
    set.enable = true;
    set.spacing = 1.0;
    set.penNumber = 2;
    set.enableContour = true;
    set.contourFirst = true;
    auto* hatch = new DV_Hatch(&g, {set});
    hatch->setOriginalEntities({boundary});
    hatch->initContour(0);
    hatch->update();
    g.addEntity(hatch);
    ASSERT_TRUE(mgr->prepareMarkPoints(&g));
    // The pens of the runs, in order, with repeats of one pen folded.
    std::vector<int> order;
    // Only Start and Dot records open runs, and consecutive runs with the same pen fold into one
    // entry.
    for (const MarkPoint& p : DW_LaserManager::Instance().getmarkpoints()) {
        if (p.type != MarkPoint::Start && p.type != MarkPoint::Dot)
            continue;
        if (order.empty() || order.back() != p.pennum)
            order.push_back(p.pennum);
    }
    // Outline then hatch, three times over: pen 2 is marked 3 times, and the outline comes back
    // before each pass.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2, 1, 2}));
}

TEST_F(Expansion, ClocksAndIOControlsBecomeDelaysAndControlPoints) {
    g.addEntity(new DV_Line(&g, DV_Vector(0, 0), DV_Vector(2, 0)));
    // The clock of 25 should become a Delay record whose x holds 25.
    g.addEntity(new DV_Clock(&g, DV_ClockData(DV_Vector(0, 0), 25)));
    auto* out = new DV_IOControl(&g, DV_IOControlData(DV_Vector(0, 0), 3, 1, 2, 150, "pulse", 0, 0, 2, 1, 4));
    g.addEntity(out);
    g.addEntity(new DV_Line(&g, DV_Vector(0, 5), DV_Vector(2, 5)));
    ASSERT_TRUE(mgr->prepareMarkPoints(&g));
    DW_LaserManager& lm = DW_LaserManager::Instance();
    const std::vector<MarkPoint>& pts = lm.getmarkpoints();
    int delayAt = -1, controlAt = -1;
    for (size_t k = 0; k < pts.size(); ++k) {
        if (pts[k].type == MarkPoint::Delay)
            delayAt = int(k);
        if (pts[k].type == MarkPoint::Output)
            controlAt = int(k);
    }
    ASSERT_GE(delayAt, 1);
    EXPECT_EQ(pts[size_t(delayAt)].x, 25.0);
    // The delay comes after the End of the first line, not inside a run.
    EXPECT_EQ(pts[size_t(delayAt) - 1].type, MarkPoint::End);
    ASSERT_EQ(controlAt, delayAt + 1);
    // A control point's index list holds 0 and the index after each control record.
    EXPECT_EQ(lm.controlPointIndexs, (QList<int>{0, controlAt + 1}));
    // Control points are looked up by the same index as their mark point.
    const ControlPoint& c = lm.controlPoints()[controlAt];
    EXPECT_EQ(c.port, 3);
    EXPECT_EQ(c.modeIndex, 2);
    EXPECT_EQ(c.level, 150);
    EXPECT_EQ(c.text, QStringLiteral("pulse"));
    // The record after the control point starts the second line (after its jump).
    ASSERT_GT(int(pts.size()), controlAt + 1);
    // After the control point, the second line begins with its jump from the first line's end.
    EXPECT_EQ(pts[size_t(controlAt) + 1].type, MarkPoint::Jump);
}

TEST_F(Expansion, TheCrossPatternMarksAFourMillimetreCrossAtEachGridPoint) {
    host.correctionVisible = true;
    // A cross pattern of 9 points on its own 100 mm field gives a 3 x 3 grid at -50, 0 and 50; no
    // drawing is needed.
    host.view.testPattern.kind = 1;
    host.view.testPattern.pointCount = 9;
    host.view.testPattern.crossSize = 5;
    host.view.testPattern.ownField = true;
    host.view.testPattern.ownFieldSize = 100;
    ASSERT_TRUE(mgr->prepareMarkPoints(nullptr)) << "the pattern needs no drawing";
    std::vector<std::pair<DV_Vector, DV_Vector>> strokes;
    DV_Vector start;
    for (const MarkPoint& p : DW_LaserManager::Instance().getmarkpoints()) {
        // Each stroke runs from a Start to the next End.
        if (p.type == MarkPoint::Start)
            start = DV_Vector(p.x, p.y);
        else if (p.type == MarkPoint::End)
            strokes.emplace_back(start, DV_Vector(p.x, p.y));
    }
    ASSERT_EQ(strokes.size(), 18u) << "two strokes for each of the 3 x 3 points";
    std::set<std::pair<int, int>> centres;
    for (const auto& [a, b] : strokes) {
        // Cross size 5 gives a half length of int(5 / 2) = 2 on each side, so each stroke is 4 mm
        // long.
        EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 4.0, 1e-6) << "half length int(5 / 2)";
        const DV_Vector m = (a + b) / 2.0;
        EXPECT_TRUE(std::fabs(a.x - b.x) < 1e-9 || std::fabs(a.y - b.y) < 1e-9) << "along an axis";
        // Rounding the midpoints gives whole grid coordinates for the set comparison below.
        centres.insert({int(std::lround(m.x)), int(std::lround(m.y))});
    }
    std::set<std::pair<int, int>> grid;
    for (int x : {-50, 0, 50})
        for (int y : {-50, 0, 50})
            grid.insert({x, y});
    EXPECT_EQ(centres, grid);
}

TEST_F(Expansion, TheRedLightFrameIsTheBoundingRectangleAsOneRun) {
    g.addEntity(new DV_Line(&g, DV_Vector(-3, -1), DV_Vector(4, 2)));
    g.addEntity(new DV_Line(&g, DV_Vector(1, 5), DV_Vector(2, -2)));
    // Expansion sets up the run, and the list is then cleared so only the frame's records remain.
    ASSERT_TRUE(mgr->prepareMarkPoints(&g));
    DW_LaserManager& lm = DW_LaserManager::Instance();
    lm.clearMarkPoints();
    // The bounding box of both lines runs from -3 to 4 in x and from -2 to 5 in y, and it is
    // written as a single run.
    mgr->redlightFrame(&g, true);
    EXPECT_EQ(countOf(MarkPoint::Start), 1);
    EXPECT_EQ(countOf(MarkPoint::End), 1);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const MarkPoint& p : lm.getmarkpoints()) {
        if (p.type == MarkPoint::Jump)
            continue;
        // Each marked point must lie on one of the frame's four sides.
        const double d = std::min({std::fabs(p.x + 3), std::fabs(p.x - 4), std::fabs(p.y + 2), std::fabs(p.y - 5)});
        EXPECT_LT(d, 1e-3) << p.x << "," << p.y;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(minX, -3, 1e-3);
    EXPECT_NEAR(maxX, 4, 1e-3);
    EXPECT_NEAR(minY, -2, 1e-3);
    EXPECT_NEAR(maxY, 5, 1e-3);
}

TEST_F(Expansion, NothingToExpandIsRefused) {
    // Without a drawing and with no test pattern set, and with a drawing that has no entities,
    // expansion returns false.
    EXPECT_FALSE(mgr->prepareMarkPoints(nullptr));
    EXPECT_FALSE(mgr->prepareMarkPoints(&g)) << "an empty drawing";
}

} // namespace
