// The ribbon kit on its own: pages, groups and their sizes, the menu bar it stands in for,
// the quick-access bar, the system popup with its recent files, themes and customising.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

#include "platform/ribbon/qtitanribbon.h"

using namespace Qtitan;

namespace {

// Exercises the ribbon kit through its own calls, with no program window around it. Each RibbonKit
// test gets a fresh RibbonMainWindow from SetUp and reads its RibbonBar, so pages, groups, the
// quick-access bar and the customise manager and dialog are built anew per test and are gone once
// TearDown deletes the window. The theme tests run without the fixture and call app() themselves,
// so a RibbonStyle is installed before they read or change themes. Tests check returned values and
// also the signals a change emits, counting or recording emissions through lambdas.
QApplication* app() {
    // Static, so the style is installed once for the whole test binary; the first call caches
    // qApp, and each later call returns it unchanged.
    static QApplication* instance = nullptr;
    if (!instance) {
        instance = qApp;
        QApplication::setStyle(new RibbonStyle);
    }
    return instance;
}

class RibbonKit : public ::testing::Test {
protected:
    void SetUp() override {
        // app() runs first so the ribbon style is already set when the window and its bar are
        // built.
        app();
        window = new RibbonMainWindow;
        bar = window->ribbonBar();
    }
    // Only the window is deleted here; the bar, pages and groups reached through it are not
    // deleted on their own, and SetUp assigns both fields again for the next test.
    void TearDown() override { delete window; }

    // Adds a titled group and fills it with `actions` new commands named from the title and index,
    // all in one button style; for example, title First with 4 gives "First command 0" to "First
    // command 3".
    RibbonGroup* groupWith(RibbonPage* page, const QString& title, int actions, Qt::ToolButtonStyle style) {
        RibbonGroup* g = page->addGroup(QIcon(), title);
        for (int i = 0; i < actions; ++i)
            g->addAction(QIcon(), QStringLiteral("%1 command %2").arg(title).arg(i), style);
        return g;
    }

    // Set by SetUp for every test; bar is the window's own ribbon bar, not a separate object.
    RibbonMainWindow* window = nullptr;
    RibbonBar* bar = nullptr;
};

TEST_F(RibbonKit, RibbonBarIsTheWindowsMenuBarSoMenusDoNotReplaceIt) {
    // The ribbon bar is also what menuBar() returns, so adding a QMenu through it must leave the
    // bar in place as menuWidget.
    EXPECT_EQ(window->menuBar(), bar);
    QMenu* file = window->menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("New"));
    EXPECT_EQ(window->menuWidget(), bar);
    EXPECT_EQ(window->ribbonBar(), bar);
    // The menu is kept (reachable) but the ribbon is what the bar shows.
    EXPECT_TRUE(bar->actions().contains(file->menuAction()));
}

TEST_F(RibbonKit, PagesAreTabsInOrderAndTheFirstIsCurrent) {
    for (const char* t : {"Home", "Drawings", "View"})
        bar->addPage(QString::fromLatin1(t));
    ASSERT_EQ(bar->getPageCount(), 3);
    EXPECT_EQ(bar->tabText(0), QStringLiteral("Home"));
    EXPECT_EQ(bar->tabText(2), QStringLiteral("View"));
    EXPECT_EQ(bar->currentPageIndex(), 0);
    int changes = 0;
    // Connected only after the pages exist, so the first page becoming current during setup is not
    // counted.
    QObject::connect(bar, &RibbonBar::currentPageIndexChanged, [&changes](int) { ++changes; });
    bar->setCurrentPageIndex(2);
    EXPECT_EQ(bar->currentPageIndex(), 2);
    EXPECT_EQ(changes, 1);
    // Index 7 is past the last page (2), so the call is expected to leave the current page
    // unchanged.
    bar->setCurrentPageIndex(7);
    EXPECT_EQ(bar->currentPageIndex(), 2);
    // Hiding a page keeps it in the bar: getPage(1) still returns it, title and all.
    bar->setPageVisible(bar->getPage(1), false);
    EXPECT_FALSE(bar->isPageVisible(bar->getPage(1)));
    EXPECT_EQ(bar->getPage(1)->title(), QStringLiteral("Drawings"));
}

