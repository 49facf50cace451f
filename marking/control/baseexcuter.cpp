/*
 * Turns point paths into timed mark samples on the caller's thread and pushes them to the marking
 * list from steps that the StateMonitor runs. While paths are built, m_position holds the last
 * point emitted, so jumps and segments start where the previous batch ended; every dwell goes
 * through appendDwell into m_samples. queueSamples moves the pending samples into a shared batch
 * that a monitor step captures. pushSamples later walks that batch, switches the laser at Start
 * and End, and hands each dwell to pushSample, which sets the power and splits long dwells into
 * chunks of m_batchTicks. reset only works while no recipe runs.
 */
#include "marking/control/baseexcuter.h"

#include <QCoreApplication>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_graphic.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/control/dw_markinghost.h"
#include "marking/control/markingbuffer.h"
#include "marking/corelib/vxcorelib.h"
#include "motion/core/mstparampr.h"

namespace {

// The largest count put in one sample. appendDwell splits longer dwells into pieces of this size,
// so each piece fits MarkSample's 16-bit count.
constexpr qint64 bxSplitTicks = 60000;

// Indexed by SampleKind value, so the order must match the enum, from Nomal (0) to Time (6).
const char* const bxKindNames[] = {"e_ipt_nomal", "e_ipt_start", "e_ipt_end",  "e_ipt_single",
                                   "e_ipt_flect", "e_ipt_jump",  "e_ipt_time"};

// The turn between two directions, 0 .. pi.
double bxTurn(const DV_Vector& before, const DV_Vector& dir) {
    // The absolute difference of the two headings. Example: before at 170 degrees and dir at -170
    // gives 340 degrees, which the return below folds to 360 - 340 = 20 degrees.
    double a = std::fabs(std::atan2(dir.y, dir.x) - std::atan2(before.y, before.x));
    a = std::fmod(a, 2.0 * M_PI);
    return a > M_PI ? 2.0 * M_PI - a : a;
}

// Drops the fraction toward zero before dwWord16 makes the word, so 123.9 becomes 123.
quint16 bxWord(double v) {
    return dwWord16(std::trunc(v));
}

} // namespace

// Returns null outside 0 .. Time, so callers must check the result before using it as text.
const char* sampleKindName(int kind) {
    if (kind < 0 || kind > SampleKind::Time)
        return nullptr;
    return bxKindNames[kind];
}

// Loads the current laser settings and the system's default pens, so the executor can be used
// before any setPens call.
BaseExcuter::BaseExcuter(QObject* parent) : QObject(parent) {
    reloadSettings();
    setPens(DV_System::instance()->defaultPenParams());
}

// Stops the monitor before the members are destroyed, because queued steps capture this.
BaseExcuter::~BaseExcuter() {
    m_monitor.stop();
}

// Marks through the control card manager instead of the sample recipe. The paths become one
// DV_Combine in the reused scratch drawing, the pens are copied with their power scaled, and the
// manager's big-entity mark thread is started on that drawing.
bool BaseExcuter::startBigentityMarkThread1(int pen, const std::vector<PointPath>& paths, bool mode3,
                                            double powerScale) {
    if (paths.empty() || paths[0].empty())
        return false;
    std::vector<DV_VectorSolutions> lists;
    lists.reserve(paths.size());
    for (const PointPath& path : paths)
        lists.emplace_back(path);
    // The scratch drawing is created once and then reused; clear drops the entity of the previous
    // run.
    if (!m_scratch)
        m_scratch = std::make_unique<DV_Graphic>();
    m_scratch->clear();
    auto* combine = new DV_Combine(m_scratch.get());
    combine->addPointLists(lists, pen);
    m_scratch->addEntity(combine);
    DV_PenParamsList pens;
    for (const PenBoardRecord& r : m_pens) {
        DV_LaserParams p = r.pen;
        // The scale is relative. A scale of 0.2 turns a power of 50 into qint64(50 * 1.2) = 60. A
        // scale within 1e-5 of zero leaves the text as it is instead of rounding it to an integer.
        if (std::fabs(powerScale) > 1e-5)
            p.laser_power = QString::number(qint64(p.laser_power.toDouble() * (powerScale + 1.0)));
        pens << p;
    }
    m_scratch->setLaserParams(pens);
    MarkPanelState state;
    state.syncRowPointer = 0;
    state.productionTarget = -1;
    state.completedTotal = 0;
    state.achievedCount = 0;
    state.markMode = mode3 ? DW_MarkMode::Continuous : DW_MarkMode::Single;
    state.redLightContinuous = 1;
    state.redLightContour = 0;
    state.selectedMarkOnly = 0;
    DW_ControlcardManager* mgr = DW_ControlcardManager::Instance();
    // Options are prepared for the same drawing and run kind that the start call below uses.
    mgr->prepareMarkOptions(m_scratch.get(), DW_RunKind::Mark, state, false);
    if (mgr->startBigentityMarkThread(m_scratch.get(), DW_RunKind::Mark, false))
        return true;
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "BaseExcuter::startBigentityMarkThread1 fail");
    // On failure the scratch drawing is emptied, so the combine is not kept until the next call.
    m_scratch->clear();
    return false;
}

