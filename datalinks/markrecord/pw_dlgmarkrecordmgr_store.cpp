// The record store of the mark-record dialog: the SQLite file, inserts, the duplicate check,
// the list and deletes.

#include "datalinks/markrecord/pw_dlgmarkrecordmgr.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>

#include "datalinks/markrecord/pw_dlgmarkrecordmgr_form.h"
#include "engine/base/dv_debug.h"

namespace {

// id is AUTOINCREMENT, so SQLite keeps the last issued id in sqlite_sequence; the delete handler
// clears that entry when the table empties. IF NOT EXISTS makes a repeated call on a table that is
// already there harmless. SQLite does not enforce the VARCHAR(20) lengths.
const char* const kMrCreateTable = "CREATE TABLE IF NOT EXISTS markrecord("
                                   "id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "entitytype VARCHAR(20) NOT NULL, "
                                   "entityname VARCHAR(20) NOT NULL, "
                                   "content VARCHAR(20) NOT NULL, "
                                   "date VARCHAR(20) NOT NULL, "
                                   "time VARCHAR(20) NOT NULL)";

// Pairs an entity type code with its untranslated word. The words are only marked for translation
// here and are translated at lookup, so each row stores the word in the language active at insert
// time.
struct MrTypeWord {
    int type;
    const char* word;
};

// A code missing from this table gets an empty type word from entityTypeName.
const MrTypeWord kMrTypeWords[] = {
    {4, QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "Group")},
    {6, QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "Point")},
    {7, QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "Line")},
    {8, QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "Combine")},
    {9, QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "ScalePlate")},
    {10, QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "Screw")},
    {11, QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "Rectangle")},
    {13, QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "Arc")},
    {14, QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "Circle")},
    {15, QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "Ellipse")},
    {19, QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "Text")},
    {27, QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "Hatch")},
    {28, QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "Image")},
    {29, QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "Spline")},
    {30, QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "SplinePoints")},
    {35, QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "Delayer")},
    {36, QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "Controlpoint")},
    {37, QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "Screwalien")},
};

} // namespace

// Searches the table in order and translates the first match in the "PW_DlgMarkRecordMgr" context,
// which must equal the NOOP context above. An unlisted code such as 5 gives an empty string.
// insertRecord still stores that, because an empty string satisfies NOT NULL.
QString PW_DlgMarkRecordMgr::entityTypeName(int type) {
    for (const MrTypeWord& w : kMrTypeWords)
        if (w.type == type)
            return QCoreApplication::translate("PW_DlgMarkRecordMgr", w.word);
    return QString();
}

// Returns an invalid handle while openDbFile has not yet added the connection, so callers can test
// isValid or isOpen. Passing false for open keeps this lookup from opening the file as a side
// effect.
QSqlDatabase PW_DlgMarkRecordMgr::database() const {
    if (!QSqlDatabase::contains(connection))
        return QSqlDatabase();
    return QSqlDatabase::database(connection, false);
}

bool PW_DlgMarkRecordMgr::isDbOpen() const {
    return database().isOpen();
}

// Empty before the connection exists, because an invalid handle has no name.
QString PW_DlgMarkRecordMgr::dbFilePath() const {
    return database().databaseName();
}

// Only the file is closed; the connection stays registered so that openDbFile can reuse it with
// another file name.
void PW_DlgMarkRecordMgr::closeDb() {
    // The list reads through the connection: it goes with it.
    model->clear();
    if (QSqlDatabase::contains(connection)) {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        db.close();
    }
}

// Opens whichever file name openDbFile last set. An invalid handle means no usable QSQLITE
// connection exists. Both failures set errorText, which lastError() returns.
bool PW_DlgMarkRecordMgr::OpenDb() {
    QSqlDatabase db = database();
    if (!db.isValid()) {
        errorText = tr("The SQLite driver is not available.");
        qDebug() << "Error: Failed to connect database." << errorText;
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "OpenDb() error:%s", qPrintable(errorText));
        return false;
    }
    if (!db.open()) {
        errorText = db.lastError().text();
        qDebug() << "Error: Failed to connect database." << db.lastError();
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "OpenDb() error:%s", qPrintable(errorText));
        return false;
    }
    return true;
}

