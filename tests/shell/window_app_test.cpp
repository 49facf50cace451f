// The application window offscreen: ribbon pages and groups under the module switches, the
// system menu, themes, dock toggles, the saved ribbon state, the options page and the title.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <memory>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/window/dw_applicationwindow.h"
#include "app/shell/window/ribbonpopularpage.h"
#include "engine/base/app_moduleinfo.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "platform/ribbon/qtitanribbon.h"

using namespace Qtitan;

namespace {

// Returns the running QApplication. The first call also sets the organisation and application
// names, starts the settings store under the same pair and installs the ribbon style. Later calls
// return the cached pointer, so this setup runs once per process. The same name pair is what
// clearRibbonSettings and the tests use when they open QSettings, so every test reads and writes
// one settings location.
QApplication* app() {
    static QApplication* instance = nullptr;
    if (!instance) {
        instance = qApp;
        QCoreApplication::setOrganizationName(QStringLiteral("VX-CAD-test"));
        QCoreApplication::setApplicationName(QStringLiteral("shellwin"));
        DV_SettingsStore::instance()->init(QStringLiteral("VX-CAD-test"), QStringLiteral("shellwin"));
        QApplication::setStyle(new RibbonStyle);
    }
    return instance;
}

// Every action the ribbon names, made here when the map does not hold one yet.
void seedActionMap() {
    // Parent of every action made here. Because it is static, those actions live for the whole
    // process, and the pointers the canvas manager's map holds stay valid from one test to the
    // next.
    static QObject owner;
    DW_CanvasManager* cm = DW_CanvasManager::instance();
    // Each name the ribbon or a test looks up through action(). A name missing here would make
    // those lookups return null.
    const char* names[] = {"FileNew",
                           "FileOpen",
                           "FileSave",
                           "FileSaveAs",
                           "FileClose",
                           "FilePrint",
                           "FileNewTemplate",
                           "FileQuit",
                           "FileExport",
                           "FilePrintPDF",
                           "BlocksImport",
                           "DrawImage",
                           "EditUndo",
                           "EditRedo",
                           "EditPaste",
                           "EditCut",
                           "EditCopy",
                           "ModifyDeleteQuick",
                           "SelectAll",
                           "SelectInvert",
                           "SelectSamePennum",
                           "ZoomAuto",
                           "ZoomIn",
                           "ZoomOut",
                           "ZoomWindow",
                           "ZoomPrevious",
                           "DrawHatch",
                           "ModifyRotate2",
                           "ModifyScale",
                           "Union",
                           "DrawPoint",
                           "DrawLine",
                           "DrawLineRectangle",
                           "DrawCircle",
                           "DrawArc3P",
                           "DrawArc",
                           "DrawMText",
                           "DrawScalePlate",
                           "DrawScrew",
                           "DrawClock",
                           "DrawIOControlInput",
                           "DrawIOControlOutput",
                           "DrawIOControlAxis",
                           "DrawIOControlAxisXY",
                           "ViewTool",
                           "ViewGrid",
                           "ViewRuler",
                           "LaserConfig",
                           "ResourceMgr",
                           "CardConfig",
                           "ManufacturerConfig",
                           "ShowOutputTextDlg",
                           "AxisStitchMark",
                           "AxisTwoStitchMark",
                           "AxisEntitysMark",
                           "ShowAboutDlg",
                           "softwareupgrade",
                           "UserMgr",
                           "EditKillAllActions",
                           "NodeEditMode",
                           "DeselectAll"};
    for (const char* n : names) {
        const QString name = QString::fromLatin1(n);
        // seedActionMap runs in every SetUp, so only a missing name gets a new action. The first
        // action made for a name is kept for the rest of the run, and no duplicate actions collect
        // under the static owner.
        if (!cm->getActionMap().value(name)) {
            // The action text is its name. Tests such as ModuleSwitchesDecideGroupsAndButtons
            // compare ribbon group texts directly against these names.
            auto* a = new QAction(name, &owner);
            a->setObjectName(name);
            cm->setAction(name, a);
        }
    }
    // One action per app module, for ids 1 up to moduleCount - 1; id 0 is skipped. The text is the
    // module's appName, which the module-group test matches against. Unlike the loop above, no
    // object name is set here.
    for (int id = 1; id < AppModuleInfo::moduleCount; ++id) {
        const QString name = AppModuleInfo::fromId(id).appName;
        if (!cm->getActionMap().value(name))
            cm->setAction(name, new QAction(name, &owner));
    }
}

// Switches of group "module" for one test, put back afterwards.
class ModuleSwitches {
public:
    // Every table entry whose name matches is recorded with its key and previous enabled value
    // before it is switched. Duplicates are therefore each put back. A name that matches nothing
    // changes nothing and records nothing.
    void set(const char* name, int value) {
        const auto table = DV_System::moduleNameTable();
        for (auto it = table.constBegin(); it != table.constEnd(); ++it)
            if (it->name == QLatin1String(name)) {
                saved.append({it.key(), it->enabled});
                DV_System::setModuleEnabled(it.key(), value);
            }
    }
    // Restores in reverse order, so a key set twice ends at its first saved value. Example:
    // set("X",0) saves 1, then set("X",2) saves 0; replaying backwards writes 0 and then 1, which
    // leaves the original 1.
    ~ModuleSwitches() {
        for (auto it = saved.crbegin(); it != saved.crend(); ++it)
            DV_System::setModuleEnabled(it->first, it->second);
    }

private:
    // Pairs of module key and the enabled value it had before set() changed it.
    QList<QPair<int, int>> saved;
};

// Drops the groups that ribbon state saving and custom toolbars use, so each test starts as a
// first run with no saved state.
void clearRibbonSettings() {
    QSettings s(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    s.remove(QStringLiteral("Ribbon"));
    s.remove(QStringLiteral("CustomToolbars"));
}

class AppWindow : public ::testing::Test {
protected:
    // app() has to run first, because the settings names, the settings store and the ribbon style
    // are set up there. Theme 0 is reset on every test so a theme chosen in one test cannot leak
    // into the next.
    void SetUp() override {
        app();
        seedActionMap();
        clearRibbonSettings();
        RibbonStyle::current()->setTheme(0);
    }

    // Builds the window with its ribbon. Tests that need only the bare window construct
    // DW_ApplicationWindow directly and skip createRibbon.
    std::unique_ptr<DW_ApplicationWindow> makeWindow() {
        auto w = std::make_unique<DW_ApplicationWindow>();
        w->createRibbon();
        return w;
    }

    // Group titles in the order the page lists its groups.
    static QStringList groupTitles(RibbonPage* page) {
        QStringList out;
        for (RibbonGroup* g : page->getGroups())
            out << g->title();
        return out;
    }
    // First group with that exact title, or nullptr when none matches.
    static RibbonGroup* group(RibbonPage* page, const QString& title) {
        for (RibbonGroup* g : page->getGroups())
            if (g->title() == title)
                return g;
        return nullptr;
    }
    // Texts of the group's actions in group order; these are action names or module names because
    // of how seedActionMap labels them.
    static QStringList actionTexts(RibbonGroup* g) {
        QStringList out;
        for (QAction* a : g->groupActions())
            out << a->text();
        return out;
    }
    // Looks the action up by name in the canvas manager's map; names seeded above never come back
    // null.
    static QAction* action(const char* name) {
        return DW_CanvasManager::instance()->getAction(QString::fromLatin1(name));
    }
};

// Merely constructing the window sets the global appMainWindow to it, and the window is not shown.
TEST_F(AppWindow, ConstructionSetsTheProcessWidePointer) {
    DW_ApplicationWindow w;
    EXPECT_EQ(appMainWindow, &w);
    EXPECT_TRUE(w.isHidden());
}

TEST_F(AppWindow, RibbonHasTheSixPagesInOrder) {
    auto w = makeWindow();
    RibbonBar* bar = w->ribbonBar();
    ASSERT_EQ(bar->getPageCount(), 6);
    const QStringList expected = {"Home", "Drawings", "View", "Setting", "Project", "Help"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bar->tabText(i), expected[i]);
    EXPECT_EQ(groupTitles(w->homePage()), (QStringList{"Clipboard", "Selection", "Zoom", "Edit", "Modify",
                                                       "Align", "Boolean", "Rotate/Combine", "Snap"}));
    EXPECT_EQ(groupTitles(w->projectPage()), (QStringList{"RevuvAde", "VozeVev"}));
    EXPECT_TRUE(bar->isFrameThemeEnabled());
    EXPECT_NE(qobject_cast<RibbonStatusBar*>(w->statusBar()), nullptr);
    // Passes if the status bar has a positive height or if its maximum height is 25; either
    // condition is accepted.
    EXPECT_EQ(w->statusBar()->height() > 0 || w->statusBar()->maximumHeight() == 25, true);
    EXPECT_TRUE(bar->tabRowActions().contains(action("UserMgr")));
}

TEST_F(AppWindow, ModuleSwitchesDecideGroupsAndButtons) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> switches;
        const char* page;
        const char* groupTitle;
        bool groupPresent;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    // "only the axis switch" turns off three of the four control-point switches; the group
    // survives with both axis actions but without DrawClock. "no 884 board" sets no switch, so it
    // checks the default contents of the group.
    const Case cases[] = {
        {"edit off", {{"Edit", 0}}, "Home", "Edit", false, {}, {}},
        {"control points all off",
         {{"DrawClock", 0}, {"DrawIOControlInput", 0}, {"DrawIOControlOutput", 0}, {"DrawIOControlAxis", 0}},
         "Drawings",
         "Control Point",
         false,
         {},
         {}},
        {"only the axis switch",
         {{"DrawClock", 0}, {"DrawIOControlInput", 0}, {"DrawIOControlOutput", 0}},
         "Drawings",
         "Control Point",
         true,
         {"DrawIOControlAxis", "DrawIOControlAxisXY"},
         {"DrawClock"}},
        {"no VIN code",
         {{"DrawVINCode", 0}},
         "Drawings",
         "Module",
         true,
         {"Visual Positioning", "DrawMText"},
         {"VIN Code"}},
        {"laser config off",
         {{"LaserConfig", 0}},
         "Setting",
         "PC",
         true,
         {"ResourceMgr", "Other"},
         {"LaserConfig"}},
        {"no 884 board", {}, "Project", "RevuvAde", true, {"AxisStitchMark"}, {"AxisTwoStitchMark"}},
    };
    // Each case builds a fresh window after setting its switches, finds the page by title and
    // checks whether the group exists and which action texts it holds or lacks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so its destructor restores the switches at the end of each
        // case before the next case applies its own.
        ModuleSwitches switches;
        for (const auto& s : c.switches)
            switches.set(s.first, s.second);
        auto w = makeWindow();
        RibbonPage* page = nullptr;
        // If several pages had the same title, the last one would be picked.
        for (RibbonPage* p : w->ribbonBar()->getPages())
            if (p->title() == QLatin1String(c.page))
                page = p;
        ASSERT_NE(page, nullptr);
        RibbonGroup* g = group(page, QString::fromLatin1(c.groupTitle));
        EXPECT_EQ(g != nullptr, c.groupPresent);
        // A missing group has already been checked against groupPresent, and there are no texts to
        // inspect.
        if (!g)
            continue;
        const QStringList texts = actionTexts(g);
        for (const char* p : c.present)
            EXPECT_TRUE(texts.contains(QString::fromLatin1(p))) << p;
        for (const char* a : c.absent)
            EXPECT_FALSE(texts.contains(QString::fromLatin1(a))) << a;
    }
}

