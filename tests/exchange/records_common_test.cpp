// Common part of the entity records: the groups every record takes, line weights, extended and
// application data, and the conversion from object to world coordinates.

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dxf_fixture.h"

#include "exchange/drw_entities.h"
#include "exchange/dxfreader.h"

namespace {

using dxftest::feed;
using dxftest::Groups;

// Tolerance for values the conversions produce exactly up to rounding.
constexpr double kEps = 1e-12;

// A fresh record before any group: layer 0, BYLAYER line type, colour 256, no 24-bit colour (-1),
// and an extrusion of (0, 0, 1) not yet marked as read.
TEST(RecordsCommon, DefaultsOfTheCommonPart) {
    DRW_Point p;
    EXPECT_EQ(p.eType, EPOINT);
    EXPECT_EQ(p.handle, 0u);
    EXPECT_EQ(p.layer, "0");
    EXPECT_EQ(p.lineType, "BYLAYER");
    EXPECT_EQ(p.color, 256);
    EXPECT_EQ(p.lWeight, widthByLayer);
    EXPECT_DOUBLE_EQ(p.ltypeScale, 1.0);
    EXPECT_TRUE(p.visible);
    EXPECT_EQ(p.color24, -1);
    EXPECT_FALSE(p.haveExtrusion);
    EXPECT_EQ(p.penNumber, 0);
    EXPECT_TRUE(p.entityName.empty());
    EXPECT_EQ(p.extPoint, DRW_Coord(0, 0, 1));
}

// One group of each kind the common part reads. Handles 5 and 330 are hex text, so 1F and a0
// become 0x1F and 0xA0. Group 370 is stored as an index, 25 giving 7, and 420 is decimal, 16711680
// being 0xFF0000.
TEST(RecordsCommon, EveryCommonGroupIsStored) {
    DRW_Point p;
    feed(p, {{5, "1F"},
             {330, "a0"},
             {8, "Layer 1"},
             {6, "DASHED"},
             {62, "3"},
             {370, "25"},
             {48, "2.5"},
             {60, "1"},
             {420, "16711680"},
             {430, "RED"},
             {67, "1"},
             {10082, "42"},
             {11001, "mark one"},
             {10, "1.5"},
             {20, "2.5"},
             {30, "3.5"},
             {39, "0.25"}});
    EXPECT_EQ(p.handle, 0x1Fu);
    EXPECT_EQ(p.ownerHandle, 0xA0u);
    EXPECT_EQ(p.layer, "Layer 1");
    EXPECT_EQ(p.lineType, "DASHED");
    EXPECT_EQ(p.color, 3);
    EXPECT_EQ(p.lWeight, 7);
    EXPECT_DOUBLE_EQ(p.ltypeScale, 2.5);
    EXPECT_FALSE(p.visible);
    EXPECT_EQ(p.color24, 0xFF0000);
    EXPECT_EQ(p.colorName, "RED");
    EXPECT_EQ(p.space, 1);
    EXPECT_EQ(p.penNumber, 42);
    EXPECT_EQ(p.entityName, "mark one");
    EXPECT_EQ(p.basePoint, DRW_Coord(1.5, 2.5, 3.5));
    EXPECT_DOUBLE_EQ(p.thickness, 0.25);
}

// Subclass markers, a nested 0, a comment, a handle that is not hex, and codes the record does not
// use, such as 1072 and 10083, leave every field at its default and add no data.
TEST(RecordsCommon, UnknownGroupsAndBadHandlesChangeNothing) {
    DRW_Point p;
    feed(p, {{100, "AcDbEntity"}, {0, "NESTED"}, {999, "comment"}, {5, "xyz"}, {1072, "1"}, {10083, "7"}});
    DRW_Point fresh;
    EXPECT_EQ(p.handle, 0u);
    EXPECT_EQ(p.layer, fresh.layer);
    EXPECT_EQ(p.color, fresh.color);
    EXPECT_TRUE(p.extData.empty());
    EXPECT_TRUE(p.appData.empty());
}

// Each pair is group 370 as read and the stored index: 0 and 2 give 0, 3 gives 1, 27 gives 8, 204
// gives 22, and 205 or more gives 23. -1, -2 and -3 give 29, 30 and 31, and anything below -3 also
// gives 31.
TEST(RecordsCommon, LineWeightConversion) {
    const std::vector<std::pair<int, int>> cases = {{0, 0},    {2, 0},    {3, 1},     {27, 8},
                                                    {204, 22}, {205, 23}, {1000, 23}, {-1, 29},
                                                    {-2, 30},  {-3, 31},  {-100, 31}};
    for (const auto& c : cases) {
        DRW_Line l;
        feed(l, {{370, std::to_string(c.first)}});
        EXPECT_EQ(l.lWeight, c.second) << "group 370 = " << c.first;
    }
}

// Group 60 holds the invisibility of the published format: 0 visible, anything else invisible.
TEST(RecordsCommon, Group60HidesUnlessZero) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"0", true}, {"1", false}, {"2", false}, {"-1", false}};
    for (const auto& c : cases) {
        DRW_Line l;
        feed(l, {{60, c.first}});
        EXPECT_EQ(l.visible, c.second) << c.first;
    }
}

