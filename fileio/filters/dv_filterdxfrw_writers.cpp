// DXF export of each entity kind: one exchange record per entity, handed to the writer.

#include "fileio/filters/dv_filterdxfrw.h"
#include "fileio/filter/dv_filtervxq_util.h"

#include <QStringList>

#include <cmath>
#include <memory>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_multiarc.h"
#include "engine/entities/dv_point.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_solid.h"
#include "engine/entities/dv_spline.h"
#include "engine/entities/dv_text.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/text/dv_dimangular.h"
#include "engine/text/dv_dimlinear.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_leader.h"
#include "engine/text/dv_mtext.h"
#include "exchange/drw_entities.h"
#include "exchange/drw_objects.h"
#include "exchange/drw_vxq_entities.h"
#include "exchange/dxfrw.h"
#include "fileio/filter/dv_exportrecords.h"
#include "fileio/filters/dv_filterdxf.h"

using namespace DV_FilterVXQUtil;

namespace {

// Flag bit on a hatch child that writeHatch passes over when it collects contour loops.
constexpr int kEntityFlagHatchSkip = 1024;

// Attachment number counted row by row in threes: halign picks the column and valign the row. For
// halign and valign in 0..2 the result runs 1..9; halign 1 with valign 2 gives 1 + 1 + 6 = 8.
// writeMText and writeDimension both use it.
int dxfAttachment(int halign, int valign) { return 1 + halign + 3 * valign; }

} // namespace

// Hands the entity to the writer for its type; a null entity, a missing writer or a type not
// listed writes nothing. The five dimension kinds share writeDimension, which tells them apart
// itself.
void DV_FilterDXFRW::writeEntity(DV_Entity* entity) {
    if (!entity || !m_exportWriter)
        return;
    switch (entity->entityType()) {
    case DV2::EntityInsert: writeInsert(entity); break;
    case DV2::EntityPoint: writePoint(entity); break;
    case DV2::EntityLine: writeLine(entity); break;
    case DV2::EntityPolyline: writeLWPolyline(entity); break;
    case DV2::EntityArc: writeArc(entity); break;
    case DV2::EntityCircle: writeCircle(entity); break;
    case DV2::EntityEllipse: writeEllipse(entity); break;
    case DV2::EntitySolid: writeSolid(entity); break;
    case DV2::EntityMText: writeMText(entity); break;
    case DV2::EntityText: writeText(entity); break;
    case DV2::EntityDimAligned:
    case DV2::EntityDimLinear:
    case DV2::EntityDimRadial:
    case DV2::EntityDimDiametric:
    case DV2::EntityDimAngular: writeDimension(entity); break;
    case DV2::EntityLeader: writeLeader(entity); break;
    case DV2::EntityHatch: writeHatch(entity); break;
    case DV2::EntityImage: writeImage(entity); break;
    case DV2::EntitySpline: writeSpline(entity); break;
    case DV2::EntitySplinePoints: writeSplinePoints(entity); break;
    case DV2::EntityMultiArc: writeMultiArc(entity); break;
    case DV2::EntityCombine: {
        // Other programs know no combined objects: they get its parts, on its layer.
        auto* combine = static_cast<DV_Combine*>(entity);
        // The shared pointer keeps the parts alive for the loop below; a null result writes
        // nothing for the combine.
        const std::shared_ptr<DV_EntityContainer> parts = combine->toContainer(false);
        if (!parts)
            break;
        for (DV_Entity* part : *parts) {
            // Only parts with no layer of their own take the combine's layer; parts that already
            // have one keep it.
            if (!part->getLayer())
                part->setLayer(entity->getLayer());
            // Going back through writeEntity lets a part that is itself a combine be split the
            // same way.
            writeEntity(part);
        }
        break;
    }
    default: break;
    }
}

// Each single-record writer keeps this order: geometry into the exchange record,
// getEntityAttributes for the shared attributes, then one writer call.
void DV_FilterDXFRW::writePoint(DV_Entity* entity) {
    DRW_Point r;
    r.basePoint = c3(entity->startPoint());
    getEntityAttributes(&r, entity);
    m_exportWriter->writePoint(r);
}

