// Fonts: loading, the CXF and nqf readers, letter generation for every kind of letter text,
// the replacement letter and the lifetime of letter blocks.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_point.h"
#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_font.h"
#include "engine/text/dv_fontlist.h"

namespace {

// The Unicode replacement character, under which a loaded font keeps its replacement letter.
const QString kFffd(QChar(0xFFFD));

// Creates any missing parent folders and truncates an existing file. Returns true only when every
// byte was written.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

// Lists a letter block's entity types in iteration order, for comparing against a table.
std::vector<DV2::EntityType> typesOf(const DV_Block* b) {
    std::vector<DV2::EntityType> t;
    for (const DV_Entity* e : *b)
        t.push_back(e->entityType());
    return t;
}

// A small CXF font: straight letters, arcs both ways, a duplicate glyph, letters named by
// code, by character and by UTF-8 bytes read as Latin-1, and a malformed line.
const char kCxf[] = "# Format:            QCad 2 Font\n"
                    "# Name:              Tiny\n"
                    "# Encoding:          ISO-8859-1\n"
                    "# LetterSpacing:     2.5\n"
                    "# WordSpacing:       5\n"
                    "# LineSpacingFactor: 1.25\n"
                    "# Author:            First Author\n"
                    "# Author:            Jane Doe: Typesetter\n"
                    "\n"
                    "[0041] A\n"
                    "L 0,0,3,9\n"
                    "L 3,9,6,0\n"
                    "L 1.5,4.5,4.5,4.5\n"
                    "\n"
                    "[a]\n"
                    "A 0,0,1,0,90\n"
                    "\n"
                    "[b]\n"
                    "AR 0,0,1,0,90\n"
                    "\n"
                    "[A]\n"
                    "L 0,0,1,1\n"
                    "\n"
                    "[\xE4\xB8\xAD]\n"
                    "L 0,0,9,9\n"
                    "\n"
                    "[c]\n"
                    "L 0,0,abc,1\n"
                    "L 0,0\n"
                    "A 0,0,0,0,90\n"
                    "L 0,0,2,0\n"
                    "\n"
                    "[e]\n"
                    "X 1,2,3,4\n"
                    "\r\n"
                    "[0049] I\r\n"
                    "L 0,0,0,9\r\n";

// Each test gets a fresh temporary folder that font lookups are pointed at.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Warnings stay on at this level, since several tests capture stderr and look for them.
        DV_DEBUG::instance()->setLevel(DV_DEBUG::D_WARNING);
        // Font searches see only this test's folders.
        DV_System* sys = DV_System::instance();
        sys->appDirName = QStringLiteral("vxcad-font-test-none");
        sys->appDir = dir.path();
        // appDir becomes the temporary folder and the system font folders are emptied.
        DV_FontList::setSystemFontFolders(QStringList());
    }
    void TearDown() override {
        // Restores the system folders and resets sources() to a default DV_FontSources, so hooks
        // set in one test never reach the next.
        DV_FontList::resetSystemFontFolders();
        DV_Font::sources() = DV_FontSources();
    }
    // Joins a name to the temporary folder.
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QString writeCxf(const QString& name = QStringLiteral("tiny.cxf")) {
        const QString p = path(name);
        EXPECT_TRUE(writeFile(p, QByteArray(kCxf)));
        return p;
    }

    QTemporaryDir dir;
};

// ---- CXF ----

TEST_F(FontTest, CxfHeaderValues) {
    // writeCxf writes kCxf to tiny.cxf in the folder and returns its path.
    DV_Font font(writeCxf(), true);
    ASSERT_TRUE(font.loadFont());
    EXPECT_DOUBLE_EQ(font.getLetterSpacing(), 2.5);
    EXPECT_DOUBLE_EQ(font.getWordSpacing(), 5.0);
    EXPECT_DOUBLE_EQ(font.getLineSpacingFactor(), 1.25);
    EXPECT_EQ(font.getNames(), QStringList{"Tiny"});
    // The colon rule keeps only the part of a value before a colon.
    EXPECT_EQ(font.getAuthors(), (QStringList{"First Author", "Jane Doe"}));
    EXPECT_EQ(font.getEncoding(), "ISO-8859-1");
    // kCxf has no License line, so the default unknown stays.
    EXPECT_EQ(font.getLicense(), "unknown");
    EXPECT_FALSE(font.isNqf() || font.isTrueType() || font.isShx() || font.isDotMatrix() ||
                 font.isBarcodeFont());
}

