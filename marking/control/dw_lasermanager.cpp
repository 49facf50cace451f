/*
 * Keeps the marking run's shared state, pens, run options, laser config, field correction,
 * red-light move and kept points, behind m_lock and several smaller locks, and hands out copies so
 * callers hold no lock. Hardware commands go to the VXCoreLib board when one is present, otherwise
 * to the network controller through the AXF_*_Net calls; each sequence opens a command buffer,
 * queues commands, then closes and starts it. Output ports are looked up in the portSetting keys
 * on every call. closeBuffer440Signal is routed to slotCloseBuffer440, which runs the board's
 * closeBuffer on a Laser440RunThread.
 */
#include "marking/control/dw_lasermanager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutexLocker>
#include <QTimer>
#include <QVariant>

#include <cmath>

#include "axctl_net.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_entitycontainer.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/dw_devicelist.h"
#include "marking/control/dw_markinghost.h"
#include "marking/control/dw_penlaser.h"
#include "marking/corelib/vxcorelib.h"

namespace {

VXCoreLib& lmBoard() {
    return VXCoreLib::instance();
}

bool lmOnBoard() {
    return VXCoreLib::instance().anyBoard();
}

QString lmParam(const char* group, const char* key, const char* def = nullptr) {
    return DV_System::instance()->getLaserParam(QString::fromLatin1(group), QString::fromLatin1(key),
                                                def ? QVariant(QString::fromLatin1(def)) : QVariant());
}

int lmInt(const char* group, const char* key, const char* def = nullptr) {
    return lmParam(group, key, def).toInt();
}

} // namespace

// ---- Laser440RunThread

Laser440RunThread::~Laser440RunThread() {
    // run has no event loop; wait blocks until the closeBuffer in progress returns before the
    // thread object goes away.
    quit();
    wait();
}

void Laser440RunThread::run() {
    qDebug() << "Laser440RunThread::run() start, threadID: " << QThread::currentThreadId();
    // run reads flag when it starts, so slotCloseBuffer440 sets it before start.
    VXCoreLib::instance().closeBuffer(flag);
    qDebug() << "Laser440RunThread::run() finished! threadID:" << QThread::currentThreadId();
}

// ---- singleton

DW_LaserManager& DW_LaserManager::Instance() {
    // Function-local static: built on the first call, with initialisation safe across threads
    // since C++11, and destroyed at program exit.
    static DW_LaserManager manager;
    return manager;
}

DW_LaserManager::DW_LaserManager()
    : QObject(nullptr), m_pens(DV_System::instance()->defaultPenParams()),
      m_scratch(std::make_unique<DV_EntityContainer>(nullptr, true)) {
    connect(this, &DW_LaserManager::closeBuffer440Signal, this, &DW_LaserManager::slotCloseBuffer440);
    // Registers this object as the device interface; the destructor removes it only while it is
    // still the installed one, so a later registration is left alone.
    DW_LaserDeviceInterface::install(this);
}

DW_LaserManager::~DW_LaserManager() {
    if (DW_LaserDeviceInterface::installed() == this)
        DW_LaserDeviceInterface::install(nullptr);
}

// ---- pens and options

void DW_LaserManager::setPens(const DV_PenParamsList& pens) {
    QMutexLocker lock(&m_lock);
    m_pens = pens;
}

DV_PenParamsList DW_LaserManager::pens() const {
    QMutexLocker lock(&m_lock);
    return m_pens;
}

// An index outside the list yields default-constructed params rather than an error.
DV_LaserParams DW_LaserManager::getPen(int index) const {
    QMutexLocker lock(&m_lock);
    return index >= 0 && index < m_pens.size() ? m_pens.at(index) : DV_LaserParams();
}

void DW_LaserManager::setMarkOptions(const MarkRunOptions& options) {
    QMutexLocker lock(&m_lock);
    m_options = options;
}

MarkRunOptions DW_LaserManager::markOptions() const {
    QMutexLocker lock(&m_lock);
    return m_options;
}

