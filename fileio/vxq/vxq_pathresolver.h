#pragma once
// Paths that a drawing file carries (the mark-record database, image files, the files and serial
// ports of variable-text items) are data from outside: a loaded drawing keeps them as read and
// only turns them into a file-system path through this resolver, at the moment of use. Device and
// network paths are refused unless the caller's confirmation agrees, so that opening a drawing
// never makes the program read a device or reach another machine by itself.

#include <QString>

#include <functional>

class vxqPathResolver {
public:
    /// Asked with the path as stored; true lets a device or network path through.
    using Confirmation = std::function<bool(const QString& storedPath)>;

    enum Outcome {
        Resolved,      ///< path() holds the file-system path
        Empty,         ///< nothing stored
        RefusedDevice, ///< a device path without confirmation
        RefusedNetwork ///< a network path without confirmation
    };

    vxqPathResolver() = default;
    /// Folder of the drawing file itself (relative paths are taken from there first).
    void setDrawingFolder(const QString& folder) { m_drawingFolder = folder; }
    /// Further folder that relative paths and foreign absolute paths fall back to.
    void setConfiguredFolder(const QString& folder) { m_configuredFolder = folder; }
    void setConfirmation(Confirmation confirm) { m_confirm = std::move(confirm); }

    /// Resolves a stored path (UTF-8 or a QString). On Resolved, path() is the path to use:
    /// the first existing candidate of drawing folder, configured folder and the path as stored,
    /// or, when none exists, the candidate in the drawing folder.
    Outcome resolve(const QString& stored);
    Outcome resolve(const std::string& storedUtf8) { return resolve(QString::fromStdString(storedUtf8)); }
    const QString& path() const { return m_path; }

    /// A path that names a device (/dev/..., \\.\COM1, COM1, ...) rather than a file.
    static bool isDevicePath(const QString& path);
    /// A path that reaches another machine (\\server\share, //server/share, smb://, http://...).
    static bool isNetworkPath(const QString& path);

private:
    QString m_drawingFolder;
    QString m_configuredFolder;
    Confirmation m_confirm;
    QString m_path;
};
