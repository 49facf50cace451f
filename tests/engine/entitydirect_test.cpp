// The entity model reaches the drawing, the layers and the particular entity types
// directly: these work with nothing installed at start-up.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_point.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_solid.h"
#include "engine/entities/dv_spline.h"
#include "engine/entities/dv_text.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/text/dv_hatch.h"
#include "tests/engine/entity_fixture.h"

namespace {

// Streams an entity through operator<< and returns the text.
std::string dump(const DV_Entity& e) {
    std::ostringstream os;
    os << e;
    return os.str();
}

} // namespace

// ---- diagnostic dump ----

struct DumpCase {
    const char* name;
    // Called once per test; the entity it returns is owned by a unique_ptr there.
    std::function<DV_Entity*()> make;
    const char* marker; // what the type's own dump writes
};

class EntityDump : public ::testing::TestWithParam<DumpCase> {};

TEST_P(EntityDump, WritesTheTypesOwnPart) {
    const DumpCase& c = GetParam();
    std::unique_ptr<DV_Entity> e(c.make());
    const std::string text = dump(*e);
    // Each type's own marker must appear and the Unknown Entity fallback must not. The whole text
    // is printed when the check fails.
    EXPECT_NE(text.find(c.marker), std::string::npos) << c.name << ":\n" << text;
    EXPECT_EQ(text.find("Unknown Entity"), std::string::npos) << c.name;
    // The text must end in a closing brace and a blank line, so the last "}\n\n" must sit exactly
    // three characters before the end.
    EXPECT_EQ(text.rfind("}\n\n"), text.size() - 3) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntityDump,
    ::testing::Values(
        DumpCase{"point", [] { return new DV_Point(nullptr, DV_Vector(1, 2)); }, " Point: "},
        DumpCase{"line", [] { return new DV_Line(DV_Vector(0, 0), DV_Vector(1, 0)); }, " Line: "},
        DumpCase{"polyline",
                 [] {
                     // The polyline gets two vertices before its dump is checked.
                     auto* p = new DV_Polyline(nullptr);
                     p->addVertex(DV_Vector(0, 0));
                     p->addVertex(DV_Vector(1, 0));
                     return p;
                 },
                 " Polyline:"},
        DumpCase{"arc", [] { return new DV_Arc(nullptr, DV_ArcData(DV_Vector(0, 0), 1, 0, 1, false)); },
                 " Arc: "},
        DumpCase{"circle", [] { return new DV_Circle(nullptr, DV_CircleData(DV_Vector(0, 0), 1)); },
                 " Circle: "},
        DumpCase{"ellipse",
                 [] {
                     return new DV_Ellipse(nullptr,
                                           DV_EllipseData(DV_Vector(0, 0), DV_Vector(2, 0), 0.5, 0, 6.28, false));
                 },
                 " Ellipse: "},
        DumpCase{"solid",
                 [] { return new DV_Solid(nullptr, DV_SolidData(DV_Vector(0, 0), DV_Vector(1, 0), DV_Vector(0, 1))); },
                 " Solid: "},
        DumpCase{"spline", [] { return new DV_Spline(nullptr, DV_SplineData(3, false)); }, " Spline: "},
        DumpCase{"text",
                 [] {
                     // updateMode 0: no letters are generated, so no font is needed
                     return new DV_Text(nullptr, DV_TextData(DV_Vector(0, 0), DV_Vector(1, 0), 2.5, 1.0, 0, 0,
                                                             0, "A", "standard", 0.0, 0));
                 },
                 " Text: "},
        DumpCase{"splinePoints",
                 [] { return new NQ_SplinePoints(nullptr, NQ_SplinePointsData(false, false)); },
                 " SplinePoints: "},
        DumpCase{"hatch",
                 [] { return new DV_Hatch(nullptr, {DV_HatchData(false, 1.0, 0.0, "ANSI31")}); },
                 " Hatch: (ANSI31)"}),
    [](const ::testing::TestParamInfo<DumpCase>& info) { return std::string(info.param.name); });

