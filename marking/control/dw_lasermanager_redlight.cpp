// The laser manager's red-light previews of the prepared point lists: the pointer traces the job
// (red-light scale and offsets applied) while no laser command is sent. One-shot, stretch and
// continuous forms, on the laser board (a list in repeat mode) or the motion controller
// (passes appended to a running list while it is at most half full).

#include <QMutexLocker>
#include <QThread>
#include <QVariant>

#include <cmath>

#include "axctl_net.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "marking/control/dw_devicelist.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/control/dw_penlaser.h"
#include "marking/corelib/vxcorelib.h"

namespace {

// This is the free-word count of an empty list: the controller forms refuse to start unless the
// free count equals it, and redlightKeepShow stops appending once more than half of it (12800000
// words) is in use.
constexpr quint32 rlListWords = 25600000;

void rlLog(const char* text) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "%s", text);
}

QString rlParam(const char* group, const char* key) {
    return DV_System::instance()->getLaserParam(QString::fromLatin1(group), QString::fromLatin1(key), QVariant());
}

// A point with no entry in the delay table dwells 0.
quint16 rlDwell(const std::unordered_map<int, quint16>& table, int index) {
    const auto it = table.find(index);
    return it == table.end() ? 0 : it->second;
}

// Returns the remaining words the controller reports for list 0; callers subtract it from
// rlListWords to get the words in use.
quint32 rlFreeWords() {
    uint32_t freeWords = 0;
    AXF_Marking_Buffer_Get_Remained_Net(&freeWords, 0);
    return freeWords;
}

// Called after the last point of a pass with the enableposition setting, so the pointer output is
// left in that state once the list has run.
void rlPointer(bool on) {
    on ? AXF_Marking_Buffer_1DW_Light_High_Net(0) : AXF_Marking_Buffer_1DW_Light_Low_Net(0);
}

// A segment end that is followed by a sharp start (|angle| <= 90) gets the corner delay.
bool rlSharpJoin(const std::vector<MarkPoint>& list, size_t k) {
    // k > 0 excludes the first point and k + 1 < size guards the read of the next one. For
    // example, End at k = 3 then Start with angle -45 gives true, while an angle of 120 gives
    // false.
    return k > 0 && k + 1 < list.size() && list[k].type == MarkPoint::End && list[k + 1].type == MarkPoint::Start &&
           std::abs(list[k + 1].angleValue) <= 90;
}

} // namespace

// Sets busy and runIncomplete before anything else, so every caller must clear busy on its exits.
// The speed is the red-light speed, or test_speed (read as unsigned, so any fraction is dropped)
// when testSpeed is asked for and m_testFlag is set.
DW_LaserManager::PreviewSetup DW_LaserManager::beginPreview(const char* what, bool testSpeed) {
    rlLog(what);
    busy = true;
    runIncomplete = true;
    loadCorrectionParams();
    resetRedlightMove();
    refreshTransform();
    PreviewSetup s;
    double speed = rlParam("redlight", "speed").toDouble();
    if (testSpeed && m_testFlag)
        speed = rlParam("zazuziviz", "test_speed").toUInt();
    // The pen comes from the first lead-in point, else from the first mark point, else 0. The lock
    // is held while both lists are read.
    int pen = 0;
    {
        QMutexLocker lock(&m_leadinLock);
        if (!m_leadin.empty())
            pen = m_leadin.front().pennum;
        else if (!m_markpoints.empty())
            pen = m_markpoints.front().pennum;
    }
    const DV_LaserParams p = getPen(pen);
    s.pointDelay = pointDwellUs(p.mark_step.toDouble(), speed);
    s.finishDelay = p.finish_delay.toUInt();
    s.cornerDelay = p.corner_delay.toUInt();
    // Only the exact text "1" turns the pointer on after the list; any other value, an empty one
    // included, leaves it off.
    s.pointerOn = rlParam("redlight", "enableposition") == QLatin1String("1");
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "markPoints::singlePointDelay:%lf speed:%lf markpoints.size:%d",
                                s.pointDelay, speed, int(m_markpoints.size()));
    return s;
}