// letter is both the lookup key and the block name, types lists the entity types in order, and min
// and max give the block's box.
struct CxfLetterCase {
    const char* label;
    QString letter;
    std::vector<DV2::EntityType> types;
    DV_Vector min, max;
};

class CxfLetters : public FontTest, public ::testing::WithParamInterface<CxfLetterCase> {};

TEST_P(CxfLetters, LetterBlockHoldsTheGlyph) {
    const CxfLetterCase& c = GetParam();
    DV_Font font(writeCxf(), true);
    ASSERT_TRUE(font.loadFont());
    // Letters are looked up by the text of the character.
    DV_Block* b = font.findLetter(c.letter);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->entityType(), DV2::EntityFontChar);
    EXPECT_EQ(b->getName(), c.letter);
    EXPECT_EQ(typesOf(b), c.types);
    EXPECT_NEAR(b->getMin().x, c.min.x, 1e-9);
    EXPECT_NEAR(b->getMin().y, c.min.y, 1e-9);
    EXPECT_NEAR(b->getMax().x, c.max.x, 1e-9);
    EXPECT_NEAR(b->getMax().y, c.max.y, 1e-9);
    for (const DV_Entity* e : *b) {
        EXPECT_FALSE(e->getPen().isValid()) << "letter entities take the reference's pen";
        EXPECT_EQ(e->getLayer(), nullptr);
    }
}

// L and A shorten the entity types used in the tables below.
const auto L = DV2::EntityLine;
const auto A = DV2::EntityArc;
// AR draws the same 0 to 90 degree arc the other way round, covering three quarters of the unit
// circle, so b spans -1..1 on both axes. The counter-clockwise a spans only (0,0)-(1,1).
INSTANTIATE_TEST_SUITE_P(
    Cxf, CxfLetters,
    ::testing::Values(
        // The later [A] glyph is refused: the first glyph of a character wins.
        CxfLetterCase{"ByHexCode", "A", {L, L, L}, {0, 0}, {6, 9}},
        CxfLetterCase{"CrLfLines", "I", {L}, {0, 0}, {0, 9}},
        CxfLetterCase{"ArcCounterClockwise", "a", {A}, {0, 0}, {1, 1}},
        CxfLetterCase{"ArcClockwise", "b", {A}, {-1, -1}, {1, 1}},
        CxfLetterCase{"Utf8BytesBetweenBrackets", QString::fromUtf8("\xE4\xB8\xAD"), {L}, {0, 0}, {9, 9}},
        // Short, non-numeric and zero-radius lines are skipped, the sound one stays.
        CxfLetterCase{"MalformedLinesSkipped", "c", {L}, {0, 0}, {2, 0}},
        CxfLetterCase{"Replacement", kFffd, {DV2::EntityPolyline}, {0, 0}, {2, 4}}),
    [](const ::testing::TestParamInfo<CxfLetterCase>& i) { return std::string(i.param.label); });

// Both arcs share a start angle, and the reversed one covers the rest of the circle: 2π - π/2 =
// 3π/2.
TEST_F(FontTest, ReversedArcIsTheSameArcTheOtherWay) {
    DV_Font font(writeCxf(), true);
    ASSERT_TRUE(font.loadFont());
    auto* ccw = dynamic_cast<DV_Arc*>(font.findLetter("a")->entityAt(0));
    auto* cw = dynamic_cast<DV_Arc*>(font.findLetter("b")->entityAt(0));
    ASSERT_TRUE(ccw && cw);
    EXPECT_FALSE(ccw->isReversed());
    EXPECT_TRUE(cw->isReversed());
    EXPECT_NEAR(ccw->getStartAngle(), cw->getStartAngle(), 1e-12);
    EXPECT_NEAR(ccw->getEndAngle(), M_PI / 2, 1e-12);
    EXPECT_NEAR(ccw->length(), M_PI / 2, 1e-9);
    EXPECT_NEAR(cw->length(), 3 * M_PI / 2, 1e-9);
}

