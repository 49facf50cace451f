/*
 * Fills the entity records from DXF group codes and turns their object coordinates into world
 * coordinates. Each parseCode switch keeps the groups its record owns and passes the rest to its
 * base class, and every chain ends in DRW_Entity::parseCode. Values spread over several groups are
 * built in steps: a leading group such as 10, 11 or 1010 makes a new point and stores it in a
 * cursor member, and the following y and z groups fill that latest point. extrudeToWorld runs
 * after parsing. It is gated by usesExtrusion, and computeExtrusionAxes must fill extAxisX and
 * extAxisY before extrudePointToWorld reads them.
 */
#include "exchange/drw_entities.h"

#include <cmath>

#include "engine/base/dv_math.h"
#include "exchange/drw_record_util.h"
#include "exchange/dxfreader.h"

using DRW_RecordUtil::degToRad;

namespace {

// Below this both x and y of an extrusion direction count as zero (the arbitrary-axis rule).
constexpr double kArbitraryAxisLimit = 1.0 / 64.0;

// Narrows the held handle to 32 bits, the width of every handle field filled here.
std::uint32_t readHandle(dxfReader* reader) {
    return static_cast<std::uint32_t>(reader->heldHandle());
}

DRW_Coord crossProduct(const DRW_Coord& a, const DRW_Coord& b) {
    return DRW_Coord(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// A vector of length 0, or a NaN length, fails the test and is left as it is, so there is never a
// division by zero.
void unitize(DRW_Coord* v) {
    const double len = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
    if (len > 0.0) {
        v->x /= len;
        v->y /= len;
        v->z /= len;
    }
}

// Example: n = (0.01, 0, -1) counts as near the z axis, because 0.01 < 1/64 ≈ 0.0156; n = (0.02,
// 0, 1) does not.
bool nearZAxis(const DRW_Coord& n) {
    return std::fabs(n.x) < kArbitraryAxisLimit && std::fabs(n.y) < kArbitraryAxisLimit;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Common part

void DRW_Entity::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 5:
        handle = readHandle(reader);
        break;
    case 330:
        ownerHandle = readHandle(reader);
        break;
    case 8:
        layer = reader->heldUtf8String();
        break;
    case 6:
        lineType = reader->heldUtf8String();
        break;
    case 62:
        color = reader->heldInt();
        break;
    case 370:
        lWeight = static_cast<DRW_LineWidth>(DRW::dxfIntToLineWidth(reader->heldInt()));
        break;
    case 48:
        ltypeScale = reader->heldDouble();
        break;
    case 60:
        // Group 60 is the invisibility flag of the published format: 0 visible, 1 invisible.
        visible = reader->heldInt() == 0;
        break;
    case 420:
        color24 = reader->heldInt();
        break;
    case 430:
        colorName = reader->heldString();
        break;
    case 67:
        space = reader->heldInt();
        break;
    case 102:
        parseAppDataGroup(code, reader);
        break;
    // Kept as string variants tagged with their group code, in reading order.
    case 1000:
    case 1001:
    case 1002:
    case 1003:
    case 1004:
    case 1005:
        extData.push_back(std::make_shared<DRW_Variant>(code, reader->heldString()));
        break;
    // A new coordinate starts with only x set and becomes curr. Later y and z groups fill that
    // same object already in extData, so 1010 2, 1020 3, 1030 4 gives one entry (2,3,4). The other
    // extended groups leave curr alone, so a 1020 after a 1040 still fills the last coordinate,
    // and one before any 1010 is dropped.
    case 1010:
    case 1011:
    case 1012:
    case 1013:
        curr = std::make_shared<DRW_Variant>(code, DRW_Coord(reader->heldDouble(), 0.0, 0.0));
        extData.push_back(curr);
        break;
    case 1020:
    case 1021:
    case 1022:
    case 1023:
        if (curr && curr->type() == DRW_Variant::COORD)
            curr->setCoordY(reader->heldDouble());
        break;
    case 1030:
    case 1031:
    case 1032:
    case 1033:
        if (curr && curr->type() == DRW_Variant::COORD)
            curr->setCoordZ(reader->heldDouble());
        break;
    case 1040:
    case 1041:
    case 1042:
        extData.push_back(std::make_shared<DRW_Variant>(code, reader->heldDouble()));
        break;
    case 1070:
    case 1071:
        extData.push_back(std::make_shared<DRW_Variant>(code, reader->heldInt()));
        break;
    case 10082:
        penNumber = reader->heldInt();
        break;
    case 11001:
        entityName = reader->heldUtf8String();
        break;
    default:
        break;
    }
}

bool DRW_Entity::usesExtrusion(const DRW_Coord& n) const {
    // Non-finite components are rejected too. haveExtrusion is set only by group 210, so a record
    // with just 220 and 230 is never converted.
    return haveExtrusion && (n.x != 0.0 || n.y != 0.0 || n.z != 0.0) && std::isfinite(n.x) &&
           std::isfinite(n.y) && std::isfinite(n.z);
}

// Arbitrary-axis rule: near the z axis X = Wy × n = (n.z, 0, −n.x), otherwise X = Wz × n = (−n.y,
// n.x, 0), and then Y = n × X; n itself is used as given. Example: n = (0,0,1) gives X = (1,0,0)
// and Y = (0,1,0), the identity; n = (0,0,−1) gives X = (−1,0,0) and Y = (0,1,0).
void DRW_Entity::computeExtrusionAxes(const DRW_Coord& n) {
    if (nearZAxis(n))
        extAxisX = DRW_Coord(n.z, 0.0, -n.x);
    else
        extAxisX = DRW_Coord(-n.y, n.x, 0.0);
    unitize(&extAxisX);
    extAxisY = crossProduct(n, extAxisX);
    unitize(&extAxisY);
}

void DRW_Entity::extrudePointToWorld(const DRW_Coord& n, DRW_Coord* p) const {
    // o is a copy because p is overwritten one component at a time while all three old values are
    // still needed. Example with n = (0,0,−1): (2,3,5) becomes (−2,3,−5).
    const DRW_Coord o = *p;
    p->x = o.x * extAxisX.x + o.y * extAxisY.x + o.z * n.x;
    p->y = o.x * extAxisX.y + o.y * extAxisY.y + o.z * n.y;
    p->z = o.x * extAxisX.z + o.y * extAxisY.z + o.z * n.z;
}

void DRW_Point::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 10:
        basePoint.x = reader->heldDouble();
        break;
    case 20:
        basePoint.y = reader->heldDouble();
        break;
    case 30:
        basePoint.z = reader->heldDouble();
        break;
    case 39:
        thickness = reader->heldDouble();
        break;
    case 210:
        // Only group 210 switches extrusion on; extPoint starts as (0,0,1).
        haveExtrusion = true;
        extPoint.x = reader->heldDouble();
        break;
    case 220:
        extPoint.y = reader->heldDouble();
        break;
    case 230:
        extPoint.z = reader->heldDouble();
        break;
    default:
        DRW_Entity::parseCode(code, reader);
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Geometric records

void DRW_Line::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 11:
        secPoint.x = reader->heldDouble();
        break;
    case 21:
        secPoint.y = reader->heldDouble();
        break;
    case 31:
        secPoint.z = reader->heldDouble();
        break;
    default:
        DRW_Point::parseCode(code, reader);
        break;
    }
}

