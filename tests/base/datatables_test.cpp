/*
 * Checks DV_System's table functions on workbooks built with VX_Workbook in both .xls and .xlsx,
 * on whitespace-separated text files, and on paths that are not tables. Reads use 1-based row and
 * column numbers and give an empty string outside the data, so row 0, column 0 and negative
 * numbers read as empty. Writes are checked cell by cell against their read-back value, and a
 * refused write must leave every byte of the file as it was. Size reporting and the sample header
 * sheet are checked as well.
 */
#include <gtest/gtest.h>

#include "engine/base/dv_system.h"
#include "platform/spreadsheet.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>

namespace {

// An unopenable file gives an empty array, so byte comparisons still work after a failed write.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT only returns from this helper; the calling test goes on after a failed open.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The first sheet of a serial-number table as the dialogs build it: a header row of texts,
// then rows with a text, numbers and one empty place.
void makeWorkbook(const QString& path) {
    // The ending is compared in lower case, so "DATA.XLSX" is written as xlsx and "Data.Xls" as
    // xls.
    const VX_Workbook::Format format = path.toLower().endsWith("xlsx") ? VX_Workbook::Format::Xlsx
                                                                       : VX_Workbook::Format::Xls;
    VX_Workbook book(format);
    ASSERT_EQ(book.addSheet("Serials"), 0);
    ASSERT_EQ(book.addSheet("Other"), 1);
    // VX_Workbook takes 0-based sheet, row and column, so (0, 0, 0) is what readTableCell calls
    // row 1, column 1.
    ASSERT_TRUE(book.writeString(0, 0, 0, "NO"));
    ASSERT_TRUE(book.writeString(0, 0, 1, QString::fromUtf8("名称")));
    ASSERT_TRUE(book.writeString(0, 0, 2, "COUNT"));
    ASSERT_TRUE(book.writeString(0, 1, 0, "A-001"));
    ASSERT_TRUE(book.writeNumber(0, 1, 1, 0.1));
    ASSERT_TRUE(book.writeNumber(0, 1, 2, 1234567));
    ASSERT_TRUE(book.writeString(0, 2, 0, "A-002"));
    ASSERT_TRUE(book.writeNumber(0, 2, 1, 3.0));
    // This cell is the highest column used, which makes the first sheet four columns wide.
    ASSERT_TRUE(book.writeNumber(0, 2, 3, 12.5));  // (3, 3) stays empty
    // Data on the second sheet must not count: the size read back stays 3 by 4.
    ASSERT_TRUE(book.writeString(1, 9, 9, "elsewhere"));
    ASSERT_TRUE(book.save(path)) << book.errorString().toStdString();
}

class Workbooks : public ::testing::TestWithParam<const char*> {
protected:
    QTemporaryDir dir;
    QString path;
    void SetUp() override {
        path = dir.filePath(GetParam());
        makeWorkbook(path);
    }
};

struct ReadCase {
    const char* name;
    int row, column;
    const char* text;
};

TEST_P(Workbooks, ReadsTheFirstSheet) {
    // Numbers read back with six significant digits, so 1234567 becomes "1.23457e+06" while 0.1
    // and 12.5 stay as written.
    const ReadCase cases[] = {
        {"header text", 1, 1, "NO"},
        {"non-latin text", 1, 2, "名称"},
        {"fraction", 2, 2, "0.1"},
        {"six significant digits", 2, 3, "1.23457e+06"},
        {"whole number", 3, 2, "3"},
        {"half", 3, 4, "12.5"},
        {"empty cell", 3, 3, ""},
        {"beyond the data", 40, 40, ""},
        {"row 0", 0, 1, ""},
        {"column 0", 1, 0, ""},
        {"negative", -1, 1, ""},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(DV_System::readTableCell(path, c.row, c.column), QString::fromUtf8(c.text)) << c.name;
    // Starting at -1 shows that getTableSize wrote both values.
    int rows = -1, columns = -1;
    EXPECT_TRUE(DV_System::getTableSize(path, rows, columns));
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 4);
}

struct WriteCase {
    const char* name;
    int row, column;
    const char* text;
    // An existing .xls takes numbers over numbers only, and a cell stored in compact form
    // (as 0.1 is) only numbers with a compact form.
    bool xlsAccepted;
    const char* readBack;
};

TEST_P(Workbooks, WritesIntoTextAndNumberCells) {
    // The cases run in order on one file, so each sees earlier writes: both the long fraction and
    // 2000000 go to (2, 2), and " 4.5 " is trimmed to 4.5.
    const WriteCase cases[] = {
        {"text cell takes text", 2, 1, "B-100", false, "B-100"},
        {"text cell takes digits as text", 1, 3, "77", false, "77"},
        {"number cell takes a number", 2, 3, "1235", true, "1235"},
        {"number cell takes a padded number", 3, 2, " 4.5 ", true, "4.5"},
        {"number cell takes a long fraction", 2, 2, "0.123456789", false, "0.123457"},
        {"number cell takes a big whole number", 2, 2, "2000000", true, "2e+06"},
    };
    // True for "table.xls" and "Data.Xls", false for both xlsx names.
    const bool xls = QString(GetParam()).toLower().endsWith("xls");
    for (const WriteCase& c : cases) {
        // The old value and bytes are taken before each write, so a refused .xls write must leave
        // both as they were.
        const QString old = DV_System::readTableCell(path, c.row, c.column);
        const QByteArray before = fileBytes(path);
        const bool ok = DV_System::writeTableCell(path, c.row, c.column, c.text);
        if (xls && !c.xlsAccepted) {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_EQ(fileBytes(path), before) << c.name;
            EXPECT_EQ(DV_System::readTableCell(path, c.row, c.column), old) << c.name;
            continue;
        }
        EXPECT_TRUE(ok) << c.name;
        EXPECT_EQ(DV_System::readTableCell(path, c.row, c.column), QString::fromUtf8(c.readBack)) << c.name;
    }
    // The header and the far number cell outlast every case's write.
    EXPECT_EQ(DV_System::readTableCell(path, 1, 1), "NO");
    EXPECT_EQ(DV_System::readTableCell(path, 3, 4), "12.5");
}

struct RefusedCase {
    const char* name;
    int row, column;
    const char* text;
};

// Nothing is saved unless a write succeeded: the file keeps every byte.
TEST_P(Workbooks, RefusedWritesLeaveTheFileUntouched) {
    const RefusedCase cases[] = {
        {"non-number into a number cell", 2, 3, "12a"},
        {"empty text into a number cell", 2, 3, ""},
        {"into an empty cell", 3, 3, "x"},
        {"beyond the data", 20, 20, "x"},
        {"row 0", 0, 1, "x"},
        {"column 0", 1, 0, "x"},
    };
    // Taken once, so every refused case is compared with the same original bytes and none may
    // change the file.
    const QByteArray before = fileBytes(path);
    for (const RefusedCase& c : cases) {
        EXPECT_FALSE(DV_System::writeTableCell(path, c.row, c.column, c.text)) << c.name;
        EXPECT_EQ(fileBytes(path), before) << c.name;
    }
    // After all refusals the number cell still holds its original value.
    EXPECT_EQ(DV_System::readTableCell(path, 2, 3), "1.23457e+06");
}

// Two endings, each in two letter cases, so the ending test is case-insensitive for both formats.
INSTANTIATE_TEST_SUITE_P(Kinds, Workbooks, ::testing::Values("table.xls", "table.xlsx", "DATA.XLSX", "Data.Xls"),
                         [](const auto& info) {
                             // gtest parameter names may hold only letters, digits and
                             // underscores, so the dot is replaced.
                             QString n = QString(info.param).replace('.', '_');
                             return n.toStdString();
                         });

// ---- kinds of path ----

struct PathCase {
    const char* name;
    const char* file;
};

// A file counts as a table only by its name: a .xls or .xlsx ending, or ".txt" anywhere in it.
TEST(DataTablePaths, OnlyRealWorkbookAndTextEndingsAreTables) {
    QTemporaryDir dir;
    // Each of these holds a real workbook or text, but its name does not make it a table.
    const PathCase cases[] = {
        {"text named after a workbook", "table.xls.txt"},
        {"macro workbook", "book.xlsm"},
        {"backup", "book.xls.bak"},
        {"csv", "table.csv"},
        {"no ending", "table"},
    };
    for (const PathCase& c : cases) {
        const QString path = dir.filePath(c.file);
        // This content would read as a two-row, three-column text table if the name were accepted.
        writeBytes(path, "a b c\nd e f\n");
        int rows = -1, columns = -1;
        EXPECT_EQ(DV_System::readTableCell(path, 1, 1), "") << c.name;
        EXPECT_FALSE(DV_System::getTableSize(path, rows, columns)) << c.name;
        // A failed size lookup sets both counts to 0, not leaving the -1 they started with.
        EXPECT_EQ(rows, 0) << c.name;
        EXPECT_EQ(columns, 0) << c.name;
        EXPECT_FALSE(DV_System::writeTableCell(path, 1, 1, "x")) << c.name;
    }
    // ".txt" anywhere in the name is enough.
    const QString txt = dir.filePath("list.txt.old");
    writeBytes(txt, "a b c\n");
    // Row 1, column 2 of "a b c" is "b".
    EXPECT_EQ(DV_System::readTableCell(txt, 1, 2), "b");
}

TEST(DataTablePaths, MissingAndBrokenFilesAreNotReadable) {
    QTemporaryDir dir;
    const QString broken = dir.filePath("broken.xlsx");
    writeBytes(broken, "no zip here");
    const QString brokenXls = dir.filePath("broken.xls");
    writeBytes(brokenXls, "no compound file here");
    for (const QString& path : {dir.filePath("missing.xlsx"), dir.filePath("missing.xls"),
                                dir.filePath("missing.txt"), broken, brokenXls}) {
        int rows = -1, columns = -1;
        EXPECT_FALSE(DV_System::getTableSize(path, rows, columns)) << path.toStdString();
        EXPECT_EQ(rows, 0);
        EXPECT_EQ(columns, 0);
        EXPECT_EQ(DV_System::readTableCell(path, 1, 1), "");
        EXPECT_FALSE(DV_System::writeTableCell(path, 1, 1, "1"));
    }
    // The failed write left the broken xlsx's bytes as they were.
    EXPECT_EQ(fileBytes(broken), QByteArray("no zip here"));
}

// ---- text tables ----

class TextTable : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString write(const QByteArray& bytes) {
        const QString path = dir.filePath("table.txt");
        writeBytes(path, bytes);
        return path;
    }
};

