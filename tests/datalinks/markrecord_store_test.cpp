// The mark-record store: rows written and found again verbatim, the maximum with and without
// covering, the id sequence after the last delete, and files that are no record database.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTemporaryDir>

#include "datalinks/markrecord/pw_dlgmarkrecordmgr.h"
#include "datalinks/markrecord/pw_dlgmarkrecordmgr_form.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_entitytype.h"

namespace {

// Checks the mark-record store behind PW_DlgMarkRecordMgr against real SQLite files in temporary
// folders. A file-wide environment initialises DV_System once, with a settings file in a temporary
// folder of its own. Each MarkRecordStore test first opens a fresh plate.db and lists it. ids()
// then reads the markrecord table straight through the dialog's named connection, so the tests can
// compare what is stored with the dialog's own counters and model. The bad-file tests build a
// broken or foreign file, open a good store first, and then check that the failed open leaves the
// dialog closed and the bad file unchanged byte for byte.
class StoreEnv : public ::testing::Environment {
public:
    void SetUp() override {
        // Only records the application object; nothing here creates one.
        app = qApp;
        ASSERT_TRUE(dir.isValid());
        // Written before init is called. The temporary QSettings object writes its value out when
        // it is destroyed at the end of this statement.
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
    }
    QTemporaryDir dir;
    QApplication* app = nullptr;
};
// Runs during static initialisation, so the environment is handed over before any test starts; the
// returned pointer is not used again.
const ::testing::Environment* const storeEnv = vx_test::AddFileEnvironment(__FILE__, new StoreEnv);

// A file that cannot be opened yields the marker text, so a before and after comparison still has
// two values to compare.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

class MarkRecordStore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The file does not exist yet, so openDbFile has to create it along with its table.
        path = dir.filePath("plate.db");
        ASSERT_TRUE(dlg.openDbFile(path)) << qPrintable(dlg.lastError());
        // Listing once here fills the model, listedRowCount and recordCounter before the test body
        // reads them.
        dlg.on_pb_select_clicked();
    }
    MarkRecordEntry text(const QString& name, const QString& content) {
        return MarkRecordEntry{DV2::EntityMText, name, content};
    }
    // Reads the stored ids in ascending order, independently of the dialog's model, so covering
    // and deleting can be checked row by row.
    QList<int> ids() {
        QList<int> list;
        // Passing false reuses the dialog's connection as it stands, without opening it.
        QSqlQuery q(QSqlDatabase::database(dlg.connectionName(), false));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(q.exec("SELECT id FROM markrecord ORDER BY id"));
        while (q.next())
            list << q.value(0).toInt();
        return list;
    }
    QTemporaryDir dir;
    QString path;
    // Declared after dir, so the dialog is destroyed, and its file released, before the temporary
    // folder is removed.
    PW_DlgMarkRecordMgr dlg;
};

TEST_F(MarkRecordStore, NewFileGetsTheTableAndRowsComeBack) {
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(dlg.isDbOpen());
    EXPECT_EQ(dlg.form()->le_dbfile->text(), path);
    EXPECT_EQ(dlg.recordCounter(), 0);

    ASSERT_TRUE(dlg.insertRecord(text("sn", "A001")));
    ASSERT_TRUE(dlg.insertRecord(MarkRecordEntry{DV2::EntityHatch, "fill", "B002"}));
    EXPECT_EQ(dlg.recordCounter(), 2); // kept by the inserts without reloading

    dlg.on_pb_select_clicked();
    ASSERT_EQ(dlg.listedRowCount(), 2);
    EXPECT_EQ(dlg.recordCounter(), 2);
    QSqlQueryModel* m = dlg.recordModel();
    // Columns as listed: 0 id, 1 type word, 2 name, 3 content, 4 date, 5 time. The first row of a
    // new table has id 1.
    EXPECT_EQ(m->data(m->index(0, 0)).toInt(), 1);
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), "Text");
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), "sn");
    EXPECT_EQ(m->data(m->index(0, 3)).toString(), "A001");
    EXPECT_EQ(m->data(m->index(1, 1)).toString(), "Hatch");
    EXPECT_EQ(m->data(m->index(1, 3)).toString(), "B002");
    EXPECT_EQ(m->data(m->index(0, 4)).toString(), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_TRUE(QRegExp("\\d\\d:\\d\\d:\\d\\d").exactMatch(m->data(m->index(0, 5)).toString()));
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "content");
}

TEST_F(MarkRecordStore, DuplicateCheckIsExact) {
    ASSERT_TRUE(dlg.insertRecord(text("sn", "abc123")));
    // The lookup compares the whole content exactly. Case, length, trailing spaces and LIKE
    // wildcards all make it miss.
    EXPECT_TRUE(dlg.isContentRecorded("abc123"));
    EXPECT_FALSE(dlg.isContentRecorded("ABC123")); // case counts
    EXPECT_FALSE(dlg.isContentRecorded("abc12"));
    EXPECT_FALSE(dlg.isContentRecorded("abc123 "));
    EXPECT_FALSE(dlg.isContentRecorded("%")); // no pattern matching
}

