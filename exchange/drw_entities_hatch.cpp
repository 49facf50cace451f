// Hatch, dimension and leader records, and the edge cursors that the loop records share.

#include "exchange/drw_entities.h"
#include "exchange/drw_record_util.h"
#include "exchange/dxfreader.h"

using DRW_RecordUtil::degToRad;

// Drops every edge cursor but keeps the loop cursor, so the next groups can no longer write into
// the previous edge. The edges stay in the loop's objlist, which holds its own shared pointers to
// them.
void DRW_EdgeCursors::clearEdges() {
    line.reset();
    arc.reset();
    circle.reset();
    ellipse.reset();
    spline.reset();
    pline.reset();
    pt.reset();
    plvert.reset();
}

// Builds an empty edge of the given kind, makes it current and appends it to the current loop.
// Kind 1 gives a line, 2 an arc, 3 an ellipse, 4 a spline and 7 a circle. It returns false when
// there is no loop or the kind is unknown. In both cases every edge cursor is left empty, so that
// edge's groups reach no earlier edge.
bool DRW_EdgeCursors::makeEdge(int kind) {
    // Clearing first means an unknown kind cannot leave the previous edge current to absorb the
    // next edge's coordinates.
    clearEdges();
    // A group 72 that arrives before any group 92 has no loop to join, so no edge is built.
    if (!loop)
        return false;
    switch (kind) {
    case 1:
        line = std::make_shared<DRW_Line>();
        // pt points to the same object as line, viewed as a point, so groups 10, 20 and 30 reach
        // its basePoint without knowing the edge kind.
        pt = line;
        loop->objlist.push_back(line);
        return true;
    case 2:
        arc = std::make_shared<DRW_Arc>();
        pt = arc;
        loop->objlist.push_back(arc);
        return true;
    case 3:
        ellipse = std::make_shared<DRW_Ellipse>();
        pt = ellipse;
        loop->objlist.push_back(ellipse);
        return true;
    case 4:
        spline = std::make_shared<DRW_Spline>();
        // A spline gets no pt. Its groups 10 and 20 are control points, which
        // DRW_Hatch::takeSplineEdgeGroup takes before this class sees them.
        loop->objlist.push_back(spline);
        return true;
    case 7:
        circle = std::make_shared<DRW_Circle>();
        pt = circle;
        loop->objlist.push_back(circle);
        return true;
    default:
        return false;
    }
}

// Routes one group value to whichever edge cursor is set. It returns true for every code it knows,
// even when no cursor takes the value, so the value is dropped rather than passed on. It returns
// false for unknown codes and for 30 without a point edge; the caller then hands those to
// DRW_Point::parseCode.
bool DRW_EdgeCursors::takeEdgeGroup(int code, dxfReader* reader) {
    switch (code) {
    case 10:
        if (pt) {
            pt->basePoint.x = reader->heldDouble();
        } else if (pline) {
            // In a polyline loop each group 10 appends a new vertex. The 20 and 42 that follow
            // fill that vertex through plvert, so 10 must come first.
            plvert = pline->addVertex();
            plvert->x = reader->heldDouble();
        }
        // This returns true even when neither cursor exists, so a group 10 outside any edge never
        // reaches the record's own point.
        return true;
    case 20:
        if (pt)
            pt->basePoint.y = reader->heldDouble();
        else if (plvert)
            plvert->y = reader->heldDouble();
        return true;
    case 30:
        // The height of an edge's point; without an edge it is the record's own elevation.
        if (!pt)
            return false;
        pt->basePoint.z = reader->heldDouble();
        return true;
    case 11:
        if (line)
            line->secPoint.x = reader->heldDouble();
        else if (ellipse)
            ellipse->secPoint.x = reader->heldDouble();
        return true;
    case 21:
        if (line)
            line->secPoint.y = reader->heldDouble();
        else if (ellipse)
            ellipse->secPoint.y = reader->heldDouble();
        return true;
    // Only one edge cursor is ever set, because makeEdge clears the others, so the separate arc
    // and circle tests never both fire. For an ellipse, group 40 is the axis ratio.
    case 40:
        if (arc)
            arc->radious = reader->heldDouble();
        if (circle)
            circle->radious = reader->heldDouble();
        else if (ellipse)
            ellipse->ratio = reader->heldDouble();
        return true;
    // A bulge read before any vertex of the polyline has no plvert and is dropped.
    case 42:
        if (plvert)
            plvert->bulge = reader->heldDouble();
        return true;
    // Degrees go through degToRad before they are stored, into the arc's angles or, for an ellipse
    // edge, its parameters.
    case 50:
        if (arc)
            arc->staangle = degToRad(reader->heldDouble());
        else if (ellipse)
            ellipse->staparam = degToRad(reader->heldDouble());
        return true;
    case 51:
        if (arc)
            arc->endangle = degToRad(reader->heldDouble());
        else if (ellipse)
            ellipse->endparam = degToRad(reader->heldDouble());
        return true;
    // Group 73 is the direction flag for an arc or ellipse. In a polyline loop it is stored whole
    // as the polyline's flags. A spline edge never reaches this case, because takeSplineEdgeGroup
    // claims 73 first.
    case 73:
        if (arc)
            arc->isccw = reader->heldInt();
        else if (ellipse)
            ellipse->isccw = reader->heldInt();
        else if (pline)
            pline->flags = reader->heldInt();
        return true;
    // These three groups only fill circle fields, and they are stored as read, without the degree
    // conversion used for groups 50 and 51.
    case 10910:
        if (circle)
            circle->startAngle = reader->heldDouble();
        return true;
    case 10911:
        if (circle)
            circle->endAngle = reader->heldDouble();
        return true;
    case 10912:
        if (circle)
            circle->reversed = reader->heldInt();
        return true;
    default:
        return false;
    }
}

