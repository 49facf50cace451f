// Geometric entity records: defaults, their own groups, sequences built from repeated groups,
// declared counts, and the ellipse and text helpers.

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

// Tolerance for values computed exactly up to rounding.
constexpr double kEps = 1e-12;

// Each constructor sets its eType. The other checks pin defaults that are not zero: angles 0 and
// 360 in degrees, scales and counts of 1, block *U0, spline tolerances 1e-7, image brightness and
// contrast 50, and a 205 by 156 viewport.
TEST(RecordsGeometry, ConstructorsSetTypeAndDefaults) {
    EXPECT_EQ(DRW_Line().eType, ELINE);
    EXPECT_EQ(DRW_Ray().eType, ERAY);
    EXPECT_EQ(DRW_Xline().eType, EXLINE);
    EXPECT_EQ(DRW_Trace().eType, ETRACE);
    EXPECT_EQ(DRW_Solid().eType, ESOLID);
    EXPECT_EQ(DRW_3Dface().eType, E3DFACE);
    EXPECT_EQ(DRW_Vertex().eType, EVERTEX);
    EXPECT_EQ(DRW_Polyline().eType, EPOLYLINE);
    EXPECT_EQ(DRW_Viewport().eType, EVIEWPORT);

    DRW_Circle c;
    EXPECT_EQ(c.eType, ECIRCLE);
    EXPECT_EQ(c.startAngle, 0.0);
    EXPECT_EQ(c.endAngle, 360.0);
    EXPECT_EQ(c.reversed, 0);

    DRW_Arc a;
    EXPECT_EQ(a.eType, EARC);
    EXPECT_EQ(a.isccw, 1);
    EXPECT_EQ(a.endAngle, 360.0);

    DRW_Ellipse e;
    EXPECT_EQ(e.eType, EELLIPSE);
    EXPECT_EQ(e.isccw, 1);

    DRW_Block b;
    EXPECT_EQ(b.eType, EBLOCK);
    EXPECT_EQ(b.name, "*U0");

    DRW_Insert ins;
    EXPECT_EQ(ins.xscale, 1.0);
    EXPECT_EQ(ins.yscale, 1.0);
    EXPECT_EQ(ins.zscale, 1.0);
    EXPECT_EQ(ins.colcount, 1);
    EXPECT_EQ(ins.rowcount, 1);

    DRW_Text t;
    EXPECT_EQ(t.style, "STANDARD");
    EXPECT_EQ(t.widthscale, 1.0);

    DRW_MText mt;
    EXPECT_EQ(mt.eType, EMTEXT);
    EXPECT_EQ(mt.textgen, 1);
    EXPECT_EQ(mt.alignV, 1);
    EXPECT_EQ(mt.interlin, 1.0);

    DRW_Spline s;
    EXPECT_EQ(s.normalVec, DRW_Coord(0, 0, 0));
    EXPECT_EQ(s.tolknot, 1e-7);
    EXPECT_EQ(s.tolcontrol, 1e-7);
    EXPECT_EQ(s.tolfit, 1e-7);

    DRW_Image im;
    EXPECT_EQ(im.brightness, 50);
    EXPECT_EQ(im.contrast, 50);
    EXPECT_EQ(im.fade, 0);

    DRW_Viewport vp;
    EXPECT_EQ(vp.pswidth, 205.0);
    EXPECT_EQ(vp.psheight, 156.0);
    EXPECT_EQ(vp.centerPX, 128.5);
    EXPECT_EQ(vp.centerPY, 97.5);

    DRW_LWPolyline pl;
    EXPECT_EQ(pl.extPoint, DRW_Coord(0, 0, 1));
}

