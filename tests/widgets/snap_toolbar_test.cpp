// The snap tool bar: its buttons are the snap mode of the active view's tools, the mode
// survives a restart as "/Snap" "/SnapMode", and the exclusive snap mode switches the
// "Snap" group between several snaps and one.

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>

#include <memory>

#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/handler/nq_actiongroupmanager.h"
#include "interaction/handler/nq_actiontypetable.h"
#include "interaction/handler/pw_actionhandler.h"
#include "interaction/input/dv_actioninterface.h"
#include "interaction/view/dv_staticgraphicview.h"
#include "ui/widgets/pw_snaptoolbar.h"

namespace {

// Runs the settings store's init once per process, like the other widget tests, under its own
// names.
void snapApp() {
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    DV_SettingsStore::instance()->init("VX-CAD-snap-test", "snaptoolbar");
}

void storeMode(const QVariant& value) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Snap");
    s->writeEntry("/SnapMode", value);
    s->endGroup();
}

// The default "none" tells an absent key apart from a stored "0".
QString storedMode() {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Snap");
    const QString v = s->readEntry("/SnapMode", "none");
    s->endGroup();
    return v;
}

// A tool that only runs: its snapper shows what mode the view handed on.
class SnapProbeTool : public DV_ActionInterface {
public:
    SnapProbeTool(DV_EntityContainer* c, DV_GraphicView* v, int type)
        : DV_ActionInterface("SnapProbe", c, v) {
        setActionType(type);
    }
};

class SnapBar : public ::testing::Test {
protected:
    // Storing "0" first makes every bar start with no snaps and no restriction, whatever an
    // earlier test saved.
    void SetUp() override {
        snapApp();
        storeMode(QString("0"));
        // User level 1 lets the relative-zero lock go through; the lock test lowers it to check
        // the refusal.
        DV_System::instance()->userLevel = 1;
        view = std::make_unique<DV_StaticGraphicView>(400, 300);
        view->setContainer(&graphic);
        handler.setView(view.get());
        handler.setDocument(&graphic);
        tool = new SnapProbeTool(&graphic, view.get(), 1);
        // The probe becomes the view's current action, so it receives every snap mode the view is
        // given.
        view->setCurrentAction(tool);
        makeBar();
    }
    // Kills the view's actions before the view is destroyed, and puts the user level back for
    // later tests.
    void TearDown() override {
        view->killAllActions();
        DV_System::instance()->userLevel = 0;
    }
    // Builds a fresh window, group manager and bar, so the bar reads the stored mode again, as it
    // would after a restart.
    void makeBar() {
        // The bar goes first: it is a child of the old window, and destroying that window first
        // would delete the bar under the unique_ptr.
        bar.reset();
        window = std::make_unique<QMainWindow>();
        groups = new NQ_ActionGroupManager(window.get());
        bar.reset(new PW_SnapToolBar(window.get(), &handler, groups));
        handler.setSnapToolBar(bar.get());
    }
    // Searches every action owned, directly or not, by the group manager, matched by object name;
    // returns null if none matches.
    QAction* act(const char* name) const {
        for (QAction* a : groups->findChildren<QAction*>())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    }
    DV_SnapMode toolMode() const { return tool->getSnapMode(); }

    DV_Graphic graphic;
    PW_ActionHandler handler;
    std::unique_ptr<DV_StaticGraphicView> view;
    SnapProbeTool* tool = nullptr;
    std::unique_ptr<QMainWindow> window;
    NQ_ActionGroupManager* groups = nullptr;
    std::unique_ptr<PW_SnapToolBar> bar;
};

// One snap button: a pointer to its bool in DV_SnapMode and the value toInt gives when only that
// flag is set.
struct ButtonCase {
    const char* name;
    bool DV_SnapMode::*flag;
    int bit;
};

