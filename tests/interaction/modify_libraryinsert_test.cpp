// The library insert tool on parts read through a scripted file filter: the three insert
// modes, duplicate filtering, unit conversion and auto scale, plotter pen groups, typed angle
// and factor, and the shape preview.

#include <QHash>

#include <cmath>
#include <functional>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_fileio.h"
#include "engine/entities/dv_insert.h"
#include "interaction/input/dv_preview.h"
#include "interaction/modify/dv_actionlibraryinsert.h"
#include "support/tool_testkit.h"

namespace {

// Files that exist only in the test: a name and what reading it puts into the drawing.
QHash<QString, std::function<void(DV_Graphic&)>>& partFiles() {
    // One registry shared by every PartFilter and every test; a test adds a file name and a
    // builder for it, and TearDown empties it so no name carries over into the next test.
    static QHash<QString, std::function<void(DV_Graphic&)>> files;
    return files;
}

// Lets DV_FileIO read the registry's names: canImport answers only for registered names, and
// fileImport runs that name's builder on the drawing being read into; writing is never offered.
class PartFilter : public DV_FilterInterface {
public:
    bool canImport(const QString& name, DV2::FormatType) const override { return partFiles().contains(name); }
    bool canExport(const QString&, DV2::FormatType) const override { return false; }
    bool fileImport(DV_Graphic& g, const QString& name, DV2::FormatType) override {
        // canImport has already confirmed the name, so value() finds a builder here.
        partFiles().value(name)(g);
        return true;
    }
    bool fileExport(DV_Graphic&, const QString&, DV2::FormatType) override { return false; }
};

class ModifyLibraryInsert : public ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        // SetUp runs for every test, so the static flag keeps the filter registration to one per
        // test process.
        static bool registered = false;
        if (!registered) {
            DV_FileIO::instance()->registerFilter([] { return new PartFilter; });
            registered = true;
        }
        // Unit of the target drawing; the inch test below expects parts in another unit to be
        // converted into this one.
        graphic.setUnit(4);
    }
    void TearDown() override {
        partFiles().clear();
        ToolFixture::TearDown();
    }
    static void addCircle(DV_Graphic& g, double x, double y, double r, int pen = 0) {
        auto* c = new DV_Circle(&g, DV_CircleData(DV_Vector(x, y), r));
        c->setPenIndex(pen);
        g.addEntity(c);
    }
    // Starts the tool, sets mode, auto scale and duplicate filter with no handed-over part, then
    // reads the file; loaded records whether reading worked, and with auto scale the part may
    // already be inserted when this returns.
    DV_ActionLibraryInsert* startWith(const QString& file, int mode = DV_ActionLibraryInsert::Combine,
                                      bool autoScale = false, bool filter = true) {
        auto* tool = start(new DV_ActionLibraryInsert(graphic, *view));
        tool->setImportOptions(mode, autoScale, filter, nullptr);
        loaded = tool->loadPart(file);
        return tool;
    }
    // Live entities of one type, in drawing order.
    std::vector<DV_Entity*> ofType(DV2::EntityType t) const {
        std::vector<DV_Entity*> out;
        for (DV_Entity* e : live())
            if (e->entityType() == t) out.push_back(e);
        return out;
    }
    bool loaded = false;
};

TEST_F(ModifyLibraryInsert, CombineModePutsOneCombinedEntityCentredOnTheClick) {
    partFiles()["two.vxq"] = [](DV_Graphic& g) {
        addCircle(g, 0, 0, 5);
        addCircle(g, 20, 0, 5);
    };
    auto* tool = startWith(QStringLiteral("two.vxq"));
    ASSERT_TRUE(loaded);
    input->move(200, 100);
    EXPECT_EQ(tool->getPreview()->count(), 4u); // the shape's box
    input->click(200, 100);
    const std::vector<DV_Entity*> shapes = ofType(DV2::EntityCombine);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(live().size(), 1u);
    shapes[0]->computeBounds();
    // Two circles of radius 5 at x 0 and 20 span -5 to 25; the combined entity's box centre must
    // land on the click at (200, 100).
    EXPECT_TRUE(((shapes[0]->getMin() + shapes[0]->getMax()) * 0.5).equals2D(DV_Vector(200, 100), 1e-6));
    // One click inserts and ends the tool, and one undo removes the whole insertion.
    EXPECT_FALSE(view->getEventHandler()->isValid(tool));
    ASSERT_TRUE(graphic.undo());
    EXPECT_EQ(live().size(), 0u);
}

