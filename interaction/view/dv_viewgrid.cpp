/*
 * Computes the grid a view shows and snaps points to it. update reads the grid settings from the
 * graphic's variables when the view has a graphic, and from the settings store otherwise. It grows
 * the spacing by factors of ten until a cell spans at least the minimum pixel spacing. It then
 * fills either an orthogonal or an isometric lattice over the visible area, plus the meta line
 * positions, after clearing the previous points and meta lines. snapGrid relies on baseGrid and
 * cellVector, which the create functions set before their point-count limit, so snapping still
 * works when a lattice is too large to fill.
 */
#include "interaction/view/dv_viewgrid.h"

#include <cmath>

#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_graphic.h"
#include "interaction/view/dv_graphicview.h"

namespace {
// Smallest usable spacing; anything at or below it counts as no spacing.
constexpr double tiny = DV_Tolerance::Turn;
// √3, the width-to-height ratio of an isometric cell.
constexpr double sqrt3 = 1.7320508075688772;
} // namespace

DV_ViewGrid::DV_ViewGrid(DV_GraphicView* v) : view(v) {}

void DV_ViewGrid::update() {
    if (!view)
        return;
    DV_SettingsStore* st = DV_SettingsStore::instance();
    st->beginGroup("/Appearance");
    const bool scaleGrid = st->readNumEntry("/ScaleGrid", 1) != 0;
    const int minSpacing = st->readNumEntry("/MinGridSpacing", 10);
    // -1 marks a missing spacing, which becomes tiny below.
    double sx = -1.0;
    double sy = -1.0;
    if (const DV_Graphic* g = view->getGraphic()) {
        isometric = g->getVariableInt("$SNAPSTYLE", 0) != 0;
        crosshairType = g->getCrosshairType();
        const DV_Vector unit = g->getVariableVector("$GRIDUNIT", DV_Vector(-1.0, -1.0));
        sx = unit.x;
        sy = unit.y;
    } else {
        isometric = st->readNumEntry("/IsometricGrid", 0) != 0;
        crosshairType = st->readNumEntry("/CrosshairType", 0);
        sx = st->readEntry("/GridSpacingX", "-1").toDouble();
        sy = st->readEntry("/GridSpacingY", "-1").toDouble();
    }
    st->endGroup();

    points.clear();
    metaX.clear();
    metaY.clear();

    // A spacing that is not a number counts as missing.
    double x = sx > 0.0 ? sx : tiny;
    double y = sy > 0.0 ? sy : tiny;
    // Factor 0 or a non-number factor would never reach minSpacing: bound the loop.
    for (int i = 0; (scaleGrid || !(sx > tiny)) && view->graphToScreenDX(x) < minSpacing && i < 400; ++i)
        x *= 10.0;
    for (int i = 0; (scaleGrid || !(sy > tiny)) && view->graphToScreenDY(y) < minSpacing && i < 400; ++i)
        y *= 10.0;

    // The meta grid width is minSpacing pixels converted to drawing units. metaSpacing keeps the
    // pixel count, and spacing keeps only the x spacing.
    metaGridWidth = DV_Vector(view->screenToGraphDX(minSpacing), view->screenToGraphDY(minSpacing), 0.0, true);
    spacing = x;
    metaSpacing = minSpacing;

    // Spacings that are non-finite, or that span 2 pixels or less, leave the grid empty, although
    // spacing and the meta values above are already updated.
    if (!(x > tiny) || !(y > tiny) || !std::isfinite(x) || !std::isfinite(y) ||
        !(view->graphToScreenDX(x) > 2.0) || !(view->graphToScreenDY(y) > 2.0))
        return;

    const int w = view->getWidth();
    const int h = view->getHeight();
    Area a;
    // The area is cut to whole multiples of the spacing and widened by one cell on each side. With
    // x = 10 and a left edge at -23, trunc(-2.3) = -2 gives -20 - 10 = -30; a right edge at 47
    // gives 40 + 10 = 50. The bottom comes from the screen's lowest row h and the top from row 0.
    a.left = std::trunc(view->screenToGraphX(0) / x) * x - x;
    a.right = std::trunc(view->screenToGraphX(w) / x) * x + x;
    a.bottom = std::trunc(view->screenToGraphY(h) / y) * y - y;
    a.top = std::trunc(view->screenToGraphY(0) / y) * y + y;
    if (isometric)
        createIsometricGrid(a, DV_Vector(x, y));
    else
        createOrthogonalGrid(a, DV_Vector(x, y));
}

