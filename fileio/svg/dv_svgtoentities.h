#pragma once
// Turns the collected SVG shapes into drawing entities: y is negated (SVG grows downward),
// every shape becomes one entity whose parent is the container, and none is added to it.

#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QVector>

#include <vector>

#include "engine/base/dv_vector.h"
#include "fileio/svg/dv_svgshapecollection.h"

class DV_Entity;
class DV_EntityContainer;

namespace DV_SvgToEntities {

// One flattened sub-path.
struct PointPath {
    std::vector<DV_Vector> points;
    bool closed = false;
};

QList<DV_Entity*> svgRectsToEntities(const QVector<DV_SvgRectShape>& rects, DV_EntityContainer* container);
QList<DV_Entity*> svgCirclesToEntities(const QVector<DV_SvgCircleShape>& circles,
                                       DV_EntityContainer* container);
QList<DV_Entity*> svgEllipsesToEntities(const QVector<DV_SvgEllipseShape>& ellipses,
                                        DV_EntityContainer* container);
QList<DV_Entity*> svgLinesToEntities(const QVector<DV_SvgLineShape>& lines, DV_EntityContainer* container);
QList<DV_Entity*> svgPolylinesToEntities(const QVector<DV_SvgPolylineShape>& polylines,
                                         DV_EntityContainer* container);
QList<DV_Entity*> svgPolygonsToEntities(const QVector<DV_SvgPolygonShape>& polygons,
                                        DV_EntityContainer* container);
QList<DV_Entity*> svgPathsToEntities(const QVector<DV_SvgPathShape>& paths, DV_EntityContainer* container);
QList<DV_Entity*> svgTextsToEntities(const QVector<DV_SvgTextShape>& texts, DV_EntityContainer* container);

// All eight lists in the import's order: rectangles, lines, ellipses, paths, circles,
// polygons, polylines, texts.
QList<DV_Entity*> svgShapesToEntities(const DV_SvgShapeLists& shapes, DV_EntityContainer* container);

std::vector<PointPath> svgPathToPointPaths(const DV_SvgPathShape& path);
// Flattens curves at the toolkit's tolerance in units magnified by scale, so a larger scale
// gives finer polygons in the path's own units.
QList<QPolygonF> pathToPolygons(const QPainterPath& path, double scale);

} // namespace DV_SvgToEntities
