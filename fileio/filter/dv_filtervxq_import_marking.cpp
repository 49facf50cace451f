// Import of texts, inserts, combined objects, hatches, images, variable texts and the laser
// parameters of a native file.

#include "fileio/filter/dv_filtervxq.h"
#include "fileio/filter/dv_filtervxq_util.h"

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_system.h"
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
#include "engine/entities/dv_text.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "engine/text/dv_variabletextitem.h"
#include "exchange/drw_entities.h"
#include "exchange/drw_vxq_entities.h"

using namespace DV_FilterVXQUtil;

// A non-empty record style is replaced by its entry in the font substitution map, or kept as it is
// when there is no entry. An empty style becomes "Unicode" when the code page is ANSI_932 or
// ANSI_1251, and m_textStyle otherwise.
QString DV_FilterVXQ::styleFor(const std::string& recordStyle) const {
    QString style = utf8(recordStyle);
    if (!style.isEmpty())
        return m_fontSubstitutions.value(style, style);
    if (m_codePage == "ANSI_932" || m_codePage == "ANSI_1251")
        return "Unicode";
    return m_textStyle;
}

// Shared by addInsert, addInsertVxq and entityFromChild. Scale, rotation and the column and row
// counts and spacing go into the insert data, and update() runs before the entity is returned; the
// caller still has to place it.
DV_Entity* DV_FilterVXQ::insertFromRecord(const DRW_Insert& data) {
    const DV_InsertData d(utf8(data.name), v2(data.basePoint), DV_Vector(data.xscale, data.yscale), data.angle,
                          data.colcount, data.rowcount, DV_Vector(data.colspace, data.rowspace));
    auto* e = new DV_Insert(parentForNew(), d);
    setEntityAttributes(e, &data);
    e->update();
    return e;
}

void DV_FilterVXQ::addInsert(const DRW_Insert& data) { addToContainer(insertFromRecord(data)); }

// The insert is built from its base part only. value10200 is not applied here, whereas
// entityFromChild copies it into the update mode.
void DV_FilterVXQ::addInsertVxq(const DRW_InsertVxq& data) { addToContainer(insertFromRecord(data)); }

void DV_FilterVXQ::addText(const DRW_Text& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addText");
    DV_Vector insertion = v2(data.basePoint);
    DV_Vector second = v2(data.secPoint);
    // When any alignment is set and the horizontal alignment is neither 3 nor 5, the two points
    // trade places, so the aligned point becomes the insertion point. Example: alignH 1 with
    // alignV 0 swaps them; alignH 3 keeps them as stored.
    if ((data.alignH != 0 || data.alignV != 0) && data.alignH != 3 && data.alignH != 5)
        std::swap(insertion, second);
    const QString style = styleFor(data.style);
    const QString text = toNativeString(utf8(data.text));
    // A textgen of 2 maps to generation 1, a textgen of 4 maps to 2, and every other value maps to
    // 0.
    const int generation = data.textgen == 2 ? 1 : (data.textgen == 4 ? 2 : 0);
    const DV_TextData d(insertion, second, data.height, data.widthscale, data.alignV, data.alignH, generation, text,
                        style, DV_Math::deg2rad(data.angle), 1);
    auto* e = new DV_Text(parentForNew(), d);
    setEntityAttributes(e, &data);
    e->update();
    addToContainer(e);
}

// Loops that are null, empty or have bit 0x20 set in their type are skipped. Each child is
// converted with forCombine set, so only arcs, circles, ellipses, lines, lightweight polylines,
// points and multi-arcs yield members; other types return null and are skipped.
DV_Entity* DV_FilterVXQ::combineFromRecord(const DRW_Combine& data) {
    auto* combine = new DV_Combine(parentForNew());
    for (const auto& loop : data.looplist) {
        if (!loop || (loop->type & 0x20) || loop->objlist.empty())
            continue;
        for (const auto& child : loop->objlist) {
            std::unique_ptr<DV_Entity> e(entityFromChild(child.get(), true));
            if (!e)
                continue;
            e->setVisible(true);
            e->computeBounds();
            combine->addEntity(e.get(), false);
        }
    }
    return combine;
}

