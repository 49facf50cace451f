#include "ui/settings/pw_userlevels.h"

#include <QSettings>
#include <QStringList>

#include "engine/base/dv_system.h"

int PW_UserLevels::storedLogonLevel() {
    DV_System* sys = DV_System::instance();
    // A missing group must not open the program at full rights.
    if (!sys->laserSettings() || !sys->laserSettings()->childGroups().contains("usermgr")) return 0;
    bool ok = false;
    const int enable = sys->getLaserParam("usermgr", "enable", "1").toInt(&ok);
    if (ok && enable == 0) return 2;
    const int mode = sys->getLaserParam("usermgr", "user_mode", "0").toInt();
    const int autoLogon = sys->getLaserParam("usermgr", "auto_logon", "0").toInt();
    if (autoLogon == 1 && mode > 0 && mode <= 3) return mode;
    return 0;
}

int PW_UserLevels::applyStoredLogon() {
    const int level = storedLogonLevel();
    DV_System::instance()->userLevel = level;
    return level;
}

void PW_UserLevels::logout() {
    DV_System::instance()->userLevel = 0;
    DV_System::instance()->setLaserParam("usermgr", "user_mode", "0");
}
