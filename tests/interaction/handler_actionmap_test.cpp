/*
 * Checks NQ_ActionFactory::fillActionMap, which builds the map of named QActions and files each
 * one into a group of an NQ_ActionGroupManager, and then checks how those actions behave when
 * triggered. The ActionMap fixture can install fake canvas and UI managers through NQ_ShellHooks
 * and routes messages to a RecordingFactory. Its TearDown resets every hook and the user level, so
 * each test starts from the same global state. The tests cover counts, group membership and order,
 * start states read from cached Appearance settings, routing of triggers to the fakes or to
 * PW_ActionHandler's refusals, and theme icon lookup.
 */
#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QDir>

#include "handler_testutil.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/handler/nq_actionfactory.h"
#include "interaction/handler/nq_actiongroupmanager.h"
#include "interaction/handler/nq_shellhooks.h"

namespace {

using Map = QMap<QString, QAction*>;

// Stands in for the canvas manager. The slots whose routing is checked append their name to calls,
// and the view slots also append their bool argument, which QString::arg formats as 0 or 1. The
// other slots do nothing. getMainWindow returns null.
struct FakeCanvas : NQ_CanvasManagerInterface {
    QStringList calls;
    QAction* nodeEditAction = nullptr;
    QWidget* getMainWindow() override { return nullptr; }
    void slotFileExport() override { calls << "slotFileExport"; }
    // The comma operator records the call first and then returns true, so closing all documents
    // reports success.
    bool slotFileCloseAll() override { return calls << "slotFileCloseAll", true; }
    void slotFilePrintPDF() override { calls << "slotFilePrintPDF"; }
    void slotImportBlock() override { calls << "slotImportBlock"; }
    void slotFileNewNew() override { calls << "slotFileNewNew"; }
    void fileOpenByDlg() override { calls << "fileOpenByDlg"; }
    void slotFileSave() override { calls << "slotFileSave"; }
    void slotFileSaveAs() override { calls << "slotFileSaveAs"; }
    void slotFilePrint() override { calls << "slotFilePrint"; }
    void slotViewGrid(bool on) override { calls << QString("slotViewGrid %1").arg(on); }
    void slotViewRuler(bool on) override { calls << QString("slotViewRuler %1").arg(on); }
    void slotViewTool(bool) override {}
    void slotViewDraft(bool on) override { calls << QString("slotViewDraft %1").arg(on); }
    void slotViewStatusBar(bool) override {}
    void toggleLeftDockArea(bool) override {}
    void toggleRightDockArea(bool) override {}
    void toggleTopDockArea(bool) override {}
    void toggleBottomDockArea(bool) override {}
    void toggleFloatingDockwidgets(bool) override {}
    void slotMaskImage() override { calls << "slotMaskImage"; }
    void slotShowJiaozhengCanshu() override {}
    void onMarkRecordMgr() override {}
    void slotSerialPortConfig() override {}
    void slotNetPortConfig() override {}
    void slotFileManagerConfig() override {}
    void slotManufacturerConfig() override {}
    void onSoftwareupgrade() override {}
    bool onResourceMgr() override { return true; }
    // Records which pointer-group action switched the node edit mode. A null action would be
    // recorded as "node " with an empty name.
    void slotChangeNodeEditMode(QAction* a) override {
        calls << "node " + (a ? a->objectName() : QString());
    }
};

// Stands in for the UI manager and records only the calls the tests check. confirm always returns
// false, so any question it is asked is declined.
struct FakeUiManager : NQ_UiManagerInterface {
    QStringList calls;
    void showRedlightDlg() override { calls << "redlight"; }
    void showLaserConfigDlg() override {}
    void showPortConfigDlg() override {}
    void showMotionSettingDlg() override { calls << "motion"; }
    // The flag is recorded as 0 or 1, so "about 1" means the dialog was asked for with true.
    void showAboutDlg(bool show) override { calls << QString("about %1").arg(show); }
    void showShortcutDlg() override {}
    void logonOrLogout() override { calls << "logon"; }
    void showOutputTextDlg() override {}
    void showDocmentsMarkDlg() override {}
    void showAxisStitchMarkDlg() override {}
    void showAxisTwoStitchMarkDlg() override {}
    void showAxisEntitysMarkDlg() override {}
    void showBarTenderConfigDlg() override {}
    void showCommandParseDlg() override {}
    void showAutofocusDlg() override {}
    void showBigareaMarkDlg() override {}
    void showProjectCodingDlg() override {}
    bool confirm(const QString&, const QString&) override { return false; }
};

// Puts a value into the settings store's cache under the Appearance group, with beginGroup and
// endGroup scoping the key to that group. The factory reads start check states when it fills the
// map, so this must run before fill or before fillActionMap.
void cacheAppearance(const char* key, const QVariant& value) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("Appearance");
    s->setCache(key, value);
    s->endGroup();
}

