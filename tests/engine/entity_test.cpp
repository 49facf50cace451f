/*
 * Checks the base entity behaviour that every drawing entity shares, using the fixture's TestSeg
 * and TestGroup as concrete entities. It covers pens and their colours, ids, selection, locking,
 * undo, bounds and box handles, window tests, cloning, variables, finding the drawing up the
 * parent chain, type groups, the diagnostic dump and the guards on sampling. BareAtomic overrides
 * the geometry methods with empty bodies, so the defaults left in DV_AtomicEntity can be observed.
 * The last tests cover how DV_Modification finds its drawing and document, and the defaults of
 * DV_PasteData. Parameterised suites take one table row per test through GetParam, and a lambda
 * turns the row's name into the test name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_modification.h"
#include "tests/engine/draw_fakes.h"
#include "tests/engine/entity_fixture.h"

namespace {

// O is the origin, used throughout as a start point and as the centre of rotation and mirroring.
const DV_Vector O(0, 0);

// One row of the pen-index table: in is passed to setPenIndex and stored is what penIndex must
// then report; name becomes the test's suffix.
struct PenCase {
    const char* name;
    int in;
    int stored;
};

class PenIndexTest : public ::testing::TestWithParam<PenCase> {};

// Values 0 to 99 are kept as given, while 100, negatives and 300 all read back as 0, so an
// out-of-range pen falls back to pen 0 rather than being clamped to 99.
TEST_P(PenIndexTest, StoresOnlyPensZeroTo99) {
    TestSeg s(nullptr, O, DV_Vector(1, 0));
    s.setPenIndex(GetParam().in);
    EXPECT_EQ(s.penIndex(), GetParam().stored);
}

// The last lambda turns each row's name into the test suffix, so a failure reads as
// Entity/PenIndexTest.StoresOnlyPensZeroTo99/penCount.
INSTANTIATE_TEST_SUITE_P(Entity, PenIndexTest,
                         ::testing::Values(PenCase{"zero", 0, 0}, PenCase{"seven", 7, 7},
                                           PenCase{"last", 99, 99}, PenCase{"penCount", 100, 0},
                                           PenCase{"negative", -5, 0}, PenCase{"wide", 300, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

// The child reads pen 7 from its parent at construction. The orphan has no parent and gets pen 0,
// starts visible and unselected, and its entity id equals its own id.
TEST(Entity, NewEntityTakesParentLaserPenElseDefault) {
    TestGroup g;
    g.setPenIndex(7);
    TestSeg child(&g, O, DV_Vector(1, 0));
    TestSeg orphan(nullptr, O, DV_Vector(1, 0));
    EXPECT_EQ(child.penIndex(), 7);
    EXPECT_EQ(orphan.penIndex(), 0);
    EXPECT_TRUE(orphan.isVisible());
    EXPECT_FALSE(orphan.isSelected());
    EXPECT_EQ(orphan.getEntityId(), orphan.getId());
}

TEST(Entity, IdsAreUniqueAnd64Bit) {
    // Fails at compile time if DV_EntityId is narrower than 8 bytes.
    static_assert(sizeof(DV_EntityId) == 8, "identities must not wrap at 2^31");
    TestSeg a(nullptr, O, O), b(nullptr, O, O);
    EXPECT_NE(a.getId(), b.getId());
    // The id still to be handed out must already exceed b's, the later of the two.
    EXPECT_GT(DV_Entity::peekNextId(), b.getId());
}

// Selection is set before locking, so toggleSelected runs on an entity that is both locked and
// selected.
TEST(Entity, LockedEntityCannotBeSelectedButCanBeDeselected) {
    TestSeg s(nullptr, O, DV_Vector(1, 0));
    s.setSelected(true);
    s.setLocked(true);
    EXPECT_TRUE(s.toggleSelected()); // locked and selected: toggling deselects
    EXPECT_FALSE(s.isSelected());
    // Once locked, setSelected(true) reports false and the raw FlagSelected bit stays clear, while
    // setSelected(false) still reports true.
    EXPECT_FALSE(s.setSelected(true));
    EXPECT_FALSE(s.getFlag(DV2::FlagSelected));
    EXPECT_TRUE(s.setSelected(false));
}

// isSelected combines the flag with visibility: the raw bit survives setVisible(false), but the
// entity no longer reads as selected.
TEST(Entity, HiddenEntityCountsAsUnselected) {
    TestSeg s(nullptr, O, DV_Vector(1, 0));
    s.setSelected(true);
    s.setVisible(false);
    EXPECT_TRUE(s.getFlag(DV2::FlagSelected));
    EXPECT_FALSE(s.isSelected());
}

// Three levels, top, mid and line; each child gets both its parent pointer and an addEntity call.
TEST(Entity, UndonePropagatesDownWithoutTouchingChildFlags) {
    TestGroup top;
    auto* mid = new TestGroup(&top);
    top.addEntity(mid);
    auto* line = new TestSeg(mid, O, DV_Vector(1, 0));
    mid->addEntity(line);
    // The flags are saved so the test can show that the undone state below is read from the
    // ancestors, not written into the child's own flags.
    const int flagsBefore = line->getFlags();
    top.setUndoState(true);
    EXPECT_TRUE(line->isUndone());
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(line->getFlags(), flagsBefore);
    top.setUndoState(false);
    EXPECT_FALSE(line->isUndone());
}

// An undo and redo round trip drops the selection, so a redone entity does not come back selected.
TEST(Entity, UndoDeselects) {
    TestSeg s(nullptr, O, DV_Vector(1, 0));
    s.setSelected(true);
    s.setUndoState(true);
    s.setUndoState(false);
    EXPECT_FALSE(s.isSelected());
}

// An empty group has an invalid box, yet its centre still reads as the origin.
TEST(Entity, ResetBoxCentreIsOrigin) {
    TestGroup g;
    const DV_Vector c = g.centerPoint();
    EXPECT_DOUBLE_EQ(c.x, 0.0);
    EXPECT_DOUBLE_EQ(c.y, 0.0);
    EXPECT_FALSE(g.hasValidBounds());
}

struct ColourCase {
    const char* name;
    int pen;
    QColor colour;
};

class PenColourTest : public ::testing::TestWithParam<ColourCase> {};

// penColor is static. The table requires pens 0, 20 and -20 to share one colour and 42 to have its
// own. Pen -1 is outside the cycle and gives black.
TEST_P(PenColourTest, RepeatsEveryTwentyPens) {
    EXPECT_EQ(DV_Entity::penColor(GetParam().pen), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(
    Entity, PenColourTest,
    ::testing::Values(ColourCase{"pen0", 0, QColor(0, 36, 65)}, ColourCase{"pen20", 20, QColor(0, 36, 65)},
                      ColourCase{"minus20", -20, QColor(0, 36, 65)},
                      ColourCase{"pen19", 19, QColor(255, 175, 211)},
                      ColourCase{"pen42", 42, QColor(255, 18, 18)},
                      ColourCase{"minus1", -1, QColor(Qt::black)}),
    [](const auto& i) { return std::string(i.param.name); });

struct HandleCase {
    const char* name;
    DV_Vector ask;
    DV_Vector handle;
    int index;
};

class BoxHandleTest : public ::testing::TestWithParam<HandleCase> {};

TEST_P(BoxHandleTest, NearestOfNineHandlesWithMargin) {
    // The segment's box runs from (0,0) to (10,4), and the expected corner and edge handles lie
    // one unit outside it: lower-left (-1,-1), upper-right (11,5). The centre (5,2) stays where it
    // is.
    TestSeg s(nullptr, O, DV_Vector(10, 4));
    // Both out-parameters start at -1, so the test shows that both are written.
    double d = -1;
    int idx = -1;
    const DV_Vector h = s.closestBoxHandle(GetParam().ask, &d, &idx);
    EXPECT_NEAR(h.x, GetParam().handle.x, 1e-12);
    EXPECT_NEAR(h.y, GetParam().handle.y, 1e-12);
    EXPECT_EQ(idx, GetParam().index);
    // The reported distance is the plain distance from the asked point to the chosen handle; for
    // example, (-3,-3) to (-1,-1) gives 2√2.
    EXPECT_NEAR(d, GetParam().ask.distanceTo(GetParam().handle), 1e-12);
}

// Handle indices seen here: 0 is lower-left, 2 upper-right, 7 right-middle and 8 the centre.
INSTANTIATE_TEST_SUITE_P(Entity, BoxHandleTest,
                         ::testing::Values(HandleCase{"centre", DV_Vector(5, 2), DV_Vector(5, 2), 8},
                                           HandleCase{"lowerLeft", DV_Vector(-3, -3), DV_Vector(-1, -1), 0},
                                           HandleCase{"upperRight", DV_Vector(20, 20), DV_Vector(11, 5), 2},
                                           HandleCase{"rightMiddle", DV_Vector(12, 2), DV_Vector(11, 2), 7}),
                         [](const auto& i) { return std::string(i.param.name); });

// The window is given by the corners (10,0) and (0,10) rather than by min and max. A box touching
// the window's edge counts as inside, but one reaching 0.001 past it does not.
TEST(Entity, IsInWindowCountsBordersAndAcceptsAnyCornerOrder) {
    TestSeg inside(nullptr, O, DV_Vector(10, 10));
    TestSeg outside(nullptr, O, DV_Vector(10.001, 10));
    EXPECT_TRUE(inside.isInWindow(DV_Vector(10, 0), DV_Vector(0, 10)));
    EXPECT_FALSE(outside.isInWindow(DV_Vector(10, 0), DV_Vector(0, 10)));
}

// growBounds must skip a null entity and a group whose own box is invalid. The box therefore stays
// invalid until the segment widens it to exactly (1,2)-(3,4).
TEST(Entity, GrowBoundsIgnoresEmptyBoxesAndEmptyGroups) {
    TestGroup box;
    TestGroup emptyGroup;
    TestSeg s(nullptr, DV_Vector(1, 2), DV_Vector(3, 4));
    box.growBounds(&emptyGroup);
    box.growBounds(nullptr);
    EXPECT_FALSE(box.hasValidBounds());
    box.growBounds(&s);
    EXPECT_EQ(box.getMin(), DV_Vector(1, 2));
    EXPECT_EQ(box.getMax(), DV_Vector(3, 4));
}

// The sign of the tolerance is ignored: -0.5 and 0.5 both accept a point 0.4 off the segment, and
// a point 0.6 off is refused.
TEST(Entity, LiesOnEntityUsesAbsoluteTolerance) {
    TestSeg s(nullptr, O, DV_Vector(10, 0));
    EXPECT_TRUE(s.liesOnEntity(DV_Vector(3, 0.4), -0.5));
    EXPECT_TRUE(s.liesOnEntity(DV_Vector(3, 0.4), 0.5));
    EXPECT_FALSE(s.liesOnEntity(DV_Vector(3, 0.6), -0.5));
}

// The point (4,3) lies 3 above the segment on the x axis, and an atomic entity names itself as the
// nearest entity.
TEST(Entity, DistanceToPointReportsItself) {
    TestSeg s(nullptr, O, DV_Vector(10, 0));
    DV_Entity* out = nullptr;
    EXPECT_NEAR(s.getDistanceToPoint(DV_Vector(4, 3), &out), 3.0, 1e-12);
    EXPECT_EQ(out, &s);
}

// getPen(true) gives a resolved pen that is solid, width 000 and black with no colour flags. It
// still carries the pen's own flags and screen width, and getPen() without an argument returns the
// stored dashed pen unchanged.
TEST(Entity, ResolvedPenIsSolidBlackKeepingFlagsAndScreenWidth) {
    TestSeg s(nullptr, O, DV_Vector(1, 0));
    DV_Pen red(DV_Color(255, 0, 0), DV2::Width050, DV2::DashLine);
    red.setScreenWidth(3.5);
    red.setFlags(DV2::FlagInvalidPen);
    s.setPen(red);
    const DV_Pen r = s.getPen(true);
    EXPECT_EQ(r.getLineType(), DV2::SolidLine);
    EXPECT_EQ(r.getWidth(), DV2::Width000);
    EXPECT_EQ(QColor(r.getColor()), QColor(0, 0, 0));
    EXPECT_EQ(r.getColor().getFlags(), 0);
    EXPECT_EQ(r.getFlags(), DV2::FlagInvalidPen);
    EXPECT_DOUBLE_EQ(r.getScreenWidth(), 3.5);
    EXPECT_EQ(s.getPen().getLineType(), DV2::DashLine);
}

// A quarter turn about the origin moves the box corners (0,0), (2,0), (2,1) and (0,1) to (0,0),
// (0,2), (-1,2) and (-1,0), giving min (-1,0) and max (0,2).
TEST(Entity, RotateBordersQuarterTurnsComeBack) {
    TestSeg s(nullptr, O, DV_Vector(2, 1));
    s.rotateBorders(O, DV_Vector(M_PI / 2));
    EXPECT_NEAR(s.getMin().x, -1, 1e-12);
    EXPECT_NEAR(s.getMin().y, 0, 1e-12);
    EXPECT_NEAR(s.getMax().x, 0, 1e-12);
    EXPECT_NEAR(s.getMax().y, 2, 1e-12);
    // Three more quarter turns complete the circle. The looser 1e-9 tolerance allows for rounding
    // that adds up over four rotations.
    for (int i = 0; i < 3; ++i)
        s.rotateBorders(O, DV_Vector(M_PI / 2));
    EXPECT_NEAR(s.getMin().x, 0, 1e-9);
    EXPECT_NEAR(s.getMax().x, 2, 1e-9);
    EXPECT_NEAR(s.getMax().y, 1, 1e-9);
}

// Mirroring turns x from 1..3 into -3..-1, and the box must be reordered so that min is -3 and max
// is -1.
TEST(Entity, MirrorBordersKeepsBoxOrdered) {
    TestSeg s(nullptr, DV_Vector(1, 1), DV_Vector(3, 2));
    s.mirrorBorders(O, DV_Vector(0, 1)); // about the y axis
    EXPECT_NEAR(s.getMin().x, -3, 1e-12);
    EXPECT_NEAR(s.getMax().x, -1, 1e-12);
}

// clone gives a fresh id but keeps the entity id, name and variables. resetIdentity makes the copy
// stand alone and clears its name, and assignEntityId links it back.
TEST(Entity, CloneKeepsEntityIdAndResetIdentityDetaches) {
    TestSeg s(nullptr, O, DV_Vector(1, 0));
    s.setName("logo");
    s.setVariable("k", "v");
    std::unique_ptr<DV_Entity> c(s.clone());
    EXPECT_NE(c->getId(), s.getId());
    EXPECT_EQ(c->getEntityId(), s.getEntityId());
    EXPECT_EQ(c->getName(), "logo");
    EXPECT_EQ(c->getVariable("k"), "v");
    c->resetIdentity();
    EXPECT_EQ(c->getEntityId(), c->getId());
    EXPECT_TRUE(c->getName().isEmpty());
    c->assignEntityId(s.getEntityId());
    EXPECT_EQ(c->getEntityId(), s.getEntityId());
}

// setVariable does not overwrite a key that is already present, so b keeps 1. An unknown key reads
// as a null string, and keys are listed sorted whatever the order they were added in.
TEST(Entity, VariablesInsertOnceAndListInKeyOrder) {
    TestSeg s(nullptr, O, O);
    s.setVariable("b", "1");
    s.setVariable("a", "2");
    s.setVariable("b", "changed");
    EXPECT_EQ(s.getVariable("b"), "1");
    EXPECT_TRUE(s.getVariable("missing").isNull());
    EXPECT_EQ(s.getVariableKeys(), QStringList({"a", "b"}));
    s.delVariable("a");
    EXPECT_EQ(s.getVariableKeys(), QStringList({"b"}));
}

TEST(Entity, DocumentAndGraphicAreFoundUpTheTree) {
    // A real drawing: new entities ask it for its active layer and pen.
    DV_Graphic graphic;
    graphic.newDocument();
    // The block is a TestGroup typed EntityBlock, and getBlock on the line must find it as its
    // nearest block ancestor.
    auto* block = new TestGroup(&graphic, DV2::EntityBlock);
    graphic.addEntity(block);
    auto* line = new TestSeg(block, O, O);
    block->addEntity(line);
    EXPECT_EQ(line->getGraphic(), &graphic);
    EXPECT_EQ(line->getDocument(), &graphic);
    ASSERT_NE(graphic.getActiveLayer(), nullptr);
    EXPECT_EQ(line->getLayer(), graphic.getActiveLayer());
    EXPECT_EQ(line->getBlock(), block);
    EXPECT_EQ(line->getInsert(), nullptr);
    // ancestorOfType starts its search at the entity itself, so a line asked for EntityLine
    // returns itself.
    EXPECT_EQ(line->ancestorOfType(DV2::EntityLine), line);
    // Without a parent there is no drawing: the unit reads 0, variable lookups return the caller's
    // default, and the layer switches fall to not-construction and printable.
    TestSeg orphan(nullptr, O, O);
    EXPECT_EQ(orphan.getGraphic(), nullptr);
    EXPECT_EQ(orphan.getGraphicUnit(), 0);
    EXPECT_DOUBLE_EQ(orphan.getGraphicVariableDouble("$X", 2.5), 2.5);
    EXPECT_FALSE(orphan.isConstruction());
    EXPECT_TRUE(orphan.isPrintable());
}

// Each row builds a TestSeg of one type and checks all four type groups. The type is streamed
// after each check so that a failure names the row.
TEST(Entity, TypeGroups) {
    struct Case {
        DV2::EntityType t;
        bool textLike, cuttable, arcCircleEllipse, pointLineArcCircle;
    };
    const Case cases[] = {
        {DV2::EntityLine, false, true, false, true},     {DV2::EntityArc, false, true, true, true},
        {DV2::EntityEllipse, false, true, true, false},  {DV2::EntityPoint, false, false, false, true},
        {DV2::EntityMText, true, false, false, false},   {DV2::EntityHatch, true, false, false, false},
        {DV2::EntitySpline, true, false, false, false},  {DV2::EntityImage, false, false, false, false},
        {DV2::EntitySplinePoints, false, true, false, false},
    };
    for (const Case& c : cases) {
        TestSeg s(nullptr, O, O, c.t);
        EXPECT_EQ(s.isTextLike(), c.textLike) << c.t;
        EXPECT_EQ(s.isCuttable(), c.cuttable) << c.t;
        EXPECT_EQ(s.isArcCircleOrEllipse(), c.arcCircleEllipse) << c.t;
        EXPECT_EQ(s.isPointLineArcOrCircle(), c.pointLineArcCircle) << c.t;
    }
}

// stretch moves the entity only when its whole box lies in the window. (-1,-1)-(1,1) misses the
// end (2,2), while (-1,-1)-(3,3) holds it, and the start then shifts by (5,0).
TEST(Entity, StretchMovesOnlyWhenWhollyInside) {
    TestSeg s(nullptr, O, DV_Vector(2, 2));
    s.stretch(DV_Vector(-1, -1), DV_Vector(1, 1), DV_Vector(5, 0));
    EXPECT_EQ(s.a, O);
    s.stretch(DV_Vector(-1, -1), DV_Vector(3, 3), DV_Vector(5, 0));
    EXPECT_EQ(s.a, DV_Vector(5, 0));
}

// There are three ways to test visibility here: one end inside the 0..10 window, both ends outside
// but crossing it, and a segment wholly above it at y 20 that stays invisible. A null view gives
// false.
TEST(Entity, VisibleInViewByEndsCrossingOrBox) {
    FakeView fake;
    fake.setWindow(DV_Vector(0, 0), DV_Vector(10, 10));
    DV_ViewPort* view = &fake;
    EXPECT_TRUE(TestSeg(nullptr, DV_Vector(5, 5), DV_Vector(50, 5)).isVisibleInView(view));
    EXPECT_TRUE(TestSeg(nullptr, DV_Vector(-5, 5), DV_Vector(50, 5)).isVisibleInView(view));
    EXPECT_FALSE(TestSeg(nullptr, DV_Vector(-5, 20), DV_Vector(50, 20)).isVisibleInView(view));
    EXPECT_FALSE(TestSeg(nullptr, O, O).isVisibleInView(nullptr));
}

// The dump must carry the entity's id, its parent's id, the set flags by name in this order and
// each variable as key: value. It ends in Unknown Entity for a class without its own dump part.
TEST(Entity, DumpNamesIdFlagsAndVariables) {
    TestGroup parent;
    TestSeg s(&parent, O, O);
    s.setSelected(true);
    s.setVariable("k", "v");
    std::ostringstream os;
    os << s;
    const std::string t = os.str();
    EXPECT_NE(t.find(" {Entity id: " + std::to_string(s.getId())), std::string::npos);
    EXPECT_NE(t.find(" | parent id: " + std::to_string(parent.getId())), std::string::npos);
    EXPECT_NE(t.find("DV2::FlagVisible DV2::FlagSelected"), std::string::npos);
    EXPECT_NE(t.find("k: v, "), std::string::npos);
    EXPECT_NE(t.find("Unknown Entity}"), std::string::npos);
}

// ---- sampling guards ----

struct StepCase {
    // Each row expects sampleSteps(length, step) to return steps.
    const char* name;
    double length;
    double step;
    std::size_t steps;
};

class SampleStepsTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(SampleStepsTest, NeverHangsAndIsCapped) {
    // sampleSteps rounds length/step up, so 10/3 = 3.33 gives 4. A zero, negative, NaN or infinite
    // step, or a zero or NaN length, gives 0, and 1e6/1e-12 = 1e18 is capped at maxSamplePoints.
    EXPECT_EQ(DV_Entity::sampleSteps(GetParam().length, GetParam().step), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    Entity, SampleStepsTest,
    ::testing::Values(StepCase{"normal", 10, 1, 10}, StepCase{"roundsUp", 10, 3, 4},
                      StepCase{"zeroStep", 10, 0, 0}, StepCase{"negativeStep", 10, -1, 0},
                      StepCase{"nanStep", 10, std::nan(""), 0},
                      StepCase{"infStep", 10, std::numeric_limits<double>::infinity(), 0},
                      StepCase{"zeroLength", 0, 1, 0}, StepCase{"nanLength", std::nan(""), 1, 0},
                      StepCase{"tinyStep", 1e6, 1e-12, DV_Entity::maxSamplePoints},
                      StepCase{"denormalStep", 1, std::numeric_limits<double>::denorm_min(),
                               DV_Entity::maxSamplePoints}),
    [](const auto& i) { return std::string(i.param.name); });

// The qualified call reaches the base samplePoints past any override, and the base gives an empty
// list.
TEST(Entity, BaseSamplingGivesNoPoints) {
    TestGroup g;
    EXPECT_TRUE(g.DV_Entity::samplePoints(0.1, false).empty());
}

// ---- atomic defaults ----

class BareAtomic : public DV_AtomicEntity {
public:
    using DV_AtomicEntity::DV_AtomicEntity;
    // BareAtomic gives bodies that do nothing or return an invalid vector, so the defaults left in
    // DV_AtomicEntity can be observed. moved counts calls to moveReferencePoint.
    DV_Entity* clone() const override { return new BareAtomic(*this); }
    DV_Vector closestEndpoint(const DV_Vector&, double*) const override { return DV_Vector(false); }
    DV_Vector getNearestPointOnEntity(const DV_Vector&, bool, double*, DV_Entity**) const override {
        return DV_Vector(false);
    }
    DV_Vector getNearestMiddle(const DV_Vector&, double*, int) const override { return DV_Vector(false); }
    DV_Vector getNearestDist(double, const DV_Vector&, double*) const override { return DV_Vector(false); }
    void transform(const double*, const double*) override {}
    void move(const DV_Vector&) override {}
    void shear(const DV_Vector&, double, double) override {}
    void rotate(const DV_Vector&, double) override {}
    void scale(const DV_Vector&, const DV_Vector&) override {}
    void mirror(const DV_Vector&, const DV_Vector&) override {}
    void moveReferencePoint(const DV_Vector&, const DV_Vector&) override { ++moved; }
    void draw(DV_Painter*, DV_ViewPort*, double&) override {}
    void computeBounds() override {}
    int moved = 0;
};

// An atomic entity counts as one at both depths, has no radius, no valid start or end point and a
// length of -1.
TEST(AtomicEntity, Defaults) {
    BareAtomic a;
    EXPECT_EQ(a.count(), 1u);
    EXPECT_EQ(a.countDeep(), 1u);
    EXPECT_DOUBLE_EQ(a.radius(), 0.0);
    EXPECT_TRUE(a.isAtomic());
    EXPECT_FALSE(a.isContainer());
    EXPECT_FALSE(a.startPoint().valid);
    EXPECT_FALSE(a.endPoint().valid);
    double d = 42;
    EXPECT_FALSE(a.closestCenter(O, &d).valid);
    EXPECT_DOUBLE_EQ(d, 42); // not written
    EXPECT_DOUBLE_EQ(a.startDirection(), 0.0);
    // whichEndToTrim answers 2 here, and prepareTrim and offset both refuse.
    EXPECT_EQ(a.whichEndToTrim(O, O), 2);
    EXPECT_FALSE(a.prepareTrim(O, DV_VectorSolutions({O})).valid);
    EXPECT_FALSE(a.offset(O, 1.0));
    EXPECT_EQ(a.entityType(), DV2::EntityUnknown);
    EXPECT_DOUBLE_EQ(a.length(), -1.0);
}

// trimStartTo and trimEndTo go through the end-point setters, so a and b change and the box
// shrinks with them.
TEST(AtomicEntity, TrimForwardsToEndPointSetters) {
    TestSeg s(nullptr, O, DV_Vector(10, 0));
    s.trimStartTo(DV_Vector(2, 0));
    s.trimEndTo(DV_Vector(8, 0));
    EXPECT_EQ(s.a, DV_Vector(2, 0));
    EXPECT_EQ(s.b, DV_Vector(8, 0));
    EXPECT_DOUBLE_EQ(s.getMin().x, 2.0); // the setters keep the box current
}

// moveSelectedReferencePoint forwards to moveReferencePoint only while the entity is selected.
TEST(AtomicEntity, SelectedReferencePointMovesOnlyWhenSelected) {
    BareAtomic a;
    a.moveSelectedReferencePoint(O, DV_Vector(1, 0));
    EXPECT_EQ(a.moved, 0);
    a.setSelected(true);
    a.moveSelectedReferencePoint(O, DV_Vector(1, 0));
    EXPECT_EQ(a.moved, 1);
}

// The selected flag and Flag2048 are set first so the snapshot holds other bits. Clearing 4096 and
// 8192 must then restore exactly that snapshot.
TEST(AtomicEntity, Flag4096And8192LeaveOtherBits) {
    BareAtomic a;
    a.setSelected(true);
    a.setFlag2048(true);
    const int before = a.getFlags();
    a.setFlag4096(true);
    a.setFlag8192(true);
    EXPECT_TRUE(a.testFlag4096());
    EXPECT_TRUE(a.testFlag8192());
    a.setFlag4096(false);
    a.setFlag8192(false);
    EXPECT_EQ(a.getFlags(), before);
    EXPECT_TRUE(a.testFlag2048());
}

// ---- modification context and paste data ----

TEST(Modification, ContextResolvesDrawingAndDocumentOnce) {
    // A TestGroup typed EntityGraphic counts as the drawing. Both pointers are compared by address
    // only, through reinterpret_cast, since the group is no DV_Graphic.
    TestGroup drawing(nullptr, DV2::EntityGraphic);
    DV_Modification m(&drawing, nullptr, true);
    EXPECT_EQ(m.getGraphic(), reinterpret_cast<DV_Graphic*>(&drawing));
    EXPECT_EQ(m.getDocument(), reinterpret_cast<DV_Document*>(&drawing));
    EXPECT_TRUE(m.getHandleUndo());

    TestGroup preview; // temporary container of a tool: no drawing, no document
    DV_Modification p(&preview, nullptr, false);
    EXPECT_EQ(p.getGraphic(), nullptr);
    EXPECT_EQ(p.getDocument(), nullptr);
    EXPECT_EQ(p.getContainer(), &preview);
    EXPECT_FALSE(p.getHandleUndo());

    TestGroup doc;
    // Setting the fixture's document switch makes doc answer as a document without being a
    // drawing.
    doc.document = true;
    // Made without parent: a stand-in document has no pen to give a new entity.
    auto* group = new TestGroup(nullptr);
    // The parent is set after construction, so at construction the group had nothing to inherit
    // from.
    group->setParent(&doc);
    doc.addEntity(group);
    DV_Modification g(group, nullptr, true);
    EXPECT_EQ(g.getDocument(), reinterpret_cast<DV_Document*>(&doc));
    // Looking up from group finds the document but no drawing, so the two lookups are independent.
    EXPECT_EQ(g.getGraphic(), nullptr);
}

// effectiveFactor replaces 0, a factor as small as 1e-11 and NaN by 1, while -2 and 0.5 pass
// through. An empty block name becomes paste-block, and an invalid insertion point is kept as
// given.
TEST(Modification, PasteDataFactorAndBlockName) {
    struct Case {
        double factor;
        double effective;
    };
    const Case cases[] = {{0.0, 1.0}, {1e-11, 1.0}, {-2.0, -2.0}, {0.5, 0.5}, {std::nan(""), 1.0}};
    for (const Case& c : cases) {
        DV_PasteData d(DV_Vector(1, 2), c.factor, 0.0, true, QString());
        EXPECT_DOUBLE_EQ(d.effectiveFactor(), c.effective) << c.factor;
    }
    DV_PasteData plain(DV_Vector(false), 1.0, 0.5, false, QString());
    EXPECT_FALSE(plain.insertionPoint.valid);
    EXPECT_EQ(plain.effectiveBlockName(), "paste-block");
    DV_PasteData named(DV_Vector(1, 2), 1.0, 0.0, true, "logo");
    EXPECT_EQ(named.effectiveBlockName(), "logo");
}

} // namespace