// Reads hatch groups in stream order. Group 91 declares the loops, each 92 opens a loop, 93 sizes
// it, and 72 opens each edge. Edge geometry follows, and 98 ends the edges before the seed points.
// Group codes the hatch does not claim go to the current edge and then to the point base.
void DRW_Hatch::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 2:
        name = reader->heldUtf8String();
        break;
    case 70:
        solid = reader->heldInt();
        break;
    case 71:
        associative = reader->heldInt();
        break;
    case 75:
        hstyle = reader->heldInt();
        break;
    case 76:
        hpattern = reader->heldInt();
        break;
    case 77:
        doubleflag = reader->heldInt();
        break;
    case 78:
        deflines = reader->heldInt();
        break;
    case 52:
        angle = reader->heldDouble();
        break;
    case 41:
        scale = reader->heldDouble();
        break;
    case 91:
        loopsnum = reader->heldInt();
        // This only reserves room. Loops are appended one per group 92, so the declared count
        // never limits how many are read.
        DRW_RecordUtil::reserveDeclared(looplist, loopsnum);
        break;
    case 92:
        // The loop's type flags are passed to its constructor, and the new loop becomes the target
        // of every following edge.
        cursors.loop = std::make_shared<DRW_HatchLoop>(reader->heldInt());
        looplist.push_back(cursors.loop);
        // Bit 2 of the loop type marks a polyline loop.
        if (cursors.loop->type & 2) {
            // A polyline loop: one lightweight polyline takes all its vertices.
            ispol = true;
            // Earlier edges must stop receiving groups; from here on, groups 10, 20, 42 and 73
            // build the polyline's vertices.
            cursors.clearEdges();
            cursors.pline = std::make_shared<DRW_LWPolyline>();
            cursors.loop->objlist.push_back(cursors.pline);
        } else {
            ispol = false;
        }
        break;
    case 93:
        // The pline test comes first, so group 93 sizes the vertex list whenever a polyline cursor
        // is set, and the edge list otherwise.
        if (cursors.pline) {
            cursors.pline->vertexnum = reader->heldInt();
            DRW_RecordUtil::reserveDeclared(cursors.pline->vertlist, cursors.pline->vertexnum);
        } else if (cursors.loop) {
            cursors.loop->numedges = reader->heldInt();
            DRW_RecordUtil::reserveDeclared(cursors.loop->objlist, cursors.loop->numedges);
        }
        break;
    case 72:
        // In a polyline loop group 72 is the has-bulge flag.
        if (!ispol)
            cursors.makeEdge(reader->heldInt());
        break;
    case 98:
        // Seed points follow; they are not kept.
        cursors.clearEdges();
        break;
    default:
        // A spline edge gets the first claim because its codes 10, 20, 40, 42 and 73 overlap with
        // those of other edges. Codes it rejects fall to takeEdgeGroup, and codes neither takes go
        // to the point base.
        if (cursors.spline && takeSplineEdgeGroup(code, reader))
            break;
        if (!cursors.takeEdgeGroup(code, reader))
            DRW_Point::parseCode(code, reader);
        break;
    }
}