void DV_FilterDXFRW::writeLine(DV_Entity* entity) {
    DRW_Line r;
    r.basePoint = c3(entity->startPoint());
    r.secPoint = c3(entity->endPoint());
    getEntityAttributes(&r, entity);
    m_exportWriter->writeLine(r);
}

// Always written counter-clockwise. A reversed arc has its angles swapped so the record covers the
// same span: a reversed arc from 90 to 0 degrees becomes start 0 and end 90, counter-clockwise,
// the same quarter circle.
void DV_FilterDXFRW::writeArc(DV_Entity* entity) {
    const DV_ArcData& d = static_cast<DV_Arc*>(entity)->getData();
    DRW_Arc r;
    r.basePoint = c3(d.center);
    r.radious = d.radius;
    r.staangle = d.reversed ? d.endAngle : d.startAngle;
    r.endangle = d.reversed ? d.startAngle : d.endAngle;
    r.isccw = 1;
    getEntityAttributes(&r, entity);
    m_exportWriter->writeArc(r);
}

void DV_FilterDXFRW::writeCircle(DV_Entity* entity) {
    DRW_Circle r;
    r.basePoint = c3(entity->centerPoint());
    r.radious = entity->radius();
    getEntityAttributes(&r, entity);
    m_exportWriter->writeCircle(r);
}

void DV_FilterDXFRW::writeEllipse(DV_Entity* entity) {
    DRW_Ellipse r;
    DV_ExportRecords::fillEllipse(static_cast<DV_Ellipse*>(entity)->getData(), &r);
    getEntityAttributes(&r, entity);
    m_exportWriter->writeEllipse(r);
}

void DV_FilterDXFRW::writeSolid(DV_Entity* entity) {
    DRW_Solid r;
    DV_ExportRecords::fillSolid(static_cast<DV_Solid*>(entity)->getData(), &r);
    getEntityAttributes(&r, entity);
    m_exportWriter->writeSolid(r);
}

void DV_FilterDXFRW::writeMultiArc(DV_Entity* entity) {
    DRW_MultiArc r;
    DV_ExportRecords::fillMultiArc(static_cast<DV_MultiArc*>(entity)->getData(), &r);
    getEntityAttributes(&r, entity);
    m_exportWriter->writeMultiArc(r);
}

// Polylines with no segments write nothing. For version 1009 the vertex-list polyline is written
// instead; otherwise each vertex keeps its bulge and flag 1 marks a closed polyline.
void DV_FilterDXFRW::writeLWPolyline(DV_Entity* entity) {
    auto* pl = static_cast<DV_Polyline*>(entity);
    if (pl->count() == 0)
        return;
    if (m_acadVersion == 1009) {
        writePolyline(entity);
        return;
    }
    DRW_LWPolyline r;
    for (const DV_ExportRecords::PolylineVertex& v : DV_ExportRecords::polylineVertices(*pl)) {
        auto vertex = r.addVertex();
        vertex->x = v.p.x;
        vertex->y = v.p.y;
        vertex->bulge = v.bulge;
    }
    r.flags = pl->isClosed() ? 1 : 0;
    // vertexnum is taken from the list after the loop, so it always matches the vertices added.
    r.vertexnum = int(r.vertlist.size());
    getEntityAttributes(&r, entity);
    m_exportWriter->writeLWPolyline(r);
}

// In this file it is called from writeLWPolyline, after the empty check there. Each vertex gets z
// 0.0 and keeps its bulge.
void DV_FilterDXFRW::writePolyline(DV_Entity* entity) {
    auto* pl = static_cast<DV_Polyline*>(entity);
    DRW_Polyline r;
    for (const DV_ExportRecords::PolylineVertex& v : DV_ExportRecords::polylineVertices(*pl))
        r.addVertex(DRW_Vertex(v.p.x, v.p.y, 0.0, v.bulge));
    r.flags = pl->isClosed() ? 1 : 0;
    getEntityAttributes(&r, entity);
    m_exportWriter->writePolyline(r);
}

