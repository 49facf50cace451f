#pragma once
// One ruler strip along the top or left edge of a drawing view: ticks on the grid's cell size
// (subdivided when the cells are large on screen), labels in drawing units. It renders into a
// pixmap of its own; the view copies that into its overlay layer.

#include <QPixmap>
#include <QRect>
#include <QString>

#include <memory>

class DV_GraphicView;

class PW_ViewRuler {
public:
    enum Orientation { Horizontal = 0, Vertical = 1 };

    PW_ViewRuler(DV_GraphicView* view, int orientation);
    ~PW_ViewRuler();
    PW_ViewRuler(const PW_ViewRuler&) = delete;
    PW_ViewRuler& operator=(const PW_ViewRuler&) = delete;

    // The drawing area's size and the horizontal scroll bar's height; the pixmap is made again
    // only when the strip's rectangle changes.
    void fitToView(int width, int height, int thickness);
    // Redraws the strip; draws nothing (and keeps the last content) without a grid cell, with
    // more than 1000 ticks or without a pixmap.
    void update(double scale);

    const QRect& rect() const { return rectangle; }
    const QPixmap* pixmap() const { return strip.get(); }
    int orientation() const { return orient; }

    // Eight decimals, trailing zeros and point removed, never "-0".
    static QString formatLabel(double value);
    // Ticks per label for a label width and a tick step in pixels.
    static int labelInterval(int labelWidth, int stepPx);
    // The tick step in drawing units for a grid cell s that shows cellPx pixels.
    static double tickStep(double s, double cellPx);

private:
    DV_GraphicView* view;
    double thickness = 0.0;
    double length = 0.0;
    QRect rectangle;
    std::unique_ptr<QPixmap> strip;
    int orient;
};
