/*
 * Exercises the undo history: nested start and end calls that file one step, the rules for what a
 * cycle records, undo and redo toggling each member's undone flag, discarding the redo tail or the
 * oldest cycles, and scopes that open a cycle. Item logs each undo-state notification. TestDoc
 * owns its Items, logs every entity it is offered for removal and every keep-id-order switch. The
 * fixture installs the static hook that reports the (undo, redo) command state. Tests check these
 * logs instead of internals, so each expectation is about which calls happen, in what order and
 * how often.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/dv2.h"
#include "engine/base/dv_undo.h"

namespace {

// A recordable object that remembers every undo-state notification.
class Item : public DV_Undoable {
public:
    // Kind is what the history filters on: the recording tests show that kind 0 items are left out
    // of a cycle, while the default kind 1 is recorded.
    explicit Item(int id, int kind = 1) : m_id(id), m_kind(kind) {}
    int undoableKind() const override { return m_kind; }
    void onUndoStateChanged(bool undone) override { notes.push_back(undone); }
    int undoableId() const override { return m_id; }

    // One entry per onUndoStateChanged call, in call order. Repeats with an unchanged state are
    // kept, so tests can count notifications exactly.
    std::vector<bool> notes;

private:
    int m_id;
    int m_kind;
};

// Stands in for the document: owns its items and deletes undone ones it is handed.
class TestDoc : public DV_Undo {
public:
    // The document keeps ownership in items, and the returned pointer stays valid until
    // removeUndoable erases that Item.
    Item* add(int id, int kind = 1) {
        items.push_back(std::make_unique<Item>(id, kind));
        return items.back().get();
    }
    bool owns(int id) const {
        return std::any_of(items.begin(), items.end(), [id](const auto& i) { return i->undoableId() == id; });
    }
    // Every offer is logged, with -1 for null, before the checks. Only undone kind 1 Items are
    // then deleted, so tests can tell an offered id (removed) from a deleted one (owns).
    void removeUndoable(DV_Undoable* u) override {
        removed.push_back(u ? u->undoableId() : -1);
        if (!u || u->undoableKind() != 1 || !u->isUndone()) return;
        items.erase(std::remove_if(items.begin(), items.end(), [u](const auto& i) { return i.get() == u; }),
                    items.end());
    }
    // Each call is appended, so a scope shows up as a true when it opens and a false when it
    // closes.
    void setKeepIdOrder(bool keep) override { keepLog.push_back(keep); }

    std::vector<std::unique_ptr<Item>> items;
    std::vector<int> removed;
    std::vector<bool> keepLog;
};

class UndoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook is static in DV_Undo and captures this, so TearDown must clear it before the
        // fixture is destroyed.
        DV_Undo::setUndoStateHook([this](bool undo, bool redo) { states.emplace_back(undo, redo); });
    }
    void TearDown() override { DV_Undo::setUndoStateHook(nullptr); }

    // One editing step as tools do it: old entities marked undone, new ones added.
    void replace(std::vector<Item*> olds, std::vector<Item*> news) {
        // The scope opens a cycle here, and its destructor closes it when replace returns, so each
        // call files one step if anything recordable was added.
        DV_UndoScope scope(&doc);
        for (Item* o : olds) {
            // Olds are marked undone before they are recorded, as tools do. An undo of this cycle
            // then flips them back to live and flips the news to undone.
            o->setUndoState(true);
            scope.addUndoable(o);
        }
        for (Item* n : news) scope.addUndoable(n);
    }

    TestDoc doc;
    std::vector<std::pair<bool, bool>> states;  // (undo, redo) as the shell would see them
};

TEST_F(UndoTest, NestedCyclesFileOneStep) {
    Item* a = doc.add(1);
    doc.startUndoCycle();
    doc.startUndoCycle();
    doc.addUndoable(a);
    doc.endUndoCycle();
    EXPECT_EQ(doc.countUndoCycles(), 0);  // the inner end only lowers the depth
    EXPECT_TRUE(states.empty());
    // Only the outermost end files the cycle and fires the hook, once, with undo available and
    // redo not.
    doc.endUndoCycle();
    EXPECT_EQ(doc.countUndoCycles(), 1);
    EXPECT_EQ(doc.countRedoCycles(), 0);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states.back(), std::make_pair(true, false));
}

TEST_F(UndoTest, EmptyCycleIsNotFiledButUpdatesCommands) {
    doc.startUndoCycle();
    EXPECT_FALSE(doc.hasUndoable());
    // With nothing recorded no cycle is filed, yet the hook still reports (false, false).
    doc.endUndoCycle();
    EXPECT_EQ(doc.countUndoCycles(), 0);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states.back(), std::make_pair(false, false));
}

TEST_F(UndoTest, EndWithoutStartWarnsAndChangesNothing) {
    ::testing::internal::CaptureStderr();
    // A stray end only prints this warning; the depth stays at zero instead of going negative.
    doc.endUndoCycle();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Warning: DV_Undo::endUndoCycle() called without previous startUndoCycle()  0"),
              std::string::npos);
    EXPECT_TRUE(states.empty());

    // A following cycle works normally: the bad end did not push the depth below zero.
    Item* a = doc.add(1);
    doc.startUndoCycle();
    doc.addUndoable(a);
    doc.endUndoCycle();
    EXPECT_EQ(doc.countUndoCycles(), 1);
}

TEST_F(UndoTest, RecordingWithoutOpenCycleRecordsNothing) {
    Item* a = doc.add(1);
    ::testing::internal::CaptureStderr();
    // Without an open cycle the call only prints the error, and the failing undo below shows
    // nothing was stored.
    doc.addUndoable(a);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("DV_Undo::addUndoable(): invalid currentCycle, possibly missing startUndoCycle()"),
              std::string::npos);
    EXPECT_FALSE(doc.undo());
}

TEST_F(UndoTest, CycleKeepsEntitiesOnceAndIgnoresOtherKinds) {
    Item* a = doc.add(1);
    Item* plain = doc.add(2, 0);
    doc.startUndoCycle();
    // a is added twice, then a kind 0 item and null are added; the dump below lists only id 1, so
    // duplicates collapse and the other two are skipped.
    doc.addUndoable(a);
    doc.addUndoable(a);
    doc.addUndoable(plain);
    doc.addUndoable(nullptr);
    doc.endUndoCycle();

    std::ostringstream dump;
    dump << doc;
    EXPECT_EQ(dump.str(), "Undo List: \n Pointer is at: 0\n --> Undo item: \n   Undoable ids: 1 \n");
}

TEST_F(UndoTest, KindZeroAloneFilesNoCycle) {
    Item* plain = doc.add(2, 0);
    doc.startUndoCycle();
    doc.addUndoable(plain);
    doc.endUndoCycle();
    // A cycle whose only entry was filtered out counts as empty and is not filed.
    EXPECT_EQ(doc.countUndoCycles(), 0);
}

TEST_F(UndoTest, UndoRedoToggleEveryMemberOncePerCycle) {
    Item* a = doc.add(1);
    Item* b = doc.add(2);
    Item* c = doc.add(3);
    replace({a}, {b});  // a -> b
    replace({b}, {c});  // b -> c; b is in both cycles
    ASSERT_TRUE(a->isUndone());
    ASSERT_TRUE(b->isUndone());
    ASSERT_FALSE(c->isUndone());

    // Undoing cycle 1 toggles b and c; a belongs only to cycle 0 and keeps its state.
    ASSERT_TRUE(doc.undo());
    EXPECT_FALSE(b->isUndone());
    EXPECT_TRUE(c->isUndone());
    EXPECT_TRUE(a->isUndone());
    // Cycle 0 toggles a and b, so b goes back to undone.
    ASSERT_TRUE(doc.undo());
    EXPECT_FALSE(a->isUndone());
    EXPECT_TRUE(b->isUndone());
    EXPECT_TRUE(c->isUndone());
    EXPECT_FALSE(doc.undo());

    ASSERT_TRUE(doc.redo());
    ASSERT_TRUE(doc.redo());
    EXPECT_FALSE(doc.redo());
    // b gets five notes: the true set by the second replace, then one for each undo and redo of
    // the two cycles. Being added as new in cycle 0 sent no note.
    EXPECT_TRUE(a->isUndone());
    EXPECT_TRUE(b->isUndone());
    EXPECT_FALSE(c->isUndone());
    // Each toggle reported its new state.
    EXPECT_EQ(b->notes, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(UndoTest, FailedUndoOrRedoLeavesCommandsAlone) {
    EXPECT_FALSE(doc.undo());
    Item* a = doc.add(1);
    replace({}, {a});
    // The hook must not fire on a failed redo, and the count taken before and after checks that.
    const size_t before = states.size();
    EXPECT_FALSE(doc.redo());  // right after filing there is nothing to redo
    EXPECT_EQ(states.size(), before);
}

TEST_F(UndoTest, CommandStateFollowsPosition) {
    Item* a = doc.add(1);
    Item* b = doc.add(2);
    replace({}, {a});
    replace({}, {b});
    states.clear();
    doc.undo();
    doc.undo();
    doc.redo();
    // After the first undo, both undo and redo are available; after the second only redo is; the
    // redo brings back both.
    const std::vector<std::pair<bool, bool>> expected = {{true, true}, {false, true}, {true, true}};
    EXPECT_EQ(states, expected);
}

TEST_F(UndoTest, NewCycleAfterUndoDeletesWhatOnlyTheUndoneCycleAdded) {
    Item* a = doc.add(1);
    Item* b = doc.add(2);
    Item* c = doc.add(3);
    replace({}, {a});   // cycle 0 adds a
    replace({a}, {b});  // cycle 1 replaces a by b
    ASSERT_TRUE(doc.undo());
    ASSERT_TRUE(b->isUndone());

    // Filing this cycle while cycle 1 waits for redo discards cycle 1. Only entities no remaining
    // cycle refers to are offered to the document.
    replace({}, {c});
    // b was known only to the discarded cycle and is undone: the document deleted it. a is
    // still recorded in cycle 0 and stays.
    EXPECT_EQ(doc.removed, std::vector<int>{2});
    EXPECT_FALSE(doc.owns(2));
    EXPECT_TRUE(doc.owns(1));
    // Cycle 0 and the new cycle remain, and the discarded redo tail cannot come back.
    EXPECT_EQ(doc.countUndoCycles(), 2);
    EXPECT_EQ(doc.countRedoCycles(), 0);
    EXPECT_FALSE(doc.redo());
    ASSERT_TRUE(doc.undo());
    // The second undo reaches cycle 0, which added a, so a becomes undone.
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(a->isUndone());
}

TEST_F(UndoTest, ClearHistoryForgetsCyclesButNotEntities) {
    Item* a = doc.add(1);
    Item* b = doc.add(2);
    replace({a}, {b});
    doc.undo();
    states.clear();
    // Dropping the whole history offers nothing for removal, so even the undone a stays in items.
    doc.clearHistory();
    EXPECT_TRUE(doc.removed.empty());
    EXPECT_EQ(doc.items.size(), 2u);
    EXPECT_EQ(doc.countUndoCycles(), 0);
    EXPECT_EQ(doc.countRedoCycles(), 0);
    EXPECT_EQ(states, (std::vector<std::pair<bool, bool>>{{false, false}}));
    // A new cycle now trims nothing.
    replace({}, {doc.add(3)});
    EXPECT_TRUE(doc.removed.empty());
}

TEST_F(UndoTest, DropOldestCyclesKeepsWhatLaterCyclesCanStillToggle) {
    Item* a = doc.add(1);
    Item* b = doc.add(2);
    Item* c = doc.add(3);
    Item* d = doc.add(4);
    replace({a}, {b});  // cycle 0
    replace({b}, {c});  // cycle 1
    replace({}, {d});   // cycle 2
    doc.undo();         // cycle 2 waits for redo

    // Drops cycle 0. Of its members, only a is in no later cycle, so only a is offered.
    doc.dropOldestCycles(1);
    // a is undone and only cycle 0 knew it: deleted. b is still in cycle 1.
    EXPECT_EQ(doc.removed, std::vector<int>{1});
    EXPECT_FALSE(doc.owns(1));
    EXPECT_TRUE(doc.owns(2));
    // One undo step (the former cycle 1) and the pending redo of cycle 2 remain.
    EXPECT_EQ(doc.countUndoCycles(), 1);
    EXPECT_EQ(doc.countRedoCycles(), 1);
    ASSERT_TRUE(doc.redo());
    EXPECT_FALSE(d->isUndone());
    ASSERT_TRUE(doc.undo());
    ASSERT_TRUE(doc.undo());
    // Undoing the former cycle 1 brings b back and hides c; nothing older is left to undo.
    EXPECT_FALSE(b->isUndone());
    EXPECT_TRUE(c->isUndone());
    EXPECT_FALSE(doc.undo());
}

TEST_F(UndoTest, DropOldestCyclesIgnoresImpossibleCounts) {
    Item* a = doc.add(1);
    replace({}, {a});
    // 2 is more than the one filed cycle, and 0 and -1 are not positive; each call must leave the
    // history as it was.
    for (int n : {2, 0, -1}) {
        doc.dropOldestCycles(n);
        EXPECT_EQ(doc.countUndoCycles(), 1) << n;
    }
    EXPECT_TRUE(doc.removed.empty());
}

TEST_F(UndoTest, ReactionThatEditsTheCycleIsSafe) {
    // An undoable that takes itself and its neighbour out of the cycle while being toggled.
    struct SelfRemoving : Item {
        using Item::Item;
        DV_UndoCycle* cycle = nullptr;
        Item* other = nullptr;
        void onUndoStateChanged(bool undone) override {
            Item::onUndoStateChanged(undone);
            // Both removals run while changeUndoState is still walking this same cycle.
            cycle->removeUndoable(this);
            cycle->removeUndoable(other);
        }
    };
    auto cycle = DV_UndoCycle::create();
    SelfRemoving s(1);
    Item other(2);
    s.cycle = cycle.get();
    s.other = &other;
    cycle->addUndoable(&s);
    cycle->addUndoable(&other);
    cycle->changeUndoState();
    // The first reaction took both members out, which leaves the cycle empty, yet both were still
    // toggled.
    EXPECT_EQ(cycle->size(), 0u);
    EXPECT_TRUE(s.isUndone());
    EXPECT_TRUE(other.isUndone());  // toggled from the copy taken before the walk
}

TEST_F(UndoTest, CopySharesCycles) {
    Item* a = doc.add(1);
    replace({}, {a});
    TestDoc copy;
    // Only the DV_Undo base is assigned, and copy's own items stay empty. Its undo still toggles
    // the a owned by doc, through the history it received.
    static_cast<DV_Undo&>(copy) = doc;
    EXPECT_EQ(copy.countUndoCycles(), 1);
    ASSERT_TRUE(copy.undo());
    EXPECT_TRUE(a->isUndone());
}

TEST_F(UndoTest, UndoableFlagOperations) {
    Item a(1);
    a.setFlag(DV2::FlagVisible);
    a.setUndoState(true);
    // Setting the same state twice notifies twice; changeUndoState then flips the item back to
    // live.
    a.setUndoState(true);
    a.changeUndoState();
    EXPECT_FALSE(a.isUndone());
    // The undone state lives in the same flags as FlagVisible, and toggling it leaves that bit
    // set.
    EXPECT_TRUE(a.getFlag(DV2::FlagVisible));  // other bits untouched
    EXPECT_EQ(a.notes, (std::vector<bool>{true, true, false}));
}

TEST_F(UndoTest, DumpMarksUndoneMembersAndPosition) {
    Item* a = doc.add(7);
    Item* b = doc.add(8);
    replace({a}, {});
    replace({}, {b});
    doc.undo();
    std::ostringstream dump;
    dump << doc;
    // --> marks the cycle the pointer is at, and * follows each undone member. a was replaced by
    // nothing in cycle 0, and b is undone by the undo of its cycle.
    EXPECT_EQ(dump.str(),
              "Undo List: \n Pointer is at: 0\n"
              " --> Undo item: \n   Undoable ids: 7* \n"
              "     Undo item: \n   Undoable ids: 8* \n");
}

// ---- scopes ----

TEST_F(UndoTest, ScopeOpensOneCycleAndTogglesKeepIdOrder) {
    Item* a = doc.add(1);
    Item* b = doc.add(2);
    {
        DV_UndoScope outer(&doc);
        EXPECT_TRUE(outer.isActive());
        outer.addUndoable(a);
        {
            DV_UndoScope inner(&doc);
            inner.addUndoable(b);
        }
        // Closing the inner scope only lowers the nesting depth; nothing is filed until the outer
        // scope closes.
        EXPECT_EQ(doc.countUndoCycles(), 0);
    }
    EXPECT_EQ(doc.countUndoCycles(), 1);
    // Each scope switched keep-id-order on when it opened and off when it closed: two opens, then
    // the inner and the outer close.
    EXPECT_EQ(doc.keepLog, (std::vector<bool>{true, true, false, false}));
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(a->isUndone());
    EXPECT_TRUE(b->isUndone());
}

struct InactiveCase {
    const char* label;
    bool withDocument;
    bool active;
};

// Lets gtest print the case label instead of the raw bytes of the struct.
void PrintTo(const InactiveCase& c, std::ostream* os) { *os << c.label; }

class InactiveScopeTest : public ::testing::TestWithParam<InactiveCase> {};

TEST_P(InactiveScopeTest, DoesNothing) {
    TestDoc doc;
    int updates = 0;
    // This suite is not the fixture, so it installs its own hook that counts updates, and clears
    // it before the assertions.
    DV_Undo::setUndoStateHook([&updates](bool, bool) { ++updates; });
    Item* a = doc.add(1);
    {
        // A scope is inactive when it has no document or active is false; then recording and
        // closing do nothing.
        DV_UndoScope scope(GetParam().withDocument ? &doc : nullptr, GetParam().active);
        EXPECT_FALSE(scope.isActive());
        scope.addUndoable(a);
        EXPECT_FALSE(doc.hasUndoable());
    }
    DV_Undo::setUndoStateHook(nullptr);
    EXPECT_EQ(doc.countUndoCycles(), 0);
    EXPECT_TRUE(doc.keepLog.empty());
    EXPECT_EQ(updates, 0);
}

const InactiveCase kInactive[] = {
    {"NotActive", true, false},
    {"NoDocument", false, true},
    {"Neither", false, false},
};

// Each instance is named after its label, so labels must be unique and valid in test names.
INSTANTIATE_TEST_SUITE_P(Cases, InactiveScopeTest, ::testing::ValuesIn(kInactive),
                         [](const ::testing::TestParamInfo<InactiveCase>& i) { return std::string(i.param.label); });

}  // namespace
