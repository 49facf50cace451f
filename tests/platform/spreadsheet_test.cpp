/*
 * Tests VX_Workbook reading and writing .xls and .xlsx files, together with the zip helpers
 * vxWriteZip and vxReadZip and the in-place .xls patcher vxPatchXlsNumber. New workbooks in both
 * formats are saved, loaded into a second VX_Workbook and compared cell by cell. ForeignXlsx
 * builds a package by hand from XML parts, as another program might write it. It checks reading,
 * write-back that keeps untouched parts byte for byte, and refusal of damaged packages. The
 * LoadedXls tests save a workbook and then check that numbers are patched in place, and that
 * damaged files are refused without being changed.
 */
#include <gtest/gtest.h>

#include "platform/spreadsheet.h"
#include "platform/spreadsheet_impl.h"
#include "platform/spreadsheet_zip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace {

using Format = VX_Workbook::Format;

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failing ASSERT here returns only from this helper, and the calling test keeps running.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Returns the data of the first entry with that name, or an empty array when there is none. An
// absent part and an empty part therefore look the same.
QByteArray entry(const QVector<VX_ZipEntry>& entries, const QString& name) {
    for (const VX_ZipEntry& e : entries)
        if (e.name == name) return e.data;
    return QByteArray();
}

// ---- new workbooks, both formats: what is written reads back the same ----

}  // namespace

// Readable test names and messages.
void PrintTo(VX_Workbook::Format f, std::ostream* os) {
    *os << (f == VX_Workbook::Format::Xls ? "xls" : "xlsx");
}

