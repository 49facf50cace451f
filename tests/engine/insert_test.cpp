// Block references: content regeneration (grid, scale, rotation, base point, pens),
// degenerate inputs, nested and self-referencing blocks, transformations, moving between
// drawings and giving an insert a block of its own.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/dv_math.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"

namespace {

// Tests the block-reference entity (DV_Insert). The Drawing helper builds a DV_Graphic holding
// blocks made of lines, and places inserts in it. data() fills DV_InsertData with a single
// unscaled, unrotated cell by default. expectNear and expectSegments compare the regenerated
// children, in order, with expected endpoints. Each parameterized suite runs one test body over a
// table of cases, and its PrintTo prints only the case name. Most tests call update() before
// reading children. Tests that change a static hook (generationLimit, segmentOutlineBuilder) set
// it back before they end, because the hook is shared by every later test.
constexpr double kEps = 1e-9;
// Quiet NaN is fed in as a degenerate scale component and as a degenerate sampling step.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

using Seg = std::pair<DV_Vector, DV_Vector>;

// A drawing with blocks made of lines. Blocks stay with the drawing's list.
class Drawing {
public:
    // Builds a block parented to the graphic, with the given base point and one DV_Line per
    // segment, in list order, then registers it with addBlock.
    DV_Block* block(const QString& name, const std::vector<Seg>& lines,
                    const DV_Vector& base = DV_Vector(0, 0)) {
        auto* b = new DV_Block(&g, DV_BlockData(name, base, false));
        for (const Seg& s : lines)
            b->addEntity(new DV_Line(b, s.first, s.second));
        // EXPECT rather than ASSERT: gtest's ASSERT can only be used in functions returning void,
        // and this helper returns a pointer.
        EXPECT_TRUE(g.addBlock(b, false));
        return b;
    }
    // Adds the insert to the given container, or to the drawing when none is given. No update is
    // run, so the insert has no children until the caller updates it.
    DV_Insert* insert(const DV_InsertData& d, DV_EntityContainer* parent = nullptr) {
        DV_EntityContainer* p = parent ? parent : &g;
        auto* i = new DV_Insert(p, d);
        p->addEntity(i);
        return i;
    }
    // Public so tests can call findBlock, countBlocks, renameInserts and getBlockList on it
    // directly.
    DV_Graphic g;
};

// Argument order follows DV_InsertData's constructor: insertion point, scale, angle in radians,
// columns, rows, spacing.
DV_InsertData data(const QString& name, const DV_Vector& at = DV_Vector(0, 0),
                   const DV_Vector& scale = DV_Vector(1, 1), double angle = 0.0, int cols = 1, int rows = 1,
                   const DV_Vector& spacing = DV_Vector(0, 0)) {
    return DV_InsertData(name, at, scale, angle, cols, rows, spacing, nullptr);
}

// Each coordinate must lie within kEps; the label is added to the failure message so a failing
// point can be told apart.
void expectNear(const DV_Vector& got, const DV_Vector& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, kEps) << what;
    EXPECT_NEAR(got.y, want.y, kEps) << what;
}

