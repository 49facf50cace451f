#pragma once
// The laser manager: the process-wide owner of what turns a prepared marking job into
// galvanometer points and laser commands. It holds the pens and options of the current run, the
// field correction (reloaded from the machine ini at every run) and the laser source
// configuration, the red-light preview state, and small services of the marking threads and
// the control-card manager: the safety door, the galvanometer read-back, the device-free test,
// the four digital outputs, the laser's rest state after a run or a connection, and the
// red-light pointer.
//
// Every hardware access decides between the laser board (any VXCoreLib model flag) and the
// motion controller's marking list (station 0) at the time of the call.

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QList>
#include <QString>
#include <QThread>

#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/dv_laserparams.h"
#include "engine/base/dv_vector.h"
#include "marking/control/dw_laserconfig.h"
#include "marking/control/dw_markrun.h"
#include "marking/lasercore/dw_fieldcorrection.h"
#include "marking/lasercore/dw_laserdevice.h"

class DV_EntityContainer;

// One point of the laser manager's point lists.
struct MarkPoint {
    enum Type : quint8 {
        Middle = 0,
        Start = 1,
        End = 2,
        Dot = 3,
        Jump = 5,
        Delay = 6, // x holds the delay in ms
        Input = 7,
        Output = 8,
        Axis = 9,
        AxisXY = 10
    };
    quint8 type = Middle;
    qint8 pennum = 0;
    quint16 power = 0;       // a power word already converted; 0: the pen's
    qint16 angleValue = 180; // corner angle (degrees) where a start joins the previous end
    double x = 0.0;
    double y = 0.0;

    bool drawable() const { return type < Delay; }
    bool startsLaser() const { return type == Start || type == Dot; }
    bool isControl() const { return type >= Input && type <= AxisXY; }
};

// The step an IO-control point stands for.
struct ControlPoint {
    quint8 port = 0;
    quint8 modeIndex = 0;
    qint16 level = -1; // input level or output time (ms); the batch highlighted by an axis step
    QString text;
    double position1 = 0.0;
    double position2 = 0.0;
    qint8 axis = 4;
    quint8 motionType = 0;
    quint8 moveMode = 0;
};

// One VX_SDK::closeBuffer off the calling thread.
class Laser440RunThread : public QThread {
public:
    Laser440RunThread() = default;
    ~Laser440RunThread() override;
    bool flag = false;

protected:
    void run() override;
};

// The red-light preview's move: offsets (mm) added while the running dialog nudges (mode 1).
struct DW_RedlightMove {
    double scaleX = 1.0;
    double scaleY = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    int enablePosition = 1;
    int positionMode = 1;
};

class DW_LaserManager : public QObject, public DW_LaserDeviceInterface {
    Q_OBJECT
public:
    static DW_LaserManager& Instance();
    ~DW_LaserManager() override;

    // ---- pens and options of the run
    void setPens(const DV_PenParamsList& pens);
    DV_PenParamsList pens() const;
    DV_LaserParams getPen(int index) const;
    void setMarkOptions(const MarkRunOptions& options);
    MarkRunOptions markOptions() const;
    // Test (correction) flag and keep-showing flag of a new run; the keep flag loads the
    // red-light state. Sets runIncomplete.
    void setTestAndKeepFlags(bool test, bool keep);
    bool testFlag() const { return m_testFlag; }
    bool keepFlag() const { return m_keepFlag; }

    // ---- settings
    void loadCorrectionParams();
    void reloadLaserConfig();
    void reloadLaserSettings();
    static LaserConfig loadLaserConfig();
    LaserConfig laserConfig() const;
    // The correction as loaded last (the marking threads take a copy for their run).
    DW_FieldCorrection correction() const;
    const CorrectionParams& jzParam() const { return m_correction.params(); }
    // Board units of a point in mm, with the preview move while the running dialog nudges.
    void correctPoint(DV_Vector& point, bool redLight) const;

    // ---- red light
    DW_RedlightMove redlightMove() const;
    // The running dialog's nudge: adds to the preview offset and flags the change.
    void addRedlightMove(double dx, double dy);
    void resetRedlightMove();
    std::atomic<bool> redlightChanged{false};
    void initRedlightParam();
    void rememberRedlightState();
    bool redlightParamsChanged() const;
    double redlightSinglepointDelay() const { return m_redlightPointDelay; }
    // The pointer by itself: 1 on, 2 off, other modes as "redlight"/"enableposition" says.
    void switchRedlight(int mode);
    void setRedlightPointer(int mode) override { switchRedlight(mode); }

    // ---- services
    static int powerWord(double percent);
    bool isDeviceFree() const;
    bool inputIO_safedoor() override;
    // The galvanometer's position in mm (the final correction stage undone).
    static DV_Vector galvoPosition(const CorrectionParams& params);
    void readGalvoPosition();

    // ---- outputs (ports and modes of group "portSetting")
    void outputCounterSignal(int level) override;
    void outputIO_markfinish(int level);
    void outputIO_markstat(int level);
    void outputRedlightSignal(int level);

    // ---- the laser at rest
    void onCloseLaserPower();
    // After a connection; on the board returns once the list has run (bounded).
    void initLaserOutputs();
    static constexpr int initWaitMs = 3000;

    void stopKeepShow() override;

    // ---- run timing and state
    void startMarkTimer();   // when not running
    qint64 markElapsedMs();  // 0 when not running
    void invalidateMarkTimer();
    bool markTimerValid();
    std::atomic<qint64> markCostMs{0};
    std::atomic<int> emptyMs{0};
    std::atomic<bool> runIncomplete{true};
    std::atomic<bool> busy{true};
    // Set by every start, cleared when a run ends normally (the end of a run reads it to tell
    // a finished run from one the user stopped).
    std::atomic<bool> runActive{false};