// The jump-in path of a preview: the lead-in (then cleared) or the return path, without its last point.
void DW_LaserManager::previewJumpIn(double pointDelay) {
    const bool leadin = !m_leadin.empty();
    // The lead-in is preferred over the return path, and the delay table is picked to match it,
    // because dwell indices are positions within the chosen list.
    const std::vector<MarkPoint>& list = leadin ? m_leadin : m_return;
    const std::unordered_map<int, quint16>& delays = leadin ? m_leadinDelays : m_returnDelays;
    // The bound i + 1 < size leaves out the last point. Written in int, an empty list simply skips
    // the loop instead of wrapping size - 1 around.
    for (int i = 0; i + 1 < int(list.size()); ++i) {
        const MarkPoint& p = list[size_t(i)];
        if (!p.drawable())
            continue;
        quint16 x, y;
        toGalvo(p.x, p.y, true, x, y);
        // A jump takes its dwell from the table by its index in this list, and 0 if the index has
        // none; every other drawable point takes the pen's per-point dwell.
        emitPoint(p.type == MarkPoint::Jump ? rlDwell(delays, i) : pointDelay, x, y);
    }
    // Once the lead-in is cleared, later calls fall back to the return path. For example, each
    // continuous pass in redlightPointsWithControl uses the return path after the first pass.
    if (leadin)
        clearLeadInPoints();
}

bool DW_LaserManager::redlightPoints(int start, bool keep) {
    // With a board present, the board form does all the work and this call reports true whatever
    // happens there.
    if (DW_DeviceList::board()) {
        redlightPointsVX(start, keep);
        return true;
    }
    const PreviewSetup s = beginPreview("redlightPoints begin", true);
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DW_LaserManager::exec redlightPoints %d times", 1);
    const quint32 freeWords = rlFreeWords();
    int16_t state = 0;
    AXF_Marking_Buffer_Get_State_Net(&state, 0);
    rlLog("AXF_Marking_Buffer_Get_State_Net(&Buffer_State, 0)");
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DW_LaserManager::redlightPoints Buffer_State %d Data_Number %d",
                                int(state), int(freeWords));
    // A nonzero state or any words in use means the controller is busy. busy is cleared here
    // because beginPreview set it.
    if (state != 0 || freeWords != rlListWords) {
        rlLog("控制卡正在工作中 无法进行红光");
        busy = false;
        return false;
    }
    // Close, stop and open give an empty list before the pointer is raised and the jump-in is
    // written.
    AXF_Marking_Buffer_Close_Net(0);
    AXF_Marking_Buffer_Stop_Net(0);
    AXF_Marking_Buffer_Open_Net(0);
    AXF_Marking_Buffer_1DW_Light_High_Net(0);
    previewJumpIn(s.pointDelay);
    const int size = int(m_markpoints.size());
    // Points go in batches of 45000. For example, 100000 points give c = 3 (0–44999, 45000–89999,
    // 90000–99999). Exactly 45000 gives c = 2, with a second batch that breaks at once.
    const int c = size / 45000 + 1;
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "redlightPoints::markpoints.size() = %d batchSize = %d,", size, c);
    // When batched, the jump-in is closed and started right away, and each later batch is appended
    // and started as it is written.
    if (c > 1) {
        AXF_Marking_Buffer_Close_Net(0);
        AXF_Marking_Buffer_Start_Net(0);
    }
    // Five passes are made only for a kept single batch (fewer than 45000 points); batched lists
    // are traced once.
    const int passes = keep && size < 45000 ? 5 : 1;
    for (int j = 0; j < c; ++j) {
        if (!runWanted()) {
            busy = false;
            return false;
        }
        if (c > 1 && j > 0)
            AXF_Marking_Buffer_Insert_Net(0);
        for (int pass = 0; pass < passes; ++pass) {
            // start is added to every batch's first index. The loop stops at the batch boundary or
            // at the end of the list, and the break ends only this pass.
            for (int i = start + 45000 * j; i < 45000 * (j + 1); ++i) {
                if (i >= size) {
                    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                                "redlightPoints::markpoints.size() = %d i = %d,", size, i);
                    break;
                }
                const MarkPoint& p = m_markpoints[size_t(i)];
                if (!p.drawable())
                    continue;
                if (c > 1)
                    AXF_Marking_Buffer_Insert_Net(0);
                quint16 x, y;
                toGalvo(p.x, p.y, true, x, y);
                emitPoint(p.type == MarkPoint::Jump ? rlDwell(m_markDelays, i) : s.pointDelay, x, y);
                // The finish delay follows a segment end unless it is the last point. Delays are
                // passed divided by 10, so 500 becomes 50.
                if (p.type == MarkPoint::End && i + 1 < size)
                    AXF_Marking_Buffer_1DW_Delay_Net(s.finishDelay / 10, 0);
                if (rlSharpJoin(m_markpoints, size_t(i)))
                    AXF_Marking_Buffer_1DW_Delay_Net(s.cornerDelay / 10, 0);
            }
        }
        if (c > 1) {
            AXF_Marking_Buffer_Close_Net(0);
            AXF_Marking_Buffer_Start_Net(0);
        }
    }
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DW_LaserManager::redlightPoints size %d", size);
    if (c > 1)
        AXF_Marking_Buffer_Insert_Net(0);
    rlPointer(s.pointerOn);
    AXF_Marking_Buffer_Close_Net(0);
    busy = false;
    // A stop that arrived while writing closes and stops the list instead of starting it; busy is
    // already false by then.
    if (!runWanted()) {
        AXF_Marking_Buffer_Close_Net(0);
        AXF_Marking_Buffer_Stop_Net(0);
        return false;
    }
    AXF_Marking_Buffer_Start_Net(0);
    rlLog("AXF_Marking_Buffer_Start_Net(0)");
    return true;
}

