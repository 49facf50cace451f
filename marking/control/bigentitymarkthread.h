#pragma once
// The marking run of the main road: the mark command, red-light previews from the marking
// panel and calibration patterns all end in one run of this thread. It walks the entities of
// a snapshot of the drawing taken on the GUI thread, turns them into list entries (jumps,
// stepped marks, dots, point streams, delays, IO steps), corrects every point into board units
// and streams the list to the laser board or the motion controller, sending it to run while it
// is still being filled. It then waits until the device has run the list and reports the end
// through queued signals.
//
// A run is stopped by the control-card manager: interruption is tested before each pass,
// entity and point step and while waiting. Every wait of the run ends on a stop.

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <memory>

#include "engine/base/dv_vector.h"
#include "marking/control/dw_markrun.h"
#include "marking/control/dw_penlaser.h"
#include "marking/lasercore/dw_fieldcorrection.h"

class DV_Entity;
class DV_EntityContainer;
class DV_Hatch;
class DV_Image;
class DV_Combine;
struct ControlPoint;

// One VX_SDK::closeBuffer off the calling thread.
class SDKRunThread : public QThread {
public:
    ~SDKRunThread() override;
    bool flag = false;

protected:
    void run() override;
};

class BigEntityMarkThread : public QThread, public DW_PenLaser {
    Q_OBJECT
public:
    BigEntityMarkThread();
    ~BigEntityMarkThread() override;

    // The run's own copy of the drawing and what it reads of the user interface; set on the
    // GUI thread before start. Without a snapshot the run options' container is marked.
    void prepareRun(std::unique_ptr<DV_EntityContainer> snapshot, const DW_MarkRunView& view);
    // A stop request that also ends the waits of IO steps while the running dialog shows.
    void cancel();
    bool interrupted() const;

    // ---- the run (public so that a run can be driven without starting the thread)
    int handleMarking();
    void resetRunState();
    void openBuffer();
    void execBuffer(bool flag);
    int moveXYZ(quint16 timeUs, DV_Vector point, bool redlight);
    bool restartControllerList();
    void appendDelay(int us);
    void appendFinishDelay();
    void stopList();
    bool isListIdle();

    // ---- entity marking
    void markEntity(DV_Entity* entity, bool redlight, int depth = 0);
    qint64 markLine(const DV_Vector& from, const DV_Vector& to, qint8 pen, bool jump);
    void jumpTo(const DV_Vector& point, qint8 pen);
    void markPointList(const DV_VectorSolutions& points, qint8 pen, double power, bool segments);
    void markRedlightFrame(DV_EntityContainer* container, bool redlight);
    void markCalibrationPattern(bool redlight);

    // ---- IO-control and axis steps
    bool handleInputIO(quint8 port, quint16 level, quint8 mode, const QString& text);
    bool handleOutputIO(quint8 port, quint16 time, quint8 mode, const QString& text);
    bool handleAxisYDKZ(quint8 axis, double position, quint8 motionType, quint8 moveMode, qint16 batchIndex);
    bool handleAxisXYYDKZ(double x, double y, quint8 motionType, quint8 moveMode, qint16 batchIndex);
    // List forms of the axis steps: the moves are appended to the open board list (or made at
    // once on the controller); nothing waits.
    bool handleAxisYDKZ4Buffer(quint8 axis, double position, quint8 motionType, quint8 moveMode,
                               qint16 batchIndex);
    bool handleAxisXYYDKZ4Buffer(double x, double y, quint8 motionType, quint8 moveMode, qint16 batchIndex);
    // One control point of a point list by its type (7 input, 8 output, 9 one axis, 10 X and Y),
    // once the device has run what was sent before it. A step whose wait ended on a stop is
    // not carried out.
    bool handleControlStep(int type, const ControlPoint& step);

    // What the run has appended (for the end of the run and for tests).
    qint64 pointCount() const { return m_pointcnt; }
    bool listStarted() const { return m_listStarted; }

signals:
    void messWorkingDlgShowContent(int kind, QString text);
    void messDocmentsMarkFinish();
    void messHighlightBatch(int batchIndex);
    void notifyDocUpdate();
    void messHideWorkDlg();
    void closeBufferSignal(bool flag);
    void batchMarkFinished();
    // The safety door opened while the laser was marking: the list was stopped.
    void messSafetyDoorOpen();

public slots:
    void slotCloseBuffer(bool flag);

protected:
    void run() override;

private:
    DV_EntityContainer* runContainer() const;
    void closeBeforeStep(const char* what);
    void controllerListCheck();
    void markParts(DV_Combine* combine, int entityPen, double entityPower);
    void markHatch(DV_Hatch* hatch, bool redlight, int depth);
    void markImage(DV_Image* image, qint8 pen);
    bool doorOpen();
    bool waitListIdle(const char* doneText, bool withEvents);
    bool waitAxisStill(void* api, bool withEvents);
    bool stepInterrupted() const;

    std::unique_ptr<DV_EntityContainer> m_snapshot;
    DW_MarkRunView m_view;
    MarkRunOptions m_options;
    DV_PenParamsList m_runPens;
    LaserConfig m_runConfig;
    DW_FieldCorrection m_runCorrection;
    std::atomic<bool> m_cancelled{false};
    QElapsedTimer m_doorTimer;

    DV_Vector m_startPos{false};
    qint64 m_pointcnt = 0;
    DV_Vector m_firstMarkPoint{false};
    DV_Vector m_lastPos{false};
    quint8 m_lastAction = 255;
    double m_lastDirection = 0.0;
    bool m_lastDirectionValid = false;
    bool m_firstFlush = false;
    bool m_periodicFlush = false;
    bool m_listStarted = false;
    qint32 m_sdklistsize = 0;
};