TEST_F(FontTest, MissingLetterAndEmptyGlyph) {
    DV_Font font(writeCxf(), true);
    ASSERT_TRUE(font.loadFont());
    // Z has no glyph at all, and e's only line starts with X, which yields no entity.
    EXPECT_EQ(font.findLetter("Z"), nullptr);
    EXPECT_EQ(font.findLetter("e"), nullptr) << "a glyph without entities makes no letter";
    EXPECT_EQ(font.findLetter(QString()), nullptr);
    // A, I, a, b, c, the CJK letter and the replacement letter.
    EXPECT_EQ(font.countLetters(), 7);
    // letterAt accepts 0 to countLetters()-1, so 7 and -1 both give null.
    EXPECT_EQ(font.letterAt(7), nullptr);
    EXPECT_EQ(font.letterAt(-1), nullptr);
}

// Without header lines the defaults apply: letter spacing 3, word spacing 6.75 and line spacing
// factor 1.
TEST_F(FontTest, FileWithoutSpacingKeysKeepsDefaults) {
    const QString p = path("bare.cxf");
    ASSERT_TRUE(writeFile(p, "[0041]\nL 0,0,1,1\n"));
    DV_Font font(p, true);
    ASSERT_TRUE(font.loadFont());
    EXPECT_DOUBLE_EQ(font.getLetterSpacing(), 3.0);
    EXPECT_DOUBLE_EQ(font.getWordSpacing(), 6.75);
    EXPECT_DOUBLE_EQ(font.getLineSpacingFactor(), 1.0);
    EXPECT_EQ(font.getLicense(), "unknown");
    EXPECT_NE(font.findLetter("A"), nullptr);
}

// The unknown codec is named in a warning on stderr and kept as the encoding, and the letters are
// still read.
TEST_F(FontTest, UnknownEncodingDoesNotStopTheReader) {
    const QString p = path("enc.cxf");
    ASSERT_TRUE(writeFile(p, "# Encoding: no-such-codec\n[0041]\nL 0,0,1,1\n"));
    DV_Font font(p, true);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(font.loadFont());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("no-such-codec"), std::string::npos);
    EXPECT_EQ(font.getEncoding(), "no-such-codec");
    EXPECT_NE(font.findLetter("A"), nullptr);
}

// ---- loading ----

struct LoadFailureCase {
    // One failing load: file, when set, is written with content before loading, and warning must
    // appear in the captured stderr.
    const char* label;
    const char* file; // created under the test folder; null: not created
    QByteArray content;
    const char* name; // font name, relative to the folder when it holds a path
    const char* warning;
};

class LoadFailures : public FontTest, public ::testing::WithParamInterface<LoadFailureCase> {};

TEST_P(LoadFailures, FailCleanlyAndStayUnloaded) {
    const LoadFailureCase& c = GetParam();
    // Rows without a file rely on the file being absent.
    if (c.file) {
        ASSERT_TRUE(writeFile(path(c.file), c.content));
    }
    QString name = QString::fromUtf8(c.name);
    // A name holding a dot is a file name and becomes a path under the folder; a name without one
    // is looked up as a font name.
    if (name.contains(QLatin1Char('.')))
        name = path(name);
    DV_Font font(name, true);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(font.loadFont());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(c.warning), std::string::npos) << log;
    EXPECT_FALSE(font.isLoaded());
    EXPECT_EQ(font.countLetters(), 0);
    EXPECT_FALSE(font.loadFont()) << "every later load fails the same way";
}

// In BinaryCxf the explicit length 20 keeps the leading NUL byte, which a plain C string would
// stop at: 3 bytes, [0041], a newline, L 0,0,1,1 and a newline make 20.
INSTANTIATE_TEST_SUITE_P(
    Load, LoadFailures,
    ::testing::Values(
        LoadFailureCase{"UnknownName", nullptr, {}, "No Such Face", "DV_Font::loadFont: No fonts available."},
        LoadFailureCase{
            "MissingCxf", nullptr, {}, "missing.cxf", "DV_Font::loadFont: Cannot open font file:"},
        LoadFailureCase{
            "MissingNqf", nullptr, {}, "missing.nqf", "DV_Font::loadFont: Cannot open font file:"},
        LoadFailureCase{"BinaryCxf", "bin.cxf", QByteArray("\x00\x01\x02[0041]\nL 0,0,1,1\n", 20), "bin.cxf",
                        "not a stroke-font text file"},
        LoadFailureCase{"TextWithoutFont", "junk.cxf", "hello\nworld\n", "junk.cxf",
                        "no header and no letter"},
        LoadFailureCase{"EmptyNqf", "empty.nqf", "", "empty.nqf", "no header and no letter"}),
    [](const ::testing::TestParamInfo<LoadFailureCase>& i) { return std::string(i.param.label); });