// Children are compared by index, so the order in which update() generates them is part of what is
// checked.
void expectSegments(const DV_EntityContainer& c, const std::vector<Seg>& want) {
    // A failed ASSERT returns from this helper at once, so the loop never reads past the last
    // child.
    ASSERT_EQ(c.count(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const DV_Entity* e = c.entityAt(int(i));
        expectNear(e->startPoint(), want[i].first, "start of child " + std::to_string(i));
        expectNear(e->endPoint(), want[i].second, "end of child " + std::to_string(i));
    }
}

// ---- regeneration geometry ----

struct LayoutCase {
    // Used both for the generated test name and for PrintTo.
    const char* name;
    DV_InsertData data;
    // Base point of the block; it is subtracted before placement.
    DV_Vector base;
    std::vector<Seg> block;
    // Expected children in generation order; an empty list means update must produce nothing.
    std::vector<Seg> children;
};

// Without this, gtest would print the whole parameter as raw bytes in failure messages.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class InsertLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Checks child positions, and also that every child names the insert as its parent.
TEST_P(InsertLayoutTest, ChildrenPlacedFromTheBlock) {
    const LayoutCase& c = GetParam();
    Drawing d;
    d.block("A", c.block, c.base);
    DV_Insert* ins = d.insert(c.data);
    EXPECT_EQ(ins->count(), 0u) << "no content before the first update";
    ins->update();
    expectSegments(*ins, c.children);
    for (const DV_Entity* e : ins->getEntityList())
        EXPECT_EQ(e->getParent(), ins);
}

const std::vector<Seg> kUnitLine = {{DV_Vector(0, 0), DV_Vector(1, 0)}};

// Worked cases. Rotated: the unit line turned a quarter turn is (0,0)-(0,1), moved to (1,1) it
// becomes (1,1)-(1,2). NonUniformScale: (1,1)*(3,2)=(3,2) and (2,2)*(3,2)=(6,4). BasePoint:
// (1,0)-(2,0) minus base (1,0) gives (0,0)-(1,0), and at (5,5) this is (5,5)-(6,5). ScaledGrid:
// spacing (10,5) over scale 2 gives a step of (5,2.5), and each copy is stretched to length 2.
// Zero or negative columns or rows give no children.
const LayoutCase kLayoutCases[] = {
    {"Single", data("A", DV_Vector(3, 4)), DV_Vector(0, 0), kUnitLine, {{{3, 4}, {4, 4}}}},
    // Block entity first, then column, then row.
    {"GridColumnsThenRows",
     data("A", DV_Vector(100, 0), DV_Vector(1, 1), 0.0, 3, 2, DV_Vector(10, 5)),
     DV_Vector(0, 0),
     kUnitLine,
     {{{100, 0}, {101, 0}},
      {{100, 5}, {101, 5}},
      {{110, 0}, {111, 0}},
      {{110, 5}, {111, 5}},
      {{120, 0}, {121, 0}},
      {{120, 5}, {121, 5}}}},
    // The cell step is spacing / scale; each cell is scaled about its own origin.
    {"ScaledGrid",
     data("A", DV_Vector(0, 0), DV_Vector(2, 2), 0.0, 2, 2, DV_Vector(10, 5)),
     DV_Vector(0, 0),
     kUnitLine,
     {{{0, 0}, {2, 0}}, {{0, 2.5}, {2, 2.5}}, {{5, 0}, {7, 0}}, {{5, 2.5}, {7, 2.5}}}},
    {"Rotated",
     data("A", DV_Vector(1, 1), DV_Vector(1, 1), M_PI / 2),
     DV_Vector(0, 0),
     kUnitLine,
     {{{1, 1}, {1, 2}}}},
    {"NonUniformScale",
     data("A", DV_Vector(0, 0), DV_Vector(3, 2)),
     DV_Vector(0, 0),
     {{DV_Vector(1, 1), DV_Vector(2, 2)}},
     {{{3, 2}, {6, 4}}}},
    // The base point lands on the insertion point.
    {"BasePoint",
     data("A", DV_Vector(5, 5)),
     DV_Vector(1, 0),
     {{DV_Vector(1, 0), DV_Vector(2, 0)}},
     {{{5, 5}, {6, 5}}}},
    {"TwoEntitiesTwoColumns",
     data("A", DV_Vector(0, 0), DV_Vector(1, 1), 0.0, 2, 1, DV_Vector(10, 0)),
     DV_Vector(0, 0),
     {{DV_Vector(0, 0), DV_Vector(1, 0)}, {DV_Vector(0, 0), DV_Vector(0, 1)}},
     {{{0, 0}, {1, 0}}, {{10, 0}, {11, 0}}, {{0, 0}, {0, 1}}, {{10, 0}, {10, 1}}}},
    {"ZeroColumns", data("A", DV_Vector(0, 0), DV_Vector(1, 1), 0.0, 0, 3), DV_Vector(0, 0), kUnitLine, {}},
    {"NegativeRows", data("A", DV_Vector(0, 0), DV_Vector(1, 1), 0.0, 2, -1), DV_Vector(0, 0), kUnitLine, {}},
    {"EmptyBlock", data("A"), DV_Vector(0, 0), {}, {}},
};

// The name generator turns each case name into the test's suffix. gtest needs these suffixes to be
// unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Insert, InsertLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- updates that must leave the content alone ----

struct KeepCase {
    const char* name;
    // Puts the insert into a state in which update() must return without touching the children.
    void (*spoil)(DV_Insert&);
};

void PrintTo(const KeepCase& c, std::ostream* os) {
    *os << c.name;
}

class InsertKeepsContentTest : public ::testing::TestWithParam<KeepCase> {};

// The first update builds one child at (2,0). After the spoiling step, an update that still ran
// would clear it and build three, so finding exactly the old child proves the update stopped
// early.
TEST_P(InsertKeepsContentTest, OldChildrenStay) {
    Drawing d;
    d.block("A", kUnitLine);
    DV_Insert* ins = d.insert(data("A", DV_Vector(2, 0)));
    ins->update();
    ASSERT_EQ(ins->count(), 1u);
    GetParam().spoil(*ins);
    ins->setCols(3); // would give three children if the update ran
    ins->update();
    expectSegments(*ins, {{{2, 0}, {3, 0}}});
}

// Degenerate scales: an exact zero, a component of 1e-7, NaN and infinity. GridTooLarge combined
// with the three columns set in the test body asks for 3 x 2,000,000 = 6,000,000 cells of the
// block's one line.
const KeepCase kKeepCases[] = {
    {"ZeroScaleX", [](DV_Insert& i) { i.setScale(DV_Vector(0, 1)); }},
    {"TinyScaleY", [](DV_Insert& i) { i.setScale(DV_Vector(1, 1e-7)); }},
    {"NaNScale", [](DV_Insert& i) { i.setScale(DV_Vector(kNaN, 1)); }},
    {"InfiniteScale", [](DV_Insert& i) { i.setScale(DV_Vector(1, HUGE_VAL)); }},
    {"Undone", [](DV_Insert& i) { i.setFlag(DV2::FlagUndone); }},
    {"UpdatingDisabled", [](DV_Insert& i) { i.setUpdateEnabled(false); }},
    {"GridTooLarge", [](DV_Insert& i) { i.setRows(2000000); }},
};

INSTANTIATE_TEST_SUITE_P(Insert, InsertKeepsContentTest, ::testing::ValuesIn(kKeepCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Insert, MissingBlockGivesNoContentAndIsLookedUpAgain) {
    Drawing d;
    // Placed at (1,0), so once the block exists the expected child is the unit line shifted to
    // (1,0)-(2,0).
    DV_Insert* ins = d.insert(data("Later", DV_Vector(1, 0)));
    ins->update();
    EXPECT_EQ(ins->count(), 0u);
    EXPECT_EQ(ins->getBlockForInsert(), nullptr);
    // A miss is not remembered: the block made afterwards is found.
    d.block("Later", kUnitLine);
    ins->update();
    expectSegments(*ins, {{{1, 0}, {2, 0}}});
}

// The drawing's "A" is horizontal and the block source's "A" is vertical, so the child's endpoints
// show which of the two was used.
TEST(Insert, BlockSourceWinsOverTheDrawing) {
    Drawing d;
    d.block("A", kUnitLine);
    // A separate block list, with the same block name as the drawing, that the insert is pointed
    // at through blockSource.
    DV_BlockList letters(true);
    auto* own = new DV_Block(nullptr, DV_BlockData("A", DV_Vector(0, 0), false));
    own->addEntity(new DV_Line(own, DV_Vector(0, 0), DV_Vector(0, 7)));
    letters.add(own, false);
    DV_InsertData dd = data("A");
    dd.blockSource = &letters;
    DV_Insert* ins = d.insert(dd);
    ins->update();
    EXPECT_EQ(ins->getBlockForInsert(), own);
    expectSegments(*ins, {{{0, 0}, {0, 7}}});
}

// ---- flags and pens handed to the children ----

TEST(Insert, ChildrenTakeVisibilitySelectionAndByBlockPen) {
    Drawing d;
    DV_Block* b = d.block("A", {{DV_Vector(0, 0), DV_Vector(1, 0)}, {DV_Vector(0, 0), DV_Vector(0, 1)}});
    // Black is used so that the child's rgb alone cannot show whether the pen was resolved; the
    // check on isByBlock() does that.
    DV_Color byBlock(0, 0, 0);
    byBlock.setFlags(DV2::FlagByBlock);
    b->entityAt(0)->setPen(DV_Pen(byBlock, DV2::WidthByBlock, DV2::LineByBlock));
    b->entityAt(1)->setPen(DV_Pen(DV_Color(255, 0, 0), DV2::Width025, DV2::DashLine));

    DV_Insert* ins = d.insert(data("A"));
    ins->setSelected(true);
    ins->update();
    ASSERT_EQ(ins->count(), 2u);
    for (const DV_Entity* e : ins->getEntityList()) {
        EXPECT_TRUE(e->getFlag(DV2::FlagVisible));
        EXPECT_TRUE(e->getFlag(DV2::FlagSelected));
    }
    const DV_Pen p0 = ins->entityAt(0)->getPen();
    // The insert's own pen is never set in this test, so these are the values the ByBlock parts
    // take from it when resolved.
    EXPECT_EQ(p0.getColor().rgb(), QColor(0, 0, 0).rgb());
    EXPECT_FALSE(p0.getColor().isByBlock());
    EXPECT_EQ(p0.getWidth(), DV2::Width000);
    EXPECT_EQ(p0.getLineType(), DV2::SolidLine);
    const DV_Pen p1 = ins->entityAt(1)->getPen();
    EXPECT_EQ(p1.getColor().rgb(), QColor(255, 0, 0).rgb());
    EXPECT_EQ(p1.getWidth(), DV2::Width025);
    EXPECT_EQ(p1.getLineType(), DV2::DashLine);

    // Both flags are cleared on the insert, and the children are checked after another update.
    ins->setSelected(false);
    ins->setVisible(false);
    ins->update();
    for (const DV_Entity* e : ins->getEntityList()) {
        EXPECT_FALSE(e->getFlag(DV2::FlagVisible));
        EXPECT_FALSE(e->getFlag(DV2::FlagSelected));
    }
}

// No update is run, so isVisible() reads the block's frozen state at the moment it is asked.
TEST(Insert, FrozenBlockHidesTheInsert) {
    Drawing d;
    DV_Block* b = d.block("A", kUnitLine);
    DV_Insert* ins = d.insert(data("A"));
    EXPECT_TRUE(ins->isVisible());
    b->freeze(true);
    EXPECT_FALSE(ins->isVisible());
}

// ---- nesting ----

TEST(Insert, NestedInsertsExpandThroughEveryLevel) {
    Drawing d;
    d.block("Leaf", kUnitLine);
    DV_Block* mid = d.block("Mid", {{DV_Vector(0, 0), DV_Vector(0, 1)}});
    mid->addEntity(new DV_Insert(mid, data("Leaf", DV_Vector(10, 0))));
    DV_Insert* top = d.insert(data("Mid", DV_Vector(0, 100), DV_Vector(1, 1), 0.0, 2, 1, DV_Vector(50, 0)));
    top->update();

    // Children are generated entity by entity, so index 0 and 1 are the two lines and index 2 and
    // 3 are the two inner inserts.
    ASSERT_EQ(top->count(), 4u); // (line, nested insert) x 2 columns
    // A total of 4 counts the two vertical lines and one leaf line inside each inner insert; the
    // inner inserts themselves are not included.
    EXPECT_EQ(top->countDeep(), 4u);
    const auto* inner = static_cast<const DV_Insert*>(top->entityAt(2));
    ASSERT_EQ(inner->entityType(), DV2::EntityInsert);
    // (10,0) inside the block plus the top insert's (0,100) gives (10,100). The second column adds
    // 50, giving (60,100).
    expectNear(inner->getInsertionPoint(), DV_Vector(10, 100), "inner insertion point");
    expectSegments(*inner, {{{10, 100}, {11, 100}}});
    const auto* inner2 = static_cast<const DV_Insert*>(top->entityAt(3));
    expectSegments(*inner2, {{{60, 100}, {61, 100}}});
}

struct CycleCase {
    const char* name;
    // Each pair adds an insert of the second block into the first block.
    std::vector<std::pair<const char*, const char*>> inserts; // block, inserted block
};

void PrintTo(const CycleCase& c, std::ostream* os) {
    *os << c.name;
}

class InsertCycleTest : public ::testing::TestWithParam<CycleCase> {};

// A block that inserts itself, directly or through others, must stop expanding instead of
// recursing until the stack runs out.
TEST_P(InsertCycleTest, ExpansionStops) {
    // Every block starts with a unit line, so the top insert has at least that line plus one
    // nested insert, which is where the count of two comes from.
    Drawing d;
    for (const char* n : {"A", "B", "C"})
        d.block(n, kUnitLine);
    for (const auto& link : GetParam().inserts) {
        // Links only name the blocks A, B and C made just above, so the lookup always finds one.
        DV_Block* from = d.g.findBlock(link.first);
        // Each nested level is shifted by (1,1), so repeated levels do not sit on top of each
        // other.
        from->addEntity(new DV_Insert(from, data(link.second, DV_Vector(1, 1))));
    }
    DV_Insert* top = d.insert(data("A"));
    top->update();
    // The upper bounds of 100 and 1000 only check that expansion ends; they do not fix an exact
    // depth.
    EXPECT_GE(top->count(), 2u);
    EXPECT_LT(top->countDeep(), 100u);
    // Updating again, and updating the looping inserts inside the blocks, stays bounded too.
    top->update();
    for (const auto& link : GetParam().inserts) {
        DV_Block* from = d.g.findBlock(link.first);
        for (DV_Entity* e : from->getEntityList())
            e->update();
    }
    top->update();
    EXPECT_LT(top->countDeep(), 1000u);
}

// In LoopBelowTop the top block A is not part of the cycle: the loop is B inserting itself.
const CycleCase kCycleCases[] = {
    {"Self", {{"A", "A"}}},
    {"TwoBlocks", {{"A", "B"}, {"B", "A"}}},
    {"ThreeBlocks", {{"A", "B"}, {"B", "C"}, {"C", "A"}}},
    {"LoopBelowTop", {{"A", "B"}, {"B", "B"}}},
};

INSTANTIATE_TEST_SUITE_P(Insert, InsertCycleTest, ::testing::ValuesIn(kCycleCases),
                         [](const auto& i) { return std::string(i.param.name); });

// A chain of blocks each inserting the next expands to the leaf while it is shallow, and is
// cut off (no content, no stack overflow) once it is deeper than the nesting limit.
TEST(Insert, ChainOfBlocksExpandsUpToTheNestingLimit) {
    // The chain is run once with 10 levels, which the test expects to be under maxNestingDepth,
    // and once with 20 levels more than that limit.
    for (const int levels : {10, DV_Insert::maxNestingDepth + 20}) {
        Drawing d;
        d.block("L0", kUnitLine);
        for (int i = 1; i <= levels; ++i) {
            // Intermediate blocks have no lines of their own, so the single leaf line is the only
            // entity countDeep can find.
            DV_Block* b = d.block(QString("L%1").arg(i), {});
            // Each level places the level below at (1,0), so 10 levels put the leaf line's start
            // at (10,0).
            b->addEntity(new DV_Insert(b, data(QString("L%1").arg(i - 1), DV_Vector(1, 0))));
        }
        DV_Insert* top = d.insert(data(QString("L%1").arg(levels)));
        top->update();
        if (levels < DV_Insert::maxNestingDepth) {
            ASSERT_EQ(top->countDeep(), 1u) << levels;
            const DV_Entity* e = top;
            // Follows the first child down through the nested inserts until it reaches an entity
            // that is not a container.
            while (e->isContainer())
                e = static_cast<const DV_EntityContainer*>(e)->entityAt(0);
            expectNear(e->startPoint(), DV_Vector(levels, 0), "leaf start");
        } else {
            EXPECT_EQ(top->countDeep(), 0u) << levels;
        }
    }
}

// Blocks that fan out into blocks multiply: the children of one update, at every level,
// are counted together against the limit.
TEST(Insert, FanOutStopsAtTheGenerationLimit) {
    // generationLimit() returns a reference to shared state, so the old value is saved here and
    // written back at the end of the test.
    const double saved = DV_Insert::generationLimit();
    DV_Insert::generationLimit() = 1000;
    for (const int levels : {2, 3}) {
        Drawing d;
        d.block("F0", kUnitLine);
        for (int i = 1; i <= levels; ++i) {
            DV_Block* b = d.block(QString("F%1").arg(i), {});
            for (int k = 0; k < 20; ++k)
                b->addEntity(new DV_Insert(b, data(QString("F%1").arg(i - 1), DV_Vector(k, i))));
        }
        DV_Insert* top = d.insert(data(QString("F%1").arg(levels)));
        top->update();
        if (levels == 2)
            EXPECT_EQ(top->countDeep(), 400u); // 20 + 400 + 400 generated: within the limit
        else
            EXPECT_LT(top->countDeep(), 1000u); // 20 x 20 x 20 leaves would be 8000
    }
    DV_Insert::generationLimit() = saved;
}

// ---- sampling ----

struct StepCase {
    const char* name;
    double step;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class InsertSamplingTest : public ::testing::TestWithParam<StepCase> {};

// Two columns with a spacing whose x part is 0 put both copies of the 10-long line in the same
// place. For every step, including zero, negative, NaN and infinite, the sample count must stay
// between 2 and 100, and the first sample must be the start of the line.
TEST_P(InsertSamplingTest, AnyStepReturnsTheEnds) {
    Drawing d;
    d.block("A", {{DV_Vector(0, 0), DV_Vector(10, 0)}});
    DV_Insert* ins = d.insert(data("A", DV_Vector(0, 0), DV_Vector(1, 1), 0.0, 2, 1, DV_Vector(0, 5)));
    ins->update();
    const DV_VectorSolutions pts = ins->samplePoints(GetParam().step, false);
    ASSERT_GE(pts.size(), 2u);
    EXPECT_LE(pts.size(), 100u);
    expectNear(pts.get(0), DV_Vector(0, 0), "first sample");
}

const StepCase kStepCases[] = {
    {"Normal", 1.0}, {"Zero", 0.0}, {"Negative", -1.0}, {"NaN", kNaN}, {"Infinite", HUGE_VAL},
};

INSTANTIATE_TEST_SUITE_P(Insert, InsertSamplingTest, ::testing::ValuesIn(kStepCases),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- transformations ----

struct TransformCase {
    const char* name;
    void (*apply)(DV_Insert&);
    // Expected insertion point after apply.
    DV_Vector insertion;
    DV_Vector scale;
    // Expected angle in radians, compared modulo full turns.
    double angle;
    DV_Vector spacing;
};

void PrintTo(const TransformCase& c, std::ostream* os) {
    *os << c.name;
}

class InsertTransformTest : public ::testing::TestWithParam<TransformCase> {};

// Start: at (2, 0), scale (1, 1), angle 0, spacing (4, 6). After the transformation the
// data must say so, and a fresh update must rebuild the children where the transformation
// put them.
TEST_P(InsertTransformTest, DataFollowsAndMatchesTheChildren) {
    const TransformCase& c = GetParam();
    Drawing d;
    d.block("A", {{DV_Vector(0, 0), DV_Vector(1, 0)}, {DV_Vector(0, 0), DV_Vector(0, 2)}});
    DV_Insert* ins = d.insert(data("A", DV_Vector(2, 0), DV_Vector(1, 1), 0.0, 1, 1, DV_Vector(4, 6)));
    ins->update();
    c.apply(*ins);
    expectNear(ins->getInsertionPoint(), c.insertion, "insertion point");
    expectNear(ins->getScale(), c.scale, "scale");
    expectNear(ins->getSpacing(), c.spacing, "spacing");
    // The difference is wrapped before being compared with zero, so an angle that is off by a full
    // turn, such as after RotateFullTurn, still matches.
    EXPECT_NEAR(DV_Math::correctAngleSymmetric(ins->getAngle() - c.angle), 0.0, kEps);

    std::vector<Seg> moved;
    for (const DV_Entity* e : ins->getEntityList())
        moved.push_back({e->startPoint(), e->endPoint()});
    ins->update();
    expectSegments(*ins, moved);
}

// Traces. A quarter turn about the origin takes (2,0) to (0,2). Scaling by (2,3) takes (2,0) to
// (4,0) and spacing (4,6) to (8,18). Mirroring in the y axis negates x: (-2,0), scale (-1,1).
// Mirroring in the x axis keeps (2,0) and gives scale (-1,1) with angle pi, a flip plus a half
// turn. Rotating and mirroring leave the spacing as it was.
const TransformCase kTransformCases[] = {
    {"Move", [](DV_Insert& i) { i.move(DV_Vector(3, -1)); }, {5, -1}, {1, 1}, 0.0, {4, 6}},
    {"RotateQuarter",
     [](DV_Insert& i) { i.rotate(DV_Vector(0, 0), M_PI / 2); },
     {0, 2},
     {1, 1},
     M_PI / 2,
     {4, 6}},
    {"RotateBelowTolerance",
     [](DV_Insert& i) { i.rotate(DV_Vector(0, 0), 1e-11); },
     {2, 0},
     {1, 1},
     0.0,
     {4, 6}},
    {"RotateFullTurn",
     [](DV_Insert& i) { i.rotate(DV_Vector(0, 0), 2 * M_PI); },
     {2, 0},
     {1, 1},
     0.0,
     {4, 6}},
    {"Scale", [](DV_Insert& i) { i.scale(DV_Vector(0, 0), DV_Vector(2, 3)); }, {4, 0}, {2, 3}, 0.0, {8, 18}},
    {"MirrorYAxis",
     [](DV_Insert& i) { i.mirror(DV_Vector(0, 0), DV_Vector(0, 1)); },
     {-2, 0},
     {-1, 1},
     0.0,
     {4, 6}},
    {"MirrorXAxis",
     [](DV_Insert& i) { i.mirror(DV_Vector(0, 0), DV_Vector(1, 0)); },
     {2, 0},
     {-1, 1},
     M_PI,
     {4, 6}},
    // Without an axis nothing may change: neither the children nor the angle.
    {"MirrorNoAxis",
     [](DV_Insert& i) { i.mirror(DV_Vector(1, 1), DV_Vector(1, 1)); },
     {2, 0},
     {1, 1},
     0.0,
     {4, 6}},
};

INSTANTIATE_TEST_SUITE_P(Insert, InsertTransformTest, ::testing::ValuesIn(kTransformCases),
                         [](const auto& i) { return std::string(i.param.name); });

// No update is run: the reference point comes from the insert data alone. The distance from the
// origin to (3,4) is sqrt(9+16) = 5.
TEST(Insert, ReferencePointsAreTheInsertionPoint) {
    Drawing d;
    d.block("A", kUnitLine);
    DV_Insert* ins = d.insert(data("A", DV_Vector(3, 4)));
    const DV_VectorSolutions refs = ins->referencePoints();
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs.get(0), DV_Vector(3, 4));
    double dist = 0.0;
    EXPECT_EQ(ins->closestReferencePoint(DV_Vector(0, 0), &dist), DV_Vector(3, 4));
    EXPECT_NEAR(dist, 5.0, kEps);
    EXPECT_FALSE(ins->middlePoint().valid);
}

// ---- names ----

TEST(Insert, BlockRenameReachesInsertsButNotTheEntityName) {
    Drawing d;
    DV_Block* b = d.block("A", kUnitLine);
    DV_Insert* ins = d.insert(data("A"));
    ins->setName("label");
    EXPECT_EQ(ins->getBlockName(), "A");
    ins->update();

    // Renaming happens in two steps: the block list renames the block, then renameInserts rewrites
    // the block name stored in each insert.
    ASSERT_TRUE(d.g.getBlockList()->rename(b, "B"));
    d.g.renameInserts("A", "B");
    EXPECT_EQ(ins->getBlockName(), "B");
    EXPECT_EQ(ins->getName(), "label");
    // After the rename the insert still resolves to the same block, and its child from the earlier
    // update is still there.
    EXPECT_EQ(ins->getBlockForInsert(), b);
    EXPECT_EQ(ins->count(), 1u);
}

// ---- copies and drawings ----

TEST(Insert, CloneOwnsItsChildren) {
    Drawing d;
    DV_Block* b = d.block("A", kUnitLine);
    DV_Insert* ins = d.insert(data("A", DV_Vector(1, 0)));
    ins->update();
    // The clone is never added to a container, so the unique_ptr deletes it at the end of the
    // test.
    std::unique_ptr<DV_Insert> copy(static_cast<DV_Insert*>(ins->clone()));
    EXPECT_NE(copy->getId(), ins->getId());
    EXPECT_EQ(copy->getBlockForInsert(), b);
    ASSERT_EQ(copy->count(), 1u);
    EXPECT_NE(copy->entityAt(0), ins->entityAt(0));
    EXPECT_EQ(copy->entityAt(0)->getParent(), copy.get());
    // Moving the copy by (0,5) shifts its line to (1,5)-(2,5) and leaves the original's line at
    // (1,0)-(2,0), which shows the children were copied and not shared.
    copy->move(DV_Vector(0, 5));
    expectSegments(*ins, {{{1, 0}, {2, 0}}});
    expectSegments(*copy, {{{1, 5}, {2, 5}}});
}

TEST(Insert, MovingIntoAnotherDrawingBringsTheBlock) {
    Drawing src;
    DV_Block* b = src.block("A", kUnitLine);
    DV_Insert* ins = src.insert(data("A"));
    ins->update();
    // A copy still names the source drawing as parent until it is given the new one.
    Drawing dst;
    std::unique_ptr<DV_Insert> moved(static_cast<DV_Insert*>(ins->clone()));
    // Changing the parent to another graphic is the step that brings a copy of the block into that
    // graphic.
    moved->setParent(&dst.g);
    DV_Block* brought = dst.g.findBlock("A");
    ASSERT_NE(brought, nullptr);
    EXPECT_NE(brought, b);
    EXPECT_EQ(moved->getBlockForInsert(), brought);
    EXPECT_EQ(brought->count(), 1u);
    // The source drawing keeps its own block unchanged.
    EXPECT_EQ(src.g.findBlock("A"), b);
}

TEST(Insert, DrawingsOwnBlockOfTheSameNameWins) {
    Drawing src;
    src.block("A", kUnitLine);
    Drawing dst;
    DV_Block* theirs = dst.block("A", {{DV_Vector(0, 0), DV_Vector(0, 9)}});
    std::unique_ptr<DV_Insert> moved(static_cast<DV_Insert*>(src.insert(data("A"))->clone()));
    moved->setParent(&dst.g);
    // The target drawing's block named A is kept, and no second block is added beside it.
    EXPECT_EQ(dst.g.countBlocks(), 1);
    EXPECT_EQ(moved->getBlockForInsert(), theirs);
    moved->update();
    expectSegments(*moved, {{{0, 0}, {0, 9}}});
}

// Counts how many times the copy constructor of CountedCopyBlock runs; tests set it to zero before
// the step they measure.
int g_blockCopies = 0;
class CountedCopyBlock : public DV_Block {
public:
    using DV_Block::DV_Block;
    CountedCopyBlock(const CountedCopyBlock& o) : DV_Block(o) { ++g_blockCopies; }
    // Goes through the counting copy constructor, then gives the copy its own children and a fresh
    // id.
    DV_Entity* clone() const override {
        auto* b = new CountedCopyBlock(*this);
        b->replaceChildrenWithCopies();
        b->initId();
        return b;
    }
};

// A drawing that lists the name keeps its own block: a copy would only be refused.
TEST(Insert, MovingIntoADrawingThatListsTheNameCopiesNothing) {
    Drawing src;
    auto* b = new CountedCopyBlock(&src.g, DV_BlockData("A", DV_Vector(0, 0), false));
    b->addEntity(new DV_Line(b, DV_Vector(0, 0), DV_Vector(1, 0)));
    ASSERT_TRUE(src.g.addBlock(b, false));
    DV_Insert* ins = src.insert(data("A"));
    ASSERT_EQ(ins->getBlockForInsert(), b);
    Drawing dst;
    DV_Block* theirs = dst.block("A", kUnitLine);
    std::unique_ptr<DV_Insert> moved(static_cast<DV_Insert*>(ins->clone()));
    // The counter is reset after the first clone of the insert, so only copies made while moving
    // into dst are counted.
    g_blockCopies = 0;
    moved->setParent(&dst.g);
    EXPECT_EQ(g_blockCopies, 0);
    EXPECT_EQ(moved->getBlockForInsert(), theirs);
    // Into a drawing without the name, the block still comes along.
    Drawing empty;
    std::unique_ptr<DV_Insert> moved2(static_cast<DV_Insert*>(ins->clone()));
    moved2->setParent(&empty.g);
    // Exactly one copy of the block is made across the second clone and the move into a drawing
    // that has no block named A.
    EXPECT_EQ(g_blockCopies, 1);
    EXPECT_NE(empty.g.findBlock("A"), nullptr);
}

TEST(Insert, ForgetBlockLooksUpByNameAgain) {
    Drawing d;
    DV_Block* a = d.block("A", kUnitLine);
    DV_Block* b = d.block("B", {{DV_Vector(0, 0), DV_Vector(0, 2)}});
    DV_Insert* ins = d.insert(data("A"));
    ASSERT_EQ(ins->getBlockForInsert(), a);
    // getData() returns a reference that can be written to, so the stored name changes without any
    // new block lookup.
    ins->getData().name = "B";
    EXPECT_EQ(ins->getBlockForInsert(), a) << "the recorded block stays until forgotten";
    ins->forgetBlock();
    EXPECT_EQ(ins->getBlockForInsert(), b);
}

// A block from a block source stays in its list: giving the insert a drawing as parent adds no
// block to that drawing.
TEST(Insert, BlockSourceInsertsStayOutOfTheDrawing) {
    DV_BlockList letters(true);
    auto* glyph = new DV_Block(nullptr, DV_BlockData("x", DV_Vector(0, 0), false));
    letters.add(glyph, false);
    Drawing d;
    DV_InsertData dd = data("x");
    dd.blockSource = &letters;
    // Created with no parent, so the first parent it ever gets is the one set through setParent.
    std::unique_ptr<DV_Insert> ins(new DV_Insert(nullptr, dd));
    ins->setParent(&d.g);
    EXPECT_EQ(d.g.countBlocks(), 0);
    EXPECT_EQ(ins->getBlockForInsert(), glyph);
}

// ---- a block of its own ----

struct OwnBlockCase {
    const char* name;
    DV_InsertData data;
    DV_Vector base;
};

void PrintTo(const OwnBlockCase& c, std::ostream* os) {
    *os << c.name;
}

class InsertOwnBlockTest : public ::testing::TestWithParam<OwnBlockCase> {};

// The new block must reproduce what the insert shows: updating from it gives the same
// children, and the shared block is no longer used.
TEST_P(InsertOwnBlockTest, KeepsTheGeometry) {
    const OwnBlockCase& c = GetParam();
    Drawing d;
    DV_Block* shared =
        d.block("A", {{DV_Vector(0, 0), DV_Vector(1, 0)}, {DV_Vector(1, 0), DV_Vector(1, 2)}}, c.base);
    DV_Insert* ins = d.insert(c.data);
    ins->update();
    std::vector<Seg> before;
    for (const DV_Entity* e : ins->getEntityList())
        before.push_back({e->startPoint(), e->endPoint()});

    ins->makeOwnBlock();
    DV_Block* own = ins->getBlockForInsert();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    // The new block is registered in the drawing under the insert's new block name.
    EXPECT_EQ(d.g.findBlock(ins->getBlockName()), own);
    EXPECT_EQ(own->count(), before.size());
    ins->update();
    expectSegments(*ins, before);
}

const OwnBlockCase kOwnBlockCases[] = {
    {"Plain", data("A", DV_Vector(5, 5)), DV_Vector(0, 0)},
    {"RotatedScaledWithBase", data("A", DV_Vector(5, 5), DV_Vector(2, 3), 0.7), DV_Vector(1, -1)},
    {"MirroredGrid", data("A", DV_Vector(-4, 2), DV_Vector(-1, 1), 1.2, 2, 3, DV_Vector(10, 7)),
     DV_Vector(0.5, 0)},
};

INSTANTIATE_TEST_SUITE_P(Insert, InsertOwnBlockTest, ::testing::ValuesIn(kOwnBlockCases),
                         [](const auto& i) { return std::string(i.param.name); });

// Names of new own blocks are numbers. The first insert gets n; block n+1 is then made by hand, so
// the second insert must skip it and take n+2.
TEST(Insert, OwnBlockSkipsTakenNames) {
    Drawing d;
    d.block("A", kUnitLine);
    DV_Insert* first = d.insert(data("A"));
    first->makeOwnBlock();
    const long long n = first->getBlockName().toLongLong();
    ASSERT_GE(n, 20260130LL);
    d.block(QString::number(n + 1), {});
    DV_Insert* second = d.insert(data("A"));
    second->makeOwnBlock();
    EXPECT_EQ(second->getBlockName(), QString::number(n + 2));
    EXPECT_EQ(d.g.findBlock(second->getBlockName()), second->getBlockForInsert());
}

// With no block to copy, makeOwnBlock changes nothing: the name stays and the drawing gains no
// block.
TEST(Insert, OwnBlockNeedsABlockAndADrawing) {
    Drawing d;
    DV_Insert* missing = d.insert(data("none"));
    missing->makeOwnBlock();
    EXPECT_EQ(missing->getBlockName(), "none");
    EXPECT_EQ(d.g.countBlocks(), 0);
}

// ---- offset ----

TEST(Insert, OffsetRebuildsPolylineContentAsLines) {
    Drawing d;
    // The block holds one closed square polyline, 10 units wide, made by hand because the block()
    // helper only makes lines.
    auto* b = new DV_Block(&d.g, DV_BlockData("P", DV_Vector(0, 0), false));
    auto* poly = new DV_Polyline(b, DV_PolylineData());
    for (const DV_Vector& p : {DV_Vector(0, 0), DV_Vector(10, 0), DV_Vector(10, 10), DV_Vector(0, 10)})
        poly->addVertex(p);
    poly->setClosed(true);
    b->addEntity(poly);
    d.g.addBlock(b, false);
    DV_Insert* ins = d.insert(data("P"));
    ins->update();
    ASSERT_EQ(ins->count(), 1u);

    // Without the outline builder the polylines are offset in place.
    DV_Insert::segmentOutlineBuilder() = nullptr;
    EXPECT_TRUE(ins->offset(DV_Vector(0, 0), 1.0));
    ASSERT_EQ(ins->count(), 1u);
    EXPECT_EQ(ins->entityAt(0)->entityType(), DV2::EntityPolyline);

    const DV_Entity* asked = nullptr;
    double askedDistance = 0.0;
    // The fake builder records what it is given and returns two fixed segments, so the rebuilt
    // children can be checked exactly.
    DV_Insert::segmentOutlineBuilder() = [&](const DV_Entity* e, double dist) {
        asked = e;
        askedDistance = dist;
        return std::vector<DV_Insert::Segment>{{DV_Vector(0, 0), DV_Vector(1, 0)},
                                               {DV_Vector(1, 0), DV_Vector(1, 1)}};
    };
    EXPECT_TRUE(ins->offset(DV_Vector(0, 0), 2.0));
    // Cleared before the checks, so a failing check cannot leave the hook set for later tests.
    DV_Insert::segmentOutlineBuilder() = nullptr;
    // The builder is handed the insert itself, not its polyline child, along with the distance
    // given to offset.
    EXPECT_EQ(asked, ins);
    EXPECT_EQ(askedDistance, 2.0);
    // The polyline child is replaced by one line per returned segment, in the order returned, each
    // parented to the insert.
    expectSegments(*ins, {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}});
    for (const DV_Entity* e : ins->getEntityList()) {
        EXPECT_EQ(e->entityType(), DV2::EntityLine);
        EXPECT_EQ(e->getParent(), ins);
    }
}

TEST(Insert, OffsetLeavesNonPolylineContent) {
    Drawing d;
    d.block("A", kUnitLine);
    DV_Insert* ins = d.insert(data("A"));
    ins->update();
    bool asked = false;
    // The hook is set, but for content with no polyline it must never be called.
    DV_Insert::segmentOutlineBuilder() = [&](const DV_Entity*, double) {
        asked = true;
        return std::vector<DV_Insert::Segment>{};
    };
    // Offset still reports success even though the builder is skipped and the one line child is
    // left as it was.
    EXPECT_TRUE(ins->offset(DV_Vector(0, 0), 1.0));
    DV_Insert::segmentOutlineBuilder() = nullptr;
    EXPECT_FALSE(asked);
    EXPECT_EQ(ins->count(), 1u);
}

} // namespace