void DV_ViewGrid::createOrthogonalGrid(const Area& a, const DV_Vector& sp) {
    const double x = sp.x;
    const double y = sp.y;
    cellVector = DV_Vector(std::fabs(x), std::fabs(y), 0.0, true);
    // Counts include both ends: -30 to 50 in steps of 10 is rint(8) + 1 = 9 columns.
    const double nxd = std::rint((a.right - a.left) / x) + 1;
    const double nyd = std::rint((a.top - a.bottom) / y) + 1;
    baseGrid = DV_Vector(a.left, a.bottom, 0.0, true);
    // Counted in doubles: a huge view must not overflow the product.
    if (!(nxd * nyd > 0) || nxd * nyd > double(maxPoints))
        return;
    const long nx = long(nxd);
    const long ny = long(nyd);
    points.reserve(std::size_t(nx * ny));
    // Points are stored row by row, starting from the bottom-left corner.
    double py = a.bottom;
    for (long j = 0; j < ny; ++j) {
        double px = a.left;
        for (long i = 0; i < nx; ++i) {
            points.emplace_back(px, py, 0.0, true);
            px += x;
        }
        py += y;
    }

    const double mx = metaGridWidth.x;
    const double my = metaGridWidth.y;
    // Meta lines need positive widths of more than 2 pixels; otherwise the meta lists stay empty.
    if (!(mx > tiny && my > tiny) || !(view->graphToScreenDX(mx) > 2.0) ||
        !(view->graphToScreenDY(my) > 2.0))
        return;
    const int w = view->getWidth();
    const int h = view->getHeight();
    // The meta range starts one cell left of the truncated edge, and the count adds one cell past
    // the right. With mx = 5 and edges at -23 and 47, mLeft = -25, mRight = 45, and rint(75 / 5) +
    // 1 = 16 lines run from -25 to 50.
    const double mLeft = std::trunc(view->screenToGraphX(0) / mx) * mx - mx;
    const double mRight = std::trunc(view->screenToGraphX(w) / mx) * mx;
    const long nmx = std::lrint((mx + mRight - mLeft) / mx) + 1;
    const double mBottom = std::trunc(view->screenToGraphY(h) / my) * my - my;
    const double mTop = std::trunc(view->screenToGraphY(0) / my) * my;
    const long nmy = std::lrint((my + mTop - mBottom) / my) + 1;
    if (nmx > 0 && nmy > 0 && std::size_t(nmx) < maxPoints && std::size_t(nmy) < maxPoints) {
        for (long i = 0; i < nmx; ++i)
            metaX.push_back(mLeft + i * mx);
        for (long j = 0; j < nmy; ++j)
            metaY.push_back(mBottom + j * my);
    }
}

