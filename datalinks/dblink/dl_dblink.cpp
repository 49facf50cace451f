/*
 * Links a drawing's named texts to a MySQL table through Qt SQL. Each DL_DbLink holds one named
 * QMYSQL connection, set up in the constructor, opened by open and removed in the destructor.
 * query reads the drawing's "user" and "time" texts through the send mappings and builds a bound
 * SELECT with composeReceiveQuery, which checks the table and columns against information_schema
 * first. It then writes the first returned row into the texts named by the receive mappings.
 * markAndStamp runs a mark and afterwards writes the current time into the text that received
 * gmt_create, so the next query can select rows newer than that time.
 */
#include "datalinks/dblink/dl_dblink.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_entitytype.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"

// The same layout as the STR_TO_DATE pattern in composeReceiveQuery, so a time stamped into the
// drawing can be compared with gmt_create in the next query.
const QString DL_DbLink::timeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

namespace {

const QString gmtCreate = QStringLiteral("gmt_create");
const QString qrCodeContent = QStringLiteral("qr_code_content");

// Names reach a statement only after the catalogue listed them; quoting keeps them names.
QString quotedName(const QString& name) {
    QString n = name;
    // Doubling each backtick keeps it inside the name, so "a`b" becomes "`a``b`".
    n.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + n + QLatin1Char('`');
}

// The multi-line text that carries a top-level entity's text, or null.
DV_MText* innerText(DV_Entity* e) {
    // Undone entities are skipped. A hatch counts only when it is text-filled and its first
    // original entity is a multi-line text.
    if (!e || e->isUndone())
        return nullptr;
    if (e->entityType() == DV2::EntityMText)
        return static_cast<DV_MText*>(e);
    if (e->entityType() == DV2::EntityHatch) {
        auto* hatch = static_cast<DV_Hatch*>(e);
        if (!hatch->isTextFill())
            return nullptr;
        const QList<DV_Entity*> originals = hatch->getOriginalEntities();
        if (!originals.isEmpty() && originals.first() && originals.first()->entityType() == DV2::EntityMText)
            return static_cast<DV_MText*>(originals.first());
    }
    return nullptr;
}

QString entityTextName(DV_Entity* outer, DV_MText* inner) {
    // The inner text's own name wins; an unnamed inner text takes the name of the hatch or entity
    // around it.
    return inner->getName().isEmpty() ? outer->getName() : inner->getName();
}

} // namespace

bool dlSplitMappingItem(const QString& item, QString* left, QString* right) {
    // Exactly one "->" is required, so "a->b->c" and an item without an arrow are both rejected.
    const QStringList parts = item.split(QStringLiteral("->"), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return false;
    *left = parts[0];
    *right = parts[1];
    return true;
}

QVector<DL_DbLinkCondition> dlParseConditions(const QString& conditions) {
    QVector<DL_DbLinkCondition> out;
    for (const QString& part : conditions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString op;
        // '>' is checked first, so "a>=b" splits on '>' into "a" and "=b". A part with neither
        // operator is skipped, and so is "a=b=c", which splits into three sides.
        if (part.contains(QLatin1Char('>')))
            op = QStringLiteral(">");
        else if (part.contains(QLatin1Char('=')))
            op = QStringLiteral("=");
        else
            continue;
        const QStringList sides = part.split(op, Qt::KeepEmptyParts);
        if (sides.size() != 2)
            continue;
        out.append({sides[0], op, sides[1]});
    }
    return out;
}

QVector<QPair<QString, QString>> DL_ContainerTexts::namedTexts() const {
    QVector<QPair<QString, QString>> out;
    if (!m_container)
        return out;
    for (DV_Entity* e : m_container->getEntityList()) {
        DV_MText* inner = innerText(e);
        if (inner)
            out.append({inner->getText(), entityTextName(e, inner)});
    }
    return out;
}

bool DL_ContainerTexts::changeTextByName(const QString& name, const QString& text) {
    if (!m_container)
        return false;
    for (DV_Entity* e : m_container->getEntityList()) {
        DV_MText* inner = innerText(e);
        if (!inner || entityTextName(e, inner) != name)
            continue;
        inner->setText(text);
        inner->update();
        // For a hatch, the inner text and the hatch that shows it are both refreshed. Only the
        // first entity with a matching name is changed.
        if (inner != e)
            e->update();
        return true;
    }
    return false;
}

DL_DbLink::DL_DbLink(const QString& connectionName) : m_connection(connectionName) {
    // The connection is only registered here under m_connection; open sets the host and
    // credentials and connects.
    QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), m_connection);
}

