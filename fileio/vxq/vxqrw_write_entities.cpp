// Entity records of the ENTITIES section (and of blocks): the common groups and the records that
// follow published DXF, with the program's additions.

#include "fileio/vxq/vxqrw.h"

#include "exchange/drw_entities.h"
#include "exchange/dxfwriter.h"

namespace {
// The file stores angles in degrees, so a value in radians is multiplied by this: an arc start of
// 1.5707963 (π/2) goes out as 90.
constexpr double kDeg = 57.29577951308232; // degrees per radian, as the file stores angles
}

// Every record writer calls this right after its group 0 and before its own subclass marker, so
// the common groups always sit between the record name and the record's data.
void vxqRW::writeEntity(DRW_Entity* ent) {
    // The handle is renumbered on each write: the counter is bumped and its value becomes the
    // entity's handle, written in hex (the 26th entity gets "1A"). writeImage draws from the same
    // counter for image definitions, so entities and definitions never share a handle.
    ent->handle = static_cast<std::uint32_t>(++m_entCount);
    putStr(5, toHexStr(m_entCount));
    putStr(100, "AcDbEntity");
    // Group 67 appears only for paper space (space 1); model-space entities leave it out.
    if (ent->space == 1)
        putInt(67, 1);
    putUtf8(8, ent->layer);
    putUtf8(6, ent->lineType);
    putInt(62, ent->color);
    // True colour needs AC1018 or later, and a negative color24 means none is set, so 420 is
    // skipped then.
    if (m_version >= AC1018 && ent->color24 >= 0)
        putInt(420, ent->color24);
    // Lineweight exists from AC1015 on; the stored width is mapped to the file's integer code
    // before writing.
    if (m_version >= AC1015)
        putInt(370, DRW::lineWidthToDxfInt(ent->lWeight));
    writeAppData(ent->appData);
    // The program's own groups follow the standard common groups on every entity, including nested
    // ones written through this method.
    putInt(10082, ent->penNumber);
    putStr(11001, ent->entityName);
}

// Each inner list becomes one bracketed group named by its first string 102 entry: {102 "ACAD",
// 330 "1F"} writes 102 "{ACAD", 330 "1F", 102 "}". A list with no such entry writes nothing.
void vxqRW::writeAppData(const std::vector<std::vector<DRW_Variant>>& lists) {
    for (const std::vector<DRW_Variant>& list : lists) {
        const DRW_Variant* name = nullptr;
        for (const DRW_Variant& v : list) {
            if (v.code() == 102 && v.type() == DRW_Variant::STRING) {
                name = &v;
                break;
            }
        }
        if (!name)
            continue;
        putStr(102, "{" + name->str());
        // All 102 entries are dropped here, not only the name, so any later 102 in the list is
        // lost.
        for (const DRW_Variant& v : list)
            if (v.code() != 102)
                writeVariant(v);
        putStr(102, "}");
    }
}

bool vxqRW::writePoint(DRW_Point* ent) {
    putStr(0, "POINT");
    writeEntity(ent);
    putStr(100, "AcDbPoint");
    putDouble(10, ent->basePoint.x);
    putDouble(20, ent->basePoint.y);
    // A zero z is left out.
    if (ent->basePoint.z != 0.0)
        putDouble(30, ent->basePoint.z);
    return true;
}

bool vxqRW::writeLine(DRW_Line* ent) {
    putStr(0, "LINE");
    writeEntity(ent);
    putStr(100, "AcDbLine");
    putDouble(10, ent->basePoint.x);
    putDouble(20, ent->basePoint.y);
    putDouble(11, ent->secPoint.x);
    putDouble(21, ent->secPoint.y);
    // Both z values go out when either is non-zero, so a reader never gets one end with z and the
    // other without.
    if (ent->basePoint.z != 0.0 || ent->secPoint.z != 0.0) {
        putDouble(30, ent->basePoint.z);
        putDouble(31, ent->secPoint.z);
    }
    return true;
}

