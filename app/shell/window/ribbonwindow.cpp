/*
 * Implements a ribbon main window that builds an options menu of style themes and ribbon toggles,
 * a minimize action on the ribbon bar, and the quick-access customize entries, and wires them to
 * the Qtitan ribbon bar and style. The constructor caches the application style as ribbonStyle,
 * which is null under any style that is not a RibbonStyle; the theme, font and DPI slots all check
 * it. Theme actions share one exclusive group whose object names are theme names. optionsTheme
 * maps a name back to a number, and updateThemeActions re-checks the group from the live theme.
 * The dock toggles show or hide docked widgets by area, and three of them record the choice in the
 * settings store.
 */
#include "app/shell/window/ribbonwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QMenu>
#include <QToolButton>

#include "engine/base/dv_settingsstore.h"
#include "platform/ribbon/ribbonbar.h"
#include "platform/ribbon/ribbonquickaccessbar.h"
#include "platform/ribbon/ribbonstyle.h"

namespace {
using Qtitan::OfficeStyle;

struct ThemeEntry {
    const char* text;
    int theme;
};
} // namespace

RibbonWindow::RibbonWindow(QWidget* parent) : Qtitan::RibbonMainWindow(parent, Qt::WindowFlags()) {
    // createOptions has to run after this line, because it reads the current theme from
    // ribbonStyle.
    ribbonStyle = qobject_cast<Qtitan::RibbonStyle*>(QApplication::style());
    updatingRibbon = false;
    createOptions();

    Qtitan::RibbonBar* bar = ribbonBar();
    // Triggering this flips the bar's minimized state; the bar's minimizationChanged signal then
    // updates this action, its menu twin and the icon.
    actionRibbonMinimize = bar->addAction(QIcon(QStringLiteral(":/res/ribbonMinimize.png")),
                                          tr("Minimize the Ribbon"), Qt::ToolButtonIconOnly);
    actionRibbonMinimize->setStatusTip(tr("Show only the tab names on the Ribbon"));
    actionRibbonMinimize->setCheckable(true);
    actionRibbonMinimize->setShortcut(QKeySequence(tr("Ctrl+F1")));
    connect(actionRibbonMinimize, SIGNAL(triggered()), this, SLOT(maximizeToggle()));
    connect(bar, SIGNAL(minimizationChanged(bool)), this, SLOT(minimizationChangedIcon(bool)));

    // A second minimize action for the quick-access customize menu, kept in step with the bar's
    // action by minimizationChangedIcon.
    actionRibbonMinimizeMenu = new QAction(tr("Minimize the Ribbon"), this);
    actionRibbonMinimizeMenu->setCheckable(true);
    connect(actionRibbonMinimizeMenu, SIGNAL(triggered()), this, SLOT(maximizeToggle()));

    connect(bar->getQuickAccessBar(), SIGNAL(showCustomizeMenu(QMenu*)), this,
            SLOT(showQuickAccessCustomizeMenu(QMenu*)));
    // Checks the style action whose name matches the live theme.
    RibbonWindow::updateThemeActions();
}

RibbonWindow::~RibbonWindow() {
    // menuOptions is created without a parent, so it is deleted explicitly here; the other actions
    // and menus have the window or the bar as parent.
    delete menuOptions;
}

// Linear search over every theme number; an unknown name falls back to theme 0.
int RibbonWindow::themeByName(const QString& name) {
    for (int t = 0; t < OfficeStyle::ThemeCount; ++t)
        if (OfficeStyle::themeName(t) == name)
            return t;
    return 0;
}

// A theme number with an empty name is replaced by the name of Office2007Blue.
QString RibbonWindow::themeName(int theme) {
    const QString name = OfficeStyle::themeName(theme);
    return name.isEmpty() ? OfficeStyle::themeName(OfficeStyle::Office2007Blue) : name;
}

