/*
 * Declares the Qt-backed painter, which inherits both QPainter and DV_Painter, so one object draws
 * on the Qt device and also serves the engine as its painter. The DV_Painter overrides carry the
 * CAD drawing, pen, brush, size and clipping calls. The private state is the cached CAD pen with
 * its validity flag and the pen position shared by moveTo and lineTo.
 */
#pragma once
// The CAD painter on a QPainter: paints on the view's layer images, thumbnails, exported
// images and printers alike.

#include <QPainter>

#include "engine/entities/dv_painter.h"

class QPaintDevice;

class DV_PainterQt : public QPainter, public DV_Painter {
public:
    explicit DV_PainterQt(QPaintDevice* device);
    ~DV_PainterQt() override;

    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void drawPoint(const DV_Vector& p) override;
    void drawCross(const DV_Vector& p) override;
    void drawPoints(const QPointF* points, int count) override;
    void drawLine(const DV_Vector& p1, const DV_Vector& p2) override;
    using DV_Painter::drawRect;
    void drawArc(const DV_Vector& cp, double radius, double a1, double a2,
                 bool reversed) override;
    void drawArc(const DV_Vector& cp, double radius, double a1, double a2, const DV_Vector& p1,
                 const DV_Vector& p2, bool reversed) override;
    void drawCircle(const DV_Vector& cp, double radius) override;
    void drawEllipse(const DV_Vector& cp, double radius1, double radius2, double angle,
                     double angle1, double angle2, bool reversed) override;
    void drawImg(QImage& img, const DV_Vector& pos, double angle,
                 const DV_Vector& factor) override;
    void drawImageMapped(const QImage& img, const QTransform& toScreen, const QPointF& at,
                         bool smooth) override;
    void drawText(int x, int y, int w, int h, const QString& text) override;
    void drawTextV(int x, int y, int w, int h, const QString& text) override;
    void fillRect(const QRectF& rect, const QBrush& brush) override;
    void fillRect(const QRectF& rect, const DV_Color& colour) override;
    void fillRect(int x, int y, int w, int h, const DV_Color& colour) override;
    void fillTriangle(const DV_Vector& p1, const DV_Vector& p2, const DV_Vector& p3) override;
    void drawPath(const QPainterPath& path) override;
    using DV_Painter::drawHandle;
    DV_Pen getPen() const override;
    void setPen(int r, int g, int b) override;
    void setPen(const DV_Color& colour) override;
    void setPen(const DV_Pen& pen) override;
    void disablePen() override;
    const QBrush& brush() const override;
    void setBrush(const QBrush& brush) override;
    void setBrush(const DV_Color& colour) override;
    // Winding fill is the default rule, so overlapping parts of a self-intersecting polygon stay
    // filled.
    void drawPolygon(const QPolygon& a, Qt::FillRule rule = Qt::WindingFill) override;
    void erase() override;
    int getWidth() const override;
    int getHeight() const override;
    double getDpmm() const override;
    void setClipRect(int x, int y, int w, int h) override;
    void resetClipping() override;

    // The same arc as separate line segments (for paint engines that mishandle polylines).
    virtual void drawArcMac(const DV_Vector& cp, double radius, double a1, double a2,
                            bool reversed);

private:
    // The pen setters and the colour brush setter route their colours through this.
    DV_Color modeColour(const DV_Color& c) const;

    // Last CAD pen set; getPen returns it.
    DV_Pen pen;
    // The toolkit pen was built from `pen` and nothing changed it since.
    bool toolkitPenFromCad = false;
    // Pen position left by moveTo and lineTo; lineTo draws from here.
    int lastX = 0;
    int lastY = 0;
};