bool vxqRW::writeArc(DRW_Arc* ent) {
    putStr(0, "ARC");
    writeEntity(ent);
    putStr(100, "AcDbCircle");
    putDouble(10, ent->basePoint.x);
    putDouble(20, ent->basePoint.y);
    if (ent->basePoint.z != 0.0)
        putDouble(30, ent->basePoint.z);
    putDouble(40, ent->radious);
    putStr(100, "AcDbArc");
    // Stored angles are radians; start 0 and end π are written as 0 and 180.
    putDouble(50, ent->staangle * kDeg);
    putDouble(51, ent->endangle * kDeg);
    // Group 73 on ARC is an addition of the program.
    putInt(73, ent->isccw);
    return true;
}

bool vxqRW::writeCircle(DRW_Circle* ent) {
    putStr(0, "CIRCLE");
    writeEntity(ent);
    putStr(100, "AcDbCircle");
    putDouble(10, ent->basePoint.x);
    putDouble(20, ent->basePoint.y);
    if (ent->basePoint.z != 0.0)
        putDouble(30, ent->basePoint.z);
    putDouble(40, ent->radious);
    // Unlike ARC, these angles are written as stored, with no conversion to degrees.
    putDouble(10910, ent->startAngle);
    putDouble(10911, ent->endAngle);
    putInt(10912, ent->reversed);
    return true;
}

// Shared by the ELLIPSE record and the ellipse edge of loops: the record is normalised first.
void vxqRW::writeEllipseBody(DRW_Ellipse* ent, bool edge) {
    // correctAxis changes the caller's entity, so after this call the entity holds the corrected
    // axis and parameters, not the values it was given.
    ent->correctAxis();
    putDouble(10, ent->basePoint.x);
    putDouble(20, ent->basePoint.y);
    if (!edge)
        putDouble(30, ent->basePoint.z);
    putDouble(11, ent->secPoint.x);
    putDouble(21, ent->secPoint.y);
    if (!edge)
        putDouble(31, ent->secPoint.z);
    putDouble(40, ent->ratio);
    // The loop-edge form has no z groups and writes its parameters as degrees in 50/51 with a
    // direction flag; the record form writes them unconverted in 41/42.
    if (edge) {
        putDouble(50, ent->staparam * kDeg);
        putDouble(51, ent->endparam * kDeg);
        putInt(73, ent->isccw);
    } else {
        putDouble(41, ent->staparam);
        putDouble(42, ent->endparam);
    }
}

bool vxqRW::writeEllipse(DRW_Ellipse* ent) {
    putStr(0, "ELLIPSE");
    writeEntity(ent);
    putStr(100, "AcDbEllipse");
    writeEllipseBody(ent, false);
    return true;
}

bool vxqRW::writeSolid(DRW_Solid* ent) {
    putStr(0, "SOLID");
    writeEntity(ent);
    putStr(100, "AcDbTrace");
    // All four corners are written with z, even when it is zero.
    putDouble(10, ent->basePoint.x);
    putDouble(20, ent->basePoint.y);
    putDouble(30, ent->basePoint.z);
    putDouble(11, ent->secPoint.x);
    putDouble(21, ent->secPoint.y);
    putDouble(31, ent->secPoint.z);
    putDouble(12, ent->thirdPoint.x);
    putDouble(22, ent->thirdPoint.y);
    putDouble(32, ent->thirdPoint.z);
    putDouble(13, ent->fourPoint.x);
    putDouble(23, ent->fourPoint.y);
    putDouble(33, ent->fourPoint.z);
    return true;
}