void DW_LaserManager::setTestAndKeepFlags(bool test, bool keep) {
    m_testFlag = test;
    m_keepFlag = keep;
    // Keeping snapshots the current mark points for the red light; runIncomplete set true keeps
    // onCloseLaserPower from starting the continuous red light.
    if (keep)
        initRedlightParam();
    runIncomplete = true;
}

// ---- settings

void DW_LaserManager::loadCorrectionParams() {
    // Loaded outside the lock, then copied in under m_lock, so readers never see a half-loaded
    // correction.
    DW_FieldCorrection c;
    c.beginRun(DV_System::instance());
    QMutexLocker lock(&m_lock);
    m_correction = c;
}

LaserConfig DW_LaserManager::loadLaserConfig() {
    return LaserConfig::load(DV_System::instance());
}

void DW_LaserManager::reloadLaserConfig() {
    const LaserConfig c = loadLaserConfig();
    QMutexLocker lock(&m_lock);
    m_config = c;
}

void DW_LaserManager::reloadLaserSettings() {
    loadCorrectionParams();
    reloadLaserConfig();
}

LaserConfig DW_LaserManager::laserConfig() const {
    QMutexLocker lock(&m_lock);
    return m_config;
}

DW_FieldCorrection DW_LaserManager::correction() const {
    QMutexLocker lock(&m_lock);
    return m_correction;
}

// Works on copies of the correction and the move, so the preview offset never lands in the shared
// correction; DW_MarkingHost::installed() must be non-null here, and working mode 1 is passed as
// the preview flag.
void DW_LaserManager::correctPoint(DV_Vector& point, bool redLight) const {
    DW_FieldCorrection c = correction();
    const DW_RedlightMove m = redlightMove();
    c.setPreviewOffset(m.offsetX, m.offsetY, DW_MarkingHost::installed()->workingDlgMode() == 1);
    c.correctPoint(point, redLight);
}

// ---- red light

DW_RedlightMove DW_LaserManager::redlightMove() const {
    QMutexLocker lock(&m_lock);
    return m_move;
}

void DW_LaserManager::addRedlightMove(double dx, double dy) {
    {
        QMutexLocker lock(&m_lock);
        m_move.offsetX += dx;
        m_move.offsetY += dy;
    }
    // Set after the lock is released; initRedlightParam clears it again.
    redlightChanged.exchange(true);
}

void DW_LaserManager::resetRedlightMove() {
    {
        QMutexLocker lock(&m_lock);
        m_move.scaleX = m_move.scaleY = 1.0;
        m_move.offsetX = m_move.offsetY = 0.0;
    }
    // The offsets are also stored as "0" in the settings; the scales are reset in memory only.
    DV_System* sys = DV_System::instance();
    sys->setLaserParam("redlight", "moveentityoffsetx", "0");
    sys->setLaserParam("redlight", "moveentityoffsety", "0");
}

void DW_LaserManager::initRedlightParam() {
    redlightChanged.exchange(false);
    int keepSize = 0;
    int firstPen = -1;
    {
        // m_markLock is taken inside m_keepLock; any code holding both must take them in this
        // order or the two can deadlock.
        QMutexLocker lock(&m_keepLock);
        {
            QMutexLocker markLock(&m_markLock);
            m_keep = m_markpoints;
        }
        keepSize = int(m_keep.size());
        if (!m_keep.empty())
            firstPen = m_keep.front().pennum;
    }
    {
        // A lead-in's first pen takes precedence over that of the mark points.
        QMutexLocker lock(&m_leadinLock);
        if (!m_leadin.empty())
            firstPen = m_leadin.front().pennum;
    }
    // busy is set before the early returns, so it is set even when no pen is found.
    busy = true;
    loadCorrectionParams();
    resetRedlightMove();
    // With neither points nor lead-in, the point delay keeps its previous value.
    if (firstPen < 0)
        return;
    const double speed = lmParam("redlight", "speed").toDouble();
    // A pen outside the list keeps the previous delay.
    if (firstPen >= pens().size())
        return;
    const DV_LaserParams pen = getPen(firstPen);
    m_redlightPointDelay = pointDwellUs(pen.mark_step.toDouble(), speed);
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                "initRedlightParam::redlightSinglepointDelay:%lf speed:%lf keepredlightpoints.size:%d",
                                m_redlightPointDelay, speed, keepSize);
}