// Nine groups give six entries. 1001 is a string and 1010, 1020, 1030 join into one coordinate.
// 1011 opens a second coordinate that 1021 completes after the 1040 double. 1070 and 1071 are
// integers, 1071 holding 70000, beyond 16 bits.
TEST(RecordsCommon, ExtendedDataKeepsOrderKindsAndCoordinates) {
    DRW_Line l;
    feed(l, {{1001, "APP"},
             {1010, "1"},
             {1020, "2"},
             {1030, "3"},
             {1011, "4"},
             {1040, "0.5"},
             {1021, "5"},
             {1070, "7"},
             {1071, "70000"}});
    ASSERT_EQ(l.extData.size(), 6u);
    EXPECT_EQ(l.extData[0]->type(), DRW_Variant::STRING);
    EXPECT_EQ(l.extData[0]->code(), 1001);
    EXPECT_EQ(l.extData[0]->str(), "APP");
    EXPECT_EQ(l.extData[1]->coord(), DRW_Coord(1, 2, 3));
    // The current coordinate survives other groups: 1021 still completes the second one.
    EXPECT_EQ(l.extData[2]->code(), 1011);
    EXPECT_EQ(l.extData[2]->coord(), DRW_Coord(4, 5, 0));
    EXPECT_EQ(l.extData[3]->type(), DRW_Variant::DOUBLE);
    EXPECT_DOUBLE_EQ(l.extData[3]->d(), 0.5);
    EXPECT_EQ(l.extData[4]->type(), DRW_Variant::INTEGER);
    EXPECT_EQ(l.extData[4]->i(), 7);
    EXPECT_EQ(l.extData[5]->code(), 1071);
    EXPECT_EQ(l.extData[5]->i(), 70000);
}

// 1020 and 1030 come with no coordinate opened, and 1021 has no 1011 to complete, so all three are
// dropped. The 1000 string is kept although no 1001 came before it.
TEST(RecordsCommon, CoordinatePartsWithoutACoordinateAreIgnored) {
    DRW_Line l;
    feed(l, {{1020, "2"}, {1030, "3"}, {1000, "text"}, {1021, "4"}});
    ASSERT_EQ(l.extData.size(), 1u);
    EXPECT_EQ(l.extData[0]->type(), DRW_Variant::STRING);
}

// Every group 102 starts a new list. {ACAD_REACTORS opens one holding its name without the brace,
// while the closing } and the empty value each add an empty list.
TEST(RecordsCommon, ApplicationDataOneListPerGroup) {
    DRW_Line l;
    feed(l, {{102, "{ACAD_REACTORS"}, {330, "1A"}, {102, "}"}, {102, ""}});
    ASSERT_EQ(l.appData.size(), 3u);
    ASSERT_EQ(l.appData[0].size(), 1u);
    EXPECT_EQ(l.appData[0][0].code(), 102);
    EXPECT_EQ(l.appData[0][0].str(), "ACAD_REACTORS");
    EXPECT_TRUE(l.appData[1].empty());
    EXPECT_TRUE(l.appData[2].empty());
    // The groups inside the block reach the record as ordinary groups.
    EXPECT_EQ(l.ownerHandle, 0x1Au);
}

