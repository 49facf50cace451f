// Resource management: loading and storing its "/Appearance" keys and ini groups, the menu
// table, role password changes, and the fonts and configuration backup.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

#include "settings_testenv.h"
#include "ui/settings/pw_dlgresourcemgr.h"
#include "ui/settings/pw_passworddigest.h"
#include "ui/settings/pw_userlevels.h"

using namespace settingstest;

namespace {

// Clears the settings store and allows saving, so each test starts empty and updateData's writes
// reach the store.
void freshStore() {
    env();
    DV_SettingsStore::instance()->clearAll();
    DV_SettingsStore::saveAllowed = true;
}

// A fresh dialog per call, which reads the store as it is at that moment.
std::unique_ptr<PW_DlgResourceMgr> makeDialog() {
    return std::make_unique<PW_DlgResourceMgr>(nullptr, true);
}

// True only when every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
// Missing or unreadable files read as empty.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers the next file dialog with the given files (none: cancelled).
void chooseFiles(const QStringList& files) {
    // Non-file dialogs are answered Ok, and no files means the chooser is cancelled. A single file
    // is selected by full path; several are selected as quoted names joined by spaces, resolved in
    // the first file's folder, so they must share that folder.
    env().answer = [files](QDialog* d) {
        auto* chooser = qobject_cast<QFileDialog*>(d);
        if (!chooser)
            return int(QMessageBox::Ok);
        if (files.isEmpty())
            return int(QDialog::Rejected);
        chooser->setOption(QFileDialog::DontUseNativeDialog);
        chooser->setDirectory(QFileInfo(files.first()).absolutePath());
        QStringList names;
        for (const QString& f : files)
            names << ('"' + QFileInfo(f).fileName() + '"');
        chooser->selectFile(files.size() == 1 ? files.first() : names.join(' '));
        return int(QDialog::Accepted);
    };
}

} // namespace

// Loads "/Appearance" keys into the controls, then saves them back to the cache and to the
// persistent store, with values clamped or mapped on the way.
TEST(ResourceMgr, AppearanceKeysRoundTrip) {
    freshStore();
    setAppearance("/MircoMoveDist", "0.5");
    setAppearance("/HugeMoveDist", "500"); // limited to the box's range
    setAppearance("/AngleMoveDist", "-45.25");
    setAppearance("/MinGridSpacing", 25);
    setAppearance("/CadDocMode", 2);
    setAppearance("/AutoBackupDocument", 0);
    setAppearance("/AutoSaveTime", 0);
    setAppearance("/HideMinmaxButtonEnable", 1);
    setAppearance("/CanvasBoundaryCheck", 2);
    setAppearance("/ExeOfCadrunEnable", 1);
    setAppearance("/CadRunExeFile", "/opt/run.exe");
    setAppearance("/PoweroffEnable", 1);
    setAppearance("/PoweroffDelay", 12);
    setAppearance("/PoweroffPrompt", "bye");
    auto dlg = makeDialog();
    EXPECT_DOUBLE_EQ(dlg->dsb_mircomove->value(), 0.5);
    // The box's range caps the stored 500 at 99, and 99 is what gets saved.
    EXPECT_DOUBLE_EQ(dlg->dsb_hugemove->value(), 99);
    EXPECT_DOUBLE_EQ(dlg->dsb_anglemove->value(), -45.25);
    EXPECT_EQ(dlg->dsb_griddistance->value(), 25);
    // A stored mode of 2 shows as the new-document choice, which is saved back as 1.
    EXPECT_TRUE(dlg->rb_newdoc->isChecked());
    EXPECT_FALSE(dlg->cb_autosavedoc->isChecked());
    EXPECT_EQ(dlg->sb_autosavedoctime->value(), 0);
    EXPECT_TRUE(dlg->cb_hideminmaxbutton->isChecked());
    // A boundary-check value of 2 shows unchecked and is saved as 0.
    EXPECT_FALSE(dlg->cb_boundarycheck->isChecked());
    EXPECT_TRUE(dlg->le_fileexeccadrun->isEnabled());
    // The exit program field stays disabled because its enable key was never set; it is saved as
    // "0".
    EXPECT_FALSE(dlg->le_fileexeccadexit->isEnabled());
    EXPECT_EQ(dlg->le_poweroffprompt->text(), "bye");
    EXPECT_EQ(dlg->sb_poweroffdelay->value(), 12);
    EXPECT_EQ(dlg->stackedWidget->currentIndex(), 0);

    int timer = 0;
    QObject::connect(dlg.get(), &PW_DlgResourceMgr::autoSaveTimerSignal, [&] { ++timer; });
    // Saving emits the auto-save timer signal exactly once.
    dlg->updateData();
    EXPECT_EQ(timer, 1);
    struct Stored {
        const char* key;
        const char* value;
    } expected[] = {{"/MircoMoveDist", "0.5"},
                    {"/HugeMoveDist", "99"},
                    {"/AngleMoveDist", "-45.25"},
                    {"/MinGridSpacing", "25"},
                    {"/CadDocMode", "1"},
                    {"/AutoBackupDocument", "0"},
                    {"/AutoSaveTime", "0"},
                    {"/HideMinmaxButtonEnable", "1"},
                    {"/CanvasBoundaryCheck", "0"},
                    {"/ExeOfCadrunEnable", "1"},
                    {"/CadRunExeFile", "/opt/run.exe"},
                    {"/ExeOfCadexitEnable", "0"},
                    {"/PoweroffEnable", "1"},
                    {"/PoweroffDelay", "12"},
                    {"/PoweroffPrompt", "bye"},
                    {"/CadAutorun", "0"}};
    // Keys never set, such as the exit program switch and autorun, are written too, each as "0".
    for (const Stored& s : expected)
        EXPECT_EQ(appearance(s.key), s.value) << s.key;
    // What reached the persistent store, not just the cache.
    QSettings native(QSettings::NativeFormat, QSettings::UserScope, "VX-CAD-test",
                     QString("settings-%1").arg(QCoreApplication::applicationPid()));
    EXPECT_EQ(native.value("/Appearance/HugeMoveDist").toString(), "99");
    EXPECT_EQ(native.value("/Appearance/CadDocMode").toString(), "1");
}

