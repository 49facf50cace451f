// The database part of a variable text end to end: an SQLite file made by the test, read
// through Qt SQL, one row per mark.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

#include "datalinks/vartext/dl_textdatabase.h"
#include "engine/text/dv_mtext.h"
#include "engine/text/dv_textsources.h"

namespace {

using Item = DV_VariableTextItem;

// The program's database side as the shell installs it.
class DatabaseHooks : public DV_TextSourceHooks {
public:
    // Checks DL_TextDatabase and the database kind of variable text end to end. DatabaseHooks
    // installs itself into DV_TextSources for as long as the fixture lives and forwards each
    // column read to DL_TextDatabase::readColumn, so a DV_MText reaches the real SQLite file that
    // SetUp makes. text() builds a DV_MText with a single database item. The tests then alternate
    // refreshBeforeMark, getText and updateWithMode(2). A SHA-256 fingerprint of the file, taken
    // before and after, shows that reads and refused queries leave it unchanged.
    DatabaseHooks() { DV_TextSources::installHooks(this); }
    // Clearing the hooks on destruction keeps later code from reaching a destroyed object.
    ~DatabaseHooks() override { DV_TextSources::installHooks(nullptr); }
    bool readDatabaseColumn(int driver, const QString& database, const QString& query, QStringList* values,
                            QString* error) override {
        return DL_TextDatabase::readColumn(driver, database, query, values, error);
    }
};

class TextDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("codes.sqlite");
        {
            // The handle's scope ends before removeDatabase, so the connection is no longer in use
            // when it is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "maker");
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("CREATE TABLE codes (id INTEGER, code TEXT)"));
            for (int i = 1; i <= 3; ++i)
                ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO codes VALUES (%1, 'C%1')").arg(i)));
            db.close();
        }
        QSqlDatabase::removeDatabase("maker");
    }
    QByteArray fingerprint() const {
        QFile f(path);
        // EXPECT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    std::unique_ptr<DV_MText> text(const QString& query, int loop) {
        Item it;
        it.sourceType = Item::KindDatabase;
        it.subKind = DL_TextDatabase::Sqlite;
        it.filePath = path;
        it.command = query;
        // Starts at the first row and moves one row per advance.
        it.startValue = it.currentValue = "1";
        it.stepValue = "1";
        // 1 wraps back to the first row after the last one; 0 does not.
        it.autoLoop = loop;
        auto t = std::make_unique<DV_MText>(nullptr, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, "", ""));
        DV_VariableTextItemList l;
        l.append(it);
        t->setVariableTextItems(l);
        t->setVariableTextEnabled(true);
        return t;
    }
    QTemporaryDir dir;
    QString path;
    DatabaseHooks hooks;
};

TEST_F(TextDatabase, RowsFollowTheMarksAndLoop) {
    const QByteArray before = fingerprint();
    auto t = text("SELECT code FROM codes ORDER BY id", 1);
    QStringList marked;
    // Four runs over three rows: C1, C2, C3, then back to C1 because looping is on.
    for (int run = 0; run < 4; ++run) {
        t->refreshBeforeMark();
        ASSERT_FALSE(t->isEvaluationAborted()) << run;
        marked << t->getText();
        t->updateWithMode(2);
    }
    EXPECT_EQ(marked, QStringList({"C1", "C2", "C3", "C1"}));
    EXPECT_EQ(fingerprint(), before); // read only
}

TEST_F(TextDatabase, PastTheLastRowWithoutLoopNothingIsMarked) {
    // Rows C2 and C3. The refresh gives C2, one advance gives C3, and a second advance passes the
    // last row, leaving the text empty; the next refresh aborts with FailDatabase.
    auto t = text("SELECT code FROM codes WHERE id > 1 ORDER BY id", 0);
    t->refreshBeforeMark();
    EXPECT_EQ(t->getText(), "C2");
    t->updateWithMode(2);
    t->updateWithMode(2);
    EXPECT_EQ(t->getText(), "");
    t->refreshBeforeMark();
    EXPECT_TRUE(t->isEvaluationAborted());
    EXPECT_EQ(t->evaluationFailure(), DV_MText::FailDatabase);
}

struct QueryCase {
    const char* name;
    const char* query;
    bool readOnly;
};

class TextDatabaseQueries : public ::testing::TestWithParam<QueryCase> {};

TEST_P(TextDatabaseQueries, OnlyASingleReadingStatementIsRun) {
    // Leading spaces and one trailing semicolon are accepted, and WITH counts as reading. A second
    // statement after a reading one is refused, and so is a blank query.
    EXPECT_EQ(DL_TextDatabase::isReadOnlyQuery(GetParam().query), GetParam().readOnly);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextDatabaseQueries,
    ::testing::Values(QueryCase{"Select", "SELECT code FROM codes", true},
                      QueryCase{"LowerCaseWithSemicolon", "  select 1; ", true},
                      QueryCase{"CommonTableExpression", "WITH x AS (SELECT 1) SELECT * FROM x", true},
                      QueryCase{"SecondStatement", "SELECT 1; DROP TABLE codes", false},
                      QueryCase{"Delete", "DELETE FROM codes", false},
                      QueryCase{"Empty", "   ", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextDatabase, RefusalsLeaveTheDatabaseAsItWas) {
    const QByteArray before = fingerprint();
    struct Bad {
        int driver;
        QString file;
        QString query;
    } bad[] = {{DL_TextDatabase::Sqlite, path, "DELETE FROM codes"},
               {DL_TextDatabase::Sqlite, path, "SELECT 1; DELETE FROM codes"},
               {DL_TextDatabase::Sqlite, dir.filePath("missing.sqlite"), "SELECT 1"},
               {DL_TextDatabase::Sqlite, path, "SELECT nothing FROM nowhere"},
               {DL_TextDatabase::Odbc, path, "SELECT code FROM codes"}};
    for (const Bad& b : bad) {
        // Starts non-empty, so the test sees that a refusal clears the list instead of leaving
        // stale values.
        QStringList values{"stale"};
        QString error;
        EXPECT_FALSE(DL_TextDatabase::readColumn(b.driver, b.file, b.query, &values, &error))
            << b.query.toStdString();
        EXPECT_TRUE(values.isEmpty());
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(fingerprint(), before);
    // A failed open does not create the missing file.
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.sqlite")));
}

} // namespace