// Polls every 100 ms and keeps events flowing. As soon as the big-entity mark no longer runs, the
// recipe is stopped, so the recipe does not outlive the mark. Returns at once when the recipe is
// not running.
void BaseExcuter::waitBuffer2() {
    while (m_monitor.isRunning()) {
        if (!DW_ControlcardManager::Instance()->isBigEntityMarkRunning()) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "waitBuffer2::startBigentityMarkThread end");
            stopMonitor();
            return;
        }
        QThread::msleep(100);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
}

void BaseExcuter::reloadSettings() {
    DW_LaserManager& lm = DW_LaserManager::Instance();
    m_laserConfig = DW_LaserManager::loadLaserConfig();
    lm.loadCorrectionParams();
    m_correction = lm.correction();
    // The preview nudge of the running dialog is never part of an executor's points.
    m_correction.setPreviewOffset(0.0, 0.0, false);
    // The run view supplies the mark offset that makePointSample applies.
    m_view = DW_MarkingHost::installed()->runView(DW_RunKind::Mark);
}

// Refused while the recipe runs, because running steps read m_correction and m_laserConfig, which
// reloadSettings replaces.
bool BaseExcuter::reset() {
    if (m_monitor.isRunning())
        return false;
    reloadSettings();
    MarkingBuffer::resetStream();
    m_samples.clear();
    // The galvanometer's current position becomes the start point of the first addJump.
    m_position = DW_LaserManager::galvoPosition(m_correction.params());
    m_monitor.clear();
    m_singlePointDwell = false;
    return true;
}

// ---- pens

void BaseExcuter::setPens(const DV_PenParamsList& pens) {
    // Every record starts from a default and is filled by penToBoardTimings, so the pen count
    // always follows pens.size().
    m_pens.assign(size_t(pens.size()), PenBoardRecord());
    for (int i = 0; i < pens.size(); ++i)
        penToBoardTimings(m_pens[size_t(i)], pens.at(i));
}

// setPen recomputes the board timings from pen, while setPenParams below only replaces the stored
// parameters and keeps the old timings. All three setters ignore indexes that are out of range.
void BaseExcuter::setPen(int index, const DV_LaserParams& pen) {
    if (index >= 0 && index < penCount())
        penToBoardTimings(m_pens[size_t(index)], pen);
}

void BaseExcuter::setPenParams(int index, const DV_LaserParams& pen) {
    if (index >= 0 && index < penCount())
        m_pens[size_t(index)].pen = pen;
}

void BaseExcuter::setPenStep(int index, double step) {
    if (index >= 0 && index < penCount())
        MarkingBuffer::setMarkStep(m_pens[size_t(index)], step);
}

QList<DV_LaserParams*> BaseExcuter::copyPens() const {
    QList<DV_LaserParams*> out;
    for (const PenBoardRecord& r : m_pens)
        out << new DV_LaserParams(r.pen);
    return out;
}

// Clamps instead of rejecting: with 3 pens, -2 gives 0 and 7 gives 2. The result is -1 only when
// there are no pens, and the builders treat that as failure.
int BaseExcuter::penIndex(int pen) const {
    return m_pens.empty() ? -1 : std::clamp(pen, 0, penCount() - 1);
}

