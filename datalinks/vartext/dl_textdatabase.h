#pragma once
// The database behind a text's database part: one column of the rows of a read-only query,
// read through Qt SQL. Only file databases (SQLite) are built in; the other drivers the
// dialog offers need a client library this program does not carry, and say so.

#include <QString>
#include <QStringList>

class DL_TextDatabase {
public:
    // The driver choice of the database part, as its subKind stores it.
    enum Driver { SqlServer = 0, Odbc = 1, Sqlite = 2 };
    // Rows read at most, so a query over a huge table cannot eat the memory.
    static constexpr int maxRows = 100000;

    // The first column of every row query gives on database, as texts (NULL as ""). False
    // with a reason in error when the driver is not available, the file is missing, the
    // query is not a single read-only SELECT, or the database refuses it. The database is
    // opened read-only and closed again before the call returns.
    static bool readColumn(int driver, const QString& database, const QString& query, QStringList* values,
                           QString* error);

    // A single statement that only reads: SELECT or WITH, no second statement after a ";".
    static bool isReadOnlyQuery(const QString& query);
};