DL_DbLink::~DL_DbLink() {
    {
        // The handle lives in its own scope so that it is destroyed before removeDatabase runs; Qt
        // warns when a connection is removed while a handle to it still exists.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase DL_DbLink::database() const {
    // false keeps this lookup from trying to open the connection.
    return QSqlDatabase::database(m_connection, false);
}

bool DL_DbLink::isOpen() const {
    return database().isOpen();
}

bool DL_DbLink::open(const DL_DbLinkSettings& settings, QString* error) {
    QSqlDatabase db = database();
    // Closing first lets new settings take effect on a connection that is already open. A port
    // that is not a decimal number becomes 0.
    db.close();
    bool ok = false;
    int port = settings.dbPort.toInt(&ok, 10);
    if (!ok)
        port = 0;
    db.setHostName(settings.dbIP);
    db.setPort(port);
    db.setDatabaseName(settings.dbName);
    db.setUserName(settings.dbUsername);
    db.setPassword(settings.dbPassword);
    if (db.open())
        return true;
    if (error)
        *error = db.lastError().text();
    return false;
}

// Rows are appended to list without clearing it. A closed connection or a failed prepare or exec
// gives ListFailed; a query with no rows gives ListEmpty.
DL_DbLink::ListResult DL_DbLink::runListQuery(const Statement& statement, QStringList* list) {
    QSqlDatabase db = database();
    if (!db.isOpen())
        return ListFailed;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(statement.text))
        return ListFailed;
    for (const QVariant& v : statement.values)
        q.addBindValue(v);
    if (!q.exec())
        return ListFailed;
    int rows = 0;
    while (q.next()) {
        list->append(q.value(0).toString());
        ++rows;
    }
    return rows ? ListOk : ListEmpty;
}

DL_DbLink::ListResult DL_DbLink::tableList(const QString& dbName, QStringList* list) {
    return runListQuery({QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = ?"),
                         {dbName}},
                        list);
}

DL_DbLink::ListResult DL_DbLink::columnList(const QString& dbName, const QString& table, QStringList* list) {
    QStringList tables;
    // The table must appear in the schema's own list before its columns are read. A missing table
    // and an empty schema both give ListFailed.
    if (tableList(dbName, &tables) != ListOk || !tables.contains(table))
        return ListFailed;
    return runListQuery({QStringLiteral("SELECT column_name FROM information_schema.columns "
                                        "WHERE table_schema = ? AND table_name = ? ORDER BY ordinal_position"),
                         {dbName, table}},
                        list);
}

bool DL_DbLink::composeReceiveQuery(const QString& dbName, const QString& table, const QString& conditions,
                                    const QStringList& receiveColumns, const QString& user, const QString& time,
                                    Statement* statement) {
    QStringList columns;
    if (columnList(dbName, table, &columns) != ListOk)
        return false;
    const QVector<DL_DbLinkCondition> rows = dlParseConditions(conditions);
    // Every selected column and every condition column must exist in the table. This check and
    // quotedName are what keep the names in the statement limited to real columns.
    for (const QString& c : receiveColumns)
        if (!columns.contains(c))
            return false;
    for (const DL_DbLinkCondition& c : rows)
        if (!columns.contains(c.column))
            return false;

    QStringList selected;
    for (const QString& c : receiveColumns)
        selected << quotedName(c);
    Statement out;
    out.text = QStringLiteral("SELECT %1 FROM %2")
                   .arg(selected.isEmpty() ? QStringLiteral("*") : selected.join(QStringLiteral(", ")),
                        quotedName(table));
    QStringList where;
    // When "gmt_create" appears in the table name, a condition column or a condition value, only
    // the newest row is returned.
    bool newestFirst = table.contains(gmtCreate);
    for (const DL_DbLinkCondition& c : rows) {
        QString value = c.value;
        // The literal values "user" and "time" are replaced by the drawing's texts when those
        // texts are non-empty; otherwise the literal word is bound as it stands.
        if (c.value == QLatin1String("user") && !user.isEmpty())
            value = user;
        else if (c.value == QLatin1String("time") && !time.isEmpty())
            value = time;
        if (c.column == gmtCreate)
            where << QStringLiteral("%1 %2 STR_TO_DATE(?, '%Y-%m-%d %H:%i:%s')").arg(quotedName(c.column), c.op);
        else
            where << QStringLiteral("%1 %2 ?").arg(quotedName(c.column), c.op);
        out.values << value;
        if (c.column.contains(gmtCreate) || c.value.contains(gmtCreate))
            newestFirst = true;
    }
    if (!where.isEmpty())
        out.text += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (newestFirst)
        out.text += QStringLiteral(" ORDER BY ") + quotedName(gmtCreate) + QStringLiteral(" DESC LIMIT 1");
    *statement = out;
    return true;
}

