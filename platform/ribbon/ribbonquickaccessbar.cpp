/*
 * Keeps a toolbar's command buttons in front of a trailing customise button and remembers which
 * commands are switched off. entries holds every command in bar order and hidden the switched-off
 * subset; a hidden command is taken off the toolbar but stays in entries. The adding flag marks
 * the bar's own insert and remove calls, so actionEvent reacts only to actions added or removed
 * from outside and moves outside additions before the customise button. The customise menu is
 * rebuilt from entries each time it is about to show, one checkable item per command wired back to
 * setActionVisible.
 */
#include "platform/ribbon/ribbonquickaccessbar.h"

#include <QActionEvent>
#include <QMenu>
#include <QToolButton>

#include "platform/ribbon/ribbonbar.h"

namespace Qtitan {

RibbonQuickAccessBar::RibbonQuickAccessBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("ribbonQuickAccessBar"));
    setIconSize(QSize(16, 16));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    menu = new QMenu(this);
    customizeAction = new QAction(QIcon(QStringLiteral(":/res/arrowdown.png")), tr("Customize"), this);
    customizeAction->setMenu(menu);
    // Raised so actionEvent returns early; the customise action must never land in entries.
    adding = true;
    QToolBar::addAction(customizeAction);
    adding = false;
    // widgetForAction hands back the button the toolbar made for the action; the cast can give
    // null, hence the check. InstantPopup opens the menu on a plain click.
    customizeButton = qobject_cast<QToolButton*>(widgetForAction(customizeAction));
    if (customizeButton)
        customizeButton->setPopupMode(QToolButton::InstantPopup);
    connect(menu, &QMenu::aboutToShow, this, &RibbonQuickAccessBar::fillCustomizeMenu);
    hide();
}

void RibbonQuickAccessBar::addQuickAction(QAction* action) {
    // Null and duplicate actions are ignored, so each command sits in entries once.
    if (!action || entries.contains(action))
        return;
    adding = true;
    entries.append(action);
    insertAction(customizeAction, action);
    adding = false;
}

void RibbonQuickAccessBar::removeQuickAction(QAction* action) {
    // removeAll returns how many were removed; zero means the action was not a command here.
    // Dropping it from hidden too means a later add shows it again.
    if (!entries.removeAll(action))
        return;
    hidden.removeAll(action);
    adding = true;
    removeAction(action);
    adding = false;
}

void RibbonQuickAccessBar::actionEvent(QActionEvent* event) {
    // The base call runs first so the toolbar has already created or dropped the action's button.
    QToolBar::actionEvent(event);
    if (adding || event->action() == customizeAction)
        return;
    QAction* action = event->action();
    if (event->type() == QEvent::ActionAdded) {
        // Commands added the plain way go before the customise button as well.
        if (!entries.contains(action))
            entries.append(action);
        adding = true;
        // A plain add puts the action after the customise button; removing and reinserting moves
        // it in front. The nested events this raises are skipped because adding is set.
        removeAction(action);
        insertAction(customizeAction, action);
        adding = false;
    } else if (event->type() == QEvent::ActionRemoved && !hidden.contains(action)) {
        entries.removeAll(action);
    }
}

void RibbonQuickAccessBar::setActionVisible(QAction* action, bool visible) {
    if (!entries.contains(action) || visible == !hidden.contains(action))
        return;
    adding = true;
    if (visible) {
        hidden.removeAll(action);
        // Back at its place in the bar order.
        QAction* before = customizeAction;
        // Finds the next visible command after this one. Example: entries [A, B, C] with A and B
        // hidden; showing A scans B (hidden), then C, so A goes before C. With none visible after
        // it, it goes before the customise button.
        for (int i = entries.indexOf(action) + 1; i < entries.size(); ++i)
            if (!hidden.contains(entries[i])) {
                before = entries[i];
                break;
            }
        insertAction(before, action);
    } else {
        hidden.append(action);
        removeAction(action);
    }
    adding = false;
}

bool RibbonQuickAccessBar::isActionVisible(QAction* action) const {
    return entries.contains(action) && !hidden.contains(action);
}

QList<QAction*> RibbonQuickAccessBar::visibleActions() const {
    QList<QAction*> out;
    // Walks the toolbar's own order; hidden commands are not on the toolbar, so they drop out.
    for (QAction* a : actions())
        if (a != customizeAction && entries.contains(a))
            out.append(a);
    return out;
}

void RibbonQuickAccessBar::fillCustomizeMenu() {
    menu->clear();
    menu->addSection(tr("Customize Quick Access Toolbar"));
    for (QAction* a : entries) {
        // Ampersands are stripped from a copy of the text so mnemonic markers do not show in the
        // label.
        QAction* toggle = menu->addAction(a->icon(), a->text().remove(QLatin1Char('&')));
        toggle->setCheckable(true);
        toggle->setChecked(isActionVisible(a));
        connect(toggle, &QAction::toggled, this, [this, a](bool on) { setActionVisible(a, on); });
    }
    menu->addSeparator();
    QAction* more = menu->addAction(tr("More Commands..."));
    connect(more, &QAction::triggered, this, [this]() {
        // Climbs the parent chain to the first RibbonBar; with none, the item does nothing.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* bar = qobject_cast<RibbonBar*>(w)) {
                bar->showCustomizeDialog();
                break;
            }
    });
    // Emitted after the standard items are in place, so receivers can append their own.
    emit showCustomizeMenu(menu);
}

} // namespace Qtitan
