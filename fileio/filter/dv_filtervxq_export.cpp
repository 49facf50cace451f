// Export of a document's entities into native records.

#include "fileio/filter/dv_filtervxq.h"
#include "fileio/filter/dv_filtervxq_util.h"

#include <cmath>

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
#include "fileio/filter/dv_exportrecords.h"
#include "fileio/vxq/vxqrw.h"

using namespace DV_FilterVXQUtil;

// Entities that are undone are left out of the file; without a document, nothing is written.
void DV_FilterVXQ::writeEntities() {
    if (!m_graphic)
        return;
    for (DV_Entity* e : *m_graphic)
        if (!e->isUndone())
            writeEntity(e);
}

// Dispatches on the entity type. Simple types fill a record on the stack here and hand it to the
// writer; the others go to a helper that builds and writes its own record. Types not listed
// produce no output, and nothing happens without a writer.
void DV_FilterVXQ::writeEntity(DV_Entity* entity) {
    if (!entity || !m_writer)
        return;
    switch (entity->entityType()) {
    case DV2::EntityInsert: {
        DRW_InsertVxq r;
        writeInsert(entity, &r);
        // Applied after writeInsert, so the record's attribute fields carry this entity's values.
        attributesFromEntity(entity, &r);
        m_writer->writeInsert(&r);
        break;
    }
    case DV2::EntityPoint: {
        DRW_Point r;
        attributesFromEntity(entity, &r);
        r.basePoint = c3(static_cast<DV_Point*>(entity)->getPos());
        m_writer->writePoint(&r);
        break;
    }
    case DV2::EntityLine: {
        DRW_Line r;
        attributesFromEntity(entity, &r);
        const auto& d = static_cast<DV_Line*>(entity)->getData();
        r.basePoint = c3(d.startpoint);
        r.secPoint = c3(d.endpoint);
        m_writer->writeLine(&r);
        break;
    }
    case DV2::EntityCombine: writeCombine(entity); break;
    // No attributesFromEntity call for scale plates and screws: the record holds only what their
    // fill functions put into it.
    case DV2::EntityScalePlate: {
        DRW_ScalePlate r;
        fillScalePlate(entity, &r);
        m_writer->writeScalePlate(&r);
        break;
    }
    case DV2::EntityScrew: {
        DRW_Screw r;
        fillScrew(entity, &r);
        m_writer->writeScrew(&r);
        break;
    }
    case DV2::EntityPolyline: {
        DRW_LWPolyline r;
        attributesFromEntity(entity, &r);
        writeLWPolyline(entity, &r);
        // A polyline whose vertex list comes out empty is not written at all.
        if (!r.vertlist.empty())
            m_writer->writeLWPolyline(&r);
        break;
    }
    case DV2::EntityArc: {
        DRW_Arc r;
        attributesFromEntity(entity, &r);
        const auto& d = static_cast<DV_Arc*>(entity)->getData();
        r.basePoint = c3(d.center);
        r.radious = d.radius;
        r.staangle = d.startAngle;
        r.endangle = d.endAngle;
        // isccw is the inverse of the reversed flag: an arc runs counter-clockwise unless it is
        // reversed.
        r.isccw = d.reversed ? 0 : 1;
        m_writer->writeArc(&r);
        break;
    }
    case DV2::EntityCircle: {
        DRW_Circle r;
        attributesFromEntity(entity, &r);
        const auto& d = static_cast<DV_Circle*>(entity)->getData();
        r.basePoint = c3(d.center);
        r.radious = d.radius;
        r.startAngle = d.startAngle;
        // The circle's sweep angle travels in the record's end-angle field.
        r.endAngle = d.sweepAngle;
        r.reversed = d.direction;
        m_writer->writeCircle(&r);
        break;
    }
    case DV2::EntityEllipse: {
        DRW_Ellipse r;
        attributesFromEntity(entity, &r);
        DV_ExportRecords::fillEllipse(static_cast<DV_Ellipse*>(entity)->getData(), &r);
        m_writer->writeEllipse(&r);
        break;
    }
    case DV2::EntitySolid: {
        DRW_Solid r;
        attributesFromEntity(entity, &r);
        DV_ExportRecords::fillSolid(static_cast<DV_Solid*>(entity)->getData(), &r);
        m_writer->writeSolid(&r);
        break;
    }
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
    case DV2::EntitySpline: {
        DRW_Spline r;
        // A spline that writeSpline refuses is dropped rather than written half filled.
        if (writeSpline(static_cast<DV_Spline*>(entity), &r))
            m_writer->writeSpline(&r);
        break;
    }
    case DV2::EntitySplinePoints: {
        DRW_Spline r;
        fillSplinePoints(static_cast<NQ_SplinePoints*>(entity), &r);
        m_writer->writeSpline(&r);
        break;
    }
    // Clocks and I/O controls are written only when their fill function reports success.
    case DV2::EntityClock: {
        DRW_Clock r;
        if (fillClock(entity, &r))
            m_writer->writeClock(&r);
        break;
    }
    case DV2::EntityIOControl: {
        DRW_IOControl r;
        if (fillIOControl(entity, &r))
            m_writer->writeIOControl(&r);
        break;
    }
    case DV2::EntityLuoxuanxian: writeLuoxuanxian(entity); break;
    case DV2::EntityMultiArc: {
        DRW_MultiArc r;
        attributesFromEntity(entity, &r);
        DV_ExportRecords::fillMultiArc(static_cast<DV_MultiArc*>(entity)->getData(), &r);
        m_writer->writeMultiArc(&r);
        break;
    }
    default: break;
    }
}

