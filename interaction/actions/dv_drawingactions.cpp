#include "interaction/actions/dv_drawingactions.h"

#include <cmath>

#include "interaction/actions/dv_actiondrawcircles.h"
#include "interaction/actions/dv_actiondrawlines.h"
#include "interaction/actions/dv_actiondrawother.h"

DV_ActionInterface* DV_DrawingActions::create(int id, DV_EntityContainer& c, DV_GraphicView& v) {
    DV_ActionInterface* a = nullptr;
    switch (id) {
    case 62: a = new DV_ActionDrawArc(c, v); break;
    case 63: a = new DV_ActionDrawArc3P(c, v); break;
    case 64: case 71: case 95: a = new DV_ActionDrawLineParallel(c, v); break;
    case 65: a = new DV_ActionDrawArcTangential(c, v); break;
    case 66: a = new DV_ActionDrawCircle(c, v); break;
    case 67: a = new DV_ActionDrawCircle2P(c, v); break;
    case 68: a = new NQ_ActionDrawCircle2PR(c, v); break;
    case 69: a = new DV_ActionDrawCircle3P(c, v); break;
    case 70: a = new DV_ActionDrawCircleCR(c, v); break;
    case 72: a = new DV_ActionDrawCircleInscribe(c, v); break;
    case 73: a = new DV_ActionDrawCircleTan2_1P(c, v); break;
    case 74: a = new DV_ActionDrawCircleTan1_2P(c, v); break;
    case 75: a = new DV_ActionDrawCircleTan2(c, v); break;
    case 76: a = new DV_ActionDrawCircleTan3(c, v); break;
    case 77: a = new DV_ActionDrawMultiArc(c, v); break;
    case 78: a = new DV_ActionDrawEllipseAxis(c, v, true); break;
    case 79: a = new DV_ActionDrawEllipseAxis(c, v, false); break;
    case 80: a = new DV_ActionDrawEllipseFociPoint(c, v); break;
    case 81: a = new DV_ActionDrawEllipse4Points(c, v); break;
    case 82: a = new DV_ActionDrawEllipseCenter3Points(c, v); break;
    case 83: a = new DV_ActionDrawEllipseInscribe(c, v); break;
    case 84: case 85: a = new DV_ActionDrawHatch(c, v); break;
    case 86: a = new DV_ActionDrawImage(c, v); break;
    case 87: a = new DV_ActionDrawLine(c, v); break;
    case 88: a = new DV_ActionDrawLineAngle(c, v, 0.0, false, 88); break;
    case 89: a = new DV_ActionDrawLineBisector(c, v); break;
    case 90: a = new DV_ActionDrawLineFree(c, v); break;
    case 91: a = new DV_ActionDrawLineHorVert(c, v); break;
    case 92: a = new DV_ActionDrawLineAngle(c, v, 0.0, true, 92); break;
    case 93: a = new DV_ActionDrawLineRelAngle(c, v, M_PI / 2.0, true); break;
    case 94: a = new DV_ActionDrawLineOrthTan(c, v); break;
    case 96: a = new DV_ActionDrawLineParallelThrough(c, v); break;
    case 97: a = new DV_ActionDrawLinePolygonCenCor(c, v); break;
    case 98: a = new NQ_ActionDrawLinePolygonCenTan(c, v); break;
    case 99: a = new DV_ActionDrawLinePolygonCorCor(c, v); break;
    case 100: a = new DV_ActionDrawLineRectangle(c, v); break;
    case 101: a = new DV_ActionDrawLineRelAngle(c, v, M_PI / 2.0, false); break;
    case 102: a = new DV_ActionDrawLineTangent1(c, v); break;
    case 103: a = new DV_ActionDrawLineTangent2(c, v); break;
    case 104: a = new DV_ActionDrawLineAngle(c, v, M_PI / 2.0, true, 104); break;
    case 105: a = new DV_ActionDrawMText(c, v, false, false); break;
    case 106: a = new DV_ActionDrawMText(c, v, true, false); break;
    case 107: a = new DV_ActionDrawMText(c, v, true, true); break;
    case 108: a = new DV_ActionDrawPoint(c, v); break;
    case 109: a = new DV_ActionDrawSpline(c, v); break;
    case 110: a = new NQ_ActionDrawSplinePoints(c, v); break;
    case 111: a = new DV_ActionDrawPolyline(c, v); break;
    case 112: a = new DV_ActionDrawText(c, v); break;
    case 249: case 250: case 251: case 252: a = new DV_ActionOpionsBoolean(c, v, id); break;
    default: return nullptr;
    }
    a->setActionType(id);
    return a;
}
