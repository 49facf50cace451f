#pragma once
// The logged-on user's level from group "usermgr" of the machine ini: 0 operator (lowest),
// 1 engineer, 2 administrator, 3 manufacturer. Without a "usermgr" group nobody is logged on.

class PW_UserLevels {
public:
    // The level a start begins with: 2 when user management is switched off ("enable" 0);
    // the stored "user_mode" when "auto_logon" is 1 and the mode is above 0; else 0.
    static int storedLogonLevel();
    // Sets the system's user level to the stored logon level and returns it.
    static int applyStoredLogon();
    // Level 0, stored as "user_mode" "0".
    static void logout();
};
