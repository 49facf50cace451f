/*
 * Builds a grid of field cells from StitchSettings and cuts pen paths along it. The constructor
 * checks the settings, widens the field and turns each axis into a sorted breakpoint list (x and
 * y, or angle and radius). It then builds cells that share numbered border segments with their
 * neighbours. splitPaths locates each point with cellIndexOf, cuts every segment at the borders it
 * crosses through addCrossing, and collects the pieces per cell and pen. Cells are then handed out
 * in their own frame, and m_output records each one's grid cell for cellOutline.
 */
#include "production/core/stitchsplitter.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_entitycontainer.h"

namespace {

constexpr double stitchTwoPi = 6.283185307179586;
constexpr double stitchPointTol = 1e-5;
constexpr int stitchPens = 100;

QString stitchTr(const char* text) { return QCoreApplication::translate("StitchSplitter", text); }

// A point whose valid flag is cleared never matches, so it never joins or extends a path.
bool stitchSamePoint(const DV_Vector& a, const DV_Vector& b) {
    return a.valid && b.valid && std::fabs(a.x - b.x) < stitchPointTol && std::fabs(a.y - b.y) < stitchPointTol &&
           std::fabs(a.z - b.z) < stitchPointTol;
}

bool stitchIsAngular(int type) { return type == SplitZ || type == SplitZR; }

// Widens the first and the last custom width by 0.1 (a single one by 0.2).
void stitchWidenSteps(std::vector<double>& steps) {
    if (steps.empty())
        return;
    // Both ends gain 0.1, so the steps span 0.2 more: the same amount the constructor adds to the
    // field between the corners.
    steps.front() += 0.1;
    steps.back() += 0.1;
}

// Count of breakpoints the range loop would give, without running it.
double stitchRangeCount(double start, double end, double spacing) {
    // This is an upper bound. Start 0, end 10 and spacing 3 give 5.33, while the loop yields only
    // 0, 3, 6, 10.
    return (end - start) / spacing + 2.0;
}

} // namespace

// Returns the first broken rule, in the order written. The 1e-12 slack accepts a value equal to a
// minimum despite rounding, and the negated comparisons also refuse NaN. A spacing is only checked
// when no custom steps replace it.
QString StitchSplitter::checkSettings(const StitchSettings& s) {
    if (s.type < SplitX || s.type > SplitZR)
        return stitchTr("Unknown split type.");
    const bool angular = stitchIsAngular(s.type);
    const bool uses1 = s.type != SplitY;
    const bool uses2 = s.type != SplitX;
    const double min1 = angular ? minAngleStep : minLinearStep;
    // The ring width of the one-ring split is no range step, only a width.
    const bool range2 = uses2 && s.type != SplitZ;
    if (uses1 && s.steps1.empty() && !(s.spacing.x >= min1 - 1e-12))
        return angular ? stitchTr("The angle spacing must be at least 0.1 degree.")
                       : stitchTr("The spacing must be at least 0.01 mm.");
    if (range2 && s.steps2.empty() && !(s.spacing.y >= minLinearStep - 1e-12))
        return stitchTr("The spacing must be at least 0.01 mm.");
    if (s.type == SplitZ && !(s.spacing.y > 0.0))
        return stitchTr("The ring width must be above 0.");
    for (double v : s.steps1)
        if (uses1 && !(v >= min1 - 1e-12))
            return stitchTr("Every step must be at least 0.01 mm (0.1 degree for angles).");
    for (double v : s.steps2)
        if (range2 && !(v >= minLinearStep - 1e-12))
            return stitchTr("Every step must be at least 0.01 mm.");
    // A step list gives one breakpoint more than its length. This test applies to both lists even
    // when the type ignores one of them.
    if (s.steps1.size() + 1 > maxBreakpoints || s.steps2.size() + 1 > maxBreakpoints)
        return stitchTr("Too many steps.");
    if (s.type == SplitZR && !(s.radius > 0.0))
        return stitchTr("The radius must be above 0.");
    return {};
}