void RibbonWindow::createOptions() {
    // Read before the actions are made, so the action matching the current theme starts checked.
    const int current = ribbonStyle ? ribbonStyle->getTheme() : 0;
    menuOptions = new QMenu();
    styleActions = new QActionGroup(this);
    styleActions->setExclusive(true);

    Qtitan::RibbonBar* bar = ribbonBar();
    QMenu* menuStyle = new QMenu(tr("Style"), bar);
    // Each action's object name is the theme name, not its text, and themeByName and
    // updateThemeActions match on it, so translations never affect matching. QT_TR_NOOP only marks
    // texts for extraction; tr here translates them at run time.
    auto addTheme = [&](QMenu* menu, const char* text, int theme) {
        QAction* a = menu->addAction(tr(text));
        a->setObjectName(OfficeStyle::themeName(theme));
        a->setCheckable(true);
        a->setChecked(theme == current);
        styleActions->addAction(a);
    };
    QMenu* m2007 = menuStyle->addMenu(tr("Office 2007"));
    addTheme(m2007, QT_TR_NOOP("Blue"), OfficeStyle::Office2007Blue);
    addTheme(m2007, QT_TR_NOOP("Black"), OfficeStyle::Office2007Black);
    addTheme(m2007, QT_TR_NOOP("Silver"), OfficeStyle::Office2007Silver);
    addTheme(m2007, QT_TR_NOOP("Aqua"), OfficeStyle::Office2007Aqua);
    menuStyle->addSeparator();
    addTheme(menuStyle, QT_TR_NOOP("Windows 7 Scenic"), OfficeStyle::Windows7Scenic);
    menuStyle->addSeparator();
    QMenu* m2010 = menuStyle->addMenu(tr("Office 2010"));
    addTheme(m2010, QT_TR_NOOP("Blue"), OfficeStyle::Office2010Blue);
    addTheme(m2010, QT_TR_NOOP("Silver"), OfficeStyle::Office2010Silver);
    addTheme(m2010, QT_TR_NOOP("Black"), OfficeStyle::Office2010Black);
    menuStyle->addSeparator();
    QMenu* m2013 = menuStyle->addMenu(tr("Office 2013"));
    addTheme(m2013, QT_TR_NOOP("White"), OfficeStyle::Office2013White);
    addTheme(m2013, QT_TR_NOOP("Light Gray"), OfficeStyle::Office2013Gray);
    addTheme(m2013, QT_TR_NOOP("Dark Gray"), OfficeStyle::Office2013Dark);
    menuStyle->addSeparator();
    QAction* styleEntry = menuOptions->addMenu(menuStyle);
    styleEntry->setText(tr("Style"));
    // One connection serves every theme action through the exclusive group.
    connect(styleActions, SIGNAL(triggered(QAction*)), this, SLOT(optionsTheme(QAction*)));

    menuOptions->addSeparator();
    QAction* titleGroups = menuOptions->addAction(tr("Title Groups Visible"));
    titleGroups->setCheckable(true);
    titleGroups->setChecked(false);
    connect(titleGroups, SIGNAL(triggered(bool)), this, SLOT(setTitleGroupsVisible(bool)));
    // The bar is set to match the unchecked state of the action above.
    bar->setTitleGroupsVisible(false);
    menuOptions->addSeparator();

    // Both position actions call the same toggling slot, and showQuickAccessCustomizeMenu offers
    // only the one that names the other position.
    actionShowBellowRibbon = new QAction(tr("Show Below the Ribbon"), this);
    connect(actionShowBellowRibbon, SIGNAL(triggered()), this, SLOT(switchQuickAccessBarPosition()));
    actionShowAboveRibbon = new QAction(tr("Show Above the Ribbon"), this);
    connect(actionShowAboveRibbon, SIGNAL(triggered()), this, SLOT(switchQuickAccessBarPosition()));

    // Font-size choices; nothing offers them yet, optionsFont and setDPIToggled read them.
    actionDefault = new QAction(tr("Default"), this);
    actionDefault->setCheckable(true);
    actionNormal = new QAction(tr("Normal"), this);
    actionNormal->setCheckable(true);
    actionLarge = new QAction(tr("Large"), this);
    actionLarge->setCheckable(true);
    actionExLarge = new QAction(tr("Extra Large"), this);
    actionExLarge->setCheckable(true);
}

// Does nothing when the bar has no system button. Otherwise the button shows text only, or follows
// the style's default.
void RibbonWindow::setSystemButtonTextOnly(bool textOnly) {
    QToolButton* button = ribbonBar()->getSystemButton();
    if (!button)
        return;
    button->setToolButtonStyle(textOnly ? Qt::ToolButtonTextOnly : Qt::ToolButtonFollowStyle);
}

void RibbonWindow::about() {}

void RibbonWindow::optionsTheme(QAction* action) {
    // A null action selects theme 0. Themes numbered at or above Windows7Scenic make the system
    // button text-only, and this is done before the theme itself is applied.
    const int theme = action ? themeByName(action->objectName()) : 0;
    if (!ribbonStyle)
        return;
    setSystemButtonTextOnly(theme >= OfficeStyle::Windows7Scenic);
    ribbonStyle->setTheme(theme);
    updateThemeActions();
}