std::vector<MarkPoint> DW_LaserManager::keepredlightpoints() const {
    QMutexLocker lock(&m_keepLock);
    return m_keep;
}

// Snapshot of the red-light correction and the move, the baseline redlightParamsChanged compares
// against.
void DW_LaserManager::rememberRedlightState() {
    QMutexLocker lock(&m_lock);
    const CorrectionParams& p = m_correction.params();
    m_lastRedlight.scaleX = p.redScaleX;
    m_lastRedlight.scaleY = p.redScaleY;
    m_lastRedlight.offsetX = p.redOffsetX;
    m_lastRedlight.offsetY = p.redOffsetY;
    m_lastRedlight.enablePosition = p.redShowPosition;
    m_lastRedlight.positionMode = p.endPositionMode;
    m_lastMove = m_move;
}

bool DW_LaserManager::redlightParamsChanged() const {
    QMutexLocker lock(&m_lock);
    const CorrectionParams& p = m_correction.params();
    // Differences up to 1e-4 count as equal, so a shift of 0.00005 is no change; enablePosition
    // and positionMode are not compared.
    auto differs = [](double a, double b) { return std::fabs(a - b) > 1e-4; };
    return differs(p.redOffsetX, m_lastRedlight.offsetX) || differs(p.redOffsetY, m_lastRedlight.offsetY) ||
           differs(p.redScaleX, m_lastRedlight.scaleX) || differs(p.redScaleY, m_lastRedlight.scaleY) ||
           differs(m_move.offsetX, m_lastMove.offsetX) || differs(m_move.offsetY, m_lastMove.offsetY);
}

void DW_LaserManager::switchRedlight(int mode) {
    // Mode 1 forces the pointer on, mode 2 off, any other mode follows the "enableposition"
    // setting.
    const bool on = mode == 1 || (mode != 2 && lmParam("redlight", "enableposition") == QLatin1String("1"));
    // Board sequence: restart the buffer, queue one light command, close it; the analog source
    // uses the alone* buffer commands instead of redlightHigh or redlightLow.
    if (lmOnBoard()) {
        VXCoreLib& b = lmBoard();
        b.stopBuffer();
        b.startBuffer(false);
        if (loadLaserConfig().activelasertype == DW_LaserType::Analog) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, on ? "aloneREDHigh4Buffer()" : "aloneREDLow4Buffer()");
            on ? b.aloneREDHigh4Buffer() : b.aloneREDLow4Buffer();
        } else {
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, on ? "redlightHigh(0)" : "redlightLow(0)");
            on ? b.redlightHigh() : b.redlightLow();
        }
        b.closeBuffer(false);
        return;
    }
    // Controller sequence: open, queue, close, then start the buffer so the command runs.
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "AXF_Marking_Buffer_Open_Net(0)");
    AXF_Marking_Buffer_Open_Net(0);
    on ? AXF_Marking_Buffer_1DW_Light_High_Net(0) : AXF_Marking_Buffer_1DW_Light_Low_Net(0);
    AXF_Marking_Buffer_Close_Net(0);
    AXF_Marking_Buffer_Start_Net(0);
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "AXF_Marking_Buffer_Start_Net(0)");
}

// ---- services

int DW_LaserManager::powerWord(double percent) {
    // Uses the singleton's config and truncates the calibrated word to int.
    return int(calibratePower(percent, Instance().laserConfig().enable16bitpower != 0));
}

// Board: the buffer list state; controller: buffer state 0 counts as free.
bool DW_LaserManager::isDeviceFree() const {
    if (lmOnBoard())
        return lmBoard().getBufferListStat();
    int16_t state = 0;
    AXF_Marking_Buffer_Get_State_Net(&state, 0);
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "isDeviceFree:: Buffer_State %d", int(state));
    return state == 0;
}

