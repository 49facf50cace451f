// Export of variable texts and of the entities that nest others: combined objects, hatches and
// spirals.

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
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_multiarc.h"
#include "engine/entities/dv_point.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_spline.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "engine/text/dv_variabletextitem.h"
#include "exchange/drw_entities.h"
#include "exchange/drw_vxq_entities.h"
#include "fileio/filter/dv_exportrecords.h"
#include "fileio/vxq/vxqrw.h"

using namespace DV_FilterVXQUtil;

namespace {

// Appends one code and value pair; the order of the calls is the order of the pairs in the record.
void putInt(DRW_VariantList& list, int code, int value) { list.emplace_back(code, value); }
// Stored as UTF-8 without the escaping that toFileString applies to displayed text.
void putText(DRW_VariantList& list, int code, const QString& value) { list.emplace_back(code, utf8(value)); }

} // namespace

// Fills every text field of the record but no entity attributes: writeMText adds those, and
// writeNestedEntity does not. Position and rotation come from the text's transform.
void DV_FilterVXQ::fillMText(DV_MText* text, DRW_MTextVxq* r) {
    const DV_Vector offset = text->getTransformOffset();
    r->basePoint = c3(offset);
    r->height = text->getHeight();
    r->widthscale = text->getWidth();
    // The transform angle is converted from radians to degrees for the file.
    r->angle = DV_Math::rad2deg(text->getTransformAngle());
    r->style = utf8(text->getStyle());
    // Same 3 by 3 attachment grid as for dimensions; an unknown horizontal alignment stays in
    // column 1.
    int attach = 1;
    switch (text->getHAlign()) {
    case 0: attach = 1; break;
    case 1: attach = 2; break;
    case 2: attach = 3; break;
    default: break;
    }
    if (text->getVAlign() == 1)
        attach += 3;
    else if (text->getVAlign() == 2)
        attach += 6;
    r->textgen = attach;
    // Drawing direction 0 writes 1, 1 writes 3, and anything else writes 5. Line-spacing style 0
    // writes 1, and anything else writes 2.
    r->alignH = text->getDrawingDirection() == 0 ? 1 : (text->getDrawingDirection() == 1 ? 3 : 5);
    r->alignV = text->getLineSpacingStyle() == 0 ? 1 : 2;
    r->interlin = text->getLineSpacingFactor();
    r->text = utf8(toFileString(text->getText()));
    r->flag10000 = text->isVariableTextEnabled();
    r->int10003 = text->getLinkedEntityId();
    // Only the first four entries of the transform matrix are stored; the offset is already in the
    // base point.
    const double* m = text->getTransformMatrix();
    for (int i = 0; i < 4; ++i)
        r->real10716[i] = m[i];

    const DV_MTextData d = text->getData();
    r->real10066 = d.letterSpacing;
    r->int10065 = d.sizemode;
    r->flag10067[0] = d.bold;
    r->flag10067[1] = d.italic;
    r->flag10067[2] = d.gs1Prefix;

    const DV_ArcLayout& l = text->layoutBlock();
    r->flag10040 = l.enable;
    r->real10041 = l.diameter;
    r->real10042 = l.referenceAngle;
    r->flag10043 = l.enableanglerange;
    r->real10044 = l.angleRange;
    r->int10045 = static_cast<int>(l.spare);
    r->int10046 = l.spareCount;
    r->flag10047 = l.isreverse;
    r->flag10048 = l.ishandstand;
    r->int10049 = l.arcmode;

    const DV_BarcodeParams& b = text->barcodeParams();
    // showText becomes a flag, so any non-zero value is written as true.
    r->flag10050 = b.showText != 0;
    // The barcode font, custom text and pattern go through the same escaping as the main text.
    r->text10051 = utf8(toFileString(b.textFont));
    r->real10052[0] = b.textWidthFactor;
    r->real10052[1] = b.textHeight;
    r->real10052[2] = b.textLetterSpacing;
    r->real10052[3] = b.offsetX;
    r->real10052[4] = b.offsetY;
    r->real10714 = b.boxWidth;
    r->real10715 = b.boxHeight;
    r->flag10057 = b.customTextOn;
    r->text10058 = utf8(toFileString(b.customText));
    r->flag10059 = b.style.drawBorder;
    r->flag10712 = b.style.quietFrame;
    r->real10060[0] = b.style.marginLeft;
    r->real10060[1] = b.style.marginRight;
    r->real10060[2] = b.style.marginTop;
    r->real10060[3] = b.style.marginBottom;
    r->real10705[0] = b.style.barHeight;
    r->real10705[1] = b.style.moduleSize;
    r->real10705[2] = b.style.fitWidth;
    r->real10705[3] = b.style.fitHeight;
    r->real10705[4] = b.style.reserved;
    r->real10705[5] = b.style.wrapperValue;
    r->text10711 = utf8(toFileString(b.style.pattern));
    r->int10700[0] = b.style.sizeOption;
    r->int10700[1] = b.style.option2;
    r->int10700[2] = b.style.option3;
    r->int10700[3] = b.style.moduleShape;
    r->int10700[4] = b.style.dotPercent;
    r->int10098 = b.style.pdfValueA;
    r->int10064 = b.style.pdfValueB;

    // Each variable part becomes its own code list. Every list starts with the kind (10001) and
    // the part's text (10002) and ends with the prefix (10033); what lies between depends on the
    // kind.
    const DV_VariableTextItemList items = text->variableTextItems();
    r->varItems.clear();
    for (int i = 0; i < items.size(); ++i) {
        const DV_VariableTextItem& it = items.at(i);
        DRW_VariantList list;
        putInt(list, 10001, it.sourceType);
        putText(list, 10002, it.text);
        // The five extraction settings used by network, serial-port, keyboard and hook parts,
        // always appended in this order.
        auto extract = [&] {
            putInt(list, 10090, it.extractEnabled);
            putInt(list, 10091, it.extractSide);
            putInt(list, 10092, it.extractMode);
            putInt(list, 10093, it.extractLength);
            putInt(list, 10094, it.extractPosition);
        };
        switch (it.sourceType) {
        // A plain text part adds only its text mode.
        case DV_VariableTextItem::KindText: putInt(list, 10083, it.textMode); break;
        case DV_VariableTextItem::KindSerial:
            putText(list, 10006, it.currentValue);
            putText(list, 10007, it.startValue);
            putText(list, 10008, it.endValue);
            putText(list, 10009, it.markCount);
            putText(list, 10010, it.stepValue);
            putText(list, 10011, it.marksPerValue);
            putInt(list, 10012, it.radix);
            // The values the series skips; without them a reopened drawing would mark them.
            putText(list, 10022, it.filterList);
            putInt(list, 10084, it.zeroFillDigits);
            putInt(list, 10085, it.autoLoop);
            putText(list, 10604, it.radixAlphabet);
            putText(list, 10605, it.resetDate);
            putText(list, 10606, it.resetTimes);
            putText(list, 10607, it.resetOnStartup);
            putText(list, 10608, it.resetByInput);
            putText(list, 10609, it.resetByKeyboard);
            break;
        // Date parts use code 10022 for their filter list, the same code serial parts use.
        case DV_VariableTextItem::KindDate:
            putInt(list, 10020, it.subKind);
            putInt(list, 10021, it.reservedDateValue);
            putText(list, 10022, it.filterList);
            putInt(list, 10023, it.useYearCodes);
            putText(list, 10024, it.yearCodes);
            putText(list, 10025, it.monthCodes);
            putText(list, 10026, it.dayCodes);
            putText(list, 10027, it.weekdayCodes);
            putText(list, 10028, it.weekOfYearCodes);
            putText(list, 10029, it.dateFormat);
            putInt(list, 10030, it.dateOffsetUnit);
            putInt(list, 10031, it.dateOffset);
            break;
        case DV_VariableTextItem::KindTime:
            putInt(list, 10020, it.subKind);
            putText(list, 10032, it.timeSlots);
            putText(list, 10095, it.customTimeFormat);
            break;
        case DV_VariableTextItem::KindNetwork:
        case DV_VariableTextItem::KindSerialPort:
            putInt(list, 10083, it.textMode);
            putText(list, 10610, it.command);
            putText(list, 10611, it.timeoutMs);
            putText(list, 10612, it.timeoutMode);
            putText(list, 10613, it.ignoreLineEnds);
            extract();
            // Whether the text is a value that arrived, which "keep the original content"
            // may mark again, or the dialog's preview, which it may not.
            putText(list, 10009, it.markCount);
            break;
        // File parts repeat the serial codes 10006 to 10011 for their range and add the file path,
        // column and database settings.
        case DV_VariableTextItem::KindFile:
            putText(list, 10006, it.currentValue);
            putText(list, 10007, it.startValue);
            putText(list, 10008, it.endValue);
            putText(list, 10009, it.markCount);
            putText(list, 10010, it.stepValue);
            putText(list, 10011, it.marksPerValue);
            putInt(list, 10085, it.autoLoop);
            putText(list, 10600, it.filePath);
            putText(list, 10601, it.fileColumn);
            putText(list, 10602, it.globalDatabase);
            putText(list, 10603, it.fillDigits);
            putInt(list, 10713, it.decimals);
            break;
        // Keyboard parts share the timeout codes 10611 and 10612 with network input and add a
        // fixed length.
        case DV_VariableTextItem::KindKeyboard:
            putText(list, 10611, it.timeoutMs);
            putText(list, 10612, it.timeoutMode);
            putText(list, 10614, it.fixedLength);
            extract();
            putText(list, 10009, it.markCount);
            break;
        case DV_VariableTextItem::KindDatabase:
            // A database part without a query stays the bare record older files hold.
            if (it.command.isEmpty())
                break;
            // With a query present, the part uses the serial codes for its current, start and step
            // values and 10610 for the query itself.
            putText(list, 10006, it.currentValue);
            putText(list, 10007, it.startValue);
            putText(list, 10010, it.stepValue);
            putInt(list, 10020, it.subKind);
            putInt(list, 10085, it.autoLoop);
            putText(list, 10600, it.filePath);
            putText(list, 10602, it.globalDatabase);
            putText(list, 10603, it.fillDigits);
            putText(list, 10610, it.command);
            break;
        // Random parts store refresh unit, count and stamp as integers, and format and filter as
        // texts.
        case DV_VariableTextItem::KindRandom:
            putInt(list, 10086, it.randomRefreshUnit);
            putInt(list, 10087, it.randomRefreshCount);
            putInt(list, 10088, it.randomStamp);
            putText(list, 10096, it.randomFormat);
            putText(list, 10097, it.randomFilter);
            break;
        case DV_VariableTextItem::KindHook:
            putInt(list, 10089, it.reservedHookValue);
            extract();
            putText(list, 10720, it.hookName);
            break;
        // Progress-file parts write only range and file codes, with no mark count or loop setting.
        case DV_VariableTextItem::KindProgressFile:
            putText(list, 10006, it.currentValue);
            putText(list, 10007, it.startValue);
            putText(list, 10008, it.endValue);
            putText(list, 10010, it.stepValue);
            putText(list, 10600, it.filePath);
            putText(list, 10601, it.fileColumn);
            break;
        // An unknown kind writes only the kind, the text and the prefix.
        default: break;
        }
        // Appended for every kind, after the kind-specific codes.
        putText(list, 10033, it.udiPrefix);
        r->varItems.push_back(list);
    }
}

