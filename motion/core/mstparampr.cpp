/*
 * Keeps the motion stations and axis parameters in memory as a single process-wide instance,
 * loaded from and saved to DV_System's laser parameters under two groups with keys of the form
 * "index/name". load reads at most 64 stations and 64 axes, then ensureDefaults adds a station,
 * pads short axis lists and repairs the current axis. axisParam loads on first use. save writes
 * back everything, including counts, and syncs the store. reportResult logs a result code at a
 * level chosen by its range and passes it back, emitting message for codes above 9999.
 */
#include "motion/core/mstparampr.h"

#include <QVariant>

#include <cstdio>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"

namespace {
const char* const kAxisGroup = "YunDongKongZhi/YunDongAxis";
const char* const kStationGroup = "YunDongKongZhi/YunDongStation";

// mpKey(2, "type") gives "2/type".
QString mpKey(int i, const char* key) {
    return QString::number(i) + QLatin1Char('/') + QLatin1String(key);
}
} // namespace

MSTParamPr& MSTParamPr::instance() {
    static MSTParamPr pr;
    return pr;
}

MSTParamPr::MSTParamPr() : QObject(nullptr) {}

void MSTParamPr::load() {
    DV_System* sys = DV_System::instance();
    m_stations.clear();
    const int stations = sys->getLaserParam(kStationGroup, "count", 0).toInt();
    // A stored count above 64 is cut to 64. A missing station entry reads number 0 and type 5.
    for (int i = 0; i < stations && i < 64; ++i) {
        MSTStation s;
        s.number = quint16(sys->getLaserParam(kStationGroup, mpKey(i, "number"), 0).toUInt());
        s.type = qint16(sys->getLaserParam(kStationGroup, mpKey(i, "type"), 5).toInt());
        m_stations.append(s);
    }
    m_axes.clear();
    const int axes = sys->getLaserParam(kAxisGroup, "count", 0).toInt();
    for (int i = 0; i < axes && i < 64; ++i) {
        // d supplies each field's struct default, so a missing key keeps it. The exceptions are
        // axiss, which defaults to the index, zeroHard and axisLimit, which default to false, and
        // servo, which defaults to true.
        const MSTAxisParam d;
        MSTAxisParam a;
        // Every value is read as a double and then converted, so an integer field stored as "2.7"
        // becomes 2.
        auto num = [&](const char* key, double def) {
            return sys->getLaserParam(kAxisGroup, mpKey(i, key), def).toDouble();
        };
        a.station = int(num("station", d.station));
        a.axiss = quint16(num("axiss", i));
        a.unitType = int(num("unitType", d.unitType));
        a.pulseTurn = int(num("pulseTurn", d.pulseTurn));
        a.pulseUnit = num("pulseUnit", d.pulseUnit);
        a.pointTarget = num("pointTarget", d.pointTarget);
        a.pointAcc = num("pointAcc", d.pointAcc);
        a.pointType = quint16(num("pointType", d.pointType));
        a.axisStopType = quint16(num("axisStopType", d.axisStopType));
        a.pulseMode = int(num("pulseMode", d.pulseMode));
        a.zeroHard = num("zeroHard", 0) != 0;
        a.axisLimit = num("axisLimit", 0) != 0;
        a.axisLimitNeg = int(num("axisLimitNeg", d.axisLimitNeg));
        a.axisLimitPos = int(num("axisLimitPos", d.axisLimitPos));
        a.zeroHigh = num("zeroHigh", d.zeroHigh);
        a.zeroLow = num("zeroLow", d.zeroLow);
        a.homeStopTime = quint16(num("homeStopTime", d.homeStopTime));
        a.homeHighAccTime = quint16(num("homeHighAccTime", d.homeHighAccTime));
        a.homeLowAccTime = quint16(num("homeLowAccTime", d.homeLowAccTime));
        a.homeMode = quint16(num("homeMode", d.homeMode));
        a.homeOffset = num("homeOffset", d.homeOffset);
        a.servo = num("servo", 1) != 0;
        m_axes.append(a);
    }
    // A missing key gives axis 4; ensureDefaults can still override it.
    m_currentAxis = sys->getLaserParam(kAxisGroup, "currentAxis", 4).toInt();
    m_loaded = true;
    ensureDefaults();
}