namespace {

// Each instance gets its own temporary directory, removed when the fixture is destroyed. The file
// extension follows the format parameter.
class NewWorkbook : public ::testing::TestWithParam<Format> {
protected:
    QTemporaryDir dir;
    QString path() const {
        return dir.filePath(GetParam() == Format::Xls ? "book.xls" : "book.xlsx");
    }
};

struct TextCase {
    const char* name;
    QString text;
};

TEST_P(NewWorkbook, StringsAndNumbersRoundTrip) {
    // The texts cover XML special characters, outer spaces, line breaks and tabs, a literal
    // _x0041_ that must not be decoded, a control character, and an emoji outside the 16-bit
    // range.
    const TextCase texts[] = {
        {"ascii", "NO"},
        {"cjk", QString::fromUtf8("序列号 中文")},
        {"markup", "a&b<c>\"d\" 'e'"},
        {"outer blanks", "  padded  "},
        {"line breaks", "one\ntwo\r\nthree\ttab"},
        {"looks like an escape", "_x0041_ stays"},
        {"control char", QString("bell") + QChar(7)},
        {"emoji", QString::fromUtf8("\xF0\x9F\x98\x80 smile")},
    };
    // 1e-300 and a value with more digits than a double holds check that numbers keep full
    // precision.
    const double numbers[] = {0.1, 1234567, -3, 1e-300, 123456789.123456789, 0};

    VX_Workbook book(GetParam());
    ASSERT_EQ(book.addSheet("Data"), 0);
    ASSERT_EQ(book.addSheet("Second"), 1);
    int row = 0;
    for (const TextCase& t : texts) ASSERT_TRUE(book.writeString(0, row++, 0, t.text)) << t.name;
    // Texts fill column 0 of rows 0 to 7 on sheet 0, and numbers fill column 2 of rows 0 to 5.
    for (size_t i = 0; i < std::size(numbers); ++i) ASSERT_TRUE(book.writeNumber(0, int(i), 2, numbers[i]));
    ASSERT_TRUE(book.writeNumber(1, 4, 7, 42));
    ASSERT_TRUE(book.writeString(1, 0, 0, ""));
    ASSERT_TRUE(book.save(path())) << book.errorString().toStdString();

    VX_Workbook back(GetParam());
    ASSERT_TRUE(back.load(path())) << back.errorString().toStdString();
    ASSERT_EQ(back.sheetCount(), 2);
    EXPECT_EQ(back.sheetName(0), "Data");
    EXPECT_EQ(back.sheetName(1), "Second");
    row = 0;
    for (const TextCase& t : texts) {
        EXPECT_EQ(back.cellType(0, row, 0), VX_CellType::String) << t.name;
        EXPECT_EQ(back.readString(0, row++, 0), t.text) << t.name;
    }
    for (size_t i = 0; i < std::size(numbers); ++i) {
        EXPECT_EQ(back.cellType(0, int(i), 2), VX_CellType::Number);
        EXPECT_DOUBLE_EQ(back.readNumber(0, int(i), 2), numbers[i]);
    }
    // rowEnd and columnEnd are one past the last used row and column. Eight texts give rowEnd 8,
    // and column 2 gives columnEnd 3. On sheet 1, the cell at row 4, column 7 gives 5 and 8.
    EXPECT_EQ(back.rowEnd(0), int(std::size(texts)));
    EXPECT_EQ(back.columnEnd(0), 3);
    // Column 1 lies between written columns but was never written.
    EXPECT_EQ(back.cellType(0, 0, 1), VX_CellType::Empty);
    EXPECT_EQ(back.rowEnd(1), 5);
    EXPECT_EQ(back.columnEnd(1), 8);
    EXPECT_EQ(back.readNumber(1, 4, 7), 42);
    // .xls stores no empty texts: the cell is written blank, which FreeXL reports as no cell.
    EXPECT_EQ(back.cellType(1, 0, 0), GetParam() == Format::Xls ? VX_CellType::Empty : VX_CellType::String);
    EXPECT_EQ(back.readString(1, 0, 0), "");
}

// Past 4096 bytes the stream leaves the compound file's mini stream, and past 8224 bytes the
// string table continues in further records, one string even split across two (FreeXL reads
// no string split three ways, so the long one stays below 8200 characters).
TEST_P(NewWorkbook, LargeSheetsRoundTrip) {
    VX_Workbook book(GetParam());
    ASSERT_EQ(book.addSheet("Big"), 0);
    // 16 characters repeated 450 times makes 7200 characters.
    const QString longText = QString("0123456789abcdef").repeated(450);
    ASSERT_TRUE(book.writeString(0, 0, 0, longText));
    for (int r = 1; r < 1500; ++r) {
        ASSERT_TRUE(book.writeString(0, r, 0, QString("row %1").arg(r)));
        ASSERT_TRUE(book.writeNumber(0, r, 1, r * 0.5));
    }
    ASSERT_TRUE(book.save(path())) << book.errorString().toStdString();

    VX_Workbook back(GetParam());
    ASSERT_TRUE(back.load(path())) << back.errorString().toStdString();
    EXPECT_EQ(back.readString(0, 0, 0), longText);
    // Spot checks of the first, a middle and the last numbered row.
    for (int r : {1, 700, 1499}) {
        EXPECT_EQ(back.readString(0, r, 0), QString("row %1").arg(r));
        EXPECT_EQ(back.readNumber(0, r, 1), r * 0.5);
    }
    EXPECT_EQ(back.rowEnd(0), 1500);
}

TEST_P(NewWorkbook, RefusesBadSheetsAndCells) {
    VX_Workbook book(GetParam());
    // With no sheet, save fails and must not create the file.
    EXPECT_FALSE(book.save(path()));  // no sheet
    EXPECT_FALSE(QFile::exists(path()));
    // Refused names include the empty name, a name containing '/', and a 32-character name.
    EXPECT_EQ(book.addSheet(""), -1);
    EXPECT_EQ(book.addSheet("a/b"), -1);
    EXPECT_EQ(book.addSheet(QString(32, 'x')), -1);
    ASSERT_EQ(book.addSheet("S"), 0);
    EXPECT_EQ(book.addSheet("s"), -1);  // names are unique regardless of case
    // Refused writes: sheet 1 does not exist, a negative row, the first column past the format's
    // limit, a NaN value, and a 32768-character text.
    EXPECT_FALSE(book.writeNumber(1, 0, 0, 1));
    EXPECT_FALSE(book.writeNumber(0, -1, 0, 1));
    EXPECT_FALSE(book.writeNumber(0, 0, GetParam() == Format::Xls ? 256 : 16384, 1));
    EXPECT_FALSE(book.writeNumber(0, 0, 0, std::nan("")));
    EXPECT_FALSE(book.writeString(0, 0, 0, QString(32768, 'x')));
    EXPECT_FALSE(book.errorString().isEmpty());
}

// A missing file and a file of plain text both fail to load. The failed load leaves no sheets and
// sets errorString.
TEST_P(NewWorkbook, LoadFailuresAreReported) {
    VX_Workbook book(GetParam());
    EXPECT_FALSE(book.load(dir.filePath("missing.xlsx")));
    EXPECT_FALSE(book.errorString().isEmpty());
    writeBytes(path(), QByteArray("this is no workbook at all"));
    EXPECT_FALSE(book.load(path()));
    EXPECT_EQ(book.sheetCount(), 0);
    EXPECT_FALSE(book.errorString().isEmpty());
}

// The instances are named xls and xlsx after their format.
INSTANTIATE_TEST_SUITE_P(Formats, NewWorkbook, ::testing::Values(Format::Xls, Format::Xlsx),
                         [](const auto& info) { return info.param == Format::Xls ? "xls" : "xlsx"; });

// ---- .xlsx files as other programs write them ----

const char* kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>"
    "</Types>";

// The package root points to xl/workbook.xml as the main document.
const char* kRootRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
    "</Relationships>";

// The workbook lists sheet2.xml first: sheet order comes from the workbook, not part names.
const char* kWorkbook =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"Table\" sheetId=\"2\" r:id=\"rId7\"/><sheet name=\"Other\" sheetId=\"1\" r:id=\"rId1\"/>"
    "</sheets></workbook>";

// One target is relative and one absolute, so both must resolve. The rId values do not follow
// sheet order, and a calcChain relationship is included.
const char* kWorkbookRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
    "<Relationship Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain\" Target=\"calcChain.xml\"/>"
    "</Relationships>";

// Entry 0 is plain text. Entry 1 is two runs followed by a phonetic part whose text must be
// skipped, giving "rich text". Entry 2 keeps its outer spaces and holds an _x000D_ escape that
// reads back as a carriage return.
const char* kShared =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"3\" uniqueCount=\"3\">"
    "<si><t>SN</t></si>"
    "<si><r><rPr><b/></rPr><t>rich </t></r><r><t>text</t></r><rPh sb=\"0\" eb=\"1\"><t>PH</t></rPh></si>"
    "<si><t xml:space=\"preserve\"> a_x000D_b </t></si>"
    "</sst>";

// A prefixed namespace, cells without r attributes, every kind of cell.
const char* kSheet2 =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<x:dimension ref=\"A1:E4\"/><x:sheetData>"
    "<x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c><x:c r=\"B1\" t=\"s\" s=\"2\"><x:v>1</x:v></x:c>"
    "<x:c r=\"C1\" t=\"inlineStr\"><x:is><x:t>inline</x:t></x:is></x:c><x:c r=\"D1\" t=\"s\"><x:v>2</x:v></x:c></x:row>"
    "<x:row r=\"2\"><x:c r=\"A2\"><x:v>0.1</x:v></x:c><x:c r=\"B2\" s=\"3\"><x:v>1234567</x:v></x:c>"
    "<x:c r=\"C2\"><x:f>A2*2</x:f><x:v>0.2</x:v></x:c><x:c r=\"D2\" t=\"str\"><x:f>\"F\"&amp;\"X\"</x:f><x:v>FX</x:v></x:c></x:row>"
    "<x:row><x:c t=\"b\"><x:v>1</x:v></x:c><x:c t=\"e\"><x:v>#DIV/0!</x:v></x:c><x:c s=\"4\"/>"
    "<x:c><x:f t=\"shared\" ref=\"D3:D4\" si=\"0\">A2+1</x:f><x:v>1.1</x:v></x:c></x:row>"
    "<x:row r=\"4\"><x:c r=\"D4\"><x:f t=\"shared\" si=\"0\"/><x:v>1.1</x:v></x:c><x:c r=\"E4\"><x:v>7</x:v></x:c></x:row>"
    "</x:sheetData><x:pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
    "</x:worksheet>";

// The single number 99 at A1, read as sheet index 1 because the workbook lists this sheet second.
const char* kSheet1 =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
    "<row r=\"1\"><c r=\"A1\"><v>99</v></c></row></sheetData></worksheet>";

// Lists only C2, the cell whose formula ReplacingAFormulaDropsTheCalculationChain overwrites.
const char* kCalcChain =
    "<calcChain xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><c r=\"C2\" i=\"2\"/></calcChain>";

// SetUp writes the package afresh for every test. parts keeps the original entries, so saved
// packages can be compared against them.
class ForeignXlsx : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path;
    QVector<VX_ZipEntry> parts;