void DV_FilterVXQ::writeMText(DV_Entity* entity) {
    DRW_MTextVxq r;
    fillMText(static_cast<DV_MText*>(entity), &r);
    attributesFromEntity(entity, &r);
    m_writer->writeMTextVxq(&r);
}

namespace {

// Same fields as a top-level circle record, except that the direction is reduced to 0 or 1. The
// caller decides on the attributes.
std::shared_ptr<DRW_Circle> circleChild(const DV_Circle* circle) {
    auto r = std::make_shared<DRW_Circle>();
    const DV_CircleData& d = circle->getData();
    r->basePoint = c3(d.center);
    r->radious = d.radius;
    r->startAngle = d.startAngle;
    r->endAngle = d.sweepAngle;
    r->reversed = d.direction ? 1 : 0;
    return r;
}

// Uses the same fill helper as a top-level multi-arc.
std::shared_ptr<DRW_MultiArc> multiArcChild(const DV_MultiArc* arc) {
    auto r = std::make_shared<DRW_MultiArc>();
    DV_ExportRecords::fillMultiArc(arc->getData(), r.get());
    // A part keeps only whether it runs reversed.
    r->reversed = arc->isReversed() ? 1 : 0;
    return r;
}

} // namespace

// A combined object becomes one loop holding its parts, taken from toContainer(false). Lines,
// points, polylines, arcs, circles, multi-arcs and ellipses are converted, and any other part is
// skipped. A missing container still yields one loop with no edges.
void DV_FilterVXQ::fillCombineChildren(DRW_Combine* record, DV_Entity* entity) {
    auto* combine = static_cast<DV_Combine*>(entity);
    auto loop = std::make_shared<DRW_HatchLoop>(0);
    const std::shared_ptr<DV_EntityContainer> parts = combine->toContainer(false);
    if (parts) {
        for (DV_Entity* e : *parts) {
            std::shared_ptr<DRW_Entity> child;
            switch (e->entityType()) {
            case DV2::EntityLine: {
                auto r = std::make_shared<DRW_Line>();
                r->basePoint = c3(static_cast<DV_Line*>(e)->getData().startpoint);
                r->secPoint = c3(static_cast<DV_Line*>(e)->getData().endpoint);
                child = r;
                break;
            }
            case DV2::EntityPoint: {
                auto r = std::make_shared<DRW_Point>();
                r->basePoint = c3(static_cast<DV_Point*>(e)->getPos());
                child = r;
                break;
            }
            case DV2::EntityPolyline: {
                auto r = std::make_shared<DRW_LWPolyline>();
                // Reuses the top-level polyline export; an empty result is dropped like an
                // unsupported part.
                writeLWPolyline(e, r.get());
                if (!r->vertlist.empty())
                    child = r;
                break;
            }
            case DV2::EntityArc: child = DV_ExportRecords::arcEdge(*static_cast<DV_Arc*>(e)); break;
            // Circles and multi-arcs carry their pen like every other part.
            case DV2::EntityCircle: child = circleChild(static_cast<DV_Circle*>(e)); break;
            case DV2::EntityMultiArc: child = multiArcChild(static_cast<DV_MultiArc*>(e)); break;
            case DV2::EntityEllipse: child = DV_ExportRecords::ellipseEdge(*static_cast<DV_Ellipse*>(e)); break;
            default: break;
            }
            if (!child)
                continue;
            // Each part gets its own visibility, lock, pen and name, not those of the combined
            // object.
            attributesFromEntity(e, child.get());
            loop->objlist.push_back(child);
        }
    }
    // The edge count comes from the parts actually converted. Clearing the loop list first keeps
    // repeated calls on one record from adding loops.
    loop->numedges = int(loop->objlist.size());
    record->looplist.clear();
    record->looplist.push_back(loop);
    record->loopsnum = 1;
}

