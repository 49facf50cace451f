#pragma once
// The step executor of the process modules: point lists are turned into timed samples on the
// caller's thread (steps, corners, jumps, dwells, all in 10 us ticks), queued as steps of a
// StateMonitor recipe and pushed to the marking list on the monitor's thread. The laser is
// prepared before and put to rest after a production run by the same list operations.

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/dv_laserparams.h"
#include "engine/base/dv_vector.h"
#include "marking/control/dw_laserconfig.h"
#include "marking/control/dw_markrun.h"
#include "marking/control/statemonitor.h"
#include "marking/lasercore/dw_fieldcorrection.h"
#include "marking/lasercore/dw_penboardrecord.h"

// One path of points; z of a point is its power in percent (0: the pen's).
using PointPath = std::vector<DV_Vector>;

namespace SampleKind {
enum : quint8 { Nomal = 0, Start = 1, End = 2, Single = 3, Flect = 4, Jump = 5, Time = 6 };
}

// One dwell of the marking list: the position (mm, mark offset applied), its ticks, and a power
// word to set first (0 keeps the power).
struct MarkSample {
    quint8 kind = SampleKind::Nomal;
    qint8 pen = 0;
    quint16 power = 0;
    quint16 count = 0;
    double x = 0.0;
    double y = 0.0;
};

// "e_ipt_nomal" ... "e_ipt_time"; null for other values.
const char* sampleKindName(int kind);

class DV_Graphic;
class BaseExcuter;

// Runs the executor's queued steps until the cycle check says no or a stop, reopening the
// marking list at the start and closing it at the end; does not wait.
void runCycleLoop(BaseExcuter* executor, bool redLight, std::function<bool()> cycleCheck);
// The stop buttons' road: the executor's recipe, the mark threads and the laser power.
void stopExcuterAndLaser(BaseExcuter* executor);

class BaseExcuter : public QObject {
    Q_OBJECT
public:
    using Step = StateMonitor::Step;

    explicit BaseExcuter(QObject* parent = nullptr);
    ~BaseExcuter() override;

    // ---- settings
    void enableSinglePointDwell() { m_singlePointDwell = true; }
    void reloadSettings();
    // False while the recipe runs; otherwise a fresh recipe from the galvanometer's position.
    bool reset();
    void setBatchTicks(quint32 ticks) { m_batchTicks = std::max<quint32>(ticks, 1); }
    quint32 batchTicks() const { return m_batchTicks; }

    // ---- pens
    void setPens(const DV_PenParamsList& pens);
    void setPen(int index, const DV_LaserParams& pen);
    void setPenParams(int index, const DV_LaserParams& pen);
    void setPenStep(int index, double step);
    // New copies of every pen's parameters; the caller owns them.
    QList<DV_LaserParams*> copyPens() const;
    int penMarkTimes(int index) const;
    double penStep(int index) const;
    int penPower(int index) const;
    int penCount() const { return int(m_pens.size()); }
    const PenBoardRecord& pen(int index) const;

    // ---- sample builders (caller's thread)
    MarkSample makePointSample(int pen, const DV_Vector& point);
    int addSegmentSamples(int pen, const DV_Vector& from, const DV_Vector& to, bool jump);
    bool addJump(int pen, const DV_Vector& target);
    bool addPathSamples(int pen, const std::vector<PointPath>& paths, int stride);
    bool addPointBatch(int pen, const std::vector<PointPath>& paths, int stride, double powerScale);
    bool addPointBatchNoJump(int pen, const std::vector<PointPath>& paths, int stride, double powerScale);
    const std::vector<MarkSample>& pendingSamples() const { return m_samples; }
    DV_Vector currentPosition() const { return m_position; }

    // ---- steps and running
    // Queues the laser close of pen 0 (and MO off); its duration in seconds.
    double addLaserCloseStep(bool moOff);
    void prepareMo(bool on);
    // Runs the recipe; false (the functions dropped) while it already runs.
    bool execSteps(int cycles, bool redLight, bool wait, Step start = nullptr, Step finish = nullptr,
                   Step cycleCheck = nullptr);
    void waitFinished();
    bool isMonitorRunning() const { return m_monitor.isRunning(); }
    void stopMonitor() { m_monitor.stop(); }
    StateMonitor* monitor() { return &m_monitor; }

    // The paths marked as one combined entity by the big-entity mark thread (the marking panel's
    // mode 3 or single), pens scaled by powerScale; false when nothing could be started.
    bool startBigentityMarkThread1(int pen, const std::vector<PointPath>& paths, bool mode3, double powerScale);
    // Waits while the recipe runs beside a big-entity mark; stops the recipe when the mark ends.
    void waitBuffer2();

    // ---- short jobs of the shared executor
    // The small test spiral at the field origin, with the "LightTest" pen as pen 0, marked by the
    // big-entity mark thread.
    void markLightTest();
    // Frames a rectangle (or an ellipse) with the red pointer until stopped; nothing new starts
    // while the executor's recipe runs.
    static void runSinglePointBatch(BaseExcuter* executor, DV_LaserParams pen, bool ellipse, DV_Vector centre,
                                    double width, double height);
    // The outline runSinglePointBatch frames: the rectangle from its top-left corner clockwise
    // back to it (only that corner when a side is not positive), or the ellipse's points.
    static std::vector<PointPath> framingPaths(bool ellipse, const DV_Vector& centre, double width, double height);

    // Monitor thread: the samples to the marking list.
    bool pushSamples(double powerScale, const std::vector<MarkSample>& samples, qint64 startTick,
                     const DV_Vector& velocity, double radius);
    bool pushSample(double powerScale, qint64 startTick, const MarkSample& sample, const DV_Vector& velocity,
                    double radius);

protected:
    // Queues the pending samples as one step pushed with powerScale; false when there are none.
    bool queueSamples(double powerScale);
    bool queueBatch(int pen, const std::vector<PointPath>& paths, int stride, double powerScale, bool jump);
    void appendDwell(quint8 kind, int pen, quint16 power, qint64 ticks, const DV_Vector& at);
    quint16 powerOf(double percent) const;
    int penIndex(int pen) const;

    std::vector<MarkSample> m_samples;
    DV_Vector m_position{false};
    bool m_singlePointDwell = false;
    bool m_redLight = false;
    quint32 m_batchTicks = 0xFFFFFFFFu;
    std::vector<PenBoardRecord> m_pens;
    StateMonitor m_monitor;
    DW_FieldCorrection m_correction;
    LaserConfig m_laserConfig;
    DW_MarkRunView m_view;
    // The drawing a big-entity mark of point lists is started from.
    std::unique_ptr<DV_Graphic> m_scratch;
};

// The one executor the whole program shares for the light test and red-light framing.
class LightExcuter : public BaseExcuter {
public:
    static LightExcuter* instance();
    // The light test's pen: the set "LightTest" of the machine ini (the loader's defaults for
    // keys it lacks).
    static DV_LaserParams loadLightTestParams();
    static bool saveLightTestParams(const DV_LaserParams& pen);

private:
    LightExcuter() = default;
};