void RibbonWindow::updateThemeActions() {
    // Because themeName falls back to a default name, a theme number without a name checks the
    // Office2007Blue action.
    const QString name = themeName(ribbonStyle ? ribbonStyle->getTheme() : 0);
    if (!styleActions)
        return;
    for (QAction* a : styleActions->actions())
        a->setChecked(a->objectName() == name);
}

void RibbonWindow::optionsDialog() {}

void RibbonWindow::includingAnimation(bool on) {
    if (auto* office = qobject_cast<Qtitan::OfficeStyle*>(QApplication::style()))
        office->setAnimationEnabled(on);
}

void RibbonWindow::setTitleGroupsVisible(bool on) {
    ribbonBar()->setTitleGroupsVisible(on);
}

void RibbonWindow::maximizeToggle() {
    // Toggles from the bar's own state rather than from an action's checked flag, so both minimize
    // actions give the same result.
    ribbonBar()->setMinimized(!ribbonBar()->isMinimized());
}

void RibbonWindow::updateRibbonBar() {
    // updatingRibbon is true only while updateLayout runs.
    updatingRibbon = true;
    ribbonBar()->updateLayout();
    updatingRibbon = false;
}

void RibbonWindow::minimizationChangedIcon(bool minimized) {
    // Both minimize actions are checked together, so the bar button and the menu entry agree; the
    // icon then shows the opposite operation.
    actionRibbonMinimize->setChecked(minimized);
    actionRibbonMinimizeMenu->setChecked(minimized);
    actionRibbonMinimize->setIcon(QIcon(minimized ? QStringLiteral(":/res/ribbonMaximize.png")
                                                  : QStringLiteral(":/res/ribbonMinimize.png")));
}

void RibbonWindow::optionsFont(QAction* act) {
    // Starts from the ribbon style's font, or from the application's menu bar font when there is
    // no ribbon style. Large adds 3 points and Extra Large adds 5, so a 9-point font becomes 12 or
    // 14; any other action keeps the base size.
    QFont font = ribbonStyle ? ribbonStyle->ribbonBarFont() : QApplication::font("QMenuBar");
    if (act == actionLarge)
        font.setPointSizeF(font.pointSizeF() + 3);
    else if (act == actionExLarge)
        font.setPointSizeF(font.pointSizeF() + 5);
    ribbonBar()->setFont(font);
}

void RibbonWindow::setDPIToggled(bool on) {
    if (ribbonStyle)
        ribbonStyle->setDPIAware(on);
    QAction* act = actionDefault;
    // The last checked of Normal, Large and Extra Large wins, in that order. With none of them
    // checked, Default is passed and optionsFont keeps the base size.
    for (QAction* choice : {actionNormal, actionLarge, actionExLarge})
        if (choice && choice->isChecked())
            act = choice;
    optionsFont(act);
}

void RibbonWindow::setNativeScrollBarsToggled(bool on) {
    if (ribbonStyle)
        ribbonStyle->setScrollBarsIgnored(on);
}

void RibbonWindow::setNativeDialogsToggled(bool on) {
    if (ribbonStyle)
        ribbonStyle->setDialogsIgnored(on);
}

// Appends to the customize menu the position entry for the opposite side, then the minimize entry.
void RibbonWindow::showQuickAccessCustomizeMenu(QMenu* menu) {
    if (!menu)
        return;
    if (ribbonBar()->quickAccessBarPosition() == Qtitan::RibbonBar::QATopPosition)
        menu->addAction(actionShowBellowRibbon);
    else
        menu->addAction(actionShowAboveRibbon);
    menu->addSeparator();
    menu->addAction(actionRibbonMinimizeMenu);
}

void RibbonWindow::switchQuickAccessBarPosition() {
    Qtitan::RibbonBar* bar = ribbonBar();
    bar->setQuickAccessBarPosition(bar->quickAccessBarPosition() == Qtitan::RibbonBar::QATopPosition
                                       ? Qtitan::RibbonBar::QABottomPosition
                                       : Qtitan::RibbonBar::QATopPosition);
}

void RibbonWindow::showRibbonContextMenu(QMenu*, QContextMenuEvent* event) {
    // The menu argument is ignored; only the event's accepted flag is cleared.
    if (event)
        event->setAccepted(false);
}

void RibbonWindow::frameTheme(bool on) {
    ribbonBar()->setFrameThemeEnabled(on);
}

