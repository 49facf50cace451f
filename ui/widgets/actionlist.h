#pragma once
// A list widget of actions: each item shows an action's text (without "&") and icon and
// carries the action's name as its what's-this text, by which other code finds the action.

#include <QList>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QString>

class QAction;
class QListWidgetItem;

class ActionList : public QListWidget {
    Q_OBJECT
public:
    explicit ActionList(QWidget* parent = nullptr);

    // Keeps actions as the list behind the widget and appends one item per action.
    void setActions(const QList<QAction*>& actions);
    // Appends one item per action of the map, by ascending name; the kept list stays.
    void addActionsOfMap(const QMap<QString, QAction*>& map);
    // Appends the item of one action.
    void addActionItem(QAction* action);

    // The kept actions that still exist.
    QList<QAction*> keptActions() const;

public slots:
    // Triggers every kept action whose text without "&" equals the item's text.
    void activateAction(QListWidgetItem* item);

private:
    // Not owned: an action deleted elsewhere drops out instead of dangling.
    QList<QPointer<QAction>> actionList;
};