std::vector<double> StitchSplitter::stitchBreakpoints(double start, double end, double spacing,
                                                      const std::vector<double>& steps) {
    std::vector<double> b;
    // Custom steps win: the breakpoints are start plus running sums, and end and spacing are
    // ignored. For example, steps 2 and 3 from 0 give 0, 2, 5.
    if (!steps.empty()) {
        b.reserve(steps.size() + 1);
        double x = start;
        b.push_back(x);
        for (double s : steps) {
            x += s;
            b.push_back(x);
        }
        return b;
    }
    // A refused range gives an empty list, which leaves that axis with no cells.
    if (!(spacing > 0.0) || !(end >= start) || stitchRangeCount(start, end, spacing) > double(maxBreakpoints))
        return b;
    double x = start;
    while (end > x) {
        b.push_back(x);
        x += spacing;
    }
    // A remainder over half a spacing becomes a cell of its own; a shorter one is merged into the
    // last cell. For example, 0 to 11 by 3 gives 0, 3, 6, 9, 11, while 0 to 10 by 3 gives 0, 3, 6,
    // 10.
    if (x > end) {
        if (end - b.back() > spacing * 0.5)
            b.push_back(end);
        else
            b.back() = end;
    } else {
        b.push_back(end);
    }
    return b;
}

std::vector<double> StitchSplitter::stitchAngleBreakpoints(double spacing, const std::vector<double>& steps) {
    std::vector<double> b;
    // Custom angle steps need not add up to a full turn; buildPolarCells checks whether they do.
    if (!steps.empty()) {
        b.reserve(steps.size() + 1);
        double x = 0.0;
        b.push_back(x);
        for (double s : steps) {
            x += s;
            b.push_back(x);
        }
        return b;
    }
    if (!(spacing > 0.0) || stitchTwoPi / spacing + 2.0 > double(maxBreakpoints))
        return b;
    // Unlike the linear range, a short last sector is kept: spacing 2 gives 0, 2, 4, 6 and two pi.
    double x = 0.0;
    do {
        b.push_back(x);
        x += spacing;
    } while (x < stitchTwoPi);
    b.push_back(stitchTwoPi);
    return b;
}

