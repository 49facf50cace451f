/*
 * Gives entity drawing tests a painter and a view they can inspect and extend. NullPainter keeps
 * the pen and brush set on it and reports a settable dots-per-mm; ImagePainter forwards mapped
 * images to a real QPainter. subpathsOf turns a QPainterPath back into point chains. FakeView
 * exposes its window, scale, mode flags and container as public fields that a test sets before
 * drawing. FakeView::drawEntity hands its painter on to the entity, so overrides in a painter
 * subclass see the primitives the entity draws.
 */
#pragma once
// Stand-ins for the painter and the view the entities draw through. Every painter call does
// nothing unless a test overrides it; the view maps drawing units 1:1 onto pixels, has no
// visible window until a test gives it one, and draws child entities straight through.

#include <QBrush>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygon>
#include <QRectF>

#include <functional>
#include <vector>

#include "engine/entities/dv_entity.h"
#include "engine/entities/dv_linetypepattern.h"
#include "engine/entities/dv_painter.h"
#include "engine/entities/dv_viewport.h"

class NullPainter : public DV_Painter {
public:
    // Last pen set. The colour-only setPen overloads change just its colour, keeping width and
    // line type.
    DV_Pen pen;
    QBrush br;
    // Returned by getDpmm; a test can change it to vary the scale the entities compute with.
    double dpmm = 1.0;

    void moveTo(int, int) override {}
    void lineTo(int, int) override {}
    void drawPoint(const DV_Vector&) override {}
    void drawCross(const DV_Vector&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawLine(const DV_Vector&, const DV_Vector&) override {}
    void drawArc(const DV_Vector&, double, double, double, bool) override {}
    void drawArc(const DV_Vector&, double, double, double, const DV_Vector&, const DV_Vector&, bool) override {}
    void drawCircle(const DV_Vector&, double) override {}
    void drawEllipse(const DV_Vector&, double, double, double, double, double, bool) override {}
    void drawImg(QImage&, const DV_Vector&, double, const DV_Vector&) override {}
    void drawImageMapped(const QImage&, const QTransform&, const QPointF&, bool) override {}
    void drawText(int, int, int, int, const QString&) override {}
    void drawTextV(int, int, int, int, const QString&) override {}
    void fillRect(const QRectF&, const QBrush&) override {}
    void fillRect(const QRectF&, const DV_Color&) override {}
    void fillRect(int, int, int, int, const DV_Color&) override {}
    void fillTriangle(const DV_Vector&, const DV_Vector&, const DV_Vector&) override {}
    void drawPath(const QPainterPath&) override {}
    DV_Pen getPen() const override { return pen; }
    void setPen(int r, int g, int b) override { pen.setColor(DV_Color(r, g, b)); }
    void setPen(const DV_Color& c) override { pen.setColor(c); }
    void setPen(const DV_Pen& p) override { pen = p; }
    void disablePen() override {}
    const QBrush& brush() const override { return br; }
    void setBrush(const QBrush& b) override { br = b; }
    void setBrush(const DV_Color& c) override { br = QBrush(c); }
    void drawPolygon(const QPolygon&, Qt::FillRule) override {}
    void erase() override {}
    int getWidth() const override { return 0; }
    int getHeight() const override { return 0; }
    double getDpmm() const override { return dpmm; }
    void setClipRect(int, int, int, int) override {}
    void resetClipping() override {}
};

// Draws images onto a real QPainter the way the program's painter does; nothing else.
class ImagePainter : public NullPainter {
public:
    // Holds the QPainter without deleting it, so the QPainter must outlive this painter.
    explicit ImagePainter(QPainter* target) : qp(target) {}
    void drawImageMapped(const QImage& img, const QTransform& toScreen, const QPointF& at,
                         bool smooth) override {
        // save and restore keep the smoothing hint and the combined transform from leaking into
        // later painting on the same QPainter.
        qp->save();
        if (smooth)
            qp->setRenderHint(QPainter::SmoothPixmapTransform, true);
        // true combines toScreen with the painter's current world transform instead of replacing
        // it, so a transform the test set beforehand still applies.
        qp->setWorldTransform(toScreen, true);
        qp->drawImage(at, img);
        qp->restore();
    }

private:
    QPainter* qp;
};

// The chains of pixels of a path made by DV_Painter::drawSubpaths (moveTo starts a chain).
inline std::vector<std::vector<DV_Vector>> subpathsOf(const QPainterPath& path) {
    // A chain starts at each moveTo, or at the first element if the path does not begin with one.
    // Curve elements count as plain points. Example: moveTo(0,0), lineTo(1,0), moveTo(5,5) gives
    // {{(0,0),(1,0)},{(5,5)}}.
    std::vector<std::vector<DV_Vector>> out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo() || out.empty())
            out.emplace_back();
        out.back().emplace_back(e.x, e.y);
    }
    return out;
}

class FakeView : public DV_ViewPort {
public:
    // getViewWindow reports no window until setWindow is called.
    bool hasWindow = false;
    DV_Vector lo{0.0, 0.0};
    DV_Vector hi{0.0, 0.0};
    // Scales distances and is what getFactor returns. Points go through map instead, so a test
    // that changes only one of the two makes them disagree.
    DV_Vector factor{1.0, 1.0, 0.0};
    bool printing = false;
    bool panning = false;
    int drawingMode = 0;
    DV_EntityContainer* container = nullptr;
    bool nodeEdit = false;
    // drawing point to pixel; unset: the same numbers
    std::function<DV_Vector(const DV_Vector&)> map;

    void setWindow(const DV_Vector& l, const DV_Vector& h) {
        hasWindow = true;
        lo = l;
        hi = h;
    }

    // The X and Y forms map a point lying on an axis and keep one coordinate; they match
    // graphToScreen only when map treats x and y separately.
    DV_Vector graphToScreen(const DV_Vector& v) const override { return map ? map(v) : v; }
    double graphToScreenX(double x) const override { return graphToScreen(DV_Vector(x, 0.0)).x; }
    double graphToScreenY(double y) const override { return graphToScreen(DV_Vector(0.0, y)).y; }
    double graphToScreenDX(double d) const override { return d * factor.x; }
    double graphToScreenDY(double d) const override { return d * factor.y; }
    DV_Vector getFactor() const override { return factor; }
    bool getViewWindow(DV_Vector& l, DV_Vector& h) const override {
        if (!hasWindow)
            return false;
        l = lo;
        h = hi;
        return true;
    }
    DV_EntityContainer* getContainer() const override { return container; }
    bool isNodeEditMode() const override { return nodeEdit; }
    bool isPrinting() const override { return printing; }
    bool isPrintPreview() const override { return false; }
    bool isPanning() const override { return panning; }
    int getDrawingMode() const override { return drawingMode; }
    const DV_LineTypePattern* getPattern(int lineType) override {
        return DV_LineTypePattern::forLineType(lineType);
    }
    void drawEntity(DV_Painter* painter, DV_Entity* e) override {
        // A fresh zero offset for each call, so one entity's drawing cannot pass its offset on to
        // the next.
        double offset = 0.0;
        e->draw(painter, this, offset);
    }
    // Drawing without a painter, deletion, redraw and list-change notices have no effect in this
    // view.
    void drawEntity(DV_Entity*) override {}
    void deleteEntity(DV_Entity*) override {}
    void redraw(int) override {}
    void notifyEntityListChanged(bool) override {}
};