// Each exported vertex carries x, y and the bulge of the segment leaving it. A polyline with no
// entities returns before the record is touched, so its vertex list stays empty and callers drop
// it.
void DV_FilterVXQ::writeLWPolyline(DV_Entity* entity, DRW_LWPolyline* record) {
    auto* pl = static_cast<DV_Polyline*>(entity);
    if (pl->count() == 0)
        return;
    const auto vertices = DV_ExportRecords::polylineVertices(*pl);
    for (const DV_ExportRecords::PolylineVertex& v : vertices) {
        auto vertex = record->addVertex();
        vertex->x = v.p.x;
        vertex->y = v.p.y;
        vertex->bulge = v.bulge;
    }
    // An open polyline without a segment keeps the flags it had.
    if (pl->isClosed())
        record->flags = 1;
    else if (!vertices.empty())
        record->flags = 0;
    // vertexnum is read from the list after filling, so it matches the number of vertices added.
    record->vertexnum = int(record->vertlist.size());
}

// Top-level inserts write value10200 as zero; writeNestedEntity replaces it with the insert's
// update mode.
void DV_FilterVXQ::writeInsert(DV_Entity* entity, DRW_InsertVxq* record) {
    DV_ExportRecords::fillInsert(static_cast<DV_Insert*>(entity)->getData(), record);
    record->value10200 = 0;
}

void DV_FilterVXQ::writeText(DV_Entity* entity) {
    const auto& d = static_cast<DV_Text*>(entity)->getData();
    // A text with no characters produces no record.
    if (d.text.isEmpty())
        return;
    DRW_Text r;
    attributesFromEntity(entity, &r);
    DV_ExportRecords::fillText(d, &r);
    // Escaped after fillText so that line breaks become \P and symbols become percent codes; this
    // replaces whatever fillText stored in the field.
    r.text = utf8(toFileString(d.text));
    m_writer->writeText(&r);
}

