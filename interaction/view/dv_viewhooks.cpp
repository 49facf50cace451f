/*
 * Connects the engine's hook tables to the view and painter classes, so entity, modification and
 * geometry code can reach DV_GraphicView and DV_Painter through stored function objects. install
 * fills every table in one pass, and std::call_once makes later or concurrent calls wait for that
 * pass and then do nothing. Most hooks that take a view or painter check it and fall back to a
 * no-op or a neutral value. Hooks such as the curve and straight-line drawing calls, viewPattern
 * and the image coordinate converters use it unchecked, so those need non-null pointers.
 */
#include "interaction/view/dv_viewhooks.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <cmath>
#include <mutex>
#include <vector>

#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_entity.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_modification.h"
#include "engine/entities/dv_overlay.h"
#include "engine/entities/dv_text.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/geometry/dv_modifyvxq.h"
#include "interaction/view/dv_graphicview.h"
#include "interaction/view/dv_painterqt.h"

namespace {
// The engine hands out const pointers where it only reads; the view's readers are const.
DV_GraphicView* mut(const DV_GraphicView* v) { return const_cast<DV_GraphicView*>(v); }

// Returns the visible drawing area as its lowest and highest corners, taken from the screen
// corners (0, height) and (width, 0). min and max keep lo below hi whatever the axis directions.
// Without a view it returns false and leaves lo and hi untouched.
bool viewWindow(const DV_GraphicView* v, DV_Vector& lo, DV_Vector& hi) {
    if (!v)
        return false;
    const DV_Vector a = v->screenToGraph(0, v->getHeight());
    const DV_Vector b = v->screenToGraph(v->getWidth(), 0);
    lo = DV_Vector(std::min(a.x, b.x), std::min(a.y, b.y));
    hi = DV_Vector(std::max(a.x, b.x), std::max(a.y, b.y));
    return true;
}

// Joins all subpaths into one QPainterPath, whose default odd-even rule turns overlapping subpaths
// into holes. Empty subpaths are skipped, and a one-point subpath only moves the pen. When p is a
// DV_PainterQt, the path is drawn without the offset.
void fillPath(DV_Painter* p, const std::vector<std::vector<DV_Vector>>& subpaths) {
    QPainterPath path;
    for (const auto& sp : subpaths) {
        if (sp.empty())
            continue;
        path.moveTo(sp.front().x, sp.front().y);
        for (std::size_t i = 1; i < sp.size(); ++i)
            path.lineTo(sp[i].x, sp[i].y);
    }
    p->drawPath(path);
}

void installAll() {
    DV_EntityHooks& eh = DV_Entity::hooks();
    eh.viewWindow = viewWindow;
    eh.viewDrawEntity = [](DV_GraphicView* v, DV_Painter* p, DV_Entity* e) {
        if (v)
            v->drawEntity(p, e);
    };
    // A null view yields a null container, and node edit mode reads as off.
    eh.viewContainer = [](const DV_GraphicView* v) { return v ? v->getContainer() : nullptr; };
    eh.viewIsNodeEditMode = [](const DV_GraphicView* v) { return v && v->isNodeEditMode(); };
    // Without a view, points pass through unconverted.
    eh.viewGraphToScreen = [](const DV_GraphicView* v, const DV_Vector& p) {
        return v ? v->graphToScreen(p) : p;
    };
    eh.painterDrawHandle = [](DV_Painter* p, const DV_Vector& px, const QColor& c, int size) {
        if (p)
            p->drawHandle(px, DV_Color(c), size);
    };
    // A null painter yields a default-constructed pen.
    eh.painterGetPen = [](const DV_Painter* p) { return p ? p->getPen() : DV_Pen(); };
    eh.painterSetPen = [](DV_Painter* p, const DV_Pen& pen) {
        if (p)
            p->setPen(pen);
    };

    DV_CurveDrawHooks& ch = DV_Arc::drawHooks();
    ch.drawArc = [](DV_Painter* p, const DV_Vector& c, double r, double a1, double a2, bool rev) {
        p->drawArc(c, r, a1, a2, rev);
    };
    ch.drawCircle = [](DV_Painter* p, const DV_Vector& c, double r) { p->drawCircle(c, r); };
    ch.drawEllipse = [](DV_Painter* p, const DV_Vector& c, double ra, double rb, double angle,
                        double a1, double a2, bool rev) { p->drawEllipse(c, ra, rb, angle, a1, a2, rev); };
    ch.drawLine = [](DV_Painter* p, const DV_Vector& a, const DV_Vector& b) { p->drawLine(a, b); };
    // The neutral fallbacks are 1 pixel per millimetre, a unit factor, not printing, and drawing
    // mode 0.
    ch.pixelsPerMm = [](const DV_Painter* p) { return p ? p->getDpmm() : 1.0; };
    ch.viewFactor = [](const DV_GraphicView* v) { return v ? v->getFactor() : DV_Vector(1.0, 1.0); };
    ch.viewIsPrinting = [](const DV_GraphicView* v) {
        return v && (v->isPrinting() || v->isPrintPreview());
    };
    ch.viewDrawingMode = [](const DV_GraphicView* v) { return v ? v->getDrawingMode() : 0; };
    ch.viewPattern = [](const DV_GraphicView* v, int lineType) {
        // getPattern is not const, hence the cast.
        return mut(v)->getPattern(lineType);
    };

    DV_StraightDrawHooks& sh = DV_Line::drawHooks();
    sh.drawPointMarker = [](DV_Painter* p, const DV_Vector& px) { p->drawCross(px); };
    sh.fillTriangle = [](DV_Painter* p, const DV_Vector& a, const DV_Vector& b, const DV_Vector& c) {
        p->fillTriangle(a, b, c);
    };
    sh.drawPath = fillPath;
    // Converts to screen, adds the painter's offset and rounds with rint, ties going to even: 10.5
    // becomes 10 and 11.5 becomes 12.
    sh.screenPoint = [](const DV_Painter* p, const DV_GraphicView* v, const DV_Vector& pt) {
        DV_Vector s = v ? v->graphToScreen(pt) : pt;
        if (p)
            s += p->getOffset();
        return DV_Vector(std::rint(s.x), std::rint(s.y));
    };

    DV_Text::drawHooks().viewIsPanning = [](const DV_GraphicView* v) { return v && v->isPanning(); };

    DV_OverlayDrawHooks& oh = DV_OverlayBox::drawHooks();
    oh.fillRect = [](DV_Painter* p, const QRectF& r, const QColor& c) {
        // The box's fill keeps its alpha: a brush carries it, a DV_Color would not.
        p->fillRect(r.normalized(), QBrush(c));
    };
    oh.drawRect = [](DV_Painter* p, const DV_Vector& a, const DV_Vector& b) { p->drawRect(a, b); };

    DV_ImageHooks& ih = DV_Image::hooks();
    // Painters that are not a DV_PainterQt give a null QPainter.
    ih.qpainter = [](DV_Painter* p) -> QPainter* { return dynamic_cast<DV_PainterQt*>(p); };
    ih.graphToScreenX = [](const DV_GraphicView* v, double x) { return v->graphToScreenX(x); };
    ih.graphToScreenY = [](const DV_GraphicView* v, double y) { return v->graphToScreenY(y); };
    ih.graphToScreenDX = [](const DV_GraphicView* v, double d) { return v->graphToScreenDX(d); };
    ih.graphToScreenDY = [](const DV_GraphicView* v, double d) { return v->graphToScreenDY(d); };

    // Copies the points into QPointF for DV_Painter::drawPoints; the count is narrowed to int.
    DV_Combine::combineHooks().drawPoints = [](DV_Painter* p, const std::vector<DV_Vector>& px) {
        std::vector<QPointF> pts;
        pts.reserve(px.size());
        for (const DV_Vector& v : px)
            pts.emplace_back(v.x, v.y);
        p->drawPoints(pts.data(), int(pts.size()));
    };

    NQ_SplinePoints::drawHooks().drawPath = [](DV_Painter* p, const QPainterPath& path) {
        p->drawPath(path);
    };

    DV_ModificationViewHooks& mh = DV_Modification::viewHooks();
    // The modification hooks do nothing without a view.
    mh.eraseEntity = [](DV_GraphicView* v, DV_Entity* e) {
        if (v)
            v->deleteEntity(e);
    };
    mh.drawEntity = [](DV_GraphicView* v, DV_Entity* e) {
        if (v)
            v->drawEntity(e);
    };
    mh.redraw = [](DV_GraphicView* v, int flags) {
        if (v)
            v->redraw(flags);
    };
    mh.entityListChanged = [](DV_GraphicView* v) {
        if (v)
            v->notifyEntityListChanged(true);
    };

    DV_ModifyVXQHooks& xh = DV_ModifyVXQ::hooks();
    xh.redraw = [](DV_GraphicView* v, int flags) {
        if (v)
            v->redraw(flags);
    };
    xh.notifyEntityListChanged = [](DV_GraphicView* v, bool added) {
        if (v)
            v->notifyEntityListChanged(added);
    };
}
} // namespace

void DV_ViewHooks::install() {
    // The flag is function-static, so installation happens once per process, whichever caller
    // comes first.
    static std::once_flag once;
    std::call_once(once, installAll);
}