void RibbonWindow::writeAppearance(const char* key, bool state) {
    // Each flag is stored as 1 or 0 under the Appearance group. beginGroup and endGroup must pair,
    // or later writes would land inside this group.
    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup(QStringLiteral("Appearance"));
    store->writeEntry(QString::fromLatin1(key), state ? 1 : 0);
    store->endGroup();
}

void RibbonWindow::toggleLeftDockArea(bool state) {
    // findChildren searches recursively, so every dock under the window is checked; floating docks
    // are skipped, and only docks in the left area change.
    for (QDockWidget* dw : findChildren<QDockWidget*>())
        if (dockWidgetArea(dw) == Qt::LeftDockWidgetArea && !dw->isFloating())
            dw->setVisible(state);
    // The left area's state is saved under ShowObjectProperty.
    writeAppearance("ShowObjectProperty", state);
}

void RibbonWindow::toggleRightDockArea(bool state) {
    // Only the dock named dazivezur_dockwidget is affected, and only while docked on the right;
    // other right-side docks keep their visibility.
    for (QDockWidget* dw : findChildren<QDockWidget*>())
        if (dockWidgetArea(dw) == Qt::RightDockWidgetArea && !dw->isFloating() &&
            dw->objectName() == QLatin1String("dazivezur_dockwidget"))
            dw->setVisible(state);
    writeAppearance("ShowMarkParam", state);
}

void RibbonWindow::toggleTopDockArea(bool state) {
    // Unlike the other three area toggles, this one saves nothing.
    for (QDockWidget* dw : findChildren<QDockWidget*>())
        if (dockWidgetArea(dw) == Qt::TopDockWidgetArea && !dw->isFloating())
            dw->setVisible(state);
}

void RibbonWindow::toggleBottomDockArea(bool state) {
    for (QDockWidget* dw : findChildren<QDockWidget*>())
        if (dockWidgetArea(dw) == Qt::BottomDockWidgetArea && !dw->isFloating())
            dw->setVisible(state);
    writeAppearance("ShowMarkOperation", state);
}

void RibbonWindow::toggleFloatingDockwidgets(bool state) {
    // Floating docks from any area are shown or hidden, docked ones are left alone, and nothing is
    // saved.
    for (QDockWidget* dw : findChildren<QDockWidget*>())
        if (dw->isFloating())
            dw->setVisible(state);
}

// Both files go into the same Normal/Off slot, where QIcon picks among pixmaps by size, so a
// 16-pixel and a 32-pixel file make one icon with two sizes. An empty file name is skipped.
QIcon RibbonWindow::iconFromFiles(const QString& file1, const QString& file2) {
    QIcon icon;
    if (!file1.isEmpty())
        icon.addPixmap(QPixmap(file1), QIcon::Normal, QIcon::Off);
    if (!file2.isEmpty())
        icon.addPixmap(QPixmap(file2), QIcon::Normal, QIcon::Off);
    return icon;
}

// kind indexes the table, and a kind outside it gives an empty icon. largeOnly drops the small
// pixmap except in the smallAlways entries, which have no large file and so are never left empty.
// For example, kind 1 with largeOnly gives only the 32-pixel open image, while kind 6 still gives
// the 16-pixel cut image.
QIcon RibbonWindow::commandIcon(int kind, bool largeOnly) {
    struct Files {
        const char* small;
        const char* large;
        bool smallAlways;
    };
    static const Files table[] = {
        {nullptr, ":/res/new32x32.png", false},
        {":/res/open16x16.png", ":/res/open32x32.png", false},
        {":/res/save16x16.png", ":/res/save32x32.png", false},
        {":/res/saveasfile16x16.png", ":/res/saveasfile32x32.png", false},
        {":/res/clipboard16x16.png", ":/res/clipboard32x32.png", false},
        {":/res/close16x16.png", ":/res/close32x32.png", false},
        {":/res/cut16x16.png", nullptr, true},
        {":/res/undo16x16.png", nullptr, true},
        {":/res/redo16x16.png", nullptr, true},
        {":/res/print16x16.png", ":/res/print32x32.png", false},
    };
    QIcon icon;
    if (kind < 0 || kind >= int(sizeof(table) / sizeof(table[0])))
        return icon;
    const Files& f = table[kind];
    if (f.small && (f.smallAlways || !largeOnly))
        icon.addPixmap(QPixmap(QString::fromLatin1(f.small)));
    if (f.large)
        icon.addPixmap(QPixmap(QString::fromLatin1(f.large)));
    return icon;
}