// On any error both breakpoint lists and the cell list stay empty, so hasGrid is false and
// splitting returns nothing.
StitchSplitter::StitchSplitter(const StitchSettings& settings) : m_settings(settings) {
    m_error = checkSettings(m_settings);
    if (!m_error.isEmpty())
        return;
    StitchSettings& s = m_settings;
    // The field grows by 0.1 on each side, so geometry lying exactly on a given corner falls
    // inside the outer cells.
    s.corner1 -= DV_Vector(0.1, 0.1, 0.1);
    s.corner2 += DV_Vector(0.1, 0.1, 0.1);
    stitchWidenSteps(s.steps1);
    stitchWidenSteps(s.steps2);
    const DV_Vector size(s.corner2.x - s.corner1.x, s.corner2.y - s.corner1.y);
    const DV_Vector mid((s.corner1.x + s.corner2.x) / 2.0, (s.corner1.y + s.corner2.y) / 2.0);
    // A side still zero or negative is rebuilt around its middle at a fifth of the other side. For
    // example, size (-1, 20) gives x from mid-2 to mid+2. If the other side is not positive
    // either, the corners stay reversed and are refused below.
    if (size.x <= 0.0) {
        s.corner1.x = mid.x - 0.1 * size.y;
        s.corner2.x = mid.x + 0.1 * size.y;
    }
    if (size.y <= 0.0) {
        s.corner1.y = mid.y - 0.1 * size.x;
        s.corner2.y = mid.y + 0.1 * size.x;
    }
    if (!stitchIsAngular(s.type) && (!(s.corner2.x > s.corner1.x) || !(s.corner2.y > s.corner1.y))) {
        m_error = stitchTr("The field corners are reversed.");
        return;
    }

    switch (s.type) {
    case SplitX:
        m_b1 = stitchBreakpoints(s.corner1.x, s.corner2.x, s.spacing.x, s.steps1);
        m_b2 = {s.corner1.y, s.corner2.y};
        break;
    case SplitY:
        m_b1 = {s.corner1.x, s.corner2.x};
        m_b2 = stitchBreakpoints(s.corner1.y, s.corner2.y, s.spacing.y, s.steps2);
        break;
    case SplitXY:
        m_b1 = stitchBreakpoints(s.corner1.x, s.corner2.x, s.spacing.x, s.steps1);
        m_b2 = stitchBreakpoints(s.corner1.y, s.corner2.y, s.spacing.y, s.steps2);
        break;
    case SplitZ:
        // The one-ring split has a single ring, from radius minus ring width up to radius.
        s.zero.y = 0.0;
        m_b1 = stitchAngleBreakpoints(s.spacing.x, s.steps1);
        m_b2 = {s.radius - s.spacing.y, s.radius};
        break;
    case SplitZR:
        m_b1 = stitchAngleBreakpoints(s.spacing.x, s.steps1);
        // Rings start at a tenth of the radius, so points nearer the centre lie in no cell.
        m_b2 = stitchBreakpoints(s.radius / 10.0, s.radius, s.spacing.y, s.steps2);
        break;
    default:
        break;
    }
    const std::size_t cols = std::size_t(columnCount());
    const std::size_t rows = std::size_t(rowCount());
    if (cols * rows > maxCells) {
        m_error = stitchTr("The spacing gives too many cells (at most %1).").arg(maxCells);
        m_b1.clear();
        m_b2.clear();
        return;
    }
    if (stitchIsAngular(s.type))
        buildPolarCells();
    else
        buildRectCells();
}

// Cells are built row by row along m_b2 and column by column along m_b1, with k = row * columns +
// column. Each cell creates its left and bottom borders and hands them to its left and lower
// neighbours as their right and top. The last column's right borders and the top row's top borders
// come after. cellA is the neighbour on the left or below, or -1 on the outer edge.
void StitchSplitter::buildRectCells() {
    m_cells.clear();
    m_borders.clear();
    const int nc = columnCount();
    const int nr = rowCount();
    if (nc <= 0 || nr <= 0)
        return;
    m_cells.reserve(std::size_t(nc) * std::size_t(nr));
    m_borders.reserve(std::size_t(nr) * (2 * std::size_t(nc) + 1) + std::size_t(nc));
    for (int i = 0; i < nr; ++i) {
        const double y0 = m_b2[i], y1 = m_b2[i + 1];
        for (int j = 0; j < nc; ++j) {
            const double x0 = m_b1[j], x1 = m_b1[j + 1];
            const int k = i * nc + j;
            StitchGridCell cell;
            cell.centre = DV_Vector((x0 + x1) / 2.0, (y0 + y1) / 2.0);
            cell.borders[0] = int(m_borders.size());
            if (j > 0)
                m_cells[k - 1].borders[3] = cell.borders[0];
            m_borders.push_back({j > 0 ? k - 1 : -1, k, DV_Vector(x0, y0), DV_Vector(x0, y1)});
            cell.borders[1] = int(m_borders.size());
            if (i > 0)
                m_cells[k - nc].borders[2] = cell.borders[1];
            m_borders.push_back({i > 0 ? k - nc : -1, k, DV_Vector(x0, y0), DV_Vector(x1, y0)});
            m_cells.push_back(std::move(cell));
        }
    }
    for (int i = 0; i < nr; ++i) {
        const int k = i * nc + nc - 1;
        m_cells[k].borders[3] = int(m_borders.size());
        m_borders.push_back({-1, k, DV_Vector(m_b1[nc], m_b2[i]), DV_Vector(m_b1[nc], m_b2[i + 1])});
    }
    for (int j = 0; j < nc; ++j) {
        const int k = (nr - 1) * nc + j;
        m_cells[k].borders[2] = int(m_borders.size());
        m_borders.push_back({-1, k, DV_Vector(m_b1[j], m_b2[nr]), DV_Vector(m_b1[j + 1], m_b2[nr])});
    }
}

