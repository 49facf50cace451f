/*
 * Implements the engine's painter interface by being a QPainter on the target device and turning
 * each CAD drawing call into QPainter calls. Most methods that take DV_Vector points add the base
 * painter's offset and round to whole pixels through rnd. drawCircle, drawImg, drawPath, lineTo,
 * drawPoints and the integer fillRect use their coordinates as given. Colours pass through
 * modeColour, so the black and white drawing modes force a single colour. The last CAD pen is
 * cached with a flag, so setting an equal pen again skips rebuilding the Qt pen; lineTo continues
 * from the point that moveTo or the previous lineTo left in lastX and lastY.
 */
#include "interaction/view/dv_painterqt.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPolygon>
#include <QTransform>

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"

namespace {
// Rounds to the nearest integer with std::lrint, so under the default rounding mode halves go to
// the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int rnd(double v) { return int(std::lrint(v)); }

// Maps a line type number to one of Qt's dash styles by fixed ranges. DV2::NoPen is tested first,
// and 18 to 25 share the dash-dot style of 10 to 13. Any number outside all ranges, negative ones
// included, gives a solid line.
Qt::PenStyle styleOf(int lineType) {
    if (lineType == DV2::NoPen)
        return Qt::NoPen;
    if (lineType >= 2 && lineType <= 5)
        return Qt::DotLine;
    if (lineType >= 6 && lineType <= 9)
        return Qt::DashLine;
    if (lineType >= 10 && lineType <= 13)
        return Qt::DashDotLine;
    if (lineType >= 14 && lineType <= 17)
        return Qt::DashDotDotLine;
    if (lineType >= 18 && lineType <= 25)
        return Qt::DashDotLine;
    return Qt::SolidLine;
}
} // namespace

// The QPainter base begins painting on the device at construction.
DV_PainterQt::DV_PainterQt(QPaintDevice* device) : QPainter(device) {}

DV_PainterQt::~DV_PainterQt() = default;

// Black and white modes replace every colour with black or white; every other mode returns the
// colour unchanged.
DV_Color DV_PainterQt::modeColour(const DV_Color& c) const {
    if (drawingMode == ModeBlack)
        return DV_Color(0, 0, 0);
    if (drawingMode == ModeWhite)
        return DV_Color(255, 255, 255);
    return c;
}

void DV_PainterQt::moveTo(int x, int y) {
    lastX = x;
    lastY = y;
}

// Strokes from the stored pen position to (x, y) as a one-segment path without adding the offset,
// then makes (x, y) the start of the next lineTo. Before any moveTo, that start is (0, 0).
void DV_PainterQt::lineTo(int x, int y) {
    QPainterPath path;
    path.moveTo(lastX, lastY);
    path.lineTo(x, y);
    QPainter::drawPath(path);
    lastX = x;
    lastY = y;
}

void DV_PainterQt::drawPoint(const DV_Vector& p) {
    QPainter::drawPoint(rnd(p.x + offset.x), rnd(p.y + offset.y));
}

// Draws an X whose arms reach 2 pixels each way from the offset point. For p = (10, 10) and no
// offset, the lines run from (8, 12) to (12, 8) and from (12, 12) to (8, 8).
void DV_PainterQt::drawCross(const DV_Vector& p) {
    const double x = p.x + offset.x;
    const double y = p.y + offset.y;
    QPainter::drawLine(rnd(x - 2), rnd(y + 2), rnd(x + 2), rnd(y - 2));
    QPainter::drawLine(rnd(x + 2), rnd(y + 2), rnd(x - 2), rnd(y - 2));
}

// Skips a null array or a count of zero or less; the points are drawn without the offset.
void DV_PainterQt::drawPoints(const QPointF* points, int count) {
    if (points && count > 0)
        QPainter::drawPoints(points, count);
}

void DV_PainterQt::drawLine(const DV_Vector& p1, const DV_Vector& p2) {
    QPainter::drawLine(rnd(p1.x + offset.x), rnd(p1.y + offset.y), rnd(p2.x + offset.x),
                       rnd(p2.y + offset.y));
}

