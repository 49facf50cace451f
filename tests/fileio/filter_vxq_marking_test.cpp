/*
 * Saves marking entities (a clock step with a delay, IO control steps, a screw and a scale plate,
 * a spiral, and barcode, variable and arc texts) to a vxq file with DV_FilterVXQ and reads them
 * back, comparing field by field with the originals. Each test first points HOME and the
 * application directory at fresh temporary directories and initialises the system, so no filter
 * runs before that setup. Round trips write a real file with one filter instance and read it with
 * another. Other cases call startImport and then hand single records to the import callbacks, to
 * see how the spiral, screw and plate generators cope with bad parameters.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "exchange/drw_entities.h"
#include "exchange/drw_vxq_entities.h"
#include "fileio/filter/dv_filtervxq.h"
#include "marking/objects/dv_clock.h"
#include "marking/objects/dv_iocontrol.h"
#include "marking/objects/dv_luoxuanxian.h"
#include "marking/objects/dv_scaleplate.h"
#include "marking/objects/dv_screw.h"

// The marking entities through the native filter: saved and loaded back field by field, and
// the spiral's paths generated from its contours when it is read.

namespace {

class FilterVxqMarkingTest : public ::testing::Test {
protected:
    // HOME is redirected before init, so anything the system looks up under the home directory is
    // a fresh empty folder. The ini in the application directory turns console logging off before
    // init reads that directory. The default pen parameters are refreshed only after init has
    // succeeded.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(app.isValid());
        setenv("HOME", home.path().toLocal8Bit().constData(), 1);
        QSettings ini(app.path() + "/dazivezurparam.ini", QSettings::IniFormat);
        ini.setValue("log/console", "0");
        ini.sync();
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", app.path()));
        DV_Document::refreshDefaultPenParams();
    }

    QString path(const QString& name) const { return app.path() + "/" + name; }

    // Saves g and loads the file into back.
    void roundTrip(DV_Graphic& g, DV_Graphic& back, QStringList* warnings = nullptr) {
        // Export and import use separate DV_FilterVXQ instances, so nothing the writer holds can
        // carry over to what is read. Only the reader's warnings are handed back, and every call
        // reuses marking.vxq, overwriting the last round trip.
        DV_FilterVXQ out;
        ASSERT_TRUE(out.fileExport(g, path("marking.vxq"), DV2::FormatVXQ)) << out.lastErrorText().toStdString();
        DV_FilterVXQ in;
        ASSERT_TRUE(in.fileImport(back, path("marking.vxq"), DV2::FormatVXQ)) << in.lastErrorText().toStdString();
        if (warnings)
            *warnings = in.warnings();
    }

    // The live (not undone) entities of a type, in order.
    template <class T>
    static std::vector<T*> live(DV_Graphic& g) {
        // Undone entities are skipped, which drops the sources a spiral or hatch keeps hidden. The
        // result follows the document's entity order, so index i pairs an original with its
        // reloaded copy when both documents hold the same types in the same order.
        std::vector<T*> out;
        for (DV_Entity* e : g.getEntityList())
            if (!e->isUndone())
                if (auto* t = dynamic_cast<T*>(e))
                    out.push_back(t);
        return out;
    }

    // A spiral record over one loop of line children.
    static DRW_Luoxuanxian spiralRecord(const std::vector<double>& lengths, double s, double r, double p) {
        // The first parameter is fixed at 1 and s, r and p follow it in order; the cases below
        // treat them as step, radius and pitch. Each length becomes a horizontal line from x 0 to
        // x len, with lines stacked 100 apart in y so none touch, all in one loop.
        DRW_Luoxuanxian rec;
        rec.params.emplace_back(10906, 1);
        rec.params.emplace_back(10907, s);
        rec.params.emplace_back(10908, r);
        rec.params.emplace_back(10909, p);
        auto loop = std::make_shared<DRW_HatchLoop>(0);
        double y = 0;
        for (double len : lengths) {
            auto line = std::make_shared<DRW_Line>();
            line->basePoint = DRW_Coord(0, y, 0);
            line->secPoint = DRW_Coord(len, y, 0);
            loop->objlist.push_back(line);
            y += 100;
        }
        rec.looplist.push_back(loop);
        return rec;
    }

    // Both directories are deleted with the fixture. app serves both as the application path given
    // to init and as the folder for the saved files.
    QTemporaryDir home;
    QTemporaryDir app;
};

} // namespace

TEST_F(FilterVxqMarkingTest, StepsSurviveASaveAndALoad) {
    DV_Graphic g;
    auto* clock = new DV_Clock(&g, DV_ClockData(DV_Vector(10, 20, 1.5), 250));
    clock->setPenIndex(4);
    clock->setName("pause");
    g.addEntity(clock);
    // Every field of the four IO steps is derived from k, so no two steps are alike. k % 2 and k %
    // 3 vary the small selectors, k == 1 puts -1 in place of 500 so a negative value is carried
    // too, and the text mixes non-ASCII characters with a number.
    const int kinds[] = {0, 1, 2, 3};
    for (int k : kinds) {
        auto* io = new DV_IOControl(&g, DV_IOControlData(DV_Vector(k, -k, 0.5), 3 + k, k, k % 2, k == 1 ? -1 : 500,
                                                         QString::fromUtf8("等待 input %1").arg(k), 12.5 + k,
                                                         -7.25, k % 3, k % 2, k));
        io->setPenIndex(10 + k);
        g.addEntity(io);
    }

    DV_Graphic back;
    roundTrip(g, back);
    const auto clocks = live<DV_Clock>(back);
    ASSERT_EQ(clocks.size(), 1u);
    EXPECT_EQ(clocks[0]->delay(), 250);
    EXPECT_EQ(clocks[0]->position(), DV_Vector(10, 20, 1.5));
    EXPECT_EQ(clocks[0]->penIndex(), 4);
    EXPECT_EQ(clocks[0]->getName(), "pause");
    // The reloaded clock's box must reach x 12, 2 beyond its position at x 10, straight after
    // loading with no update call.
    EXPECT_NEAR(clocks[0]->getMax().x, 12, 1e-12);

    const auto ios = live<DV_IOControl>(back);
    // orig and ios are paired by index, so the four steps must come back in the order they were
    // added.
    const auto orig = live<DV_IOControl>(g);
    ASSERT_EQ(ios.size(), 4u);
    for (std::size_t i = 0; i < ios.size(); ++i) {
        SCOPED_TRACE(i);
        const DV_IOControl& a = *orig[i];
        const DV_IOControl& b = *ios[i];
        EXPECT_EQ(b.position(), a.position());
        EXPECT_EQ(b.portNum(), a.portNum());
        EXPECT_EQ(b.controlType(), a.controlType());
        EXPECT_EQ(b.modeIndex(), a.modeIndex());
        EXPECT_EQ(b.duration(), a.duration());
        EXPECT_EQ(b.text(), a.text());
        EXPECT_EQ(b.axisPos(), a.axisPos());
        EXPECT_EQ(b.axisPosY(), a.axisPosY());
        EXPECT_EQ(b.motionType(), a.motionType());
        EXPECT_EQ(b.moveMode(), a.moveMode());
        EXPECT_EQ(b.axisNum(), a.axisNum());
        EXPECT_EQ(b.penIndex(), a.penIndex());
    }
}

TEST_F(FilterVxqMarkingTest, GeneratorsSurviveASaveAndALoad) {
    DV_Graphic g;
    auto* screw = new DV_Screw(&g);
    screw->setTransformOffset(DV_Vector(30, 40, 0));
    screw->setTransformAngle(0.5);
    screw->setPenIndex(6);
    screw->setData(DV_ScrewData(2, 0.25, 0.3, 64, DV_Vector(6, 4), true));
    g.addEntity(screw);

    // Almost every plate field gets a value, most of them distinct, so a field read into its
    // neighbour makes the data() comparison below fail. followTicks is left alone because it is
    // not written; the next test covers it.
    DV_ScalePlateData pd;
    pd.circular = true;
    pd.tickWidth = 0.1;
    pd.gridCount = 36;
    pd.yBias = 0.5;
    pd.xBias = -0.25;
    pd.gridSpacing = 10;
    pd.radius = 50;
    pd.plateHeight = 20;
    pd.upTickHeight = 8;
    pd.textHeight = 3;
    pd.downTickHeight = 6;
    pd.fontName = QString::fromUtf8("宋体");
    pd.textWidth = 0.8;
    pd.textSpacing = 0.3;
    pd.startValue = 15;
    pd.valueStep = 2.5;
    pd.decimals = 1;
    pd.hideHeadText = true;
    pd.hideTailText = false;
    pd.doubleRow = true;
    pd.upsideDown = true;
    pd.independentRows = false;
    pd.transverse = true;
    pd.largeTextSplit = 2;
    pd.largeText = false;
    pd.largeTick = true;
    pd.largeInterval = 6;
    pd.largePercent = 90;
    pd.mediumText = true;
    pd.mediumTick = false;
    pd.mediumInterval = 3;
    pd.mediumPercent = 65;
    pd.smallText = true;
    pd.smallTick = true;
    pd.smallInterval = 1;
    pd.smallPercent = 55;
    auto* plate = new DV_ScalePlate(&g);
    plate->setTransformOffset(DV_Vector(-5, 7, 0));
    plate->setPenIndex(8);
    plate->setData(pd);
    g.addEntity(plate);

    DV_Graphic back;
    roundTrip(g, back);
    const auto screws = live<DV_Screw>(back);
    ASSERT_EQ(screws.size(), 1u);
    EXPECT_EQ(screws[0]->data(), screw->data());
    EXPECT_EQ(screws[0]->getTransformOffset(), screw->getTransformOffset());
    // The four matrix entries must match exactly, so the 0.5 radian rotation has to survive
    // without rounding. The offset is compared on its own line above.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(screws[0]->getTransformMatrix()[i], screw->getTransformMatrix()[i]) << i;
    EXPECT_EQ(screws[0]->penIndex(), 6);
    // The box is compared to 1e-9, so the geometry the loaded screw builds from its data must
    // match the original's.
    EXPECT_NEAR(screws[0]->getMin().x, screw->getMin().x, 1e-9);
    EXPECT_NEAR(screws[0]->getMax().y, screw->getMax().y, 1e-9);

    const auto plates = live<DV_ScalePlate>(back);
    ASSERT_EQ(plates.size(), 1u);
    EXPECT_EQ(plates[0]->data(), plate->data());
    EXPECT_EQ(plates[0]->getTransformOffset(), plate->getTransformOffset());
    // count() is compared as well as data(), so what the plate builds from the loaded data must
    // also come out the same.
    EXPECT_EQ(plates[0]->count(), plate->count());
    EXPECT_EQ(plates[0]->penIndex(), 8);
}

TEST_F(FilterVxqMarkingTest, FollowTicksIsNotCarried) {
    DV_Graphic g;
    DV_ScalePlateData pd;
    // Only followTicks is set on an otherwise default plate. It reads false after the round trip,
    // so this flag is not among the fields the filter writes.
    pd.followTicks = true;
    auto* plate = new DV_ScalePlate(&g);
    plate->setData(pd);
    g.addEntity(plate);
    DV_Graphic back;
    roundTrip(g, back);
    const auto plates = live<DV_ScalePlate>(back);
    ASSERT_EQ(plates.size(), 1u);
    EXPECT_FALSE(plates[0]->data().followTicks);
}

TEST_F(FilterVxqMarkingTest, SpiralSurvivesASaveAndALoadWithoutChangingTheDrawing) {
    DV_Graphic g;
    auto* a = new DV_Line(&g, DV_Vector(0, 0), DV_Vector(20, 0));
    auto* b = new DV_Line(&g, DV_Vector(0, 10), DV_Vector(0, 30));
    g.addEntity(a);
    g.addEntity(b);
    // The spiral is built as the editor would build it. The two lines are gathered into a local
    // DV_Combine only to get their point lists, which screwPaths turns into paths using the
    // spiral's own step, radius and density. Each path is then added as a part with -1.
    auto* spiral = new DV_Luoxuanxian(&g);
    spiral->autoFlag = false;
    spiral->pointStep = 0.1;
    spiral->screwRadius = 0.8;
    spiral->screwDensity = 0.4;
    spiral->setPenIndex(12);
    DV_Combine gathered;
    gathered.addEntity(a, false);
    gathered.addEntity(b, false);
    for (const DV_VectorSolutions& p :
         DV_Luoxuanxian::screwPaths(gathered.pointLists(), spiral->pointStep, spiral->screwRadius,
                                    spiral->screwDensity))
        spiral->addPointList(p, -1);
    // The sources are hidden by undoing them, not removed, so they stay in g while the spiral
    // refers to them.
    a->setUndoState(true);
    b->setUndoState(true);
    spiral->setSources({a, b});
    g.addEntity(spiral);

    DV_Graphic back;
    roundTrip(g, back);
    // Saving left the sources as they were.
    EXPECT_TRUE(a->isUndone());
    EXPECT_TRUE(b->isUndone());

    const auto spirals = live<DV_Luoxuanxian>(back);
    ASSERT_EQ(spirals.size(), 1u);
    const DV_Luoxuanxian& s = *spirals[0];
    EXPECT_FALSE(s.autoFlag);
    EXPECT_DOUBLE_EQ(s.pointStep, 0.1);
    EXPECT_DOUBLE_EQ(s.screwRadius, 0.8);
    EXPECT_DOUBLE_EQ(s.screwDensity, 0.4);
    EXPECT_EQ(s.penIndex(), 12);
    // The sources come back as line entities of the loaded document and are still undone, so
    // live<DV_Line> finds no line at all.
    ASSERT_EQ(s.sources().size(), 2);
    for (DV_Entity* src : s.sources()) {
        EXPECT_TRUE(src->isUndone());
        EXPECT_GE(back.findEntity(src), 0);
        EXPECT_EQ(src->entityType(), DV2::EntityLine);
    }
    EXPECT_TRUE(live<DV_Line>(back).empty());
    // Parts are matched by index and their points compared to 1e-9, so the paths on the loaded
    // spiral must equal those made by screwPaths above. Every part carries the spiral's pen 12.
    ASSERT_EQ(s.parts().size(), spiral->parts().size());
    for (std::size_t i = 0; i < s.parts().size(); ++i) {
        const auto& p = s.parts()[i].points.getVector();
        const auto& q = spiral->parts()[i].points.getVector();
        ASSERT_EQ(p.size(), q.size());
        for (std::size_t j = 0; j < p.size(); ++j) {
            EXPECT_NEAR(p[j].x, q[j].x, 1e-9);
            EXPECT_NEAR(p[j].y, q[j].y, 1e-9);
        }
        EXPECT_EQ(s.parts()[i].pen, 12);
    }
}

TEST_F(FilterVxqMarkingTest, SpiralPathGenerationOnRead) {
    // Each case builds one spiral record and passes it to addLuoxuanxian after startImport, with
    // no file on disk. points counts the points over all parts, and warned says whether the filter
    // reported a warning.
    struct Case {
        const char* name;
        std::vector<double> lengths;
        double s, r, p;
        std::size_t points;
        bool warned;
    };
    const Case cases[] = {
        {"ten points", {10}, 1, 1, 2 * M_PI, 10, false},
        {"segment shorter than the advance", {0.5}, 1, 1, 2 * M_PI, 0, false},
        {"zero step", {10}, 0, 1, 2 * M_PI, 0, true},
        {"negative pitch", {10}, 1, 1, -2 * M_PI, 0, true},
        {"zero radius", {10}, 1, 0, 2 * M_PI, 0, true},
        {"runaway count", {1e12}, 1, 1, 2 * M_PI, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DV_Graphic g;
        DV_FilterVXQ f;
        f.startImport(g, path("x.vxq"));
        f.addLuoxuanxian(spiralRecord(c.lengths, c.s, c.r, c.p));
        const auto spirals = live<DV_Luoxuanxian>(g);
        ASSERT_EQ(spirals.size(), 1u);
        std::size_t n = 0;
        for (const cb_part& part : spirals[0]->parts())
            n += part.points.size();
        EXPECT_EQ(n, c.points);
        // Sources are kept even when no path could be made: one per line in the record.
        EXPECT_EQ(spirals[0]->sources().size(), int(c.lengths.size()));
        EXPECT_EQ(!f.warnings().isEmpty(), c.warned);
        if (c.points == 10) {
            // theta = 0, 1, 2 ... radians around walk points 0, 1, 2 ...
            const auto& pts = spirals[0]->parts()[0].points.getVector();
            for (int j = 0; j < 10; ++j) {
                // For j = 3 the expected point is x = 3 + cos 3 ≈ 2.0100 and y = sin 3 ≈ 0.1411, a
                // unit circle turned one radian for each unit walked along the line.
                EXPECT_NEAR(pts[j].x, j + std::cos(double(j)), 1e-9);
                EXPECT_NEAR(pts[j].y, std::sin(double(j)), 1e-9);
            }
        }
    }
}

TEST_F(FilterVxqMarkingTest, DamagedGeneratorRecordsLoadSafely) {
    DV_Graphic g;
    DV_FilterVXQ f;
    f.startImport(g, path("x.vxq"));
    DRW_ScalePlate plate;
    plate.int10821[0] = 90;
    plate.real10826[1] = 1;
    plate.real10830[0] = 10;
    plate.int10848[0] = 0; // intervals of 0 would divide by zero
    plate.int10848[2] = 0;
    plate.int10848[4] = 0;
    plate.int10857 = 0;
    plate.int10848[1] = 80;
    plate.flag10839[4] = true; // large ticks drawn
    f.addScalePlate(plate);
    DRW_Screw screw;
    screw.radius = 1;
    screw.sizeX = 5;
    screw.sizeY = 5;
    screw.density = 0; // a zero pitch would never reach the outer radius
    screw.count = 20;
    f.addScrew(screw);
    DRW_Screw huge = screw;
    huge.density = 0.1;
    huge.count = 1000000000;
    f.addScrew(huge);
    ASSERT_EQ(live<DV_ScalePlate>(g).size(), 1u);
    // With the values set above, the loaded plate reads a large interval of 1 and holds 91 items,
    // so a zero interval is replaced rather than divided by.
    EXPECT_EQ(live<DV_ScalePlate>(g)[0]->data().largeInterval, 1);
    EXPECT_EQ(live<DV_ScalePlate>(g)[0]->count(), 91u);
    // Both damaged screws are still added: one with zero density, the other with density 0.1 and a
    // count of 10^9. At least two warnings are expected across the three records.
    ASSERT_EQ(live<DV_Screw>(g).size(), 2u);
    EXPECT_GE(f.warnings().size(), 2);
}

TEST_F(FilterVxqMarkingTest, NestedGeneratorsInAHatchBoundary) {
    DV_Graphic g;
    DV_FilterVXQ f;
    f.startImport(g, path("x.vxq"));
    DRW_HatchVxq hatch;
    auto loop = std::make_shared<DRW_HatchLoop>(0);
    auto screw = std::make_shared<DRW_Screw>();
    screw->radius = 1;
    screw->density = 0.5;
    screw->count = 16;
    screw->sizeX = 3;
    screw->sizeY = 3;
    screw->transform[0] = 1;
    screw->transform[1] = 0;
    screw->transform[2] = 0;
    screw->transform[3] = 1;
    loop->objlist.push_back(screw);
    hatch.looplist.push_back(loop);
    f.addHatchVxq(hatch);
    // The entity list is walked directly because the screw comes out undone and live() would skip
    // it.
    std::vector<DV_Screw*> screws;
    for (DV_Entity* e : g.getEntityList())
        if (auto* s = dynamic_cast<DV_Screw*>(e))
            screws.push_back(s);
    ASSERT_EQ(screws.size(), 1u);
    EXPECT_TRUE(screws[0]->isUndone());
    // The record's count of 16 reads back as the screw's resolution, while count() on the entity
    // reads 1.
    EXPECT_EQ(screws[0]->data().resolution, 16);
    EXPECT_EQ(screws[0]->count(), 1u);
}

// Texts as the text, barcode and UDI dialogs leave them: every field those dialogs write
// comes back from the file.
TEST_F(FilterVxqMarkingTest, DialogEditedTextsSurviveASaveAndALoad) {
    DV_Graphic g;
    // The first text uses the QRCode_GS1 style with its element strings in bracketed form. Each
    // barcode parameter, down to the style's margins, sizes and pattern string, gets its own value
    // to compare after loading.
    auto* code = new DV_MText(&g, DV_MTextData(10, 1, 0, 0, 0, 1, 1.0, "(01)0123(17)20250131", "QRCode_GS1"));
    DV_BarcodeParams p;
    p.showText = 1;
    p.textFont = "standard";
    p.textWidthFactor = 0.3;
    p.textHeight = 5;
    p.textLetterSpacing = 1.5;
    p.offsetX = 0.5;
    p.offsetY = -0.25;
    p.boxWidth = 12;
    p.boxHeight = 3;
    p.customTextOn = true;
    p.customText = QString::fromUtf8("批号 7");
    p.style.drawBorder = true;
    p.style.quietFrame = true;
    p.style.marginLeft = 1;
    p.style.marginRight = 2;
    p.style.marginTop = 3;
    p.style.marginBottom = 4;
    p.style.barHeight = 20;
    p.style.moduleSize = 0.4;
    p.style.fitWidth = 15;
    p.style.fitHeight = 16;
    p.style.reserved = 2;
    p.style.wrapperValue = 0.25;
    p.style.pattern = "1&1&1#2&2.5&2#3&3&3#4&4&4";
    p.style.sizeOption = 4;
    p.style.option2 = 5;
    p.style.option3 = 3;
    p.style.moduleShape = 2;
    p.style.dotPercent = 60;
    p.style.pdfValueA = 7;
    p.style.pdfValueB = 9;
    code->setBarcodeParams(p);
    // Two variable fields, each with a UDI prefix, the second a date; the prefixes and the date
    // text must come back in this order.
    DV_VariableTextItemList fields;
    DV_VariableTextItem di;
    di.text = "0123";
    di.udiPrefix = "(01)";
    fields.append(di);
    DV_VariableTextItem expiry;
    expiry.sourceType = DV_VariableTextItem::KindDate;
    expiry.text = "2025-01-31";
    expiry.udiPrefix = "(17)";
    fields.append(expiry);
    code->setVariableTextItems(fields);
    g.addEntity(code);

    // A single variable field with variable text enabled; after loading, singleItemPrefix()
    // reports that field's prefix.
    auto* split = new DV_MText(&g, DV_MTextData(5, 0.3, 0, 0, 0, 1, 1.0, "0123", "standard"));
    DV_VariableTextItemList one;
    one.append(di);
    split->setVariableTextItems(one);
    split->setVariableTextEnabled(true);
    split->setTransformOffset(DV_Vector(40, 50));
    g.addEntity(split);

    // In DV_MTextData the fifth value, 1, reads back as the drawing direction and the seventh,
    // 2.5, as the line spacing factor. Every arc layout flag is set true so each one is shown to
    // be written.
    auto* curved = new DV_MText(&g, DV_MTextData(4, 0.5, 1, 1, 1, 1, 2.5, "ARC", "standard"));
    curved->setSizeMode(3);
    curved->setLetterSpacing(3);
    curved->setBold(true);
    DV_ArcLayout arc;
    arc.enable = true;
    arc.diameter = 30;
    arc.referenceAngle = 0.75;
    arc.enableanglerange = true;
    arc.angleRange = 1.5;
    arc.isreverse = true;
    arc.ishandstand = true;
    arc.arcmode = 1;
    curved->setLayoutBlock(arc);
    g.addEntity(curved);

    DV_Graphic back;
    roundTrip(g, back);
    const auto texts = live<DV_MText>(back);
    ASSERT_EQ(texts.size(), 3u);

    // Texts come back in the order they were added: texts[0] is the barcode, texts[1] the single
    // field and texts[2] the arc text.
    const DV_BarcodeParams& q = texts[0]->barcodeParams();
    EXPECT_EQ(texts[0]->getStyle(), "QRCode_GS1");
    EXPECT_EQ(q.showText, p.showText);
    EXPECT_EQ(q.textFont, p.textFont);
    EXPECT_DOUBLE_EQ(q.textWidthFactor, p.textWidthFactor);
    EXPECT_DOUBLE_EQ(q.textHeight, p.textHeight);
    EXPECT_DOUBLE_EQ(q.textLetterSpacing, p.textLetterSpacing);
    EXPECT_DOUBLE_EQ(q.offsetX, p.offsetX);
    EXPECT_DOUBLE_EQ(q.offsetY, p.offsetY);
    EXPECT_DOUBLE_EQ(q.boxWidth, p.boxWidth);
    EXPECT_DOUBLE_EQ(q.boxHeight, p.boxHeight);
    EXPECT_EQ(q.customTextOn, p.customTextOn);
    EXPECT_EQ(q.customText, p.customText);
    EXPECT_EQ(q.style.drawBorder, p.style.drawBorder);
    EXPECT_EQ(q.style.quietFrame, p.style.quietFrame);
    EXPECT_DOUBLE_EQ(q.style.marginLeft, 1);
    EXPECT_DOUBLE_EQ(q.style.marginBottom, 4);
    EXPECT_DOUBLE_EQ(q.style.barHeight, 20);
    EXPECT_DOUBLE_EQ(q.style.moduleSize, 0.4);
    EXPECT_DOUBLE_EQ(q.style.fitWidth, 15);
    EXPECT_DOUBLE_EQ(q.style.fitHeight, 16);
    EXPECT_DOUBLE_EQ(q.style.reserved, 2);
    EXPECT_DOUBLE_EQ(q.style.wrapperValue, 0.25);
    EXPECT_EQ(q.style.pattern, p.style.pattern);
    EXPECT_EQ(q.style.sizeOption, 4);
    EXPECT_EQ(q.style.option2, 5);
    EXPECT_EQ(q.style.option3, 3);
    EXPECT_EQ(q.style.moduleShape, 2);
    EXPECT_EQ(q.style.dotPercent, 60);
    EXPECT_EQ(q.style.pdfValueA, 7);
    EXPECT_EQ(q.style.pdfValueB, 9);
    ASSERT_EQ(texts[0]->variableTextItems().size(), 2);
    EXPECT_EQ(texts[0]->variableTextItems().at(0).udiPrefix, "(01)");
    EXPECT_EQ(texts[0]->variableTextItems().at(1).udiPrefix, "(17)");
    EXPECT_EQ(texts[0]->variableTextItems().at(1).text, "2025-01-31");

    EXPECT_TRUE(texts[1]->isVariableTextEnabled());
    EXPECT_EQ(texts[1]->singleItemPrefix(), "(01)");
    EXPECT_EQ(texts[1]->getTransformOffset(), DV_Vector(40, 50));

    const DV_ArcLayout& a = texts[2]->layoutBlock();
    EXPECT_TRUE(a.enable);
    EXPECT_DOUBLE_EQ(a.diameter, 30);
    EXPECT_DOUBLE_EQ(a.referenceAngle, 0.75);
    EXPECT_TRUE(a.enableanglerange);
    EXPECT_DOUBLE_EQ(a.angleRange, 1.5);
    EXPECT_TRUE(a.isreverse);
    EXPECT_TRUE(a.ishandstand);
    EXPECT_EQ(a.arcmode, 1);
    EXPECT_EQ(texts[2]->getSizeMode(), 3);
    EXPECT_DOUBLE_EQ(texts[2]->getLetterSpacing(), 3);
    EXPECT_TRUE(texts[2]->isBold());
    EXPECT_EQ(texts[2]->getDrawingDirection(), 1);
    EXPECT_DOUBLE_EQ(texts[2]->getLineSpacingFactor(), 2.5);
}