// The angle is in radians, measured from the x axis around the settings centre.
DV_Vector StitchSplitter::polarPoint(double angle, double r) const {
    return DV_Vector(m_settings.centre.x + r * std::cos(angle), m_settings.centre.y + r * std::sin(angle));
}

// Same layout as the rectangular grid, with sectors as columns and rings as rows. A cell's centre
// holds its middle angle and middle radius rather than a point. Borders are straight chords
// between corner points, so a ring edge is not an arc.
void StitchSplitter::buildPolarCells() {
    m_cells.clear();
    m_borders.clear();
    const int nc = columnCount();
    const int nr = rowCount();
    if (nc <= 0 || nr <= 0)
        return;
    const double span = m_b1.back() - m_b1.front();
    const double turns = std::round(span / stitchTwoPi);
    // When the angles cover whole turns, as the range list 0 to two pi does, each ring's first
    // opening border is reused as the closing border of its last sector. No separate closing
    // borders are added in that case.
    const bool fullTurn = turns >= 1.0 && std::fabs(span - turns * stitchTwoPi) <= 1e-12 * std::fabs(span);
    m_cells.reserve(std::size_t(nc) * std::size_t(nr));
    m_borders.reserve(std::size_t(nr) * (2 * std::size_t(nc) + 1) + std::size_t(nc));
    for (int i = 0; i < nr; ++i) {
        const double r0 = m_b2[i], r1 = m_b2[i + 1];
        for (int j = 0; j < nc; ++j) {
            const double a0 = m_b1[j], a1 = m_b1[j + 1];
            const int k = i * nc + j;
            StitchGridCell cell;
            cell.centre = DV_Vector((a0 + a1) / 2.0, (r0 + r1) / 2.0);
            cell.borders[0] = int(m_borders.size());
            if (j > 0)
                m_cells[k - 1].borders[3] = cell.borders[0];
            m_borders.push_back({j > 0 ? k - 1 : -1, k, polarPoint(a0, r0), polarPoint(a0, r1)});
            cell.borders[1] = int(m_borders.size());
            if (i > 0)
                m_cells[k - nc].borders[2] = cell.borders[1];
            m_borders.push_back({i > 0 ? k - nc : -1, k, polarPoint(a0, r0), polarPoint(a1, r0)});
            m_cells.push_back(std::move(cell));
        }
        const int last = i * nc + nc - 1;
        if (fullTurn) {
            const int opening = m_cells[i * nc].borders[0];
            m_borders[opening].cellA = last;
            m_cells[last].borders[3] = opening;
        }
    }
    if (!fullTurn) {
        for (int i = 0; i < nr; ++i) {
            const int k = i * nc + nc - 1;
            m_cells[k].borders[3] = int(m_borders.size());
            m_borders.push_back({-1, k, polarPoint(m_b1[nc], m_b2[i]), polarPoint(m_b1[nc], m_b2[i + 1])});
        }
    }
    for (int j = 0; j < nc; ++j) {
        const int k = (nr - 1) * nc + j;
        m_cells[k].borders[2] = int(m_borders.size());
        m_borders.push_back({-1, k, polarPoint(m_b1[j], m_b2[nr]), polarPoint(m_b1[j + 1], m_b2[nr])});
    }
}

// Expects b ascending and returns i with b[i] < v <= b[i+1]; v equal to b[0] counts as interval 0.
// Values beyond either end are clamped to the end interval and flagged outside. The flag is never
// reset, so calls can share it. With b = 0, 3, 6, 10: 3 gives 0, 4 gives 1, and 11 gives 2 with
// outside set.
int StitchSplitter::intervalOf(const std::vector<double>& b, double v, bool& outside) {
    const std::size_t n = b.size();
    if (n < 2) {
        outside = true;
        return 0;
    }
    const auto it = std::lower_bound(b.begin(), b.end(), v);
    const std::size_t m = std::size_t(it - b.begin());
    if (m == 0) {
        if (v < b[0])
            outside = true;
        return 0;
    }
    if (m >= n) {
        outside = true;
        return int(n) - 2;
    }
    return int(m) - 1;
}