void DV_PainterQt::drawArc(const DV_Vector& cp, double radius, double a1, double a2,
                           bool reversed) {
    // Radii of half a pixel or less collapse to a single point at the centre.
    if (radius <= 0.5) {
        drawPoint(cp);
        return;
    }
    // The polygon comes from the base painter's createArc.
    QPolygon pa;
    createArc(pa, cp, radius, a1, a2, reversed);
    QPainter::drawPolyline(pa);
}

void DV_PainterQt::drawArc(const DV_Vector& cp, double radius, double a1, double a2,
                           const DV_Vector& p1, const DV_Vector& p2, bool reversed) {
    if (radius <= 0.5) {
        drawPoint(cp);
        return;
    }
    // k is roughly the pixel length of each chord, since sin(step) = k / radius. For radius 60 and
    // k = 6 the step is asin(0.1) ≈ 0.1 rad, about 63 segments per turn. Radii below k take a step
    // of 1 rad. The smallest step is 0.05 rad, so radius 1000 gets about 126 segments per turn
    // instead of about 1000.
    const double k = drawingMode == ModeCoarseArcs ? 20.0 : 6.0;
    double step = std::fabs(k / radius) <= 1.0 ? std::asin(k / radius) : 1.0;
    step = std::max(step, 0.05);
    const double ox = offset.x;
    const double oy = offset.y;
    // Screen y grows downward, so the sine is subtracted to keep angles counterclockwise as in the
    // drawing.
    auto at = [&](double a) {
        return QPoint(rnd(cp.x + std::cos(a) * radius + ox), rnd(cp.y - std::sin(a) * radius + oy));
    };
    QPolygon pa;
    // The exact endpoints p1 and p2 bracket the sampled points, so the polyline ends exactly on
    // them even when the step does not divide the sweep.
    pa << QPoint(rnd(p1.x + ox), rnd(p1.y + oy));
    if (!reversed) {
        // Forward arcs need a2 above a1. With a1 = 3 and a2 = 1 the sweep runs from 3 to 1 + 2π ≈
        // 7.28, and equal angles give a full circle.
        if (a1 > a2 - DV_Tolerance::Length)
            a2 += DV_Math::TwoPi;
        for (double a = a1 + step; a <= a2; a += step)
            pa << at(a);
    } else {
        // Reversed arcs run with decreasing angle, so a2 is moved a full turn below a1 in the same
        // way.
        if (a1 < a2 + DV_Tolerance::Length)
            a2 -= DV_Math::TwoPi;
        for (double a = a1 - step; a >= a2; a -= step)
            pa << at(a);
    }
    pa << QPoint(rnd(p2.x + ox), rnd(p2.y + oy));
    QPainter::drawPolyline(pa);
}

// Samples the arc like drawArc, but with a chord of about 2 pixels, and draws each piece with
// drawLine, which adds the offset and rounds both ends. Radius 100 gives asin(0.02) = 0.02 rad,
// which the floor raises to 0.05. The loops stop short of a2, so a final piece to at(a2) closes
// the arc.
void DV_PainterQt::drawArcMac(const DV_Vector& cp, double radius, double a1, double a2,
                              bool reversed) {
    DV_DEBUG::instance()->printDebug("DV_PainterQt::drawArcMac");
    if (radius <= 0.5) {
        drawPoint(cp);
        return;
    }
    double step = 2.0 / radius <= 1.0 ? std::asin(2.0 / radius) : 1.0;
    step = std::max(step, 0.05);
    auto at = [&](double a) {
        return DV_Vector(cp.x + std::cos(a) * radius, cp.y - std::sin(a) * radius);
    };
    DV_Vector prev = at(a1);
    if (reversed) {
        if (a1 < a2 + DV_Tolerance::Length)
            a2 -= DV_Math::TwoPi;
        for (double a = a1 - step; a > a2; a -= step) {
            const DV_Vector p = at(a);
            drawLine(prev, p);
            prev = p;
        }
    } else {
        if (a1 > a2 - DV_Tolerance::Length)
            a2 += DV_Math::TwoPi;
        for (double a = a1 + step; a < a2; a += step) {
            const DV_Vector p = at(a);
            drawLine(prev, p);
            prev = p;
        }
    }
    drawLine(prev, at(a2));
}

