// Hatch, dimension and leader records: the hatch's loop and edge cursors, the dimension's groups
// and kinds, the leader's vertices.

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

// Feeds group sequences into hatch, dimension and leader records through the fixture's feed, then
// checks which field each group lands in. The tests include the cursor rules that tie later groups
// to the loop, edge or vertex created last. A hatch builds its looplist from 92 groups and each
// loop's objlist from 72 edge groups. edgeAs reads one edge back as a concrete type and returns
// null when the index is past the end or the edge is another type, so a wrong kind fails the
// ASSERT_TRUE that follows instead of crashing.
template <typename T> std::shared_ptr<T> edgeAs(const DRW_HatchLoop& loop, std::size_t i) {
    return i < loop.objlist.size() ? std::dynamic_pointer_cast<T>(loop.objlist[i]) : nullptr;
}

// A fresh hatch starts solid with hpattern 1. The feed then shows 70 reaching solid, 71
// associative, 75 hstyle, 76 hpattern, 77 doubleflag, 78 deflines, 41 scale and 30 the base
// point's z; with no 92 group, no loop is made.
TEST(RecordsHatch, HeaderGroupsAndDefaults) {
    DRW_Hatch h;
    EXPECT_EQ(h.eType, EHATCH);
    EXPECT_EQ(h.solid, 1);
    EXPECT_EQ(h.hpattern, 1);
    feed(h, {{2, "ANSI31"},
             {70, "0"},
             {71, "1"},
             {75, "2"},
             {76, "0"},
             {77, "1"},
             {78, "3"},
             {52, "45"},
             {41, "2.5"},
             {30, "7"},
             {53, "45"},
             {43, "0"},
             {44, "0"},
             {45, "1"},
             {46, "1"},
             {79, "0"},
             {49, "1"}});
    EXPECT_EQ(h.name, "ANSI31");
    EXPECT_EQ(h.solid, 0);
    EXPECT_EQ(h.associative, 1);
    EXPECT_EQ(h.hstyle, 2);
    EXPECT_EQ(h.hpattern, 0);
    EXPECT_EQ(h.doubleflag, 1);
    EXPECT_EQ(h.deflines, 3);
    EXPECT_EQ(h.angle, 45.0);
    EXPECT_EQ(h.scale, 2.5);
    EXPECT_EQ(h.basePoint.z, 7.0);
    EXPECT_TRUE(h.looplist.empty());
}

// Group 92 opens the loop; its value 2 makes the loop hold one lightweight polyline instead of
// separate edges. That polyline takes 93 as its vertex count and each 10/20 pair as a new vertex.
TEST(RecordsHatch, PolylineLoop) {
    DRW_Hatch h;
    feed(h, {{91, "1"},
             {92, "2"},
             {72, "1"},
             {73, "1"},
             {93, "4"},
             {10, "0"},
             {20, "0"},
             {10, "1"},
             {20, "0"},
             {10, "1"},
             {20, "1"},
             {42, "0.5"},
             {10, "0"},
             {20, "1"},
             {97, "0"}});
    ASSERT_EQ(h.looplist.size(), 1u);
    const DRW_HatchLoop& loop = *h.looplist[0];
    ASSERT_EQ(loop.objlist.size(), 1u);
    auto pl = edgeAs<DRW_LWPolyline>(loop, 0);
    ASSERT_TRUE(pl);
    EXPECT_EQ(pl->flags, 1);
    EXPECT_EQ(pl->vertexnum, 4);
    ASSERT_EQ(pl->vertlist.size(), 4u);
    // The 42 bulge applies to the vertex created by the pair just before it, so the third vertex
    // gets 0.5 and the fourth, read afterwards, keeps 0.
    EXPECT_EQ(pl->vertlist[2]->bulge, 0.5);
    EXPECT_EQ(pl->vertlist[3]->bulge, 0.0);
    EXPECT_EQ(pl->vertlist[2]->y, 1.0);
}

