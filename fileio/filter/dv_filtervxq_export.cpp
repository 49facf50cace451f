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
#include "engine/text/dv_dimaligned.h"
#include "engine/text/dv_dimangular.h"
#include "engine/text/dv_dimdiametric.h"
#include "engine/text/dv_dimlinear.h"
#include "engine/text/dv_dimradial.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_leader.h"
#include "engine/text/dv_mtext.h"
#include "exchange/drw_entities.h"
#include "exchange/drw_objects.h"
#include "exchange/drw_vxq_entities.h"
#include "fileio/vxq/vxqrw.h"

using namespace DV_FilterVXQUtil;

void DV_FilterVXQ::writeEntities() {
    if (!m_graphic)
        return;
    for (DV_Entity* e : *m_graphic)
        if (!e->isUndone())
            writeEntity(e);
}

void DV_FilterVXQ::writeEntity(DV_Entity* entity) {
    if (!entity || !m_writer)
        return;
    switch (entity->entityType()) {
    case DV2::EntityInsert: {
        DRW_InsertVxq r;
        writeInsert(entity, &r);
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
        r.endAngle = d.sweepAngle;
        r.reversed = d.direction;
        m_writer->writeCircle(&r);
        break;
    }
    case DV2::EntityEllipse: {
        DRW_Ellipse r;
        attributesFromEntity(entity, &r);
        const auto& d = static_cast<DV_Ellipse*>(entity)->getData();
        r.basePoint = c3(d.center);
        r.secPoint = c3(d.majorP);
        r.ratio = d.ratio;
        r.staparam = d.reversed ? d.endAngle : d.startAngle;
        r.endparam = d.reversed ? d.startAngle : d.endAngle;
        m_writer->writeEllipse(&r);
        break;
    }
    case DV2::EntitySolid: {
        DRW_Solid r;
        attributesFromEntity(entity, &r);
        const auto& d = static_cast<DV_Solid*>(entity)->getData();
        r.basePoint = c3(d.corner[0]);
        r.secPoint = c3(d.corner[1]);
        r.thirdPoint = c3(d.corner[2]);
        r.fourPoint = c3(d.corner[3].valid ? d.corner[3] : d.corner[2]);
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
        const auto& d = static_cast<DV_MultiArc*>(entity)->getData();
        r.basePoint = c3(d.center);
        r.radious = d.radius;
        r.startAngle = d.startAngle;
        r.endAngle = d.endAngle;
        r.reversed = d.reversed;
        r.sector = d.segmented;
        r.flag10916 = d.radialLines;
        r.count10914 = d.segmentCount;
        r.value10913 = d.segmentAngle;
        m_writer->writeMultiArc(&r);
        break;
    }
    default: break;
    }
}

void DV_FilterVXQ::writeLWPolyline(DV_Entity* entity, DRW_LWPolyline* record) {
    auto* pl = static_cast<DV_Polyline*>(entity);
    if (pl->count() == 0)
        return;
    double lastBulge = 0.0;
    DV_Entity* last = nullptr;
    for (DV_Entity* seg : *pl) {
        if (!seg->isAtomic())
            continue;
        auto v = record->addVertex();
        const DV_Vector p = seg->startPoint();
        v->x = p.x;
        v->y = p.y;
        v->bulge = seg->entityType() == DV2::EntityArc ? static_cast<DV_Arc*>(seg)->bulge() : 0.0;
        lastBulge = v->bulge;
        last = seg;
    }
    if (pl->isClosed()) {
        record->flags = 1;
    } else if (last) {
        record->flags = 0;
        auto v = record->addVertex();
        const DV_Vector p = last->endPoint();
        v->x = p.x;
        v->y = p.y;
        v->bulge = lastBulge;
    }
    record->vertexnum = int(record->vertlist.size());
}

void DV_FilterVXQ::writeInsert(DV_Entity* entity, DRW_InsertVxq* record) {
    const auto& d = static_cast<DV_Insert*>(entity)->getData();
    record->basePoint = DRW_Coord{d.insertionPoint.x, d.insertionPoint.y, d.insertionPoint.z};
    record->name = utf8(d.name);
    record->xscale = d.scaleFactor.x;
    record->yscale = d.scaleFactor.y;
    record->zscale = d.scaleFactor.z != 0.0 ? d.scaleFactor.z : 1.0;
    record->angle = d.angle;
    record->colcount = d.cols;
    record->rowcount = d.rows;
    record->colspace = d.spacing.x;
    record->rowspace = d.spacing.y;
    record->value10200 = 0;
}

void DV_FilterVXQ::writeText(DV_Entity* entity) {
    const auto& d = static_cast<DV_Text*>(entity)->getData();
    if (d.text.isEmpty())
        return;
    DRW_Text r;
    attributesFromEntity(entity, &r);
    r.basePoint = c3(d.insertionPoint);
    r.height = d.height;
    r.widthscale = d.widthFactor;
    r.angle = DV_Math::rad2deg(d.angle);
    r.style = utf8(d.style);
    r.alignH = d.halign;
    r.alignV = d.valign;
    if (d.halign != 0 || d.valign != 0)
        r.secPoint = c3(d.halign == 3 || d.halign == 5 ? d.secondPoint : d.insertionPoint);
    r.text = utf8(toFileString(d.text));
    m_writer->writeText(&r);
}