void DV_FilterVXQ::addCombine(const DRW_Combine& data) {
    DV_Entity* e = combineFromRecord(data);
    // Attributes are set on the combine as a whole, after its members have already received their
    // own attributes in entityFromChild.
    setEntityAttributes(e, &data);
    addToContainer(e);
}

// Converts one boundary or combine child record into an entity. It returns null for null input and
// for types not handled in the chosen mode. Attributes from the child record are applied only when
// forCombine is set; the hatch caller applies its own attributes afterwards.
DV_Entity* DV_FilterVXQ::entityFromChild(const DRW_Entity* child, bool forCombine) {
    if (!child)
        return nullptr;
    DV_Entity* e = nullptr;
    switch (child->eType) {
    case EARC: {
        const auto* a = static_cast<const DRW_Arc*>(child);
        // A counter-clockwise arc spanning from about 0 to about 2π, within Coarse tolerance,
        // becomes a full circle. Other counter-clockwise arcs keep their normalized angles.
        // Clockwise arcs are mirrored to 2π minus each angle and flagged reversed, so a clockwise
        // start of π/2 becomes 3π/2.
        if (a->isccw && a->staangle < DV_Tolerance::Coarse &&
            a->endangle > DV_Math::TwoPi - DV_Tolerance::Coarse)
            e = new DV_Circle(parentForNew(), DV_CircleData(v2(a->basePoint), a->radious, 0.0, 360.0, 0));
        else if (a->isccw)
            e = new DV_Arc(parentForNew(), DV_ArcData(v2(a->basePoint), a->radious, DV_Math::correctAngle(a->staangle),
                                                      DV_Math::correctAngle(a->endangle), false));
        else
            e = new DV_Arc(parentForNew(),
                           DV_ArcData(v2(a->basePoint), a->radious,
                                      DV_Math::correctAngle(DV_Math::TwoPi - a->staangle),
                                      DV_Math::correctAngle(DV_Math::TwoPi - a->endangle), true));
        break;
    }
    case ECIRCLE: {
        const auto* c = static_cast<const DRW_Circle*>(child);
        e = new DV_Circle(parentForNew(),
                          DV_CircleData(v2(c->basePoint), c->radious, c->startAngle, c->endAngle, c->reversed));
        break;
    }
    case EELLIPSE: {
        const auto* el = static_cast<const DRW_Ellipse*>(child);
        double start = el->staparam, end = el->endparam;
        if (std::fabs(end - DV_Math::TwoPi) < DV_Tolerance::Length &&
            std::fabs(start) < DV_Tolerance::Length) {
            end = 0.0;
        } else {
            // Turns a polar angle into the ellipse parameter with atan(tan(a)/ratio), then moves
            // the result into the angle's half of the circle. Example with ratio 0.5: π/4 gives
            // atan(2) ≈ 1.107; 3π/4 gives atan(-2) + π ≈ 2.034; 5π/4 gives atan(2) + π ≈ 4.249.
            auto toParam = [&](double a) {
                double t = std::atan(std::tan(a) / el->ratio);
                if (t < 0)
                    t += DV_Math::Pi;
                if (a > DV_Math::Pi)
                    t += DV_Math::Pi;
                return t;
            };
            // A ratio of 0 would divide by zero, so in that case the angles are kept unconverted.
            if (el->ratio != 0.0) {
                start = toParam(start);
                end = toParam(end);
            }
        }
        e = new DV_Ellipse(parentForNew(),
                           DV_EllipseData(v2(el->basePoint), v2(el->secPoint), el->ratio, start, end, !el->isccw));
        break;
    }
    case ELINE: {
        const auto* l = static_cast<const DRW_Line*>(child);
        e = new DV_Line(parentForNew(), v2(l->basePoint), v2(l->secPoint));
        break;
    }
    case ELWPOLYLINE: {
        const auto* p = static_cast<const DRW_LWPolyline*>(child);
        auto* pl = new DV_Polyline(parentForNew());
        // Here any nonzero flags value closes the polyline, whereas addLWPolyline tests only bit
        // 0x1.
        pl->setClosed(p->flags != 0);
        std::vector<DV_PolylineVertex> vertices;
        vertices.reserve(p->vertlist.size());
        for (const auto& v : p->vertlist)
            if (v)
                vertices.push_back({DV_Vector(v->x, v->y), v->bulge});
        pl->appendVertexList(vertices);
        e = pl;
        break;
    }
    // Points and multi-arcs are accepted only inside combines. Inserts, texts, splines, combines,
    // screws and scale plates are accepted only for hatch boundaries.
    case EPOINT:
        if (forCombine)
            e = new DV_Point(parentForNew(), v2(static_cast<const DRW_Point*>(child)->basePoint));
        break;
    case EMULTIARC:
        if (forCombine) {
            const auto* m = static_cast<const DRW_MultiArc*>(child);
            e = new DV_MultiArc(parentForNew(),
                                DV_MultiArcData(v2(m->basePoint), m->radious, m->startAngle, m->endAngle, m->reversed,
                                                m->sector, m->flag10916, m->count10914, m->value10913));
        }
        break;
    case EINSERT:
        if (!forCombine) {
            const auto* ins = static_cast<const DRW_Insert*>(child);
            auto* insert = static_cast<DV_Insert*>(insertFromRecord(*ins));
            // Native inserts carry an update mode in value10200, and a second update() runs after
            // it is set.
            if (const auto* vxq = dynamic_cast<const DRW_InsertVxq*>(ins)) {
                insert->getData().updateMode = vxq->value10200;
                insert->update();
            }
            e = insert;
        }
        break;
    case EMTEXT:
        if (!forCombine)
            e = mtextFromRecord(*static_cast<const DRW_MTextVxq*>(child));
        break;
    case ESPLINE:
        if (!forCombine)
            e = splineFromRecord(*static_cast<const DRW_Spline*>(child), false);
        break;
    case ECOMBINE:
        if (!forCombine)
            e = combineFromRecord(*static_cast<const DRW_Combine*>(child));
        break;
    case ESCREW:
        if (!forCombine)
            e = screwFromRecord(*static_cast<const DRW_Screw*>(child));
        break;
    case ESCALEPLATE:
        if (!forCombine)
            e = scalePlateFromRecord(*static_cast<const DRW_ScalePlate*>(child));
        break;
    default: break;
    }
    if (e && forCombine)
        setEntityAttributes(e, child);
    return e;
}