bool DW_LaserManager::inputIO_safedoor() {
    const int port = lmInt("portSetting", "safedoor_portnum");
    if (port <= 0)
        return true;
    const int mode = lmInt("portSetting", "safedoor_modeindex");
    // Without a configured port, or with an edge mode, the door is not checked and counts as
    // closed.
    if (mode != 0 && mode != 1)
        return true;
    int level = 0;
    if (lmOnBoard()) {
        uint16_t word = 0;
        // A door that cannot be read counts as open: the laser must not start blind.
        if (lmBoard().readInputIOPort(&word) != 0) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DW_LaserManager::inputIO_safedoor: read failed");
            return false;
        }
        // Ports beyond the word's width read 0, so in mode 1 such a port always counts as open:
        // with port 17 on the board the run is refused.
        level = port <= 16 ? (word >> (port - 1)) & 1 : 0;
    } else {
        uint32_t in = 0, in2 = 0;
        if (AXF_Get_Input_Net(&in, &in2, 0) != 0) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DW_LaserManager::inputIO_safedoor: read failed");
            return false;
        }
        level = port <= 32 ? int((in >> (port - 1)) & 1u) : 0;
    }
    // Mode 0 means the door is open while its input is high, mode 1 while it is low.
    const bool open = (mode == 0 && level == 1) || (mode == 1 && level == 0);
    if (!open)
        return true;
    DV_DEBUG::instance()->printDebug(lmOnBoard() ? "DW_LaserManager::vx_inputIO_safedoor is opening"
                                                 : "DW_LaserManager::inputIO_safedoor is opening");
    return false;
}

DV_Vector DW_LaserManager::galvoPosition(const CorrectionParams& p) {
    // Seeded with the centre word, so a read that writes nothing gives the point 0, 0.
    int16_t x = 0x7FFF, y = 0x7FFF, z = 0x7FFF;
    if (lmOnBoard())
        lmBoard().getXY2Position(&x, &y, &z);
    else
        AXF_Marking_Get_Position_Net(&x, &y, &z, 0);
    const double S = p.markScope > 0.0 ? p.markScope : 100.0;
    // Example: markScope 100 gives 51200 / 100 = 512 words per unit, so x = 33279 yields (33279 −
    // 32767) / 512 = 1.0; a markScope of 0 or less falls back to 100.
    const double u = (double(uint16_t(x)) - 32767.0) / (51200.0 / S);
    const double v = (double(uint16_t(y)) - 32767.0) / (51200.0 / S);
    const double rx = p.reverseX ? -1.0 : 1.0;
    const double ry = p.reverseY ? -1.0 : 1.0;
    // Axes are swapped first, then each is mirrored by its reverse flag.
    return DV_Vector(rx * (p.swapXY ? v : u), ry * (p.swapXY ? u : v), 0.0);
}

// Also clears the run's time counters and marks the run as incomplete.
void DW_LaserManager::readGalvoPosition() {
    currentPoint = galvoPosition(jzParam());
    markCostMs = 0;
    emptyMs = 0;
    runIncomplete = true;
}

// ---- outputs

namespace {

// One output command; its status.
int lmWrite(int bit, int value, bool timed, int holdMs) {
    const uint16_t b = uint16_t(bit);
    const uint16_t v = uint16_t(value);
    const uint16_t t = uint16_t(holdMs);
    if (lmOnBoard())
        return timed ? lmBoard().writeOutputIOBitTime(b, v, t) : lmBoard().writeOutputIOBitPort(b, v);
    return timed ? AXF_Set_Output_Time_Bit_Net(b, v, t, 0) : AXF_Set_Output_Bit_Net(b, v, 0);
}

struct LmOutput {
    int port;
    int mode;
    int hold;
};

bool lmReadOutput(const char* name, LmOutput& out) {
    const QByteArray n(name);
    out.port = lmInt("portSetting", (n + "_portnum").constData());
    // An output without a port returns false and sends nothing; mode and hold are read only when
    // the port is set.
    if (out.port <= 0)
        return false;
    out.mode = lmInt("portSetting", (n + "_modeindex").constData());
    out.hold = lmInt("portSetting", (n + "_delay").constData());
    return true;
}

// The plain table: 0 level, 1 inverted, 2 pulse, 3 inverted pulse; -1 when nothing was sent.
int lmPlain(const LmOutput& o, int level) {
    // For the inverted modes a level of 1 sends 0 and a level of 0 sends 1; callers pass only 0 or
    // 1.
    const int inv = level ? 0 : 1;
    switch (o.mode) {
    case 0:
        return lmWrite(o.port - 1, level, false, 0);
    case 1:
        return lmWrite(o.port - 1, inv, false, 0);
    case 2:
        return lmWrite(o.port - 1, level, true, o.hold);
    case 3:
        return lmWrite(o.port - 1, inv, true, o.hold);
    default:
        return -1;
    }
}

} // namespace

