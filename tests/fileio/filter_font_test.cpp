/*
 * Checks the stroke-font filters in both directions. DV_FilterCXF and DV_FilterNQF turn each glyph
 * section of a file into a block named by code point and character, keep header entries as drawing
 * variables, and write blocks back as a header followed by geometry lines. Each test gets a fresh
 * temporary directory and a new document. Exports are read back as lines so the exact text can be
 * compared, and one CXF export is imported again.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "fileio/filters/dv_filterfont.h"

// Stroke fonts as drawings: CXF and nqf fonts open as glyph blocks with their meta data and are
// written back from the blocks.

namespace {

class FilterFontTest : public ::testing::Test {
protected:
    // The ini is synced before init receives the same directory, so its log/console value is
    // already on disk when the system starts there.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings ini(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat);
        ini.setValue("log/console", "0");
        ini.sync();
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        g.newDocument();
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The file
    // closes when f leaves scope, so the bytes are on disk before a filter reads them.
    QString write(const QString& name, const QByteArray& bytes) const {
        const QString p = dir.path() + "/" + name;
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }
    // A file ending in a newline leaves an empty last entry, so tests use contains() or value(i),
    // which gives an empty string past the end.
    QStringList lines(const QString& path) const {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll()).split('\n');
    }
    // Returns the first block with exactly this name, or nullptr. Callers use ASSERT_NE before
    // dereferencing it.
    DV_Block* block(const QString& name) {
        for (int i = 0; i < g.countBlocks(); ++i)
            if (g.blockAt(i)->getName() == name)
                return g.blockAt(i);
        return nullptr;
    }

    QTemporaryDir dir;
    DV_Graphic g;
};

TEST_F(FilterFontTest, CxfGlyphsBecomeNamedBlocks) {
    // L holds x1,y1,x2,y2 and AR holds a centre, a radius and two angles. The second glyph is
    // labelled e, yet its block is expected as é, so the name follows the code 00e9 and not the
    // letter after the bracket.
    const QString p = write("f.cxf", "# Format: Dwix II Font\n# LetterSpacing: 2.5\n# WordSpacing: 7\n"
                                     "# Name: Demo\n# Author: Ann\n# Author: Bob\n\n"
                                     "[0041] A\nL 0,0,3,9\nL 3,9,6,0\n\n"
                                     "[00e9] e\nAR 3,3,3,0,180\n");
    DV_FilterCXF f;
    ASSERT_TRUE(f.fileImport(g, p, DV2::FormatCXF));
    QStringList names;
    for (int i = 0; i < g.countBlocks(); ++i)
        names << g.blockAt(i)->getName();
    // The font's own replacement glyph comes along with the two of the file.
    ASSERT_EQ(g.countBlocks(), 3) << names.join('|').toStdString();
    ASSERT_NE(block("[0041] A"), nullptr);
    ASSERT_NE(block(QString::fromUtf8("[00e9] é")), nullptr);
    EXPECT_EQ(block("[0041] A")->count(), 2u);
    // The two L lines land in block A while the drawing itself stays empty, because glyph geometry
    // lives only in blocks.
    EXPECT_EQ(g.count(), 0u);
    EXPECT_DOUBLE_EQ(g.getVariableDouble("LetterSpacing", 0), 2.5);
    EXPECT_DOUBLE_EQ(g.getVariableDouble("WordSpacing", 0), 7.0);
    // The two Author entries are joined with a comma into Authors, and the single Name is stored
    // under Names.
    EXPECT_EQ(g.getVariableString("Authors", ""), "Ann,Bob");
    EXPECT_EQ(g.getVariableString("Names", ""), "Demo");
    EXPECT_FALSE(f.fileImport(g, dir.path() + "/none.cxf", DV2::FormatCXF));
}

TEST_F(FilterFontTest, CxfExportWritesHeaderAndSegments) {
    // The drawing sets no spacing variables, so the header carries the values the filter writes by
    // default.
    auto* b = new DV_Block(&g, DV_BlockData("[0041] A", DV_Vector(0, 0), false));
    b->addEntity(new DV_Line(b, DV_Vector(0, 0), DV_Vector(3, 9)));
    b->addEntity(new DV_Arc(b, DV_ArcData(DV_Vector(3, 3), 3, 0, M_PI, true)));
    auto* pl = new DV_Polyline(b);
    pl->appendVertexList({{DV_Vector(0, 0), 0.0}, {DV_Vector(1, 0), 0.0}});
    b->addEntity(pl);
    g.addBlock(b);
    const QString p = dir.path() + "/out.cxf";
    DV_FilterCXF f;
    ASSERT_TRUE(f.fileExport(g, p, DV2::FormatCXF));
    const QStringList l = lines(p);
    // CXF prints six decimals, so a spacing of 3 appears as 3.000000. With no Names variable set,
    // no Name line is written.
    EXPECT_EQ(l.value(0), "# Format:            Dwix II Font");
    EXPECT_EQ(l.value(1), "# Creator:           VX-CAD");
    EXPECT_TRUE(l.contains("# LetterSpacing:     3.000000"));
    EXPECT_TRUE(l.contains("# WordSpacing:       6.750000"));
    EXPECT_TRUE(l.contains("# LineSpacingFactor: 1.000000"));
    EXPECT_FALSE(l.join('\n').contains("# Name:"));
    EXPECT_TRUE(l.contains("[0041] A"));
    EXPECT_TRUE(l.contains("L 0.000000,0.000000,3.000000,9.000000"));
    // The arc's angles, 0 and π, are written in degrees as 0 and 180.
    EXPECT_TRUE(l.contains("AR 3.000000,3.000000,3.000000,0.000000,180.000000"));
    EXPECT_TRUE(l.contains("L 0.000000,0.000000,1.000000,0.000000")); // inside the polyline

    // What was written reads back as the same glyph.
    DV_Graphic back;
    back.newDocument();
    ASSERT_TRUE(f.fileImport(back, p, DV2::FormatCXF));
    QStringList names;
    for (int i = 0; i < back.countBlocks(); ++i)
        names << back.blockAt(i)->getName();
    // Besides the written glyph, the import adds one block of its own. The polyline came back as
    // an L line, which gives three entities.
    ASSERT_EQ(back.countBlocks(), 2) << names.join('|').toStdString();
    EXPECT_EQ(back.blockAt(0)->getName(), "[0041] A");
    EXPECT_EQ(back.blockAt(0)->count(), 3u);
}

TEST_F(FilterFontTest, NqfWritesGlyphElements) {
    // NQF writes each entity as semicolon-separated points, with A and a bulge after the last
    // point. An arc made from bulge 1 between (6,9) and (0,9) comes out as 6,9;0,9,A1.
    auto* a = new DV_Block(&g, DV_BlockData("[0041] A", DV_Vector(0, 0), false));
    a->addEntity(new DV_Line(a, DV_Vector(0, 0), DV_Vector(6, 9)));
    DV_Arc* arc = new DV_Arc(a, DV_ArcData(DV_Vector(0, 0), 1, 0, 0, false));
    arc->createFromBulge(DV_Vector(6, 9), DV_Vector(0, 9), 1.0);
    a->addEntity(arc);
    g.addBlock(a);
    auto* b = new DV_Block(&g, DV_BlockData("[0042] B", DV_Vector(0, 0), false));
    auto* pl = new DV_Polyline(b);
    // The bulge 0.5 belongs to vertex (1,0), yet it is written after the whole point list, giving
    // 0,0;1,0;1,1,A0.5.
    pl->appendVertexList({{DV_Vector(0, 0), 0.0}, {DV_Vector(1, 0), 0.5}, {DV_Vector(1, 1), 0.0}});
    b->addEntity(pl);
    g.addBlock(b);
    const QString p = dir.path() + "/out.nqf";
    DV_FilterNQF f;
    ASSERT_TRUE(f.fileExport(g, p, DV2::FormatNQF));
    const QStringList l = lines(p);
    // Unlike CXF, NQF writes numbers in shortest form, so 3 and 6.75 have no trailing zeros.
    EXPECT_EQ(l.value(0), "# Format:            VX-CAD Font 1");
    EXPECT_TRUE(l.contains("# Encoding:          UTF-8"));
    EXPECT_TRUE(l.contains("# LetterSpacing:     3"));
    EXPECT_TRUE(l.contains("# WordSpacing:       6.75"));
    EXPECT_TRUE(l.contains("# License:           unknown"));
    EXPECT_TRUE(l.contains("0,0;6,9"));
    EXPECT_TRUE(l.contains("6,9;0,9,A1"));
    EXPECT_TRUE(l.contains("0,0;1,0;1,1,A0.5")) << l.join('\n').toStdString();
}

TEST_F(FilterFontTest, NqfNumbersAndGlyphNames) {
    // Trailing zeros are dropped, and the sign is kept when a small negative rounds to zero, so
    // -0.000001 becomes -0.
    EXPECT_EQ(DV_FilterNQF::number(1.5), "1.5");
    EXPECT_EQ(DV_FilterNQF::number(2.0), "2");
    EXPECT_EQ(DV_FilterNQF::number(0.0), "0");
    EXPECT_EQ(DV_FilterNQF::number(-0.000001), "-0");
    // Four lowercase hex digits of the code point go in brackets before the character: é, at 0xE9,
    // gives [00e9] é.
    EXPECT_EQ(DV_FilterFontUtil::glyphBlockName("A"), "[0041] A");
    EXPECT_EQ(DV_FilterFontUtil::glyphBlockName(QString::fromUtf8("é")), QString::fromUtf8("[00e9] é"));
}

TEST_F(FilterFontTest, NqfImportBuildsEveryGlyph) {
    // Glyph B holds only a line of C followed by A's code, and the test checks only that its block
    // exists. License and Created become text variables as written.
    const QString p = write("f.nqf", "# Format: VX-CAD Font 1\n# License: free\n# Created: 2020-01-02\n\n"
                                     "[0041] A\n0,0;6,9\n6,9;0,9,A1\n\n[0042] B\nC0041\n");
    DV_FilterNQF f;
    ASSERT_TRUE(f.fileImport(g, p, DV2::FormatNQF));
    ASSERT_NE(block("[0041] A"), nullptr);
    ASSERT_NE(block("[0042] B"), nullptr);
    EXPECT_EQ(block("[0041] A")->count(), 2u);
    EXPECT_EQ(g.getVariableString("License", ""), "free");
    EXPECT_EQ(g.getVariableString("Created", ""), "2020-01-02");
}

} // namespace
