#pragma once
// Drawing interface of the CAD core: views, entities and previews draw through it in pixel
// coordinates with CAD pens. Curves are turned into polylines here, with steps chosen by
// the radius in pixels, so the toolkit never sees an arc.

#include <QBrush>
#include <QPolygon>
#include <QString>

#include <vector>

#include "engine/base/dv_color.h"
#include "engine/base/dv_pen.h"
#include "engine/base/dv_vector.h"

class QImage;
class QPainterPath;
class QPointF;
class QRectF;
class QTransform;

class DV_Painter {
public:
    // Drawing modes: coarser arcs with end points; everything black; everything white.
    enum DrawingMode { ModeCoarseArcs = 2, ModeBlack = 3, ModeWhite = 4 };

    DV_Painter() = default;
    virtual ~DV_Painter() = default;

    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0;
    virtual void drawPoint(const DV_Vector& p) = 0;
    virtual void drawCross(const DV_Vector& p) = 0;
    virtual void drawPoints(const QPointF* points, int count) = 0;
    virtual void drawLine(const DV_Vector& p1, const DV_Vector& p2) = 0;
    virtual void drawRect(const DV_Vector& p1, const DV_Vector& p2);
    virtual void drawArc(const DV_Vector& cp, double radius, double a1, double a2,
                         bool reversed) = 0;
    virtual void drawArc(const DV_Vector& cp, double radius, double a1, double a2,
                         const DV_Vector& p1, const DV_Vector& p2, bool reversed) = 0;
    virtual void drawCircle(const DV_Vector& cp, double radius) = 0;
    virtual void drawEllipse(const DV_Vector& cp, double radius1, double radius2, double angle,
                             double angle1, double angle2, bool reversed) = 0;
    virtual void drawImg(QImage& img, const DV_Vector& pos, double angle,
                         const DV_Vector& factor) = 0;
    // The image with its pixel (0, 0) at `at`, carried onto the device by `toScreen`;
    // smooth asks for filtered scaling.
    virtual void drawImageMapped(const QImage& img, const QTransform& toScreen, const QPointF& at,
                                 bool smooth) = 0;
    virtual void drawText(int x, int y, int w, int h, const QString& text) = 0;
    virtual void drawTextV(int x, int y, int w, int h, const QString& text) = 0;
    virtual void fillRect(const QRectF& rect, const QBrush& brush) = 0;
    virtual void fillRect(const QRectF& rect, const DV_Color& colour) = 0;
    virtual void fillRect(int x, int y, int w, int h, const DV_Color& colour) = 0;
    virtual void fillTriangle(const DV_Vector& p1, const DV_Vector& p2, const DV_Vector& p3) = 0;
    virtual void drawPath(const QPainterPath& path) = 0;
    virtual void drawHandle(const DV_Vector& p, const DV_Color& c, int size = -1);
    virtual DV_Pen getPen() const = 0;
    virtual void setPen(int r, int g, int b) = 0;
    virtual void setPen(const DV_Color& colour) = 0;
    virtual void setPen(const DV_Pen& pen) = 0;
    virtual void disablePen() = 0;
    virtual const QBrush& brush() const = 0;
    virtual void setBrush(const QBrush& brush) = 0;
    virtual void setBrush(const DV_Color& colour) = 0;
    virtual void drawPolygon(const QPolygon& a, Qt::FillRule rule = Qt::WindingFill) = 0;
    virtual void erase() = 0;
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    virtual double getDpmm() const = 0;
    virtual void setOffset(const DV_Vector& o) { offset = o; }
    virtual void setClipRect(int x, int y, int w, int h) = 0;
    virtual void resetClipping() = 0;

    // One path made of the sub-paths (each a chain of pixels), drawn at once.
    void drawSubpaths(const std::vector<std::vector<DV_Vector>>& subpaths);
    // A batch of single pixels with the current pen.
    void drawPixelPoints(const std::vector<DV_Vector>& pixels);

    // Points of an arc in pixels (offset added, whole pixels); chords about 2 pixels long.
    void createArc(QPolygon& pa, const DV_Vector& cp, double radius, double a1, double a2,
                   bool reversed) const;
    // Points of an elliptic arc in pixels; one step follows about one pixel of curve.
    void createEllipse(QPolygon& pa, const DV_Vector& cp, double radius1, double radius2,
                       double angle, double angle1, double angle2, bool reversed) const;

    void setDrawingMode(int m) { drawingMode = m; }
    int getDrawingMode() const { return drawingMode; }
    void setDrawSelectedOnly(bool on) { drawSelectedOnly = on; }
    bool shouldDrawSelectedOnly() const { return drawSelectedOnly; }
    const DV_Vector& getOffset() const { return offset; }

protected:
    int drawingMode = 0;
    DV_Vector offset{0.0, 0.0, 0.0, true};
    bool drawSelectedOnly = false;
};