// Each 72 group opens an edge of the kind its value names: 1 line, 2 arc, 3 ellipse, and 7 the
// circle kind read through groups 10910 to 10912. The point, radius and angle groups that follow
// fill that edge until the next 72.
TEST(RecordsHatch, EdgeLoopWithLineArcEllipseAndCircle) {
    DRW_Hatch h;
    feed(h,
         {{92, "1"}, {93, "4"}, {72, "1"}, {10, "0"},     {20, "0"},      {11, "10"},  {21, "0"}, {72, "2"},
          {10, "5"}, {20, "5"}, {40, "5"}, {50, "0"},     {51, "90"},     {73, "0"},   {72, "3"}, {10, "1"},
          {20, "2"}, {11, "4"}, {21, "0"}, {40, "0.5"},   {50, "0"},      {51, "180"}, {73, "1"}, {72, "7"},
          {10, "3"}, {20, "4"}, {40, "2"}, {10910, "90"}, {10911, "180"}, {10912, "1"}});
    ASSERT_EQ(h.looplist.size(), 1u);
    const DRW_HatchLoop& loop = *h.looplist[0];
    EXPECT_EQ(loop.type, 1);
    EXPECT_EQ(loop.numedges, 4);
    ASSERT_EQ(loop.objlist.size(), 4u);
    auto line = edgeAs<DRW_Line>(loop, 0);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->secPoint, DRW_Coord(10, 0, 0));
    auto arc = edgeAs<DRW_Arc>(loop, 1);
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->basePoint, DRW_Coord(5, 5, 0));
    EXPECT_EQ(arc->radious, 5.0);
    // Arc angles arrive in degrees and are stored in radians: 51 "90" becomes π/2.
    EXPECT_NEAR(arc->endangle, M_PI / 2, 1e-12);
    EXPECT_EQ(arc->isccw, 0);
    // The ellipse edge takes 11/21 as its axis end, 40 as the ratio and 51 "180" as an end
    // parameter of π.
    auto el = edgeAs<DRW_Ellipse>(loop, 2);
    ASSERT_TRUE(el);
    EXPECT_EQ(el->secPoint, DRW_Coord(4, 0, 0));
    EXPECT_EQ(el->ratio, 0.5);
    EXPECT_NEAR(el->endparam, M_PI, 1e-12);
    // The kind-7 edge keeps its angles in degrees as given (90 and 180) and takes 10912 as the
    // reversed flag.
    auto circle = edgeAs<DRW_Circle>(loop, 3);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->eType, ECIRCLE);
    EXPECT_EQ(circle->basePoint, DRW_Coord(3, 4, 0));
    EXPECT_EQ(circle->radious, 2.0);
    EXPECT_EQ(circle->startAngle, 90.0);
    EXPECT_EQ(circle->endAngle, 180.0);
    EXPECT_EQ(circle->reversed, 1);
}

TEST(RecordsHatch, SplineEdgesKeepTheirDefinition) {
    DRW_Hatch h;
    // An edge before any loop makes nothing.
    feed(h, {{72, "1"}, {10, "9"}, {92, "1"},   {93, "2"}, {72, "4"}, {94, "3"},   {73, "1"},  {74, "0"},
             {95, "8"}, {96, "4"}, {40, "0"},   {40, "0"}, {40, "0"}, {40, "0"},   {40, "1"},  {40, "1"},
             {40, "1"}, {40, "1"}, {10, "0"},   {20, "0"}, {42, "1"}, {10, "1"},   {20, "2"},  {42, "0.5"},
             {10, "3"}, {20, "2"}, {42, "0.5"}, {10, "4"}, {20, "0"}, {42, "1"},   {97, "2"},  {11, "0"},
             {21, "0"}, {11, "4"}, {21, "0"},   {12, "1"}, {22, "0"}, {13, "0"},   {23, "-1"}, {72, "1"},
             {10, "4"}, {20, "0"}, {11, "0"},   {21, "0"}, {97, "1"}, {330, "1F"}, {41, "2"},  {98, "1"},
             {10, "5"}, {20, "5"}});
    ASSERT_EQ(h.looplist.size(), 1u);
    const DRW_HatchLoop& loop = *h.looplist[0];
    ASSERT_EQ(loop.objlist.size(), 2u);
    auto sp = edgeAs<DRW_Spline>(loop, 0);
    ASSERT_TRUE(sp);
    // For the spline edge, 94 is the degree, 95 and 96 are the knot and control counts, each 40 is
    // a knot, and each 42 is the weight of the control point just read. 73 "1" together with 74
    // "0" gives flags 4.
    EXPECT_EQ(sp->degree, 3);
    EXPECT_EQ(sp->flags, 4);
    EXPECT_EQ(sp->nknots, 8);
    EXPECT_EQ(sp->knotslist, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    ASSERT_EQ(sp->controllist.size(), 4u);
    EXPECT_EQ(*sp->controllist[1], DRW_Coord(1, 2, 0));
    EXPECT_EQ(sp->weightlist, (std::vector<double>{1, 0.5, 0.5, 1}));
    ASSERT_EQ(sp->fitlist.size(), 2u);
    EXPECT_EQ(*sp->fitlist[1], DRW_Coord(4, 0, 0));
    // After 97 announces fit points, 11/21 pairs become fit points, and 12/22 and 13/23 become the
    // start and end tangents.
    EXPECT_EQ(sp->tgStart, DRW_Coord(1, 0, 0));
    EXPECT_EQ(sp->tgEnd, DRW_Coord(0, -1, 0));
    auto line = edgeAs<DRW_Line>(loop, 1);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->basePoint, DRW_Coord(4, 0, 0));
    // Group 41, arriving after the edges, still reaches the hatch's scale, and the 10/20 pair
    // after 98 leaves the line edge's start unchanged.
    EXPECT_EQ(h.scale, 2.0);

    // An unknown edge kind makes nothing.
    DRW_Hatch odd;
    // Group 92 still creates the loop, so looplist[0] exists even though its kind-9 edge is
    // dropped.
    feed(odd, {{92, "1"}, {72, "9"}, {10, "2"}});
    EXPECT_TRUE(odd.looplist[0]->objlist.empty());
}