TEST_F(MarkRecordStore, UnavailableStoreIsToldApartFromNotMarked) {
    ASSERT_TRUE(dlg.insertRecord(text("sn", "abc123")));
    // checkContent has three answers, so a lookup that fails can be told apart from content that
    // was never marked.
    EXPECT_EQ(dlg.checkContent("abc123"), PW_DlgMarkRecordMgr::ContentRecorded);
    EXPECT_EQ(dlg.checkContent("other"), PW_DlgMarkRecordMgr::ContentNotRecorded);
    {
        // The table gone under the store: a lookup that fails is no "not marked".
        QSqlQuery q(QSqlDatabase::database(dlg.connectionName(), false));
        ASSERT_TRUE(q.exec("DROP TABLE markrecord"));
    }
    // With the table gone, the lookup reports StoreUnavailable and inserting fails too.
    EXPECT_EQ(dlg.checkContent("abc123"), PW_DlgMarkRecordMgr::StoreUnavailable);
    EXPECT_FALSE(dlg.insertRecord(text("sn", "x")));
    dlg.closeDb();
    // A closed connection gives the same answer as a missing table.
    EXPECT_EQ(dlg.checkContent("abc123"), PW_DlgMarkRecordMgr::StoreUnavailable);
}

TEST_F(MarkRecordStore, ContentsAreStoredVerbatim) {
    // Quotes, SQL fragments, percent signs, %1 placeholders, backslashes, a long code, non-ASCII
    // text and the empty string must all come back unchanged. Any of them spliced into SQL or
    // passed through QString::arg would change or break.
    const QStringList contents = {
        "it's",
        "say \"hi\"",
        "x'); DROP TABLE markrecord; --",
        "' OR '1'='1",
        "100% %1 %2 _ \\ ;",
        "a code that is much longer than twenty characters 0123456789",
        QString::fromUtf8("编码-Ω-ü"),
        "",
    };
    for (const QString& c : contents)
        ASSERT_TRUE(dlg.insertRecord(text("n'am\"e", c))) << qPrintable(c);
    for (const QString& c : contents)
        EXPECT_TRUE(dlg.isContentRecorded(c)) << qPrintable(c);
    dlg.on_pb_select_clicked();
    // One listed row per insert, in the order of insertion.
    ASSERT_EQ(dlg.listedRowCount(), contents.size());
    for (int i = 0; i < contents.size(); ++i) {
        EXPECT_EQ(dlg.recordModel()->data(dlg.recordModel()->index(i, 3)).toString(), contents[i]);
        EXPECT_EQ(dlg.recordModel()->data(dlg.recordModel()->index(i, 2)).toString(), "n'am\"e");
    }
}