TEST_F(RibbonKit, GroupPlacesActionsOnceAndIgnoresNullActions) {
    RibbonPage* page = bar->addPage(QStringLiteral("Home"));
    RibbonGroup* g = page->addGroup(QIcon(), QStringLiteral("Clipboard"));
    // A null action is refused with nullptr and adds no control.
    EXPECT_EQ(g->addAction(nullptr, Qt::ToolButtonTextBesideIcon), nullptr);
    QAction cut(QStringLiteral("Cut"));
    EXPECT_EQ(g->addAction(&cut, Qt::ToolButtonTextBesideIcon), &cut);
    // Adding the same QAction a second time returns it again but must not create a second control,
    // so the count stays 1.
    EXPECT_EQ(g->addAction(&cut, Qt::ToolButtonTextBesideIcon), &cut);
    EXPECT_EQ(g->controlCount(), 1);
    ASSERT_NE(g->controlByAction(&cut), nullptr);
    EXPECT_EQ(g->controlByAction(&cut)->button()->defaultAction(), &cut);
    EXPECT_EQ(page->groupCount(), 1);
    // The group count is also exposed as the Qt property groupCount, read here through
    // QObject::property.
    EXPECT_EQ(page->property("groupCount").toInt(), 1);
}

TEST_F(RibbonKit, SizeDefinitionsStartAtTheKitDefaults) {
    RibbonGroup* g = bar->addPage(QStringLiteral("P"))->addGroup(QIcon(), QStringLiteral("G"));
    QAction* a = g->addAction(QIcon(), QStringLiteral("A"), Qt::ToolButtonTextBesideIcon);
    RibbonControl* c = g->controlByAction(a);
    // One expected pair per group size: the image size and whether the label shows.
    struct Row {
        RibbonControlSizeDefinition::GroupSize size;
        RibbonControlSizeDefinition::ControlImageSize image;
        bool label;
    };
    // Large has a large image with a label, Medium a small image with a label, Small a small image
    // without one, and Popup goes back to a large image with a label.
    const Row rows[] = {
        {RibbonControlSizeDefinition::GroupLarge, RibbonControlSizeDefinition::ImageLarge, true},
        {RibbonControlSizeDefinition::GroupMedium, RibbonControlSizeDefinition::ImageSmall, true},
        {RibbonControlSizeDefinition::GroupSmall, RibbonControlSizeDefinition::ImageSmall, false},
        {RibbonControlSizeDefinition::GroupPopup, RibbonControlSizeDefinition::ImageLarge, true}};
    for (const Row& r : rows) {
        // Streaming r.size names the failing row in the gtest message.
        EXPECT_EQ(c->sizeDefinition(r.size)->imageSize(), r.image) << r.size;
        EXPECT_EQ(c->sizeDefinition(r.size)->isLabelVisible(), r.label) << r.size;
    }
    // Icon-only buttons keep their labels off.
    QAction* b = g->addAction(QIcon(), QStringLiteral("B"), Qt::ToolButtonIconOnly);
    // An icon-only control starts with its label off even at GroupLarge, where a text-beside-icon
    // control shows it.
    EXPECT_FALSE(
        g->controlByAction(b)->sizeDefinition(RibbonControlSizeDefinition::GroupLarge)->isLabelVisible());
}