    void SetUp() override {
        path = dir.filePath("foreign.xlsx");
        parts = {{"[Content_Types].xml", kContentTypes},
                 {"_rels/.rels", kRootRels},
                 {"xl/workbook.xml", kWorkbook},
                 {"xl/_rels/workbook.xml.rels", kWorkbookRels},
                 {"xl/sharedStrings.xml", kShared},
                 {"xl/worksheets/sheet1.xml", kSheet1},
                 {"xl/worksheets/sheet2.xml", kSheet2},
                 {"xl/calcChain.xml", kCalcChain},
                 {"docProps/custom.xml", "<Properties>kept as it is</Properties>"}};
        QString error;
        ASSERT_TRUE(vxWriteZip(path, parts, &error)) << error.toStdString();
    }
};

struct CellCase {
    const char* name;
    int row, column;
    VX_CellType type;
    QString text;
    double number;
};

TEST_F(ForeignXlsx, ReadsEveryKindOfCell) {
    // Cells of another type expect an empty text from readString and 0 from readNumber. Row 2 has
    // no r attributes, so its cells take columns A to D from their order.
    const CellCase cases[] = {
        {"shared string", 0, 0, VX_CellType::String, "SN", 0},
        {"rich text without phonetics", 0, 1, VX_CellType::String, "rich text", 0},
        {"inline string", 0, 2, VX_CellType::String, "inline", 0},
        {"escaped character", 0, 3, VX_CellType::String, " a\rb ", 0},
        {"number", 1, 0, VX_CellType::Number, "", 0.1},
        {"styled number", 1, 1, VX_CellType::Number, "", 1234567},
        {"formula result", 1, 2, VX_CellType::Number, "", 0.2},
        {"string formula result", 1, 3, VX_CellType::String, "FX", 0},
        {"boolean without r", 2, 0, VX_CellType::Boolean, "", 0},
        {"error", 2, 1, VX_CellType::Error, "", 0},
        {"blank styled cell", 2, 2, VX_CellType::Blank, "", 0},
        {"shared formula master", 2, 3, VX_CellType::Number, "", 1.1},
        {"after a gap", 3, 4, VX_CellType::Number, "", 7},
        {"no cell", 3, 0, VX_CellType::Empty, "", 0},
    };
    VX_Workbook book(Format::Xlsx);
    ASSERT_TRUE(book.load(path)) << book.errorString().toStdString();
    ASSERT_EQ(book.sheetCount(), 2);
    EXPECT_EQ(book.sheetName(0), "Table");
    // Sheet index 1 is "Other", read from sheet1.xml.
    EXPECT_EQ(book.readNumber(1, 0, 0), 99);
    for (const CellCase& c : cases) {
        EXPECT_EQ(book.cellType(0, c.row, c.column), c.type) << c.name;
        EXPECT_EQ(book.readString(0, c.row, c.column), c.text) << c.name;
        EXPECT_DOUBLE_EQ(book.readNumber(0, c.row, c.column), c.number) << c.name;
    }
    EXPECT_TRUE(book.readBool(0, 2, 0));
    EXPECT_EQ(book.rowEnd(0), 4);
    EXPECT_EQ(book.columnEnd(0), 5);
}