void DRW_Circle::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 40:
        radious = reader->heldDouble();
        break;
    case 10910:
        startAngle = reader->heldDouble();
        break;
    case 10911:
        endAngle = reader->heldDouble();
        break;
    case 10912:
        reversed = reader->heldInt();
        break;
    default:
        DRW_Point::parseCode(code, reader);
        break;
    }
}

void DRW_Circle::extrudeToWorld() {
    if (!usesExtrusion(extPoint))
        return;
    // Only the centre moves; the radius and the angle fields stay as read.
    computeExtrusionAxes(extPoint);
    extrudePointToWorld(extPoint, &basePoint);
}

void DRW_Arc::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 50:
        staangle = degToRad(reader->heldDouble());
        break;
    case 51:
        endangle = degToRad(reader->heldDouble());
        break;
    case 73:
        isccw = reader->heldInt();
        break;
    // These groups go to DRW_Circle. Any other group would reach DRW_Point through DRW_Circle's
    // own default, so the default here goes there directly.
    case 40:
    case 10910:
    case 10911:
    case 10912:
        DRW_Circle::parseCode(code, reader);
        break;
    default:
        DRW_Point::parseCode(code, reader);
        break;
    }
}

void DRW_Arc::extrudeToWorld() {
    if (!usesExtrusion(extPoint))
        return;
    // The base call repeats the usesExtrusion check and moves the centre.
    DRW_Circle::extrudeToWorld();
    // Seen from below the arc runs the other way round.
    if (nearZAxis(extPoint) && extPoint.z < 0.0) {
        // The x-mirror maps an angle θ to π − θ, and swapping start and end keeps the
        // counterclockwise run. Example: start 0 and end π/2 become start π/2 and end π.
        const double oldStart = staangle;
        staangle = DV_Math::Pi - endangle;
        endangle = DV_Math::Pi - oldStart;
    }
}

