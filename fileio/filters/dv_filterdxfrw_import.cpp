// Entities of a DXF or DWG file: one callback per record, each creating its entity in the
// current container. Inserts are expanded, hatches arrive as their boundaries, dimensions are
// not imported.

#include "fileio/filters/dv_filterdxfrw.h"
#include "fileio/filter/dv_filtervxq_util.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCodec>

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_circle.h"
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
#include "engine/text/dv_leader.h"
#include "engine/text/dv_mtext.h"
#include "exchange/drw_entities.h"
#include "exchange/drw_objects.h"
#include "exchange/drw_vxq_entities.h"
#include "fileio/vxq/vxq_pathresolver.h"

using namespace DV_FilterVXQUtil;

namespace {

// Prints a fixed message through the debug channel; passing it as a %s argument keeps any percent
// sign in the text from being read as a format code.
void dxfImportDebug(const char* text) { DV_DEBUG::instance()->printDebug("%s", text); }

} // namespace

// Takes ownership: the entity is either added to the current container or deleted, so callers
// never free what they pass, and a null entity is ignored.
void DV_FilterDXFRW::addToCurrent(DV_Entity* entity) {
    if (!entity)
        return;
    // Paper space is not marked: what lies there goes nowhere.
    if (!m_currentContainer || m_recordInPaperSpace) {
        delete entity;
        return;
    }
    m_currentContainer->addEntity(entity);
}

void DV_FilterDXFRW::addPoint(const DRW_Point& data) {
    // No container check here: with a null container the point is still built and then deleted by
    // addToCurrent.
    auto* e = new DV_Point(m_currentContainer, v2(data.basePoint));
    setEntityAttributes(e, data);
    addToCurrent(e);
}

void DV_FilterDXFRW::addLine(const DRW_Line& data) {
    dxfImportDebug("DV_FilterDXF::addLine");
    dxfImportDebug("DV_FilterDXF::addLine: create line");
    // Unlike addPoint, a missing container is caught before anything is allocated.
    if (!m_currentContainer) {
        dxfImportDebug("DV_FilterDXF::addLine: currentContainer is nullptr");
        return;
    }
    auto* e = new DV_Line(m_currentContainer, v2(data.basePoint), v2(data.secPoint));
    dxfImportDebug("DV_FilterDXF::addLine: set attributes");
    setEntityAttributes(e, data);
    dxfImportDebug("DV_FilterDXF::addLine: add entity");
    addToCurrent(e);
    dxfImportDebug("DV_FilterDXF::addLine: OK");
}

void DV_FilterDXFRW::addRay(const DRW_Ray& data) {
    dxfImportDebug("DV_FilterDXF::addRay");
    dxfImportDebug("DV_FilterDXF::addRay: create line");
    if (!m_currentContainer) {
        dxfImportDebug("DV_FilterDXF::addRay: currentContainer is nullptr");
        return;
    }
    // The record's second point is used as a direction added to the base point, so the ray becomes
    // a finite segment as long as that vector: base (1, 2) with direction (3, 0) gives a line from
    // (1, 2) to (4, 2).
    auto* e = new DV_Line(m_currentContainer, v2(data.basePoint), v2(data.basePoint) + v2(data.secPoint));
    dxfImportDebug("DV_FilterDXF::addRay: set attributes");
    setEntityAttributes(e, data);
    dxfImportDebug("DV_FilterDXF::addRay: add entity");
    addToCurrent(e);
    dxfImportDebug("DV_FilterDXF::addRay: OK");
}

void DV_FilterDXFRW::addXline(const DRW_Xline& data) {
    dxfImportDebug("DV_FilterDXF::addXline");
    dxfImportDebug("DV_FilterDXF::addXline: create line");
    if (!m_currentContainer) {
        dxfImportDebug("DV_FilterDXF::addXline: currentContainer is nullptr");
        return;
    }
    // An xline is cut the same way as a ray, one direction vector's length from its base point,
    // and loses its backward half.
    auto* e = new DV_Line(m_currentContainer, v2(data.basePoint), v2(data.basePoint) + v2(data.secPoint));
    dxfImportDebug("DV_FilterDXF::addXline: set attributes");
    setEntityAttributes(e, data);
    dxfImportDebug("DV_FilterDXF::addXline: add entity");
    addToCurrent(e);
    dxfImportDebug("DV_FilterDXF::addXline: OK");
}

