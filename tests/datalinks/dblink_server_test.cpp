// The database link against a real MariaDB server: the catalogue reads, the receive query with
// its send variables and conditions (newest matching row), names the catalogue does not list,
// values that try to leave their parameter, and a refused login.

#include <gtest/gtest.h>

#include <QMap>
#include <QSqlDatabase>

#include "datalinks/dblink/dl_dblink.h"
#include "mariadb_server.h"

namespace {

const char* const dblinkSchema = R"(
CREATE DATABASE vxlink;
CREATE TABLE vxlink.production_scan_record (
  id INT PRIMARY KEY AUTO_INCREMENT,
  create_user VARCHAR(32),
  gmt_create DATETIME,
  qr_code_content VARCHAR(64),
  product_name VARCHAR(64));
INSERT INTO vxlink.production_scan_record (create_user, gmt_create, qr_code_content, product_name) VALUES
  ('anna', '2026-03-01 08:00:00', 'A-100;x', 'old anna'),
  ('anna', '2026-03-02 09:30:00', 'A-200;y', 'new anna'),
  ('anna', '2026-03-02 09:00:00', 'A-150', 'middle anna'),
  ('bert', '2026-03-05 10:00:00', 'B-1;z', 'bert'),
  ('user', '2026-02-01 07:00:00', 'U-1;u', 'word user');
CREATE VIEW vxlink.view_production_scan_record AS
  SELECT create_user, gmt_create, qr_code_content, product_name FROM vxlink.production_scan_record;
CREATE TABLE vxlink.other (b INT, a INT);
)";

class DbLinkServerEnv : public ::testing::Environment {
public:
    void SetUp() override {
        QString why;
        ready = server.start(&why);
        ASSERT_TRUE(ready) << why.toStdString();
        password = vx_mariadb::randomSecret();
        ASSERT_TRUE(server.admin(QString::fromLatin1(dblinkSchema), nullptr));
        ASSERT_TRUE(server.admin(QStringLiteral("CREATE USER 'vxlink'@'127.0.0.1' IDENTIFIED BY '%1';"
                                                "GRANT SELECT ON vxlink.* TO 'vxlink'@'127.0.0.1';")
                                     .arg(password),
                                 nullptr));
    }
    void TearDown() override { server.stop(); }

    vx_mariadb::Server server;
    QString password;
    bool ready = false;
};
DbLinkServerEnv* const dblinkEnv =
    static_cast<DbLinkServerEnv*>(vx_test::AddFileEnvironment(__FILE__, new DbLinkServerEnv));

DL_DbLinkSettings linkSettings() {
    DL_DbLinkSettings s;
    s.dbType = QStringLiteral("MySQL");
    s.dbIP = QStringLiteral("127.0.0.1");
    s.dbPort = QString::number(dblinkEnv->server.port());
    s.dbName = QStringLiteral("vxlink");
    s.dbUsername = QStringLiteral("vxlink");
    s.dbPassword = dblinkEnv->password;
    s.sql = QStringLiteral("select * from view_production_scan_record");
    s.tableName = QStringLiteral("view_production_scan_record");
    return s;
}

// Named texts in a map, in insertion order.
class DbLinkFakeDrawing : public DL_DbLinkDrawing {
public:
    QVector<QPair<QString, QString>> texts; // (text, name)
    QVector<QPair<QString, QString>> namedTexts() const override { return texts; }
    bool changeTextByName(const QString& name, const QString& text) override {
        for (auto& t : texts)
            if (t.second == name) {
                t.first = text;
                return true;
            }
        return false;
    }
    QString text(const QString& name) const {
        for (const auto& t : texts)
            if (t.second == name)
                return t.first;
        return QStringLiteral("<none>");
    }
};

class DbLinkServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dblinkEnv->ready);
        ASSERT_TRUE(QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL")));
        QString error;
        ASSERT_TRUE(link.open(linkSettings(), &error)) << error.toStdString();
    }
    DL_DbLink link{QStringLiteral("dblink_test")};
};

TEST_F(DbLinkServer, CatalogueListsTablesAndColumnsInDefinitionOrder) {
    QStringList tables;
    ASSERT_EQ(link.tableList(QStringLiteral("vxlink"), &tables), DL_DbLink::ListOk);
    tables.sort();
    EXPECT_EQ(tables, QStringList({"other", "production_scan_record", "view_production_scan_record"}));

    QStringList columns;
    ASSERT_EQ(link.columnList(QStringLiteral("vxlink"), QStringLiteral("other"), &columns), DL_DbLink::ListOk);
    EXPECT_EQ(columns, QStringList({"b", "a"}));

    struct Case {
        const char* name;
        const char* schema;
        const char* table;
        DL_DbLink::ListResult expected;
    } cases[] = {
        {"unknown table", "vxlink", "nothing", DL_DbLink::ListFailed},
        {"a name that tries to close its quote", "vxlink", "other' OR '1'='1", DL_DbLink::ListFailed},
        {"a schema of no tables", "nothing", "other", DL_DbLink::ListFailed},
    };
    for (const Case& c : cases) {
        QStringList list;
        EXPECT_EQ(link.columnList(QString::fromUtf8(c.schema), QString::fromUtf8(c.table), &list), c.expected)
            << c.name;
        EXPECT_TRUE(list.isEmpty()) << c.name;
    }
    QStringList none;
    EXPECT_EQ(link.tableList(QStringLiteral("vxlink' OR '1'='1"), &none), DL_DbLink::ListEmpty);
}