// The hatch is built from its parameter sets and added first. Its boundary entities are then added
// beside it and linked to it, and the contour and fill are built only at the end.
void DV_FilterVXQ::addHatchVxq(const DRW_HatchVxq& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addHatch()");
    std::vector<DV_HatchData> sets;
    for (const auto& list : data.paramSets) {
        // Each set starts from these defaults, and each known code overwrites one field; unknown
        // codes are ignored. Integer flags count as true only when they are exactly 1, so 2 reads
        // as false.
        DV_HatchData s(false, 0.0, 0.0, "iso03w100");
        for (const DRW_Variant& v : list) {
            switch (v.code()) {
            case 10100: s.solid = v.i() == 1; break;
            case 10101: s.enable = v.i() == 1; break;
            case 10102: s.enableContour = v.i() == 1; break;
            case 10103: s.contourFirst = v.i() == 1; break;
            case 10104: s.edgeRound = v.i() == 1; break;
            case 10105: s.crossFill = v.i() == 1; break;
            case 10106: s.averageFill = v.i() == 1; break;
            case 10107: s.rotateEnable = v.i() == 1; break;
            case 10108: s.pattern = utf8(v.str()); break;
            case 10109: s.scale = v.d(); break;
            case 10110: s.angle = v.d(); break;
            case 10111: s.spacing = v.d(); break;
            case 10112: s.margin = v.d(); break;
            case 10113: s.rotateAngle = v.d(); break;
            case 10114: s.coordinateMode = v.i(); break;
            case 10115: s.fillMode = v.i(); break;
            case 10116: s.crossMode = v.i(); break;
            case 10117: s.passCount = v.i(); break;
            case 10118: s.penNumber = v.i(); break;
            default: break;
            }
        }
        sets.push_back(s);
    }
    auto* hatch = new DV_Hatch(parentForNew(), sets);
    setEntityAttributes(hatch, &data);
    addToContainer(hatch);
    // When there is no container, addToContainer has already deleted the hatch, so the hatch must
    // not be used past this point.
    if (!m_currentContainer)
        return;

    QList<DV_Entity*> boundary;
    for (const auto& loop : data.looplist) {
        if (!loop || (loop->type & 0x20) || loop->objlist.empty())
            continue;
        for (const auto& child : loop->objlist) {
            DV_Entity* e = entityFromChild(child.get(), false);
            if (!e)
                continue;
            // Each boundary entity takes the hatch record's attributes, is made visible, has its
            // bounds computed and its undo state changed, and is then added to the container on
            // its own.
            setEntityAttributes(e, &data);
            e->setVisible(true);
            e->computeBounds();
            e->changeUndoState();
            m_currentContainer->addEntity(e);
            boundary.append(e);
        }
    }
    // The links are set before initContour, which builds the contours from these boundary
    // entities.
    hatch->setOriginalEntities(boundary);
    // The contours are copies of the boundary made now: without them the hatch would neither
    // show nor mark its fill. Boundary texts are taken as read, not evaluated again.
    hatch->initContour(-1);
    DV_DEBUG::instance()->printDebug("hatch->update()");
    hatch->update();
}