class ActionMap : public ::testing::Test {
protected:
    // Routes dialogs and messages to the recording factory, so tests can count them and nothing is
    // shown.
    void SetUp() override {
        handlerApp();
        DV_DialogFactory::instance()->setFactoryObject(&factory);
    }
    // The hooks, the dialog factory and the user level are process-wide. A shell installed by one
    // test would otherwise still answer in the next, and the tests that build without a shell rely
    // on the hooks being null here.
    void TearDown() override {
        NQ_ShellHooks::setCanvasManager(nullptr);
        NQ_ShellHooks::setUiManager(nullptr);
        DV_DialogFactory::instance()->setFactoryObject(nullptr);
        DV_System::instance()->userLevel = 0;
    }
    // With withShell false the hooks stay null, which gives the path where no shell is present.
    // The factory is discarded after filling, and the tests then trigger the filled actions
    // without it.
    void fill(bool withShell) {
        if (withShell) {
            NQ_ShellHooks::setCanvasManager(&canvas);
            NQ_ShellHooks::setUiManager(&ui);
        }
        NQ_ActionFactory actionFactory(&window, &handler);
        actionFactory.fillActionMap(map, &groups);
    }

    // Being a plain QObject, it has no window slots, which is why FileQuit and Fullscreen end in
    // visible refusals below.
    QObject window;  // the window slots are tested where a window exists
    PW_ActionHandler handler;
    NQ_ActionGroupManager groups;
    FakeCanvas canvas;
    FakeUiManager ui;
    RecordingFactory factory;
    Map map;
};

// Every one of the 240 actions sits in exactly one group and carries its map key as its object
// name.
TEST_F(ActionMap, EveryNameOnceWithItsObjectNameAndNoShortcut) {
    fill(true);
    // The map size and the factory's static count must agree, so adding an action means updating
    // the factory's count and the numbers here.
    EXPECT_EQ(map.size(), 240);
    EXPECT_EQ(NQ_ActionFactory::actionCount(), 240);
    int inGroups = 0;
    QSet<QAction*> distinct;
    for (QActionGroup* g : groups.allGroups()) {
        inGroups += g->actions().size();
        for (QAction* a : g->actions()) distinct.insert(a);
    }
    EXPECT_EQ(inGroups, 240);  // nothing created outside the map
    // The sum and the distinct count are both 240, so no action is in two groups. A shared action
    // would push the sum above the distinct count, and an action outside the map would push both
    // above the map size.
    EXPECT_EQ(distinct.size(), 240);
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        ASSERT_NE(it.value(), nullptr) << it.key().toStdString();
        EXPECT_EQ(it.value()->objectName(), it.key());
        // Key bindings come later from the shortcut settings, by name.
        EXPECT_TRUE(it.value()->shortcut().isEmpty()) << it.key().toStdString();
    }
    // These spot checks take names from different groups, including one with a space, so that a
    // rename fails here by name.
    for (const char* key : {"FilePrint", "ModifyRotateLeft90", "DrawIOControlAxisXY", "EntityStitch",
                            "Glassdrilling", "AI drawing", "MontageApp", "cancelSelected"})
        EXPECT_TRUE(map.contains(key)) << key;
}