void DW_LaserManager::outputCounterSignal(int level) {
    LmOutput o;
    if (lmReadOutput("outputcounter", o))
        lmPlain(o, level ? 1 : 0);
}

void DW_LaserManager::outputIO_markfinish(int level) {
    qDebug() << "outputIO_markfinish f:" << level;
    level = level ? 1 : 0;
    LmOutput o;
    if (!lmReadOutput("markfinish", o))
        return;
    int ret = -1;
    if (lmOnBoard() && (o.mode == 2 || o.mode == 3)) {
        // The board pulses only for level 1 and takes level 0 as the output's idle value.
        const int pulse = o.mode == 2 ? 1 : 0;
        // Example: mode 3 gives pulse 0, so level 1 pulls the output to 0 for hold ms, and level 0
        // writes a steady 1.
        ret = level ? lmWrite(o.port - 1, pulse, true, o.hold) : lmWrite(o.port - 1, 1 - pulse, false, 0);
    } else {
        ret = lmPlain(o, level);
    }
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "exec sendMarkFinishedSignal markfinish outret=%d", ret);
}

void DW_LaserManager::outputIO_markstat(int level) {
    level = level ? 1 : 0;
    LmOutput o;
    if (!lmReadOutput("markstat", o))
        return;
    // The controller drives this output with the opposite value.
    const int ret = lmPlain(o, lmOnBoard() ? level : 1 - level);
    // The status is logged only for the level modes; the pulse modes log -1.
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "exec outputIO_markstat markstat outret=%d",
                                (o.mode == 0 || o.mode == 1) ? ret : -1);
}

void DW_LaserManager::outputRedlightSignal(int level) {
    level = level ? 1 : 0;
    LmOutput o;
    if (lmReadOutput("outputredlight", o))
        lmPlain(o, lmOnBoard() ? level : 1 - level);
}

// ---- the laser at rest

