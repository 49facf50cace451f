/*
 * Tests HPGL import. DV_FilterPLT reads the pen commands written by import() and turns each
 * pen-down run into a line when it has two points or a polyline when it has more, on the current
 * pen. It then shifts everything so that the box of all visited points, pen-up points included, is
 * centred on the origin. Plotter units become millimetres at 40 units per mm, so 4000 units make
 * 100 mm.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "fileio/filters/dv_filterplt.h"

// HPGL plot files: pen runs become lines and polylines on their pens, centred and in mm.

namespace {

class FilterPltTest : public ::testing::Test {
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
        const QString p = dir.path() + "/x.plt";
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        // The file is closed so its contents are flushed before the filter opens the same path.
        f.close();
        DV_FilterPLT filter;
        return filter.fileImport(g, p, DV2::FormatPLT);
    }

    QTemporaryDir dir;
    DV_Graphic g;
};

TEST_F(FilterPltTest, PenDownRunBecomesCentredLineInMillimetres) {
    ASSERT_TRUE(import("IN;SP1;PU0,0;PD4000,0;PU;"));
    ASSERT_EQ(g.count(), 1u);
    DV_Entity* e = g.entityAt(0);
    ASSERT_EQ(e->entityType(), DV2::EntityLine);
    // The run 0 to 4000 becomes 0 to 100 mm and is centred to -50 to 50. Imported entities are
    // left selected.
    EXPECT_NEAR(e->startPoint().x, -50.0, 1e-9);
    EXPECT_NEAR(e->endPoint().x, 50.0, 1e-9);
    EXPECT_NEAR(e->startPoint().y, 0.0, 1e-9);
    EXPECT_EQ(e->penIndex(), 1);
    EXPECT_TRUE(e->isSelected());
}

TEST_F(FilterPltTest, SeveralPointsMakeOnePolyline) {
    ASSERT_TRUE(import("PU0,0;PD100,0,100,100,0,100;PU;"));
    ASSERT_EQ(g.count(), 1u);
    ASSERT_EQ(g.entityAt(0)->entityType(), DV2::EntityPolyline);
    // count() gives 3 for this run's four points.
    EXPECT_EQ(static_cast<DV_Polyline*>(g.entityAt(0))->count(), 3u);
}

struct PltCase {
    const char* name;
    const char* text;
    bool ok;
    unsigned entities;
    int pen;
};

TEST_F(FilterPltTest, CommandTable) {
    const PltCase cases[] = {
        {"no pen-down run", "IN;PU10,10;PU;", false, 0, 0},
        {"pen number missing keeps the pen", "SP3;SP;PU0,0;PD1,1;", true, 1, 3},
        {"pen out of range gives pen 0", "SP150;PU0,0;PD1,1;", true, 1, 0},
        {"spaces separate numbers", "PA10 20 30 40;PU;", true, 1, 0},
        {"odd number ignored", "PA10,20,30;PA5,5;PU;", true, 1, 0},
        {"lower case only ends the path", "PU0,0;pd100,100;", false, 0, 0},
        {"carriage returns split commands", "PU0,0\rPD5,5\r", true, 1, 0},
    };
    for (const PltCase& c : cases) {
        g.newDocument();
        EXPECT_EQ(import(c.text), c.ok) << c.name;
        EXPECT_EQ(g.count(), c.entities) << c.name;
        if (g.count() > 0)
            EXPECT_EQ(g.entityAt(0)->penIndex(), c.pen) << c.name;
    }
}

// A point of a pen-up move widens the box that centres the drawing.
TEST_F(FilterPltTest, PenUpPointsShiftTheCentre) {
    ASSERT_TRUE(import("PU0,0;PD400,0;PU4000,0;"));
    ASSERT_EQ(g.count(), 1u);
    // The box spans 0 to 4000, shifting by -50 mm. The run 0 to 400, which is 0 to 10 mm, lands at
    // -50 to -40.
    EXPECT_NEAR(g.entityAt(0)->startPoint().x, -50.0, 1e-9);
    EXPECT_NEAR(g.entityAt(0)->endPoint().x, -40.0, 1e-9);
}

// Plot relative steps from the point reached; a pen-up move through several points starts the
// next run at its last point, as a plotter does.
TEST_F(FilterPltTest, RelativeAndPenUpTravel) {
    // PU ends at (0,0), PD adds no point, and PR steps to (400,0) and then (400,400).
    ASSERT_TRUE(import("PU400,0,0,0;PD;PR400,0,0,400;PU;"));
    ASSERT_EQ(g.count(), 1u);
    ASSERT_EQ(g.entityAt(0)->entityType(), DV2::EntityPolyline);
    auto* pl = static_cast<DV_Polyline*>(g.entityAt(0));
    EXPECT_EQ(pl->count(), 2u);
    // Box (0,0)-(400,400): the run starts at (0,0), centred at (-5,-5) mm.
    EXPECT_NEAR(pl->startPoint().x, -5.0, 1e-9);
    EXPECT_NEAR(pl->startPoint().y, -5.0, 1e-9);
    EXPECT_NEAR(pl->endPoint().x, 5.0, 1e-9);
    EXPECT_NEAR(pl->endPoint().y, 5.0, 1e-9);
}

TEST_F(FilterPltTest, UnreadableFileAndEmptyName) {
    DV_FilterPLT filter;
    // An empty name and a missing file both fail. Export is refused, while import accepts a name
    // with no suffix when the format is given.
    EXPECT_FALSE(filter.fileImport(g, QString(), DV2::FormatPLT));
    EXPECT_FALSE(filter.fileImport(g, dir.path() + "/missing.plt", DV2::FormatPLT));
    EXPECT_FALSE(filter.canExport("x.plt", DV2::FormatPLT));
    EXPECT_TRUE(filter.canImport("x", DV2::FormatPLT));
}

} // namespace