void DRW_Ellipse::parseCode(int code, dxfReader* reader) {
    switch (code) {
    // Group 40 here is the axis ratio, not a radius; the centre and the major-axis end come
    // through DRW_Line as groups 10 and 11.
    case 40:
        ratio = reader->heldDouble();
        break;
    case 41:
        staparam = reader->heldDouble();
        break;
    case 42:
        endparam = reader->heldDouble();
        break;
    default:
        DRW_Line::parseCode(code, reader);
        break;
    }
}

void DRW_Ellipse::extrudeToWorld() {
    if (!usesExtrusion(extPoint))
        return;
    // The major axis is relative to the centre; the centre itself is already in world terms.
    computeExtrusionAxes(extPoint);
    extrudePointToWorld(extPoint, &secPoint);
    // Unlike the arc, any negative z flips the parameters, not only a direction near −z. Example:
    // staparam 0 and endparam π/2 become 3π/2 and 2π.
    if (extPoint.z < 0.0) {
        const double oldStart = staparam;
        staparam = DV_Math::TwoPi - endparam;
        endparam = DV_Math::TwoPi - oldStart;
    }
}

void DRW_Trace::parseCode(int code, dxfReader* reader) {
    switch (code) {
    // Groups 12..33 are the third and fourth corners; the first two are groups 10 and 11, read
    // through DRW_Line.
    case 12:
        thirdPoint.x = reader->heldDouble();
        break;
    case 22:
        thirdPoint.y = reader->heldDouble();
        break;
    case 32:
        thirdPoint.z = reader->heldDouble();
        break;
    case 13:
        fourPoint.x = reader->heldDouble();
        break;
    case 23:
        fourPoint.y = reader->heldDouble();
        break;
    case 33:
        fourPoint.z = reader->heldDouble();
        break;
    default:
        DRW_Line::parseCode(code, reader);
        break;
    }
}

void DRW_Trace::extrudeToWorld() {
    if (!usesExtrusion(extPoint))
        return;
    computeExtrusionAxes(extPoint);
    extrudePointToWorld(extPoint, &basePoint);
    extrudePointToWorld(extPoint, &secPoint);
    extrudePointToWorld(extPoint, &thirdPoint);
    extrudePointToWorld(extPoint, &fourPoint);
}

void DRW_3Dface::parseCode(int code, dxfReader* reader) {
    // Only group 70 is its own; every corner group is read by DRW_Trace.
    if (code == 70)
        invisibleflag = reader->heldInt();
    else
        DRW_Trace::parseCode(code, reader);
}

void DRW_Block::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 2:
        name = reader->heldUtf8String();
        break;
    case 70:
        flags = reader->heldInt();
        break;
    default:
        DRW_Point::parseCode(code, reader);
        break;
    }
}

void DRW_Insert::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 2:
        name = reader->heldUtf8String();
        break;
    case 41:
        xscale = reader->heldDouble();
        break;
    case 42:
        yscale = reader->heldDouble();
        break;
    case 43:
        zscale = reader->heldDouble();
        break;
    case 50:
        // Converted to radians here, unlike DRW_Text::angle, which keeps degrees.
        angle = degToRad(reader->heldDouble());
        break;
    case 70:
        colcount = reader->heldInt();
        break;
    case 71:
        rowcount = reader->heldInt();
        break;
    case 44:
        colspace = reader->heldDouble();
        break;
    case 45:
        rowspace = reader->heldDouble();
        break;
    default:
        DRW_Point::parseCode(code, reader);
        break;
    }
}

std::shared_ptr<DRW_Vertex2D> DRW_LWPolyline::addVertex() {
    // Each call appends a zeroed vertex; the caller keeps the returned pointer to fill in its
    // other fields.
    auto v = std::make_shared<DRW_Vertex2D>();
    vertlist.push_back(v);
    return v;
}

