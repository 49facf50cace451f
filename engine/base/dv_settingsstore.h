#pragma once
// The user-settings door: every user setting is read and written here as a group and a
// key (both usually starting with "/"), on Qt's native settings store of the current user.
// Values read or written are cached for the rest of the run, so repeated reads cost a map
// lookup and writing an unchanged value touches nothing.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

class DV_SettingsStore {
public:
    static DV_SettingsStore* instance();

    // Set once at start-up, before anything reads a setting.
    void init(const QString& organisation, const QString& application);

    // Replaces the current group; groups do not nest.
    void beginGroup(const QString& group);
    void endGroup();
    QString group() const { return m_group; }

    QString readEntry(const QString& key, const QString& def = QString());
    int readNumEntry(const QString& key, int def = 0);
    // ok (when given) receives whether the store holds the key; only set on a cache miss.
    QByteArray readByteArrayEntry(const QString& key, const QString& def = QString(),
                                  bool* ok = nullptr);

    // True when the value is in the store afterwards (or already was).
    bool writeEntry(const QString& key, const QVariant& value);
    bool writeEntry(const QString& key, const QString& value);
    bool writeEntry(const QString& key, const char* value);
    bool writeEntry(const QString& key, int value);
    bool writeEntry(const QString& key, double value);

    // Remove settings from the store and forget the matching cached values.
    void clearAll();
    void clearGeometry();
    void clearRecentFiles();

    // Cached value of the key under the current group; invalid when not cached.
    QVariant cachedValue(const QString& key) const;
    void setCache(const QString& key, const QVariant& value);

    // False once any clear ran: dialogs must not write their values back over the cleared store.
    static bool saveAllowed;

private:
    DV_SettingsStore() = default;
    QString fullKey(const QString& key) const;
    void removeTree(const QString& prefix);

    // Keyed by the normalised full key, so one key name under two groups stays two values.
    QMap<QString, QVariant> m_cache;
    QString m_organisation;
    QString m_application;
    QString m_group;
};