bool DW_LaserManager::redlightPointsVX(int start, bool keep) {
    const PreviewSetup s = beginPreview("redlightPoints begin", true);
    VXCoreLib& b = VXCoreLib::instance();
    // Stops any running buffer and opens a non-repeating one for the jump-in.
    b.stopBuffer();
    b.startBuffer(false);
    previewJumpIn(s.pointDelay);
    if (keep) {
        // The jump-in runs first; the job then repeats on the board until it is stopped.
        b.closeBuffer(false);
        // Waits in 100 µs steps until the board reports the list status, the run is stopped or the
        // link drops. Only then is the buffer reopened with true for the job.
        while (!b.getBufferListStat() && runWanted() && b.getLinkState())
            QThread::usleep(100);
        b.stopBuffer();
        b.startBuffer(true);
    }
    const int size = int(m_markpoints.size());
    // A negative start is treated as 0.
    for (int i = std::max(start, 0); i < size; ++i) {
        const MarkPoint& p = m_markpoints[size_t(i)];
        if (!p.drawable())
            continue;
        quint16 x, y;
        toGalvo(p.x, p.y, true, x, y);
        emitPoint(p.type == MarkPoint::Jump ? rlDwell(m_markDelays, i) : s.pointDelay, x, y);
        if (p.type == MarkPoint::End && i + 1 < size) {
            b.blockDelay(s.finishDelay / 10);
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "blockDelay(%d, 0)", int(s.finishDelay / 10));
        }
        if (rlSharpJoin(m_markpoints, size_t(i))) {
            b.blockDelay(s.cornerDelay / 10);
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "blockDelay(%d, 0)", int(s.cornerDelay / 10));
        }
    }
    // With keep, the list is closed with true; without it, the jump-in and the job share one list
    // closed with false.
    b.closeBuffer(keep);
    busy = false;
    return true;
}

