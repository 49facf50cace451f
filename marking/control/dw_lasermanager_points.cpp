// The laser manager's point marking: one stretch of the prepared point list (from one control
// point to the next) turned into laser commands and timed moves, on the laser board (the board
// library streams the list) or on the motion controller (sent in segments, and repeated in the
// intermittent and continuous modes).

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <cmath>

#include "axctl_net.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/dw_devicelist.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/control/dw_markinghost.h"
#include "marking/control/dw_penlaser.h"
#include "marking/control/markingbuffer.h"
#include "marking/corelib/vxcorelib.h"

namespace {

// Prints the text through "%s", so a '%' inside the text is never taken as a format directive.
void lpLog(const char* text) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "%s", text);
}

// A wait of ms in a local event loop on the calling thread.
void lpWaitMs(int ms) {
    // Runs a local event loop rather than sleeping, so the calling thread keeps processing its
    // timers and queued events. The single-shot timer bound to the loop ends it after ms.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The state of one markPoints call: the beam, the current pen and its values.
struct LpStretch {
    // Bound at the start of each call to this struct's own copies of the pens and configuration.
    // pens() returns the list by value, so pen edits made during the call do not reach this beam.
    DW_PenLaser laser;
    DV_PenParamsList pens;
    LaserConfig config;
    bool testMode = false;
    // Test power and speed are read once per call from the laser settings. loadPen applies them
    // only when testMode is set and keepTestValues is true.
    quint16 testPower = 0;
    double testSpeed = 0.0;
    double singlePointDelay = 10.0;
    // Set from the pen's markpoint_time (ms times 1000) when a Dot brings a pen change. Later dots
    // of the same pen reuse it.
    double dotTimeUs = 0.0;
    // True between a paOpen and the next closeLight. open() does nothing while it is set, so a
    // Start that follows an End left open does not open the beam again.
    bool laserOpen = false;
    bool firstOpenPa = true;

    // Sets both the loaded and the current pen to the new pen. Later points of that pen then skip
    // the pen-change branch in the marking loops.
    void loadPen(int pen, bool keepTestValues) {
        laser.m_loadedPen = laser.m_currentLaserPen = qint8(pen);
        laser.m_testRun = false;
        laser.loadPenParams();
        if (testMode && keepTestValues) {
            laser.m_power = testPower;
            laser.m_markSpeed = testSpeed;
            laser.m_power8 = quint16(calibratePower(testPower, false));
            laser.m_markStepTime = quint16(pointDwellUs(laser.m_markStep, testSpeed));
        }
        // Computed after the test override, so in test mode the test speed sets the dwell of every
        // point drawn with this pen.
        singlePointDelay = pointDwellUs(laser.m_markStep, laser.m_markSpeed);
    }
    void open() {
        if (laserOpen)
            return;
        // The first opening of a call is the first pulse's (YAG first-pulse handling).
        laser.m_firstOpen = firstOpenPa;
        laser.paOpen(laser.m_openDelay, laser.m_power8, laser.m_pwmCycle);
        // Cleared after the first opening, so every later opening in the same call goes out with
        // m_firstOpen false.
        firstOpenPa = false;
        laserOpen = true;
    }
    void close() {
        // Closes without checking laserOpen and always clears it, so the next Start or Dot opens
        // the beam again.
        laser.closeLight(laser.m_closeDelay);
        laserOpen = false;
    }
};

// A point with no table entry gets a dwell of 0. For example, a Jump at index 12 with no entry is
// then emitted by emitPoint as a single 10 us tick.
quint16 lpDwell(const std::unordered_map<int, quint16>& table, int index) {
    const auto it = table.find(index);
    return it == table.end() ? 0 : it->second;
}

} // namespace

// Checked between points and inside long delays, so a stop by the control-card manager takes
// effect within one point.
bool DW_LaserManager::runWanted() const {
    return DW_ControlcardManager::Instance()->isMarkProcessContinuing();
}

