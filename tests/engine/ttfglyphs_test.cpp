// TrueType letters as stroke text: the letter text of DejaVu Sans glyphs (header, closed
// contours, 9-unit height, left offset, bold, italic, curves), missing faces and glyphs,
// file names beyond any 8-bit code page, no scratch file, parallel conversions, metrics,
// and the whole way through a font's letter lookup.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_font.h"
#include "engine/text/dv_fontlist.h"
#include "engine/text/ttfglyphs.h"

namespace {

// Every test that starts with REQUIRE_DEJAVU reads this fixed system path. On a machine without
// the font those tests are skipped, not failed.
const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// Expands to a bare if statement with no braces, so it must stand alone as a whole statement.
// GTEST_SKIP returns from the test body, so nothing after it runs when the font file is absent.
#define REQUIRE_DEJAVU()                                                                                        \
    if (!QFileInfo::exists(kDejaVu))                                                                            \
    GTEST_SKIP() << "DejaVu Sans is not installed (package fonts-dejavu-core)"

struct Pt {
    double x, y;
};

using Contour = std::vector<Pt>;

// Contours of a letter text; the header line is checked and dropped.
std::vector<Contour> contours(const QString& text, QString* header = nullptr) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (header)
        *header = lines.value(0);
    std::vector<Contour> out;
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        Contour c;
        for (const QString& p : lines[i].split(QLatin1Char(';'))) {
            const QStringList xy = p.split(QLatin1Char(','));
            // A point without exactly one comma fails the test but is still added, because value()
            // turns a missing coordinate into an empty string that converts to 0.
            EXPECT_EQ(xy.size(), 2) << p.toStdString();
            c.push_back({xy.value(0).toDouble(), xy.value(1).toDouble()});
        }
        out.push_back(c);
    }
    return out;
}

struct Box {
    // The start values are inverted extremes, so the first point replaces all four. An empty
    // contour list leaves them as they are, with min above max.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
};

Box boxOf(const std::vector<Contour>& cs) {
    Box b;
    for (const Contour& c : cs)
        for (const Pt& p : c) {
            b.minX = std::min(b.minX, p.x);
            b.maxX = std::max(b.maxX, p.x);
            b.minY = std::min(b.minY, p.y);
            b.maxY = std::max(b.maxY, p.y);
        }
    return b;
}

// The expected texts have no trailing zeros and no bare point. A tiny negative value keeps its
// sign and becomes "-0". 1234.5678912 is cut to 1234.56789, and 1e12 is written out in full rather
// than in exponent form.
TEST(TtfFormat, Coordinates) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {3.5, "3.5"},           {2.0, "2"},          {0.0, "0"},           {-1e-9, "-0"},
        {-0.5, "-0.5"},         {10.0, "10"},        {100.0, "100"},       {0.000001, "0.000001"},
        {123.456789, "123.456789"}, {1234.5678912, "1234.56789"}, {-1234.5, "-1234.5"},
        {1234567.0, "1234567"}, {1e12, "1000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ttfparse::formatCoordinate(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(TtfGlyphs, LetterAHasHeaderAndClosedContours) {
    REQUIRE_DEJAVU();
    // The two bool arguments select bold and italic, in that order, as the bold and italic tests
    // below use them.
    const QString text = Ttfparse::parse(kDejaVu, QStringLiteral("A"), false, false);
    ASSERT_FALSE(text.isEmpty());
    QString header;
    const std::vector<Contour> cs = contours(text, &header);
    // The header holds the letter's code point in hex: 'A' is U+0041, and the space test expects
    // [#20].
    EXPECT_EQ(header, QStringLiteral("[#41]"));
    EXPECT_TRUE(text.endsWith(QLatin1Char('\n')));
    ASSERT_EQ(cs.size(), 2u); // outer shape and the counter
    for (const Contour& c : cs) {
        ASSERT_GE(c.size(), 3u);
        // A closed contour repeats its first point as its last.
        EXPECT_DOUBLE_EQ(c.front().x, c.back().x);
        EXPECT_DOUBLE_EQ(c.front().y, c.back().y);
    }
    const Box b = boxOf(cs);
    EXPECT_DOUBLE_EQ(b.minX, 0.0); // the left offset moves the leftmost point to 0
    EXPECT_DOUBLE_EQ(b.minY, 0.0); // standing on the baseline
    EXPECT_GT(b.maxY, 3.0); // the face's full height (accents, symbols) is 9
    EXPECT_LT(b.maxY, 9.0);
}

