#pragma once
// What the shortcut editor changes in the running program, provided by the application shell
// (this library does not link it): the canvas manager's action map and the snap tool bar.

#include <QString>

class QAction;

class PW_ShortcutActions {
public:
    virtual ~PW_ShortcutActions() = default;
    // The action of that name in the canvas manager's action map, or null.
    virtual QAction* mapAction(const QString& name) = 0;
    // The snap tool bar's own action of that name, or null.
    virtual QAction* snapAction(const QString& name) = 0;
    // Enters the action into the canvas manager's action map, replacing an entry of that name.
    virtual void setMapAction(const QString& name, QAction* action) = 0;

    // The provider the shell installed (not owned); null until then.
    static PW_ShortcutActions* installed();
    static void install(PW_ShortcutActions* actions);

    // Gives the action named name the sequence stored under name in group of the machine ini,
    // with the application-wide context: first from the action map, else from the snap tool
    // bar, whose action is then entered into the map. False when no action has that name.
    static bool applyStored(const QString& group, const QString& name);
};
