#pragma once
// The logged-on user's level and what decides it: group "usermgr" of the machine ini and the
// role passwords of "/Appearance" in the user settings. Levels: 0 operator (nobody logged on,
// lowest), 1 engineer, 2 administrators, 3 manufactor. The logon dialog is the only writer of
// the system's level; it goes through here.

#include <QString>

class PW_UserLevels {
public:
    enum Level { Operator = 0, Engineer = 1, Administrators = 2, Manufactor = 3 };

    // The level a start begins with: 2 when user management is switched off ("enable" 0);
    // the stored "user_mode" (1 or 2) when "auto_logon" is 1; else 0. A machine ini without
    // the group or its "enable" key keeps the roles enforced: it must not open full rights.
    static int storedLogonLevel();
    // Sets the system's user level to the stored logon level and returns it.
    static int applyStoredLogon();
    // Level 0, stored as "user_mode" "0".
    static void logout();
    // Sets the system's level; storeMode also keeps it as "user_mode" for the next start.
    static void setLevel(int level, bool storeMode);

    static bool permissionsEnabled(); // "usermgr" "enable" not 0; missing: enforced
    static void setPermissionsEnabled(bool on);
    static bool autoLogon(); // "usermgr" "auto_logon" not 0 (missing: 0)
    static void setAutoLogon(bool on);

    // ---- role passwords (settings group "/Appearance") ----
    // "/engineerpwd", "/administratorspwd", "/manufactorpwd"; empty for other levels.
    static QString passwordKey(int level);
    // The password of a role whose key is absent: "usermgr" "default_password" of the machine
    // ini, "520137" when that is absent too. It may be kept there in digest form.
    static QString defaultPassword();
    // The stored form of the role's password (the default when the key is absent).
    static QString storedPassword(int level);
    static bool checkPassword(int level, const QString& typed);
    // Stores the password in digest form; false for a level without a password key.
    static bool setPassword(int level, const QString& password);

    // ---- installation codes of the hidden manufacturer access ----
    // "usermgr" "manufactor_code" (default "314702") and "quit_code" (default "wjq"); exact
    // text, or a digest of it.
    static bool isManufactorCode(const QString& text);
    static bool isQuitCode(const QString& text);
};