// TestSeg reports EntityPoint, yet its dump still ends in Unknown Entity. The type-specific part
// is therefore chosen by the actual class, not by entityType.
TEST(EntityDumpFallback, ClassesThatOnlyClaimATypeAreUnknown) {
    // A stand-in answering the point type must not be read as a point.
    TestSeg posing(nullptr, DV_Vector(0, 0), DV_Vector(1, 1), DV2::EntityPoint);
    const std::string text = dump(posing);
    EXPECT_NE(text.find("Unknown Entity}"), std::string::npos);
    EXPECT_EQ(text.find(" Point: "), std::string::npos);
}

// ---- drawing, document and layer ----

TEST(EntityDirect, NewEntityTakesTheDrawingsActiveLayerAndPen) {
    // newDocument creates the layer named 0 that setLayerByName finds below.
    DV_Graphic g;
    g.newDocument();
    auto* layer = new DV_Layer("cut");
    g.addLayer(layer);
    g.activateLayer(layer);
    DV_Pen pen = g.getActivePen();
    pen.setWidth(DV2::Width050);
    g.setActivePen(pen);

    // The line is built with the drawing as its parent, so at construction it takes the active
    // layer cut and the width-050 pen.
    auto* line = new DV_Line(&g, DV_Vector(0, 0), DV_Vector(1, 0));
    g.addEntity(line);
    EXPECT_EQ(line->getLayer(), layer);
    EXPECT_EQ(line->getPen(false).getWidth(), DV2::Width050);

    line->setLayerByName("0");
    ASSERT_NE(line->getLayer(), nullptr);
    EXPECT_EQ(line->getLayer()->getName(), QString("0"));
    // setLayerToActive returns the line to cut, and an unknown layer name leaves it with no layer
    // at all.
    line->setLayerToActive();
    EXPECT_EQ(line->getLayer(), layer);
    line->setLayerByName("no such layer");
    EXPECT_EQ(line->getLayer(), nullptr);
}

TEST(EntityDirect, DrawingVariablesAndUnitAreReadAndWritten) {
    DV_Graphic g;
    g.newDocument();
    auto* line = new DV_Line(&g, DV_Vector(0, 0), DV_Vector(1, 0));
    g.addEntity(line);
    EXPECT_EQ(line->getGraphicUnit(), g.getUnit());

    // Integer, double and string values are written through the line into its drawing, and read
    // back both from the drawing and through the line.
    line->addGraphicVariable("$ONE", 7, 70);
    line->addGraphicVariable("$TWO", 2.5, 40);
    line->addGraphicVariable("$THREE", QString("abc"), 1);
    EXPECT_EQ(g.getVariableInt("$ONE", 0), 7);
    EXPECT_EQ(line->getGraphicVariableInt("$ONE", 0), 7);
    EXPECT_DOUBLE_EQ(line->getGraphicVariableDouble("$TWO", 0.0), 2.5);
    EXPECT_EQ(line->getGraphicVariableString("$THREE", QString()), QString("abc"));
    EXPECT_EQ(line->getGraphicVariableInt("$MISSING", -4), -4);

    // With no drawing, the write is dropped and reads return the given default.
    DV_Line orphan(DV_Vector(0, 0), DV_Vector(1, 0));
    orphan.addGraphicVariable("$ONE", 1, 70); // no drawing: nothing to write to
    EXPECT_EQ(orphan.getGraphicVariableInt("$ONE", 3), 3);
    EXPECT_EQ(orphan.getGraphicUnit(), 0);
}

struct LayerCase {
    const char* name;
    bool construction, print;
    bool isConstruction, isPrintable;
};

class EntityLayerSwitches : public ::testing::TestWithParam<LayerCase> {};

