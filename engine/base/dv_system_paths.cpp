// Where resource files lie (search directories per resource subdirectory), the per-user
// folders, the IO role table and a few small helpers of the system singleton.

#include "engine/base/dv_system.h"
#include "engine/base/dv_system_helpers.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstring>

namespace {

// Splits a ";"-separated settings value and drops empty pieces, so "a;;b;" gives two folders.
QStringList splitPathSetting(const QString& value) {
    return value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Key of group "/Paths" that holds the user's extra folders for a subdirectory, or empty.
QString userPathKey(const QString& sub) {
    if (sub == QLatin1String("fonts")) return QStringLiteral("/Fonts");
    if (sub == QLatin1String("patterns")) return QStringLiteral("/Patterns");
    // These are prefix tests, so any subdirectory that begins with "scripts", such as
    // "scripts/extra", shares the /Scripts key.
    if (sub.startsWith(QLatin1String("scripts"))) return QStringLiteral("/Scripts");
    if (sub.startsWith(QLatin1String("library"))) return QStringLiteral("/Library");
    if (sub.startsWith(QLatin1String("po"))) return QStringLiteral("/Translations");
    return QString();
}

// Collects matching files from every folder that getDirectoryList returns, in that order, and
// keeps duplicates found in several folders. With baseNames the folder and extension are cut off;
// QFileInfo::baseName stops at the first dot, so "a.b.pat" gives "a".
QStringList listFiles(DV_System& sys, const QString& subDirectory, const QString& extension,
                      bool baseNames) {
    sys.checkInit();  // a warning only: the search goes on with what is known
    QStringList result;
    const QStringList dirs = sys.getDirectoryList(subDirectory);
    for (const QString& path : dirs) {
        QDir dir(path);
        // Candidates that vanished or cannot be read since the list was built are skipped.
        if (!dir.exists() || !dir.isReadable()) continue;
        // The extension is given without its dot: "pat" becomes the filter "*.pat".
        dir.setNameFilters(QStringList(QStringLiteral("*.") + extension));
        const QStringList entries = dir.entryList();
        for (const QString& entry : entries)
            result.append(baseNames ? QFileInfo(entry).baseName() : path + QLatin1Char('/') + entry);
    }
    return result;
}

// Guards g_ioRoles. It is recursive, so a thread that already holds it through ioRoleMutex() can
// still call the accessors that lock it.
std::recursive_mutex g_ioRoleMutex;
QList<DV_System::IoRoleAssignment> g_ioRoles;

}  // namespace

// Builds the candidates in search order: documents folder, hidden home folder, install folder,
// /usr/share/doc, /usr/share, the program's resources folder, then the user's folders from
// settings. Only existing directories are returned, so the list can be empty.
QStringList DV_System::getDirectoryList(const QString& subDirectory) {
    // Native backslashes become slashes, so the comparison with "plugins" and the prefix tests in
    // userPathKey also work on Windows-style input.
    const QString sub = QDir::fromNativeSeparators(subDirectory);
    const QString home = QDir::homePath();
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

    QStringList candidates;
    candidates << docs + QLatin1Char('/') + appDirName + QLatin1Char('/') + sub;
    candidates << home + QStringLiteral("/.") + appDirName + QLatin1Char('/') + sub;
    // The program folder itself only when it is a real install folder; started from its
    // own folder the working directory would otherwise be searched twice.
    if (!appDir.isEmpty() && appDir != QLatin1String("/") && appDir != home &&
        appDir != QDir::currentPath() && sub != QLatin1String("plugins"))
        candidates << appDir + QLatin1Char('/') + sub;
    candidates << QStringLiteral("/usr/share/doc/") + appDirName + QLatin1Char('/') + sub;
    candidates << QStringLiteral("/usr/share/") + appDirName + QLatin1Char('/') + sub;
    candidates << appDir + QStringLiteral("/resources/") + sub;

    DV_SettingsStore* settings = DV_SettingsStore::instance();
    settings->beginGroup(QStringLiteral("/Paths"));
    const QString key = userPathKey(sub);
    // A subdirectory without a key adds no user folders.
    if (!key.isEmpty()) candidates << splitPathSetting(settings->readEntry(key, QString()));
    settings->endGroup();

    QStringList dirs;
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isDir()) dirs.append(candidate);
    return dirs;
}

QStringList DV_System::getFileList(const QString& subDirectory, const QString& fileExtension) {
    return listFiles(*this, subDirectory, fileExtension, false);
}

QStringList DV_System::getFileBaseNames(const QString& subDirectory, const QString& fileExtension) {
    return listFiles(*this, subDirectory, fileExtension, true);
}

// Warns and returns the flag; listFiles ignores the result and searches anyway.
bool DV_System::checkInit() {
    if (!initialised) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_System::checkInit: System not initialized.\n"
                                    "Use DV_SYSTEM->init(appname, appdirname) to do so.");
    }
    return initialised;
}