// Arc groups 50 and 51 are read in degrees and held in radians, so 90 and 180 become pi/2 and pi.
// Groups 10910 to 10912 fill startAngle, endAngle and reversed exactly as written.
TEST(RecordsGeometry, AnglesInRadiansOrAsStored) {
    DRW_Arc a;
    feed(a, {{40, "2"}, {50, "90"}, {51, "180"}, {73, "0"}, {10910, "10"}, {10911, "20"}, {10912, "1"}});
    EXPECT_NEAR(a.staangle, M_PI / 2, kEps);
    EXPECT_NEAR(a.endangle, M_PI, kEps);
    EXPECT_EQ(a.radious, 2.0);
    EXPECT_EQ(a.isccw, 0);
    EXPECT_EQ(a.startAngle, 10.0);
    EXPECT_EQ(a.endAngle, 20.0);
    EXPECT_EQ(a.reversed, 1);

    DRW_Insert ins;
    feed(ins, {{50, "45"}});
    EXPECT_NEAR(ins.angle, M_PI / 4, kEps);

    DRW_Text t;
    feed(t, {{50, "45"}, {51, "15"}});
    // Text keeps rotation and oblique angle in degrees as read, unlike arc and insert.
    EXPECT_EQ(t.angle, 45.0);
    EXPECT_EQ(t.oblique, 15.0);
}

TEST(RecordsGeometry, EveryOwnGroupIsStored) {
    DRW_Insert ins;
    feed(ins, {{2, "BLK"},
               {10, "1"},
               {20, "2"},
               {30, "3"},
               {41, "2"},
               {42, "3"},
               {43, "4"},
               {70, "5"},
               {71, "6"},
               {44, "7"},
               {45, "8"}});
    EXPECT_EQ(ins.name, "BLK");
    EXPECT_EQ(ins.basePoint, DRW_Coord(1, 2, 3));
    EXPECT_EQ(ins.xscale, 2.0);
    EXPECT_EQ(ins.yscale, 3.0);
    EXPECT_EQ(ins.zscale, 4.0);
    EXPECT_EQ(ins.colcount, 5);
    EXPECT_EQ(ins.rowcount, 6);
    EXPECT_EQ(ins.colspace, 7.0);
    EXPECT_EQ(ins.rowspace, 8.0);

    DRW_3Dface f;
    // On the face, 12/22/32 and 13/23/33 fill the third and fourth corners; 70 holds the
    // invisible-edge flags as read.
    feed(f,
         {{10, "1"}, {11, "2"}, {12, "3"}, {22, "4"}, {32, "5"}, {13, "6"}, {23, "7"}, {33, "8"}, {70, "5"}});
    EXPECT_EQ(f.thirdPoint, DRW_Coord(3, 4, 5));
    EXPECT_EQ(f.fourPoint, DRW_Coord(6, 7, 8));
    EXPECT_EQ(f.invisibleflag, 5);

    DRW_Polyline p;
    feed(p, {{30, "2"},
             {70, "1"},
             {40, "0.5"},
             {41, "0.25"},
             {71, "3"},
             {72, "4"},
             {73, "5"},
             {74, "6"},
             {75, "8"}});
    EXPECT_EQ(p.basePoint.z, 2.0);
    EXPECT_EQ(p.flags, 1);
    EXPECT_EQ(p.defstawidth, 0.5);
    EXPECT_EQ(p.defendwidth, 0.25);
    EXPECT_EQ(p.vertexcount, 3);
    EXPECT_EQ(p.facecount, 4);
    EXPECT_EQ(p.smoothM, 5);
    EXPECT_EQ(p.smoothN, 6);
    EXPECT_EQ(p.curvetype, 8);

    DRW_Vertex v;
    feed(v, {{10, "1"},
             {40, "2"},
             {41, "3"},
             {42, "0.5"},
             {50, "30"},
             {70, "32"},
             {71, "1"},
             {72, "2"},
             {73, "3"},
             {74, "4"},
             {91, "9"}});
    EXPECT_EQ(v.stawidth, 2.0);
    EXPECT_EQ(v.endwidth, 3.0);
    EXPECT_EQ(v.bulge, 0.5);
    EXPECT_EQ(v.tgdir, 30.0);
    EXPECT_EQ(v.flags, 32);
    // The indices 1 to 4 are checked together by their sum, 1 + 2 + 3 + 4 = 10.
    EXPECT_EQ(v.vindex1 + v.vindex2 + v.vindex3 + v.vindex4, 10);
    EXPECT_EQ(v.identifier, 9);

    DRW_Image im;
    feed(im, {{10, "1"},
              {11, "0.1"},
              {21, "0"},
              {12, "0"},
              {22, "0.1"},
              {13, "640"},
              {23, "480"},
              {340, "2B"},
              {280, "1"},
              {281, "60"},
              {282, "70"},
              {283, "10"}});
    // Image 11/21 and 12/22 give the u and v vectors, and 13/23 give sizeu and sizev. Group 340 is
    // hex text, 2B giving 0x2B.
    EXPECT_EQ(im.secPoint.x, 0.1);
    EXPECT_EQ(im.vVector.y, 0.1);
    EXPECT_EQ(im.sizeu, 640.0);
    EXPECT_EQ(im.sizev, 480.0);
    EXPECT_EQ(im.ref, 0x2Bu);
    EXPECT_EQ(im.clip, 1);
    EXPECT_EQ(im.brightness, 60);
    EXPECT_EQ(im.contrast, 70);
    EXPECT_EQ(im.fade, 10);

    DRW_Viewport vp;
    feed(vp, {{40, "100"}, {41, "50"}, {68, "1"}, {69, "2"}, {12, "3"}, {22, "4"}});
    EXPECT_EQ(vp.pswidth, 100.0);
    EXPECT_EQ(vp.psheight, 50.0);
    EXPECT_EQ(vp.vpstatus, 1);
    EXPECT_EQ(vp.vpID, 2);
    EXPECT_EQ(vp.centerPX, 3.0);
    EXPECT_EQ(vp.centerPY, 4.0);
}