TEST_F(MarkRecordStore, TypeWords) {
    const struct {
        int type;
        const char* word;
    } cases[] = {{4, "Group"},         {11, "Rectangle"},  {19, "Text"}, {27, "Hatch"}, {35, "Delayer"},
                 {36, "Controlpoint"}, {37, "Screwalien"}, {12, ""},     {20, ""},      {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(PW_DlgMarkRecordMgr::entityTypeName(c.type), c.word) << c.type;
}

TEST_F(MarkRecordStore, MaximumWithAndWithoutCovering) {
    // A maximum of 3 with covering checked: when the table is full, the oldest row goes before the
    // new one is added. Ids {1,2,3} plus one more insert give {2,3,4}.
    dlg.form()->sb_dbmaxcount->setValue(3);
    dlg.form()->cb_recovery->setChecked(true);
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(dlg.insertRecord(text("sn", QString::number(i))));
    EXPECT_EQ(ids(), (QList<int>{1, 2, 3}));
    ASSERT_TRUE(dlg.insertRecord(text("sn", "4")));
    EXPECT_EQ(ids(), (QList<int>{2, 3, 4}));
    EXPECT_EQ(dlg.recordCounter(), 3);
    EXPECT_FALSE(dlg.isContentRecorded("1"));

    // Lowering the maximum takes one oldest row per insert, not all at once.
    dlg.form()->sb_dbmaxcount->setValue(1);
    // Three rows against a maximum of 1: only id 2 is removed, so the count stays at three rather
    // than falling to one.
    ASSERT_TRUE(dlg.insertRecord(text("sn", "5")));
    EXPECT_EQ(ids(), (QList<int>{3, 4, 5}));

    // With covering off, rows pass the maximum: four rows while the maximum is still 1.
    dlg.form()->cb_recovery->setChecked(false);
    ASSERT_TRUE(dlg.insertRecord(text("sn", "6")));
    EXPECT_EQ(ids(), (QList<int>{3, 4, 5, 6}));
    EXPECT_EQ(dlg.recordCounter(), 4);
}

TEST_F(MarkRecordStore, DeletingTheLastRowRestartsTheIds) {
    ASSERT_TRUE(dlg.insertRecord(text("sn", "a")));
    ASSERT_TRUE(dlg.insertRecord(text("sn", "b")));
    dlg.on_pb_select_clicked();
    // Nothing selected: nothing deleted.
    dlg.on_pb_removerecord_clicked();
    EXPECT_EQ(ids(), (QList<int>{1, 2}));

    // Selects the second listed row, which has id 2.
    dlg.selectListRow(1);
    dlg.on_pb_removerecord_clicked();
    EXPECT_EQ(ids(), (QList<int>{1}));
    EXPECT_EQ(dlg.recordCounter(), 1);
    dlg.selectListRow(0);
    dlg.on_pb_removerecord_clicked();
    EXPECT_TRUE(ids().isEmpty());
    EXPECT_EQ(dlg.recordCounter(), 0);
    // Once the table is empty, the next insert gets id 1 again, not 3.
    ASSERT_TRUE(dlg.insertRecord(text("sn", "c")));
    EXPECT_EQ(ids(), (QList<int>{1}));
}

TEST_F(MarkRecordStore, ReopeningKeepsTheRows) {
    ASSERT_TRUE(dlg.insertRecord(text("sn", "kept")));
    // A second dialog opens the same file while the first still holds it, and sees the committed
    // row.
    PW_DlgMarkRecordMgr other;
    ASSERT_TRUE(other.openDbFile(path));
    other.on_pb_select_clicked();
    EXPECT_EQ(other.recordCounter(), 1);
    EXPECT_TRUE(other.isContentRecorded("kept"));
}

// ---- files that are no record database ----

struct BadFileCase {
    const char* name;
    // Builds the bad file at the path it is given.
    std::function<void(const QString&)> make;
};

TEST(MarkRecordBadFile, ErrorAndFileLeftIntact) {
    const BadFileCase cases[] = {
        {"text file",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // Two hundred copies of a text line, far longer than any file header.
             f.write(QByteArray("this is not a database\n").repeated(200));
         }},
        {"truncated header",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // The well-known 16-byte SQLite signature followed by 40 filler bytes, much shorter
             // than SQLite's 100-byte header.
             f.write(QByteArray("SQLite format 3") + QByteArray(1, '\0') + QByteArray(40, '\x7f'));
         }},
        {"database of something else",
         [](const QString& p) {
             {
                 QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other");
                 db.setDatabaseName(p);
                 ASSERT_TRUE(db.open());
                 QSqlQuery q(db);
                 // A valid SQLite file that has no markrecord table.
                 ASSERT_TRUE(q.exec("CREATE TABLE parts(id INTEGER, name TEXT)"));
                 ASSERT_TRUE(q.exec("INSERT INTO parts VALUES(1, 'bolt')"));
                 db.close();
             }
             QSqlDatabase::removeDatabase("other");
         }},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps the good and bad files of one case apart from the
        // next.
        QTemporaryDir dir;
        const QString good = dir.filePath("good.db");
        const QString bad = dir.filePath("bad.db");
        c.make(bad);
        const QByteArray before = fileBytes(bad);

        PW_DlgMarkRecordMgr dlg;
        // A good store is opened first, so the test can see that a failed open closes the store
        // and keeps the path field as it was.
        ASSERT_TRUE(dlg.openDbFile(good));
        ASSERT_TRUE(dlg.insertRecord(MarkRecordEntry{19, "sn", "x"}));
        dlg.form()->le_dbfile->setText(good);

        EXPECT_FALSE(dlg.openDbFile(bad));
        EXPECT_FALSE(dlg.lastError().isEmpty());
        EXPECT_FALSE(dlg.isDbOpen());
        EXPECT_EQ(dlg.form()->le_dbfile->text(), good); // the field does not take the bad file
        // Closed store: nothing is reported as marked, nothing written.
        EXPECT_FALSE(dlg.isContentRecorded("x"));
        EXPECT_FALSE(dlg.insertRecord(MarkRecordEntry{19, "sn", "y"}));
        // Opening the foreign file must not add a table or otherwise write to it.
        EXPECT_EQ(fileBytes(bad), before);
    }
}

TEST(MarkRecordBadFile, FolderOrMissingDirectoryIsRefused) {
    QTemporaryDir dir;
    PW_DlgMarkRecordMgr dlg;
    // A folder, a file under missing folders, and an empty path are all refused.
    EXPECT_FALSE(dlg.openDbFile(dir.path()));
    EXPECT_FALSE(dlg.lastError().isEmpty());
    EXPECT_FALSE(dlg.openDbFile(dir.filePath("no/such/folder/x.db")));
    EXPECT_FALSE(dlg.openDbFile(QString()));
    EXPECT_FALSE(dlg.isDbOpen());
}

TEST(MarkRecordBadFile, EmptyFileBecomesARecordDatabase) {
    // A zero-byte file is accepted and becomes a record database.
    QTemporaryDir dir;
    const QString p = dir.filePath("empty.db");
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    PW_DlgMarkRecordMgr dlg;
    ASSERT_TRUE(dlg.openDbFile(p)) << qPrintable(dlg.lastError());
    EXPECT_TRUE(dlg.insertRecord(MarkRecordEntry{19, "sn", "z"}));
    EXPECT_TRUE(dlg.isContentRecorded("z"));
}

} // namespace