TEST(TtfGlyphs, DescendersGoBelowTheBaselineWithinTheFaceHeight) {
    REQUIRE_DEJAVU();
    const Box g = boxOf(contours(Ttfparse::parse(kDejaVu, QStringLiteral("g"), false, false)));
    // "g" must reach more than one of the face's 9 units below the baseline.
    EXPECT_LT(g.minY, -1.0);
    // The whole face spans 9 units, so no letter does more.
    for (const char* l : {"g", "j", "H", "W", "|"}) {
        const Box b = boxOf(contours(Ttfparse::parse(kDejaVu, QString::fromLatin1(l), false, false)));
        // The 1e-6 margin allows for rounding in the formatted coordinates.
        EXPECT_LE(b.maxY - b.minY, 9.0 + 1e-6) << l;
    }
}

TEST(TtfGlyphs, SpaceGivesHeaderAndOneEmptyLine) {
    REQUIRE_DEJAVU();
    // A glyph with no outline still gives its header and one empty line. A missing glyph gives an
    // empty string instead.
    EXPECT_EQ(Ttfparse::parse(kDejaVu, QStringLiteral(" "), false, false), QStringLiteral("[#20]\n\n"));
}

TEST(TtfGlyphs, NoLetterWithoutFaceOrGlyph) {
    REQUIRE_DEJAVU();
    const struct {
        const char* name;
        QString font;
        QString letter;
    } cases[] = {
        {"empty letter", kDejaVu, QString()},
        {"outside the basic plane", kDejaVu, QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"not in the face", kDejaVu, QString::fromUtf8("中")},
        {"missing file", QStringLiteral("/nonexistent/font.ttf"), QStringLiteral("A")},
        {"not a font", QStringLiteral("/etc/hostname"), QStringLiteral("A")},
    };
    // Each failure returns an empty string, never a partial text: an empty letter, a code point
    // above U+FFFF, a glyph the face lacks, a missing file, or a file that is not a font.
    for (const auto& c : cases)
        EXPECT_TRUE(Ttfparse::parse(c.font, c.letter, false, false).isEmpty()) << c.name;
}

TEST(TtfGlyphs, SecondFontThatFailsGivesNothingOfTheFirst) {
    REQUIRE_DEJAVU();
    // A successful conversion runs right before a failing one, so any result or state left over
    // from the first call would show up in the second.
    EXPECT_FALSE(Ttfparse::parse(kDejaVu, QStringLiteral("A"), false, false).isEmpty());
    EXPECT_TRUE(Ttfparse::parse(QStringLiteral("/nonexistent.ttf"), QStringLiteral("A"), false, false).isEmpty());
}

TEST(TtfGlyphs, CurvesRepeatTheirStartAndAddSixPoints) {
    REQUIRE_DEJAVU();
    // "O" is all quadratic curves: each adds the start twice more and five curve points,
    // so a contour of n curves has 1 + 6n points, its start three times in a row per curve.
    const std::vector<Contour> cs = contours(Ttfparse::parse(kDejaVu, QStringLiteral("O"), false, false));
    ASSERT_EQ(cs.size(), 2u);
    for (const Contour& c : cs) {
        // A contour of n curves holds 1 + 6n points. For example, 4 curves give 25 points.
        EXPECT_EQ((c.size() - 1) % 6, 0u) << c.size();
        int triples = 0;
        // This counts runs of three equal neighbours. A run of four would count twice, so exactly
        // one triple per curve shows that each start appears three times and no more.
        for (std::size_t i = 0; i + 2 < c.size(); ++i)
            if (c[i].x == c[i + 1].x && c[i].y == c[i + 1].y && c[i + 1].x == c[i + 2].x &&
                c[i + 1].y == c[i + 2].y)
                ++triples;
        EXPECT_EQ(std::size_t(triples), (c.size() - 1) / 6);
    }
}

