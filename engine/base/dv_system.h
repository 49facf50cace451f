#pragma once
// The system singleton: program paths, the machine ini store, pen parameter sets,
// languages, font and encoding tables, search paths, data tables and name tables.

#include <QString>
#include <QStringList>
// languages, fonts, search paths and name tables
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <mutex>

class DV_Locale;

class DV_System {
public:
    static DV_System* instance();

    // ---- core, ini store, pen sets (begin) ----
    // The program folder: the machine ini, the debug log and auto-saves live here.
    QString getAppDir() const;
    // ---- core, ini store, pen sets (end) ----

    // ---- languages and translations (begin) ----
    // Codes of the installed program translations, in the order found, each once.
    QStringList installedLanguages;
    // Every language the system can name; filled once by init and never changed after.
    QList<QSharedPointer<DV_Locale>> allLanguages;

    void initAllLanguagesList();
    void initLanguageList();
    // Installs the program, plug-in, Qt (and for "zh_cn" widgets) translators; the
    // second argument is accepted for the command line and not used.
    void loadTranslation(const QString& language, const QString& commandLanguage = QString());
    // Text under which the language choosers show a code.
    static QString languageDisplayName(const QString& code);
    // Files of the installed translators: program, plug-in, Qt, widgets (empty where none).
    static QStringList installedTranslationFiles();
    // ---- languages and translations (end) ----

    // ---- fonts and encodings (begin) ----
    // Base name of the font file for a family as the font chooser shows it ("Arial" -> "arial");
    // barcode symbology names come back unchanged, anything else gives "msyh".
    static QString fontFileForFamily(const QString& family);
    // Qt codec name for an encoding name found in a drawing file; "latin1" when unknown.
    static QString encodingAliases(const QString& name);
    // 8-bit character set for a locale or language name; "ISO8859-1" when unknown.
    static QByteArray charsetForLocale(const QByteArray& name);
    // ---- fonts and encodings (end) ----

    // ---- search paths and file lists (begin) ----
    struct IoRoleAssignment {
        int mode = 0;
        int port = 0;
        QString role;
    };
    using InputRole = IoRoleAssignment;

    // Existing directories that may hold files of a resource subdirectory, in search order.
    QStringList getDirectoryList(const QString& subDirectory);
    // Full paths of the files with the extension in every search directory of subDirectory.
    QStringList getFileList(const QString& subDirectory, const QString& fileExtension);
    // Base names (up to the first ".") of the same files.
    QStringList getFileBaseNames(const QString& subDirectory, const QString& fileExtension);
    // The readable files of one folder matching "*."+extension, sorted by name, as folder/name.
    static QStringList getDirectoryFileList(const QString& directory, const QString& fileExtension) {
        return getDirectoryFiles(directory, fileExtension);
    }
    // Warns in the log when init has not run yet; returns the initialised flag.
    bool checkInit();

    // Per-user writable data folder, created when missing; empty when it cannot be had.
    static QString appDataLocation();
    static QString getAppDataDir() { return appDataLocation(); }
    // Creates path and its parents (relative paths below the home folder); false on failure.
    static bool createHomeDirectory(const QString& path);
    static bool createPaths(const QString& path) { return createHomeDirectory(path); }

    // The IO role table. Hold ioRoleMutex() while using the reference (a rebuild holds it
    // across the clear and all appends); addIoRole and ioRolesCopy take it themselves.
    static QList<IoRoleAssignment>& ioRoles();
    static QList<IoRoleAssignment>& ioRoleTable() { return ioRoles(); }
    static std::recursive_mutex& ioRoleMutex();
    static QList<IoRoleAssignment> ioRolesCopy();
    static void addIoRole(const QString& role, int port, int mode);
    static void addIORole(const QString& role, int port, int mode) { addIoRole(role, port, mode); }
    // Port and mode of the last entry named role; leaves both untouched when there is none.
    static void ioRoleByName(const QString& role, int& port, int& mode);
    // ---- search paths and file lists (end) ----

    // ---- data tables (begin) ----
    // ---- data tables (end) ----

    // ---- name tables (begin) ----
    struct ModuleEntry {
        QString name;
        int enabled = 1;  // 1 enabled; anything else disabled
    };

    // Module and action switches of group "module" of the machine ini.
    static bool isModuleEnabled(int id);
    static bool isModuleEnabled(const QString& name);
    static void setModuleEnabled(int id, int value);
    static QMap<int, ModuleEntry> moduleNameTable();
    // zint symbology number of a barcode type name; -1 when unknown.
    static int barcodeSymbologyNames(const QString& name);
    static int barcodeSymbologyId(const QString& name) { return barcodeSymbologyNames(name); }
    // Whether family is a key of the font table (false until fontFileForFamily built it).
    static bool isKnownFontFamily(const QString& family);
    // ---- name tables (end) ----

private:
    DV_System();
    QString m_appDir;
};
