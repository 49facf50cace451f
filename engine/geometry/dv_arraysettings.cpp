/*
 * Keeps the array tool's settings as strings among the system's laser parameters under the "array"
 * group, and turns them into DV_RotateArrayData. load reads every field with a default and clamps
 * the choices and alignType. save writes them back, rounding reals to two decimals. applyTo fills
 * either circular (arrayType 1) or rectangular (arrayType 0) parameters, so load must run first
 * for it to see the stored values.
 */
#include "engine/geometry/dv_arraysettings.h"

#include <QVariant>

#include <cmath>

#include "engine/base/dv_math.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_modification.h"

const char* const DV_ArraySettings::group = "array";

namespace dv_arraysettings {

QString read(const char* key, const QString& def) {
    return DV_System::instance()->getLaserParam(DV_ArraySettings::group, key, def);
}

// Unparsable stored text gives 0 (the Qt conversion's failure value), not def.
int readInt(const char* key, int def) {
    return read(key, QString::number(def)).toInt();
}
double readDouble(const char* key, double def) {
    return read(key, QString::number(def)).toDouble();
}

// Choices keep their default unless the stored text is exactly "0" or "1".
int readChoice(const char* key, int def) {
    const QString v = read(key, QString::number(def));
    if (v == QLatin1String("0"))
        return 0;
    if (v == QLatin1String("1"))
        return 1;
    return def;
}

void write(const char* key, const QString& value) {
    DV_System::instance()->setLaserParam(DV_ArraySettings::group, key, value);
}

QString twoDecimals(double v) {
    return QString::number(v, 'f', 2);
}

// Spacing from either the pitch or the total distance over count - 1 items, reversed on request.
double spacing(int type, double step, double total, int count, int order) {
    double s = 0.0;
    if (type == 0)
        s = step;
    else if (count >= 2)
        s = total / (count - 1);
    return order == 1 ? -s : s;
}

} // namespace dv_arraysettings

namespace dvas = dv_arraysettings;

void DV_ArraySettings::load() {
    arrayType = dvas::readChoice("arrayType", 0);
    circleNum = dvas::readInt("circlenum", 1);
    radius = dvas::readDouble("radius", 10);
    angleA = dvas::readDouble("anglea", 0);
    angleB = dvas::readDouble("angleb", 0);
    angleType = dvas::readChoice("angletype", 0);
    angleC = dvas::readDouble("anglec", 30);
    angleD = dvas::readDouble("angled", 360);
    row = dvas::readInt("row", 2);
    rowType = dvas::readChoice("rowtype", 0);
    rowStepSpacing = dvas::readDouble("rowStepSpacing", 10);
    rowTotalSpacing = dvas::readDouble("rowTotalSpacing", 100);
    rowOrderType = dvas::readChoice("rowordertype", 0);
    column = dvas::readInt("column", 2);
    columnType = dvas::readChoice("columntype", 0);
    columnStepSpacing = dvas::readDouble("columnStepSpacing", 10);
    columnTotalSpacing = dvas::readDouble("columnTotalSpacing", 100);
    // Column order defaults to 1, so column spacing comes out negative unless the setting is
    // changed.
    columnOrderType = dvas::readChoice("columordertype", 1);
    isGraphi = dvas::readChoice("isGraphi", 1);
    const int order = dvas::readInt("alignType", 0);
    // An alignType outside 0–3 falls back to 0.
    alignType = order >= 0 && order <= 3 ? order : 0;
    isSerialnumAdd = dvas::readChoice("isSerialnumAdd", 0) == 1;
    isGroupEntities = dvas::readChoice("isGroupEntities", 0) == 1;
}

void DV_ArraySettings::save() const {
    dvas::write("arrayType", QString::number(arrayType));
    dvas::write("circlenum", QString::number(circleNum));
    // Reals are stored with two decimals, so 10.456 reloads as 10.46.
    dvas::write("radius", dvas::twoDecimals(radius));
    dvas::write("anglea", dvas::twoDecimals(angleA));
    dvas::write("angleb", dvas::twoDecimals(angleB));
    dvas::write("angletype", QString::number(angleType));
    dvas::write("anglec", dvas::twoDecimals(angleC));
    dvas::write("angled", dvas::twoDecimals(angleD));
    dvas::write("row", QString::number(row));
    dvas::write("rowtype", QString::number(rowType));
    dvas::write("rowStepSpacing", dvas::twoDecimals(rowStepSpacing));
    dvas::write("rowTotalSpacing", dvas::twoDecimals(rowTotalSpacing));
    dvas::write("rowordertype", QString::number(rowOrderType));
    dvas::write("column", QString::number(column));
    dvas::write("columntype", QString::number(columnType));
    dvas::write("columnStepSpacing", dvas::twoDecimals(columnStepSpacing));
    dvas::write("columnTotalSpacing", dvas::twoDecimals(columnTotalSpacing));
    dvas::write("columordertype", QString::number(columnOrderType));
    dvas::write("isGraphi", QString::number(isGraphi));
    dvas::write("alignType", QString::number(alignType));
    dvas::write("isSerialnumAdd", isSerialnumAdd ? "1" : "0");
    dvas::write("isGroupEntities", isGroupEntities ? "1" : "0");
}

void DV_ArraySettings::applyTo(DV_RotateArrayData& data) const {
    data.arrayType = arrayType;
    // number stays 0 unless the array is circular.
    data.number = 0;
    if (arrayType == 1) {
        data.number = circleNum;
        // Degrees become 2π minus their radians, which reverses the direction: angleA 90 gives
        // 3π/2.
        data.angle1 = DV_Math::TwoPi - DV_Math::deg2rad(angleA);
        data.angle2 = DV_Math::TwoPi - DV_Math::deg2rad(angleB);
        data.radius = radius;
        // angleType 0 uses angleC as the step. Otherwise angleD is shared among circleNum copies,
        // so 360 over 4 gives 2π − π/2. With circleNum 0, stepAngle is left unchanged.
        if (angleType == 0)
            data.stepAngle = DV_Math::TwoPi - DV_Math::deg2rad(angleC);
        else if (circleNum != 0)
            data.stepAngle = DV_Math::TwoPi - DV_Math::deg2rad(angleD) / circleNum;
    } else if (arrayType == 0) {
        data.xCount = row;
        data.yCount = column;
        data.xSpacing = dvas::spacing(rowType, rowStepSpacing, rowTotalSpacing, row, rowOrderType);
        data.ySpacing =
            dvas::spacing(columnType, columnStepSpacing, columnTotalSpacing, column, columnOrderType);
        data.alignType = alignType;
        // isGraphi 1, its default, turns spacingBetweenGraphics off.
        data.spacingBetweenGraphics = isGraphi != 1;
    }
    data.isSerialnumAdd = isSerialnumAdd;
    data.isGroupEntities = isGroupEntities;
}
