// Operator logon: the start-up level, logging roles on and off, the stored password forms and
// the hidden manufacturer access.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "settings_testenv.h"
#include "ui/common/pw_setvaluedialog.h"
#include "ui/settings/pw_dlgusermgr.h"
#include "ui/settings/pw_passworddigest.h"
#include "ui/settings/pw_userlevels.h"

using namespace settingstest;

namespace {

// Rewrites the usermgr group from scratch. A null argument leaves that key absent, which the
// start-up cases treat differently from a stored value.
void setUserIni(const char* enable, const char* autoLogon, const char* mode) {
    sys()->removeLaserParam("usermgr");
    if (enable)
        sys()->setLaserParam("usermgr", "enable", enable);
    if (autoLogon)
        sys()->setLaserParam("usermgr", "auto_logon", autoLogon);
    if (mode)
        sys()->setLaserParam("usermgr", "user_mode", mode);
}

// Empties the store that holds the passwords and sets saveAllowed back to true, the state env()
// sets up.
void clearPasswords() {
    DV_SettingsStore::instance()->clearAll();
    DV_SettingsStore::saveAllowed = true;
}

// Wraps a logon dialog and records every level it announces. initLogon runs after the connect, so
// the start-up announcement is caught too.
struct Dialog {
    PW_DlgUserMgr dlg{nullptr, true};
    QList<int> spy; // levels announced
    Dialog() {
        QObject::connect(&dlg, &PW_DlgUserMgr::userModeChanged, [this](int level) { spy << level; });
        dlg.initLogon();
    }
    // Checks the role, types the password and clicks Logon. It returns true only when no message
    // box ran, and it requires the password field to be emptied after every attempt, right or
    // wrong.
    bool logon(QRadioButton* role, const QString& password) {
        role->setChecked(true);
        dlg.le_pwd->setText(password);
        // Old messages are cleared first so that only this attempt's boxes count.
        env().messages.clear();
        dlg.pb_logon->click();
        EXPECT_TRUE(dlg.le_pwd->text().isEmpty());
        return env().messages.isEmpty();
    }
};

} // namespace

TEST(UserLogon, StartupLevelFromTheStoredState) {
    env();
    struct Case {
        const char* name;
        const char* enable;
        const char* autoLogon;
        const char* mode;
        int level;
        bool autoChecked;
    } cases[] = {
        {"no usermgr group: roles stay enforced", nullptr, nullptr, nullptr, 0, false},
        {"group without enable: enforced", nullptr, "1", "2", 0, true},
        {"permissions off: everyone administers", "0", "1", "1", 2, true},
        {"permissions off, nothing else", "0", nullptr, nullptr, 2, false},
        {"auto logon restores the role", "1", "1", "2", 2, true},
        {"a hand-edited manufacturer level is not restored", "1", "1", "3", 0, true},
        {"no auto logon: nobody", "1", "0", "2", 0, false},
        {"auto logon with mode 0", "1", "1", "0", 0, true},
        {"auto logon with a negative mode", "1", "1", "-1", 0, true},
        {"auto logon with a mode out of range", "1", "1", "9", 0, true},
        {"auto logon must be exactly 1", "1", "2", "2", 0, true},
    };
    // As the cases show, enable 0 gives level 2 whatever else is stored, and a missing enable
    // counts as enforced. A stored mode is restored only with enable 1, auto_logon exactly 1 and a
    // mode of 1 or 2. For example, mode 3 or 9 falls back to 0.
    for (const Case& c : cases) {
        setUserIni(c.enable, c.autoLogon, c.mode);
        // Read before the dialog exists, so the comparison below shows that building it wrote
        // nothing back.
        const QString before = sys()->getLaserParam("usermgr", "auto_logon");
        Dialog d;
        EXPECT_EQ(d.dlg.mode(), c.level) << c.name;
        EXPECT_EQ(sys()->userLevel, c.level) << c.name;
        // The count is asserted, so the at(0) below never reads an empty list.
        ASSERT_EQ(d.spy.count(), 1) << c.name; // announced even when it stays 0
        EXPECT_EQ(d.spy.at(0), c.level) << c.name;
        EXPECT_EQ(d.dlg.cb_autologon->isChecked(), c.autoChecked) << c.name;
        // Showing the stored switch writes nothing back.
        EXPECT_EQ(sys()->getLaserParam("usermgr", "auto_logon"), before) << c.name;
        EXPECT_TRUE(d.dlg.rb_manufactor->isHidden()) << c.name;
        EXPECT_TRUE(d.dlg.rb_engineer->isChecked()) << c.name;
    }
}