// Drawn as a true Qt ellipse at unrounded coordinates, without the offset.
void DV_PainterQt::drawCircle(const DV_Vector& cp, double radius) {
    QPainter::drawEllipse(QPointF(cp.x, cp.y), radius, radius);
}

void DV_PainterQt::drawEllipse(const DV_Vector& cp, double radius1, double radius2,
                               double angle, double angle1, double angle2, bool reversed) {
    // The polygon comes from the base painter's createEllipse.
    QPolygon pa;
    createEllipse(pa, cp, radius1, radius2, angle, angle1, angle2, reversed);
    QPainter::drawPolyline(pa);
}

void DV_PainterQt::drawImg(QImage& img, const DV_Vector& pos, double angle,
                           const DV_Vector& factor) {
    // save and restore keep the smoothing hint and the replaced world transform from reaching
    // later drawing.
    save();
    setRenderHint(QPainter::SmoothPixmapTransform);
    QTransform wm;
    wm.translate(pos.x, pos.y);
    // On a y-down screen Qt's rotation turns clockwise, so the angle is negated to turn the image
    // counterclockwise.
    wm.rotate(-DV_Math::rad2deg(angle));
    wm.scale(factor.x, factor.y);
    // Setting the world transform without combining discards any transform already set on the
    // painter.
    setWorldTransform(wm);
    // Drawing at (0, -height) puts the image's bottom-left corner on pos.
    QPainter::drawImage(QPoint(0, -img.height()), img);
    restore();
}

void DV_PainterQt::drawImageMapped(const QImage& img, const QTransform& toScreen, const QPointF& at,
                                   bool smooth) {
    save();
    if (smooth)
        setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Passing true combines toScreen with the current world transform instead of replacing it.
    // Without smooth, the current hint stays as it is.
    setWorldTransform(toScreen, true);
    QPainter::drawImage(at, img);
    restore();
}

void DV_PainterQt::drawText(int x, int y, int w, int h, const QString& text) {
    // The text is right-aligned and vertically centred in the w by h box.
    QPainter::drawText(x, y, w, h, Qt::AlignRight | Qt::AlignVCenter, text);
}

void DV_PainterQt::drawTextV(int x, int y, int w, int h, const QString& text) {
    save();
    QTransform wm = worldTransform();
    // After rotate(-90), a box point (x, y) lands at (y, -x) before the earlier transform applies.
    // The text therefore runs up the screen, and callers give the box in that rotated frame.
    wm.rotate(-90.0);
    setWorldTransform(wm);
    QPainter::drawText(x, y, w, h, Qt::AlignRight | Qt::AlignVCenter, text);
    restore();
}

void DV_PainterQt::fillRect(const QRectF& rect, const QBrush& brush) {
    // Each edge is rounded separately, so the width follows from the rounded edges. Left 0.4 and
    // right 10.6 give x0 = 0, x1 = 11 and width 11, not the rounded width 10.
    const int x0 = rnd(rect.left() + offset.x);
    const int y0 = rnd(rect.top() + offset.y);
    const int x1 = rnd(rect.right() + offset.x);
    const int y1 = rnd(rect.bottom() + offset.y);
    QPainter::fillRect(x0, y0, x1 - x0, y1 - y0, brush);
}

void DV_PainterQt::fillRect(const QRectF& rect, const DV_Color& colour) {
    fillRect(rect, QBrush(colour));
}

