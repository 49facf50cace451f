// The mark-record dialog with drawings: settings shown and read back, the entity list, the
// database file of a drawing, activation with recording off, re-marking, and the exports.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTemporaryDir>

#include "datalinks/markrecord/markrecordentry.h"
#include "ui/common/pw_checkcombox.h"
#include "datalinks/markrecord/pw_dlgmarkrecordmgr.h"
#include "datalinks/markrecord/pw_dlgmarkrecordmgr_form.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "platform/spreadsheet.h"

namespace {

// Global environment that gives DV_System its app folder inside a temporary directory, so files
// such as Unnamed.db are created there and nowhere else.
class DialogEnv : public ::testing::Environment {
public:
    void SetUp() override {
        app = qApp;
        ASSERT_TRUE(dir.isValid());
        // The ini file is written before init(), which is given the same folder, so the setting is
        // already in place when init runs.
        QSettings(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat).setValue("log/console", "0");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
    }
    QTemporaryDir dir;
    QApplication* app = nullptr;
};
const ::testing::Environment* const dialogEnv = vx_test::AddFileEnvironment(__FILE__, new DialogEnv);

DV_MText* addText(DV_EntityContainer* g, const QString& name, const QString& text) {
    auto* t = new DV_MText(g, DV_MTextData(9, 1, 0, 0, 0, 1, 1, text, QString()));
    // The name is what the dialog's entity list and the stored entityNames are matched against.
    t->setName(name);
    g->addEntity(t);
    return t;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a fresh drawing with three named texts and one named line, a fresh temporary
// folder and a fresh dialog.
class MarkRecordDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        addText(&doc, "sn", "S-1");
        addText(&doc, "date", "2026");
        addText(&doc, "batch", "B'7");
        // The line carries a name like the texts, yet it is never listed; this shows the list
        // takes only texts.
        auto* line = new DV_Line(&doc, DV_LineData(DV_Vector(0, 0), DV_Vector(1, 1)));
        line->setName("frame");
        doc.addEntity(line);
    }
    // listed gives every entry of the check combo and ticked gives only the checked ones, both in
    // list order.
    QStringList listed() const { return dlg.form()->checkcomboBox->itemTexts(); }
    QStringList ticked() const { return dlg.form()->checkcomboBox->checkedTexts(); }

    QTemporaryDir dir;
    DV_Graphic doc;
    PW_DlgMarkRecordMgr dlg;
};

TEST_F(MarkRecordDialog, SettingsRoundTrip) {
    DV_MarkRecordSettings s;
    s.enabled = 1;
    s.checkDuplicates = 1;
    s.askAllowDuplicate = 1;
    s.skipDuplicateCodes = 1;
    s.coverOldRecords = 0;
    s.maxRecordCount = 250;
    s.recordMode = 1;
    s.databaseFile = dir.filePath("records.db");
    s.entityNames = "sn@batch";
    doc.markRecordSettings() = s;

    // Loading also opens the configured database file and creates it when it is absent, as the
    // isDbOpen and file checks below show.
    dlg.loadDocumentSettings(&doc);
    EXPECT_EQ(dlg.shownContainer(), &doc);
    EXPECT_TRUE(dlg.form()->groupBox->isEnabled());
    EXPECT_EQ(listed(), (QStringList{"sn", "date", "batch"})); // texts only, drawing order
    EXPECT_EQ(ticked(), (QStringList{"sn", "batch"}));
    EXPECT_TRUE(dlg.isDbOpen());
    EXPECT_TRUE(QFile::exists(s.databaseFile));
    EXPECT_EQ(dlg.form()->le_dbfile->text(), s.databaseFile);

    DV_MarkRecordSettings back;
    // Reading back must return each field as it was set, including the database path and the
    // "@"-joined names.
    dlg.readSettings(back);
    EXPECT_EQ(back.enabled, 1);
    EXPECT_EQ(back.checkDuplicates, 1);
    EXPECT_EQ(back.askAllowDuplicate, 1);
    EXPECT_EQ(back.skipDuplicateCodes, 1);
    EXPECT_EQ(back.coverOldRecords, 0);
    EXPECT_EQ(back.maxRecordCount, 250);
    EXPECT_EQ(back.recordMode, 1);
    EXPECT_EQ(back.databaseFile, s.databaseFile);
    EXPECT_EQ(back.entityNames, "sn@batch");
}

