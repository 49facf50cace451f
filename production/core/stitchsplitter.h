#pragma once
// Divides a marking area into field cells (columns and rows, or sectors and rings) and cuts
// the sampled paths of a drawing into pieces that each lie inside one cell, by pen. Each cell
// handed out carries the position the axes must bring it to and its paths in its own frame.

#include <QString>

#include <cmath>

#include <map>
#include <vector>

#include "engine/base/dv_vector.h"
#include "engine/entities/dv_line.h"

class DV_EntityContainer;

enum StitchSplitType { SplitX = 0, SplitY = 1, SplitXY = 2, SplitZ = 3, SplitZR = 4 };

// Sampled geometry with its closed flag. (The marking control's own PointPath is a bare point
// list, so this one has a name of its own.)
struct StitchPointPath {
    std::vector<DV_Vector> points;
    bool closed = false;
};
using StitchPenPaths = std::vector<std::vector<StitchPointPath>>; // index = pen

struct StitchSettings {
    int type = SplitX;
    DV_Vector corner1{-55.0, -55.0, 0.0};
    DV_Vector corner2{55.0, 55.0, 0.0};
    DV_Vector centre{0.0, 0.0, 0.0};
    double radius = 10.0;
    DV_Vector zero{0.0, 0.0, 0.0};
    DV_Vector spacing{3.0, 3.0, 0.0};
    std::vector<double> steps1;
    std::vector<double> steps2;
    bool centreBoth = true;
};

struct StitchCell {
    DV_Vector position;
    int column = 0;
    int row = 0;
    StitchPenPaths pens; // 100 lists
};

struct StitchGridCell {
    int borders[4] = {-1, -1, -1, -1}; // left, bottom, top, right
    DV_Vector centre;
    StitchPenPaths pens; // filled on first use: a fine grid stays cheap
};

struct StitchGridEdge {
    int cellA = -1;
    int cellB = -1;
    DV_Vector p1;
    DV_Vector p2;
};

class StitchSplitter {
public:
    // Smallest spacing or custom step accepted: a step of 0 would never reach the range end.
    static constexpr double minLinearStep = 0.01;               // mm
    static constexpr double minAngleStep = 0.1 * 3.141592653589793 / 180.0; // 0.1 degree
    // Bounds on the grid, so that a tiny spacing over a large field is refused, not built.
    static constexpr std::size_t maxBreakpoints = 100001;
    static constexpr std::size_t maxCells = 1000000;

    explicit StitchSplitter(const StitchSettings& settings);
    StitchSplitter(StitchSplitter&&) noexcept = default;
    StitchSplitter& operator=(StitchSplitter&&) noexcept = default;

    std::vector<StitchCell> split(const DV_EntityContainer* container, bool keepEmptyCells, bool reverseRows);
    // The same on paths already sampled (index = pen).
    std::vector<StitchCell> splitPaths(const StitchPenPaths& source, bool keepEmptyCells, bool reverseRows);
    std::vector<DV_LineData> cellOutline(int outputIndex) const;

    // Empty when the settings gave a grid; otherwise why none was built.
    const QString& error() const { return m_error; }
    bool hasGrid() const { return !m_cells.empty(); }

    const StitchSettings& settings() const { return m_settings; }
    const std::vector<double>& breakpoints1() const { return m_b1; }
    const std::vector<double>& breakpoints2() const { return m_b2; }
    const std::vector<StitchGridCell>& cells() const { return m_cells; }
    const std::vector<StitchGridEdge>& borders() const { return m_borders; }
    int columnCount() const { return m_b1.size() < 2 ? 0 : int(m_b1.size()) - 1; }
    int rowCount() const { return m_b2.size() < 2 ? 0 : int(m_b2.size()) - 1; }
    // Cell of a point; clears the point's validity flag when it lies outside the grid.
    int cellIndexOf(DV_Vector& p) const;

    // Reason text when the settings cannot give a grid; empty when they can.
    static QString checkSettings(const StitchSettings& s);
    static std::vector<double> stitchBreakpoints(double start, double end, double spacing,
                                                 const std::vector<double>& steps);
    static std::vector<double> stitchAngleBreakpoints(double spacing, const std::vector<double>& steps);

private:
    void buildRectCells();
    void buildPolarCells();
    DV_Vector polarPoint(double angle, double r) const;
    static int intervalOf(const std::vector<double>& b, double v, bool& outside);
    void addCrossing(int pen, int cellP, DV_Vector p, int cellQ, DV_Vector q, int depth);
    // Border number crossed by p-q nearest to near; -1 when none.
    int borderCrossing(const DV_Vector& p, const DV_Vector& q, int cell, const DV_Vector& near,
                       DV_Vector& at) const;
    void addSegment(int pen, int cell, const DV_Vector& p, const DV_Vector& q);
    int cellAcross(int border, int cell) const;

    StitchSettings m_settings;
    QString m_error;
    std::vector<double> m_b1;
    std::vector<double> m_b2;
    std::vector<StitchGridCell> m_cells;
    std::vector<StitchGridEdge> m_borders;
    std::map<int, int> m_output;
};