void DV_FilterDXFRW::addArc(const DRW_Arc& data) {
    dxfImportDebug("DV_FilterDXF::addArc");
    auto* e = new DV_Arc(m_currentContainer,
                         DV_ArcData(v2(data.basePoint), data.radious, data.staangle, data.endangle, data.isccw == 0));
    setEntityAttributes(e, data);
    addToCurrent(e);
}

void DV_FilterDXFRW::addCircle(const DRW_Circle& data) {
    dxfImportDebug("DV_FilterDXF::addCircle");
    // A circle is always built as a full 0 to 360 sweep.
    auto* e = new DV_Circle(m_currentContainer, DV_CircleData(v2(data.basePoint), data.radious, 0.0, 360.0, 0));
    setEntityAttributes(e, data);
    addToCurrent(e);
}

void DV_FilterDXFRW::addMultiArc(const DRW_MultiArc& data) {
    auto* e = new DV_MultiArc(m_currentContainer,
                              DV_MultiArcData(v2(data.basePoint), data.radious, data.startAngle, data.endAngle,
                                              data.reversed, data.sector, data.flag10916, data.count10914,
                                              data.value10913));
    setEntityAttributes(e, data);
    addToCurrent(e);
}

void DV_FilterDXFRW::addEllipse(const DRW_Ellipse& data) {
    dxfImportDebug("DV_FilterDXFRW::addEllipse");
    double start = data.staparam;
    double end = data.endparam;
    // A range from 0 to a full turn of 2π, within DV_Tolerance::Length, is rewritten as 0 to 0;
    // every other range is kept as read.
    if (std::fabs(end - DV_Math::TwoPi) < DV_Tolerance::Length && std::fabs(start) < DV_Tolerance::Length)
        end = 0.0;
    auto* e = new DV_Ellipse(m_currentContainer,
                             DV_EllipseData(v2(data.basePoint), v2(data.secPoint), data.ratio, start, end, false));
    setEntityAttributes(e, data);
    addToCurrent(e);
}

void DV_FilterDXFRW::addLWPolyline(const DRW_LWPolyline& data) {
    dxfImportDebug("DV_FilterDXFRW::addLWPolyline");
    // An LWPOLYLINE without vertices returns before anything is allocated.
    if (data.vertlist.empty())
        return;
    auto* e = new DV_Polyline(m_currentContainer);
    // Bit 1 of the flags closes the polyline; null vertices are skipped and only x, y and bulge
    // are kept.
    e->setClosed(data.flags & 0x1);
    setEntityAttributes(e, data);
    std::vector<DV_PolylineVertex> vertices;
    vertices.reserve(data.vertlist.size());
    for (const auto& v : data.vertlist)
        if (v)
            vertices.push_back({DV_Vector(v->x, v->y), v->bulge});
    e->appendVertexList(vertices);
    addToCurrent(e);
}

void DV_FilterDXFRW::addPolyline(const DRW_Polyline& data) {
    dxfImportDebug("DV_FilterDXFRW::addPolyline");
    // In DXF polyline flags, 16 marks a 3D polygon mesh and 64 a polyface mesh; such polylines are
    // dropped entirely.
    if (data.flags & (16 | 64))
        return;
    auto* e = new DV_Polyline(m_currentContainer);
    e->setClosed(data.flags & 0x1);
    setEntityAttributes(e, data);
    std::vector<DV_PolylineVertex> vertices;
    vertices.reserve(data.vertlist.size());
    for (const auto& v : data.vertlist)
        if (v)
            vertices.push_back({DV_Vector(v->basePoint.x, v->basePoint.y), v->bulge});
    e->appendVertexList(vertices);
    addToCurrent(e);
}