// Writes the parts first and then the combined object's own attributes on the outer record.
void DV_FilterVXQ::writeCombine(DV_Entity* entity) {
    auto r = std::make_shared<DRW_Combine>();
    fillCombineChildren(r.get(), entity);
    attributesFromEntity(entity, r.get());
    m_writer->writeCombine(r.get());
}

// Turns one hatch source into a child record appended to the loop. Unlike parts of a combined
// object, these children get no attributesFromEntity call. Types not listed here, such as
// multi-arcs or plain texts, add nothing.
void DV_FilterVXQ::writeNestedEntity(DV_Entity* entity, DRW_HatchLoop* list) {
    std::shared_ptr<DRW_Entity> child;
    switch (entity->entityType()) {
    case DV2::EntityInsert: {
        auto r = std::make_shared<DRW_InsertVxq>();
        writeInsert(entity, r.get());
        // A nested insert keeps its own value, so that it reads back unchanged.
        r->value10200 = static_cast<DV_Insert*>(entity)->getData().updateMode;
        child = r;
        break;
    }
    case DV2::EntityPoint: {
        auto r = std::make_shared<DRW_Point>();
        r->basePoint = c3(static_cast<DV_Point*>(entity)->getPos());
        child = r;
        break;
    }
    case DV2::EntityLine: {
        auto r = std::make_shared<DRW_Line>();
        r->basePoint = c3(static_cast<DV_Line*>(entity)->getData().startpoint);
        r->secPoint = c3(static_cast<DV_Line*>(entity)->getData().endpoint);
        child = r;
        break;
    }
    case DV2::EntityCombine: {
        auto r = std::make_shared<DRW_Combine>();
        // A nested combined object carries its own parts in a loop of its own.
        fillCombineChildren(r.get(), entity);
        child = r;
        break;
    }
    case DV2::EntityScalePlate: {
        auto r = std::make_shared<DRW_ScalePlate>();
        fillScalePlate(entity, r.get());
        child = r;
        break;
    }
    case DV2::EntityScrew: {
        auto r = std::make_shared<DRW_Screw>();
        fillScrew(entity, r.get());
        child = r;
        break;
    }
    case DV2::EntityPolyline: {
        auto r = std::make_shared<DRW_LWPolyline>();
        writeLWPolyline(entity, r.get());
        auto* pl = static_cast<DV_Polyline*>(entity);
        // writeLWPolyline leaves a polyline with no entities untouched, so a closed one gets its
        // flag here and is still kept; an open one with no vertices is dropped.
        if (!r->vertlist.empty() || pl->isClosed()) {
            r->flags = pl->isClosed() ? 1 : r->flags;
            child = r;
        }
        break;
    }
    case DV2::EntityArc: child = DV_ExportRecords::arcEdge(*static_cast<DV_Arc*>(entity)); break;
    case DV2::EntityCircle: child = circleChild(static_cast<DV_Circle*>(entity)); break;
    case DV2::EntityEllipse: child = DV_ExportRecords::ellipseEdge(*static_cast<DV_Ellipse*>(entity)); break;
    case DV2::EntityMText: {
        auto r = std::make_shared<DRW_MTextVxq>();
        // Reuses fillMText, so a nested text keeps its variable parts and barcode settings.
        fillMText(static_cast<DV_MText*>(entity), r.get());
        child = r;
        break;
    }
    case DV2::EntitySpline: {
        auto r = std::make_shared<DRW_Spline>();
        // A spline with too few control points is left out of the loop.
        if (writeSpline(static_cast<DV_Spline*>(entity), r.get()))
            child = r;
        break;
    }
    case DV2::EntitySplinePoints: {
        auto r = std::make_shared<DRW_Spline>();
        fillSplinePoints(static_cast<NQ_SplinePoints*>(entity), r.get());
        child = r;
        break;
    }
    default: break;
    }
    if (child)
        list->objlist.push_back(child);
}

