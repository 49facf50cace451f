/*
 * Tests blocks, block lists and the clipboard. The block list tests attach a Recorder listener and
 * count live CountedBlock objects through a global counter. Together these show which calls send
 * which notifications and which blocks a list deletes. The clipboard tests share the DV_Clipboard
 * singleton, clearing it around each test. They check that copied entities, the blocks their
 * inserts need and their layers outlive the source drawing. Pasting is done by calling
 * importBlocks on the target first, then copyForPaste with the name map it returned. An
 * environment registered for this file points settings and standard paths at a temporary folder.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "engine/entities/dv_block.h"
#include "engine/entities/dv_clipboard.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_line.h"

namespace {

// Keeps the drawings' settings and auto-save files away from the user's own.
class IsolatedUserFolders : public ::testing::Environment {
public:
    // The assert runs first, so an unusable temporary folder stops setup before it becomes the
    // settings path. Test mode on QStandardPaths sends writable locations to test folders, and
    // native user-scope QSettings are redirected into the temporary folder.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }
    // Owned by the environment object, so the folder stays in place for as long as the environment
    // exists.
    QTemporaryDir dir;
};
::testing::Environment* const g_env = vx_test::AddFileEnvironment(__FILE__, new IsolatedUserFolders);

// Raised by every CountedBlock construction, copies included, and lowered by every destruction.
// Tests reset it to zero, so afterwards it counts the blocks still alive.
int g_blocksAlive = 0;

// Counts live blocks, so tests can see which ones a list deleted.
class CountedBlock : public DV_Block {
public:
    // Base point at the origin and not frozen, because the third DV_BlockData argument sets the
    // frozen flag, as BlockDataTest shows.
    CountedBlock(DV_EntityContainer* parent, const QString& name)
        : DV_Block(parent, DV_BlockData(name, DV_Vector(0, 0), false)) {
        ++g_blocksAlive;
    }
    CountedBlock(const CountedBlock& o) : DV_Block(o) { ++g_blocksAlive; }
    ~CountedBlock() override { --g_blocksAlive; }
    // Overriding clone means that copies made by a list or the clipboard are CountedBlocks too,
    // and so are counted. It repeats what the clone tests expect of a block copy: no undo history,
    // children replaced by copies, and a fresh id.
    DV_Entity* clone() const override {
        auto* b = new CountedBlock(*this);
        b->forgetHistory();
        b->replaceChildrenWithCopies();
        b->initId();
        return b;
    }
};

// Logs each listener callback as "kind:name", in call order. The n helper writes "null" when a
// callback passes no block, as add and freezeAll do in the tests below.
class Recorder : public DV_BlockListListener {
public:
    QStringList events;
    static QString n(DV_Block* b) { return b ? b->getName() : QString("null"); }
    void onBlockAdded(DV_Block* b) override { events << "added:" + n(b); }
    void onBlockRemoved(DV_Block* b) override { events << "removed:" + n(b); }
    void onBlockToggled(DV_Block* b) override { events << "toggled:" + n(b); }
    void onBlockListModified(bool m) override { events << QString("modified:%1").arg(m ? 1 : 0); }
};

// Block names in list order, used to check ordering after keepOnly and copying.
QStringList names(const DV_BlockList& list) {
    QStringList out;
    for (const DV_Block* b : list)
        out << b->getName();
    return out;
}

// Creates an insert that names its block as a string and adds it to parent, which then holds it.
// The insert is returned so callers can update it or hand it to the clipboard.
DV_Insert* insertOf(DV_EntityContainer* parent, const QString& block) {
    auto* i = new DV_Insert(parent, DV_InsertData(block, DV_Vector(0, 0), DV_Vector(1, 1), 0.0, 1, 1,
                                                  DV_Vector(0, 0)));
    parent->addEntity(i);
    return i;
}

class BlockListTest : public ::testing::Test {
protected:
    // The counter is reset and the listener attached before anything is added, so every event of
    // the test is recorded.
    void SetUp() override {
        g_blocksAlive = 0;
        list.addListener(&rec);
    }
    // The list is cleared only after its blocks are deleted, so at the end it holds no pointers to
    // freed blocks.
    void TearDown() override {
        // The list never deletes on destruction: do it here so counts stay per test.
        for (DV_Block* b : list)
            delete b;
        list.clear();
    }
    // Adds with notification on, which produces the added event. The owning list takes the new
    // block.
    DV_Block* add(const QString& name) {
        auto* b = new CountedBlock(nullptr, name);
        list.add(b, true);
        return b;
    }
    // An owning list: it deletes the blocks it removes, rejected duplicates, and on destruction
    // the blocks it holds.
    DV_BlockList list{true};
    Recorder rec;
};

// Listed defaults to true and selectedInList to false, while frozen follows the third argument.
TEST(BlockDataTest, ConstructorListsAndDoesNotSelect) {
    const DV_BlockData d("A", DV_Vector(1, 2), true);
    EXPECT_TRUE(d.listed);
    EXPECT_FALSE(d.selectedInList);
    EXPECT_TRUE(d.frozen);
}

// Both a non-empty name and a valid base point are needed. DV_Vector(false) builds an invalid
// vector.
TEST(BlockDataTest, ValidNeedsNameAndValidBasePoint) {
    EXPECT_TRUE(DV_BlockData("A", DV_Vector(0, 0), false).isValid());
    EXPECT_FALSE(DV_BlockData("", DV_Vector(0, 0), false).isValid());
    EXPECT_FALSE(DV_BlockData("A", DV_Vector(false), false).isValid());
}

// A fresh block is of the block entity type, with a grey pen (red and green both 128), a solid
// line, width 005, and no bold or italic.
TEST(BlockTest, NewBlockIsGreyTypeTwoAndPlain) {
    DV_Block b(nullptr, DV_BlockData("A", DV_Vector(0, 0), false));
    EXPECT_EQ(b.entityType(), DV2::EntityBlock);
    const DV_Pen p = b.getPen();
    EXPECT_EQ(p.getColor().red(), 128);
    EXPECT_EQ(p.getColor().green(), 128);
    EXPECT_EQ(p.getLineType(), DV2::SolidLine);
    EXPECT_EQ(p.getWidth(), DV2::Width005);
    EXPECT_FALSE(b.isBold());
    EXPECT_FALSE(b.isItalic());
}

// With no owning drawing, the layer and block lists are null and save, saveAs and open all return
// false. setModified still sets the block's own flag.
TEST(BlockTest, WithoutDrawingThereIsNothingToForwardTo) {
    DV_Block b(nullptr, DV_BlockData("A", DV_Vector(0, 0), false));
    EXPECT_EQ(b.getLayerList(), nullptr);
    EXPECT_EQ(b.getBlockList(), nullptr);
    EXPECT_FALSE(b.save(false));
    EXPECT_FALSE(b.saveAs("/nonexistent/x.vxq", DV2::FormatVXQ, true));
    EXPECT_FALSE(b.open("x.vxq", DV2::FormatVXQ));
    b.setModified(true);
    EXPECT_TRUE(b.isModified());
}

// The block's modified flag reaches the drawing. Clearing the drawing's flag clears the block
// through the drawing's block list, and the block's lists are the drawing's.
TEST(BlockTest, ModifiedReachesTheOwningDrawing) {
    DV_Graphic g;
    g.setModified(false);
    auto* b = new DV_Block(&g, DV_BlockData("A", DV_Vector(0, 0), false));
    g.addBlock(b, false);
    // Adding the block marks the drawing modified, so the flag is cleared again before the block
    // sets it.
    g.setModified(false);
    b->setModified(true);
    EXPECT_TRUE(g.isModified());
    EXPECT_TRUE(b->isModified());
    g.setModified(false);
    EXPECT_FALSE(b->isModified()) << "the block list clears its blocks";
    EXPECT_EQ(b->getBlockList(), g.getBlockList());
    EXPECT_EQ(b->getLayerList(), g.getLayerList());
}

// The clone keeps the name, base point, frozen, bold and listed flags. It gets a new id, and its
// single child is a new line whose parent is the clone.
TEST(BlockTest, CloneCopiesDataAndChildrenWithNewIdentity) {
    DV_Block b(nullptr, DV_BlockData("A", DV_Vector(3, 4), true));
    b.setBold(true);
    b.setListed(false);
    auto* line = new DV_Line(&b, DV_Vector(0, 0), DV_Vector(1, 1));
    b.addEntity(line);

    // The unique_ptr owns the clone, since the clone belongs to no list or drawing.
    std::unique_ptr<DV_Block> c(static_cast<DV_Block*>(b.clone()));
    EXPECT_EQ(c->getName(), "A");
    EXPECT_EQ(c->getBasePoint(), DV_Vector(3, 4));
    EXPECT_TRUE(c->isFrozen());
    EXPECT_TRUE(c->isBold());
    EXPECT_FALSE(c->isListed());
    EXPECT_NE(c->getId(), b.getId());
    ASSERT_EQ(c->count(), 1u);
    EXPECT_NE(c->entityAt(0), line) << "children are copies";
    EXPECT_EQ(c->entityAt(0)->getParent(), c.get());
}

// Lookup is case-sensitive, so "A" and "a" coexist. An unknown name gives nullptr.
TEST_F(BlockListTest, NamesCompareCaseSensitively) {
    add("A");
    add("a");
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.find("a")->getName(), "a");
    EXPECT_EQ(list.find("b"), nullptr);
}

// Notification on sends added then modified, and the added callback receives a null block.
// Notification off sends only modified.
TEST_F(BlockListTest, AddNotifiesAddedThenModified) {
    add("A");
    EXPECT_EQ(rec.events, QStringList({"added:null", "modified:1"}));
    rec.events.clear();
    list.add(new CountedBlock(nullptr, "B"), false);
    EXPECT_EQ(rec.events, QStringList({"modified:1"}));
}

// A taken name is refused. The owning list deletes the rejected block, so the count stays at 1,
// and it sends no events and leaves the modified flag alone. A null block is refused as well.
TEST_F(BlockListTest, TakenNameIsRefusedAndOwningListDeletesTheBlock) {
    add("A");
    list.setModified(false);
    rec.events.clear();
    EXPECT_FALSE(list.add(new CountedBlock(nullptr, "A"), true));
    EXPECT_EQ(g_blocksAlive, 1);
    EXPECT_TRUE(rec.events.isEmpty());
    EXPECT_FALSE(list.isModified());
    EXPECT_FALSE(list.add(nullptr, true));
}

// Adding a pointer that is already listed returns false but neither deletes nor moves it.
TEST_F(BlockListTest, AddingAListedBlockAgainKeepsIt) {
    DV_Block* a = add("A");
    EXPECT_FALSE(list.add(a, true));
    EXPECT_EQ(g_blocksAlive, 1);
    EXPECT_EQ(list.blockAt(0), a);
}

// A non-owning list leaves a rejected block alive (count 2), so the test deletes the duplicate
// itself. The stack block is never deleted by the list.
TEST_F(BlockListTest, NonOwningListLeavesRejectedBlockToCaller) {
    DV_BlockList plain(false);
    CountedBlock a(nullptr, "A");
    auto* dup = new CountedBlock(nullptr, "A");
    plain.add(&a, false);
    EXPECT_FALSE(plain.add(dup, false));
    EXPECT_EQ(g_blocksAlive, 2);
    delete dup;
}

// Removing a listed block sends removed then modified, clears the active block when it is the one
// removed, and deletes it (count 2 to 1).
TEST_F(BlockListTest, RemoveDeletesListedBlockAndClearsActive) {
    DV_Block* a = add("A");
    add("B");
    list.activate(a);
    rec.events.clear();
    list.remove(a);
    EXPECT_EQ(rec.events, QStringList({"removed:A", "modified:1"}));
    EXPECT_EQ(list.getActive(), nullptr);
    EXPECT_EQ(g_blocksAlive, 1);
    EXPECT_EQ(names(list), QStringList({"B"}));
}

// A block that is not in the list still causes removed and modified events and sets the modified
// flag, but it is not deleted: both A and the foreign block remain alive.
TEST_F(BlockListTest, RemoveOfForeignBlockNotifiesButDoesNotDelete) {
    add("A");
    list.setModified(false);
    CountedBlock foreign(nullptr, "X");
    rec.events.clear();
    list.remove(&foreign);
    EXPECT_EQ(rec.events, QStringList({"removed:X", "modified:1"}));
    EXPECT_TRUE(list.isModified());
    EXPECT_EQ(g_blocksAlive, 2) << "a block of another list is not ours to delete";
}

// keepOnly puts the kept blocks first, in reverse of the order given ({A, C} becomes C, A). It
// deletes the rest (count 4 to 2) and clears the active block, without any events or change to the
// modified flag.
TEST_F(BlockListTest, KeepOnlyMovesKeptToFrontReversedAndDeletesTheRest) {
    DV_Block* a = add("A");
    add("B");
    DV_Block* c = add("C");
    add("D");
    list.activate("B");
    list.setModified(false);
    rec.events.clear();

    list.keepOnly({a, c});
    EXPECT_EQ(names(list), QStringList({"C", "A"}));
    EXPECT_EQ(list.getActive(), nullptr);
    EXPECT_EQ(g_blocksAlive, 2);
    EXPECT_TRUE(rec.events.isEmpty());
    EXPECT_FALSE(list.isModified());
}

// Keeping all three reverses them to C, B, A. Keeping an empty set deletes every block, bringing
// the count to 0.
TEST_F(BlockListTest, KeepOnlyEdgeSets) {
    DV_Block* a = add("A");
    DV_Block* b = add("B");
    DV_Block* c = add("C");
    list.keepOnly({a, b, c});
    EXPECT_EQ(names(list), QStringList({"C", "B", "A"}));
    list.keepOnly({});
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(g_blocksAlive, 0);
}

// One newName case: existing names are added first, then newName is asked for suggestion. The name
// field becomes the test's name through the generator lambda.
struct NewNameCase {
    const char* name;
    QStringList existing;
    QString suggestion;
    QString expected;
};

class BlockNewNameTest : public BlockListTest, public ::testing::WithParamInterface<NewNameCase> {};

// The second check makes sure the returned name is really free in the list, whatever rule produced
// it.
TEST_P(BlockNewNameTest, GivesAFreeName) {
    for (const QString& n : GetParam().existing)
        add(n);
    const QString got = list.newName(GetParam().suggestion);
    EXPECT_EQ(got, GetParam().expected);
    EXPECT_EQ(list.find(got), nullptr);
}

// Traces: with A, A-1 and A-3 taken, the highest counter is 3, so "A" gives A-4. Suggesting "A-1"
// is read as base "A" plus a counter and gives A-4 too. A taken base with no counters gives A-0.
// "-5" has no base before its dash, so it gets -5-0. Q-7 does not count for base P, so P-2 leads
// to P-3. A taken empty name gives -0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockNewNameTest,
    ::testing::Values(NewNameCase{"FreeNameUnchanged", {"B"}, "A", "A"},
                      NewNameCase{"FirstCounter", {"A"}, "A", "A-0"},
                      NewNameCase{"HighestCounterPlusOne", {"A", "A-1", "A-3"}, "A", "A-4"},
                      NewNameCase{"SuggestionWithCounter", {"A", "A-1", "A-3"}, "A-1", "A-4"},
                      NewNameCase{"LeadingDashIsNoCounter", {"-5"}, "-5", "-5-0"},
                      NewNameCase{"OtherBasesIgnored", {"P", "Q-7", "P-2"}, "P", "P-3"},
                      NewNameCase{"EmptySuggestion", {""}, "", "-0"}),
    [](const ::testing::TestParamInfo<NewNameCase>& i) { return std::string(i.param.name); });

// Refused cases are a name held by another block, the block's own current name, and a null block;
// none of them sets modified. A successful rename changes the name and sets the flag.
TEST_F(BlockListTest, RenameRefusesTakenNamesIncludingItsOwn) {
    DV_Block* a = add("A");
    add("B");
    list.setModified(false);
    EXPECT_FALSE(list.rename(a, "B"));
    EXPECT_FALSE(list.rename(a, "A"));
    EXPECT_FALSE(list.rename(nullptr, "C"));
    EXPECT_FALSE(list.isModified());
    EXPECT_TRUE(list.rename(a, "C"));
    EXPECT_EQ(a->getName(), "C");
    EXPECT_TRUE(list.isModified());
}

// toggle flips frozen on the named block and reports it. The missing name and the two freezeAll
// calls together produce two toggled events with a null block. freezeAll changes only listed
// blocks, and none of these calls sets modified.
TEST_F(BlockListTest, ToggleAndFreezeAllLeaveModifiedAlone) {
    DV_Block* a = add("A");
    DV_Block* hidden = add("H");
    hidden->setListed(false);
    list.setModified(false);
    rec.events.clear();

    list.toggle("A");
    EXPECT_TRUE(a->isFrozen());
    list.toggle("missing");
    list.freezeAll(false);
    EXPECT_FALSE(a->isFrozen());
    list.freezeAll(true);
    EXPECT_TRUE(a->isFrozen());
    EXPECT_FALSE(hidden->isFrozen()) << "only listed blocks take part";
    EXPECT_EQ(rec.events, QStringList({"toggled:A", "toggled:null", "toggled:null"}));
    EXPECT_FALSE(list.isModified());
}

// Clearing the list's flag also clears each block's flag, and the listeners hear modified:0.
TEST_F(BlockListTest, SetModifiedFalseClearsEveryBlock) {
    DV_Block* a = add("A");
    a->setModifiedFlag(true);
    list.setModified(false);
    EXPECT_FALSE(a->isModified());
    EXPECT_EQ(rec.events.last(), "modified:0");
}

// clear empties the list and resets the active block without deleting anything (count stays 1). It
// sets modified, and the test deletes the block itself.
TEST_F(BlockListTest, ClearDropsWithoutDeleting) {
    DV_Block* a = add("A");
    list.activate(a);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.getActive(), nullptr);
    EXPECT_TRUE(list.isModified());
    EXPECT_EQ(g_blocksAlive, 1);
    delete a;
}

// Copying an owning list clones each block (count 2 to 4) in the same order. The active block maps
// to the copy's own A, and the copy is an owner that is not modified and has no listeners.
// Removing B in the copy deletes that clone (3), and destroying the copy deletes its A (2),
// leaving the originals.
TEST_F(BlockListTest, OwningCopyClonesBlocksAndHearsNoListeners) {
    DV_Block* a = add("A");
    add("B");
    list.activate(a);
    list.setModified(false);
    rec.events.clear();
    {
        DV_BlockList copy(list);
        EXPECT_EQ(names(copy), names(list));
        EXPECT_EQ(g_blocksAlive, 4);
        for (int i = 0; i < copy.count(); ++i)
            EXPECT_NE(copy.blockAt(i), list.blockAt(i));
        EXPECT_EQ(copy.getActive(), copy.find("A"));
        EXPECT_TRUE(copy.isOwner());
        EXPECT_FALSE(copy.isModified());
        copy.remove(copy.find("B"));
        EXPECT_TRUE(rec.events.isEmpty());
    }
    EXPECT_EQ(g_blocksAlive, 2) << "the copy deleted its own blocks, and only those";
    EXPECT_EQ(names(list), QStringList({"A", "B"}));
}

// A non-owning copy holds the same pointers and deletes none of them, so the stack block outlives
// it.
TEST_F(BlockListTest, NonOwningCopySharesAndDeletesNothing) {
    DV_BlockList plain(false);
    CountedBlock a(nullptr, "A");
    plain.add(&a, false);
    {
        DV_BlockList copy(plain);
        EXPECT_EQ(copy.blockAt(0), &a);
        EXPECT_FALSE(copy.isOwner());
    } // a free of a stack object here would crash
    EXPECT_EQ(g_blocksAlive, 1);
}

// An owning list deletes the blocks it still holds when it is destroyed.
TEST(BlockListOwnership, OwningListDeletesItsBlocksWhenDestroyed) {
    // Reset here because this plain test has no fixture to do it.
    g_blocksAlive = 0;
    {
        DV_BlockList owning(true);
        owning.add(new CountedBlock(nullptr, "A"), false);
        owning.add(new CountedBlock(nullptr, "B"), false);
        EXPECT_EQ(g_blocksAlive, 2);
    }
    EXPECT_EQ(g_blocksAlive, 0);
}

// A clone starts with no undo cycles and with keepIdOrder off. Undo on it returns false even after
// the original is gone, and its child stays.
TEST(BlockTest, CloneHasNoHistoryOfTheOriginal) {
    auto b = std::make_unique<DV_Block>(nullptr, DV_BlockData("A", DV_Vector(0, 0), false));
    auto* line = new DV_Line(b.get(), DV_Vector(0, 0), DV_Vector(1, 0));
    b->addEntity(line);
    {
        // Recording the line in a scope on the block makes one undo cycle once the scope closes.
        DV_UndoScope scope(b.get());
        scope.addUndoable(line);
    }
    ASSERT_EQ(b->countUndoCycles(), 1);
    std::unique_ptr<DV_Block> c(static_cast<DV_Block*>(b->clone()));
    EXPECT_EQ(c->countUndoCycles(), 0);
    EXPECT_FALSE(c->getKeepIdOrder());
    b.reset();
    EXPECT_FALSE(c->undo()) << "nothing of the deleted original left to toggle";
    EXPECT_EQ(c->count(), 1u);
}

// The blocks live in a drawing so that inserts inside them can find other blocks by name through
// the drawing's list.
class NestedInsertTest : public ::testing::Test {
protected:
    DV_Block* block(const QString& name) {
        auto* b = new DV_Block(&g, DV_BlockData(name, DV_Vector(0, 0), false));
        g.addBlock(b, false);
        return b;
    }
    DV_Graphic g;
};

// The result names the blocks on the path from this block down to the one that inserts the target,
// outermost first. A inserts B and B inserts C, so C gives [A, B] and B gives [A]. With no path
// the result is empty.
TEST_F(NestedInsertTest, ChainLeadsToTheNamedBlock) {
    DV_Block* a = block("A");
    DV_Block* b = block("B");
    block("C");
    insertOf(a, "B");
    insertOf(b, "C");
    EXPECT_EQ(a->findNestedInsert("C"), QStringList({"A", "B"}));
    EXPECT_EQ(a->findNestedInsert("B"), QStringList({"A"}));
    EXPECT_TRUE(a->findNestedInsert("Z").isEmpty());
}

// A and B insert each other. Searching for an unknown name still ends, with an empty result. B
// searching for B finds B to A to B and returns [B, A].
TEST_F(NestedInsertTest, ReferenceCycleEnds) {
    DV_Block* a = block("A");
    DV_Block* b = block("B");
    insertOf(a, "B");
    insertOf(b, "A");
    EXPECT_TRUE(a->findNestedInsert("Z").isEmpty());
    EXPECT_EQ(b->findNestedInsert("B"), QStringList({"B", "A"}));
}

// ---- clipboard ----

int g_linesAlive = 0;
// Counts live lines the same way CountedBlock counts blocks, and its clone gives each copy a fresh
// id.
class CountedLine : public DV_Line {
public:
    CountedLine(DV_EntityContainer* p, const DV_Vector& a, const DV_Vector& b) : DV_Line(p, a, b) { ++g_linesAlive; }
    CountedLine(const CountedLine& o) : DV_Line(o) { ++g_linesAlive; }
    ~CountedLine() override { --g_linesAlive; }
    DV_Entity* clone() const override {
        auto* c = new CountedLine(*this);
        c->initId();
        return c;
    }
};

// instance returns the same object each time. addEntity stores a copy parented to the clipboard's
// drawing and ignores null, so the count is 1. basePoint returns a writable reference. After the
// source drawing is destroyed only the copy is alive (1), and clear deletes it (0).
TEST(ClipboardTest, HoldsCopiesThatOutliveTheSource) {
    DV_Clipboard* cb = DV_Clipboard::instance();
    ASSERT_EQ(cb, DV_Clipboard::instance());
    // The clipboard is cleared before the counter is reset, so deleting copies left by earlier
    // tests cannot push the count below zero.
    cb->clear();
    g_linesAlive = 0;
    {
        DV_Graphic source;
        source.newDocument();
        auto* line = new CountedLine(&source, DV_Vector(0, 0), DV_Vector(5, 0));
        source.addEntity(line);
        cb->addEntity(line);
        cb->addEntity(nullptr);
        cb->basePoint() = DV_Vector(-1, -2);
        ASSERT_EQ(cb->getGraphic()->count(), 1u);
        EXPECT_NE(cb->getGraphic()->entityAt(0), line);
    } // the source drawing and its line are gone
    EXPECT_EQ(g_linesAlive, 1);
    DV_Entity* kept = cb->getGraphic()->entityAt(0);
    EXPECT_EQ(kept->endPoint(), DV_Vector(5, 0));
    EXPECT_EQ(kept->getParent(), cb->getGraphic());
    EXPECT_EQ(cb->basePoint(), DV_Vector(-1, -2));

    cb->clear();
    EXPECT_EQ(g_linesAlive, 0) << "clear deletes the copies";
    EXPECT_EQ(cb->getGraphic()->count(), 0u);
}

// The copy ends up on a layer in the clipboard's drawing with the same name and construction flag,
// still there after the source layer is deleted. clear also removes the clipboard's layers and
// variables.
TEST(ClipboardTest, CopiesKeepTheirLayerAfterTheSourceLayerIsRemoved) {
    DV_Clipboard* cb = DV_Clipboard::instance();
    cb->clear();
    DV_Graphic source;
    source.newDocument();
    auto* layer = new DV_Layer("cut");
    layer->setConstruction(true);
    source.addLayer(layer);
    // The line stays owned by the test and is never added to the source drawing; only its copy
    // goes to the clipboard.
    DV_Line line(&source, DV_Vector(0, 0), DV_Vector(1, 0));
    line.setLayer(layer);
    cb->addEntity(&line);
    source.removeLayer(layer); // deletes the layer object

    DV_Entity* copy = cb->getGraphic()->entityAt(0);
    ASSERT_NE(copy->getLayer(), nullptr);
    EXPECT_EQ(copy->getLayer()->getName(), "cut");
    EXPECT_TRUE(copy->getLayer()->isConstruction());
    EXPECT_EQ(copy->getLayer(), cb->getGraphic()->findLayer("cut"));
    cb->clear();
    EXPECT_EQ(cb->getGraphic()->countLayers(), 0);
    EXPECT_EQ(cb->getGraphic()->countVariables(), 0);
}

// Copying an insert also copies its block into the clipboard's drawing. The block's line points at
// the clipboard's own "red" layer. Once the source is gone, the single live block is the
// clipboard's copy, and clear deletes it.
TEST(ClipboardTest, ABlockBroughtAlongByAnInsertIsOnClipboardLayers) {
    DV_Clipboard* cb = DV_Clipboard::instance();
    cb->clear();
    g_blocksAlive = 0;
    {
        DV_Graphic source;
        source.newDocument();
        auto* red = new DV_Layer("red");
        source.addLayer(red);
        auto* block = new CountedBlock(&source, "B");
        auto* line = new DV_Line(block, DV_Vector(0, 0), DV_Vector(1, 0));
        line->setLayer(red);
        block->addEntity(line);
        source.addBlock(block, false);
        DV_Insert* ins = insertOf(&source, "B");
        ins->update();
        cb->addEntity(ins);
    } // the source drawing, its layers and blocks are gone
    DV_Graphic* clip = cb->getGraphic();
    ASSERT_EQ(clip->countBlocks(), 1);
    DV_Block* copy = clip->blockAt(0);
    ASSERT_EQ(copy->count(), 1u);
    ASSERT_NE(copy->entityAt(0)->getLayer(), nullptr);
    EXPECT_EQ(copy->entityAt(0)->getLayer(), clip->findLayer("red"));
    EXPECT_EQ(g_blocksAlive, 1);
    cb->clear();
    EXPECT_EQ(g_blocksAlive, 0) << "clear deletes the clipboard's block copies";
    EXPECT_EQ(clip->countBlocks(), 0);
    EXPECT_EQ(clip->countLayers(), 0);
}


// ---- blocks travelling with clipboard inserts ----

DV_Block* lineBlock(DV_Graphic& g, const QString& name, double length, DV_Layer* layer = nullptr) {
    // Builds a block holding one line from the origin along x of the given length, on layer, and
    // adds it to g. A refused add only records a test failure; the block is still returned.
    auto* b = new DV_Block(&g, DV_BlockData(name, DV_Vector(0, 0), false));
    auto* line = new DV_Line(b, DV_Vector(0, 0), DV_Vector(length, 0));
    line->setLayer(layer);
    b->addEntity(line);
    EXPECT_TRUE(g.addBlock(b, false));
    return b;
}

// Lengths of the lines an insert shows, at every depth, in order.
std::vector<double> shownLengths(DV_Insert* ins) {
    // Updates the insert first, then walks it depth first with an explicit stack, collecting the
    // length of each entity that is not a container. For NestedSource, Outer holds a line of 2 and
    // then the insert of Inner with its line of 1, giving {2, 1}.
    ins->update();
    std::vector<double> out;
    std::vector<const DV_Entity*> todo{ins};
    while (!todo.empty()) {
        const DV_Entity* e = todo.back();
        todo.pop_back();
        if (e->isContainer()) {
            const auto* c = static_cast<const DV_EntityContainer*>(e);
            // Children are pushed last to first, so they are popped, and measured, in their stored
            // order.
            for (int i = int(c->count()) - 1; i >= 0; --i)
                todo.push_back(c->entityAt(i));
        } else {
            out.push_back(e->startPoint().distanceTo(e->endPoint()));
        }
    }
    return out;
}

// Records a failure when the entity is null or not an insert, but still returns the cast pointer.
DV_Insert* asInsert(DV_Entity* e) {
    EXPECT_NE(e, nullptr);
    EXPECT_EQ(e ? e->entityType() : DV2::EntityUnknown, DV2::EntityInsert);
    return static_cast<DV_Insert*>(e);
}

// A drawing whose block "Outer" (a line of 2 and an insert of "Inner") inserts "Inner" (a
// line of 1 on layer "red").
struct NestedSource {
    // Inner is built before Outer. The nested insert is added after Outer's line, so it sits at
    // entityAt(1), and top inserts Outer into the drawing itself.
    NestedSource() {
        g.newDocument();
        auto* red = new DV_Layer("red");
        g.addLayer(red);
        lineBlock(g, "Inner", 1, red);
        DV_Block* outer = lineBlock(g, "Outer", 2);
        outer->addEntity(new DV_Insert(outer, DV_InsertData("Inner", DV_Vector(10, 0), DV_Vector(1, 1), 0.0, 1,
                                                            1, DV_Vector(0, 0))));
        top = insertOf(&g, "Outer");
        top->update();
    }
    DV_Graphic g;
    DV_Insert* top = nullptr;
};

class ClipboardBlocksTest : public ::testing::Test {
protected:
    // The singleton is cleared in both SetUp and TearDown, so no test sees another's copies.
    void SetUp() override {
        cb = DV_Clipboard::instance();
        cb->clear();
        clip = cb->getGraphic();
    }
    void TearDown() override { cb->clear(); }
    QStringList clipBlocks() const { return names(*clip->getBlockList()); }
    DV_Clipboard* cb = nullptr;
    DV_Graphic* clip = nullptr;
};

// With the source destroyed, the clipboard holds Outer and Inner in that order. The top insert and
// the nested one both point at the clipboard's blocks and still show lengths 2 then 1.
TEST_F(ClipboardBlocksTest, NestedBlocksComeAlongAndOutliveTheSource) {
    {
        NestedSource src;
        cb->addEntity(src.top);
    } // the source drawing and its blocks are gone
    EXPECT_EQ(clipBlocks(), QStringList({"Outer", "Inner"}));
    DV_Insert* top = asInsert(clip->entityAt(0));
    EXPECT_EQ(top->getBlockForInsert(), clip->findBlock("Outer"));
    DV_Insert* nested = asInsert(clip->findBlock("Outer")->entityAt(1));
    EXPECT_EQ(nested->getBlockForInsert(), clip->findBlock("Inner"));
    EXPECT_EQ(shownLengths(top), std::vector<double>({2, 1}));
}

// Two drawings each have a block B, with different lines. The second copy takes the free name B-0
// and its copied insert is renamed to match, so each insert still shows its own line.
TEST_F(ClipboardBlocksTest, SameNameFromAnotherDrawingGetsAFreeName) {
    DV_Graphic one;
    DV_Graphic two;
    lineBlock(one, "B", 1);
    lineBlock(two, "B", 5);
    cb->addEntity(insertOf(&one, "B"));
    cb->addEntity(insertOf(&two, "B"));
    EXPECT_EQ(clipBlocks(), QStringList({"B", "B-0"}));
    DV_Insert* first = asInsert(clip->entityAt(0));
    DV_Insert* second = asInsert(clip->entityAt(1));
    EXPECT_EQ(first->getBlockName(), "B");
    EXPECT_EQ(second->getBlockName(), "B-0");
    EXPECT_EQ(shownLengths(first), std::vector<double>({1}));
    EXPECT_EQ(shownLengths(second), std::vector<double>({5}));
}

// The loose insert and the insert inside the group both end up using the one clipboard copy of B.
TEST_F(ClipboardBlocksTest, InsertsOfOneBlockShareOneCopy) {
    DV_Graphic g;
    lineBlock(g, "B", 3);
    // One insert loose, one inside a group.
    DV_Insert* loose = insertOf(&g, "B");
    auto* group = new DV_EntityContainer(&g, true);
    insertOf(group, "B");
    g.addEntity(group);
    cb->addEntity(loose);
    cb->addEntity(group);
    EXPECT_EQ(clipBlocks(), QStringList({"B"}));
    auto* groupCopy = static_cast<DV_EntityContainer*>(clip->entityAt(1));
    EXPECT_EQ(asInsert(groupCopy->entityAt(0))->getBlockForInsert(), clip->findBlock("B"));
}

// A inserts B, while B inserts A and itself. Each block is copied once. In B's copy, the inserts
// after its line point at the copy of A and at the copy itself.
TEST_F(ClipboardBlocksTest, BlocksInsertingEachOtherAreCopiedOnce) {
    DV_Graphic g;
    DV_Block* a = lineBlock(g, "A", 1);
    DV_Block* b = lineBlock(g, "B", 1);
    insertOf(a, "B");
    insertOf(b, "A");
    insertOf(b, "B");
    cb->addEntity(insertOf(&g, "A"));
    EXPECT_EQ(clipBlocks(), QStringList({"A", "B"}));
    DV_Block* bCopy = clip->findBlock("B");
    EXPECT_EQ(asInsert(bCopy->entityAt(1))->getBlockForInsert(), clip->findBlock("A"));
    EXPECT_EQ(asInsert(bCopy->entityAt(2))->getBlockForInsert(), bCopy);
}

// The insert takes its block from a separate list given in its data. The clipboard copies no block
// for it, and the copy keeps pointing at that same list.
TEST_F(ClipboardBlocksTest, LetterBlocksOfAFontStayWithTheFont) {
    DV_BlockList letters(true);
    letters.add(new DV_Block(nullptr, DV_BlockData("x", DV_Vector(0, 0), false)), false);
    DV_Graphic g;
    DV_InsertData d("x", DV_Vector(0, 0), DV_Vector(1, 1), 0.0, 1, 1, DV_Vector(0, 0), &letters);
    auto* letter = new DV_Insert(&g, d);
    g.addEntity(letter);
    cb->addEntity(letter);
    EXPECT_EQ(clip->countBlocks(), 0);
    EXPECT_EQ(asInsert(clip->entityAt(0))->getData().blockSource, &letters);
    cb->clear();
}

// Pasting into a drawing: the imported blocks keep their names where they are free and
// take the list's next free name where the target already has one, whatever its content.
struct PasteCase {
    // Parameter name used as the generated test name.
    const char* name;
    // Blocks placed in the target before the paste, each holding one line of this length.
    std::vector<std::pair<const char*, double>> targetBlocks; // name, line length
    // The map importBlocks should return, from clipboard block name to name in the target.
    DV_Clipboard::BlockNames expected;
};

class ClipboardPasteTest : public ClipboardBlocksTest, public ::testing::WithParamInterface<PasteCase> {};

// Copies NestedSource to the clipboard and destroys the source, then builds the target. It imports
// the blocks, copies the insert with the returned map, and clears the clipboard before checking
// that names, nesting, shown lengths, the target's own blocks and the layer all still hold.
TEST_P(ClipboardPasteTest, PastedInsertShowsTheCopiedBlocks) {
    const PasteCase& c = GetParam();
    {
        NestedSource src;
        cb->addEntity(src.top);
    }
    DV_Graphic target;
    target.newDocument();
    for (const auto& b : c.targetBlocks)
        lineBlock(target, b.first, b.second);

    const DV_Clipboard::BlockNames names = cb->importBlocks(&target);
    EXPECT_EQ(names, c.expected);
    DV_Entity* pasted = DV_Clipboard::copyForPaste(clip->entityAt(0), &target, names);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->getParent(), &target);
    target.addEntity(pasted);
    // Two blocks are always added, even when the target already has a block with the same content.
    EXPECT_EQ(target.countBlocks(), int(c.targetBlocks.size()) + 2) << "nothing merged, nothing lost";
    cb->clear(); // the paste must not depend on the clipboard any more

    DV_Insert* ins = asInsert(pasted);
    EXPECT_EQ(ins->getBlockName(), c.expected.value("Outer"));
    EXPECT_EQ(ins->getBlockForInsert(), target.findBlock(c.expected.value("Outer")));
    DV_Block* outer = target.findBlock(c.expected.value("Outer"));
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->getParent(), &target);
    EXPECT_EQ(asInsert(outer->entityAt(1))->getBlockForInsert(), target.findBlock(c.expected.value("Inner")));
    EXPECT_EQ(shownLengths(ins), std::vector<double>({2, 1}));
    // The target's own blocks are untouched.
    for (const auto& b : c.targetBlocks) {
        DV_Block* own = target.findBlock(b.first);
        ASSERT_NE(own, nullptr);
        ASSERT_EQ(own->count(), 1u);
        EXPECT_DOUBLE_EQ(own->entityAt(0)->length(), b.second);
    }
    // The imported line is on the target's own copy of its layer.
    DV_Entity* innerLine = target.findBlock(c.expected.value("Inner"))->entityAt(0);
    ASSERT_NE(target.findLayer("red"), nullptr);
    EXPECT_EQ(innerLine->getLayer(), target.findLayer("red"));
}

// Traces: in numberedNamesTaken, Outer and Outer-0 are taken, so the highest counter 0 plus 1
// gives Outer-1, and the taken Inner becomes Inner-0. In sameContentIsCopiedToo, the target's
// Inner with a line of 1 matches the copy, yet the copy still becomes Inner-0.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, ClipboardPasteTest,
    ::testing::Values(
        PasteCase{"freeNames", {}, {{"Outer", "Outer"}, {"Inner", "Inner"}}},
        PasteCase{"otherContentUnderTheName", {{"Outer", 9}}, {{"Outer", "Outer-0"}, {"Inner", "Inner"}}},
        PasteCase{"nestedNameTaken", {{"Inner", 9}}, {{"Outer", "Outer"}, {"Inner", "Inner-0"}}},
        PasteCase{"sameContentIsCopiedToo", {{"Inner", 1}}, {{"Outer", "Outer"}, {"Inner", "Inner-0"}}},
        PasteCase{"numberedNamesTaken",
                  {{"Outer", 9}, {"Outer-0", 8}, {"Inner", 7}},
                  {{"Outer", "Outer-1"}, {"Inner", "Inner-0"}}}),
    [](const ::testing::TestParamInfo<PasteCase>& i) { return std::string(i.param.name); });

// Each import adds a fresh set of blocks: the second finds B already taken by the first and uses
// B-0. Each paste, made with its own map, shows its own copy.
TEST_F(ClipboardBlocksTest, PastingTwiceGivesTwoIndependentCopies) {
    DV_Graphic g;
    lineBlock(g, "B", 4);
    cb->addEntity(insertOf(&g, "B"));
    DV_Graphic target;
    const auto first = cb->importBlocks(&target);
    const auto second = cb->importBlocks(&target);
    EXPECT_EQ(first.value("B"), "B");
    EXPECT_EQ(second.value("B"), "B-0");
    DV_Insert* a = asInsert(DV_Clipboard::copyForPaste(clip->entityAt(0), &target, first));
    DV_Insert* b = asInsert(DV_Clipboard::copyForPaste(clip->entityAt(0), &target, second));
    target.addEntity(a);
    target.addEntity(b);
    EXPECT_EQ(a->getBlockForInsert(), target.findBlock("B"));
    EXPECT_EQ(b->getBlockForInsert(), target.findBlock("B-0"));
}

// Importing into null or into the clipboard's own drawing returns an empty map and adds nothing,
// so the clipboard keeps its one block. copyForPaste gives null for a null entity or a null
// target.
TEST_F(ClipboardBlocksTest, NothingToImportIntoNowhere) {
    DV_Graphic g;
    lineBlock(g, "B", 4);
    cb->addEntity(insertOf(&g, "B"));
    EXPECT_TRUE(cb->importBlocks(nullptr).isEmpty());
    EXPECT_TRUE(cb->importBlocks(clip).isEmpty());
    EXPECT_EQ(clip->countBlocks(), 1);
    EXPECT_EQ(DV_Clipboard::copyForPaste(nullptr, &g, {}), nullptr);
    EXPECT_EQ(DV_Clipboard::copyForPaste(clip->entityAt(0), nullptr, {}), nullptr);
}

} // namespace