// With the "autofocus" module switched off, the group must list every other module in id order.
// The expected list uses the same 1 to moduleCount - 1 range that seedActionMap uses to create the
// module actions.
TEST_F(AppWindow, ModuleGroupListsEnabledAppModulesInIdOrder) {
    ModuleSwitches switches;
    switches.set("autofocus", 0);
    auto w = makeWindow();
    RibbonGroup* g = group(w->projectPage(), QStringLiteral("VozeVev"));
    ASSERT_NE(g, nullptr);
    QStringList expected;
    for (int id = 1; id < AppModuleInfo::moduleCount; ++id)
        if (AppModuleInfo::fromId(id).appName != QLatin1String("autofocus"))
            expected << AppModuleInfo::fromId(id).appName;
    EXPECT_EQ(actionTexts(g), expected);
}

// The Import page is switched off, yet the system popup still shows the image and export pages.
// The "Import" action must still trigger BlocksImport exactly once.
TEST_F(AppWindow, ImportPageFollowsItsSwitchButImportStillRunsBlocksImport) {
    ModuleSwitches switches;
    switches.set("BlocksImport", 0);
    auto w = makeWindow();
    auto* popup =
        qobject_cast<RibbonSystemPopupBar*>(w->ribbonBar()->getSystemButton()->defaultAction()->menu());
    ASSERT_NE(popup, nullptr);
    ASSERT_GE(popup->pagePopups().size(), 2);
    EXPECT_EQ(popup->pagePopups().at(0)->actions(), QList<QAction*>{action("DrawImage")});
    EXPECT_EQ(popup->pagePopups().at(1)->actions(),
              (QList<QAction*>{action("FileExport"), action("FilePrintPDF")}));
    int runs = 0;
    // The lambda captures the local counter by reference. The action outlives the test because its
    // owner is static, so the connection is removed below; otherwise a later trigger would write
    // to a dead stack variable.
    auto c = QObject::connect(action("BlocksImport"), &QAction::triggered, [&runs]() { ++runs; });
    // Searched in the popup first and then in the whole window, since the test accepts the action
    // under either parent.
    QAction* import = popup->findChild<QAction*>(QStringLiteral("Import"));
    if (!import)
        import = w->findChild<QAction*>(QStringLiteral("Import"));
    ASSERT_NE(import, nullptr);
    import->trigger();
    EXPECT_EQ(runs, 1);
    QObject::disconnect(c);
    EXPECT_EQ(popup->actions().last(), action("FileQuit"));
}

