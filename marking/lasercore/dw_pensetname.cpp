/*
 * Checks a proposed pen-set name against the group names the machine settings use,
 * case-insensitively, and returns a translated message for the first rule the name breaks.
 */
#include "marking/lasercore/dw_pensetname.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

namespace DW_PenSetName {

bool isReservedGroup(const QString& name) {
    static const QStringList groups = {
        "zazuziviz",       "defaultzazuziviz", "9point",       "25point",       "userparamlist",
        "shortcut",        "defaultshortcut",  "laserconfig",  "fiberconfig",   "co2config",
        "yagconfig",       "mnlconfig",        "redlight",     "bigarea",       "log",
        "imageColorPower", "usermgr",          "portSetting",  "Communication", "AutoFocus",
        "galvo",           "station",          "module",       "remote",        "serialnetport",
        "outputtext",      "docmentsmark",     "importvector", "backuptest",    "bililocked",
        "array",           "General"};
    // The n x n correction tables: "49point", "81point2", "1089point3", ...
    static const QRegularExpression table(QStringLiteral("^\\d+point[23]?$"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (const QString& g : groups)
        if (g.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    // Example: "49POINT2" and "textDate1" are reserved, while "point9" and "49points" are not.
    return table.match(name).hasMatch() || name.startsWith(QLatin1String("textDate"), Qt::CaseInsensitive);
}

QString problem(const QString& name) {
    auto tr = [](const char* text) { return QCoreApplication::translate("PW_DazivEzurParam", text); };
    // Only this test trims; the checks below see the name as typed, and an empty result means it
    // passed them all.
    if (name.trimmed().isEmpty())
        return tr("Param name can not be empty");
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return tr("Param name can not contain \"/\" or \"\\\"");
    if (isReservedGroup(name))
        return tr("Param name is reserved by the machine settings");
    return QString();
}

} // namespace DW_PenSetName