const PenBoardRecord& BaseExcuter::pen(int index) const {
    // A default record is returned when there are no pens, so callers always get a reference.
    static const PenBoardRecord none;
    const int i = penIndex(index);
    return i < 0 ? none : m_pens[size_t(i)];
}

int BaseExcuter::penMarkTimes(int index) const {
    return pen(index).pen.mark_times.toInt();
}

double BaseExcuter::penStep(int index) const {
    return pen(index).markStep;
}

int BaseExcuter::penPower(int index) const {
    return int(calibratePower(pen(index).powerPercent, m_laserConfig.enable16bitpower == 1));
}

quint16 BaseExcuter::powerOf(double percent) const {
    // A zero, negative or NaN percent gives 0, and pushSample treats 0 as "keep the current
    // power". This is how a z of 0 means the pen's power.
    if (!(percent > 0.0))
        return 0;
    return bxWord(calibratePower(percent, m_laserConfig.enable16bitpower == 1));
}

// ---- sample builders

MarkSample BaseExcuter::makePointSample(int pen, const DV_Vector& point) {
    MarkSample s;
    // A pen index below 0 (no pens) is stored as 0.
    s.pen = qint8(std::max(penIndex(pen), 0));
    s.power = powerOf(point.z);
    // Only the sample is offset. m_position keeps the point without the offset, so later segments
    // are measured in path coordinates.
    const DV_Vector p = m_view.applyMarkOffset(point);
    s.x = p.x;
    s.y = p.y;
    m_position = point;
    return s;
}

// Every dwell runs at least one tick. Example: 130000 ticks give samples of 60000, 60000 and
// 10000. Only the first carries the power; the later ones have power 0, so the power is not set
// again.
void BaseExcuter::appendDwell(quint8 kind, int pen, quint16 power, qint64 ticks, const DV_Vector& at) {
    MarkSample s = makePointSample(pen, at);
    s.kind = kind;
    s.power = power;
    ticks = std::max<qint64>(ticks, 1);
    // Counts are 16-bit: long dwells go out as dwells of 60000 and the rest.
    while (ticks > bxSplitTicks) {
        s.count = quint16(bxSplitTicks);
        m_samples.push_back(s);
        s.power = 0;
        ticks -= bxSplitTicks;
    }
    s.count = quint16(ticks);
    m_samples.push_back(s);
}

// Walks from 'from' toward 'to' in steps of the pen's markStep and adds one dwell per step point
// strictly before the end. A mark segment then adds a dwell at 'to'; a jump leaves the end to its
// caller. Returns the dwells added. Example: L = 1.0 and step 0.3 give points at 0.3, 0.6 and 0.9,
// then 'to', and the result is 4.
int BaseExcuter::addSegmentSamples(int pen, const DV_Vector& from, const DV_Vector& to, bool jump) {
    const int p = penIndex(pen);
    if (p < 0)
        return 0;
    const PenBoardRecord& r = m_pens[size_t(p)];
    const quint8 kind = jump ? SampleKind::Jump : SampleKind::Nomal;
    const qint64 ticks = jump ? r.jumpStepTicks : r.markStepTicks;
    const double step = r.markStep;
    DV_Vector d = to - from;
    const double L = std::hypot(d.x, d.y);
    // A segment no longer than a tenth of a step is not normalized, and the loop below adds no
    // points for it because step already exceeds L.
    if (L > 0.1 * step && L > 0.0)
        d = d / L;
    int n = 0;
    // A step that is not positive would never reach the end: the segment is one move then.
    if (step > 0.0) {
        for (qint64 k = 1; double(k) * step < L; ++k, ++n) {
            const DV_Vector at = from + d * (double(k) * step);
            appendDwell(kind, p, powerOf(at.z), ticks, at);
        }
    }
    if (jump)
        return n;
    appendDwell(kind, p, powerOf(to.z), ticks, to);
    return n + 1;
}

