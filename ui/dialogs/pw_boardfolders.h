#pragma once
// What the board build's file manager and file dialog share: the two fixed folders, the hooks
// the application shell sets at start-up (these dialogs cannot link the shell), and the checks
// on names the operator types.

#include <QFileInfoList>
#include <QIcon>
#include <QPointer>
#include <QString>

#include <functional>

class QDialog;
class QObject;

namespace PW_BoardFolders {

// A resource icon, or an empty one while the program carries no such picture.
QIcon icon(const QString& resource);

// Absolute paths of the local job folder and of the removable device's mount point.
QString localRoot();
QString removableRoot();

// The object whose signal linuxUSBMount(bool) tells a device was mounted or removed; null
// until the shell sets it, and then the removable side simply stays unavailable.
QPointer<QObject>& mountSource();
// The shell's count of documents created, for the default name on saving; 0 when unset.
std::function<int()>& documentCount();

// A typed name names one entry inside the folder shown: not empty, no separator of either
// platform, not "." or "..".
bool isPlainName(const QString& name);
// True when folder exists and, links resolved, is root or lies below it.
bool staysUnder(const QString& root, const QString& folder);

// The entries shown and copied: files, folders and drives without "." and "..", hidden ones
// left out; sorted by name with folders first when asked.
QFileInfoList entries(const QString& folder, bool sorted);
// Runs these dialogs and their message boxes in place of exec() (tests, unattended runs).
std::function<int(QDialog*)>& execHook();
int runBox(QDialog* box);

// Removes a file, a link (never what it points to) or a folder with its content.
bool removeEntry(const QString& path);

} // namespace PW_BoardFolders