// Each group 10 starts a vertex, and later 20, 40, 41 and 42 go to the latest one, so the 20 and
// 42 before any 10 are lost. Group 90 is stored as read although three vertices arrive, and a
// vertex with no 42 keeps bulge 0.
TEST(RecordsGeometry, LightweightPolylineVerticesFollowGroup10) {
    DRW_LWPolyline pl;
    feed(pl, {{20, "9"},
              {42, "9"},
              {90, "2"},
              {70, "1"},
              {43, "0.5"},
              {10, "0"},
              {20, "0"},
              {42, "1"},
              {10, "1"},
              {20, "0"},
              {40, "0.1"},
              {41, "0.2"},
              {10, "1"},
              {20, "1"}});
    EXPECT_EQ(pl.vertexnum, 2); // as read, not as counted
    ASSERT_EQ(pl.vertlist.size(), 3u);
    EXPECT_EQ(pl.vertlist[0]->bulge, 1.0);
    EXPECT_EQ(pl.vertlist[0]->y, 0.0); // groups before the first 10 were dropped
    EXPECT_EQ(pl.vertlist[1]->bulge, 0.0);
    EXPECT_EQ(pl.vertlist[1]->stawidth, 0.1);
    EXPECT_EQ(pl.vertlist[1]->endwidth, 0.2);
    EXPECT_EQ(pl.vertlist[2]->y, 1.0);
    EXPECT_EQ(pl.flags, 1);
    EXPECT_EQ(pl.width, 0.5);
}

// Declared counts, whether the int maximum, large or negative, are kept in their fields but do not
// size the lists. Capacity stays at most 4096, and the lists hold only what was read.
TEST(RecordsGeometry, HugeOrNegativeDeclaredCountsReserveLittle) {
    const std::vector<std::string> counts = {"2147483647", "100000000", "-5"};
    for (const auto& n : counts) {
        DRW_LWPolyline pl;
        feed(pl, {{90, n}, {10, "1"}, {20, "2"}});
        EXPECT_LE(pl.vertlist.capacity(), 4096u) << n;
        EXPECT_EQ(pl.vertlist.size(), 1u);

        DRW_Spline s;
        feed(s, {{72, n}, {73, n}, {74, n}, {40, "0"}, {10, "1"}});
        EXPECT_LE(s.knotslist.capacity(), 4096u) << n;
        EXPECT_LE(s.controllist.capacity(), 4096u) << n;
        EXPECT_LE(s.fitlist.capacity(), 4096u) << n;
        EXPECT_EQ(std::to_string(s.nknots), n);

        DRW_Leader l;
        feed(l, {{76, n}, {10, "1"}});
        EXPECT_LE(l.vertexlist.capacity(), 4096u) << n;
    }
}