void DV_FilterVXQ::writeDimension(DV_Entity* entity) {
    auto* dim = static_cast<DV_Dimension*>(entity);
    const DV_DimensionData& d = dim->getData();
    QString blockName;
    // Each block name serves one dimension only: the entry is removed, so a later call for the
    // same entity gets no name.
    auto it = m_unnamedBlocks.find(entity);
    if (it != m_unnamedBlocks.end()) {
        blockName = it.value();
        m_unnamedBlocks.erase(it);
    }
    // Attachment point on a 3 by 3 grid. Horizontal 1 gives column 2, 2 gives column 3, and
    // anything else column 1; vertical 1 adds 3 and vertical 2 adds 6. For example, halign 1 with
    // valign 2 gives 2 + 6 = 8.
    int attach = d.halign == 1 ? 2 : (d.halign == 2 ? 3 : 1);
    if (d.valign == 1)
        attach += 3;
    else if (d.valign == 2)
        attach += 6;

    // The shared helper is tried first. Only when it returns no record does this function build an
    // angular or linear one itself, with 32 added to the type number.
    std::unique_ptr<DRW_Dimension> r = DV_ExportRecords::dimensionRecord(entity);
    if (!r && entity->entityType() == DV2::EntityDimAngular) {
        auto* a = static_cast<DV_DimAngular*>(entity);
        // The three-point form is chosen when the third definition point equals the dimension's
        // definition point. Otherwise the two-line form puts point 4 in the arc point.
        if (a->getDefinitionPoint3() == d.definitionPoint) {
            // Three-point form: the arc point travels in 10 and the vertex in 15, so that the
            // reader gets all four points back.
            r = std::make_unique<DRW_DimAngular3p>();
            r->type = 5 + 32;
            r->def1 = c3(a->getDefinitionPoint1());
            r->def2 = c3(a->getDefinitionPoint2());
            r->circlePoint = c3(a->getDefinitionPoint3());
            r->defPoint = c3(a->getDefinitionPoint4());
        } else {
            r = std::make_unique<DRW_DimAngular>();
            r->type = 2 + 32;
            r->def1 = c3(a->getDefinitionPoint1());
            r->def2 = c3(a->getDefinitionPoint2());
            r->circlePoint = c3(a->getDefinitionPoint3());
            r->arcPoint = c3(a->getDefinitionPoint4());
        }
    } else if (!r) {
        // Any dimension the helper leaves out becomes a linear record. Only a true linear
        // dimension adds extension points and angles; the others carry only the shared fields set
        // below.
        r = std::make_unique<DRW_DimLinear>();
        r->type = 0 + 32;
        if (entity->entityType() == DV2::EntityDimLinear) {
            auto* a = static_cast<DV_DimLinear*>(entity);
            r->def1 = c3(a->getExtensionPoint1());
            r->def2 = c3(a->getExtensionPoint2());
            r->angle = DV_Math::rad2deg(a->getAngle());
            // Written in degrees, as it is read back.
            r->oblique = DV_Math::rad2deg(a->getOblique());
        }
    }
    attributesFromEntity(entity, r.get());
    // The three-point record already holds point 4 in defPoint, so the definition point must not
    // overwrite it.
    if (r->type != 5 + 32)
        r->defPoint = c3(d.definitionPoint);
    // A text position that is not set is written as the origin.
    r->textPoint = d.middleOfText.valid ? c3(d.middleOfText) : DRW_Coord{0.0, 0.0, 0.0};
    r->align = attach;
    r->style = utf8(d.style);
    r->linesty = d.lineSpacingStyle;
    r->linefactor = d.lineSpacingFactor;
    r->text = utf8(toFileString(d.text));
    r->rot = d.angle;
    // Without a block name, the record keeps whatever name it was built with.
    if (!blockName.isEmpty())
        r->name = utf8(blockName);
    m_writer->writeDimension(r.get());
}

void DV_FilterVXQ::writeLeader(DV_Entity* entity) {
    DRW_Leader r;
    // Nothing is written when the leader cannot be filled.
    if (!DV_ExportRecords::fillLeader(*static_cast<DV_Leader*>(entity), &r))
        return;
    attributesFromEntity(entity, &r);
    m_writer->writeLeader(&r);
}