// Shared by LWPOLYLINE and the polyline child of loops.
void vxqRW::writeLWPolylineBody(DRW_LWPolyline* ent) {
    // The count is taken from the list itself, so group 90 always matches the vertices that
    // follow.
    ent->vertexnum = static_cast<int>(ent->vertlist.size());
    putInt(90, ent->vertexnum);
    putInt(70, ent->flags);
    putDouble(43, ent->width);
    if (ent->elevation != 0.0)
        putDouble(38, ent->elevation);
    if (ent->thickness != 0.0)
        putDouble(39, ent->thickness);
    // Each vertex writes 10/20 and only the non-zero widths and bulge: a plain straight vertex is
    // two groups, an arc vertex with bulge 1 is three.
    for (const std::shared_ptr<DRW_Vertex2D>& v : ent->vertlist) {
        putDouble(10, v->x);
        putDouble(20, v->y);
        if (v->stawidth != 0.0)
            putDouble(40, v->stawidth);
        if (v->endwidth != 0.0)
            putDouble(41, v->endwidth);
        if (v->bulge != 0.0)
            putDouble(42, v->bulge);
    }
}

bool vxqRW::writeLWPolyline(DRW_LWPolyline* ent) {
    putStr(0, "LWPOLYLINE");
    writeEntity(ent);
    putStr(100, "AcDbPolyline");
    writeLWPolylineBody(ent);
    return true;
}

bool vxqRW::writeSpline(DRW_Spline* ent) {
    putStr(0, "SPLINE");
    writeEntity(ent);
    putStr(100, "AcDbSpline");
    putDouble(210, ent->normalVec.x);
    putDouble(220, ent->normalVec.y);
    putDouble(230, ent->normalVec.z);
    putInt(70, ent->flags);
    putInt(71, ent->degree);
    // Counts follow the lists actually written, so that a reader can trust them.
    ent->nknots = static_cast<int>(ent->knotslist.size());
    ent->ncontrol = static_cast<int>(ent->controllist.size());
    putInt(72, ent->nknots);
    putInt(73, ent->ncontrol);
    putInt(74, ent->nfit);
    putDouble(42, ent->tolknot);
    putDouble(43, ent->tolcontrol);
    // Knots go out as repeated 40 groups, then each control point as 10/20/30; four control points
    // with eight knots give eight 40 groups and twelve coordinates.
    for (double k : ent->knotslist)
        putDouble(40, k);
    for (const std::shared_ptr<DRW_Coord>& c : ent->controllist) {
        putDouble(10, c->x);
        putDouble(20, c->y);
        putDouble(30, c->z);
    }
    return true;
}

bool vxqRW::writeText(DRW_Text* ent) {
    putStr(0, "TEXT");
    writeEntity(ent);
    putStr(100, "AcDbText");
    putDouble(10, ent->basePoint.x);
    putDouble(20, ent->basePoint.y);
    putDouble(30, ent->basePoint.z);
    putDouble(40, ent->height);
    putUtf8(1, ent->text);
    // The rotation is written as stored, without the degree conversion used for arcs.
    putDouble(50, ent->angle);
    putDouble(41, ent->widthscale);
    putDouble(51, ent->oblique);
    putUtf8(7, ent->style);
    putInt(71, ent->textgen);
    if (ent->alignH != 0)
        putInt(72, ent->alignH);
    // The alignment point is written only when some alignment is set; left-baseline text (both
    // zero) is placed by point 10 alone.
    if (ent->alignH != 0 || ent->alignV != 0) {
        putDouble(11, ent->secPoint.x);
        putDouble(21, ent->secPoint.y);
        putDouble(31, ent->secPoint.z);
    }
    putDouble(210, ent->extPoint.x);
    putDouble(220, ent->extPoint.y);
    putDouble(230, ent->extPoint.z);
    // TEXT carries its subclass marker twice; the vertical alignment belongs after the second one.
    putStr(100, "AcDbText");
    if (ent->alignV != 0)
        putInt(73, ent->alignV);
    return true;
}