void DV_PainterQt::fillRect(int x, int y, int w, int h, const DV_Color& colour) {
    // Callers pass negative sizes for rectangles that grow up or left.
    if (w < 0) {
        // For example, x = 10 with w = -4 becomes x = 6 and w = 4, covering the same pixels.
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    QPainter::fillRect(x, y, w, h, QColor(colour));
}

void DV_PainterQt::fillTriangle(const DV_Vector& p1, const DV_Vector& p2, const DV_Vector& p3) {
    QPolygon arr;
    arr << QPoint(rnd(p1.x + offset.x), rnd(p1.y + offset.y))
        << QPoint(rnd(p2.x + offset.x), rnd(p2.y + offset.y))
        << QPoint(rnd(p3.x + offset.x), rnd(p3.y + offset.y));
    // The brush is swapped for the pen colour only for this polygon and restored afterwards; the
    // current pen also strokes the outline.
    const QBrush saved = QPainter::brush();
    QPainter::setBrush(QPainter::pen().color());
    QPainter::drawPolygon(arr, Qt::WindingFill);
    QPainter::setBrush(saved);
}

void DV_PainterQt::drawPath(const QPainterPath& path) { QPainter::drawPath(path); }

// Returns the cached CAD pen, which setPen(DV_Color) and disablePen also update, rather than
// reading the Qt pen.
DV_Pen DV_PainterQt::getPen() const { return pen; }

void DV_PainterQt::setPen(int r, int g, int b) { setPen(modeColour(DV_Color(r, g, b))); }

// Only the cached pen's colour changes, and the flag is cleared because the Qt pen is now a plain
// solid pen of that colour that no longer matches the cached width and line type. The next
// setPen(DV_Pen) therefore rebuilds the Qt pen even for an equal pen.
void DV_PainterQt::setPen(const DV_Color& colour) {
    const DV_Color c = modeColour(colour);
    pen.setColor(c);
    toolkitPenFromCad = false;
    QPainter::setPen(QColor(c.red(), c.green(), c.blue(), c.alpha()));
}

void DV_PainterQt::setPen(const DV_Pen& p) {
    DV_Pen next = p;
    // Mode colours are applied before the comparison, so in black or white mode a pen that differs
    // only in colour still matches the cached one.
    if (drawingMode == ModeBlack || drawingMode == ModeWhite)
        next.setColor(modeColour(p.getColor()));
    // Every entity sets its pen; most set the one already in use. Building the toolkit
    // pen again for each of a million lines is most of the cost of a redraw.
    if (toolkitPenFromCad && next == pen)
        return;
    pen = next;
    toolkitPenFromCad = true;
    const QColor c = pen.getColor();
    // The width is the screen width rounded by rnd: 1.5 gives 2, and 0.4 gives 0, which Qt draws
    // as a cosmetic one-pixel line.
    QPen qp(QBrush(c), rnd(pen.getScreenWidth()), styleOf(pen.getLineType()), Qt::RoundCap,
            Qt::RoundJoin);
    QPainter::setPen(qp);
}

void DV_PainterQt::disablePen() {
    // The cached pen becomes an invalid-flagged, solid, zero-width black pen, and the flag is
    // cleared so the next setPen(DV_Pen) always builds a Qt pen.
    pen = DV_Pen(DV2::FlagInvalidPen);
    pen.setLineType(DV2::SolidLine);
    pen.setWidth(DV2::Width000);
    pen.setScreenWidth(0.0);
    pen.setColor(DV_Color(0, 0, 0));
    toolkitPenFromCad = false;
    QPainter::setPen(Qt::NoPen);
}

const QBrush& DV_PainterQt::brush() const { return QPainter::brush(); }

void DV_PainterQt::setBrush(const QBrush& b) { QPainter::setBrush(b); }

void DV_PainterQt::setBrush(const DV_Color& colour) {
    QPainter::setBrush(QBrush(modeColour(colour), Qt::SolidPattern));
}

void DV_PainterQt::drawPolygon(const QPolygon& a, Qt::FillRule rule) {
    QPainter::drawPolygon(a, rule);
}

// Clears the whole device area with the painter's background brush; without a device the size is 0
// by 0.
void DV_PainterQt::erase() { eraseRect(0, 0, getWidth(), getHeight()); }

int DV_PainterQt::getWidth() const { return device() ? device()->width() : 0; }

int DV_PainterQt::getHeight() const { return device() ? device()->height() : 0; }

// Pixels per millimetre across the device width. A device reporting 0 mm is taken as 400 mm wide,
// so 1920 pixels give 4.8, while 1920 pixels over 508 mm give about 3.78.
double DV_PainterQt::getDpmm() const {
    if (!device())
        return 0.0;
    const int mm = device()->widthMM();
    return double(device()->width()) / (mm == 0 ? 400.0 : double(mm));
}

// Qt::ReplaceClip discards any earlier clip region, and clipping is then switched on explicitly.
void DV_PainterQt::setClipRect(int x, int y, int w, int h) {
    QPainter::setClipRect(x, y, w, h, Qt::ReplaceClip);
    setClipping(true);
}

void DV_PainterQt::resetClipping() { setClipping(false); }
