/*
 * Tests of DV_Modification's explode operations on the shared EditDrawing. A selected polyline or
 * insert is replaced by its direct children as top-level entities, and a text is replaced by one
 * text per letter. Each test builds a fresh drawing, makes a modification on its DV_Graphic with
 * no view, and runs one call. It then checks the live (not undone) entities for type, parent, pen,
 * pen index, selection and undo. Locked containers and a missing container are covered as cases
 * where nothing changes.
 */
#include <gtest/gtest.h>

#include "engine/entities/dv_block.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_modification.h"
#include "engine/entities/dv_text.h"
#include "modification_drawing.h"

namespace {

// A pen that differs from the default in both colour and width, so a result's pen shows whether it
// came from the container or from the child itself.
DV_Pen redPen() {
    DV_Pen p;
    p.setColor(DV_Color(255, 0, 0));
    p.setWidth(DV2::Width050);
    return p;
}

TEST(Explode, PolylineGivesItsSegmentsWithThePolylinesPen) {
    EditDrawing d;
    DV_Polyline* p = d.rect({0, 0}, {10, 5});
    p->setPen(redPen());
    p->setPenIndex(7);
    DV_Line* l = d.line({20, 0}, {30, 0});
    DV_Modification m(&d.g, nullptr);
    // explode(true) retires the selected rectangle and turns its four sides into top-level lines.
    // The plain selected line is not a container, so it is kept but deselected: 1 line plus 4
    // sides gives 5 live entities.
    ASSERT_TRUE(m.explode(true));
    EXPECT_TRUE(p->isUndone());
    EXPECT_FALSE(l->isUndone());
    EXPECT_FALSE(l->isSelected());
    const auto live = d.live();
    ASSERT_EQ(live.size(), 5u);
    for (DV_Entity* e : live) {
        if (e == l)
            continue;
        EXPECT_EQ(e->entityType(), DV2::EntityLine);
        EXPECT_EQ(e->getParent(), &d.g);
        EXPECT_EQ(e->getPen(false).getColor(), DV_Color(255, 0, 0));
        EXPECT_FALSE(e->isSelected());
    }
    // One undo brings back the polyline and retires the four sides, leaving the rectangle and the
    // line.
    ASSERT_TRUE(d.g.undo());
    EXPECT_FALSE(p->isUndone());
    EXPECT_EQ(d.live().size(), 2u);
}

TEST(Explode, WithoutRemoveTheContainerStaysDeselected) {
    EditDrawing d;
    DV_Polyline* p = d.rect({0, 0}, {10, 5});
    DV_Modification m(&d.g, nullptr);
    // With false the container stays live next to its four sides (1 + 4 = 5) and only loses its
    // selection.
    ASSERT_TRUE(m.explode(false));
    EXPECT_FALSE(p->isUndone());
    EXPECT_FALSE(p->isSelected());
    EXPECT_EQ(d.live().size(), 5u);
}

TEST(Explode, InsertGivesItsDirectChildrenWithTheirOwnPens) {
    EditDrawing d;
    auto* block = new DV_Block(&d.g, DV_BlockData("B", DV_Vector(0, 0), false));
    auto* inner = new DV_Line(block, DV_Vector(0, 0), DV_Vector(1, 0));
    inner->setPen(redPen());
    block->addEntity(inner);
    block->addEntity(new DV_Line(block, DV_Vector(0, 0), DV_Vector(0, 1)));
    ASSERT_TRUE(d.g.addBlock(block));
    auto* ins =
        new DV_Insert(&d.g, DV_InsertData("B", DV_Vector(5, 5), DV_Vector(1, 1), 0, 1, 1, DV_Vector(0, 0)));
    d.g.addEntity(ins);
    ins->update();
    ins->setSelected(true);
    // The insert gets the default pen while only inner is red, so a red first result shows the
    // child kept its own pen rather than taking the insert's.
    ins->setPen(DV_Pen());
    DV_Modification m(&d.g, nullptr);
    ASSERT_TRUE(m.explode(true));
    EXPECT_TRUE(ins->isUndone());
    const auto live = d.live();
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0]->getPen(false).getColor(), DV_Color(255, 0, 0));
    // The insertion point (5,5) with base point (0,0) and scale 1 moves the child's start from
    // (0,0) to (5,5).
    EXPECT_NEAR(live[0]->startPoint().x, 5, 1e-9);
    EXPECT_NEAR(live[0]->startPoint().y, 5, 1e-9);
}