TEST_F(RibbonKit, ButtonsFollowTheirDefinitionForTheGroupSize) {
    RibbonGroup* g = bar->addPage(QStringLiteral("P"))->addGroup(QIcon(), QStringLiteral("G"));
    QAction* a = g->addAction(QIcon(), QStringLiteral("A"), Qt::ToolButtonTextBesideIcon);
    RibbonControl* c = g->controlByAction(a);
    // Only the small definition is overridden, with no image and the label shown, so GroupSmall
    // must turn the button text-only.
    c->sizeDefinition(RibbonControlSizeDefinition::GroupSmall)
        ->setImageSize(RibbonControlSizeDefinition::ImageNone);
    c->sizeDefinition(RibbonControlSizeDefinition::GroupSmall)->setLabelVisible(true);
    // Large maps to text under a 32 by 32 icon, and Medium to text beside a 16 by 16 icon.
    g->setCurrentSize(RibbonControlSizeDefinition::GroupLarge);
    EXPECT_EQ(c->button()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(c->button()->iconSize(), QSize(32, 32));
    g->setCurrentSize(RibbonControlSizeDefinition::GroupMedium);
    EXPECT_EQ(c->button()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(c->button()->iconSize(), QSize(16, 16));
    g->setCurrentSize(RibbonControlSizeDefinition::GroupSmall);
    EXPECT_EQ(c->button()->toolButtonStyle(), Qt::ToolButtonTextOnly);
    // Popup folds the group: its popup button shows and the control itself is hidden.
    g->setCurrentSize(RibbonControlSizeDefinition::GroupPopup);
    EXPECT_TRUE(g->popupButton()->isVisibleTo(g));
    EXPECT_FALSE(c->isVisibleTo(g));
    // The folded group's menu lists its commands.
    emit g->popupButton()->menu()->aboutToShow();
    EXPECT_TRUE(g->popupButton()->menu()->actions().contains(a));
}

TEST_F(RibbonKit, NarrowPagesShrinkTheLastGroupsFirst) {
    RibbonPage* page = bar->addPage(QStringLiteral("P"));
    RibbonGroup* first = groupWith(page, QStringLiteral("First"), 4, Qt::ToolButtonTextBesideIcon);
    groupWith(page, QStringLiteral("Second"), 4, Qt::ToolButtonTextBesideIcon);
    RibbonGroup* last = groupWith(page, QStringLiteral("Last"), 4, Qt::ToolButtonTextBesideIcon);
    // A width of 100000 is far more than three groups of four commands need, so every group
    // settles at GroupLarge; wide records the large widths of the first and last groups for the
    // last check.
    page->adjustGroups(100000);
    const int wide = first->sizeHint().width() + last->sizeHint().width();
    EXPECT_EQ(first->currentSize(), RibbonControlSizeDefinition::GroupLarge);
    EXPECT_EQ(last->currentSize(), RibbonControlSizeDefinition::GroupLarge);
    // total adds each group's large width plus 2 pixels; for example, three groups 200 wide give
    // 606.
    int total = 0;
    for (RibbonGroup* g : page->getGroups())
        total += g->sizeHint().width() + 2;
    page->adjustGroups(total + 20); // room to spare: nothing shrinks
    EXPECT_EQ(last->currentSize(), RibbonControlSizeDefinition::GroupLarge);
    // Ten pixels short of total, only the last group has to shrink, and the first stays large.
    page->adjustGroups(total - 10);
    EXPECT_EQ(first->currentSize(), RibbonControlSizeDefinition::GroupLarge);
    EXPECT_NE(last->currentSize(), RibbonControlSizeDefinition::GroupLarge);
    // At 10 pixels nothing fits, so every group folds to GroupPopup, and together the first and
    // last become narrower than wide.
    page->adjustGroups(10);
    for (RibbonGroup* g : page->getGroups())
        EXPECT_EQ(g->currentSize(), RibbonControlSizeDefinition::GroupPopup);
    EXPECT_LT(first->sizeHint().width() + last->sizeHint().width(), wide);
}

TEST_F(RibbonKit, MinimisingHidesThePagesAndReportsOnlyChanges) {
    bar->addPage(QStringLiteral("Home"));
    QList<bool> reports;
    // Records each minimizationChanged value in order, so a repeated emission would show up as an
    // extra entry.
    QObject::connect(bar, &RibbonBar::minimizationChanged, [&reports](bool on) { reports.append(on); });
    const int fullHeight = bar->sizeHint().height();
    bar->setMinimized(true);
    // The second setMinimized(true) changes nothing and must not emit again, leaving a single
    // report.
    bar->setMinimized(true);
    EXPECT_EQ(reports, QList<bool>{true});
    EXPECT_LT(bar->sizeHint().height(), fullHeight);
    // Clearing the Qt property minimized is expected to emit and report false, just as the setter
    // does.
    bar->setProperty("minimized", false);
    EXPECT_EQ(reports, (QList<bool>{true, false}));
    EXPECT_FALSE(bar->isMinimized());
}

TEST_F(RibbonKit, QuickAccessBarKeepsOrderWhileCommandsAreHiddenAndShown) {
    RibbonQuickAccessBar* qab = bar->getQuickAccessBar();
    QAction a(QStringLiteral("A")), b(QStringLiteral("B")), c(QStringLiteral("C"));
    qab->addQuickAction(&a);
    qab->addQuickAction(&b);
    qab->addAction(&c); // the plain way lands before the customise button too
    // Adding a again must not duplicate it, so quickActions stays a, b, c.
    qab->addQuickAction(&a);
    EXPECT_EQ(qab->quickActions(), (QList<QAction*>{&a, &b, &c}));
    EXPECT_EQ(qab->actions().last(), qab->actionCustomizeButton());
    // Hiding b removes it from visibleActions only; quickActions still holds all three, and
    // showing b again puts it back between a and c.
    qab->setActionVisible(&b, false);
    EXPECT_EQ(qab->visibleActions(), (QList<QAction*>{&a, &c}));
    EXPECT_EQ(qab->quickActions().size(), 3);
    qab->setActionVisible(&b, true);
    EXPECT_EQ(qab->visibleActions(), (QList<QAction*>{&a, &b, &c}));

    QMenu* shown = nullptr;
    QObject::connect(qab, &RibbonQuickAccessBar::showCustomizeMenu, [&shown](QMenu* m) { shown = m; });
    // Emitting aboutToShow makes the bar fill the customise menu, and showCustomizeMenu must hand
    // that same menu to listeners.
    emit qab->customizeMenu()->aboutToShow();
    ASSERT_EQ(shown, qab->customizeMenu());
    // One check entry per command; unchecking hides it.
    QAction* toggleB = nullptr;
    // The check entry is found by its text, which matches the action's text B.
    for (QAction* t : qab->customizeMenu()->actions())
        if (t->text() == QLatin1String("B"))
            toggleB = t;
    ASSERT_NE(toggleB, nullptr);
    EXPECT_TRUE(toggleB->isChecked());
    toggleB->setChecked(false);
    EXPECT_FALSE(qab->isActionVisible(&b));
}

TEST_F(RibbonKit, QuickAccessBarMovesBetweenTopAndBottom) {
    EXPECT_EQ(bar->quickAccessBarPosition(), RibbonBar::QATopPosition);
    bar->setQuickAccessBarPosition(RibbonBar::QABottomPosition);
    EXPECT_EQ(bar->quickAccessBarPosition(), RibbonBar::QABottomPosition);
    // 5 is not a valid position, so the call is expected to keep the bottom position.
    bar->setQuickAccessBarPosition(5);
    EXPECT_EQ(bar->quickAccessBarPosition(), RibbonBar::QABottomPosition);
}

TEST_F(RibbonKit, SystemButtonCarriesThePopupWithPagesAndRecentFiles) {
    QAction* system = bar->addSystemButton(QIcon(), QStringLiteral("file"));
    ASSERT_NE(system, nullptr);
    // The returned action is the system button's default action, and its menu is the system popup.
    EXPECT_EQ(bar->getSystemButton()->defaultAction(), system);
    auto* popup = qobject_cast<RibbonSystemPopupBar*>(system->menu());
    ASSERT_NE(popup, nullptr);
    QAction import(QStringLiteral("Import"));
    // A popup page hangs on an action and becomes that action's menu; a null action gives no page.
    RibbonPageSystemPopup* page = popup->addPageSystemPopup(QString(), &import, false);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(import.menu(), page);
    EXPECT_EQ(popup->addPageSystemPopup(QString(), nullptr, false), nullptr);

    RibbonPageSystemRecentFileList* recent = popup->addPageRecentFile(QStringLiteral("Recent Documents"));
    // With the size set to 9 and 12 files given, only the first 9 get actions, and the list keeps
    // the given order.
    recent->setSize(9);
    QStringList files;
    for (int i = 0; i < 12; ++i)
        files << QStringLiteral("/data/drawing%1.vxq").arg(i);
    recent->updateRecentFileActions(files);
    EXPECT_EQ(recent->getCurrentRecentFileActions().size(), 9);
    EXPECT_EQ(recent->files().first(), files.first());
    QStringList opened;
    QObject::connect(recent, &RibbonPageSystemRecentFileList::openRecentFile,
                     [&opened](const QString& f) { opened.append(f); });
    // Triggering the third action must emit openRecentFile with the third path.
    recent->getCurrentRecentFileActions().at(2)->trigger();
    EXPECT_EQ(opened, QStringList{files.at(2)});
    // 40 is refused, so the size stays 9.
    recent->setSize(40);
    EXPECT_EQ(recent->getSize(), 9);
    // An empty list clears every recent-file action.
    recent->updateRecentFileActions({});
    EXPECT_TRUE(recent->getCurrentRecentFileActions().isEmpty());
}

TEST_F(RibbonKit, TabRowButtonsKeepTheirActions) {
    QAction user(QStringLiteral("User"));
    // Null tab-row actions are refused, and others are returned as given; they land in
    // tabRowActions, not in the bar's own action list.
    EXPECT_EQ(bar->addAction(&user, Qt::ToolButtonTextBesideIcon), &user);
    EXPECT_EQ(bar->addAction(static_cast<QAction*>(nullptr), Qt::ToolButtonTextBesideIcon), nullptr);
    EXPECT_TRUE(bar->tabRowActions().contains(&user));
    EXPECT_FALSE(bar->actions().contains(&user)); // not a menu of the bar
}

TEST(RibbonStyleThemes, NumbersAndNamesMatch) {
    app();
    const char* names[] = {"Office2007Blue",  "Office2007Black",    "Office2007Silver", "Office2007Aqua",
                           "Windows7Scenic",  "Office2010Silver",   "Office2010Blue",   "Office2010Black",
                           "Office2013White", "Office2013Gray",     "Office2013Dark",   "Office2016Colorful",
                           "Office2016White", "Office2016DarkGray", "Office2016Black"};
    // Theme numbers 0 to 14 map to the table's names in order; 15 and -1 fall outside and give an
    // empty name.
    for (int t = 0; t < 15; ++t)
        EXPECT_EQ(OfficeStyle::themeName(t), QString::fromLatin1(names[t])) << t;
    EXPECT_TRUE(OfficeStyle::themeName(15).isEmpty());
    EXPECT_TRUE(OfficeStyle::themeName(-1).isEmpty());
}

TEST(RibbonStyleThemes, ThemeAndAccentColourChangeTheColours) {
    app();
    RibbonStyle* style = RibbonStyle::current();
    ASSERT_NE(style, nullptr);
    style->setTheme(OfficeStyle::Office2013White);
    // 99 is not a theme, so Office2013White stays set, seen both through getTheme and through the
    // theme property.
    style->setTheme(99);
    EXPECT_EQ(style->getTheme(), int(OfficeStyle::Office2013White));
    EXPECT_EQ(style->property("theme").toInt(), int(OfficeStyle::Office2013White));
    style->setAccentColor(QColor(200, 30, 30));
    EXPECT_EQ(style->colors().systemButton, QColor(200, 30, 30)); // flat themes take the accent
    // After switching to Office2007Black, the system button colour no longer follows the accent.
    style->setTheme(OfficeStyle::Office2007Black);
    EXPECT_NE(style->colors().systemButton, QColor(200, 30, 30));
    // themeColors is static and takes a theme number and an accent, so themes 1 and 14 are
    // compared without touching the current style.
    EXPECT_NE(OfficeStyle::themeColors(1, Qt::red).page, OfficeStyle::themeColors(14, Qt::red).page);
    // Leaves theme 0 set for any test that runs after this one.
    style->setTheme(0);
}

TEST(RibbonStyleThemes, RecolouringReplacesOneColourOnly) {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 255, 255, 128));
    image.setPixel(1, 0, qRgba(10, 20, 30, 255));
    // With the last argument true, alpha is kept: the half-transparent white pixel becomes grey E6
    // at alpha 128, and the dark pixel, which is not the source colour, is left as it was.
    const QImage keep = OfficeStyle::recolorImage(image, 0xFFFFFFFF, 0xFFE6E6E6, true);
    EXPECT_EQ(keep.pixel(0, 0), qRgba(0xE6, 0xE6, 0xE6, 128));
    EXPECT_EQ(keep.pixel(1, 0), qRgba(10, 20, 30, 255));
    // With false, the replaced pixel comes out fully opaque.
    const QImage opaque = OfficeStyle::recolorImage(image, 0xFFFFFFFF, 0xFFE6E6E6, false);
    EXPECT_EQ(qAlpha(opaque.pixel(0, 0)), 255);
    // A null image gives back a null image.
    EXPECT_TRUE(OfficeStyle::recolorImage(QImage(), 0, 0, true).isNull());
}

