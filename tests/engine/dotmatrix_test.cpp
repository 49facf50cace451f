// Dot-matrix faces: rows of dots from one-bit glyph bitmaps, padded to the face height with
// blank rows first, from small bitmap faces made here and from DejaVu Sans.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include "engine/text/dv_dotmatrix.h"
#include "engine/text/dv_font.h"

namespace {

// A one-glyph BDF face of the given pixel size; rows are the glyph's bitmap, top first.
QByteArray bdfFace(int pixels, int width, const QList<QByteArray>& rows) {
    // Builds the BDF text top to bottom: header, properties, then one glyph at encoding 65 whose
    // BBX height is the number of rows passed.
    QByteArray b;
    b += "STARTFONT 2.1\n";
    // The pixel size is repeated in the name, SIZE, FONTBOUNDINGBOX and PIXEL_SIZE so they agree.
    b += "FONT -test-dots-medium-r-normal--" + QByteArray::number(pixels) + "-" + QByteArray::number(pixels * 10) +
         "-75-75-c-60-iso10646-1\n";
    b += "SIZE " + QByteArray::number(pixels) + " 75 75\n";
    b += "FONTBOUNDINGBOX " + QByteArray::number(width) + " " + QByteArray::number(pixels) + " 0 -1\n";
    b += "STARTPROPERTIES 5\n";
    b += "PIXEL_SIZE " + QByteArray::number(pixels) + "\n";
    // Ascent is one less than the pixel size and descent is 1, so together they equal the pixel
    // size.
    b += "FONT_ASCENT " + QByteArray::number(pixels - 1) + "\n";
    b += "FONT_DESCENT 1\n";
    b += "CHARSET_REGISTRY \"ISO10646\"\n";
    b += "CHARSET_ENCODING \"1\"\n";
    b += "ENDPROPERTIES\n";
    b += "CHARS 1\n";
    // The advance is one column wider than the glyph.
    b += "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH " + QByteArray::number(width + 1) + " 0\n";
    // The glyph box is width columns by one row per bitmap line, anchored at the origin.
    b += "BBX " + QByteArray::number(width) + " " + QByteArray::number(rows.size()) + " 0 0\n";
    b += "BITMAP\n";
    for (const QByteArray& r : rows)
        b += r + "\n";
    b += "ENDCHAR\nENDFONT\n";
    return b;
}

// "A" of five rows with a blank row between lit ones.
const QList<QByteArray> kRowsA = {"70", "88", "00", "F8", "88"};
// One blank row of a five-column glyph; blankRows repeats it with ';' after each copy.
const QString kBlank5 = QStringLiteral("0,0,0,0,0");

// Returns an empty path when the file cannot be created; RowsOfDots asserts against that.
QString writeFace(const QTemporaryDir& dir, const QString& name, const QByteArray& data) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(data);
    return path;
}

// expected is the whole result string: the leading blank rows, then the lit rows.
struct FaceCase {
    const char* name;
    QString fileName;
    int pixels;
    QString expected;
};

class DotMatrixFaces : public ::testing::TestWithParam<FaceCase> {};

// Writes the same five-row glyph under the case's file name and pixel size and compares the full
// dot string.
TEST_P(DotMatrixFaces, RowsOfDots) {
    const FaceCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeFace(dir, c.fileName, bdfFace(c.pixels, 5, kRowsA));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(DV_DotMatrix::dotMatrixLetter(path, QStringLiteral("A")), c.expected);
}

// Each row ends with ';', so the result can be put straight in front of kLitA; blankRows(0) is
// empty.
QString blankRows(int n) {
    QString s;
    for (int i = 0; i < n; ++i)
        s += kBlank5 + QLatin1Char(';');
    return s;
}

// Four rows although the glyph has five: the expected strings count the glyph's blank row among
// the leading blank rows.
const QString kLitA = QStringLiteral("0,1,1,1,0;1,0,0,0,1;1,1,1,1,1;1,0,0,0,1");

const FaceCase kFaces[] = {
    // 8 pixels: 7 rows, two of padding and the blank row inside the letter first.
    {"five by seven face", QString::fromUtf8("vxq 5x7 dot matrix font.ttf"), 8, blankRows(3) + kLitA},
    // 13 pixels: 12 rows, seven of padding.
    {"other face", QStringLiteral("dots13.ttf"), 13, blankRows(8) + kLitA},
    // Names beyond an 8-bit code page open as well.
    {"unicode file name", QString::fromUtf8("点阵 ü 13.bdf"), 13, blankRows(8) + kLitA},
};