// Only the point vector is cleared under m_markLock. The control points and all three delay
// tables, lead-in and return ones included, are cleared here too. clearLeadInPoints and
// clearReturnPoints leave their delay tables untouched.
void DW_LaserManager::clearMarkPoints() {
    {
        QMutexLocker lock(&m_markLock);
        m_markpoints.clear();
    }
    m_controlPoints.clear();
    m_markDelays.clear();
    m_leadinDelays.clear();
    m_returnDelays.clear();
}

void DW_LaserManager::clearLeadInPoints() {
    QMutexLocker lock(&m_leadinLock);
    m_leadin.clear();
}

void DW_LaserManager::clearReturnPoints() {
    QMutexLocker lock(&m_returnLock);
    m_return.clear();
}

void DW_LaserManager::toGalvoWords(double x, double y, const DW_FieldCorrection& correction, bool redLight,
                                   quint16& outX, quint16& outY) {
    correction.params().toBoardWords(x, y, outX, outY, redLight, correction.maps());
}

// Copies the correction and the red-light move once, each under its own lock. toGalvo then reads
// m_transform without locking, so this must run before a stretch is converted. Both marking paths
// call it right after reloadLaserSettings, so the correction reloaded there is used.
void DW_LaserManager::refreshTransform() {
    DW_FieldCorrection c = correction();
    const DW_RedlightMove m = redlightMove();
    c.setPreviewOffset(m.offsetX, m.offsetY, DW_MarkingHost::installed()->workingDlgMode() == 1);
    m_transform = c;
}

void DW_LaserManager::toGalvo(double x, double y, bool redLight, quint16& outX, quint16& outY) const {
    DV_Vector p(x, y);
    m_transform.correctPoint(p, redLight);
    outX = CorrectionParams::toBoardWord(p.x);
    outY = CorrectionParams::toBoardWord(p.y);
}

void DW_LaserManager::emitPoint(double dwellUs, quint16 x, quint16 y) {
    // Converts microseconds into 10 us ticks, truncating and capping at 65535. For example, 250 us
    // gives 25 ticks, 15 us gives 1 tick, 5 us gives 1 tick, and 1,000,000 us gives 65535 ticks.
    const quint16 ticks = dwellUs <= 10.0 ? 1 : quint16(std::min(dwellUs / 10.0, 65535.0));
    DW_DeviceList::markXY2(ticks, x, y);
}

void DW_LaserManager::parkGalvo() {
    // Word 32767 on both axes for 10 us, which is one tick.
    emitPoint(10, 32767, 32767);
}

void DW_LaserManager::setPenParam(int pen, const QString& key, const QString& value) {
    // An index below 1 means an unknown key or param_name; both leave the pens as they are. A pen
    // index outside the list is ignored as well.
    const int field = DV_LaserParams::indexOf(key);
    if (field < 1)
        return;
    QMutexLocker lock(&m_lock);
    if (pen >= 0 && pen < m_pens.size())
        m_pens[pen].setValue(field, value);
}

