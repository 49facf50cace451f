/*
 * Checks DV_Layer defaults and cloning, and how DV_LayerList sorts, merges duplicate names,
 * removes and activates layers, bulk-locks, toggles flags, copies itself, runs its removal hook
 * and hands layers over. It also checks that entities read their construction and print state from
 * their layer. Recorder turns each listener call into a string, so a test can compare the exact
 * order of notifications. The LayerListTest fixture registers it before any layer exists. Most
 * tests then reset the modified flag and clear the log, so only the step under test is compared.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"

namespace {

// Writes every notification as text, in the order received.
class Recorder : public DV_LayerListListener {
public:
    QStringList events;
    static QString n(DV_Layer* l) { return l ? l->getName() : QString("null"); }
    void onLayerActivated(DV_Layer* l) override { events << "activated:" + n(l); }
    void onLayerAdded(DV_Layer* l) override { events << "added:" + n(l); }
    void onLayerRemoved(DV_Layer* l) override { events << "removed:" + n(l); }
    void onLayerEdited(DV_Layer* l) override { events << "edited:" + n(l); }
    void onLayerToggled(DV_Layer* l) override { events << "toggled:" + n(l); }
    void onLayerLockToggled(DV_Layer* l) override { events << "lock:" + n(l); }
    void onLayerPrintToggled(DV_Layer* l) override { events << "print:" + n(l); }
    void onLayerConstructionToggled(DV_Layer* l) override { events << "construction:" + n(l); }
    // The flag is written as 1 or 0, so "modified:1" can be matched as plain text.
    void onLayerListModified(bool m) override { events << QString("modified:%1").arg(m ? 1 : 0); }
};

// Names come in list iteration order, which after addLayer is the sorted order.
QStringList names(const DV_LayerList& list) {
    QStringList out;
    for (const DV_Layer* l : list)
        out << l->getName();
    return out;
}

class LayerListTest : public ::testing::Test {
protected:
    // The recorder is registered before any add, so the added and modified events of the first
    // layer are captured.
    void SetUp() override { list.addListener(&rec); }
    // The layer is heap-allocated because the list's removal, clear and takeAll paths deal in
    // pointers it holds. Tests that take layers out with clear or takeAll delete them themselves.
    DV_Layer* add(const QString& name) {
        auto* l = new DV_Layer(name);
        list.addLayer(l);
        return l;
    }
    DV_LayerList list;
    Recorder rec;
};

TEST(LayerTest, NewLayerDefaults) {
    DV_Layer l("a");
    EXPECT_FALSE(l.isFrozen());
    EXPECT_FALSE(l.isLocked());
    EXPECT_TRUE(l.isPrint());
    EXPECT_FALSE(l.isConstruction());
    EXPECT_TRUE(l.isBulkEditable());
    EXPECT_FALSE(l.isMarked());
    EXPECT_EQ(l.getPen().getLineType(), DV2::SolidLine);
}

TEST(LayerTest, CloneKeepsNamePenAndEverySwitch) {
    DV_Layer l("a", DV_Pen(DV_Color(10, 20, 30), DV2::Width050, DV2::DashLine), true, true);
    l.setPrint(false);
    l.setConstruction(true);
    l.setReserved(true);
    l.setBulkEditable(false);
    l.setMarked(true);
    // clone returns a new object that the caller owns, so it is held in a unique_ptr.
    std::unique_ptr<DV_Layer> c(l.clone());
    EXPECT_EQ(c->getName(), "a");
    EXPECT_EQ(c->getPen(), l.getPen());
    EXPECT_TRUE(c->isFrozen() && c->isLocked() && c->isConstruction() && c->isReserved() && c->isMarked());
    EXPECT_FALSE(c->isPrint());
    EXPECT_FALSE(c->isBulkEditable());
}

// Only the first layer added becomes active; later adds leave it alone. In each add, the added
// notification comes before modified.
TEST_F(LayerListTest, AddSortsByNameAndFirstAddedStaysActive) {
    DV_Layer* b = add("b");
    add("a");
    add("0");
    EXPECT_EQ(names(list), QStringList({"0", "a", "b"}));
    EXPECT_EQ(list.getActive(), b);
    EXPECT_TRUE(list.isModified());
    EXPECT_EQ(rec.events.mid(0, 2), QStringList({"added:b", "modified:1"}));
}

TEST_F(LayerListTest, SortIsCaseSensitiveCodeUnitOrderAndStable) {
    add("a");
    add("Z");
    add("9");
    add("10");
    // Names are ordered by plain code-unit comparison, not by numeric value. "10" sorts before "9"
    // because '1' < '9', and 'Z' (0x5A) sorts before 'a' (0x61).
    EXPECT_EQ(names(list), QStringList({"10", "9", "Z", "a"}));
}

// A second layer with an existing name is folded into the listed one. The listed layer keeps its
// identity and takes the frozen state and pen, but not the marked flag. No listener is told, and
// the modified flag is untouched.
TEST_F(LayerListTest, DuplicateNameMergesIntoExistingSilently) {
    DV_Layer* a = add("a");
    list.setModified(false);
    rec.events.clear();

    auto* dup = new DV_Layer("a", DV_Pen(DV_Color(255, 0, 0), DV2::Width100, DV2::DotLine), true, false);
    dup->setMarked(true);
    list.addLayer(dup);

    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.find("a"), a);
    EXPECT_TRUE(a->isFrozen());
    EXPECT_EQ(a->getPen().getLineType(), DV2::DotLine);
    EXPECT_FALSE(a->isMarked()) << "the marked flag is not taken over";
    EXPECT_TRUE(rec.events.isEmpty());
    EXPECT_FALSE(list.isModified());
}

TEST_F(LayerListTest, AddingAListedLayerAgainKeepsIt) {
    DV_Layer* a = add("a");
    list.addLayer(a);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0)->getName(), "a"); // still alive
}

// After the active layer is removed, the first remaining layer in sorted order becomes active.
// Removing the last layer leaves no active layer.
TEST_F(LayerListTest, RemovingActiveLayerActivatesFirstRemaining) {
    add("0");
    DV_Layer* a = add("a");
    list.activate(a);
    rec.events.clear();

    list.removeLayer(a);
    EXPECT_EQ(rec.events, QStringList({"removed:a", "modified:1"}));
    ASSERT_NE(list.getActive(), nullptr);
    EXPECT_EQ(list.getActive()->getName(), "0");

    list.removeLayer(list.find("0"));
    EXPECT_EQ(list.getActive(), nullptr);
    EXPECT_EQ(list.count(), 0);
}

TEST_F(LayerListTest, LockAllSkipsLayersNotBulkEditable) {
    add("a");
    DV_Layer* fixed = add("b");
    add("c");
    fixed->setBulkEditable(false);
    rec.events.clear();

    // Layers that are not bulk-editable are skipped. The list sends a single modified event and
    // then one toggled event with no layer, rather than one event per layer.
    list.lockAll(true);
    EXPECT_TRUE(list.find("a")->isLocked());
    EXPECT_FALSE(fixed->isLocked());
    EXPECT_TRUE(list.find("c")->isLocked());
    EXPECT_EQ(rec.events, QStringList({"modified:1", "toggled:null"}));
}

TEST_F(LayerListTest, ToggleOfUnknownNameChangesNothing) {
    add("a");
    list.setModified(false);
    rec.events.clear();
    list.toggle("missing");
    EXPECT_FALSE(list.isModified());
    EXPECT_TRUE(rec.events.isEmpty());
    EXPECT_FALSE(list.find("a")->isFrozen());
}

TEST_F(LayerListTest, EditRenamesWithoutResorting) {
    DV_Layer* a = add("a");
    add("b");
    rec.events.clear();
    DV_Layer source("c");
    source.setConstruction(true);
    // editLayer copies the name and flags from source into the listed object without re-sorting,
    // so "c" stays ahead of "b". The edited event already carries the new name.
    list.editLayer(a, source);
    EXPECT_EQ(names(list), QStringList({"c", "b"}));
    EXPECT_TRUE(a->isConstruction());
    EXPECT_EQ(rec.events, QStringList({"edited:c", "modified:1"}));
}

TEST_F(LayerListTest, ClearDropsPointersWithoutDeleting) {
    DV_Layer* a = add("a");
    // clear only drops the pointers, so the test must delete the layer itself afterwards.
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.getActive(), nullptr);
    EXPECT_TRUE(list.isModified());
    EXPECT_EQ(a->getName(), "a"); // still a live object
    delete a;
}

TEST_F(LayerListTest, ActivateNotifiesOnlyWhenAsked) {
    DV_Layer* a = add("a");
    add("b");
    rec.events.clear();
    // Activating by name notifies nobody unless the second argument is true.
    list.activate("b");
    EXPECT_TRUE(rec.events.isEmpty());
    list.activate(a, true);
    EXPECT_EQ(rec.events, QStringList({"activated:a"}));
    // An unknown name still replaces the active layer, leaving none.
    list.activate("nope", true);
    EXPECT_EQ(list.getActive(), nullptr);
}

// name becomes the generated test-name suffix, toggle calls one list method, state reads the
// matching flag and event is the expected notification prefix.
struct ToggleCase {
    const char* name;
    std::function<void(DV_LayerList&, DV_Layer*)> toggle;
    std::function<bool(const DV_Layer&)> state;
    const char* event;
};

class LayerToggleTest : public LayerListTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(LayerToggleTest, FlipsFlagMarksModifiedThenNotifies) {
    const ToggleCase& c = GetParam();
    DV_Layer* a = add("a");
    list.setModified(false);
    rec.events.clear();
    const bool before = c.state(*a);
    c.toggle(list, a);
    EXPECT_NE(c.state(*a), before);
    // For toggles, modified is sent before the specific event, which is the reverse of the add and
    // remove order.
    EXPECT_EQ(rec.events, QStringList({"modified:1", QString(c.event) + ":a"}));

    rec.events.clear();
    c.toggle(list, nullptr); // ignored
    EXPECT_TRUE(rec.events.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Toggles, LayerToggleTest,
    ::testing::Values(
        ToggleCase{"view", [](DV_LayerList& l, DV_Layer* x) { l.toggle(x); },
                   [](const DV_Layer& x) { return x.isFrozen(); }, "toggled"},
        ToggleCase{"lock", [](DV_LayerList& l, DV_Layer* x) { l.toggleLock(x); },
                   [](const DV_Layer& x) { return x.isLocked(); }, "lock"},
        ToggleCase{"print", [](DV_LayerList& l, DV_Layer* x) { l.togglePrint(x); },
                   [](const DV_Layer& x) { return x.isPrint(); }, "print"},
        ToggleCase{"construction", [](DV_LayerList& l, DV_Layer* x) { l.toggleConstruction(x); },
                   [](const DV_Layer& x) { return x.isConstruction(); }, "construction"}),
    [](const ::testing::TestParamInfo<ToggleCase>& i) { return std::string(i.param.name); });

// Leaver unregisters itself on its first modified call. It sees one call across two adds, while
// the recorder still sees both, so the list must cope with a listener leaving during dispatch.
TEST_F(LayerListTest, ListenerMayUnregisterWhileBeingTold) {
    struct Leaver : DV_LayerListListener {
        DV_LayerList* list = nullptr;
        int calls = 0;
        void onLayerListModified(bool) override {
            ++calls;
            list->removeListener(this);
        }
    } leaver;
    leaver.list = &list;
    list.addListener(&leaver);
    add("a");
    add("b");
    EXPECT_EQ(leaver.calls, 1);
    EXPECT_EQ(rec.events.count("modified:1"), 2);
}

TEST_F(LayerListTest, CopyOwnsClonesAndHearsNoListeners) {
    add("0");
    DV_Layer* a = add("a");
    a->freeze(true);
    a->setPrint(false);
    list.activate(a);
    list.setModified(false);
    rec.events.clear();

    // The copy constructor clones every layer and points the copy's active layer at its own "a".
    // It keeps the modified flag and brings along no listeners.
    DV_LayerList copy(list);
    ASSERT_EQ(names(copy), names(list));
    for (int i = 0; i < copy.count(); ++i)
        EXPECT_NE(copy.at(i), list.at(i)) << "each list owns its own layer objects";
    EXPECT_EQ(copy.getActive(), copy.find("a"));
    EXPECT_TRUE(copy.find("a")->isFrozen());
    EXPECT_FALSE(copy.find("a")->isPrint());
    EXPECT_FALSE(copy.isModified());
    EXPECT_TRUE(copy.listeners().isEmpty());

    copy.removeLayer(copy.find("a"));
    EXPECT_TRUE(rec.events.isEmpty()) << "the original's listeners do not hear the copy";
    EXPECT_EQ(a->getName(), "a") << "the original's layer is untouched";
    EXPECT_EQ(list.count(), 2);
}

// The removal hook runs before any listener is told, while the layer is still found by indexOf.
TEST_F(LayerListTest, RemovalHookSeesTheListedLayerBeforeListeners) {
    DV_Layer* a = add("a");
    add("b");
    QStringList order;
    list.setRemovalHook([&](DV_Layer* l) {
        order << "hook:" + l->getName() + (list.indexOf(l) >= 0 ? ":listed" : ":gone");
        // This appends the recorder's log as it stood when the hook ran. It is empty here, which
        // proves that no listener had been told yet.
        order << rec.events;
    });
    rec.events.clear();
    list.removeLayer(a);
    EXPECT_EQ(order, QStringList({"hook:a:listed"})) << "hook first, while the layer is listed";
    EXPECT_EQ(rec.events, QStringList({"removed:a", "modified:1"}));
}

TEST_F(LayerListTest, RemovingAnUnlistedLayerNotifiesButLeavesIt) {
    add("a");
    int hookCalls = 0;
    list.setRemovalHook([&](DV_Layer*) { ++hookCalls; });
    list.setModified(false);
    rec.events.clear();
    DV_Layer foreign("x"); // deleting it would free a stack object
    // A layer that is not in the list still produces removed and modified events. It skips the
    // hook, is not deleted, and leaves the list count unchanged.
    list.removeLayer(&foreign);
    EXPECT_EQ(rec.events, QStringList({"removed:x", "modified:1"}));
    EXPECT_EQ(hookCalls, 0);
    EXPECT_EQ(foreign.getName(), "x");
    EXPECT_EQ(list.count(), 1);
}

TEST_F(LayerListTest, TakeAllHandsOverSilently) {
    DV_Layer* a = add("a");
    list.setModified(false);
    rec.events.clear();
    // takeAll passes ownership to the caller, empties the list and clears the active layer. It
    // notifies nobody and leaves the modified flag alone.
    const QList<DV_Layer*> taken = list.takeAll();
    EXPECT_EQ(taken, QList<DV_Layer*>({a}));
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.getActive(), nullptr);
    EXPECT_TRUE(rec.events.isEmpty());
    EXPECT_FALSE(list.isModified());
    qDeleteAll(taken);
}

TEST(LayerEntityTest, EntitiesAnswerConstructionAndPrintFromTheirLayer) {
    DV_Layer layer("c");
    DV_Line line(DV_Vector(0, 0), DV_Vector(1, 0));
    // A line with no layer counts as printable. Once a layer is attached, construction and print
    // are read from that layer each time they are asked, so later changes to the layer show
    // through.
    EXPECT_TRUE(line.isPrintable()) << "no layer prints";
    line.setLayer(&layer);
    EXPECT_FALSE(line.isConstruction());
    layer.setConstruction(true);
    layer.setPrint(false);
    EXPECT_TRUE(line.isConstruction());
    EXPECT_FALSE(line.isPrintable());
}

} // namespace