TEST_F(MarkRecordDialog, EntityListForms) {
    // Each row holds the stored entityNames string, the entries expected to be ticked and the
    // string saveSettings should write.
    const struct {
        const char* stored;
        QStringList ticked;
        const char* written;
    } cases[] = {
        {"", {}, ""},
        {"sn", {"sn"}, "sn"},
        {"date", {"date"}, "@date"}, // first entry unticked: the list starts with "@"
        {"@date", {"date"}, "@date"},
        {"batch@sn@date", {"sn", "date", "batch"}, "sn@date@batch"},
        {"SN@frame@unknown", {}, ""}, // case counts; only texts are listed
    };
    // One dialog and one drawing serve every row, so each load must fully replace the ticks of the
    // row before.
    for (const auto& c : cases) {
        // Failures are labelled with the stored string of the row.
        SCOPED_TRACE(c.stored);
        doc.markRecordSettings().entityNames = c.stored;
        dlg.loadSettings(&doc);
        EXPECT_EQ(ticked(), c.ticked);
        DV_MarkRecordSettings back;
        dlg.saveSettings(back);
        // Written names follow the list's drawing order, not the stored order: "batch@sn@date" is
        // saved as "sn@date@batch".
        EXPECT_EQ(back.entityNames, c.written);
    }
}

TEST_F(MarkRecordDialog, SelectAllAndDuplicateOptions) {
    dlg.loadSettings(&doc);
    // Select all ticks and then unticks every listed text without changing the list itself.
    dlg.form()->cb_selectall->setChecked(true);
    EXPECT_EQ(ticked(), (QStringList{"sn", "date", "batch"}));
    dlg.form()->cb_selectall->setChecked(false);
    EXPECT_TRUE(ticked().isEmpty());
    EXPECT_EQ(listed(), (QStringList{"sn", "date", "batch"}));

    // The ask option is shown only while duplicate checking is ticked.
    EXPECT_TRUE(dlg.form()->cb_askallowrepeatmark->isHidden());
    dlg.form()->cb_checkrepeatmark->setChecked(true);
    EXPECT_FALSE(dlg.form()->cb_askallowrepeatmark->isHidden());
    dlg.form()->cb_askallowrepeatmark->setChecked(true);
    dlg.form()->cb_checkrepeatmark->setChecked(false);
    EXPECT_TRUE(dlg.form()->cb_askallowrepeatmark->isHidden());
    // The skip option also stays hidden while duplicate checking is off.
    EXPECT_TRUE(dlg.form()->cb_tryskiprepeatcode->isHidden());
    DV_MarkRecordSettings back;
    dlg.saveSettings(back);
    EXPECT_EQ(back.askAllowDuplicate, 1); // hidden, still stored
}

TEST_F(MarkRecordDialog, ConfirmStoresIntoTheDocument) {
    dlg.loadSettings(&doc);
    dlg.form()->sb_dbmaxcount->setValue(7);
    dlg.form()->cb_recordtype->setCurrentIndex(1);
    // The drawing has no file name yet at this point.
    doc.setModified(false);
    dlg.applyToDocument(&doc);
    EXPECT_EQ(doc.markRecordSettings().maxRecordCount, 7);
    EXPECT_EQ(doc.markRecordSettings().recordMode, 1);
    EXPECT_FALSE(doc.isModified()); // never saved: stays unmodified

    // Once the drawing has a file name, applying the settings marks it modified.
    doc.setFilename(dir.filePath("plate.vxq"));
    dlg.applyToDocument(&doc);
    EXPECT_TRUE(doc.isModified());
}

TEST_F(MarkRecordDialog, DrawingFileGivesItsDatabase) {
    doc.setFilename(dir.filePath("plate.vxq"));
    doc.markRecordSettings().enabled = 1;
    // With recording on and no databaseFile, the path comes from the drawing's file: plate.vxq in
    // dir gives plate.db beside it.
    EXPECT_EQ(PW_DlgMarkRecordMgr::databasePathFor(&doc), dir.filePath("plate.db"));
    dlg.loadSettings(&doc);
    EXPECT_TRUE(QFile::exists(dir.filePath("plate.db")));
    EXPECT_EQ(dlg.dbFilePath(), dir.filePath("plate.db"));
    // The insert succeeds, which shows the derived file was opened as the record database.
    EXPECT_TRUE(dlg.insertRecord(MarkRecordEntry{19, "sn", "S-1"}));

    doc.markRecordSettings().databaseFile = dir.filePath("own.db");
    // An explicit databaseFile takes precedence over the derived name.
    EXPECT_EQ(PW_DlgMarkRecordMgr::databasePathFor(&doc), dir.filePath("own.db"));
}