TEST(Explode, LockedContainersAndMissingContainerAreLeftAlone) {
    EditDrawing d;
    DV_Polyline* p = d.rect({0, 0}, {10, 5});
    p->setLocked(true);
    DV_Modification m(&d.g, nullptr);
    // A locked selected rectangle still lets explode return true, but nothing is replaced: the
    // rectangle stays the only live entity.
    ASSERT_TRUE(m.explode(true));
    EXPECT_FALSE(p->isUndone());
    EXPECT_EQ(d.live().size(), 1u);
    // With no container both explode calls return false.
    DV_Modification none(nullptr, nullptr);
    EXPECT_FALSE(none.explode(true));
    EXPECT_FALSE(none.explodeTextIntoLetters());
}

TEST(Explode, TextBecomesOneTextPerLetter) {
    EditDrawing d;
    // The letters are laid out by the font; here they are placed by hand.
    DV_TextData td({0, 0}, {0, 0}, 3.5, 0.8, 0, 0, 0, "AB", "nofont", 0.0, 0);
    auto* t = new DV_Text(&d.g, td);
    // The qualified call uses DV_EntityContainer's addEntity, not an override in DV_Text, so the
    // two letter inserts become the text's children as given.
    t->DV_EntityContainer::addEntity(
        new DV_Insert(t, DV_InsertData("A", DV_Vector(0, 0), DV_Vector(1, 1), 0, 1, 1, DV_Vector(0, 0))));
    t->DV_EntityContainer::addEntity(
        new DV_Insert(t, DV_InsertData("B", DV_Vector(3, 0), DV_Vector(1, 1), 0.5, 1, 1, DV_Vector(0, 0))));
    d.g.addEntity(t);
    t->setPen(redPen());
    t->setPenIndex(4);
    t->setSelected(true);
    DV_Modification m(&d.g, nullptr);
    // The text is retired and each letter becomes its own DV_Text with the source's height, width
    // factor and style. Each letter also gets the source's resolved pen (getPen(true)) and pen
    // index 4.
    ASSERT_TRUE(m.explodeTextIntoLetters());
    EXPECT_TRUE(t->isUndone());
    const auto live = d.live();
    ASSERT_EQ(live.size(), 2u);
    const char* letters[2] = {"A", "B"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(live[i]->entityType(), DV2::EntityText);
        auto* lt = static_cast<DV_Text*>(live[i]);
        EXPECT_EQ(lt->getText(), letters[i]);
        EXPECT_DOUBLE_EQ(lt->getHeight(), 3.5);
        EXPECT_DOUBLE_EQ(lt->getWidthFactor(), 0.8);
        EXPECT_EQ(lt->getStyle(), "nofont");
        EXPECT_EQ(lt->getPen(false).getColor(), t->getPen(true).getColor()); // the resolved pen
        EXPECT_EQ(lt->penIndex(), 4);
    }
    // The second letter takes its insert's position (3,0) and angle 0.5 as its insertion point and
    // rotation.
    EXPECT_NEAR(static_cast<DV_Text*>(live[1])->getInsertionPoint().x, 3, 1e-9);
    EXPECT_NEAR(static_cast<DV_Text*>(live[1])->getAngle(), 0.5, 1e-9);
}

TEST(Explode, TextLettersIgnoreOtherEntitiesButDeselectThem) {
    EditDrawing d;
    DV_Line* l = d.line({0, 0}, {1, 0});
    DV_Modification m(&d.g, nullptr);
    // With no text in the selection the call still returns true. The line is neither exploded nor
    // retired, but ends deselected.
    ASSERT_TRUE(m.explodeTextIntoLetters());
    EXPECT_FALSE(l->isUndone());
    EXPECT_FALSE(l->isSelected());
}

} // namespace