// Eleven paths go in, and only the first nine are kept in order. A later canvas-manager signal
// carrying two paths replaces the list rather than adding to it.
TEST_F(AppWindow, RecentDocumentsShowAtMostNine) {
    auto w = makeWindow();
    QStringList files;
    for (int i = 0; i < 11; ++i)
        files << QStringLiteral("/tmp/d%1.vxq").arg(i);
    w->updateRibbonRecentFile(files);
    ASSERT_NE(w->recentFileList(), nullptr);
    EXPECT_EQ(w->recentFileList()->files(), files.mid(0, 9));
    emit DW_CanvasManager::instance()->updateRibbonRecentFileSignal(files.mid(0, 2));
    EXPECT_EQ(w->recentFileList()->files(), files.mid(0, 2));
}

// Choosing Windows7Scenic gives theme 4 and a text-only system button; choosing Office2007Aqua
// gives theme 3 and restores the style-following button. Afterwards exactly one theme action is
// checked.
TEST_F(AppWindow, ThemeChoiceSetsSystemButtonLookAndOneCheckedAction) {
    auto w = makeWindow();
    QAction* scenic = nullptr;
    QAction* aqua = nullptr;
    for (QAction* a : w->themeActions()->actions()) {
        if (a->objectName() == QLatin1String("Windows7Scenic"))
            scenic = a;
        if (a->objectName() == QLatin1String("Office2007Aqua"))
            aqua = a;
    }
    ASSERT_TRUE(scenic && aqua);
    EXPECT_EQ(w->themeActions()->actions().size(), 11); // 2016 themes have no entry
    w->optionsTheme(scenic);
    EXPECT_EQ(RibbonStyle::current()->getTheme(), 4);
    EXPECT_EQ(w->ribbonBar()->getSystemButton()->toolButtonStyle(), Qt::ToolButtonTextOnly);
    w->optionsTheme(aqua);
    EXPECT_EQ(RibbonStyle::current()->getTheme(), 3);
    EXPECT_EQ(w->ribbonBar()->getSystemButton()->toolButtonStyle(), Qt::ToolButtonFollowStyle);
    int checked = 0;
    for (QAction* a : w->themeActions()->actions())
        checked += a->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(aqua->isChecked());
    // An unknown theme name maps to 0, and an out-of-range number such as 99 maps to the name
    // "Office2007Blue".
    EXPECT_EQ(RibbonWindow::themeByName(QStringLiteral("nonsense")), 0);
    EXPECT_EQ(RibbonWindow::themeName(99), QStringLiteral("Office2007Blue"));
}