// The failed first load does not stick: once the file exists, the next loadFont reads it.
TEST_F(FontTest, FileAppearingLaterIsLoadedOnTheNextTry) {
    const QString p = path("late.cxf");
    DV_Font font(p, true);
    EXPECT_FALSE(font.loadFont());
    ASSERT_TRUE(writeFile(p, kCxf));
    EXPECT_TRUE(font.loadFont());
    EXPECT_TRUE(font.isLoaded());
    EXPECT_NE(font.findLetter("A"), nullptr);
}

// After a good load, loadFont returns true without rereading the file. The rewritten spacing 9 and
// letter B never arrive, and A stays the same block.
TEST_F(FontTest, SecondLoadChangesNothing) {
    const QString p = writeCxf();
    DV_Font font(p, true);
    ASSERT_TRUE(font.loadFont());
    DV_Block* a = font.findLetter("A");
    const int n = font.countLetters();
    ASSERT_TRUE(writeFile(p, "# LetterSpacing: 9\n[0042]\nL 0,0,1,1\n"));
    EXPECT_TRUE(font.loadFont());
    EXPECT_EQ(font.countLetters(), n);
    EXPECT_EQ(font.findLetter("A"), a);
    EXPECT_EQ(font.findLetter("B"), nullptr);
    EXPECT_DOUBLE_EQ(font.getLetterSpacing(), 2.5);
}

// The file name mixes characters from several scripts, and its folder is created by writeFile.
TEST_F(FontTest, PathWithCharactersOutsideAnyEightBitEncoding) {
    const QString p = path(QString::fromUtf8("字体 ü/шрифт.cxf"));
    ASSERT_TRUE(writeFile(p, kCxf));
    DV_Font font(p, true);
    EXPECT_TRUE(font.loadFont());
    EXPECT_NE(font.findLetter("A"), nullptr);
}

// The extension is matched regardless of letter case.
TEST_F(FontTest, UpperCaseExtensionIsStillAStrokeFont) {
    const QString p = path("UPPER.CXF");
    ASSERT_TRUE(writeFile(p, kCxf));
    DV_Font font(p, true);
    ASSERT_TRUE(font.loadFont());
    EXPECT_NE(font.findLetter("A"), nullptr);
}

struct BarcodeNameCase {
    const char* label;
    const char* name;
    int symbology;
};

class BarcodeNames : public FontTest, public ::testing::WithParamInterface<BarcodeNameCase> {};