bool DW_LaserManager::markPoints(int start, int end, bool haveControlPoint, bool testMode) {
    lpLog("DW_LaserManager::markPoints::begin()");
    // The board path is chosen at call time; everything below drives station 0 of the motion
    // controller.
    if (DW_DeviceList::board())
        return markPointsVX(start, end, haveControlPoint, testMode);
    // These early exits return before busy or runIncomplete are touched.
    if (!runWanted())
        return false;
    {
        QMutexLocker lock(&m_markLock);
        if (m_markpoints.empty())
            return false;
    }
    busy = true;
    runIncomplete = true;
    total_laserdelay = 0;
    // The settings are reloaded before refreshTransform, so the transform is built from the
    // correction that was just loaded.
    reloadLaserSettings();
    refreshTransform();
    end = std::min<int>(end, int(m_markpoints.size()));
    LpStretch s;
    s.pens = pens();
    s.config = laserConfig();
    s.laser.bind(&s.pens, &s.config);
    s.laser.m_analogBranch = false;
    s.testMode = testMode;
    DV_System* sys = DV_System::instance();
    s.testPower = quint16(sys->getLaserParam("zazuziviz", "test_power", QVariant()).toUInt());
    s.testSpeed = sys->getLaserParam("zazuziviz", "test_speed", QVariant()).toUInt();
    // Pen 0 is loaded only so that singlePointDelay exists for the log and the estimate below. Pen
    // 100 matches no point, so the first Start or Dot always runs loadPen and setupPenLaser.
    s.loadPen(0, true);
    s.laser.m_currentLaserPen = 100; // no pen is set up until the first start
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "markPoints::singlePointDelay:%lf speed:%lf pulsewidth:%ld markpoints.size:%d",
                                s.singlePointDelay, s.laser.m_markSpeed, long(s.laser.m_pulseWidth),
                                int(m_markpoints.size()));
    // A rough estimate, for example 1000 points at 20 us each gives 20000.
    total_laserdelay = qint64(m_markpoints.size() * s.singlePointDelay);
    const int markMode = markOptions().markMode;
    // Passes are appended only in intermittent or continuous mode, and only when the run is not a
    // test and has no control points.
    const bool repeat = !testMode && !haveControlPoint &&
                        (markMode == DW_MarkMode::Intermittent || markMode == DW_MarkMode::Continuous);

    // Stops and closes whatever list station 0 still held, then opens a fresh one for this
    // stretch.
    AXF_Marking_Buffer_Stop_Net(0);
    AXF_Marking_Buffer_Close_Net(0);
    AXF_Marking_Buffer_Open_Net(0);
    // Only the first stretch of a job gets this command; stretches resumed after a control point
    // do not.
    if (start == 0)
        AXF_Marking_Buffer_1DW_Light_Low_Net(0);

    // Uses the lead-in list if it has points, otherwise the return list. Without withLast the last
    // point is left out, so a 4-point lead-in emits 3 moves. The lead-in is cleared after its
    // first use, so later calls lead in through the return list. Points of type Delay and above
    // are skipped.
    auto jumpIn = [&](bool withLast) {
        std::vector<MarkPoint>* list = &m_leadin;
        std::unordered_map<int, quint16>* delays = &m_leadinDelays;
        if (m_leadin.empty()) {
            list = &m_return;
            delays = &m_returnDelays;
        }
        // An empty list gives n = -1, and the loop then emits nothing.
        const int n = int(list->size()) - (withLast ? 0 : 1);
        for (int i = 0; i < n; ++i) {
            const MarkPoint& p = (*list)[i];
            if (!p.drawable())
                continue;
            quint16 x, y;
            toGalvo(p.x, p.y, false, x, y);
            emitPoint(p.type == MarkPoint::Jump ? lpDwell(*delays, i) : s.singlePointDelay, x, y);
        }
        if (list == &m_leadin)
            clearLeadInPoints();
    };

    // One point of the stretch: 1 go on, 0 stopped, 2 a control point ends the stretch.
    auto step = [&](int k, bool inRepeat) -> int {
        // Pen changes, beam openings and power changes are handled before the stop check, so a
        // stop is noticed only after the beam may already be open.
        const MarkPoint& p = m_markpoints[k];
        if (p.startsLaser()) {
            // In repeat passes the test values are not kept and the dot time is not reread. Repeat
            // passes never run in test mode anyway.
            if (p.pennum != s.laser.m_currentLaserPen) {
                lpLog(inRepeat ? "markpoints.at(i).pennum != currentLaserPen && tempmarkpoints.at(i).type < 7 2"
                               : "markpoints.at(i).pennum != currentLaserPen && tempmarkpoints.at(i).type < 7 1");
                s.loadPen(p.pennum, !inRepeat);
                s.laser.setupPenLaser(s.laser.m_power8, s.laser.m_frequency, s.laser.m_pwmCycle,
                                      s.laser.m_pulseWidth, s.laser.m_openDelay);
                if (p.type == MarkPoint::Dot && !inRepeat)
                    s.dotTimeUs = s.pens.value(p.pennum).markpoint_time.toDouble() * 1000.0;
            }
            s.open();
        }
        // The stop check comes after opening the beam and before the move is sent.
        if (!runWanted())
            return 0;
        // A nonzero power word overrides the pen's power from this point onward.
        if (p.power != 0)
            s.laser.changePower(p.power, s.laser.m_pwmCycle, s.laser.m_frequency, s.laser.m_pulseWidth);
        if (p.type == MarkPoint::Delay) {
            // Issues one Delay_Net(100) per whole unit of x, so x = 25 gives 25 calls. An x of 10
            // or less adds no delay on the controller. The stop check in the loop can cut a long
            // delay short.
            if (p.x > 10) {
                for (int i = 0; i < int(p.x) && runWanted(); ++i)
                    AXF_Marking_Buffer_1DW_Delay_Net(100, 0);
            }
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "delay %d", int(p.x * 100));
            return 1;
        }
        // In repeat passes control points are passed over. Otherwise the list built so far is
        // closed and started, and the caller returns true while it runs, with busy still set.
        if (p.isControl()) {
            if (inRepeat)
                return 1;
            AXF_Marking_Buffer_Close_Net(0);
            AXF_Marking_Buffer_Start_Net(0);
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "reatch control point(%d) type(%d)", k, int(p.type));
            return 2;
        }
        quint16 x, y;
        toGalvo(p.x, p.y, false, x, y);
        emitPoint(p.type == MarkPoint::Jump ? lpDwell(m_markDelays, k) : s.singlePointDelay, x, y);
        const bool last = k + 1 >= int(m_markpoints.size());
        // A dot holds for its dot time (only when above 10), then for the finish delay, and then
        // closes the beam.
        if (p.type == MarkPoint::Dot) {
            if (!inRepeat && s.dotTimeUs > 10)
                AXF_Marking_Buffer_1DW_Delay_Net(quint32(s.dotTimeUs / 10), 0);
            AXF_Marking_Buffer_1DW_Delay_Net(s.laser.m_finishDelay / 10, 0);
            s.close();
        } else if (p.type == MarkPoint::End) {
            const MarkPoint* next = last ? nullptr : &m_markpoints[k + 1];
            // The finish delay follows an End only when a Jump or nothing comes next. It is left
            // out in repeat passes of a single closed entity, so the closed loop continues without
            // a pause.
            if ((!next || next->type == MarkPoint::Jump) && !(inRepeat && isSingleClosedEntity))
                AXF_Marking_Buffer_1DW_Delay_Net(s.laser.m_finishDelay / 10, 0);
            // An End followed by a Start keeps the beam open. Only corners of 90 degrees or less
            // also get the corner delay: an angle of 60 adds it, while 150 adds nothing and the
            // beam still stays on.
            if (k >= 1 && next && next->type == MarkPoint::Start) {
                if (std::abs(next->angleValue) <= 90) {
                    AXF_Marking_Buffer_1DW_Delay_Net(s.laser.m_cornerDelay / 10, 0);
                    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                                "angleValue1 <= 90 AXF_Marking_Buffer_1DW_Delay_Net(%d, 0)",
                                                int(s.laser.m_cornerDelay / 10));
                }
            } else if (!(last && isSingleClosedEntity)) {
                // The last End of a single closed entity leaves the beam on, ready for the next
                // pass.
                s.close();
            }
        }
        return 1;
    };

    // Segments: 45000 points first, then 2000 a segment, sent while the list runs.
    int n = (end - start) / 45000 + 1;
    // For example, 100000 points from 0 give n = 3, which becomes (100000 - 45000) / 2000 + 2 =
    // 29. Segment 0 covers [0, 45000), and segment 28 covers [99000, 100000).
    if (n > 1) {
        n = (end - 45000 - start) / 2000 + 2;
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "new batchSize = %d,", n);
    }
    // Only the first stretch leads in, and it leaves out the list's last point.
    if (start == 0)
        jumpIn(false);
    for (int seg = 0; seg < n; ++seg) {
        const int from = seg == 0 ? start : start + 45000 + 2000 * (seg - 1);
        const int to = std::min(end, seg == 0 ? start + 45000 : from + 2000);
        // Every segment after the first is added with Insert_Net to the list that is already
        // running.
        if (seg > 0)
            AXF_Marking_Buffer_Insert_Net(0);
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "usedPointNum = %d usedPointNum+bts = %d,", from, to);
        for (int k = from; k < to; ++k) {
            const int r = step(k, false);
            if (r == 0) {
                busy = false;
                return false;
            }
            if (r == 2)
                return true;
        }
        // When the job is split, each segment is started as soon as it is sent. After the first
        // one the code waits firstInsertWait ms before sending more. startMarkTimer starts the
        // timer only when it is not running, so the first start sets the cost time.
        if (n > 1) {
            AXF_Marking_Buffer_Close_Net(0);
            AXF_Marking_Buffer_Start_Net(0);
            if (seg == 0)
                lpWaitMs(int(MarkingBuffer::firstInsertWait()));
            startMarkTimer();
            lpLog("markTimeCost.start() 1");
        }
    }
    if (n > 1)
        AXF_Marking_Buffer_Insert_Net(0);
    // In continuous mode without test or control points the beam stays open into the appended
    // passes. In every other case it closes here.
    if (s.laserOpen && (testMode || haveControlPoint || markMode != DW_MarkMode::Continuous))
        s.close();
    if (markMode != DW_MarkMode::Continuous)
        s.laser.stopLaser();
    AXF_Marking_Buffer_Close_Net(0);
    // A stop found here returns false with the list closed but never started.
    if (!runWanted()) {
        busy = false;
        return false;
    }
    AXF_Marking_Buffer_Start_Net(0);
    startMarkTimer();
    lpLog("markTimeCost.start() 2");
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "markPoints::total_laserdelay=%ld isSingleClosedEntity=%d",
                                long(total_laserdelay + s.laser.m_delayTotalUs), int(isSingleClosedEntity));
    // Runs that do not repeat end here, with the list already running on the controller.
    if (!repeat) {
        lpLog("DW_LaserManager::markPoints::end()");
        busy = false;
        return true;
    }

    // The intermittent and continuous modes append passes of the stretch while it runs.
    if (n == 1)
        lpWaitMs(10);
    // Each loop iteration appends one batch of passes. The loop ends only through a stop check.
    for (;;) {
        lpLog("AXF_Marking_jiagongWidget->cbox_markmode->currentIndex() == 3");
        if (!runWanted()) {
            busy = false;
            return false;
        }
        const int total = int(m_markpoints.size() + m_return.size());
        // Enough passes are taken for a batch to reach about 5000 points. For example, 1200 points
        // give 5000 / 1200 + 1 = 5 passes, and 5000 points or more give 1. max guards the division
        // when both lists are empty.
        const int passes = total >= 5000 ? 1 : 5000 / std::max(total, 1) + 1;
        AXF_Marking_Buffer_Insert_Net(0);
        lpLog("AXF_Marking_Buffer_Insert_Net(0)");
        // For example, 12000 points give 3 chunks of at most 5000 points each.
        const int chunks = int(m_markpoints.size()) / 5000 + 1;
        for (int pass = 0; pass < passes; ++pass) {
            // The lead-in was cleared after its first use, so passes normally lead in through the
            // whole return list, its last point included.
            jumpIn(true);
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "tempmarkpoints.size() = %d batchSize = %d,",
                                        int(m_markpoints.size()), chunks);
            for (int c = 0; c < chunks; ++c) {
                const int to = std::min<int>(5000 * (c + 1), int(m_markpoints.size()));
                for (int k = start + 5000 * c; k < to; ++k) {
                    // With several chunks, an Insert_Net goes before every drawable point.
                    if (chunks > 1 && m_markpoints[k].drawable())
                        AXF_Marking_Buffer_Insert_Net(0);
                    if (step(k, true) == 0) {
                        busy = false;
                        return false;
                    }
                }
                if (chunks > 1) {
                    AXF_Marking_Buffer_Close_Net(0);
                    AXF_Marking_Buffer_Start_Net(0);
                    lpWaitMs(1);
                }
            }
        }
        if (chunks > 1)
            AXF_Marking_Buffer_Insert_Net(0);
        // A single closed entity keeps the beam on between batches. Any other job closes it after
        // the batch.
        if (s.laserOpen && !isSingleClosedEntity) {
            s.close();
            lpLog("markPoints:closepa finished3");
        }
        AXF_Marking_Buffer_Close_Net(0);
        // A stop found before the batch starts closes and stops the list and returns false.
        if (!runWanted()) {
            AXF_Marking_Buffer_Close_Net(0);
            AXF_Marking_Buffer_Stop_Net(0);
            busy = false;
            return false;
        }
        AXF_Marking_Buffer_Start_Net(0);
        lpWaitMs(1);
        // A stop seen right after the batch has started ends the call with true, unlike the stop
        // check just above.
        if (!runWanted()) {
            lpLog("DW_LaserManager::markPoints::end()");
            busy = false;
            return true;
        }
    }
}