TEST_F(ForeignXlsx, WritesCellsBackAndKeepsTheRest) {
    VX_Workbook book(Format::Xlsx);
    ASSERT_TRUE(book.load(path));
    // Overwrites existing cells only: a shared string, a styled number, a plain number, and a
    // number that becomes text.
    ASSERT_TRUE(book.writeString(0, 0, 1, QString::fromUtf8("新 & <neu>")));  // was a shared string
    ASSERT_TRUE(book.writeNumber(0, 1, 1, 43.25));                             // styled number
    ASSERT_TRUE(book.writeNumber(0, 3, 4, 8));
    ASSERT_TRUE(book.writeString(0, 1, 0, "now text"));  // a number cell may become text here
    ASSERT_TRUE(book.save(path)) << book.errorString().toStdString();

    VX_Workbook back(Format::Xlsx);
    ASSERT_TRUE(back.load(path)) << back.errorString().toStdString();
    EXPECT_EQ(back.readString(0, 0, 1), QString::fromUtf8("新 & <neu>"));
    EXPECT_EQ(back.readNumber(0, 1, 1), 43.25);
    EXPECT_EQ(back.readNumber(0, 3, 4), 8);
    EXPECT_EQ(back.readString(0, 1, 0), "now text");
    // Untouched cells and parts stay as they were.
    EXPECT_EQ(back.readString(0, 0, 0), "SN");
    EXPECT_EQ(back.readString(0, 1, 3), "FX");
    EXPECT_EQ(back.readNumber(0, 1, 2), 0.2);
    EXPECT_EQ(back.readNumber(1, 0, 0), 99);
    QVector<VX_ZipEntry> after;
    QString error;
    ASSERT_TRUE(vxReadZip(path, after, &error));
    // The entry count and the listed parts stay byte for byte, sharedStrings.xml included, so new
    // texts do not go into the shared string table.
    EXPECT_EQ(after.size(), parts.size());
    for (const char* same : {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml", "xl/calcChain.xml",
                             "docProps/custom.xml", "xl/workbook.xml"})
        EXPECT_EQ(entry(after, same), entry(parts, same)) << same;
    const QString sheet = QString::fromUtf8(entry(after, "xl/worksheets/sheet2.xml"));
    // The rewritten B2 keeps its style attribute and the sheet's x: prefix.
    EXPECT_TRUE(sheet.contains("<x:c r=\"B2\" s=\"3\"><x:v>43.25</x:v></x:c>")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("<x:pageMargins")) << "parts of the sheet after the cells survive";
}

