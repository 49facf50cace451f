#include "engine/geometry/dv_arraysettings.h"

#include <QVariant>

#include <cmath>

#include "engine/base/dv_math.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_modification.h"

const char* const DV_ArraySettings::group = "array";

namespace {

QString read(const char* key, const QString& def) {
    return DV_System::instance()->getLaserParam(DV_ArraySettings::group, key, def);
}

int readInt(const char* key, int def) { return read(key, QString::number(def)).toInt(); }
double readDouble(const char* key, double def) { return read(key, QString::number(def)).toDouble(); }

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

QString twoDecimals(double v) { return QString::number(v, 'f', 2); }

// Spacing from either the pitch or the total distance over count - 1 items, reversed on request.
double spacing(int type, double step, double total, int count, int order) {
    double s = 0.0;
    if (type == 0)
        s = step;
    else if (count >= 2)
        s = total / (count - 1);
    return order == 1 ? -s : s;
}

} // namespace

void DV_ArraySettings::load() {
    arrayType = readChoice("arrayType", 0);
    circleNum = readInt("circlenum", 1);
    radius = readDouble("radius", 10);
    angleA = readDouble("anglea", 0);
    angleB = readDouble("angleb", 0);
    angleType = readChoice("angletype", 0);
    angleC = readDouble("anglec", 30);
    angleD = readDouble("angled", 360);
    row = readInt("row", 2);
    rowType = readChoice("rowtype", 0);
    rowStepSpacing = readDouble("rowStepSpacing", 10);
    rowTotalSpacing = readDouble("rowTotalSpacing", 100);
    rowOrderType = readChoice("rowordertype", 0);
    column = readInt("column", 2);
    columnType = readChoice("columntype", 0);
    columnStepSpacing = readDouble("columnStepSpacing", 10);
    columnTotalSpacing = readDouble("columnTotalSpacing", 100);
    columnOrderType = readChoice("columordertype", 1);
    isGraphi = readChoice("isGraphi", 1);
    const int order = readInt("alignType", 0);
    alignType = order >= 0 && order <= 3 ? order : 0;
    isSerialnumAdd = readChoice("isSerialnumAdd", 0) == 1;
    isGroupEntities = readChoice("isGroupEntities", 0) == 1;
}

void DV_ArraySettings::save() const {
    write("arrayType", QString::number(arrayType));
    write("circlenum", QString::number(circleNum));
    write("radius", twoDecimals(radius));
    write("anglea", twoDecimals(angleA));
    write("angleb", twoDecimals(angleB));
    write("angletype", QString::number(angleType));
    write("anglec", twoDecimals(angleC));
    write("angled", twoDecimals(angleD));
    write("row", QString::number(row));
    write("rowtype", QString::number(rowType));
    write("rowStepSpacing", twoDecimals(rowStepSpacing));
    write("rowTotalSpacing", twoDecimals(rowTotalSpacing));
    write("rowordertype", QString::number(rowOrderType));
    write("column", QString::number(column));
    write("columntype", QString::number(columnType));
    write("columnStepSpacing", twoDecimals(columnStepSpacing));
    write("columnTotalSpacing", twoDecimals(columnTotalSpacing));
    write("columordertype", QString::number(columnOrderType));
    write("isGraphi", QString::number(isGraphi));
    write("alignType", QString::number(alignType));
    write("isSerialnumAdd", isSerialnumAdd ? "1" : "0");
    write("isGroupEntities", isGroupEntities ? "1" : "0");
}

void DV_ArraySettings::applyTo(DV_RotateArrayData& data) const {
    data.arrayType = arrayType;
    data.number = 0;
    if (arrayType == 1) {
        data.number = circleNum;
        data.angle1 = 2.0 * M_PI - DV_Math::deg2rad(angleA);
        data.angle2 = 2.0 * M_PI - DV_Math::deg2rad(angleB);
        data.radius = radius;
        if (angleType == 0)
            data.stepAngle = 2.0 * M_PI - DV_Math::deg2rad(angleC);
        else if (circleNum != 0)
            data.stepAngle = 2.0 * M_PI - DV_Math::deg2rad(angleD) / circleNum;
    } else if (arrayType == 0) {
        data.xCount = row;
        data.yCount = column;
        data.xSpacing = spacing(rowType, rowStepSpacing, rowTotalSpacing, row, rowOrderType);
        data.ySpacing = spacing(columnType, columnStepSpacing, columnTotalSpacing, column, columnOrderType);
        data.alignType = alignType;
        data.spacingBetweenGraphics = isGraphi != 1;
    }
    data.isSerialnumAdd = isSerialnumAdd;
    data.isGroupEntities = isGroupEntities;
}
