/*
 * Polls inputs, link and alarm from one QThread whose run loop sleeps 10 ms and hands a growing
 * tick count to tick, which spreads the work over multiples of that count. The role table is
 * copied from DV_System into m_roles under m_roleLock and read back through role, so each read
 * yields one matching port and mode. sampleInputs passes each sampled level to fires, which keeps
 * previous levels in m_lastLevel to detect edges, and starts or stops axis jogs from held inputs.
 * Losing the inputs or the link, and the end of run, all go through stopJogs.
 */
#include "marking/control/dw_iostatthread.h"

#include <QMutexLocker>
#include <QVariant>

#include "axctl_net.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "marking/control/ydkzapi.h"
#include "marking/corelib/vxcorelib.h"
#include "motion/core/ydkzmgr.h"

namespace {

// Indexed by Role, so the order must stay that of the enum; reloadRoles matches these against each
// table entry's role text.
const char* const isRoleNames[DW_IOStatThread::RoleCount] = {"markstart", "markstop", "redlight", "counter",
                                                              "snnumber",  "laserready", "axisup", "axisdown"};
// The key each role's previous level is kept under.
const quint16 isRoleKeys[DW_IOStatThread::RoleCount] = {1, 2, 4, 16, 8, 0, 256, 512};

// Read on every jog start, so a changed setting applies to the next jog; a value that is not a
// number converts to 0.
int isJogSpeed() {
    return DV_System::instance()->getLaserParam("log", "jogspeed", "10").toInt();
}

} // namespace

DW_IOStatThread::DW_IOStatThread() : QThread(nullptr) {
    setObjectName(QStringLiteral("ioStatThread"));
    // 255 is neither 0 nor 1, so no edge mode fires on a seeded role's first sample; keys not
    // seeded here read as 0 in fires.
    for (quint16 k : {1, 2, 4, 8, 16})
        m_lastLevel.insert(k, 255);
}

// requestInterruption lets run leave after the current tick and stop any held jog; wait then
// blocks until run has returned.
DW_IOStatThread::~DW_IOStatThread() {
    requestInterruption();
    quit();
    wait();
}

DW_IOStatThread::RoleSetting DW_IOStatThread::role(Role r) const {
    QMutexLocker lock(&m_roleLock);
    return m_roles[r];
}

void DW_IOStatThread::run() {
    if (isInterruptionRequested())
        return;
    qint16 counter = 0;
    for (;;) {
        // Sleeping first puts the first sample at tick 5, about 50 ms, and the first role load at
        // tick 100, about 1 s; until then every port is 0 and no input acts.
        msleep(10);
        ++counter;
        tick(counter);
        // Checked after each tick, so a stop request waits at most one sleep and one tick.
        if (isInterruptionRequested()) {
            stopJogs();
            return;
        }
    }
}

void DW_IOStatThread::stopJogs() {
    // A jog started by a held input must never outlive what watches the input.
    for (bool* jogging : {&m_axisUpJogging, &m_axisDownJogging}) {
        if (*jogging) {
            YdkzApi(-1).sportsStop();
            *jogging = false;
        }
    }
}

// At tick 500 all four tasks run; reloadRoles comes before sampleInputs, so a sample on a multiple
// of 100 already sees the fresh table.
void DW_IOStatThread::tick(qint16 t) {
    if (t % 100 == 0)
        reloadRoles();
    // The default mask 0x33F has 0x80 clear, so the link check stays off until another thread sets
    // that bit; the atomic load makes that write visible here.
    if ((featureMask.load() & 0x80u) && t % 100 == 0)
        checkLink();
    if (t % 5 == 0)
        sampleInputs();
    if (t % 500 == 0)
        checkAlarm();
}

void DW_IOStatThread::reloadRoles() {
    // The table belongs to the port settings dialog on the GUI thread: copied under its owner's
    // rule, then applied under this thread's own lock.
    const QList<DV_System::InputRole> table = DV_System::ioRolesCopy();
    QMutexLocker lock(&m_roleLock);
    // A later entry for the same role overwrites an earlier one, unknown names are ignored, and a
    // role missing from the table keeps its last port and mode.
    for (const DV_System::InputRole& entry : table) {
        for (int r = 0; r < RoleCount; ++r) {
            if (entry.role == QLatin1String(isRoleNames[r])) {
                m_roles[r].port = entry.port;
                m_roles[r].mode = entry.mode;
            }
        }
    }
}

