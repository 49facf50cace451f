/*
 * Reads and writes the "usermgr" keys of the machine ini through DV_System, stores the role
 * passwords under "/Appearance" in DV_SettingsStore and sets DV_System's userLevel. Passwords are
 * always written as digests. Checks go through PW_PasswordDigest::matches, so a password stored in
 * clear text still works.
 */
#include "ui/settings/pw_userlevels.h"

#include <QSettings>
#include <QStringList>

#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "ui/settings/pw_passworddigest.h"

namespace {
const char* const kUserGroup = "usermgr";

int userIniInt(const char* key) {
    return DV_System::instance()->getLaserParam(kUserGroup, key).toInt();
}

// Asks QSettings directly so that a missing key can be told apart from one set to 0; a missing ini
// also gives false.
bool userIniHas(const char* key) {
    QSettings* ini = DV_System::instance()->laserSettings();
    return ini && ini->contains(QString("%1/%2").arg(kUserGroup, key));
}

bool matchesInstallationCode(const QString& text, const char* key, const char* def) {
    // The built-in default applies only when the ini has no such key; the stored value may be a
    // digest or clear text.
    const QString stored = DV_System::instance()->getLaserParam(kUserGroup, key, QString::fromLatin1(def));
    return PW_PasswordDigest::matches(text, stored);
}
} // namespace

int PW_UserLevels::storedLogonLevel() {
    if (!userIniHas("enable"))
        return Operator;
    // For example "enable" 0 gives 2 whatever "auto_logon" and "user_mode" hold.
    if (userIniInt("enable") == 0)
        return Administrators; // without permissions everyone administers
    const int mode = userIniInt("user_mode");
    // Only the levels a logon stores: a hand-edited 3 must not open manufacturer rights.
    if (userIniInt("auto_logon") == 1 && (mode == Engineer || mode == Administrators))
        return mode;
    return Operator;
}

int PW_UserLevels::applyStoredLogon() {
    const int level = storedLogonLevel();
    DV_System::instance()->userLevel = level;
    return level;
}

void PW_UserLevels::logout() {
    setLevel(Operator, true);
}

void PW_UserLevels::setLevel(int level, bool storeMode) {
    DV_System::instance()->userLevel = level;
    // Without storeMode the level lasts only until the program ends, and the next start reads the
    // old "user_mode".
    if (storeMode)
        DV_System::instance()->setLaserParam(kUserGroup, "user_mode", QString::number(level));
}

// A missing key counts as enforced, as at start-up, so that confirming the resource dialog
// does not switch the roles off on a machine whose ini lacks it.
bool PW_UserLevels::permissionsEnabled() {
    return !userIniHas("enable") || userIniInt("enable") != 0;
}
void PW_UserLevels::setPermissionsEnabled(bool on) {
    DV_System::instance()->setLaserParam(kUserGroup, "enable", on ? "1" : "0");
}
bool PW_UserLevels::autoLogon() {
    return userIniInt("auto_logon") != 0;
}
void PW_UserLevels::setAutoLogon(bool on) {
    DV_System::instance()->setLaserParam(kUserGroup, "auto_logon", on ? "1" : "0");
}

// Each key begins with a slash and is read inside the "/Appearance" group of the settings store.
QString PW_UserLevels::passwordKey(int level) {
    switch (level) {
    case Engineer:
        return "/engineerpwd";
    case Administrators:
        return "/administratorspwd";
    case Manufactor:
        return "/manufactorpwd";
    default:
        return QString();
    }
}

QString PW_UserLevels::defaultPassword() {
    return DV_System::instance()->getLaserParam(kUserGroup, "default_password", QStringLiteral("520137"));
}

QString PW_UserLevels::storedPassword(int level) {
    const QString key = passwordKey(level);
    if (key.isEmpty())
        return QString();
    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup("/Appearance");
    // An absent key falls back to the default password, so all three roles share it until each is
    // given its own.
    const QString value = store->readEntry(key, defaultPassword());
    store->endGroup();
    return value;
}

bool PW_UserLevels::checkPassword(int level, const QString& typed) {
    if (passwordKey(level).isEmpty())
        return false;
    return PW_PasswordDigest::matches(typed, storedPassword(level));
}

bool PW_UserLevels::setPassword(int level, const QString& password) {
    const QString key = passwordKey(level);
    if (key.isEmpty())
        return false;
    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup("/Appearance");
    // make() draws a fresh salt on each call, so storing the same password twice writes different
    // texts.
    const bool ok = store->writeEntry(key, PW_PasswordDigest::make(password));
    store->endGroup();
    return ok;
}

bool PW_UserLevels::isManufactorCode(const QString& text) {
    return matchesInstallationCode(text, "manufactor_code", "314702");
}
bool PW_UserLevels::isQuitCode(const QString& text) {
    return matchesInstallationCode(text, "quit_code", "wjq");
}