// The kind of font is decided in loadFont, not in the constructor. Barcode names load with no file
// and still get the replacement letter.
TEST_P(BarcodeNames, LoadWithoutAnyFile) {
    DV_Font font(QString::fromUtf8(GetParam().name), true);
    EXPECT_FALSE(font.isBarcodeFont()) << "nothing is decided before the first load";
    ASSERT_TRUE(font.loadFont());
    EXPECT_TRUE(font.isBarcodeFont());
    EXPECT_EQ(font.getSymbology(), GetParam().symbology);
    EXPECT_TRUE(font.getFilePath().isEmpty());
    EXPECT_NE(font.getLetterList()->find(kFffd), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Load, BarcodeNames,
                         ::testing::Values(BarcodeNameCase{"Codabar", "Codabar", 18},
                                           BarcodeNameCase{"Code128B", "Code 128B", 20},
                                           BarcodeNameCase{"QrCode", "QR Code", 58}),
                         [](const ::testing::TestParamInfo<BarcodeNameCase>& i) {
                             return std::string(i.param.label);
                         });

// ---- nqf ----

const char kNqf[] = "# Name: Tiny nqf\n"
                    "# License: GPL\n"
                    "# Created: 2001-01-01 12:00\n"
                    "# Encoding: UTF-8\n"
                    "# LetterSpacing: 1\n"
                    "\n"
                    "[0041] A\n"
                    "0,0;4.5,9;9,0\n"
                    "1.5,3;7.5,3\n"
                    "\n"
                    "[#1F600]\n"
                    "0,0;1,1\n"
                    "\n"
                    "[0042]\n"
                    "C0041\n"
                    "\n"
                    "[0043]\n"
                    "0,0;9,0,A1\n"
                    "\n"
                    "[0044]\n"
                    "5,5\n"
                    "\n"
                    "[zz]\n"
                    "0,0;1,1\n"
                    "\n"
                    "[0058]\n"
                    "C0059\n"
                    "0,0;1,0\n"
                    "\n"
                    "[0059]\n"
                    "C0058\n"
                    "0,0;0,1\n"
                    "\n"
                    "[005A]\n"
                    "C005A\n"
                    "\n"
                    "[0045]\n"
                    "0,0;x,1;2,2\n";

// In kNqf each letter line lists vertices separated by semicolons, and C followed by a code refers
// to another letter. [zz] is not a hex code, so it is refused with a warning.
TEST_F(FontTest, NqfHeaderAndLetterTexts) {
    const QString p = path("tiny.nqf");
    ASSERT_TRUE(writeFile(p, kNqf));
    DV_Font font(p, true);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(font.loadFont());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Ignoring code from NQF font file: [zz]"), std::string::npos) << log;
    EXPECT_TRUE(font.isNqf());
    EXPECT_EQ(font.getLicense(), "GPL");
    // The Created value is cut at its first colon, like other header values.
    EXPECT_EQ(font.getCreated(), "2001-01-01 12");
    EXPECT_EQ(font.getEncoding(), "UTF-8");
    EXPECT_DOUBLE_EQ(font.getLetterSpacing(), 1.0);
    const auto& texts = font.getLetterTexts();
    // Each line of a glyph is kept as text, in file order.
    EXPECT_EQ(texts.value("A"), (QStringList{"0,0;4.5,9;9,0", "1.5,3;7.5,3"}));
    EXPECT_TRUE(texts.contains(QString(QChar(0xF600)))) << "codes keep their low 16 bits";
    // Only the replacement letter is a block after loading; the rest is made on demand.
    EXPECT_EQ(font.countLetters(), 1);
}

struct NqfLetterCase {
    const char* label;
    QString letter;
    std::vector<DV2::EntityType> types; // empty: no letter
};

class NqfLetters : public FontTest, public ::testing::WithParamInterface<NqfLetterCase> {};

TEST_P(NqfLetters, LetterTextToBlock) {
    const NqfLetterCase& c = GetParam();
    const QString p = path("tiny.nqf");
    ASSERT_TRUE(writeFile(p, kNqf));
    DV_Font font(p, true);
    ASSERT_TRUE(font.loadFont());
    DV_Block* b = font.findLetter(c.letter);
    if (c.types.empty()) {
        EXPECT_EQ(b, nullptr);
        return;
    }
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(typesOf(b), c.types);
}

const auto P = DV2::EntityPolyline;
const auto FC = DV2::EntityFontChar;
// B and X refer to other letters, which gives a font-character block per reference. X and Y refer
// to each other and Z only to itself, so the reader must end those chains. E drops the bad vertex
// x,1, D has a single vertex and Q has no text.
INSTANTIATE_TEST_SUITE_P(Nqf, NqfLetters,
                         ::testing::Values(NqfLetterCase{"Polylines", "A", {P, P}},
                                           NqfLetterCase{"ReferenceGeneratedOnTheWay", "B", {FC}},
                                           NqfLetterCase{"BulgeVertex", "C", {P}},
                                           NqfLetterCase{"SingleVertexGivesNothing", "D", {}},
                                           NqfLetterCase{"ReferenceCycle", "X", {FC, P}},
                                           NqfLetterCase{"SelfReferenceOnly", "Z", {}},
                                           NqfLetterCase{"BadVertexSkipped", "E", {P}},
                                           NqfLetterCase{"NoText", "Q", {}}),
                         [](const ::testing::TestParamInfo<NqfLetterCase>& i) {
                             return std::string(i.param.label);
                         });

// B's only line is C0041, so findLetter builds A first and puts a copy of A's block into B. B's
// box therefore reaches A's x of 9.
TEST_F(FontTest, NqfReferenceCopiesTheWholeLetter) {
    const QString p = path("tiny.nqf");
    ASSERT_TRUE(writeFile(p, kNqf));
    DV_Font font(p, true);
    ASSERT_TRUE(font.loadFont());
    DV_Block* b = font.findLetter("B");
    ASSERT_NE(b, nullptr);
    DV_Block* a = font.getLetterList()->find("A");
    ASSERT_NE(a, nullptr) << "the referenced letter was generated on the way";
    auto* copy = dynamic_cast<DV_Block*>(b->entityAt(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, a) << "a copy, not the letter itself";
    EXPECT_EQ(copy->count(), a->count());
    EXPECT_FALSE(copy->getPen().isValid());
    EXPECT_NEAR(b->getMax().x, 9.0, 1e-9);
}

TEST_F(FontTest, GenerateAllLettersKeepsHandedOutBlocks) {
    const QString p = path("tiny.nqf");
    ASSERT_TRUE(writeFile(p, kNqf));
    // The loop runs once with a letter list that owns its blocks and once with one that does not.
    for (bool owner : {true, false}) {
        DV_Font font(p, owner);
        ASSERT_TRUE(font.loadFont());
        DV_Block* a = font.findLetter("A");
        ASSERT_NE(a, nullptr);
        // A second generateAllLetters adds nothing and keeps earlier blocks in place, so pointers
        // already handed out stay valid.
        font.generateAllLetters();
        const int n = font.countLetters();
        font.generateAllLetters();
        EXPECT_EQ(font.countLetters(), n);
        EXPECT_EQ(font.getLetterList()->find("A"), a);
        EXPECT_EQ(font.generateFont("A"), a) << "never a block the list refused and freed";
        EXPECT_EQ(a->count(), 2u);
        if (!owner) {
            // An import filter takes the letters over.
            std::vector<DV_Block*> taken(font.getLetterList()->begin(), font.getLetterList()->end());
            // A list that does not own its blocks leaves deleting them to whoever took them over;
            // the list is emptied first.
            font.getLetterList()->clear();
            for (DV_Block* b : taken)
                delete b;
        }
    }
}

// ---- letter sources behind hooks ----

TEST_F(FontTest, TrueTypeLettersAreRegeneratedInPlace) {
    // The face file only needs to exist under resources/fonts/ttf in the application folder. The
    // hook receives its path and never reads the bytes.
    ASSERT_TRUE(writeFile(path("resources/fonts/ttf/demo.ttf"), "not really a face"));
    int calls = 0;
    // The hook returns letter text in the nqf form, or an empty string for a letter it cannot
    // make. calls counts how often it runs.
    DV_Font::sources().trueTypeStrokes = [&](const QString& file, const QString& letter, bool bold, bool) {
        ++calls;
        EXPECT_TRUE(file.endsWith("demo.ttf"));
        if (letter != "A")
            return QString();
        // Repeated points are dropped; bold widens the letter.
        return QStringLiteral("[#41]\n0,0;0,0;1,0;1,1\n") + (bold ? "0,0;5,0;5,5" : "");
    };
    // The name Demo finds the file demo.ttf.
    DV_Font font("Demo", true);
    ASSERT_TRUE(font.loadFont());
    EXPECT_TRUE(font.isTrueType());
    EXPECT_TRUE(font.getFilePath().endsWith("resources/fonts/ttf/demo.ttf"));

    DV_Block* a = font.findLetter("A");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->count(), 1u);
    auto* pl = dynamic_cast<DV_Polyline*>(a->entityAt(0));
    ASSERT_NE(pl, nullptr);
    EXPECT_TRUE(pl->isClosed());
    EXPECT_EQ(pl->count(), 3u) << "three distinct vertices, closed";
    EXPECT_EQ(font.findLetter("A"), a);
    EXPECT_EQ(calls, 1) << "same style: the cached letter";

    // After setBold, findLetter notices the style change and refills the same block with the bold
    // text: two polylines reaching x 5.
    font.setBold(true);
    EXPECT_EQ(font.findLetter("A"), a) << "same block object, rebuilt";
    EXPECT_TRUE(a->isBold());
    EXPECT_EQ(a->count(), 2u);
    EXPECT_NEAR(a->getMax().x, 5.0, 1e-9);
    EXPECT_EQ(font.findLetter("W"), nullptr);
}

// No trueTypeStrokes hook is set, so only the replacement letter exists.
TEST_F(FontTest, TrueTypeWithoutConverterHasNoLetters) {
    ASSERT_TRUE(writeFile(path("resources/fonts/ttf/demo.ttf"), "x"));
    DV_Font font("demo", true);
    ASSERT_TRUE(font.loadFont());
    EXPECT_EQ(font.findLetter("A"), nullptr);
    EXPECT_NE(font.findLetter(kFffd), nullptr);
}

// Records the path it is loaded from, and answers two letters with stroke text plus the letter's
// lowest and highest y.
class FakeShx : public DV_ShxReader {
public:
    explicit FakeShx(QString* loadedPath) : loadedPath(loadedPath) {}
    int load(const QString& p) override {
        *loadedPath = p;
        return 2;
    }
    QString findLetter(const QString& letter, double& lowest, double& highest) override {
        if (letter == "F") {
            lowest = 0;
            highest = 6;
            // Four numbers make one line segment; the last segment has only two numbers.
            return "0,0,0,6;0,6,4,6;0,3,2,3;1,1";
        }
        if (letter == "-") {
            lowest = highest = 3;
            // The letter is flat, with lowest equal to highest, and the trailing semicolon leaves
            // an empty segment.
            return "0,3,4,3;";
        }
        return QString();
    }
    QString* loadedPath;
};

TEST_F(FontTest, ShxLettersScaledToTheCell) {
    const QString file = path(QString::fromUtf8("resources/fonts/形.shx"));
    ASSERT_TRUE(writeFile(file, "AutoCAD-86 bigfont 1.0\r\n\x1a"));
    QString loadedPath;
    // makeShxReader supplies the reader, and loadFont hands it the file path.
    DV_Font::sources().makeShxReader = [&]() { return std::make_unique<FakeShx>(&loadedPath); };
    DV_Font font(QString::fromUtf8("形"), true);
    ASSERT_TRUE(font.loadFont());
    EXPECT_TRUE(font.isShx());
    EXPECT_EQ(font.getShxLoadResult(), 2);
    EXPECT_EQ(loadedPath, file) << "the reader gets the path as text";

    DV_Block* f = font.findLetter("F");
    ASSERT_NE(f, nullptr);
    // F is 6 high and ends up 9 high, so the scale is 9 / 6 = 1.5, and x reaches 4 × 1.5 = 6.
    EXPECT_DOUBLE_EQ(font.getShxScale(), 1.5);
    EXPECT_EQ(f->count(), 3u) << "a segment of fewer than four numbers is skipped";
    EXPECT_NEAR(f->getMax().y, 9.0, 1e-9);
    EXPECT_NEAR(f->getMax().x, 6.0, 1e-9);

    DV_Block* dash = font.findLetter("-");
    ASSERT_NE(dash, nullptr);
    EXPECT_DOUBLE_EQ(font.getShxScale(), 1.0) << "a flat letter keeps a finite scale";
    EXPECT_EQ(font.findLetter("?"), nullptr);
}

TEST_F(FontTest, DotMatrixRowsBecomePoints) {
    ASSERT_TRUE(writeFile(path("resources/fonts/dotmatrixfonts/dots.ttf"), "x"));
    // The dot-matrix hook returns rows of three numbers separated by semicolons, and only o gets
    // any.
    DV_Font::sources().dotMatrixLetter = [](const QString&, const QString& letter) {
        return letter == "o" ? QStringLiteral("0,0,0;0,1,0;1,0,1") : QString();
    };
    DV_Font font("dots", true);
    ASSERT_TRUE(font.loadFont());
    EXPECT_TRUE(font.isDotMatrix());
    // The file sits under dotmatrixfonts, so its .ttf extension does not make it a TrueType font.
    EXPECT_FALSE(font.isTrueType());
    DV_Block* o = font.findLetter("o");
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->count(), 3u);
    auto* first = dynamic_cast<DV_Point*>(o->entityAt(0));
    ASSERT_NE(first, nullptr);
    // The first row, 0,0,0, becomes a point at (1,-1).
    EXPECT_EQ(first->getPos(), DV_Vector(1, -1));
    EXPECT_EQ(font.findLetter("x"), nullptr);
}