// Groups 210 to 230 fill normalVec, not the common extrusion. Six 40 groups give six knots though
// 72 declares one. Each 10 starts a control point, so the second has no 30 and z 0; 11/21/31 make
// the one fit point.
TEST(RecordsGeometry, SplineSequences) {
    DRW_Spline s;
    feed(s,
         {{20, "5"}, {210, "0"}, {220, "0"}, {230, "1"}, {12, "1"}, {22, "2"},    {32, "3"},    {13, "4"},
          {23, "5"}, {33, "6"},  {70, "8"},  {71, "2"},  {72, "1"}, {42, "1e-6"}, {43, "2e-6"}, {44, "3e-6"},
          {40, "0"}, {40, "0"},  {40, "0"},  {40, "1"},  {40, "1"}, {40, "1"},    {10, "0"},    {20, "0"},
          {30, "0"}, {10, "1"},  {20, "2"},  {10, "3"},  {20, "0"}, {11, "7"},    {21, "8"},    {31, "9"}});
    EXPECT_EQ(s.normalVec, DRW_Coord(0, 0, 1));
    EXPECT_FALSE(s.haveExtrusion);
    EXPECT_EQ(s.tgStart, DRW_Coord(1, 2, 3));
    EXPECT_EQ(s.tgEnd, DRW_Coord(4, 5, 6));
    EXPECT_EQ(s.flags, 8);
    EXPECT_EQ(s.degree, 2);
    EXPECT_EQ(s.nknots, 1);
    EXPECT_EQ(s.tolknot, 1e-6);
    EXPECT_EQ(s.tolcontrol, 2e-6);
    EXPECT_EQ(s.tolfit, 3e-6);
    EXPECT_EQ(s.knotslist, (std::vector<double>{0, 0, 0, 1, 1, 1}));
    ASSERT_EQ(s.controllist.size(), 3u);
    EXPECT_EQ(*s.controllist[1], DRW_Coord(1, 2, 0));
    ASSERT_EQ(s.fitlist.size(), 1u);
    EXPECT_EQ(*s.fitlist[0], DRW_Coord(7, 8, 9));
}

// Pieces from 3 and 1 groups are joined in arrival order, including a 3 after the 1.
TEST(RecordsGeometry, MTextPiecesAreDecodedOnce) {
    DRW_MText m;
    feed(m, {{3, "ab"}, {3, "cd"}, {1, "ef"}, {3, "gh"}, {44, "1.5"}, {71, "5"}, {72, "1"}, {73, "2"}});
    EXPECT_EQ(m.text, "abcdefgh");
    EXPECT_EQ(m.interlin, 1.5);
    EXPECT_EQ(m.textgen, 5);
    EXPECT_EQ(m.alignH, 1);
    EXPECT_EQ(m.alignV, 2);

    // An escape split over two pieces is still one character.
    DRW_MText esc;
    // The escape is decoded on the joined text, so its hex digits in the next piece still complete
    // it, giving two UTF-8 bytes.
    feed(esc, {{3, "x\\U+"}, {1, "00E9y"}});
    EXPECT_EQ(esc.text, "x\xC3\xA9y");
}

// The reader is set to AC1015 and ANSI_1252 before feeding raw groups. Each E9 byte is converted
// once, so pieces E9, a E9, E9, E9 give C3 A9, a C3 A9, C3 A9, C3 A9.
TEST(RecordsGeometry, MTextInACodePageIsDecodedOnceAndWhole) {
    // Windows-1252 e-acute in every piece, and a second group 1 that must not decode twice.
    const std::string text = "3\n\xE9\n1\na\xE9\n3\n\xE9\n1\n\xE9\n";
    std::istringstream in(text);
    dxfReaderAscii reader(in);
    reader.encoding().selectVersion(AC1015, true);
    reader.encoding().selectCodePage("ANSI_1252", true);
    DRW_MText m;
    dxftest::feedFrom(m, reader);
    EXPECT_EQ(m.text, "\xC3\xA9"
                      "a\xC3\xA9\xC3\xA9\xC3\xA9");
}