bool PW_DlgMarkRecordMgr::createTable() {
    QSqlQuery query(database());
    if (!query.prepare(QString::fromLatin1(kMrCreateTable)) || !query.exec()) {
        errorText = query.lastError().text();
        qDebug() << "Error: Fail to create table." << query.lastError();
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "Error: Fail to create table");
        return false;
    }
    qDebug() << "Table created!";
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "Table created!");
    return true;
}

// Runs in this order: close the store and clear the list, register the connection on first use,
// reject an empty path or a non-file, set the name, open, then either create the table or check
// that it exists. Each failure returns false with errorText set. The previous file is closed by
// then, but le_dbfile changes only on success.
bool PW_DlgMarkRecordMgr::openDbFile(const QString& path) {
    closeDb();
    errorText.clear();
    if (QSqlDatabase::contains(connection)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "markrecord_db = database(%s)",
                                    qPrintable(connection));
    } else {
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "markrecord_db = database(QSQLITE)");
    }
    QSqlDatabase db = database();
    // An empty path leaves the connection registered and nothing open.
    if (path.isEmpty()) {
        errorText = tr("No database file is given.");
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "PW_DlgMarkRecordMgr::openDbFile: no file");
        return false;
    }
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        errorText = tr("%1 is not a file.").arg(path);
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "PW_DlgMarkRecordMgr::openDbFile: %s is no file",
                                    qPrintable(path));
        return false;
    }
    // SQLite takes an empty file as an empty database: it gets the table like a new one.
    const bool newDb = !info.exists() || info.size() == 0;
    if (newDb)
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "newDb = true");
    // On an invalid handle the name is not set, and OpenDb below reports the driver error.
    if (db.isValid())
        db.setDatabaseName(path);
    qDebug() << QSqlDatabase::connectionNames();

    if (!OpenDb()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "OpenDb() fail");
        return false;
    }
    if (newDb) {
        if (!createTable()) {
            // A new file that cannot get its table is closed again, so isDbOpen reports false.
            db.close();
            return false;
        }
    } else {
        // An existing file must already be a record database; anything else is left as it is.
        QSqlQuery probe(db);
        // The count is 1 exactly when a table named markrecord exists. SQLite checks a file's
        // header only on its first query, so a file that is not SQLite at all fails here rather
        // than in OpenDb.
        probe.prepare(QStringLiteral(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'markrecord'"));
        QString why;
        if (!probe.exec() || !probe.next())
            why = probe.lastError().text();
        else if (probe.value(0).toInt() != 1)
            why = tr("the file holds no mark records");
        if (!why.isEmpty()) {
            // The statement is released before the close, so the connection does not close under
            // an active query.
            probe.finish();
            db.close();
            errorText = tr("%1 is no mark-record database: %2").arg(path, why);
            DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "PW_DlgMarkRecordMgr::openDbFile: %s",
                                        qPrintable(errorText));
            return false;
        }
    }
    ui->le_dbfile->setText(path);
    return true;
}

// Reads the count field rather than the table: its value is whatever the last list load or insert
// wrote. For example, "" gives 0, "0" gives 0 and "42" gives 42.
int PW_DlgMarkRecordMgr::recordCounter() const {
    bool ok = false;
    const int n = ui->lineEdit_rowCount->text().toInt(&ok, 10);
    return ok && n > 0 ? n : 0;
}

void PW_DlgMarkRecordMgr::setRecordCounter(int n) {
    ui->lineEdit_rowCount->setText(QStringLiteral("%1").arg(n));
}

int PW_DlgMarkRecordMgr::listedRowCount() const {
    return model->rowCount();
}