TEST_F(ModifyLibraryInsert, DuplicatesWithinTheToleranceAreDropped) {
    partFiles()["dup.vxq"] = [](DV_Graphic& g) {
        addCircle(g, 0, 0, 5);
        addCircle(g, 0, 0, 5);
        addCircle(g, 30, 0, 5);
        addCircle(g, 30 + 2e-5, 0, 5);
    };
    startWith(QStringLiteral("dup.vxq"), DV_ActionLibraryInsert::Origin);
    input->click(0, 0);
    // With the filter on, the exact pair at the origin counts once while the pair 2e-5 apart is
    // kept, so 4 circles become 3.
    EXPECT_EQ(ofType(DV2::EntityCircle).size(), 3u);
    partFiles()["dup2.vxq"] = partFiles()["dup.vxq"];
    // Same part under a new name with the filter off: all 4 circles are added, 3 + 4 = 7.
    startWith(QStringLiteral("dup2.vxq"), DV_ActionLibraryInsert::Origin, false, false);
    input->click(0, 0);
    EXPECT_EQ(ofType(DV2::EntityCircle).size(), 7u);
}

TEST_F(ModifyLibraryInsert, PartsInInchesAreConvertedBeforeFitting) {
    partFiles()["inch.vxq"] = [](DV_Graphic& g) {
        // The part's own drawing is switched to unit 1 before its circle is added, so its sizes
        // are read in that unit.
        g.setUnit(1);
        addCircle(g, 0, 0, 1);
    };
    startWith(QStringLiteral("inch.vxq"), DV_ActionLibraryInsert::Origin);
    input->click(100, 100);
    ASSERT_EQ(ofType(DV2::EntityCircle).size(), 1u);
    // A radius of 1 in the part arrives as 25.4, so conversion happens before the part is placed.
    EXPECT_NEAR(ofType(DV2::EntityCircle)[0]->radius(), 25.4, 1e-9);
}

TEST_F(ModifyLibraryInsert, AutoScaleShrinksIntoTheFieldAndInsertsAtOnce) {
    // The field that auto scale fits into is read from this laser parameter, 100 here.
    DV_System::instance()->setLaserParam("zazuziviz", "mark_scope", "100.0");
    partFiles()["wide.vxq"] = [](DV_Graphic& g) {
        g.addEntity(new DV_Line(&g, DV_Vector(0, 0), DV_Vector(200, 50)));
    };
    partFiles()["small.vxq"] = [](DV_Graphic& g) {
        g.addEntity(new DV_Line(&g, DV_Vector(0, 0), DV_Vector(20, 20)));
    };
    auto* tool = startWith(QStringLiteral("wide.vxq"), DV_ActionLibraryInsert::Origin, true);
    // With auto scale, loadPart inserts the part itself, with no click, and the tool is finished.
    EXPECT_TRUE(tool->isFinished());
    ASSERT_EQ(live().size(), 1u);
    // The 200 by 50 line is scaled by 0.495 to 99 by 24.75, inside the 100 field, and centred on
    // the origin, so it starts at (-49.5, -12.375).
    EXPECT_NEAR(live()[0]->length(), std::hypot(200.0, 50.0) * 0.495, 1e-9);
    EXPECT_TRUE(live()[0]->startPoint().equals2D(DV_Vector(-49.5, -12.375), 1e-9));
    startWith(QStringLiteral("small.vxq"), DV_ActionLibraryInsert::Origin, true);
    ASSERT_EQ(live().size(), 2u);
    // A 20 by 20 part already fits, so auto scale leaves its length at hypot(20, 20).
    EXPECT_NEAR(live()[1]->length(), std::hypot(20.0, 20.0), 1e-9);
}

TEST_F(ModifyLibraryInsert, PlotterFilesGroupByPen) {
    const auto pens = [](DV_Graphic& g) {
        addCircle(g, 0, 0, 1, 1);
        addCircle(g, 10, 0, 1, 3);
        addCircle(g, 20, 0, 1, 1);
    };
    partFiles()["cut.plt"] = pens;
    // A selected line already in the drawing; after the insert only the two new groups are
    // selected.
    addLine(500, 500, 510, 500, true);
    startWith(QStringLiteral("cut.plt"), DV_ActionLibraryInsert::Origin);
    input->click(0, 0);
    const std::vector<DV_Entity*> groups = ofType(DV2::EntityInsert);
    // Pens 1, 3, 1 give two groups: both pen 1 circles go into one insert, the pen 3 circle into
    // another.
    ASSERT_EQ(groups.size(), 2u);
    QStringList names;
    for (DV_Entity* g : groups) {
        EXPECT_TRUE(g->isSelected());
        names << g->getName();
    }
    EXPECT_TRUE(names[0].endsWith(QStringLiteral(" Pen1")) && names[0].startsWith(QStringLiteral("Group")));
    EXPECT_TRUE(names[1].endsWith(QStringLiteral(" Pen3")));
    EXPECT_EQ(liveSelected().size(), 2u);

    // Upper-case PLT is not a plotter file: the circles stay loose.
    partFiles()["CUT.PLT"] = pens;
    startWith(QStringLiteral("CUT.PLT"), DV_ActionLibraryInsert::Origin);
    input->click(0, 0);
    // These circles are inserted loose; the pen groups from the first insert stay as inserts, so
    // only these three count.
    EXPECT_EQ(ofType(DV2::EntityCircle).size(), 3u);
}