TEST(TtfGlyphs, BoldWidensWithoutGrowingTaller) {
    REQUIRE_DEJAVU();
    const Box plain = boxOf(contours(Ttfparse::parse(kDejaVu, QStringLiteral("H"), false, false)));
    const Box bold = boxOf(contours(Ttfparse::parse(kDejaVu, QStringLiteral("H"), true, false)));
    // 50 * 9/4000 is 0.1125 units. Bold must widen "H" by more than that, while its top and foot
    // stay exactly where they were.
    const double unit = 9.0 / 4000.0; // less than one font unit of DejaVu's face height
    EXPECT_GT(bold.maxX - bold.minX, plain.maxX - plain.minX + 50 * unit);
    EXPECT_NEAR(bold.maxY, plain.maxY, 1e-9);
    EXPECT_NEAR(bold.minY, plain.minY, 1e-9);
}

TEST(TtfGlyphs, ItalicSlantsByAQuarterOfTheHeight) {
    REQUIRE_DEJAVU();
    const Box plain = boxOf(contours(Ttfparse::parse(kDejaVu, QStringLiteral("H"), false, false)));
    const Box italic = boxOf(contours(Ttfparse::parse(kDejaVu, QStringLiteral("H"), false, true)));
    EXPECT_NEAR(italic.maxY, plain.maxY, 1e-9);
    // The foot stays, the top moves right by 0.25 * height.
    EXPECT_DOUBLE_EQ(italic.minX, 0.0);
    // For "H", minY is 0, so plain.maxY is its height. The 1e-3 margin covers the rounding of the
    // written coordinates.
    EXPECT_NEAR(italic.maxX - plain.maxX, 0.25 * plain.maxY, 1e-3);
    const Box both = boxOf(contours(Ttfparse::parse(kDejaVu, QStringLiteral("H"), true, true)));
    // Bold and italic together reach further right than italic alone, so both are applied.
    EXPECT_GT(both.maxX, italic.maxX);
}

TEST(TtfGlyphs, UnicodePathWorksAndNoScratchFileIsWritten) {
    REQUIRE_DEJAVU();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QString::fromUtf8("шрифт 字体 ü.ttf"));
    ASSERT_TRUE(QFile::copy(kDejaVu, path));
    // The program's directory comes from /proc/self/exe with the file name cut off by section().
    const QString programDir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
    // A stale file in the current directory is removed first. The program directory is only
    // compared before and after the calls.
    QFile::remove(QDir::currentPath() + QStringLiteral("/1.vxq"));
    const bool scratchBefore = QFile::exists(programDir + QStringLiteral("/1.vxq"));

    // The same bytes under a name with Cyrillic, CJK and Latin-1 letters and a space must give the
    // same text as the original path. Bold and italic are on so those steps run too.
    EXPECT_EQ(Ttfparse::parse(path, QStringLiteral("g"), true, true),
              Ttfparse::parse(kDejaVu, QStringLiteral("g"), true, true));
    double advance = 0, bearing = 0;
    int width = 0;
    EXPECT_TRUE(Ttfparse::glyphMetrics(path, QStringLiteral("g"), advance, bearing, width));

    EXPECT_EQ(QFile::exists(programDir + QStringLiteral("/1.vxq")), scratchBefore);
    EXPECT_FALSE(QFile::exists(QDir::currentPath() + QStringLiteral("/1.vxq")));
}

TEST(TtfGlyphs, ParallelConversionsAgreeWithSequentialOnes) {
    REQUIRE_DEJAVU();
    QStringList letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters << QString(QLatin1Char(c));
    QStringList expected;
    for (const QString& l : letters)
        expected << Ttfparse::parse(kDejaVu, l, false, false);
    // Each thread writes only its own element of got, which is sized before any thread starts.
    std::vector<QStringList> got(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (const QString& l : letters)
                got[std::size_t(t)] << Ttfparse::parse(kDejaVu, l, false, false);
        });
    for (auto& th : threads)
        th.join();
    for (const QStringList& g : got)
        EXPECT_EQ(g, expected);
}

