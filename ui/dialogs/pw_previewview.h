#pragma once
// A small drawing view for previews inside dialogs: it shows a container it does not own and
// draws it whole on every repaint.

#include "interaction/view/dv_graphicview.h"

class QScrollBar;

class PW_PreviewView : public DV_GraphicView {
    Q_OBJECT
public:
    explicit PW_PreviewView(QWidget* parent = nullptr);
    ~PW_PreviewView() override = default;

    int getWidth() const override { return width(); }
    int getHeight() const override { return height(); }
    void redraw(int) override { update(); }
    void adjustOffsetControls() override {}
    void adjustZoomControls() override {}
    void notifyEntityListChanged(bool) override {}
    void setMouseCursor(int) override {}
    DV_Vector getMousePosition() const override { return DV_Vector(false); }
    void showGridStatus(const QString&) override {}
    void addScrollbars();

protected:
    void paintEvent(QPaintEvent* event) override;
};
