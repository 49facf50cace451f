/*
 * Imports hand-written text in the old DXF dialect through DV_FilterDXF1 and checks the entities,
 * layers and header variables it produces. import() writes the text under the given file name,
 * clears the document and runs the filter. types() lists entity types in document order.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_point.h"
#include "engine/text/dv_mtext.h"
#include "fileio/filters/dv_filterdxf1.h"

// The old single-file DXF dialect: forgiving line-by-line reading of a few records.

namespace {

class FilterDxf1Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings ini(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat);
        ini.setValue("log/console", "0");
        ini.sync();
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
    }
    bool import(const QByteArray& text, const QString& name = "old.dxf") {
        const QString p = dir.path() + "/" + name;
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        g.newDocument();
        DV_FilterDXF1 filter;
        return filter.fileImport(g, p, DV2::FormatDXF1);
    }
    QList<DV2::EntityType> types() {
        QList<DV2::EntityType> out;
        for (DV_Entity* e : g)
            out << e->entityType();
        return out;
    }

    QTemporaryDir dir;
    DV_Graphic g;
};

TEST_F(FilterDxf1Test, RecordsBecomeEntities) {
    // The LAYER record maps colour 1 to red, and "1,5" uses a decimal comma. %%c becomes ø and \P
    // a newline while %%C stays as written, and the style keeps only the part before #. The second
    // DIMENSION, which has no points, and the LINE after EOF add no entity.
    ASSERT_TRUE(import("0\nSECTION\n2\nENTITIES\n"
                       "0\nLAYER\n2\nWALL\n62\n1\n"
                       "0\nLINE\n8\nWALL\n10\n1,5\n20\n2\n11\n3\n21\n4\n"
                       "0\nPOINT\n8\n0\n"
                       "0\nARC\n10\n5\n20\n5\n40\n2\n50\n90\n51\n450\n"
                       "0\nARC\n10\n9\n20\n9\n50\n0\n51\n90\n"
                       "0\nTEXT\n10\n1\n20\n1\n40\n2.5\n1\n%%c10\\P%%C\n7\nromans#x\n72\n2\n"
                       "0\nDIMENSION\n10\n0\n20\n5\n13\n0\n23\n0\n14\n10\n24\n0\n"
                       "0\nDIMENSION\n70\n160\n"
                       "0\nEOF\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n"));
    EXPECT_EQ(types(), QList<DV2::EntityType>({DV2::EntityLine, DV2::EntityPoint, DV2::EntityArc, DV2::EntityArc,
                                               DV2::EntityMText, DV2::EntityDimAligned}));
    DV_Entity* line = g.entityAt(0);
    EXPECT_NEAR(line->startPoint().x, 1.5, 1e-12); // decimal comma
    ASSERT_NE(line->getLayer(), nullptr);
    EXPECT_EQ(line->getLayer()->getName(), "WALL");
    EXPECT_EQ(g.findLayer("WALL")->getPen().getColor(), DV_Color(255, 0, 0));
    // A POINT without coordinates lands on the first point of the record before.
    EXPECT_NEAR(static_cast<DV_Point*>(g.entityAt(1))->getPos().x, 1.5, 1e-12);
    const DV_ArcData& first = static_cast<DV_Arc*>(g.entityAt(2))->getData();
    EXPECT_NEAR(first.endAngle, M_PI / 2, 1e-12); // 450 degrees normalised
    // An ARC without a radius keeps the one before.
    EXPECT_NEAR(static_cast<DV_Arc*>(g.entityAt(3))->getData().radius, 2.0, 1e-12);
    auto* text = static_cast<DV_MText*>(g.entityAt(4));
    EXPECT_EQ(text->getText(), QString(QChar(0x00F8)) + "10\n%%C");
    EXPECT_EQ(text->getStyle(), "romans");
    EXPECT_EQ(text->getHAlign(), 2);
}

TEST_F(FilterDxf1Test, LineEndsAndEarlyEnds) {
    EXPECT_TRUE(import("0\r\nLINE\r\n10\r\n0\r\n20\r\n0\r\n11\r\n1\r\n21\r\n1\r\n0\r\nEOF\r\n"));
    EXPECT_EQ(g.count(), 1u);
    // Lone carriage returns are not line ends here, so the text reads as one line and nothing is
    // imported, yet the call still reports success.
    EXPECT_TRUE(import("0\rLINE\r10\r0\r20\r0\r11\r1\r21\r1\r0\rEOF\r"));
    EXPECT_EQ(g.count(), 0u);
    EXPECT_TRUE(import("0\nPOINT\n10\n1\n20\n1\n0\n\nPOINT\n10\n2\n20\n2\n"));
    EXPECT_EQ(g.count(), 1u); // an empty top-level line ends the import
    EXPECT_TRUE(import("0\nLAYER\n2\ndefault\n0\nLAYER\n62\n3\n0\nEOF\n"));
    EXPECT_EQ(g.countLayers(), 1); // "default" is layer 0; no name creates nothing
}

TEST_F(FilterDxf1Test, HeaderVariables) {
    // The header comes without any section. $DIMTXT's 2.5 under 70 is not stored, so the default
    // "none" comes back, while the 10/20 pair of $GRIDUNIT becomes a vector.
    ASSERT_TRUE(import("$INSUNITS\n70\n4\n$DIMTXT\n70\n2.5\n$GRIDUNIT\n10\n2\n20\n3\nEOF\n"));
    EXPECT_EQ(g.getVariableString("$INSUNITS", ""), "4");
    EXPECT_EQ(g.getVariableString("$DIMTXT", "none"), "none");
    EXPECT_EQ(g.getVariableVector("$GRIDUNIT", DV_Vector(0, 0)), DV_Vector(2, 3));
}

TEST_F(FilterDxf1Test, WidthTableAndRealNames) {
    // Each pair is an input number and its expected width. For example, 7 and 10 both give 9, -4
    // gives 0, -2 passes through unchanged and 300 gives 211.
    const int cases[][2] = {{7, 9}, {10, 9}, {11, 13}, {64, 60}, {65, 70}, {-4, 0}, {-2, -2}, {300, 211}};
    for (const auto& c : cases)
        EXPECT_EQ(DV_FilterDXF1::widthFromNumber(c[0]), c[1]) << c[0];
    // A name outside Latin-1 opens.
    EXPECT_TRUE(import("0\nPOINT\n10\n1\n20\n1\n0\nEOF\n", QString::fromUtf8("図面.dxf")));
    EXPECT_EQ(g.count(), 1u);
    DV_FilterDXF1 f;
    // This filter offers no export, and importing a missing file fails.
    EXPECT_FALSE(f.fileExport(g, dir.path() + "/x.dxf", DV2::FormatDXF1));
    EXPECT_FALSE(f.fileImport(g, dir.path() + "/missing.dxf", DV2::FormatDXF1));
}

} // namespace
