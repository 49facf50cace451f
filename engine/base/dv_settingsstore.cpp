/*
 * Provides a single process-wide settings store that reads and writes user-scope QSettings through
 * a cache keyed by the normalised full key, which is the group prefix followed by the key. A read
 * returns a cached value if one exists; otherwise it reads QSettings and caches the result,
 * including a default. A write skips QSettings when the cache already holds an equal value, and
 * caches the value only after a successful sync. The clear methods remove data from QSettings,
 * drop the matching cache entries and set saveAllowed to false. Every QSettings access uses the
 * organisation and application stored by init.
 */
#include "engine/base/dv_settingsstore.h"

#include <QSettings>

bool DV_SettingsStore::saveAllowed = true;

namespace {
// QSettings treats "/a//b/" and "a/b" as one key; the cache must do the same.
QString normalised(const QString& key) {
    const QStringList parts = key.split('/', Qt::SkipEmptyParts);
    return parts.join('/');
}
}  // namespace

DV_SettingsStore* DV_SettingsStore::instance() {
    // The store is allocated once, on the first call, and is never deleted.
    static DV_SettingsStore* store = new DV_SettingsStore();
    return store;
}

void DV_SettingsStore::init(const QString& organisation, const QString& application) {
    m_organisation = organisation;
    m_application = application;
    m_group.clear();
}

void DV_SettingsStore::beginGroup(const QString& group) {
    // Groups do not nest: a new group replaces the previous one, and endGroup clears it instead of
    // restoring the outer group.
    m_group = group;
}

void DV_SettingsStore::endGroup() {
    m_group.clear();
}

QString DV_SettingsStore::fullKey(const QString& key) const {
    // Group and key are joined exactly as they stand, so any separator must already be part of
    // them; for example, "/Geometry/" and "Width" give "/Geometry/Width".
    return QString("%1%2").arg(m_group, key);
}

QVariant DV_SettingsStore::cachedValue(const QString& key) const {
    return m_cache.value(normalised(fullKey(key)));
}

void DV_SettingsStore::setCache(const QString& key, const QVariant& value) {
    m_cache.insert(normalised(fullKey(key)), value);
}

QString DV_SettingsStore::readEntry(const QString& key, const QString& def) {
    const QString full = fullKey(key);
    const QVariant cached = m_cache.value(normalised(full));
    if (cached.isValid()) return cached.toString();

    QSettings s(QSettings::NativeFormat, QSettings::UserScope, m_organisation, m_application);
    const QVariant v = s.value(full, QVariant(def));
    // The default is cached too, so a later read of the same key with a different default still
    // returns the first value.
    m_cache.insert(normalised(full), v);
    return v.toString();
}

int DV_SettingsStore::readNumEntry(const QString& key, int def) {
    const QString full = fullKey(key);
    const QVariant cached = m_cache.value(normalised(full));
    if (cached.isValid()) return cached.toInt();

    QSettings s(QSettings::NativeFormat, QSettings::UserScope, m_organisation, m_application);
    const QVariant v = s.value(full, QVariant(def));
    m_cache.insert(normalised(full), v);
    return v.toInt();
}

QByteArray DV_SettingsStore::readByteArrayEntry(const QString& key, const QString& def, bool* ok) {
    const QString full = fullKey(key);
    const QVariant cached = m_cache.value(normalised(full));
    if (cached.isValid()) return cached.toByteArray();

    QSettings s(QSettings::NativeFormat, QSettings::UserScope, m_organisation, m_application);
    // ok reports whether the key exists in QSettings; a cache hit returns earlier and leaves ok
    // untouched.
    if (ok) *ok = s.contains(full);
    const QVariant v = s.value(full, QVariant(def));
    m_cache.insert(normalised(full), v);
    return v.toByteArray();
}

bool DV_SettingsStore::writeEntry(const QString& key, const QVariant& value) {
    const QString full = fullKey(key);
    const QString cacheKey = normalised(full);
    const QVariant cached = m_cache.value(cacheKey);
    // An invalid cached value never short-circuits, so a key that is not yet cached is always
    // written.
    if (cached.isValid() && cached == value) return true;

    QSettings s(QSettings::NativeFormat, QSettings::UserScope, m_organisation, m_application);
    s.setValue(full, value);
    s.sync();
    if (s.status() != QSettings::NoError) {
        // Not cached, so the next write of the same value tries again.
        m_cache.remove(cacheKey);
        return false;
    }
    m_cache.insert(cacheKey, value);
    return true;
}

bool DV_SettingsStore::writeEntry(const QString& key, const QString& value) {
    return writeEntry(key, QVariant(value));
}

bool DV_SettingsStore::writeEntry(const QString& key, const char* value) {
    return writeEntry(key, QVariant(QString::fromUtf8(value)));
}

bool DV_SettingsStore::writeEntry(const QString& key, int value) {
    return writeEntry(key, QVariant(value));
}

bool DV_SettingsStore::writeEntry(const QString& key, double value) {
    return writeEntry(key, QVariant(value));
}

void DV_SettingsStore::removeTree(const QString& prefix) {
    // A kept cache entry would swallow the next write of the same value, losing it.
    const QString p = normalised(prefix);
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        // An empty prefix clears the whole cache. Otherwise, for example, "Geometry" removes
        // "Geometry" and "Geometry/Width" but not "GeometryOld".
        if (p.isEmpty() || it.key() == p || it.key().startsWith(p + '/'))
            it = m_cache.erase(it);
        else
            ++it;
    }
}

void DV_SettingsStore::clearAll() {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, m_organisation, m_application);
    s.clear();
    saveAllowed = false;
    removeTree(QString());
}

void DV_SettingsStore::clearGeometry() {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, m_organisation, m_application);
    s.remove("/Geometry");
    saveAllowed = false;
    removeTree("/Geometry");
}

void DV_SettingsStore::clearRecentFiles() {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, m_organisation, m_application);
    s.remove("/RecentFiles");
    saveAllowed = false;
    removeTree("/RecentFiles");
}