// Groups 11 and 21 give an x-axis vector, and updateAngle turns it into degrees: (1, 1) gives
// atan2(1, 1) = 45, and (0, 1) gives 90.
TEST(RecordsGeometry, MTextRotationFromTheXAxis) {
    DRW_MText m;
    feed(m, {{11, "1"}, {21, "1"}, {31, "0"}});
    EXPECT_TRUE(m.hasXAxisVec);
    m.updateAngle();
    EXPECT_NEAR(m.angle, 45.0, 1e-9);

    DRW_MText up;
    feed(up, {{11, "0"}, {21, "1"}});
    up.updateAngle();
    EXPECT_NEAR(up.angle, 90.0, 1e-9);

    // A group 50 after the vector clears hasXAxisVec, so updateAngle keeps 30. With no vector, the
    // 12 from group 50 stays as well.
    DRW_MText own;
    feed(own, {{11, "1"}, {21, "1"}, {50, "30"}});
    EXPECT_FALSE(own.hasXAxisVec);
    own.updateAngle();
    EXPECT_EQ(own.angle, 30.0);

    DRW_MText none;
    feed(none, {{50, "12"}});
    none.updateAngle();
    EXPECT_EQ(none.angle, 12.0);
}

// With ratio 2 and axis (10, 0), the 20-long minor axis becomes (0, 20), the ratio 0.5, and the
// parameters move back by pi/2 modulo 2pi: 0 to 3pi/2, pi to pi/2. Equal parameters become 0 to
// 2pi, and a ratio below one keeps all.
TEST(RecordsGeometry, EllipseAxisCorrection) {
    struct Case {
        const char* name;
        double ratio, ax, ay, start, end;
        double wantRatio, wantAx, wantAy, wantStart, wantEnd;
    };
    const std::vector<Case> cases = {
        {"ratio above one", 2.0, 10, 0, 0, M_PI, 0.5, 0, 20, 3 * M_PI / 2, M_PI / 2},
        {"equal parameters", 0.5, 10, 0, 1.0, 1.0, 0.5, 10, 0, 0, 2 * M_PI},
        {"full turn above one", 2.0, 10, 0, 0, 2 * M_PI, 0.5, 0, 20, 0, 2 * M_PI},
        {"already normal", 0.5, 3, 4, 0.5, 1.5, 0.5, 3, 4, 0.5, 1.5},
    };
    for (const auto& c : cases) {
        DRW_Ellipse e;
        e.ratio = c.ratio;
        e.secPoint = DRW_Coord(c.ax, c.ay, 0);
        e.staparam = c.start;
        e.endparam = c.end;
        e.correctAxis();
        EXPECT_NEAR(e.ratio, c.wantRatio, kEps) << c.name;
        EXPECT_NEAR(e.secPoint.x, c.wantAx, kEps) << c.name;
        EXPECT_NEAR(e.secPoint.y, c.wantAy, kEps) << c.name;
        EXPECT_NEAR(e.staparam, c.wantStart, kEps) << c.name;
        EXPECT_NEAR(e.endparam, c.wantEnd, kEps) << c.name;
    }
}

// Distance of a point from the ellipse curve, through the ellipse's own frame.
double offEllipse(const DRW_Ellipse& e, double x, double y) {
    const double bigR = std::hypot(e.secPoint.x, e.secPoint.y);
    const double rot = std::atan2(e.secPoint.y, e.secPoint.x);
    const double dx = x - e.basePoint.x;
    const double dy = y - e.basePoint.y;
    const double u = (dx * std::cos(rot) + dy * std::sin(rot)) / bigR;
    const double v = (-dx * std::sin(rot) + dy * std::cos(rot)) / (bigR * e.ratio);
    return std::fabs(u * u + v * v - 1.0);
}

