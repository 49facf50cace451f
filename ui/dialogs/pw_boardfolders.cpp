/*
 * Shared helpers for the board file manager and file dialog. The two roots are fixed folders. The
 * mount source, document count and exec hook live in function-local statics that the shell fills
 * and the dialogs read, and each is empty until set.
 */
#include "ui/dialogs/pw_boardfolders.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PW_BoardFolders {

QIcon icon(const QString& resource) {
    return QFile::exists(resource) ? QIcon(resource) : QIcon();
}

QString localRoot() {
    return QDir("/home/cad").absolutePath();
}

QString removableRoot() {
    return QDir("/home/usb").absolutePath();
}

QPointer<QObject>& mountSource() {
    static QPointer<QObject> source;
    return source;
}

std::function<int()>& documentCount() {
    static std::function<int()> count;
    return count;
}

std::function<int(QDialog*)>& execHook() {
    static std::function<int(QDialog*)> hook;
    return hook;
}

int runBox(QDialog* box) {
    // When a hook is set it replaces exec() entirely, and its return value stands for the dialog's
    // result.
    if (execHook())
        return execHook()(box);
    return box->exec();
}

bool isPlainName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

bool staysUnder(const QString& root, const QString& folder) {
    const QString r = QFileInfo(root).canonicalFilePath();
    const QString f = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so a missing root or folder fails
    // the check.
    if (r.isEmpty() || f.isEmpty())
        return false;
    // The added slash keeps a sibling such as /home/cad2 from counting as inside /home/cad; a root
    // that already ends in a slash is used as it is.
    return f == r || f.startsWith(r.endsWith(QLatin1Char('/')) ? r : r + QLatin1Char('/'));
}

QFileInfoList entries(const QString& folder, bool sorted) {
    const QDir dir(folder);
    const QDir::Filters filter = QDir::AllEntries | QDir::NoDotAndDotDot;
    return sorted ? dir.entryInfoList(filter, QDir::Name | QDir::DirsFirst)
                  : dir.entryInfoList(filter, QDir::NoSort);
}

bool removeEntry(const QString& path) {
    const QFileInfo info(path);
    // A link to a folder is removed as a link: emptying the folder behind it would reach
    // outside the side shown.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

} // namespace PW_BoardFolders
