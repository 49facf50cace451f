/*
 * Tests the combined entity, which holds an ordered list of parts together with a bounding box and
 * a total length. Each part has a kind number, a pen and its sampled points; arcs, circles,
 * ellipses and multi-arcs also keep a record of their defining geometry. Parts come from entities,
 * containers, hatches, images, other combined entities or raw point lists, and pen steps are read
 * from a document's laser parameters. Transformations must move points, records and box together.
 * Drawing gathers points into paths per pen, and exploding turns parts back into entities or into
 * at most ten groups. clusterPoints is tested at the end.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_multiarc.h"
#include "engine/entities/dv_point.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_spline.h"
#include "engine/text/dv_hatch.h"
#include "tests/engine/draw_fakes.h"
#include "tests/engine/entity_fixture.h"

namespace {

const double kPi = M_PI;

// A document with nothing but pens, for the pen step.
class PenDocument : public DV_Document {
public:
    // The abstract members return null or false, so the class serves only to hold laser parameters
    // for penStep.
    DV_Entity* clone() const override { return nullptr; }
    DV_LayerList* getLayerList() override { return nullptr; }
    DV_BlockList* getBlockList() override { return nullptr; }
    void newDocument() override {}
    bool save(bool) override { return false; }
    bool saveAs(const QString&, DV2::FormatType, bool) override { return false; }
    bool open(const QString&, DV2::FormatType) override { return false; }
};

DV_VectorSolutions pts(std::initializer_list<DV_Vector> l) { return DV_VectorSolutions(l); }

// n points at x = 0, 1, ..., n - 1 on height y, so a run of n points is n - 1 long.
DV_VectorSolutions run(int n, double y = 0.0) {
    DV_VectorSolutions s;
    for (int i = 0; i < n; ++i)
        s.push_back(DV_Vector(i, y, 0.0));
    return s;
}

// ---------------------------------------------------------------- building from entities

struct AddCase {
    const char* name;
    std::function<DV_Entity*()> make;
    // Numeric kind the part must get.
    int kind;
    // Whether the part keeps a geometry record.
    bool record;
    std::size_t minPoints;
};

std::ostream& operator<<(std::ostream& os, const AddCase& c) { return os << c.name; }

class CombineAdd : public ::testing::TestWithParam<AddCase> {};

// The entity's pen 7 must reach the part, and the box must cover every point within a 1e-9 margin.
// Even a single point must give a length of at least editStep.
TEST_P(CombineAdd, OnePartOfTheRightKindWithTheEntitysPen) {
    const AddCase& c = GetParam();
    std::unique_ptr<DV_Entity> e(c.make());
    e->setPenIndex(7);
    DV_Combine cb;
    cb.addEntity(e.get(), false);
    ASSERT_EQ(cb.count(), 1u);
    const cb_part& p = cb.parts().front();
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.pen, 7);
    EXPECT_EQ(bool(p.geometry), c.record);
    EXPECT_GE(p.points.size(), c.minPoints);
    // The box covers every point, and the length is at least the edit step.
    for (const DV_Vector& v : p.points) {
        EXPECT_TRUE(v.isInWindow(cb.getMin() - DV_Vector(1e-9, 1e-9), cb.getMax() + DV_Vector(1e-9, 1e-9)));
    }
    EXPECT_GE(cb.length(), DV_Combine::editStep - 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CombineAdd,
    ::testing::Values(
        AddCase{"point", [] { return new DV_Point(nullptr, DV_PointData(DV_Vector(1, 1))); }, 6, false, 1},
        AddCase{"line", [] { return new DV_Line(DV_Vector(0, 0), DV_Vector(3, 4)); }, 7, false, 2},
        AddCase{"polyline",
                [] {
                    auto* p = new DV_Polyline(nullptr);
                    p->appendPoints(pts({{0, 0}, {1, 0}, {1, 1}}));
                    return p;
                },
                11, false, 3},
        AddCase{"arc", [] { return new DV_Arc(nullptr, DV_ArcData({1, 2}, 3, 0, kPi, false)); }, 13, true, 3},
        AddCase{"circle", [] { return new DV_Circle(nullptr, DV_CircleData({0, 0}, 2, 0, 360, 0)); }, 14, true, 3},
        AddCase{"ellipse",
                [] { return new DV_Ellipse(nullptr, DV_EllipseData({0, 0}, {2, 0}, 0.5, 0, 2 * kPi, false)); },
                15, true, 3},
        AddCase{"multiArc",
                [] { return new DV_MultiArc(nullptr, DV_MultiArcData::toolDefaults({0, 0}, 5)); },
                38, true, 3},
        AddCase{"spline",
                [] {
                    return new DV_Spline(std::vector<DV_Vector>{{0, 0}, {1, 2}, {3, 2}, {4, 0}}, 3);
                },
                11, false, 2}),
    [](const ::testing::TestParamInfo<AddCase>& i) { return std::string(i.param.name); });

// A 3-4-5 line keeps its two ends as points, has length 5, and its ends span the box.
TEST(Combine, LineGivesItsEndsAndLength) {
    DV_Line line(DV_Vector(0, 0), DV_Vector(3, 4));
    DV_Combine cb;
    cb.addEntity(&line, false);
    const cb_part& p = cb.parts().front();
    ASSERT_EQ(p.points.size(), 2u);
    EXPECT_EQ(p.points[0], DV_Vector(0, 0));
    EXPECT_EQ(p.points[1], DV_Vector(3, 4));
    EXPECT_DOUBLE_EQ(cb.length(), 5.0);
    EXPECT_EQ(cb.getMin(), DV_Vector(0, 0));
    EXPECT_EQ(cb.getMax(), DV_Vector(3, 4));
}

// Records copy the defining data, not samples. The arc keeps angles 0.5 and 2.5 and its reversal.
// The ellipse keeps its major axis and its ratio, the ratio held in radius. The multi-arc keeps
// its radial-line flag, segment count and radius.
TEST(Combine, RecordsHoldTheDefiningGeometry) {
    DV_Arc arc(nullptr, DV_ArcData({1, 2}, 3, 0.5, 2.5, true));
    DV_Ellipse ell(nullptr, DV_EllipseData({4, 5}, {2, 1}, 0.25, 0.1, 1.1, false));
    DV_MultiArcData md = DV_MultiArcData::toolDefaults({7, 8}, 9);
    md.radialLines = true;
    md.segmentCount = 6;
    DV_MultiArc ma(nullptr, md);
    DV_Combine cb;
    cb.addEntity(&arc, false);
    cb.addEntity(&ell, false);
    cb.addEntity(&ma, false);
    ASSERT_EQ(cb.count(), 3u);
    const cb_arc* a = cb.parts()[0].arc();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->center, DV_Vector(1, 2));
    EXPECT_DOUBLE_EQ(a->radius, 3);
    EXPECT_DOUBLE_EQ(a->startAngle, 0.5);
    EXPECT_DOUBLE_EQ(a->endAngle, 2.5);
    EXPECT_TRUE(a->reversed);
    const cb_ell* e = cb.parts()[1].ellipse();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->majorP, DV_Vector(2, 1));
    EXPECT_DOUBLE_EQ(e->radius, 0.25);
    const cb_multiArc* m = cb.parts()[2].multiArc();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->radialLines);
    EXPECT_EQ(m->segmentCount, 6);
    EXPECT_DOUBLE_EQ(m->radius, 9);
}

// An arc of radius 1e-7 gives no points, yet its part, kind and record remain and the length
// counts 0.1 for it.
TEST(Combine, TinyArcLeavesAnEmptyPartThatCountsTheStep) {
    DV_Arc arc(nullptr, DV_ArcData({0, 0}, 1e-7, 0, 1, false));
    DV_Combine cb;
    cb.addEntity(&arc, false);
    ASSERT_EQ(cb.count(), 1u);
    EXPECT_EQ(cb.parts()[0].kind, 13);
    EXPECT_TRUE(cb.parts()[0].points.empty());
    ASSERT_NE(cb.parts()[0].arc(), nullptr);
    EXPECT_DOUBLE_EQ(cb.length(), 0.1);
}

// The group's children are added in order with their own pens, and the undone middle child is
// skipped. Once the group itself is undone, nothing is added.
TEST(Combine, ContainersAddVisibleChildrenInOrderAndSkipUndone) {
    TestGroup group;
    auto* a = new TestSeg(&group, {0, 0}, {1, 0});
    auto* hidden = new TestSeg(&group, {5, 5}, {6, 6});
    auto* b = new TestSeg(&group, {0, 1}, {0, 2});
    group.addEntity(a);
    group.addEntity(hidden);
    group.addEntity(b);
    hidden->setFlag(DV2::FlagUndone);
    a->setPenIndex(3);
    b->setPenIndex(4);

    DV_Combine cb;
    cb.addEntity(&group, false);
    ASSERT_EQ(cb.count(), 2u);
    EXPECT_EQ(cb.parts()[0].pen, 3);
    EXPECT_EQ(cb.parts()[1].pen, 4);

    group.setFlag(DV2::FlagUndone);  // undone through the parent: nothing at all
    DV_Combine none;
    none.addEntity(&group, false);
    EXPECT_EQ(none.count(), 0u);
}

TEST(Combine, MarkingStepsAndUnknownAtomsAddNothing) {
    // Clock, IO control and construction-line types add no part.
    for (DV2::EntityType t : {DV2::EntityClock, DV2::EntityIOControl, DV2::EntityConstructionLine}) {
        TestSeg s(nullptr, {0, 0}, {1, 1}, t);
        DV_Combine cb;
        cb.addEntity(&s, false);
        EXPECT_EQ(cb.count(), 0u) << t;
    }
}

// src has three parts: a half arc from (4, 2) over (1, 5) to (-2, 2), a line, and the lone point
// (-5, 0) in pen 2. dst places them after its own line, giving four parts with the arc at index 1
// and the point at index 3. The lengths add, and the box runs from (-5, 0) to (12, 20).
TEST(Combine, AddingACombineCopiesPartsAndRecordsIndependently) {
    DV_Combine src;
    DV_Arc arc(nullptr, DV_ArcData({1, 2}, 3, 0, kPi, false));
    DV_Line line(DV_Vector(10, 10), DV_Vector(12, 10));
    src.addEntity(&arc, false);
    src.addEntity(&line, false);
    src.addPointList(pts({{-5, 0}}), 2);

    DV_Combine dst;
    DV_Line first(DV_Vector(0, 20), DV_Vector(1, 20));
    dst.addEntity(&first, false);
    const double before = dst.length();
    dst.addEntity(&src, false);
    ASSERT_EQ(dst.count(), 4u);
    EXPECT_EQ(dst.parts()[1].kind, 13);
    EXPECT_EQ(dst.parts()[3].pen, 2);
    EXPECT_NEAR(dst.length(), before + src.length(), 1e-12);
    EXPECT_EQ(dst.getMin(), DV_Vector(-5, 0));
    EXPECT_EQ(dst.getMax(), DV_Vector(12, 20));

    // Moving either entity afterwards leaves the other's records as they were, so the records are
    // copied, not shared.
    src.move(DV_Vector(100, 0));
    EXPECT_EQ(dst.parts()[1].arc()->center, DV_Vector(1, 2));
    dst.move(DV_Vector(0, 100));
    EXPECT_EQ(src.parts()[0].arc()->center, DV_Vector(101, 2));
}

// The clone gets a new id and a separate record object. Setting the clone's circle radius to 9
// leaves the source at 2.
TEST(Combine, CloneOwnsItsRecords) {
    DV_Combine src;
    DV_Circle c(nullptr, DV_CircleData({1, 1}, 2));
    src.addEntity(&c, false);
    std::unique_ptr<DV_Entity> copy(src.clone());
    auto* cb = dynamic_cast<DV_Combine*>(copy.get());
    ASSERT_NE(cb, nullptr);
    EXPECT_NE(cb->getId(), src.getId());
    EXPECT_DOUBLE_EQ(cb->length(), src.length());
    ASSERT_NE(cb->parts()[0].geometry.get(), src.parts()[0].geometry.get());
    cb->parts()[0].circle()->radius = 9;
    EXPECT_DOUBLE_EQ(src.parts()[0].circle()->radius, 2);
}

// ---------------------------------------------------------------- point lists and pens

struct ListCase {
    const char* name;
    DV_VectorSolutions points;
    int parts;
    int kind;
    double length;
};

class CombinePointList : public ::testing::TestWithParam<ListCase> {};

// An empty list adds no part; otherwise the part kind depends on the point count.
TEST_P(CombinePointList, KindByCountAndLengthAtLeastTheListStep) {
    const ListCase& c = GetParam();
    DV_Combine cb;
    cb.addPointList(c.points, 1);
    ASSERT_EQ(int(cb.count()), c.parts);
    EXPECT_DOUBLE_EQ(cb.length(), c.length);
    if (c.parts)
        EXPECT_EQ(cb.parts()[0].kind, c.kind);
}

// One point gives kind 6, two points kind 7, and three or more kind 11. The length is the path
// length with 0.05 as the least. So (0, 0)-(3, 0)-(3, 4) gives 3 + 4 = 7, while a 0.01 run and a
// lone point each count 0.05.
INSTANTIATE_TEST_SUITE_P(
    Counts, CombinePointList,
    ::testing::Values(ListCase{"empty", {}, 0, 0, 0.0},
                      ListCase{"onePoint", pts({{1, 1}}), 1, 6, 0.05},
                      ListCase{"twoPoints", pts({{0, 0}, {0, 2}}), 1, 7, 2.0},
                      ListCase{"threePoints", pts({{0, 0}, {3, 0}, {3, 4}}), 1, 11, 7.0},
                      ListCase{"shortRun", pts({{0, 0}, {0.01, 0}}), 1, 7, 0.05}),
    [](const ::testing::TestParamInfo<ListCase>& i) { return std::string(i.param.name); });

// Pen -1 takes the combined entity's own pen 9, and pen 120 is out of range and becomes 0. The
// empty list in the second call adds no part, so four parts result.
TEST(Combine, PointListPensFollowTheOwnPenAndTheRange) {
    DV_Combine cb;
    cb.DV_Entity::setPenIndex(9);
    cb.addPointLists({run(2), run(3)}, -1);
    cb.addPointLists({run(2), DV_VectorSolutions(), run(4)}, 120);
    ASSERT_EQ(cb.count(), 4u);
    EXPECT_EQ(cb.parts()[0].pen, 9);
    EXPECT_EQ(cb.parts()[1].pen, 9);
    EXPECT_EQ(cb.parts()[2].pen, 0);
    EXPECT_EQ(cb.parts()[3].pen, 0);
}

// The tangent flag survives both the copying and the moving overload. Two runs of three points
// give a length of 2 + 2 = 4.
TEST(Combine, ListFlagTravelsWithThePoints) {
    DV_VectorSolutions flagged = run(3);
    flagged.setTangent(true);
    DV_Combine cb;
    cb.addPointList(flagged, 1);
    cb.addPointList(std::move(flagged), 1);
    ASSERT_EQ(cb.count(), 2u);
    for (const cb_part& p : cb.parts()) {
        EXPECT_TRUE(p.points.isTangent());
        EXPECT_EQ(p.points.size(), 3u);
    }
    EXPECT_TRUE(cb.pointLists()[1].isTangent());
    EXPECT_DOUBLE_EQ(cb.length(), 4.0);
}

// Setting the pen updates every existing part, and -1 is stored as 0.
TEST(Combine, SetPenIndexReachesEveryPart) {
    DV_Combine cb;
    cb.addPointLists({run(2), run(3)}, 4);
    cb.setPenIndex(5);
    EXPECT_EQ(cb.penIndex(), 5);
    for (const cb_part& p : cb.parts())
        EXPECT_EQ(p.pen, 5);
    cb.setPenIndex(-1);
    EXPECT_EQ(cb.penIndex(), 0);
    for (const cb_part& p : cb.parts())
        EXPECT_EQ(p.pen, 0);
}

// Clearing returns the box to the inverted 1e10 / -1e10 pair and the length to 0. computeBounds
// keeps that pair when there are no parts, and minimumPartStep with no parts gives 3.0.
TEST(Combine, ClearPartsResetsBoxAndLength) {
    DV_Combine cb;
    cb.addPointList(run(5), 1);
    cb.clearParts();
    EXPECT_EQ(cb.count(), 0u);
    EXPECT_EQ(cb.length(), 0.0);
    EXPECT_EQ(cb.getMin(), DV_Vector(1e10, 1e10, 0));
    EXPECT_EQ(cb.getMax(), DV_Vector(-1e10, -1e10, 0));
    cb.computeBounds();  // does not touch the box
    EXPECT_EQ(cb.getMin(), DV_Vector(1e10, 1e10, 0));
    EXPECT_TRUE(cb.pointLists().empty());
    EXPECT_DOUBLE_EQ(cb.minimumPartStep(), 3.0);
}

// pointLists returns one list per part, including the tiny arc's empty list, so its indexes match
// parts().
TEST(Combine, PointListsCopyEveryPartIncludingEmptyOnes) {
    DV_Combine cb;
    DV_Arc tiny(nullptr, DV_ArcData({0, 0}, 1e-7, 0, 1, false));
    cb.addPointList(run(3), 1);
    cb.addEntity(&tiny, false);
    const auto lists = cb.pointLists();
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].size(), 3u);
    EXPECT_TRUE(lists[1].empty());
}

struct StepCase {
    const char* name;
    // Step in length units, speed in length per second, and the aligned step expected.
    double step, speed, expected;
};

class CombineAlignStep : public ::testing::TestWithParam<StepCase> {};

// Whatever the input, the result must be positive.
TEST_P(CombineAlignStep, WholeTicksOrTheFallback) {
    const StepCase& c = GetParam();
    const double s = DV_Combine::alignStepToTicks(c.step, c.speed);
    EXPECT_NEAR(s, c.expected, 1e-12);
    EXPECT_GT(s, 0.0);
}

// The time per step, step / speed, is rounded up to whole 10 us ticks and turned back into a
// length. Non-positive or NaN steps, and zero or infinite speeds, fall back to 0.05.
INSTANTIATE_TEST_SUITE_P(
    Table, CombineAlignStep,
    ::testing::Values(StepCase{"exactTick", 0.01, 1000, 0.01},       // 10 us
                      StepCase{"roundsUp", 0.015, 1000, 0.02},       // 15 us -> 20 us
                      StepCase{"belowOneTick", 0.005, 1000, 0.01},   // 5 us -> 10 us
                      StepCase{"zeroStep", 0.0, 1000, 0.05},
                      StepCase{"negativeStep", -0.1, 1000, 0.05},
                      StepCase{"zeroSpeed", 0.01, 0.0, 0.05},
                      StepCase{"nanStep", std::nan(""), 1000, 0.05},
                      StepCase{"infiniteSpeed", 0.01, INFINITY, 0.05}),
    [](const ::testing::TestParamInfo<StepCase>& i) { return std::string(i.param.name); });

// Without a document the fallback 0.05 is returned. In the document, pen 0 has step 0.03, pen 2
// has step 0.015, and every other pen has unreadable text. Pen 2 at speed 1000 aligns to 0.02,
// while 0.03 is already three whole ticks.
TEST(Combine, PenStepComesFromTheDocumentPens) {
    DV_Combine loose;
    EXPECT_DOUBLE_EQ(loose.penStep(3), 0.05);

    PenDocument doc;
    DV_PenParamsList pens;
    for (int i = 0; i < 100; ++i) {
        DV_LaserParams p;
        p.mark_speed = "1000";
        p.mark_step = i == 2 ? "0.015" : (i == 0 ? "0.03" : "bad");
        pens.append(p);
    }
    doc.setLaserParams(pens);
    auto* cb = new DV_Combine(&doc);
    doc.addEntity(cb);
    EXPECT_NEAR(cb->penStep(2), 0.02, 1e-12);
    EXPECT_NEAR(cb->penStep(-4), 0.03, 1e-12);  // a negative pen reads pen 0
    EXPECT_NEAR(cb->penStep(5), 0.05, 1e-12);   // unreadable parameters: the fallback

    // A speed or step of 0 takes the pen's default instead of the bare fallback.
    DV_PenParamsList zeros = pens;
    zeros[3].mark_speed = "0";
    zeros[3].mark_step = "0.015";
    zeros[4].mark_speed = "1000";
    zeros[4].mark_step = "0";
    doc.setLaserParams(zeros);
    // The default pens supply the speed for pen 3 and the step for pen 4, and the result is
    // aligned with them.
    const DV_LaserParams def = DV_Document::defaultPenParams().at(3);
    EXPECT_NEAR(cb->penStep(3), DV_Combine::alignStepToTicks(0.015, def.mark_speed.toDouble()), 1e-12);
    EXPECT_NEAR(cb->penStep(4), DV_Combine::alignStepToTicks(def.mark_step.toDouble(), 1000), 1e-12);
    EXPECT_NE(cb->penStep(3), DV_Combine::pointListStep);
    doc.setLaserParams(pens);

    // Parts in pens 2 and 0 step at 0.02 and 0.03, so the smallest part step is 0.02.
    cb->addPointList(run(2), 2);
    cb->addPointList(run(2), 0);
    EXPECT_NEAR(cb->minimumPartStep(), 0.02, 1e-12);

    // With the pen step a line is sampled at its pen's aligned step.
    DV_Line line(DV_Vector(0, 0), DV_Vector(1, 0));
    line.setPenIndex(2);
    cb->addEntity(&line, true);
    EXPECT_EQ(cb->parts().back().pen, 2);
}

// ---------------------------------------------------------------- images and hatches

// What an image of w x h pixels of one grey value adds under a mark method.
struct ImageCase {
    const char* name;
    int w, h, value;
    // As the cases name them: 0 single point, 1 halftone, 2 binarisation, 3 dynamic power.
    int markMethod;
    std::vector<int> kinds;   // kind of every part, in order
    std::vector<int> sizes;   // points of every part
};

class CombineImage : public ::testing::TestWithParam<ImageCase> {};

TEST_P(CombineImage, TracedDotsFollowTheMarkMethod) {
    const ImageCase& c = GetParam();
    DV_Image image(nullptr, DV_ImageData(1, DV_Vector(0, 0), DV_Vector(1, 0), DV_Vector(0, 1),
                                         DV_Vector(c.w, c.h), QString(), 50, 50, 0));
    image.getData().markMethod = c.markMethod;
    // A picture of one grey value (0 black, 255 white) is set only when w > 0; otherwise the image
    // has no source picture.
    if (c.w > 0) {
        QImage picture(c.w, c.h, QImage::Format_Grayscale8);
        picture.fill(c.value);
        image.setSourceImage(new QImage(picture));
    }
    image.setPenIndex(8);
    DV_Combine cb;
    cb.DV_Entity::setPenIndex(4);
    cb.addEntity(&image, false);
    ASSERT_EQ(cb.parts().size(), c.kinds.size());
    for (std::size_t i = 0; i < c.kinds.size(); ++i) {
        EXPECT_EQ(cb.parts()[i].kind, c.kinds[i]) << i;
        EXPECT_EQ(cb.parts()[i].points.size(), std::size_t(c.sizes[i])) << i;
        EXPECT_EQ(cb.parts()[i].pen, 4) << i;  // the combined entity's pen, not the image's
    }
}

// Halftone traces become kind-11 parts, and the point-by-point methods fill one kind-28 part. A
// white halftone adds nothing. Single point keeps one dot per pixel, 9 for 3 x 3, even on white,
// and keeps an empty kind-28 part when there is no picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, CombineImage,
    ::testing::Values(
        // halftone: the black rows are one traced path, a part of its own
        ImageCase{"halftoneBlack", 3, 3, 0, 1, {11}, {6}},
        // nothing traced: nothing added
        ImageCase{"halftoneWhite", 4, 4, 255, 1, {}, {}},
        // single point: every dot into one image part, after the trace
        ImageCase{"singlePointEveryPixel", 3, 3, 255, 0, {28}, {9}},
        // point-by-point methods keep their part even when the trace gives nothing
        ImageCase{"singlePointNoPicture", 0, 0, 0, 0, {28}, {0}},
        ImageCase{"dynamicPowerEveryPixel", 3, 3, 0, 3, {28}, {9}},
        // binarisation: a lone dot waits in the image part
        ImageCase{"binarizedSinglePixel", 1, 1, 0, 2, {28}, {1}}),
    [](const ::testing::TestParamInfo<ImageCase>& info) { return std::string(info.param.name); });

TEST(Combine, ImageLikeEntityOfAnotherClassAddsNothing) {
    // The image type number alone adds nothing without the image class.
    TestSeg notAnImage(nullptr, {0, 0}, {1, 1}, DV2::EntityImage);
    DV_Combine cb;
    cb.addEntity(&notAnImage, false);
    EXPECT_EQ(cb.count(), 0u);
}

TEST(Combine, HatchGathersItsMarkingEntities) {
    DV_HatchData set;
    set.enable = true;
    set.enableContour = true;
    set.contourFirst = false;
    // One hatch set: its contour is a child segment, and its fill result already holds two point
    // lists in pen 6.
    DV_Hatch hatch(nullptr, {set});
    hatch.addEntity(new TestSeg(&hatch, {0, 0}, {1, 0}));  // contour
    hatch.hatchSets()[0].result.addPointLists({run(2, 1), run(2, 2)}, 6);
    struct Case {
        const char* name;
        bool contourFirst;
        int fillPen;         // pen of the first fill line's part
        std::size_t contour; // index of the contour's part
    } cases[] = {
        {"fill_then_contour", false, 0, 2},
        {"contour_then_fill", true, 1, 0},
    };
    // When contourFirst is false the order is fill, fill, contour; when true it is contour, fill,
    // fill. fillPen is used as the index of the first fill part and contour as the index of the
    // contour's part.
    for (const Case& c : cases) {
        hatch.hatchSets()[0].contourFirst = c.contourFirst;
        DV_Combine cb;
        cb.addEntity(&hatch, false);
        ASSERT_EQ(cb.count(), 3u) << c.name;
        EXPECT_EQ(cb.parts()[std::size_t(c.fillPen)].pen, 6) << c.name;
        EXPECT_EQ(cb.parts()[c.contour].points[0], DV_Vector(0, 0)) << c.name;
    }

    // A class that only answers the hatch's type number gives its children.
    TestGroup fake(nullptr, DV2::EntityHatch);
    fake.addEntity(new TestSeg(&fake, {0, 0}, {1, 0}));
    DV_Combine plain;
    plain.addEntity(&fake, false);
    EXPECT_EQ(plain.count(), 1u);
}

// ---------------------------------------------------------------- queries

TEST(Combine, DistanceIsToThePointsThemselves) {
    // With no parts the distance is 1e10, and with only empty parts it is 100000. Otherwise it is
    // measured to the nearest stored point, not the segment: (5, 1) is sqrt 26 from both (0, 0)
    // and (10, 0), though only 1 from the segment between them.
    DV_Combine none;
    EXPECT_DOUBLE_EQ(none.getDistanceToPoint({1, 1}), 1e10);
    DV_Combine empties;
    DV_Arc tiny(nullptr, DV_ArcData({0, 0}, 1e-7, 0, 1, false));
    empties.addEntity(&tiny, false);
    EXPECT_DOUBLE_EQ(empties.getDistanceToPoint({1, 1}), 100000.0);

    DV_Combine cb;
    cb.addPointList(pts({{0, 0}, {10, 0}}), 0);
    DV_Entity* hit = nullptr;
    EXPECT_DOUBLE_EQ(cb.getDistanceToPoint({5, 1}, &hit), std::sqrt(26.0));
    EXPECT_EQ(hit, &cb);
}

TEST(Combine, SnapPointsUseTheBoundingRectangle) {
    // Snaps come from the box (0, 0)-(10, 4). The centre snap from (10, 3) gives (10, 2) at
    // distance 1, and the middle snap from (4.9, 0.5) gives (5, 0). Endpoint snaps return the box
    // corner nearest the query. The nearest point from (5, 7) is (5, 4) on the top edge, at
    // distance 3.
    DV_Combine cb;
    cb.addPointList(pts({{0, 0}, {10, 4}}), 0);
    double d = 0;
    EXPECT_EQ(cb.closestCenter({10, 3}, &d), DV_Vector(10, 2));
    EXPECT_DOUBLE_EQ(d, 1.0);
    EXPECT_EQ(cb.getNearestMiddle({4.9, 0.5}), DV_Vector(5, 0));
    EXPECT_EQ(cb.closestEndpoint({9, 5}), DV_Vector(10, 4));
    EXPECT_EQ(cb.closestEndpoint({-1, 5}), DV_Vector(0, 4));
    DV_Entity* hit = nullptr;
    EXPECT_EQ(cb.getNearestPointOnEntity({5, 7}, true, &d, &hit), DV_Vector(5, 4));
    EXPECT_DOUBLE_EQ(d, 3.0);
    EXPECT_EQ(hit, &cb);
}

// ---------------------------------------------------------------- transformations

// An arc, an ellipse, a circle and an image dot with a marking value in z.
std::unique_ptr<DV_Combine> sample() {
    // The parts are, in order, the quarter arc, the full ellipse, the full circle and a hand-made
    // image part holding the dot (2, 1, 150).
    auto cb = std::make_unique<DV_Combine>();
    DV_Arc arc(nullptr, DV_ArcData({1, 2}, 3, 0, kPi / 2, false));
    DV_Ellipse ell(nullptr, DV_EllipseData({5, 5}, {1, 0}, 0.5, 0, 2 * kPi, false));
    DV_Circle circle(nullptr, DV_CircleData({-3, 0}, 1));
    cb->addEntity(&arc, false);
    cb->addEntity(&ell, false);
    cb->addEntity(&circle, false);
    cb_part dot(0, DV2::EntityImage);
    cb->appendToPart(dot, pts({{2, 1, 150}}));
    cb->parts().push_back(dot);
    return cb;
}

void expectBoxIsPointBox(const DV_Combine& cb) {
    // Starts from the inverted box so the first point sets both corners; only x and y are
    // compared.
    DV_Vector lo(1e10, 1e10, 0), hi(-1e10, -1e10, 0);
    for (const cb_part& p : cb.parts())
        pointsBoundingBox(p.points.getVector(), lo, hi);
    EXPECT_NEAR(cb.getMin().x, lo.x, 1e-9);
    EXPECT_NEAR(cb.getMin().y, lo.y, 1e-9);
    EXPECT_NEAR(cb.getMax().x, hi.x, 1e-9);
    EXPECT_NEAR(cb.getMax().y, hi.y, 1e-9);
}

struct NoOpCase {
    const char* name;
    std::function<void(DV_Combine&)> op;
};

class CombineNoOp : public ::testing::TestWithParam<NoOpCase> {};

// Each operation is below a tolerance or degenerate, so the points, box, length and arc record
// must stay as they were.
TEST_P(CombineNoOp, TinyTransformationsChangeNothing) {
    auto cb = sample();
    const auto before = cb->pointLists();
    const DV_Vector lo = cb->getMin(), hi = cb->getMax();
    const double len = cb->length();
    GetParam().op(*cb);
    const auto after = cb->pointLists();
    for (std::size_t i = 0; i < before.size(); ++i)
        for (std::size_t j = 0; j < before[i].size(); ++j) {
            EXPECT_DOUBLE_EQ(after[i][j].x, before[i][j].x);
            EXPECT_DOUBLE_EQ(after[i][j].y, before[i][j].y);
        }
    EXPECT_EQ(cb->getMin(), lo);
    EXPECT_EQ(cb->getMax(), hi);
    EXPECT_EQ(cb->length(), len);
    EXPECT_EQ(cb->parts()[0].arc()->center, DV_Vector(1, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CombineNoOp,
    ::testing::Values(NoOpCase{"moveBelowPointTolerance", [](DV_Combine& c) { c.move({0.000001, 0}); }},
                      NoOpCase{"rotateBelowLengthTolerance", [](DV_Combine& c) { c.rotate({3, 3}, 1e-11); }},
                      NoOpCase{"scaleByOne", [](DV_Combine& c) { c.scale({3, 3}, {1, 1}); }},
                      NoOpCase{"mirrorDegenerateAxis", [](DV_Combine& c) { c.mirror({1, 1}, {1, 1}); }}),
    [](const ::testing::TestParamInfo<NoOpCase>& i) { return std::string(i.param.name); });

// Moving by (5, 0) shifts the arc centre from (1, 2) to (6, 2), the ellipse from (5, 5) to (10, 5)
// and the circle from (-3, 0) to (2, 0); the box shifts the same way.
TEST(CombineTransform, MoveShiftsPointsRecordsAndBox) {
    auto cb = sample();
    const DV_Vector lo = cb->getMin(), hi = cb->getMax();
    const DV_Vector p0 = cb->parts()[0].points[0];
    cb->move({5, 0});
    EXPECT_EQ(cb->parts()[0].points[0], p0 + DV_Vector(5, 0));
    EXPECT_EQ(cb->parts()[0].arc()->center, DV_Vector(6, 2));
    EXPECT_EQ(cb->parts()[1].ellipse()->center, DV_Vector(10, 5));
    EXPECT_EQ(cb->parts()[2].circle()->center, DV_Vector(2, 0));
    EXPECT_EQ(cb->getMin(), lo + DV_Vector(5, 0));
    EXPECT_EQ(cb->getMax(), hi + DV_Vector(5, 0));
}

TEST(CombineTransform, RotateTurnsArcAnglesAndEllipseAxis) {
    auto cb = sample();
    // A quarter turn about the origin sends (x, y) to (-y, x). The arc centre (1, 2) becomes (-2,
    // 1), its angles grow by pi / 2, and the ellipse axis (1, 0) becomes (0, 1).
    cb->rotate({0, 0}, kPi / 2);
    const cb_arc* a = cb->parts()[0].arc();
    EXPECT_EQ(a->center, DV_Vector(-2, 1));
    EXPECT_NEAR(a->startAngle, kPi / 2, 1e-12);
    EXPECT_NEAR(a->endAngle, kPi, 1e-12);
    const cb_ell* e = cb->parts()[1].ellipse();
    EXPECT_EQ(e->majorP, DV_Vector(0, 1));
    EXPECT_EQ(e->center, DV_Vector(-5, 5));
    // The arc's first sampled point was (4, 2): it follows the record.
    EXPECT_EQ(cb->parts()[0].points[0], DV_Vector(-2, 4));
    expectBoxIsPointBox(*cb);
}

TEST(CombineTransform, ScaleDoublesPointsRadiiAndLength) {
    auto cb = sample();
    const double len = cb->length();
    const DV_Vector lo = cb->getMin(), hi = cb->getMax();
    // Doubling about the origin doubles the arc's radius and centre, the circle's radius and the
    // ellipse's axis vector.
    cb->scale({0, 0}, {2, 2});
    EXPECT_DOUBLE_EQ(cb->parts()[0].arc()->radius, 6);
    EXPECT_EQ(cb->parts()[0].arc()->center, DV_Vector(2, 4));
    EXPECT_DOUBLE_EQ(cb->parts()[2].circle()->radius, 2);
    EXPECT_EQ(cb->parts()[1].ellipse()->majorP, DV_Vector(2, 0));
    // The single dot counts 0.05 before and after.
    EXPECT_NEAR(cb->length(), (len - 0.05) * 2 + 0.05, 1e-9);
    EXPECT_NEAR(cb->getMin().x, lo.x * 2, 1e-9);
    EXPECT_NEAR(cb->getMin().y, lo.y * 2, 1e-9);
    EXPECT_NEAR(cb->getMax().x, hi.x * 2, 1e-9);
    EXPECT_NEAR(cb->getMax().y, hi.y * 2, 1e-9);
}

TEST(CombineTransform, NegativeScaleKeepsTheBoxOrdered) {
    auto cb = sample();
    // Flipping x would swap the box corners. They must come out ordered and equal to the box of
    // the points.
    cb->scale({0, 0}, {-1, 1});
    EXPECT_LT(cb->getMin().x, cb->getMax().x);
    expectBoxIsPointBox(*cb);
}

TEST(CombineTransform, MirrorReversesArcRecords) {
    DV_Combine cb;
    DV_Arc arc(nullptr, DV_ArcData({1, 2}, 3, 0, kPi / 2, false));
    cb.addEntity(&arc, false);
    // Mirroring in the y axis maps angle t to pi - t. Start 0 and end pi / 2 become pi and pi / 2,
    // the arc is marked reversed, and the centre (1, 2) becomes (-1, 2).
    cb.mirror({0, 0}, {0, 1});
    const cb_arc* a = cb.parts()[0].arc();
    EXPECT_TRUE(a->reversed);
    EXPECT_NEAR(a->startAngle, kPi, 1e-12);
    EXPECT_NEAR(a->endAngle, kPi / 2, 1e-12);
    EXPECT_EQ(a->center, DV_Vector(-1, 2));
    expectBoxIsPointBox(cb);
    // Exploding gives the mirrored arc: same start point as the mirrored points.
    std::unique_ptr<DV_Entity> back(cb.partsToEntity({0}));
    EXPECT_EQ(back->startPoint(), cb.parts()[0].points[0]);
}

TEST(CombineTransform, MirrorReflectsTheEllipseAxisAsADirection) {
    auto cb = sample();
    cb->mirror({0, 0}, {1, 1});  // the diagonal swaps x and y
    const cb_ell* e = cb->parts()[1].ellipse();
    EXPECT_EQ(e->center, DV_Vector(5, 5));
    // The major axis is a direction, so it swaps to (0, 1) without the centre being added to it.
    EXPECT_EQ(e->majorP, DV_Vector(0, 1));
    expectBoxIsPointBox(*cb);
}

TEST(CombineTransform, GeneralMapChangesPointsAndBoxOnly) {
    auto cb = sample();
    const double len = cb->length();
    // Only points and box change. The dot (2, 1, 150) becomes (2 * 2 + 1, 3 * 1 + 1) = (5, 4) and
    // keeps z 150, while the length and records stay as they were.
    const double m[4] = {2, 0, 0, 3};
    const double o[2] = {1, 1};
    cb->transform(m, o);
    EXPECT_EQ(cb->parts()[3].points[0], DV_Vector(5, 4, 150));
    EXPECT_EQ(cb->length(), len);
    EXPECT_EQ(cb->parts()[0].arc()->center, DV_Vector(1, 2));
    expectBoxIsPointBox(*cb);
}

struct FollowCase {
    const char* name;
    std::function<void(DV_Entity&)> op;
};

class CombineRecordsFollowEntities : public ::testing::TestWithParam<FollowCase> {};

// The same operation is applied to the combined entity and to the originals. The circle and
// multi-arc rebuilt from the parts must match the transformed originals in centre, radius, angles,
// sweep, direction and reversal.
TEST_P(CombineRecordsFollowEntities, ExplodeEqualsTransformingTheEntity) {
    DV_Circle circle(nullptr, DV_CircleData({1, 2}, 3, 30, 120, 0));
    DV_MultiArcData md = DV_MultiArcData::toolDefaults({-2, 1}, 2);
    md.startAngle = 20;
    md.endAngle = 200;
    DV_MultiArc multi(nullptr, md);
    DV_Combine cb;
    cb.addEntity(&circle, false);
    cb.addEntity(&multi, false);
    GetParam().op(cb);
    GetParam().op(circle);
    GetParam().op(multi);
    std::unique_ptr<DV_Entity> c(cb.partsToEntity({0}));
    std::unique_ptr<DV_Entity> m(cb.partsToEntity({1}));
    const DV_CircleData& cd = static_cast<DV_Circle*>(c.get())->getData();
    EXPECT_EQ(cd.center, circle.getData().center);
    EXPECT_NEAR(cd.radius, circle.getData().radius, 1e-9);
    EXPECT_NEAR(cd.startAngle, circle.getData().startAngle, 1e-9);
    EXPECT_NEAR(cd.sweepAngle, circle.getData().sweepAngle, 1e-9);
    EXPECT_EQ(cd.direction, circle.getData().direction);
    const DV_MultiArcData& mdOut = static_cast<DV_MultiArc*>(m.get())->getData();
    EXPECT_EQ(mdOut.center, multi.getData().center);
    EXPECT_NEAR(mdOut.radius, multi.getData().radius, 1e-9);
    EXPECT_NEAR(mdOut.startAngle, multi.getData().startAngle, 1e-9);
    EXPECT_NEAR(mdOut.endAngle, multi.getData().endAngle, 1e-9);
    EXPECT_EQ(mdOut.reversed, multi.getData().reversed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CombineRecordsFollowEntities,
    ::testing::Values(FollowCase{"move", [](DV_Entity& e) { e.move({3, -1}); }},
                      FollowCase{"rotate", [](DV_Entity& e) { e.rotate({1, 1}, 0.7); }},
                      FollowCase{"scale", [](DV_Entity& e) { e.scale({0, 1}, {2, 2}); }},
                      FollowCase{"scaleFlip", [](DV_Entity& e) { e.scale({0, 0}, {-1, 1}); }},
                      FollowCase{"mirror", [](DV_Entity& e) { e.mirror({0, 0}, {1, 2}); }}),
    [](const ::testing::TestParamInfo<FollowCase>& i) { return std::string(i.param.name); });

struct ZCase {
    const char* name;
    std::function<void(DV_Combine&)> op;
};

class CombineKeepsDotValues : public ::testing::TestWithParam<ZCase> {};

// Every transform, shear included, must keep the dot's z value.
TEST_P(CombineKeepsDotValues, ImageDotValuesSurvive) {
    auto cb = sample();
    GetParam().op(*cb);
    EXPECT_DOUBLE_EQ(cb->parts()[3].points[0].z, 150);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CombineKeepsDotValues,
    ::testing::Values(ZCase{"rotate", [](DV_Combine& c) { c.rotate({1, 1}, 0.3); }},
                      ZCase{"mirror", [](DV_Combine& c) { c.mirror({0, 0}, {1, 3}); }},
                      ZCase{"scale", [](DV_Combine& c) { c.scale({1, 1}, {2, 3}); }},
                      ZCase{"shear", [](DV_Combine& c) { c.shear({0, 0}, 0.2, 0.1); }},
                      ZCase{"transform",
                            [](DV_Combine& c) {
                                const double m[4] = {0, -1, 1, 0}, o[2] = {2, 2};
                                c.transform(m, o);
                            }}),
    [](const ::testing::TestParamInfo<ZCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------- drawing

TEST(CombineDraw, SinglePointIsATinyCrossInItsPen) {
    // fillPenPaths returns 100 slots, one per pen. The lone point in pen 3 is drawn as two strokes
    // 0.2 long, one vertical and one horizontal, crossing at (2, 4) rather than at (2.4, 3.6).
    DV_Combine cb;
    cb.addPointList(pts({{2.4, 3.6}}), 3);
    const auto paths = cb.fillPenPaths(nullptr, nullptr);
    ASSERT_EQ(paths.size(), 100u);
    ASSERT_EQ(paths[3].size(), 2u);
    EXPECT_EQ(paths[3][0][0], DV_Vector(2, 3.9));
    EXPECT_EQ(paths[3][0][1], DV_Vector(2, 4.1));
    EXPECT_EQ(paths[3][1][0], DV_Vector(1.9, 4));
    EXPECT_EQ(paths[3][1][1], DV_Vector(2.1, 4));
}

TEST(CombineDraw, OnePathPerPenInPenOrder) {
    // Static so the local painter class can reach it without a capture; it is cleared first.
    static std::vector<std::pair<QColor, std::size_t>> drawn;
    drawn.clear();
    struct PenPathPainter : NullPainter {
        void drawPath(const QPainterPath& path) override {
            drawn.emplace_back(static_cast<const QColor&>(pen.getColor()), subpathsOf(path).size());
        }
    } recorder;
    DV_Combine cb;
    cb.addPointList(run(3), 12);
    cb.addPointList(run(2), 3);
    cb.addPointList(run(4), 12);
    double pattern = 0;
    // One path is drawn per pen, in pen order: pen 3 comes before pen 12 although it was added
    // between pen 12's lists. Pen 12's two lists become two subpaths of one path.
    cb.draw(&recorder, nullptr, pattern);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].first, DV_Entity::penColor(3));
    EXPECT_EQ(drawn[0].second, 1u);
    EXPECT_EQ(drawn[1].first, DV_Entity::penColor(12));
    EXPECT_EQ(drawn[1].second, 2u);
}

TEST(CombineDraw, MultiArcIsDrawnArcByArc) {
    DV_Combine cb;
    // A hand-made multi-arc part of 400 points with a four-arc record.
    cb_part part(1, DV2::EntityMultiArc);
    auto rec = std::make_unique<cb_multiArc>();
    rec->segmentCount = 4;
    part.geometry = std::move(rec);
    part.points = run(400);
    cb.parts().push_back(part);
    auto paths = cb.fillPenPaths(nullptr, nullptr);
    // The 400 points are split into four chains of 99 points, beginning at x = 0, 100, 200 and
    // 300.
    ASSERT_EQ(paths[1].size(), 4u);
    for (int g = 0; g < 4; ++g) {
        ASSERT_EQ(paths[1][g].size(), 99u);
        EXPECT_EQ(paths[1][g].front().x, g * 100);
    }
    // Joined to the centre, or too few points for the arc count: one chain.
    cb.parts()[0].multiArc()->radialLines = true;
    EXPECT_EQ(cb.fillPenPaths(nullptr, nullptr)[1].size(), 1u);
    cb.parts()[0].multiArc()->radialLines = false;
    cb.parts()[0].multiArc()->segmentCount = 0;
    paths = cb.fillPenPaths(nullptr, nullptr);
    ASSERT_EQ(paths[1].size(), 1u);
    EXPECT_EQ(paths[1][0].size(), 400u);
}

TEST(CombineDraw, HugeImagePartsGoToThePainterInBatches) {
    static std::vector<std::size_t> batches;
    batches.clear();
    struct PointPainter : NullPainter {
        void drawPoints(const QPointF*, int n) override { batches.push_back(std::size_t(n)); }
    } recorder;
    DV_Combine cb;
    cb_part part(0, DV2::EntityImage);
    // One point beyond bigImagePoints sends the dots straight to the painter in batches of 10000.
    // That is 401 calls, the last with the single leftover point, and the pen path stays empty.
    part.points.getVector().assign(DV_Combine::bigImagePoints + 1, DV_Vector(1, 1));
    cb.parts().push_back(std::move(part));
    const auto paths = cb.fillPenPaths(&recorder, nullptr);
    EXPECT_TRUE(paths[0].empty());
    ASSERT_EQ(batches.size(), 401u);
    EXPECT_EQ(batches.front(), 10000u);
    EXPECT_EQ(batches.back(), 1u);
}

TEST(CombineDraw, SmallImagePartsAreCrossesPerDot) {
    DV_Combine cb;
    cb_part part(2, DV2::EntityImage);
    part.points = run(5);
    cb.parts().push_back(part);
    // Five dots give five crosses of two strokes each.
    EXPECT_EQ(cb.fillPenPaths(nullptr, nullptr)[2].size(), 10u);
}

// ---------------------------------------------------------------- explode

TEST(CombineExplode, NoPartsIsRefused) {
    DV_Combine cb;
    QList<DV_Entity*> out{nullptr};
    // With no parts, explode fails and leaves the given list as it was.
    EXPECT_FALSE(cb.explode(out));
    EXPECT_EQ(out.size(), 1);
}

// Eight parts: six entities, a four-point list in pen 6 and an image part. Each part becomes one
// unparented entity, in order, keeping its pen and data. The image part gives a null slot, and the
// list becomes a three-segment polyline. The test deletes all results.
TEST(CombineExplode, UpToTenPartsGiveOneEntityEachInOrder) {
    DV_Combine cb;
    DV_Line line(DV_Vector(0, 0), DV_Vector(1, 0));
    line.setPenIndex(4);
    DV_Arc arc(nullptr, DV_ArcData({1, 2}, 3, 0, kPi, false));
    arc.setPenIndex(5);
    DV_Circle circle(nullptr, DV_CircleData({0, 0}, 2, 30, 90, 1));
    DV_Ellipse ell(nullptr, DV_EllipseData({0, 0}, {2, 0}, 0.5, 0, kPi, true));
    DV_MultiArcData md = DV_MultiArcData::toolDefaults({1, 1}, 4);
    md.segmentCount = 3;
    DV_MultiArc ma(nullptr, md);
    DV_Point point(nullptr, DV_PointData({7, 7}));
    for (DV_Entity* e : std::vector<DV_Entity*>{&line, &arc, &circle, &ell, &ma, &point})
        cb.addEntity(e, false);
    cb.addPointList(run(4), 6);
    cb_part dots(0, DV2::EntityImage);
    dots.points = run(3);
    cb.parts().push_back(dots);

    QList<DV_Entity*> out;
    ASSERT_TRUE(cb.explode(out));
    ASSERT_EQ(out.size(), 8);
    const DV2::EntityType types[7] = {DV2::EntityLine,     DV2::EntityArc,      DV2::EntityCircle,
                                      DV2::EntityEllipse,  DV2::EntityMultiArc, DV2::EntityPoint,
                                      DV2::EntityPolyline};
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(out[i], nullptr) << i;
        EXPECT_EQ(out[i]->entityType(), types[i]) << i;
        EXPECT_EQ(out[i]->getParent(), nullptr);
    }
    EXPECT_EQ(out[7], nullptr);  // image dots have no entity
    EXPECT_EQ(out[0]->penIndex(), 4);
    EXPECT_EQ(out[1]->penIndex(), 5);
    EXPECT_EQ(out[6]->penIndex(), 6);
    const DV_ArcData& ad = static_cast<DV_Arc*>(out[1])->getData();
    EXPECT_EQ(ad.center, DV_Vector(1, 2));
    EXPECT_DOUBLE_EQ(ad.radius, 3);
    EXPECT_DOUBLE_EQ(ad.startAngle, 0);
    EXPECT_DOUBLE_EQ(ad.endAngle, kPi);
    const DV_CircleData& cd = static_cast<DV_Circle*>(out[2])->getData();
    EXPECT_DOUBLE_EQ(cd.startAngle, 30);
    EXPECT_DOUBLE_EQ(cd.sweepAngle, 90);
    EXPECT_EQ(cd.direction, 1);
    EXPECT_TRUE(static_cast<DV_Ellipse*>(out[3])->isReversed());
    EXPECT_EQ(static_cast<DV_MultiArc*>(out[4])->getSegmentCount(), 3);
    EXPECT_EQ(out[6]->count(), 3u);  // straight segments through four points
    for (DV_Entity* e : out)
        delete e;
}

TEST(CombineExplode, ManyPartsAreGroupedIntoAtMostTen) {
    DV_Combine cb;
    // Thirty two-point parts in three columns, near x = 0, 100 and 200, with z 5 and pens 0 to 6.
    for (int i = 0; i < 30; ++i)
        cb.addPointList(pts({{double(i % 3) * 100, double(i), 5}, {double(i % 3) * 100 + 1, double(i), 5}}), i % 7);
    cb.DV_Entity::setPenIndex(2);
    QList<DV_Entity*> out;
    ASSERT_TRUE(cb.explode(out));
    // Thirty parts are grouped into at most ten entities. A combined group takes the source's pen
    // 2 and a box with z 0. Its length must equal the sum of part path lengths, each at least
    // 0.05. Any other output must be a line and counts as one part. All thirty parts must be
    // accounted for.
    EXPECT_LE(out.size(), 10);
    EXPECT_GE(out.size(), 1);
    std::size_t partsSeen = 0;
    for (DV_Entity* e : out) {
        ASSERT_NE(e, nullptr);
        if (auto* g = dynamic_cast<DV_Combine*>(e)) {
            partsSeen += g->count();
            EXPECT_EQ(g->getMin().z, 0.0);
            EXPECT_EQ(g->getMax().z, 0.0);
            EXPECT_EQ(g->penIndex(), 2);
            double sum = 0;
            for (const cb_part& p : g->parts())
                sum += pointsPathLength(p.points.getVector(), 0.05);
            EXPECT_NEAR(g->length(), sum, 1e-9);
        } else {
            EXPECT_EQ(e->entityType(), DV2::EntityLine);
            ++partsSeen;
        }
        delete e;
    }
    EXPECT_EQ(partsSeen, 30u);
}

struct ChunkCase {
    const char* name;
    int points;
    int pieces;
    int firstSize;
    int firstKind;
    int lastSize;
};

class CombineImageExplode : public ::testing::TestWithParam<ChunkCase> {};

// A lone image part is cut into pieces of n / 29 points by integer division. 100 points give 3 per
// piece: 33 full pieces and one of 1, 34 in all. 300 points give 10 per piece and 30 pieces. Below
// 29 points the part stays whole. Every piece keeps pen 7, and its kind follows its size: 6 for
// one point, 7 for two, 11 for more.
TEST_P(CombineImageExplode, LoneImagePartIsCutIntoTwentyNinths) {
    const ChunkCase& c = GetParam();
    DV_Combine cb;
    cb_part dots(7, DV2::EntityImage);
    dots.points = run(c.points);
    cb.parts().push_back(dots);
    QList<DV_Entity*> out;
    ASSERT_TRUE(cb.explode(out));
    ASSERT_EQ(out.size(), c.pieces);
    auto* first = dynamic_cast<DV_Combine*>(out.front());
    auto* last = dynamic_cast<DV_Combine*>(out.back());
    ASSERT_TRUE(first && last);
    EXPECT_EQ(int(first->parts()[0].points.size()), c.firstSize);
    EXPECT_EQ(first->parts()[0].kind, c.firstKind);
    EXPECT_EQ(first->parts()[0].pen, 7);
    EXPECT_EQ(int(last->parts()[0].points.size()), c.lastSize);
    int total = 0;
    for (DV_Entity* e : out) {
        total += int(static_cast<DV_Combine*>(e)->parts()[0].points.size());
        delete e;
    }
    EXPECT_EQ(total, c.points);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CombineImageExplode,
    ::testing::Values(ChunkCase{"p290", 290, 29, 10, 11, 10}, ChunkCase{"p300", 300, 30, 10, 11, 10},
                      ChunkCase{"p58", 58, 29, 2, 7, 2}, ChunkCase{"p100", 100, 34, 3, 11, 1},
                      ChunkCase{"fewerThan29StayTogether", 10, 1, 10, 11, 10},
                      ChunkCase{"single", 1, 1, 1, 6, 1}),
    [](const ::testing::TestParamInfo<ChunkCase>& i) { return std::string(i.param.name); });

// partsToEntity returns null for an empty index list, a point part without points, a line part
// with one point, an arc part without a record, and an index past the end.
TEST(CombineExplode, PartsToEntityRefusesWhatHasNoEntity) {
    DV_Combine cb;
    cb.parts().emplace_back(1, DV2::EntityPoint);  // no points
    cb.parts().emplace_back(1, DV2::EntityLine);
    cb.parts().back().points = pts({{1, 1}});
    cb.parts().emplace_back(1, DV2::EntityArc);     // no record
    EXPECT_EQ(cb.partsToEntity({}), nullptr);
    EXPECT_EQ(cb.partsToEntity({0}), nullptr);
    EXPECT_EQ(cb.partsToEntity({1}), nullptr);
    EXPECT_EQ(cb.partsToEntity({2}), nullptr);
    EXPECT_EQ(cb.partsToEntity({99}), nullptr);
}

TEST(CombineExplode, ToContainerOneEntityPerPartOptionallyFlattened) {
    DV_Combine cb;
    DV_Circle circle(nullptr, DV_CircleData({0, 0}, 2));
    circle.setPenIndex(3);
    cb.addEntity(&circle, false);
    cb.addPointList(pts({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 8);
    cb_part dots(0, DV2::EntityImage);
    dots.points = run(2);
    cb.parts().push_back(dots);

    // Without flattening there is one entity per part: the circle and the four-point polyline in
    // pen 8. The image part adds none.
    auto plain = cb.toContainer(false);
    ASSERT_EQ(plain->count(), 2u);
    EXPECT_EQ(plain->entityAt(0)->entityType(), DV2::EntityCircle);
    EXPECT_EQ(plain->entityAt(1)->entityType(), DV2::EntityPolyline);
    EXPECT_EQ(plain->entityAt(1)->penIndex(), 8);

    // Flattening splits the polyline into its three lines, each in pen 8 and parented to the new
    // container.
    auto flat = cb.toContainer(true);
    ASSERT_EQ(flat->count(), 4u);
    EXPECT_EQ(flat->entityAt(0)->penIndex(), 3);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(flat->entityAt(i)->entityType(), DV2::EntityLine);
        EXPECT_EQ(flat->entityAt(i)->penIndex(), 8);
        EXPECT_EQ(flat->entityAt(i)->getParent(), flat.get());
    }
    // An empty combined entity gives an empty container.
    EXPECT_EQ(DV_Combine().toContainer(false)->count(), 0u);
}

TEST(ClusterPoints, EqualPointsFallIntoTheFirstNearestCentre) {
    std::mt19937 rng(42);
    const std::vector<DV_Vector> same(11, DV_Vector(3, 4));
    // With eleven identical points, list 0 gets all of them and the other nine lists stay empty.
    const auto lists = clusterPoints(same, 10, rng);
    ASSERT_EQ(lists.size(), 10u);
    EXPECT_EQ(lists[0].size(), 11u);
    for (std::size_t i = 1; i < lists.size(); ++i)
        EXPECT_TRUE(lists[i].empty());
}

TEST(ClusterPoints, SeparatesDistantGroupsAndCoversEveryIndex) {
    std::vector<DV_Vector> points;
    // Even indexes sit near x = 0 and odd ones near x = 1000.
    for (int i = 0; i < 20; ++i)
        points.push_back(DV_Vector(i % 2 ? 1000.0 + i * 0.01 : i * 0.01, 0));
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        std::mt19937 rng(seed);
        // For five seeds, every index must appear exactly once and no list may mix near and far
        // points.
        const auto lists = clusterPoints(points, 2, rng);
        ASSERT_EQ(lists.size(), 2u);
        std::vector<int> seen(points.size(), 0);
        for (const auto& l : lists)
            for (int i : l)
                ++seen[std::size_t(i)];
        for (int s : seen)
            EXPECT_EQ(s, 1);
        // No list mixes near and far points.
        for (const auto& l : lists)
            for (int i : l)
                EXPECT_EQ(i % 2, l.front() % 2) << "seed " << seed;
    }
    // k = 0 gives no lists; an empty point set with k = 3 still gives three lists.
    EXPECT_TRUE(clusterPoints(points, 0).empty());
    EXPECT_EQ(clusterPoints({}, 3).size(), 3u);
}

}  // namespace