TEST_F(ForeignXlsx, ReplacingAFormulaDropsTheCalculationChain) {
    VX_Workbook book(Format::Xlsx);
    ASSERT_TRUE(book.load(path));
    // C2 held the formula A2*2. Writing a number over it removes the formula and the calcChain
    // part, its content-type override, and its relationship.
    ASSERT_TRUE(book.writeNumber(0, 1, 2, 5));
    ASSERT_TRUE(book.save(path)) << book.errorString().toStdString();
    QVector<VX_ZipEntry> after;
    ASSERT_TRUE(vxReadZip(path, after, nullptr));
    // entry returns an empty array for an absent part, so this passes once calcChain.xml is gone.
    EXPECT_TRUE(entry(after, "xl/calcChain.xml").isEmpty());
    EXPECT_FALSE(entry(after, "[Content_Types].xml").contains("calcChain"));
    EXPECT_FALSE(entry(after, "xl/_rels/workbook.xml.rels").contains("calcChain"));
    EXPECT_FALSE(entry(after, "xl/worksheets/sheet2.xml").contains("A2*2"));
    VX_Workbook back(Format::Xlsx);
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.readNumber(0, 1, 2), 5);
}

TEST_F(ForeignXlsx, RefusedWritesLeaveTheFileAlone) {
    const QByteArray before = fileBytes(path);
    VX_Workbook book(Format::Xlsx);
    ASSERT_TRUE(book.load(path));
    // Three refusals: a new cell on a loaded sheet, D3 as the master of the shared formula that D4
    // uses, and adding a sheet. None is saved, and the file bytes must match.
    EXPECT_FALSE(book.writeNumber(0, 10, 10, 1)) << "new cells are not added to a loaded sheet";
    EXPECT_FALSE(book.writeNumber(0, 2, 3, 1)) << "other cells depend on a shared formula";
    EXPECT_EQ(book.addSheet("More"), -1);
    EXPECT_FALSE(book.errorString().isEmpty());
    EXPECT_EQ(fileBytes(path), before);
}