int StitchSplitter::cellIndexOf(DV_Vector& p) const {
    const int nc = columnCount();
    bool outside = false;
    int cell = 0;
    switch (m_settings.type) {
    case SplitX:
        cell = intervalOf(m_b1, p.x, outside);
        break;
    case SplitY:
        cell = intervalOf(m_b2, p.y, outside);
        break;
    case SplitXY:
        cell = intervalOf(m_b1, p.x, outside);
        cell += intervalOf(m_b2, p.y, outside) * nc;
        break;
    case SplitZ:
    case SplitZR: {
        // Angles are brought into 0 up to two pi to match the breakpoints. The second test catches
        // a tiny negative angle that rounds to two pi once a turn is added.
        const DV_Vector d(p.x - m_settings.centre.x, p.y - m_settings.centre.y);
        double a = std::atan2(d.y, d.x);
        if (a < 0.0)
            a += stitchTwoPi;
        if (a >= stitchTwoPi)
            a -= stitchTwoPi;
        const double r = std::hypot(d.x, d.y);
        if (m_settings.type == SplitZ) {
            // With one ring, the radius only decides whether the point is outside; the sector
            // alone gives the cell.
            intervalOf(m_b2, r, outside);
            cell = intervalOf(m_b1, a, outside);
        } else {
            cell = intervalOf(m_b1, a, outside);
            cell += intervalOf(m_b2, r, outside) * nc;
        }
        break;
    }
    default:
        outside = true;
    }
    if (outside)
        p.valid = false;
    return cell;
}

// Returns -1 for an outer edge, an unknown border or a border not touching the cell.
int StitchSplitter::cellAcross(int border, int cell) const {
    if (border < 0 || border >= int(m_borders.size()))
        return -1;
    const StitchGridEdge& e = m_borders[border];
    if (e.cellA == cell)
        return e.cellB;
    if (e.cellB == cell)
        return e.cellA;
    return -1;
}

// Only single, valid intersection points count, so a segment running along a border is not cut
// there. Among those, the one nearest to near wins, and it takes its z from p.
int StitchSplitter::borderCrossing(const DV_Vector& p, const DV_Vector& q, int cell, const DV_Vector& near,
                                   DV_Vector& at) const {
    if (cell < 0 || cell >= int(m_cells.size()))
        return -1;
    int found = -1;
    double best = 999999999999.0;
    for (int n = 0; n < 4; ++n) {
        const int b = m_cells[cell].borders[n];
        if (b < 0)
            continue;
        DV_VectorSolutions sol;
        sol.addSegmentIntersection(DV_Vector(p.x, p.y), DV_Vector(q.x, q.y), m_borders[b].p1, m_borders[b].p2);
        if (sol.size() != 1 || !sol.get(0).valid)
            continue;
        const DV_Vector x = sol.get(0);
        const double d = std::hypot(x.x - near.x, x.y - near.y);
        if (d < best) {
            best = d;
            found = b;
            at = DV_Vector(x.x, x.y, p.z);
        }
    }
    return found;
}