// A spline needs at least degree + 1 control points; fewer are logged as an error and dropped, so
// a cubic needs four. The knot count is n + degree + 1: five control points of degree 3 give 9
// knots.
void DV_FilterDXFRW::writeSpline(DV_Entity* entity) {
    auto* spline = static_cast<DV_Spline*>(entity);
    const DV_SplineData& d = spline->getData();
    const int n = int(d.controlPoints.size());
    if (n < d.degree + 1) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "DV_FilterDXF::writeSpline: Discarding spline: not enough control points given.");
        return;
    }
    DRW_Spline r;
    r.flags = d.closed ? 11 : 8;
    r.degree = d.degree;
    r.ncontrol = n;
    r.nknots = n + d.degree + 1;
    // A stored knot list is written as it is; with none, clampedKnots builds one from the control
    // point count and degree.
    r.knotslist = d.knotslist.empty() ? DV_ExportRecords::clampedKnots(n, d.degree) : d.knotslist;
    for (const DV_Vector& p : d.controlPoints)
        r.controllist.push_back(std::make_shared<DRW_Coord>(c3(p)));
    getEntityAttributes(&r, entity);
    m_exportWriter->writeSpline(r);
}

// Zero or one point writes nothing and two points a straight line. For version 1009 the curve
// becomes a polyline through polylinePoints() with no bulges; otherwise the points become the
// control points of a quadratic spline with n + 3 knots, 7 for four points.
void DV_FilterDXFRW::writeSplinePoints(DV_Entity* entity) {
    auto* spline = static_cast<NQ_SplinePoints*>(entity);
    const std::vector<DV_Vector>& points = spline->getControlPoints();
    const int n = int(points.size());
    if (n <= 1)
        return;
    if (n == 2) {
        DRW_Line r;
        r.basePoint = c3(points[0]);
        r.secPoint = c3(points[1]);
        getEntityAttributes(&r, entity);
        m_exportWriter->writeLine(r);
        return;
    }
    if (m_acadVersion == 1009) {
        DRW_Polyline r;
        for (const DV_Vector& p : spline->polylinePoints())
            r.addVertex(DRW_Vertex(p.x, p.y, 0.0, 0.0));
        r.flags = spline->isClosed() ? 1 : 0;
        getEntityAttributes(&r, entity);
        m_exportWriter->writePolyline(r);
        return;
    }
    DRW_Spline r;
    r.degree = 2;
    r.flags = spline->isClosed() ? 11 : 8;
    r.ncontrol = n;
    r.nknots = n + 3;
    r.knotslist = DV_ExportRecords::clampedKnots(n, 2);
    for (const DV_Vector& p : points)
        r.controllist.push_back(std::make_shared<DRW_Coord>(c3(p)));
    getEntityAttributes(&r, entity);
    m_exportWriter->writeSpline(r);
}

// Empty text writes nothing. The text field is set after fillText, so the DXF-escaped string is
// the one written.
void DV_FilterDXFRW::writeText(DV_Entity* entity) {
    const DV_TextData& d = static_cast<DV_Text*>(entity)->getData();
    if (d.text.isEmpty())
        return;
    DRW_Text r;
    DV_ExportRecords::fillText(d, &r);
    r.text = utf8(DV_FilterDXF::toDxfString(d.text));
    getEntityAttributes(&r, entity);
    m_exportWriter->writeText(r);
}