TEST_F(RibbonKit, CustomizeManagerCategoriesAndDefaultState) {
    RibbonPage* home = bar->addPage(QStringLiteral("Home"));
    RibbonGroup* g = groupWith(home, QStringLiteral("Zoom"), 2, Qt::ToolButtonTextBesideIcon);
    QAction extra(QStringLiteral("Print"));
    RibbonQuickAccessBar* qab = bar->getQuickAccessBar();
    qab->addQuickAction(&extra);
    RibbonCustomizeManager* m = bar->customizeManager();
    // Categories keep their insertion order; a group adds its actions, a page adds the actions of
    // its groups, and a null action adds nothing, even to a category that already exists.
    m->addAllActionsCategory(QStringLiteral("All Commands"));
    m->addToCategory(QStringLiteral("Popular Commands"), &extra);
    m->addToCategory(QStringLiteral("Home"), g);
    m->addToCategory(QStringLiteral("Main Pages"), home);
    m->addToCategory(QStringLiteral("Popular Commands"), static_cast<QAction*>(nullptr));
    EXPECT_EQ(m->categories(), (QStringList{"All Commands", "Popular Commands", "Home", "Main Pages"}));
    EXPECT_EQ(m->actionsByCategory(QStringLiteral("Popular Commands")), QList<QAction*>{&extra});
    EXPECT_EQ(m->actionsByCategory(QStringLiteral("Home")), g->groupActions());
    EXPECT_EQ(m->actionsByCategory(QStringLiteral("Main Pages")), g->groupActions());
    // All Commands gathers the two Zoom actions and Print, three in all.
    EXPECT_EQ(m->actionsByCategory(QStringLiteral("All Commands")).size(), 3);
    EXPECT_EQ(m->pagesByCategory(QStringLiteral("Main Pages")), QList<RibbonPage*>{home});

    // setDefaultState snapshots the current visibility, and reset restores it, undoing the hiding
    // of Print and of the Home page below.
    m->setDefaultState();
    qab->setActionVisible(&extra, false);
    bar->setPageVisible(home, false);
    m->reset();
    EXPECT_TRUE(qab->isActionVisible(&extra));
    EXPECT_TRUE(bar->isPageVisible(home));
}

