#pragma once
// The system singleton: program paths, the machine ini store, pen parameter sets,
// languages, font and encoding tables, search paths, data tables and name tables.

#include <QString>
#include <QStringList>

class DV_System {
public:
    static DV_System* instance();

    // ---- core, ini store, pen sets (begin) ----
    // The program folder: the machine ini, the debug log and auto-saves live here.
    QString getAppDir() const;
    // ---- core, ini store, pen sets (end) ----

    // ---- languages and translations (begin) ----
    // ---- languages and translations (end) ----

    // ---- fonts and encodings (begin) ----
    // ---- fonts and encodings (end) ----

    // ---- search paths and file lists (begin) ----
    // ---- search paths and file lists (end) ----

    // ---- data tables (begin) ----
    // ---- data tables (end) ----

    // ---- name tables (begin) ----
    // ---- name tables (end) ----

private:
    DV_System();
    QString m_appDir;
};