TEST_F(MarkRecordDialog, UnnamedDrawingStartsEmpty) {
    const QString unnamed = QDir(DV_System::instance()->getAppDir()).filePath("Unnamed.db");
    bool fresh = false;
    // An unnamed drawing maps to Unnamed.db in the app folder, and fresh reports that this name is
    // newly chosen.
    EXPECT_EQ(PW_DlgMarkRecordMgr::databasePathFor(&doc, &fresh), unnamed);
    EXPECT_TRUE(fresh);
    doc.markRecordSettings().enabled = 1;
    dlg.loadSettings(&doc);
    ASSERT_TRUE(dlg.insertRecord(MarkRecordEntry{19, "sn", "old"}));
    // Shown again with an empty dbFile: a new, empty file under a fresh name; the old file
    // and its rows stay.
    dlg.loadSettings(&doc);
    // The first free suffix is _1, so Unnamed.db and its row are left as they were.
    const QString second = QDir(DV_System::instance()->getAppDir()).filePath("Unnamed_1.db");
    EXPECT_EQ(dlg.dbFilePath(), second);
    EXPECT_EQ(dlg.recordCounter(), 0);
    EXPECT_FALSE(dlg.isContentRecorded("old"));
    {
        const QString check = QStringLiteral("unnamed_check");
        {
            // db and q live in this inner block so they are destroyed before removeDatabase, which
            // Qt warns about for a connection still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", check);
            db.setDatabaseName(unnamed);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec("SELECT content FROM markrecord"));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("old"));
        }
        QSqlDatabase::removeDatabase(check);
    }
    // Confirmed, the path is the drawing's own and later showings keep the rows.
    ASSERT_TRUE(dlg.insertRecord(MarkRecordEntry{19, "sn", "new"}));
    // Applying stores the new path in the drawing, so the next load reuses Unnamed_1.db instead of
    // choosing yet another name.
    dlg.applyToDocument(&doc);
    EXPECT_EQ(doc.markRecordSettings().databaseFile, second);
    dlg.loadSettings(&doc);
    EXPECT_TRUE(dlg.isContentRecorded("new"));
}

TEST_F(MarkRecordDialog, ActivationWithRecordingOffLeavesEverything) {
    const QString first = dir.filePath("first.db");
    DV_Graphic recording;
    addText(&recording, "sn", "R");
    recording.markRecordSettings().enabled = 1;
    recording.markRecordSettings().databaseFile = first;
    recording.markRecordSettings().maxRecordCount = 42;
    // loadIfEnabled switches the dialog to a drawing only when that drawing has recording on, as
    // it does here.
    dlg.loadIfEnabled(&recording);
    ASSERT_EQ(dlg.shownContainer(), &recording);
    ASSERT_TRUE(dlg.insertRecord(MarkRecordEntry{19, "sn", "R"}));

    doc.setFilename(dir.filePath("off.vxq"));
    doc.markRecordSettings().databaseFile = dir.filePath("off.db");
    // doc has recording off, so this call leaves the shown drawing, the fields, the bound database
    // and the counter unchanged, and creates no off.db.
    dlg.loadIfEnabled(&doc);
    EXPECT_EQ(dlg.shownContainer(), &recording);
    EXPECT_EQ(dlg.form()->sb_dbmaxcount->value(), 42);
    EXPECT_EQ(dlg.dbFilePath(), first);
    EXPECT_TRUE(dlg.isContentRecorded("R"));
    EXPECT_FALSE(QFile::exists(dir.filePath("off.db")));
    EXPECT_EQ(dlg.recordCounter(), 1);

    // Shown for a drawing with recording off: its settings, but the last file stays bound.
    dlg.loadSettings(&doc);
    // loadSettings shows doc's settings anyway, with the group disabled, while first.db stays
    // open.
    EXPECT_TRUE(dlg.form()->le_dbfile->text().isEmpty());
    EXPECT_FALSE(dlg.form()->groupBox->isEnabled());
    EXPECT_EQ(dlg.dbFilePath(), first);
    EXPECT_FALSE(QFile::exists(dir.filePath("off.db")));

    // Ticking "Enable" binds the drawing's file.
    dlg.form()->cb_enable->setChecked(true);
    // Enabling opens the database path stored in the drawing and creates the file.
    EXPECT_EQ(dlg.dbFilePath(), dir.filePath("off.db"));
    EXPECT_TRUE(QFile::exists(dir.filePath("off.db")));

    // doc is the drawing shown at this point, so forgetting it clears the shown container.
    dlg.forgetContainer(&doc);
    EXPECT_EQ(dlg.shownContainer(), nullptr);
}

