// Import of the plain geometric entities of a native file.

#include "fileio/filter/dv_filtervxq.h"
#include "fileio/filter/dv_filtervxq_util.h"

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_multiarc.h"
#include "engine/entities/dv_point.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_solid.h"
#include "engine/entities/dv_spline.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/text/dv_dimaligned.h"
#include "engine/text/dv_dimangular.h"
#include "engine/text/dv_dimdiametric.h"
#include "engine/text/dv_dimlinear.h"
#include "engine/text/dv_dimradial.h"
#include "engine/text/dv_leader.h"
#include "exchange/drw_entities.h"
#include "exchange/drw_vxq_entities.h"

using namespace DV_FilterVXQUtil;

// New entities get the current container as their parent. That container may be null, in which
// case addToContainer later deletes them.
DV_EntityContainer* DV_FilterVXQ::parentForNew() const { return m_currentContainer; }

// A null entity is ignored. Without a current container the entity is deleted, so callers must not
// use it after this call.
void DV_FilterVXQ::addToContainer(DV_Entity* entity) {
    if (!entity)
        return;
    if (!m_currentContainer) {
        delete entity;
        return;
    }
    m_currentContainer->addEntity(entity);
}

void DV_FilterVXQ::addPoint(const DRW_Point& data) {
    auto* e = new DV_Point(parentForNew(), v2(data.basePoint));
    setEntityAttributes(e, &data);
    addToContainer(e);
}

void DV_FilterVXQ::addLine(const DRW_Line& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addLine");
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addLine: create line");
    // Unlike the other add methods, this checks for a container before allocating, so nothing is
    // created or deleted when there is none.
    if (!m_currentContainer) {
        DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addLine: currentContainer is nullptr");
        return;
    }
    auto* e = new DV_Line(m_currentContainer, v2(data.basePoint), v2(data.secPoint));
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addLine: set attributes");
    setEntityAttributes(e, &data);
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addLine: add entity");
    m_currentContainer->addEntity(e);
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addLine: OK");
}

void DV_FilterVXQ::addRay(const DRW_Ray& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addRay");
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addRay: create line");
    if (!m_currentContainer) {
        DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addRay: currentContainer is nullptr");
        return;
    }
    // secPoint is added to basePoint as an offset, which gives a finite segment: base (1, 2) with
    // secPoint (3, 0) yields a line from (1, 2) to (4, 2). addXline builds its line the same way.
    auto* e = new DV_Line(m_currentContainer, v2(data.basePoint), v2(data.basePoint) + v2(data.secPoint));
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addRay: set attributes");
    setEntityAttributes(e, &data);
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addRay: add entity");
    m_currentContainer->addEntity(e);
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addRay: OK");
}

void DV_FilterVXQ::addXline(const DRW_Xline& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addXline");
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addXline: create line");
    if (!m_currentContainer) {
        DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addXline: currentContainer is nullptr");
        return;
    }
    auto* e = new DV_Line(m_currentContainer, v2(data.basePoint), v2(data.basePoint) + v2(data.secPoint));
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addXline: set attributes");
    setEntityAttributes(e, &data);
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addXline: add entity");
    m_currentContainer->addEntity(e);
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addXline: OK");
}

void DV_FilterVXQ::addArc(const DRW_Arc& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addArc");
    // The record's counter-clockwise flag is inverted to become the arc's reversed flag.
    auto* e = new DV_Arc(parentForNew(),
                         DV_ArcData(v2(data.basePoint), data.radious, data.staangle, data.endangle, !data.isccw));
    setEntityAttributes(e, &data);
    addToContainer(e);
}

void DV_FilterVXQ::addCircle(const DRW_Circle& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addCircle");
    // Circle records carry their own start and end angles and reversed flag, which are passed
    // through unchanged.
    auto* e = new DV_Circle(parentForNew(), DV_CircleData(v2(data.basePoint), data.radious, data.startAngle,
                                                          data.endAngle, data.reversed));
    setEntityAttributes(e, &data);
    addToContainer(e);
}

