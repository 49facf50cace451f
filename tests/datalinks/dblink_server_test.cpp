// The database link against a real MariaDB server: the catalogue reads, the receive query with
// its send variables and conditions (newest matching row), names the catalogue does not list,
// values that try to leave their parameter, and a refused login.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include "datalinks/dblink/dl_dblink.h"
#include "datalinks/dblink/dl_dblinkdialogs.h"
#include "datalinks/dblink/webserverconfig.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/text/dv_mtext.h"
#include "mariadb_server.h"

namespace {

// Schema loaded once per run: a table of scan records, a view over four of its columns, and a
// table "other" whose columns are declared b before a. One user has three rows at different times,
// so the newest row after a given time is a single row. Some code contents have a part after ';'
// and one has none.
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

// Starts one MariaDB server for the whole file and loads the schema. It creates a login that is
// granted SELECT only on the vxlink database, with a password made fresh for each run.
class DbLinkServerEnv : public ::testing::Environment {
public:
    void SetUp() override {
        QString why;
        ASSERT_TRUE(appDir.isValid());
        QSettings(appDir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", appDir.path()));
        // Each fixture checks ready, so a server that did not start fails every test at its first
        // line.
        ready = server.start(&why);
        ASSERT_TRUE(ready) << why.toStdString();
        // The fresh password is what later tests search for in error texts and template files.
        password = vx_mariadb::randomSecret();
        ASSERT_TRUE(server.admin(QString::fromLatin1(dblinkSchema), nullptr));
        // With SELECT as the only grant, the login cannot drop or change tables. The "other" table
        // therefore still exists after the DROP attempt in a later test.
        ASSERT_TRUE(server.admin(QStringLiteral("CREATE USER 'vxlink'@'127.0.0.1' IDENTIFIED BY '%1';"
                                                "GRANT SELECT ON vxlink.* TO 'vxlink'@'127.0.0.1';")
                                     .arg(password),
                                 nullptr));
    }
    void TearDown() override { server.stop(); }

    QTemporaryDir appDir;
    vx_mariadb::Server server;
    QString password;
    bool ready = false;
};
DbLinkServerEnv* const dblinkEnv =
    static_cast<DbLinkServerEnv*>(vx_test::AddFileEnvironment(__FILE__, new DbLinkServerEnv));

// Settings for the test login, with the statement and table name pointing at the view.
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
    // Pairs are (text, name), in insertion order.
    QVector<QPair<QString, QString>> texts; // (text, name)
    QVector<QPair<QString, QString>> namedTexts() const override { return texts; }
    // Only the first text of the name changes. The call returns false when no text has that name.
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
        // Each test opens its own connection, named "dblink_test", on the shared server.
        ASSERT_TRUE(link.open(linkSettings(), &error)) << error.toStdString();
    }
    DL_DbLink link{QStringLiteral("dblink_test")};
};

TEST_F(DbLinkServer, CatalogueListsTablesAndColumnsInDefinitionOrder) {
    QStringList tables;
    ASSERT_EQ(link.tableList(QStringLiteral("vxlink"), &tables), DL_DbLink::ListOk);
    // Sorted before comparing, so only the set of names is checked.
    tables.sort();
    EXPECT_EQ(tables, QStringList({"other", "production_scan_record", "view_production_scan_record"}));

    QStringList columns;
    ASSERT_EQ(link.columnList(QStringLiteral("vxlink"), QStringLiteral("other"), &columns), DL_DbLink::ListOk);
    // Columns come back in definition order, b before a.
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
    // An unknown table, a name carrying a quote, or an unknown schema each give ListFailed and
    // leave the list empty.
    for (const Case& c : cases) {
        QStringList list;
        EXPECT_EQ(link.columnList(QString::fromUtf8(c.schema), QString::fromUtf8(c.table), &list), c.expected)
            << c.name;
        EXPECT_TRUE(list.isEmpty()) << c.name;
    }
    QStringList none;
    // A schema name carrying a quote lists no tables and gives ListEmpty, not ListFailed.
    EXPECT_EQ(link.tableList(QStringLiteral("vxlink' OR '1'='1"), &none), DL_DbLink::ListEmpty);
}