// The right toggle hides only the dock with object name "dazivezur_dockwidget" and leaves other
// right-side docks alone. Each toggle stores its state under "Appearance".
TEST_F(AppWindow, DockTogglesTouchTheirAreaAndRememberTheirState) {
    DW_ApplicationWindow w;
    auto* marking = new QDockWidget(QStringLiteral("MarkingParam"), &w);
    marking->setObjectName(QStringLiteral("dazivezur_dockwidget"));
    auto* otherRight = new QDockWidget(QStringLiteral("Other"), &w);
    otherRight->setObjectName(QStringLiteral("other_right"));
    auto* left = new QDockWidget(QStringLiteral("ObjectList"), &w);
    w.addDockWidget(Qt::RightDockWidgetArea, marking);
    w.addDockWidget(Qt::RightDockWidgetArea, otherRight);
    w.addDockWidget(Qt::LeftDockWidgetArea, left);
    w.show();
    DV_SettingsStore* store = DV_SettingsStore::instance();

    w.toggleRightDockArea(false);
    EXPECT_TRUE(marking->isHidden());
    EXPECT_FALSE(otherRight->isHidden());
    store->beginGroup(QStringLiteral("Appearance"));
    // The default 7 is neither 0 nor 1, so an entry that was never written would show up as a
    // failure rather than passing by chance.
    EXPECT_EQ(store->readNumEntry(QStringLiteral("ShowMarkParam"), 7), 0);
    store->endGroup();

    w.toggleLeftDockArea(false);
    EXPECT_TRUE(left->isHidden());
    w.toggleLeftDockArea(true);
    EXPECT_FALSE(left->isHidden());
    store->beginGroup(QStringLiteral("Appearance"));
    EXPECT_EQ(store->readNumEntry(QStringLiteral("ShowObjectProperty"), 7), 1);
    // No ShowTopDock value is cached yet, because the top toggle has not been called at this
    // point. The top and floating toggles afterwards must leave the left dock visible.
    EXPECT_FALSE(store->cachedValue(QStringLiteral("ShowTopDock")).isValid());
    store->endGroup();
    w.toggleTopDockArea(false);
    w.toggleFloatingDockwidgets(false);
    EXPECT_FALSE(left->isHidden());
}