// A null content means the part is left out of the package altogether.
struct BrokenCase {
    const char* name;
    const char* part;
    const char* content;
};

TEST_F(ForeignXlsx, BrokenFilesFailToLoad) {
    const BrokenCase cases[] = {
        {"broken sheet XML", "xl/worksheets/sheet2.xml", "<worksheet><sheetData><row><c r=\"A1\">"},
        {"bad cell reference", "xl/worksheets/sheet2.xml",
         "<worksheet><sheetData><row r=\"1\"><c r=\"1A\"><v>1</v></c></row></sheetData></worksheet>"},
        {"row beyond the format", "xl/worksheets/sheet2.xml",
         "<worksheet><sheetData><row r=\"1048577\"><c><v>1</v></c></row></sheetData></worksheet>"},
        {"no workbook part", "xl/workbook.xml", nullptr},
    };
    // Each case rewrites the same path with one part replaced or dropped. Every load must fail
    // with no sheets and an error text.
    for (const BrokenCase& c : cases) {
        QVector<VX_ZipEntry> broken;
        for (const VX_ZipEntry& e : parts) {
            if (e.name != c.part) broken.push_back(e);
            else if (c.content) broken.push_back({e.name, c.content});
        }
        ASSERT_TRUE(vxWriteZip(path, broken, nullptr));
        VX_Workbook book(Format::Xlsx);
        EXPECT_FALSE(book.load(path)) << c.name;
        EXPECT_EQ(book.sheetCount(), 0) << c.name;
        EXPECT_FALSE(book.errorString().isEmpty()) << c.name;
    }
}

struct PatchCase {
    const char* name;
    int row, column;
    double value;
    bool accepted;
};