// One dialog serves all the cases, so levels carry over. The last case keeps level 2 from the case
// before it because a failed logon changes nothing.
TEST(UserLogon, RightAndWrongPasswords) {
    setUserIni("1", "1", "0");
    // With the store empty, the default password is accepted for each role.
    clearPasswords();
    Dialog d;
    struct Case {
        const char* name;
        QRadioButton* role;
        const char* password;
        bool ok;
        int level;
        const char* storedMode;
    } cases[] = {
        {"wrong engineer password", d.dlg.rb_engineer, "123456", false, 0, "0"},
        {"empty password", d.dlg.rb_engineer, "", false, 0, "0"},
        {"default engineer password", d.dlg.rb_engineer, "520137", true, 1, "1"},
        {"default administrator password", d.dlg.rb_administrators, "520137", true, 2, "2"},
        {"administrator with a wrong one keeps the level", d.dlg.rb_administrators, "52013", false, 2, "2"},
    };
    for (const Case& c : cases) {
        d.spy.clear();
        EXPECT_EQ(d.logon(c.role, c.password), c.ok) << c.name;
        EXPECT_EQ(sys()->userLevel, c.level) << c.name;
        EXPECT_EQ(sys()->getLaserParam("usermgr", "user_mode"), c.storedMode) << c.name;
        EXPECT_EQ(d.spy.count(), c.ok ? 1 : 0) << c.name;
        // A wrong or empty password runs exactly one box with this text; a right one runs none.
        const QStringList expected = c.ok ? QStringList() : QStringList("Password input error!");
        EXPECT_EQ(env().messages, expected) << c.name;
    }
}

TEST(UserLogon, LogoutStoresZeroAndManufacturerIsNeverRestored) {
    setUserIni("1", "1", "0");
    clearPasswords();
    Dialog d;
    ASSERT_TRUE(d.logon(d.dlg.rb_engineer, "520137"));
    EXPECT_EQ(sys()->getLaserParam("usermgr", "user_mode"), "1");
    d.spy.clear();
    d.dlg.logout();
    EXPECT_EQ(sys()->userLevel, 0);
    EXPECT_EQ(sys()->getLaserParam("usermgr", "user_mode"), "0");
    ASSERT_EQ(d.spy.count(), 1);
    EXPECT_EQ(d.spy.at(0), 0);

    // The manufacturer logs on without leaving a trace for the next start.
    d.dlg.rb_manufactor->show();
    ASSERT_TRUE(d.logon(d.dlg.rb_manufactor, "520137"));
    EXPECT_EQ(sys()->userLevel, 3);
    // Level 3 takes effect in memory, but user_mode keeps the 0 left by logout, so a dialog built
    // now starts at 0.
    EXPECT_EQ(sys()->getLaserParam("usermgr", "user_mode"), "0");
    Dialog next;
    EXPECT_EQ(next.dlg.mode(), 0);
    d.dlg.logout();
    // Logging out hides the manufacturer choice again and falls back to engineer.
    EXPECT_TRUE(d.dlg.rb_manufactor->isHidden());
    EXPECT_TRUE(d.dlg.rb_engineer->isChecked());
}

// Each toggle of the checkbox writes auto_logon straight away, as 1 or 0, without a Logon click.
TEST(UserLogon, AutoLogonSwitchIsWrittenAtOnce) {
    setUserIni("1", "0", "0");
    Dialog d;
    d.dlg.cb_autologon->setChecked(true);
    EXPECT_EQ(sys()->getLaserParam("usermgr", "auto_logon"), "1");
    d.dlg.cb_autologon->setChecked(false);
    EXPECT_EQ(sys()->getLaserParam("usermgr", "auto_logon"), "0");
}

TEST(UserLogon, StoredPasswordForms) {
    setUserIni("1", "0", "0");
    clearPasswords();
    // An older clear value keeps working; a digest verifies; the default no longer applies.
    setAppearance("/engineerpwd", "oldclear");
    setAppearance("/administratorspwd", PW_PasswordDigest::make("s3cret"));
    // An empty stored value is a real password: only an empty entry matches, and the default is
    // refused.
    setAppearance("/manufactorpwd", "");
    Dialog d;
    d.dlg.rb_manufactor->show();
    struct Case {
        QRadioButton* role;
        const char* password;
        bool ok;
    } cases[] = {{d.dlg.rb_engineer, "oldclear", true},     {d.dlg.rb_engineer, "520137", false},
                 {d.dlg.rb_administrators, "s3cret", true}, {d.dlg.rb_administrators, "s3cre", false},
                 {d.dlg.rb_manufactor, "", true},           {d.dlg.rb_manufactor, "520137", false}};
    for (const Case& c : cases)
        EXPECT_EQ(d.logon(c.role, c.password), c.ok) << c.password;
    // Cleared again so these stored passwords do not reach later tests.
    clearPasswords();
}

TEST(UserLogon, DefaultPasswordIsAnInstallationSetting) {
    setUserIni("1", "0", "0");
    clearPasswords();
    // default_password in the usermgr group replaces the built-in default for a role with nothing
    // stored.
    sys()->setLaserParam("usermgr", "default_password", "777888");
    EXPECT_FALSE(PW_UserLevels::checkPassword(PW_UserLevels::Engineer, "520137"));
    EXPECT_TRUE(PW_UserLevels::checkPassword(PW_UserLevels::Engineer, "777888"));
    // Removed and cleared again so later tests see the built-in default.
    sys()->removeLaserParam("usermgr", "default_password");
    clearPasswords();
}