TEST(RecordsHatch, SeedPointsEndTheEdgeCursors) {
    DRW_Hatch h;
    // After 98 the following 10/20 pair is a seed point, so the line edge made before keeps (1, 2)
    // as its start rather than (50, 60).
    feed(h, {{92, "1"}, {72, "1"}, {10, "1"}, {20, "2"}, {98, "1"}, {10, "50"}, {20, "60"}});
    auto line = edgeAs<DRW_Line>(*h.looplist[0], 0);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->basePoint, DRW_Coord(1, 2, 0));
}

TEST(RecordsHatch, HugeDeclaredCountsReserveLittle) {
    DRW_Hatch h;
    // Declared counts of two billion loops or vertices must not be reserved up front, so capacity
    // stays within 4096. The loops themselves still come from the two 92 groups, and the second
    // loop, kind 2, still gets its polyline.
    feed(h, {{91, "2000000000"}, {92, "1"}, {93, "2000000000"}, {92, "2"}, {93, "2000000000"}, {91, "-3"}});
    EXPECT_LE(h.looplist.capacity(), 4096u);
    ASSERT_EQ(h.looplist.size(), 2u);
    EXPECT_LE(h.looplist[0]->objlist.capacity(), 4096u);
    auto pl = edgeAs<DRW_LWPolyline>(*h.looplist[1], 0);
    ASSERT_TRUE(pl);
    EXPECT_LE(pl->vertlist.capacity(), 4096u);
    // A negative 91 is stored as given; the loop count comes from the 92 groups, not from it.
    EXPECT_EQ(h.loopsnum, -3);
}