void DV_FilterVXQ::addMultiArc(const DRW_MultiArc& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addMultiArc");
    // Every multi-arc field, including the coded ones, is passed through unchanged.
    auto* e = new DV_MultiArc(parentForNew(),
                              DV_MultiArcData(v2(data.basePoint), data.radious, data.startAngle, data.endAngle,
                                              data.reversed, data.sector, data.flag10916, data.count10914,
                                              data.value10913));
    setEntityAttributes(e, &data);
    addToContainer(e);
}

void DV_FilterVXQ::addEllipse(const DRW_Ellipse& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addEllipse");
    double start = data.staparam;
    double end = data.endparam;
    // A parameter range of 0 to 2π, within length tolerance, is stored with end set to 0. A full
    // ellipse therefore arrives with start near 0 and end 0 instead of 0 and 2π.
    if (std::fabs(end - DV_Math::TwoPi) < DV_Tolerance::Length && std::fabs(start) < DV_Tolerance::Length)
        end = 0.0;
    auto* e = new DV_Ellipse(parentForNew(),
                             DV_EllipseData(v2(data.basePoint), v2(data.secPoint), data.ratio, start, end, false));
    setEntityAttributes(e, &data);
    addToContainer(e);
}

void DV_FilterVXQ::addLWPolyline(const DRW_LWPolyline& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addLWPolyline");
    // A polyline record without vertices produces no entity. Bit 0x1 of the flags marks the
    // polyline closed, and null vertex entries are skipped.
    if (data.vertlist.empty())
        return;
    auto* e = new DV_Polyline(parentForNew());
    e->setClosed(data.flags & 0x1);
    setEntityAttributes(e, &data);
    std::vector<DV_PolylineVertex> vertices;
    vertices.reserve(data.vertlist.size());
    for (const auto& v : data.vertlist)
        if (v)
            vertices.push_back({DV_Vector(v->x, v->y), v->bulge});
    e->appendVertexList(vertices);
    addToContainer(e);
}

void DV_FilterVXQ::addPolyline(const DRW_Polyline& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addPolyline");
    // Records with bit 16 or 64 of the flags set produce no entity at all. The rest are flattened
    // to their x and y coordinates, with their bulges kept.
    if (data.flags & (16 | 64))
        return;
    auto* e = new DV_Polyline(parentForNew());
    e->setClosed(data.flags & 0x1);
    setEntityAttributes(e, &data);
    std::vector<DV_PolylineVertex> vertices;
    vertices.reserve(data.vertlist.size());
    for (const auto& v : data.vertlist)
        if (v)
            vertices.push_back({DV_Vector(v->basePoint.x, v->basePoint.y), v->bulge});
    e->appendVertexList(vertices);
    addToContainer(e);
}

// Degree 999 builds a point spline only when allowPointSpline is set. entityFromChild passes
// false, so such a record falls through to the warning and returns null. Degrees 1 to 3 build an
// ordinary spline; any other degree returns null, which addToContainer ignores.
DV_Entity* DV_FilterVXQ::splineFromRecord(const DRW_Spline& data, bool allowPointSpline) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addSpline: degree: %d", data.degree);
    if (data.degree == 999 && allowPointSpline) {
        // Only a flags value of exactly 11 closes the point spline; other values with bit 0x1 set
        // leave it open.
        const bool closed = data.flags == 11;
        NQ_SplinePointsData d(closed, false);
        for (const auto& p : data.fitlist)
            if (p)
                d.fitPoints.push_back(DV_Vector(p->x, p->y));
        auto* e = new NQ_SplinePoints(parentForNew(), d);
        // Our writer stores the points in both lists; taking both would double the curve.
        if (d.fitPoints.empty())
            for (const auto& p : data.controllist)
                if (p)
                    e->addPoint(DV_Vector(p->x, p->y));
        e->setClosed(closed);
        setEntityAttributes(e, &data);
        return e;
    }
    // Knots are copied as stored. Fit points are added only when the record has no control points
    // and the degree is not 2. update() runs once all the points are in.
    if (data.degree >= 1 && data.degree <= 3) {
        DV_SplineData d(data.degree, data.flags & 0x1);
        d.knotslist = data.knotslist;
        auto* e = new DV_Spline(parentForNew(), d);
        setEntityAttributes(e, &data);
        for (const auto& p : data.controllist)
            if (p)
                e->addControlPoint(DV_Vector(p->x, p->y));
        if (data.ncontrol == 0 && data.degree != 2)
            for (const auto& p : data.fitlist)
                if (p)
                    e->addFitPoint(DV_Vector(p->x, p->y));
        e->update();
        return e;
    }
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                "DV_FilterVXQ::addSpline: Invalid degree for spline: %d. Accepted values are 1..3.",
                                data.degree);
    return nullptr;
}

