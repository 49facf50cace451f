/*
 * Holds a list of QAction pointers behind a QListWidget of matching items. The items are matched
 * back to actions by display text when activated. QPointer lets a deleted action drop out of
 * keptActions and activateAction.
 */
#include "ui/widgets/actionlist.h"

#include <QAction>
#include <QListWidgetItem>

namespace {
// Removes every '&' in the text: "&Open" gives "Open" and "A&&B" gives "AB".
QString actionListPlainText(const QAction* a) {
    QString t = a->text();
    t.remove(QLatin1Char('&'));
    return t;
}
} // namespace

ActionList::ActionList(QWidget* parent) : QListWidget(parent) {}

void ActionList::setActions(const QList<QAction*>& actions) {
    // Only the kept list is replaced. Items already in the widget remain, and the new ones are
    // appended after them.
    actionList.clear();
    for (QAction* a : actions) {
        actionList << QPointer<QAction>(a);
        addActionItem(a);
    }
}

QList<QAction*> ActionList::keptActions() const {
    QList<QAction*> out;
    for (const QPointer<QAction>& a : actionList)
        if (a)
            out << a.data();
    return out;
}

void ActionList::addActionsOfMap(const QMap<QString, QAction*>& map) {
    // QMap iterates its keys in ascending order.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        addActionItem(it.value());
}

void ActionList::addActionItem(QAction* action) {
    if (!action)
        return;
    auto* item = new QListWidgetItem(action->icon(), actionListPlainText(action), this);
    item->setWhatsThis(action->objectName());
}

void ActionList::activateAction(QListWidgetItem* item) {
    if (!item)
        return;
    const QString text = item->text();
    // A copy: a triggered action may change the list behind the widget.
    const QList<QPointer<QAction>> kept = actionList;
    for (const QPointer<QAction>& a : kept)
        if (a && actionListPlainText(a) == text)
            a->activate(QAction::Trigger);
}