TEST(RecordsHatch, DimensionGroups) {
    // A fresh dimension has style STANDARD, align 5, linesty 1 and linefactor 1; each group in the
    // feed then reaches its own field.
    DRW_Dimension d;
    EXPECT_EQ(d.eType, EDIMENSION);
    EXPECT_EQ(d.style, "STANDARD");
    EXPECT_EQ(d.align, 5);
    EXPECT_EQ(d.linesty, 1);
    EXPECT_EQ(d.linefactor, 1.0);
    feed(d, {{70, "33"}, {2, "*D1"}, {3, "ISO"}, {1, "<>"},  {10, "1"},   {20, "2"},  {30, "3"},  {11, "4"},
             {21, "5"},  {12, "6"},  {22, "7"},  {13, "8"},  {23, "9"},   {14, "10"}, {24, "11"}, {15, "12"},
             {25, "13"}, {16, "14"}, {26, "15"}, {40, "2"},  {41, "1.5"}, {50, "30"}, {51, "31"}, {52, "32"},
             {53, "33"}, {71, "1"},  {72, "2"},  {210, "0"}, {220, "0"},  {230, "-1"}});
    EXPECT_EQ(d.type, 33);
    // Type 33 carries flag bits above the low four; masking with 0x0F leaves the kind, 1.
    EXPECT_EQ(d.type & 0x0F, 1); // aligned
    EXPECT_EQ(d.name, "*D1");
    EXPECT_EQ(d.style, "ISO");
    EXPECT_EQ(d.text, "<>");
    EXPECT_EQ(d.defPoint, DRW_Coord(1, 2, 3));
    // Only defPoint takes a 30 group here; the other points keep z at 0.
    EXPECT_EQ(d.textPoint, DRW_Coord(4, 5, 0));
    EXPECT_EQ(d.clonePoint, DRW_Coord(6, 7, 0));
    EXPECT_EQ(d.def1, DRW_Coord(8, 9, 0));
    EXPECT_EQ(d.def2, DRW_Coord(10, 11, 0));
    EXPECT_EQ(d.circlePoint, DRW_Coord(12, 13, 0));
    EXPECT_EQ(d.arcPoint, DRW_Coord(14, 15, 0));
    EXPECT_EQ(d.length, 2.0);
    EXPECT_EQ(d.linefactor, 1.5);
    EXPECT_EQ(d.angle, 30.0);
    EXPECT_EQ(d.hdir, 31.0);
    EXPECT_EQ(d.oblique, 32.0);
    EXPECT_EQ(d.rot, 33.0);
    EXPECT_EQ(d.align, 1);
    EXPECT_EQ(d.linesty, 2);
    // The dimension does not read an extrusion.
    EXPECT_EQ(d.extPoint, DRW_Coord(0, 0, 1));

    // Building a specific dimension kind from a generic one copies its fields and sets that kind's
    // own eType.
    DRW_DimLinear lin(d);
    EXPECT_EQ(lin.eType, EDIMLINEAR);
    EXPECT_EQ(lin.def2, d.def2);
    EXPECT_EQ(DRW_DimAngular3p(d).eType, EDIMANGULAR3P);
    EXPECT_EQ(DRW_DimOrdinate(d).eType, EDIMORDINATE);
}

TEST(RecordsHatch, LeaderVerticesAndGroups) {
    // A fresh leader has arrow 1, flag 3 and extrusion (0, 0, 1).
    DRW_Leader l;
    EXPECT_EQ(l.arrow, 1);
    EXPECT_EQ(l.flag, 3);
    EXPECT_EQ(l.extrusionPoint, DRW_Coord(0, 0, 1));
    feed(l, {{20, "9"},   {3, "STD"}, {71, "0"},  {72, "1"},    {73, "2"},     {74, "1"},  {75, "1"},
             {40, "2.5"}, {41, "10"}, {76, "2"},  {77, "4"},    {340, "FF"},   {210, "0"}, {220, "0"},
             {230, "-1"}, {211, "1"}, {221, "0"}, {212, "0.5"}, {213, "0.25"}, {10, "0"},  {20, "0"},
             {10, "1"},   {20, "1"},  {30, "2"},  {10, "2"},    {20, "0"}});
    EXPECT_EQ(l.style, "STD");
    EXPECT_EQ(l.arrow, 0);
    EXPECT_EQ(l.leadertype, 1);
    EXPECT_EQ(l.flag, 2);
    EXPECT_EQ(l.hookline, 1);
    EXPECT_EQ(l.hookflag, 1);
    EXPECT_EQ(l.textheight, 2.5);
    EXPECT_EQ(l.textwidth, 10.0);
    EXPECT_EQ(l.vertnum, 2);
    EXPECT_EQ(l.coloruse, 4);
    // The 340 handle is read as hexadecimal: "FF" is 255.
    EXPECT_EQ(l.annotHandle, 0xFFu);
    EXPECT_EQ(l.extrusionPoint, DRW_Coord(0, 0, -1));
    // Groups 210 to 230 set the extrusion vector but leave haveExtrusion false. 211 gives horizdir
    // its x, and 212 and 213 give the x of offsetblock and offsettext.
    EXPECT_FALSE(l.haveExtrusion);
    EXPECT_EQ(l.horizdir, DRW_Coord(1, 0, 0));
    EXPECT_EQ(l.offsetblock.x, 0.5);
    EXPECT_EQ(l.offsettext.x, 0.25);
    ASSERT_EQ(l.vertexlist.size(), 3u); // group 76 does not limit them
    // Each 10 starts a new vertex, and the following 20 and 30 fill it.
    EXPECT_EQ(*l.vertexlist[1], DRW_Coord(1, 1, 2));
    EXPECT_EQ(*l.vertexlist[2], DRW_Coord(2, 0, 0));
}

} // namespace