// A construction layer makes its entities construction, and a layer that is not printed makes them
// unprintable; the two switches act independently.
TEST_P(EntityLayerSwitches, FollowTheLayer) {
    const LayerCase& c = GetParam();
    DV_Layer layer("l");
    layer.setConstruction(c.construction);
    layer.setPrint(c.print);
    DV_Line line(DV_Vector(0, 0), DV_Vector(1, 0));
    line.setLayer(&layer);
    EXPECT_EQ(line.isConstruction(), c.isConstruction) << c.name;
    EXPECT_EQ(line.isPrintable(), c.isPrintable) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntityLayerSwitches,
    ::testing::Values(LayerCase{"plain", false, true, false, true},
                      LayerCase{"construction", true, true, true, true},
                      LayerCase{"notPrinted", false, false, false, false}),
    [](const ::testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

TEST(EntityDirect, EntityWithoutLayerIsPrintableAndNoConstruction) {
    DV_Line line(DV_Vector(0, 0), DV_Vector(1, 0));
    EXPECT_TRUE(line.isPrintable());
    EXPECT_FALSE(line.isConstruction());
}

// ---- container services ----

TEST(ContainerDirect, RectangleIsFourLines) {
    // addRectangle from (0,0) to (2,1) adds four lines through (0,0), (2,0), (2,1) and (0,1). Line
    // i ends at corner (i+1)%4, so the last line closes back to (0,0).
    TestGroup group;
    group.addRectangle(DV_Vector(0, 0), DV_Vector(2, 1));
    ASSERT_EQ(group.count(), 4u);
    const DV_Vector corners[4] = {DV_Vector(0, 0), DV_Vector(2, 0), DV_Vector(2, 1), DV_Vector(0, 1)};
    for (unsigned i = 0; i < 4; ++i) {
        const auto* line = dynamic_cast<const DV_Line*>(group.entityAt(int(i)));
        ASSERT_NE(line, nullptr) << i;
        // Each line is parented to the group that made it.
        EXPECT_EQ(line->getParent(), &group);
        EXPECT_EQ(line->startPoint(), corners[i]) << i;
        EXPECT_EQ(line->endPoint(), corners[(i + 1) % 4]) << i;
    }
}

// Inserts named old are renamed both directly in the group and inside the sub-group, while the
// insert named kept is left alone.
TEST(ContainerDirect, RenameInsertsReachesNestedGroupsButNotInsideInserts) {
    TestGroup group;
    auto* direct = new DV_Insert(&group, DV_InsertData("old", DV_Vector(0, 0), DV_Vector(1, 1), 0, 1, 1,
                                                       DV_Vector(0, 0)));
    group.addEntity(direct);
    auto* sub = new TestGroup(&group);
    group.addEntity(sub);
    auto* nested = new DV_Insert(sub, DV_InsertData("old", DV_Vector(0, 0), DV_Vector(1, 1), 0, 1, 1,
                                                     DV_Vector(0, 0)));
    sub->addEntity(nested);
    auto* other = new DV_Insert(&group, DV_InsertData("kept", DV_Vector(0, 0), DV_Vector(1, 1), 0, 1, 1,
                                                      DV_Vector(0, 0)));
    group.addEntity(other);
    // A stand-in claiming the insert type is passed over.
    group.addEntity(new TestSeg(&group, DV_Vector(0, 0), DV_Vector(1, 1), DV2::EntityInsert));

    // renameInserts must pass over the TestSeg typed EntityInsert without treating it as a
    // DV_Insert.
    group.renameInserts("old", "new");
    EXPECT_EQ(direct->getBlockName(), QString("new"));
    EXPECT_EQ(nested->getBlockName(), QString("new"));
    EXPECT_EQ(other->getBlockName(), QString("kept"));
}

// outer holds an insert of inner, so findNestedInsert("inner") on outer lists outer as the block
// that uses it. The reverse lookup is empty.
TEST(ContainerDirect, NestedBlockReferencesAreFoundThroughInserts) {
    DV_Graphic g;
    g.newDocument();
    auto* inner = new DV_Block(&g, DV_BlockData("inner", DV_Vector(0, 0), false));
    auto* outer = new DV_Block(&g, DV_BlockData("outer", DV_Vector(0, 0), false));
    // Both names must be accepted by addBlock before the lookups run.
    ASSERT_TRUE(g.addBlock(inner));
    ASSERT_TRUE(g.addBlock(outer));
    outer->addEntity(new DV_Insert(outer, DV_InsertData("inner", DV_Vector(0, 0), DV_Vector(1, 1), 0, 1, 1,
                                                        DV_Vector(0, 0))));
    EXPECT_EQ(outer->findNestedInsert("inner"), QStringList({"outer"}));
    EXPECT_TRUE(inner->findNestedInsert("outer").isEmpty());
}