TEST_F(SnapBar, EachButtonDrivesTheViewsToolsAndPacksToItsBit) {
    const ButtonCase cases[] = {
        {"SnapIntersection", &DV_SnapMode::snapIntersection, 1},
        {"SnapEntity", &DV_SnapMode::snapOnEntity, 2},
        {"SnapCenter", &DV_SnapMode::snapCenter, 4},
        {"SnapDistance", &DV_SnapMode::snapDistance, 8},
        {"SnapMiddle", &DV_SnapMode::snapMiddle, 16},
        {"SnapEnd", &DV_SnapMode::snapEndpoint, 32},
        {"SnapGrid", &DV_SnapMode::snapGrid, 64},
        {"SnapFree", &DV_SnapMode::snapFree, 128},
    };
    // Each button is switched back off before the next, so toInt holds only that button's bit;
    // SnapGrid, for example, gives 64 and saves "64".
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        QAction* a = act(c.name);
        ASSERT_NE(a, nullptr);
        a->trigger();
        EXPECT_TRUE(bar->getSnaps().*c.flag);
        EXPECT_TRUE(view->getDefaultSnapMode().*c.flag);
        EXPECT_TRUE(toolMode().*c.flag);
        EXPECT_EQ(bar->getSnaps().toInt(), c.bit);
        bar->saveSnapMode();
        EXPECT_EQ(storedMode(), QString::number(c.bit));
        a->trigger(); // off again
        EXPECT_FALSE(toolMode().*c.flag);
        EXPECT_EQ(toolMode().toInt(), 0);
    }
}

// Horizontal alone gives 1, with vertical 3, and vertical alone 2.
TEST_F(SnapBar, RestrictionButtonsDriveTheRestriction) {
    act("RestrictHorizontal")->trigger();
    EXPECT_EQ(toolMode().restriction, 1);
    act("RestrictVertical")->trigger();
    EXPECT_EQ(toolMode().restriction, 3);
    // The mode did not change for setSnaps, so "Restrict Orthogonal" is left as it was.
    EXPECT_FALSE(act("RestrictOrthogonal")->isChecked());
    act("RestrictHorizontal")->trigger();
    EXPECT_EQ(toolMode().restriction, 2);

    act("RestrictOrthogonal")->trigger(); // on: both directions
    EXPECT_TRUE(act("RestrictHorizontal")->isChecked());
    EXPECT_TRUE(act("RestrictVertical")->isChecked());
    EXPECT_FALSE(act("RestrictNothing")->isChecked());
    EXPECT_EQ(toolMode().restriction, 3);
    act("RestrictOrthogonal")->trigger(); // off: none
    EXPECT_EQ(toolMode().restriction, 0);
    EXPECT_TRUE(act("RestrictNothing")->isChecked());
    // Unchecking "Restrict Nothing" turns on orthogonal restriction.
    act("RestrictNothing")->trigger();
    EXPECT_EQ(toolMode().restriction, 3);
    EXPECT_TRUE(act("RestrictOrthogonal")->isChecked());
    bar->saveSnapMode();
    // Restriction 3 is packed above the snap bits: 3 × 256 = 0x300 = 768, saved as "768".
    EXPECT_EQ(storedMode(), QString::number(0x300));
}

struct RestoreCase {
    int stored;
    int read;
    bool nothingChecked;
    bool orthogonalChecked;
};

TEST_F(SnapBar, StoredModeIsRestoredOnTheButtonsOnly) {
    // For 0x400, bit 10 is not read back, so the bar shows 0. 0x100|1|32|128 = 417 is horizontal
    // plus intersection, end and free; 0xFF|0x200 = 767 is all eight snaps plus vertical. Only
    // 0x300 checks "Restrict Orthogonal".
    const RestoreCase cases[] = {
        {0, 0, false, false},
        {0x300, 0x300, false, true},
        {0x400, 0, true, false}, // the further flag is never read back from the buttons
        {0x100 | 1 | 32 | 128, 0x100 | 1 | 32 | 128, false, false},
        {0xFF | 0x200, 0xFF | 0x200, false, false},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.stored);
        storeMode(QString::number(c.stored));
        // Clearing the view's mode lets the check below see whether building the bar pushed
        // anything to the view.
        view->setSnapMode(DV_SnapMode());
        makeBar();
        EXPECT_EQ(bar->getSnaps().toInt(), c.read);
        // The threshold comes out as 5.0 for every stored value.
        EXPECT_EQ(bar->getSnaps().onEntityThreshold, 5.0);
        EXPECT_EQ(act("RestrictNothing")->isChecked(), c.nothingChecked);
        EXPECT_EQ(act("RestrictOrthogonal")->isChecked(), c.orthogonalChecked);
        // The view learns the mode when a drawing window becomes active, not here.
        EXPECT_EQ(view->getDefaultSnapMode().toInt(), 0);
        bar->saveSnapMode();
        // Saving writes what was read back, so the 0x400 case stores "0".
        EXPECT_EQ(storedMode(), QString::number(c.read));
        // Round trip: a bar built from what was saved shows the same mode.
        makeBar();
        EXPECT_EQ(bar->getSnaps().toInt(), c.read);
    }
}

