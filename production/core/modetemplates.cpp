/*
 * Saves and loads two axis-marking templates as INI files through QSettings, and checks template
 * file suffixes. The axis-entity template is written in GBK. It holds the drawing, the axis
 * settings, a position mode with its own pair of values, and each row's flags for the named
 * entities plus a position text. The two-axis stitch template is written in UTF-8 as flat keys.
 * Each read gives default values when the path is not a file, and values written only under one
 * flag or mode are read back only under the same choice.
 */
#include "production/core/modetemplates.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

namespace {

QString modeTemplateTr(const char* text) { return QCoreApplication::translate("AxisEntitysMarkConfig", text); }

// Values are written to six significant digits, so 12.3456789 is stored as "12.3457".
QString spinText(double v) { return QString::number(v, 'g', 6); }

// Row 3's position key is "3/positonv": one INI group per row.
QString rowKey(int row, const QString& name) { return QStringLiteral("%1/%2").arg(row).arg(name); }

} // namespace

bool templateHasExactSuffix(const QString& path, const QString& suffix) {
    // Case matters here: "a.VXQ" does not end with ".vxq", while templateHasSuffix accepts it.
    return !path.isEmpty() && path.endsWith(suffix, Qt::CaseSensitive);
}

bool templateHasSuffix(const QString& path, const QString& suffix) {
    return !path.isEmpty() && path.endsWith(suffix, Qt::CaseInsensitive);
}

