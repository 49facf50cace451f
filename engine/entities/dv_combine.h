#pragma once
// The combined entity: one entity made of pen-tagged point lists ("parts"). It is how the
// program gathers geometry for marking (user combinations, hatch fills, screws, process
// modules, big-area jobs); the marking thread walks parts() directly. Points are sampled
// once when a part is built; every later transformation works on the points themselves,
// plus a small geometry record for arcs, circles, ellipses and multi-arcs so that a part
// can be turned back into an ordinary entity.

#include <QList>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/entities/dv_atomicentity.h"

class DV_EntityContainer;

// ---- geometry records kept beside a part's points ----

// Circle record, and the common beginning of the other three.
struct cb_cir {
    cb_cir() = default;
    cb_cir(const cb_cir&) = default;
    cb_cir& operator=(const cb_cir&) = default;
    virtual ~cb_cir() = default;
    virtual std::unique_ptr<cb_cir> clone() const { return std::make_unique<cb_cir>(*this); }

    DV_Vector center;            // invalid zero until set
    double radius = 0.0;         // the axis ratio in cb_ell
    double angle1 = 0.0;         // circle: start angle (degrees); multi-arc: start angle
    double angle2 = 360.0;       // circle: sweep (degrees); multi-arc: end angle
    std::int32_t direction = 0;  // circle: 1 clockwise; multi-arc: reversed
};

struct cb_arc : cb_cir {
    std::unique_ptr<cb_cir> clone() const override { return std::make_unique<cb_arc>(*this); }

    double startAngle = 0.0;  // radians
    double endAngle = 0.0;    // radians
    bool reversed = false;
};

struct cb_ell : cb_arc {
    std::unique_ptr<cb_cir> clone() const override { return std::make_unique<cb_ell>(*this); }

    DV_Vector majorP;  // end of the major axis relative to the centre
};

struct cb_multiArc : cb_cir {
    std::unique_ptr<cb_cir> clone() const override { return std::make_unique<cb_multiArc>(*this); }

    bool segmented = false;
    bool radialLines = false;      // each arc joined to the centre by straight lines
    std::int32_t segmentCount = 0; // number of arcs: drawing splits the points by it
    double segmentAngle = 0.0;
};

// One part: points in marking order with the laser pen they are marked with. Copying a
// part copies its geometry record, so no two parts ever share one.
struct cb_part {
    cb_part() = default;
    cb_part(int pen, int kind);
    cb_part(const cb_part& other);
    cb_part& operator=(const cb_part& other);
    cb_part(cb_part&&) noexcept = default;
    cb_part& operator=(cb_part&&) noexcept = default;
    ~cb_part() = default;

    // Typed views of the record; null when the record is absent or of another kind.
    cb_arc* arc() const;
    cb_cir* circle() const;
    cb_ell* ellipse() const;
    cb_multiArc* multiArc() const;

    std::int32_t pen = 0;   // 0..99
    std::int32_t kind = 0;  // DV2::EntityType the part was made from
    DV_VectorSolutions points;
    std::unique_ptr<cb_cir> geometry;  // set for kinds 13, 14, 15 and 38 only
};

class DV_Combine : public DV_AtomicEntity {
public:
    using PartList = std::vector<cb_part>;
    // Per pen number, the sub-paths (chains of whole screen pixels) drawn in that pen.
    using PenPaths = std::vector<std::vector<std::vector<DV_Vector>>>;

    static constexpr double editStep = 0.1;       // sampling step of editing and file paths
    static constexpr double pointListStep = 0.05; // least length of a point-list part
    static constexpr double maxPartStep = 3.0;
    // Image parts above this many points are drawn as dots in batches, not as a path.
    static constexpr std::size_t bigImagePoints = 4000000;
    static constexpr std::size_t pointBatch = 10000;
    static constexpr int clusterCount = 10;
    static constexpr int imageChunks = 29;

    explicit DV_Combine(DV_EntityContainer* parent = nullptr);
    DV_Combine(const DV_Combine& other) = default;
    ~DV_Combine() override;


    // The mark step lengthened so that one step takes a whole number (at least one) of
    // 10-microsecond board ticks at the mark speed. Unusable input gives pointListStep.
    static double alignStepToTicks(double markStep, double markSpeed);
    // A pen number outside 0..99 becomes 0.
    static int clampPen(int pen);