// The handler's slots check the bar's buttons, and the probe's mode follows them.
TEST_F(SnapBar, HandlerSlotsSetTheButtonsBeforeTheView) {
    handler.slotSnapCenter();
    EXPECT_TRUE(act("SnapCenter")->isChecked());
    EXPECT_TRUE(toolMode().snapCenter);
    handler.slotRestrictVertical();
    EXPECT_TRUE(act("RestrictVertical")->isChecked());
    EXPECT_FALSE(act("RestrictNothing")->isChecked());
    // disableSnaps clears every snap and restriction and checks "Restrict Nothing".
    handler.disableSnaps();
    EXPECT_EQ(bar->getSnaps().toInt(), 0);
    EXPECT_TRUE(act("RestrictNothing")->isChecked());
    EXPECT_EQ(toolMode().toInt(), 0);
}

TEST_F(SnapBar, ExclusiveModeKeepsOneSetOfSnapsPerMode) {
    act("SnapGrid")->trigger();
    act("SnapEnd")->trigger();
    act("SnapFree")->trigger();
    QAction* exclusive = act("ExclusiveSnapMode");
    exclusive->trigger(); // on: the snaps of the left mode go off, "Free Snap" stays
    EXPECT_TRUE(groups->group(NQ_ActionGroupManager::Snap)->isExclusive());
    EXPECT_FALSE(act("SnapGrid")->isChecked());
    EXPECT_FALSE(act("SnapEnd")->isChecked());
    EXPECT_TRUE(act("SnapFree")->isChecked());
    // Only free snap is left: 128.
    EXPECT_EQ(toolMode().toInt(), 128);

    act("SnapCenter")->trigger();
    act("SnapMiddle")->trigger(); // exclusive: replaces the centre
    EXPECT_FALSE(act("SnapCenter")->isChecked());
    EXPECT_TRUE(act("SnapMiddle")->isChecked());
    // Free plus middle: 128 | 16 = 144.
    EXPECT_EQ(toolMode().toInt(), 128 | 16);

    exclusive->trigger(); // off: grid and end points come back, the middle snap goes
    EXPECT_FALSE(groups->group(NQ_ActionGroupManager::Snap)->isExclusive());
    EXPECT_TRUE(act("SnapGrid")->isChecked());
    EXPECT_TRUE(act("SnapEnd")->isChecked());
    // Free, grid and end make 128 | 64 | 32 = 224.
    EXPECT_FALSE(act("SnapMiddle")->isChecked());
    // The view's tools follow the buttons, not a mode the buttons no longer show.
    EXPECT_EQ(toolMode().toInt(), 128 | 64 | 32);

    exclusive->trigger(); // on again: the middle snap alone
    EXPECT_TRUE(act("SnapMiddle")->isChecked());
    EXPECT_FALSE(act("SnapGrid")->isChecked());
    // Again free plus middle, 144: the middle snap was kept for exclusive mode.
    EXPECT_EQ(toolMode().toInt(), 128 | 16);
}

