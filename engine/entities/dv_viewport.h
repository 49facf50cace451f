#pragma once
// What entities and the engine's operations need of the view that shows them: the mapping
// between drawing units and pixels, the visible window, the container shown, the modes that
// change how entities draw, and the redraw requests of editing operations. The interaction
// layer's graphic view implements it; engine tests use small stand-ins.

#include "engine/base/dv_vector.h"

class DV_Entity;
class DV_EntityContainer;
class DV_LineTypePattern;
class DV_Painter;

class DV_ViewPort {
public:
    // Layers named by redraw().
    enum RedrawFlags { RedrawGrid = 1, RedrawOverlay = 2, RedrawDrawing = 4, RedrawAll = 0xffff };

    virtual ~DV_ViewPort();

    // ---- mapping (the drawing's y points up, the pixel y down) ----
    virtual DV_Vector graphToScreen(const DV_Vector& v) const = 0;
    virtual double graphToScreenX(double x) const = 0;
    virtual double graphToScreenY(double y) const = 0;
    virtual double graphToScreenDX(double d) const = 0;
    virtual double graphToScreenDY(double d) const = 0;
    // Pixels per drawing unit in x and y.
    virtual DV_Vector getFactor() const = 0;
    // The visible window in drawing units with lo <= hi; false when there is none.
    virtual bool getViewWindow(DV_Vector& lo, DV_Vector& hi) const = 0;

    // ---- what is shown, and how ----
    virtual DV_EntityContainer* getContainer() const = 0;
    virtual bool isNodeEditMode() const = 0;
    virtual bool isPrinting() const = 0;
    virtual bool isPrintPreview() const = 0;
    // The pan tool is dragging the view.
    virtual bool isPanning() const = 0;
    // One of DV_Painter::DrawingMode, or 0.
    virtual int getDrawingMode() const = 0;
    virtual const DV_LineTypePattern* getPattern(int lineType) = 0;

    // ---- drawing and updates ----
    // Draws a child entity with the view's pens and selection look.
    virtual void drawEntity(DV_Painter* painter, DV_Entity* e) = 0;
    virtual void drawEntity(DV_Entity* e) = 0;
    virtual void deleteEntity(DV_Entity* e) = 0;
    virtual void redraw(int flags = RedrawAll) = 0;
    virtual void notifyEntityListChanged(bool added) = 0;

    // Whole screen pixel of a drawing point, with the painter's offset when there is one.
    DV_Vector pixelOf(const DV_Vector& p, const DV_Painter* painter) const;
};