TEST(TtfGlyphs, Metrics) {
    REQUIRE_DEJAVU();
    double advance = 0, bearing = 0;
    int width = 0;
    // The metrics are font units: width is an int, while advance and bearing are doubles.
    ASSERT_TRUE(Ttfparse::glyphMetrics(kDejaVu, QStringLiteral("W"), advance, bearing, width));
    EXPECT_GT(advance, double(width));
    EXPECT_GT(width, 1000); // font units, not pixels
    double iAdvance = 0, iBearing = 0;
    int iWidth = 0;
    ASSERT_TRUE(Ttfparse::glyphMetrics(kDejaVu, QStringLiteral("i"), iAdvance, iBearing, iWidth));
    EXPECT_LT(iWidth, width);
    // Both a glyph missing from the face and a missing file make glyphMetrics return false.
    EXPECT_FALSE(Ttfparse::glyphMetrics(kDejaVu, QString::fromUtf8("中"), advance, bearing, width));
    EXPECT_FALSE(Ttfparse::glyphMetrics(QStringLiteral("/nonexistent.ttf"), QStringLiteral("A"), advance, bearing,
                                        width));
    EXPECT_FALSE(Ttfparse::glyphMetrics(kDejaVu, QString(), advance, bearing, width));
}

TEST(TtfGlyphs, RenderDotMatrixCells) {
    REQUIRE_DEJAVU();
    // The cells come as rows joined by ';' and cells joined by ','. A '1' marks an inked cell.
    const QString cells = Ttfparse::renderDotMatrix(kDejaVu, QStringLiteral("H"));
    ASSERT_FALSE(cells.isEmpty());
    const QStringList rows = cells.split(QLatin1Char(';'));
    EXPECT_GE(rows.size(), 4);
    const int width = rows.first().split(QLatin1Char(',')).size();
    // Every row has the first row's cell count, so the grid is rectangular.
    for (const QString& r : rows) {
        EXPECT_EQ(r.split(QLatin1Char(',')).size(), width);
        EXPECT_TRUE(r.contains(QLatin1Char('1'))); // "H" has ink on every row
    }
    EXPECT_TRUE(Ttfparse::renderDotMatrix(QStringLiteral("/nonexistent.ttf"), QStringLiteral("H")).isEmpty());
}

// The font's letter lookup runs through the installed converter.
TEST(TtfGlyphs, FontBuildsClosedPolylinesFromTheConverter) {
    REQUIRE_DEJAVU();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::copy(kDejaVu, dir.filePath(QStringLiteral("glyphtestsans.ttf"))));
    // The font folders point at a temporary directory holding only the copy under an unusual name,
    // so the font found must be that file. The reset after the block restores the folders.
    DV_FontList::setSystemFontFolders(QStringList(dir.path()));
    {
        DV_Font font(QStringLiteral("glyphtestsans"), true);
        ASSERT_TRUE(font.loadFont());
        ASSERT_TRUE(font.isTrueType());
        DV_Block* a = font.findLetter(QStringLiteral("A"));
        ASSERT_NE(a, nullptr);
        // The two contours of "A" become two closed polylines in its block.
        EXPECT_EQ(a->count(), 2u);
        for (DV_Entity* e : *a) {
            ASSERT_EQ(e->entityType(), DV2::EntityPolyline);
            EXPECT_TRUE(static_cast<DV_Polyline*>(e)->isClosed());
        }
        font.setBold(true);
        // After setBold, the lookup returns a block marked bold, so the letters follow the font's
        // bold setting.
        DV_Block* boldA = font.findLetter(QStringLiteral("A"));
        ASSERT_NE(boldA, nullptr);
        EXPECT_TRUE(boldA->isBold());
        EXPECT_GT(font.glyphAdvance(QStringLiteral("A")), 1.0);
        // A letter the face lacks yields a null block, not an empty one.
        EXPECT_EQ(font.findLetter(QString::fromUtf8("中")), nullptr);
    }
    DV_FontList::resetSystemFontFolders();
}

} // namespace
