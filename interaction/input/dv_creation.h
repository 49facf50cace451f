#pragma once
// Creates derived entities (parallels, bisectors, tangents, relative-angle lines, regular
// polygons, a block with its insert) in a target container, with the active layer and pen,
// recorded for undo when asked and drawn by a view when one is given.

#include <QList>
#include <QString>

#include "engine/base/dv_vector.h"

class DV_Arc;
class DV_Circle;
class DV_Document;
class DV_Entity;
class DV_EntityContainer;
class DV_Graphic;
class DV_GraphicView;
class DV_Insert;
class DV_Line;
class DV_Polyline;
class NQ_SplinePoints;

class DV_Creation {
public:
    DV_Creation(DV_EntityContainer* container, DV_GraphicView* graphicView = nullptr,
                bool handleUndo = true);

    DV_Entity* createParallelThroughPoint(const DV_Vector& coord, int number, DV_Entity* e);
    DV_Entity* createParallel(const DV_Vector& coord, double distance, int number, DV_Entity* e) {
        return createParallels(coord, distance, number, e);
    }
    DV_Entity* createParallels(const DV_Vector& coord, double distance, int number, DV_Entity* e);
    DV_Line* createLineParallels(const DV_Vector& coord, double distance, int number, DV_Line* e);
    DV_Arc* createArcParallels(const DV_Vector& coord, double distance, int number, DV_Arc* e);
    DV_Circle* createCircleParallels(const DV_Vector& coord, double distance, int number,
                                     DV_Circle* e);
    NQ_SplinePoints* createSplinePointsParallels(const DV_Vector& coord, double distance,
                                                 int number, NQ_SplinePoints* e);

    DV_Line* createBisectors(const DV_Vector& coord1, const DV_Vector& coord2, double length,
                             int number, DV_Line* l1, DV_Line* l2);
    DV_Line* createTangentFromPoint(const DV_Vector& coord, const DV_Vector& point, DV_Entity* curve);
    DV_Line* createCommonTangent(const DV_Vector& coord, DV_Entity* curve1, DV_Entity* curve2);
    DV_Line* createOrthogonalTangent(const DV_Vector& coord, DV_Line* normal, DV_Entity* curve);
    DV_Line* createRelativeAngleLine(const DV_Vector& coord, DV_Entity* entity, double angle,
                                     double length);

    DV_Polyline* createPolygonFromCenterCorner(const DV_Vector& center, const DV_Vector& corner,
                                               int number);
    DV_Polyline* createPolygonFromCorners(const DV_Vector& corner1, const DV_Vector& corner2,
                                          int number);
    DV_Polyline* createPolygonFromCenterTangent(const DV_Vector& center, const DV_Vector& tangent,
                                                int number);

    // Turns the selection into a block of that name and one insert of it. A name that is
    // already taken is refused with a message before anything changes; the result is then null.
    DV_Insert* createInsert(const QString& name);

    // Loci of the centres of circles tangent to both curves; new unparented entities.
    QList<DV_Entity*> createTangentCircleLoci(DV_Entity* curve1, DV_Entity* curve2);

    void addToContainer(DV_Entity* e);

private:
    DV_Polyline* createRegularPolygon(const DV_Vector& center, double radius, double startAngle,
                                      int number);

    DV_EntityContainer* container;
    DV_Graphic* graphic = nullptr;
    DV_Document* document = nullptr;
    DV_GraphicView* graphicView;
    bool handleUndo;
};