TEST_F(DbLinkServer, QueryFillsTheNewestMatchingRow) {
    // Default condition: create_user equals the sent variable "user", and gmt_create is later than
    // the sent "time".
    const QString defaults = QStringLiteral("create_user=user;gmt_create>time");
    // In the first case U supplies the user and T the time. Of that user's rows later than T, the
    // newest is the one stored as 'A-200;y', so Q receives the part before ';'. T receives the
    // row's time and also becomes the time object.
    struct Case {
        const char* name;
        QStringList recv;
        QStringList send;
        QString condition;
        QVector<QPair<QString, QString>> texts; // (text, name) before
        DL_DbLink::QueryResult expected;
        QMap<QString, QString> after; // name -> text
        // The name expected back through query's third argument. Only the first case, which
        // receives gmt_create into T, expects one.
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
         QStringLiteral("create_user=anna' OR 'x"),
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
    // Each case gets fresh settings and a fresh drawing, so no text carries over between cases.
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
    s.recvParam = QStringList{QStringLiteral("product_name->P")};
    s.sql.clear();
    // An empty statement fails before any text is touched.
    EXPECT_EQ(link.query(s, &drawing, nullptr), DL_DbLink::QueryFailed);
    s = linkSettings();
    s.recvParam = QStringList{QStringLiteral("product_name->P")};
    // A table name with a backquote and a second statement must fail. The column listing below
    // shows that "other" still exists.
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
    // A wrong password fails to open, and the error text is not empty but never contains the
    // password.
    EXPECT_FALSE(other.open(s, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(error.contains(s.dbPassword));
    EXPECT_FALSE(other.isOpen());
}

// The window over a host with one drawing and a scripted mark.
class DbLinkWindowHost : public DL_DbLinkHost {
public:
    DV_EntityContainer* currentDocument() override { return doc; }
    bool openDrawing(const QString& path) override {
        opened << path;
        return true;
    }
    // A mark counts only for the host's document. Every start sets two running passes and returns
    // starts, and a refused start still counts, which is why the window test ends with two marks.
    bool startMark(DV_EntityContainer* d) override {
        marks += d == doc ? 1 : 0;
        runningPasses = 2;
        return starts;
    }
    // The post-decrement reports running while runningPasses goes 2 to 1 and 1 to 0, then reports
    // finished at 0.
    bool isMarkRunning() override { return starts && runningPasses-- > 0; }
    DV_EntityContainer* doc = nullptr;
    QStringList opened;
    int marks = 0;
    int runningPasses = 0;
    bool starts = true;
};

class DbLinkWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dblinkEnv->ready);
        // Four empty texts named U, T, Q and P are added in that order. The window test relies on
        // this order when it reaches them by index.
        for (const char* name : {"U", "T", "Q", "P"}) {
            auto* t = new DV_MText(&doc, DV_MTextData(9, 1, 0, 0, 0, 1, 1, QString(), QString()));
            t->setName(QString::fromLatin1(name));
            doc.addEntity(t);
        }
        host.doc = &doc;
        DL_DbLinkHost::install(&host);
        WebServerConfig::messageHook = [this](QWidget*, const QString&, const QString& text) { messages << text; };
        // Without a dialogAnswer every dialog counts as rejected.
        WebServerConfig::execHook = [this](QDialog* d) { return dialogAnswer ? dialogAnswer(d) : int(QDialog::Rejected); };
    }
    void TearDown() override {
        // The host is uninstalled so later code cannot reach this fixture's document after it is
        // gone.
        DL_DbLinkHost::install(nullptr);
        WebServerConfig::messageHook = nullptr;
        WebServerConfig::execHook = nullptr;
        WebServerConfig::fileHook = nullptr;
    }
    QString text(const QString& name) {
        for (DV_Entity* e : doc.getEntityList())
            if (e->getName() == name)
                return static_cast<DV_MText*>(e)->getText();
        return QStringLiteral("<none>");
    }
    // Fills only the connection fields, from the same settings the server fixture uses.
    void fill(WebServerConfig& w) {
        const DL_DbLinkSettings s = linkSettings();
        w.addressField->setText(s.dbIP);
        w.portField->setText(s.dbPort);
        w.dbNameField->setText(s.dbName);
        w.userField->setText(s.dbUsername);
        w.passwordField->setText(s.dbPassword);
    }
    DV_Graphic doc;
    DbLinkWindowHost host;
    QStringList messages;
    std::function<int(QDialog*)> dialogAnswer;
};