void DV_FilterDXFRW::writeMText(DV_Entity* entity) {
    auto* t = static_cast<DV_MText*>(entity);
    // Position and angle come from the transform; the records take the angle in degrees.
    const DV_Vector position = t->getTransformOffset();
    const double angle = t->getTransformAngle();
    const double degrees = DV_Math::rad2deg(angle);

    // For version 1009 each non-empty line becomes a single-line text. Vertical alignment 0 maps
    // to 3, 1 to 2 and any other to 0; horizontal passes through unchanged.
    if (m_acadVersion == 1009) {
        const int alignH = t->getHAlign();
        const int alignV = t->getVAlign() == 0 ? 3 : (t->getVAlign() == 1 ? 2 : 0);
        const bool aligned = alignH != 0 || alignV != 0;
        // Line pitch: height 2.5 with spacing factor 1 gives 2.5 * 5 / 3, about 4.17. For top
        // alignment it turns negative, so lines step against the baseline's perpendicular instead
        // of along it.
        double spacing = t->getHeight() * t->getLineSpacingFactor() * 5.0 / 3.0;
        if (alignV == 3)
            spacing = -spacing;
        const QStringList lines = t->getText().split('\n');
        const DV_Vector step = DV_Vector::polar(1.0, angle + DV_Math::HalfPi);
        // Empty lines are skipped but still count in i, so the gap they leave stays.
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].isEmpty())
                continue;
            DRW_Text r;
            const DV_Vector p = position + step * (i * spacing);
            // Aligned text keeps the MText position as base point and puts the line's own position
            // in the second point; unaligned text uses the line's position as base point.
            r.basePoint = c3(aligned ? position : p);
            if (aligned)
                r.secPoint = c3(p);
            r.height = t->getHeight();
            r.widthscale = 1.0;
            r.angle = degrees;
            r.style = utf8(t->getStyle());
            r.alignH = alignH;
            r.alignV = alignV;
            r.text = utf8(DV_FilterDXF::toDxfString(lines[i]));
            getEntityAttributes(&r, entity);
            m_exportWriter->writeText(r);
        }
        return;
    }

    DRW_MText r;
    r.basePoint = c3(position);
    r.height = t->getHeight();
    r.angle = degrees;
    r.style = utf8(t->getStyle());
    // textgen holds the 1..9 attachment; alignH carries the drawing direction (0 to 1, 1 to 3,
    // other to 5) and alignV the line spacing style (0 to 1, other to 2), the reverse of the
    // mapping in DV_FilterJWW::addMText.
    r.textgen = dxfAttachment(t->getHAlign(), t->getVAlign());
    r.alignH = t->getDrawingDirection() == 0 ? 1 : (t->getDrawingDirection() == 1 ? 3 : 5);
    r.alignV = t->getLineSpacingStyle() == 0 ? 1 : 2;
    r.interlin = t->getLineSpacingFactor();
    // The program keeps a letter width, not a wrapping width: a text whose letters are as
    // wide as high asks for no wrapping; others carry the width that reads back the same.
    const QString text = t->getText();
    // Example: height 2.5 gives a natural width of about 0.278; a width matching it within 1e-9
    // times the larger of 1 and that width writes 0, while a width of 0.5 on a 10-character text
    // writes 0.5 * 9 * 10 = 45.
    const double natural = t->getHeight() / 9.0;
    if (std::fabs(t->getWidth() - natural) <= 1e-9 * std::max(1.0, natural) || text.isEmpty())
        r.widthscale = 0.0;
    else
        r.widthscale = t->getWidth() * 9.0 * text.size();
    r.text = utf8(DV_FilterDXF::toDxfString(text));
    getEntityAttributes(&r, entity);
    m_exportWriter->writeMText(r);
}