bool vxqRW::writeDimension(DRW_Dimension* ent) {
    putStr(0, "DIMENSION");
    writeEntity(ent);
    putStr(100, "AcDbDimension");
    if (!ent->name.empty())
        putUtf8(2, ent->name);
    putDouble(10, ent->defPoint.x);
    putDouble(20, ent->defPoint.y);
    putDouble(30, ent->defPoint.z);
    putDouble(11, ent->textPoint.x);
    putDouble(21, ent->textPoint.y);
    putDouble(31, ent->textPoint.z);
    // Bit 32 is set on the entity itself before writing: a type of 1 is written, and left, as 33.
    // A type that already has the bit is unchanged.
    if (!(ent->type & 32))
        ent->type += 32;
    putInt(70, ent->type);
    if (!ent->text.empty())
        putUtf8(1, ent->text);
    putInt(71, ent->align);
    // Line spacing style and factor are left out when they hold 1 and 1.0.
    if (ent->linesty != 1)
        putInt(72, ent->linesty);
    if (ent->linefactor != 1.0)
        putDouble(41, ent->linefactor);
    putUtf8(3, ent->style);
    if (ent->rot != 0.0)
        putDouble(53, ent->rot);
    putDouble(210, ent->extPoint.x);
    putDouble(220, ent->extPoint.y);
    putDouble(230, ent->extPoint.z);

    // Writes a point as code, code+10 and code+20, so point(13, c) gives groups 13, 23 and 33.
    auto point = [this](int code, const DRW_Coord& c) {
        putDouble(code, c.x);
        putDouble(code + 10, c.y);
        putDouble(code + 20, c.z);
    };
    switch (ent->eType) {
    case EDIMALIGNED:
    case EDIMLINEAR:
        putStr(100, "AcDbAlignedDimension");
        // The clone point is skipped when it lies at the origin.
        if (ent->clonePoint.x != 0.0 || ent->clonePoint.y != 0.0 || ent->clonePoint.z != 0.0)
            point(12, ent->clonePoint);
        point(13, ent->def1);
        point(14, ent->def2);
        // A linear dimension adds its rotation and oblique, each only when non-zero, and then the
        // rotated-dimension marker.
        if (ent->eType == EDIMLINEAR) {
            if (ent->angle != 0.0)
                putDouble(50, ent->angle);
            if (ent->oblique != 0.0)
                putDouble(52, ent->oblique);
            putStr(100, "AcDbRotatedDimension");
        }
        break;
    case EDIMRADIAL:
        putStr(100, "AcDbRadialDimension");
        point(15, ent->circlePoint);
        putDouble(40, ent->length);
        break;
    case EDIMDIAMETRIC:
        putStr(100, "AcDbDiametricDimension");
        point(15, ent->circlePoint);
        putDouble(40, ent->length);
        break;
    case EDIMANGULAR:
        putStr(100, "AcDb2LineAngularDimension");
        point(13, ent->def1);
        point(14, ent->def2);
        point(15, ent->circlePoint);
        point(16, ent->arcPoint);
        break;
    case EDIMANGULAR3P:
        point(13, ent->def1);
        point(14, ent->def2);
        point(15, ent->circlePoint);
        break;
    case EDIMORDINATE:
        putStr(100, "AcDbOrdinateDimension");
        point(13, ent->def1);
        point(14, ent->def2);
        break;
    // Other kinds end after the groups common to all dimensions.
    default:
        break;
    }
    return true;
}

bool vxqRW::writeLeader(DRW_Leader* ent) {
    putStr(0, "LEADER");
    writeEntity(ent);
    putStr(100, "AcDbLeader");
    putUtf8(3, ent->style);
    putInt(71, ent->arrow);
    putInt(72, ent->leadertype);
    putInt(73, ent->flag);
    putInt(74, ent->hookline);
    putInt(75, ent->hookflag);
    putDouble(40, ent->textheight);
    putDouble(41, ent->textwidth);
    // The count is taken from the list, so 76 matches the vertices written.
    ent->vertnum = static_cast<int>(ent->vertexlist.size());
    putInt(76, ent->vertnum);
    for (const std::shared_ptr<DRW_Coord>& v : ent->vertexlist) {
        putDouble(10, v->x);
        putDouble(20, v->y);
        putDouble(30, v->z);
    }
    return true;
}
