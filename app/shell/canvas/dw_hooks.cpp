/*
 * Reads the shell's start, exit and power-off settings, starts configured programs detached, runs
 * the power-off countdown box, checks which peer may request shutdown, and checks a USB upgrade
 * package against SHA-256 sums from the machine ini. Program starts and power-off go through
 * systemActions(), and promptHook() can stand in for the modal box, so tests replace both. An
 * upgrade is hashed from a private temporary copy, and only that copy's path is handed back.
 */
#include "app/shell/canvas/dw_hooks.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"

namespace DW_Hooks {

QString defaultPoweroffPrompt() {
    return QString::fromUtf8("蚀刻机即将关闭,请等待屏幕关闭后关闭电源");
}

// Switches are read as text and turned into numbers with toInt, so a missing or non-numeric entry
// gives 0 (off). A missing delay gives 5 seconds.
Settings readSettings() {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    Settings r;
    s->beginGroup("/Appearance");
    r.runEnable = s->readEntry("/ExeOfCadrunEnable", "0").toInt();
    r.runFile = s->readEntry("/CadRunExeFile", QString());
    r.exitEnable = s->readEntry("/ExeOfCadexitEnable", "0").toInt();
    r.exitFile = s->readEntry("/CadExitExeFile", QString());
    r.poweroffEnable = s->readEntry("/PoweroffEnable", "0").toInt();
    r.poweroffDelay = s->readEntry("/PoweroffDelay", "5").toInt();
    r.poweroffPrompt = s->readEntry("/PoweroffPrompt", defaultPoweroffPrompt());
    s->endGroup();
    return r;
}

SystemActions::~SystemActions() = default;

bool SystemActions::startDetached(const QString& program, const QStringList& args) {
    return QProcess::startDetached(program, args);
}

void SystemActions::powerOff() {
    // Fixed program and arguments; the result is not awaited, the program ends anyway.
    QProcess::startDetached(QStringLiteral("systemctl"), QStringList() << "poweroff");
}

// One function-local pointer is shared by installSystemActions and systemActions; null means the
// real actions.
static SystemActions*& installedSystemActions() {
    static SystemActions* installed = nullptr;
    return installed;
}

// The real instance is a function-local static that lives until exit, so the result is never null.
SystemActions* systemActions() {
    static SystemActions real;
    SystemActions* a = installedSystemActions();
    return a ? a : &real;
}

void installSystemActions(SystemActions* actions) { installedSystemActions() = actions; }

PromptHook& promptHook() {
    static PromptHook h;
    return h;
}

// Only the exact value 1 enables, so 2 or -1 behave like 0. The result tells whether the detached
// start succeeded, not how the program ended.
bool runConfigured(int enable, const QString& program) {
    if (enable != 1 || program.isEmpty())
        return false;
    return systemActions()->startDetached(program, QStringList());
}

bool poweroffPrompt(const QString& text, int delaySeconds, QWidget* parent) {
    QMessageBox box(QMessageBox::Information,
                    QCoreApplication::translate("DW_CanvasManager", "About to log out of your login"), text,
                    QMessageBox::NoButton, parent,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::Drawer);
    QPushButton* now = box.addButton(QMessageBox::Close);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    cancel->setText(QCoreApplication::translate("DW_CanvasManager", "Cancel"));
    box.setEscapeButton(cancel);

    bool poweredOff = false;
    bool cancelled = false;
    // The two flags let off() run at most once: the timer and the Close button may both trigger
    // it, and after a cancel neither does.
    auto off = [&] {
        if (poweredOff || cancelled)
            return;
        poweredOff = true;
        systemActions()->powerOff();
    };
    // A single-shot timer powers off and ends the box with Close, which makes exec return. A delay
    // of 5 gives 5000 ms. A negative delay starts no timer, so only the Close button powers off.
    QTimer countdown;
    countdown.setSingleShot(true);
    QObject::connect(&countdown, &QTimer::timeout, &box, [&] {
        off();
        box.done(QMessageBox::Close);
    });
    if (delaySeconds >= 0)
        countdown.start(delaySeconds * 1000);

    // A hook answers the box without showing it. The checks below then read clickedButton as they
    // would after a real exec.
    if (promptHook())
        promptHook()(&box);
    else
        box.exec();
    countdown.stop();
    // Close powers off, or does nothing if the timer already did. A timeout sets no clicked
    // button. Any other answer with no power-off yet counts as cancelled.
    if (box.clickedButton() == now)
        off();
    else if (!poweredOff)
        cancelled = true;
    return poweredOff;
}

// Both sides are trimmed before an exact compare. An empty entry or an empty peer refuses the
// request.
bool isShutdownPeerAllowed(const QString& peerAddress) {
    const QString allowed =
        DV_System::instance()->getLaserParam("bigarea", "shutdownpeer", QString()).trimmed();
    return !allowed.isEmpty() && !peerAddress.isEmpty() && allowed == peerAddress.trimmed();
}

QStringList allowedPackageSums() {
    QSettings* ini = DV_System::instance()->laserSettings();
    if (!ini)
        return QStringList();
    // The ini reader turns comma-separated values into a list.
    const QVariant v = ini->value("upgrade/sha256");
    // A value containing commas comes back from the ini reader as a list. It is joined again so
    // that both forms split the same way.
    const QString list = v.type() == QVariant::StringList ? v.toStringList().join(',') : v.toString();
    QStringList sums;
    // Entries that are not exactly 64 hex digits are dropped. Kept sums are lower-cased to match
    // the lower-case hex from sha256Of.
    for (const QString& s : list.split(QRegularExpression("[,\\s]+"), Qt::SkipEmptyParts))
        if (QRegularExpression("^[0-9a-fA-F]{64}$").match(s).hasMatch())
            sums << s.toLower();
    return sums;
}

// An unreadable file gives an empty string, which can never equal a 64-digit allowed sum.
QString sha256Of(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return QString();
    return QString::fromLatin1(h.result().toHex());
}

UpgradeCheck checkUpgradePackage(const QString& folder, const QStringList& allowedSums,
                                 QString* verifiedCopy) {
    // Only regular files matching *.bin count, and symlinks are skipped. Zero or several matches
    // are refused before anything is copied.
    const QFileInfoList found =
        QDir(folder).entryInfoList(QStringList() << "*.bin", QDir::Files | QDir::NoSymLinks, QDir::Unsorted);
    for (const QFileInfo& fi : found)
        qDebug() << fi.fileName();
    if (found.isEmpty())
        return UpgradeCheck::NoPackage;
    if (found.size() > 1)
        return UpgradeCheck::SeveralPackages;
    if (allowedSums.isEmpty())
        return UpgradeCheck::NotVerified;

    // Verify a private copy, so what runs is exactly what was checked.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString copy = QDir(dir).filePath("vxcad-upgrade-" + found.first().fileName());
    // Any stale copy is removed first, because QFile::copy does not overwrite an existing file.
    QFile::remove(copy);
    if (!QFile::copy(found.first().absoluteFilePath(), copy))
        return UpgradeCheck::NotVerified;
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    // The sum is taken of the copy, not of the drive file. On a mismatch the copy is deleted
    // again.
    if (!allowedSums.contains(sha256Of(copy))) {
        QFile::remove(copy);
        return UpgradeCheck::NotVerified;
    }
    if (verifiedCopy)
        *verifiedCopy = copy;
    return UpgradeCheck::Verified;
}

} // namespace DW_Hooks