TEST_F(DbLinkWindow, SqlEditThenQueryThenMarkStampsTheTimeObject) {
    WebServerConfig w;
    fill(w);
    // The edit dialog offers the view with its two default rows.
    dialogAnswer = [](QDialog* d) {
        auto* sql = qobject_cast<DlgSqlEdit*>(d);
        EXPECT_NE(sql, nullptr);
        if (!sql)
            return int(QDialog::Rejected);
        EXPECT_EQ(sql->getTableName(), QStringLiteral("view_production_scan_record"));
        EXPECT_EQ(sql->rows().size(), 2);
        return int(QDialog::Accepted);
    };
    // Accepting the edit dialog sets the view and its default condition. The statement joins the
    // rows with AND, wraps the time value in STR_TO_DATE, orders newest first and limits the
    // result to one row.
    w._onSqlEdit();
    EXPECT_EQ(w.tableName(), QStringLiteral("view_production_scan_record"));
    EXPECT_EQ(w.condition(), QStringLiteral("create_user=user;gmt_create>time"));
    EXPECT_EQ(w.statementBox->toPlainText(),
              QStringLiteral("select * from view_production_scan_record where create_user = 'user' AND gmt_create > "
                             "STR_TO_DATE('time', '%Y-%m-%d %H:%i:%s') order by gmt_create desc limit 1"));

    // Entities 0 and 1 are U and T, in the order SetUp added them.
    static_cast<DV_MText*>(doc.getEntityList().at(0))->setText("anna");
    static_cast<DV_MText*>(doc.getEntityList().at(1))->setText("2026-03-01 08:00:00");
    w.sendList->addItems({"U->user", "T->time"});
    w.recvList->addItems({"gmt_create->T", "qr_code_content->Q", "product_name->P"});
    // The same lists and texts as the first query case, so the same row fills T, Q and P.
    w._onQuery();
    EXPECT_EQ(messages.value(messages.size() - 1), QStringLiteral("Query successfully!"));
    EXPECT_EQ(text("T"), QStringLiteral("2026-03-02 09:30:00"));
    EXPECT_EQ(text("Q"), QStringLiteral("A-200"));
    EXPECT_EQ(text("P"), QStringLiteral("new anna"));
    EXPECT_EQ(w.timeObjectName(), QStringLiteral("T"));

    // No drawing chosen: nothing is marked.
    w._onMark();
    // With no drawing path the mark only reports, and the host is never asked to start.
    EXPECT_EQ(messages.last(), QStringLiteral("VXQ file is empty!"));
    EXPECT_EQ(host.marks, 0);
    w.drawingPath->setText("/somewhere/plate.vxq");
    // The refused start still reaches startMark, so marks becomes 1 while T keeps the query time.
    host.starts = false;
    w._onMark();
    EXPECT_EQ(text("T"), QStringLiteral("2026-03-02 09:30:00")); // not started: no stamp
    host.starts = true;
    // The stamp holds whole seconds, so the lower bound drops the milliseconds of a moment one
    // second earlier.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    w._onMark();
    // Two marks: the refused start and this one.
    EXPECT_EQ(host.marks, 2);
    const QDateTime stamped = QDateTime::fromString(text("T"), DL_DbLink::timeFormat);
    EXPECT_TRUE(stamped.isValid());
    EXPECT_GE(stamped, before.addMSecs(-before.time().msec()));
}

TEST_F(DbLinkWindow, ConnectionFailureAndEmptyStatementAreReported) {
    WebServerConfig w;
    fill(w);
    // A failing connection test reports the error without the password in it.
    w.passwordField->setText("wrong");
    w._onConnectTest();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Could not open the database! Error:"));
    EXPECT_FALSE(messages[0].contains(dblinkEnv->password));
    fill(w);
    w._onConnectTest();
    EXPECT_EQ(messages.last(), QStringLiteral("Database connected successfully!"));
    // After _onNew, with only the connection fields filled again, the query reports failure.
    w._onNew();
    fill(w);
    w._onQuery();
    EXPECT_EQ(messages.last(), QStringLiteral("Query failed!"));
}

