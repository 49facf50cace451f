/*
 * Imports small Illustrator text snippets through DV_FilterAI and checks the polylines it creates.
 * SetUp writes a settings file that turns console logging off, then initialises the system in a
 * temporary directory. import() writes each snippet to a file, clears the document and runs the
 * filter, so every call starts from an empty graphic. Points are converted to mm unless the
 * ruler-units header is 1.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_polyline.h"
#include "fileio/filters/dv_filterai.h"

// Illustrator path geometry: paths after the setup section become open polylines in mm.

namespace {

class FilterAiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings ini(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat);
        ini.setValue("log/console", "0");
        ini.sync();
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        g.newDocument();
    }
    bool import(const QByteArray& text) {
        const QString p = dir.path() + "/x.ai";
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        g.newDocument();
        DV_FilterAI filter;
        return filter.fileImport(g, p, DV2::FormatAI);
    }
    DV_Polyline* polyline(int i) { return static_cast<DV_Polyline*>(g.entityAt(i)); }

    QTemporaryDir dir;
    DV_Graphic g;
};

TEST_F(FilterAiTest, RulerUnitsScaleTheLines) {
    // F ends the path, and the resulting polyline stays open.
    ASSERT_TRUE(import("%!PS\n%AI5_RulerUnits: 1\n%%EndSetup\n0 0 m\n100 0 L\n100 100 L\nF\n"));
    ASSERT_EQ(g.count(), 1u);
    ASSERT_EQ(g.entityAt(0)->entityType(), DV2::EntityPolyline);
    EXPECT_FALSE(polyline(0)->isClosed());
    EXPECT_EQ(polyline(0)->count(), 2u);
    EXPECT_NEAR(polyline(0)->endPoint().y, 100.0, 1e-9);

    ASSERT_TRUE(import("%%EndSetup\n0 0 m\n100 0 L\n100 100 L\nF\n"));
    // Without the ruler-units line, 100 points become 100 × 25.4 / 72 ≈ 35.28 mm.
    EXPECT_NEAR(polyline(0)->endPoint().y, 100.0 * 25.4 / 72.0, 1e-9);
}

TEST_F(FilterAiTest, CurvesAreSampledFromTheCurrentPoint) {
    ASSERT_TRUE(import("%AI5_RulerUnits: 1\n%%EndSetup\n0 0 m\n10 0 20 10 30 10 c\n"));
    ASSERT_EQ(g.count(), 1u);
    EXPECT_NEAR(polyline(0)->startPoint().x, 0.0, 1e-9);
    EXPECT_NEAR(polyline(0)->endPoint().x, 30.0, 1e-9);
    EXPECT_NEAR(polyline(0)->endPoint().y, 10.0, 1e-9);
    EXPECT_GT(polyline(0)->count(), 2u);
}

struct AiCase {
    const char* name;
    const char* text;
    bool ok;
    unsigned count;
};

TEST_F(FilterAiTest, OperatorTable) {
    // Each case gives the expected success flag and entity count. Everything before %%EndSetup is
    // header, a curve needs a current point, and upper-case M ends the path in progress.
    const AiCase cases[] = {
        {"no setup end: all header", "0 0 m\n1 1 l\n", false, 0},
        {"curve before any move-to", "%%EndSetup\n1 1 2 2 3 3 c\n", false, 0},
        {"upper-case move ends a path", "%%EndSetup\n0 0 m\n1 0 l\n4 M\n5 5 l\n", true, 2},
        {"trailing space hides the operator", "%%EndSetup\n0 0 m \n1 0 l\n", true, 1},
        {"comments anywhere", "%%EndSetup\n0 0 m\n%c\n1 0 l\n", true, 1},
        {"carriage returns", "%%EndSetup\r\n0 0 m\r1 0 l\r", true, 1},
    };
    for (const AiCase& c : cases) {
        EXPECT_EQ(import(c.text), c.ok) << c.name;
        EXPECT_EQ(g.count(), c.count) << c.name;
    }
}

// A line-to before any move-to starts its path at its own point, not at an invalid one.
TEST_F(FilterAiTest, LineToWithoutMoveSkipsTheInvalidPoint) {
    ASSERT_TRUE(import("%AI5_RulerUnits: 1\n%%EndSetup\n5 5 l\n6 5 l\n"));
    ASSERT_EQ(g.count(), 1u);
    EXPECT_TRUE(polyline(0)->startPoint().valid);
    EXPECT_NEAR(polyline(0)->startPoint().x, 5.0, 1e-9);
    EXPECT_EQ(polyline(0)->count(), 1u);
}

} // namespace
