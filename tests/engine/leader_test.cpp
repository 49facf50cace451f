// Leader: segments fed vertex by vertex, the generated arrow head, refused children,
// copies, transformations and the dimension refresh.

#include <gtest/gtest.h>

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_solid.h"
#include "engine/text/dv_leader.h"

namespace {

// Redirects standard paths and native user-scope QSettings into a temporary directory for these
// tests. It also initialises the settings store and lowers debug output to warnings.
class IsolatedUserFolders : public ::testing::Environment {
public:
    void SetUp() override {
        // If the temporary directory could not be created, the setup fails here instead of writing
        // settings into a default location.
        ASSERT_TRUE(dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        DV_SettingsStore::instance()->init("VX-CAD-test", "leader");
        DV_DEBUG::instance()->setLevel(DV_DEBUG::D_WARNING);
    }
    // The directory lives as long as the environment, so the redirected settings path stays valid
    // for every test.
    QTemporaryDir dir;
};
::testing::Environment* const g_env = vx_test::AddFileEnvironment(__FILE__, new IsolatedUserFolders);

// Short aliases keep expected type sequences such as {L, S, L} readable.
constexpr int L = DV2::EntityLine;
constexpr int S = DV2::EntitySolid;

// Types are listed in child order, so tests can see where the arrow solid sits among the segments.
std::vector<int> typesOf(const DV_EntityContainer& c) {
    std::vector<int> t;
    for (const DV_Entity* e : c)
        t.push_back(e->entityType());
    return t;
}

void expectNear(const DV_Vector& a, const DV_Vector& b, const char* what) {
    // The valid flag is checked first. arrowOf returns an invalid vector when it finds no solid,
    // and this makes that case fail instead of comparing zero coordinates.
    EXPECT_TRUE(a.valid) << what;
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
}

// dir is the angle in radians from the base midpoint to the tip, and length is the distance
// between them.
struct Arrow {
    DV_Vector tip;
    double dir;
    double length;
};

// Corner 0 is taken as the tip and the midpoint of corners 1 and 2 as the base. For a first
// segment from (0,0) to (10,0) with length 2.5, the base is at (2.5,0), dir is π and length is
// 2.5. A non-solid entity yields an invalid tip and zeros.
Arrow arrowOf(const DV_Entity* e) {
    const auto* s = dynamic_cast<const DV_Solid*>(e);
    if (!s)
        return {DV_Vector(false), 0.0, 0.0};
    const DV_Vector base = (s->getCorner(1) + s->getCorner(2)) * 0.5;
    return {s->getCorner(0), base.angleTo(s->getCorner(0)), base.distanceTo(s->getCorner(0))};
}

// Returns null when the container holds no solid, which the tests read as "no arrow".
const DV_Entity* firstSolid(const DV_EntityContainer& c) {
    for (const DV_Entity* e : c)
        if (e->entityType() == S)
            return e;
    return nullptr;
}

// remainder folds the difference into [-π, π], so angles a full turn apart compare as equal. For
// example, -π/2 against 3π/2 differs by -2π, which folds to 0.
double angleDiff(double a, double b) {
    return std::fabs(std::remainder(a - b, 2.0 * DV_Math::Pi));
}

// An entity that reports its destruction.
class WatchedLine : public DV_Line {
public:
    // The flag pointer belongs to the caller and must outlive the line.
    WatchedLine(bool* deleted) : DV_Line(DV_Vector(0, 0), DV_Vector(1, 1)), deleted(deleted) {}
    // Setting the caller's flag lets a test see that a container deleted the entity it was given.
    ~WatchedLine() override { *deleted = true; }
    bool* deleted;
};

TEST(LeaderTest, FirstVertexOnlyStartsTheChain) {
    DV_Leader leader(nullptr, DV_LeaderData(true));
    EXPECT_TRUE(leader.isEmptyChain());
    // A single vertex gives no segment to return, but it makes the chain non-empty.
    EXPECT_EQ(leader.addVertex(DV_Vector(1, 2)), nullptr);
    EXPECT_FALSE(leader.isEmptyChain());
    EXPECT_EQ(leader.count(), 0u);
}

TEST(LeaderTest, ArrowArrivesWithTheFirstSegmentAndMovesBehindOnUpdate) {
    DV_Leader leader(nullptr, DV_LeaderData(true));
    leader.addVertex(DV_Vector(0, 0));
    DV_Line* s1 = leader.addVertex(DV_Vector(10, 0));
    DV_Line* s2 = leader.addVertex(DV_Vector(10, 5));
    ASSERT_NE(s1, nullptr);
    ASSERT_NE(s2, nullptr);
    // The arrow is inserted right after the first segment. The third vertex's segment is appended
    // after it, giving L, S, L.
    ASSERT_EQ(typesOf(leader), (std::vector<int>{L, S, L}));
    EXPECT_EQ(leader.entityAt(0), s1);
    EXPECT_EQ(leader.entityAt(2), s2);
    expectNear(s2->startPoint(), {10, 0}, "segment 2 starts at the previous vertex");
    expectNear(s2->endPoint(), {10, 5}, "segment 2 end");

    const Arrow a = arrowOf(leader.entityAt(1));
    expectNear(a.tip, {0, 0}, "tip at the first vertex");
    // Angle π means the head points back at the first vertex, opposite the first segment's
    // direction of 0.
    EXPECT_NEAR(angleDiff(a.dir, DV_Math::Pi), 0.0, 1e-9);
    EXPECT_NEAR(a.length, 2.5, 1e-9) << "no drawing: 1.0 x 2.5";

    // update rebuilds the arrow at the end of the children, and a second update still leaves
    // exactly one arrow.
    leader.update();
    EXPECT_EQ(typesOf(leader), (std::vector<int>{L, L, S}));
    leader.update();
    EXPECT_EQ(typesOf(leader), (std::vector<int>{L, L, S})) << "exactly one arrow";
}

struct ArrowCase {
    const char* name;
    bool arrowHead;
    int solids;
};

class LeaderArrowTest : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(LeaderArrowTest, ArrowOnlyWhenAsked) {
    const ArrowCase& c = GetParam();
    // Three vertices give two segments, and the arrow appears only when the data asks for it.
    DV_Leader leader(nullptr, DV_LeaderData(c.arrowHead));
    for (const DV_Vector& v : {DV_Vector(0, 0), DV_Vector(3, 4), DV_Vector(6, 4)})
        leader.addVertex(v);
    leader.update();
    const auto t = typesOf(leader);
    EXPECT_EQ(std::count(t.begin(), t.end(), S), c.solids);
    EXPECT_EQ(std::count(t.begin(), t.end(), L), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaderArrowTest,
                         ::testing::Values(ArrowCase{"withArrow", true, 1},
                                           ArrowCase{"withoutArrow", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LeaderTest, SwitchingTheArrowOffRemovesItAtTheNextUpdate) {
    DV_Leader leader(nullptr, DV_LeaderData(true));
    leader.addVertex(DV_Vector(0, 0));
    leader.addVertex(DV_Vector(5, 5));
    ASSERT_NE(firstSolid(leader), nullptr);
    // Switching the arrow off takes effect only at the next update, which also recomputes the
    // bounds from the remaining segment.
    leader.setArrowHead(false);
    leader.update();
    EXPECT_EQ(firstSolid(leader), nullptr);
    EXPECT_EQ(leader.count(), 1u);
    // The bounds still cover the segment.
    expectNear(leader.getMin(), {0, 0}, "min");
    expectNear(leader.getMax(), {5, 5}, "max");
}

TEST(LeaderTest, RecordlessLeaderDrawsAnArrow) {
    // A leader built without data defaults to drawing an arrow.
    DV_Leader leader(nullptr);
    EXPECT_TRUE(leader.hasArrowHead());
    leader.addVertex(DV_Vector(0, 0));
    leader.addVertex(DV_Vector(0, 8));
    EXPECT_NE(firstSolid(leader), nullptr);
}

TEST(LeaderTest, ArrowSizeComesFromTheDrawing) {
    DV_Graphic g;
    // The number 40 is passed through unchanged and is not interpreted here.
    g.addVariable("$DIMSCALE", 2.0, 40);
    g.addVariable("$DIMASZ", 3.0, 40);
    auto* leader = new DV_Leader(&g, DV_LeaderData(true));
    g.addEntity(leader);
    leader->addVertex(DV_Vector(0, 0));
    leader->addVertex(DV_Vector(0, 20));
    const Arrow a = arrowOf(firstSolid(*leader));
    // The arrow length is DIMSCALE times DIMASZ, 2 × 3 = 6. The segment runs from (0,0) up to
    // (0,20), so the head points down, at 3π/2.
    EXPECT_NEAR(a.length, 6.0, 1e-9);
    EXPECT_NEAR(angleDiff(a.dir, 3 * DV_Math::HalfPi), 0.0, 1e-9);
    // Leaders read the variables but never add them.
    g.removeVariable("$DIMASZ");
    leader->update();
    // Without DIMASZ, the default size of 2.5 is scaled to 2 × 2.5 = 5, and the missing variable
    // is not written back into the drawing.
    EXPECT_NEAR(arrowOf(firstSolid(*leader)).length, 2.0 * 2.5, 1e-9);
    EXPECT_EQ(g.getVariableDouble("$DIMASZ", -1.0), -1.0);
}

TEST(LeaderTest, GenericAddIsRefusedAndTheEntityDeleted) {
    DV_Leader leader(nullptr, DV_LeaderData(true));
    leader.addVertex(DV_Vector(0, 0));
    leader.addVertex(DV_Vector(1, 0));
    const unsigned before = leader.count();
    bool deleted = false;
    // addEntity refuses any child given from outside and deletes it at once, so the count stays
    // the same.
    leader.addEntity(new WatchedLine(&deleted));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(leader.count(), before);
    leader.addEntity(nullptr); // nothing to delete, no crash
    EXPECT_EQ(leader.count(), before);
}

TEST(LeaderTest, ChildrenCarryTheInvalidPenAndNoLayer) {
    DV_Leader leader(nullptr, DV_LeaderData(true));
    leader.addVertex(DV_Vector(0, 0));
    leader.addVertex(DV_Vector(1, 0));
    leader.addVertex(DV_Vector(1, 1));
    for (const DV_Entity* e : leader) {
        // Every generated child carries the invalid-pen flag, has no layer and has the leader as
        // its parent.
        EXPECT_TRUE(e->getPen().getFlag(DV2::FlagInvalidPen));
        EXPECT_EQ(e->getLayer(), nullptr);
        EXPECT_EQ(e->getParent(), &leader);
    }
}

// Building the two chains interleaved shows that each leader keeps its own last vertex.
TEST(LeaderTest, TwoLeadersBuiltTogetherKeepTheirOwnVertices) {
    DV_Leader a(nullptr, DV_LeaderData(false));
    DV_Leader b(nullptr, DV_LeaderData(false));
    a.addVertex(DV_Vector(0, 0));
    b.addVertex(DV_Vector(100, 0));
    a.addVertex(DV_Vector(0, 10));
    b.addVertex(DV_Vector(100, 10));
    ASSERT_EQ(a.count(), 1u);
    ASSERT_EQ(b.count(), 1u);
    expectNear(a.entityAt(0)->startPoint(), {0, 0}, "a start");
    expectNear(b.entityAt(0)->startPoint(), {100, 0}, "b start");
}

TEST(LeaderTest, CloneCopiesChildrenAndKeepsBuilding) {
    DV_Leader leader(nullptr, DV_LeaderData(true));
    leader.addVertex(DV_Vector(0, 0));
    leader.addVertex(DV_Vector(4, 0));
    // The clone gets a new id and its own reparented children. It also keeps the last vertex, so
    // it can keep adding segments without touching the original.
    std::unique_ptr<DV_Leader> copy(static_cast<DV_Leader*>(leader.clone()));
    EXPECT_NE(copy->getId(), leader.getId());
    EXPECT_TRUE(copy->hasArrowHead());
    ASSERT_EQ(copy->count(), leader.count());
    for (unsigned i = 0; i < copy->count(); ++i) {
        EXPECT_NE(copy->entityAt(int(i)), leader.entityAt(int(i)));
        EXPECT_EQ(copy->entityAt(int(i))->getParent(), copy.get());
    }
    // The copy continues from the same last vertex.
    DV_Line* s = copy->addVertex(DV_Vector(4, 4));
    ASSERT_NE(s, nullptr);
    expectNear(s->startPoint(), {4, 0}, "continues");
    EXPECT_EQ(leader.count(), 2u);
}

struct TransformCase {
    const char* name;
    void (*forth)(DV_Entity&);
    void (*back)(DV_Entity&);
    // tipAfter is where the first vertex and the arrow tip should be after forth.
    DV_Vector tipAfter;
};

class LeaderTransformTest : public ::testing::TestWithParam<TransformCase> {};

TEST_P(LeaderTransformTest, ArrowFollowsAndRoundTrips) {
    const TransformCase& c = GetParam();
    DV_Leader leader(nullptr, DV_LeaderData(true));
    leader.addVertex(DV_Vector(0, 0));
    leader.addVertex(DV_Vector(10, 0));
    leader.addVertex(DV_Vector(10, 5));
    c.forth(leader);
    expectNear(arrowOf(firstSolid(leader)).tip, c.tipAfter, "tip moved with the leader");
    expectNear(leader.entityAt(0)->startPoint(), c.tipAfter, "first vertex moved");
    // back undoes forth. After update, the rebuilt arrow must again sit at the first vertex with
    // direction π.
    c.back(leader);
    expectNear(arrowOf(firstSolid(leader)).tip, {0, 0}, "tip back");
    expectNear(leader.entityAt(2)->endPoint(), {10, 5}, "last vertex back");
    leader.update();
    expectNear(arrowOf(firstSolid(leader)).tip, {0, 0}, "rebuilt arrow at the first vertex");
    EXPECT_NEAR(angleDiff(arrowOf(firstSolid(leader)).dir, DV_Math::Pi), 0.0, 1e-9);
}

// Tracing (0,0): rotating by π/2 about (10,0) gives (10,-10), scaling by 2 about (10,0) gives
// (-10,0), and mirroring in x = 5 gives (10,0). Mirroring is its own inverse, so back repeats it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeaderTransformTest,
    ::testing::Values(
        TransformCase{"move", [](DV_Entity& e) { e.move(DV_Vector(3, 4)); },
                      [](DV_Entity& e) { e.move(DV_Vector(-3, -4)); }, DV_Vector(3, 4)},
        TransformCase{"rotate", [](DV_Entity& e) { e.rotate(DV_Vector(10, 0), DV_Math::HalfPi); },
                      [](DV_Entity& e) { e.rotate(DV_Vector(10, 0), -DV_Math::HalfPi); }, DV_Vector(10, -10)},
        TransformCase{"scale", [](DV_Entity& e) { e.scale(DV_Vector(10, 0), DV_Vector(2, 2)); },
                      [](DV_Entity& e) { e.scale(DV_Vector(10, 0), DV_Vector(0.5, 0.5)); },
                      DV_Vector(-10, 0)},
        TransformCase{"mirror", [](DV_Entity& e) { e.mirror(DV_Vector(5, 0), DV_Vector(5, 1)); },
                      [](DV_Entity& e) { e.mirror(DV_Vector(5, 0), DV_Vector(5, 1)); }, DV_Vector(10, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LeaderTest, ContainerRefreshRebuildsTheArrow) {
    DV_Graphic g;
    auto* leader = new DV_Leader(&g, DV_LeaderData(true));
    g.addEntity(leader);
    leader->addVertex(DV_Vector(0, 0));
    leader->addVertex(DV_Vector(10, 0));
    leader->addVertex(DV_Vector(10, 5));
    ASSERT_EQ(typesOf(*leader), (std::vector<int>{L, S, L}));
    // Refreshing the drawing's dimensions rebuilds the leader's arrow just as update does, moving
    // it behind the segments.
    g.updateDimensions(false);
    EXPECT_EQ(typesOf(*leader), (std::vector<int>{L, L, S}));
}

TEST(LeaderTest, UndoneLeaderDropsItsArrow) {
    DV_Leader leader(nullptr, DV_LeaderData(true));
    leader.addVertex(DV_Vector(0, 0));
    leader.addVertex(DV_Vector(10, 0));
    // Once the leader is flagged as undone, update drops the arrow and keeps only the segment.
    leader.setFlag(DV2::FlagUndone);
    leader.update();
    EXPECT_EQ(firstSolid(leader), nullptr);
    EXPECT_EQ(leader.count(), 1u);
}

TEST(LeaderTest, DiagnosticText) {
    DV_Leader leader(nullptr, DV_LeaderData(true));
    std::ostringstream os;
    os << leader;
    // rfind at position 0 checks that the output starts with this text.
    EXPECT_EQ(os.str().rfind(" Leader: (Leader) {\n", 0), 0u) << os.str();
    std::ostringstream rec;
    rec << leader.getData();
    EXPECT_EQ(rec.str(), "(Leader)");
}

} // namespace