void DV_FilterDXFRW::writeDimension(DV_Entity* entity) {
    auto* dim = static_cast<DV_Dimension*>(entity);
    const DV_DimensionData& d = dim->getData();
    // take removes the name from m_anonymousBlockNames, so each dimension's block name is used
    // once; writeHatch only reads its entry.
    const QString blockName = m_anonymousBlockNames.take(entity);

    // For version 1009 only an insert of the dimension's block is written, and a dimension with no
    // block name is skipped.
    if (m_acadVersion == 1009) {
        if (blockName.isEmpty())
            return;
        DRW_Insert r;
        r.name = utf8(blockName);
        getEntityAttributes(&r, entity);
        m_exportWriter->writeInsert(r);
        return;
    }

    // dimensionRecord supplies the record where it can; a null result falls back to a linear or
    // angular record built here. The type values set below are 32 for linear, 34 for four-point
    // angular and 37 for three-point angular.
    std::unique_ptr<DRW_Dimension> r = DV_ExportRecords::dimensionRecord(entity);
    if (!r && entity->entityType() == DV2::EntityDimLinear) {
        auto* a = static_cast<DV_DimLinear*>(entity);
        r = std::make_unique<DRW_DimLinear>();
        r->type = 0 + 32;
        r->def1 = c3(a->getExtensionPoint1());
        r->def2 = c3(a->getExtensionPoint2());
        r->angle = DV_Math::rad2deg(a->getAngle());
        r->oblique = a->getOblique();
    } else if (!r) {
        auto* a = static_cast<DV_DimAngular*>(entity);
        // When the third definition point equals the dimension's definition point, a three-point
        // record is written with all four points set to that point.
        if (a->getDefinitionPoint3() == d.definitionPoint) {
            r = std::make_unique<DRW_DimAngular3p>();
            r->type = 5 + 32;
            const DRW_Coord p = c3(d.definitionPoint);
            r->def1 = r->def2 = r->circlePoint = r->arcPoint = p;
        } else {
            r = std::make_unique<DRW_DimAngular>();
            r->type = 2 + 32;
            r->def1 = c3(a->getDefinitionPoint1());
            r->def2 = c3(a->getDefinitionPoint2());
            r->circlePoint = c3(a->getDefinitionPoint3());
            r->arcPoint = c3(a->getDefinitionPoint4());
        }
    }
    // Attributes go in first, then the fields shared by every dimension. An invalid text middle is
    // written as the origin, and the block name only when one was found.
    getEntityAttributes(r.get(), entity);
    r->defPoint = c3(d.definitionPoint);
    r->textPoint = c3(d.middleOfText.valid ? d.middleOfText : DV_Vector(0.0, 0.0));
    r->style = utf8(d.style);
    r->align = dxfAttachment(d.halign, d.valign);
    r->linesty = d.lineSpacingStyle;
    r->linefactor = d.lineSpacingFactor;
    r->text = utf8(DV_FilterDXF::toDxfString(d.text));
    if (!blockName.isEmpty())
        r->name = utf8(blockName);
    m_exportWriter->writeDimension(*r);
}

void DV_FilterDXFRW::writeLeader(DV_Entity* entity) {
    DRW_Leader r;
    // fillLeader returning false drops the leader without writing anything.
    if (!DV_ExportRecords::fillLeader(*static_cast<DV_Leader*>(entity), &r))
        return;
    getEntityAttributes(&r, entity);
    m_exportWriter->writeLeader(r);
}

namespace {

// The edges of one loop: lines, arcs, circles and ellipses, also those inside the loop's
// polylines and other containers, in drawing order.
void appendHatchEdges(const DV_EntityContainer& source, DRW_HatchLoop& loop) {
    // Edges keep the order of the source; kinds not listed that are not containers, such as points
    // or text, add no edge.
    for (DV_Entity* e : source) {
        switch (e->entityType()) {
        case DV2::EntityLine: {
            auto edge = std::make_shared<DRW_Line>();
            edge->basePoint = c3(e->startPoint());
            edge->secPoint = c3(e->endPoint());
            loop.objlist.push_back(edge);
            break;
        }
        case DV2::EntityArc: loop.objlist.push_back(DV_ExportRecords::arcEdge(*static_cast<DV_Arc*>(e))); break;
        case DV2::EntityCircle: {
            // A circle becomes a full arc edge from 0 to 2π, counter-clockwise.
            auto edge = std::make_shared<DRW_Arc>();
            edge->basePoint = c3(e->centerPoint());
            edge->radious = e->radius();
            edge->staangle = 0.0;
            edge->endangle = DV_Math::TwoPi;
            edge->isccw = 1;
            loop.objlist.push_back(edge);
            break;
        }
        case DV2::EntityEllipse:
            loop.objlist.push_back(DV_ExportRecords::ellipseEdge(*static_cast<DV_Ellipse*>(e)));
            break;
        default:
            // Any other container is walked recursively, adding its edges to this same loop.
            if (e->isContainer())
                appendHatchEdges(*static_cast<DV_EntityContainer*>(e), loop);
            break;
        }
    }
}

} // namespace