TEST_F(MarkRecordDialog, BrokenDatabaseOfADrawingIsNotTouched) {
    const QString bad = dir.filePath("bad.db");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Plain text repeated 100 times gives a file that is not an SQLite database.
        f.write(QByteArray("plain text, no records\n").repeated(100));
    }
    const QByteArray before = readAll(bad);
    doc.markRecordSettings().enabled = 1;
    doc.markRecordSettings().databaseFile = bad;
    dlg.loadSettings(&doc);
    // Opening fails and an error text is kept; the byte comparison at the end shows the file was
    // not rewritten.
    EXPECT_FALSE(dlg.isDbOpen());
    EXPECT_FALSE(dlg.lastError().isEmpty());
    // The drawing keeps pointing at its file; nothing replaced it.
    DV_MarkRecordSettings back;
    dlg.saveSettings(back);
    EXPECT_EQ(back.databaseFile, bad);
    EXPECT_FALSE(dlg.insertRecord(MarkRecordEntry{19, "sn", "x"}));
    EXPECT_EQ(readAll(bad), before);
}

TEST_F(MarkRecordDialog, RecordingPicksNamedVisibleEntities) {
    // A second, hidden text named sn follows the visible one, and only the visible one is
    // recorded.
    auto* hidden = addText(&doc, "sn", "hidden");
    hidden->setVisible(false);
    auto* fill = addText(&doc, "fillsrc", "F-9");
    auto* hatch = new DV_Hatch(&doc, std::vector<DV_HatchData>{});
    // The hatch fills the text, so its recorded content is that text's string, F-9.
    hatch->setOriginalEntities({fill});
    hatch->setName("filled");
    doc.addEntity(hatch);
    doc.markRecordSettings().entityNames = "sn@filled@frame";

    // Entries come in drawing order (sn, frame, filled), not in the stored order sn@filled@frame,
    // and the hidden text is skipped.
    const QList<MarkRecordEntry> entries = DV_MarkRecord::entriesToRecord(&doc);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].entityName, "sn");
    EXPECT_EQ(entries[0].content, "S-1");
    EXPECT_EQ(entries[1].entityName, "frame");
    EXPECT_EQ(entries[1].content, ""); // not a text
    EXPECT_EQ(entries[2].entityName, "filled");
    EXPECT_EQ(entries[2].entityType, 27);
    ASSERT_TRUE(hatch->isTextFill());
    EXPECT_EQ(entries[2].content, "F-9");

    ASSERT_TRUE(dlg.openDbFile(dir.filePath("rec.db")));
    // One row is written per entry, so the counter reaches 3.
    EXPECT_TRUE(dlg.recordMarkContents(&doc));
    EXPECT_TRUE(dlg.isContentRecorded("S-1"));
    EXPECT_FALSE(dlg.isContentRecorded("hidden"));
    EXPECT_EQ(dlg.recordCounter(), 3);
}