// Fills the current spline edge and returns false for codes it does not know. The caller must
// check cursors.spline first, because the reference dereferences it unconditionally.
bool DRW_Hatch::takeSplineEdgeGroup(int code, dxfReader* reader) {
    DRW_Spline& sp = *cursors.spline;
    switch (code) {
    case 94:
        sp.degree = reader->heldInt();
        return true;
    case 73:
        if (reader->heldInt() != 0)
            sp.flags |= 4; // rational
        return true;
    case 74:
        if (reader->heldInt() != 0)
            sp.flags |= 2; // periodic
        return true;
    case 95:
        // The declared count is kept and used only to reserve. Knots accumulate one per group 40
        // whatever the count says.
        sp.nknots = reader->heldInt();
        DRW_RecordUtil::reserveDeclared(sp.knotslist, sp.nknots);
        return true;
    case 96:
        sp.ncontrol = reader->heldInt();
        DRW_RecordUtil::reserveDeclared(sp.controllist, sp.ncontrol);
        return true;
    case 40:
        sp.knotslist.push_back(reader->heldDouble());
        return true;
    case 42:
        sp.weightlist.push_back(reader->heldDouble());
        return true;
    case 10:
        // Each 10 starts a new control point with y and z at zero, and the following 20 fills y
        // through controlpoint. A 20 before any 10 is dropped.
        sp.controlpoint = std::make_shared<DRW_Coord>(reader->heldDouble(), 0.0, 0.0);
        sp.controllist.push_back(sp.controlpoint);
        return true;
    case 20:
        if (sp.controlpoint)
            sp.controlpoint->y = reader->heldDouble();
        return true;
    case 11:
        sp.fitpoint = std::make_shared<DRW_Coord>(reader->heldDouble(), 0.0, 0.0);
        sp.fitlist.push_back(sp.fitpoint);
        // nfit counts the fit points actually read, unlike nknots and ncontrol, which hold the
        // declared counts.
        ++sp.nfit;
        return true;
    case 21:
        if (sp.fitpoint)
            sp.fitpoint->y = reader->heldDouble();
        return true;
    case 12:
        // The tangents take only x and y; their z is never set here.
        sp.tgStart.x = reader->heldDouble();
        return true;
    case 22:
        sp.tgStart.y = reader->heldDouble();
        return true;
    case 13:
        sp.tgEnd.x = reader->heldDouble();
        return true;
    case 23:
        sp.tgEnd.y = reader->heldDouble();
        return true;
    default:
        return false;
    }
}