TEST_F(DbLinkServer, QueryFillsTheNewestMatchingRow) {
    const QString defaults = QStringLiteral("create_user=user;gmt_create>time");
    struct Case {
        const char* name;
        QStringList recv;
        QStringList send;
        QString condition;
        QVector<QPair<QString, QString>> texts; // (text, name) before
        DL_DbLink::QueryResult expected;
        QMap<QString, QString> after; // name -> text
        QString timeObject;
    } cases[] = {
        {"newest row of the sent user after the sent time",
         {"gmt_create->T", "qr_code_content->Q", "product_name->P"},
         {"U->user", "T->time"},
         defaults,
         {{"anna", "U"}, {"2026-03-01 08:00:00", "T"}, {"", "Q"}, {"", "P"}},
         DL_DbLink::QueryOk,
         {{"T", "2026-03-02 09:30:00"}, {"Q", "A-200"}, {"P", "new anna"}},
         "T"},
        {"a code content without its second part empties the text",
         {"qr_code_content->Q"},
         {"U->user"},
         QStringLiteral("create_user=user;product_name=middle anna"),
         {{"anna", "U"}, {"keep?", "Q"}},
         DL_DbLink::QueryOk,
         {{"Q", ""}},
         ""},
        {"a later send item of the same variable decides, missing object means the word itself",
         {"product_name->P"},
         {"U->user", "missing->user", "T->time"},
         defaults,
         {{"anna", "U"}, {"2026-01-01 00:00:00", "T"}, {"", "P"}},
         DL_DbLink::QueryOk,
         {{"P", "word user"}},
         ""},
        {"no receive mapping selects all and changes nothing",
         {},
         {},
         QString(),
         {{"same", "P"}},
         DL_DbLink::QueryOk,
         {{"P", "same"}},
         ""},
        {"an empty column part is no column of the table",
         {"->P"},
         {},
         QString(),
         {{"same", "P"}},
         DL_DbLink::QueryFailed,
         {{"P", "same"}},
         ""},
        {"a condition column the table lacks",
         {"product_name->P"},
         {},
         QStringLiteral("nothing=1"),
         {{"same", "P"}},
         DL_DbLink::QueryFailed,
         {{"P", "same"}},
         ""},
        {"a value that tries to leave its parameter matches nothing",
         {"product_name->P"},
         {},
         QStringLiteral("create_user=x' OR '1'='1"),
         {{"same", "P"}},
         DL_DbLink::QueryEmpty,
         {{"P", "same"}},
         ""},
        {"no row newer than the time",
         {"product_name->P"},
         {"U->user", "T->time"},
         defaults,
         {{"bert", "U"}, {"2026-03-05 10:00:00", "T"}, {"same", "P"}},
         DL_DbLink::QueryEmpty,
         {{"P", "same"}},
         ""},
    };
    for (const Case& c : cases) {
        DL_DbLinkSettings s = linkSettings();
        s.recvParam = c.recv;
        s.sendParam = c.send;
        s.sqlCondition = c.condition;
        DbLinkFakeDrawing drawing;
        drawing.texts = c.texts;
        QString timeObject;
        EXPECT_EQ(link.query(s, &drawing, &timeObject), c.expected) << c.name;
        for (auto it = c.after.begin(); it != c.after.end(); ++it)
            EXPECT_EQ(drawing.text(it.key()), it.value()) << c.name << " / " << it.key().toStdString();
        EXPECT_EQ(timeObject, c.timeObject) << c.name;
    }
}

TEST_F(DbLinkServer, EmptyStatementOrUnknownTableFailsWithoutChanges) {
    DbLinkFakeDrawing drawing;
    drawing.texts = {{"same", "P"}};
    DL_DbLinkSettings s = linkSettings();
    s.recvParam = {QStringLiteral("product_name->P")};
    s.sql.clear();
    EXPECT_EQ(link.query(s, &drawing, nullptr), DL_DbLink::QueryFailed);
    s = linkSettings();
    s.recvParam = {QStringLiteral("product_name->P")};
    s.tableName = QStringLiteral("production_scan_record`; DROP TABLE other; --");
    EXPECT_EQ(link.query(s, &drawing, nullptr), DL_DbLink::QueryFailed);
    EXPECT_EQ(drawing.text(QStringLiteral("P")), QStringLiteral("same"));
    QStringList columns;
    EXPECT_EQ(link.columnList(QStringLiteral("vxlink"), QStringLiteral("other"), &columns), DL_DbLink::ListOk);
}

TEST_F(DbLinkServer, WrongPasswordIsRefusedWithoutEchoingIt) {
    DL_DbLinkSettings s = linkSettings();
    s.dbPassword = QStringLiteral("not-the-password-xyz");
    DL_DbLink other(QStringLiteral("dblink_test_wrong"));
    QString error;
    EXPECT_FALSE(other.open(s, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(error.contains(s.dbPassword));
    EXPECT_FALSE(other.isOpen());
}

} // namespace