// Fails with no pens, when neither point is valid, or when the target is within 0.001 mm (summed
// over x and y) of the current position. Otherwise it adds the finish delay and an End at the old
// point, step dwells along the way, and a settle dwell at the target. A jump of fewer than two
// steps settles for one tick. The last dwell leaves m_position at the target.
bool BaseExcuter::addJump(int pen, const DV_Vector& target) {
    const int p = penIndex(pen);
    if (p < 0 || (!m_position.valid && !target.valid))
        return false;
    if (std::fabs(m_position.x - target.x) + std::fabs(m_position.y - target.y) < 0.001)
        return false;
    const PenBoardRecord& r = m_pens[size_t(p)];
    const DV_Vector from = m_position;
    appendDwell(SampleKind::Time, p, powerOf(from.z), r.finishDelayTicks, from);
    appendDwell(SampleKind::End, p, powerOf(from.z), r.closeDelayTicks, from);
    const int n = addSegmentSamples(p, from, target, true);
    appendDwell(SampleKind::Time, p, powerOf(target.z), n < 2 ? 1 : r.minJumpDelayTicks, target);
    return true;
}

// For each non-empty path, adds a Start dwell at its first point, then a corner dwell and a
// segment between every stride-th point, then a jump to the next non-empty path. With stride 2 and
// 5 points, the segments run 0 to 2 and 2 to 4. A negative openDelayTicks gives a Start of its
// magnitude; any other value gives one tick.
bool BaseExcuter::addPathSamples(int pen, const std::vector<PointPath>& paths, int stride) {
    const int p = penIndex(pen);
    if (p < 0 || paths.empty() || paths[0].empty())
        return false;
    const int k = std::max(stride, 1);
    const PenBoardRecord& r = m_pens[size_t(p)];
    // Every batch begins by setting the pen's power.
    appendDwell(SampleKind::Time, p, quint16(std::min(penPower(p), 65535)), r.minJumpDelayTicks, paths[0][0]);
    for (size_t i = 0; i < paths.size(); ++i) {
        const PointPath& path = paths[i];
        if (path.empty())
            continue;
        appendDwell(SampleKind::Start, p, powerOf(path[0].z), r.openDelayTicks < 0 ? -qint64(r.openDelayTicks) : 1,
                    path[0]);
        // A lone point gets a power-0 dwell of pointDwellTicks when single-point dwell is enabled.
        // Without it, a lone point gets only its Start, because the loop below begins at index
        // stride.
        if (path.size() == 1 && m_singlePointDwell) {
            appendDwell(SampleKind::Time, p, 0, r.pointDwellTicks, path[0]);
        } else {
            bool haveBefore = false;
            DV_Vector before;
            for (size_t w = size_t(k); w < path.size(); w += size_t(k)) {
                const DV_Vector& a = path[w - size_t(k)];
                const DV_Vector& b = path[w];
                const DV_Vector dir = b - a;
                // The corner dwell grows with the turn: markStepTicks plus cornerDelayTicks times
                // the turn divided by pi. Example: a corner delay of 200 and a step of 10 at 90
                // degrees give 200 * 0.5 + 10 = 110 ticks. The first segment of a path has no
                // earlier direction and gets markStepTicks.
                const qint64 count =
                    haveBefore ? qint64(double(r.cornerDelayTicks) * bxTurn(before, dir) / M_PI + r.markStepTicks)
                               : qint64(r.markStepTicks);
                appendDwell(SampleKind::Flect, p, powerOf(a.z), count, a);
                addSegmentSamples(p, a, b, false);
                before = dir;
                haveBefore = true;
            }
        }
        // Jumps only to the first non-empty path that follows, so no End dwell is added after the
        // last path here.
        for (size_t j = i + 1; j < paths.size(); ++j) {
            if (!paths[j].empty()) {
                addJump(p, paths[j][0]);
                break;
            }
        }
    }
    return true;
}

// The result is queueSamples', so it is false only when nothing is pending. When jump is set, the
// batch first moves from m_position to the first point.
bool BaseExcuter::queueBatch(int pen, const std::vector<PointPath>& paths, int stride, double powerScale, bool jump) {
    if (paths.empty() || paths[0].empty())
        return false;
    if (jump)
        addJump(pen, paths[0][0]);
    addPathSamples(pen, paths, stride);
    return queueSamples(powerScale);
}