void DW_LaserManager::onCloseLaserPower() {
    const int kind = markOptions().runKind;
    // In a preview run the source outputs are left as they are; the buffer, galvo rest position
    // and pointer are still handled.
    const bool skipLaser = DW_RunKind::isPreview(kind);
    const int type = lmInt("laserconfig", "activelasertype");
    const int openPaHigh = lmInt("yagconfig", "openpahigh", "1");
    const bool preionize = lmInt("co2config", "preionizeenable") != 0;
    const int pulseFrequency = lmInt("co2config", "pulsefrequency");
    const int pulseWidth = lmInt("co2config", "pulsewidth");
    namespace L = DW_DeviceList;
    const bool board = lmOnBoard();
    // Board: stop the running list and begin a new one; controller: close, stop and reopen its
    // buffer, so the commands below join a fresh buffer.
    if (board) {
        lmBoard().stopBuffer();
        lmBoard().startBuffer(false);
    } else {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DW_Lasermanager::onCloseLaserPower()::");
        AXF_Marking_Buffer_Close_Net(0);
        AXF_Marking_Buffer_Stop_Net(0);
        AXF_Marking_Buffer_Open_Net(0);
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "AXF_Marking_Buffer_Close_Net(0);");
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "AXF_Marking_Buffer_Stop_Net(0);");
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "AXF_Marking_Buffer_Open_Net(0);");
    }
    if (!skipLaser) {
        if (!board)
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "DW_Lasermanager::onCloseLaserPower stop power");
        switch (type) {
        case DW_LaserType::Fiber:
            L::paLow(1);
            L::moLow();
            L::pwmClose(1);
            break;
        case DW_LaserType::CO2:
            if (preionize && pulseFrequency > 0) {
                // The cycle is 25000 / pulseFrequency, 5000 for a frequency of 5; the
                // pulseFrequency > 0 test keeps the division defined. The add time is 24 pulse
                // widths.
                L::setPWMCycleTime(dwWord32(25000.0 / pulseFrequency));
                L::setPWMStartTime(dwWord32(pulseWidth));
                L::setPWMAddTime(dwWord32(pulseWidth * 24.0));
                L::setPWMAddNumber(1);
                L::pwmOpen(1);
            } else {
                L::pwmClose(1);
            }
            break;
        case DW_LaserType::YAG:
            // openpahigh 1 drives PA low, 0 drives it high, any other value leaves PA untouched.
            if (openPaHigh == 1)
                L::paLow(1);
            else if (openPaHigh == 0)
                L::paHigh(1);
            L::pwmClose(1);
            break;
        case DW_LaserType::Analog:
            // The analog source is switched off only on a board; on the controller nothing is
            // queued for it.
            if (board) {
                if (lmInt("mnlconfig", "dac1enable", "0") == 1)
                    L::aloneDACOutputEnable4Buffer(0, 0);
                if (lmInt("mnlconfig", "dac2enable", "0") == 1)
                    L::aloneDACOutputEnable4Buffer(1, 0);
                L::alonePWMClose4Buffer(1);
                L::aloneENLow4Buffer();
            }
            break;
        default:
            break;
        }
    }
    // The rest position of the galvanometer.
    const QString positionMode = lmParam("zazuziviz", "position_mode");
    // Mode 1 parks at the centre word 32767, 32767; mode 2 parks at the configured point after a
    // freshly loaded field correction, not m_correction; other modes leave the galvanometer where
    // it is.
    if (positionMode == QLatin1String("1")) {
        L::markXY2(1, 32767, 32767);
    } else if (positionMode == QLatin1String("2")) {
        DV_Vector p(lmParam("zazuziviz", "position_x").toDouble(), lmParam("zazuziviz", "position_y").toDouble());
        DW_FieldCorrection c;
        c.beginRun(DV_System::instance());
        c.correctPoint(p, false);
        L::markXY2(1, CorrectionParams::toBoardWord(p.x), CorrectionParams::toBoardWord(p.y));
    }
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "switchRedlight()");
    // Read here without switchRedlight's mode override: only the setting decides.
    const bool pointerOn = lmParam("redlight", "enableposition") == QLatin1String("1");
    if (board && type == DW_LaserType::Analog) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, pointerOn ? "onCloseLaserPower aloneREDHigh4Buffer()"
                                                                     : "onCloseLaserPower aloneREDLow4Buffer()");
        pointerOn ? L::aloneREDHigh4Buffer() : L::aloneREDLow4Buffer();
    } else {
        if (board)
            DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, pointerOn ? "onCloseLaserPower redlightHigh(0)"
                                                                         : "onCloseLaserPower redlightLow(0)");
        pointerOn ? L::redlightHigh() : L::redlightLow();
    }
    // Closing runs the board's queued list; the controller also needs its buffer started.
    if (board) {
        lmBoard().closeBuffer(false);
    } else {
        AXF_Marking_Buffer_Close_Net(0);
        AXF_Marking_Buffer_Start_Net(0);
    }
    // The continuous red light after a run that ended normally.
    if (lmInt("redlight", "enablekeepshow") == 1 && lmInt("redlight", "keepshowmode") != 0 && !runIncomplete &&
        !markOptions().correctionMode && DW_MarkingHost::installed()->workingDlgMode() == 0) {
        // Only after a run that ended normally, outside correction mode, in working mode 0, with
        // keep-show enabled and a non-zero keep-show mode.
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "emit startKeepRedlightShow(0)");
        // Queued to this object's thread, then delayed 200 ms, so startKeepRedlightShow is emitted
        // from that thread's event loop and not from the caller.
        QMetaObject::invokeMethod(
            this, [this] { QTimer::singleShot(200, this, [this] { emit startKeepRedlightShow(); }); },
            Qt::QueuedConnection);
    }
}