bool DW_LaserManager::redlightPointsWithControl(int start, bool keep) {
    const PreviewSetup s = beginPreview("redlightPointsWithControl begin", false);
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DW_LaserManager::exec redlightPointsWithControl %d times", 1);
    const quint32 freeWords = rlFreeWords();
    int16_t state = 0;
    AXF_Marking_Buffer_Get_State_Net(&state, 0);
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                "DW_LaserManager::redlightPointsWithControl Buffer_State %d Data_Number %d", int(state),
                                int(freeWords));
    if (state != 0 || freeWords != rlListWords) {
        rlLog("控制卡正在工作中 无法进行红光");
        busy = false;
        return false;
    }
    AXF_Marking_Buffer_Close_Net(0);
    AXF_Marking_Buffer_Stop_Net(0);
    AXF_Marking_Buffer_Open_Net(0);
    AXF_Marking_Buffer_1DW_Light_High_Net(0);
    // The jump-in runs only when the job starts at its first point.
    if (start == 0)
        previewJumpIn(s.pointDelay);
    const int size = int(m_markpoints.size());
    // The stretch's points and delays; a control point ends it.
    auto passFrom = [&](int from, bool withControl) -> int {
        for (int i = std::max(from, 0); i < size; ++i) {
            if (!runWanted())
                return 0;
            const MarkPoint& p = m_markpoints[size_t(i)];
            if (p.type == MarkPoint::Delay) {
                if (withControl) {
                    AXF_Marking_Buffer_1DW_Delay_Net(quint32(std::max(p.x, 0.0) * 100), 0);
                    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "delay %d", int(p.x * 100));
                }
                continue;
            }
            if (p.isControl()) {
                if (!withControl)
                    continue;
                return 2;
            }
            quint16 x, y;
            toGalvo(p.x, p.y, true, x, y);
            emitPoint(p.type == MarkPoint::Jump ? rlDwell(m_markDelays, i) : s.pointDelay, x, y);
            // Unlike redlightPoints, the finish delay follows every End or Dot, the last point
            // included.
            if (p.type == MarkPoint::End || p.type == MarkPoint::Dot) {
                AXF_Marking_Buffer_1DW_Delay_Net(s.finishDelay / 10, 0);
                DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "AXF_Marking_Buffer_1DW_Delay_Net(%d, 0)",
                                            int(s.finishDelay / 10));
            }
            if (rlSharpJoin(m_markpoints, size_t(i)))
                AXF_Marking_Buffer_1DW_Delay_Net(s.cornerDelay / 10, 0);
        }
        return 1;
    };
    const int r = passFrom(start, true);
    if (r == 0) {
        busy = false;
        return false;
    }
    // A control point ends the stretch: what was written up to it is started and the call returns.
    if (r == 2) {
        AXF_Marking_Buffer_Close_Net(0);
        AXF_Marking_Buffer_Start_Net(0);
        return true;
    }
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DW_LaserManager::redlightPointsWithControl size %d", size);
    rlPointer(s.pointerOn);
    AXF_Marking_Buffer_Close_Net(0);
    if (!runWanted()) {
        AXF_Marking_Buffer_Close_Net(0);
        AXF_Marking_Buffer_Stop_Net(0);
        busy = false;
        return false;
    }
    AXF_Marking_Buffer_Start_Net(0);
    startMarkTimer();
    if (!keep) {
        busy = false;
        return true;
    }
    rlLog("Redlight: keepRedlight exec");
    // r0 is read after the first pass was written and started, so passWords is the size of one
    // pass. For example, r0 = 25000000 gives passWords = 600000.
    const quint32 r0 = rlFreeWords();
    if (!runWanted())
        return true;
    const qint64 passWords = qint64(rlListWords) - qint64(r0);
    long passes = 0;
    while (runWanted()) {
        const quint32 f = rlFreeWords();
        // A wait happens only for passes under 2000000 words, while the free count is below 5 ×
        // (r0 − 20480000). With r0 = 25000000 that is 22600000; larger passes are appended without
        // waiting.
        if (passWords < 2000000 && qint64(f) < 5 * (qint64(r0) - 20480000)) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "Redlight Data_Number_target:%d, Data_Number:%d)",
                                        int(r0), int(f));
            // Five passes are queued: give the controller time instead of spinning.
            QThread::usleep(200);
            continue;
        }
        // Correction and transform are reloaded before each appended pass, so changed settings
        // take effect on the next pass.
        loadCorrectionParams();
        refreshTransform();
        AXF_Marking_Buffer_Insert_Net(0);
        AXF_Marking_Buffer_1DW_Light_High_Net(0);
        previewJumpIn(s.pointDelay);
        // Every appended pass starts at point 0, whatever start was.
        if (passFrom(0, false) == 0)
            break;
        rlPointer(s.pointerOn);
        AXF_Marking_Buffer_Close_Net(0);
        if (!runWanted()) {
            AXF_Marking_Buffer_Close_Net(0);
            AXF_Marking_Buffer_Stop_Net(0);
            rlLog("AXF_Marking_Buffer_Stop_Net( 0)");
            busy = false;
            return false;
        }
        AXF_Marking_Buffer_Start_Net(0);
        ++passes;
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "AXF_Marking_Buffer_Start_Net( 0) execTimes:%ld", passes);
    }
    busy = false;
    return true;
}