void DV_FilterVXQ::addSpline(const DRW_Spline& data) { addToContainer(splineFromRecord(data, true)); }

void DV_FilterVXQ::addTrace(const DRW_Trace& data) {
    const DV_Vector c0 = v2(data.basePoint), c1 = v2(data.secPoint), c2 = v2(data.thirdPoint),
                    c3 = v2(data.fourPoint);
    // When the third and fourth corners coincide, the solid is built from three points, so a
    // triangle stored with a repeated corner keeps only three vertices.
    DV_SolidData d = c2 == c3 ? DV_SolidData(c0, c1, c2) : DV_SolidData(c0, c1, c2, c3);
    auto* e = new DV_Solid(parentForNew(), d);
    setEntityAttributes(e, &data);
    addToContainer(e);
}

// A solid record is handled exactly like a trace.
void DV_FilterVXQ::addSolid(const DRW_Solid& data) { addTrace(data); }

void DV_FilterVXQ::add3dFace(const DRW_3Dface& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::add3dFace");
    // The face becomes a flat polyline of its four corners, with z dropped and no bulges. It is
    // closed only when invisibleflag is 0.
    auto* e = new DV_Polyline(parentForNew());
    e->setClosed(data.invisibleflag == 0);
    setEntityAttributes(e, &data);
    e->addVertex(v2(data.basePoint), 0.0);
    e->addVertex(v2(data.secPoint), 0.0);
    e->addVertex(v2(data.thirdPoint), 0.0);
    e->addVertex(v2(data.fourPoint), 0.0);
    addToContainer(e);
}

namespace {

// A text point within Coarse tolerance of the origin is treated as unset and replaced by an
// invalid vector. The alignment code maps to a vertical and horizontal pair: 1 to 3 give vertical
// 0, 4 to 6 give 1, and 7 and up give 2, while remainders modulo 3 of 1, 2 and 0 give horizontal
// 0, 1 and 2. Example: 5 gives (1, 1), 9 gives (2, 2).
DV_DimensionData dimensionData(const DRW_Dimension& d, const QString& text, const QString& defaultStyle) {
    DV_Vector middle = v2(d.textPoint);
    if (std::fabs(d.textPoint.x) < DV_Tolerance::Coarse && std::fabs(d.textPoint.y) < DV_Tolerance::Coarse)
        middle = DV_Vector(false);
    const int a = d.align;
    const int valign = a < 4 ? 0 : (a < 7 ? 1 : 2);
    const int halign = a % 3 == 1 ? 0 : (a % 3 == 2 ? 1 : 2);
    QString style = QString::fromStdString(d.style);
    if (style.isEmpty())
        style = defaultStyle;
    // A linesty of 1 gives false for this flag and any other value gives true. An empty record
    // style falls back to the default style passed in.
    return DV_DimensionData(v2(d.defPoint), middle, valign, halign, d.linesty != 1, d.linefactor, text, style,
                            d.rot);
}

} // namespace

