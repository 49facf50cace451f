#pragma once
// Turns a grey raster into marking paths: lays a grid of cells over the picture, turned by
// the scan angle, walks it in a scan pattern, asks the caller to make a point of every hit
// cell and joins the points into polylines that go to the caller one by one.
//
// Calling order: construct, optionally setRect, setScanAngle, then one trace. A trace uses
// up the grid, so a further trace needs a new setScanAngle first.

#include <QPointF>
#include <QRect>

#include <functional>
#include <vector>

class QImage;
struct HeightMap;

// A point as the caller's point maker builds it (millimetres, power or depth in z).
struct RasterPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
using RasterPolyline = std::vector<RasterPoint>;

class RasterPathTracer {
public:
    // Receives one polyline; false stops the trace.
    using Emit = std::function<bool(const RasterPolyline&)>;
    // Source position (x = column, y = row) and the source value there -> the point.
    using ToPoint = std::function<RasterPoint(const QPointF&, int)>;
    // Asked before every step of an image trace; false ends it at once.
    using KeepGoing = std::function<bool()>;

    struct GridCell {
        double angle = 0.0;   // turns a grid offset into a source offset
        double y = 0.0;       // source row of the cell centre
        double x = 0.0;       // source column of the cell centre
        int sourceIndex = -1; // source pixel that fell on the cell, -1 when none
    };

    // Grids above this many cells are refused (setScanAngle returns false, the grid stays
    // empty): a turned grid of a very large picture would not fit in memory.
    static constexpr long long maxCells = 1LL << 26;

    // The image is borrowed and must outlive the tracer. Bytes per pixel = depth / 8; an
    // image of less than 8 bits per pixel counts as empty. With invert, values are 255 - v.
    RasterPathTracer(const QImage* image, bool invert);
    // A grid as the source: a cell with a value above 0 is hit. Borrowed like an image.
    explicit RasterPathTracer(const HeightMap* grid);

    void setRect(int x, int y, int width, int height);
    // Builds the grid for the angle (radians) and sets the start position; false when the
    // grid would be too large (nothing is traced then).
    bool setScanAngle(double angle, bool reverse);

    // Modes: 0 line scan, 1 line scan broken at every new line, -1 line scan of single
    // points, 2 eight-neighbour walk, -2 its single points, 3 inward spiral.
    void trace(int mode, const Emit& sink, const ToPoint& toPoint);
    // As trace, but mode -2 takes its points in scan-line order.
    void traceScanOrder(int mode, const Emit& sink, const ToPoint& toPoint);
    // Bitmap marking. markMode 0, 3 or 4 with scanMode 0 or 1 walks the raster row by row
    // (bottom row first, back and forth) and delivers single points (markMode 4: only full
    // values); everything else traces with mode = scanMode, splitting into single points
    // for markMode 0 and 4. keepGoing (may be empty) is asked before every step; a false
    // ends the trace without delivering the pending polyline. A false from sink ends it too.
    void traceImage(int markMode, int scanMode, const Emit& sink, const ToPoint& toPoint,
                    const KeepGoing& keepGoing = KeepGoing());

    int valueAt(int x, int y) const;
    int valueAtIndex(int index) const;
    int sourceWidth() const;
    int sourceHeight() const;

    bool visitCell(int col, int row, bool take, bool usePosition);
    bool visitCellOriented(int along, int line, bool take, bool usePosition);
    bool lineScanStep();
    bool neighbourWalkStep();
    bool spiralStep();

    // State, readable for callers and tests.
    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    int visitedCount() const { return m_visitedCount; }
    bool rowScan() const { return m_rowScan; }
    double scanAngle() const { return m_scanAngle; }
    QPointF gridCentre() const { return {m_gridCentre.x, m_gridCentre.y}; }
    QPointF current() const { return {m_current.x, m_current.y}; }
    bool newLine() const { return m_newLine; }
    const GridCell& cell(int col, int row) const { return m_cells[std::size_t(row) * m_cols + col]; }
    bool isVisited(int col, int row) const { return m_visited[std::size_t(row) * m_cols + col]; }

private:
    struct Vec {
        double x = 0.0;
        double y = 0.0;
    };

    int rawValue(int x, int y) const;
    long long totalCells() const { return static_cast<long long>(m_rows) * m_cols; }
    bool walkStep(int mode, bool scanOrder);
    // markMode < 0: plain trace without the image variant's rules.
    void walkTrace(int mode, bool scanOrder, const Emit& sink, const ToPoint& toPoint,
                   int markMode, const KeepGoing& keepGoing);
    void rasterOrder(int markMode, const Emit& sink, const ToPoint& toPoint,
                     const KeepGoing& keepGoing);

    const QImage* m_image = nullptr;
    const HeightMap* m_grid = nullptr;
    int m_bytesPerPixel = 1;
    bool m_invert = false;
    QRect m_rect; // null: the whole source
    int m_rows = 0;
    int m_cols = 0;
    int m_visitedCount = 0;
    std::vector<GridCell> m_cells;
    std::vector<bool> m_visited;
    int m_walkStartDirection = 3;
    int m_walkLastDirection = 3;
    int m_alongStep = 1;
    int m_lineStep = 1;
    int m_currentCol = 0;
    int m_currentRow = 0;
    Vec m_gridCentre;
    Vec m_current;
    double m_spiralRadius = 0.0;
    double m_spiralAngle = 0.0;
    bool m_newLine = false;
    bool m_rowScan = true;
    double m_scanAngle = 0.0;
};