void DV_FilterVXQ::writeDimension(DV_Entity* entity) {
    auto* dim = static_cast<DV_Dimension*>(entity);
    const DV_DimensionData& d = dim->getData();
    QString blockName;
    auto it = m_unnamedBlocks.find(entity);
    if (it != m_unnamedBlocks.end()) {
        blockName = it.value();
        m_unnamedBlocks.erase(it);
    }
    int attach = d.halign == 1 ? 2 : (d.halign == 2 ? 3 : 1);
    if (d.valign == 1)
        attach += 3;
    else if (d.valign == 2)
        attach += 6;

    std::unique_ptr<DRW_Dimension> r;
    switch (entity->entityType()) {
    case DV2::EntityDimAligned: {
        auto* a = static_cast<DV_DimAligned*>(entity);
        r = std::make_unique<DRW_DimAligned>();
        r->type = 1 + 32;
        r->def1 = c3(a->getExtensionPoint1());
        r->def2 = c3(a->getExtensionPoint2());
        break;
    }
    case DV2::EntityDimRadial: {
        auto* a = static_cast<DV_DimRadial*>(entity);
        r = std::make_unique<DRW_DimRadial>();
        r->type = 4 + 32;
        r->circlePoint = c3(a->getDefinitionPoint2());
        r->length = a->getLeader();
        break;
    }
    case DV2::EntityDimDiametric: {
        auto* a = static_cast<DV_DimDiametric*>(entity);
        r = std::make_unique<DRW_DimDiametric>();
        r->type = 3 + 32;
        r->circlePoint = c3(a->getDefinitionPoint2());
        r->length = a->getLeader();
        break;
    }
    case DV2::EntityDimAngular: {
        auto* a = static_cast<DV_DimAngular*>(entity);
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
        break;
    }
    default: {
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
        break;
    }
    }
    attributesFromEntity(entity, r.get());
    if (r->type != 5 + 32)
        r->defPoint = c3(d.definitionPoint);
    r->textPoint = d.middleOfText.valid ? c3(d.middleOfText) : DRW_Coord{0.0, 0.0, 0.0};
    r->align = attach;
    r->style = utf8(d.style);
    r->linesty = d.lineSpacingStyle;
    r->linefactor = d.lineSpacingFactor;
    r->text = utf8(toFileString(d.text));
    r->rot = d.angle;
    if (!blockName.isEmpty())
        r->name = utf8(blockName);
    m_writer->writeDimension(r.get());
}

void DV_FilterVXQ::writeLeader(DV_Entity* entity) {
    auto* leader = static_cast<DV_Leader*>(entity);
    if (leader->count() == 0) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "dropping leader with no vertices");
        return;
    }
    DRW_Leader r;
    attributesFromEntity(entity, &r);
    r.style = "Standard";
    r.arrow = leader->hasArrowHead() ? 1 : 0;
    r.leadertype = 0;
    r.flag = 3;
    r.hookline = 0;
    r.hookflag = 0;
    r.textheight = 1.0;
    r.textwidth = 10.0;
    r.vertnum = int(leader->count());
    DV_Line* lastLine = nullptr;
    for (DV_Entity* e : *leader) {
        if (e->entityType() != DV2::EntityLine)
            continue;
        lastLine = static_cast<DV_Line*>(e);
        r.vertexlist.push_back(std::make_shared<DRW_Coord>(c3(lastLine->getData().startpoint)));
    }
    if (lastLine)
        r.vertexlist.push_back(std::make_shared<DRW_Coord>(c3(lastLine->getData().endpoint)));
    m_writer->writeLeader(&r);
}

void DV_FilterVXQ::writeImage(DV_Entity* entity) {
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
    r.text22225 = utf8(d.maskNames.join(';'));
    if (DRW_ImageDef* def = m_writer->writeImage(&r, utf8(d.file))) {
        def->loaded = 1;
        def->pixelsU = d.size.x;
        def->pixelsV = d.size.y;
        def->pixelSizeU = 1.0;
        def->pixelSizeV = 1.0;
        def->resolutionUnits = 0;
    }
}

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
    const int nKnots = nControl + d.degree + 1;
    record->nknots = nKnots;
    record->knotslist.clear();
    if (!d.knotslist.empty() && int(d.knotslist.size()) == nKnots) {
        record->knotslist = d.knotslist;
    } else {
        for (int i = 1; i <= nKnots; ++i) {
            if (i <= d.degree + 1)
                record->knotslist.push_back(0.0);
            else if (i > nKnots - (d.degree + 1))
                record->knotslist.push_back(1.0);
            else
                record->knotslist.push_back(double(i - d.degree - 1) / double(nKnots - 2 * d.degree - 1));
        }
    }
    for (const DV_Vector& p : d.controlPoints)
        record->controllist.push_back(std::make_shared<DRW_Coord>(c3(p)));
    attributesFromEntity(spline, record);
    return true;
}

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