bool BaseExcuter::queueSamples(double powerScale) {
    if (m_samples.empty())
        return false;
    // The samples move into a shared, immutable batch owned by the step, so the caller can build
    // the next batch while the monitor thread pushes this one.
    auto batch = std::make_shared<const std::vector<MarkSample>>(std::move(m_samples));
    // Puts the moved-from vector into a known empty state.
    m_samples.clear();
    m_monitor.addStep([this, batch, powerScale] {
        // Pushed from tick 0 with no velocity or radius, so the points go out as they were built.
        pushSamples(powerScale, *batch, 0, DV_Vector(0.0, 0.0), 0.0);
        return true;
    });
    return true;
}

bool BaseExcuter::addPointBatch(int pen, const std::vector<PointPath>& paths, int stride, double powerScale) {
    return queueBatch(pen, paths, stride, powerScale, true);
}

bool BaseExcuter::addPointBatchNoJump(int pen, const std::vector<PointPath>& paths, int stride, double powerScale) {
    return queueBatch(pen, paths, stride, powerScale, false);
}

// ---- steps and running

double BaseExcuter::addLaserCloseStep(bool moOff) {
    // The first pen is copied into the step, so a later setPens call does not change a close that
    // is already queued.
    const PenBoardRecord first = pen(0);
    m_monitor.addStep([this, first, moOff] {
        MarkingBuffer::laserOff(m_laserConfig);
        if (moOff)
            MarkingBuffer::prepareMO(first, m_laserConfig, false);
        return true;
    });
    // Ticks are 10 us, so 100000 ticks make one second: a finish of 500 plus a close of 1500 gives
    // 0.02 s.
    return double(first.finishDelayTicks + first.closeDelayTicks) / 100000.0;
}

// Writes an MO switch into the marking list between bufferCombieOp(false) and
// bufferCombieOp(true). Turning on with a board prepares MO before laser-off, and without a board
// laser-off comes first; turning off reverses each of these orders. Turning on switches the red
// pointer off, and turning off restores it from the enableposition setting.
void BaseExcuter::prepareMo(bool on) {
    MSTParamPr& pr = MSTParamPr::instance();
    pr.reportResult(10000, "\nprepareMo(%d)", int(on));
    const bool board = VXCoreLib::instance().anyBoard();
    const PenBoardRecord first = pen(0);
    MarkingBuffer::bufferCombieOp(false, &m_monitor);
    MarkingBuffer::bufferOpen();
    if (on) {
        MarkingBuffer::redlight(false);
        if (board) {
            MarkingBuffer::prepareMO(first, m_laserConfig, true);
            MarkingBuffer::laserOff(m_laserConfig);
        } else {
            MarkingBuffer::laserOff(m_laserConfig);
            MarkingBuffer::prepareMO(first, m_laserConfig, true);
        }
    } else {
        if (board) {
            MarkingBuffer::laserOff(m_laserConfig);
            MarkingBuffer::prepareMO(first, m_laserConfig, false);
        } else {
            MarkingBuffer::prepareMO(first, m_laserConfig, false);
            MarkingBuffer::laserOff(m_laserConfig);
        }
        MarkingBuffer::redlight(DV_System::instance()->getLaserParam("redlight", "enableposition", QVariant()) ==
                                QLatin1String("1"));
        // Parks the galvanometer at the field centre.
        MarkingBuffer::markPointRepeat(false, m_correction, 0.0, 0.0, 1, &m_monitor);
    }
    MarkingBuffer::bufferCombieOp(true, &m_monitor);
    pr.reportResult(10000, "end prepareMo\n");
}

bool BaseExcuter::execSteps(int cycles, bool redLight, bool wait, Step start, Step finish, Step cycleCheck) {
    if (m_monitor.isRunning())
        return false;
    // Set before the start, because pushSamples reads it on the monitor thread.
    m_redLight = redLight;
    if (!m_monitor.start(cycles, std::move(start), std::move(finish), std::move(cycleCheck)))
        return false;
    if (wait)
        waitFinished();
    return true;
}