// Each maximizeToggle flips the ribbon's minimised state, and both minimise actions follow it; two
// calls return to the start state.
TEST_F(AppWindow, MinimiseToggleKeepsActionsAndIconInStep) {
    auto w = makeWindow();
    const bool first = w->ribbonBar()->isMinimized();
    w->maximizeToggle();
    EXPECT_NE(w->ribbonBar()->isMinimized(), first);
    EXPECT_EQ(w->minimizeAction()->isChecked(), !first);
    EXPECT_EQ(w->menuMinimizeAction()->isChecked(), !first);
    w->maximizeToggle();
    EXPECT_EQ(w->ribbonBar()->isMinimized(), first);
    EXPECT_EQ(w->menuMinimizeAction()->isChecked(), first);
    EXPECT_EQ(w->minimizeAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+F1")));
}

// The first entry in the customise menu offers the side opposite the bar's current position, and
// the last entry is the menu's minimise action. Switching the position flips the offered text.
TEST_F(AppWindow, QuickAccessCustomizeMenuOffersTheOtherSide) {
    auto w = makeWindow();
    QMenu menu;
    w->showQuickAccessCustomizeMenu(&menu);
    ASSERT_FALSE(menu.actions().isEmpty());
    EXPECT_EQ(menu.actions().first()->text(), QStringLiteral("Show Below the Ribbon"));
    EXPECT_EQ(menu.actions().last(), w->menuMinimizeAction());
    w->switchQuickAccessBarPosition();
    QMenu below;
    w->showQuickAccessCustomizeMenu(&below);
    EXPECT_EQ(below.actions().first()->text(), QStringLiteral("Show Above the Ribbon"));
    // The bar starts with the five quick commands.
    EXPECT_EQ(w->ribbonBar()->getQuickAccessBar()->visibleActions(),
              (QList<QAction*>{action("FileNew"), action("FileOpen"), action("FileSave"), action("EditUndo"),
                               action("EditRedo")}));
}

// clearRibbonSettings in SetUp leaves nothing saved. Restoring therefore gives theme 0, a ribbon
// that is not minimised, the quick access bar on top and the calligraphy title background.
TEST_F(AppWindow, FirstStartWithoutSavedStateUsesTheDefaults) {
    auto w = makeWindow();
    w->restoreRibbonState();
    EXPECT_EQ(RibbonStyle::current()->getTheme(), 0);
    EXPECT_FALSE(w->ribbonBar()->isMinimized());
    EXPECT_EQ(w->ribbonBar()->quickAccessBarPosition(), int(RibbonBar::QATopPosition));
    EXPECT_EQ(w->titleBackground(), QStringLiteral(":/res/calligraphy.png"));
    EXPECT_FALSE(w->ribbonBar()->titleBackground().isNull());
}

TEST_F(AppWindow, SavedRibbonStateComesBackInTheNextRun) {
    {
        auto w = makeWindow();
        RibbonStyle::current()->setTheme(10);
        w->ribbonBar()->setMinimized(true);
        w->ribbonBar()->setQuickAccessBarPosition(RibbonBar::QABottomPosition);
        w->setTitleBackground(QStringLiteral(":/res/clouds.png"));
        w->saveRibbonState();
    }
    // Reset first so that theme 10 can come back only through restoreRibbonState.
    RibbonStyle::current()->setTheme(0);
    auto w = makeWindow();
    w->restoreRibbonState();
    EXPECT_EQ(RibbonStyle::current()->getTheme(), 10);
    EXPECT_TRUE(w->ribbonBar()->isMinimized());
    EXPECT_EQ(w->ribbonBar()->quickAccessBarPosition(), int(RibbonBar::QABottomPosition));
    EXPECT_EQ(w->titleBackground(), QStringLiteral(":/res/clouds.png"));
    // Theme 10 shows the background with its white turned light grey.
    const QImage shown = w->ribbonBar()->titleBackground().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), QImage(QStringLiteral(":/res/clouds.png")).size());
    // Pixels with alpha below 64 are skipped. "White" counts red above 0xF0 (240), and "grey"
    // counts red within 2 of 0xE6 (230), that is 228 to 232. The tinted image must have none of
    // the first and some of the second.
    int grey = 0, white = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb p = shown.pixel(x, y);
            if (qAlpha(p) < 64)
                continue;
            white += qRed(p) > 0xF0 ? 1 : 0;
            grey += qAbs(qRed(p) - 0xE6) <= 2 ? 1 : 0;
        }
    EXPECT_EQ(white, 0);
    EXPECT_GT(grey, 0);
    // Any other theme shows the image as it is.
    QAction blue;
    blue.setObjectName(QStringLiteral("Office2007Blue"));
    w->optionsTheme(&blue);
    EXPECT_EQ(
        w->ribbonBar()->titleBackground().toImage().convertToFormat(QImage::Format_ARGB32).pixel(150, 25),
        QImage(QStringLiteral(":/res/clouds.png")).convertToFormat(QImage::Format_ARGB32).pixel(150, 25));
}