void DV_FilterDXFRW::addSpline(const DRW_Spline& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterDXFRW::addSpline: degree: %d", data.degree);
    const bool closed = data.flags & 0x1;
    // Degree 2 becomes an NQ_SplinePoints built from the control points alone; the knot vector and
    // fit points are not read for it.
    if (data.degree == 2) {
        auto* e = new NQ_SplinePoints(m_currentContainer, NQ_SplinePointsData(closed, true));
        setEntityAttributes(e, data);
        for (const auto& p : data.controllist)
            if (p)
                e->appendControlPoint(DV_Vector(p->x, p->y));
        e->update();
        addToCurrent(e);
        return;
    }
    // Degrees 1 and 3 keep the knot vector and control points; fit points are added only when
    // ncontrol is 0.
    if (data.degree == 1 || data.degree == 3) {
        DV_SplineData d(data.degree, closed);
        d.knotslist = data.knotslist;
        auto* e = new DV_Spline(m_currentContainer, d);
        for (const auto& p : data.controllist)
            if (p)
                e->addControlPoint(DV_Vector(p->x, p->y));
        if (data.ncontrol == 0)
            for (const auto& p : data.fitlist)
                if (p)
                    e->addFitPoint(DV_Vector(p->x, p->y));
        setEntityAttributes(e, data);
        e->update();
        addToCurrent(e);
        return;
    }
    // Any other degree is logged and nothing is created.
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                "DV_FilterDXF::addSpline: Invalid degree for spline: %d. Accepted values are 1..3.",
                                data.degree);
}

void DV_FilterDXFRW::addInsert(const DRW_Insert& data) {
    dxfImportDebug("DV_FilterDXF::addInsert");
    if (!m_currentContainer)
        return;
    const DV_InsertData d(utf8(data.name), v2(data.basePoint), DV_Vector(data.xscale, data.yscale), data.angle,
                          data.colcount, data.rowcount, DV_Vector(data.colspace, data.rowspace));
    // Block references become plain entities: the marking needs no block structure.
    DV_Insert insert(m_currentContainer, d);
    // The insert lives on this stack frame and is set not to own its children; each child is then
    // either deleted here or handed to addToCurrent, and the insert itself is never added.
    insert.setOwner(false);
    setEntityAttributes(&insert, data);
    insert.update();
    const QList<DV_Entity*> copies = insert.childrenAsList();
    for (DV_Entity* copy : copies) {
        if (!copy->isVisible()) {
            delete copy;
            continue;
        }
        // Each visible copy is reparented to the current container and takes the INSERT record's
        // attributes.
        copy->setParent(m_currentContainer);
        setEntityAttributes(copy, data);
        addToCurrent(copy);
    }
}

void DV_FilterDXFRW::addTrace(const DRW_Trace& data) {
    const DV_Vector c0 = v2(data.basePoint), c1 = v2(data.secPoint), c2 = v2(data.thirdPoint),
                    c3 = v2(data.fourPoint);
    // Equal third and fourth corners make a triangle: (0,0), (2,0), (0,1), (0,1) gives a
    // three-point solid; otherwise all four corners are kept.
    const DV_SolidData d = c2 == c3 ? DV_SolidData(c0, c1, c2) : DV_SolidData(c0, c1, c2, c3);
    auto* e = new DV_Solid(m_currentContainer, d);
    setEntityAttributes(e, data);
    addToCurrent(e);
}

// A SOLID record is handed to addTrace as a DRW_Trace, so both produce the same kind of DV_Solid.
void DV_FilterDXFRW::addSolid(const DRW_Solid& data) { addTrace(data); }

void DV_FilterDXFRW::add3dFace(const DRW_3Dface& data) {
    dxfImportDebug("DV_FilterDXFRW::add3dFace");
    auto* e = new DV_Polyline(m_currentContainer);
    // The face is closed only when invisibleflag is 0; all four corners are added even when the
    // fourth repeats the third, and z is dropped.
    e->setClosed(data.invisibleflag == 0);
    setEntityAttributes(e, data);
    e->addVertex(v2(data.basePoint), 0.0);
    e->addVertex(v2(data.secPoint), 0.0);
    e->addVertex(v2(data.thirdPoint), 0.0);
    e->addVertex(v2(data.fourPoint), 0.0);
    addToCurrent(e);
}

