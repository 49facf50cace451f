#pragma once
// The view tools: zoom in and out about a point or along one axis, fit the marking field,
// fit the selection, the previous view, a redraw, scrolling by pixels or in a direction,
// and interactive panning. None of them touches the drawing.

#include <memory>

#include "interaction/input/dv_previewactioninterface.h"

class DV_ActionZoomIn : public DV_ActionInterface {
    Q_OBJECT
public:
    enum Direction { In = 0, Out = 1 };
    enum Axes { OnlyX = 0, OnlyY = 1, Both = 2 };

    DV_ActionZoomIn(DV_EntityContainer& container, DV_GraphicView& graphicView, int direction = In,
                    int axes = Both, const DV_Vector* center = nullptr, double factor = 1.25);
    void init(int status = 0) override;
    void trigger() override;

private:
    int direction;
    int axes;
    DV_Vector center;
    double factor;
};

// The one-shot view tools share their shape: init triggers one view call and finishes.
class DV_ActionZoomOneShot : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionZoomOneShot(const char* name, DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
};

class DV_ActionZoomAuto : public DV_ActionZoomOneShot {
    Q_OBJECT
public:
    DV_ActionZoomAuto(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void trigger() override;
};

class DV_ActionZoomAutoY : public DV_ActionZoomOneShot {
    Q_OBJECT
public:
    DV_ActionZoomAutoY(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void trigger() override;
};

class DV_ActionZoomPrevious : public DV_ActionZoomOneShot {
    Q_OBJECT
public:
    DV_ActionZoomPrevious(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void trigger() override;
};

class DV_ActionZoomRedraw : public DV_ActionZoomOneShot {
    Q_OBJECT
public:
    DV_ActionZoomRedraw(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void trigger() override;
};

class DV_ActionZoomScroll : public DV_ActionZoomOneShot {
    Q_OBJECT
public:
    // By a pixel delta.
    DV_ActionZoomScroll(int dx, int dy, DV_EntityContainer& container, DV_GraphicView& graphicView);
    // By 50 pixels in a direction: 0 down, 1 left, 2 right, 3 up.
    DV_ActionZoomScroll(int direction, DV_EntityContainer& container, DV_GraphicView& graphicView);
    void trigger() override;

private:
    int dx = 0;
    int dy = 0;
    int direction = -1;
    bool byDelta = false;
};

// Fits the selection at once; the two-corner window it can also take is never reached
// because the tool ends inside init.
class DV_ActionZoomWindow : public DV_PreviewActionInterface {
    Q_OBJECT
public:
    DV_ActionZoomWindow(DV_EntityContainer& container, DV_GraphicView& graphicView,
                        bool keepAspectRatio = true);
    ~DV_ActionZoomWindow() override;
    void init(int status = 0) override;
    void trigger() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

private:
    struct Corners;
    std::unique_ptr<Corners> corners;
    bool keepAspectRatio;
};

class DV_ActionZoomPan : public DV_ActionInterface {
    Q_OBJECT
public:
    DV_ActionZoomPan(DV_EntityContainer& container, DV_GraphicView& graphicView);
    void init(int status = 0) override;
    void trigger() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void updateMouseButtonHints() override;
    void updateMouseCursor() override;

private:
    int x1 = -1;
    int y1 = -1;
    int x2 = -1;
    int y2 = -1;
};
