#pragma once
// A dock window holding a grid of tool buttons, one per action, filled row by row.

#include <QDockWidget>
#include <QList>

class QAction;
class QFrame;
class QGridLayout;

class NQ_DockWidget : public QDockWidget {
    Q_OBJECT
public:
    explicit NQ_DockWidget(QWidget* parent = nullptr);

    // Continues the grid: the n-th item goes to row n / columns, column n % columns.
    // columns must be at least 1.
    void addActionButtons(const QList<QAction*>& actions, int columns = 5, int iconSize = 24);

    QGridLayout* grid() const { return gridLayout; }

private:
    QFrame* frame = nullptr;
    QGridLayout* gridLayout = nullptr;
};
