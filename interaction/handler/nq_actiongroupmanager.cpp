/*
 * Builds one QActionGroup per Group enumerator as a child of the manager, keeps them in enum
 * order, names all but the mode group from a table translated in the "QObject" context, and makes
 * every group non-exclusive. The eleven tool groups pass their triggered action to the parent's
 * relayAction slot when the parent has that slot. followWindows ties the enabled state of every
 * group except "File" to a source's windowsChanged signal. toggleExclusiveSnapMode uses snapMemory
 * to swap the Snap group's checked snaps between its exclusive and non-exclusive modes, and
 * toggleTools switches the tool actions off or on.
 */
#include "interaction/handler/nq_actiongroupmanager.h"

#include <QAction>
#include <QActionGroup>
#include <QMetaObject>

#include <algorithm>

namespace {
// Translated in the context "QObject", like every group name of the program.
const char* const kAgmGroupNames[NQ_ActionGroupManager::GroupCount] = {
    QT_TRANSLATE_NOOP("QObject", "Block"),
    QT_TRANSLATE_NOOP("QObject", "Circle"),
    QT_TRANSLATE_NOOP("QObject", "Curve"),
    QT_TRANSLATE_NOOP("QObject", "Edit"),
    QT_TRANSLATE_NOOP("QObject", "Ellipse"),
    QT_TRANSLATE_NOOP("QObject", "File"),
    QT_TRANSLATE_NOOP("QObject", "Dimension"),
    QT_TRANSLATE_NOOP("QObject", "Info"),
    QT_TRANSLATE_NOOP("QObject", "Layer"),
    QT_TRANSLATE_NOOP("QObject", "Line"),
    QT_TRANSLATE_NOOP("QObject", "Modify"),
    QT_TRANSLATE_NOOP("QObject", "Options"),
    QT_TRANSLATE_NOOP("QObject", "Other"),
    QT_TRANSLATE_NOOP("QObject", "Polyline"),
    QT_TRANSLATE_NOOP("QObject", "Restriction"),
    QT_TRANSLATE_NOOP("QObject", "Select"),
    QT_TRANSLATE_NOOP("QObject", "Snap"),
    QT_TRANSLATE_NOOP("QObject", "Snap Extras"),
    QT_TRANSLATE_NOOP("QObject", "View"),
    QT_TRANSLATE_NOOP("QObject", "Widgets"),
    "",
};

// These groups are the tools: toolGroupList returns them in this order, the constructor relays
// their triggered signal, and toggleTools switches their actions. Edit, File, Layer, Options,
// Restriction, Snap, SnapExtras, View, Widgets and the mode group are left out.
const NQ_ActionGroupManager::Group kAgmToolGroups[] = {
    NQ_ActionGroupManager::Block,    NQ_ActionGroupManager::Circle,    NQ_ActionGroupManager::Curve,
    NQ_ActionGroupManager::Ellipse,  NQ_ActionGroupManager::Dimension, NQ_ActionGroupManager::Info,
    NQ_ActionGroupManager::Line,     NQ_ActionGroupManager::Modify,    NQ_ActionGroupManager::Other,
    NQ_ActionGroupManager::Polyline, NQ_ActionGroupManager::Select};

// True only for a non-null object whose meta-object has the method, signal or slot once the
// signature is normalised, so the string-based connects here are made only when they can succeed.
bool agmHasMethod(const QObject* o, const char* signature) {
    return o && o->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature).constData()) >= 0;
}
} // namespace