TEST_F(DbLinkWindow, TemplateSaveLoadAndStartUp) {
    QTemporaryDir dir;
    const QString path = dir.filePath("link.VXWS");
    {
        WebServerConfig w;
        fill(w);
        w.recvList->addItems({"product_name->P"});
        w.sendList->addItems({"U->user"});
        QStringList captions;
        // Records each caption and answers with path.
        WebServerConfig::fileHook = [&](QWidget*, const QString& caption, const QString&, bool) {
            captions << caption;
            return path;
        };
        w._onSave();
        EXPECT_EQ(captions, QStringList({"Saved the template file"}));
        EXPECT_EQ(w.templatePath->text(), path);
        EXPECT_EQ(messages.last(), QStringLiteral("Save successfully"));
        // With a valid template path the second save asks for no file.
        w._onSave(); // a valid path saves at once
        EXPECT_EQ(captions.size(), 1);
        w.loadTemplateBox->setChecked(true);
    }
    // After the window is gone, the system parameters hold the template path and loadTemplate=1.
    EXPECT_EQ(DV_System::instance()->getLaserParam("WebServer", "path"), path);
    EXPECT_EQ(DV_System::instance()->getLaserParam("WebServer", "loadTemplate"), QStringLiteral("1"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The saved template never holds the password in clear.
        EXPECT_FALSE(f.readAll().contains(dblinkEnv->password.toUtf8()));
    }

    WebServerConfig again;
    // A new window with loadTemplate set loads the template while it is built, revealing the
    // password into its field.
    EXPECT_TRUE(again.loadTemplateBox->isChecked());
    EXPECT_EQ(again.templatePath->text(), path);
    EXPECT_EQ(again.passwordField->text(), dblinkEnv->password);
    EXPECT_EQ(again.dbNameField->text(), QStringLiteral("vxlink"));
    ASSERT_EQ(again.recvList->count(), 1);
    EXPECT_EQ(again.recvList->item(0)->text(), QStringLiteral("product_name->P"));
    EXPECT_TRUE(host.opened.isEmpty()); // no drawing in the template

    // Cancelling the open dialog changes nothing but writes an empty path.
    WebServerConfig::fileHook = [](QWidget*, const QString&, const QString&, bool) { return QString(); };
    // Cancelling the open dialog keeps the shown path but stores an empty path parameter.
    again._onOpen();
    EXPECT_EQ(again.templatePath->text(), path);
    EXPECT_EQ(DV_System::instance()->getLaserParam("WebServer", "path"), QString());
    again.loadTemplateBox->setChecked(false);
}

TEST_F(DbLinkWindow, ReceiveDialogOffersTheColumnsAndKeepsAMissingObjectAtTheFirst) {
    WebServerConfig w;
    fill(w);
    DL_DbLinkSettings s = linkSettings();
    // The table comes from a template-like set-up.
    QTemporaryDir dir;
    // The receive item maps product_name to "gone", a name no text of the document has.
    s.recvParam = QStringList({"product_name->gone"});
    ASSERT_TRUE(DL_DbLinkTemplate::save(dir.filePath("t.vxws"), s));
    w.loadTemplateFile(dir.filePath("t.vxws"));
    QStringList columns;
    QString selectedObject;
    dialogAnswer = [&](QDialog* d) {
        auto* r = qobject_cast<DlgAddRecvParam*>(d);
        EXPECT_NE(r, nullptr);
        if (!r)
            return int(QDialog::Rejected);
        for (int i = 0; i < r->columnList->count(); ++i)
            columns << r->columnList->itemText(i);
        selectedObject = r->objectList->currentText();
        EXPECT_EQ(r->columnList->currentText(), QStringLiteral("product_name"));
        return int(QDialog::Accepted);
    };
    // The receive dialog lists the view's columns in definition order with product_name selected.
    // Because "gone" is missing, it selects the first object, U, and accepting rewrites the item.
    w._onRecvDoubleClicked(w.recvList->item(0));
    EXPECT_EQ(columns, QStringList({"create_user", "gmt_create", "qr_code_content", "product_name"}));
    EXPECT_EQ(selectedObject, QStringLiteral("U"));
    EXPECT_EQ(w.recvList->item(0)->text(), QStringLiteral("product_name->U"));
}

} // namespace