TEST_F(TextTable, RowsAreNonEmptyLinesAndColumnsAreWords) {
    // Reading counts rows 1 "first…", 2 "a b c", 3 the blanks, 4 the numbers, 5 "last"; the empty
    // line is skipped, and \r\n and a lone \r each end a line.
    const QString path = write("first line here\n"
                               "\n"
                               "  a   b  c \r\n"
                               "   \t \n"
                               "1 2 3 4 5\r"
                               "last");
    const ReadCase cases[] = {
        {"first word", 1, 1, "first"},
        {"blank line is no row", 2, 1, "a"},
        {"runs of blanks are one separator", 2, 2, "b"},
        {"last word", 2, 3, "c"},
        {"past the last word", 2, 4, ""},
        {"line of blanks is a row for reading", 3, 1, ""},
        {"carriage return ends a line", 4, 5, "5"},
        {"last line without a break", 5, 1, "last"},
        {"past the last line", 6, 1, ""},
        {"row 0", 0, 1, ""},
        {"column 0", 1, 0, ""},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(DV_System::readTableCell(path, c.row, c.column), QString::fromUtf8(c.text)) << c.name;

    int rows = -1, columns = -1;
    EXPECT_TRUE(DV_System::getTableSize(path, rows, columns));
    EXPECT_EQ(rows, 4) << "the line of blanks does not count for the size";
    // Four rows for the size, since the blank-only line is dropped there but not for reading.
    EXPECT_EQ(columns, 5) << "the longest line gives the columns";
}

TEST_F(TextTable, EmptyFileHasNoRows) {
    const QString path = write("");
    int rows = -1, columns = -1;
    // An empty text file is still a table: true, with both counts 0.
    EXPECT_TRUE(DV_System::getTableSize(path, rows, columns));
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(columns, 0);
    EXPECT_EQ(DV_System::readTableCell(path, 1, 1), "");
}

TEST_F(TextTable, IsNeverWritten) {
    const QString path = write("1 2 3\n");
    // Text tables refuse every write and keep their bytes.
    EXPECT_FALSE(DV_System::writeTableCell(path, 1, 1, "9"));
    EXPECT_EQ(fileBytes(path), QByteArray("1 2 3\n"));
}

struct EncodingCase {
    const char* name;
    QByteArray bytes;
};

TEST_F(TextTable, ReadsUtf8WithOrWithoutMarkAndUtf16) {
    const QString expected = QString::fromUtf8("序号");
    // UTF-16LE is built by hand: the FF FE mark, then each code unit low byte first; every
    // character here fits one unit.
    QByteArray utf16le("\xFF\xFE", 2);
    for (QChar c : QString::fromUtf8("序号 ABC\n二 x\n")) {
        utf16le.append(char(c.unicode() & 0xFF));
        utf16le.append(char(c.unicode() >> 8));
    }
    // The same two lines in three encodings must give the same cells and the same 2 by 2 size.
    const EncodingCase cases[] = {
        {"UTF-8", QByteArray("\xE5\xBA\x8F\xE5\x8F\xB7 ABC\n\xE4\xBA\x8C x\n")},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF\xE5\xBA\x8F\xE5\x8F\xB7 ABC\n\xE4\xBA\x8C x\n")},
        {"UTF-16 with mark", utf16le},
    };
    for (const EncodingCase& c : cases) {
        const QString path = write(c.bytes);
        EXPECT_EQ(DV_System::readTableCell(path, 1, 1), expected) << c.name;
        EXPECT_EQ(DV_System::readTableCell(path, 1, 2), "ABC") << c.name;
        EXPECT_EQ(DV_System::readTableCell(path, 2, 1), QString::fromUtf8("二")) << c.name;
        int rows = 0, columns = 0;
        EXPECT_TRUE(DV_System::getTableSize(path, rows, columns)) << c.name;
        EXPECT_EQ(rows, 2) << c.name;
        EXPECT_EQ(columns, 2) << c.name;
    }
}

TEST_F(TextTable, FallsBackToTheLocalCodePage) {
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    if (!gbk) GTEST_SKIP() << "no GBK codec in this Qt build";
    QTextCodec* previous = QTextCodec::codecForLocale();
    // The locale codec is swapped so the fallback decodes with GBK; it is put back after the
    // checks.
    QTextCodec::setCodecForLocale(gbk);
    // "序号 7" in GBK: not valid UTF-8, so read in the local code page.
    const QString path = write(gbk->fromUnicode(QString::fromUtf8("序号 7\n")));
    EXPECT_EQ(DV_System::readTableCell(path, 1, 1), QString::fromUtf8("序号"));
    EXPECT_EQ(DV_System::readTableCell(path, 1, 2), "7");
    QTextCodec::setCodecForLocale(previous);
}

// ---- sample workbook ----

TEST(SampleSheet, WritesTheHeaderRowInBothFormats) {
    QTemporaryDir dir;
    for (const char* name : {"sample.xls", "sample.XLSX"}) {
        const QString path = dir.filePath(name);
        // The sample header row leaves column 1 empty and still counts it, giving one row of four
        // columns.
        ASSERT_TRUE(DV_System::writeSampleSheet(path)) << name;
        EXPECT_EQ(DV_System::readTableCell(path, 1, 1), "") << name;
        EXPECT_EQ(DV_System::readTableCell(path, 1, 2), "NO") << name;
        EXPECT_EQ(DV_System::readTableCell(path, 1, 3), "TT") << name;
        EXPECT_EQ(DV_System::readTableCell(path, 1, 4), "KK") << name;
        int rows = 0, columns = 0;
        EXPECT_TRUE(DV_System::getTableSize(path, rows, columns));
        EXPECT_EQ(rows, 1);
        EXPECT_EQ(columns, 4);
    }
    // An unsupported ending is refused before any file is created.
    EXPECT_FALSE(DV_System::writeSampleSheet(dir.filePath("sample.csv")));
    EXPECT_FALSE(QFile::exists(dir.filePath("sample.csv")));
    // A missing parent folder makes the write fail; folders are not created.
    EXPECT_FALSE(DV_System::writeSampleSheet(dir.filePath("missing/folder/sample.xlsx")));
}

}  // namespace