void DW_LaserManager::initLaserOutputs() {
    // The type is compared as text: "0" fiber, "2" YAG, "3" analog on a board; CO2 ("1") gets no
    // source commands here, only the galvo centring.
    const QString type = lmParam("laserconfig", "activelasertype");
    const int openPaHigh = lmInt("yagconfig", "openpahigh", "1");
    namespace L = DW_DeviceList;
    if (lmOnBoard()) {
        lmBoard().stopBuffer();
        lmBoard().startBuffer(false);
    } else {
        AXF_Marking_Buffer_Close_Net(0);
        AXF_Marking_Buffer_Stop_Net(0);
        AXF_Marking_Buffer_Open_Net(0);
    }
    if (type == QLatin1String("0")) {
        L::laserEnable();
        L::paLow(1);
        L::moLow();
        L::powerLockLow();
    } else if (type == QLatin1String("2")) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, openPaHigh == 1
                                                               ? "AXF_Marking_Buffer_1DW_Laser_PA_Low_Net(1,0)"
                                                               : "AXF_Marking_Buffer_1DW_Laser_PA_High_Net(1,0)");
        if (openPaHigh == 1)
            L::paLow(1);
        else
            L::paHigh(1);
    } else if (type == QLatin1String("3") && lmOnBoard()) {
        if (lmInt("mnlconfig", "dac1enable", "0") == 1)
            L::aloneDACOutputEnable4Buffer(0, 0);
        if (lmInt("mnlconfig", "dac2enable", "0") == 1)
            L::aloneDACOutputEnable4Buffer(1, 0);
        L::alonePWMClose4Buffer(1);
        L::aloneENLow4Buffer();
    }
    L::markXY2(1, 32767, 32767);
    // The controller starts its buffer and returns at once; the board path below closes its list
    // and waits for it.
    if (!lmOnBoard()) {
        AXF_Marking_Buffer_Close_Net(0);
        AXF_Marking_Buffer_Start_Net(0);
        return;
    }
    lmBoard().closeBuffer(false);
    // A board that stops answering never reports its list idle: the wait is bounded.
    QElapsedTimer waited;
    waited.start();
    // processEvents keeps the caller's events flowing while waiting, and the loop gives up after
    // initWaitMs with a warning.
    while (!lmBoard().getBufferListStat()) {
        if (waited.elapsed() > initWaitMs) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "initLaserOutputs: the board did not run its list");
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

void DW_LaserManager::stopKeepShow() {
    DW_ControlcardManager::Instance()->stopKeepShow();
}

// ---- timing

void DW_LaserManager::startMarkTimer() {
    QMutexLocker lock(&m_timerLock);
    // Starts only once; later calls keep the first start until invalidateMarkTimer.
    if (!m_markTimer.isValid())
        m_markTimer.start();
}

qint64 DW_LaserManager::markElapsedMs() {
    QMutexLocker lock(&m_timerLock);
    // A timer that was never started reads 0 ms.
    return m_markTimer.isValid() ? m_markTimer.elapsed() : 0;
}

void DW_LaserManager::invalidateMarkTimer() {
    QMutexLocker lock(&m_timerLock);
    m_markTimer.invalidate();
}

bool DW_LaserManager::markTimerValid() {
    QMutexLocker lock(&m_timerLock);
    return m_markTimer.isValid();
}

void DW_LaserManager::slotCloseBuffer440(bool flag) {
    if (m_laser440run.isRunning()) {
        qDebug() << "error!!!m_laser440run.isRunning(), threadID: " << QThread::currentThreadId();
        // The request is not dropped: the call in progress returns at once, then this one runs.
        m_laser440run.wait(1000);
    }
    m_laser440run.flag = flag;
    m_laser440run.start(QThread::TimeCriticalPriority);
}