void DV_FilterVXQ::addImage(const DRW_Image& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addImage");
    // The reference is narrowed to int and the file name is left empty. update() runs before the
    // attributes are applied.
    const DV_ImageData d(static_cast<int>(data.ref), v2(data.basePoint), v2(data.secPoint), v2(data.vVector),
                         DV_Vector(data.sizeu, data.sizev), QString(), data.brightness, data.contrast, data.fade);
    auto* e = new DV_Image(parentForNew(), d);
    e->update();
    setEntityAttributes(e, &data);
    addToContainer(e);
}

void DV_FilterVXQ::addImageVxq(const DRW_ImageVxq& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addImage");
    DV_ImageData d(static_cast<int>(data.ref), v2(data.basePoint), v2(data.secPoint), v2(data.vVector),
                   DV_Vector(data.sizeu, data.sizev), QString(), data.brightness, data.contrast, data.fade);
    // real10070 packs six values: the native size in slots 0 and 1, the spare vector in 2 and 3,
    // then the threshold and angle in 4 and 5. flag10079 holds the reverse flag and the two mirror
    // flags, in that order.
    d.spareVector = DV_Vector(data.real10070[2], data.real10070[3]);
    d.nativeSize = DV_Vector(data.real10070[0], data.real10070[1]);
    d.markMethod = data.int10100;
    d.hatchMethod = data.int10101;
    d.minMarkGreyValue = data.int10076;
    d.isReverse = data.flag10079[0];
    d.isMirrorX = data.flag10079[1];
    d.isMirrorY = data.flag10079[2];
    d.thrshould = data.real10070[4];
    d.angle = data.real10070[5];
    d.rotation = data.real22223;
    d.masked = data.flag22224;
    const QString names = utf8(data.text22225);
    // An empty name string gives an empty list; splitting it would instead yield a list with one
    // empty name.
    d.maskNames = names.isEmpty() ? QStringList() : names.split(';');
    auto* e = new DV_Image(parentForNew(), d);
    e->update();
    setEntityAttributes(e, &data);
    addToContainer(e);
}

