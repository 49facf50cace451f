/*
 * Turns a drawing action type id into a newly allocated tool object through one switch over the
 * ids. Several ids share a class and differ only in constructor arguments. The id itself is then
 * stored on the tool through setActionType, so a tool built from a shared class still reports the
 * id it was asked for. An id that is not listed yields null, and nothing is allocated.
 */
#include "interaction/actions/dv_drawingactions.h"

#include <cmath>

#include "engine/base/dv_math.h"
#include "interaction/actions/dv_actiondrawcircles.h"
#include "interaction/actions/dv_actiondrawlines.h"
#include "interaction/actions/dv_actiondrawother.h"

// Each case only allocates; the step common to all tools, recording the type, happens once after
// the switch. The object comes from new and is handed to the caller as a raw pointer, and nothing
// here keeps a reference to it.
DV_ActionInterface* DV_DrawingActions::create(int id, DV_EntityContainer& c, DV_GraphicView& v) {
    DV_ActionInterface* a = nullptr;
    switch (id) {
    case DV2::ActionDrawArc: a = new DV_ActionDrawArc(c, v); break;
    case DV2::ActionDrawArc3P: a = new DV_ActionDrawArc3P(c, v); break;
    // Three ids, for arcs, circles and lines, build the same parallel tool; only the type set
    // after the switch tells them apart.
    case DV2::ActionDrawArcParallel:
    case DV2::ActionDrawCircleParallel:
    case DV2::ActionDrawLineParallel: a = new DV_ActionDrawLineParallel(c, v); break;
    case DV2::ActionDrawArcTangential: a = new DV_ActionDrawArcTangential(c, v); break;
    case DV2::ActionDrawCircle: a = new DV_ActionDrawCircle(c, v); break;
    case DV2::ActionDrawCircle2P: a = new DV_ActionDrawCircle2P(c, v); break;
    case DV2::ActionDrawCircle2PR: a = new NQ_ActionDrawCircle2PR(c, v); break;
    case DV2::ActionDrawCircle3P: a = new DV_ActionDrawCircle3P(c, v); break;
    case DV2::ActionDrawCircleCR: a = new DV_ActionDrawCircleCR(c, v); break;
    case DV2::ActionDrawCircleInscribe: a = new DV_ActionDrawCircleInscribe(c, v); break;
    case DV2::ActionDrawCircleTan2_1P: a = new DV_ActionDrawCircleTan2_1P(c, v); break;
    case DV2::ActionDrawCircleTan1_2P: a = new DV_ActionDrawCircleTan1_2P(c, v); break;
    case DV2::ActionDrawCircleTan2: a = new DV_ActionDrawCircleTan2(c, v); break;
    case DV2::ActionDrawCircleTan3: a = new DV_ActionDrawCircleTan3(c, v); break;
    case DV2::ActionDrawMultiArc: a = new DV_ActionDrawMultiArc(c, v); break;
    case DV2::ActionDrawEllipseArcAxis: a = new DV_ActionDrawEllipseAxis(c, v, true); break;
    case DV2::ActionDrawEllipseAxis: a = new DV_ActionDrawEllipseAxis(c, v, false); break;
    case DV2::ActionDrawEllipseFociPoint: a = new DV_ActionDrawEllipseFociPoint(c, v); break;
    case DV2::ActionDrawEllipse4Points: a = new DV_ActionDrawEllipse4Points(c, v); break;
    case DV2::ActionDrawEllipseCenter3Points: a = new DV_ActionDrawEllipseCenter3Points(c, v); break;
    case DV2::ActionDrawEllipseInscribe: a = new DV_ActionDrawEllipseInscribe(c, v); break;
    // Both hatch ids build the same tool with the same arguments, so they behave the same from
    // here on.
    case DV2::ActionDrawHatch: case DV2::ActionDrawHatchDirect: a = new DV_ActionDrawHatch(c, v); break;
    case DV2::ActionDrawImage: a = new DV_ActionDrawImage(c, v); break;
    case DV2::ActionDrawLine: a = new DV_ActionDrawLine(c, v); break;
    case DV2::ActionDrawLineAngle:
        // Angle, horizontal and vertical lines share this class. This case passes 0.0 and false,
        // horizontal passes 0.0 and true, and vertical passes DV_Math::HalfPi and true. Each case
        // also passes its own id to the constructor.
        a = new DV_ActionDrawLineAngle(c, v, 0.0, false, DV2::ActionDrawLineAngle);
        break;
    case DV2::ActionDrawLineBisector: a = new DV_ActionDrawLineBisector(c, v); break;
    case DV2::ActionDrawLineFree: a = new DV_ActionDrawLineFree(c, v); break;
    case DV2::ActionDrawLineHorVert: a = new DV_ActionDrawLineHorVert(c, v); break;
    case DV2::ActionDrawLineHorizontal:
        a = new DV_ActionDrawLineAngle(c, v, 0.0, true, DV2::ActionDrawLineHorizontal);
        break;
    // Orthogonal and relative-angle lines both pass DV_Math::HalfPi and differ only in the last
    // flag.
    case DV2::ActionDrawLineOrthogonal: a = new DV_ActionDrawLineRelAngle(c, v, DV_Math::HalfPi, true); break;
    case DV2::ActionDrawLineOrthTan: a = new DV_ActionDrawLineOrthTan(c, v); break;
    case DV2::ActionDrawLineParallelThrough: a = new DV_ActionDrawLineParallelThrough(c, v); break;
    case DV2::ActionDrawLinePolygon: a = new DV_ActionDrawLinePolygonCenCor(c, v); break;
    case DV2::ActionDrawLinePolygon3: a = new NQ_ActionDrawLinePolygonCenTan(c, v); break;
    case DV2::ActionDrawLinePolygon2: a = new DV_ActionDrawLinePolygonCorCor(c, v); break;
    case DV2::ActionDrawLineRectangle: a = new DV_ActionDrawLineRectangle(c, v); break;
    case DV2::ActionDrawLineRelAngle: a = new DV_ActionDrawLineRelAngle(c, v, DV_Math::HalfPi, false); break;
    case DV2::ActionDrawLineTangent1: a = new DV_ActionDrawLineTangent1(c, v); break;
    case DV2::ActionDrawLineTangent2: a = new DV_ActionDrawLineTangent2(c, v); break;
    case DV2::ActionDrawLineVertical:
        a = new DV_ActionDrawLineAngle(c, v, DV_Math::HalfPi, true, DV2::ActionDrawLineVertical);
        break;
    // The two flags are lineCode and udi: plain text sets neither, line-code text sets lineCode,
    // and UDI text sets both.
    case DV2::ActionDrawMText: a = new DV_ActionDrawMText(c, v, false, false); break;
    case DV2::ActionDrawLineCodeMText: a = new DV_ActionDrawMText(c, v, true, false); break;
    case DV2::ActionDrawUDIMText: a = new DV_ActionDrawMText(c, v, true, true); break;
    case DV2::ActionDrawPoint: a = new DV_ActionDrawPoint(c, v); break;
    case DV2::ActionDrawSpline: a = new DV_ActionDrawSpline(c, v); break;
    case DV2::ActionDrawSplinePoints: a = new NQ_ActionDrawSplinePoints(c, v); break;
    case DV2::ActionDrawPolyline: a = new DV_ActionDrawPolyline(c, v); break;
    case DV2::ActionDrawText: a = new DV_ActionDrawText(c, v); break;
    case DV2::ActionUnion:
    case DV2::ActionIntersection:
    case DV2::ActionDifference:
    // The four boolean ids are passed on as the operation, so one class serves union,
    // intersection, difference and symmetric difference.
    case DV2::ActionSymmetricDifference: a = new DV_ActionOpionsBoolean(c, v, id); break;
    // Returning here skips setActionType, which would otherwise be called through the null
    // pointer.
    default: return nullptr;
    }
    a->setActionType(id);
    return a;
}