// A cell's 100 pen lists are made on first use. A degenerate segment becomes a one-point path
// unless the last path already ends there. Otherwise a segment meeting the last path's end extends
// it: A-B then B-C gives one path A, B, C.
void StitchSplitter::addSegment(int pen, int cell, const DV_Vector& p, const DV_Vector& q) {
    if (cell < 0 || cell >= int(m_cells.size()))
        return;
    StitchPenPaths& pens = m_cells[cell].pens;
    if (pens.empty())
        pens.resize(stitchPens);
    std::vector<StitchPointPath>& list = pens[pen];
    if (stitchSamePoint(p, q)) {
        if (list.empty() || !stitchSamePoint(list.back().points.back(), p))
            list.push_back({{p}, false});
        return;
    }
    if (list.empty()) {
        list.push_back({{p, q}, false});
        return;
    }
    std::vector<DV_Vector>& last = list.back().points;
    if (stitchSamePoint(last.back(), p))
        last.push_back(q);
    else if (stitchSamePoint(last.back(), q))
        last.push_back(p);
    else
        list.push_back({{p, q}, false});
}

void StitchSplitter::addCrossing(int pen, int cellP, DV_Vector p, int cellQ, DV_Vector q, int depth) {
    // Each step moves at least one cell on, so a segment never needs more steps than cells.
    if (depth > int(m_cells.size()) + 4)
        return;
    // An end outside the grid first moves to where the segment crosses a border of the clamped
    // cell it was given, nearest that end. The segment is dropped when there is no such crossing.
    if (!p.valid) {
        DV_Vector x;
        if (borderCrossing(p, q, cellP, p, x) < 0)
            return;
        addCrossing(pen, cellP, x, cellQ, q, depth + 1);
        return;
    }
    if (!q.valid) {
        DV_Vector x;
        if (borderCrossing(p, q, cellQ, q, x) < 0)
            return;
        addCrossing(pen, cellP, p, cellQ, x, depth + 1);
        return;
    }
    if (cellP == cellQ) {
        addSegment(pen, cellP, p, q);
        return;
    }
    // The piece from p to its exit border goes to cellP, and the piece from q back to its border
    // goes to cellQ. The middle part is then cut again between the cells across those borders. For
    // example, in a row of three cells with p in cell 0 and q in cell 2, x-y lands in cell 1.
    DV_Vector x, y;
    const int bx = borderCrossing(p, q, cellP, q, x);
    if (bx >= 0)
        addSegment(pen, cellP, p, x);
    const int by = borderCrossing(q, p, cellQ, p, y);
    if (by >= 0)
        addSegment(pen, cellQ, q, y);
    if (bx >= 0 && by >= 0 && bx != by) {
        const int nextP = cellAcross(bx, cellP);
        const int nextQ = cellAcross(by, cellQ);
        if (nextP >= 0 && nextQ >= 0)
            addCrossing(pen, nextP, x, nextQ, y, depth + 1);
    }
}

// Each sampled part becomes a path of its clamped pen. The path is closed when it has over two
// points and ends where it starts. With no container or no grid, the source stays empty.
std::vector<StitchCell> StitchSplitter::split(const DV_EntityContainer* container, bool keepEmptyCells,
                                              bool reverseRows) {
    StitchPenPaths source(stitchPens);
    if (container && hasGrid()) {
        DV_Combine combine(const_cast<DV_EntityContainer*>(container));
        combine.addEntity(container, true);
        for (const cb_part& part : combine.parts()) {
            const int pen = DV_Combine::clampPen(part.pen);
            StitchPointPath path;
            path.points.reserve(part.points.size());
            for (std::size_t i = 0; i < part.points.size(); ++i)
                path.points.push_back(part.points.get(i));
            path.closed = part.points.size() > 2 && stitchSamePoint(path.points.front(), path.points.back());
            source[pen].push_back(std::move(path));
        }
    }
    return splitPaths(source, keepEmptyCells, reverseRows);
}