// Removes MTEXT formatting codes: \P becomes a newline, any other backslash code is skipped
// through the next ';' or to the end when there is none, and a '{' directly followed by '\' is
// dropped along with the '}' that ends its group; other braces stay. Example: {\fArial;AB}\PC
// drops the brace, skips \fArial;, keeps AB, drops the closing brace and turns \P into a newline,
// giving AB, newline, C.
std::string DV_FilterDXFRW::stripMTextCodes(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    const std::size_t n = s.size();
    bool group = false;
    std::size_t i = 0;
    while (i < n) {
        if (s[i] == '\\') {
            if (i + 1 < n && s[i + 1] == 'P') {
                out += '\n';
                i += 2;
            } else {
                const std::size_t semi = s.find(';', i);
                i = semi == std::string::npos ? n : semi + 1;
            }
        }
        // A code that runs to the end of the string leaves nothing more to copy.
        if (i >= n)
            break;
        const char c = s[i];
        if (c == '{' && i + 1 < n && s[i + 1] == '\\')
            group = true;
        else if (c == '}' && group)
            group = false;
        else
            out += c;
        ++i;
    }
    return out;
}

// Builds and returns an MText without adding it; addMText and addHatch each pass the result to
// addToCurrent.
DV_MText* DV_FilterDXFRW::buildMText(const DRW_MText& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterDXF::addMText: %s", data.text.c_str());
    const QString style = utf8(data.style).toLower();
    const int a = data.textgen;
    // textgen is read as an attachment point 1 to 9 in rows of three: 1-3, 4-6 and 7-9 give
    // vertical 0, 1 and 2, and the remainder by 3 (1, 2, 0) gives horizontal 0, 1, 2. Attachment 5
    // gives vertical 1 and horizontal 1.
    const int valign = a <= 3 ? 0 : (a <= 6 ? 1 : 2);
    const int halign = a % 3 == 1 ? 0 : (a % 3 == 2 ? 1 : 2);
    // alignH 1 maps to direction 0, 3 to 1 and anything else to 2; alignV 1 gives spacing style 0,
    // any other value 1.
    const int direction = data.alignH == 1 ? 0 : (data.alignH == 3 ? 1 : 2);
    const int spacingStyle = data.alignV == 1 ? 0 : 1;

    const std::string stripped = stripMTextCodes(data.text);
    QTextCodec::ConverterState state;
    // The stripped bytes are decoded as UTF-8; if any character fails, the whole string is decoded
    // again as GBK when that codec exists, otherwise the UTF-8 result stays.
    QString text = QTextCodec::codecForName("UTF-8")->toUnicode(stripped.data(), int(stripped.size()), &state);
    if (state.invalidChars > 0) {
        if (QTextCodec* gbk = QTextCodec::codecForName("GBK"))
            text = gbk->toUnicode(stripped.data(), int(stripped.size()));
    }

    double factor = data.interlin;
    const double angle = DV_Math::deg2rad(data.angle);
    DV_Vector position = v2(data.basePoint);
    // With m_legacyMTextLayout the line spacing factor shrinks by 0.96, and bottom-attached text
    // (vertical 2) is moved by the lowest y of a probe text holding its last non-empty line,
    // turned by the text angle.
    if (m_legacyMTextLayout) {
        factor *= 0.96;
        if (valign == 2) {
            const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
            if (!lines.isEmpty()) {
                DV_Text probe(nullptr, DV_TextData(DV_Vector(0.0, 0.0), DV_Vector(0.0, 0.0), data.height, 1.0, 0, 0, 0,
                                                   lines.last(), style, 0.0, 1));
                DV_Vector shift(0.0, probe.getMin().y);
                shift.rotate(angle);
                position += shift;
            }
        }
    }

    // The program has no reference width: it keeps a letter width estimated from it.
    const int chars = text.size();
    // widthscale divided by the character count gives a letter width, which must lie between
    // height/700 and height×700; an empty text, a NaN or an out-of-range value falls back to the
    // height. Height 2.5, widthscale 25 and 10 characters give w = 2.5, stored as 2.5/9 ≈ 0.278.
    double w = chars > 0 ? data.widthscale / chars : 0.0;
    if (!(w >= data.height / 700.0) || w > data.height * 700.0)
        w = data.height;
    const DV_MTextData d(data.height, w / 9.0, valign, halign, direction, spacingStyle, factor, text, style);
    auto* t = new DV_MText(m_currentContainer, d);
    // Position and angle go to the transform rather than into the MText data.
    t->setTransformOffset(position);
    t->setTransformAngle(angle);
    setEntityAttributes(t, data);
    t->update();
    return t;
}