// The board path builds one list in the board library. In repeat mode that list is closed as
// repeating, so it runs again without new passes being sent.
bool DW_LaserManager::markPointsVX(int start, int end, bool haveControlPoint, bool testMode) {
    if (!runWanted())
        return false;
    {
        QMutexLocker lock(&m_markLock);
        if (m_markpoints.empty())
            return false;
    }
    busy = true;
    runIncomplete = true;
    total_laserdelay = 0;
    reloadLaserSettings();
    refreshTransform();
    end = std::min<int>(end, int(m_markpoints.size()));
    VXCoreLib& b = VXCoreLib::instance();
    LpStretch s;
    s.pens = pens();
    s.config = laserConfig();
    s.laser.bind(&s.pens, &s.config);
    s.laser.m_analogBranch = false;
    s.testMode = testMode;
    DV_System* sys = DV_System::instance();
    s.testPower = quint16(sys->getLaserParam("zazuziviz", "test_power", QVariant()).toUInt());
    s.testSpeed = sys->getLaserParam("zazuziviz", "test_speed", QVariant()).toUInt();
    // With an empty lead-in, start must index an existing point, because its pen is read before
    // any bounds check.
    const int firstPen = !m_leadin.empty() ? m_leadin.front().pennum : m_markpoints[size_t(start)].pennum;
    s.loadPen(firstPen, true);
    // The first pen is loaded but not set up: its first start sets it up.
    s.laser.m_currentLaserPen = 100;
    // Unlike the controller path, every call restarts the buffer and drives the red light low, not
    // just the first stretch.
    b.stopBuffer();
    b.startBuffer(false);
    b.redlightLow();
    lpLog("startBuffer(0)");
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "tempmarkpoints.size() = %d startPointIndex(%d) endPointIndex(%d)",
                                int(m_markpoints.size()), start, end);
    // Every list is emitted without its last point, and an empty list emits nothing.
    auto emitList = [&](std::vector<MarkPoint>& list, const std::unordered_map<int, quint16>& delays) {
        for (int i = 0; i + 1 < int(list.size()); ++i) {
            const MarkPoint& p = list[i];
            if (!p.drawable())
                continue;
            quint16 x, y;
            toGalvo(p.x, p.y, false, x, y);
            emitPoint(p.type == MarkPoint::Jump ? lpDwell(delays, i) : s.singlePointDelay, x, y);
        }
    };
    // Lead-in points are only used for the first stretch of a job and are cleared afterward.
    if (start == 0 && !m_leadin.empty()) {
        emitList(m_leadin, m_leadinDelays);
        clearLeadInPoints();
    }
    const int markMode = markOptions().markMode;
    bool repeatMode = false;
    // The lead-in goes out in a buffer of its own. The code then waits for it to finish, for a
    // stop, or for the link to drop, polling every 100 us. Only after that does it start the
    // repeating buffer for the stretch.
    if (!testMode && !haveControlPoint &&
        (markMode == DW_MarkMode::Intermittent || markMode == DW_MarkMode::Continuous)) {
        b.closeBuffer(false);
        while (!b.getBufferListStat() && runWanted() && b.getLinkState())
            QThread::usleep(100);
        b.stopBuffer();
        b.startBuffer(true);
        repeatMode = true;
    }
    for (int k = start; k < end; ++k) {
        const MarkPoint& p = m_markpoints[size_t(k)];
        if (p.startsLaser()) {
            if (p.pennum != s.laser.m_currentLaserPen) {
                lpLog("markpoints.at(i).pennum != currentLaserPen && tempmarkpoints.at(i).type < 7 1");
                s.loadPen(p.pennum, true);
                DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "mArkPoints::singlePointDelay:%lf speed:%lf tempmarkpoints.size:%d",
                                            s.singlePointDelay, s.laser.m_markSpeed, int(m_markpoints.size()));
                s.laser.setupPenLaser(s.laser.m_power8, s.laser.m_frequency, s.laser.m_pwmCycle,
                                      s.laser.m_pulseWidth, s.laser.m_openDelay);
                if (p.type == MarkPoint::Dot)
                    s.dotTimeUs = s.pens.value(p.pennum).markpoint_time.toDouble() * 1000.0;
            }
            s.open();
        }
        if (!runWanted()) {
            busy = false;
            return false;
        }
        if (p.power != 0)
            s.laser.changePower(p.power, s.laser.m_pwmCycle, s.laser.m_frequency, s.laser.m_pulseWidth);
        if (p.type == MarkPoint::Delay) {
            // x is clamped at 0 and multiplied by 100, so x = 2.5 gives blockDelay(250). Unlike
            // the controller path, there is no lower threshold here.
            b.blockDelay(quint32(std::max(p.x, 0.0) * 100));
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "delay %d", int(p.x * 100));
            continue;
        }
        // At a control point the buffer closes as non-repeating, the return list is not emitted,
        // and busy stays set.
        if (p.isControl()) {
            startMarkTimer();
            b.closeBuffer(false);
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "reatch control point(%d) type(%d)", k, int(p.type));
            return true;
        }
        quint16 x, y;
        toGalvo(p.x, p.y, false, x, y);
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "vx_markPoints point.x:%f point.y:%f", p.x, p.y);
        emitPoint(p.type == MarkPoint::Jump ? lpDwell(m_markDelays, k) : s.singlePointDelay, x, y);
        const bool last = k + 1 >= int(m_markpoints.size());
        if (p.type == MarkPoint::Dot) {
            if (s.dotTimeUs > 10)
                b.blockDelay(quint32(s.dotTimeUs / 10));
            b.blockDelay(s.laser.m_finishDelay / 10);
            s.close();
        } else if (p.type == MarkPoint::End) {
            const MarkPoint* next = last ? nullptr : &m_markpoints[size_t(k) + 1];
            // These are the same finish and corner rules as on the controller, without its
            // exceptions for repeat passes and single closed entities. Any End not followed by a
            // Start closes the beam.
            if (!next || next->type == MarkPoint::Jump)
                b.blockDelay(s.laser.m_finishDelay / 10);
            if (k >= 1 && next && next->type == MarkPoint::Start) {
                if (std::abs(next->angleValue) <= 90) {
                    b.blockDelay(s.laser.m_cornerDelay / 10);
                    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "angleValue1 <= 90 blockDelay(%d, 0)",
                                                int(s.laser.m_cornerDelay / 10));
                }
            } else {
                s.close();
            }
        }
    }
    // The beam is always closed at the end, even in continuous mode; only stopLaser is skipped in
    // that mode.
    if (s.laserOpen)
        s.close();
    if (markMode != DW_MarkMode::Continuous)
        s.laser.stopLaser();
    // The return path follows the stretch, without its last point.
    emitList(m_return, m_returnDelays);
    startMarkTimer();
    // With repeatMode the board keeps repeating this list after it is handed over, until the
    // buffer is stopped.
    b.closeBuffer(repeatMode);
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "vx_markPoints::closeBuffer(%d)", int(repeatMode));
    busy = false;
    return true;
}
