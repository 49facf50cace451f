#pragma once
// The system's font folders, where the Windows program looked in "<drive>:/Windows/Fonts".

#include <QString>
#include <QStringList>

namespace FontDirs {

// Existing folders that hold the system's and the user's installed fonts, each once, in
// fontconfig's order followed by Qt's font locations. Subfolders are listed themselves,
// since font files on this platform sit in per-family subfolders and callers list one
// folder at a time. Empty when neither source knows a folder.
QStringList systemFontDirectories();

// Folders that fontconfig is configured to scan (with their subfolders), existing ones only.
QStringList fontconfigDirectories();

// The Windows font folder name of a drive ("C:/Windows/Fonts"), for stored values that
// name it; it never exists here. An empty text for a character that is not a letter.
QString windowsFontFolder(QChar drive);

}  // namespace FontDirs