TEST_F(AppWindow, RestoredGreyThemeKeepsTheSystemButtonWhileChoosingItMakesItTextOnly) {
    {
        QSettings s(QCoreApplication::organizationName(), QCoreApplication::applicationName());
        s.setValue(QStringLiteral("Ribbon/theme"), 9);
    }
    auto w = makeWindow();
    w->restoreRibbonState();
    EXPECT_EQ(RibbonStyle::current()->getTheme(), 9);
    // A restored theme 9 keeps the style-following system button. Choosing the same gray theme
    // through optionsTheme makes the button text-only.
    EXPECT_EQ(w->ribbonBar()->getSystemButton()->toolButtonStyle(), Qt::ToolButtonFollowStyle);
    QAction gray;
    gray.setObjectName(QStringLiteral("Office2013Gray"));
    w->optionsTheme(&gray);
    EXPECT_EQ(w->ribbonBar()->getSystemButton()->toolButtonStyle(), Qt::ToolButtonTextOnly);
}

// Theme 2 appears as "Office 2007 Silver" among 14 items, with the background combo disabled.
TEST_F(AppWindow, OptionsPageShowsTheCurrentThemeAndAppliesOnlyAfterBeingShown) {
    auto w = makeWindow();
    RibbonStyle::current()->setTheme(2);
    RibbonPopularPage page(w.get());
    auto* box = page.findChild<QComboBox*>(QStringLiteral("comboBoxTheme"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), QStringLiteral("Office 2007 Silver"));
    EXPECT_EQ(box->count(), 14);
    EXPECT_FALSE(page.findChild<QComboBox*>(QStringLiteral("comboBoxBackground"))->isEnabled());

    // Never shown: accepting changes nothing.
    box->setCurrentIndex(box->findData(10));
    page.accepted();
    EXPECT_EQ(RibbonStyle::current()->getTheme(), 2);

    page.show();
    // Showing the page resets the combo to the current theme, so the earlier choice of 10 is gone
    // and accepting again still gives 2.
    EXPECT_EQ(box->currentText(), QStringLiteral("Office 2007 Silver"));
    page.accepted();
    EXPECT_EQ(RibbonStyle::current()->getTheme(), 2);
    // Theme 8 enables the background combo. Accepting with "None" applies theme 8 and clears the
    // title background.
    box->setCurrentIndex(box->findData(8));
    auto* background = page.findChild<QComboBox*>(QStringLiteral("comboBoxBackground"));
    EXPECT_TRUE(background->isEnabled());
    background->setCurrentIndex(0); // "None"
    page.accepted();
    EXPECT_EQ(RibbonStyle::current()->getTheme(), 8);
    EXPECT_TRUE(w->titleBackground().isEmpty());
    EXPECT_TRUE(w->ribbonBar()->titleBackground().isNull());
    w->saveRibbonState();
    QSettings s(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    // The key is written with an empty value instead of being removed. The first-start test shows
    // that a missing key brings back the calligraphy default, so "none" has to be stored
    // explicitly.
    EXPECT_TRUE(s.contains(QStringLiteral("Ribbon/titleBackground")));
    EXPECT_TRUE(s.value(QStringLiteral("Ribbon/titleBackground")).toString().isEmpty());
}

// Theme 12 is not among the combo items, so no item is selected and the accent and background
// controls are disabled.
TEST_F(AppWindow, OptionsPageWithAnUnofferedThemeShowsNoItem) {
    auto w = makeWindow();
    RibbonStyle::current()->setTheme(12);
    RibbonPopularPage page(w.get());
    EXPECT_EQ(page.findChild<QComboBox*>(QStringLiteral("comboBoxTheme"))->currentIndex(), -1);
    for (const char* name : {"labelAccentColor", "pushButtonAccentColor", "labelBackgroundImage",
                             "comboBoxBackground", "frameAccentColor"})
        EXPECT_FALSE(page.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_EQ(page.objectName(), QStringLiteral("customizePopularPage"));
}

// The customise dialog opens on the options page, then the quick access page and the ribbon page.
// The category lists, the four main pages, the four popular commands and a Home group count equal
// to the Home page's group count are all checked.
TEST_F(AppWindow, CustomizeDialogStartsWithTheOptionsPage) {
    auto w = makeWindow();
    RibbonCustomizeDialog* dialog = w->ribbonBar()->customizeDialog();
    ASSERT_EQ(dialog->pageCount(), 3);
    EXPECT_NE(qobject_cast<RibbonPopularPage*>(dialog->pageByIndex(0)), nullptr);
    auto* quick = qobject_cast<RibbonQuickAccessBarCustomizePage*>(dialog->pageByIndex(1));
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->customCategories(),
              (QStringList{"Popular Commands", "All Commands", "", "Home", "View", "Setting", "Project"}));
    auto* ribbon = qobject_cast<RibbonBarCustomizePage*>(dialog->pageByIndex(2));
    ASSERT_NE(ribbon, nullptr);
    EXPECT_EQ(ribbon->customCategories(), (QStringList{"Popular Commands", "All Commands", "Main Pages"}));
    RibbonCustomizeManager* m = w->ribbonBar()->customizeManager();
    EXPECT_EQ(m->pagesByCategory(QStringLiteral("Main Pages")).size(), 4);
    EXPECT_EQ(
        m->actionsByCategory(QStringLiteral("Popular Commands")),
        (QList<QAction*>{action("FileNew"), action("FileOpen"), action("FileSave"), action("FilePrint")}));
    EXPECT_EQ(m->groupsByCategory(QStringLiteral("Home")).size(), w->homePage()->groupCount());
}

// The title cases show the following. A title equal to the application name is drawn as is. A
// document title is drawn as name, " - [" and the title only when the window title is non-empty,
// with "[*]" removed. An empty window title with a document title draws nothing. The window title
// itself is never changed.
TEST_F(AppWindow, TitleImageText) {
    DW_ApplicationWindow w;
    struct Case {
        const char* current;
        const char* title;
        const char* drawn;
    };
    const Case cases[] = {
        {"", "VX-CAD", "VX-CAD"},
        {"anything", "VX-CAD", "VX-CAD"},
        {"VX-CAD", "drawing.vxq", "VX-CAD - [drawing.vxq]"},
        {"VX-CAD 1.5", "a[*]", "VX-CAD - [a]"},
        {"", "drawing.vxq", ""},
    };
    for (const Case& c : cases) {
        w.setWindowTitle(QString::fromUtf8(c.current));
        w.updateTitle(QString::fromUtf8(c.title));
        EXPECT_EQ(w.logoText(), QString::fromUtf8(c.drawn)) << c.current << " / " << c.title;
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.current));
    }
    EXPECT_FALSE(w.ribbonBar()->logoPixmap().isNull());
    // The logo pixmap is 300 by 50.
    EXPECT_EQ(w.ribbonBar()->logoPixmap().size(), QSize(300, 50));
}