void DV_FilterDXFRW::addMText(const DRW_MText& data) { addToCurrent(buildMText(data)); }

void DV_FilterDXFRW::addText(const DRW_Text& data) {
    dxfImportDebug("DV_FilterDXFRW::addText");
    // A justified text is placed by its alignment point; aligned and fit texts by both points.
    DV_Vector insertion = v2(data.basePoint);
    DV_Vector second = v2(data.secPoint);
    // Any justification swaps the two points except alignH 3 and 5, which keep the base point
    // first; with alignH 1 and alignV 0 the second point becomes the insertion.
    if ((data.alignH != 0 || data.alignV != 0) && data.alignH != 3 && data.alignH != 5)
        std::swap(insertion, second);
    QString style = utf8(data.style);
    // Style names are looked up in m_fontNameMap by their lower-case form; a name with no entry is
    // kept as read.
    style = m_fontNameMap.value(style.toLower(), style);
    const DV_TextData d(insertion, second, data.height, data.widthscale, data.alignV, data.alignH, data.textgen,
                        DV_FilterDXF::toNativeString(utf8(data.text)), style, DV_Math::deg2rad(data.angle), 1);
    auto* e = new DV_Text(m_currentContainer, d);
    setEntityAttributes(e, data);
    e->update();
    addToCurrent(e);
}

// Dimension records of every kind are only logged; no entity is created.
void DV_FilterDXFRW::addDimAligned(const DRW_DimAligned&) { dxfImportDebug("DV_FilterDXFRW::addDimAligned"); }

void DV_FilterDXFRW::addDimLinear(const DRW_DimLinear&) { dxfImportDebug("DV_FilterDXFRW::addDimLinear"); }

void DV_FilterDXFRW::addDimRadial(const DRW_DimRadial&) { dxfImportDebug("DV_FilterDXFRW::addDimRadial"); }

void DV_FilterDXFRW::addDimDiametric(const DRW_DimDiametric&) { dxfImportDebug("DV_FilterDXFRW::addDimDiametric"); }

void DV_FilterDXFRW::addDimAngular(const DRW_DimAngular&) { dxfImportDebug("DV_FilterDXFRW::addDimAngular"); }

void DV_FilterDXFRW::addDimAngular3P(const DRW_DimAngular3p&) { dxfImportDebug("DV_FilterDXFRW::addDimAngular3P"); }

void DV_FilterDXFRW::addDimOrdinate(const DRW_DimOrdinate&) {
    dxfImportDebug(
        "DV_FilterDXFRW::addDimOrdinate(const DL_DimensionData&, const DL_DimOrdinateData&) not yet implemented");
}

void DV_FilterDXFRW::addDimLeader(const DRW_Leader& data) {
    dxfImportDebug("DV_FilterDXFRW::addDimLeader");
    // A nonzero arrow flag turns on the arrow; null vertices are skipped and z is dropped.
    auto* e = new DV_Leader(m_currentContainer, DV_LeaderData(data.arrow != 0));
    setEntityAttributes(e, data);
    for (const auto& v : data.vertexlist)
        if (v)
            e->addVertex(DV_Vector(v->x, v->y));
    e->update();
    addToCurrent(e);
}