// The expected x axes follow the arbitrary axis rule. When the normal's x and y are both below
// 1/64, the axis is world y crossed with the normal; otherwise it is world z crossed with it,
// normalised. For (0.01, 0, 1): (1, 0, -0.01), of length sqrt(1.0001), hence k. For (0.02, 0, 1):
// (0, 0.02, 0), giving (0, 1, 0).
TEST(RecordsCommon, ExtrusionAxesFollowTheArbitraryAxisRule) {
    struct Case {
        DRW_Coord n;
        DRW_Coord axisX;
    };
    const double k = 1.0 / std::sqrt(1.0001);
    const std::vector<Case> cases = {
        {{0, 0, 1}, {1, 0, 0}},
        {{0, 0, -1}, {-1, 0, 0}},
        {{0.01, 0, 1}, {k, 0, -0.01 * k}}, // below 1/64: first rule
        {{0.02, 0, 1}, {0, 1, 0}},         // second rule
    };
    for (const auto& c : cases) {
        DRW_Point e; // any concrete record: the axes belong to the common part
        e.computeExtrusionAxes(c.n);
        EXPECT_NEAR(e.extAxisX.x, c.axisX.x, 1e-9);
        EXPECT_NEAR(e.extAxisX.y, c.axisX.y, 1e-9);
        EXPECT_NEAR(e.extAxisX.z, c.axisX.z, 1e-9);
        // The y axis is perpendicular to both and of unit length.
        const DRW_Coord& y = e.extAxisY;
        EXPECT_NEAR(y.x * y.x + y.y * y.y + y.z * y.z, 1.0, 1e-9);
        EXPECT_NEAR(y.x * e.extAxisX.x + y.y * e.extAxisX.y + y.z * e.extAxisX.z, 0.0, 1e-9);
        EXPECT_NEAR(y.x * c.n.x + y.y * c.n.y + y.z * c.n.z, 0.0, 1e-9);
    }
}

// Normal (0, 0, -1) gives x axis (-1, 0, 0) and y axis (0, 1, 0), so centre (3, 4) goes to (-3,
// 4). The mirror turns an angle a into 180 - a and swaps the ends: 30 and 90 become start 90
// (pi/2) and end 150 (5pi/6).
TEST(RecordsCommon, ArcSeenFromBelowIsMirrored) {
    DRW_Arc a;
    feed(a, {{10, "3"},
             {20, "4"},
             {30, "0"},
             {40, "2"},
             {50, "30"},
             {51, "90"},
             {210, "0"},
             {220, "0"},
             {230, "-1"}});
    a.extrudeToWorld();
    EXPECT_NEAR(a.basePoint.x, -3.0, kEps);
    EXPECT_NEAR(a.basePoint.y, 4.0, kEps);
    EXPECT_NEAR(a.basePoint.z, 0.0, kEps);
    EXPECT_NEAR(a.staangle, M_PI / 2, kEps);
    EXPECT_NEAR(a.endangle, 5 * M_PI / 6, kEps);
}

// Groups 220 and 230 alone do not set haveExtrusion, so extrudeToWorld leaves the circle in place
// despite the downward direction.
TEST(RecordsCommon, OnlyGroup210MarksAnExtrusion) {
    DRW_Circle c;
    feed(c, {{10, "3"}, {20, "4"}, {220, "0"}, {230, "-1"}});
    EXPECT_FALSE(c.haveExtrusion);
    c.extrudeToWorld();
    EXPECT_EQ(c.basePoint, DRW_Coord(3, 4, 0));
}

// A zero normal, or one with a NaN part, still counts as read, yet extrudeToWorld leaves the
// points as read.
TEST(RecordsCommon, ZeroOrBrokenExtrusionLeavesPointsAlone) {
    const std::vector<Groups> directions = {{{210, "0"}, {220, "0"}, {230, "0"}},
                                            {{210, "nan"}, {220, "0"}, {230, "1"}}};
    for (const auto& dir : directions) {
        DRW_Circle c;
        Groups g = {{10, "3"}, {20, "4"}};
        g.insert(g.end(), dir.begin(), dir.end());
        feed(c, g);
        EXPECT_TRUE(c.haveExtrusion);
        c.extrudeToWorld();
        EXPECT_EQ(c.basePoint, DRW_Coord(3, 4, 0));
    }
}