// A loaded .xls takes numbers over numbers, patched into their records in place: the file keeps
// its size and every other byte. Integers sit in RK and MULRK records, which hold only numbers
// of a compact form.
TEST(LoadedXls, PatchesNumbersInPlace) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.xls");
    {
        VX_Workbook book(Format::Xls);
        book.addSheet("First");
        book.addSheet("S");
        book.writeNumber(1, 0, 0, 1e-300);                           // NUMBER
        book.writeNumber(1, 1, 0, 5);                                // RK
        for (int c = 0; c < 4; ++c) book.writeNumber(1, 2, c, c);    // MULRK
        book.writeString(1, 3, 0, "text");
        ASSERT_TRUE(book.save(path)) << book.errorString().toStdString();
    }
    const PatchCase cases[] = {
        {"full double into NUMBER", 0, 0, 1.0 / 3, true},
        {"integer into RK", 1, 0, 123456, true},
        {"hundredths into RK", 1, 0, 12.34, true},
        {"integer into MULRK middle", 2, 2, -77, true},
        {"integer into MULRK end", 2, 3, 536870911, true},
        {"third into RK does not fit", 1, 0, 1.0 / 3, false},
        {"huge into MULRK does not fit", 2, 1, 1e300 / 3, false},
    };
    // Each round loads the file as the previous round left it, so accepted patches accumulate. The
    // file size must never change, and at most 8 bytes may differ, the size of one double.
    for (const PatchCase& c : cases) {
        const QByteArray before = fileBytes(path);
        VX_Workbook book(Format::Xls);
        ASSERT_TRUE(book.load(path));
        ASSERT_TRUE(book.writeNumber(1, c.row, c.column, c.value)) << c.name;
        EXPECT_EQ(book.save(path), c.accepted) << c.name << ": " << book.errorString().toStdString();
        const QByteArray after = fileBytes(path);
        ASSERT_EQ(after.size(), before.size()) << c.name;
        int changed = 0;
        for (int i = 0; i < after.size(); ++i) changed += after[i] != before[i];
        EXPECT_LE(changed, 8) << c.name;
        // A refused save must leave every byte as it was.
        if (!c.accepted) {
            EXPECT_EQ(changed, 0) << c.name;
        }
        VX_Workbook back(Format::Xls);
        ASSERT_TRUE(back.load(path)) << c.name;
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(back.readNumber(1, c.row, c.column), c.value) << c.name;
        }
        // The text cell survives every patch, a check that the other records are intact.
        EXPECT_EQ(back.readString(1, 3, 0), "text") << c.name;
    }

    VX_Workbook book(Format::Xls);
    ASSERT_TRUE(book.load(path));
    // A loaded .xls refuses a new text, a number over a text, and a cell that does not exist.
    EXPECT_FALSE(book.writeString(1, 3, 0, "new")) << "texts need the string table rebuilt";
    EXPECT_FALSE(book.writeNumber(1, 3, 0, 1)) << "a number does not replace a text";
    EXPECT_FALSE(book.writeNumber(1, 9, 9, 1)) << "no cell there";
}

// Offset of the first record of that type whose body starts with `head`, or -1.
int recordAt(const QByteArray& file, quint16 type, const QByteArray& head) {
    const QByteArray key = QByteArray(1, char(type & 0xFF)) + char(type >> 8);
    for (int at = file.indexOf(key); at >= 0; at = file.indexOf(key, at + 1))
        if (file.mid(at + 4, head.size()) == head) return at;
    return -1;
}