// Maps each dimension group to a field. Points follow one pattern: 10+n, 20+n and 30+n set x, y
// and z of one point, for n from 0 to 6. Angles are stored as read, without conversion, and
// unlisted codes go to the entity base.
void DRW_Dimension::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 70:
        type = reader->heldInt();
        break;
    case 2:
        // The name is read with heldString, not heldUtf8String as the style and text are.
        name = reader->heldString();
        break;
    case 3:
        style = reader->heldUtf8String();
        break;
    case 1:
        text = reader->heldUtf8String();
        break;
    case 10:
        defPoint.x = reader->heldDouble();
        break;
    case 20:
        defPoint.y = reader->heldDouble();
        break;
    case 30:
        defPoint.z = reader->heldDouble();
        break;
    case 11:
        textPoint.x = reader->heldDouble();
        break;
    case 21:
        textPoint.y = reader->heldDouble();
        break;
    case 31:
        textPoint.z = reader->heldDouble();
        break;
    case 12:
        clonePoint.x = reader->heldDouble();
        break;
    case 22:
        clonePoint.y = reader->heldDouble();
        break;
    case 32:
        clonePoint.z = reader->heldDouble();
        break;
    case 13:
        def1.x = reader->heldDouble();
        break;
    case 23:
        def1.y = reader->heldDouble();
        break;
    case 33:
        def1.z = reader->heldDouble();
        break;
    case 14:
        def2.x = reader->heldDouble();
        break;
    case 24:
        def2.y = reader->heldDouble();
        break;
    case 34:
        def2.z = reader->heldDouble();
        break;
    case 15:
        circlePoint.x = reader->heldDouble();
        break;
    case 25:
        circlePoint.y = reader->heldDouble();
        break;
    case 35:
        circlePoint.z = reader->heldDouble();
        break;
    case 16:
        arcPoint.x = reader->heldDouble();
        break;
    case 26:
        arcPoint.y = reader->heldDouble();
        break;
    case 36:
        arcPoint.z = reader->heldDouble();
        break;
    case 40:
        length = reader->heldDouble();
        break;
    case 41:
        linefactor = reader->heldDouble();
        break;
    case 50:
        angle = reader->heldDouble();
        break;
    case 51:
        hdir = reader->heldDouble();
        break;
    case 52:
        oblique = reader->heldDouble();
        break;
    case 53:
        rot = reader->heldDouble();
        break;
    case 71:
        align = reader->heldInt();
        break;
    case 72:
        linesty = reader->heldInt();
        break;
    default:
        DRW_Entity::parseCode(code, reader);
        break;
    }
}

// Maps leader groups to fields. The 210 to 233 groups set x, y and z of four vectors. Unlisted
// codes go to the entity base.
void DRW_Leader::parseCode(int code, dxfReader* reader) {
    switch (code) {
    case 3:
        style = reader->heldUtf8String();
        break;
    case 71:
        arrow = reader->heldInt();
        break;
    case 72:
        leadertype = reader->heldInt();
        break;
    case 73:
        flag = reader->heldInt();
        break;
    case 74:
        hookline = reader->heldInt();
        break;
    case 75:
        hookflag = reader->heldInt();
        break;
    case 40:
        textheight = reader->heldDouble();
        break;
    case 41:
        textwidth = reader->heldDouble();
        break;
    case 76:
        vertnum = reader->heldInt();
        // This only reserves room; vertices are appended one per group 10 regardless of the count.
        DRW_RecordUtil::reserveDeclared(vertexlist, vertnum);
        break;
    case 77:
        coloruse = reader->heldInt();
        break;
    case 340:
        // The handle is cast to 32 bits, so any higher bits are lost.
        annotHandle = static_cast<std::uint32_t>(reader->heldHandle());
        break;
    case 210:
        extrusionPoint.x = reader->heldDouble();
        break;
    case 220:
        extrusionPoint.y = reader->heldDouble();
        break;
    case 230:
        extrusionPoint.z = reader->heldDouble();
        break;
    case 211:
        horizdir.x = reader->heldDouble();
        break;
    case 221:
        horizdir.y = reader->heldDouble();
        break;
    case 231:
        horizdir.z = reader->heldDouble();
        break;
    case 212:
        offsetblock.x = reader->heldDouble();
        break;
    case 222:
        offsetblock.y = reader->heldDouble();
        break;
    case 232:
        offsetblock.z = reader->heldDouble();
        break;
    case 213:
        offsettext.x = reader->heldDouble();
        break;
    case 223:
        offsettext.y = reader->heldDouble();
        break;
    case 233:
        offsettext.z = reader->heldDouble();
        break;
    case 10:
        // Each 10 appends a vertex with y and z at zero, and 20 and 30 fill the latest one. A 20
        // or 30 before any 10 is dropped.
        vertexpoint = std::make_shared<DRW_Coord>(reader->heldDouble(), 0.0, 0.0);
        vertexlist.push_back(vertexpoint);
        break;
    case 20:
        if (vertexpoint)
            vertexpoint->y = reader->heldDouble();
        break;
    case 30:
        if (vertexpoint)
            vertexpoint->z = reader->heldDouble();
        break;
    default:
        DRW_Entity::parseCode(code, reader);
        break;
    }
}
