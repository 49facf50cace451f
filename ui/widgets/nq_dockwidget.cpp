/*
 * Sets a framed grid layout as the dock's widget and appends one tool button per action to it.
 */
#include "ui/widgets/nq_dockwidget.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QToolButton>

NQ_DockWidget::NQ_DockWidget(QWidget* parent) : QDockWidget(parent) {
    frame = new QFrame(this);
    frame->setContentsMargins(0, 0, 0, 0);
    gridLayout = new QGridLayout(frame);
    gridLayout->setSpacing(2);
    gridLayout->setContentsMargins(1, 1, 1, 1);
    setWidget(frame);
}

void NQ_DockWidget::addActionButtons(const QList<QAction*>& actions, int columns, int iconSize) {
    for (QAction* action : actions) {
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setIconSize(QSize(iconSize, iconSize));
        // Counts every item already in the grid, also those added through grid(). Example: with 7
        // items and 5 columns the next button goes to row 1, column 2.
        const int n = gridLayout->count();
        gridLayout->addWidget(button, n / columns, n % columns);
    }
}