// Needs an open store. The counter n reflects the table only after a list load. For example, with
// a maximum of 100, a counter of 100 and overwrite on, one old row goes, one new row comes in and
// the counter stays 100. With overwrite off, the row is added and the counter becomes 101.
bool PW_DlgMarkRecordMgr::insertRecord(const MarkRecordEntry& entry) {
    QSqlDatabase db = database();
    if (!db.isOpen()) {
        qDebug() << "insertRecord error: " << tr("the record database is not open");
        return false;
    }
    const int n = recordCounter();
    // The oldest row goes and the new one comes in one step: a failed insert keeps the old row.
    const bool inTransaction = db.transaction();
    bool deleted = false;
    if (n >= ui->sb_dbmaxcount->value() && ui->cb_recovery->isChecked()) {
        QSqlQuery del(db);
        if (!del.exec(QStringLiteral("delete from markrecord where id=(select min(id) from markrecord);"))) {
            qDebug() << "delete Record error: " << del.lastError();
            // If transaction() could not start a transaction, each statement commits on its own,
            // and there is nothing to roll back.
            if (inTransaction)
                db.rollback();
            return false;
        }
        // Counts only a row that was really removed. On an empty table the delete matches nothing,
        // so the counter still goes up by one.
        deleted = del.numRowsAffected() > 0;
    }
    const QDateTime now = QDateTime::currentDateTime();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO markrecord(id, entitytype, entityname, content, date, time)"
                                  "VALUES(NULL, :TYPE, :NAME, :CONTENT, :DATE, :TIME)"));
    insert.bindValue(QStringLiteral(":TYPE"), entityTypeName(entry.entityType));
    // A null QString would bind as SQL NULL and break NOT NULL; it is stored as an empty string
    // instead.
    insert.bindValue(QStringLiteral(":NAME"),
                     entry.entityName.isNull() ? QStringLiteral("") : entry.entityName);
    insert.bindValue(QStringLiteral(":CONTENT"), entry.content.isNull() ? QStringLiteral("") : entry.content);
    // Local date and time, stored as "yyyy-MM-dd" and "hh:mm:ss" text.
    insert.bindValue(QStringLiteral(":DATE"), now.date().toString(QStringLiteral("yyyy-MM-dd")));
    insert.bindValue(QStringLiteral(":TIME"), now.time().toString(QStringLiteral("hh:mm:ss")));
    if (!insert.exec()) {
        qDebug() << "insertRecord error: " << insert.lastError();
        if (inTransaction)
            db.rollback();
        return false;
    }
    // A failed commit rolls back both the delete and the insert, and the counter stays as it was.
    if (inTransaction && !db.commit()) {
        qDebug() << "insertRecord error: " << db.lastError();
        db.rollback();
        return false;
    }
    // The counter changes only after a full success.
    setRecordCounter(deleted ? n : n + 1);
    return true;
}

bool PW_DlgMarkRecordMgr::isContentRecorded(const QString& content) {
    return checkContent(content) == ContentRecorded;
}

// A closed store or a failed query gives StoreUnavailable, which is kept apart from a plain miss.
// The match is exact, and LIMIT 1 stops at the first hit. Null content is compared as empty, the
// same way insertRecord stores it.
PW_DlgMarkRecordMgr::ContentCheck PW_DlgMarkRecordMgr::checkContent(const QString& content) {
    QSqlDatabase db = database();
    if (!db.isOpen())
        return StoreUnavailable;
    QSqlQuery query(db);
    // Rows are only walked forward with next(), so Qt need not cache them.
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id FROM markrecord WHERE content = :CONTENT LIMIT 1"));
    query.bindValue(QStringLiteral(":CONTENT"), content.isNull() ? QStringLiteral("") : content);
    if (!query.exec()) {
        qDebug() << "isContentRecorded error: " << query.lastError();
        return StoreUnavailable;
    }
    return query.next() ? ContentRecorded : ContentNotRecorded;
}

// DV_MarkRecord::entriesToRecord picks the entries. An empty list returns false, just like a
// failed insert, and each insert's result replaces the one before it. processEvents lets the
// interface repaint between inserts, and it can also run other queued slots while the loop is
// still going.
bool PW_DlgMarkRecordMgr::recordMarkContents(const DV_EntityContainer* source) {
    bool result = false;
    for (const MarkRecordEntry& entry : DV_MarkRecord::entriesToRecord(source)) {
        result = insertRecord(entry);
        QCoreApplication::processEvents();
    }
    return result;
}