// Writes v little-endian at offset at.
void put16(QByteArray& b, int at, quint16 v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

// The write-back reads the compound file and the workbook stream itself: lengths, sizes and
// chains taken from the file are checked against it, and a damaged file is refused untouched.
TEST(LoadedXls, DamagedFilesAreRefusedByTheWriteBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.xls");
    {
        VX_Workbook book(Format::Xls);
        book.addSheet("S");
        for (int c = 0; c < 4; ++c) book.writeNumber(0, 0, c, c);  // one MULRK
        ASSERT_TRUE(book.save(path));
    }
    const QByteArray good = fileBytes(path);
    // The sheet record: its offset, visible, a worksheet, a one-letter wide name "S".
    const int sheet = good.indexOf(QByteArray::fromHex("0000010153")) - 8;
    const int mulrk = recordAt(good, 0x00BD, QByteArray::fromHex("00000000"));
    ASSERT_GT(sheet, 0);
    ASSERT_GT(mulrk, 0);
    // Reads only the low byte of the record length.
    const int mulrkLen = static_cast<uchar>(good[mulrk + 2]);

    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
        int column;
        bool accepted;
    };
    // Each case names a column to patch and whether vxPatchXlsNumber must accept the damaged copy.
    const Case cases[] = {
        {"undamaged", [](QByteArray&) {}, 2, true},
        {"sheet record longer than the stream", [&](QByteArray& b) { put16(b, sheet + 2, 0xFFFF); }, 2, false},
        {"mini sector shift beyond the format", [](QByteArray& b) { put16(b, 0x20, 262); }, 2, false},
        {"mini sector shift of another size", [](QByteArray& b) { put16(b, 0x20, 7); }, 2, false},
        {"MULRK naming more columns than it holds",
         [&](QByteArray& b) { put16(b, mulrk + 4 + mulrkLen - 2, 40); }, 30, false},
        {"directory chain in a loop",
         [](QByteArray& b) {
             // The directory's sector points at itself in the FAT.
             const quint32 dirStart = static_cast<uchar>(b[0x30]);
             b[512 + 4 * dirStart] = char(dirStart);
             b[512 + 4 * dirStart + 1] = b[512 + 4 * dirStart + 2] = b[512 + 4 * dirStart + 3] = 0;
         },
         2, true},
        {"FAT sector beyond the file", [](QByteArray& b) { b[0x4C] = char(0x70); }, 2, false},
        // The small workbook lives in the root entry's mini stream; without that entry there is none.
        {"no root entry before the workbook",
         [](QByteArray& b) { b[(static_cast<uchar>(b[0x30]) + 1) * 512 + 66] = 0; }, 2, false},
    };
    // Each case damages a fresh copy in memory and patches row 0 with the value 9. An accepted
    // patch keeps the size, and a refused one leaves every byte unchanged and sets error.
    for (const Case& c : cases) {
        QByteArray file = good;
        c.damage(file);
        const QByteArray before = file;
        QString error;
        EXPECT_EQ(vxPatchXlsNumber(file, "S", 0, c.column, 9, error), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(file.size(), before.size()) << c.name;
        } else {
            EXPECT_EQ(file, before) << c.name;
            EXPECT_FALSE(error.isEmpty()) << c.name;
        }
    }
}

// The library that reads .xls files fails badly on some damaged ones; whatever it does, a load
// ends in a clear error and an empty workbook.
TEST(LoadedXls, DamagedFilesFailToLoad) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.xls");
    {
        VX_Workbook book(Format::Xls);
        book.addSheet("S");
        book.writeString(0, 0, 0, "text");
        book.writeNumber(0, 1, 0, 2.5);
        ASSERT_TRUE(book.save(path));
    }
    const QByteArray good = fileBytes(path);
    {
        // The undamaged file must load, so each failure below comes from its damage.
        VX_Workbook book(Format::Xls);
        ASSERT_TRUE(book.load(path)) << book.errorString().toStdString();
        EXPECT_EQ(book.readString(0, 0, 0), "text");
        EXPECT_EQ(book.readNumber(0, 1, 0), 2.5);
    }
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray noFat = good;
    // Overwrites 512 bytes starting at offset 512 with 0xFF.
    noFat.replace(512, 512, QByteArray(512, '\xFF'));
    const Case cases[] = {
        {"header only", good.left(512)},
        {"cut in the directory", good.left(good.size() / 2)},
        {"no sector allocated", noFat},
        {"compound file of zeros", good.left(8) + QByteArray(good.size() - 8, '\0')},
    };
    // Every damaged file must fail to load with no sheets and an error starting with "cannot read
    // ".
    for (const Case& c : cases) {
        writeBytes(path, c.bytes);
        VX_Workbook book(Format::Xls);
        EXPECT_FALSE(book.load(path)) << c.name;
        EXPECT_EQ(book.sheetCount(), 0) << c.name;
        EXPECT_TRUE(book.errorString().startsWith("cannot read ")) << c.name << ": " << book.errorString().toStdString();
    }
}

// A zip aimed at a missing folder fails with an error text and leaves nothing behind in the
// temporary directory.
TEST(Zip, SaveIntoMissingFolderFailsCleanly) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(vxWriteZip(dir.filePath("no/such/folder/x.zip"), {{"a", "b"}}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

}  // namespace
