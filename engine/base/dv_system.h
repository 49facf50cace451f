#pragma once
// The system singleton: program paths, the machine ini store, pen parameter sets,
// languages, font and encoding tables, search paths, data tables and name tables.

#include <QString>
#include <QStringList>
#include <QVariant>
#include "engine/base/dv_laserparams.h"
class QIcon;
class QSettings;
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
    // Stores the identity and opens "dazivezurparam.ini" in appDir (the current directory
    // when empty). False, with nothing opened, when the file is missing.
    bool init(const QString& appName, const QString& appVersion, const QString& appDirName,
              const QString& appDir);

    // The program folder: the machine ini, the debug log and auto-saves live here.
    QString getAppDir() const;
    QString getAppName() const { return appName; }
    QString getAppVersion() const { return appVersion; }
    QString getAppDirName() const { return appDirName; }
    bool isInitialised() const { return initialised; }

    // Machine ini store: texts under group and key. Every access holds the store lock, so
    // marking threads and the GUI thread may use it at once.
    QString getLaserParam(const QString& group, const QString& key,
                          const QVariant& def = QVariant());
    // Writing "1" to "enable" of a production mode or process module disables the others.
    void setLaserParam(const QString& group, const QString& key, const QString& value);
    QStringList getLaserParamKeys(const QString& group);
    // Names of the groups directly below group ("Communication/TcpServer" for nested ones).
    QStringList getLaserParamGroups(const QString& group);
    // Removes one key, or the whole group when key is empty.
    void removeLaserParam(const QString& group, const QString& key = QString());
    // The store itself (null before a successful init); callers must not delete it.
    QSettings* laserSettings();
    // Writes pending changes; false when the file could not be written.
    bool sync();
    void syncLaserParams() { sync(); }

    // Pens: labels "0".."9", "A".."Z", "?" (36..64), empty above; icons built at start-up.
    static int penCount();
    QString penLabel(int n) const;
    QString radixLetter(int n) const { return penLabel(n); }
    // A null icon outside 0..penCount()-1 (or when no GUI application exists).
    QIcon penIcon(int n);

    // Laser power calibration, entries 0..10 for 0%..100% ("power0".."power100" of "laserconfig").
    double getPowerCalibration(int i);
    // False when i is outside 0..10 or the value did not reach the file.
    bool setPowerCalibration(int i, double value);

    // Power per grey level 0..255 from the ten points of group "imageColorPower".
    double imageColorPowerTable(int level);
    void refreshImageColorPowerTable();
    void reloadImageColorPowerTable() { refreshImageColorPowerTable(); }

    // Template markers: "*" a digit, "@" a lower-case letter, "#" an upper-case letter.
    // exclusions: comma-separated texts to leave out of the pools.
    QString randomText(const QString& tmpl, const QString& exclusions = QString());

    // Readable files of directory matching "*."+extension, sorted by name, as directory/name.
    static QStringList getDirectoryFiles(const QString& directory, const QString& extension);
    // The text before the first blank when that blank stands at index 2 or later.
    static QString leadingWord(const QString& text);

    // Pen parameter sets; settings, when given, is used instead of the machine ini store.
    DV_LaserParams loadLaserParams(const QString& group, QSettings* settings = nullptr);
    // False when the set did not reach the file.
    bool saveLaserParams(const QString& group, const DV_LaserParams& params,
                         QSettings* settings = nullptr);
    // penCount() copies of the "default" set.
    DV_PenParamsList defaultPenParams();
    static void appendPenParams(DV_PenParamsList& list, const DV_LaserParams& params);

    QString appName;
    QString appVersion;
    QString appDirName;  // the program's own name, used by the search paths
    QString appDir;      // "/" separators
    bool initialised = false;
    int userLevel = 0;     // set by the logon; 0 lowest, 3 manufacturer
    quint8 defaultPen = 0; // laser pen of a new entity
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
    // Data tables: .xls/.xlsx workbooks (first sheet) and .txt files (one row per non-empty
    // line, blank-separated words as columns). Rows and columns count from 1. Stateless: each
    // call reads the file afresh, so any thread may call them.
    // The cell's text ('g' format with 6 digits for numbers), or the empty text.
    static QString readTableCell(const QString& file, int row, int column);
    // Rows and columns of the table (both set to 0 first); false when it cannot be read.
    static bool getTableSize(const QString& file, int& rows, int& columns);
    // Writes into an existing text or number cell of a workbook and saves it; false (file
    // untouched) for text tables, empty cells and a text that a number cell cannot take.
    static bool writeTableCell(const QString& file, int row, int column, const QString& text);
    // A new workbook (by the path's ending "xls" or "xlsx") with one sheet "SheeT1" that
    // holds "NO", "TT" and "KK" in its first row from the second column on.
    static bool writeSampleSheet(const QString& path);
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
};