// With the x axis flipped, each record maps every point it owns: solid corners (1, 1) and (1, 2)
// become (-1, 1) and (-1, 2).
TEST(RecordsCommon, RecordsConvertTheirOwnPoints) {
    // Extrusion (0, 0, -1): x axis (-1, 0, 0), y axis (0, 1, 0), z flips.
    DRW_Solid s;
    feed(s, {{10, "1"},
             {20, "1"},
             {11, "2"},
             {21, "1"},
             {12, "2"},
             {22, "2"},
             {13, "1"},
             {23, "2"},
             {210, "0"},
             {220, "0"},
             {230, "-1"}});
    s.extrudeToWorld();
    EXPECT_EQ(s.basePoint, DRW_Coord(-1, 1, 0));
    EXPECT_EQ(s.fourPoint, DRW_Coord(-1, 2, 0));

    DRW_LWPolyline pl;
    feed(pl, {{38, "5"}, {10, "1"}, {20, "2"}, {10, "3"}, {20, "4"}, {210, "0"}, {220, "0"}, {230, "-1"}});
    pl.extrudeToWorld();
    // Lightweight vertices (1, 2) and (3, 4) lose only the sign of x.
    ASSERT_EQ(pl.vertlist.size(), 2u);
    EXPECT_DOUBLE_EQ(pl.vertlist[0]->x, -1);
    EXPECT_DOUBLE_EQ(pl.vertlist[0]->y, 2);
    EXPECT_DOUBLE_EQ(pl.vertlist[1]->x, -3);

    // The ellipse's centre stays; its major axis and parameters turn.
    DRW_Ellipse e;
    feed(e, {{10, "5"},
             {20, "6"},
             {11, "2"},
             {21, "0"},
             {40, "0.5"},
             {41, "0.5"},
             {42, "1.5"},
             {210, "0"},
             {220, "0"},
             {230, "-1"}});
    e.extrudeToWorld();
    EXPECT_EQ(e.basePoint, DRW_Coord(5, 6, 0));
    EXPECT_EQ(e.secPoint, DRW_Coord(-2, 0, 0));
    // The parameters run the other way and swap: 0.5 and 1.5 become 2pi - 1.5 and 2pi - 0.5.
    EXPECT_NEAR(e.staparam, 2 * M_PI - 1.5, kEps);
    EXPECT_NEAR(e.endparam, 2 * M_PI - 0.5, kEps);

    // Records without an extrusion of their own keep their points.
    DRW_Line l;
    feed(l, {{10, "1"}, {20, "1"}, {210, "0"}, {220, "0"}, {230, "-1"}});
    l.extrudeToWorld();
    EXPECT_EQ(l.basePoint, DRW_Coord(1, 1, 0));
}

// n = (s, 0, s) with s = sqrt(0.5). Its x part is above 1/64, so the second rule holds, and world
// = 1 * x axis + 2 * n = (0, 1, 0) + (2s, 0, 2s) = (2s, 1, 2s). std::to_string writes six
// decimals, hence the 1e-6 tolerance.
TEST(RecordsCommon, TiltedExtrusionMapsObjectPointsIntoThePlane) {
    DRW_Circle c;
    const double s = std::sqrt(0.5);
    feed(c,
         {{10, "1"}, {20, "0"}, {30, "2"}, {210, std::to_string(s)}, {220, "0"}, {230, std::to_string(s)}});
    c.extrudeToWorld();
    // x axis (0, 1, 0) by the second rule, y axis n x xaxis = (-s, 0, s).
    EXPECT_NEAR(c.basePoint.x, 2 * s, 1e-6);
    EXPECT_NEAR(c.basePoint.y, 1.0, 1e-6);
    EXPECT_NEAR(c.basePoint.z, 2 * s, 1e-6);
}

} // namespace
