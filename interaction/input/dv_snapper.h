#pragma once
// Snap settings of a tool and the snapper that turns a mouse position into a drawing
// coordinate (end points, centres, middles, distances, intersections, entities, grid).

#include <QList>
#include <QString>

#include <memory>
#include <vector>

#include "engine/base/dv_pen.h"
#include "engine/base/dv_vector.h"
#include "engine/entities/dv_entitytype.h"

class DV_Entity;
class DV_EntityContainer;
class DV_GraphicView;
class QMouseEvent;

namespace DV2 {
enum SnapRestriction {
    RestrictNothing = 0,
    RestrictHorizontal = 1,
    RestrictVertical = 2,
    RestrictOrthogonal = 3
};

// Bits of the packed snap mode; the snap tool bar stores the packed number, so never renumber.
enum SnapBit : int {
    SnapBitIntersection = 1,
    SnapBitOnEntity = 2,
    SnapBitCenter = 4,
    SnapBitDistance = 8,
    SnapBitMiddle = 16,
    SnapBitEndpoint = 32,
    SnapBitGrid = 64,
    SnapBitFree = 128,
    SnapBitsHorizontal = 0x100,
    SnapBitsVertical = 0x200,
    SnapBitsOrthogonal = 0x300,  // also the mask of the restriction bits
    SnapBitReserved = 0x400
};
}  // namespace DV2

// Plain value record; its packed form is what the snap tool bar stores under "/Snap".
struct DV_SnapMode {
    bool snapIntersection = false;
    bool snapOnEntity = false;
    bool snapCenter = false;
    bool snapDistance = false;
    bool snapMiddle = false;
    bool snapEndpoint = false;
    bool snapGrid = false;
    bool snapFree = false;
    bool reservedFlag = false;  // only carried through packing so stored values survive
    int restriction = DV2::RestrictNothing;
    double onEntityThreshold = 5.0;

    // Packed as DV2::SnapBit values; the restriction in bits 8-9.
    int toInt() const;
    static DV_SnapMode fromInt(int value);
    DV_SnapMode& clear();
    bool operator==(const DV_SnapMode& other) const;
    bool operator!=(const DV_SnapMode& other) const { return !(*this == other); }
};

struct DV_SnapIndicator {
    bool linesShown = false;
    QString linesType;
    DV_Pen linesPen;
    bool shapeShown = false;
    QString shapeType;
    DV_Pen shapePen;
};

class DV_Snapper {
public:
    DV_Snapper(DV_EntityContainer* container, DV_GraphicView* graphicView);
    virtual ~DV_Snapper();
    DV_Snapper(const DV_Snapper&) = delete;
    DV_Snapper& operator=(const DV_Snapper&) = delete;

    void init();
    void finish();
    virtual void suspend();
    virtual void resume();
    virtual void hideOptions() {}
    virtual void showOptions() {}

    void setSnapMode(const DV_SnapMode& mode);
    DV_SnapMode& getSnapMode() { return snapMode; }
    const DV_SnapMode& getSnapMode() const { return snapMode; }

    DV_Vector snapPoint(QMouseEvent* event);
    DV_Vector snapFree(QMouseEvent* event);
    DV_Vector snapToAngle(const DV_Vector& currentCoord, const DV_Vector& referenceCoord,
                          double angleStep = 15.0);

    DV_Entity* catchEntity(const DV_Vector& pos, DV2::ResolveLevel level = DV2::ResolveNone);
    DV_Entity* catchEntity(const DV_Vector& pos, DV2::EntityType type,
                           DV2::ResolveLevel level = DV2::ResolveNone);
    DV_Entity* catchEntity(QMouseEvent* event, DV2::ResolveLevel level = DV2::ResolveNone);
    DV_Entity* catchEntity(QMouseEvent* event, DV2::EntityType type,
                           DV2::ResolveLevel level = DV2::ResolveNone);
    DV_Entity* catchEntity(QMouseEvent* event, const QList<DV2::EntityType>& types,
                           DV2::ResolveLevel level = DV2::ResolveNone);

    void drawSnapIndicator();
    void clearSnapIndicator();
    double getSnapRange() const;

    // Single-kind helpers, the building blocks of snapPoint.
    DV_Vector snapEndpoint(const DV_Vector& coord);
    DV_Vector snapCenter(const DV_Vector& coord);
    DV_Vector snapMiddle(const DV_Vector& coord);
    DV_Vector snapDist(const DV_Vector& coord);
    DV_Vector snapIntersection(const DV_Vector& coord);
    DV_Vector snapOnEntity(const DV_Vector& coord);
    DV_Vector snapGrid(const DV_Vector& coord);
    DV_Vector snapFreeCoord(const DV_Vector& coord);
    DV_Vector restrictHorizontal(const DV_Vector& coord);
    DV_Vector restrictVertical(const DV_Vector& coord);
    DV_Vector restrictOrthogonal(const DV_Vector& coord);
    DV_Vector snapToCoord(const DV_Vector& coord, bool setSpot = true);

    DV_Vector getSnapCoord() const;
    DV_Vector getSnapSpot() const;
    DV_Entity* getCaughtEntity() const { return caughtEntity; }
    const DV_SnapIndicator& getIndicator() const { return *indicator; }
    DV_EntityContainer* getContainer() const { return container; }
    DV_GraphicView* getGraphicView() const { return graphicView; }
    bool isSnapperFinished() const { return finished; }

protected:
    // Lower bounds of the distance from one cursor position to each entity's candidates.
    struct PruneCache {
        DV_Vector at{false};
        bool valid = false;
        std::vector<double> shape;
        std::vector<double> centre;
    };
    struct SnapPoints {
        DV_Vector snapCoord{false};
        DV_Vector snapSpot{false};
        // Reused for the entities near the cursor when the container is large.
        DV_EntityContainer* scratch = nullptr;
        PruneCache prune;
        bool holdBounds = false;  // within one snapPoint the drawing does not change
    };

    DV_Vector relativeZero() const;
    void reportCoordinate();
    // Searches of large containers look only at the entities near the cursor.
    DV_EntityContainer* pruneScratch();
    const std::vector<double>& pruneBounds(const DV_Vector& coord, bool centres);
    // The snap points that one container search finds.
    enum class PointKind { Endpoint, Center, Middle };
    DV_Vector snapPointQuery(const DV_Vector& coord, PointKind kind);
    // The scratch container filled with the entities that may be nearest the coordinate
    // (and, when given, those whose box touches that entity's); null when none is near.
    DV_EntityContainer* nearEntities(const DV_Vector& coord, DV2::ResolveLevel level,
                                     DV_Entity* alsoTouching);

    DV_EntityContainer* container;
    DV_GraphicView* graphicView;
    DV_Entity* caughtEntity = nullptr;
    DV_SnapMode snapMode;
    double distance = 1.0;
    int middlePoints = 1;
    int catchRange = 20;
    bool finished = false;
    std::unique_ptr<SnapPoints> pImpl;
    std::unique_ptr<DV_SnapIndicator> indicator;
};