// Only hatch boundaries are imported: each edge of each loop becomes a separate entity, and null
// loops and edges, as well as loops with bit 32 of their type set, are skipped.
void DV_FilterDXFRW::addHatch(const DRW_Hatch& data) {
    dxfImportDebug("DV_FilterDXF::addHatch()");
    for (const auto& loop : data.looplist) {
        if (!loop || (loop->type & 32))
            continue;
        for (const auto& edge : loop->objlist) {
            if (!edge)
                continue;
            DV_Entity* e = nullptr;
            switch (edge->eType) {
            case EARC: {
                const auto* a = static_cast<const DRW_Arc*>(edge.get());
                // A counter-clockwise arc whose start is below DV_Tolerance::Coarse and whose end
                // is above 2π minus it becomes a circle. Other counter-clockwise arcs keep their
                // normalized angles; clockwise ones are mirrored to 2π minus each angle and marked
                // reversed, so a start of π/2 becomes 3π/2.
                if (a->isccw && a->staangle < DV_Tolerance::Coarse &&
                    a->endangle > DV_Math::TwoPi - DV_Tolerance::Coarse)
                    e = new DV_Circle(m_currentContainer, DV_CircleData(v2(a->basePoint), a->radious, 0.0, 360.0, 0));
                else if (a->isccw)
                    e = new DV_Arc(m_currentContainer,
                                   DV_ArcData(v2(a->basePoint), a->radious, DV_Math::correctAngle(a->staangle),
                                              DV_Math::correctAngle(a->endangle), false));
                else
                    e = new DV_Arc(m_currentContainer,
                                   DV_ArcData(v2(a->basePoint), a->radious,
                                              DV_Math::correctAngle(DV_Math::TwoPi - a->staangle),
                                              DV_Math::correctAngle(DV_Math::TwoPi - a->endangle), true));
                break;
            }
            case ECIRCLE: {
                const auto* c = static_cast<const DRW_Circle*>(edge.get());
                e = new DV_Circle(m_currentContainer, DV_CircleData(v2(c->basePoint), c->radious, 0.0, 360.0, 0));
                break;
            }
            case EELLIPSE: {
                const auto* el = static_cast<const DRW_Ellipse*>(edge.get());
                double start = el->staparam, end = el->endparam;
                // The full-turn case matches addEllipse. Otherwise each angle t becomes atan(tan t
                // / ratio), moved up by π when negative and again when t is past π: with ratio
                // 0.5, t = π/4 gives atan 2 ≈ 1.107 and t = 3π/4 gives -1.107 + π ≈ 2.034. A zero
                // ratio skips the conversion.
                if (std::fabs(end - DV_Math::TwoPi) < DV_Tolerance::Length &&
                    std::fabs(start) < DV_Tolerance::Length) {
                    end = 0.0;
                } else if (el->ratio != 0.0) {
                    auto toParameter = [&](double t) {
                        double p = std::atan(std::tan(t) / el->ratio);
                        if (p < 0)
                            p += DV_Math::Pi;
                        if (t > DV_Math::Pi)
                            p += DV_Math::Pi;
                        return p;
                    };
                    start = toParameter(start);
                    end = toParameter(end);
                }
                e = new DV_Ellipse(m_currentContainer, DV_EllipseData(v2(el->basePoint), v2(el->secPoint), el->ratio,
                                                                      start, end, el->isccw == 0));
                break;
            }
            case ELINE: {
                const auto* l = static_cast<const DRW_Line*>(edge.get());
                e = new DV_Line(m_currentContainer, v2(l->basePoint), v2(l->secPoint));
                break;
            }
            case ELWPOLYLINE: {
                const auto* p = static_cast<const DRW_LWPolyline*>(edge.get());
                auto* pl = new DV_Polyline(m_currentContainer);
                // Here any nonzero flag closes the boundary polyline, not only bit 1 as in
                // addLWPolyline.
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
            case EINSERT: {
                const auto* ins = static_cast<const DRW_Insert*>(edge.get());
                DV_InsertData d(utf8(ins->name), v2(ins->basePoint), DV_Vector(ins->xscale, ins->yscale), ins->angle,
                                ins->colcount, ins->rowcount, DV_Vector(ins->colspace, ins->rowspace));
                // Unlike addInsert, a boundary insert stays an insert; a DRW_InsertVxq record also
                // supplies its updateMode from value10200.
                if (const auto* vxq = dynamic_cast<const DRW_InsertVxq*>(ins))
                    d.updateMode = vxq->value10200;
                auto* insert = new DV_Insert(m_currentContainer, d);
                insert->update();
                e = insert;
                break;
            }
            case EMTEXT: e = buildMText(*static_cast<const DRW_MText*>(edge.get())); break;
            default: break;
            }
            if (!e)
                continue;
            // Every boundary entity takes the hatch's attributes, is forced visible and has its
            // bounds computed before it is handed on.
            setEntityAttributes(e, data);
            e->setVisible(true);
            e->computeBounds();
            addToCurrent(e);
        }
    }
}

void DV_FilterDXFRW::addImage(const DRW_Image& data) {
    dxfImportDebug("DV_FilterDXF::addImage");
    // The record's ref, cut to int, becomes the image's handle; linkImage later matches it to fill
    // in the file, which stays empty until then.
    const DV_ImageData d(int(data.ref), v2(data.basePoint), v2(data.secPoint), v2(data.vVector),
                         DV_Vector(data.sizeu, data.sizev), QString(), data.brightness, data.contrast, data.fade);
    auto* e = new DV_Image(m_currentContainer, d);
    e->update();
    setEntityAttributes(e, data);
    addToCurrent(e);
}

void DV_FilterDXFRW::linkImage(const DRW_ImageDef& data) {
    dxfImportDebug("DV_FilterDXFRW::linkImage");
    if (!m_graphic)
        return;
    const int handle = int(data.handle);
    const QString stored = utf8(data.fileName);
    const QString folder = QFileInfo(m_fileName).absolutePath();
    QString file = stored;
    // Three places are tried in order: the stored path as is, that path below the drawing's
    // folder, and the stored file name alone in the drawing's folder after backslashes become
    // slashes, so img\a.png is looked for as a.png there.
    const QString candidates[] = {stored, folder + "/" + stored,
                                  folder + "/" + QFileInfo(QString(stored).replace('\\', '/')).fileName()};
    // A path from a file never reaches a device or another machine: only the file of that
    // name beside the drawing is looked for.
    const bool remote = vxqPathResolver::isNetworkPath(stored) || vxqPathResolver::isDevicePath(stored);
    bool found = false;
    for (const QString& c : candidates) {
        // The address comparison picks out the third candidate; for a network or device path the
        // first two are reported missing without being checked.
        if (remote && &c != &candidates[2]) {
            DV_DEBUG::instance()->printDebug("File %s doesn't exist.", c.toLocal8Bit().constData());
            continue;
        }
        if (QFileInfo::exists(c)) {
            file = c;
            found = true;
            break;
        }
        DV_DEBUG::instance()->printDebug("File %s doesn't exist.", c.toLocal8Bit().constData());
    }
    // When no candidate exists the stored path is kept, except for a network or device path, which
    // leaves the image with an empty file.
    if (!found)
        file = remote ? QString() : stored;

    // Every image whose handle equals this definition's handle gets the file and is updated; the
    // drawing's own entities are searched first, then those of each block.
    auto linkIn = [&](DV_EntityContainer* container, const char* message) {
        for (DV_Entity* e : *container) {
            if (e->entityType() != DV2::EntityImage)
                continue;
            auto* image = static_cast<DV_Image*>(e);
            if (image->getHandle() != handle)
                continue;
            image->setFile(file);
            image->update();
            DV_DEBUG::instance()->printDebug(message, image->getFile().toLocal8Bit().constData());
        }
    };
    linkIn(m_graphic, "image found: %s");
    for (int i = 0; i < m_graphic->countBlocks(); ++i)
        linkIn(m_graphic->blockAt(i), "image in block found: %s");
    dxfImportDebug("linking image: OK");
}
