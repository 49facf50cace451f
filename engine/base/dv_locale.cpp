/*
 * Builds languages from names canonicalised before Qt parses them, and keeps the listed code, name
 * and direction beside the Qt locale.
 */
#include "engine/base/dv_locale.h"

DV_Locale::DV_Locale() = default;

DV_Locale::DV_Locale(const QString& name) : QLocale(canonicaliseName(name)) {}

DV_Locale::~DV_Locale() = default;

void DV_Locale::setCanonical(const QString& code) { m_canonical = code; }

void DV_Locale::setDirection(int direction) { m_direction = direction; }

void DV_Locale::setName(const QString& name) { m_name = name; }

QString DV_Locale::toString() const {
    return QLocale::languageToString(language()) + " (" + QLocale::countryToString(country()) + ")";
}

QString DV_Locale::canonicaliseName(const QString& name) {
    const int i = name.indexOf('_');
    // No usable language part before "_": only the case is normalised.
    if (i < 2) return name.toLower();
    QString result = name.left(i).toLower();
    // The country part is kept only when exactly two characters follow the "_": "zh_cn" has length
    // 5 = 2 + 3.
    if (name.length() == i + 3) result += "_" + name.mid(i + 1, 2).toUpper();
    return result;
}