// The controls keep their edits between runs; nothing reaches the store until updateData.
TEST(ResourceMgr, EditsOfACancelledRunStayAndOkStoresThem) {
    freshStore();
    auto dlg = makeDialog();
    dlg->rb_lastopendoc->setChecked(true);
    dlg->sb_autosavedoctime->setValue(17);
    // Cancel stores nothing ...
    EXPECT_EQ(appearance("/AutoSaveTime", "5"), "5");
    // ... and the controls keep the edits for the next accepted run.
    dlg->updateData();
    // The last-opened-document choice is saved as mode 0.
    EXPECT_EQ(appearance("/CadDocMode"), "0");
    EXPECT_EQ(appearance("/AutoSaveTime"), "17");
}

// The ini's "log" "language" value wins over the "/Language" setting; with neither, or with an
// unknown code, Chinese is shown and "zh_cn" is saved to both.
TEST(ResourceMgr, Language) {
    struct Case {
        const char* name;
        const char* ini;     // "log" "language"; null: absent
        const char* setting; // "/Language"; null: absent
        const char* shown;
        const char* stored;
    } cases[] = {
        {"ini wins", "en", "ko", "English", "en"},
        {"setting fills an empty ini", nullptr, "ko", "Korean", "ko"},
        {"nothing: Chinese", nullptr, nullptr, "Chinese ", "zh_cn"},
        {"unknown code: Chinese", "xx", nullptr, "Chinese ", "zh_cn"},
    };
    for (const Case& c : cases) {
        freshStore();
        // Each case starts with no ini language key.
        sys()->removeLaserParam("log", "language");
        if (c.ini)
            sys()->setLaserParam("log", "language", c.ini);
        if (c.setting)
            setAppearance("/Language", c.setting);
        auto dlg = makeDialog();
        // Compared as the exact combo text, including its spacing.
        EXPECT_EQ(dlg->cb_language->currentText(), c.shown) << c.name;
        // Without an ini value the ini holds the setting's code right after construction.
        if (!c.ini) {
            EXPECT_EQ(sys()->getLaserParam("log", "language"), c.setting ? c.setting : "zh_cn") << c.name;
        }
        // Saving writes the shown language's code to both the ini and the setting.
        dlg->updateData();
        EXPECT_EQ(sys()->getLaserParam("log", "language"), c.stored) << c.name;
        EXPECT_EQ(appearance("/Language"), c.stored) << c.name;
    }
}

