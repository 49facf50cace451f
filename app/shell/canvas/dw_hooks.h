#pragma once
// Companion programs at start and end, the power-off at the end of a run, and the
// device-side upgrade from a USB drive. Programs are always started directly (never through
// a shell), and nothing found on a removable drive runs unless its checksum is on the list
// the machine builder put into the machine ini.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace DW_Hooks {

struct Settings {
    int runEnable = 0;
    QString runFile;
    int exitEnable = 0;
    QString exitFile;
    int poweroffEnable = 0;
    int poweroffDelay = 5;
    QString poweroffPrompt;
};

// Keys of group "/Appearance" of the settings store, with their defaults.
Settings readSettings();
QString defaultPoweroffPrompt();

// What the shell asks of the operating system. The defaults do it for real; tests install
// their own.
class SystemActions {
public:
    virtual ~SystemActions();
    // Starts a program detached and without a shell.
    virtual bool startDetached(const QString& program, const QStringList& args);
    // Powers the machine off now ("systemctl poweroff").
    virtual void powerOff();
};
// The installed actions, or the real ones; never null.
SystemActions* systemActions();
// Not owned: the caller keeps them alive until it installs others or null (the real ones).
void installSystemActions(SystemActions* actions);

// Starts the program when the switch is exactly 1 and the path is set. True when started.
bool runConfigured(int enable, const QString& program);

// The power-off prompt: counts down and powers off when the delay has passed or the user
// confirms; Cancel (or closing the box) keeps the machine on. Returns true when powered off.
bool poweroffPrompt(const QString& text, int delaySeconds, QWidget* parent = nullptr);
// Replaces the modal prompt in tests: gets the box and returns without showing it. Only a
// way to answer the box, so a plain function is enough.
using PromptHook = std::function<void(QWidget* box)>;
PromptHook& promptHook();

// "[ShutDown]" from a big-area main card is honoured only from the address the machine ini
// names (group "bigarea", key "shutdownpeer"); no entry refuses every request.
bool isShutdownPeerAllowed(const QString& peerAddress);

// Upgrade packages: lower-case SHA-256 sums from group "upgrade", key "sha256" of the machine
// ini, separated by commas or blanks.
QStringList allowedPackageSums();
QString sha256Of(const QString& file);

enum class UpgradeCheck { NoPackage, SeveralPackages, NotVerified, Verified };
// Looks for exactly one "*.bin" in folder and verifies it; on Verified, verifiedCopy is a
// private copy of the package (the drive may change after the check) that the script gets.
UpgradeCheck checkUpgradePackage(const QString& folder, const QStringList& allowedSums,
                                 QString* verifiedCopy);

} // namespace DW_Hooks