// symbology and moduleShape are set on the font before the lookup, and line is the letter text the
// hook stores.
struct BarcodeLineCase {
    const char* label;
    int symbology;
    int moduleShape;
    QString line;
    std::vector<DV2::EntityType> types;
};

class BarcodeLines : public FontTest, public ::testing::WithParamInterface<BarcodeLineCase> {};

TEST_P(BarcodeLines, LetterTextToEntities) {
    const BarcodeLineCase& c = GetParam();
    const QString line = c.line;
    // The hook copies line into the lambda, sets a barcode scale of 0.33 and stores line as the
    // text for the requested content.
    DV_Font::sources().barcodeLetters = [line](DV_Font& font, const QString& content) {
        font.setBarcodeScale(DV_Vector(0.33, 0.33));
        font.setLetterText(content, QStringList(line));
    };
    DV_Font font("QR Code", true);
    ASSERT_TRUE(font.loadFont());
    font.setSymbology(c.symbology);
    DV_BarcodeStyle style;
    style.moduleShape = c.moduleShape;
    font.setBarcodeOptions(style);
    DV_Block* b = font.findLetter("HELLO");
    if (c.types.empty()) {
        EXPECT_EQ(b, nullptr);
        return;
    }
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(typesOf(b), c.types);
    if (c.types[0] == DV2::EntityCircle) {
        // 0.0825 is 0.33 / 4.
        EXPECT_NEAR(dynamic_cast<DV_Circle*>(b->entityAt(0))->getRadius(), 0.0825, 1e-12);
    }
    EXPECT_EQ(font.findLetter("HELLO"), b) << "rebuilt in the same block";
}