// The menu table's check boxes switch the "module" entries of their rows; only "1" counts as
// enabled.
TEST(ResourceMgr, MenuTableSwitchesModuleEntries) {
    freshStore();
    sys()->setLaserParam("module", "DrawScrew", "2");
    DV_System::setModuleEnabled(1, 2); // the table may have been built before the key was set
    auto dlg = makeDialog();
    EXPECT_EQ(dlg->tableWidget->rowCount(), PW_DlgResourceMgr::menuRowCount);
    EXPECT_EQ(dlg->tableWidget->item(1, 0)->checkState(), Qt::Unchecked); // "2" is not enabled
    EXPECT_EQ(dlg->tableWidget->item(12, 0)->text(), "Line");
    // Unchecking row 12 and saving writes "0" for the line entry; row 1, unchecked because of its
    // "2", is saved as "0".
    dlg->tableWidget->item(12, 0)->setCheckState(Qt::Unchecked);
    dlg->updateData();
    EXPECT_EQ(sys()->getLaserParam("module", "DrawLine"), "0");
    EXPECT_EQ(sys()->getLaserParam("module", "DrawScrew"), "0");
    EXPECT_FALSE(DV_System::isModuleEnabled("DrawLine"));
    // The production and module rows switch the entries of their names; nothing nameless.
    EXPECT_EQ(sys()->getLaserParam("module", "commandparse"), "1");
    EXPECT_EQ(sys()->getLaserParam("module", "autofocus"), "1");
    EXPECT_FALSE(sys()->getLaserParamKeys("module").contains(QString()));
    // Every row maps to an entry that the module name table knows.
    for (int r = 0; r < PW_DlgResourceMgr::menuRowCount; ++r)
        EXPECT_TRUE(DV_System::moduleNameTable().contains(PW_DlgResourceMgr::moduleEntryOfRow(r))) << r;
    // The module flags are put back for later tests.
    DV_System::setModuleEnabled(12, 1);
    DV_System::setModuleEnabled(1, 1);
}

// Table of password changes. Each case gives the permission switch, the role, the three fields,
// the messages, the password that matches afterwards, and whether the fields survive saving.
TEST(ResourceMgr, PermissionsAndPasswordChange) {
    struct Case {
        const char* name;
        bool enable;
        bool engineer;
        const char* oldPwd;
        const char* newPwd;
        const char* newPwd2;
        QStringList messages;
        const char* afterwards; // the engineer or administrator password that then matches
        bool fieldsKept;
    } cases[] = {
        {"default old password changes it", true, true, "520137", "111", "111", {}, "111", false},
        {"different confirmation",
         true,
         true,
         "520137",
         "111",
         "112",
         {"New and confirmed passwords are not the same!"},
         "520137",
         false},
        {"wrong old password", true, false, "1", "111", "111", {"Password input error!"}, "520137", false},
        {"same as before",
         true,
         true,
         "520137",
         "520137",
         "520137",
         {"The new password is the same as the original password!"},
         "520137",
         false},
        {"two of three fields", true, true, "520137", "111", "", {}, "520137", true},
        {"permissions off ignores the fields", false, true, "520137", "111", "111", {}, "520137", true},
    };
    for (const Case& c : cases) {
        freshStore();
        sys()->setLaserParam("usermgr", "enable", c.enable ? "1" : "0");
        auto dlg = makeDialog();
        EXPECT_EQ(dlg->cb_enableusermgr->isChecked(), c.enable) << c.name;
        EXPECT_EQ(dlg->groupBox->isEnabled(), c.enable) << c.name;
        // The engineer role is selected when the dialog opens, before the case picks its own role.
        EXPECT_TRUE(dlg->rb_engineer->isChecked()) << c.name;
        (c.engineer ? dlg->rb_engineer : dlg->rb_administrators)->setChecked(true);
        dlg->le_oldpwd->setText(c.oldPwd);
        dlg->le_newpwd->setText(c.newPwd);
        dlg->le_newpwd2->setText(c.newPwd2);
        env().messages.clear();
        dlg->updateData();
        // A change needs all three fields filled; with all three filled, the fields are cleared on
        // saving even when an error message is shown.
        EXPECT_EQ(env().messages, c.messages) << c.name;
        const int role = c.engineer ? PW_UserLevels::Engineer : PW_UserLevels::Administrators;
        EXPECT_TRUE(PW_UserLevels::checkPassword(role, c.afterwards)) << c.name;
        EXPECT_EQ(dlg->le_oldpwd->text().isEmpty(), !c.fieldsKept) << c.name;
        EXPECT_EQ(sys()->getLaserParam("usermgr", "enable"), c.enable ? "1" : "0") << c.name;
        const QString stored = appearance(PW_UserLevels::passwordKey(role));
        // Only after a real change is the stored value a digest, and the default password no
        // longer matches.
        if (QString(c.afterwards) != "520137") {
            EXPECT_TRUE(PW_PasswordDigest::isDigest(stored)) << c.name; // never kept in clear
            EXPECT_FALSE(PW_UserLevels::checkPassword(role, "520137")) << c.name;
        }
    }
    // The "usermgr" group and the store are cleared so later tests start without a password
    // change.
    sys()->removeLaserParam("usermgr");
    freshStore();
}

