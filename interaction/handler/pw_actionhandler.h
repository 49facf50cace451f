#pragma once
// The one place where a request for a tool becomes a running tool: ribbon buttons, menu
// entries, typed command words, key codes and selection steps name the tool by its action
// type id; the handler checks the user level, runs the selection pre-test of the id, builds
// the tool and hands it to the view. It also owns the snap and restriction switches and
// launches the process modules.

#include <QObject>
#include <QString>
#include <QStringList>

#include "interaction/input/dv_snapper.h"

class DV_ActionInterface;
class DV_Document;
class DV_GraphicView;
class DV_Layer;
class NQ_SnapToolBarInterface;

class PW_ActionHandler : public QObject {
    Q_OBJECT
public:
    // Why a request built nothing; carried by actionRefused.
    enum Refusal {
        RefusedUserLevel = 1,   // below the level the request needs
        RefusedNoDocument,      // no document window active
        RefusedUnknownId,       // no row for the id
        RefusedSelection,       // the selection pre-test failed
        RefusedToolMissing,     // the tool's subsystem has not installed a builder
        RefusedNotAvailable,    // module or window not available, or the user declined
    };

    explicit PW_ActionHandler(QObject* parent = nullptr);
    ~PW_ActionHandler() override;

    void setView(DV_GraphicView* view);
    void setDocument(DV_Document* document);
    void setSnapToolBar(NQ_SnapToolBarInterface* toolBar);
    DV_GraphicView* getView() const { return graphicView; }
    DV_Document* getDocument() const { return document; }
    int getOrderType() const { return orderType; }

    // The tool installed in the view, or null when none was built.
    DV_ActionInterface* setCurrentAction(int id);
    bool command(const QString& cmd);
    bool commandLineSnap(int id);
    bool keycode(const QString& code);
    QStringList getAvailableCommands();

