/*
 * Collects existing font folders from fontconfig and from Qt's font locations into one list
 * without repeats, and builds Windows-style font folder names from a drive letter. Both sources
 * pass through appendExistingDir, which drops empty and missing paths and compares cleaned
 * absolute paths.
 */
#include "platform/fontdirs.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <fontconfig/fontconfig.h>

namespace FontDirs {

namespace {

void appendExistingDir(QStringList& list, const QString& path) {
    if (path.isEmpty()) return;
    const QFileInfo info(path);
    if (!info.isDir()) return;
    // Cleaning before the comparison makes "/usr/share/fonts/" and "/usr/share/fonts" count as one
    // folder.
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    if (!list.contains(clean)) list.append(clean);
}

}  // namespace

QStringList fontconfigDirectories() {
    QStringList dirs;
    // FcInitLoadConfigAndFonts scans the font folders, which is what makes the
    // subfolders known; the configuration is ours and is released below.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return dirs;
    if (FcStrList* list = FcConfigGetFontDirs(config)) {
        while (FcChar8* dir = FcStrListNext(list))
            appendExistingDir(dirs, QString::fromLocal8Bit(reinterpret_cast<const char*>(dir)));
        // FcStrListDone frees the iterator before the configuration is destroyed, since the
        // strings it returns come from that configuration.
        FcStrListDone(list);
    }
    FcConfigDestroy(config);
    return dirs;
}

QStringList systemFontDirectories() {
    QStringList dirs = fontconfigDirectories();
    for (const QString& location : QStandardPaths::standardLocations(QStandardPaths::FontsLocation))
        appendExistingDir(dirs, location);
    return dirs;
}

QString windowsFontFolder(QChar drive) {
    if (!drive.isLetter()) return QString();
    // Example: 'c' gives "C:/Windows/Fonts", and '3' gives an empty text.
    return QString(drive.toUpper()) + QStringLiteral(":/Windows/Fonts");
}

}  // namespace FontDirs