    // ---- the point lists of the run-loop thread
    std::vector<MarkPoint>& getmarkpoints() { return m_markpoints; }
    std::vector<MarkPoint>& leadinpoints() { return m_leadin; }
    std::vector<MarkPoint>& returnpoints() { return m_return; }
    std::unordered_map<int, quint16>& markpointdelays() { return m_markDelays; }
    std::unordered_map<int, quint16>& leadinpointdelays() { return m_leadinDelays; }
    std::unordered_map<int, quint16>& returnpointdelays() { return m_returnDelays; }
    std::unordered_map<int, ControlPoint>& controlPoints() { return m_controlPoints; }
    QList<int> controlPointIndexs;
    bool isSingleClosedEntity = false;
    void clearMarkPoints();
    void clearLeadInPoints();
    void clearReturnPoints();
    // Where the point-list builder is: the last position, the run's first point and the start of
    // the previous marked run (for corner angles).
    DV_Vector lastPoint{false};
    DV_Vector firstPoint{false};
    bool firstPointSet = false;
    DV_Vector previousRunStart{false};
    bool previousRunStartKnown = false;
    qint64 jumpTimeEstimateMs = 0;

    // The continuous red light's copy of markpoints (filled by initRedlightParam).
    std::vector<MarkPoint> keepredlightpoints() const;
    // Where the galvanometer was when readGalvoPosition last asked (mm).
    DV_Vector currentPoint{false};

    // ---- red-light previews of the point lists (the pointer traces the job, the laser stays off)
    // One preview from startPointIndex; with keep the preview repeats. On the board always true.
    bool redlightPoints(int startPointIndex, bool keep);
    bool redlightPointsVX(int startPointIndex, bool keep);
    // Controller: one stretch up to the next control point; with keep, passes follow until stopped.
    bool redlightPointsWithControl(int startPointIndex, bool keep);
    // One call of the continuous preview (the run-loop thread calls it again and again).
    bool redlightKeepShow(bool first);
    bool redlightKeepShowVX(bool first);

    // Marks markpoints [start, end) on the device; true when the stretch was handed over (also
    // when it ended at a control point), false when the list was empty or the run was stopped.
    bool markPoints(int startPointIndex, int endPointIndex, bool haveControlPoint, bool testMode);
    bool markPointsVX(int startPointIndex, int endPointIndex, bool haveControlPoint, bool testMode);
    // The field transform of a point (red-light scale and offset when asked; the preview move
    // while the running dialog nudges), as two board words. It uses the correction taken by the
    // last refreshTransform of the calling run (one copy per call, not per point).
    void refreshTransform();
    void toGalvo(double x, double y, bool redLight, quint16& outX, quint16& outY) const;
    static void toGalvoWords(double x, double y, const DW_FieldCorrection& correction, bool redLight,
                             quint16& outX, quint16& outY);
    // One timed move (dwell in us).
    void emitPoint(double dwellUs, quint16 x, quint16 y);
    void parkGalvo();
    // One parameter of a pen of the run by key; param_name and unknown keys change nothing.
    void setPenParam(int pen, const QString& key, const QString& value);
    qint64 total_laserdelay = 0;

    // Scratch entities of previews (the red-light frame, the rectangle preview).
    DV_EntityContainer* scratchContainer() const { return m_scratch.get(); }
    double bigareaOffsetX = 0.0;
    double bigareaOffsetY = 0.0;
    double bigareaAngle = 0.0;

signals:
    void closeBuffer440Signal(bool flag);
    // 200 ms after a run when the continuous red light is to follow.
    void startKeepRedlightShow();

public slots:
    void slotCloseBuffer440(bool flag);

private:
    DW_LaserManager();

    mutable QMutex m_lock; // pens, options, configuration, correction
    DV_PenParamsList m_pens;
    MarkRunOptions m_options;
    LaserConfig m_config;
    DW_FieldCorrection m_correction;
    DW_RedlightMove m_move;
    DW_RedlightMove m_lastRedlight;
    DW_RedlightMove m_lastMove;
    double m_redlightPointDelay = 0.0;
    bool m_testFlag = false;
    bool m_keepFlag = false;
    QMutex m_timerLock;
    QElapsedTimer m_markTimer;
    std::unique_ptr<DV_EntityContainer> m_scratch;
    Laser440RunThread m_laser440run;

    QMutex m_markLock;
    QMutex m_leadinLock;
    QMutex m_returnLock;
    mutable QMutex m_keepLock;
    std::vector<MarkPoint> m_markpoints;
    std::vector<MarkPoint> m_leadin;
    std::vector<MarkPoint> m_return;
    std::vector<MarkPoint> m_keep;
    std::unordered_map<int, quint16> m_markDelays;
    std::unordered_map<int, quint16> m_leadinDelays;
    std::unordered_map<int, quint16> m_returnDelays;
    std::unordered_map<int, ControlPoint> m_controlPoints;
    bool runWanted() const;
    struct PreviewSetup {
        double pointDelay = 10.0;
        quint32 finishDelay = 0;
        quint32 cornerDelay = 0;
        bool pointerOn = false;
    };
    DW_FieldCorrection m_transform; // the run-loop thread's copy
    PreviewSetup beginPreview(const char* what, bool testSpeed);
    void previewJumpIn(double pointDelay);
};