// Under symbology 58, one vertex gives a circle for shape 2, a point for 1 and a square for 3. Two
// vertices give a line under shapes 2 and 0. Under symbology 20 two vertices give a rectangle and
// one gives nothing, and shape 7 gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Barcode, BarcodeLines,
    ::testing::Values(BarcodeLineCase{"QrCircles", 58, 2, "1.5,2.5", {DV2::EntityCircle}},
                      BarcodeLineCase{"QrPoints", 58, 1, "1.5,2.5", {DV2::EntityPoint}},
                      BarcodeLineCase{"QrSquares", 58, 3, "1.5,2.5", {DV2::EntityPolyline}},
                      BarcodeLineCase{"QrTwoPointsLine", 58, 2, "0,0;1,1", {DV2::EntityLine}},
                      BarcodeLineCase{"QrLines", 58, 0, "0,0;1,1", {DV2::EntityLine}},
                      BarcodeLineCase{"BarsRectangle", 20, 0, "0,0;1,-5", {DV2::EntityPolyline}},
                      BarcodeLineCase{"BarsOnePointIsNothing", 20, 0, "0,0", {}},
                      BarcodeLineCase{"UnknownShapeIsNothing", 58, 7, "1,1", {}}),
    [](const ::testing::TestParamInfo<BarcodeLineCase>& i) { return std::string(i.param.label); });