void DV_FilterVXQ::writeImage(DV_Entity* entity) {
    // The insertion point goes in the base point, the u vector in secPoint and the v vector in its
    // own field; clipping is always written as off.
    auto* image = static_cast<DV_Image*>(entity);
    const DV_ImageData& d = image->getData();
    DRW_ImageVxq r;
    attributesFromEntity(entity, &r);
    r.basePoint = c3(d.insertionPoint);
    r.secPoint = c3(d.uVector);
    r.vVector = c3(d.vVector);
    r.sizeu = d.size.x;
    r.sizev = d.size.y;
    r.clip = 0;
    r.brightness = d.brightness;
    r.contrast = d.contrast;
    r.fade = d.fade;
    r.real10070[0] = d.nativeSize.x;
    r.real10070[1] = d.nativeSize.y;
    // An invalid spare vector is written as zeros.
    r.real10070[2] = d.spareVector.valid ? d.spareVector.x : 0.0;
    r.real10070[3] = d.spareVector.valid ? d.spareVector.y : 0.0;
    r.real10070[4] = d.thrshould;
    r.real10070[5] = d.angle;
    r.int10076 = d.minMarkGreyValue;
    r.int10100 = d.markMethod;
    r.int10101 = d.hatchMethod;
    r.flag10079[0] = d.isReverse;
    r.flag10079[1] = d.isMirrorX;
    r.flag10079[2] = d.isMirrorY;
    r.real22223 = d.rotation;
    r.flag22224 = d.masked;
    // All mask names go into one text, separated by semicolons.
    r.text22225 = utf8(d.maskNames.join(';'));
    // The writer may return the image definition it made for the file; only when it does are that
    // definition's fields filled from the image data.
    if (DRW_ImageDef* def = m_writer->writeImage(&r, utf8(d.file)))
        DV_ExportRecords::fillImageDef(d, def);
}

// A spline needs at least degree + 1 control points, so degree 3 with 3 points is refused.
// Returning false tells every caller to write nothing.
bool DV_FilterVXQ::writeSpline(DV_Spline* spline, DRW_Spline* record) {
    const DV_SplineData& d = spline->getData();
    const int nControl = int(d.controlPoints.size());
    if (nControl < d.degree + 1) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "DV_FilterVXQ::writeSpline: Discarding spline: not enough control points given.");
        return false;
    }
    record->flags = d.closed ? 11 : 8;
    record->degree = d.degree;
    record->ncontrol = nControl;
    // Knot count is control points + degree + 1, so 4 control points of degree 3 need 8 knots.
    const int nKnots = nControl + d.degree + 1;
    record->nknots = nKnots;
    // Stored knots of the wrong count would not read back: uniform ones take their place.
    if (!d.knotslist.empty() && int(d.knotslist.size()) == nKnots)
        record->knotslist = d.knotslist;
    else
        record->knotslist = DV_ExportRecords::clampedKnots(nControl, d.degree);
    for (const DV_Vector& p : d.controlPoints)
        record->controllist.push_back(std::make_shared<DRW_Coord>(c3(p)));
    attributesFromEntity(spline, record);
    return true;
}

// Each fit point is written twice, once as a fit point and once as a control point, so both lists
// and both counts are equal. The degree field gets the fixed value 999.
void DV_FilterVXQ::fillSplinePoints(NQ_SplinePoints* spline, DRW_Spline* record) {
    const NQ_SplinePointsData& d = spline->getData();
    record->flags = d.closed ? 11 : 8;
    record->degree = 999;
    for (const DV_Vector& p : d.fitPoints) {
        record->fitlist.push_back(std::make_shared<DRW_Coord>(c3(p)));
        record->controllist.push_back(std::make_shared<DRW_Coord>(c3(p)));
    }
    // The count never exceeds the list written from.
    record->ncontrol = int(record->controllist.size());
    record->nfit = int(record->fitlist.size());
    attributesFromEntity(spline, record);
}
