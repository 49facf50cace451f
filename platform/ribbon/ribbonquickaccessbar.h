#pragma once
// The quick-access bar: a small row of command buttons above or below the ribbon, with a
// customise button whose menu switches each command on or off.

#include <QList>
#include <QToolBar>

class QToolButton;

namespace Qtitan {

class RibbonQuickAccessBar : public QToolBar {
    Q_OBJECT
public:
    explicit RibbonQuickAccessBar(QWidget* parent = nullptr);

    // The action behind the customise button at the end of the bar.
    QAction* actionCustomizeButton() const { return customizeAction; }
    // Adds action to the bar (visible); an action already there is left as it is.
    void addQuickAction(QAction* action);
    void removeQuickAction(QAction* action);
    QList<QAction*> quickActions() const { return entries; }
    void setActionVisible(QAction* action, bool visible);
    bool isActionVisible(QAction* action) const;
    // The commands shown on the bar, in bar order.
    QList<QAction*> visibleActions() const;
    // The menu the customise button opens; filled each time it is about to show.
    QMenu* customizeMenu() const { return menu; }

signals:
    void showCustomizeMenu(QMenu* menu);

protected:
    void actionEvent(QActionEvent* event) override;

private:
    void fillCustomizeMenu();

    QList<QAction*> entries;
    QList<QAction*> hidden;
    QAction* customizeAction;
    QToolButton* customizeButton;
    QMenu* menu;
    bool adding = false;
};

} // namespace Qtitan