void DW_IOStatThread::checkLink() {
    // Board path: a good link clears both the failure count and m_linkLost, the only place
    // m_linkLost returns to 0.
    if (VXCoreLib::instance().anyBoard()) {
        if (VXCoreLib::instance().getLinkState()) {
            m_linkLost = 0;
            m_linkFailCount = 0;
        } else {
            ++m_linkFailCount;
            DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "card lost link over: %d times", m_linkFailCount);
        }
    } else {
        // Controller path: the states -17 and -18 count as failures, 0 clears the count, and any
        // other state leaves it as it is.
        const int state = YdkzMgr().stationState(0);
        if (state == -17 || state == -18)
            ++m_linkFailCount;
        else if (state == 0)
            m_linkFailCount = 0;
    }
    // The threshold grows by 10 after each report: starting at 1, the first report comes at 2
    // counted failures, the next at 12, then 22; at one check a second that is about 2 s, 12 s and
    // 22 s.
    if (m_linkFailCount > m_maxLinkFailTimes) {
        emit messLinkError();
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "emit messLinkError() maxLinkFailTimes:%d",
                                    m_maxLinkFailTimes);
        m_linkFailCount = 0;
        m_maxLinkFailTimes += 10;
        // With m_linkLost set, sampleInputs reads the network inputs even when a board is present,
        // until a good board link clears it.
        m_linkLost = 1;
        stopJogs();
    }
}

bool DW_IOStatThread::fires(Role r, int level) {
    const RoleSetting s = role(r);
    if (s.port <= 0)
        return false;
    const quint16 key = isRoleKeys[r];
    // AxisUp and AxisDown keys are not seeded, so with mode 2 their first high sample already
    // counts as a rising edge.
    const int previous = m_lastLevel.value(key, 0);
    bool fire = false;
    switch (s.mode) {
    case 0:
        fire = level == 1;
        break;
    case 1:
        fire = level == 0;
        break;
    case 2:
        fire = previous == 0 && level == 1;
        break;
    case 3:
        fire = previous == 1 && level == 0;
        break;
    default:
        break;
    }
    // Recorded even when nothing fires, so edges compare two samples 50 ms apart; an unused role
    // returned earlier and keeps its old level.
    m_lastLevel[key] = quint8(level);
    return fire;
}

void DW_IOStatThread::sampleInputs() {
    quint32 word = 0;
    int width = 16;
    const bool board = VXCoreLib::instance().anyBoard() && !m_linkLost;
    if (board) {
        uint16_t w = 0;
        // Inputs that cannot be read hold nothing down: a running jog stops.
        if (VXCoreLib::instance().readInputIOPort(&w) != 0) {
            stopJogs();
            return;
        }
        word = w;
    } else {
        uint32_t in = 0, in2 = 0;
        // A failed read skips the whole pass, so fires records nothing and the previous levels
        // stay for the next pass.
        if (AXF_Get_Input_Net(&in, &in2, 0) != 0) {
            stopJogs();
            return;
        }
        word = in;
        width = 32;
    }
    auto levelOf = [&](Role r) {
        const int port = role(r).port;
        // Ports past the word's width read as 0; for port 3 and word 0b0100, (4 >> 2) & 1 gives 1.
        return port >= 1 && port <= width ? int((word >> (port - 1)) & 1u) : 0;
    };
    // LaserReady is left out: checkAlarm drives it as an output.
    for (Role r : {MarkStart, MarkStop, Redlight, Counter, SnNumber, AxisUp, AxisDown}) {
        const RoleSetting s = role(r);
        if (s.port <= 0)
            continue;
        const int level = levelOf(r);
        const bool fire = fires(r, level);
        if (r == AxisUp || r == AxisDown) {
            bool& jogging = r == AxisUp ? m_axisUpJogging : m_axisDownJogging;
            // In the level modes the input is held: a jog starts once when it turns active and
            // stops when it turns inactive. With mode 0 and samples 1, 1, 0 the first starts the
            // jog, the second does nothing, the third stops it.
            if (s.mode == 0 || s.mode == 1) {
                const bool inactive = s.mode == 0 ? level == 0 : level == 1;
                if (fire && !jogging) {
                    jogging = true;
                    const int speed = isJogSpeed();
                    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL,
                                                r == AxisUp ? "DW_IOStatThread::AxisUp sp:%d"
                                                            : "DW_IOStatThread::AxisDown sp:%d",
                                                speed);
                    YdkzApi(-1).sportsJogStart(r == AxisUp, speed);
                } else if (jogging && inactive) {
                    YdkzApi(-1).sportsStop();
                    jogging = false;
                    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, r == AxisUp
                                                                               ? "DW_IOStatThread::axisup sportsStop"
                                                                               : "DW_IOStatThread::axisdown sportsStop");
                }
            } else if (fire) {
                // In the edge modes no jog is held here; each edge only emits a signal.
                r == AxisUp ? emit messAxisup() : emit messAxisdown();
            }
            continue;
        }
        // In the level modes a held input fires on every sample, so holding markstart high for 200
        // ms emits messStartMark about four times.
        if (!fire)
            continue;
        switch (r) {
        case MarkStart:
            if (board)
                DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL,
                                            s.mode <= 1 ? "emit messStartMark()1" : "emit messStartMark()2");
            else if (s.mode <= 1)
                DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "emit messStartMark()3 index:%d", s.mode);
            else
                DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "emit messStartMark()4");
            emit messStartMark();
            break;
        case MarkStop:
            emit messStopMark();
            break;
        case Redlight:
            emit messRedlightPreview();
            break;
        case Counter:
            emit messResetCounter();
            break;
        case SnNumber:
            emit messResetSnnumber();
            break;
        default:
            break;
        }
    }
}