bool AxisEntityTemplate::write(const QString& path, bool card884, QString* error) const {
    if (rows.isEmpty()) {
        if (error)
            *error = modeTemplateTr("data error,save template file fail");
        return false;
    }
    QSettings s(path, QSettings::IniFormat);
    s.setIniCodec("GBK");
    // curAxis is stored only when card884 is set, and read loads it only under the same flag.
    if (card884)
        s.setValue(QStringLiteral("curAxis"), QString::number(curAxis));
    // The drawing's key is "vxq" inside the group "filepath", which read asks for as
    // "filepath/vxq".
    s.setValue(QStringLiteral("%1/%2").arg(QStringLiteral("filepath"), QStringLiteral("vxq")), drawing);
    s.setValue(QStringLiteral("axisunit"), axisUnit);
    s.setValue(QStringLiteral("absposition"), absolute ? QStringLiteral("1") : QStringLiteral("0"));
    s.setValue(QStringLiteral("positionmode"), QString::number(positionMode));
    // Mode 0 stores the equal start and step, mode 1 the average start and end; any other mode
    // stores neither pair.
    if (positionMode == 0) {
        s.setValue(QStringLiteral("equalstart"), spinText(equalStart));
        s.setValue(QStringLiteral("equaladdvalue"), spinText(equalAdd));
    } else if (positionMode == 1) {
        s.setValue(QStringLiteral("averagestart"), spinText(averageStart));
        s.setValue(QStringLiteral("averageend"), spinText(averageEnd));
    }
    s.setValue(QStringLiteral("aftermark"), afterMark ? 1 : 0);
    s.setValue(QStringLiteral("zerotype"), zeroType);
    // The zero position is kept only for zero type 1.
    if (zeroType == 1)
        s.setValue(QStringLiteral("zeroposition"), zeroPosition);
    s.setValue(QStringLiteral("entitynum"), QString::number(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        // Each row stores its entity flags as "1" or "0" under "row/name".
        for (const auto& item : rows[i].entities)
            s.setValue(rowKey(i, item.first), item.second ? QStringLiteral("1") : QStringLiteral("0"));
        s.setValue(rowKey(i, QStringLiteral("positonv")), rows[i].position);
    }
    s.sync();
    // Only the status is checked here, not whether the file is writable.
    if (s.status() != QSettings::NoError) {
        if (error)
            *error = modeTemplateTr("Cannot write the template file %1.").arg(path);
        return false;
    }
    return true;
}

AxisEntityTemplate AxisEntityTemplate::read(const QString& path, bool card884, const QStringList& names) {
    AxisEntityTemplate t;
    if (!QFileInfo(path).isFile())
        return t;
    QSettings s(path, QSettings::IniFormat);
    s.setIniCodec("GBK");
    if (card884)
        t.curAxis = s.value(QStringLiteral("curAxis")).toInt();
    t.drawing = s.value(QStringLiteral("filepath/vxq")).toString();
    t.axisUnit = s.value(QStringLiteral("axisunit")).toString();
    t.absolute = s.value(QStringLiteral("absposition")).toInt() == 1;
    t.positionMode = s.value(QStringLiteral("positionmode")).toInt();
    if (t.positionMode == 0) {
        t.equalStart = s.value(QStringLiteral("equalstart")).toDouble();
        t.equalAdd = s.value(QStringLiteral("equaladdvalue")).toDouble();
    } else if (t.positionMode == 1) {
        t.averageStart = s.value(QStringLiteral("averagestart")).toDouble();
        t.averageEnd = s.value(QStringLiteral("averageend")).toDouble();
    }
    t.afterMark = s.value(QStringLiteral("aftermark")).toInt() != 0;
    t.zeroType = s.value(QStringLiteral("zerotype")).toInt();
    if (t.zeroType == 1)
        t.zeroPosition = s.value(QStringLiteral("zeroposition")).toDouble();
    // A damaged count is held to 0..100000 rows.
    const int n = qBound(0, s.value(QStringLiteral("entitynum")).toInt(), 100000);
    t.rows.resize(n);
    for (int i = 0; i < n; ++i) {
        // Entity names come from the caller, not from the file: a name not in the file reads as
        // unchecked, and flags stored under other names are not read.
        for (const QString& name : names)
            t.rows[i].entities.push_back({name, s.value(rowKey(i, name)).toInt() == 1});
        t.rows[i].position = s.value(rowKey(i, QStringLiteral("positonv"))).toString();
    }
    return t;
}

bool AxisTwoStitchTemplate::write(const QString& path) const {
    // There is no empty check: every key is written each time, and the result is the status after
    // sync.
    QSettings s(path, QSettings::IniFormat);
    s.setIniCodec("UTF-8");
    s.setValue(QStringLiteral("%1/%2").arg(QStringLiteral("path"), QStringLiteral("vxq")), drawing);
    s.setValue(QStringLiteral("axisoffset"), axisOffset);
    s.setValue(QStringLiteral("entityoffset"), entityOffset);
    s.setValue(QStringLiteral("stitchtype"), stitchType);
    s.setValue(QStringLiteral("stitchvalue"), stitchValue);
    s.setValue(QStringLiteral("direction"), direction);
    s.setValue(QStringLiteral("aftermark"), afterMark);
    s.setValue(QStringLiteral("zerotype"), zeroType);
    s.setValue(QStringLiteral("zeropositionx"), zeroX);
    s.setValue(QStringLiteral("zeropositiony"), zeroY);
    s.setValue(QStringLiteral("finishCounts"), finishCounts);
    s.setValue(QStringLiteral("targetCounts"), targetCounts);
    s.setValue(QStringLiteral("targetChecked"), targetChecked);
    s.sync();
    return s.status() == QSettings::NoError;
}

AxisTwoStitchTemplate AxisTwoStitchTemplate::read(const QString& path) {
    AxisTwoStitchTemplate t;
    if (!QFileInfo(path).isFile())
        return t;
    QSettings s(path, QSettings::IniFormat);
    s.setIniCodec("UTF-8");
    t.drawing = s.value(QStringLiteral("path/vxq")).toString();
    t.axisOffset = s.value(QStringLiteral("axisoffset")).toDouble();
    t.entityOffset = s.value(QStringLiteral("entityoffset")).toDouble();
    t.stitchType = s.value(QStringLiteral("stitchtype")).toInt();
    t.stitchValue = s.value(QStringLiteral("stitchvalue")).toDouble();
    t.direction = s.value(QStringLiteral("direction")).toInt();
    t.afterMark = s.value(QStringLiteral("aftermark")).toInt();
    t.zeroType = s.value(QStringLiteral("zerotype")).toInt();
    t.zeroX = s.value(QStringLiteral("zeropositionx")).toDouble();
    t.zeroY = s.value(QStringLiteral("zeropositiony")).toDouble();
    return t;
}
