#pragma once
// Builds the docks, tool bars and menus around the document area once, during the main
// window's set-up, from the actions of the action map. Every widget it makes belongs to the
// main window; the factory itself only holds its action lists and dies after the set-up.

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class NQ_ActionGroupManager;
class PW_ActionHandler;
class PW_DazivEzurWidget;
class PW_JiagongWidget;
class PW_LibraryWidget;
class PW_CommandWidget;
class PW_ObjectList;
class PW_ObjectProperty;
class PW_SnapToolBar;
class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;

class NQ_WidgetFactory : public QObject {
    Q_OBJECT
public:
    NQ_WidgetFactory(QMainWindow* main_win, QMap<QString, QAction*>& action_map, NQ_ActionGroupManager* agm);
    NQ_WidgetFactory(QMainWindow* main_win, QMap<QString, QAction*>* action_map, NQ_ActionGroupManager* agm)
        : NQ_WidgetFactory(main_win, *action_map, agm) {}
    ~NQ_WidgetFactory() override;

    void createLeftSidebar();
    void createCADToolbars();
    void createRightSidebar(PW_ActionHandler* action_handler);
    QToolBar* createCategoriesToolbar();
    void createStandardToolbars(PW_ActionHandler* action_handler);
    void createJiagongDock();
    // The command line, docked at the bottom and registered with the dialog factory, so the
    // tools' prompts and messages are seen.
    void createCommandDock(PW_ActionHandler* action_handler);
    void createMenus(QMenuBar* menu_bar);

    PW_SnapToolBar* getSnapToolBar() const { return snap_toolbar; }
    QToolBar* getToolOptionsBar() const { return options_toolbar; }
    QMenu* getFileMenu() const { return file_menu; }
    QMenu* getWindowsMenu() const { return windows_menu; }
    PW_ObjectList* getObjectList() const { return object_list; }
    PW_ObjectProperty* getObjectProperty() const { return object_property; }
    PW_DazivEzurWidget* getDazivEzurWidget() const { return dazivezur_widget; }
    PW_JiagongWidget* getJiagongWidget() const { return jiagong_widget; }
    PW_LibraryWidget* getLibraryWidget() const { return library_widget; }
    PW_CommandWidget* getCommandWidget() const { return command_widget; }

    // The action lists, for the categories tool bar and the tool menus.
    const QList<QAction*>& fileActions() const { return file_actions; }
    const QList<QAction*>& circleActions() const { return circle_actions; }
    const QList<QAction*>& selectionModeActions() const { return select_mode_actions; }

private:
    QList<QAction*> listOf(std::initializer_list<const char*> names);
    QToolBar* cadToolbar(const char* name, const QString& title, const QList<QAction*>& actions);

    PW_SnapToolBar* snap_toolbar = nullptr;
    QToolBar* options_toolbar = nullptr;
    PW_LibraryWidget* library_widget = nullptr;
    PW_DazivEzurWidget* dazivezur_widget = nullptr;
    PW_ObjectList* object_list = nullptr;
    PW_ObjectProperty* object_property = nullptr;
    PW_JiagongWidget* jiagong_widget = nullptr;
    PW_CommandWidget* command_widget = nullptr;
    QMenu* file_menu = nullptr;
    QMenu* windows_menu = nullptr;
    QMainWindow* main_window;
    QMap<QString, QAction*>& a_map;
    NQ_ActionGroupManager* ag_manager;

    QList<QAction*> file_actions;
    QList<QAction*> line_actions;
    QList<QAction*> polygon_actions;
    QList<QAction*> circle_actions;
    QList<QAction*> curve_actions;
    QList<QAction*> ellipse_actions;
    QList<QAction*> polyline_actions;
    QList<QAction*> select_actions;
    QList<QAction*> dimension_actions;
    QList<QAction*> modify_actions;
    QList<QAction*> info_actions;
    QList<QAction*> select_mode_actions;
};