QString DV_System::appDataLocation() {
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (path.isEmpty()) return QString();
    // mkpath also succeeds when the folder already exists; an empty result means there is no
    // location or it could not be created.
    if (!QDir().mkpath(path)) return QString();
    return path;
}

bool DV_System::createHomeDirectory(const QString& path) {
    if (path.isEmpty()) return false;
    const QDir home = QDir::home();
    // A relative path is taken below the home folder: ".app/fonts" becomes home + "/.app/fonts".
    const QString target = QDir::isAbsolutePath(path) ? path : home.absoluteFilePath(path);
    if (QDir().mkpath(target)) return true;
    DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                "DV_System::createHomeDirectory: cannot create %s",
                                qUtf8Printable(target));
    return false;
}

// Returns the list itself, without locking; the accessors below take the same recursive mutex that
// ioRoleMutex() exposes.
QList<DV_System::IoRoleAssignment>& DV_System::ioRoles() {
    return g_ioRoles;
}

std::recursive_mutex& DV_System::ioRoleMutex() {
    return g_ioRoleMutex;
}

QList<DV_System::IoRoleAssignment> DV_System::ioRolesCopy() {
    std::lock_guard<std::recursive_mutex> lock(g_ioRoleMutex);
    // The copy is made under the lock, so the caller can iterate it without holding the mutex.
    return g_ioRoles;
}

void DV_System::addIoRole(const QString& role, int port, int mode) {
    std::lock_guard<std::recursive_mutex> lock(g_ioRoleMutex);
    IoRoleAssignment entry;
    entry.mode = mode;
    entry.port = port;
    entry.role = role;
    // An earlier entry with the same role is kept; ioRoleByName then finds the newer one.
    g_ioRoles.append(entry);
}

void DV_System::ioRoleByName(const QString& role, int& port, int& mode) {
    std::lock_guard<std::recursive_mutex> lock(g_ioRoleMutex);
    // Searches from the end, so the most recently added entry of a role wins. If none matches,
    // port and mode keep the caller's values.
    for (int i = g_ioRoles.size() - 1; i >= 0; --i) {
        if (g_ioRoles.at(i).role == role) {
            port = g_ioRoles.at(i).port;
            mode = g_ioRoles.at(i).mode;
            return;
        }
    }
}

// ---- free helpers ----

bool lessByIntValue(const QString& a, const QString& b) {
    // Compares as numbers, so "9" sorts before "10", unlike text order.
    return a.toInt() < b.toInt();  // toInt gives 0 for texts that are not integers
}

// Copies recursively and stops at the first failure, leaving what was already copied. Subfolders
// are always copied with overwrite true. Without overwrite an existing target file makes
// QFile::copy fail, and so does the whole copy.
bool copyDirectory(const QString& source, const QString& target, bool overwrite) {
    const QDir sourceDir(source);
    if (!sourceDir.exists()) return false;
    QDir targetDir(target);
    if (!targetDir.exists() && !QDir().mkpath(target)) return false;
    const QFileInfoList entries =
        sourceDir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString to = targetDir.filePath(entry.fileName());
        if (entry.isSymLink()) {
            // Links are copied as links: following a link to a parent folder would never end.
            const QFileInfo existing(to);
            // QFile::link does not replace an existing file, so the old entry, dangling link
            // included, is removed first.
            if (overwrite && (existing.exists() || existing.isSymLink())) QFile::remove(to);
            if (!QFile::link(entry.symLinkTarget(), to)) return false;
        } else if (entry.isDir()) {
            if (!copyDirectory(entry.filePath(), to, true)) return false;
        } else {
            if (overwrite && QFileInfo::exists(to)) QFile::remove(to);
            if (!QFile::copy(entry.filePath(), to)) return false;
        }
    }
    return true;
}

void logMemoryUsage() {
    // The process's own status file gives what a task list would show.
    QFile status(QStringLiteral("/proc/self/status"));
    QByteArray output;
    if (status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!status.atEnd()) {
            const QByteArray line = status.readLine();
            if (line.startsWith("Vm") || line.startsWith("Rss")) output += line;
        }
    }
    qDebug().noquote() << "Memory usage (output):" << QString::fromLocal8Bit(output);
}

char* toAnsiCodePage(char* buffer, const wchar_t* text, int capacity) {
    // A null buffer or text, or a capacity of zero or less, returns the buffer untouched.
    if (!buffer || !text || capacity <= 0) return buffer;
    const QByteArray bytes = QString::fromWCharArray(text).toLocal8Bit();
    // Copies at most capacity bytes of the text in the local 8-bit encoding.
    const int n = qMin(capacity, bytes.size());
    memcpy(buffer, bytes.constData(), static_cast<size_t>(n));
    return buffer;
}