// gtest test names allow only letters, digits and underscores, so spaces and the bytes of
// non-ASCII UTF-8 characters become '_'. The cast to unsigned char keeps isalnum away from
// negative char values.
INSTANTIATE_TEST_SUITE_P(Cases, DotMatrixFaces, ::testing::ValuesIn(kFaces),
                         [](const ::testing::TestParamInfo<FaceCase>& i) {
                             std::string n = i.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST(DotMatrix, WideGlyphReadsEveryByteOfItsRows) {
    // Eleven columns: two bytes per row in a bitmap face.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Eleven columns take two bytes per row. The expected rows have exactly eleven cells, so the
    // unused bits of the second byte must not show up as dots.
    QByteArray face = bdfFace(13, 11, {"8020", "FFE0", "0020"});
    const QString path = writeFace(dir, QStringLiteral("wide.bdf"), face);
    const QStringList rows = DV_DotMatrix::dotMatrixLetter(path, QStringLiteral("A")).split(QLatin1Char(';'));
    // At 13 pixels there are twelve rows: nine blank rows, then the three glyph rows in order at
    // indices 9 to 11.
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows.at(9), QStringLiteral("1,0,0,0,0,0,0,0,0,0,1"));
    EXPECT_EQ(rows.at(10), QStringLiteral("1,1,1,1,1,1,1,1,1,1,1"));
    EXPECT_EQ(rows.at(11), QStringLiteral("0,0,0,0,0,0,0,0,0,0,1"));
}

// A missing file, a non-font file, an empty file, a letter the face lacks and an empty letter are
// each expected to give an empty string.
TEST(DotMatrix, NoDotsWithoutFaceOrGlyph) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString face = writeFace(dir, QStringLiteral("dots.bdf"), bdfFace(13, 5, kRowsA));
    const QString junk = writeFace(dir, QStringLiteral("junk.ttf"), QByteArray("not a font at all"));
    const QString empty = writeFace(dir, QStringLiteral("empty.ttf"), QByteArray());
    EXPECT_TRUE(DV_DotMatrix::dotMatrixLetter(dir.filePath(QStringLiteral("missing.ttf")), QStringLiteral("A")).isEmpty());
    EXPECT_TRUE(DV_DotMatrix::dotMatrixLetter(junk, QStringLiteral("A")).isEmpty());
    EXPECT_TRUE(DV_DotMatrix::dotMatrixLetter(empty, QStringLiteral("A")).isEmpty());
    EXPECT_TRUE(DV_DotMatrix::dotMatrixLetter(face, QStringLiteral("B")).isEmpty());
    EXPECT_TRUE(DV_DotMatrix::dotMatrixLetter(face, QString()).isEmpty());
    // A face without the 8-pixel size cannot be set to it.
    const QString small = writeFace(dir, QStringLiteral("vxq 5x7 dot matrix font 13.ttf"), bdfFace(13, 5, kRowsA));
    EXPECT_TRUE(DV_DotMatrix::dotMatrixLetter(small, QStringLiteral("A")).isEmpty());
}

// A broken face can claim a glyph of any size; past the cap the letter has no dots, below it
// every row is there.
TEST(DotMatrix, OversizedGlyphsHaveNoDots) {
    struct Case {
        const char* name;
        int width;
        int rows;
        bool dots;
    };
    // Products of width and rows: 14400, 30000 and 32000. Only the first is expected to keep its
    // dots.
    const Case cases[] = {{"just below the cap", 120, 120, true}, {"wide", 300, 100, false}, {"tall", 8, 4000, false}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        // Checked in 64 bits so the product cannot overflow. A case with dots must not exceed
        // maxDots; for a case without dots the right side is true, so any product passes.
        ASSERT_LE(qint64(c.width) * c.rows > DV_DotMatrix::maxDots, !c.dots) << c.name;
        // (width + 7) / 8 bytes of 0xFF per row, upper-case hex, so every column is lit. For width
        // 300 that is 38 bytes, or 76 hex digits.
        const QByteArray lit = QByteArray((c.width + 7) / 8, char(0xFF)).toHex().toUpper();
        QList<QByteArray> rows;
        for (int r = 0; r < c.rows; ++r)
            rows << lit;
        // The width is in the file name, so each case writes its own file.
        const QString path = writeFace(dir, QStringLiteral("big%1.bdf").arg(c.width), bdfFace(13, c.width, rows));
        const QString dots = DV_DotMatrix::dotMatrixLetter(path, QStringLiteral("A"));
        if (!c.dots) {
            EXPECT_TRUE(dots.isEmpty()) << c.name;
            continue;
        }
        const QStringList lines = dots.split(QLatin1Char(';'));
        // The expected count equals the glyph's rows, so no blank rows are added to a glyph
        // already taller than the face.
        ASSERT_EQ(lines.size(), c.rows) << c.name;
        EXPECT_EQ(lines.first().count(QLatin1Char('1')), c.width) << c.name;
    }
}

// Needs a system font; the test skips when the file is absent instead of failing.
TEST(DotMatrix, OutlineFaceRendersAtThirteenPixels) {
    const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!QFileInfo::exists(dejavu))
        GTEST_SKIP() << "DejaVu Sans is not installed (package fonts-dejavu-core)";
    const QStringList rows = DV_DotMatrix::dotMatrixLetter(dejavu, QStringLiteral("H")).split(QLatin1Char(';'));
    ASSERT_GE(rows.size(), 8);
    // The first row sets the width that every other row must match.
    const int width = rows.first().split(QLatin1Char(',')).size();
    ASSERT_GE(width, 5);
    int lit = 0;
    for (const QString& r : rows) {
        const QStringList cells = r.split(QLatin1Char(','));
        EXPECT_EQ(cells.size(), width);
        if (r.contains(QLatin1Char('1'))) {
            ++lit;
            EXPECT_EQ(cells.first(), QStringLiteral("1")); // both stems of "H" on every lit row
            EXPECT_EQ(cells.last(), QStringLiteral("1"));
        }
    }
    // At least eight lit rows, so the stem check covers a real height.
    EXPECT_GE(lit, 8);
}

// DV_Font's dotMatrixLetter is expected to give the same string as DV_DotMatrix for the face file
// it is given.
TEST(DotMatrix, FontUsesTheInstalledSource) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeFace(dir, QStringLiteral("dots.bdf"), bdfFace(13, 5, kRowsA));
    DV_Font font(QStringLiteral("dots"), true);
    EXPECT_EQ(font.dotMatrixLetter(path, QStringLiteral("A")), blankRows(8) + kLitA);
}

} // namespace
