#pragma once
// The main window's central widget: a frame around the document area in which every drawing
// is a sub-window.

#include <QFrame>

class QMdiArea;

class NQ_CentralWidget : public QFrame {
public:
    explicit NQ_CentralWidget(QWidget* parent = nullptr);
    QMdiArea* getMdiArea() const { return mdi_area; }

private:
    QMdiArea* mdi_area;
};