DL_DbLink::QueryResult DL_DbLink::query(const DL_DbLinkSettings& settings, DL_DbLinkDrawing* drawing,
                                        QString* timeObjectName) {
    QVector<QPair<QString, QString>> receive; // (column, object)
    for (const QString& item : settings.recvParam) {
        QString column, object;
        if (dlSplitMappingItem(item, &column, &object))
            receive.append({column, object});
    }
    QString user, time;
    const QVector<QPair<QString, QString>> texts = drawing ? drawing->namedTexts() : QVector<QPair<QString, QString>>();
    // Only mappings whose variable is "time" or "user" are used. A name no text carries gives an
    // empty value, and a later item overrides an earlier one.
    for (const QString& item : settings.sendParam) {
        QString object, variable;
        if (!dlSplitMappingItem(item, &object, &variable))
            continue;
        if (variable != QLatin1String("time") && variable != QLatin1String("user"))
            continue;
        QString value;
        for (const auto& t : texts) {
            if (t.second == object) {
                value = t.first;
                break;
            }
        }
        (variable == QLatin1String("time") ? time : user) = value;
    }
    // settings.sql only has to be non-empty; the statement itself is built from the table name and
    // the conditions.
    if (settings.sql.isEmpty())
        return QueryFailed;

    QStringList receiveColumns;
    for (const auto& r : receive)
        receiveColumns << r.first;
    Statement statement;
    if (!composeReceiveQuery(settings.dbName, settings.tableName, settings.sqlCondition, receiveColumns, user, time,
                             &statement))
        return QueryFailed;
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.prepare(statement.text))
        return QueryFailed;
    for (const QVariant& v : statement.values)
        q.addBindValue(v);
    if (!q.exec())
        return QueryFailed;
    if (!q.next())
        return QueryEmpty;

    // Values are read by position, which matches the order receiveColumns gave the SELECT. With no
    // receive mappings the statement is SELECT * and nothing is written back.
    for (int i = 0; i < receive.size(); ++i) {
        const QString& column = receive[i].first;
        const QString& object = receive[i].second;
        const QVariant raw = q.value(i);
        QString value;
        if (column == gmtCreate) {
            value = raw.toDateTime().toString(timeFormat);
            // When several mappings read gmt_create, the last one names the object that
            // markAndStamp will stamp.
            if (timeObjectName)
                *timeObjectName = object;
        } else if (column == qrCodeContent) {
            // Only a value with exactly two parts is used: "ABC;123" gives "ABC", while "ABC" or
            // "A;B;C" gives an empty text.
            const QStringList parts = raw.toString().split(QLatin1Char(';'), Qt::KeepEmptyParts);
            value = parts.size() == 2 ? parts[0] : QString();
        } else {
            value = raw.toString();
        }
        if (drawing)
            drawing->changeTextByName(object, value);
    }
    return QueryOk;
}

bool DL_DbLink::markAndStamp(DL_DbLinkMarker* marker, const bool* stopFlag, DL_DbLinkDrawing* drawing,
                             const QString& timeObjectName, const std::function<QDateTime()>& now) {
    // A mark that never started, or was stopped, must not stamp: the next query would skip
    // rows that were never marked.
    if (!marker->startMark())
        return false;
    // Polls in rounds, passing 100 to the marker's processEvents each time. A stop request ends
    // the wait without stamping.
    while (marker->isMarkRunning()) {
        marker->processEvents(100);
        if (stopFlag && *stopFlag)
            return false;
    }
    if (timeObjectName.isEmpty() || !drawing)
        return false;
    // now is passed in by the caller and formatted with timeFormat, so the stamp matches the
    // format query writes and compares.
    return drawing->changeTextByName(timeObjectName, now().toString(timeFormat));
}