// Sampled at 128 steps per turn. A full turn from 0 gives 128 vertices and flag 1, with the end
// not repeated. A quarter gives 32 steps plus the start; the half turn from 3pi/2 gives 64 plus
// the start; a span under one step keeps just its two ends.
TEST(RecordsGeometry, EllipseToPolyline) {
    struct Case {
        const char* name;
        double start, end;
        std::size_t vertices;
        bool closed;
    };
    const std::vector<Case> cases = {
        {"full from zero", 0, 2 * M_PI, 128, true},
        {"quarter from zero", 0, M_PI / 2, 33, false},        // 0..32 steps, the end not repeated
        {"crossing zero", 3 * M_PI / 2, M_PI / 2, 65, false}, // half a turn through parameter 0
        {"full from one", 1.0, 1.0 + 2 * M_PI, 129, true},    // start plus 128 multiples
        {"between steps", 0.01, 0.02, 2, false},
    };
    for (const auto& c : cases) {
        DRW_Ellipse e;
        e.basePoint = DRW_Coord(5, -2, 0);
        e.secPoint = DRW_Coord(3, 4, 0);
        e.ratio = 0.4;
        e.staparam = c.start;
        e.endparam = c.end;
        e.layer = "L1";
        e.color = 5;
        DRW_Polyline pl;
        e.toPolyline(&pl, 128);
        ASSERT_EQ(pl.vertlist.size(), c.vertices) << c.name;
        EXPECT_EQ(pl.flags, c.closed ? 1 : 0) << c.name;
        EXPECT_EQ(pl.layer, "L1");
        EXPECT_EQ(pl.color, 5);
        // Every vertex lies on the curve within 1e-9, and no two neighbours are closer than 1e-6.
        for (const auto& v : pl.vertlist)
            EXPECT_LT(offEllipse(e, v->basePoint.x, v->basePoint.y), 1e-9) << c.name;
        // No two neighbours coincide.
        for (std::size_t i = 1; i < pl.vertlist.size(); ++i) {
            const auto& a = pl.vertlist[i - 1]->basePoint;
            const auto& b = pl.vertlist[i]->basePoint;
            EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 1e-6) << c.name << " at " << i;
        }
    }
}

// Eight steps give pi/4 each, so the run passes 7pi/4 and 2pi (parameter 0) before pi/2. With axis
// (2, 0), ratio 0.5 and default centre, t maps to (2cos t, sin t): 3pi/2 gives y = -1, 0 gives x =
// 2, and pi/2 gives y = 1.
TEST(RecordsGeometry, EllipseCrossingZeroRunsThroughParameterZero) {
    DRW_Ellipse e;
    e.secPoint = DRW_Coord(2, 0, 0);
    e.ratio = 0.5;
    e.staparam = 3 * M_PI / 2;
    e.endparam = M_PI / 2;
    DRW_Polyline pl;
    e.toPolyline(&pl, 8);
    // 3pi/2, 7pi/4, 0 (2pi), pi/4, pi/2.
    ASSERT_EQ(pl.vertlist.size(), 5u);
    EXPECT_NEAR(pl.vertlist.front()->basePoint.y, -1.0, 1e-12);
    EXPECT_NEAR(pl.vertlist[2]->basePoint.x, 2.0, 1e-12);
    EXPECT_NEAR(pl.vertlist.back()->basePoint.y, 1.0, 1e-12);
    for (const auto& v : pl.vertlist)
        EXPECT_GE(v->basePoint.x, -1e-12); // the right half only
}

// Parameters of 1e300 and -1e300 still yield at most 130 vertices at 128 steps per turn, and a NaN
// end yields none.
TEST(RecordsGeometry, EllipseWithGarbageParametersStaysBounded) {
    DRW_Ellipse e;
    e.secPoint = DRW_Coord(1, 0, 0);
    e.ratio = 1.0;
    e.staparam = 1e300;
    e.endparam = -1e300;
    DRW_Polyline pl;
    e.toPolyline(&pl, 128);
    EXPECT_LE(pl.vertlist.size(), 130u);
    DRW_Polyline none;
    e.endparam = std::nan("");
    e.toPolyline(&none, 128);
    EXPECT_TRUE(none.vertlist.empty());
}

} // namespace
