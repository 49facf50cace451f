/*
 * Tests of DV_Modification::shear and its static check shearAngleUsable. Each selected entity is
 * replaced by a sheared copy, and the shear is taken about one centre for the whole selection, so
 * separate lines that meet still meet afterwards. Angles at or near ±90 degrees, and NaN, are
 * refused before anything changes. For a refused angle, shear returns false and records no undo
 * cycle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/entities/dv_modification.h"
#include "modification_drawing.h"

namespace {

void expectNear(const DV_Vector& a, const DV_Vector& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

TEST(Shear, ClosedSquareSlantsAboutItsCentre) {
    EditDrawing d;
    DV_Polyline* p = d.rect({0, 0}, {1, 1});
    DV_Modification m(&d.g, nullptr);
    DV_ShearData s;
    s.angleX = M_PI / 4;
    ASSERT_TRUE(m.shear(s));
    EXPECT_TRUE(p->isUndone());
    auto* np = static_cast<DV_Polyline*>(d.live()[0]);
    expectNear(np->entityAt(0)->startPoint(), {-0.5, 0});
    // The unit square has centre (0.5,0.5). At π/4, x shifts by (y - 0.5)·tan(π/4), so (0,0) goes
    // to (-0.5,0) and (1,1) goes to (1.5,1).
    expectNear(np->entityAt(2)->startPoint(), {1.5, 1});
}

TEST(Shear, SeparateLinesOfOneFigureStayJoined) {
    EditDrawing d;
    d.line({0, 0}, {1, 0});
    d.line({1, 0}, {1, 1});
    d.line({1, 1}, {0, 1});
    d.line({0, 1}, {0, 0});
    DV_Modification m(&d.g, nullptr);
    DV_ShearData s;
    s.angleX = M_PI / 4;
    ASSERT_TRUE(m.shear(s));
    const auto live = d.live();
    ASSERT_EQ(live.size(), 4u);
    expectNear(live[0]->startPoint(), {-0.5, 0});
    expectNear(live[0]->endPoint(), {0.5, 0});
    expectNear(live[2]->startPoint(), {1.5, 1});
    // Each line's end must still meet the next line's start, which holds only if all four were
    // sheared about the same centre (0.5,0.5).
    for (std::size_t i = 0; i < 4; ++i)
        expectNear(live[i]->endPoint(), live[(i + 1) % 4]->startPoint());
}

TEST(Shear, FarCoordinatesAreNotClamped) {
    EditDrawing d;
    d.line({9000, 5000}, {9000, 6000});
    DV_Modification m(&d.g, nullptr);
    DV_ShearData s;
    s.angleX = M_PI / 4;
    ASSERT_TRUE(m.shear(s));
    // About the centre (9000, 5500): x moves by y - 5500.
    expectNear(d.live()[0]->startPoint(), {8500, 5000});
    expectNear(d.live()[0]->endPoint(), {9500, 6000});
}

TEST(Shear, ZeroAnglesStillReplaceTheSelection) {
    EditDrawing d;
    DV_Line* l = d.line({0, 0}, {1, 0});
    DV_Modification m(&d.g, nullptr);
    DV_ShearData s;
    // With both angles left at their defaults, shear still returns true and replaces the line
    // rather than skipping it.
    ASSERT_TRUE(m.shear(s));
    EXPECT_TRUE(l->isUndone());
    EXPECT_EQ(d.live().size(), 1u);
}

struct AngleCase {
    const char* name;
    double degrees;
    bool usable;
};

void PrintTo(const AngleCase& c, std::ostream* os) {
    *os << c.name;
}

class ShearAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(ShearAngle, NearNinetyDegreesIsRefused) {
    const AngleCase& c = GetParam();
    const double a = c.degrees * M_PI / 180.0;
    // The angle is checked directly, then through shear on the x angle and on the y angle. A
    // refused angle returns false, leaves the line live and records no undo cycle.
    EXPECT_EQ(DV_Modification::shearAngleUsable(a), c.usable);
    for (bool onX : {true, false}) {
        EditDrawing d;
        DV_Line* l = d.line({0, 0}, {1, 1});
        DV_Modification m(&d.g, nullptr);
        DV_ShearData s;
        (onX ? s.angleX : s.angleY) = a;
        EXPECT_EQ(m.shear(s), c.usable);
        EXPECT_EQ(l->isUndone(), c.usable);
        if (!c.usable)
            EXPECT_EQ(d.g.countUndoCycles(), 0);
    }
}

// 89 degrees passes but 89.99 does not, so the refusal covers a band around 90, not only the exact
// value. 180 is accepted, while 270 is refused like -90.
const AngleCase kAngleCases[] = {
    {"Zero", 0, true},
    {"FortyFive", 45, true},
    {"EightyNine", 89, true},
    {"Ninety", 90, false},
    {"MinusNinety", -90, false},
    {"TwoSeventy", 270, false},
    {"AlmostNinety", 89.99, false},
    {"OneEighty", 180, true},
};

INSTANTIATE_TEST_SUITE_P(Modification, ShearAngle, ::testing::ValuesIn(kAngleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Shear, NotANumberIsRefused) {
    EXPECT_FALSE(DV_Modification::shearAngleUsable(std::nan("")));
}

} // namespace