TEST_F(SnapBar, ExclusiveModeDropsTheOlderSnapOfAHandlerChange) {
    act("ExclusiveSnapMode")->trigger();
    act("SnapCenter")->trigger();
    handler.slotSnapGrid(); // from the command line: the new snap wins the group
    EXPECT_TRUE(act("SnapGrid")->isChecked());
    EXPECT_FALSE(act("SnapCenter")->isChecked());
    // The probe and the view are checked only after pending events run, so the grid-only mode (64)
    // is checked after the handler's change has been applied.
    QCoreApplication::processEvents();
    EXPECT_EQ(toolMode().toInt(), 64);
    EXPECT_EQ(view->getDefaultSnapMode().toInt(), 64);
}

TEST_F(SnapBar, ActionsGroupsMapAndPlaces) {
    const QMap<QString, QAction*>& map = bar->getActionMap();
    // The map holds 13 actions under its own keys, some of which differ from the object names,
    // such as "SnapSwith" and "SnapOnEntity".
    EXPECT_EQ(map.size(), 13);
    EXPECT_EQ(map.value("SnapSwith"), act("ExclusiveSnapMode"));
    EXPECT_EQ(map.value("SnapOnEntity"), act("SnapEntity"));
    EXPECT_EQ(bar->getAction("SnapOnEntity"), act("SnapEntity"));
    // getAction also finds LockRelativeZero, which is not in the map, and returns null for an
    // action the bar does not have.
    EXPECT_EQ(bar->getAction("LockRelativeZero"), act("LockRelativeZero"));
    EXPECT_EQ(bar->getAction("DrawLine"), nullptr);
    EXPECT_FALSE(map.contains("SetRelativeZero"));
    EXPECT_FALSE(map.contains("LockRelativeZero"));
    EXPECT_TRUE(groups->group(NQ_ActionGroupManager::Snap)->actions().contains(act("RestrictOrthogonal")));
    EXPECT_EQ(groups->group(NQ_ActionGroupManager::Snap)->actions().size(), 8);
    EXPECT_EQ(groups->group(NQ_ActionGroupManager::Restriction)->actions().size(), 3);
    EXPECT_EQ(groups->group(NQ_ActionGroupManager::SnapExtras)->actions().size(), 2);
    EXPECT_TRUE(groups->group(NQ_ActionGroupManager::Other)->actions().contains(act("LockRelativeZero")));
    // "Restrict Nothing" belongs to the Restriction group but is not placed on the bar; the bar
    // shows 14 other actions between its separators.
    EXPECT_FALSE(bar->actions().contains(act("RestrictNothing")));
    int placed = 0;
    for (QAction* a : bar->actions())
        if (!a->isSeparator())
            ++placed;
    EXPECT_EQ(placed, 14);
    EXPECT_FALSE(act("SetRelativeZero")->isCheckable());
    EXPECT_EQ(act("ExclusiveSnapMode")->shortcut(), QKeySequence(Qt::Key_F9));
}

TEST_F(SnapBar, LockButtonStartsTheLockAndUnlockTools) {
    QList<int> built;
    for (int id : {int(DV2::ActionLockRelativeZero), int(DV2::ActionUnlockRelativeZero)})
        NQ_ToolRegistry::registerTool(id, [&built, id](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
            built << id;
            return new SnapProbeTool(ctx.document, ctx.view, id);
        });
    act("LockRelativeZero")->trigger();
    // The first click starts the lock tool and the second starts the unlock tool, in that order.
    EXPECT_TRUE(bar->isRelativeZeroLocked());
    act("LockRelativeZero")->trigger();
    EXPECT_FALSE(bar->isRelativeZeroLocked());
    EXPECT_EQ(built, (QList<int>{DV2::ActionLockRelativeZero, DV2::ActionUnlockRelativeZero}));
    // Below level 1 the lock is refused and the button shows the truth.
    DV_System::instance()->userLevel = 0;
    act("LockRelativeZero")->trigger();
    EXPECT_FALSE(bar->isRelativeZeroLocked());
    // The refused click builds no third tool.
    EXPECT_EQ(built.size(), 2);
    // The factories capture the local list by reference, so they are unregistered before it goes
    // out of scope.
    NQ_ToolRegistry::unregisterTool(DV2::ActionLockRelativeZero);
    NQ_ToolRegistry::unregisterTool(DV2::ActionUnlockRelativeZero);
}

} // namespace