TEST_F(ActionMap, GroupSizesAndOrder) {
    fill(true);
    // The rows sum to 240: 2+7+13+11+5+3+11+17+12+6+6+8+12+45+6+11+11+54. This matches the map,
    // and the Restriction and both Snap groups are expected to be empty.
    const std::pair<NQ_ActionGroupManager::Group, int> sizes[] = {
        {NQ_ActionGroupManager::Pointer, 2},   {NQ_ActionGroupManager::Edit, 7},
        {NQ_ActionGroupManager::File, 13},     {NQ_ActionGroupManager::View, 11},
        {NQ_ActionGroupManager::Widgets, 5},   {NQ_ActionGroupManager::Options, 3},
        {NQ_ActionGroupManager::Select, 11},   {NQ_ActionGroupManager::Line, 17},
        {NQ_ActionGroupManager::Circle, 12},   {NQ_ActionGroupManager::Curve, 6},
        {NQ_ActionGroupManager::Ellipse, 6},   {NQ_ActionGroupManager::Polyline, 8},
        {NQ_ActionGroupManager::Dimension, 12}, {NQ_ActionGroupManager::Modify, 45},
        {NQ_ActionGroupManager::Info, 6},      {NQ_ActionGroupManager::Layer, 11},
        {NQ_ActionGroupManager::Block, 11},    {NQ_ActionGroupManager::Other, 54},
        {NQ_ActionGroupManager::Restriction, 0}, {NQ_ActionGroupManager::Snap, 0},
        {NQ_ActionGroupManager::SnapExtras, 0},
    };
    // The enum value is streamed into the failure message, so a wrong row names its group.
    for (const auto& s : sizes)
        EXPECT_EQ(groups.group(s.first)->actions().size(), s.second) << s.first;
    // Common actions come last in their groups.
    const QList<QAction*> file = groups.group(NQ_ActionGroupManager::File)->actions();
    // In File, FileExportMakerCam opens the group and FileQuit closes it. In Other, DrawHatch
    // comes second to last and ZoomWindow last.
    EXPECT_EQ(file.first()->objectName(), "FileExportMakerCam");
    EXPECT_EQ(file.last()->objectName(), "FileQuit");
    const QList<QAction*> other = groups.group(NQ_ActionGroupManager::Other)->actions();
    EXPECT_EQ(other.last()->objectName(), "ZoomWindow");
    EXPECT_EQ(other.at(other.size() - 2)->objectName(), "DrawHatch");
    // Only some groups get an object name: Snap has one and Pointer has none. Pointer is
    // exclusive, so only one of its two actions can be checked, while Curve allows several.
    EXPECT_EQ(groups.group(NQ_ActionGroupManager::Snap)->objectName(), "Snap");
    EXPECT_TRUE(groups.group(NQ_ActionGroupManager::Pointer)->objectName().isEmpty());
    EXPECT_TRUE(groups.group(NQ_ActionGroupManager::Pointer)->isExclusive());
    EXPECT_FALSE(groups.group(NQ_ActionGroupManager::Curve)->isExclusive());
}

TEST_F(ActionMap, ModuleActionsCarryTheirIds) {
    fill(true);
    const char* names[] = {"bartendprint", "commandparse",  "autofocus",           "BigareaMark",
                           "AxisBzbdMark", "DiamondCut",    "Embossment",          "Glassdrilling",
                           "RevedudApp",   "ProjectCoding", "WebServer",           "FullColorProjection",
                           "AI drawing",   "TransferPrinting", "MetalColoring",    "MontageApp"};
    // The array order is the id: names[id] must carry that id as its data. For example,
    // Glassdrilling at index 7 carries QVariant(7), and MontageApp at index 15 carries 15.
    for (int id = 0; id < 16; ++id) {
        SCOPED_TRACE(names[id]);
        QAction* a = map.value(names[id]);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->data(), QVariant(id));
        EXPECT_TRUE(a->isEnabled()) << "the ribbon's module buttons work from the start";
    }
}