// Loads the whole table into the list and sets the counter to its row count. If the store is
// closed or the query fails, the old list and counter stay. Column 0 is the id: it gets no header
// text and a width of 40.
void PW_DlgMarkRecordMgr::on_pb_select_clicked() {
    QSqlDatabase db = database();
    if (!db.isOpen())
        return;
    QSqlQuery query(db);
    if (!query.exec(
            QStringLiteral("SELECT id, entitytype, entityname, content, date, time FROM markrecord"))) {
        qDebug() << "PW_DlgMarkRecordMgr reload error: " << query.lastError();
        return;
    }
    model->setQuery(query);
    const char* const headers[] = {"",
                                   QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "entity type"),
                                   QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "entity name"),
                                   QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "content"),
                                   QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "record date"),
                                   QT_TRANSLATE_NOOP("PW_DlgMarkRecordMgr", "record time")};
    for (int c = 0; c < 6; ++c)
        model->setHeaderData(c, Qt::Horizontal,
                             c == 0 ? QString()
                                    : QCoreApplication::translate("PW_DlgMarkRecordMgr", headers[c]));
    // Every row is loaded so that the count is exact.
    QElapsedTimer timer;
    timer.start();
    while (model->canFetchMore())
        model->fetchMore();
    // This timing is only logged and affects nothing.
    qDebug() << "PW_DlgMarkRecordMgr::fetchMore process cost:" << timer.elapsed() << " ms";
    setRecordCounter(model->rowCount());

    QTableView* view = ui->tableView;
    if (view->model() != model)
        view->setModel(model);
    // The widths and resize modes are applied only when rows exist, so an empty result leaves the
    // view's earlier layout. Column 3, the content, takes the stretch.
    if (model->rowCount() > 0) {
        const int widths[] = {40, 100, 80, 80, 100, 80};
        for (int c = 0; c < 6; ++c)
            view->setColumnWidth(c, widths[c]);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        QHeaderView* header = view->horizontalHeader();
        for (int c = 0; c < 6; ++c)
            header->setSectionResizeMode(c, c == 3 ? QHeaderView::Stretch : QHeaderView::Fixed);
        header->setStretchLastSection(false);
        view->verticalHeader()->hide();
    }
}

// Deletes one row, the one holding the first selected cell, even when several rows are selected.
// Afterwards the list is reloaded, which resets the counter to the true row count.
void PW_DlgMarkRecordMgr::on_pb_removerecord_clicked() {
    QItemSelectionModel* selection = ui->tableView->selectionModel();
    if (!selection)
        return;
    const QModelIndexList cells = selection->selectedIndexes();
    if (cells.isEmpty())
        return;
    // The id of the row the first selected cell belongs to, whichever column was hit.
    bool ok = false;
    // Column 0 of the model is the id, because of the column order in on_pb_select_clicked's
    // SELECT; that order must keep id first.
    const int id = model->data(model->index(cells.first().row(), 0)).toInt(&ok);
    if (!ok || id < 0)
        return;
    QSqlDatabase db = database();
    QSqlQuery del(db);
    del.prepare(QStringLiteral("DELETE FROM markrecord WHERE id = :ID"));
    del.bindValue(QStringLiteral(":ID"), id);
    if (!del.exec()) {
        qDebug() << "delete Record error: " << del.lastError();
        return;
    }
    on_pb_select_clicked();
    // When the reload succeeded, the counter was just set from the table, so zero here means no
    // rows remain.
    if (recordCounter() == 0) {
        // An empty table starts numbering at 1 again.
        QSqlQuery reset(db);
        if (!reset.exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = 'markrecord'")))
            qDebug() << "reset index error: " << reset.lastError();
    }
}

// Whole-row selection is switched on first, so selecting a row marks every cell of it.
void PW_DlgMarkRecordMgr::selectListRow(int row) {
    ui->tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->tableView->selectRow(row);
}

// The model returns an empty QVariant for an out-of-range row or column, so this gives an empty
// string.
QString PW_DlgMarkRecordMgr::cellText(int row, int column) const {
    return model->data(model->index(row, column)).toString();
}