void DRW_LWPolyline::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 10:
        // Every group 10 opens a new vertex and makes it current; 20, 40, 41 and 42 fill the
        // current one and are dropped before the first 10. Example: 10 1, 20 2, 42 0.5, 10 3, 20 4
        // gives (1,2) with bulge 0.5 and then (3,4).
        vertex = addVertex();
        vertex->x = reader->heldDouble();
        break;
    case 20:
        if (vertex)
            vertex->y = reader->heldDouble();
        break;
    case 40:
        if (vertex)
            vertex->stawidth = reader->heldDouble();
        break;
    case 41:
        if (vertex)
            vertex->endwidth = reader->heldDouble();
        break;
    case 42:
        if (vertex)
            vertex->bulge = reader->heldDouble();
        break;
    case 38:
        elevation = reader->heldDouble();
        break;
    case 39:
        thickness = reader->heldDouble();
        break;
    case 43:
        width = reader->heldDouble();
        break;
    case 70:
        flags = reader->heldInt();
        break;
    case 90:
        // The declared count is kept in vertexnum and handed to reserveDeclared; the vertices
        // themselves are made only by group 10.
        vertexnum = reader->heldInt();
        DRW_RecordUtil::reserveDeclared(vertlist, vertexnum);
        break;
    // The record derives from DRW_Entity directly, so it reads the extrusion groups itself rather
    // than through DRW_Point.
    case 210:
        haveExtrusion = true;
        extPoint.x = reader->heldDouble();
        break;
    case 220:
        extPoint.y = reader->heldDouble();
        break;
    case 230:
        extPoint.z = reader->heldDouble();
        break;
    default:
        DRW_Entity::parseCode(code, reader);
        break;
    }
}

void DRW_LWPolyline::extrudeToWorld() {
    if (!usesExtrusion(extPoint))
        return;
    computeExtrusionAxes(extPoint);
    // Each vertex is lifted to (x, y, elevation) and transformed, and only the new x and y are
    // kept. The transformed z is dropped and elevation keeps the value that was read.
    for (const auto& v : vertlist) {
        DRW_Coord p(v->x, v->y, elevation);
        extrudePointToWorld(extPoint, &p);
        v->x = p.x;
        v->y = p.y;
    }
}

void DRW_Vertex::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 40:
        stawidth = reader->heldDouble();
        break;
    case 41:
        endwidth = reader->heldDouble();
        break;
    case 42:
        bulge = reader->heldDouble();
        break;
    case 50:
        tgdir = reader->heldDouble();
        break;
    case 70:
        flags = reader->heldInt();
        break;
    case 71:
        vindex1 = reader->heldInt();
        break;
    case 72:
        vindex2 = reader->heldInt();
        break;
    case 73:
        vindex3 = reader->heldInt();
        break;
    case 74:
        vindex4 = reader->heldInt();
        break;
    case 91:
        identifier = reader->heldInt();
        break;
    default:
        DRW_Point::parseCode(code, reader);
        break;
    }
}

void DRW_Polyline::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 70:
        flags = reader->heldInt();
        break;
    case 40:
        defstawidth = reader->heldDouble();
        break;
    case 41:
        defendwidth = reader->heldDouble();
        break;
    case 71:
        vertexcount = reader->heldInt();
        break;
    case 72:
        facecount = reader->heldInt();
        break;
    case 73:
        smoothM = reader->heldInt();
        break;
    case 74:
        smoothN = reader->heldInt();
        break;
    case 75:
        curvetype = reader->heldInt();
        break;
    default:
        DRW_Point::parseCode(code, reader);
        break;
    }
}

void DRW_Text::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 1:
        text = reader->heldUtf8String();
        break;
    case 7:
        style = reader->heldUtf8String();
        break;
    case 40:
        height = reader->heldDouble();
        break;
    case 41:
        widthscale = reader->heldDouble();
        break;
    case 50:
        // Kept in degrees, unlike the arc and insert angles.
        angle = reader->heldDouble();
        break;
    case 51:
        oblique = reader->heldDouble();
        break;
    case 71:
        textgen = reader->heldInt();
        break;
    case 72:
        alignH = reader->heldInt();
        break;
    case 73:
        alignV = reader->heldInt();
        break;
    default:
        DRW_Line::parseCode(code, reader);
        break;
    }
}

bool DRW_Text::parseTextPiece(int code, dxfReader* reader) {
    // Group 3 pieces collect in rawText_ and are also appended to text undecoded. The first group
    // 1 decodes the whole collection and replaces text: 3 "ab" then 1 "cd" leaves text =
    // decode("abcd"). A 1 or 3 after that is decoded on its own and appended.
    if (code != 3 && code != 1)
        return false;
    if (lastPieceRead_) {
        text += reader->encoding().decode(reader->heldString());
    } else if (code == 3) {
        rawText_ += reader->heldString();
        text += reader->heldString();
    } else {
        rawText_ += reader->heldString();
        text = reader->encoding().decode(rawText_);
        rawText_.clear();
        lastPieceRead_ = true;
    }
    return true;
}