TEST_F(ActionMap, DataTipsAndStartStates) {
    fill(true);
    // The data holds a comma-separated list of command aliases, while ModifyRotateLeft90 has a
    // tooltip and no text. The & in "&2 Points" marks the mnemonic.
    EXPECT_EQ(map["ModifyMove"]->data().toString(), "move, mv");
    EXPECT_EQ(map["ModifyCut"]->data().toString(), "divide, cut, div");
    EXPECT_EQ(map["ModifyRotateLeft90"]->toolTip(), "Counterclockwise Rotate 90deg");
    EXPECT_TRUE(map["ModifyRotateLeft90"]->text().isEmpty());
    EXPECT_EQ(map["DrawLine"]->text(), "&2 Points");
    EXPECT_FALSE(map["ZoomPrevious"]->isEnabled());
    EXPECT_FALSE(map["ManufacturerConfig"]->isVisible());
    EXPECT_TRUE(map["EditKillAllActions"]->isChecked());
    EXPECT_FALSE(map["NodeEditMode"]->isChecked());
    EXPECT_TRUE(map["ViewStatusBar"]->isChecked());
    EXPECT_TRUE(map["LeftDockAreaToggle"]->isChecked());  // nothing stored: shown
    EXPECT_FALSE(map["TopDockAreaToggle"]->isChecked());
    // With Qt::WidgetShortcut, the shortcut fires only while the widget holding the action has
    // focus. With QAction::NoRole, Qt does not move the entry into a platform application menu.
    EXPECT_EQ(map["FileClose"]->shortcutContext(), Qt::WidgetShortcut);
    EXPECT_EQ(map["OptionsGeneral"]->menuRole(), QAction::NoRole);
    // These checkable actions are triggered one after another. In an exclusive group each trigger
    // would uncheck the one before, but here all four stay checked.
    for (const char* key : {"DrawArc", "DrawArc3P", "DrawArcParallel", "DrawCircleParallel"}) {
        QAction* a = map[key];
        a->trigger();
        EXPECT_TRUE(a->isChecked()) << key;  // non-exclusive groups keep the mark
    }
}

TEST_F(ActionMap, StoredPanelStateChecksOnlyForOne) {
    // Only a stored 1 checks the panel. The values 0, 2 and -1 all leave it unchecked.
    const std::pair<QVariant, bool> cases[] = {
        {QVariant(0), false}, {QVariant(2), false}, {QVariant(-1), false}, {QVariant(1), true}};
    // Each case builds a fresh map and group manager, because the stored state is read only while
    // filling. The hooks are null here, which is enough to read check states.
    for (const auto& c : cases) {
        cacheAppearance("ShowGrid", c.first);
        Map m;
        NQ_ActionGroupManager g;
        NQ_ActionFactory f(&window, &handler);
        f.fillActionMap(m, &g);
        // On failure, the stored value is named in the message.
        EXPECT_EQ(m["ViewGrid"]->isChecked(), c.second) << c.first.toInt();
    }
}