// The textgen field carries the attachment point here and is decoded like a dimension alignment: 8
// gives vertical 2 and horizontal 1. An alignH of 1 gives direction 0, 3 gives 1 and anything else
// gives 2. Any alignV other than 1 sets the spacing style.
DV_Entity* DV_FilterVXQ::mtextFromRecord(const DRW_MTextVxq& data) {
    const QString style = styleFor(data.style);
    const QString text = toNativeString(utf8(data.text));
    const int a = data.textgen;
    const int valign = a < 4 ? 0 : (a < 7 ? 1 : 2);
    const int halign = a % 3 == 1 ? 0 : (a % 3 == 2 ? 1 : 2);
    const int direction = data.alignH == 1 ? 0 : (data.alignH == 3 ? 1 : 2);
    const int spacingStyle = data.alignV != 1;
    double factor = data.interlin;
    const double angle = DV_Math::deg2rad(data.angle);
    DV_Vector position = v2(data.basePoint);

    // For texts flagged as old, line spacing shrinks by 4 percent, so 1.0 becomes 0.96.
    // Bottom-aligned texts are also moved by the lowest y of their last non-empty line, measured
    // on a throwaway text at the origin and rotated by the text angle.
    if (m_oldMText) {
        factor *= 0.96;
        if (valign == 2) {
            const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
            if (!lines.isEmpty()) {
                DV_Text probe(nullptr, DV_TextData(DV_Vector(0.0, 0.0), DV_Vector(0.0, 0.0), data.height, 1.0, 0, 0, 0,
                                                   lines.last(), style, 0.0, 1));
                probe.update();
                DV_Vector shift(0.0, probe.getMin().y);
                shift.rotate(angle);
                position += shift;
            }
        }
    }

    DV_MTextData d(data.height, data.widthscale, valign, halign, direction, spacingStyle, factor, text, style);
    d.letterSpacing = data.real10066;
    d.sizemode = data.int10065;
    d.bold = data.flag10067[0];
    d.italic = data.flag10067[1];
    d.gs1Prefix = data.flag10067[2];
    auto* t = new DV_MText(parentForNew(), d);
    // Position and angle go into the transform rather than into the text data, and the matrix from
    // real10716 is set last.
    t->setTransformOffset(position);
    t->setTransformAngle(angle);
    t->setTransformMatrix(data.real10716);
    setEntityAttributes(t, &data);

    // The barcode settings are copied field by field from fixed record slots. real10052,
    // real10060, real10705 and int10700 are arrays in which each index maps to one setting.
    DV_BarcodeParams b;
    b.showText = data.flag10050;
    b.textFont = utf8(data.text10051);
    b.textWidthFactor = data.real10052[0];
    b.textHeight = data.real10052[1];
    b.textLetterSpacing = data.real10052[2];
    b.offsetX = data.real10052[3];
    b.offsetY = data.real10052[4];
    b.boxWidth = data.real10714;
    b.boxHeight = data.real10715;
    b.customTextOn = data.flag10057;
    b.customText = utf8(data.text10058);
    b.style.drawBorder = data.flag10059;
    b.style.quietFrame = data.flag10712;
    b.style.marginLeft = data.real10060[0];
    b.style.marginRight = data.real10060[1];
    b.style.marginTop = data.real10060[2];
    b.style.marginBottom = data.real10060[3];
    b.style.barHeight = data.real10705[0];
    b.style.moduleSize = data.real10705[1];
    b.style.fitWidth = data.real10705[2];
    b.style.fitHeight = data.real10705[3];
    b.style.reserved = data.real10705[4];
    b.style.wrapperValue = data.real10705[5];
    b.style.pattern = utf8(data.text10711);
    b.style.sizeOption = data.int10700[0];
    b.style.option2 = data.int10700[1];
    b.style.option3 = data.int10700[2];
    b.style.moduleShape = data.int10700[3];
    b.style.dotPercent = data.int10700[4];
    b.style.pdfValueA = data.int10098;
    b.style.pdfValueB = data.int10064;
    t->setBarcodeParams(b);

    // The arc layout fields are copied one to one from their record fields; nothing is checked
    // here.
    DV_ArcLayout layout;
    layout.enable = data.flag10040;
    layout.diameter = data.real10041;
    layout.referenceAngle = data.real10042;
    layout.enableanglerange = data.flag10043;
    layout.angleRange = data.real10044;
    layout.spare = data.int10045;
    layout.spareCount = data.int10046;
    layout.isreverse = data.flag10047;
    layout.ishandstand = data.flag10048;
    layout.arcmode = data.int10049;
    t->setLayoutBlock(layout);

    t->setVariableTextEnabled(data.flag10000);

    // Each list of variants becomes one variable text item. Codes not listed are ignored; integer
    // fields use the variant's integer, and the rest take its text.
    DV_VariableTextItemList items;
    for (const auto& list : data.varItems) {
        DV_VariableTextItem item;
        for (const DRW_Variant& v : list) {
            const QString s = utf8(v.str());
            switch (v.code()) {
            case 10001: item.sourceType = v.i(); break;
            case 10002: item.text = s; break;
            case 10006: item.currentValue = s; break;
            case 10007: item.startValue = s; break;
            case 10008: item.endValue = s; break;
            case 10010: item.stepValue = s; break;
            case 10009: item.markCount = s; break;
            case 10011: item.marksPerValue = s; break;
            case 10012: item.radix = v.i(); break;
            case 10021: item.reservedDateValue = v.i(); break;
            case 10022: item.filterList = s; break;
            case 10020: item.subKind = v.i(); break;
            case 10023: item.useYearCodes = v.i(); break;
            case 10024: item.yearCodes = s; break;
            case 10025: item.monthCodes = s; break;
            case 10026: item.dayCodes = s; break;
            case 10027: item.weekdayCodes = s; break;
            case 10028: item.weekOfYearCodes = s; break;
            case 10029: item.dateFormat = s; break;
            case 10030: item.dateOffsetUnit = v.i(); break;
            case 10031: item.dateOffset = v.i(); break;
            case 10032: item.timeSlots = s; break;
            case 10033: item.udiPrefix = s; break;
            case 10083: item.textMode = v.i(); break;
            case 10084: item.zeroFillDigits = v.i(); break;
            case 10085: item.autoLoop = v.i(); break;
            case 10086: item.randomRefreshUnit = v.i(); break;
            case 10087: item.randomRefreshCount = v.i(); break;
            case 10088: item.randomStamp = v.i(); break;
            case 10089: item.reservedHookValue = v.i(); break;
            case 10090: item.extractEnabled = v.i(); break;
            case 10091: item.extractSide = v.i(); break;
            case 10092: item.extractMode = v.i(); break;
            case 10093: item.extractLength = v.i(); break;
            case 10094: item.extractPosition = v.i(); break;
            case 10095: item.customTimeFormat = s; break;
            case 10096: item.randomFormat = s; break;
            case 10097: item.randomFilter = s; break;
            case 10600: item.filePath = s; break;
            case 10601: item.fileColumn = s; break;
            case 10602: item.globalDatabase = s; break;
            case 10603: item.fillDigits = s; break;
            case 10604: item.radixAlphabet = s; break;
            case 10605: item.resetDate = s; break;
            case 10606: item.resetTimes = s; break;
            case 10607:
                item.resetOnStartup = s;
                // The reset copies the start value only if code 10007 appeared earlier in the same
                // list. A start value that comes later is stored but is not copied into the
                // current value or the text.
                if (s == "1") {
                    item.currentValue = item.startValue;
                    item.text = item.currentValue;
                }
                break;
            case 10608: item.resetByInput = s; break;
            case 10609: item.resetByKeyboard = s; break;
            case 10610: item.command = s; break;
            case 10611: item.timeoutMs = s; break;
            case 10612: item.timeoutMode = s; break;
            case 10613: item.ignoreLineEnds = s; break;
            case 10614: item.fixedLength = s; break;
            case 10713: item.decimals = v.i(); break;
            case 10720: item.hookName = s; break;
            default: break;
            }
        }
        items.append(item);
    }
    t->setVariableTextItems(items);
    // The linked id and the items are in place before updateWithMode(0) evaluates the text, and
    // the referencing texts are updated only after that.
    t->setLinkedEntityId(data.int10003);
    t->updateWithMode(0);
    DV_MText::updateReferencingTexts(t);
    return t;
}

