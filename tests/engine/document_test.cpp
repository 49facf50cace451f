/*
 * Tests the document base class through PlainDocument, whose layer and block lists are null and
 * whose save and open overrides return false, so only the document's own state is exercised. The
 * tests cover start values, modification marking, shared laser parameters and the active pen, and
 * where a re-added or replaced entity lands among the children. They also check which undone
 * children the document deletes when undo history is given up or purged. CountedLine keeps g_alive
 * equal to the number of its live instances, so a test can tell a deleted child from one that is
 * merely undone. PurgeBlocksTest then checks which blocks of a DV_Graphic survive purgeUndone.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_line.h"
#include "engine/text/dv_hatch.h"

namespace {

// A gtest environment, so its SetUp runs before the tests it is registered for. It switches Qt's
// standard paths to test mode and points native-format user settings at a temporary folder, so the
// tests do not touch the user's real settings.
class IsolatedUserFolders : public ::testing::Environment {
public:
    void SetUp() override {
        // A failed temporary folder stops the setup before settings are pointed at an unusable
        // path.
        ASSERT_TRUE(dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }
    // Held by the environment, so the settings folder stays valid for the whole run; QTemporaryDir
    // deletes the folder when it is destroyed.
    QTemporaryDir dir;
};
::testing::Environment* const g_env = vx_test::AddFileEnvironment(__FILE__, new IsolatedUserFolders);

// The smallest concrete document: everything drawing-wide is absent.
class PlainDocument : public DV_Document {
public:
    // No parent: the document is the top of its own tree.
    PlainDocument() : DV_Document(nullptr) {}
    // Uses the copy constructor, which CopySharesChildrenAndParams shows shares children rather
    // than copying them.
    DV_Entity* clone() const override { return new PlainDocument(*this); }
    DV_LayerList* getLayerList() override { return nullptr; }
    DV_BlockList* getBlockList() override { return nullptr; }
    void newDocument() override {}
    bool save(bool) override { return false; }
    bool saveAs(const QString&, DV2::FormatType, bool) override { return false; }
    bool open(const QString&, DV2::FormatType) override { return false; }
};

// Live CountedLine instances: each constructor adds one and the destructor subtracts one, so a
// drop in the count proves a deletion.
int g_alive = 0;
class CountedLine : public DV_Line {
public:
    CountedLine(DV_EntityContainer* p, double x) : DV_Line(p, DV_Vector(x, 0), DV_Vector(x + 1, 0)) { ++g_alive; }
    CountedLine(const CountedLine& o) : DV_Line(o) { ++g_alive; }
    ~CountedLine() override { --g_alive; }
    DV_Entity* clone() const override { return new CountedLine(*this); } // keeps the entity id
};

// A hatch without fill that was made from the given boundary entities.
DV_Hatch* addHatch(DV_EntityContainer& doc, const QList<DV_Entity*>& boundary) {
    // The boundary list is set before the hatch is added; the purge and give-up tests rely on the
    // document seeing which entities a hatch was made from.
    auto* hatch = new DV_Hatch(&doc, {DV_HatchData()});
    hatch->setOriginalEntities(boundary);
    doc.addEntity(hatch);
    return hatch;
}

// Appends a counted unit line from (x,0) to (x+1,0), so x also tells the children apart.
CountedLine* addLine(DV_Document& d, double x) {
    auto* l = new CountedLine(&d, x);
    d.addEntity(l);
    return l;
}

class DocumentTest : public ::testing::Test {
protected:
    // Reset for each test because the counter is shared by every fixture in the file.
    void SetUp() override { g_alive = 0; }
    PlainDocument doc;
};

// Expected start values: 100 laser parameter sets, all equal to the first system default, and the
// mark panel fields in declaration order. The pen takes colour, line type and width from the
// layer, and the document starts unmodified.
TEST_F(DocumentTest, NewDocumentStartValues) {
    const DV_PenParamsList& params = doc.getLaserParams();
    ASSERT_EQ(params.size(), 100);
    const DV_LaserParams def = DV_System::instance()->defaultPenParams().first();
    for (const DV_LaserParams& p : params)
        EXPECT_EQ(p, def);

    const MarkPanelState& m = doc.getMarkSettings();
    // Listed in the same order as got below, so a failure message names the field index.
    const int expected[] = {0, -1, 0, 0, 0, 1, 0, 0, 0};
    const int got[] = {m.syncRowPointer, m.productionTarget, m.completedTotal, m.achievedCount, m.markMode,
                       m.redLightContinuous, m.redLightContour, m.selectedMarkOnly, m.reserved};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(got[i], expected[i]) << "field " << i;

    const DV_Pen pen = doc.getActivePen();
    EXPECT_TRUE(pen.getColor().isByLayer());
    EXPECT_EQ(pen.getLineType(), DV2::LineByLayer);
    EXPECT_EQ(pen.getWidth(), DV2::WidthByLayer);
    EXPECT_FALSE(doc.isModified());
    EXPECT_TRUE(doc.isDocument());
    EXPECT_EQ(doc.getAutoSaveFilename(), "autoSave.vxq");
}

// The setters are expected to mark the document modified without comparing against the current
// value, so writing back what was just read still counts as a change.
TEST_F(DocumentTest, SettingSameValuesStillMarksModified) {
    doc.setMarkSettings(doc.getMarkSettings());
    EXPECT_TRUE(doc.isModified());
    // Cleared in between, so the second expectation can only come from setLaserParams.
    doc.setModified(false);
    const DV_PenParamsList same = doc.getLaserParams();
    doc.setLaserParams(same);
    EXPECT_TRUE(doc.isModified());
}

// The document is expected to hold the list implicitly shared with the caller's copy. The later
// write to list detaches it, so the document keeps "42" while list holds "43".
TEST_F(DocumentTest, LaserParamsAreSharedUntilChanged) {
    DV_PenParamsList list = DV_System::instance()->defaultPenParams();
    list[7].laser_power = "42";
    doc.setLaserParams(list);
    EXPECT_TRUE(doc.getLaserParams().isSharedWith(list));
    list[7].laser_power = "43";
    EXPECT_EQ(doc.getLaserParams()[7].laser_power, "42");
}

// An entity constructed with the document as parent takes the active pen at construction, before
// it is ever added.
TEST_F(DocumentTest, NewEntitiesTakeTheActivePen) {
    DV_Pen pen(DV_Color(10, 200, 30), DV2::Width050, DV2::DashLine);
    doc.setActivePen(pen);
    DV_Line line(&doc, DV_Vector(0, 0), DV_Vector(1, 0));
    EXPECT_EQ(line.getPen().getLineType(), DV2::DashLine);
    EXPECT_EQ(line.getPen().getColor().green(), 200);
}

// One row of DocumentOrderTest: whether keep-id-order is on, whether the original is undone before
// cloning, and the index the replacement is expected at.
struct OrderCase {
    const char* name;
    bool keepIdOrder;
    bool undoneOriginal;
    int expectedIndex;
};

class DocumentOrderTest : public DocumentTest, public ::testing::WithParamInterface<OrderCase> {};

// Six lines sit at indices 0 to 5, and the clone of index 3 shares its entity id. With
// keep-id-order on, the clone is expected right behind its original at 4, whether or not the
// original is undone. With it off, the clone is appended at 6.
TEST_P(DocumentOrderTest, ReplacementLandsBehindItsOriginal) {
    const OrderCase& c = GetParam();
    for (int i = 0; i < 6; ++i)
        addLine(doc, i);
    DV_Entity* third = doc.entityAt(3);
    if (c.undoneOriginal)
        third->setUndoState(true);
    DV_Entity* replacement = third->clone();
    // Precondition: without a shared id there is no original for the ordering rule to match.
    ASSERT_EQ(replacement->getEntityId(), third->getEntityId());
    doc.setKeepIdOrder(c.keepIdOrder);
    doc.addEntity(replacement);
    EXPECT_EQ(doc.findEntity(replacement), c.expectedIndex);
    EXPECT_EQ(doc.count(), 7u);
}

// The last argument names each instantiation after its case, e.g.
// Cases/DocumentOrderTest.ReplacementLandsBehindItsOriginal/Appended.
INSTANTIATE_TEST_SUITE_P(Cases, DocumentOrderTest,
                         ::testing::Values(OrderCase{"KeepOrder", true, false, 4},
                                           OrderCase{"KeepOrderUndoneOriginal", true, true, 4},
                                           OrderCase{"Appended", false, false, 6}),
                         [](const ::testing::TestParamInfo<OrderCase>& i) { return std::string(i.param.name); });

// Adding in place must swap the replacement with its original wherever the document put it,
// not whatever child happens to be last.
TEST_P(DocumentOrderTest, InPlaceReplacementTakesTheOriginalsSlot) {
    // addEntityInPlace is expected to put the replacement at the original's index 3, with the old
    // last line still after it and the original still in the list, under both keep-id-order
    // settings.
    const OrderCase& c = GetParam();
    for (int i = 0; i < 6; ++i)
        addLine(doc, i);
    DV_Entity* third = doc.entityAt(3);
    DV_Entity* last = doc.entityAt(5);
    third->setUndoState(true);
    DV_Entity* replacement = third->clone();
    doc.setKeepIdOrder(c.keepIdOrder);
    doc.addEntityInPlace(replacement);
    EXPECT_EQ(doc.findEntity(replacement), 3);
    EXPECT_EQ(doc.count(), 7u);
    EXPECT_GT(doc.findEntity(last), doc.findEntity(replacement));
    EXPECT_NE(doc.findEntity(third), -1);
}

// With keep-id-order on, re-adding a child already in the list and adding null are both expected
// to leave the count at 2.
TEST_F(DocumentTest, KeepOrderNeverAddsAChildTwice) {
    DV_Entity* a = addLine(doc, 0);
    addLine(doc, 5);
    doc.setKeepIdOrder(true);
    doc.addEntity(a);
    doc.addEntity(nullptr);
    EXPECT_EQ(doc.count(), 2u);
}

// An undo scope turns keep-id-order on for its lifetime and off when it closes. A scope that
// records nothing is expected to leave the document unmodified, while one that records an undoable
// marks it.
TEST_F(DocumentTest, EmptyUndoCycleLeavesDocumentUnmodified) {
    {
        DV_UndoScope scope(&doc);
        EXPECT_TRUE(doc.getKeepIdOrder());
    }
    EXPECT_FALSE(doc.getKeepIdOrder());
    EXPECT_FALSE(doc.isModified());
    DV_Entity* a = addLine(doc, 0);
    {
        DV_UndoScope scope(&doc);
        scope.addUndoable(a);
    }
    EXPECT_TRUE(doc.isModified());
}

// Undoing the first cycle hides a. The next cycle drops the redo part, and the document deletes a,
// leaving one child and one live CountedLine.
TEST_F(DocumentTest, GivenUpUndoneChildIsDeletedNestedOneIsNot) {
    CountedLine* a = addLine(doc, 0);
    {
        DV_UndoScope scope(&doc);
        scope.addUndoable(a);
    }
    ASSERT_TRUE(doc.undo()); // a is undone now
    EXPECT_TRUE(a->DV_Undoable::isUndone());
    {
        DV_UndoScope scope(&doc); // a new edit drops the redo part: a is given up
        scope.addUndoable(addLine(doc, 1));
    }
    EXPECT_EQ(doc.count(), 1u);
    EXPECT_EQ(g_alive, 1);

    // A child of a group is not the document's to delete.
    auto* group = new DV_EntityContainer(&doc, true);
    doc.addEntity(group);
    auto* nested = new CountedLine(group, 3);
    group->addEntity(nested);
    nested->setUndoState(true);
    // nested's parent is the group, so removeUndoable is expected to leave it in the group and
    // alive. g_alive stays at 2: the line from the second scope plus nested.
    doc.removeUndoable(nested);
    EXPECT_EQ(group->count(), 1u);
    EXPECT_EQ(g_alive, 2);
}

// The history gives up the cycle that hid an entity: the document deletes it unless a live
// hatch among its children was made from it (the purge decides the same way later).
TEST_F(DocumentTest, GivenUpHatchBoundaryStaysWhileTheHatchLives) {
    struct Case {
        const char* name;
        bool hatchFromIt; // the hatch lists the given-up entity (else a neighbour)
        bool hatchUndone;
        bool kept;
    } cases[] = {
        {"boundary_of_a_live_hatch", true, false, true},
        {"boundary_of_an_undone_hatch", true, true, false},
        {"entity_no_hatch_lists", false, false, false},
    };
    // A fresh document per case, with g_alive reset, so no entity or count carries over between
    // cases.
    for (const Case& c : cases) {
        g_alive = 0;
        PlainDocument d;
        CountedLine* given = addLine(d, 0);
        CountedLine* neighbour = addLine(d, 5);
        // The hatch lists either the entity about to be given up or its neighbour; the neighbour
        // stays live in every case.
        DV_Hatch* hatch = addHatch(d, {c.hatchFromIt ? given : neighbour});
        {
            DV_UndoScope scope(&d); // what the hatch tool does: hide the boundary
            scope.addUndoable(given);
            // Hiding happens inside the scope, so the single cycle holds the hide and dropping it
            // gives the entity up while it is still undone.
            given->changeUndoState();
        }
        if (c.hatchUndone)
            hatch->setUndoState(true);
        ASSERT_TRUE(given->isUndone()) << c.name;
        // After the oldest cycle is dropped, the kept column decides the outcome: g_alive is 2
        // when the boundary survives and 1 when it is deleted.
        d.dropOldestCycles(1);
        EXPECT_EQ(d.findEntity(given) >= 0, c.kept) << c.name;
        EXPECT_EQ(g_alive, c.kept ? 2 : 1) << c.name;
        EXPECT_GE(d.findEntity(neighbour), 0) << c.name;
        if (!c.kept)
            continue;
        EXPECT_TRUE(given->isUndone()) << c.name; // still hidden
        EXPECT_EQ(hatch->getOriginalEntities(), QList<DV_Entity*>{given}) << c.name;
        // Once the hatch is gone too, the purge deletes the boundary.
        hatch->setUndoState(true);
        // With its hatch undone, nothing holds the boundary any more. The hatch is not a counted
        // line, so g_alive falls to the neighbour alone.
        d.purgeUndone();
        EXPECT_EQ(g_alive, 1) << c.name;
        EXPECT_EQ(d.findEntity(given), -1) << c.name;
    }
}

// Three lines are undone outside any cycle and one live line is recorded in a cycle. The purge is
// expected to delete early and late and to keep the undone boundary that the live hatch lists. It
// should also keep the survivors in their order and clear the history.
TEST_F(DocumentTest, PurgeKeepsHatchBoundaryAndDeletesOtherUndone) {
    CountedLine* early = addLine(doc, 0);
    CountedLine* boundary = addLine(doc, 1);
    DV_Hatch* hatch = addHatch(doc, {boundary});
    CountedLine* late = addLine(doc, 2);
    CountedLine* live = addLine(doc, 3);
    for (DV_Entity* e : {static_cast<DV_Entity*>(early), static_cast<DV_Entity*>(boundary),
                         static_cast<DV_Entity*>(late)})
        e->setUndoState(true);
    {
        DV_UndoScope scope(&doc);
        scope.addUndoable(live);
    }
    // A non-empty history first, so the last check shows that the purge cleared it.
    ASSERT_EQ(doc.countUndoCycles(), 1);

    doc.purgeUndone();
    ASSERT_EQ(doc.count(), 3u);
    EXPECT_EQ(doc.entityAt(0), boundary);
    EXPECT_EQ(doc.entityAt(1), hatch);
    EXPECT_EQ(doc.entityAt(2), live);
    EXPECT_EQ(g_alive, 2);
    EXPECT_EQ(doc.countUndoCycles(), 0);
}

// A negative count is expected to throw std::length_error; a positive one grows the entity list's
// capacity.
TEST_F(DocumentTest, ReserveRejectsNegativeCounts) {
    EXPECT_THROW(doc.reserve(-1), std::length_error);
    doc.reserve(500);
    EXPECT_GE(doc.getEntityList().capacity(), 500u);
}

// A copy is expected to share the child pointers and the implicitly shared laser list with its
// source.
TEST_F(DocumentTest, CopySharesChildrenAndParams) {
    addLine(doc, 0);
    PlainDocument copy(doc);
    EXPECT_EQ(copy.entityAt(0), doc.entityAt(0));
    EXPECT_TRUE(copy.getLaserParams().isSharedWith(doc.getLaserParams()));
    copy.setOwner(false); // the original deletes the shared child
}

// Purge and blocks: which blocks survive.
class PurgeBlocksTest : public ::testing::Test {
protected:
    // Adds an empty block with its base point at the origin; insertOf then fills blocks with
    // references.
    DV_Block* block(const QString& name) {
        auto* b = new DV_Block(&g, DV_BlockData(name, DV_Vector(0, 0), false));
        g.addBlock(b, false);
        return b;
    }
    // The parent can be the drawing, a block or a group, so references can be nested to any depth.
    static DV_Insert* insertOf(DV_EntityContainer* parent, const QString& name) {
        auto* i = new DV_Insert(parent, DV_InsertData(name, DV_Vector(0, 0), DV_Vector(1, 1), 0.0, 1, 1,
                                                      DV_Vector(0, 0)));
        parent->addEntity(i);
        return i;
    }
    // Sorted so the comparison does not depend on the block list's order.
    QStringList blockNames() const {
        QStringList out;
        for (int i = 0; i < g.countBlocks(); ++i)
            out << g.blockAt(i)->getName();
        out.sort();
        return out;
    }
    DV_Graphic g;
};

// Reachability is expected to start at live inserts and follow inserts inside blocks and groups.
// It also counts an undone insert that a live hatch lists as its boundary. Unused, and OnlyUndone,
// whose only insert is undone, are expected to go. Outer, Nested, DeepNested and Cycle form a loop
// of references.
TEST_F(PurgeBlocksTest, KeepsEveryBlockStillReachableFromALiveInsert) {
    DV_Block* outer = block("Outer");
    block("Nested");
    block("DeepNested");
    block("InGroup");
    block("OnlyUndone");
    block("Unused");
    block("HatchSource");
    block("Cycle");

    insertOf(&g, "Outer");
    insertOf(outer, "Nested");
    insertOf(g.findBlock("Nested"), "DeepNested");
    insertOf(g.findBlock("DeepNested"), "Cycle");
    insertOf(g.findBlock("Cycle"), "Outer"); // a reference cycle must not hang the purge
    insertOf(&g, "OnlyUndone")->setUndoState(true);

    auto* group = new DV_EntityContainer(&g, true);
    g.DV_Document::addEntity(group);
    insertOf(group, "InGroup");

    DV_Insert* boundary = insertOf(&g, "HatchSource");
    boundary->setUndoState(true);
    addHatch(g, {boundary});

    g.purgeUndone();
    EXPECT_EQ(blockNames(),
              QStringList({"Cycle", "DeepNested", "HatchSource", "InGroup", "Nested", "Outer"}));
    EXPECT_EQ(g.entityAt(0), boundary);
}

// Purging inside a block removes its undone line but is expected to leave the drawing's block list
// untouched, including Edited itself.
TEST_F(PurgeBlocksTest, PurgingABlockLeavesTheDrawingsBlocksAlone) {
    DV_Block* edited = block("Edited");
    block("UsedByDrawingOnly");
    insertOf(&g, "UsedByDrawingOnly");
    auto* undone = new DV_Line(edited, DV_Vector(0, 0), DV_Vector(1, 0));
    edited->addEntity(undone);
    undone->setUndoState(true);

    edited->purgeUndone();
    EXPECT_EQ(edited->count(), 0u);
    EXPECT_EQ(blockNames(), QStringList({"Edited", "UsedByDrawingOnly"}));
}

// A block with no insert is purged even when it is the active block, and the active block is
// expected to be reset to null.
TEST_F(PurgeBlocksTest, ActiveBlockThatGoesIsCleared) {
    block("Gone");
    g.activateBlock("Gone");
    g.purgeUndone();
    EXPECT_EQ(g.countBlocks(), 0);
    EXPECT_EQ(g.getActiveBlock(), nullptr);
}

} // namespace
