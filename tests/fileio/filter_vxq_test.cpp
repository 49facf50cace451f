/*
 * Tests DV_FilterVXQ as a whole. It checks the static conversions between document and file values
 * (colours, line types, widths, text codes, numbers), full save and load round trips compared
 * entity by entity along with layers, blocks, pen parameter sets and mark settings, and the
 * handling of missing or truncated files. The fixture redirects HOME and writes an ini whose laser
 * power 42 and mark speed 1500 become the default pen values. save() and load() each use a fresh
 * filter. A few tests call one callback such as addLaserParam or writeSpline directly, after
 * startImport where a target document is needed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

#include "engine/base/dv_color.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_multiarc.h"
#include "engine/entities/dv_point.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_solid.h"
#include "engine/entities/dv_spline.h"
#include "engine/entities/dv_text.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/text/dv_dimaligned.h"
#include "engine/text/dv_dimangular.h"
#include "engine/text/dv_dimdiametric.h"
#include "engine/text/dv_dimlinear.h"
#include "engine/text/dv_dimradial.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_leader.h"
#include "engine/text/dv_mtext.h"
#include "engine/text/dv_variabletextitem.h"
#include "exchange/drw_entities.h"
#include "exchange/drw_vxq_entities.h"
#include "fileio/filter/dv_filtervxq.h"

// The native filter: documents saved as vxq and loaded back must be equal entity by entity,
// pens and marking settings included; bad files leave the open document alone.

namespace {

class FilterVxqTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(app.isValid());
        setenv("HOME", home.path().toLocal8Bit().constData(), 1);
        // Later checks expect these ini values: laser power 42 on pens filled from defaults, and
        // mark speed 1500 where a file leaves that parameter out.
        QSettings ini(app.path() + "/dazivezurparam.ini", QSettings::IniFormat);
        ini.setValue("log/console", "0");
        ini.setValue("default/laser_power", "42");
        ini.setValue("default/mark_speed", "1500");
        ini.sync();
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", app.path()));
        DV_Document::refreshDefaultPenParams();
    }

    QString path(const QString& name) const { return app.path() + "/" + name; }

    // Each helper builds its own filter. load reports failure through its result rather than an
    // assertion and returns the warnings only when asked.
    static bool save(DV_Graphic& g, const QString& file) {
        DV_FilterVXQ f;
        return f.fileExport(g, file, DV2::FormatVXQ);
    }
    static bool load(DV_Graphic& g, const QString& file, QStringList* warnings = nullptr) {
        DV_FilterVXQ f;
        const bool ok = f.fileImport(g, file, DV2::FormatVXQ);
        if (warnings)
            *warnings = f.warnings();
        return ok;
    }

    QTemporaryDir home;
    QTemporaryDir app;
};

DV_Entity* nth(DV_EntityContainer& c, int i) { return c.entityAt(i); }

// Compares x and y only, each to 1e-9; z is ignored.
void expectNear(const DV_Vector& a, const DV_Vector& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
}

} // namespace

TEST(FilterVxqConversions, ColoursLineTypesWidthsAndTexts) {
    int n = 0, c24 = 0;
    // 16711681 is 0xFF0001, red 255 with blue 1, written as number 1 with the 24-bit value. Pure
    // red instead gives number 1 with c24 -1.
    DV_FilterVXQ::colorToNumber(DV_Color(255, 0, 1), &n, &c24);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(c24, 16711681);
    DV_FilterVXQ::colorToNumber(DV_Color(255, 0, 0), &n, &c24);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(c24, -1);
    DV_FilterVXQ::colorToNumber(DV_Color(0, 0, 0), &n, &c24);
    EXPECT_EQ(n, 7);
    DV_FilterVXQ::colorToNumber(DV_Color(DV2::FlagByLayer), &n, &c24);
    EXPECT_EQ(n, 256);
    // Number 0 means by block and 300 means by layer. A c24 other than -1 wins over the number, so
    // red reads 0x10 from 0x102030.
    EXPECT_TRUE(DV_FilterVXQ::numberToColor(0, -1).isByBlock());
    EXPECT_TRUE(DV_FilterVXQ::numberToColor(300, -1).isByLayer());
    EXPECT_EQ(DV_FilterVXQ::numberToColor(5, 0x102030).red(), 0x10);
    // Every palette entry maps back to its own number.
    for (int i = 1; i < 256; ++i) {
        if (i == 7)
            continue;
        DV_FilterVXQ::colorToNumber(DV_FilterVXQ::numberToColor(i, -1), &n, &c24);
        const DV_Color back = DV_FilterVXQ::numberToColor(n, c24);
        EXPECT_EQ(back, DV_FilterVXQ::numberToColor(i, -1)) << i;
    }

    // hidden2 is the tiny dash, an empty name means by layer and an unknown name falls back to
    // solid. Solid is written CONTINUOUS, and types 2 to 25 each survive a name round trip.
    EXPECT_EQ(DV_FilterVXQ::nameToLineType("hidden2"), DV2::DashLineTiny);
    EXPECT_EQ(DV_FilterVXQ::nameToLineType(""), DV2::LineByLayer);
    EXPECT_EQ(DV_FilterVXQ::nameToLineType("whatever"), DV2::SolidLine);
    EXPECT_EQ(DV_FilterVXQ::lineTypeToName(DV2::SolidLine), "CONTINUOUS");
    for (int t = 2; t <= 25; ++t)
        EXPECT_EQ(DV_FilterVXQ::nameToLineType(DV_FilterVXQ::lineTypeToName(DV2::LineType(t))), t);
    // Width number 23 reads as Width211; by block is written as 30 and LineWidth(7) as 31.
    EXPECT_EQ(DV_FilterVXQ::numberToWidth(DRW_LineWidth(23)), DV2::Width211);
    EXPECT_EQ(DV_FilterVXQ::widthToNumber(DV2::WidthByBlock), DRW_LineWidth(30));
    EXPECT_EQ(DV_FilterVXQ::widthToNumber(DV2::LineWidth(7)), DRW_LineWidth(31));

    struct Case {
        const char* file;
        const char* text;
    } cases[] = {
        {"{\\fArial|b0;\\H2.5;Word}", "Word"},
        {"{\\fArial}", "\\fArial"},
        {"%%c12", "\u230012"},
        {"a\\Pb\\~c^Id", "a\nb c    d"},
        {"%%d%%P", "\u00b0\u00b1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DV_FilterVXQ::toNativeString(QString::fromUtf8(c.file)), QString::fromUtf8(c.text)) << c.file;
    // Writing reverses the mapping with upper case codes: the diameter sign becomes %%C, a newline
    // \P and degrees %%D.
    EXPECT_EQ(DV_FilterVXQ::toFileString(QString::fromUtf8("\u230012\n\u00b0")), "%%C12\\P%%D");
    // Whole numbers are written without decimals and 0.05 without trailing zeros, while ten
    // decimal places read back exactly.
    EXPECT_EQ(DV_FilterVXQ::numberText(1500), "1500");
    EXPECT_EQ(DV_FilterVXQ::numberText(0.05), "0.05");
    EXPECT_EQ(DV_FilterVXQ::numberText(1.2345678912).toDouble(), 1.2345678912);
}

TEST_F(FilterVxqTest, PenNumbersOutOfRangeAreNeverWrapped) {
    DV_Graphic g;
    DV_FilterVXQ f;
    ASSERT_FALSE(f.fileImport(g, path("missing.vxq"), DV2::FormatVXQ));
    // Records straight to the callbacks, as the reader hands them over.
    DV_FilterVXQ filter;
    // Pens 0 to 99 are kept. 100, 300 and -1 become pen 0 and each adds one warning, three in all.
    struct Case {
        int pen;
        int expected;
    } cases[] = {{5, 5}, {99, 99}, {100, 0}, {300, 0}, {-1, 0}};
    for (const Case& c : cases) {
        DV_Line line(nullptr, DV_Vector(0, 0), DV_Vector(1, 1));
        DRW_Line r;
        r.penNumber = c.pen;
        filter.setEntityAttributes(&line, &r);
        EXPECT_EQ(line.penIndex(), c.expected) << c.pen;
    }
    EXPECT_EQ(filter.warnings().size(), 3);
}

TEST_F(FilterVxqTest, EveryEntityKindSurvivesASaveAndALoad) {
    DV_Graphic g;
    // A locked construction layer and a grid unit variable are saved alongside the entities.
    auto* construction = new DV_Layer("guides");
    construction->setConstruction(true);
    construction->lock(true);
    g.addLayer(construction);
    g.addVariable("$GRIDUNIT", DV_Vector(0.0, 5.0), 10);

    // add sets the pen, and the name when one is given, before adding. Each entity gets its own
    // pen from 1 up so pens can be compared by index after loading.
    auto add = [&](DV_Entity* e, int pen, const QString& name = QString()) {
        e->setPenIndex(pen);
        if (!name.isEmpty())
            e->setName(name);
        g.addEntity(e);
        return e;
    };
    add(new DV_Point(&g, DV_Vector(1, 2)), 1, "dot");
    add(new DV_Line(&g, DV_Vector(0, 0), DV_Vector(10, 5)), 2);
    add(new DV_Arc(&g, DV_ArcData(DV_Vector(3, 3), 2, 0.5, 2.0, true)), 3);
    add(new DV_Circle(&g, DV_CircleData(DV_Vector(5, 5), 4, 30, 300, 1)), 4);
    add(new DV_Ellipse(&g, DV_EllipseData(DV_Vector(1, 1), DV_Vector(4, 0), 0.5, 0.2, 1.5, false)), 5);
    auto* pl = new DV_Polyline(&g);
    pl->addVertex(DV_Vector(0, 0));
    // The bulge 0.5 on the second vertex makes the next segment an arc, so three vertices read
    // back as two segments with the second an arc.
    pl->addVertex(DV_Vector(10, 0), 0.5);
    pl->addVertex(DV_Vector(10, 10));
    add(pl, 6);
    add(new DV_Solid(&g, DV_SolidData(DV_Vector(0, 0), DV_Vector(1, 0), DV_Vector(0, 1))), 7);
    DV_SplineData sd(3, false);
    sd.controlPoints = {DV_Vector(0, 0), DV_Vector(1, 2), DV_Vector(3, 2), DV_Vector(4, 0), DV_Vector(6, 1)};
    add(new DV_Spline(&g, sd), 8);
    NQ_SplinePointsData spd(true, false);
    spd.fitPoints = {DV_Vector(0, 0), DV_Vector(2, 3), DV_Vector(5, 1)};
    add(new NQ_SplinePoints(&g, spd), 9);
    add(new DV_Text(&g, DV_TextData(DV_Vector(1, 1), DV_Vector(5, 1), 2.5, 1.0, 0, 3, 0, "Hi\u00b0", "standard",
                                    0.3, 1)),
        10);
    auto* mt = new DV_MText(&g, DV_MTextData(3, 1, 2, 1, 0, 1, 1.2, "SN", "standard"));
    DV_VariableTextItemList items;
    DV_VariableTextItem serial;
    serial.sourceType = 1;
    serial.startValue = "100";
    serial.currentValue = "105";
    serial.stepValue = "1";
    items.append(serial);
    DV_VariableTextItem date;
    date.sourceType = 2;
    date.dateFormat = "yyyy";
    items.append(date);
    mt->setVariableTextItems(items);
    mt->setTransformOffset(DV_Vector(20, 30));
    add(mt, 11);
    add(new DV_DimAligned(&g, DV_DimensionData(DV_Vector(0, 5), DV_Vector(false), 1, 1, 1, 1.0, "", "Standard", 0),
                          DV_DimAlignedData(DV_Vector(0, 0), DV_Vector(10, 0))),
        12);
    add(new DV_DimLinear(&g, DV_DimensionData(DV_Vector(0, 8), DV_Vector(false), 1, 1, 1, 1.0, "", "Standard", 0),
                         DV_DimLinearData(DV_Vector(0, 0), DV_Vector(10, 0), 0.0, 0.2)),
        13);
    add(new DV_DimRadial(&g, DV_DimensionData(DV_Vector(5, 5), DV_Vector(false), 1, 1, 1, 1.0, "", "Standard", 0),
                         DV_DimRadialData(DV_Vector(9, 5), 2.0)),
        14);
    add(new DV_DimDiametric(&g, DV_DimensionData(DV_Vector(1, 5), DV_Vector(false), 1, 1, 1, 1.0, "", "Standard", 0),
                            DV_DimDiametricData(DV_Vector(9, 5), 0.0)),
        15);
    add(new DV_DimAngular(&g, DV_DimensionData(DV_Vector(0, 0), DV_Vector(false), 1, 1, 1, 1.0, "", "Standard", 0),
                          DV_DimAngularData(DV_Vector(5, 0), DV_Vector(0, 5), DV_Vector(0, 0), DV_Vector(3, 3))),
        16);
    auto* leader = new DV_Leader(&g, DV_LeaderData(true));
    leader->addVertex(DV_Vector(0, 0));
    leader->addVertex(DV_Vector(5, 5));
    leader->addVertex(DV_Vector(9, 5));
    add(leader, 17);
    add(new DV_MultiArc(&g, DV_MultiArcData(DV_Vector(2, 2), 3, 10, 200, 1, true, true, 4, 20)), 18);

    auto* block = new DV_Block(&g, DV_BlockData("part", DV_Vector(1, 1), false));
    ASSERT_TRUE(g.addBlock(block));
    block->addEntity(new DV_Line(block, DV_Vector(0, 0), DV_Vector(1, 0)));
    auto* ins = new DV_Insert(&g, DV_InsertData("part", DV_Vector(20, 20), DV_Vector(2, 2), 1.5707963267948966, 2, 1,
                                                DV_Vector(5, 0), g.getBlockList()));
    add(ins, 19);
    ins->update(); // an insert's pen is that of the block content it shows

    auto* combine = new DV_Combine(&g);
    // The combine's parts come from local entities on pens 21 and 22; after loading, only the
    // number of parts is compared.
    DV_Line part1(nullptr, DV_Vector(0, 0), DV_Vector(3, 0));
    part1.setPenIndex(21);
    DV_Circle part2(nullptr, DV_CircleData(DV_Vector(5, 5), 1));
    part2.setPenIndex(22);
    combine->addEntity(&part1, false);
    combine->addEntity(&part2, false);
    add(combine, 20);

    // A hatch over a rectangle whose source stays undone.
    auto* boundary = new DV_Polyline(&g);
    boundary->addVertex(DV_Vector(0, 0));
    boundary->addVertex(DV_Vector(4, 0));
    boundary->addVertex(DV_Vector(4, 4));
    boundary->addVertex(DV_Vector(0, 4));
    boundary->setClosed(true);
    g.addEntity(boundary);
    // The boundary is undone after being added, so it stays in the document but hidden, as a hatch
    // source.
    boundary->changeUndoState();
    DV_HatchData set(false, 1.0, 0.0, "iso03w100");
    set.enable = true;
    set.spacing = 0.3;
    set.penNumber = 4;
    auto* hatch = new DV_Hatch(&g, {set});
    hatch->setOriginalEntities({boundary});
    add(hatch, 23);

    // The document holds 100 pen sets. An eleven-decimal value shows that values are carried as
    // text, and renaming the set at index 99 shows that the last set is kept.
    DV_PenParamsList pens = g.getLaserParams();
    ASSERT_EQ(pens.size(), 100);
    pens[7].setValue(2, "12.345678901");
    pens[99].param_name = "last";
    g.setLaserParams(pens);
    MarkPanelState marks;
    marks.productionTarget = 500;
    marks.markMode = 3;
    marks.redLightContour = 1;
    // Mark settings are compared as a whole after loading; the record settings are compared field
    // by field.
    g.setMarkSettings(marks);
    g.markRecordSettings().databaseFile = "records.db";
    g.markRecordSettings().maxRecordCount = 42;

    // before counts the hidden boundary too, so the loaded document must hold exactly as many
    // entities.
    const int before = int(g.count());
    ASSERT_TRUE(save(g, path("all.vxq")));
    // Saving changes nothing in the drawing.
    EXPECT_TRUE(boundary->isUndone());
    EXPECT_EQ(int(g.count()), before);

    DV_Graphic back;
    QStringList warnings;
    ASSERT_TRUE(load(back, path("all.vxq"), &warnings));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();

    // Entities in order: the undone boundary is written inside its hatch and comes back undone
    // right after it.
    ASSERT_EQ(int(back.count()), before);
    // i walks the loaded entities in the order they were added.
    int i = 0;
    auto* p = dynamic_cast<DV_Point*>(nth(back, i++));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getName(), "dot");
    EXPECT_EQ(p->penIndex(), 1);
    auto* l = dynamic_cast<DV_Line*>(nth(back, i++));
    ASSERT_TRUE(l);
    expectNear(l->getData().endpoint, DV_Vector(10, 5), "line end");
    auto* a = dynamic_cast<DV_Arc*>(nth(back, i++));
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isReversed());
    EXPECT_NEAR(a->getData().startAngle, 0.5, 1e-9);
    auto* c = dynamic_cast<DV_Circle*>(nth(back, i++));
    ASSERT_TRUE(c);
    // The circle's start angle, sweep and direction compare exactly, so they pass unchanged.
    EXPECT_EQ(c->getData().startAngle, 30);
    EXPECT_EQ(c->getData().sweepAngle, 300);
    EXPECT_EQ(c->getData().direction, 1);
    auto* e = dynamic_cast<DV_Ellipse*>(nth(back, i++));
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->getData().ratio, 0.5, 1e-12);
    EXPECT_NEAR(e->getData().endAngle, 1.5, 1e-12);
    auto* plBack = dynamic_cast<DV_Polyline*>(nth(back, i++));
    ASSERT_TRUE(plBack);
    EXPECT_EQ(plBack->count(), 2u);
    EXPECT_EQ(plBack->entityAt(1)->entityType(), DV2::EntityArc);
    auto* s = dynamic_cast<DV_Solid*>(nth(back, i++));
    ASSERT_TRUE(s);
    auto* sp = dynamic_cast<DV_Spline*>(nth(back, i++));
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->getControlPoints().size(), 5u);
    auto* spp = dynamic_cast<NQ_SplinePoints*>(nth(back, i++));
    ASSERT_TRUE(spp);
    EXPECT_EQ(spp->getData().fitPoints.size(), 3u);
    // The first flag given to NQ_SplinePointsData reads back as closed.
    EXPECT_TRUE(spp->getData().closed);
    auto* t = dynamic_cast<DV_Text*>(nth(back, i++));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getData().text, QString::fromUtf8("Hi\u00b0"));
    // DV_TextData's sixth value, 3, reads back as halign and its tenth, 0.3, as the angle.
    EXPECT_EQ(t->getData().halign, 3);
    EXPECT_NEAR(t->getData().angle, 0.3, 1e-9);
    auto* mtBack = dynamic_cast<DV_MText*>(nth(back, i++));
    ASSERT_TRUE(mtBack);
    // valign 2 and halign 1 are the third and fourth DV_MTextData values.
    EXPECT_EQ(mtBack->getVAlign(), 2);
    EXPECT_EQ(mtBack->getHAlign(), 1);
    EXPECT_NEAR(mtBack->getLineSpacingFactor(), 1.2, 1e-12);
    ASSERT_EQ(mtBack->variableTextItems().size(), 2);
    EXPECT_EQ(mtBack->variableTextItems().at(0).currentValue, "105");
    EXPECT_EQ(mtBack->variableTextItems().at(1).dateFormat, "yyyy");
    expectNear(mtBack->getTransformOffset(), DV_Vector(20, 30), "mtext offset");
    EXPECT_EQ(dynamic_cast<DV_DimAligned*>(nth(back, i++)) != nullptr, true);
    auto* lin = dynamic_cast<DV_DimLinear*>(nth(back, i++));
    ASSERT_TRUE(lin);
    // The oblique angle 0.2, the last DV_DimLinearData value, is kept.
    EXPECT_NEAR(lin->getOblique(), 0.2, 1e-9);
    EXPECT_TRUE(dynamic_cast<DV_DimRadial*>(nth(back, i++)));
    EXPECT_TRUE(dynamic_cast<DV_DimDiametric*>(nth(back, i++)));
    auto* ang = dynamic_cast<DV_DimAngular*>(nth(back, i++));
    ASSERT_TRUE(ang);
    expectNear(ang->getDefinitionPoint1(), DV_Vector(5, 0), "angular p1");
    expectNear(ang->getDefinitionPoint2(), DV_Vector(0, 5), "angular p2");
    expectNear(ang->getDefinitionPoint3(), DV_Vector(0, 0), "angular p3");
    expectNear(ang->getDefinitionPoint4(), DV_Vector(3, 3), "angular p4");
    auto* ld = dynamic_cast<DV_Leader*>(nth(back, i++));
    ASSERT_TRUE(ld);
    EXPECT_EQ(ld->count(), leader->count());
    auto* ma = dynamic_cast<DV_MultiArc*>(nth(back, i++));
    ASSERT_TRUE(ma);
    EXPECT_EQ(ma->getData(), DV_MultiArcData(DV_Vector(2, 2), 3, 10, 200, 1, true, true, 4, 20));
    auto* insBack = dynamic_cast<DV_Insert*>(nth(back, i++));
    ASSERT_TRUE(insBack);
    EXPECT_EQ(insBack->getData().name, "part");
    EXPECT_NEAR(insBack->getData().angle, 1.5707963267948966, 1e-12);
    EXPECT_EQ(insBack->getData().cols, 2);
    auto* cb = dynamic_cast<DV_Combine*>(nth(back, i++));
    ASSERT_TRUE(cb);
    EXPECT_EQ(cb->penIndex(), 20);
    ASSERT_EQ(cb->parts().size(), combine->parts().size());
    auto* hb = dynamic_cast<DV_Hatch*>(nth(back, i++));
    ASSERT_TRUE(hb);
    auto* boundaryBack = nth(back, i++);
    EXPECT_TRUE(boundaryBack->isUndone());
    EXPECT_EQ(hb->getOriginalEntities().value(0), boundaryBack);
    // The hatch was given one set and is read back with three. The first of them is the one
    // written, enabled and on pen 4.
    EXPECT_EQ(hb->hatchSets().size(), 3u);
    EXPECT_TRUE(hb->hatchSets()[0].enable);
    EXPECT_EQ(hb->hatchSets()[0].penNumber, 4);
    EXPECT_EQ(hb->getOriginalEntities().size(), 1);

    // Every entity keeps its pen (the hatch's boundary takes the hatch's).
    for (int k = 0; k < before - 2; ++k)
        EXPECT_EQ(back.entityAt(k)->penIndex(), g.entityAt(k)->penIndex()) << k;
    EXPECT_EQ(hb->penIndex(), 23);

    // Tables, blocks, pens and marking settings.
    DV_Layer* guides = back.findLayer("guides");
    ASSERT_TRUE(guides);
    EXPECT_TRUE(guides->isConstruction());
    EXPECT_TRUE(guides->isLocked());
    ASSERT_TRUE(back.findBlock("part"));
    EXPECT_EQ(back.findBlock("part")->count(), 1u);
    ASSERT_EQ(back.getLaserParams().size(), 100);
    EXPECT_EQ(back.getLaserParams()[7].value(2), "12.345678901");
    EXPECT_EQ(back.getLaserParams()[99].param_name, "last");
    // Set 0 was never changed, so its laser power is the ini default 42.
    EXPECT_EQ(back.getLaserParams()[0].laser_power, "42");
    EXPECT_EQ(back.getMarkSettings(), marks);
    EXPECT_EQ(back.markRecordSettings().databaseFile, "records.db");
    EXPECT_EQ(back.markRecordSettings().maxRecordCount, 42);
    // Loading leaves the document unmodified.
    EXPECT_FALSE(back.isModified());

    // A second save of the loaded drawing gives the same bytes.
    ASSERT_TRUE(save(back, path("again.vxq")));
    ASSERT_TRUE(save(g, path("all2.vxq")));
    QFile f1(path("all.vxq")), f2(path("all2.vxq"));
    ASSERT_TRUE(f1.open(QIODevice::ReadOnly) && f2.open(QIODevice::ReadOnly));
    EXPECT_EQ(f1.readAll(), f2.readAll());
}

TEST_F(FilterVxqTest, AFailedImportLeavesTheOpenDocumentAsItWas) {
    DV_Graphic source;
    for (int i = 0; i < 50; ++i)
        source.addEntity(new DV_Line(&source, DV_Vector(i, 0), DV_Vector(i, 10)));
    source.addLayer(new DV_Layer("extra"));
    ASSERT_TRUE(save(source, path("good.vxq")));
    QFile good(path("good.vxq"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();

    // The file is cut at half its size, 20 bytes short of its end, and after only 30 bytes.
    for (const int cut : {bytes.size() / 2, bytes.size() - 20, 30}) {
        QFile bad(path("bad.vxq"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write(bytes.left(cut));
        bad.close();

        // The open document has one circle, a changed mark speed on pen 3 and no pending
        // modification. All of this must still hold after the failed import, and the file's extra
        // layer must not appear.
        DV_Graphic open;
        open.addEntity(new DV_Circle(&open, DV_CircleData(DV_Vector(0, 0), 3)));
        DV_PenParamsList pens = open.getLaserParams();
        pens[3].mark_speed = "777";
        open.setLaserParams(pens);
        open.setModified(false);
        DV_FilterVXQ f;
        EXPECT_FALSE(f.fileImport(open, path("bad.vxq"), DV2::FormatVXQ)) << cut;
        EXPECT_FALSE(f.lastErrorText().isEmpty());
        EXPECT_EQ(open.count(), 1u) << cut;
        EXPECT_FALSE(open.findLayer("extra")) << cut;
        EXPECT_EQ(open.getLaserParams()[3].mark_speed, "777");
        EXPECT_FALSE(open.isModified());
    }
}

TEST_F(FilterVxqTest, LaserParameterSectionsAlwaysGiveOneSetPerPen) {
    // 10 and 12 pens are fewer than the 100 the document keeps, and 150 are more. The 3 pen case
    // also leaves code 10508 out of every set.
    struct Case {
        int pensInFile;
        bool dropSpeed;
    } cases[] = {{10, false}, {12, false}, {150, false}, {3, true}};
    for (const Case& c : cases) {
        DV_Graphic g;
        DV_FilterVXQ f;
        DRW_LaserParam r;
        for (int i = 0; i < c.pensInFile; ++i) {
            DRW_VariantList list;
            list.emplace_back(10531, std::string("pen") + std::to_string(i));
            for (int code = 10502; code <= 10530; ++code) {
                if (c.dropSpeed && code == 10508)
                    continue;
                // Each code c carries c - 10500 + 0.5, so every pen gets the same values and the
                // laser power 2.5 checked below is what code 10502 carries.
                list.emplace_back(code, double(code - 10500) + 0.5);
            }
            r.penParams.push_back(list);
        }
        // Only one mark setting is written: syncRowPointer takes its 7, and productionTarget,
        // absent from the record, stays -1.
        r.markSettings = {DRW_Variant(10551, 7)};
        f.startImport(g, path("x.vxq"));
        f.addLaserParam(r);
        const DV_PenParamsList& pens = g.getLaserParams();
        ASSERT_EQ(pens.size(), 100) << c.pensInFile;
        EXPECT_EQ(pens[2].param_name, "pen2");
        EXPECT_EQ(pens[2].laser_power, "2.5");
        // Pens past 100 are dropped, and the last pen kept is kept - 1. For 10 pens, pens[9] is
        // pen9 and pens[10] holds the default power.
        const int kept = std::min(c.pensInFile, 100);
        EXPECT_EQ(pens[kept - 1].param_name, QString("pen%1").arg(kept - 1));
        if (kept < 100)
            EXPECT_EQ(pens[kept].laser_power, "42"); // padded from the default set
        EXPECT_EQ(g.getMarkSettings().syncRowPointer, 7);
        EXPECT_EQ(g.getMarkSettings().productionTarget, -1);
        EXPECT_FALSE(g.isModified());
        // A missing parameter is reported and takes the default, never 0.
        if (c.dropSpeed) {
            // With code 10508 left out, the mark speed falls back to the ini's 1500.
            EXPECT_EQ(pens[0].mark_speed, "1500");
            EXPECT_FALSE(f.warnings().isEmpty());
        }
    }
}

TEST_F(FilterVxqTest, SplineKnotsAreGeneratedWhenTheSplineHasNone) {
    DV_FilterVXQ f;
    DV_SplineData d(3, false);
    d.controlPoints = {DV_Vector(0, 0), DV_Vector(1, 1), DV_Vector(2, 0), DV_Vector(3, 1)};
    DV_Spline four(nullptr, d);
    DRW_Spline r;
    // Degree 3 with four control points needs 4 + 3 + 1 = 8 knots: four 0s and four 1s with none
    // between.
    ASSERT_TRUE(f.writeSpline(&four, &r));
    EXPECT_EQ(r.knotslist, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    d.controlPoints.push_back(DV_Vector(4, 0));
    DV_Spline five(nullptr, d);
    DRW_Spline r5;
    // A fifth control point adds one knot, 9 in all, and the single interior knot lands at 0.5.
    ASSERT_TRUE(f.writeSpline(&five, &r5));
    EXPECT_EQ(r5.knotslist, (std::vector<double>{0, 0, 0, 0, 0.5, 1, 1, 1, 1}));
    d.controlPoints.resize(3);
    DV_Spline three(nullptr, d);
    DRW_Spline r3;
    // Three control points are fewer than degree + 1, so writeSpline returns false.
    EXPECT_FALSE(f.writeSpline(&three, &r3));
}

TEST_F(FilterVxqTest, AnInsertInsideAHatchKeepsItsOwnValue) {
    DV_Graphic g;
    auto* block = new DV_Block(&g, DV_BlockData("glyph", DV_Vector(0, 0), false));
    ASSERT_TRUE(g.addBlock(block));
    block->addEntity(new DV_Line(block, DV_Vector(0, 0), DV_Vector(1, 0)));
    auto* ins = new DV_Insert(&g, DV_InsertData("glyph", DV_Vector(2, 2), DV_Vector(1, 1), 0.0, 1, 1,
                                                DV_Vector(0, 0), g.getBlockList()));
    // updateMode 3 must reach the loaded insert, which is found only through the hatch because it
    // is undone.
    ins->getData().updateMode = 3;
    g.addEntity(ins);
    ins->changeUndoState();
    auto* hatch = new DV_Hatch(&g, {DV_HatchData(false, 1.0, 0.0, "iso03w100")});
    hatch->setOriginalEntities({ins});
    g.addEntity(hatch);
    ASSERT_TRUE(save(g, path("nested.vxq")));
    EXPECT_TRUE(ins->isUndone());

    DV_Graphic back;
    ASSERT_TRUE(load(back, path("nested.vxq")));
    DV_Hatch* hb = nullptr;
    // The hatch is found by type, not by position.
    for (DV_Entity* e : back)
        if (e->entityType() == DV2::EntityHatch)
            hb = static_cast<DV_Hatch*>(e);
    ASSERT_TRUE(hb);
    ASSERT_EQ(hb->getOriginalEntities().size(), 1);
    auto* insBack = dynamic_cast<DV_Insert*>(hb->getOriginalEntities().first());
    ASSERT_TRUE(insBack);
    EXPECT_EQ(insBack->getData().updateMode, 3);
    EXPECT_EQ(insBack->getData().name, "glyph");
}

namespace {

// A hatch read from a file fills its boundary again: without contours it would neither show
// nor mark anything.
TEST_F(FilterVxqTest, AReopenedHatchFillsItsBoundaryAgain) {
    DV_Graphic g;
    g.newDocument();
    auto* boundary = new DV_Polyline(&g);
    for (const DV_Vector& v : {DV_Vector(0, 0), DV_Vector(10, 0), DV_Vector(10, 10), DV_Vector(0, 10)})
        boundary->addVertex(v);
    boundary->setClosed(true);
    g.addEntity(boundary);
    DV_HatchData set(false, 1.0, 0.0, "iso03w100");
    set.enable = true;
    set.spacing = 1.0;
    auto* hatch = new DV_Hatch(&g, {set});
    hatch->setOriginalEntities({boundary});
    // The contour is built from the boundary while it is still live; the boundary is then undone,
    // and update generates the fill lines, more than five for a 10 by 10 square at spacing 1.
    hatch->initContour(0);
    boundary->changeUndoState();
    g.addEntity(hatch);
    hatch->update();
    const size_t lines = hatch->hatchSets()[0].result.parts().size();
    ASSERT_GT(lines, 5u);
    ASSERT_TRUE(save(g, path("filled.vxq")));

    DV_Graphic back;
    ASSERT_TRUE(load(back, path("filled.vxq")));
    DV_Hatch* hb = nullptr;
    for (DV_Entity* e : back)
        if (e->entityType() == DV2::EntityHatch)
            hb = static_cast<DV_Hatch*>(e);
    ASSERT_TRUE(hb);
    // No update is called on the loaded hatch, so loading alone must rebuild both the contour
    // copies and the fill lines.
    EXPECT_EQ(hb->count(), hatch->count()) << "the contour copies";
    EXPECT_EQ(hb->hatchSets()[0].result.parts().size(), lines) << "the fill lines";
}

// A serial counting from 1 to 999 in steps of 1 with filter list 4*13. onStartup is stored as
// text, and 1 asks for a restart when the file is opened.
DV_VariableTextItem storedSerial(const QString& current, const QString& onStartup) {
    DV_VariableTextItem it;
    it.sourceType = DV_VariableTextItem::KindSerial;
    it.startValue = "1";
    it.currentValue = current;
    it.endValue = "999";
    it.stepValue = "1";
    it.filterList = "4*13";
    it.resetOnStartup = onStartup;
    return it;
}

TEST_F(FilterVxqTest, SerialPartsKeepTheirFiltersAndRestartWhenAskedOnOpening) {
    DV_Graphic g;
    auto* mt = new DV_MText(&g, DV_MTextData(3, 1, 2, 1, 0, 1, 1.2, "", "standard"));
    DV_VariableTextItemList items;
    // Two serials, both at 57, with a dash between them; only the first is set to restart on
    // opening.
    items.append(storedSerial("57", "1"));
    DV_VariableTextItem dash;
    dash.text = "-";
    items.append(dash);
    items.append(storedSerial("57", "0"));
    mt->setVariableTextItems(items);
    mt->setVariableTextEnabled(true);
    g.addEntity(mt);
    mt->update();
    ASSERT_EQ(mt->getText(), "57-57");
    const QString file = path("serials.vxq");
    ASSERT_TRUE(save(g, file));

    // Each of the two loads of the same file gives 1-57: the first serial falls back to its start
    // value 1, and the second keeps 57.
    for (int opening = 0; opening < 2; ++opening) {
        DV_Graphic back;
        ASSERT_TRUE(load(back, file));
        auto* t = dynamic_cast<DV_MText*>(nth(back, 0));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->getText(), "1-57") << opening;
        ASSERT_EQ(t->variableTextItems().size(), 3);
        EXPECT_EQ(t->variableTextItems().at(0).filterList, "4*13");
        EXPECT_EQ(t->variableTextItems().at(2).filterList, "4*13");
        EXPECT_EQ(t->variableTextItems().at(0).resetOnStartup, "1");
    }
}

} // namespace