void DRW_MText::parseCode(int code, dxfReader* reader) {
    // Groups 1 and 3 are used up here, so DRW_Text::parseCode never sees them for a multi-line
    // text.
    if (parseTextPiece(code, reader))
        return;
    switch (code) {
    // Only group 11 (the x of the direction) sets the flag and group 50 clears it, so whichever
    // comes last decides. Both values are still stored through DRW_Text.
    case 11:
        hasXAxisVec = true;
        DRW_Text::parseCode(code, reader);
        break;
    case 50:
        hasXAxisVec = false;
        DRW_Text::parseCode(code, reader);
        break;
    case 44:
        interlin = reader->heldDouble();
        break;
    default:
        DRW_Text::parseCode(code, reader);
        break;
    }
}

void DRW_Spline::parseCode(int code, dxfReader* reader) {
    switch (code) {
    // The record derives from DRW_Entity, so 210..230 fill normalVec and never set haveExtrusion.
    case 210:
        normalVec.x = reader->heldDouble();
        break;
    case 220:
        normalVec.y = reader->heldDouble();
        break;
    case 230:
        normalVec.z = reader->heldDouble();
        break;
    case 12:
        tgStart.x = reader->heldDouble();
        break;
    case 22:
        tgStart.y = reader->heldDouble();
        break;
    case 32:
        tgStart.z = reader->heldDouble();
        break;
    case 13:
        tgEnd.x = reader->heldDouble();
        break;
    case 23:
        tgEnd.y = reader->heldDouble();
        break;
    case 33:
        tgEnd.z = reader->heldDouble();
        break;
    case 70:
        flags = reader->heldInt();
        break;
    case 71:
        degree = reader->heldInt();
        break;
    case 72:
        // The declared counts are kept as read; the lists are filled by groups 40, 10 and 11
        // whatever the counts say.
        nknots = reader->heldInt();
        DRW_RecordUtil::reserveDeclared(knotslist, nknots);
        break;
    case 73:
        ncontrol = reader->heldInt();
        DRW_RecordUtil::reserveDeclared(controllist, ncontrol);
        break;
    case 74:
        nfit = reader->heldInt();
        DRW_RecordUtil::reserveDeclared(fitlist, nfit);
        break;
    case 42:
        tolknot = reader->heldDouble();
        break;
    case 43:
        tolcontrol = reader->heldDouble();
        break;
    case 44:
        tolfit = reader->heldDouble();
        break;
    case 40:
        knotslist.push_back(reader->heldDouble());
        break;
    case 10:
        // Control points follow the vertex pattern: 10 starts a point, and 20 and 30 fill the
        // latest one or are dropped before any 10. Fit points do the same with 11, 21 and 31.
        controlpoint = std::make_shared<DRW_Coord>(reader->heldDouble(), 0.0, 0.0);
        controllist.push_back(controlpoint);
        break;
    case 20:
        if (controlpoint)
            controlpoint->y = reader->heldDouble();
        break;
    case 30:
        if (controlpoint)
            controlpoint->z = reader->heldDouble();
        break;
    case 11:
        fitpoint = std::make_shared<DRW_Coord>(reader->heldDouble(), 0.0, 0.0);
        fitlist.push_back(fitpoint);
        break;
    case 21:
        if (fitpoint)
            fitpoint->y = reader->heldDouble();
        break;
    case 31:
        if (fitpoint)
            fitpoint->z = reader->heldDouble();
        break;
    default:
        DRW_Entity::parseCode(code, reader);
        break;
    }
}

void DRW_Image::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 12:
        // Groups 12/22/32 give vVector and 13/23 the size; groups 10 and 11 go through DRW_Line.
        vVector.x = reader->heldDouble();
        break;
    case 22:
        vVector.y = reader->heldDouble();
        break;
    case 32:
        vVector.z = reader->heldDouble();
        break;
    case 13:
        sizeu = reader->heldDouble();
        break;
    case 23:
        sizev = reader->heldDouble();
        break;
    case 340:
        ref = readHandle(reader);
        break;
    case 280:
        clip = reader->heldInt();
        break;
    case 281:
        brightness = reader->heldInt();
        break;
    case 282:
        contrast = reader->heldInt();
        break;
    case 283:
        fade = reader->heldInt();
        break;
    default:
        DRW_Line::parseCode(code, reader);
        break;
    }
}

void DRW_Viewport::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 40:
        pswidth = reader->heldDouble();
        break;
    case 41:
        psheight = reader->heldDouble();
        break;
    case 68:
        vpstatus = reader->heldInt();
        break;
    case 69:
        vpID = reader->heldInt();
        break;
    case 12:
        // Groups 12 and 22 replace the default centre (128.5, 97.5); groups 10, 20 and 30 still
        // reach basePoint through DRW_Point.
        centerPX = reader->heldDouble();
        break;
    case 22:
        centerPY = reader->heldDouble();
        break;
    default:
        DRW_Point::parseCode(code, reader);
        break;
    }
}
