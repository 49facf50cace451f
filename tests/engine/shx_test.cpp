// SHX shape fonts: loading the three kinds, the pen interpreter (vectors, displacements,
// arcs, bulges, stack, subshapes, vertical-only commands), letter keys, and corrupt files
// that must be refused or drawn without harm.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_line.h"
#include "engine/text/dv_font.h"
#include "engine/text/dv_fontlist.h"
#include "engine/text/shxparse.h"
#include "engine/text/ttfglyphs.h"

namespace {

// One entry of a test font: the code a letter is looked up by and its definition bytes as def
// builds them.
struct Def {
    int code;
    QByteArray bytes; // name, zero, shape bytes
};

// Builds a definition as the font stores it: the name, a zero byte ending it, then the shape
// bytes, each masked to its low eight bits so negative values wrap into one byte.
QByteArray def(const char* name, std::initializer_list<int> bytes) {
    QByteArray d(name);
    d.append('\0');
    for (int b : bytes)
        d.append(char(b & 0xFF));
    return d;
}

// Writes v as two bytes, low byte first: 0x0102 becomes 0x02 then 0x01.
void put16(QByteArray& out, int v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

// Writes the low 32 bits of v, low byte first; the 64-bit argument lets offsets such as 0xFFFFFFF0
// through without overflowing an int.
void put32(QByteArray& out, qint64 v) {
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// Shape font: the header text ending in byte 0x1A, three 16-bit values of which the last is the
// entry count, an index of code and size pairs, then the definitions in index order with no stored
// offsets.
QByteArray shapeFont(const std::vector<Def>& defs) {
    QByteArray out("AutoCAD-86 shapes 1.0\r\n\x1a");
    put16(out, 1);
    put16(out, 255);
    put16(out, int(defs.size()));
    for (const Def& d : defs) {
        put16(out, d.code);
        put16(out, d.bytes.size());
    }
    for (const Def& d : defs)
        out.append(d.bytes);
    return out;
}

// Big font: after the header come two 16-bit values, six bytes, then one 8-byte index entry per
// definition holding the code lead byte first, the size and an absolute 32-bit file offset.
QByteArray bigFont(const std::vector<Def>& defs) {
    QByteArray out("AutoCAD-86 bigfont 1.0\r\n\x1a");
    // p is the position of the 0x1A byte that ends the 25-byte header text, so 24.
    const int p = out.size() - 1;
    put16(out, 8 * int(defs.size())); // not read
    put16(out, int(defs.size()));
    out.append(QByteArray(6, '\0')); // escape ranges: not read
    // The first definition starts right after the index: p+1, then 2+2+6 bytes of fixed fields,
    // then 8 bytes per entry; with one entry that is 24+11+8 = 43.
    qint64 offset = p + 11 + 8 * qint64(defs.size());
    for (const Def& d : defs) {
        out.append(char((d.code >> 8) & 0xFF));
        out.append(char(d.code & 0xFF));
        put16(out, d.bytes.size());
        put32(out, offset);
        // Each following definition begins where the previous one ended.
        offset += d.bytes.size();
    }
    for (const Def& d : defs)
        out.append(d.bytes);
    return out;
}

// Unicode font: a 32-bit entry count, then entries that each carry code and size inline before
// their bytes, with no separate index; the first entry is an information block named test.
QByteArray unicodeFont(const std::vector<Def>& defs) {
    QByteArray out("AutoCAD-86 unifont 1.0\r\n\x1a");
    put32(out, qint64(defs.size()) + 1); // the information block counts as an entry
    const QByteArray info = def("test", {8, 2, 0, 0, 0, 0});
    put16(out, info.size());
    out.append(info);
    for (const Def& d : defs) {
        put16(out, d.code);
        put16(out, d.bytes.size());
        out.append(d.bytes);
    }
    return out;
}

struct Seg {
    double x1, y1, x2, y2;
};

// Parses letter text of the form x1,y1,x2,y2; repeated, as getLetter returns it. SkipEmptyParts
// drops the empty item after the final ';', and an item without four numbers is reported as a
// failure and left out, so the count check in the caller catches it too.
std::vector<Seg> segments(const QString& text) {
    std::vector<Seg> out;
    for (const QString& item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList v = item.split(QLatin1Char(','));
        EXPECT_EQ(v.size(), 4) << item.toStdString();
        if (v.size() == 4)
            out.push_back({v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble()});
    }
    return out;
}

// Letter text with its vertical range; lowest and highest start at 9999 and -9999, and stay there
// when the letter draws nothing.
struct Letter {
    QString text;
    double lowest = 9999.0;
    double highest = -9999.0;
};

// The range fields go by reference so getLetter can update them beside returning the text.
Letter draw(Shxparse& p, const QString& letter) {
    Letter l;
    l.text = p.getLetter(letter, l.lowest, l.highest);
    return l;
}

// ---- pen interpreter: one shape font per case, the letter "A" drawn ----

struct DrawCase {
    const char* name;
    QByteArray shape;          // definition of "A"
    std::vector<Seg> expected; // exact straight pieces
};

class ShxDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(ShxDraw, StraightPieces) {
    const DrawCase& c = GetParam();
    Shxparse p;
    // Each font carries a one-piece 'B' beside the tested 'A' so subshape cases have a real
    // target; loadData gives 1 for a shape font, as against 2 for a big font, 3 for a Unicode font
    // and -1 for a refused file.
    const int kind = p.loadData(shapeFont({{'A', c.shape}, {'B', def("B", {1, 0x24, 0})}}));
    ASSERT_EQ(kind, 1);
    const Letter l = draw(p, QStringLiteral("A"));
    const std::vector<Seg> got = segments(l.text);
    // The piece count is checked first so a short or long result stops the case instead of
    // indexing past either vector; the text is printed to show what was drawn.
    ASSERT_EQ(got.size(), c.expected.size()) << l.text.toStdString();
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x1, c.expected[i].x1, 1e-9) << i;
        EXPECT_NEAR(got[i].y1, c.expected[i].y1, 1e-9) << i;
        EXPECT_NEAR(got[i].x2, c.expected[i].x2, 1e-9) << i;
        EXPECT_NEAR(got[i].y2, c.expected[i].y2, 1e-9) << i;
    }
}

// Each case gives the bytes of 'A' and the exact pieces expected, start and end coordinates in
// drawing order, compared within 1e-9.
const DrawCase kDrawCases[] = {
    {"vectors", def("A", {1, 0x24, 0x20, 0x1A, 0}), {{0, 0, 0, 4}, {0, 4, 4, 4}, {4, 4, 2, 2}}},
    {"pen up moves without drawing", def("A", {2, 0x20, 1, 0x14, 0}), {{4, 0, 4, 2}}},
    {"displacement and chain", def("A", {8, 1, 2, 9, 1, 0, 0, 3, 0, 0, 0x10}),
     {{0, 0, 2, 4}, {2, 4, 4, 4}, {4, 4, 4, 10}, {4, 10, 6, 10}}},
    {"negative displacement", def("A", {8, 0xFE, 0xFD, 0}), {{0, 0, -4, -6}}},
    {"scale up and down", def("A", {4, 3, 0x10, 3, 2, 0x10, 0}), {{0, 0, 6, 0}, {6, 0, 9, 0}}},
    {"zero divisor refused", def("A", {3, 0, 0x10, 0}), {{0, 0, 2, 0}}},
    {"vertical-only skips a displacement", def("A", {2, 14, 8, 0xFE, 0xFA, 1, 0x14, 0}), {{0, 0, 0, 2}}},
    {"vertical-only skips a chain with the pen up", def("A", {2, 14, 9, 1, 1, 2, 2, 0, 0, 1, 0x10, 0}),
     {{0, 0, 2, 0}}},
    {"vertical-only keeps itself over pen codes", def("A", {14, 2, 1, 0x20, 0x10, 0}), {{0, 0, 2, 0}}},
    {"vertical-only skips a subshape", def("A", {14, 7, 'B', 0x10, 0}), {{0, 0, 2, 0}}},
    {"push and pop", def("A", {5, 0x20, 6, 0x14, 0}), {{0, 0, 4, 0}, {0, 0, 0, 2}}},
    {"tenth push ignored",
     def("A", {2, 8, 1, 0, 5, 8, 1, 0, 5, 8, 1, 0, 5, 8, 1, 0, 5, 8, 1, 0, 5, 8, 1, 0, 5, 8, 1, 0, 5, 8, 1, 0, 5, 8, 1,
               0, 5, 8, 1, 0, 5, 6, 1, 0x14, 0}),
     {{18, 0, 18, 2}}},
    {"pop on empty stack", def("A", {6, 0x10, 0}), {{0, 0, 2, 0}}},
    {"subshape one byte", def("A", {0x10, 7, 'B', 0x10, 0}), {{0, 0, 2, 0}, {2, 0, 2, 4}, {2, 4, 4, 4}}},
    {"missing subshape draws nothing", def("A", {0x10, 7, 'Z', 0x10, 0}), {{0, 0, 2, 0}, {2, 0, 4, 0}}},
    {"end byte stops", def("A", {0x10, 0, 0x14}), {{0, 0, 2, 0}}},
    {"bulge zero is straight", def("A", {12, 2, 0, 0, 0}), {{0, 0, 4, 0}}},
    {"truncated operand ends the shape", def("A", {0x10, 8, 1}), {{0, 0, 2, 0}}},
    {"chain without end pair", def("A", {9, 1, 0, 1}), {{0, 0, 2, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShxDraw, ::testing::ValuesIn(kDrawCases),
                         [](const ::testing::TestParamInfo<DrawCase>& i) {
                             // Parameter names may hold only letters, digits and underscores, so
                             // every other character of the readable case name, such as a space or
                             // hyphen, becomes '_'.
                             std::string n = i.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// ---- arcs ----

TEST(ShxArcs, OctantArcGeometry) {
    Shxparse p;
    const int kind = p.loadData(shapeFont({{'A', def("A", {10, 1, 0x12, 0x10, 0})}}));
    ASSERT_EQ(kind, 1);
    Shxparse::ObjectList objects;
    // drawLetter gives 0 on success and fills objects with whole arcs and lines, whereas
    // getLetter's text turns arcs into straight pieces.
    ASSERT_EQ(p.drawLetter(objects, 'A'), 0);
    ASSERT_EQ(objects.size(), 2u);
    ASSERT_EQ(objects[0]->type, dxfObject::TypeArc);
    const auto* a = static_cast<const dxfArc*>(objects[0].get());
    // The arc has centre (-√2,-√2) and radius 2 and runs from 45° to 135°, so it ends at the
    // centre plus 2·(cos 135°, sin 135°), that is (-2√2, 0), where the following line must start.
    EXPECT_NEAR(a->cx, -std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(a->cy, -std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(a->radius, 2.0, 1e-12);
    EXPECT_NEAR(a->startAngle, 45.0, 1e-12);
    EXPECT_NEAR(a->endAngle, 135.0, 1e-12);
    const auto* l = static_cast<const dxfLine*>(objects[1].get());
    EXPECT_NEAR(l->x1, -2.0 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(l->y1, 0.0, 1e-12);
}

// Arcs reach the letter text as chains of straight pieces that follow the circle.
struct ArcCase {
    const char* name;
    QByteArray shape;
    double cx, cy, r;     // circle every chain point lies on
    double endX, endY;    // where the chain ends
    double lowest, highest;
};

class ShxArcChain : public ::testing::TestWithParam<ArcCase> {};

// A chain passes when it starts at the origin, every piece ends on the given circle within 1e-4,
// each piece starts exactly where the one before ended and the last ends at the given point.
TEST_P(ShxArcChain, ChainFollowsTheArc) {
    const ArcCase& c = GetParam();
    Shxparse p;
    const int kind = p.loadData(shapeFont({{'A', c.shape}}));
    ASSERT_EQ(kind, 1);
    const Letter l = draw(p, QStringLiteral("A"));
    const std::vector<Seg> segs = segments(l.text);
    ASSERT_GE(segs.size(), 3u) << l.text.toStdString();
    EXPECT_NEAR(segs.front().x1, 0.0, 1e-4);
    EXPECT_NEAR(segs.front().y1, 0.0, 1e-4);
    for (std::size_t i = 0; i < segs.size(); ++i) {
        EXPECT_NEAR(std::hypot(segs[i].x2 - c.cx, segs[i].y2 - c.cy), c.r, 1e-4) << i;
        if (i > 0) {
            EXPECT_DOUBLE_EQ(segs[i].x1, segs[i - 1].x2);
            EXPECT_DOUBLE_EQ(segs[i].y1, segs[i - 1].y2);
        }
    }
    EXPECT_NEAR(segs.back().x2, c.endX, 1e-4);
    EXPECT_NEAR(segs.back().y2, c.endY, 1e-4);
    // The range follows the arc's own extremes, not only its ends, as the first case shows.
    EXPECT_NEAR(l.lowest, c.lowest, 1e-4);
    EXPECT_NEAR(l.highest, c.highest, 1e-4);
}

const double kR2 = std::sqrt(2.0);
// In the first case the arc about (-√2,-√2) of radius 2 starts at (0,0) and ends at (-2√2,0), both
// at y=0, while its top at 90° reaches -√2+2, so lowest is 0 and highest 2-√2.
const ArcCase kArcCases[] = {
    {"octant counter clockwise", def("A", {10, 1, 0x12, 0}), -kR2, -kR2, 2.0, -2 * kR2, 0.0, 0.0, 2.0 - kR2},
    {"octant clockwise", def("A", {10, 1, 0xC2, 0}), 2.0, 0.0, 2.0, 2.0, 2.0, 0.0, 2.0},
    {"octant full circle", def("A", {10, 1, 0x00, 0}), -2.0, 0.0, 2.0, 0.0, 0.0, -2.0, 2.0},
    {"fractional like octant", def("A", {11, 0, 0, 0, 1, 0x12, 0}), -kR2, -kR2, 2.0, -2 * kR2, 0.0, 0.0,
     2.0 - kR2},
    {"bulge half circle left", def("A", {12, 2, 0, 127, 0}), 2.0, 0.0, 2.0, 4.0, 0.0, -2.0, 0.0},
    {"bulge half circle right", def("A", {12, 2, 0, 0x81, 0}), 2.0, 0.0, 2.0, 4.0, 0.0, 0.0, 2.0},
    {"bulge chain", def("A", {13, 2, 0, 127, 0xFE, 0, 127, 0, 0}), 2.0, 0.0, 2.0, 0.0, 0.0, -2.0, 2.0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShxArcChain, ::testing::ValuesIn(kArcCases),
                         [](const ::testing::TestParamInfo<ArcCase>& i) {
                             std::string n = i.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST(ShxArcs, BulgeArcCentre) {
    double cx = 0, cy = 0, r = 0;
    // A chord from (0,0) to (4,0) with bulge 127 is a half circle: centre at the chord's midpoint
    // (2,0), radius half the chord.
    Shxparse::bulgeArc(0, 0, 4, 0, 127, cx, cy, r);
    EXPECT_NEAR(cx, 2.0, 1e-12);
    EXPECT_NEAR(cy, 0.0, 1e-12);
    EXPECT_NEAR(r, 2.0, 1e-12);
    // A shallow bulge: centre far on the left of the chord.
    Shxparse::bulgeArc(0, 0, 4, 0, 32, cx, cy, r);
    // h is the arc height as a share of the chord; from chord c and height h·c the radius is
    // c(1+4h²)/(8h), about 4.22 here, larger than the half-circle radius 2.
    const double h = 32.0 / 127.0 * 0.5;
    EXPECT_NEAR(r, 4.0 * (1 + 4 * h * h) / (8 * h), 1e-12);
    EXPECT_NEAR(cx, 2.0, 1e-12);
    // A positive bulge puts the centre left of a chord drawn towards +x, that is above it, with
    // the origin on the circle; the negative bulge below mirrors it.
    EXPECT_GT(cy, 0.0);
    EXPECT_NEAR(std::hypot(cx, cy), r, 1e-12);
    Shxparse::bulgeArc(0, 0, 4, 0, -32, cx, cy, r);
    EXPECT_LT(cy, 0.0);
    // A chord of zero length gives radius 0 and leaves the centre at the shared point.
    Shxparse::bulgeArc(1, 1, 1, 1, 50, cx, cy, r);
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(cx, 1.0);
}

// ---- kinds, keys and subshapes ----

TEST(ShxKinds, BigFontFindsDoubleByteKeysAndReadsTwoByteSubshapes) {
    // "中" is D6 D0 in GB2312; big font codes are stored lead byte first.
    Shxparse p;
    const int kind = p.loadData(bigFont({{0xD6D0, def("zhong", {1, 0x24, 7, 0x01, 0x02, 0})},
                                  {0x0102, def("sub", {0x20, 0})},
                                  {'A', def("A", {0x10, 0})}}));
    ASSERT_EQ(kind, 2);
    // letterCode turns the character into the big font's double-byte code.
    EXPECT_EQ(p.letterCode(QString::fromUtf8("中")), 0xD6D0);
    const Letter zh = draw(p, QString::fromUtf8("中"));
    // The second piece comes from the subshape at code 0x0102, whose code is read from the two
    // bytes after the subshape command.
    EXPECT_EQ(zh.text, QStringLiteral("0,0,0,4;0,4,4,4;"));
    EXPECT_EQ(draw(p, QStringLiteral("A")).text, QStringLiteral("0,0,2,0;"));
}

TEST(ShxKinds, UnicodeFontFindsCodePoints) {
    Shxparse p;
    const int kind = p.loadData(unicodeFont({{0x4E2D, def("zhong", {1, 0x14, 7, 0x00, 'A', 0})},
                                      {'A', def("A", {0x10, 0})}}));
    ASSERT_EQ(kind, 3);
    EXPECT_EQ(p.entryCount(), 2); // the count also covers the information block
    // The subshape here names 'A' through two bytes, so the second piece is A's own one piece
    // moved to where the first ended.
    EXPECT_EQ(draw(p, QString::fromUtf8("中")).text, QStringLiteral("0,0,0,2;0,2,2,2;"));
    EXPECT_EQ(draw(p, QStringLiteral("A")).text, QStringLiteral("0,0,2,0;"));
}

TEST(ShxKinds, MissingLetterKeepsRangeAndYieldsNothing) {
    Shxparse p;
    const int kind = p.loadData(shapeFont({{'A', def("A", {0x10, 0})}}));
    ASSERT_EQ(kind, 1);
    // A code the font lacks draws nothing and leaves the range untouched; an empty string does the
    // same, and drawShape with code 0 reports -1.
    const Letter l = draw(p, QStringLiteral("Q"));
    EXPECT_TRUE(l.text.isEmpty());
    EXPECT_EQ(l.lowest, 9999.0);
    EXPECT_EQ(l.highest, -9999.0);
    EXPECT_TRUE(draw(p, QString()).text.isEmpty());
    Shxparse::ObjectList objects;
    EXPECT_EQ(p.drawShape(objects, 0), -1);
}

TEST(ShxKinds, UnloadedParserDrawsNothing) {
    Shxparse p;
    // With no font loaded getLetter gives empty text and drawLetter reports -1.
    EXPECT_TRUE(draw(p, QStringLiteral("A")).text.isEmpty());
    Shxparse::ObjectList objects;
    EXPECT_EQ(p.drawLetter(objects, 'A'), -1);
}

TEST(ShxKinds, LoadsFromFileAndThroughTheFontHook) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A name that no 8-bit code page holds whole.
    const QString path = dir.filePath(QString::fromUtf8("шрифт-字体-ü.shx"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(shapeFont({{'A', def("A", {1, 0x34, 0})}}));
    f.close();

    DV_FontSources sources;
    // installFontSources fills the hook set; makeShxReader must be present before it is called.
    Ttfparse::installFontSources(sources);
    ASSERT_TRUE(bool(sources.makeShxReader));
    auto reader = sources.makeShxReader();
    // load gives the same kind numbers as loadData, here 1 for a shape font.
    ASSERT_EQ(reader->load(path), 1);
    double lo = 9999, hi = -9999;
    EXPECT_EQ(reader->findLetter(QStringLiteral("A"), lo, hi), QStringLiteral("0,0,0,6;"));
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 6.0);
    // A failed load gives -1, and afterwards the reader finds no letter, not even the one from the
    // earlier good load.
    EXPECT_EQ(reader->load(dir.filePath(QStringLiteral("missing.shx"))), -1);
    EXPECT_TRUE(reader->findLetter(QStringLiteral("A"), lo, hi).isEmpty());
}

// The font finds an ".shx" file in its font folders and builds each letter 9 units high,
// arcs included.
TEST(ShxKinds, FontBuildsLettersNineUnitsHigh) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath(QStringLiteral("TinyShapes.shx")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // "A": a vertical stroke 0..6; "O": a full circle only.
    f.write(shapeFont({{'A', def("A", {1, 0x34, 0})}, {'O', def("O", {10, 1, 0x00, 0})}}));
    f.close();
    // The font folder setting points at the temporary folder and the system font folders are
    // emptied, so the font search sees only this file; both are put back at the end.
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(QStringLiteral("/Paths"));
    s->setCache(QStringLiteral("/Fonts"), dir.path());
    s->endGroup();
    DV_FontList::setSystemFontFolders(QStringList());
    {
        // The test expects the lower-case name to find TinyShapes.shx.
        DV_Font font(QStringLiteral("tinyshapes"), true);
        ASSERT_TRUE(font.loadFont());
        ASSERT_TRUE(font.isShx());
        EXPECT_EQ(font.getShxLoadResult(), 1);
        const DV_Block* a = font.findLetter(QStringLiteral("A"));
        ASSERT_NE(a, nullptr);
        // The stroke is 6 units long and the scale 1.5, so the built line is 6·1.5 = 9 high.
        EXPECT_DOUBLE_EQ(font.getShxScale(), 1.5);
        ASSERT_EQ(a->count(), 1u);
        const auto* line = static_cast<const DV_Line*>(a->entityAt(0));
        EXPECT_NEAR(line->endPoint().y - line->startPoint().y, 9.0, 1e-9);

        const DV_Block* o = font.findLetter(QStringLiteral("O"));
        ASSERT_NE(o, nullptr); // drawn with arcs only, still a letter
        // The full circle arrives as arcSegmentsPerTurn straight lines.
        EXPECT_EQ(int(o->count()), Shxparse::arcSegmentsPerTurn);
        EXPECT_EQ(font.findLetter(QStringLiteral("Q")), nullptr);
    }
    s->beginGroup(QStringLiteral("/Paths"));
    s->setCache(QStringLiteral("/Fonts"), QString());
    s->endGroup();
    DV_FontList::resetSystemFontFolders();
}

// ---- corrupt files: refused at load ----

struct CorruptCase {
    const char* name;
    QByteArray data;
};

// Keeps the first keep bytes, cutting the file at that point.
QByteArray truncated(const QByteArray& b, int keep) {
    return b.left(keep);
}

// Rewrites the 32-bit offset of the only big font entry: the index starts 11 bytes past the header
// end byte, and the offset sits 4 bytes into the entry, after code and size.
QByteArray bigFontWithOffset(qint64 offset) {
    QByteArray b = bigFont({{'A', def("A", {0x10, 0})}});
    const int entry = b.indexOf("\x1a") + 11;
    b.replace(entry + 4, 4, QByteArray(4, '\0'));
    QByteArray o;
    put32(o, offset);
    b.replace(entry + 4, 4, o);
    return b;
}

// Overwrites the 32-bit entry count that directly follows the header end byte.
QByteArray unicodeWithCount(qint64 count) {
    QByteArray b = unicodeFont({{'A', def("A", {0x10, 0})}});
    const int p = b.indexOf("\x1a");
    QByteArray c;
    put32(c, count);
    b.replace(p + 1, 4, c);
    return b;
}

// kGoodShape has a 24-byte header, three 16-bit values up to byte 30, two 4-byte index entries up
// to byte 38, then the definitions.
const QByteArray kGoodShape = shapeFont({{'A', def("A", {0x10, 0})}, {'B', def("B", {0x14, 0})}});
const QByteArray kGoodUnicode = unicodeFont({{'A', def("A", {0x10, 0x14, 0x20, 0})}});

// Cutting kGoodShape to 26 bytes stops inside the three header values and to 32 inside the index;
// kGoodUnicode is 52 bytes (header 25, count 4, information block 13, one entry 10), so size-8
// leaves only the entry's code and size-1 drops the last definition byte.
const CorruptCase kCorrupt[] = {
    {"empty file", QByteArray()},
    {"no header end", QByteArray("AutoCAD-86 shapes 1.0 without the end")},
    {"unknown kind", QByteArray("AutoCAD-86 fonts 1.0\r\n\x1a\x01\x00\x01\x00\x00\x00")},
    {"shape header cut", truncated(kGoodShape, 26)},
    {"shape index cut", truncated(kGoodShape, 32)},
    {"shape definition cut", truncated(kGoodShape, kGoodShape.size() - 2)},
    {"big font header cut", truncated(bigFont({{'A', def("A", {0x10, 0})}}), 30)},
    {"big font offset beyond file", bigFontWithOffset(100000)},
    {"big font offset wraps", bigFontWithOffset(0xFFFFFFF0LL)},
    {"unicode count larger than file", unicodeWithCount(0x7FFFFFFF)},
    {"unicode definition cut", truncated(kGoodUnicode, kGoodUnicode.size() - 1)},
    {"unicode entry header cut", truncated(kGoodUnicode, kGoodUnicode.size() - 8)},
};

class ShxCorrupt : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(ShxCorrupt, RefusedCleanly) {
    Shxparse p;
    // A good font first: a refused file must not leave half of anything behind.
    ASSERT_EQ(p.loadData(kGoodShape), 1);
    // After a refused load the parser reports nothing loaded, no entries and no letters, so the
    // earlier good font is dropped as well.
    EXPECT_EQ(p.loadData(GetParam().data), -1);
    EXPECT_FALSE(p.isLoaded());
    EXPECT_EQ(p.entryCount(), 0);
    EXPECT_TRUE(draw(p, QStringLiteral("A")).text.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ShxCorrupt, ::testing::ValuesIn(kCorrupt),
                         [](const ::testing::TestParamInfo<CorruptCase>& i) {
                             std::string n = i.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// ---- hostile definitions: loaded, drawn within bounds ----

TEST(ShxHostile, SelfReferenceStopsAtTheDepthCap) {
    Shxparse p;
    // 'A' draws one piece and then calls itself, so only the depth cap ends the drawing.
    const int kind = p.loadData(shapeFont({{'A', def("A", {0x10, 7, 'A', 0})}}));
    ASSERT_EQ(kind, 1);
    const Letter l = draw(p, QStringLiteral("A"));
    // Each nesting level draws one piece: the top level and maxSubshapeDepth levels below.
    EXPECT_EQ(int(segments(l.text).size()), Shxparse::maxSubshapeDepth + 1);
}

TEST(ShxHostile, BranchingReferencesStopAtTheWorkBudget) {
    // A calls B eight times, B calls A eight times: 8^16 pieces without a budget.
    QByteArray a("A");
    a.append('\0');
    QByteArray b("B");
    b.append('\0');
    for (int i = 0; i < 8; ++i) {
        // Each call draws a piece and then calls the other letter, so the work grows eightfold per
        // level.
        a.append(char(0x10)).append(char(7)).append('B');
        b.append(char(0x14)).append(char(7)).append('A');
    }
    a.append('\0');
    b.append('\0');
    Shxparse p;
    const int kind = p.loadData(shapeFont({{'A', a}, {'B', b}}));
    ASSERT_EQ(kind, 1);
    Shxparse::ObjectList objects;
    // The budget ends the drawing as a success, not an error, after more than 1000 objects but no
    // more than maxObjectsPerLetter.
    EXPECT_EQ(p.drawLetter(objects, 'A'), 0);
    EXPECT_GT(objects.size(), 1000u);
    EXPECT_LE(int(objects.size()), Shxparse::maxObjectsPerLetter);
}

TEST(ShxHostile, NameWithoutTerminatorDrawsNothing) {
    QByteArray nameOnly("AAAAAAAA"); // no zero: no shape bytes
    Shxparse p;
    // 'B' has an empty definition, not even a name.
    const int kind = p.loadData(shapeFont({{'A', nameOnly}, {'B', QByteArray()}}));
    ASSERT_EQ(kind, 1);
    EXPECT_TRUE(draw(p, QStringLiteral("A")).text.isEmpty());
    EXPECT_TRUE(draw(p, QStringLiteral("B")).text.isEmpty());
}

TEST(ShxHostile, HugeScaleGivesNoNonFiniteNumbers) {
    // Scale multiplied by 255 forty times overflows to infinity.
    std::initializer_list<int> grow = {4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255,
                                       4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255,
                                       4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255,
                                       4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255,
                                       4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255,
                                       4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255,
                                       4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 4, 255,
                                       4, 255, 0x10, 10, 1, 0x12, 0};
    Shxparse p;
    // The growth is followed by a straight piece and an arc, so an overflowing scale would show in
    // their coordinates.
    const int kind = p.loadData(shapeFont({{'A', def("A", grow)}}));
    ASSERT_EQ(kind, 1);
    const Letter l = draw(p, QStringLiteral("A"));
    EXPECT_FALSE(l.text.contains(QLatin1String("inf"))) << l.text.toStdString();
    EXPECT_FALSE(l.text.contains(QLatin1String("nan"))) << l.text.toStdString();
}

} // namespace