void DV_FilterVXQ::addMTextVxq(const DRW_MTextVxq& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addMText: %s", data.text.c_str());
    addToContainer(mtextFromRecord(data));
}

// A document is found only when there is a current container; the graphic is used when it is the
// current container and has no document of its own. m_sawLaserParams is set even when the record
// holds no pens.
void DV_FilterVXQ::addLaserParam(const DRW_LaserParam& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addLaserParam: ");
    DV_Document* doc = m_currentContainer ? m_currentContainer->getDocument() : nullptr;
    if (!doc && m_currentContainer && m_currentContainer == m_graphic)
        doc = m_graphic;
    if (!doc)
        return;
    m_sawLaserParams = true;

    const DV_LaserParams defaults = DV_System::instance()->loadLaserParams("default");
    DV_PenParamsList pens;
    for (const auto& list : data.penParams) {
        DV_LaserParams p;
        bool seen[DV_LaserParams::FieldCount] = {};
        for (const DRW_Variant& v : list) {
            const int code = v.code();
            // Code 10531 carries the field 0 string. Codes 10502 to 10530 map to field code -
            // 10501, so 10505 fills field 4. Only finite doubles and integers count as read; any
            // other value type leaves the field unseen.
            if (code == 10531) {
                p.setValue(0, utf8(v.str()));
                seen[0] = true;
            } else if (code >= 10502 && code <= 10530) {
                const int field = code - 10501;
                if (v.type() == DRW_Variant::DOUBLE && std::isfinite(v.d())) {
                    p.setValue(field, numberText(v.d()));
                    seen[field] = true;
                } else if (v.type() == DRW_Variant::INTEGER) {
                    p.setValue(field, QString::number(v.i()));
                    seen[field] = true;
                }
            }
        }
        // A parameter the file lacks or could not read is marked with the default value, never
        // with a silent 0, and the user is told.
        QStringList missing;
        for (int f = 1; f < DV_LaserParams::FieldCount; ++f) {
            if (!seen[f]) {
                // Example: a pen list lacking code 10503 gets field 2 from the defaults and a
                // warning naming that field's key. The pen number in the message is pens.size(),
                // the zero-based index of the pen being built.
                p.setValue(f, defaults.value(f));
                missing << DV_LaserParams::key(f);
            }
        }
        if (!missing.isEmpty())
            warn(QString("Pen %1: missing or unreadable parameters (%2) take the default values.")
                     .arg(pens.size())
                     .arg(missing.join(", ")));
        pens.append(p);
    }
    // A drawing always carries exactly one parameter set per pen.
    const int penCount = DV_System::penCount();
    // No warning is given for an empty list or for exactly 10 sets. Every list is still trimmed or
    // padded with defaults to penCount, so an empty record leaves every pen at the default values.
    if (pens.size() != penCount && !pens.isEmpty() && pens.size() != 10)
        warn(QString("The file holds %1 pen parameter sets; the drawing uses %2.").arg(pens.size()).arg(penCount));
    while (pens.size() > penCount)
        pens.removeLast();
    while (pens.size() < penCount)
        pens.append(defaults);
    doc->setLaserParams(pens);

    MarkPanelState s;
    for (const DRW_Variant& v : data.markSettings) {
        // Values stored as doubles are truncated to int, so 2.9 becomes 2. Codes not listed are
        // ignored, and their fields keep MarkPanelState's initial values.
        const int value = v.type() == DRW_Variant::DOUBLE ? static_cast<int>(v.d()) : v.i();
        switch (v.code()) {
        case 10551: s.syncRowPointer = value; break;
        case 10552: s.productionTarget = value; break;
        case 10553: s.completedTotal = value; break;
        case 10554: s.achievedCount = value; break;
        case 10555: s.markMode = value; break;
        case 10550: s.redLightContinuous = value; break;
        case 10548: s.redLightContour = value; break;
        case 10549: s.selectedMarkOnly = value; break;
        default: break;
        }
    }
    doc->setMarkSettings(s);

    DV_MarkRecordSettings r;
    // Fields whose codes are absent keep the initial values of a fresh DV_MarkRecordSettings,
    // which then replaces the document's settings as a whole.
    for (const DRW_Variant& v : data.graphicValues) {
        switch (v.code()) {
        case 10556: r.enabled = v.i(); break;
        case 10557: r.checkDuplicates = v.i(); break;
        case 10558: r.askAllowDuplicate = v.i(); break;
        case 10559: r.skipDuplicateCodes = v.i(); break;
        case 10560: r.coverOldRecords = v.i(); break;
        case 10561: r.maxRecordCount = v.i(); break;
        case 10562: r.recordMode = v.i(); break;
        case 10563: r.databaseFile = utf8(v.str()); break;
        case 10564: r.entityNames = utf8(v.str()); break;
        default: break;
        }
    }
    doc->markRecordSettings() = r;
    // The flag is cleared last, after every setter above has run, so anything those setters did to
    // the modified flag is reset.
    doc->setModified(false);
}