bool DW_LaserManager::redlightKeepShow(bool first) {
    rlLog("redlightKeepShow begin");
    if (!runWanted())
        return false;
    // Nothing is appended while more than half of the list's words are in use.
    if (qint64(rlListWords) - qint64(rlFreeWords()) > qint64(rlListWords / 2))
        return false;
    if (!first && redlightParamsChanged())
        return false;
    const std::vector<MarkPoint> keep = keepredlightpoints();
    if (keep.empty())
        return false;
    loadCorrectionParams();
    refreshTransform();
    const DV_LaserParams pen = getPen(keep.front().pennum);
    const quint32 finishDelay = pen.finish_delay.toUInt();
    const quint32 cornerDelay = pen.corner_delay.toUInt();
    // Dwell comes from m_redlightPointDelay rather than from the pen's step.
    const double pointDelay = m_redlightPointDelay;
    // The first call starts an empty list; later calls append to the running one after an insert.
    if (first) {
        AXF_Marking_Buffer_Close_Net(0);
        AXF_Marking_Buffer_Stop_Net(0);
        AXF_Marking_Buffer_Open_Net(0);
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DW_LaserManager::redlightPoints size %d", int(keep.size()));
    }
    if (!runWanted())
        return false;
    busy = true;
    if (!first)
        AXF_Marking_Buffer_Insert_Net(0);
    AXF_Marking_Buffer_1DW_Delay_Net(10, 0);
    if (first)
        AXF_Marking_Buffer_1DW_Light_High_Net(0);
    const int size = int(keep.size());
    const int segments = size / 45000 + 1;
    int passes = 1;
    // A single segment is repeated so one append covers about 5000 of points × dwell, with dwell
    // counted as at least 1. For example, 100 points at 10 give 5000/1000 + 1 = 6 passes. An empty
    // list never reaches here, so there is no division by zero.
    if (segments == 1)
        passes = int(5000.0 / (size * std::max(pointDelay, 1.0))) + 1;
    for (int j = 0; j < segments; ++j) {
        if (segments > 1)
            AXF_Marking_Buffer_Insert_Net(0);
        for (int pass = 0; pass < passes; ++pass) {
            for (int i = 45000 * j; i < std::min(45000 * (j + 1), size); ++i) {
                // A stop or a raised redlightChanged cancels the append. exchange clears the flag
                // so it does not cancel the next call too.
                if (!runWanted() || redlightChanged.load()) {
                    redlightChanged.exchange(false);
                    busy = false;
                    return false;
                }
                const MarkPoint& p = keep[size_t(i)];
                if (!p.drawable())
                    continue;
                if (segments > 1)
                    AXF_Marking_Buffer_Insert_Net(0);
                quint16 x, y;
                toGalvo(p.x, p.y, true, x, y);
                emitPoint(p.type == MarkPoint::Jump ? rlDwell(m_markDelays, i) : pointDelay, x, y);
                // Here the finish delay is added only when the segment end is followed by a jump.
                if (p.type == MarkPoint::End && i + 1 < size && keep[size_t(i) + 1].type == MarkPoint::Jump)
                    AXF_Marking_Buffer_1DW_Delay_Net(finishDelay / 10, 0);
                if (rlSharpJoin(keep, size_t(i)))
                    AXF_Marking_Buffer_1DW_Delay_Net(cornerDelay / 10, 0);
            }
        }
        if (segments > 1) {
            AXF_Marking_Buffer_Close_Net(0);
            AXF_Marking_Buffer_Start_Net(0);
        }
    }
    if (segments > 1)
        AXF_Marking_Buffer_Insert_Net(0);
    rlPointer(rlParam("redlight", "enableposition").toInt() == 1);
    AXF_Marking_Buffer_Close_Net(0);
    if (!runWanted()) {
        AXF_Marking_Buffer_Close_Net(0);
        AXF_Marking_Buffer_Stop_Net(0);
        busy = false;
        return false;
    }
    AXF_Marking_Buffer_Start_Net(0);
    busy = false;
    // Reached only after a successful start.
    rememberRedlightState();
    return true;
}

bool DW_LaserManager::redlightKeepShowVX(bool first) {
    rlLog("vx_redlightKeepShow begin");
    if (!runWanted())
        return false;
    loadCorrectionParams();
    // Correction parameters are loaded before the check. A later call returns false when nothing
    // changed, so the repeating list is rewritten only after a change.
    if (!first && !redlightParamsChanged())
        return false;
    const std::vector<MarkPoint> keep = keepredlightpoints();
    if (keep.empty())
        return false;
    busy = true;
    runIncomplete = true;
    refreshTransform();
    const DV_LaserParams pen = getPen(keep.front().pennum);
    const quint32 finishDelay = pen.finish_delay.toUInt();
    const quint32 cornerDelay = pen.corner_delay.toUInt();
    const double pointDelay = m_redlightPointDelay;
    VXCoreLib& b = VXCoreLib::instance();
    b.stopBuffer();
    // The board buffer is opened with true for the job itself; there is no jump-in in this form.
    b.startBuffer(true);
    const int size = int(keep.size());
    for (int i = 0; i < size; ++i) {
        const MarkPoint& p = keep[size_t(i)];
        if (!p.drawable())
            continue;
        quint16 x, y;
        toGalvo(p.x, p.y, true, x, y);
        emitPoint(p.type == MarkPoint::Jump ? rlDwell(m_markDelays, i) : pointDelay, x, y);
        if (p.type == MarkPoint::End && i + 1 < size) {
            b.blockDelay(finishDelay / 10);
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "blockDelay(%d, 0)", int(finishDelay / 10));
        }
        if (rlSharpJoin(keep, size_t(i))) {
            b.blockDelay(cornerDelay / 10);
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "blockDelay(%d, 0)", int(cornerDelay / 10));
        }
    }
    // The buffer is closed by whatever receives closeBuffer440Signal, not by a direct call here.
    emit closeBuffer440Signal(true);
    busy = false;
    rememberRedlightState();
    return true;
}