void DV_ViewGrid::createIsometricGrid(const Area& a, const DV_Vector& sp) {
    const double dy = sp.y;
    // The isometric cell is √3 times its height wide and ignores the x spacing: dy = 10 gives dx ≈
    // 17.32.
    const double dx = sp.y * sqrt3;
    cellVector = DV_Vector(std::fabs(dx), std::fabs(dy), 0.0, true);
    const double nyd = std::rint((a.top - a.bottom) / dy) + 1;
    const double nxd = std::rint((a.right - a.left) / dx) + 1;
    // remainder(-left, dx) + left is the multiple of dx nearest the left edge, which anchors the
    // lattice on the origin. Left -30 with dx 17.32 gives -34.64.
    baseGrid = DV_Vector(std::remainder(-a.left, dx) + a.left,
                         std::remainder(-a.bottom, std::fabs(dy)) + a.bottom, 0.0, true);
    if (!(2 * nxd * nyd > 0) || 2 * nxd * nyd > double(maxPoints))
        return;
    const long nx = long(nxd);
    const long ny = long(nyd);
    points.reserve(std::size_t(2 * nx * ny));
    const DV_Vector half(dx / 2, dy / 2, 0.0, true);
    for (long j = 0; j < ny; ++j) {
        DV_Vector p(baseGrid.x, baseGrid.y + j * dy, 0.0, true);
        for (long i = 0; i < nx; ++i) {
            // Each cell contributes its corner and its centre, which gives the staggered lattice
            // and the doubled count checked above.
            points.push_back(p);
            points.push_back(p + half);
            p.x += dx;
        }
    }

    const double my = metaGridWidth.y;
    if (!(my > tiny) || !(view->graphToScreenDY(my) > 2.0))
        return;
    // The meta x width becomes √3 times the y width, keeps the sign of the old x, and is stored
    // back so getMetaGridWidth reports it.
    metaGridWidth.x = std::copysign(std::fabs(my) * sqrt3, metaGridWidth.x);
    const double mx = metaGridWidth.x;
    // Meta lines start one cell before the multiple nearest each edge.
    const DV_Vector start(std::remainder(-a.left, mx) + a.left - std::fabs(mx),
                          std::remainder(-a.bottom, my) + a.bottom - std::fabs(my));
    const long nmx = std::lrint((a.right - a.left) / mx) + 1;
    const long nmy = std::lrint((a.top - a.bottom) / my) + 1;
    if (nmx > 0 && nmy > 0 && std::size_t(nmx) < maxPoints && std::size_t(nmy) < maxPoints) {
        double v = start.x;
        for (long i = 0; i < nmx; ++i, v += mx)
            metaX.push_back(v);
        v = start.y;
        for (long j = 0; j < nmy; ++j, v += my)
            metaY.push_back(v);
    }
}

DV_Vector DV_ViewGrid::snapGrid(const DV_Vector& p) const {
    const double cx = cellVector.x;
    const double cy = cellVector.y;
    // Cells under the length tolerance, or not a number, mean there is no usable grid, so the
    // point is returned unchanged.
    if (!(cx >= DV_Tolerance::Length) || !(cy >= DV_Tolerance::Length))
        return p;
    const DV_Vector d = p - baseGrid;
    // Orthogonal snapping subtracts the signed remainder: with cell 10 and base 0, x = 14 gives 10
    // and x = 16 gives 20.
    if (!isometric)
        return p - DV_Vector(std::remainder(d.x, cx), std::remainder(d.y, cy));
    // c is the lower-left corner of the cell holding d. The nearest of its four corners and its
    // centre wins, and ties go to the earlier candidate. With cells 17.32 by 10 and d = (5, 4), c
    // is the origin and the centre (8.66, 5) is closest.
    const DV_Vector c = d - DV_Vector(std::remainder(d.x - cx / 2, cx) + cx / 2,
                                      std::remainder(d.y - cy / 2, cy) + cy / 2);
    const DV_Vector candidates[5] = {c, c + DV_Vector(cx, cy), c + DV_Vector(cx / 2, cy / 2),
                                     c + DV_Vector(cx, 0.0), c + DV_Vector(0.0, cy)};
    int best = 0;
    double bestDist = candidates[0].squaredTo(d);
    for (int i = 1; i < 5; ++i) {
        const double dist = candidates[i].squaredTo(d);
        if (dist < bestDist) {
            bestDist = dist;
            best = i;
        }
    }
    return candidates[best] + baseGrid;
}

QString DV_ViewGrid::getInfo() const {
    // The first value is in drawing units; the second is the minimum spacing in pixels.
    return QString("%1 / %2").arg(spacing, 0, 'g', -1, QLatin1Char(' ')).arg(metaSpacing, 0, 'g', -1, QLatin1Char(' '));
}