TEST_F(ModifyLibraryInsert, GroupModeShowsThePartOnceAndUndoesCleanly) {
    partFiles()["g.vxq"] = [](DV_Graphic& g) { addCircle(g, 0, 0, 5); };
    auto* tool = startWith(QStringLiteral("g.vxq"), DV_ActionLibraryInsert::Group);
    // Factor 2 doubles the radius-5 circle to 20 across.
    tool->setFactor(2.0);
    input->click(50, 50);
    const std::vector<DV_Entity*> ins = ofType(DV2::EntityInsert);
    ASSERT_EQ(ins.size(), 1u);
    // Group mode leaves exactly one entity, the insert, with no loose copy of the part.
    EXPECT_EQ(live().size(), 1u);
    ins[0]->computeBounds();
    EXPECT_NEAR(ins[0]->getSize().x, 20, 1e-6);
    EXPECT_TRUE(((ins[0]->getMin() + ins[0]->getMax()) * 0.5).equals2D(DV_Vector(50, 50), 1e-6));
    ASSERT_TRUE(graphic.undo());
    EXPECT_EQ(live().size(), 0u);
}

TEST_F(ModifyLibraryInsert, TypedAngleAndFactorReturnAndAZeroFactorIsRefused) {
    partFiles()["a.vxq"] = [](DV_Graphic& g) { g.addEntity(new DV_Line(&g, DV_Vector(0, 0), DV_Vector(10, 0))); };
    auto* tool = startWith(QStringLiteral("a.vxq"), DV_ActionLibraryInsert::Origin);
    input->type(QStringLiteral("angle"));
    // Typing a command opens its value prompt (status 1); a typed value returns the tool to status
    // 0.
    EXPECT_EQ(tool->getStatus(), 1);
    input->type(QStringLiteral("45"));
    EXPECT_EQ(tool->getStatus(), 0);
    // The 45 typed in degrees is stored in radians.
    EXPECT_NEAR(tool->getAngle(), M_PI / 4, 1e-12);
    input->type(QStringLiteral("factor"));
    input->type(QStringLiteral("0"));
    EXPECT_EQ(factory.messages.last(), QStringLiteral("A scale factor of 0 is not allowed"));
    // A zero factor, typed or set directly, is ignored and the factor stays 1.
    EXPECT_EQ(tool->getFactor(), 1.0);
    tool->setFactor(0.0);
    EXPECT_EQ(tool->getFactor(), 1.0);
    input->type(QStringLiteral("factor"));
    // A right click while the factor prompt is open leaves the tool at status 1.
    input->click(0, 0, Qt::RightButton);
    EXPECT_EQ(tool->getStatus(), 1);
}

TEST_F(ModifyLibraryInsert, AHandedOverPartOfTheSameFileIsNeitherReadNorFiltered) {
    // A part built in memory under the same file name that loadPart is then asked for.
    auto* part = new DV_Graphic(nullptr);
    addCircle(*part, 0, 0, 5);
    addCircle(*part, 0, 0, 5);
    part->setFilename(QStringLiteral("handed.vxq"));
    auto* tool = start(new DV_ActionLibraryInsert(graphic, *view));
    tool->setImportOptions(DV_ActionLibraryInsert::Origin, false, true, part);
    ASSERT_TRUE(tool->loadPart(QStringLiteral("handed.vxq"))); // no filter knows this name
    input->click(0, 0);
    // Both identical circles arrive although the duplicate filter is on, because the handed-over
    // part is used as is.
    EXPECT_EQ(ofType(DV2::EntityCircle).size(), 2u);
}

TEST_F(ModifyLibraryInsert, ShapePreviewKeepsItsSizeOverRepeatedMoves) {
    partFiles()["s.vxq"] = [](DV_Graphic& g) { addCircle(g, 0, 0, 5); };
    auto* tool = startWith(QStringLiteral("s.vxq"));
    tool->setShapePreview(true);
    tool->setFactor(2.0);
    // Each move rebuilds the preview; its width must stay the circle's 10 times factor 2, not
    // compound over moves.
    for (int i = 0; i < 3; ++i) input->move(100 + 10 * i, 100);
    DV_Preview* p = tool->getPreview();
    p->computeBounds();
    EXPECT_NEAR(p->getSize().x, 20, 1e-3); // the combined shape holds the circle as points
}

TEST_F(ModifyLibraryInsert, AnUnknownFileIsRefusedAndAClickDoesNothing) {
    auto* tool = startWith(QStringLiteral("missing.vxq"));
    EXPECT_FALSE(loaded);
    // A failed read is reported through the dialog factory.
    EXPECT_EQ(factory.messages.last(), QStringLiteral("Cannot open file 'missing.vxq'"));
    input->click(10, 10);
    // Without a part the click inserts nothing and the tool stays active.
    EXPECT_TRUE(view->getEventHandler()->isValid(tool));
    EXPECT_EQ(live().size(), 0u);
}

} // namespace
