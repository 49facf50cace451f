/*
 * Edits settings for the whole program: the /Appearance keys of the settings store, the language,
 * user permissions and passwords, per-module menu switches, starting with the system, font
 * imports, and backup or restore of the parameter ini. The language is kept both in the store and
 * in the laser parameters. loadSettings fills the widgets at construction and updateData writes
 * them back, so the keys read in one are written in the other. File choosers go through the dialog
 * runner, and copies go through a save file renamed into place. A restart service and a program
 * path can be injected beforehand through statics shared by the whole process; restart and
 * autostart use them.
 */
#include "ui/settings/pw_dlgresourcemgr.h"

#include "platform/dialogframe.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStackedWidget>
#include <QSysInfo>
#include <QTableWidget>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"
#include "ui/settings/pw_settingsmessage.h"
#include "ui/settings/pw_userlevels.h"

namespace {

// Programs outside Windows carry no suffix.
QString resourceProgramFilter() {
#ifdef Q_OS_WIN
    // On Windows, programs are filtered to .exe files.
    return QStringLiteral("file (*.exe)");
#else
    return QStringLiteral("file (*)");
#endif
}

#ifndef Q_OS_WIN
// Exec takes a quoted path: quote, backquote, dollar and backslash escaped, percent doubled.
// Empty for a path with a line break, which would end the entry's line.
QByteArray resourceAutostartEntry(const QString& name, const QString& path) {
    if (path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r')))
        return QByteArray();
    QString quoted;
    // Each special character gets a backslash in front: a$b becomes a\$b, and a"b becomes a\"b.
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // Percent signs are doubled after the backslash pass, so 50% ends up as 50%%.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=\"%2\"\n"
                                  "X-GNOME-Autostart-enabled=true\n")
                       .arg(name, quoted);
    return text.toUtf8();
}
#endif

// A function-local static, so it can be set before any dialog exists; null makes restart do
// nothing.
PW_RestartService*& resourceRestartService() {
    static PW_RestartService* service = nullptr;
    return service;
}

QString& resourceProgramPath() {
    static QString path;
    return path;
}

// An injected path wins; otherwise the running executable is used, or an empty string when there
// is no application object.
QString resourceProgram() {
    if (!resourceProgramPath().isEmpty())
        return resourceProgramPath();
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

// Used only to compare paths, so forward and back slashes count as the same.
QString slashes(QString path) {
    return path.replace('/', '\\');
}

// Copies source to target through a file beside the target that is renamed over it, so a
// failed copy leaves the old target in place.
bool resourceCopyFile(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Owner write permission is added before writing, so an existing read-only target can be
    // replaced.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = in.readAll();
    // A short write discards the temporary file and leaves the target as it was.
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    // The rename happens only here; a false result also leaves the old target in place.
    return out.commit();
}

// A chooser run through the dialog runner, so that tests can answer it.
QStringList resourceChoose(QWidget* parent, const QString& caption, const QString& folder,
                           const QString& filter, QFileDialog::FileMode mode,
                           QFileDialog::AcceptMode accept) {
    QFileDialog chooser(parent, caption, folder, filter);
    chooser.setFileMode(mode);
    chooser.setAcceptMode(accept);
    // Cancel gives an empty list, which every caller treats as nothing chosen.
    if (NQ_DialogRunner::run(&chooser) != QDialog::Accepted)
        return {};
    return chooser.selectedFiles();
}

QString readUserPath(const QString& key) {
    DV_SettingsStore* store = DV_SettingsStore::instance();
    // The store is a shared singleton, so each beginGroup is closed before returning.
    store->beginGroup("/UserFilePaths");
    // Without a remembered folder, the chooser opens in the home folder.
    const QString folder = store->readEntry(key, QDir::homePath());
    store->endGroup();
    return folder;
}

void writeUserPath(const QString& key, const QString& folder) {
    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup("/UserFilePaths");
    store->writeEntry(key, folder);
    store->endGroup();
}

// Module entries of the menu rows: rows 0 to 31 by position; the production and module rows
// to the entries that carry their names ("Boolean" has no row).
const int kResourceRowEntries[PW_DlgResourceMgr::menuRowCount] = {
    0,    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
    16,   17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    1001, // Command Parse: module "commandparse"
    32,   // AxisDocmentsMark: "ShowDocmentsMarkDlg"
    33,   // AxisStitckMark: "AxisStitchMark"
    34,   // AxisEntitiesMark: "AxisEntitysMark"
    1003, // BigareaMark: module "BigareaMark"
    1000, // BartenderPrint: module "bartendprint"
    1002, // Autofocus: module "autofocus"
};

} // namespace

void PW_DlgResourceMgr::setRestartService(PW_RestartService* service) {
    resourceRestartService() = service;
}
void PW_DlgResourceMgr::setProgramPath(const QString& path) {
    resourceProgramPath() = path;
}

// A position in this list is the language box's index, both when loading and when saving.
QStringList PW_DlgResourceMgr::languageCodes() {
    return {"zh_cn", "en", "ko", "zh_tw", "ru", "vi", "de", "es", "jp", "fr", "pt", "ar"};
}

// Rows outside the table map to -1.
int PW_DlgResourceMgr::moduleEntryOfRow(int row) {
    return row >= 0 && row < menuRowCount ? kResourceRowEntries[row] : -1;
}

PW_DlgResourceMgr::PW_DlgResourceMgr(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setModal(modal);
    // The widgets and the frame must exist before loadSettings fills them.
    setupUi(this);
    vxSettingsDialogFrame(this, buttonBox);
    loadSettings();
}

void PW_DlgResourceMgr::languageChange() {
    retranslateUi(this);
}

void PW_DlgResourceMgr::showPage(int index) {
    stackedWidget->setCurrentIndex(index);
}

void PW_DlgResourceMgr::loadSettings() {
    DV_SettingsStore* store = DV_SettingsStore::instance();
    DV_System* sys = DV_System::instance();
    store->beginGroup("/Appearance");
    // Distances are stored as text and parsed here; an unreadable value becomes 0. The key
    // spelling must stay as it is stored.
    const double microMove = store->readEntry("/MircoMoveDist", "1").toDouble();
    const double hugeMove = store->readEntry("/HugeMoveDist", "5").toDouble();
    const double angleMove = store->readEntry("/AngleMoveDist", "10").toDouble();
    const int gridSpacing = store->readNumEntry("/MinGridSpacing", 10);
    const int cadAutorun = store->readNumEntry("/CadAutorun", 0);
    const int docMode = store->readNumEntry("/CadDocMode", 1);
    const int autoBackup = store->readNumEntry("/AutoBackupDocument", 1);
    const int autoSaveTime = store->readNumEntry("/AutoSaveTime", 5);

    // The ini's language wins; without one it takes the user setting, so that the ini
    // holds a language from the first start on.
    QString language = sys->getLaserParam("log", "language");
    if (language.isEmpty()) {
        language = store->readEntry("/Language", "zh_cn");
        sys->setLaserParam("log", "language", language);
    }

    const int powerOff = store->readNumEntry("/PoweroffEnable", 0);
    // The default prompt is translated at read time, so an unset prompt shows in the current
    // language.
    const QString powerOffPrompt =
        store->readEntry("/PoweroffPrompt", tr("Please enter the prompt you want to display"));
    const int powerOffDelay = store->readNumEntry("/PoweroffDelay", 5);
    const int runEnable = store->readNumEntry("/ExeOfCadrunEnable", 0);
    const int exitEnable = store->readNumEntry("/ExeOfCadexitEnable", 0);
    const QString runFile = store->readEntry("/CadRunExeFile", QString());
    const QString exitFile = store->readEntry("/CadExitExeFile", QString());
    const int hideMinMax = store->readNumEntry("/HideMinmaxButtonEnable", 0);
    const int boundaryCheck = store->readNumEntry("/CanvasBoundaryCheck", 1);
    const int useDefaultFont = store->readNumEntry("/useDefaultFontEnable", 0);
    const QString defaultFont = store->readEntry("/defaultLocalFont", QString::fromUtf8("微软雅黑"));
    store->endGroup();

    cb_boundarycheck->setChecked(boundaryCheck == 1);
    cb_hideminmaxbutton->setChecked(hideMinMax == 1);
    cb_poweroffenable->setChecked(powerOff != 0);
    // The handler is called directly because setChecked emits toggled only on a change, and the
    // enabled state must match in either case.
    on_cb_poweroffenable_toggled(powerOff != 0);
    le_poweroffprompt->setText(powerOffPrompt);
    sb_poweroffdelay->setValue(powerOffDelay);
    cb_execcadrunenable->setChecked(runEnable != 0);
    on_cb_execcadrunenable_toggled(runEnable != 0);
    cb_execcadexitenable->setChecked(exitEnable != 0);
    on_cb_execcadexitenable_toggled(exitEnable != 0);
    le_fileexeccadrun->setText(runFile);
    le_fileexeccadexit->setText(exitFile);
    // An unknown code gives index -1, which qMax turns into the first language.
    cb_language->setCurrentIndex(qMax(0, languageCodes().indexOf(language)));
    dsb_mircomove->setValue(microMove);
    dsb_hugemove->setValue(hugeMove);
    dsb_anglemove->setValue(angleMove);
    dsb_griddistance->setValue(gridSpacing);
    cb_autoruncad->setChecked(cadAutorun == 1);
    // The stored autostart flag is applied again at each load, so the system entry follows it even
    // if the entry was changed elsewhere.
    setAutoRun(resourceProgram(), cadAutorun == 1);
    // Only 0 means reopen the last document; any other value picks a new document.
    if (docMode != 0)
        rb_newdoc->setChecked(true);
    else
        rb_lastopendoc->setChecked(true);
    cb_autosavedoc->setChecked(autoBackup != 0);
    sb_autosavedoctime->setValue(autoSaveTime);

    // Operation permissions and the menu table.
    roleGroup = new QButtonGroup(this);
    roleGroup->setExclusive(true);
    roleGroup->addButton(rb_administrators);
    roleGroup->addButton(rb_engineer);
    rb_engineer->setChecked(true);
    const bool permissions = PW_UserLevels::permissionsEnabled();
    cb_enableusermgr->setChecked(permissions);
    // The role box works only while permissions are on; the toggled handler keeps it in step
    // afterwards.
    groupBox->setEnabled(permissions);
    tableWidget->setColumnWidth(0, 110);
    tableWidget->horizontalHeader()->setStretchLastSection(true);
    tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each row's first cell must already exist, as created by setupUi; its check shows whether the
    // row's module entry is on.
    for (int r = 0; r < menuRowCount; ++r)
        tableWidget->item(r, 0)->setCheckState(
            DV_System::isModuleEnabled(moduleEntryOfRow(r)) ? Qt::Checked : Qt::Unchecked);

    stackedWidget->setCurrentIndex(0);
    // Fonts are listed before the stored default is looked up; if the default is not in the list,
    // the selection made by fillFontList stays.
    fillFontList();
    cb_enabledefaultfont->setChecked(useDefaultFont == 1);
    cb_fontlist->setEnabled(cb_enabledefaultfont->isChecked());
    const int fontIndex = cb_fontlist->findText(defaultFont);
    if (fontIndex >= 0)
        cb_fontlist->setCurrentIndex(fontIndex);
}

void PW_DlgResourceMgr::fillFontList() {
    cb_fontlist->clear();
    // System families come first, then the bundled ttf and ttc file names from fonts/ttf.
    cb_fontlist->addItems(QFontDatabase().families());
    DV_System* sys = DV_System::instance();
    cb_fontlist->addItems(sys->getFileBaseNames("fonts/ttf", "ttf"));
    cb_fontlist->addItems(sys->getFileBaseNames("fonts/ttf", "ttc"));
    const int yahei = cb_fontlist->findText(tr("Microsoft YaHei"));
    if (yahei >= 0)
        cb_fontlist->setCurrentIndex(yahei);
}

void PW_DlgResourceMgr::updateData() {
    DV_SettingsStore* store = DV_SettingsStore::instance();
    DV_System* sys = DV_System::instance();
    store->beginGroup("/Appearance");
    store->writeEntry("/MircoMoveDist", dsb_mircomove->value());
    store->writeEntry("/HugeMoveDist", dsb_hugemove->value());
    store->writeEntry("/AngleMoveDist", dsb_anglemove->value());
    store->writeEntry("/MinGridSpacing", dsb_griddistance->value());
    // Mirrors the load: last-opened writes 0 and a new document writes 1.
    store->writeEntry("/CadDocMode", rb_lastopendoc->isChecked() ? 0 : 1);
    store->writeEntry("/CadAutorun", cb_autoruncad->isChecked() ? 1 : 0);
    store->writeEntry("/AutoBackupDocument", cb_autosavedoc->isChecked() ? 1 : 0);
    store->writeEntry("/AutoSaveTime", sb_autosavedoctime->value());
    // An index outside the list falls back to zh_cn.
    const QString language = languageCodes().value(cb_language->currentIndex(), "zh_cn");
    store->writeEntry("/Language", language);
    // Also written to the laser parameters so the two sources agree, since loadSettings looks
    // there first.
    sys->setLaserParam("log", "language", language);
    store->writeEntry("/ExeOfCadrunEnable", cb_execcadrunenable->isChecked() ? 1 : 0);
    store->writeEntry("/ExeOfCadexitEnable", cb_execcadexitenable->isChecked() ? 1 : 0);
    store->writeEntry("/CadRunExeFile", le_fileexeccadrun->text());
    store->writeEntry("/CadExitExeFile", le_fileexeccadexit->text());
    store->writeEntry("/PoweroffEnable", cb_poweroffenable->isChecked() ? 1 : 0);
    store->writeEntry("/PoweroffDelay", sb_poweroffdelay->value());
    store->writeEntry("/PoweroffPrompt", le_poweroffprompt->text());
    store->writeEntry("/HideMinmaxButtonEnable", cb_hideminmaxbutton->isChecked() ? 1 : 0);
    store->writeEntry("/CanvasBoundaryCheck", cb_boundarycheck->isChecked() ? 1 : 0);
    store->writeEntry("/useDefaultFontEnable", cb_enabledefaultfont->isChecked() ? 1 : 0);
    store->writeEntry("/defaultLocalFont", cb_fontlist->currentText());
    store->endGroup();
    // Autostart follows the box at once, after the store group is closed.
    setAutoRun(resourceProgram(), cb_autoruncad->isChecked());
    // The canvas manager restarts its auto-save timer from the keys just written.
    emit autoSaveTimerSignal();

    PW_UserLevels::setPermissionsEnabled(cb_enableusermgr->isChecked());
    // Runs after permissions are stored; with permissions off, no password is changed.
    storePasswordChange();
    for (int r = 0; r < menuRowCount; ++r)
        DV_System::setModuleEnabled(moduleEntryOfRow(r),
                                    tableWidget->item(r, 0)->checkState() == Qt::Checked ? 1 : 0);
}

// All three fields must be filled; otherwise nothing happens and the fields keep their text.
void PW_DlgResourceMgr::storePasswordChange() {
    if (!cb_enableusermgr->isChecked())
        return;
    const QString oldPwd = le_oldpwd->text();
    const QString newPwd = le_newpwd->text();
    const QString newPwd2 = le_newpwd2->text();
    if (oldPwd.isEmpty() || newPwd.isEmpty() || newPwd2.isEmpty())
        return;
    // The change applies to the role chosen by the radio buttons.
    const int role = rb_engineer->isChecked() ? PW_UserLevels::Engineer : PW_UserLevels::Administrators;
    bool ok = true;
    auto warn = [this](const QString& text) {
        PW_SettingsMessage::run(this, QMessageBox::Information, "Warning", text, QMessageBox::Ok, false);
    };
    // All checks run, and each failure shows its own warning, so a wrong old password together
    // with unequal new ones gives two warnings.
    if (!PW_UserLevels::checkPassword(role, oldPwd)) {
        warn(tr("Password input error!"));
        ok = false;
    }
    if (newPwd != newPwd2) {
        warn(tr("New and confirmed passwords are not the same!"));
        ok = false;
    }
    if (oldPwd == newPwd) {
        warn(tr("The new password is the same as the original password!"));
        ok = false;
    }
    if (ok)
        PW_UserLevels::setPassword(role, newPwd);
    // Once the checks have run, the fields are emptied whether or not the password changed.
    le_oldpwd->clear();
    le_newpwd->clear();
    le_newpwd2->clear();
}

void PW_DlgResourceMgr::on_cb_enableusermgr_toggled(bool checked) {
    groupBox->setEnabled(checked);
}

void PW_DlgResourceMgr::on_cb_execcadrunenable_toggled(bool checked) {
    le_fileexeccadrun->setEnabled(checked);
    pb_execcadrun->setEnabled(checked);
}
void PW_DlgResourceMgr::on_cb_execcadexitenable_toggled(bool checked) {
    le_fileexeccadexit->setEnabled(checked);
    pb_execcadexit->setEnabled(checked);
}
void PW_DlgResourceMgr::on_cb_poweroffenable_toggled(bool checked) {
    le_poweroffprompt->setEnabled(checked);
    sb_poweroffdelay->setEnabled(checked);
}

// Shared by both program buttons; the chosen file's folder is remembered for the next chooser.
QString PW_DlgResourceMgr::chooseProgram() {
    const QStringList chosen =
        resourceChoose(this, tr("open vxq file"), readUserPath("/Openexe4ResourceMgr"), resourceProgramFilter(),
                       QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return QString();
    writeUserPath("/Openexe4ResourceMgr", QFileInfo(chosen.first()).absolutePath());
    return chosen.first();
}

void PW_DlgResourceMgr::on_pb_execcadrun_clicked() {
    const QString file = chooseProgram();
    if (!file.isEmpty())
        le_fileexeccadrun->setText(file);
}
void PW_DlgResourceMgr::on_pb_execcadexit_clicked() {
    const QString file = chooseProgram();
    if (!file.isEmpty())
        le_fileexeccadexit->setText(file);
}

void PW_DlgResourceMgr::setAutoRun(const QString& programPath, bool enable) {
    const QString base = QFileInfo(programPath).baseName();
#ifdef Q_OS_WIN
    // On Windows, only the two program names checked here get a Run entry; any other program is
    // left alone.
    if (base != "VX-CAD" && base != "ZN-CAD")
        return;
    // The registry view follows the CPU: the 64-bit view on x86_64 and the 32-bit view otherwise.
    const QSettings::Format view = QSysInfo::currentCpuArchitecture() == "x86_64"
                                       ? QSettings::Registry64Format
                                       : QSettings::Registry32Format;
    const QString native = QDir::toNativeSeparators(programPath);
    QSettings user("HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", view);
    if (enable) {
        // Written only when the stored path differs, so repeated loads do not rewrite it.
        if (user.value(base).toString() != native)
            user.setValue(base, native);
    } else {
        user.remove(base);
    }
    // Any entry under the machine-wide Run key is removed whether autostart is on or off, so only
    // the user entry remains.
    QSettings machine("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", view);
    machine.remove(base);
#else
    // The desktop's autostart entry, named after the program file as it is installed here.
    if (base.isEmpty() || base != QFileInfo(QCoreApplication::applicationFilePath()).baseName())
        return;
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
    // For /opt/tool/foo the entry is foo.desktop in the user's autostart folder.
    const QString entry = folder + QLatin1Char('/') + base + QStringLiteral(".desktop");
    if (!enable) {
        QFile::remove(entry);
        return;
    }
    const QByteArray text = resourceAutostartEntry(base, QFileInfo(programPath).absoluteFilePath());
    // A path that cannot go into Exec leaves any old entry untouched.
    if (text.isEmpty())
        return;
    QFile current(entry);
    // Identical content is not written again.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == text)
        return;
    // Closed before the save file replaces it.
    current.close();
    QDir().mkpath(folder);
    QSaveFile out(entry);
    if (out.open(QIODevice::WriteOnly) && out.write(text) == text.size())
        out.commit();
#endif
}

int PW_DlgResourceMgr::information(const QString& text) {
    return PW_SettingsMessage::run(this, QMessageBox::Information, QString(), text, QMessageBox::Ok, true);
}

// Without an injected service, nothing restarts.
void PW_DlgResourceMgr::restart() {
    if (PW_RestartService* service = resourceRestartService())
        service->restartProgram();
}

// Copies the chosen font files into a folder under the application directory, then reports what
// was added and asks for a restart.
void PW_DlgResourceMgr::importFonts(const QString& caption, const QString& filter, const QString& folderKey,
                                    const QString& targetFolder) {
    const QStringList chosen = resourceChoose(this, caption, readUserPath(folderKey), filter,
                                              QFileDialog::ExistingFiles, QFileDialog::AcceptOpen);
    if (chosen.isEmpty())
        return;
    writeUserPath(folderKey, QFileInfo(chosen.first()).absolutePath());
    // targetFolder begins and ends with a slash, so appending a file name gives a full path such
    // as app dir + /resources/fonts/ + name.shx.
    const QString folder = QDir::toNativeSeparators(DV_System::instance()->getAppDir()) + targetFolder;
    QDir().mkpath(folder);
    QString added;
    for (const QString& file : chosen) {
        const QString name = QFileInfo(file).fileName();
        const QString target = folder + name;
        // A file chosen from the target folder itself is skipped; the paths are compared without
        // regard to case.
        if (QFileInfo(file).absoluteFilePath().compare(QFileInfo(target).absoluteFilePath(),
                                                       Qt::CaseInsensitive) == 0)
            continue;
        if (resourceCopyFile(file, target))
            added += name + ";";
        else
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "PW_DlgResourceMgr: cannot import font %s",
                                        file.toLocal8Bit().constData());
    }
    // When no file was copied, there is no message and no restart.
    if (added.isEmpty())
        return;
    information(
        tr("added font file %1 successfully. Would you like to restart the software now to make the font "
           "take effect?")
            .arg(added));
    restart();
}

void PW_DlgResourceMgr::on_pb_loadttf_clicked() {
    importFonts(tr("load ttf/ttc font file"), "file (*.ttf *.ttc)", "/OpenTTF4ResourceMgr",
                "/resources/fonts/ttf/");
}
void PW_DlgResourceMgr::on_pb_loadshx_clicked() {
    importFonts(tr("load shx font file"), "file (*.shx)", "/OpenSHX4ResourceMgr", "/resources/fonts/");
}
void PW_DlgResourceMgr::on_pb_loaddmf_clicked() {
    importFonts(tr("load dot matrix font file"), "file (*.ttf *dmf)", "/OpenDMF4ResourceMgr",
                "/resources/fonts/dotmatrixfonts/");
}

// Copies the live parameter ini to a file the user names.
void PW_DlgResourceMgr::on_tb_backup_clicked() {
    const QString appDir = DV_System::instance()->getAppDir();
    const QStringList chosen =
        resourceChoose(this, tr("Backup Configuration"), appDir, tr("Configuration File(*.ini)"),
                       QFileDialog::AnyFile, QFileDialog::AcceptSave);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    const QString source = appDir + "/dazivezurparam.ini";
    // Choosing the live ini itself as the backup target does nothing.
    if (slashes(source).compare(slashes(chosen.first()), Qt::CaseInsensitive) == 0)
        return;
    if (!QFileInfo::exists(source))
        return;
    // Pending parameter writes are flushed first, so the backup holds the current values.
    DV_System::instance()->sync();
    information(resourceCopyFile(source, chosen.first()) ? tr("Backup system configuration success!")
                                                         : tr("Backup system configuration failed!"));
}

void PW_DlgResourceMgr::on_tb_restore_clicked() {
    const QString appDir = DV_System::instance()->getAppDir();
    const QStringList chosen =
        resourceChoose(this, tr("restore configuration"), appDir, tr("Configuration File(*.ini)"),
                       QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
    // value(0) gives an empty string when the chooser was cancelled, and the checks below then
    // return.
    const QString file = chosen.value(0);
    const QString target = appDir + "/dazivezurparam.ini";
    if (slashes(file).compare(slashes(target), Qt::CaseInsensitive) == 0)
        return;
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    // Pending ini writes go first, so none lands on the restored file later. The copy is
    // written beside the live file and renamed over it: a failed restore keeps the old one.
    DV_System::instance()->sync();
    if (!resourceCopyFile(file, target)) {
        information(tr("Failed to restore system configuration"));
        return;
    }
    // Until the restart nothing may write the old values back over the restored file.
    DV_System::instance()->holdLaserParams();
    information(tr("restored system configuration success, restart software immediately?"));
    restart();
}