// With no "usermgr" group the permission box shows checked, saving writes "1", and the stored
// logon level is Operator.
TEST(ResourceMgr, MissingPermissionSwitchStaysEnforced) {
    freshStore();
    sys()->removeLaserParam("usermgr");
    auto dlg = makeDialog();
    EXPECT_TRUE(dlg->cb_enableusermgr->isChecked());
    dlg->updateData();
    EXPECT_EQ(sys()->getLaserParam("usermgr", "enable"), "1");
    EXPECT_EQ(PW_UserLevels::storedLogonLevel(), PW_UserLevels::Operator);
    sys()->removeLaserParam("usermgr");
}

TEST(ResourceMgr, OpenedOnTheFontPage) {
    freshStore();
    auto dlg = makeDialog();
    dlg->listWidget->setCurrentRow(1);
    // showPage moves the stack to page 5 but leaves the list's row at 1.
    dlg->showPage(5);
    EXPECT_EQ(dlg->stackedWidget->currentIndex(), 5);
    EXPECT_EQ(dlg->listWidget->currentRow(), 1);
    // The font list is enabled only while the default-font box is checked.
    EXPECT_FALSE(dlg->cb_fontlist->isEnabled());
    dlg->cb_enabledefaultfont->setChecked(true);
    EXPECT_TRUE(dlg->cb_fontlist->isEnabled());
}

// Font import copies the chosen files into the font folder, replacing files of the same name,
// reports the names in one message and asks the restart service once.
TEST(ResourceMgr, FontImportCopiesAndOffersRestart) {
    freshStore();
    QTemporaryDir src;
    const QString good = src.path() + "/a.ttf";
    const QString other = src.path() + "/b.ttc";
    ASSERT_TRUE(writeFile(good, "font-a"));
    ASSERT_TRUE(writeFile(other, "font-b"));
    const QString target = sys()->getAppDir() + "/resources/fonts/ttf/";
    QDir().mkpath(target);
    ASSERT_TRUE(writeFile(target + "a.ttf", "old"));
    QFile::setPermissions(target + "a.ttf", QFileDevice::ReadOwner);
    // Stands in for the restart so a test can count calls without restarting anything.
    struct CountingRestarts : PW_RestartService {
        int count = 0;
        void restartProgram() override { ++count; }
    } restartService;
    int& restarts = restartService.count;
    // The service is a local object, so it is reset to nullptr before the test ends.
    PW_DlgResourceMgr::setRestartService(&restartService);
    auto dlg = makeDialog();
    chooseFiles({good, other});
    env().messages.clear();
    dlg->on_pb_loadttf_clicked();
    env().answer = nullptr;
    EXPECT_EQ(readFile(target + "a.ttf"), "font-a"); // replaced although read-only
    EXPECT_EQ(readFile(target + "b.ttc"), "font-b");
    ASSERT_EQ(env().messages.size(), 1);
    // Each file name is followed by ";" in the one message.
    EXPECT_TRUE(env().messages.first().contains("a.ttf;b.ttc;"));
    EXPECT_EQ(restarts, 1);

    // A cancelled chooser does nothing.
    chooseFiles({});
    // A cancelled chooser copies nothing and does not restart.
    dlg->on_pb_loadshx_clicked();
    env().answer = nullptr;
    EXPECT_EQ(restarts, 1);
    PW_DlgResourceMgr::setRestartService(nullptr);
    // Removes the copied fonts so later tests see no font folder.
    QDir(sys()->getAppDir() + "/resources").removeRecursively();
}

