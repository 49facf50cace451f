#pragma once
// The program's base of the main window around the ribbon kit: theme choice and its names,
// the system button's look per theme, minimising the ribbon, the quick-access bar's side,
// dock-area toggles that remember their state, a few style options and the command icons.

#include <QIcon>
#include <QString>

#include "platform/ribbon/ribbonmainwindow.h"

class QAction;
class QActionGroup;
class QContextMenuEvent;
class QMenu;

namespace Qtitan {
class RibbonStyle;
}

class RibbonWindow : public Qtitan::RibbonMainWindow {
    Q_OBJECT
public:
    explicit RibbonWindow(QWidget* parent = nullptr);
    ~RibbonWindow() override;

    // Theme number of a theme name; names not in the table give 0.
    static int themeByName(const QString& name);
    // Name of a theme number; numbers outside the table give "Office2007Blue".
    static QString themeName(int theme);

    // An icon of each non-empty file, for the normal mode and the off state.
    static QIcon iconFromFiles(const QString& file1, const QString& file2);
    // Icon of a file or edit command (0 new ... 9 print); other kinds give an empty icon.
    static QIcon commandIcon(int kind, bool largeOnly);

    QMenu* optionsMenu() const { return menuOptions; }
    QActionGroup* themeActions() const { return styleActions; }
    QAction* minimizeAction() const { return actionRibbonMinimize; }
    QAction* menuMinimizeAction() const { return actionRibbonMinimizeMenu; }
    QAction* showBelowAction() const { return actionShowBellowRibbon; }
    QAction* showAboveAction() const { return actionShowAboveRibbon; }
    QAction* fontDefaultAction() const { return actionDefault; }
    QAction* fontNormalAction() const { return actionNormal; }
    QAction* fontLargeAction() const { return actionLarge; }
    QAction* fontExLargeAction() const { return actionExLarge; }
    Qtitan::RibbonStyle* getRibbonStyle() const { return ribbonStyle; }
    bool isUpdatingRibbon() const { return updatingRibbon; }

public slots:
    void toggleRightDockArea(bool state);
    void toggleLeftDockArea(bool state);
    void toggleTopDockArea(bool state);
    void toggleBottomDockArea(bool state);
    void toggleFloatingDockwidgets(bool state);
    virtual void about();
    virtual void optionsTheme(QAction* action);
    void optionsDialog();
    void includingAnimation(bool on);
    void setTitleGroupsVisible(bool on);
    void maximizeToggle();
    void updateRibbonBar();
    void minimizationChangedIcon(bool minimized);
    void optionsFont(QAction* act);
    void setDPIToggled(bool on);
    void setNativeScrollBarsToggled(bool on);
    void setNativeDialogsToggled(bool on);
    void showQuickAccessCustomizeMenu(QMenu* menu);
    void switchQuickAccessBarPosition();
    virtual void showRibbonContextMenu(QMenu* menu, QContextMenuEvent* event);
    void frameTheme(bool on);

public:
    virtual void updateThemeActions();

protected:
    void createOptions();
    // Text-only system button for the given theme, or following the style.
    void setSystemButtonTextOnly(bool textOnly);
    // Dock toggles write their key to group "Appearance".
    static void writeAppearance(const char* key, bool state);

    QMenu* menuOptions = nullptr;
    QActionGroup* styleActions = nullptr;
    QAction* actionRibbonMinimize = nullptr;
    QAction* actionRibbonMinimizeMenu = nullptr;
    QAction* actionDefault = nullptr;
    QAction* actionNormal = nullptr;
    QAction* actionLarge = nullptr;
    QAction* actionExLarge = nullptr;
    QAction* actionShowBellowRibbon = nullptr;
    QAction* actionShowAboveRibbon = nullptr;
    Qtitan::RibbonStyle* ribbonStyle = nullptr;
    bool updatingRibbon = false;
};