// The stored states are combined with the argument. With false, zoom-previous and redo are
// disabled even though they were stored as enabled; with true, each action takes its stored state,
// so undo stays disabled.
TEST_F(AppWindow, EnableActionsCombinesTheStoredStates) {
    DW_ApplicationWindow w;
    w.setPreviousZoomEnable(true);
    w.setUndoEnable(false);
    w.setRedoEnable(true);
    w.slotEnableActions(false);
    EXPECT_FALSE(action("ZoomPrevious")->isEnabled());
    EXPECT_FALSE(action("EditRedo")->isEnabled());
    w.slotEnableActions(true);
    EXPECT_TRUE(action("ZoomPrevious")->isEnabled());
    EXPECT_FALSE(action("EditUndo")->isEnabled());
    EXPECT_TRUE(action("EditRedo")->isEnabled());
}

// Calling createToolbar again with the same name refills the one existing bar from the current
// settings list instead of adding a second bar. The bar goes to the bottom area.
TEST_F(AppWindow, CustomToolbarIsRefilledAndRemovedByName) {
    DW_ApplicationWindow w;
    QSettings s(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    s.setValue(QStringLiteral("CustomToolbars/mine"), QStringList{"FileNew", "FileOpen"});
    // Written out before createToolbar reads the list back.
    s.sync();
    w.createToolbar(QStringLiteral("mine"));
    s.setValue(QStringLiteral("CustomToolbars/mine"), QStringList{"FileSave"});
    s.sync();
    w.createToolbar(QStringLiteral("mine"));
    const auto bars = w.findChildren<QToolBar*>(QStringLiteral("mine"));
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars.first()->actions(), QList<QAction*>{action("FileSave")});
    EXPECT_EQ(w.toolBarArea(bars.first()), Qt::BottomToolBarArea);
    // Destroying an unknown name has no effect. A name with no settings entry still produces an
    // empty bar.
    w.destroyToolbar(QStringLiteral("nothing"));
    w.destroyToolbar(QStringLiteral("mine"));
    EXPECT_TRUE(w.findChildren<QToolBar*>(QStringLiteral("mine")).isEmpty());
    w.createToolbar(QStringLiteral("empty"));
    EXPECT_TRUE(w.findChild<QToolBar*>(QStringLiteral("empty"))->actions().isEmpty());
}

