#pragma once
// The program's own clean-up edits for marking: auto-connection closes small gaps at the
// free ends of open contours, duplicate removal cuts entities where they cross.
// Both work on the selected, unlocked direct children of one container, replace what they
// change by clones and record the whole edit as one undo step.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/base/dv_vector.h"
#include "engine/entities/dv_viewport.h"

class DV_Document;
class DV_Entity;
class DV_EntityContainer;
class DV_Graphic;
class DV_ViewPort;

// What a walk at "all but texts and images" enters.
bool dvDescendsLevel3(const DV_Entity* e);

// A set of points in which points that agree within a tolerance in every coordinate are one
// element. Keys are quantised to cells of the tolerance's size and a lookup looks into the
// neighbouring cells as well, so two close points on either side of a cell border still
// match; an ordered set with a tolerant comparator is no strict weak order and would not.
class DV_PointSet {
public:
    explicit DV_PointSet(double tolerance = DV_Tolerance::Length);

    // Index of the first stored point within the tolerance of p, or -1.
    int find(const DV_Vector& p) const;
    bool contains(const DV_Vector& p) const { return find(p) >= 0; }
    // False when an equal point is stored already (the stored one is kept).
    bool insert(const DV_Vector& p);
    void clear();
    std::size_t size() const { return m_points.size(); }
    bool empty() const { return m_points.empty(); }
    // The stored points in insertion order.
    const std::vector<DV_Vector>& points() const { return m_points; }
    double tolerance() const { return m_tolerance; }

private:
    struct Key {
        std::int64_t x, y, z;
        bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    Key keyOf(const DV_Vector& p) const;

    double m_tolerance;
    std::vector<DV_Vector> m_points;
    std::unordered_map<Key, std::vector<int>, KeyHash> m_cells;
};

// A uniform grid of axis-parallel boxes for neighbour searches. An item whose box covers too
// many cells (or has no valid box) is kept apart and reported by every query.
class DV_BoxGrid {
public:
    DV_BoxGrid() = default;
    // Cell size from the boxes themselves: their median extent, at least minCell.
    void reset(const std::vector<DV_Vector>& mins, const std::vector<DV_Vector>& maxs, double minCell);
    // Adds item id with box [lo, hi]; adding the same id again with a larger box is allowed.
    void insert(int id, const DV_Vector& lo, const DV_Vector& hi);
    // reset and insert for a list of entities, each under its index; their boxes are
    // returned in mins and maxs for the caller's exact tests.
    void build(const std::vector<DV_Entity*>& entities, double minCell, std::vector<DV_Vector>& mins,
               std::vector<DV_Vector>& maxs);
    // Sorted, unique ids whose cells meet [lo, hi] (a superset: callers test exactly).
    void query(const DV_Vector& lo, const DV_Vector& hi, std::vector<int>& out) const;
    double cellSize() const { return m_cell; }

private:
    bool cellRange(const DV_Vector& lo, const DV_Vector& hi, std::int64_t& x0, std::int64_t& y0,
                   std::int64_t& x1, std::int64_t& y1) const;
    static std::uint64_t cellKey(std::int64_t x, std::int64_t y);

    double m_cell = 1.0;
    std::unordered_map<std::uint64_t, std::vector<int>> m_cells;
    std::vector<int> m_large;
    int m_maxId = -1;
};

class DV_ModifyVXQ {
public:
    // Tolerances of the two operations.
    static constexpr double EndTolerance = DV_Tolerance::Point;  // ends that meet, parallel test
    // a crossing at an end is no crossing
    static constexpr double CrossingEndTolerance = DV_Tolerance::Length;
    static constexpr double OnEntityTolerance = 2e-9;  // a crossing lies on an entity
    static constexpr double PointKeyTolerance = DV_Tolerance::Length;  // crossing points that are one
    static constexpr int RedrawDrawing = DV_ViewPort::RedrawDrawing;

    DV_ModifyVXQ(DV_EntityContainer* container, DV_ViewPort* graphicView, bool handleUndo);
    ~DV_ModifyVXQ();
    DV_ModifyVXQ(const DV_ModifyVXQ&) = delete;
    DV_ModifyVXQ& operator=(const DV_ModifyVXQ&) = delete;


    // One signed number carries mode and length: 0 or more selects cross mode with that
    // length (NaN counts as 0), a negative number welding mode with length 0.
    void setLength(double value);
    double getLength() const { return length; }
    bool isCrossMode() const { return crossMode; }

    // Lengthens free ends of the selected lines and splines to the line of a neighbouring
    // entity when the gap is shorter than the length. True when it committed a change.
    bool autoConnection();
    // Cuts the selected entities where they cross (cross mode: later entities through a
    // crossing get a gap; welding mode: every piece boundary, every other piece kept).
    bool removeDuplicatePoint();

    // ---- steps of duplicate removal ----
    void collectSelection();
    bool collectCrossings();
    std::vector<DV_Vector> crossingsOn(const DV_Entity* e);
    void splitLine(const DV_Entity* e, const std::vector<DV_Vector>& points);
    void splitArc(const DV_Entity* e, const std::vector<DV_Vector>& points);
    void splitCircle(const DV_Entity* e, const std::vector<DV_Vector>& points);
    void splitEllipse(const DV_Entity* e, const std::vector<DV_Vector>& points);
    void splitSplinePoints(const DV_Entity* e, const std::vector<DV_Vector>& points);
    void deleteTemporaries();

    const std::vector<DV_Entity*>& createdEntities() const { return created; }
    const std::vector<DV_Entity*>& sourceEntities() const { return sources; }
    const std::vector<DV_Entity*>& workEntities() const { return workList; }
    const DV_PointSet& crossingPoints() const { return crossings; }

private:
    // Gives a new piece the attributes of the stroke it comes from and files it in created.
    void adoptPiece(DV_Entity* piece, const DV_Entity* leaf);
    const DV_Entity* sourceOf(const DV_Entity* leaf) const;
    void appendWork(DV_Entity* e, DV_Entity* source);
    void notifyView();
    // Cuts [sorted angles] into arcs; hasEnds: the first/last angles of an arc are its ends.
    void splitAngles(const DV_Entity* e, std::vector<double> angles, double startAngle, double endAngle,
                     bool hasEnds, double halfGap, bool countEveryInterval,
                     const std::function<DV_Entity*(double, double)>& make);

    DV_EntityContainer* container = nullptr;
    DV_Graphic* graphic = nullptr;
    DV_Document* document = nullptr;
    DV_ViewPort* graphicView = nullptr;
    bool handleUndo = true;
    double length = 0.0;
    bool crossMode = true;
    std::vector<DV_Entity*> created;
    std::vector<DV_Entity*> sources;
    std::vector<DV_Entity*> workList;
    DV_PointSet usedPoints{PointKeyTolerance};
    DV_PointSet crossings{PointKeyTolerance};

    // The top-level source of each workList entry, for the attributes of its pieces.
    std::unordered_map<const DV_Entity*, const DV_Entity*> m_workSource;
    // Parts of exploded combines: they belong to no drawing and are deleted with the record.
    std::vector<DV_Entity*> m_temporaries;
    // Crossing points by place, for crossingsOn.
    DV_BoxGrid m_crossingGrid;
    // Once committed, created belongs to the container.
    bool m_committed = false;
};