std::vector<StitchCell> StitchSplitter::splitPaths(const StitchPenPaths& source, bool keepEmptyCells,
                                                   bool reverseRows) {
    // m_output is rebuilt on each call, so cellOutline refers to the latest result.
    m_output.clear();
    std::vector<StitchCell> out;
    if (!hasGrid())
        return out;
    // Pens beyond the smallest of the source size, 100 and the system pen count are ignored.
    const int pens = std::min<int>(int(source.size()), std::min(stitchPens, DV_System::penCount()));
    for (int pen = 0; pen < pens; ++pen) {
        for (const StitchPointPath& original : source[pen]) {
            std::vector<DV_Vector> pts = original.points;
            if (pts.empty())
                continue;
            // Every point starts valid because cellIndexOf marks only the outside ones, and
            // addCrossing reads that mark.
            for (DV_Vector& v : pts)
                v.valid = true;
            if (pts.size() == 1) {
                const int c = cellIndexOf(pts[0]);
                if (pts[0].valid)
                    addSegment(pen, c, pts[0], pts[0]);
                continue;
            }
            int prevCell = cellIndexOf(pts[0]);
            for (std::size_t i = 1; i < pts.size(); ++i) {
                const int c = cellIndexOf(pts[i]);
                addCrossing(pen, prevCell, pts[i - 1], c, pts[i], 0);
                prevCell = c;
            }
        }
    }

    const int nc = columnCount();
    const int nr = rowCount();
    const int type = m_settings.type;
    for (int ri = 0; ri < nr; ++ri) {
        const int row = reverseRows ? nr - 1 - ri : ri;
        for (int col = 0; col < nc; ++col) {
            const int k = row * nc + col;
            const StitchGridCell& gc = m_cells[k];
            bool any = false;
            for (const auto& l : gc.pens)
                any = any || !l.empty();
            if (!any && !keepEmptyCells)
                continue;
            StitchCell cell;
            cell.column = col;
            cell.row = row;
            cell.pens = gc.pens;
            // Grid cells never touched have no pen lists yet, so each handed-out cell is brought
            // to 100.
            cell.pens.resize(stitchPens);
            // For polar types the centre holds angle and radius, so position is the middle angle
            // and middle radius minus zero. For the one-ring split, y is therefore the middle ring
            // radius.
            cell.position = DV_Vector(gc.centre.x - m_settings.zero.x, gc.centre.y - m_settings.zero.y);
            const DV_Vector c = gc.centre;
            for (auto& list : cell.pens) {
                for (StitchPointPath& path : list) {
                    for (DV_Vector& v : path.points) {
                        if (!v.valid)
                            continue;
                        // SplitX always measures x from the cell centre, and SplitY always
                        // measures y. The other coordinate, or both for SplitXY, is measured from
                        // the centre only when centreBoth is set, and otherwise stays in field
                        // coordinates.
                        switch (type) {
                        case SplitX:
                            v.x -= c.x;
                            if (m_settings.centreBoth)
                                v.y -= c.y;
                            break;
                        case SplitY:
                            v.y -= c.y;
                            if (m_settings.centreBoth)
                                v.x -= c.x;
                            break;
                        case SplitXY:
                            if (m_settings.centreBoth) {
                                v.x -= c.x;
                                v.y -= c.y;
                            }
                            break;
                        default: {
                            // Polar paths are moved to the cell's middle point and turned by minus
                            // its middle angle. For example, with middle angle 90 degrees and
                            // radius 9, a point 10 straight up from the centre becomes (1, 0).
                            const DV_Vector m = polarPoint(c.x, c.y);
                            const double dx = v.x - m.x, dy = v.y - m.y;
                            const double ca = std::cos(-c.x), sa = std::sin(-c.x);
                            v.x = dx * ca - dy * sa;
                            v.y = dx * sa + dy * ca;
                            break;
                        }
                        }
                    }
                }
            }
            m_output[int(out.size())] = k;
            out.push_back(std::move(cell));
        }
    }
    return out;
}

// Returns the grid borders of a handed-out cell; an index missing from the latest result gives
// none.
std::vector<DV_LineData> StitchSplitter::cellOutline(int outputIndex) const {
    std::vector<DV_LineData> lines;
    const auto it = m_output.find(outputIndex);
    if (it == m_output.end())
        return lines;
    for (int b : m_cells[it->second].borders)
        if (b >= 0)
            lines.emplace_back(m_borders[b].p1, m_borders[b].p2);
    return lines;
}