NQ_ActionGroupManager::NQ_ActionGroupManager(QObject* parent) : QObject(parent) {
    // Groups are appended in enumerator order, so groups.at(g) is the group for g; group(),
    // toolGroupList and the Snap lookup rely on this.
    for (int g = 0; g < GroupCount; ++g) {
        auto* group = new QActionGroup(this);
        // The empty last entry leaves the mode group unnamed. Names are translated once here, so a
        // later lookup by name matches only under the translation that was active at construction.
        if (kAgmGroupNames[g][0])
            group->setObjectName(QObject::tr(kAgmGroupNames[g]));
        groups << group;
    }
    // QActionGroup starts exclusive, so this clears exclusivity on every group, Snap included.
    for (QActionGroup* group : findChildren<QActionGroup*>())
        group->setExclusive(false);
    // Without a relay slot the tool groups stay unconnected rather than warn at every start.
    if (agmHasMethod(parent, "relayAction(QAction*)"))
        for (QActionGroup* group : toolGroupList())
            connect(group, SIGNAL(triggered(QAction*)), parent, SLOT(relayAction(QAction*)));
}

// An index outside the enum gives "", and so does Pointer through its empty table entry.
const char* NQ_ActionGroupManager::sourceName(Group g) {
    return g >= 0 && g < GroupCount ? kAgmGroupNames[g] : "";
}

QList<QActionGroup*> NQ_ActionGroupManager::toolGroupList() const {
    QList<QActionGroup*> out;
    for (Group g : kAgmToolGroups)
        out << groups.at(g);
    return out;
}

// The groups are sorted by name and then inserted, and QMap::insert replaces the value of an
// existing key. Among groups with equal names, the stable sort keeps child order, so the later
// child is the one kept.
QMap<QString, QActionGroup*> NQ_ActionGroupManager::groupsByName() const {
    QList<QActionGroup*> found = findChildren<QActionGroup*>();
    std::stable_sort(found.begin(), found.end(), [](const QActionGroup* a, const QActionGroup* b) {
        return a->objectName() < b->objectName();
    });
    QMap<QString, QActionGroup*> map;
    for (QActionGroup* group : found)
        map.insert(group->objectName(), group);
    return map;
}

// Qt::UniqueConnection keeps repeated calls from stacking connections, and the unnamed mode group
// follows as well.
bool NQ_ActionGroupManager::followWindows(QObject* source) {
    if (!agmHasMethod(source, "windowsChanged(bool)"))
        return false;
    const QString file = QObject::tr("File");
    for (QActionGroup* group : findChildren<QActionGroup*>())
        if (group->objectName() != file)
            connect(source, SIGNAL(windowsChanged(bool)), group, SLOT(setEnabled(bool)),
                    Qt::UniqueConnection);
    return true;
}

void NQ_ActionGroupManager::toggleExclusiveSnapMode(bool state) {
    QActionGroup* snap = groups.at(Snap);
    const QList<QAction*> actions = snap->actions();
    // These are this call's states in action order, saved at the end for the next switch back.
    QList<bool> states;
    // An exclusive group keeps its checked action checked when triggered, so the snap tool
    // bar would be told nothing while the button went off: clear the snaps non-exclusively.
    snap->setExclusive(false);
    for (QAction* a : actions) {
        const bool on = a->isChecked();
        states << on;
        if (on) {
            // The trigger unchecks it and lets the snap tool bar apply the change.
            a->activate(QAction::Trigger);
            a->setChecked(false);
        }
    }
    snap->setExclusive(state);
    // Restores the snaps remembered by the previous switch, matched to actions by position, with n
    // guarding against a changed action count. Example: with Grid and Endpoint on, a switch clears
    // both and restores the other mode's snaps; the next switch turns Grid and Endpoint on again.
    // The first call finds snapMemory empty and leaves every snap off.
    if (!snapMemory.isEmpty() && !actions.isEmpty()) {
        const int n = std::min(snapMemory.size(), actions.size());
        for (int i = 0; i < n; ++i)
            if (snapMemory.at(i))
                actions.at(i)->activate(QAction::Trigger);
    }
    snapMemory = states;
}

// Only the actions currently in the tool groups change; the actions of every other group keep
// their state.
void NQ_ActionGroupManager::toggleTools(bool state) {
    for (QActionGroup* group : toolGroupList())
        for (QAction* a : group->actions())
            a->setEnabled(!state);
}