TEST_F(ActionMap, ToolActionsReachTheirIds) {
    fill(true);
    // No document window: every tool request reaches the handler and is refused with its id.
    DV_System::instance()->userLevel = 1;
    Refusals refusals(&handler);
    // Several names share an id: ModifyExplodeText and BlocksExplode both ask for
    // ActionBlocksExplode, and cancelSelected asks for kill-all. The polygon variants do not
    // follow name order: CenTan maps to Polygon3 and CorCor maps to Polygon2.
    const std::pair<const char*, int> cases[] = {
        {"DrawLine", DV2::ActionDrawLine},
        {"DrawLinePolygonCenCor", DV2::ActionDrawLinePolygon},
        {"DrawLinePolygonCenTan", DV2::ActionDrawLinePolygon3},
        {"DrawLinePolygonCorCor", DV2::ActionDrawLinePolygon2},
        {"ModifyExplodeText", DV2::ActionBlocksExplode},
        {"BlocksExplode", DV2::ActionBlocksExplode},
        {"cancelSelected", DV2::ActionEditKillAllActions},
        {"ModifyDeleteQuick", DV2::ActionModifyDeleteQuick},
        {"Union", DV2::ActionUnion},
        {"OrderIsometricHeight", DV2::ActionOrderIsometricHeight},
        {"EntityStitch", DV2::ActionEntityStitch},
        {"LayersToggleConstruction", DV2::ActionLayersToggleConstruction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Clearing before each trigger makes exactly one refusal per action the expectation.
        refusals.list.clear();
        map[c.first]->trigger();
        ASSERT_EQ(refusals.list.size(), 1u);
        EXPECT_EQ(refusals.list[0].first, c.second);
    }
    // And every action wired to a tool slot names a row of the type table.
    NQ_DialogRunner::setRunner([](QDialog*) { return 0; });  // the card settings dialog
    int toolActions = 0;
    // Actions that produce no refusal are shell commands and are skipped. Each one that does
    // produce a refusal must produce exactly one, and its id must be found in NQ_ActionRow's
    // table.
    for (QAction* a : map) {
        refusals.list.clear();
        if (a->objectName() == "EditUndo") continue;  // kills the tools first: no view here
        // Int data marks the sixteen module buttons, which go to the launcher and not to a tool.
        if (a->data().type() == QVariant::Int) continue;  // module buttons: the launcher
        a->trigger();
        if (refusals.list.empty()) continue;
        ++toolActions;
        EXPECT_EQ(refusals.list.size(), 1u) << a->objectName().toStdString();
        EXPECT_NE(NQ_ActionRow::find(refusals.list[0].first), nullptr) << a->objectName().toStdString();
    }
    NQ_DialogRunner::setRunner(nullptr);
    // This lower bound on tool actions, out of the 240 in the map, keeps the loop from passing
    // with nothing checked if the tool wiring stopped reaching the handler.
    EXPECT_GT(toolActions, 150);
}

TEST_F(ActionMap, ShellCommandsReachTheirReceivers) {
    fill(true);
    map["FileSave"]->trigger();
    map["FileOpen"]->trigger();
    map["FileNewTemplate"]->trigger();
    map["FileCloseAll"]->trigger();
    map["Masking"]->trigger();
    map["ShowAboutDlg"]->trigger();
    map["UserMgr"]->trigger();
    map["AxisConfig"]->trigger();
    map["FileClose"]->trigger();       // connected later by the window set-up
    map["OptionsGeneral"]->trigger();  // connected to nothing
    // FileNewTemplate also opens through fileOpenByDlg, so that call appears twice. FileClose and
    // OptionsGeneral add nothing to either list, and AxisConfig arrives as the motion dialog.
    EXPECT_EQ(canvas.calls, (QStringList{"slotFileSave", "fileOpenByDlg", "fileOpenByDlg",
                                         "slotFileCloseAll", "slotMaskImage"}));
    EXPECT_EQ(ui.calls, (QStringList{"about 1", "logon", "motion"}));
    // The shell commands run without any message.
    EXPECT_TRUE(factory.silent());
    // A window without the slot: a visible refusal instead of a dead menu entry.
    map["FileQuit"]->trigger();
    map["Fullscreen"]->trigger();
    // Exactly one message for each of the two window commands.
    EXPECT_EQ(factory.messages.size(), 2);
}

TEST_F(ActionMap, CheckMarksFollowTheCanvasManager) {
    // The cached 1 makes ViewGrid start checked.
    cacheAppearance("ShowGrid", 1);
    fill(true);
    ASSERT_TRUE(map["ViewGrid"]->isChecked());
    // A canvas signal updates the check mark. The recorded calls then show that the changed mark
    // in turn reaches the canvas slot once, carrying the new state.
    emit canvas.gridChanged(false);
    EXPECT_FALSE(map["ViewGrid"]->isChecked());
    emit canvas.draftChanged(true);
    EXPECT_TRUE(map["ViewDraft"]->isChecked());
    EXPECT_EQ(canvas.calls, (QStringList{"slotViewGrid 0", "slotViewDraft 1"}));
}

TEST_F(ActionMap, PointerGroupSwitchesNodeEditing) {
    fill(true);
    // Pointer is exclusive, so checking NodeEditMode unchecks EditKillAllActions.
    map["NodeEditMode"]->trigger();
    EXPECT_FALSE(map["EditKillAllActions"]->isChecked());
    EXPECT_TRUE(map["NodeEditMode"]->isChecked());
    // The recorder is created only after the first trigger, so it sees only the refusal from
    // kill-all.
    Refusals refusals(&handler);
    DV_System::instance()->userLevel = 1;
    map["EditKillAllActions"]->trigger();
    EXPECT_FALSE(map["NodeEditMode"]->isChecked());
    // Each pointer action reports itself to slotChangeNodeEditMode, in the order it was triggered.
    EXPECT_EQ(canvas.calls, (QStringList{"node NodeEditMode", "node EditKillAllActions"}));
    ASSERT_EQ(refusals.list.size(), 1u);  // and the handler's kill-all ran (no window here)
    EXPECT_EQ(refusals.list[0].first, DV2::ActionEditKillAllActions);
}

TEST_F(ActionMap, MissingShellRefusesVisibly) {
    // No hooks are set here. Each of the five commands, including the ViewRuler toggle, must leave
    // exactly one message.
    NQ_ActionFactory f(&window, &handler);
    f.fillActionMap(map, &groups);
    map["FileSave"]->trigger();
    map["FileQuit"]->trigger();
    map["ViewRuler"]->toggle();
    map["LaserConfig"]->trigger();
    map["NodeEditMode"]->trigger();
    ASSERT_EQ(factory.messages.size(), 5);
    // Named as the operator sees them, by their menu texts.
    EXPECT_EQ(factory.messages[0], "Command not available: Save");
    EXPECT_EQ(factory.messages[3], "Command not available: Laser Setting");
    // The label is read from the action with its mnemonic ampersand removed, so the check holds
    // whatever the menu text is.
    EXPECT_EQ(factory.messages[4], "Command not available: " + map["NodeEditMode"]->text().remove('&'));
    // The messages never carry an object name.
    for (const QString& m : factory.messages)
        EXPECT_FALSE(m.contains("FileSave") || m.contains("NodeEditMode")) << m.toStdString();
}

TEST_F(ActionMap, ThemeIconsOnlyWhenAskedAndPresent) {
    // A desktop theme that has "zoom-in" but no "document-save".
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // mkpath creates the nested size directory in one call.
    QDir(dir.path()).mkpath("testtheme/16x16/actions");
    QFile index(dir.path() + "/testtheme/index.theme");
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // This is a minimal index.theme in the freedesktop icon theme format. It lists one directory
    // and declares it as fixed 16-pixel icons, so QIcon can resolve zoom-in.png there.
    index.write("[Icon Theme]\nName=testtheme\nDirectories=16x16/actions\n\n"
                "[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(dir.path() + "/testtheme/16x16/actions/zoom-in.png"));
    // Both settings are process-wide. The theme name is cleared at the end so later tests do not
    // pick up this theme.
    QIcon::setThemeSearchPaths({dir.path()});
    QIcon::setThemeName("testtheme");

    // The same theme is used in both passes, and only usingTheme changes. That flag alone decides
    // whether ZoomIn gets the themed icon.
    for (bool themed : {true, false}) {
        SCOPED_TRACE(themed);
        Map m;
        NQ_ActionGroupManager g;
        NQ_ActionFactory f(&window, &handler);
        f.usingTheme = themed;
        f.fillActionMap(m, &g);
        EXPECT_EQ(m["ZoomIn"]->icon().name(), themed ? QString("zoom-in") : QString());
        EXPECT_TRUE(m["FileSave"]->icon().name().isEmpty());  // not in the theme: the resource
        EXPECT_TRUE(m["EditCut"]->icon().name().isEmpty());   // never themed
    }
    // The temporary theme directory is removed when dir goes out of scope.
    QIcon::setThemeName(QString());
}

}  // namespace
