/*
 * Checks the array command of the modification class in its two forms, chosen by arrayType: 1
 * turns copies about a centre, and 0 lays out a rectangular grid. In the annular form the source
 * stays and copies are added. In the grid form the sources are retired and copies take their
 * place, in an order set by alignType. Options group the result into inserts of generated blocks
 * and continue serial numbers from copy to copy. Undo removes the copies and revives retired
 * sources, and results are read through the drawing's live entities in drawing order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/entities/dv_block.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_modification.h"
#include "engine/text/dv_mtext.h"
#include "engine/text/dv_variabletextitem.h"
#include "modification_drawing.h"

namespace {

void expectNear(const DV_Vector& a, const DV_Vector& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

TEST(ArrayAnnular, CopiesTurnAboutTheCentreAndTheSourceStays) {
    EditDrawing d;
    DV_Line* l = d.line({10, 0}, {12, 0});
    l->setName("bar");
    DV_Modification m(&d.g, nullptr);
    DV_RotateArrayData a;
    // number counts the copies besides the source; each copy turns a further angle1 about center1.
    a.arrayType = 1;
    a.number = 3;
    a.angle1 = M_PI / 2;
    a.center1 = DV_Vector(0, 0);
    a.center2 = DV_Vector(11, 0);
    ASSERT_TRUE(m.rotateArray(a));
    const auto live = d.live();
    ASSERT_EQ(live.size(), 4u);
    EXPECT_EQ(live[0], l);
    EXPECT_FALSE(l->isSelected());
    // These are (10, 0) turned by 90°, 180° and 270° about the origin.
    expectNear(live[1]->startPoint(), {0, 10});
    expectNear(live[2]->startPoint(), {-10, 0});
    expectNear(live[3]->startPoint(), {0, -10});
    // Copies keep the name but get new entity ids; neither the copies nor the source stay
    // selected.
    EXPECT_EQ(live[1]->getName(), "bar");
    EXPECT_NE(live[1]->getEntityId(), l->getEntityId());
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_FALSE(live[i]->isSelected());
    // A single undo removes all three copies.
    ASSERT_TRUE(d.g.undo());
    EXPECT_EQ(d.live().size(), 1u);
}

TEST(ArrayAnnular, SecondAngleTurnsEachCopyAboutItsCarriedReference) {
    EditDrawing d;
    d.line({10, 0}, {12, 0});
    DV_Modification m(&d.g, nullptr);
    DV_RotateArrayData a;
    a.arrayType = 1;
    a.number = 1;
    a.angle1 = M_PI / 2;
    a.angle2 = M_PI / 2;
    a.center2 = DV_Vector(11, 0);
    ASSERT_TRUE(m.rotateArray(a));
    // Turned by 90 about the origin and another 90 about its own middle (0, 11).
    DV_Entity* c = d.live()[1];
    // Worked: the reference (11, 0) turned 90° about the origin lands at (0, 11). The start (10,
    // 0) lands at (0, 10), 1 below it, and the further 90° about (0, 11) puts it at (1, 11).
    expectNear(c->startPoint(), {1, 11});
    expectNear(c->endPoint(), {-1, 11});
}

// Grid layouts: the sources are replaced by the copies, in the order of the alignment type.
struct GridCase {
    const char* name;
    int xCount, yCount;
    double xSpacing, ySpacing;
    int alignType;
    std::vector<DV_Vector> starts; // of the copies, in drawing order
};

class ArrayGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(ArrayGrid, ReplacesTheSourcesByTheGridInAlignmentOrder) {
    const GridCase& c = GetParam();
    EditDrawing d;
    DV_Line* l = d.line({0, 0}, {1, 0});
    // The pen index must be carried to every copy.
    l->setPenIndex(6);
    DV_Modification m(&d.g, nullptr);
    DV_RotateArrayData a;
    a.arrayType = 0;
    a.xCount = c.xCount;
    a.yCount = c.yCount;
    a.xSpacing = c.xSpacing;
    a.ySpacing = c.ySpacing;
    a.alignType = c.alignType;
    ASSERT_TRUE(m.rotateArray(a));
    EXPECT_TRUE(l->isUndone());
    const auto live = d.live();
    ASSERT_EQ(live.size(), c.starts.size());
    for (std::size_t i = 0; i < live.size(); ++i) {
        SCOPED_TRACE(i);
        expectNear(live[i]->startPoint(), c.starts[i]);
        EXPECT_EQ(live[i]->penIndex(), 6);
    }
}

// alignType 0 fills row by row, and a negative ySpacing puts the second row below. Type 1 runs the
// second row backwards from x = 20. Type 2 fills column by column.
INSTANTIATE_TEST_SUITE_P(
    ArrayRectangular, ArrayGrid,
    ::testing::Values(
        GridCase{"RowByRow", 3, 2, 10, -5, 0, {{0, 0}, {10, 0}, {20, 0}, {0, -5}, {10, -5}, {20, -5}}},
        GridCase{"TwoWayRowsRunBackwards", 3, 2, 10, 5, 1,
                 {{0, 0}, {10, 0}, {20, 0}, {20, 5}, {10, 5}, {0, 5}}},
        GridCase{"VerticalColumnByColumn", 2, 2, 10, 5, 2, {{0, 0}, {0, 5}, {10, 0}, {10, 5}}}),
    [](const ::testing::TestParamInfo<GridCase>& i) { return std::string(i.param.name); });

// A tool lays big arrays out in a bare scratch container for its preview: the copies come
// in the same order as in the drawing itself.
TEST(ArrayRectangular, BigGridInABareContainerKeepsTheDrawingOrder) {
    DV_RotateArrayData a;
    a.arrayType = 0;
    a.xCount = 15;
    a.yCount = 12;
    a.xSpacing = 10;
    a.ySpacing = 5;
    a.alignType = 1;
    EditDrawing d;
    d.line({0, 0}, {1, 0});
    DV_RotateArrayData inDrawing = a;
    ASSERT_TRUE(DV_Modification(&d.g, nullptr).rotateArray(inDrawing));
    const auto expected = d.live();

    // The same source line is placed in a parentless container and selected explicitly.
    DV_EntityContainer bare(nullptr, true);
    auto* l = new DV_Line(&bare, DV_Vector(0, 0), DV_Vector(1, 0));
    bare.addEntity(l);
    l->setSelected(true);
    DV_RotateArrayData inBare = a;
    ASSERT_TRUE(DV_Modification(&bare, nullptr, false).rotateArray(inBare));
    std::vector<DV_Entity*> got;
    for (DV_Entity* e : bare)
        if (!e->isUndone())
            got.push_back(e);
    ASSERT_EQ(got.size(), expected.size());
    // 15 × 12 = 180 copies, compared one by one with the drawing's result.
    ASSERT_EQ(got.size(), 180u);
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        expectNear(got[i]->startPoint(), expected[i]->startPoint());
    }
}

TEST(ArrayRectangular, ACountBelowOneCountsAsOne) {
    EditDrawing d;
    DV_Line* l = d.line({0, 0}, {1, 0});
    DV_Modification m(&d.g, nullptr);
    DV_RotateArrayData a;
    // xCount 0 is treated as 1, giving one column; arrayType is left unset and the grid form
    // results.
    a.xCount = 0;
    a.yCount = 2;
    a.ySpacing = 5;
    ASSERT_TRUE(m.rotateArray(a));
    // One column of two, the first in the place of the source.
    EXPECT_TRUE(l->isUndone());
    const auto live = d.live();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_TRUE(live[0]->startPoint().equals2D(DV_Vector(0, 0)));
    EXPECT_TRUE(live[1]->startPoint().equals2D(DV_Vector(0, 5)));
}

TEST(ArrayRectangular, GroupingMakesOneInsertPerRow) {
    EditDrawing d;
    DV_Line* l = d.line({0, 0}, {1, 0});
    DV_Modification m(&d.g, nullptr);
    DV_RotateArrayData a;
    a.xCount = 3;
    a.yCount = 2;
    a.xSpacing = 10;
    a.ySpacing = 5;
    // Each row becomes one insert of a generated "group" block holding that row's three copies.
    // The lines sit at x 0, 10 and 20, each 1 long, so they span 21.
    a.isGroupEntities = true;
    ASSERT_TRUE(m.rotateArray(a));
    EXPECT_TRUE(l->isUndone());
    const auto live = d.live();
    ASSERT_EQ(live.size(), 2u);
    for (DV_Entity* e : live) {
        ASSERT_EQ(e->entityType(), DV2::EntityInsert);
        auto* ins = static_cast<DV_Insert*>(e);
        EXPECT_TRUE(ins->getBlockName().startsWith("group"));
        DV_Block* b = d.g.findBlock(ins->getBlockName());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->count(), 3u);
        EXPECT_NEAR(e->getMax().x - e->getMin().x, 21, 1e-9);
    }
    // The second row sits one ySpacing of 5 higher.
    EXPECT_NEAR(live[1]->getMin().y, 5, 1e-9);
}

TEST(ArrayAnnular, GroupingPutsTheSourceAndItsCopiesInOneBlock) {
    EditDrawing d;
    DV_Line* l = d.line({10, 0}, {12, 0});
    {
        DV_Modification m(&d.g, nullptr);
        DV_RotateArrayData a;
        a.arrayType = 1;
        a.number = 3;
        a.angle1 = M_PI / 2;
        // Annular grouping puts the source and its three copies, four entities, into one block
        // under a single insert.
        a.isGroupEntities = true;
        ASSERT_TRUE(m.rotateArray(a));
    }
    // The source stays owned by the drawing, retired.
    EXPECT_TRUE(l->isUndone());
    EXPECT_EQ(l->getParent(), &d.g);
    const auto live = d.live();
    ASSERT_EQ(live.size(), 1u);
    ASSERT_EQ(live[0]->entityType(), DV2::EntityInsert);
    EXPECT_EQ(d.g.findBlock(static_cast<DV_Insert*>(live[0])->getBlockName())->count(), 4u);
    ASSERT_TRUE(d.g.undo());
    // Undo brings the retired source back.
    EXPECT_FALSE(l->isUndone());
}

TEST(ArrayRectangular, SerialNumbersContinueFromCopyToCopy) {
    EditDrawing d;
    DV_MTextData md(2.5, 1.0, 0, 0, 0, 1, 1.0, "1", "");
    auto* t = new DV_MText(&d.g, md);
    DV_VariableTextItem serial;
    // A serial item counting from 1 in steps of 1.
    serial.sourceType = DV_VariableTextItem::KindSerial;
    serial.currentValue = "1";
    serial.startValue = "1";
    serial.endValue = "999";
    serial.stepValue = "1";
    DV_VariableTextItemList items;
    items.append(serial);
    t->setVariableTextItems(items);
    t->setVariableTextEnabled(true);
    d.g.addEntity(t);
    t->setSelected(true);
    DV_Modification m(&d.g, nullptr);
    DV_RotateArrayData a;
    a.xCount = 3;
    a.yCount = 1;
    a.xSpacing = 10;
    // With serial numbers on, copy i starts at i + 1 and every copy's step becomes 3, the number
    // of copies. Copy one then runs 1, 4, 7 and copy two runs 2, 5, 8, so the series never meet.
    a.isSerialnumAdd = true;
    ASSERT_TRUE(m.rotateArray(a));
    const auto live = d.live();
    ASSERT_EQ(live.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(live[i]->entityType(), DV2::EntityMText);
        const auto& it = static_cast<DV_MText*>(live[i])->variableTextItems().at(0);
        EXPECT_EQ(it.currentValue, QString::number(i + 1));
        EXPECT_EQ(it.stepValue, "3");
    }
    // The source keeps its own series.
    EXPECT_EQ(t->variableTextItems().at(0).currentValue, "1");
    EXPECT_EQ(t->variableTextItems().at(0).stepValue, "1");
}

TEST(Array, MissingContainerIsRefused) {
    // Without a container, the array command refuses.
    DV_Modification m(nullptr, nullptr);
    DV_RotateArrayData a;
    EXPECT_FALSE(m.rotateArray(a));
}

} // namespace
