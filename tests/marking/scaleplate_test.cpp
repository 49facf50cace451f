/*
 * Each DV_ScalePlateData record is fed to setData, and the children it generates are read back:
 * polylines as ticks, multi-line texts as labels, both kept in child order so tests can index them
 * by position. Straight plates are checked for tick counts, per-level lengths and label places.
 * Circular plates are checked for radii, start angle and arced label rows. Further tests cover
 * label selection rules, the grid-count cap, the hooks' tick-width answer, and round trip and
 * clone of the record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_mtext.h"
#include "engine/entities/dv_markobjecthooks.h"
#include "marking/objects/dv_scaleplate.h"

// Scale plate: tick rows and labels generated from the record, for straight and circular rulers.

namespace {

// Keeps the polyline's first and last point and its vertex count; a wide tick drawn as an outline
// has a count of 4.
struct Tick {
    DV_Vector start, end;
    unsigned segments;
};

struct Label {
    QString text;
    DV_Vector at;
    double height;
};

struct Plate {
    std::vector<Tick> ticks;
    std::vector<Label> labels;
};

// setData regenerates the children. Entities that are neither polylines nor texts are skipped, so
// the counts below include only those two kinds.
Plate generate(const DV_ScalePlateData& d) {
    DV_ScalePlate p;
    p.setData(d);
    Plate out;
    for (DV_Entity* e : p.getEntityList()) {
        if (auto* pl = dynamic_cast<DV_Polyline*>(e))
            out.ticks.push_back({pl->startPoint(), pl->endPoint(), pl->count()});
        else if (auto* t = dynamic_cast<DV_MText*>(e))
            out.labels.push_back({t->getText(), t->getTransformOffset(), t->getHeight()});
    }
    return out;
}

double tickLength(const Tick& t) { return t.start.distanceTo(t.end); }

} // namespace

TEST(ScalePlate, StraightDefaultTicks) {
    const Plate p = generate(DV_ScalePlateData());
    // 182 ticks are two rows of 91, one per grid step from 0 to 90, so index 91 is the lower row's
    // first tick. The upper row runs from x=-45 to x=45 at 1 per step.
    ASSERT_EQ(p.ticks.size(), 182u);
    // Upper row first, hanging from the top edge.
    EXPECT_NEAR(p.ticks[0].start.x, -45, 1e-9);
    EXPECT_NEAR(p.ticks[0].start.y, 28, 1e-9);
    EXPECT_NEAR(p.ticks[90].start.x, 45, 1e-9);
    const struct {
        int index;
        double length;
    } levels[] = {{0, 9.6}, {5, 6.72}, {10, 9.6}, {1, 4.032}, {7, 4.032}};
    for (const auto& l : levels) {
        EXPECT_NEAR(tickLength(p.ticks[l.index]), l.length, 1e-9) << l.index;
        EXPECT_NEAR(p.ticks[l.index].end.y, 28 - l.length, 1e-9);
        // The lower row stands up from the bottom edge.
        EXPECT_NEAR(p.ticks[91 + l.index].start.y, 0, 1e-9);
        EXPECT_NEAR(p.ticks[91 + l.index].end.y, l.length, 1e-9);
    }
}

TEST(ScalePlate, StraightDefaultLabels) {
    const Plate p = generate(DV_ScalePlateData());
    // Ten labels, one per large tick from 0 to 90, all at y=14, halfway between the bottom edge 0
    // and the top edge 28.
    ASSERT_EQ(p.labels.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(p.labels[k].text, QString::number(k * 10));
        EXPECT_NEAR(p.labels[k].at.x, -45 + k * 10, 1e-9);
        EXPECT_NEAR(p.labels[k].at.y, 14, 1e-9);
        EXPECT_DOUBLE_EQ(p.labels[k].height, 4.0);
    }
}

TEST(ScalePlate, DoubleRowStraight) {
    DV_ScalePlateData d;
    d.doubleRow = true;
    const Plate p = generate(d);
    // With two rows the labels alternate. Even indices count up 0..90 at y=16.4, and odd ones
    // count down 90..0 at y=11.6, which is 2.4 either side of the single-row height 14.
    ASSERT_EQ(p.labels.size(), 20u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(p.labels[2 * k].text, QString::number(k * 10));
        EXPECT_NEAR(p.labels[2 * k].at.y, 16.4, 1e-9);
        EXPECT_EQ(p.labels[2 * k + 1].text, QString::number(90 - k * 10));
        EXPECT_NEAR(p.labels[2 * k + 1].at.y, 11.6, 1e-9);
    }
}

TEST(ScalePlate, TickRowVariants) {
    struct Case {
        const char* name;
        void (*set)(DV_ScalePlateData&);
        std::size_t ticks;
        int index;
        double length;
    };
    // Each case edits a default record; an index of -1 means no tick length is checked. Grid count
    // 0 leaves one tick per row. A disabled level keeps its ticks but gives them the length of the
    // level below, or zero for small ones. upTickHeight 0 drops the upper row, and with every
    // level off no ticks remain. A zero or negative interval is read as 1, which makes every tick
    // large, so tick 3 gets 9.6.
    const Case cases[] = {
        {"grid count 0", [](DV_ScalePlateData& d) { d.gridCount = 0; }, 2, 0, 9.6},
        {"no small ticks: zero length", [](DV_ScalePlateData& d) { d.smallTick = false; }, 182, 1, 0.0},
        {"no medium ticks: small length", [](DV_ScalePlateData& d) { d.mediumTick = false; }, 182, 5, 4.032},
        {"no large ticks: medium length", [](DV_ScalePlateData& d) { d.largeTick = false; }, 182, 10, 6.72},
        {"no upper row", [](DV_ScalePlateData& d) { d.upTickHeight = 0; }, 91, 0, 9.6},
        {"all levels off: no ticks", [](DV_ScalePlateData& d) {
             d.smallTick = false;
             d.mediumTick = false;
             d.largeTick = false;
         }, 0, -1, 0},
        {"zero interval read as 1", [](DV_ScalePlateData& d) {
             d.largeInterval = 0;
             d.mediumInterval = -3;
             d.smallInterval = 0;
             d.largeTextSplit = 0;
         }, 182, 3, 9.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DV_ScalePlateData d;
        c.set(d);
        const Plate p = generate(d);
        EXPECT_EQ(p.ticks.size(), c.ticks);
        // The index is guarded so that an empty or short result fails only on the count check,
        // rather than being read out of range.
        if (c.index >= 0 && std::size_t(c.index) < p.ticks.size())
            EXPECT_NEAR(tickLength(p.ticks[c.index]), c.length, 1e-9);
    }
}

TEST(ScalePlate, WideTicksAreClosedOutlines) {
    DV_ScalePlateData d;
    // With a width set, tick 0 becomes a closed four-point outline 0.2 wide. Its first point is at
    // -44.9, half the width to the right of the centre line x=-45.
    d.tickWidth = 0.2;
    DV_ScalePlate p;
    p.setData(d);
    auto* first = dynamic_cast<DV_Polyline*>(p.entityAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->count(), 4u);
    EXPECT_NEAR(first->startPoint().x, -44.9, 1e-9);
    EXPECT_NEAR(first->startPoint().y, 28, 1e-9);
    EXPECT_TRUE(first->endPoint().equals2D(first->startPoint()));
    EXPECT_NEAR(first->getSize().x, 0.2, 1e-9);
}

// A hatch made from a plate asks the engine's hooks for the tick width: making a plate is
// enough for them to answer (they were never installed before).
TEST(ScalePlate, HatchLearnsTheTickWidthOnceAPlateExists) {
    DV_ScalePlateData d;
    d.tickWidth = 0.2;
    DV_ScalePlate wide;
    wide.setData(d);
    DV_MarkObjectHooks* hooks = DV_MarkObjectHooks::installed();
    EXPECT_DOUBLE_EQ(hooks->scalePlateWidth(&wide), 0.2);
    // A plate whose record sets no tick width answers 0, and so does an entity that is not a plate
    // at all.
    DV_ScalePlate thin;
    EXPECT_DOUBLE_EQ(hooks->scalePlateWidth(&thin), 0.0);
    DV_Polyline notAPlate(nullptr);
    EXPECT_DOUBLE_EQ(hooks->scalePlateWidth(&notAPlate), 0.0);
}

TEST(ScalePlate, CircularDefault) {
    DV_ScalePlateData d;
    d.circular = true;
    const Plate p = generate(d);
    // The circular plate keeps the 182 ticks of two rows, so tick 90 lies at one degree per grid
    // step from tick 0.
    ASSERT_EQ(p.ticks.size(), 182u);
    // Outer row from radius 60 inwards, tick 0 at 0 degrees, tick 90 at 90 degrees.
    EXPECT_NEAR(p.ticks[0].start.x, 60, 1e-9);
    EXPECT_NEAR(p.ticks[0].end.x, 60 - 9.6, 1e-9);
    EXPECT_NEAR(p.ticks[90].start.x, 0, 1e-9);
    EXPECT_NEAR(p.ticks[90].start.y, 60, 1e-9);
    // Inner row from radius 32 outwards.
    EXPECT_NEAR(p.ticks[91].start.x, 32, 1e-9);
    EXPECT_NEAR(p.ticks[91].end.x, 32 + 9.6, 1e-9);
    ASSERT_EQ(p.labels.size(), 10u);
}

TEST(ScalePlate, CircularStartAngle) {
    DV_ScalePlateData d;
    d.circular = true;
    d.startValue = 30;
    const Plate p = generate(d);
    ASSERT_FALSE(p.ticks.empty());
    // A start value of 30 turns tick 0 to 30 degrees (pi/6 radians), so in circular mode the start
    // value acts as the start angle.
    EXPECT_NEAR(std::atan2(p.ticks[0].start.y, p.ticks[0].start.x), M_PI / 6, 1e-12);
}

TEST(ScalePlate, CircularDoubleRowSkipsNinety) {
    DV_ScalePlateData d;
    d.circular = true;
    d.doubleRow = true;
    // 180 grid steps with a label every 10 give 19 values, 0..180. The texts are sorted into rows
    // by their arc layout diameter, compared against 2*(60-14)=92.
    d.gridCount = 180;
    DV_ScalePlate p;
    p.setData(d);
    std::vector<QString> outer, inner;
    bool second = false;
    for (DV_Entity* e : p.getEntityList()) {
        auto* t = dynamic_cast<DV_MText*>(e);
        if (!t)
            continue;
        const double dia = t->layoutBlock().diameter;
        (dia > 2 * (60 - 14) ? outer : inner).push_back(t->getText());
        EXPECT_TRUE(t->layoutBlock().enable);
        EXPECT_EQ(t->layoutBlock().arcmode, 2);
        second = !second;
    }
    // The outer row reads 0 to 180. The inner row reads 180 down to 0 with 90 left out, which is
    // why it has one label fewer.
    ASSERT_EQ(outer.size(), 19u);
    ASSERT_EQ(inner.size(), 18u);
    EXPECT_EQ(outer.front(), "0");
    EXPECT_EQ(outer.back(), "180");
    EXPECT_EQ(inner.front(), "180");
    EXPECT_EQ(inner.back(), "0");
    for (const QString& s : inner)
        EXPECT_NE(s, "90");
}

TEST(ScalePlate, LabelSelection) {
    struct Case {
        const char* name;
        void (*set)(DV_ScalePlateData&);
        std::vector<QString> texts;
    };
    // Split 2 labels every second large tick, and hiding head and tail drops 0 and 90. With grid
    // count 0 the single label is both head and tail, so hiding the tail leaves none. Values from
    // 2 down to -2 are printed without a sign, decimals set the digits after the point, and text
    // height 0 gives no labels.
    const Case cases[] = {
        {"split 2", [](DV_ScalePlateData& d) { d.largeTextSplit = 2; }, {"0", "20", "40", "60", "80"}},
        {"head and tail hidden", [](DV_ScalePlateData& d) {
             d.hideHeadText = true;
             d.hideTailText = true;
         }, {"10", "20", "30", "40", "50", "60", "70", "80"}},
        {"grid 0 tail hidden", [](DV_ScalePlateData& d) {
             d.gridCount = 0;
             d.hideTailText = true;
         }, {}},
        {"negative step crossing zero", [](DV_ScalePlateData& d) {
             d.gridCount = 4;
             d.largeInterval = 1;
             d.startValue = 2;
             d.valueStep = -1;
         }, {"2", "1", "0", "1", "2"}},
        {"two decimals", [](DV_ScalePlateData& d) {
             d.gridCount = 2;
             d.largeInterval = 1;
             d.valueStep = 0.5;
             d.decimals = 2;
         }, {"0.00", "0.50", "1.00"}},
        {"no text height", [](DV_ScalePlateData& d) { d.textHeight = 0; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DV_ScalePlateData d;
        c.set(d);
        const Plate p = generate(d);
        std::vector<QString> texts;
        for (const Label& l : p.labels)
            texts.push_back(l.text);
        EXPECT_EQ(texts, c.texts);
    }
}

TEST(ScalePlate, FollowTicksScalesLabels) {
    DV_ScalePlateData d;
    d.followTicks = true;
    d.mediumText = true;
    d.smallText = true;
    d.gridCount = 10;
    const Plate p = generate(d);
    // With grid 10 and medium and small texts on, each of the 11 ticks gets a label. Its height
    // scales like its tick: 1 for large, 0.7 for the medium one at index 5, and 0.42 for small
    // ones.
    ASSERT_EQ(p.labels.size(), 11u);
    EXPECT_NEAR(p.labels[0].height, 4.0, 1e-12);
    EXPECT_NEAR(p.labels[5].height, 4.0 * 0.7, 1e-12);
    EXPECT_NEAR(p.labels[1].height, 4.0 * 0.42, 1e-12);
}

TEST(ScalePlate, HugeGridCountIsCapped) {
    DV_ScalePlateData d;
    // Two billion grid steps are held to maxGridCount. With no lower row and no labels, the tick
    // count is exactly maxGridCount + 1.
    d.gridCount = 2000000000;
    d.textHeight = 0;
    d.downTickHeight = 0;
    const Plate p = generate(d);
    EXPECT_EQ(p.ticks.size(), std::size_t(DV_ScalePlate::maxGridCount) + 1);
}

TEST(ScalePlate, DataRoundTripAndClone) {
    DV_ScalePlateData d;
    d.circular = true;
    d.fontName = "Arial";
    d.gridCount = 36;
    d.gridSpacing = 10;
    d.smallPercent = 33;
    DV_ScalePlate p;
    p.setTransformOffset(DV_Vector(100, 0));
    p.setData(d);
    EXPECT_EQ(p.data(), d);
    EXPECT_EQ(p.entityType(), DV2::EntityScalePlate);
    // The right edge lies at 160: the offset of 100 plus the outer radius of 60.
    EXPECT_NEAR(p.getMax().x, 160, 1e-9);
    std::unique_ptr<DV_Entity> copy(p.clone());
    auto* c = dynamic_cast<DV_ScalePlate*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->data(), d);
    EXPECT_EQ(c->count(), p.count());
    // The clone has its own children rather than pointers to the original's, and it gets a new id.
    EXPECT_NE(c->entityAt(0), p.entityAt(0));
    EXPECT_NE(c->getId(), p.getId());
}