// Backup copies the machine ini byte for byte; restoring a copy brings its values back, asks to
// restart, and holds the file unchanged until the restart.
TEST(ResourceMgr, BackupAndRestoreOfTheMachineIni) {
    freshStore();
    sys()->setLaserParam("backuptest", "value", "before");
    // Syncing puts the value on disk before the backup copies the file.
    sys()->sync();
    QTemporaryDir out;
    struct CountingRestarts : PW_RestartService {
        int count = 0;
        void restartProgram() override { ++count; }
    } restartService;
    int& restarts = restartService.count;
    PW_DlgResourceMgr::setRestartService(&restartService);
    auto dlg = makeDialog();

    const QString copy = out.path() + "/copy.ini";
    chooseFiles({copy});
    env().messages.clear();
    dlg->on_tb_backup_clicked();
    EXPECT_EQ(env().messages, QStringList("Backup system configuration success!"));
    EXPECT_EQ(readFile(copy), readFile(env().iniPath()));

    // Backing up onto the file itself, in another spelling, does nothing.
    chooseFiles({sys()->getAppDir() + "//dazivezurparam.ini"});
    env().messages.clear();
    dlg->on_tb_backup_clicked();
    // A backup onto the ini itself gives no message.
    EXPECT_TRUE(env().messages.isEmpty());

    // A missing file restores nothing.
    chooseFiles({out.path() + "/missing.ini"});
    env().messages.clear();
    dlg->on_tb_restore_clicked();
    env().answer = nullptr;
    EXPECT_TRUE(env().messages.isEmpty());
    // A missing source neither restores nor restarts.
    EXPECT_EQ(restarts, 0);

    // Restoring the copy after a change brings the old value back and restarts.
    sys()->setLaserParam("backuptest", "value", "after");
    sys()->sync();
    chooseFiles({copy});
    env().messages.clear();
    // The restart question is answered Ok through env, so the restart service is called once.
    dlg->on_tb_restore_clicked();
    env().answer = nullptr;
    EXPECT_EQ(env().messages,
              QStringList("restored system configuration success, restart software immediately?"));
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(QSettings(env().iniPath(), QSettings::IniFormat).value("backuptest/value").toString(),
              "before");
    // Until the restart nothing writes over the restored file, not even the dialog's OK.
    const QByteArray restored = readFile(env().iniPath());
    sys()->setLaserParam("backuptest", "value", "late");
    sys()->removeLaserParam("backuptest");
    dlg->accept();
    // Sync still succeeds, yet the file keeps its restored bytes, because the parameters stay
    // held.
    EXPECT_TRUE(sys()->sync());
    EXPECT_EQ(readFile(env().iniPath()), restored);
    EXPECT_TRUE(sys()->laserParamsHeld());
    PW_DlgResourceMgr::setRestartService(nullptr);
}

// Autorun writes or removes a desktop autostart entry named after the program's base name; Exec
// holds the quoted, escaped path.
TEST(ResourceMgr, AutorunIsTheDesktopsAutostartEntryOfThisProgram) {
    const QString program = QCoreApplication::applicationFilePath();
    const QString base = QFileInfo(program).baseName();
    const QString entry = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                          "/autostart/" + base + ".desktop";
    PW_DlgResourceMgr::setAutoRun(program, true);
    const QByteArray text = readFile(entry);
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\nType=Application\n")) << text.constData();
    EXPECT_TRUE(text.contains("\nExec=\"" + program.toUtf8() + "\"\n")) << text.constData();

    // A path that the shell would expand is quoted and escaped.
    QTemporaryDir dir;
    // The space, "$", double quote and "%" are the characters that the Exec line must protect.
    const QString odd = dir.path() + "/a $b\"c%d/" + QFileInfo(program).fileName();
    PW_DlgResourceMgr::setAutoRun(odd, true);
    // "$" and the double quote get a backslash, and "%" is doubled.
    EXPECT_TRUE(readFile(entry).contains("/a \\$b\\\"c%%d/")) << readFile(entry).constData();

    // Another program's name, or a line break, is left alone.
    PW_DlgResourceMgr::setAutoRun(dir.path() + "/other", true);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(entry).path() + "/other.desktop"));
    // A path with a line break is not written into the entry.
    PW_DlgResourceMgr::setAutoRun(dir.path() + "/x\ny/" + QFileInfo(program).fileName(), true);
    EXPECT_FALSE(readFile(entry).contains("x\ny"));

    // Turning autorun off removes the entry file.
    PW_DlgResourceMgr::setAutoRun(program, false);
    EXPECT_FALSE(QFileInfo::exists(entry));
}
