#pragma once
// The machine ini's settings format: Qt's INI format, read and written by Qt itself, but a
// write changes only the lines of the keys whose values changed. The file keeps its comments,
// its order of groups and keys and the spelling of untouched lines; new keys go to the end of
// their group, new groups to the end of the file.

#include <QSettings>

class QIODevice;

class DV_IniFile {
public:
    // The format for QSettings, registered on first use.
    static QSettings::Format format();

    // The text of `original` (an INI file's bytes) after the keys of `wanted` are stored in it:
    // changed values replace their lines, keys missing from `wanted` lose theirs.
    static QByteArray merge(const QByteArray& original, const QSettings::SettingsMap& wanted);
    // The keys and values Qt's INI reader finds in the bytes.
    static QSettings::SettingsMap parse(const QByteArray& bytes);
};