    // The user-level gate: below level 1 only the kill-all step and the library insert run.
    static bool userLevelAllows(int userLevel, int id);

signals:
    // Every request that built or ran nothing, with the reason; the window layer may show it.
    // id is the action type id, or the module id for the process-module launcher.
    void actionRefused(int id, int reason);

public slots:
    void slotFileNewTemplate();
    void slotFileOpen();
    void slotFileSaveAs();
    void slotFileExportMakerCam();
    void slotEditKillAllActions();
    void slotEditUndo();
    void slotEditRedo();
    void slotEditCut();
    void slotEditCopy();
    void slotEditPaste();
    void slotOrderBottom();
    void slotOrderLower();
    void slotOrderRaise();
    void slotOrderTop();
    void slotZoomIn();
    void slotZoomOut();
    void slotZoomAuto();
    void slotZoomWindow();
    void slotZoomPan();
    void slotZoomRedraw();
    void slotZoomPrevious();
    void slotSelectSingle();
    void slotSelectSamePennum();
    void slotSelectContour();
    void slotSelectWindow();
    void slotDeselectWindow();
    void slotSelectAll();
    void slotDeselectAll();
    void slotSelectIntersected();
    void slotDeselectIntersected();
    void slotSelectInvert();
    void slotSelectLayer();
    void slotDrawArc();
    void slotDrawArc3P();
    void slotDrawArcParallel();
    void slotDrawArcTangential();
    void slotDrawCircle();
    void slotDrawCircle2P();
    void slotDrawCircle2PR();
    void slotDrawCircle3P();
    void slotDrawCircleCR();
    void slotDrawCircleParallel();
    void slotDrawCircleInscribe();
    void slotDrawCircleTan2_1P();
    void slotDrawCircleTan1_2P();
    void slotDrawCircleTan2();
    void slotDrawCircleTan3();
    void slotDrawMultiArc();
    void slotDrawEllipseArcAxis();
    void slotDrawEllipseAxis();
    void slotDrawEllipseFociPoint();
    void slotDrawEllipse4Points();
    void slotDrawEllipseCenter3Points();
    void slotDrawEllipseInscribe();
    void slotDrawHatch();
    void slotDrawImage();
    void slotDrawLine();
    void slotDrawLineAngle();
    void slotDrawLineBisector();
    void slotDrawLineFree();
    void slotDrawLineHorVert();
    void slotDrawLineHorizontal();
    void slotDrawLineOrthogonal();
    void slotDrawLineOrthTan();
    void slotDrawLineParallel();
    void slotDrawLineParallelThrough();
    void slotDrawLinePolygon();
    void slotDrawLinePolygon3();
    void slotDrawLinePolygon2();
    void slotDrawLineRectangle();
    void slotDrawLineRelAngle();
    void slotDrawLineTangent1();
    void slotDrawLineTangent2();
    void slotDrawLineVertical();
    void slotDrawMText();
    void slotDrawLineCodeMText();
    void slotDrawUDIMText();
    void slotDrawPoint();
    void slotDrawSpline();
    void slotDrawSplinePoints();
    void slotDrawPolyline();
    void slotDrawText();
    void slotDrawScrew();
    void slotDrawScalePlate();
    void slotPolylineAdd();
    void slotPolylineAppend();
    void slotPolylineDel();
    void slotPolylineDelBetween();
    void slotPolylineTrim();
    void slotPolylineEquidistant();
    void slotPolylineSegment();
    void slotDimAligned();
    void slotDimLinear();
    void slotDimLinearVer();
    void slotDimLinearHor();
    void slotDimRadial();
    void slotDimDiametric();
    void slotDimAngular();
    void slotDimLeader();
    void slotModifyAttributes();
    void slotModifyDelete();
    void slotModifyDeleteQuick();
    void slotModifyDeleteFree();
    void slotModifyMove();
    void slotModifyRotate();
    void slotModifyScale();
    void slotModifyMirror();
    void slotModifyMoveRotate();
    void slotModifyRevertDirection();
    void slotModifyRotate2();
    void slotModifyEntity();
    void slotModifyTrim();
    void slotModifyTrim2();
    void slotModifyTrimAmount();
    void slotModifyCut();
    void slotModifyStretch();
    void slotModifyBevel();
    void slotModifyRound();
    void slotModifyOffset();
    void slotSetRelativeZero();
    void slotInfoInside();
    void slotInfoDist();
    void slotInfoDist2();
    void slotInfoAngle();
    void slotInfoTotalLength();
    void slotInfoArea();
    void slotLayersDefreezeAll();
    void slotLayersFreezeAll();
    void slotLayersUnlockAll();
    void slotLayersLockAll();
    void slotLayersAdd();
    void slotLayersRemove();
    void slotLayersEdit();
    void slotLayersToggleView();
    void slotLayersToggleLock();
    void slotLayersTogglePrint();
    void slotLayersToggleConstruction();
    void slotBlocksDefreezeAll();
    void slotBlocksFreezeAll();
    void slotBlocksAdd();
    void slotBlocksRemove();
    void slotBlocksAttributes();
    void slotBlocksEdit();
    void slotBlocksInsert();
    void slotBlocksToggleView();
    void slotBlocksCreate();
    void slotBlocksExplode();
    void slotModifyExplodeText();
    void slotOptionsDrawing();
    void slotToolRegenerateDimensions();
    void slotOrderLeft();
    void slotOrderRight();
    void slotOrderZeroPoint();
    void slotOrderCenter();
    void slotOrderHorizontalCenter();
    void slotOrderVerticalCenter();
    void slotOrderIsometricHorizontal();
    void slotOrderIsometricVertical();
    void slotOrderIsometricWidth();
    void slotOrderIsometricHeight();
    void slotModifyRotateLeft90();
    void slotModifyRotateRight90();
    void slotModifyMirrorHorizontal();
    void slotModifyMirrorVertical();
    void slotCombinationCreate();
    void slotCombinationRemove();
    void slotModifyShear();
    void slotRemoveDup();
    void slotScrewAlien();
    void slotAutoConn();
    void slotDrawClock();
    void slotDrawIOControlInput();
    void slotDrawIOControlOutput();
    void slotDrawIOControlAxis();
    void slotDrawIOControlAxisXY();
    void slotEntityStitch();
    void slotDrawInversecode();
    void slotUnion();
    void slotIntersection();
    void slotDifference();
    void slotSymmetricDifference();
    void slotLockRelativeZero(bool on);

    void slotSnapFree();
    void slotSnapGrid();
    void slotSnapEndpoint();
    void slotSnapOnEntity();
    void slotSnapCenter();
    void slotSnapMiddle();
    void slotSnapDist();
    void slotSnapIntersection();
    void slotSnapIntersectionManual();
    void slotRestrictNothing();
    void slotRestrictOrthogonal();
    void slotRestrictHorizontal();
    void slotRestrictVertical();
    void disableSnaps();
    void disableRestrictions();
    void slotSetSnaps(const DV_SnapMode& mode);

    void toggleVisibility(DV_Layer* layer);
    void toggleLock(DV_Layer* layer);
    void togglePrint(DV_Layer* layer);
    void toggleConstruction(DV_Layer* layer);

    // Process-module launcher: the module id is the data of the sending QAction.
    void ShowAppDlg();
    void ShowCardConfigDlg();

private:
    bool gate(int id, const char* where);
    void refuse(int id, Refusal reason);
    DV_SnapMode startMode() const;
    void applySnapMode(const DV_SnapMode& mode);
    void toggleSnap(bool DV_SnapMode::*flag);
    void setRestriction(int restriction);
    bool runSnapId(int id);
    DV_ActionInterface* killAll();
    void toggleLayer(int id, DV_Layer* layer);

    int orderType = 27;
    NQ_SnapToolBarInterface* snapToolBar = nullptr;
    DV_GraphicView* graphicView = nullptr;
    DV_Document* document = nullptr;
    bool revertingLockButton = false;
};