void MSTParamPr::save() const {
    DV_System* sys = DV_System::instance();
    // Counts are written too, and load reads entries only up to the count, so dropped entries are
    // no longer read back.
    sys->setLaserParam(kStationGroup, "count", QString::number(m_stations.size()));
    for (int i = 0; i < m_stations.size(); ++i) {
        sys->setLaserParam(kStationGroup, mpKey(i, "number"), QString::number(m_stations[i].number));
        sys->setLaserParam(kStationGroup, mpKey(i, "type"), QString::number(m_stations[i].type));
    }
    sys->setLaserParam(kAxisGroup, "count", QString::number(m_axes.size()));
    sys->setLaserParam(kAxisGroup, "currentAxis", QString::number(m_currentAxis));
    for (int i = 0; i < m_axes.size(); ++i) {
        const MSTAxisParam& a = m_axes[i];
        // Ten significant digits: 1234.567890123 is stored as "1234.56789".
        auto put = [&](const char* key, double v) {
            sys->setLaserParam(kAxisGroup, mpKey(i, key), QString::number(v, 'g', 10));
        };
        put("station", a.station);
        put("axiss", a.axiss);
        put("unitType", a.unitType);
        put("pulseTurn", a.pulseTurn);
        put("pulseUnit", a.pulseUnit);
        put("pointTarget", a.pointTarget);
        put("pointAcc", a.pointAcc);
        put("pointType", a.pointType);
        put("axisStopType", a.axisStopType);
        put("pulseMode", a.pulseMode);
        put("zeroHard", a.zeroHard ? 1 : 0);
        put("axisLimit", a.axisLimit ? 1 : 0);
        put("axisLimitNeg", a.axisLimitNeg);
        put("axisLimitPos", a.axisLimitPos);
        put("zeroHigh", a.zeroHigh);
        put("zeroLow", a.zeroLow);
        put("homeStopTime", a.homeStopTime);
        put("homeHighAccTime", a.homeHighAccTime);
        put("homeLowAccTime", a.homeLowAccTime);
        put("homeMode", a.homeMode);
        put("homeOffset", a.homeOffset);
        put("servo", a.servo ? 1 : 0);
    }
    sys->sync();
}

// Guarantees at least one station. A list of four or fewer axes is padded to minimumAxes, each new
// axis numbered by its position, and the current axis is then forced to 4 even if it was set
// before. Any other out-of-range current axis also becomes 4.
void MSTParamPr::ensureDefaults() {
    if (m_stations.isEmpty())
        m_stations.append(MSTStation());
    if (m_axes.size() <= 4) {
        while (m_axes.size() < minimumAxes) {
            MSTAxisParam a;
            a.axiss = quint16(m_axes.size());
            m_axes.append(a);
        }
        m_currentAxis = 4;
    }
    if (m_currentAxis < 0 || m_currentAxis >= m_axes.size())
        m_currentAxis = 4;
}

void MSTParamPr::setStations(const QVector<MSTStation>& stations) {
    m_stations = stations;
    ensureDefaults();
}

// An invalid index falls back to the current axis. The returned reference points into m_axes, so a
// setAxisParam call that grows the list can move it.
MSTAxisParam& MSTParamPr::axisParam(int index) {
    if (!m_loaded)
        load();
    ensureDefaults();
    if (index < 0 || index >= m_axes.size())
        index = m_currentAxis;
    return m_axes[index];
}

// Negative indices are ignored. Writing index 7 into a five-axis list first adds default axes 5
// and 6. Nothing here is saved and no defaults are re-checked.
void MSTParamPr::setAxisParam(int index, const MSTAxisParam& p) {
    if (index < 0)
        return;
    if (!m_loaded)
        load();
    while (m_axes.size() <= index) {
        MSTAxisParam a;
        a.axiss = quint16(m_axes.size());
        m_axes.append(a);
    }
    m_axes[index] = p;
}

// Out-of-range indices are ignored; unlike axisParam this does not load, so the range is the list
// as it currently stands.
void MSTParamPr::setCurrentAxis(int index) {
    if (index >= 0 && index < m_axes.size())
        m_currentAxis = index;
}

// The text is cut at 511 characters and the code is returned unchanged. Codes above 9999 are
// logged as informational and emitted, negative codes are logged as errors, and 0 to 9999 as
// debugging.
int MSTParamPr::reportResult(int code, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (code > 9999) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "%s", text);
        emit message(code, QString::fromUtf8(text));
    } else if (code < 0) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "%s ret=%d", text, code);
    } else {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "%s ret=%d", text, code);
    }
    return code;
}