    // ---- building ----
    // Appends the entity's geometry as parts; the entity is neither changed nor kept.
    // usePenStep: sample with each pen's aligned mark step (marking paths); else 0.1 with
    // the step limit (editing and file paths).
    void addEntity(const DV_Entity* entity, bool usePenStep);
    // One part per non-empty list; a negative pen means this entity's own pen.
    void addPointLists(const std::vector<DV_VectorSolutions>& lists, int pen);
    void addPointList(const DV_VectorSolutions& points, int pen);
    // Takes the points over without copying them (jobs of millions of points).
    void addPointList(DV_VectorSolutions&& points, int pen);
    // Adds a traced segment's points to the end of a part, growing box and length.
    void appendToPart(cb_part& part, const DV_VectorSolutions& segment);
    void clearParts();

    // The part list itself. A caller that changes points through it keeps the box and the
    // length right itself.
    PartList& parts() { return m_parts; }
    const PartList& parts() const { return m_parts; }
    // Copies of every part's points, parts without points included.
    std::vector<DV_VectorSolutions> pointLists() const;
    // The smallest aligned step among the pens of parts with points, never above 3.
    double minimumPartStep() const;
    // The aligned mark step of a pen in this entity's document; 0.05 without a document.
    double penStep(int pen) const;

    // ---- drawing ----
    // The pixel chains of every pen; huge image parts go straight to the painter instead.
    PenPaths fillPenPaths(DV_Painter* painter, DV_ViewPort* view) const;

    // ---- back to ordinary entities ----
    // Appends new entities without parent (null entries for parts that have none); false
    // and nothing appended when there are no parts.
    bool explode(QList<DV_Entity*>& out) const;
    // One entity per part in part order, inside a new owning container; with flatten,
    // polylines are replaced by their segments.
    std::shared_ptr<DV_EntityContainer> toContainer(bool flattenPolylines) const;
    // A group of part indexes as one entity: the part's own kind for one index, a new
    // combined entity for several; null for an empty group or a kind without entity.
    DV_Entity* partsToEntity(const std::vector<int>& group) const;

    // ---- entity interface ----
    DV_Entity* clone() const override;
    DV2::EntityType entityType() const override { return DV2::EntityCombine; }
    unsigned count() const override { return unsigned(m_parts.size()); }
    double length() const override { return m_length; }
    void setPenIndex(int index) override;
    DV_Vector closestEndpoint(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector getNearestPointOnEntity(const DV_Vector& coord, bool onEntity = true,
                                      double* dist = nullptr,
                                      DV_Entity** entity = nullptr) const override;
    DV_Vector closestCenter(const DV_Vector& coord, double* dist = nullptr) const override;
    DV_Vector getNearestMiddle(const DV_Vector& coord, double* dist = nullptr,
                               int middlePoints = 1) const override;
    DV_Vector getNearestDist(double distance, const DV_Vector& coord,
                             double* dist = nullptr) const override;
    double getDistanceToPoint(const DV_Vector& coord, DV_Entity** entity = nullptr,
                              DV2::ResolveLevel level = DV2::ResolveNone,
                              double solidDist = DV_Tolerance::NoDistance) const override;
    void transform(const double* matrix, const double* offset) override;
    void move(const DV_Vector& offset) override;
    void shear(const DV_Vector& base, double angleX, double angleY) override;
    void rotate(const DV_Vector& center, double angle) override;
    void scale(const DV_Vector& center, const DV_Vector& factor) override;
    void mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) override;
    // The parts have no common end points: the combined entity shows when its box meets
    // the view.
    bool isVisibleInView(DV_ViewPort* view) const override { return boxMeetsView(view); }
    void draw(DV_Painter* painter, DV_ViewPort* view, double& patternOffset) override;
    // The box is kept as parts are added and changed; nothing to recompute.
    void computeBounds() override {}

private:
    void addOne(const DV_Entity* e, bool usePenStep, int depth);
    void addSampled(const DV_Entity* e, int kind, std::unique_ptr<cb_cir> record, bool usePenStep);
    void addCombineParts(const DV_Combine& other);
    void addImage(const DV_Entity* image);
    void growBox(const std::vector<DV_Vector>& points);
    void boxFromPoints();

    double m_length = 0.0;
    PartList m_parts;
};

// k-means grouping: k lists of indexes into points (some possibly empty). The initial
// centres are drawn from the points with the generator given, or with a process-wide one.
std::vector<std::vector<int>> clusterPoints(const std::vector<DV_Vector>& points, int k);
std::vector<std::vector<int>> clusterPoints(const std::vector<DV_Vector>& points, int k,
                                            std::mt19937& rng);