void DV_FilterDXFRW::writeHatch(DV_Entity* entity) {
    auto* hatch = static_cast<DV_Hatch*>(entity);
    // For version 1009 the hatch is written as an insert of its anonymous block, looked up without
    // removal; a hatch with no block writes nothing.
    if (m_acadVersion == 1009) {
        const auto it = m_anonymousBlockNames.constFind(entity);
        if (it == m_anonymousBlockNames.constEnd())
            return;
        DRW_Insert r;
        r.name = utf8(it.value());
        getEntityAttributes(&r, entity);
        m_exportWriter->writeInsert(r);
        return;
    }
    // The loops are the contour containers; the fill of a hatch drawn here is kept outside
    // its children, so the child count says nothing about the loops.
    QList<DV_EntityContainer*> loops;
    // Non-containers and flagged children are passed over. One empty loop clears the list, so the
    // whole hatch is dropped with a warning rather than written with a loop missing.
    for (DV_Entity* child : *hatch) {
        if (!child->isContainer() || child->getFlag(kEntityFlagHatchSkip))
            continue;
        auto* loop = static_cast<DV_EntityContainer*>(child);
        if (loop->count() == 0) {
            loops.clear();
            break;
        }
        loops.append(loop);
    }
    if (loops.isEmpty()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_FilterDXF::writeHatch: Dropping Hatch");
        return;
    }

    DRW_Hatch r;
    // A solid hatch is named SOLID and any other carries its pattern name; the angle goes out in
    // degrees.
    r.solid = hatch->isSolid() ? 1 : 0;
    r.name = hatch->isSolid() ? std::string("SOLID") : utf8(hatch->getPattern());
    r.hpattern = 1;
    r.associative = 0;
    r.hstyle = 0;
    r.angle = DV_Math::rad2deg(hatch->getAngle());
    r.scale = hatch->getScale();
    r.loopsnum = loops.size();
    for (DV_EntityContainer* source : loops) {
        auto loop = std::make_shared<DRW_HatchLoop>(0);
        appendHatchEdges(*source, *loop);
        // numedges is counted after the edges are appended, so it matches objlist even when nested
        // containers add edges.
        loop->numedges = int(loop->objlist.size());
        r.looplist.push_back(loop);
    }
    getEntityAttributes(&r, entity);
    m_exportWriter->writeHatch(r);
}

void DV_FilterDXFRW::writeImage(DV_Entity* entity) {
    auto* image = static_cast<DV_Image*>(entity);
    const DV_ImageData& d = image->getData();
    DRW_Image r;
    r.basePoint = c3(d.insertionPoint);
    r.secPoint = c3(d.uVector);
    r.vVector = c3(d.vVector);
    r.sizeu = image->getWidth();
    r.sizev = image->getHeight();
    r.brightness = d.brightness;
    r.contrast = d.contrast;
    r.fade = d.fade;
    getEntityAttributes(&r, entity);
    // writeImage returns the image definition record or null; only a returned definition is filled
    // from the image data.
    if (DRW_ImageDef* def = m_exportWriter->writeImage(r, utf8(image->getFile())))
        DV_ExportRecords::fillImageDef(d, def);
}

void DV_FilterDXFRW::writeInsert(DV_Entity* entity) {
    DRW_Insert r;
    DV_ExportRecords::fillInsert(static_cast<DV_Insert*>(entity)->getData(), &r);
    getEntityAttributes(&r, entity);
    m_exportWriter->writeInsert(r);
}
