/*
 * Tests JWW import with files built in memory by JwwBytes. Each file has a header for a version, a
 * record count, then records that are either introduced by a class name or referenced by a tag,
 * each with a common head followed by its numbers and texts. The bytes are written to x.jww in a
 * fresh temporary directory and imported into a new document, then entities, layers, pens, decoded
 * text and drawing variables are checked. One test parses with JWWDocument directly, and one
 * checks the static conversion tables.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCodec>

#include <cmath>
#include <cstring>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "engine/text/dv_mtext.h"
#include "fileio/filters/dv_filterjww.h"
#include "fileio/jww/jww_document.h"

// JWW drawings: files built byte by byte from the format's rules, read into drawings.

namespace {

// Little-endian bytes of a JWW file.
struct JwwBytes {
    QByteArray b;
    // Each writer builds on u8, which keeps only the low byte. Wider values go low part first, so
    // u16(600) appends 0x58 then 0x02.
    void u8(unsigned v) { b.append(char(v & 0xFF)); }
    void u16(unsigned v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    // memcpy copies the double's bits without aliasing issues, then writes them as two
    // little-endian 32-bit halves.
    void f64(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, 8);
        u32(std::uint32_t(bits));
        u32(std::uint32_t(bits >> 32));
    }
    void text(const QByteArray& t) { // header and record texts below 255 bytes
        // The length is a single byte, so a longer text needs the escape written by hand, as in
        // LongRecordTextsKeepTheirField.
        u8(unsigned(t.size()));
        b.append(t);
    }
    void zeros(int n) { b.append(QByteArray(n, '\0')); }
    // The width field exists only from version 351 on, so the same version must be passed here and
    // to header().
    void head(unsigned version, unsigned style, unsigned color, unsigned width, unsigned layer, unsigned group) {
        u32(0);
        u8(style);
        u16(color);
        if (version >= 351)
            u16(width);
        u16(layer);
        u16(group);
        u16(0);
    }
    void introduce(const char* cls) {
        // Marks a new class, then writes 600, the name's length and the name without a terminator.
        // Later records can refer to this class by tag.
        u16(0xFFFF);
        u16(600);
        u16(unsigned(std::strlen(cls)));
        b.append(cls);
    }
    // The header of a version of 300 or more below 420, every value 0 and every text empty.
    void header(unsigned version) {
        b.append("JwwData.");
        u32(version);
        // Only version 230 or 300 and up carry a body, so header(250) writes just the 8-byte
        // signature and the version.
        if (!(version == 230 || version >= 300))
            return;
        text("");
        zeros(8 + 16 * 148 + 56 + 28 + 24 + 8 + 40);
        for (int i = 0; i < 256 + 16; ++i)
            text("");
        zeros(28 + 16 + 4 + 48 + 224 + 56 + 80 + 8 + 80 + 160 + 128 + 100 + 64 + 64 + 72 + 8 + 280 + 100);
    }
};

class FilterJwwTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings ini(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat);
        ini.setValue("log/console", "0");
        ini.sync();
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        g.newDocument();
    }
    QString write(const QByteArray& bytes) {
        const QString p = dir.path() + "/x.jww";
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return p;
    }
    bool import(const QByteArray& bytes) {
        DV_FilterJWW f;
        return f.fileImport(g, write(bytes), DV2::FormatJWW);
    }
    QList<DV_Entity*> ofType(DV2::EntityType t) {
        QList<DV_Entity*> out;
        for (DV_Entity* e : g)
            if (e->entityType() == t)
                out << e;
        return out;
    }

    QTemporaryDir dir;
    DV_Graphic g;
};

TEST_F(FilterJwwTest, RecordsOfAnOldVersionBecomeEntities) {
    JwwBytes j;
    j.header(250);
    // The count of 5 includes the zero tag along with the four records that follow.
    j.u16(5);
    j.introduce("CDataSen");
    j.head(250, 1, 2, 0, 12, 3);
    for (double v : {0.0, 0.0, 10.0, 0.0})
        j.f64(v);
    j.u16(0x0000); // a zero tag changes nothing
    // This tag reads the next record with the first introduced class, CDataSen, which is why two
    // lines are expected.
    j.u16(0x8001);
    j.head(250, 1, 2, 0, 0, 0);
    for (double v : {0.0, 1.0, 10.0, 1.0})
        j.f64(v);
    j.introduce("CDataEnko");
    j.head(250, 1, 1, 0, 0, 0);
    // Centre (5,5) and radius 2. The two π/2 values come out as a start of π/2 and an end of π,
    // their sum.
    for (double v : {5.0, 5.0, 2.0, 0.0, M_PI / 2, M_PI / 2, 1.0})
        j.f64(v);
    j.u32(0);
    j.introduce("CDataMoji");
    j.head(250, 1, 1, 0, 1, 0);
    for (double v : {1.0, 2.0, 0.0, 0.0})
        j.f64(v);
    j.u32(0);
    // The 3, 4, 0 and 90 produce a height of 4 and a transform angle of π/2, so 90 degrees is read
    // as π/2 radians.
    for (double v : {3.0, 4.0, 0.0, 90.0})
        j.f64(v);
    j.text("MS Gothic");
    // The text is stored as Shift-JIS bytes. Decoding them also sets $DWGCODEPAGE to SJIS.
    j.text(QTextCodec::codecForName("Shift-JIS")->fromUnicode(QString::fromUtf8("テスト")));
    ASSERT_TRUE(import(j.b));

    const QList<DV_Entity*> lines = ofType(DV2::EntityLine);
    ASSERT_EQ(lines.size(), 2);
    ASSERT_NE(lines[0]->getLayer(), nullptr);
    // Layer 12 of group 3 is named 3-C, the group number followed by the layer as a hex digit.
    EXPECT_EQ(lines[0]->getLayer()->getName(), "3-C");
    EXPECT_EQ(lines[0]->getPen().getColor().isByLayer(), true); // pen colour 2: number 256
    const QList<DV_Entity*> arcs = ofType(DV2::EntityArc);
    ASSERT_EQ(arcs.size(), 1);
    EXPECT_NEAR(static_cast<DV_Arc*>(arcs[0])->getData().startAngle, M_PI / 2, 1e-12);
    EXPECT_NEAR(static_cast<DV_Arc*>(arcs[0])->getData().endAngle, M_PI, 1e-12);
    const QList<DV_Entity*> texts = ofType(DV2::EntityMText);
    ASSERT_EQ(texts.size(), 1);
    auto* t = static_cast<DV_MText*>(texts[0]);
    EXPECT_EQ(t->getText(), QString::fromUtf8("テスト")); // Shift-JIS bytes decoded
    EXPECT_DOUBLE_EQ(t->getHeight(), 4.0);
    EXPECT_EQ(t->getVAlign(), 2);
    EXPECT_EQ(t->getStyle(), "japanese");
    EXPECT_NEAR(t->getTransformAngle(), M_PI / 2, 1e-12);
    EXPECT_EQ(g.getVariableString("$DWGCODEPAGE", ""), "SJIS");
    EXPECT_EQ(g.getVariableString("$DIMSTYLE", ""), "Standard");
}

TEST_F(FilterJwwTest, HeaderOfVersion351AndPensOutsideTheTables) {
    JwwBytes j;
    j.header(351);
    j.u16(1);
    j.introduce("CDataSen");
    // Style 200, colour 20 and width 27 lie outside the tables. The test expects a by-layer
    // colour, line type -2 and width 0, and layer 16 of group 0 becomes 0-F.
    j.head(351, 200, 20, 27, 16, 0);
    for (double v : {0.0, 0.0, 1.0, 1.0})
        j.f64(v);
    ASSERT_TRUE(import(j.b));
    ASSERT_EQ(g.count(), 1u);
    DV_Entity* e = g.entityAt(0);
    EXPECT_EQ(e->getLayer()->getName(), "0-F");
    EXPECT_TRUE(e->getPen().getColor().isByLayer());
    EXPECT_EQ(int(e->getPen().getLineType()), -2);
    EXPECT_EQ(int(e->getPen().getWidth()), 0);
    EXPECT_NEAR(e->endPoint().x, 1.0, 1e-12);
}

TEST_F(FilterJwwTest, TruncatedRecordsAndBadFiles) {
    JwwBytes j;
    // The count promises one line, but only its first coordinate follows. The import still
    // succeeds and fills the missing values with 0.
    j.header(250);
    j.u16(1);
    j.introduce("CDataSen");
    j.head(250, 1, 1, 0, 0, 0);
    j.f64(7.0); // the rest of the line is missing
    ASSERT_TRUE(import(j.b));
    ASSERT_EQ(g.count(), 1u);
    EXPECT_NEAR(g.entityAt(0)->startPoint().x, 7.0, 1e-12);
    EXPECT_NEAR(g.entityAt(0)->endPoint().x, 0.0, 1e-12); // what the file lacks is 0

    g.newDocument();
    // The signature differs from the one header() writes, so the import fails and adds nothing.
    EXPECT_FALSE(import("JwwDataX\xfa\0\0\0"));
    EXPECT_EQ(g.count(), 0u);
    DV_FilterJWW f;
    const QString target = dir.path() + "/out.jww";
    // JWW export fails and must not leave a file behind.
    EXPECT_FALSE(f.fileExport(g, target, DV2::FormatJWW));
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(FilterJwwTest, LongRecordTextsKeepTheirField) {
    JwwBytes j;
    j.header(250);
    j.u16(1);
    j.introduce("CDataMoji");
    j.head(250, 1, 1, 0, 0, 0);
    // The zeros stand for the record's numbers, followed by a one-letter font name.
    j.zeros(4 * 8 + 4 + 4 * 8);
    j.text("f");
    // The length byte 0xFF is followed by a 16-bit length, here 600. Of the 600 bytes given, the
    // parsed text keeps 511.
    j.u8(0xFF);
    j.u16(600);
    j.b.append(QByteArray(600, 'x'));
    const QString p = write(j.b);
    // The path is passed in the file system's encoding so that LoadAll opens the same file.
    JWWDocument doc(QFile::encodeName(p).toStdString(), std::string());
    ASSERT_TRUE(doc.LoadAll());
    ASSERT_EQ(doc.texts.size(), 1u);
    EXPECT_EQ(doc.texts[0].text.size(), 511u);
}

TEST_F(FilterJwwTest, ConversionTables) {
    const struct {
        int n, r, g, b;
    } colours[] = {{1, 255, 0, 0},     {7, 255, 255, 255}, {8, 127, 127, 127}, {9, 191, 191, 191},
                   {11, 255, 127, 127}, {12, 165, 0, 0},    {13, 165, 82, 82},  {20, 255, 63, 0},
                   {21, 255, 159, 127}, {23, 165, 103, 82}, {131, 127, 255, 255}, {140, 0, 191, 255},
                   {249, 38, 19, 23},   {250, 84, 84, 84},  {254, 220, 220, 220}};
    for (const auto& c : colours)
        EXPECT_EQ(DV_FilterJWW::numberToColor(c.n), DV_Color(c.r, c.g, c.b)) << c.n;
    // Number 0 maps to by-block and an out-of-range 300 maps to by-layer.
    EXPECT_TRUE(DV_FilterJWW::numberToColor(0).isByBlock());
    EXPECT_TRUE(DV_FilterJWW::numberToColor(300).isByLayer());
    // Pairs of input and expected width: 2 becomes 0, -2 stays -2 and -4 becomes 0.
    const int widths[][2] = {{2, 0}, {3, 5}, {10, 9}, {11, 13}, {64, 60}, {65, 70}, {204, 200}, {205, 211}, {-2, -2}, {-4, 0}};
    for (const auto& w : widths)
        EXPECT_EQ(DV_FilterJWW::numberToWidth(w[0]), w[1]) << w[0];
    // Names are matched as given, an empty name gives -1, and the unknown WAVY falls back to 1
    // like Continuous.
    EXPECT_EQ(DV_FilterJWW::nameToLineType("hidden2"), 8);
    EXPECT_EQ(DV_FilterJWW::nameToLineType("Continuous"), 1);
    EXPECT_EQ(DV_FilterJWW::nameToLineType(""), -1);
    EXPECT_EQ(DV_FilterJWW::nameToLineType("WAVY"), 1);
    const struct {
        const char* in;
        QString out;
    } texts[] = {{"a\\Pb", "a\nb"},
                 {"10%%d", QString("10") + QChar(0x00B0)},
                 {"%%C", "%%C"},
                 {"%%065", "A"},
                 {"\\U+00e9", QString(QChar(0x00E9))},
                 {"\\fArial|b0;word", "word"},
                 {"{\\{x\\}}", "{x}"},
                 {"#curly#", "{"}};
    for (const auto& t : texts)
        EXPECT_EQ(DV_FilterJWW::toNativeString(t.in, "latin1"), t.out) << t.in;
}

} // namespace
