/*
 * Holds a constant catalogue of rows, one per action id, and a process-wide registry of builder
 * functions that make the tool for an id. NQ_ActionRow::find and rows read the catalogue through
 * indexes built on first call that point into the constant array, so the pointers stay valid for
 * the whole run. NQ_ToolRegistry keeps its builders in one hash. registerDrawingTools gives the
 * drawing ids a generic builder, and missingTools compares the registry with the catalogue to list
 * each ToolBuilt row that still lacks a builder.
 */
#include "interaction/handler/nq_actiontypetable.h"

#include <QCoreApplication>
#include <QHash>

#include "engine/entities/dv_document.h"
#include "interaction/actions/dv_drawingactions.h"

namespace {

using R = NQ_ActionRow;
// Short local names for the row enumerators let each table row fit on one line in column order. A
// non-zero count appears only with TestNothingBelow, TestHintBelow and TestHintChildrenBelow.
// Every row using one of the two hint tests carries a hint text, and no other row does.
constexpr auto TestNone = R::TestNone;
// Every TestSelectWhenEmpty row names a follow-up id, and each follow-up is its own row with a
// false slot column; for example, 131 leads to 132 and 20 leads to 21.
constexpr auto TestSelectWhenEmpty = R::TestSelectWhenEmpty;
// The three TestSelectAlways rows, 25, 26 and 133, are the only ToolNone rows. They name no tool
// class and carry a follow-up id instead: 23 for the two order rows and 134 for the delete row.
constexpr auto TestSelectAlways = R::TestSelectAlways;
// This test is used with counts 1, 2 or 3, and count 3 appears only on rows 224 and 225. No row
// with this test has a hint text.
constexpr auto TestNothingBelow = R::TestNothingBelow;
// Used by rows 84, 149 and 235, each with count 1 and a hint text.
constexpr auto TestHintBelow = R::TestHintBelow;
// Used by row 203 with count 2 and row 233 with count 1, each with its own hint text.
constexpr auto TestHintChildrenBelow = R::TestHintChildrenBelow;
// Used only by row 50, which is also among the rows whose kills-select-tools column is true; the
// others are 51, 52, 53, 56, 57 and 59.
constexpr auto TestExactlyOneEditable = R::TestExactlyOneEditable;
// Used only by row 49.
constexpr auto TestNotWhenSelectSingle = R::TestNotWhenSelectSingle;
// filterTypes turns each filter into a list of entity types. FilterCurves is set only on row 159
// and FilterTexts only on row 210, and both are TestSelectWhenEmpty rows.
constexpr auto FilterNone = R::FilterNone;
constexpr auto FilterCurves = R::FilterCurves;
constexpr auto FilterTexts = R::FilterTexts;
// Only ToolBuilt rows name a tool class, and missingTools checks only them. The stores-order-type
// column is true on rows 24 to 27 and 218 to 227. The sets-action-type column is true on rows 64,
// 71, 78, 79, 95, 152 and 153.
constexpr auto ToolBuilt = R::ToolBuilt;
// Rows 25, 26 and 133.
constexpr auto ToolNone = R::ToolNone;
// Row 15 is the single row of this kind, with an empty class name.
constexpr auto ToolKillAll = R::ToolKillAll;
// This kind covers the snap and restrict rows 161 to 173, each with an empty class name and a
// false slot column.
constexpr auto ToolSnap = R::ToolSnap;

// id, enumerator, slot, pre-test, count, follow-up, filter, stores order type, kills select
// tools, sets action type, kind, tool class, hint. The comment lists the constructor
// arguments after document and view.
const NQ_ActionRow kRows[] = {
    {3, "ActionFileNewTemplate", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionFileNewTemplate", nullptr}, // 
    {4, "ActionFileOpen", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionFileOpen", nullptr}, // 
    {6, "ActionFileSaveAs", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionFileSaveAs", nullptr}, // 
    {12, "ActionFileExportMakerCam", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "NQ_ActionFileExportMakerCam", nullptr}, // 
    {15, "ActionEditKillAllActions", true, TestNone, 0, 0, FilterNone, false, false, false, ToolKillAll, "", nullptr}, // 
    {16, "ActionEditUndo", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionEditUndo", nullptr}, // true, document, view
    {17, "ActionEditRedo", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionEditUndo", nullptr}, // false, document, view
    {18, "ActionEditCut", true, TestNothingBelow, 1, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionEditCopy", nullptr}, // false, document, view
    {19, "ActionEditCutDirect", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionEditCopy", nullptr}, // false, document, view
    {20, "ActionEditCopy", true, TestSelectWhenEmpty, 0, 21, FilterNone, false, false, false, ToolBuilt, "DV_ActionEditCopy", nullptr}, // true, document, view
    {21, "ActionEditCopyDirect", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionEditCopy", nullptr}, // true, document, view
    {22, "ActionEditPaste", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionEditPaste", nullptr}, // 
    {23, "ActionOrderDirect", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionOrder", nullptr}, // document, view, `orderType`
    {24, "ActionOrderBottom", true, TestNothingBelow, 2, 0, FilterNone, true, false, false, ToolBuilt, "DV_ActionOrder", nullptr}, // document, view, 24
    {25, "ActionOrderLower", true, TestSelectAlways, 0, 23, FilterNone, true, false, false, ToolNone, "", nullptr}, // 
    {26, "ActionOrderRaise", true, TestSelectAlways, 0, 23, FilterNone, true, false, false, ToolNone, "", nullptr}, // 
    {27, "ActionOrderTop", true, TestNothingBelow, 2, 0, FilterNone, true, false, false, ToolBuilt, "DV_ActionOrder", nullptr}, // document, view, 27
    {41, "ActionZoomIn", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionZoomIn", nullptr}, // document, view, direction 0 (in), axes 2 (both), no centre point, factor 1.25
    {42, "ActionZoomOut", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionZoomIn", nullptr}, // document, view, direction 1 (out), axes 2, no centre point, factor 1.25
    {43, "ActionZoomAuto", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionZoomAuto", nullptr}, // 
    {44, "ActionZoomWindow", true, TestNothingBelow, 1, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionZoomWindow", nullptr}, // document, view, true
    {45, "ActionZoomPan", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionZoomPan", nullptr}, // 
    {46, "ActionZoomRedraw", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionZoomRedraw", nullptr}, // 
    {47, "ActionZoomPrevious", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionZoomPrevious", nullptr}, // 
    {49, "ActionSelectSingle", true, TestNotWhenSelectSingle, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionSelectSingle", nullptr}, // document, view, the view's current tool, no type filter
    {50, "ActionSelectSamePennum", true, TestExactlyOneEditable, 0, 0, FilterNone, false, true, false, ToolBuilt, "DV_ActionSelectSamePennum", nullptr}, // document, view, the view's current tool, no type filter
    {51, "ActionSelectContour", true, TestNone, 0, 0, FilterNone, false, true, false, ToolBuilt, "DV_ActionSelectContour", nullptr}, // 
    {52, "ActionSelectWindow", true, TestNone, 0, 0, FilterNone, false, true, false, ToolBuilt, "DV_ActionSelectWindow", nullptr}, // document, view, true
    {53, "ActionDeselectWindow", true, TestNone, 0, 0, FilterNone, false, true, false, ToolBuilt, "DV_ActionSelectWindow", nullptr}, // document, view, false
    {54, "ActionSelectAll", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionSelectAll", nullptr}, // document, view, true
    {55, "ActionDeselectAll", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionSelectAll", nullptr}, // document, view, false
    {56, "ActionSelectIntersected", true, TestNone, 0, 0, FilterNone, false, true, false, ToolBuilt, "DV_ActionSelectIntersected", nullptr}, // document, view, true
    {57, "ActionDeselectIntersected", true, TestNone, 0, 0, FilterNone, false, true, false, ToolBuilt, "DV_ActionSelectIntersected", nullptr}, // document, view, false
    {58, "ActionSelectInvert", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionSelectInvert", nullptr}, // 
    {59, "ActionSelectLayer", true, TestNone, 0, 0, FilterNone, false, true, false, ToolBuilt, "DV_ActionSelectLayer", nullptr}, // 
    {62, "ActionDrawArc", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawArc", nullptr}, // 
    {63, "ActionDrawArc3P", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawArc3P", nullptr}, // 
    {64, "ActionDrawArcParallel", true, TestNone, 0, 0, FilterNone, false, false, true, ToolBuilt, "DV_ActionDrawLineParallel", nullptr}, // 
    {65, "ActionDrawArcTangential", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawArcTangential", nullptr}, // 
    {66, "ActionDrawCircle", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawCircle", nullptr}, // 
    {67, "ActionDrawCircle2P", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawCircle2P", nullptr}, // 
    {68, "ActionDrawCircle2PR", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "NQ_ActionDrawCircle2PR", nullptr}, // 
    {69, "ActionDrawCircle3P", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawCircle3P", nullptr}, // 
    {70, "ActionDrawCircleCR", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawCircleCR", nullptr}, // 
    {71, "ActionDrawCircleParallel", true, TestNone, 0, 0, FilterNone, false, false, true, ToolBuilt, "DV_ActionDrawLineParallel", nullptr}, // 
    {72, "ActionDrawCircleInscribe", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawCircleInscribe", nullptr}, // 
    {73, "ActionDrawCircleTan2_1P", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawCircleTan2_1P", nullptr}, // 
    {74, "ActionDrawCircleTan1_2P", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawCircleTan1_2P", nullptr}, // 
    {75, "ActionDrawCircleTan2", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawCircleTan2", nullptr}, // 
    {76, "ActionDrawCircleTan3", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawCircleTan3", nullptr}, // 
    {77, "ActionDrawMultiArc", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawMultiArc", nullptr}, // 
    {78, "ActionDrawEllipseArcAxis", true, TestNone, 0, 0, FilterNone, false, false, true, ToolBuilt, "DV_ActionDrawEllipseAxis", nullptr}, // document, view, true), then setActionType(78
    {79, "ActionDrawEllipseAxis", true, TestNone, 0, 0, FilterNone, false, false, true, ToolBuilt, "DV_ActionDrawEllipseAxis", nullptr}, // document, view, false), then setActionType(79
    {80, "ActionDrawEllipseFociPoint", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawEllipseFociPoint", nullptr}, // 
    {81, "ActionDrawEllipse4Points", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawEllipse4Points", nullptr}, // 
    {82, "ActionDrawEllipseCenter3Points", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawEllipseCenter3Points", nullptr}, // 
    {83, "ActionDrawEllipseInscribe", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawEllipseInscribe", nullptr}, // 
    {84, "ActionDrawHatch", true, TestHintBelow, 1, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawHatch", QT_TRANSLATE_NOOP("PW_ActionHandler", "no entity selected,cancel hatch")}, // 
    {85, "ActionDrawHatchDirect", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawHatch", nullptr}, // 
    {86, "ActionDrawImage", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawImage", nullptr}, // 
    {87, "ActionDrawLine", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawLine", nullptr}, // 
    {88, "ActionDrawLineAngle", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawLineAngle", nullptr}, // document, view, angle 0.0, fixed angle false, type 88
    {89, "ActionDrawLineBisector", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawLineBisector", nullptr}, // 
    {90, "ActionDrawLineFree", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawLineFree", nullptr}, // 
    {91, "ActionDrawLineHorVert", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawLineHorVert", nullptr}, // 
    {92, "ActionDrawLineHorizontal", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawLineAngle", nullptr}, // document, view, angle 0.0, fixed angle true, type 92
    {93, "ActionDrawLineOrthogonal", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawLineRelAngle", nullptr}, // document, view, angle π/2, fixed angle true
    {94, "ActionDrawLineOrthTan", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawLineOrthTan", nullptr}, // 
    {95, "ActionDrawLineParallel", true, TestNone, 0, 0, FilterNone, false, false, true, ToolBuilt, "DV_ActionDrawLineParallel", nullptr}, // 
    {96, "ActionDrawLineParallelThrough", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawLineParallelThrough", nullptr}, // 
    {97, "ActionDrawLinePolygon", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawLinePolygonCenCor", nullptr}, // 
    {98, "ActionDrawLinePolygon3", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "NQ_ActionDrawLinePolygonCenTan", nullptr}, // 
    {99, "ActionDrawLinePolygon2", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawLinePolygonCorCor", nullptr}, // 
    {100, "ActionDrawLineRectangle", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawLineRectangle", nullptr}, // 
    {101, "ActionDrawLineRelAngle", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawLineRelAngle", nullptr}, // document, view, angle π/2, fixed angle false
    {102, "ActionDrawLineTangent1", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawLineTangent1", nullptr}, // 
    {103, "ActionDrawLineTangent2", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawLineTangent2", nullptr}, // 
    {104, "ActionDrawLineVertical", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawLineAngle", nullptr}, // document, view, angle π/2, fixed angle true, type 104
    {105, "ActionDrawMText", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawMText", nullptr}, // document, view, false, false
    {106, "ActionDrawLineCodeMText", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawMText", nullptr}, // document, view, true, false
    {107, "ActionDrawUDIMText", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawMText", nullptr}, // document, view, true, true
    {108, "ActionDrawPoint", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawPoint", nullptr}, // 
    {109, "ActionDrawSpline", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawSpline", nullptr}, // 
    {110, "ActionDrawSplinePoints", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "NQ_ActionDrawSplinePoints", nullptr}, // 
    {111, "ActionDrawPolyline", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawPolyline", nullptr}, // 
    {112, "ActionDrawText", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawText", nullptr}, // 
    {113, "ActionDrawScrew", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionScrewAdd", nullptr}, // 
    {114, "ActionDrawScalePlate", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionScalePlateAdd", nullptr}, // 
    {116, "ActionPolylineAdd", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionPolylineAdd", nullptr}, // 
    {117, "ActionPolylineAppend", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionPolylineAppend", nullptr}, // 
    {118, "ActionPolylineDel", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionPolylineDel", nullptr}, // 
    {119, "ActionPolylineDelBetween", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionPolylineDelBetween", nullptr}, // 
    {120, "ActionPolylineTrim", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionPolylineTrim", nullptr}, // 
    {121, "ActionPolylineEquidistant", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionPolylineEquidistant", nullptr}, // 
    {122, "ActionPolylineSegment", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionPolylineSegment", nullptr}, // 
    {123, "ActionDimAligned", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDimAligned", nullptr}, // 
    {124, "ActionDimLinear", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDimLinear", nullptr}, // document, view, angle 0.0, fixed angle false, type 124
    {125, "ActionDimLinearVer", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDimLinear", nullptr}, // document, view, angle π/2, fixed angle true, type 125
    {126, "ActionDimLinearHor", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDimLinear", nullptr}, // document, view, angle 0.0, fixed angle true, type 126
    {127, "ActionDimRadial", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDimRadial", nullptr}, // 
    {128, "ActionDimDiametric", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDimDiametric", nullptr}, // 
    {129, "ActionDimAngular", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDimAngular", nullptr}, // 
    {130, "ActionDimLeader", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDimLeader", nullptr}, // 
    {131, "ActionModifyAttributes", true, TestSelectWhenEmpty, 0, 132, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyAttributes", nullptr}, // 
    {132, "ActionModifyAttributesDirect", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyAttributes", nullptr}, // 
    {133, "ActionModifyDelete", true, TestSelectAlways, 0, 134, FilterNone, false, false, false, ToolNone, "", nullptr}, // 
    {134, "ActionModifyDeleteQuick", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyDelete", nullptr}, // 
    {136, "ActionModifyDeleteFree", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyDeleteFree", nullptr}, // 
    {137, "ActionModifyMove", true, TestSelectWhenEmpty, 0, 138, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyMove", nullptr}, // 
    {138, "ActionModifyMoveDirect", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyMove", nullptr}, // 
    {139, "ActionModifyRotate", true, TestSelectWhenEmpty, 0, 140, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyRotate", nullptr}, // document, view, 0
    {140, "ActionModifyRotateDirect", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyRotate", nullptr}, // document, view, 0
    {141, "ActionModifyScale", true, TestSelectWhenEmpty, 0, 142, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyScale", nullptr}, // 
    {142, "ActionModifyScaleDirect", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyScale", nullptr}, // 
    {143, "ActionModifyMirror", true, TestSelectWhenEmpty, 0, 144, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyMirror", nullptr}, // document, view, 0
    {144, "ActionModifyMirrorDirect", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyMirror", nullptr}, // document, view, 0
    {145, "ActionModifyMoveRotate", true, TestSelectWhenEmpty, 0, 146, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyMoveRotate", nullptr}, // 
    {146, "ActionModifyMoveRotateDirect", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyMoveRotate", nullptr}, // 
    {147, "ActionModifyRevertDirection", true, TestSelectWhenEmpty, 0, 148, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyRevertDirection", nullptr}, // 
    {148, "ActionModifyRevertDirectionDirect", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyRevertDirection", nullptr}, // 
    {149, "ActionModifyRotate2", true, TestHintBelow, 1, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyRotate2", QT_TRANSLATE_NOOP("PW_ActionHandler", "no entity selected,cancel array")}, // 
    {150, "ActionModifyRotate2Direct", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyRotate2", nullptr}, // 
    {151, "ActionModifyEntity", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyEntity", nullptr}, // 
    {152, "ActionModifyTrim", true, TestNone, 0, 0, FilterNone, false, false, true, ToolBuilt, "DV_ActionModifyTrim", nullptr}, // document, view, false), then setActionType(152
    {153, "ActionModifyTrim2", true, TestNone, 0, 0, FilterNone, false, false, true, ToolBuilt, "DV_ActionModifyTrim", nullptr}, // document, view, true), then setActionType(153
    {154, "ActionModifyTrimAmount", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyTrimAmount", nullptr}, // 
    {155, "ActionModifyCut", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyCut", nullptr}, // 
    {156, "ActionModifyStretch", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyStretch", nullptr}, // 
    {157, "ActionModifyBevel", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyBevel", nullptr}, // 
    {158, "ActionModifyRound", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyRound", nullptr}, // 
    {159, "ActionModifyOffset", true, TestSelectWhenEmpty, 0, 160, FilterCurves, false, false, false, ToolBuilt, "DV_ActionModifyOffset", nullptr}, // 
    {160, "ActionModifyOffsetDirect", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyOffset", nullptr}, // 
    {161, "ActionSnapFree", false, TestNone, 0, 0, FilterNone, false, false, false, ToolSnap, "", nullptr}, // 
    {162, "ActionSnapGrid", false, TestNone, 0, 0, FilterNone, false, false, false, ToolSnap, "", nullptr}, // 
    {163, "ActionSnapEndpoint", false, TestNone, 0, 0, FilterNone, false, false, false, ToolSnap, "", nullptr}, // 
    {164, "ActionSnapOnEntity", false, TestNone, 0, 0, FilterNone, false, false, false, ToolSnap, "", nullptr}, // 
    {165, "ActionSnapCenter", false, TestNone, 0, 0, FilterNone, false, false, false, ToolSnap, "", nullptr}, // 
    {166, "ActionSnapMiddle", false, TestNone, 0, 0, FilterNone, false, false, false, ToolSnap, "", nullptr}, // 
    {167, "ActionSnapDist", false, TestNone, 0, 0, FilterNone, false, false, false, ToolSnap, "", nullptr}, // 
    {168, "ActionSnapIntersection", false, TestNone, 0, 0, FilterNone, false, false, false, ToolSnap, "", nullptr}, // 
    {170, "ActionRestrictNothing", false, TestNone, 0, 0, FilterNone, false, false, false, ToolSnap, "", nullptr}, // 
    {171, "ActionRestrictOrthogonal", false, TestNone, 0, 0, FilterNone, false, false, false, ToolSnap, "", nullptr}, // 
    {172, "ActionRestrictHorizontal", false, TestNone, 0, 0, FilterNone, false, false, false, ToolSnap, "", nullptr}, // 
    {173, "ActionRestrictVertical", false, TestNone, 0, 0, FilterNone, false, false, false, ToolSnap, "", nullptr}, // 
    {174, "ActionSetRelativeZero", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionSetRelativeZero", nullptr}, // 
    {175, "ActionLockRelativeZero", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionLockRelativeZero", nullptr}, // document, view, true
    {176, "ActionUnlockRelativeZero", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionLockRelativeZero", nullptr}, // document, view, false
    {177, "ActionInfoInside", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionInfoInside", nullptr}, // 
    {178, "ActionInfoDist", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionInfoDist", nullptr}, // 
    {179, "ActionInfoDist2", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionInfoDist2", nullptr}, // 
    {180, "ActionInfoAngle", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionInfoAngle", nullptr}, // 
    {181, "ActionInfoTotalLength", true, TestSelectWhenEmpty, 0, 182, FilterNone, false, false, false, ToolBuilt, "DV_ActionInfoTotalLength", nullptr}, // 
    {182, "ActionInfoTotalLengthDirect", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionInfoTotalLength", nullptr}, // 
    {183, "ActionInfoArea", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionInfoArea", nullptr}, // 
    {184, "ActionLayersDefreezeAll", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionLayersFreezeAll", nullptr}, // false, document, view
    {185, "ActionLayersFreezeAll", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionLayersFreezeAll", nullptr}, // true, document, view
    {186, "ActionLayersUnlockAll", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionLayersLockAll", nullptr}, // false, document, view
    {187, "ActionLayersLockAll", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionLayersLockAll", nullptr}, // true, document, view
    {188, "ActionLayersAdd", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionLayersAdd", nullptr}, // 
    {189, "ActionLayersRemove", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionLayersRemove", nullptr}, // 
    {190, "ActionLayersEdit", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionLayersEdit", nullptr}, // 
    {191, "ActionLayersToggleView", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionLayersToggleView", nullptr}, // document, view, active layer
    {192, "ActionLayersToggleLock", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionLayersToggleLock", nullptr}, // document, view, active layer
    {193, "ActionLayersTogglePrint", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionLayersTogglePrint", nullptr}, // document, view, active layer
    {194, "ActionLayersToggleConstruction", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "NQ_ActionLayersToggleConstruction", nullptr}, // document, view, active layer
    {195, "ActionBlocksDefreezeAll", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionBlocksFreezeAll", nullptr}, // false, document, view
    {196, "ActionBlocksFreezeAll", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionBlocksFreezeAll", nullptr}, // true, document, view
    {197, "ActionBlocksAdd", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionBlocksAdd", nullptr}, // 
    {198, "ActionBlocksRemove", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionBlocksRemove", nullptr}, // 
    {199, "ActionBlocksAttributes", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionBlocksAttributes", nullptr}, // 
    {200, "ActionBlocksEdit", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionBlocksEdit", nullptr}, // 
    {201, "ActionBlocksInsert", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionBlocksInsert", nullptr}, // 
    {202, "ActionBlocksToggleView", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionBlocksToggleView", nullptr}, // 
    {203, "ActionBlocksCreate", true, TestHintChildrenBelow, 2, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionBlocksCreate", QT_TRANSLATE_NOOP("PW_ActionHandler", "at least 2 entities need to be selected")}, // 
    {205, "ActionBlocksExplode", true, TestSelectWhenEmpty, 0, 206, FilterNone, false, false, false, ToolBuilt, "DV_ActionBlocksExplode", nullptr}, // 
    {206, "ActionBlocksExplodeDirect", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionBlocksExplode", nullptr}, // 
    {210, "ActionModifyExplodeText", true, TestSelectWhenEmpty, 0, 211, FilterTexts, false, false, false, ToolBuilt, "DV_ActionModifyExplodeText", nullptr}, // 
    {211, "ActionModifyExplodeTextDirect", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyExplodeText", nullptr}, // 
    {212, "ActionLibraryInsert", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionLibraryInsert", nullptr}, // 
    {214, "ActionOptionsDrawing", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionOptionsDrawing", nullptr}, // 
    {215, "ActionToolRegenerateDimensions", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionToolRegenerateDimensions", nullptr}, // 
    {218, "ActionOrderLeft", true, TestNothingBelow, 2, 0, FilterNone, true, false, false, ToolBuilt, "DV_ActionOrder", nullptr}, // document, view, 218
    {219, "ActionOrderRight", true, TestNothingBelow, 2, 0, FilterNone, true, false, false, ToolBuilt, "DV_ActionOrder", nullptr}, // document, view, 219
    {220, "ActionOrderZeroPoint", true, TestNothingBelow, 1, 0, FilterNone, true, false, false, ToolBuilt, "DV_ActionOrder", nullptr}, // document, view, 220
    {221, "ActionOrderCenter", true, TestNothingBelow, 2, 0, FilterNone, true, false, false, ToolBuilt, "DV_ActionOrder", nullptr}, // document, view, 221
    {222, "ActionOrderHorizontalCenter", true, TestNothingBelow, 2, 0, FilterNone, true, false, false, ToolBuilt, "DV_ActionOrder", nullptr}, // document, view, 222
    {223, "ActionOrderVerticalCenter", true, TestNothingBelow, 2, 0, FilterNone, true, false, false, ToolBuilt, "DV_ActionOrder", nullptr}, // document, view, 223
    {224, "ActionOrderIsometricHorizontal", true, TestNothingBelow, 3, 0, FilterNone, true, false, false, ToolBuilt, "DV_ActionOrder", nullptr}, // document, view, 224
    {225, "ActionOrderIsometricVertical", true, TestNothingBelow, 3, 0, FilterNone, true, false, false, ToolBuilt, "DV_ActionOrder", nullptr}, // document, view, 225
    {226, "ActionOrderIsometricWidth", true, TestNothingBelow, 2, 0, FilterNone, true, false, false, ToolBuilt, "DV_ActionOrder", nullptr}, // document, view, 226
    {227, "ActionOrderIsometricHeight", true, TestNothingBelow, 2, 0, FilterNone, true, false, false, ToolBuilt, "DV_ActionOrder", nullptr}, // document, view, 227
    {228, "ActionModifyRotateLeft90", true, TestNothingBelow, 1, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyRotate", nullptr}, // document, view, 228
    {229, "ActionModifyRotateRight90", true, TestNothingBelow, 1, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyRotate", nullptr}, // document, view, 229
    {230, "ActionModifyMirrorHorizontal", true, TestNothingBelow, 1, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyMirror", nullptr}, // document, view, 230
    {231, "ActionModifyMirrorVertical", true, TestNothingBelow, 1, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyMirror", nullptr}, // document, view, 231
    {233, "ActionCombinationCreate", true, TestHintChildrenBelow, 1, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionCombineAdd", QT_TRANSLATE_NOOP("PW_ActionHandler", "at least 1 entities need to be selected")}, // 
    {234, "ActionCombinationRemove", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionCombineExplode", nullptr}, // 
    {235, "ActionModifyShear", true, TestHintBelow, 1, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyShear", QT_TRANSLATE_NOOP("PW_ActionHandler", "no entity selected,cancel shear")}, // 
    {236, "ActionRemoveDup", true, TestSelectWhenEmpty, 0, 237, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyRemdup", nullptr}, // 
    {237, "ActionRemoveDupDirect", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyRemdup", nullptr}, // 
    {238, "ActionScrewAlien", true, TestSelectWhenEmpty, 0, 239, FilterNone, false, false, false, ToolBuilt, "DV_ActionScrewAlien", nullptr}, // 
    {239, "ActionScrewAlienDirect", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionScrewAlien", nullptr}, // 
    {240, "ActionAutoConn", true, TestSelectWhenEmpty, 0, 241, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyAutoConn", nullptr}, // 
    {241, "ActionAutoConnDirect", false, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionModifyAutoConn", nullptr}, // 
    {242, "ActionDrawClock", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawClock", nullptr}, // 
    {243, "ActionDrawIOControlInput", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawIOControl", nullptr}, // document, view, 0
    {244, "ActionDrawIOControlOutput", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawIOControl", nullptr}, // document, view, 1
    {245, "ActionDrawIOControlAxis", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawIOControl", nullptr}, // document, view, 2
    {246, "ActionDrawIOControlAxisXY", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawIOControl", nullptr}, // document, view, 3
    {247, "ActionEntityStitch", true, TestNothingBelow, 1, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionStitch", nullptr}, // 
    {248, "ActionDrawInversecode", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionDrawInversecode", nullptr}, // 
    {249, "ActionUnion", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionOpionsBoolean", nullptr}, // document, view, 249
    {250, "ActionIntersection", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionOpionsBoolean", nullptr}, // document, view, 250
    {251, "ActionDifference", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionOpionsBoolean", nullptr}, // document, view, 251
    {252, "ActionSymmetricDifference", true, TestNone, 0, 0, FilterNone, false, false, false, ToolBuilt, "DV_ActionOpionsBoolean", nullptr}, // document, view, 252
};

// The registry is a function-local static, so the hash is built on the first call to any registry
// function and lives until program exit. This holds even when the first call comes from another
// file's static initialisation.
QHash<int, NQ_ToolBuilder>& builders() {
    static QHash<int, NQ_ToolBuilder> map;
    return map;
}

}  // namespace

// FilterNone, or any value not listed, gives an empty list. Example: row 159 has FilterCurves and
// so yields arc, circle, line and polyline.
QList<DV2::EntityType> NQ_ActionRow::filterTypes() const {
    switch (filter) {
    case FilterCurves:
        return {DV2::EntityArc, DV2::EntityCircle, DV2::EntityLine, DV2::EntityPolyline};
    case FilterTexts:
        return {DV2::EntityText, DV2::EntityMText};
    default:
        return {};
    }
}

// Ids with no row, such as 1 or 169, give nullptr. A returned pointer refers into the constant
// table and is never freed.
const NQ_ActionRow* NQ_ActionRow::find(int id) {
    // The index is built once, on the first call. If two rows shared an id, QHash::insert would
    // keep the later one, while rows() would still list both.
    static const QHash<int, const NQ_ActionRow*> index = [] {
        QHash<int, const NQ_ActionRow*> h;
        for (const NQ_ActionRow& r : kRows) h.insert(r.id, &r);
        return h;
    }();
    return index.value(id, nullptr);
}

// Returns every row in table order, which is ascending id order; missingTools reports in this
// order.
const QList<const NQ_ActionRow*>& NQ_ActionRow::rows() {
    static const QList<const NQ_ActionRow*> all = [] {
        QList<const NQ_ActionRow*> l;
        for (const NQ_ActionRow& r : kRows) l << &r;
        return l;
    }();
    return all;
}

// Sets or replaces the builder for id. A builder that tests false removes the entry instead, so no
// id is stored with an empty builder and hasTool stays meaningful.
void NQ_ToolRegistry::registerTool(int id, NQ_ToolBuilder builder) {
    if (builder)
        builders().insert(id, std::move(builder));
    else
        builders().remove(id);
}

// Removing an id that has no builder does nothing.
void NQ_ToolRegistry::unregisterTool(int id) { builders().remove(id); }

bool NQ_ToolRegistry::hasTool(int id) { return builders().contains(id); }

// An id without a builder gives a default-constructed builder, so it should be tested, or hasTool
// called, before invoking it.
NQ_ToolBuilder NQ_ToolRegistry::builder(int id) { return builders().value(id); }

// Reports ToolBuilt row ids without a builder in table order, since the other kinds build no tool.
// DV2::ActionSelect is checked on its own, apart from the table, and goes to the front when
// missing. Example: with an empty registry the list is DV2::ActionSelect, then 3, 4, 6, 12, 16 and
// so on.
QList<int> NQ_ToolRegistry::missingTools() {
    QList<int> ids;
    for (const NQ_ActionRow* r : NQ_ActionRow::rows())
        if (r->kind == NQ_ActionRow::ToolBuilt && !hasTool(r->id)) ids << r->id;
    if (!hasTool(DV2::ActionSelect)) ids.prepend(DV2::ActionSelect);
    return ids;
}

// Gives a generic builder to the drawing ids and a few others.
void NQ_ToolRegistry::registerDrawingTools() {
    auto add = [](int id) {
        // An id that already has a builder is skipped, so a tool registered earlier keeps its
        // builder and a repeated call changes nothing.
        if (hasTool(id)) return;
        // The lambda captures nothing and builds from ctx.id, so the id in the context, not the
        // registered one, picks the tool.
        registerTool(id, [](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
            // Without a document or a view, no tool is created and the caller gets nullptr.
            if (!ctx.document || !ctx.view) return nullptr;
            return DV_DrawingActions::create(ctx.id, *ctx.document, *ctx.view);
        });
    };
    // Walks every integer from DV2::ActionDrawArc through DV2::ActionDrawText inclusive, whether
    // or not the table has a row for it.
    for (int id = DV2::ActionDrawArc; id <= DV2::ActionDrawText; ++id) add(id);
    // Same for the range from DV2::ActionUnion through DV2::ActionSymmetricDifference inclusive.
    for (int id = DV2::ActionUnion; id <= DV2::ActionSymmetricDifference; ++id) add(id);
    // Also drawing tools by their family; a build that comes back empty is refused visibly.
    add(DV2::ActionScrewAlien);
    add(DV2::ActionScrewAlienDirect);
    add(DV2::ActionDrawInversecode);
}
