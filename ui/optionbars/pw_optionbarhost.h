#pragma once
// The option bar of the running tool, in the option tool bar. Each tool asks for its bar when
// it starts or resumes and to remove it when it is suspended or ends; the host picks the bar
// by the tool's type and keeps each kind of bar at most once. Renewed bars are built anew on
// every request; held bars (line angle, equidistant polyline, print preview, snap and offset
// bars) live until their removal is asked for; the tangential arc bar stays while its tool
// shows it.

#include <QPointer>
#include <QToolBar>

#include <functional>

class DV_ActionInterface;
class PW_ArcOptions;
class PW_ArcTangentialOptions;
class PW_BevelOptions;
class PW_CircleOptions;
class PW_CircleTan2Options;
class PW_DimLinearOptions;
class PW_DimOptions;
class PW_InsertOptions;
class PW_LibraryInsertOptions;
class PW_LineAngleOptions;
class PW_LineBisectorOptions;
class PW_LineOptions;
class PW_LineParallelOptions;
class PW_LineParallelThroughOptions;
class PW_LinePolygon2Options;
class PW_LinePolygonOptions;
class PW_LineRelAngleOptions;
class PW_ModifyOffsetOptions;
class PW_MoveRotateOptions;
class PW_MTextOptions;
class PW_PolylineEquidistantOptions;
class PW_PolylineOptions;
class PW_PrintPreviewOptions;
class PW_RoundOptions;
class PW_SnapDistOptions;
class PW_SnapMiddleOptions;
class PW_SplineOptions;
class PW_TextOptions;
class PW_TrimAmountOptions;

class PW_OptionBarHost {
public:
    PW_OptionBarHost() = default;
    ~PW_OptionBarHost() = default;
    PW_OptionBarHost(const PW_OptionBarHost&) = delete;
    PW_OptionBarHost& operator=(const PW_OptionBarHost&) = delete;

    void setToolBar(QToolBar* toolBar) { optionWidget = toolBar; }
    QToolBar* toolBar() const { return optionWidget; }
    // Run before a bar is shown: places the option tool bar next to the drawing.
    void setPlacement(std::function<void()> place) { placement = std::move(place); }

    // False when the tool's type has no bar here; the option tool bar is then left alone.
    bool requestOptions(DV_ActionInterface* action, bool on, bool update);
    void requestSnapDistOptions(double& dist, bool on);
    void requestSnapMiddleOptions(int& middlePoints, bool on);
    void requestModifyOffsetOptions(double& dist, bool on);
    // What the tangential arc tool computed for the mode it is not in.
    void updateArcTangentialOptions(double value, bool byRadius);
    // The snapper owning these numbers ends: its snap bars stop writing into them.
    void releaseSnapOptions(const double* dist, const int* middlePoints);

    PW_ArcTangentialOptions* arcTangentialOptions() const;
    PW_SnapDistOptions* snapDistOptions() const;
    PW_SnapMiddleOptions* snapMiddleOptions() const;
    PW_ModifyOffsetOptions* modifyOffsetOptions() const;
    PW_PrintPreviewOptions* printPreviewOptions() const;

private:
    template <class Bar>
    void renewed(QPointer<Bar>& slot, DV_ActionInterface* action, bool on, bool update,
                 bool showToolBar = true);
    template <class Bar> bool held(QPointer<Bar>& slot, bool on, bool addEveryTime);
    void place();
    void showToolBar();
    void hideToolBar();
    void add(QWidget* bar);
    void remove(QWidget* bar);

    QPointer<QToolBar> optionWidget;
    std::function<void()> placement;

    QPointer<PW_LineOptions> line;
    QPointer<PW_LineAngleOptions> lineAngle;
    QPointer<PW_LineBisectorOptions> lineBisector;
    QPointer<PW_LineParallelOptions> lineParallel;
    QPointer<PW_LineParallelThroughOptions> lineParallelThrough;
    QPointer<PW_LinePolygonOptions> linePolygon;
    QPointer<PW_LinePolygon2Options> linePolygon2;
    QPointer<PW_LineRelAngleOptions> lineRelAngle;
    QPointer<PW_MTextOptions> mtext;
    QPointer<PW_TextOptions> text;
    QPointer<PW_PolylineOptions> polyline;
    QPointer<PW_PolylineEquidistantOptions> polylineEquidistant;
    QPointer<PW_SplineOptions> spline;
    QPointer<PW_ArcOptions> arc;
    QPointer<PW_ArcTangentialOptions> arcTangential;
    QPointer<PW_CircleOptions> circle;
    QPointer<PW_CircleTan2Options> circleTan2;
    QPointer<PW_BevelOptions> bevel;
    QPointer<PW_DimOptions> dim;
    QPointer<PW_DimLinearOptions> dimLinear;
    QPointer<PW_InsertOptions> insert;
    QPointer<PW_LibraryInsertOptions> libraryInsert;
    QPointer<PW_MoveRotateOptions> moveRotate;
    QPointer<PW_RoundOptions> round;
    QPointer<PW_TrimAmountOptions> trimAmount;
    QPointer<PW_PrintPreviewOptions> printPreview;
    QPointer<PW_SnapDistOptions> snapDist;
    QPointer<PW_SnapMiddleOptions> snapMiddle;
    QPointer<PW_ModifyOffsetOptions> modifyOffset;
};