// The replacement letter is one open polyline of four vertices whose first and last are both
// (1,0). The diamond closes through its points, not through the closed flag.
TEST_F(FontTest, ReplacementLetterIsADiamond) {
    DV_Font font("Codabar", true);
    ASSERT_TRUE(font.loadFont());
    DV_Block* r = font.getLetterList()->find(kFffd);
    ASSERT_NE(r, nullptr);
    auto* pl = dynamic_cast<DV_Polyline*>(r->entityAt(0));
    ASSERT_NE(pl, nullptr);
    EXPECT_FALSE(pl->isClosed());
    EXPECT_EQ(pl->count(), 4u);
    EXPECT_EQ(pl->startPoint(), DV_Vector(1, 0));
    EXPECT_EQ(pl->endPoint(), DV_Vector(1, 0));
}

// Start values hold before any load: no letters, no texts, license unknown, SHX scale 1 and
// barcode scale (1,1), with the barcode style defaults listed here.
TEST_F(FontTest, NewFontIsUnloadedWithStartValues) {
    DV_Font font("anything", true);
    EXPECT_FALSE(font.isLoaded());
    EXPECT_EQ(font.countLetters(), 0);
    EXPECT_TRUE(font.getLetterTexts().isEmpty());
    EXPECT_EQ(font.getLicense(), "unknown");
    EXPECT_DOUBLE_EQ(font.getShxScale(), 1.0);
    EXPECT_EQ(font.getBarcodeScale(), DV_Vector(1, 1));
    const DV_BarcodeStyle& s = font.getBarcodeStyle();
    EXPECT_DOUBLE_EQ(s.barHeight, 24.5);
    EXPECT_DOUBLE_EQ(s.moduleSize, 0.33);
    EXPECT_EQ(s.pattern, "1&1&1#2&2&2#3&3&3#4&4&4");
    EXPECT_EQ(s.dotPercent, 50);
    EXPECT_TRUE(font.getLetterList()->isOwner());
    // The second constructor argument decides whether the letter list owns its blocks.
    EXPECT_FALSE(DV_Font("x", false).getLetterList()->isOwner());
}

} // namespace
