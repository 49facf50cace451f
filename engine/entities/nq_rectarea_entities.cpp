/*
 * Turns a rectangle area into parentless drawing entities, either as separate edge lines or as one
 * closed polyline; both take their corner order from NQ_RectArea::vertices.
 */
#include "engine/entities/nq_rectarea_entities.h"

#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"

std::vector<std::unique_ptr<DV_Line>> rectAreaToLines(const NQ_RectArea& area) {
    const std::vector<DV_Vector> v = area.vertices();
    std::vector<std::unique_ptr<DV_Line>> lines;
    lines.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        lines.push_back(std::make_unique<DV_Line>(v[i], v[(i + 1) % v.size()]));
    return lines;
}

std::unique_ptr<DV_Polyline> rectAreaToPolyline(const NQ_RectArea& area) {
    auto poly = std::make_unique<DV_Polyline>(nullptr, DV_PolylineData());
    for (const DV_Vector& p : area.vertices())
        poly->addVertex(p);
    poly->setClosed(true);
    return poly;
}
