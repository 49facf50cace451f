/*
 * Reads one column from a SQLite file. The driver, the file and the query are each checked first,
 * and each refusal gives its reason. A connection with a unique name is then opened read-only, the
 * rows are read, and the connection is removed before the call returns.
 */
#include "datalinks/vartext/dl_textdatabase.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>

// A single trailing ";" is allowed, so "select a from t;" passes while "select 1; drop table t"
// does not. The first word is compared without regard to case, so "WITH" also passes.
bool DL_TextDatabase::isReadOnlyQuery(const QString& query) {
    QString q = query.trimmed();
    if (q.endsWith(QLatin1Char(';')))
        q.chop(1);
    if (q.isEmpty() || q.contains(QLatin1Char(';')))
        return false;
    const QString head = q.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).toLower();
    return head == QLatin1String("select") || head == QLatin1String("with");
}

bool DL_TextDatabase::readColumn(int driver, const QString& database, const QString& query,
                                 QStringList* values, QString* error) {
    // This sets the reason when the caller asked for one and yields false, so each check ends in a
    // single return.
    auto refuse = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // The list is cleared first, so any refused or failed call leaves it empty.
    if (values)
        values->clear();
    if (driver != Sqlite)
        return refuse(QStringLiteral("database driver %1 is not available").arg(driver));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return refuse(QStringLiteral("the SQLite driver of Qt is not installed"));
    // SQLite would make an empty database where none is; a missing file is an error here.
    if (!QFileInfo(database).isFile())
        return refuse(QStringLiteral("database file %1 not found").arg(database));
    if (!isReadOnlyQuery(query))
        return refuse(QStringLiteral("only a single SELECT may be run: %1").arg(query));

    // The atomic counter gives each call its own connection name, so calls never share a
    // connection.
    static std::atomic<int> serial{0};
    const QString connection = QStringLiteral("vx_textdatabase_%1").arg(++serial);
    bool ok = false;
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(database);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            why = db.lastError().text();
        } else {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.exec(query)) {
                why = q.lastError().text();
            } else {
                ok = true;
                int n = 0;
                // q.next() is tested first, so at most maxRows values are appended and reading
                // stops after that.
                while (q.next() && n++ < maxRows) {
                    if (values)
                        values->append(q.value(0).isNull() ? QString() : q.value(0).toString());
                }
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    if (!ok)
        return refuse(why);
    if (error)
        error->clear();
    return true;
}