TEST(PasswordDigest, SaltedAndVerified) {
    const QString a = PW_PasswordDigest::make("520137");
    const QString b = PW_PasswordDigest::make("520137");
    EXPECT_NE(a, b); // fresh salt each time
    EXPECT_FALSE(a.contains("520137"));
    EXPECT_TRUE(PW_PasswordDigest::isDigest(a));
    EXPECT_TRUE(PW_PasswordDigest::matches("520137", a));
    EXPECT_FALSE(PW_PasswordDigest::matches("520138", a));
    EXPECT_FALSE(PW_PasswordDigest::matches(a, a));
    // Texts that only look like digests are clear passwords.
    for (const char* clear : {"pbkdf2-sha256$1$x$y", "pbkdf2-sha256$0$AAAA$AAAA", "520137", ""}) {
        EXPECT_FALSE(PW_PasswordDigest::isDigest(clear)) << clear;
        // A stored value that is not a digest is compared as plain text, so each of these matches
        // itself, the empty text included.
        EXPECT_TRUE(PW_PasswordDigest::matches(clear, clear)) << clear;
    }
}

// The code box is a non-modal PW_SetValueDialog, created up front and kept hidden. Its input is a
// password field, and a code typed and then cancelled does not stay in value().
TEST(UserLogon, CodeEntryIsTheValueDialogAndForgetsACancelledCode) {
    setUserIni("1", "0", "0");
    Dialog d;
    PW_SetValueDialog* code = d.dlg.codeDialog();
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->objectName(), "PW_SetValueDialog");
    EXPECT_FALSE(code->isModal());
    EXPECT_TRUE(code->isHidden());
    env().answer = [&](QDialog* dlg) {
        if (dlg != code)
            return int(QDialog::Rejected);
        EXPECT_EQ(code->leNewValue->echoMode(), QLineEdit::Password);
        code->leNewValue->setText("314702");
        return int(QDialog::Rejected); // typed, then cancelled
    };
    // Eleven clicks on tb_changjia open the code box, as HiddenManufacturerAccess counts out.
    for (int i = 0; i < 11; ++i)
        d.dlg.tb_changjia->click();
    env().answer = nullptr;
    EXPECT_TRUE(code->value().isEmpty());
    EXPECT_TRUE(d.dlg.rb_manufactor->isHidden());
}

TEST(UserLogon, HiddenManufacturerAccess) {
    setUserIni("1", "0", "0");
    Dialog d;
    QDialog* code = d.dlg.codeDialog();
    ASSERT_NE(code, nullptr);
    auto* input = code->findChild<QLineEdit*>("leNewValue");
    ASSERT_NE(input, nullptr);
    int asked = 0;
    QString typed;
    env().answer = [&](QDialog* dlg) {
        if (dlg != code)
            return int(QDialog::Rejected);
        ++asked;
        EXPECT_EQ(input->echoMode(), QLineEdit::Password);
        input->setText(typed);
        return int(QDialog::Accepted);
    };
    typed = "000000";
    // Ten clicks ask nothing. The eleventh runs the box once and resets the click count to 0.
    for (int i = 0; i < 10; ++i)
        d.dlg.tb_changjia->click();
    EXPECT_EQ(asked, 0); // ten clicks do nothing
    d.dlg.tb_changjia->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(d.dlg.clickCount(), 0);
    EXPECT_TRUE(d.dlg.rb_manufactor->isHidden()); // wrong code: silent
    // The input is emptied after each use, so no code is left in the box for its next opening.
    EXPECT_TRUE(input->text().isEmpty());

    // The code this test accepts shows the manufacturer choice and checks it.
    typed = "314702";
    for (int i = 0; i < 11; ++i)
        d.dlg.tb_changjia->click();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(d.dlg.rb_manufactor->isHidden());
    EXPECT_TRUE(d.dlg.rb_manufactor->isChecked());

    // The quit code asks for the normal exit instead of leaving the event loop.
    int quits = 0;
    QObject::connect(&d.dlg, &PW_DlgUserMgr::quitRequested, [&quits] { ++quits; });
    typed = "wjq";
    for (int i = 0; i < 11; ++i)
        d.dlg.tb_changjia->click();
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(quits, 1);
    // The box is emptied after the quit code too.
    EXPECT_TRUE(input->text().isEmpty());
    env().answer = nullptr;

    // The count starts again after three seconds.
    for (int i = 0; i < 5; ++i)
        d.dlg.tb_changjia->click();
    EXPECT_EQ(d.dlg.clickCount(), 5);
    // The reset slot is called directly, so the test does not wait out the delay.
    d.dlg.onClearClickCnt();
    EXPECT_EQ(d.dlg.clickCount(), 0);
}
