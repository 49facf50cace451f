/*
 * Shows or hides the window's dock widgets by group. There is one slot per docking area, and in
 * the right area only the dock with the given object name is affected. A further slot covers all
 * floating docks.
 */
#include "app/shell/debug/mainwindowx.h"

#include <QDockWidget>

MainWindowX::MainWindowX(QWidget* parent) : QMainWindow(parent, Qt::WindowFlags()) {}

// Floating docks and docks in other areas are skipped here. An empty object name matches every
// dock in the area.
void MainWindowX::toggleDocks(Qt::DockWidgetArea area, bool state, const QString& objectName) {
    for (QDockWidget* d : findChildren<QDockWidget*>()) {
        if (d->isFloating() || dockWidgetArea(d) != area)
            continue;
        if (!objectName.isEmpty() && d->objectName() != objectName)
            continue;
        d->setVisible(state);
    }
}

void MainWindowX::toggleRightDockArea(bool state) {
    toggleDocks(Qt::RightDockWidgetArea, state, QStringLiteral("dazivezur_dockwidget"));
}

void MainWindowX::toggleLeftDockArea(bool state) {
    toggleDocks(Qt::LeftDockWidgetArea, state);
}

void MainWindowX::toggleTopDockArea(bool state) {
    toggleDocks(Qt::TopDockWidgetArea, state);
}

void MainWindowX::toggleBottomDockArea(bool state) {
    toggleDocks(Qt::BottomDockWidgetArea, state);
}

void MainWindowX::toggleFloatingDockwidgets(bool state) {
    for (QDockWidget* d : findChildren<QDockWidget*>())
        if (d->isFloating())
            d->setVisible(state);
}