void DV_FilterVXQ::fillNestedLoop(const QList<DV_Entity*>& sources, DRW_HatchLoop* loop) {
    // Saving never changes the drawing: the sources keep their undo state; the records are
    // made from the entities as they are.
    for (DV_Entity* e : sources)
        if (e)
            writeNestedEntity(e, loop);
    // numedges counts the children actually added, which can be fewer than the sources when null
    // or unsupported entries are skipped.
    loop->numedges = int(loop->objlist.size());
}

// Writes a hatch as its parameter sets plus one loop of the entities it was made from.
void DV_FilterVXQ::writeHatch(DV_Entity* entity) {
    auto* hatch = static_cast<DV_Hatch*>(entity);
    DRW_HatchVxq r;
    attributesFromEntity(entity, &r);
    for (const DV_HatchData& s : hatch->hatchSets()) {
        DRW_VariantList list;
        // Each set becomes a code list from 10100 to 10118 in fixed order, with flags written as 0
        // or 1.
        list.emplace_back(10100, s.solid ? 1 : 0);
        list.emplace_back(10101, s.enable ? 1 : 0);
        list.emplace_back(10102, s.enableContour ? 1 : 0);
        list.emplace_back(10103, s.contourFirst ? 1 : 0);
        list.emplace_back(10104, s.edgeRound ? 1 : 0);
        list.emplace_back(10105, s.crossFill ? 1 : 0);
        list.emplace_back(10106, s.averageFill ? 1 : 0);
        list.emplace_back(10107, s.rotateEnable ? 1 : 0);
        list.emplace_back(10108, utf8(s.pattern));
        list.emplace_back(10109, s.scale);
        list.emplace_back(10110, s.angle);
        list.emplace_back(10111, s.spacing);
        list.emplace_back(10112, s.margin);
        list.emplace_back(10113, s.rotateAngle);
        list.emplace_back(10114, s.coordinateMode);
        list.emplace_back(10115, s.fillMode);
        list.emplace_back(10116, s.crossMode);
        list.emplace_back(10117, s.passCount);
        list.emplace_back(10118, s.penNumber);
        r.paramSets.push_back(list);
    }
    // All sources go into a single loop, so loopsnum is 1 here.
    auto loop = std::make_shared<DRW_HatchLoop>(0);
    fillNestedLoop(hatch->getOriginalEntities(), loop.get());
    r.looplist.push_back(loop);
    r.loopsnum = int(r.looplist.size());
    m_writer->writeHatchVxq(&r);
}