// Messages are queued behind a 1500 ms timer. Each timeout shows the next message, and the timeout
// after the last message stops the timer. An empty list does not start it.
TEST_F(AppWindow, StatusMessagesAreShownOneByOneThenTheTimerStops) {
    DW_ApplicationWindow w;
    w.setStatusBar(new QStatusBar);
    w.queueStatusMessages({QStringLiteral("first"), QStringLiteral("second")});
    ASSERT_TRUE(w.statusTimer()->isActive());
    EXPECT_EQ(w.statusTimer()->interval(), 1500);
    // The timeout signal is emitted directly through the meta-object, so the test does not wait on
    // the real interval.
    QMetaObject::invokeMethod(w.statusTimer(), "timeout");
    EXPECT_EQ(w.statusBar()->currentMessage(), QStringLiteral("first"));
    QMetaObject::invokeMethod(w.statusTimer(), "timeout");
    EXPECT_EQ(w.statusBar()->currentMessage(), QStringLiteral("second"));
    EXPECT_TRUE(w.statusTimer()->isActive());
    QMetaObject::invokeMethod(w.statusTimer(), "timeout");
    EXPECT_FALSE(w.statusTimer()->isActive());
    w.queueStatusMessages({});
    EXPECT_FALSE(w.statusTimer()->isActive());
}

// Only an existing local file of the native drawing type would be accepted. The cases cover a DXF
// file, a missing vxq, a remote vxq and no URLs, and all of them must be rejected.
TEST_F(AppWindow, DragIsTakenOnlyForAnExistingNativeDrawing) {
    DW_ApplicationWindow w;
    QTemporaryDir dir;
    const QString dxf = dir.filePath(QStringLiteral("part.DXF"));
    QFile f(dxf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The DXF file really exists, so its rejection comes from its type and not from a missing
    // file.
    f.close();
    struct Case {
        const char* name;
        QList<QUrl> urls;
    };
    const Case cases[] = {
        {"dxf only", {QUrl::fromLocalFile(dxf)}},
        {"missing vxq", {QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.vxq")))}},
        {"remote vxq", {QUrl(QStringLiteral("http://example.invalid/a.vxq"))}},
        {"no urls", {}},
    };
    for (const Case& c : cases) {
        QMimeData data;
        if (!c.urls.isEmpty())
            data.setUrls(c.urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // A newly constructed Qt event starts out accepted. It is cleared here so the check
        // afterwards reflects only what the window decided.
        enter.setAccepted(false);
        QApplication::sendEvent(&w, &enter);
        EXPECT_FALSE(enter.isAccepted()) << c.name;
    }
}

TEST_F(AppWindow, CommandIcons) {
    struct Case {
        int kind;
        bool largeOnly;
        int pixmaps;
    };
    // Kinds 1 and 9 give two sizes, and asking for large only leaves one. Kinds 10 and -1 give an
    // empty icon.
    const Case cases[] = {{0, false, 1}, {1, false, 2},  {1, true, 1},  {6, true, 1},
                          {9, false, 2}, {10, false, 0}, {-1, false, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(RibbonWindow::commandIcon(c.kind, c.largeOnly).availableSizes().size(), c.pixmaps)
            << c.kind;
    // With no paths the icon is null; a single small file is enough to make it non-null.
    EXPECT_TRUE(RibbonWindow::iconFromFiles(QString(), QString()).isNull());
    EXPECT_FALSE(RibbonWindow::iconFromFiles(QStringLiteral(":/res/open16x16.png"), QString()).isNull());
}

} // namespace