void BaseExcuter::waitFinished() {
    // With a board the loop sleeps 100 ms per round; without one it only yields between event
    // rounds.
    const bool board = VXCoreLib::instance().anyBoard();
    while (m_monitor.isRunning()) {
        if (board)
            QThread::msleep(100);
        else
            QThread::yieldCurrentThread();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
}

// Walks the batch with a running tick t that grows by each sample's count even when a sample is
// not pushed, so later samples keep their place along the velocity. Start switches the laser on,
// or the red pointer in red-light mode, where Start and End are not pushed. Other kinds outside
// Nomal, Flect, Jump and Time, Single included, are dropped. Returns at the first pushSample
// failure.
bool BaseExcuter::pushSamples(double powerScale, const std::vector<MarkSample>& samples, qint64 startTick,
                              const DV_Vector& velocity, double radius) {
    MSTParamPr& pr = MSTParamPr::instance();
    if (samples.empty()) {
        pr.reportResult(0, "_pushSample,%d", 0);
        return true;
    }
    qint64 t = startTick;
    for (const MarkSample& s : samples) {
        bool push = true;
        switch (s.kind) {
        case SampleKind::Start:
            if (m_redLight) {
                MarkingBuffer::redlight(true);
                push = false;
            } else {
                MarkingBuffer::laserOn(pen(s.pen), m_laserConfig);
            }
            break;
        case SampleKind::End:
            if (m_redLight)
                push = false;
            else
                MarkingBuffer::laserOff(m_laserConfig);
            break;
        case SampleKind::Nomal:
        case SampleKind::Flect:
        case SampleKind::Jump:
        case SampleKind::Time:
            break;
        default:
            push = false;
            break;
        }
        if (push && !pushSample(powerScale, t, s, velocity, radius))
            return false;
        t += s.count;
    }
    pr.reportResult(0, "_pushSample,%d", int(samples.size()));
    return true;
}

bool BaseExcuter::pushSample(double powerScale, qint64 startTick, const MarkSample& s, const DV_Vector& velocity,
                             double radius) {
    // A power change is taken out of the dwell: the ticks the change costs are subtracted first.
    // Red-light mode never sets the power.
    qint64 n = s.count;
    if (!m_redLight && s.power != 0) {
        // The scaled power stops at the 16-bit word instead of wrapping.
        const int p = int(dwWord16(std::trunc((powerScale + 1.0) * s.power)));
        const PenBoardRecord& r = pen(s.pen);
        n -= MarkingBuffer::powerChangeCost(r, m_laserConfig);
        MarkingBuffer::modifyPower(r, m_laserConfig, p);
    }
    // No ticks left means nothing to mark, and that is not a failure.
    if (n <= 0)
        return true;
    // A 16-bit count never exceeds the default 0xFFFFFFFF, so splitting only happens after
    // setBatchTicks lowers it.
    const qint64 chunkTicks = qint64(std::max<quint32>(m_batchTicks, 1));
    // Each chunk is shifted by velocity times its start tick. With a radius, the axis with the
    // larger velocity is wrapped onto a circle of that radius through sin.
    auto chunk = [&](qint64 T, qint64 m) {
        double X = velocity.x * double(T) + s.x;
        double Y = velocity.y * double(T) + s.y;
        if (radius > 0.0) {
            if (std::fabs(velocity.x) > std::fabs(velocity.y))
                X = radius * std::sin(X / radius);
            else
                Y = radius * std::sin(Y / radius);
        }
        MarkingBuffer::markPointRepeat(m_redLight, m_correction, X, Y, int(m), &m_monitor);
    };
    // Jumps are never split. Example: n = 250 and chunkTicks = 100 give chunks of 100 at
    // startTick, 100 at +100 and 50 at +200.
    if (n > chunkTicks && s.kind != SampleKind::Jump) {
        qint64 offset = 0;
        for (; offset + chunkTicks < n; offset += chunkTicks)
            chunk(startTick + offset, chunkTicks);
        chunk(startTick + offset, n - offset);
    } else {
        chunk(startTick, n);
    }
    // A negative insert check or a stop request fails the sample, which ends pushSamples early.
    const int r = MarkingBuffer::checkInsert(&m_monitor);
    return !(r < 0 || m_monitor.isStopRequested());
}
