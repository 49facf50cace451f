#pragma once
// A plain main window whose slots show or hide groups of its dock widgets.

#include <QMainWindow>

class MainWindowX : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindowX(QWidget* parent = nullptr);

public slots:
    void toggleRightDockArea(bool state);
    void toggleLeftDockArea(bool state);
    void toggleTopDockArea(bool state);
    void toggleBottomDockArea(bool state);
    void toggleFloatingDockwidgets(bool state);

private:
    void toggleDocks(Qt::DockWidgetArea area, bool state, const QString& objectName = QString());
};
