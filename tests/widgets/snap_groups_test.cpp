// The action group manager (names, tool groups, tools on and off, the exclusive snap switch)
// and the action list widget. The drawing-window switch and the relay run in the shell tests.

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QListWidgetItem>

#include "interaction/handler/nq_actiongroupmanager.h"
#include "ui/widgets/actionlist.h"

namespace {


// Giving the manager's group as parent puts the action in that QActionGroup; the object name is
// what the tests match on.
QAction* addTo(NQ_ActionGroupManager& m, NQ_ActionGroupManager::Group g, const char* name) {
    auto* a = new QAction(QString::fromLatin1(name), m.group(g));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// The manager's fixed layout: 21 named groups, with the Pointer group under the empty name, none
// exclusive at creation, and eleven tool groups in a set order.
TEST(ActionGroups, NamesOrderAndTheNameMap) {
    NQ_ActionGroupManager m;
    const QMap<QString, QActionGroup*> byName = m.groupsByName();
    EXPECT_EQ(byName.size(), 21);
    EXPECT_TRUE(byName.contains(QString()));
    EXPECT_EQ(byName.value(QString()), m.group(NQ_ActionGroupManager::Pointer));
    EXPECT_EQ(byName.value("Snap Extras"), m.group(NQ_ActionGroupManager::SnapExtras));
    for (QActionGroup* g : m.allGroups())
        EXPECT_FALSE(g->isExclusive());
    QStringList tools;
    for (QActionGroup* g : m.toolGroupList())
        tools << g->objectName();
    EXPECT_EQ(tools, QStringList({"Block", "Circle", "Curve", "Ellipse", "Dimension", "Info", "Line",
                                  "Modify", "Other", "Polyline", "Select"}));
}

// The parent is a plain QObject, so followWindows finds no window signal to connect to and returns
// false, as it does for null.
TEST(ActionGroups, WithoutRelaySlotOrWindowSignalNothingIsConnected) {
    QObject plain;
    NQ_ActionGroupManager m(&plain);
    EXPECT_FALSE(m.followWindows(nullptr));
    EXPECT_FALSE(m.followWindows(&plain));
    QAction* line = addTo(m, NQ_ActionGroupManager::Line, "DrawLine");
    line->trigger(); // no relay, no warning, still enabled
    EXPECT_TRUE(line->isEnabled());
}

// toggleTools(true) disables only tool-group actions: Line and Other are tool groups, while File,
// Edit and Snap are not and stay enabled.
TEST(ActionGroups, ToggleToolsSwitchesOnlyTheToolGroups) {
    NQ_ActionGroupManager m;
    QAction* line = addTo(m, NQ_ActionGroupManager::Line, "DrawLine");
    QAction* pan = addTo(m, NQ_ActionGroupManager::Other, "ZoomPan");
    QAction* open = addTo(m, NQ_ActionGroupManager::File, "FileOpen");
    QAction* undo = addTo(m, NQ_ActionGroupManager::Edit, "EditUndo");
    QAction* grid = addTo(m, NQ_ActionGroupManager::Snap, "SnapGrid");
    m.toggleTools(true);
    EXPECT_FALSE(line->isEnabled());
    EXPECT_FALSE(pan->isEnabled());
    for (QAction* a : {open, undo, grid})
        EXPECT_TRUE(a->isEnabled());
    m.toggleTools(false);
    EXPECT_TRUE(line->isEnabled());
    EXPECT_TRUE(pan->isEnabled());
}

// Triggering a checkable action toggles it, so grid and end start checked and center does not.
TEST(ActionGroups, ExclusiveSwitchRemembersEachModesSnaps) {
    NQ_ActionGroupManager m;
    QAction* grid = addTo(m, NQ_ActionGroupManager::Snap, "SnapGrid");
    QAction* end = addTo(m, NQ_ActionGroupManager::Snap, "SnapEnd");
    QAction* center = addTo(m, NQ_ActionGroupManager::Snap, "SnapCenter");
    for (QAction* a : {grid, end, center})
        a->setCheckable(true);
    grid->trigger();
    end->trigger();
    m.toggleExclusiveSnapMode(true);
    EXPECT_FALSE(grid->isChecked());
    EXPECT_FALSE(end->isChecked());
    // The remembered states follow the order in which the actions were added to the Snap group.
    EXPECT_EQ(m.rememberedSnapStates(), (QList<bool>{true, true, false}));
    center->trigger();
    // Leaving exclusive mode restores grid and end and keeps center's check for the next time
    // exclusive mode is switched on.
    m.toggleExclusiveSnapMode(false);
    EXPECT_TRUE(grid->isChecked());
    EXPECT_TRUE(end->isChecked());
    EXPECT_FALSE(center->isChecked());
    m.toggleExclusiveSnapMode(true);
    EXPECT_TRUE(center->isChecked());
    EXPECT_FALSE(grid->isChecked());
    EXPECT_FALSE(end->isChecked());
}

// Each item shows its action's text without the mnemonic ampersand and carries the object name in
// whatsThis.
TEST(ActionListWidget, ItemsShowPlainTextsAndTriggerTheirActions) {
    QAction del("&Delete");
    del.setObjectName("ModifyDelete");
    QAction move("&Move");
    move.setObjectName("ModifyMove");
    int deleted = 0, moved = 0;
    QObject::connect(&del, &QAction::triggered, [&deleted] { ++deleted; });
    QObject::connect(&move, &QAction::triggered, [&moved] { ++moved; });

    ActionList list;
    list.setActions({&del, &move});
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), QString("Delete"));
    EXPECT_EQ(list.item(0)->whatsThis(), QString("ModifyDelete"));
    // Activating an item triggers only the action it stands for.
    list.activateAction(list.item(0));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(moved, 0);

    // Map entries are appended by name; the kept list stays.
    QMap<QString, QAction*> map{{"ModifyMove", &move}, {"ModifyDelete", &del}};
    // QMap iterates by key, so ModifyDelete is appended before ModifyMove, whatever order the
    // initializer uses.
    list.addActionsOfMap(map);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.item(2)->whatsThis(), QString("ModifyDelete"));
    EXPECT_EQ(list.item(3)->whatsThis(), QString("ModifyMove"));
    // addActionsOfMap adds items only; the kept list still holds the two actions from setActions.
    EXPECT_EQ(list.keptActions().size(), 2);
    list.activateAction(list.item(3));
    EXPECT_EQ(moved, 1);

    // An action deleted elsewhere drops out instead of dangling.
    auto* gone = new QAction("&Gone");
    list.setActions({gone});
    delete gone;
    list.activateAction(list.item(list.count() - 1));
    // After the deletion, activating the last item triggers nothing, and the kept list is empty.
    EXPECT_TRUE(list.keptActions().isEmpty());
}

} // namespace
