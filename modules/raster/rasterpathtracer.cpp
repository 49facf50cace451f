/*
 * Turns an image or height map into marking paths. setScanAngle builds a grid of cells turned
 * against the source by the folded scan angle; each cell remembers the source pixel it stands for
 * and where its centre lies in source coordinates. The step functions then pick the next unvisited
 * cell whose value is above 0, by scanning lines, by searching rings around the current cell, or
 * by following an inward spiral. walkTrace joins the picked positions into polylines for the sink.
 * setScanAngle must run first because it sizes the cell and visited arrays every step indexes;
 * rasterOrder instead sends single points row by row.
 */
#include "modules/raster/rasterpathtracer.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

#include "modules/raster/heightmap.h"
#include "modules/raster/pararesult.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kThreeQuarterPi = 2.356194490192345;
constexpr double kQuarterPi = 0.7853981633974483;
// Below this the grid is not turned at all.
constexpr double kUnturned = 0.0001;

// Clockwise in grid coordinates (rows grow downwards).
constexpr int kDirCol[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
// Direction 0 is up-left (-1, -1), 3 is right and 7 is left; neighbourWalkStep walks a ring's
// sides in this order.
constexpr int kDirRow[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
// After a step found in direction d, the next ring search starts at direction kNextStart[d].
constexpr int kNextStart[8] = {5, 7, 7, 1, 1, 3, 3, 5};

int sign(int v) { return (v > 0) - (v < 0); }

} // namespace

RasterPathTracer::RasterPathTracer(const QImage* image, bool invert)
    : m_image(image), m_invert(invert) {
    // depth() / 8 is 0 for images under 8 bits per pixel; sourceWidth and sourceHeight then report
    // 0 unless a rect is set.
    m_bytesPerPixel = image ? image->depth() / 8 : 1;
}

RasterPathTracer::RasterPathTracer(const HeightMap* grid) : m_grid(grid) {}

void RasterPathTracer::setRect(int x, int y, int width, int height) {
    m_rect = QRect(x, y, width, height);
}

// A valid rect takes precedence over the grid and image sizes, so the trace covers only that
// window.
int RasterPathTracer::sourceWidth() const {
    if (m_rect.isValid())
        return m_rect.width();
    if (m_grid)
        return m_grid->cols;
    if (m_image && m_bytesPerPixel > 0)
        return m_image->width();
    return 0;
}

int RasterPathTracer::sourceHeight() const {
    if (m_rect.isValid())
        return m_rect.height();
    if (m_grid)
        return m_grid->rows;
    if (m_image && m_bytesPerPixel > 0)
        return m_image->height();
    return 0;
}

int RasterPathTracer::rawValue(int x, int y) const {
    if (m_grid) {
        if (x < 0 || y < 0 || x >= m_grid->cols || y >= m_grid->rows)
            return 0;
        // Negative heights count as 0, that is, as empty.
        return std::max(m_grid->at(y * m_grid->cols + x), 0);
    }
    // Positions off the picture hold nothing, inverted or not.
    if (!m_image || m_bytesPerPixel <= 0 || x < 0 || y < 0 || x >= m_image->width() ||
        y >= m_image->height())
        return 0;
    // Only the first byte of each pixel is read.
    const int v = m_image->constScanLine(y)[std::size_t(x) * std::size_t(m_bytesPerPixel)];
    return m_invert ? 255 - v : v;
}

int RasterPathTracer::valueAt(int x, int y) const {
    if (m_rect.isValid()) {
        x += m_rect.left();
        y += m_rect.top();
    }
    return rawValue(x, y);
}

int RasterPathTracer::valueAtIndex(int index) const {
    if (index < 0)
        return 0;
    if (m_rect.isValid())
        return rawValue(index % m_rect.width() + m_rect.left(),
                        index / m_rect.width() + m_rect.top());
    const int w = sourceWidth();
    if (w <= 0)
        return 0;
    return rawValue(index % w, index / w);
}

bool RasterPathTracer::setScanAngle(double angle, bool reverse) {
    m_spiralAngle = 0.0;
    m_visitedCount = 0;
    if (!std::isfinite(angle))
        angle = 0.0;

    // Fold the angle so that the grid turns by at most 45 degrees either way.
    double b = std::fabs(std::remainder(angle, 2.0 * kPi));
    // fabs leaves b in 0..π, so an angle and its negative build the same grid. Example: 160
    // degrees becomes -20 with row scanning, while 100 degrees passes 45, switches to column
    // scanning and becomes 10.
    if (b > kThreeQuarterPi)
        b -= kPi;
    m_rowScan = true;
    if (b > kQuarterPi) {
        m_rowScan = false;
        b -= kPi / 2.0;
    }
    m_scanAngle = b;

    m_cells.clear();
    m_visited.clear();
    m_rows = 0;
    m_cols = 0;
    const int W = sourceWidth();
    const int H = sourceHeight();
    const Vec C{(W - 1) / 2.0, (H - 1) / 2.0};
    bool ok = true;

    // Below kUnturned the cells map one to one onto pixels, with angle 0.
    if (W > 0 && H > 0 && std::fabs(b) < kUnturned) {
        // A grid over maxCells is refused: the result is false and the grid stays 0 by 0.
        if (static_cast<long long>(W) * H > maxCells) {
            ok = false;
        } else {
            m_rows = H;
            m_cols = W;
            m_gridCentre = C;
            m_spiralRadius = std::hypot(C.x, C.y);
            m_cells.resize(std::size_t(W) * std::size_t(H));
            for (int r = 0; r < H; ++r)
                for (int c = 0; c < W; ++c)
                    m_cells[std::size_t(r) * W + c] = {0.0, double(r), double(c), r * W + c};
        }
    } else if (W > 0 && H > 0) {
        // turn rotates a source point by -b about the source centre C.
        const double cs = std::cos(-b);
        const double sn = std::sin(-b);
        auto turn = [&](double x, double y) {
            const double dx = x - C.x;
            const double dy = y - C.y;
            return Vec{C.x + dx * cs - dy * sn, C.y + dx * sn + dy * cs};
        };
        // The box starts as the origin, so it always reaches back to (0, 0).
        Vec lo{0.0, 0.0};
        Vec hi{0.0, 0.0};
        for (const Vec& corner : {Vec{0.0, 0.0}, Vec{0.0, double(H - 1)}, Vec{double(W - 1), 0.0},
                                  Vec{double(W - 1), double(H - 1)}}) {
            const Vec t = turn(corner.x, corner.y);
            lo = {std::min(lo.x, t.x), std::min(lo.y, t.y)};
            hi = {std::max(hi.x, t.x), std::max(hi.y, t.y)};
        }
        // The span plus one, rounded: a corner-to-corner width of 99.6 gives 101 columns.
        const long long cols = static_cast<long long>(hi.x - lo.x + 1.4999);
        const long long rows = static_cast<long long>(hi.y - lo.y + 1.4999);
        if (cols * rows > maxCells) {
            ok = false;
        } else {
            m_cols = int(cols);
            m_rows = int(rows);
            m_cells.assign(std::size_t(cols * rows), GridCell{});
            m_gridCentre = {(m_cols - 1) / 2.0, (m_rows - 1) / 2.0};
            m_spiralRadius = std::hypot(m_gridCentre.x, m_gridCentre.y);

            const int nCols = m_cols;
            const int nRows = m_rows;
            const Vec gc = m_gridCentre;
            // cellOf gives the turned position g of a pixel relative to the box, and the nearest
            // cell (l, m) clamped into the grid.
            auto cellOf = [&](int col, int row, Vec& g, int& l, int& m) {
                const Vec t = turn(col, row);
                g = {t.x - lo.x, t.y - lo.y};
                l = std::clamp(int(g.x + 0.4999), 0, nCols - 1);
                m = std::clamp(int(g.y + 0.4999), 0, nRows - 1);
            };
            // Several pixels may land on one cell: the highest pixel index owns it, so that
            // every cell is written whole by exactly one worker.
            std::unique_ptr<std::atomic<int>[]> owner(new std::atomic<int>[std::size_t(cols * rows)]);
            // -1 is below every pixel index, so the first claim on a cell always succeeds.
            for (long long i = 0; i < cols * rows; ++i)
                owner[std::size_t(i)].store(-1, std::memory_order_relaxed);
            {
                // The claim runner waits, and is destroyed at the end of its block, so every owner
                // is final before the fill pass reads it.
                ParaResult claim(H);
                claim.run(0, [&](int row, int, const std::atomic<bool>*) {
                    for (int col = 0; col < W; ++col) {
                        Vec g;
                        int l, m;
                        cellOf(col, row, g, l, m);
                        const int a = row * W + col;
                        std::atomic<int>& o = owner[std::size_t(m) * nCols + l];
                        int seen = o.load(std::memory_order_relaxed);
                        // On failure compare_exchange_weak reloads seen; the loop ends once seen
                        // is at least a, so the highest index wins whatever the thread order.
                        while (seen < a && !o.compare_exchange_weak(seen, a)) {
                        }
                    }
                    return true;
                });
            }
            {
                ParaResult fill(H);
                fill.run(0, [&](int row, int, const std::atomic<bool>*) {
                    for (int col = 0; col < W; ++col) {
                        Vec g;
                        int l, m;
                        cellOf(col, row, g, l, m);
                        const int a = row * W + col;
                        const std::size_t c = std::size_t(m) * nCols + l;
                        // A pixel that lost its cell writes nothing.
                        if (owner[c].load(std::memory_order_relaxed) != a)
                            continue;
                        const Vec S{col - C.x, row - C.y};
                        const Vec G{l - gc.x, m - gc.y};
                        // theta is the signed angle from the cell's offset G to the pixel's offset
                        // S, each measured from its own centre.
                        const double theta =
                            std::atan2(G.x * S.y - G.y * S.x, G.x * S.x + G.y * S.y);
                        const Vec d{l - g.x, m - g.y};
                        const double ct = std::cos(theta);
                        const double st = std::sin(theta);
                        // The rounding residual d is turned back into source orientation, so the
                        // cell stores about where its own centre lies in the source, together with
                        // the owning pixel's index.
                        const Vec r{d.x * ct - d.y * st, d.x * st + d.y * ct};
                        m_cells[c] = {theta, row + r.y, col + r.x, a};
                    }
                    return true;
                });
            }
        }
    }

    // Each start sits one line outside the grid, so the first line step lands on a real line; a
    // forward row scan starts below the last row and moves up from the bottom row.
    m_visited.assign(m_cells.size(), false);
    if (m_rowScan) {
        m_currentCol = 0;
        m_lineStep = reverse ? 1 : -1;
        m_currentRow = reverse ? -1 : m_rows;
    } else {
        m_currentRow = 0;
        m_lineStep = reverse ? -1 : 1;
        m_currentCol = reverse ? m_cols : -1;
    }
    return ok;
}

bool RasterPathTracer::visitCell(int col, int row, bool take, bool usePosition) {
    if (col < 0 || row < 0 || col >= m_cols || row >= m_rows)
        return false;
    const std::size_t c = std::size_t(row) * m_cols + col;
    if (m_visited[c])
        return false;
    const GridCell& cell = m_cells[c];
    // A cell is a hit when it owns a pixel whose value is above 0.
    const bool hit = cell.sourceIndex >= 0 && valueAtIndex(cell.sourceIndex) > 0;
    if (!take && hit)
        return true; // a peek leaves hits for the walk
    // A peek still marks a miss as visited, so peeking along a line uses up its empty cells.
    m_visited[c] = true;
    ++m_visitedCount;
    if (!hit)
        return false;
    m_currentCol = col;
    m_currentRow = row;
    // usePosition keeps the spiral point's offset from the cell centre, turned by the cell's
    // angle, instead of snapping to the centre.
    if (usePosition) {
        const double dx = m_current.x + m_gridCentre.x - col;
        const double dy = m_current.y + m_gridCentre.y - row;
        const double cs = std::cos(cell.angle);
        const double sn = std::sin(cell.angle);
        m_current = {cell.x + dx * cs - dy * sn, cell.y + dx * sn + dy * cs};
    } else {
        m_current = {cell.x, cell.y};
    }
    return true;
}

bool RasterPathTracer::visitCellOriented(int along, int line, bool take, bool usePosition) {
    return m_rowScan ? visitCell(along, line, take, usePosition)
                     : visitCell(line, along, take, usePosition);
}

bool RasterPathTracer::lineScanStep() {
    m_newLine = false;
    // line and along alias m_currentRow and m_currentCol (swapped for column scans), so changing
    // them moves the walk.
    int& line = m_rowScan ? m_currentRow : m_currentCol;
    int& along = m_rowScan ? m_currentCol : m_currentRow;
    const int lineLength = m_rowScan ? m_cols : m_rows;
    const int lineCount = m_rowScan ? m_rows : m_cols;

    while (m_visitedCount < totalCells()) {
        if (line >= 0 && line < lineCount) {
            // Continues the current line in the direction of m_alongStep; visited cells, including
            // the one at along, are passed over.
            for (int a = along; a >= 0 && a < lineLength; a += m_alongStep)
                if (visitCellOriented(a, line, true, false))
                    return true;
        }
        line += m_lineStep;
        m_newLine = true;
        bool found = false;
        while (line >= 0 && line < lineCount) {
            // Peeks from both ends to find the first and the last hit; the empty cells passed on
            // the way are used up, and a line with no hit is used up entirely.
            int first = -1;
            for (int a = 0; a < lineLength && first < 0; ++a)
                if (visitCellOriented(a, line, false, false))
                    first = a;
            if (first < 0) {
                line += m_lineStep;
                continue;
            }
            int last = first;
            for (int a = lineLength - 1; a >= first; --a)
                if (visitCellOriented(a, line, false, false)) {
                    last = a;
                    break;
                }
            // Start at the end of the line's hits nearer to where the last line ended.
            if (along - first < last - along) {
                // Example: ending at 10 with hits from 2 to 30 starts at 2 going forward; ending
                // at 25 starts at 30 going back.
                m_alongStep = 1;
                along = first;
            } else {
                m_alongStep = -1;
                along = last;
            }
            found = true;
            break;
        }
        // Past the last line every cell has been seen: stepping on would never end.
        if (!found)
            return false;
    }
    return false;
}

bool RasterPathTracer::neighbourWalkStep() {
    m_newLine = false;
    const int cc = m_currentCol;
    const int cr = m_currentRow;
    // Rings beyond this radius hold no cell of the grid.
    const int maxRadius = std::max({std::abs(cc), std::abs(cc - (m_cols - 1)), std::abs(cr),
                                    std::abs(cr - (m_rows - 1))});
    // Ring a holds the 8a cells at Chebyshev distance a; each side starts at the corner of
    // direction d and takes a cells toward the corner of the next direction.
    for (int a = 1; a <= maxRadius && m_visitedCount < totalCells(); ++a) {
        for (int k = m_walkStartDirection; k < m_walkStartDirection + 8; ++k) {
            const int d = k % 8;
            const int n = (k + 1) % 8;
            // Example for a = 2 and d = 0: the side starts at (-2, -2) from the current cell,
            // steps right, and visits (-2, -2) and (-1, -2).
            const int stepCol = sign(kDirCol[n] - kDirCol[d]);
            const int stepRow = sign(kDirRow[n] - kDirRow[d]);
            int col = cc + a * kDirCol[d];
            int row = cr + a * kDirRow[d];
            for (int t = 0; t < a; ++t, col += stepCol, row += stepRow) {
                if (col < 0 || row < 0 || col >= m_cols || row >= m_rows)
                    continue;
                if (visitCell(col, row, true, false)) {
                    // A change from the previous step's direction counts as a new line for
                    // walkTrace.
                    m_newLine = d != m_walkLastDirection;
                    m_walkLastDirection = d;
                    m_walkStartDirection = kNextStart[d];
                    return true;
                }
            }
        }
    }
    return false;
}

bool RasterPathTracer::spiralStep() {
    m_newLine = true;
    while (m_visitedCount < totalCells()) {
        const double r = m_spiralRadius;
        if (!(r > 0.0))
            return false;
        const Vec P{std::cos(m_spiralAngle) * r, std::sin(m_spiralAngle) * r};
        m_current = P;
        // About one cell along the arc per step; the radius shrinks one cell per turn.
        m_spiralAngle += 1.0 / r;
        // Example: r = 100 advances 0.01 radians and shrinks the radius by about 0.0016; the walk
        // ends once the radius falls to 0 or below.
        m_spiralRadius = r - 0.5 / r / kPi;
        // P is relative to the grid centre; a point outside the grid is skipped, but the spiral
        // has already advanced.
        const int col = int(m_gridCentre.x + P.x + 0.4999);
        if (col < 0 || col >= m_cols)
            continue;
        const int row = int(P.y + m_gridCentre.y + 0.4999);
        if (row < 0 || row >= m_rows)
            continue;
        if (visitCell(col, row, true, true))
            return true;
    }
    return false;
}

bool RasterPathTracer::walkStep(int mode, bool scanOrder) {
    switch (mode) {
    case 0:
    case 1:
    case -1:
        return lineScanStep();
    case 2:
        return neighbourWalkStep();
    case -2:
        // Mode -2 uses the line scan only when scanOrder is set, which traceScanOrder does.
        return scanOrder ? lineScanStep() : neighbourWalkStep();
    case 3:
        return spiralStep();
    default:
        return false;
    }
}

void RasterPathTracer::walkTrace(int mode, bool scanOrder, const Emit& sink,
                                 const ToPoint& toPoint, int markMode,
                                 const KeepGoing& keepGoing) {
    // Modes outside -2..3, or a missing callback, produce nothing.
    if (mode < -2 || mode > 3 || !sink || !toPoint)
        return;
    const bool imageVariant = markMode >= 0;
    // markMode is -1 from trace and traceScanOrder; traceImage always passes 0 or above.
    const bool singlePoints = markMode == 0 || markMode == 4;
    // In split mode each point goes to the sink as its own one-point polyline, and a refusal stops
    // the rest.
    const bool split = mode == -2 || (imageVariant && singlePoints);
    const double threshold = mode == 3 ? 4.0 : 3.0;

    auto deliver = [&](const RasterPolyline& poly) {
        if (!split)
            return sink(poly);
        for (const RasterPoint& p : poly)
            if (!sink(RasterPolyline{p}))
                return false;
        return true;
    };

    RasterPolyline poly;
    int s = 0; // line starts in the polyline: each may keep a first and a latest point
    Vec prev{double(m_currentCol), double(m_currentRow)};
    while (m_visitedCount < totalCells()) {
        if (keepGoing && !keepGoing())
            return; // an abort drops the pending polyline
        if (!walkStep(mode, scanOrder))
            break;
        if (imageVariant && mode == 3 && (m_current.x < 0.0 || m_current.y < 0.0))
            break;
        // Manhattan distance between successive positions: from (5, 5), the point (6, 7) gives 3
        // and stays in the polyline, while (6, 8) gives 4 and starts a new one, except in spiral
        // mode, where the limit is 4.
        double d = std::fabs(prev.y - m_current.y) + std::fabs(prev.x - m_current.x);
        // 10 is above both limits, so in these cases every point starts a new polyline.
        if (mode == -1 || mode == -2 || (mode == 1 && m_newLine) || (imageVariant && singlePoints))
            d = 10.0;
        prev = m_current;
        const RasterPoint point = toPoint(QPointF(m_current.x, m_current.y),
                                          valueAt(int(m_current.x), int(m_current.y)));
        // Starting a new polyline first sends the finished one; a refused delivery stops the
        // trace.
        if (poly.empty() || d > threshold) {
            if (!poly.empty() && !deliver(poly))
                return;
            poly.assign(1, point);
            s = 1;
        } else if (m_newLine) {
            poly.push_back(point);
            ++s;
        } else if (poly.size() < std::size_t(2 * s)) {
            poly.push_back(point);
        } else {
            poly.back() = point; // a straight run keeps its first and latest point
        }
    }
    if (!poly.empty())
        deliver(poly);
}

void RasterPathTracer::trace(int mode, const Emit& sink, const ToPoint& toPoint) {
    walkTrace(mode, false, sink, toPoint, -1, KeepGoing());
}

void RasterPathTracer::traceScanOrder(int mode, const Emit& sink, const ToPoint& toPoint) {
    walkTrace(mode, true, sink, toPoint, -1, KeepGoing());
}

void RasterPathTracer::rasterOrder(int markMode, const Emit& sink, const ToPoint& toPoint,
                                   const KeepGoing& keepGoing) {
    const int W = sourceWidth();
    const int H = sourceHeight();
    bool forward = true;
    // Rows run from the bottom up and alternate direction, starting left to right. The grid size
    // comes from setScanAngle, and cells beyond the source size are skipped.
    for (int row = m_rows - 1; row >= 0; --row, forward = !forward) {
        for (int i = 0; i < m_cols; ++i) {
            if (keepGoing && !keepGoing())
                return;
            const int col = forward ? i : m_cols - 1 - i;
            if (col >= W || row >= H)
                continue;
            const int v = valueAt(col, row);
            // Mark mode 4 sends only values of 0, or of 255 when m_invert is set.
            if (markMode == 4 && v != (m_invert ? 255 : 0))
                continue;
            // A refused point means the marking was stopped: nothing more is sent.
            if (!sink(RasterPolyline{toPoint(QPointF(col, row), v)}))
                return;
        }
    }
}

void RasterPathTracer::traceImage(int markMode, int scanMode, const Emit& sink,
                                  const ToPoint& toPoint, const KeepGoing& keepGoing) {
    if (!sink || !toPoint)
        return;
    // Raster marks with scan mode 0 or 1 go point by point in serpentine order. Everything else
    // walks the grid, with a negative markMode taken as 1 so that walkTrace applies its image
    // rules.
    const bool rasterMark = markMode == 0 || markMode == 3 || markMode == 4;
    if (rasterMark && (scanMode == 0 || scanMode == 1))
        rasterOrder(markMode, sink, toPoint, keepGoing);
    else
        walkTrace(scanMode, false, sink, toPoint, markMode < 0 ? 1 : markMode, keepGoing);
}
