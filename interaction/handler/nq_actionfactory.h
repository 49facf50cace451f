#pragma once
// Makes every command of the ribbon, menus and tool bars once at start-up: text, icon,
// group, check state, data, connection, object name, and files each action in the action
// map under its name. The actions outlive the factory: their group owns them.

#include <QMap>
#include <QObject>
#include <QString>

class NQ_ActionGroupManager;
class PW_ActionHandler;
class QAction;

class NQ_ActionFactory : public QObject {
    Q_OBJECT
public:
    NQ_ActionFactory(QObject* parent, PW_ActionHandler* actionHandler);
    ~NQ_ActionFactory() override;

    // Tool and panel actions, then the common actions.
    void fillActionMap(QMap<QString, QAction*>& actionMap, NQ_ActionGroupManager* groups);
    void addCommonActions(QMap<QString, QAction*>& actionMap, NQ_ActionGroupManager* groups);

    // Number of actions fillActionMap makes.
    static int actionCount();

    // When true, the common actions prefer the desktop icon theme. Set before filling.
    bool usingTheme = false;
    QObject* mainWindow = nullptr;
    PW_ActionHandler* actionHandler = nullptr;

    // One catalogue row; defined in the source file.
    struct Entry;

private:
    QAction* create(const Entry& entry, QMap<QString, QAction*>& actionMap,
                    NQ_ActionGroupManager* groups);
    void connectEntry(const Entry& entry, QAction* action);
    void addModuleActions(QMap<QString, QAction*>& actionMap, NQ_ActionGroupManager* groups);
};