void DV_FilterVXQ::addDimAligned(const DRW_DimAligned& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addDimAligned");
    const DV_DimensionData d =
        dimensionData(data, toNativeString(QString::fromStdString(data.text)), m_dimensionStyle);
    auto* e = new DV_DimAligned(parentForNew(), d, DV_DimAlignedData(v2(data.def1), v2(data.def2)));
    setEntityAttributes(e, &data);
    // The definition point is aligned before update(), so the geometry is computed from the
    // corrected point.
    e->alignDefinitionPoint();
    e->update();
    addToContainer(e);
}

void DV_FilterVXQ::addDimLinear(const DRW_DimLinear& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addDimLinear");
    const DV_DimensionData d =
        dimensionData(data, toNativeString(QString::fromStdString(data.text)), m_dimensionStyle);
    // The angle and the oblique angle are stored in degrees in the record and converted to radians
    // here.
    auto* e = new DV_DimLinear(parentForNew(), d,
                               DV_DimLinearData(v2(data.def1), v2(data.def2), DV_Math::deg2rad(data.angle),
                                                DV_Math::deg2rad(data.oblique)));
    setEntityAttributes(e, &data);
    e->update();
    addToContainer(e);
}

void DV_FilterVXQ::addDimRadial(const DRW_DimRadial& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addDimRadial");
    const DV_DimensionData d =
        dimensionData(data, toNativeString(QString::fromStdString(data.text)), m_dimensionStyle);
    auto* e = new DV_DimRadial(parentForNew(), d, DV_DimRadialData(v2(data.circlePoint), data.length));
    setEntityAttributes(e, &data);
    e->update();
    addToContainer(e);
}

void DV_FilterVXQ::addDimDiametric(const DRW_DimDiametric& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addDimDiametric");
    const DV_DimensionData d =
        dimensionData(data, toNativeString(QString::fromStdString(data.text)), m_dimensionStyle);
    auto* e = new DV_DimDiametric(parentForNew(), d, DV_DimDiametricData(v2(data.circlePoint), data.length));
    setEntityAttributes(e, &data);
    e->update();
    addToContainer(e);
}

void DV_FilterVXQ::addDimAngular(const DRW_DimAngular& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addDimAngular");
    const DV_DimensionData d =
        dimensionData(data, toNativeString(QString::fromStdString(data.text)), m_dimensionStyle);
    auto* e = new DV_DimAngular(
        parentForNew(), d,
        DV_DimAngularData(v2(data.def1), v2(data.def2), v2(data.circlePoint), v2(data.arcPoint)));
    setEntityAttributes(e, &data);
    e->update();
    addToContainer(e);
}

void DV_FilterVXQ::addDimAngular3P(const DRW_DimAngular3p& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addDimAngular3P");
    DV_DimensionData d = dimensionData(data, toNativeString(QString::fromStdString(data.text)), m_dimensionStyle);
    // In the three-point form, the record's defPoint becomes the fourth angular point, and
    // circlePoint replaces the definition point that dimensionData set.
    const DV_DimAngularData ed(v2(data.def1), v2(data.def2), v2(data.circlePoint), v2(data.defPoint));
    d.definitionPoint = v2(data.circlePoint);
    auto* e = new DV_DimAngular(parentForNew(), d, ed);
    setEntityAttributes(e, &data);
    e->update();
    addToContainer(e);
}

// Ordinate dimensions are only logged; no entity is created and the record is dropped.
void DV_FilterVXQ::addDimOrdinate(const DRW_DimOrdinate&) {
    DV_DEBUG::instance()->printDebug(
        "DV_FilterVXQ::addDimOrdinate(const DL_DimensionData&, const DL_DimOrdinateData&) not yet implemented");
}

void DV_FilterVXQ::addDimLeader(const DRW_Leader& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addDimLeader");
    // Any nonzero arrow value turns the arrow head on; null vertex entries are skipped.
    auto* e = new DV_Leader(parentForNew(), DV_LeaderData(data.arrow != 0));
    setEntityAttributes(e, &data);
    for (const auto& v : data.vertexlist)
        if (v)
            e->addVertex(DV_Vector(v->x, v->y));
    e->update();
    addToContainer(e);
}