TEST_F(RibbonKit, CustomizeDialogInsertsPagesAndTellsThemOnAccept) {
    RibbonCustomizeDialog* dialog = bar->customizeDialog();
    // A new dialog holds two pages: the quick-access page first and the ribbon page second.
    ASSERT_EQ(dialog->pageCount(), 2);
    auto* quick = qobject_cast<RibbonQuickAccessBarCustomizePage*>(dialog->pageByIndex(0));
    ASSERT_NE(quick, nullptr);
    auto* page = new QWidget; // no accepted() slot: nothing to tell
    // Inserting at index 0 shifts the two built-in pages to 1 and 2.
    dialog->insertPage(0, page);
    EXPECT_EQ(dialog->pageByIndex(0), page);
    EXPECT_EQ(dialog->pageByIndex(1), quick);
    EXPECT_NE(qobject_cast<RibbonBarCustomizePage*>(dialog->pageByIndex(2)), nullptr);
    quick->addCustomCategory(QStringLiteral("Popular Commands"));
    // An empty name is expected to appear as a separator row of dashes, checked here at index 1.
    quick->addCustomCategory(QString());
    EXPECT_EQ(quick->categoryBox()->itemText(1), QStringLiteral("----------"));

    // A page never shown changes nothing on accept.
    QAction a(QStringLiteral("A"));
    bar->getQuickAccessBar()->addQuickAction(&a);
    // The plain QWidget at index 0 has no accepted slot and is passed over, and the quick page was
    // never shown, so a keeps its visibility.
    dialog->accept();
    EXPECT_TRUE(bar->getQuickAccessBar()->isActionVisible(&a));
}

} // namespace