TEST_F(MarkRecordDialog, MarkingARecordAgain) {
    QList<QStringList> spy;
    // The spy collects the entity name and the content of each re-mark request.
    QObject::connect(&dlg, &PW_DlgMarkRecordMgr::singleRecordRemark,
                     [&spy](const QString& name, const QString& code) {
                         spy.append({name, code});
                     });
    ASSERT_TRUE(dlg.openDbFile(dir.filePath("again.db")));
    ASSERT_TRUE(dlg.insertRecord(MarkRecordEntry{19, "sn", "S-1"}));
    ASSERT_TRUE(dlg.insertRecord(MarkRecordEntry{19, "batch", "B'7"}));
    // No row is selected yet, so the re-mark button that follows must emit nothing.
    dlg.on_pb_select_clicked();
    dlg.on_pb_dazivezur_clicked(); // nothing selected
    EXPECT_EQ(spy.count(), 0);
    // Row 1 is the second record inserted, batch with content B'7; the quote shows the content is
    // passed on unchanged.
    dlg.selectListRow(1);
    dlg.on_pb_dazivezur_clicked();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0), "batch");
    EXPECT_EQ(spy.at(0).at(1), "B'7");
    dlg.form()->le_dbfile->clear(); // no file shown: nothing to mark
    dlg.on_pb_dazivezur_clicked();
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(MarkRecordDialog, TextExport) {
    ASSERT_TRUE(dlg.openDbFile(dir.filePath("exp.db")));
    const QString out = dir.filePath("exp.txt");
    // An empty database exports an empty file instead of failing.
    ASSERT_TRUE(dlg.exportText(out));
    EXPECT_TRUE(readAll(out).isEmpty()); // no rows, no header

    // The "%1" in the content checks that it is written literally.
    ASSERT_TRUE(dlg.insertRecord(MarkRecordEntry{19, "sn", "100%1 done"}));
    ASSERT_TRUE(dlg.insertRecord(MarkRecordEntry{7, "l", "x"}));
    dlg.on_pb_select_clicked();
    // Date and time are taken from columns 4 and 5 of the model, because they are set at insertion
    // and cannot be known beforehand.
    const QString date = dlg.recordModel()->data(dlg.recordModel()->index(0, 4)).toString();
    const QString time = dlg.recordModel()->data(dlg.recordModel()->index(0, 5)).toString();
    ASSERT_TRUE(dlg.exportText(out));
    const QStringList lines = QString::fromLocal8Bit(readAll(out)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // Columns are joined by four spaces: number, type name, entity name, content, date and time.
    // Type 19 prints as Text and 7 as Line.
    EXPECT_EQ(lines[0], "1    Text   sn    100%1 done    " + date + "    " + time);
    EXPECT_TRUE(lines[1].startsWith("2    Line   l    x    "));

    // A counter typed above the rows reads no row that is not there.
    dlg.form()->lineEdit_rowCount->setText("99");
    ASSERT_TRUE(dlg.exportText(out));
    EXPECT_EQ(QString::fromLocal8Bit(readAll(out)).split('\n', Qt::SkipEmptyParts).size(), 2);

    // A folder that does not exist makes the export fail.
    EXPECT_FALSE(dlg.exportText(dir.filePath("no/such/dir/x.txt")));
}

TEST_F(MarkRecordDialog, SpreadsheetExport) {
    ASSERT_TRUE(dlg.openDbFile(dir.filePath("sheet.db")));
    // The double quote checks that the content reaches the cell unchanged.
    ASSERT_TRUE(dlg.insertRecord(MarkRecordEntry{19, "sn", "Q\"1"}));
    dlg.on_pb_select_clicked();

    const QString xlsx = dir.filePath("sheet.xlsx");
    ASSERT_TRUE(dlg.exportSpreadsheet(xlsx)) << qPrintable(dlg.lastError());
    VX_Workbook book(VX_Workbook::Format::Xlsx);
    ASSERT_TRUE(book.load(xlsx)) << qPrintable(book.errorString());
    ASSERT_EQ(book.sheetCount(), 1);
    // The sheet name is compared exactly, mixed case included.
    EXPECT_EQ(book.sheetName(0), "SheeT1");
    // The checked cells hold the record's number, its type name and its content.
    EXPECT_EQ(book.readString(0, 0, 0), "1");
    EXPECT_EQ(book.readString(0, 0, 1), "Text");
    EXPECT_EQ(book.readString(0, 0, 3), "Q\"1");

    const QString xls = dir.filePath("PLATE.XLS");
    // The upper-case .XLS extension still selects the older format, so the extension is matched
    // without regard to case.
    ASSERT_TRUE(dlg.exportSpreadsheet(xls)) << qPrintable(dlg.lastError());
    VX_Workbook old(VX_Workbook::Format::Xls);
    EXPECT_TRUE(old.load(xls)) << qPrintable(old.errorString());

    // Neither xls nor xlsx: nothing is written, an existing file stays.
    const QString csv = dir.filePath("keep.csv");
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    // A .csv target is refused, and the existing file keeps its bytes.
    EXPECT_FALSE(dlg.exportSpreadsheet(csv));
    EXPECT_EQ(readAll(csv), QByteArray("keep me"));
}

} // namespace
