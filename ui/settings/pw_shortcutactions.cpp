/*
 * Keeps the shell's provider in a function-local static pointer, which install() replaces and
 * installed() reads. applyStored reads a key text from the machine ini and applies it to the
 * action of that name. It looks first in the action map, then on the snap tool bar.
 */
#include "ui/settings/pw_shortcutactions.h"

#include <QAction>
#include <QKeySequence>

#include "engine/base/dv_system.h"

namespace {
PW_ShortcutActions*& shortcutProvider() {
    static PW_ShortcutActions* provider = nullptr;
    return provider;
}
} // namespace

PW_ShortcutActions* PW_ShortcutActions::installed() {
    return shortcutProvider();
}
void PW_ShortcutActions::install(PW_ShortcutActions* actions) {
    shortcutProvider() = actions;
}

bool PW_ShortcutActions::applyStored(const QString& group, const QString& name) {
    PW_ShortcutActions* actions = installed();
    if (!actions)
        return false;
    // The stored text is read in the platform's native form; an empty stored value gives an empty
    // sequence, which clears the action's shortcut.
    const QKeySequence sequence(DV_System::instance()->getLaserParam(group, name), QKeySequence::NativeText);
    QAction* action = actions->mapAction(name);
    const bool fromSnap = !action;
    if (fromSnap)
        action = actions->snapAction(name);
    if (!action)
        return false;
    action->setShortcut(sequence);
    // The application-wide context lets the shortcut fire whichever window has focus.
    action->setShortcutContext(Qt::ApplicationShortcut);
    // Later lookups find the snap action in the map directly.
    if (fromSnap)
        actions->setMapAction(name, action);
    return true;
}
