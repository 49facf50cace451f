/*
 * Turns drawing requests into toolkit calls in pixel coordinates. Rectangles, handles, pixel
 * chains and single pixels pass straight to the abstract primitives a concrete painter supplies.
 * createArc and createEllipse flatten curves into integer polygons for the caller to draw, adding
 * the painter's offset to every point, so setOffset must come first. Their step follows the radius
 * in pixels, which keeps a curve smooth at any zoom without passing a fixed point count.
 */
#include "engine/entities/dv_painter.h"

#include <QPainterPath>
#include <QPointF>
#include <QPolygon>
#include <QRect>

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"

namespace {
// Upper bound of points for one arc: a radius of millions of pixels (deep zoom) would
// otherwise produce millions of 2-pixel chords, nearly all of them off screen.
constexpr double maxArcSteps = 8192.0;
} // namespace

void DV_Painter::drawRect(const DV_Vector& p1, const DV_Vector& p2) {
    // Corners are rounded by adding 0.5 before truncation, e.g. p1 (10.4, 5) and p2 (20.2, 15)
    // give a rect at (10, 5) of size 10 x 10.
    const QRect r(int(p1.x + 0.5), int(p1.y + 0.5), int(p2.x - p1.x + 0.5), int(p2.y - p1.y + 0.5));
    drawPolygon(QPolygon(r), Qt::WindingFill);
}

void DV_Painter::drawHandle(const DV_Vector& p, const DV_Color& c, int size) {
    // The default -1 lands here, giving a 4 x 4 pixel square centred on p.
    if (size < 0)
        size = 2;
    fillRect(int(p.x - size), int(p.y - size), 2 * size, 2 * size, c);
}

void DV_Painter::drawSubpaths(const std::vector<std::vector<DV_Vector>>& subpaths) {
    QPainterPath path;
    for (const auto& sp : subpaths) {
        if (sp.empty())
            continue;
        // Each sub-path opens with moveTo, so separate chains are never joined by a stray segment.
        path.moveTo(sp.front().x, sp.front().y);
        for (std::size_t i = 1; i < sp.size(); ++i)
            path.lineTo(sp[i].x, sp[i].y);
    }
    drawPath(path);
}

void DV_Painter::drawPixelPoints(const std::vector<DV_Vector>& pixels) {
    std::vector<QPointF> pts;
    pts.reserve(pixels.size());
    for (const DV_Vector& v : pixels)
        pts.emplace_back(v.x, v.y);
    drawPoints(pts.data(), int(pts.size()));
}

void DV_Painter::createArc(QPolygon& pa, const DV_Vector& cp, double radius, double a1,
                           double a2, bool reversed) const {
    if (radius < 1e-6 || !std::isfinite(radius)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_Painter::createArc: invalid radius: %f",
                                    radius);
        return;
    }
    // Chords of about 2 pixels: radius 100 gives 0.02 rad; small radii are held to 0.5 rad.
    double step = std::min(0.5, std::fabs(2.0 / radius));
    // Angles are unwrapped so the sweep runs from a1 towards a2 in the drawing direction; equal
    // angles become a full turn.
    if (reversed) {
        if (a1 <= a2 + 1e-10)
            a1 += DV_Math::TwoPi;
        step = -step;
    } else if (a2 <= a1 + 1e-10) {
        a2 += DV_Math::TwoPi;
    }
    const double sweep = std::fabs(a2 - a1);
    // Caps the count at maxArcSteps, e.g. radius 1e6 over a full turn raises the step from 2e-6 to
    // about 7.7e-4 rad.
    if (std::fabs(step) < sweep / maxArcSteps)
        step = step < 0 ? -sweep / maxArcSteps : sweep / maxArcSteps;

    const double ox = offset.x;
    const double oy = offset.y;
    auto at = [&](double a) {
        // Y is subtracted because screen y grows downward, so positive angles turn
        // counter-clockwise on screen.
        return QPoint(int(std::lrint(cp.x + std::cos(a) * radius + ox)),
                      int(std::lrint(cp.y - std::sin(a) * radius + oy)));
    };
    pa.clear();
    // Angles by index rather than by repeated addition: no drift over thousands of steps.
    for (long i = 0;; ++i) {
        const double a = a1 + i * step;
        // The negated test also ends the loop on a not-a-number angle.
        if (!(std::fabs(a - a1) < sweep))
            break;
        pa << at(a);
    }
    const QPoint last = at(a2);
    // The exact end goes in unless the last step already rounded to it.
    if (!pa.isEmpty() && pa.last() != last)
        pa << last;
}

void DV_Painter::createEllipse(QPolygon& pa, const DV_Vector& cp, double radius1,
                               double radius2, double angle, double angle1, double angle2,
                               bool reversed) const {
    // A zero or not-a-number difference means a full ellipse.
    double length = DV_Math::getAngleDifference(angle1, angle2, reversed);
    double range;
    if (length <= 1e-8 || !std::isfinite(length)) {
        length = DV_Math::TwoPi;
        range = DV_Math::TwoPi;
    } else {
        range = reversed ? -length : length;
    }
    const double end = angle1 + range;
    // Rotating by -angle pairs with the negated y below to turn drawing coordinates into screen
    // ones.
    const double rx = std::cos(-angle);
    const double ry = std::sin(-angle);
    const double a = radius1;
    const double b = radius2;
    const double ox = offset.x;
    const double oy = offset.y;
    auto at = [&](double t) {
        const double vx = a * std::cos(t);
        const double vy = -b * std::sin(t);
        return QPoint(int(std::lrint(vx * rx - vy * ry + cp.x + ox)),
                      int(std::lrint(vx * ry + vy * rx + cp.y + oy)));
    };
    // No step falls below 1/2048 of the range, which bounds the point count.
    const double minStep = std::fabs(range) / 2048.0;
    pa.clear();
    double t = angle1;
    do {
        // For a circle a = b = r, s is r squared and the step is 1/r, about one pixel of curve;
        // the floor keeps zero radii from dividing by zero.
        double s = std::pow(b * std::cos(t), 2) + std::pow(a * std::sin(t), 2);
        s = std::max(s, 1.5e-15);
        double step = a * b / (s * std::sqrt(s));
        if (!(step >= minStep)) // also catches a not-a-number step
            step = minStep;
        step = std::min(step, DV_Math::Pi / 4);
        if (reversed)
            step = -step;
        pa << at(t);
        t += step;
    } while (std::fabs(t - angle1) < length);
    // The do loop gives at least one point, and the exact end is always added.
    pa << at(end);
}
