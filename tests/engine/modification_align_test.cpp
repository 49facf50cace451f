/*
 * Drives the align command of the modification class over drawings of axis-aligned rectangles and
 * checks the resulting boxes. The mode number picks the operation: 0 aligns tops, 4 centres on the
 * origin, 8 spreads centres evenly along x, and 10 matches width. The target comes from the
 * reference entity when the drawing has one, and from the selection box otherwise. A successful
 * change can be undone; a call with nothing to change returns false and records no undo cycle.
 * Width matching reads a system parameter, so that fixture initialises the system singleton in a
 * temporary directory first.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_modification.h"
#include "modification_drawing.h"

namespace {

// Sorting makes the checks independent of the order of the drawing's children.
std::vector<double> sortedValues(const EditDrawing& d, double (*f)(const DV_Entity*)) {
    std::vector<double> v;
    for (DV_Entity* e : d.live())
        v.push_back(f(e));
    std::sort(v.begin(), v.end());
    return v;
}

double top(const DV_Entity* e) {
    return e->getMax().y;
}
double centreX(const DV_Entity* e) {
    return (e->getMin().x + e->getMax().x) / 2;
}

TEST(Align, TopToTheSelectionBoxWithoutAReference) {
    EditDrawing d;
    // The tops are 5, 7 and 9 and the selection box top is 9, so all three end at 9 and stay
    // selected; one undo restores the original tops.
    d.rect({0, 0}, {2, 5});
    d.rect({3, 0}, {5, 7});
    d.rect({6, 0}, {8, 9});
    DV_Modification m(&d.g, nullptr);
    DV_AlignData a;
    a.mode = 0;
    ASSERT_TRUE(m.align(a));
    const auto tops = sortedValues(d, &top);
    ASSERT_EQ(tops.size(), 3u);
    for (double t : tops)
        EXPECT_NEAR(t, 9, 1e-9);
    for (DV_Entity* e : d.live())
        EXPECT_TRUE(e->isSelected());
    ASSERT_TRUE(d.g.undo());
    EXPECT_EQ(sortedValues(d, &top), (std::vector<double>{5, 7, 9}));
}

TEST(Align, TopToTheReferenceEntity) {
    EditDrawing d;
    d.rect({0, 0}, {2, 5});
    d.rect({3, 0}, {5, 7});
    DV_Polyline* ref = d.rect({6, 0}, {8, 6});
    // With the reference top at 6, the others move to 6.
    d.g.setAlignReferenceId(ref->getEntityId());
    DV_Modification m(&d.g, nullptr);
    DV_AlignData a;
    a.mode = 0;
    ASSERT_TRUE(m.align(a));
    for (double t : sortedValues(d, &top))
        EXPECT_NEAR(t, 6, 1e-9);
}

TEST(Align, NothingToChangeIsFalseAndLeavesTheDrawing) {
    EditDrawing d;
    d.rect({0, 0}, {2, 5});
    // Both tops are already at 5.
    d.rect({3, 1}, {5, 5});
    DV_Modification m(&d.g, nullptr);
    DV_AlignData a;
    a.mode = 0;
    EXPECT_FALSE(m.align(a));
    EXPECT_EQ(d.g.countUndoCycles(), 0);
    EXPECT_EQ(d.live().size(), 2u);
}

TEST(Align, ZeroPointCentresOneEntityAndMovesSeveralTogether) {
    EditDrawing d;
    DV_Polyline* r = d.rect({8, 18}, {12, 22});
    DV_Modification m(&d.g, nullptr);
    DV_AlignData a;
    // One rectangle centred at (10, 20) moves to (0, 0); the source is retired and a moved entity
    // takes its place.
    a.mode = 4;
    ASSERT_TRUE(m.align(a));
    DV_Entity* moved = d.live()[0];
    EXPECT_NEAR(centreX(moved), 0, 1e-9);
    EXPECT_NEAR((moved->getMin().y + moved->getMax().y) / 2, 0, 1e-9);
    EXPECT_TRUE(r->isUndone());

    EditDrawing d2;
    d2.rect({0, 0}, {2, 2});
    // Several entities move together: their common box spans x from 0 to 10 with centre 5, so
    // centres 1 and 9 become -4 and 4.
    d2.rect({8, 4}, {10, 6});
    DV_Modification m2(&d2.g, nullptr);
    ASSERT_TRUE(m2.align(a));
    const auto xs = sortedValues(d2, &centreX);
    EXPECT_NEAR(xs[0], -4, 1e-9);
    EXPECT_NEAR(xs[1], 4, 1e-9);
}

struct DistributeCase {
    const char* name;
    std::vector<double> centres;
    bool changes;
    std::vector<double> want;
};

// Lets gtest print a case by its name.
void PrintTo(const DistributeCase& c, std::ostream* os) {
    *os << c.name;
}

class Distribute : public ::testing::TestWithParam<DistributeCase> {};

TEST_P(Distribute, AlongX) {
    const DistributeCase& c = GetParam();
    EditDrawing d;
    for (double x : c.centres)
        d.rect({x - 0.5, 0}, {x + 0.5, 1});
    DV_Modification m(&d.g, nullptr);
    DV_AlignData a;
    a.mode = 8;
    EXPECT_EQ(m.align(a), c.changes);
    const auto xs = sortedValues(d, &centreX);
    ASSERT_EQ(xs.size(), c.want.size());
    for (std::size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i], c.want[i], 1e-9);
}

// Centres are spread evenly between the outermost ones: 0 and 12 with four entities give steps of
// 4. Two entities, or centres already even, change nothing, and align returns false.
const DistributeCase kDistributeCases[] = {
    {"FourEntities", {0, 1, 7, 12}, true, {0, 4, 8, 12}},
    {"UnsortedChildOrder", {12, 7, 0, 1}, true, {0, 4, 8, 12}},
    {"TwoEntitiesAreRefused", {0, 5}, false, {0, 5}},
    {"AlreadyEven", {0, 5, 10}, false, {0, 5, 10}},
};

INSTANTIATE_TEST_SUITE_P(Modification, Distribute, ::testing::ValuesIn(kDistributeCases),
                         [](const auto& info) { return std::string(info.param.name); });

class AlignSize : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        {
            // The settings file is written and closed in its own scope before init reads the
            // directory; it turns console logging off.
            QSettings ini(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat);
            ini.setValue("log/console", "0");
        }
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
    }
    QTemporaryDir dir;
};

TEST_F(AlignSize, EqualWidthScalesAboutTheCentreAndHonoursTheProportionLock) {
    for (const char* lock : {"0", "1"}) {
        // The proportion lock is read from this system parameter on each pass.
        DV_System::instance()->setLaserParam("bililocked", "enable", lock);
        EditDrawing d;
        DV_Polyline* ref = d.rect({0, 0}, {10, 1});
        d.g.setAlignReferenceId(ref->getEntityId());
        d.rect({20, 0}, {25, 4});
        DV_Modification m(&d.g, nullptr);
        DV_AlignData a;
        a.mode = 10;
        // The reference is 10 wide, so the 5×4 rectangle becomes 10 wide about its centre x of
        // 22.5. With the lock on, its height doubles to 8.
        ASSERT_TRUE(m.align(a));
        DV_Entity* scaled = d.live()[1];
        EXPECT_NEAR(scaled->getMax().x - scaled->getMin().x, 10, 1e-9) << lock;
        EXPECT_NEAR(scaled->getMax().y - scaled->getMin().y, lock[0] == '1' ? 8 : 4, 1e-9) << lock;
        EXPECT_NEAR(centreX(scaled), 22.5, 1e-9);
    }
}

TEST(Align, MissingContainerIsRefused) {
    // Without a container, align refuses even default data.
    DV_Modification m(nullptr, nullptr);
    DV_AlignData a;
    EXPECT_FALSE(m.align(a));
}

} // namespace
