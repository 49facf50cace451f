/*
 * Stores one hatch set of the fill dialog as text parameters through DV_System's laser-parameter
 * store, and reads it back through DV_HatchData::readLaserParams. Both directions use the group
 * name made from the set index. save formats every field itself, while load leaves all parsing to
 * the data class.
 */
#include "engine/geometry/dv_hatchsettings.h"

#include "engine/base/dv_system.h"
#include "engine/text/dv_hatchfill.h"

namespace DV_HatchSettings {

QString groupName(int setIndex) {
    // The index is zero-based and the group number one-based: set 0 gives "hatch1" and set 2 gives
    // "hatch3". No range check is made here.
    return QStringLiteral("hatch%1").arg(setIndex + 1);
}

void save(int setIndex, const DV_HatchData& s) {
    DV_System* sys = DV_System::instance();
    const QString group = groupName(setIndex);
    // The lambda captures sys and group by reference, so every key lands in the same group.
    const auto put = [&](const char* key, const QString& v) {
        sys->setLaserParam(group, QLatin1String(key), v);
    };
    const auto flag = [](bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    put("enable", flag(s.enable));
    put("enableContour", flag(s.enableContour));
    put("contourFirst", flag(s.contourFirst));
    put("edgeRound", flag(s.edgeRound));
    put("crossFill", flag(s.crossFill));
    // Fixed notation with set decimals: a spacing of 0.05 is written as "0.0500" and a margin of
    // 0.2 as "0.200".
    put("spacing", QString::number(s.spacing, 'f', 4));
    put("margin", QString::number(s.margin, 'f', 3));
    put("averageFill", flag(s.averageFill));
    put("coordinateMode", QString::number(s.coordinateMode));
    put("fillMode", QString::number(s.fillMode));
    put("crossMode", QString::number(s.crossMode));
    put("rotateEnable", flag(s.rotateEnable));
    // With six significant digits an angle of 0.785398163 is written as "0.785398".
    put("rotateAngle", QString::number(s.rotateAngle, 'g', 6));
    put("penNumber", QString::number(s.penNumber));
    put("angle", QString::number(s.angle, 'g', 6));
}

void load(int setIndex, DV_HatchData& set) {
    set.readLaserParams(groupName(setIndex));
}

} // namespace DV_HatchSettings