void DW_IOStatThread::checkAlarm() {
    DV_System* sys = DV_System::instance();
    if (sys->getLaserParam("laserconfig", "enableioalert", QVariant()) != QLatin1String("1"))
        return;
    // LaserReady is an output here; its port and mode come from the same role table.
    const RoleSetting ready = role(LaserReady);
    if (ready.port <= 0)
        return;
    const bool report = sys->getLaserParam("laserconfig", "enablemsgalert", QVariant()) == QLatin1String("1");
    const int m = ready.mode;
    const uint16_t bit = uint16_t(ready.port - 1);
    // Only modes 0 and 1 drive the output, with a 0-based bit; mode 1 inverts, so with mode 1
    // write(1) sends 0.
    auto write = [&](int normalLevel) {
        if (m != 0 && m != 1)
            return;
        const uint16_t level = uint16_t(m == 0 ? normalLevel : 1 - normalLevel);
        if (VXCoreLib::instance().anyBoard())
            VXCoreLib::instance().writeOutputIOBitPort(bit, level);
        else
            AXF_Set_Output_Bit_Net(bit, level, 0);
    };
    if (VXCoreLib::instance().anyBoard()) {
        uint16_t s = 0;
        // An alarm that cannot be read drives no output and reports nothing.
        if (VXCoreLib::instance().getAlarm(&s) != 0)
            return;
        // Board alarm: 2 writes level 0 with no report; any other value writes 1, and 0 or 3 also
        // report alarm 1 or 2 when enablemsgalert is "1".
        if (s == 2) {
            write(0);
            return;
        }
        write(1);
        if (report && (s == 0 || s == 3))
            emit messJiguangqiAlert(s == 0 ? 1 : 2);
        return;
    }
    int16_t a = 0, b = 0;
    if (AXF_Marking_Get_Alarm_Net(&a, &b, 0) != 0)
        return;
    // Controller alarm: a 0 and b 1 write 1 with no report; anything else writes 0, and equal a
    // and b report 1 when both are 0, else 2.
    if (a == 0 && b == 1) {
        write(1);
        return;
    }
    write(0);
    if (report && a == b)
        emit messJiguangqiAlert(a == 0 ? 1 : 2);
}

// Starts a jog without setting m_axisUpJogging, so neither stopJogs nor a released input ends it.
void DW_IOStatThread::slotAxisUp() {
    const int speed = isJogSpeed();
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "DW_IOStatThread::slotAxisUp sp:%d", speed);
    YdkzApi(-1).sportsJogStart(true, speed);
}

// Jogs down the same way, and does not set m_axisDownJogging either.
void DW_IOStatThread::slotAxisDown() {
    const int speed = isJogSpeed();
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "DW_IOStatThread::slotAxisDown sp:%d", speed);
    YdkzApi(-1).sportsJogStart(false, speed);
}
