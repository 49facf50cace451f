// Block and layer tools with scripted dialogs: what each leaves in the drawing, its block
// and layer lists, the selection and the undo history.

#include <cmath>

#include "engine/entities/dv_block.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_layer.h"
#include "interaction/handler/pw_actionhandler.h"
#include "interaction/modify/dv_actionblocks.h"
#include "interaction/modify/dv_actionlayers.h"
#include "support/tool_testkit.h"

namespace {

// The live entities that are inserts, in live() order.
class ModifyBlocks : public ToolFixture {
protected:
    std::vector<DV_Insert*> liveInserts() const {
        std::vector<DV_Insert*> out;
        for (DV_Entity* e : live())
            if (e->entityType() == DV2::EntityInsert) out.push_back(static_cast<DV_Insert*>(e));
        return out;
    }
};

// The block name joins the selected ids in selection order; for example, ids 3, 4 and 5 give
// "345". The selected lines are undone and replaced by one selected insert. The block's content is
// centred on (0,0), and the insert sits at (5,10), the centre of the selection's box from (0,0) to
// (10,20).
TEST_F(ModifyBlocks, CreateMakesABlockOfTheSelectionAndOneInsertInItsPlace) {
    DV_Line* a = addLine(0, 0, 10, 0, true);
    DV_Line* b = addLine(0, 10, 10, 10, true);
    DV_Line* c = addLine(0, 20, 10, 20, true);
    const QString expected = QString::number(a->getId()) + QString::number(b->getId()) + QString::number(c->getId());
    EXPECT_EQ(start(new DV_ActionBlocksCreate(graphic, *view)), nullptr);
    for (DV_Line* l : {a, b, c}) EXPECT_TRUE(l->isUndone());
    const std::vector<DV_Insert*> ins = liveInserts();
    ASSERT_EQ(ins.size(), 1u);
    EXPECT_TRUE(ins[0]->isSelected());
    EXPECT_EQ(ins[0]->getBlockName(), expected);
    DV_Block* block = graphic.findBlock(expected);
    ASSERT_NE(block, nullptr);
    // Bounds are computed before min and max are read.
    block->computeBounds();
    EXPECT_TRUE(((block->getMin() + block->getMax()) * 0.5).equals2D(DV_Vector(0, 0)));
    EXPECT_TRUE(ins[0]->getInsertionPoint().equals2D(DV_Vector(5, 10)));
    EXPECT_EQ(graphic.countUndoCycles(), 1);
}

// When the joined name is already taken, the new block gets a name that starts with it but
// differs. The block still holds both selected lines.
TEST_F(ModifyBlocks, ATakenNameGetsASuffixInsteadOfLosingTheSelection) {
    DV_Line* a = addLine(0, 0, 10, 0, true);
    DV_Line* b = addLine(0, 10, 10, 10, true);
    const QString name = QString::number(a->getId()) + QString::number(b->getId());
    graphic.addBlock(new DV_Block(&graphic, DV_BlockData(name, DV_Vector(0, 0), false)), false);
    start(new DV_ActionBlocksCreate(graphic, *view));
    const std::vector<DV_Insert*> ins = liveInserts();
    ASSERT_EQ(ins.size(), 1u);
    EXPECT_NE(ins[0]->getBlockName(), name);
    EXPECT_TRUE(ins[0]->getBlockName().startsWith(name));
    DV_Block* block = graphic.findBlock(ins[0]->getBlockName());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->count(), 2u);
}

// A single selected entity is refused with a hint, and no block is added.
TEST_F(ModifyBlocks, CreateNeedsTwoSelectedEntities) {
    addLine(0, 0, 10, 0, true);
    PW_ActionHandler handler;
    handler.setView(view.get());
    handler.setDocument(&graphic);
    EXPECT_EQ(handler.setCurrentAction(DV2::ActionBlocksCreate), nullptr);
    EXPECT_EQ(factory.lastLeft(), QStringLiteral("at least 2 entities need to be selected"));
    EXPECT_EQ(graphic.countBlocks(), 0);
}

// Each pass deselects everything first, so each block takes only its own two new lines. With both
// inserts selected, only the later one is dissolved. Three entities are left live: the first
// insert and the two lines from the second. The second block's definition remains in the drawing.
TEST_F(ModifyBlocks, RemoveDissolvesOnlyTheLaterSelectedInsert) {
    for (int i = 0; i < 2; ++i) {
        for (DV_Entity* e : live()) e->setSelected(false);
        addLine(0, 20.0 * i, 10, 20.0 * i, true);
        addLine(0, 20.0 * i + 5, 10, 20.0 * i + 5, true);
        start(new DV_ActionBlocksCreate(graphic, *view));
    }
    for (DV_Insert* ins : liveInserts()) ins->setSelected(true);
    const std::vector<DV_Insert*> before = liveInserts();
    ASSERT_EQ(before.size(), 2u);
    start(new DV_ActionBlocksRemove(graphic, *view));
    EXPECT_FALSE(before[0]->isUndone());
    EXPECT_TRUE(before[1]->isUndone());
    EXPECT_EQ(live().size(), 3u);
    EXPECT_NE(graphic.findBlock(before[1]->getBlockName()), nullptr);
}

// Exploding the outer group also flattens the inner group, giving three live lines: the one in
// outer and the two in inner. The locked group stays whole. All of this is one undo cycle.
TEST_F(ModifyBlocks, ExplodeReachesNestedGroupsAndLeavesLockedOnesAlone) {
    auto* outer = new DV_EntityContainer(&graphic);
    outer->addEntity(new DV_Line(outer, DV_Vector(0, 0), DV_Vector(1, 0)));
    auto* inner = new DV_EntityContainer(outer);
    inner->addEntity(new DV_Line(inner, DV_Vector(0, 1), DV_Vector(1, 1)));
    inner->addEntity(new DV_Line(inner, DV_Vector(0, 2), DV_Vector(1, 2)));
    outer->addEntity(inner);
    graphic.addEntity(outer);
    outer->setSelected(true);
    auto* locked = new DV_EntityContainer(&graphic);
    locked->addEntity(new DV_Line(locked, DV_Vector(5, 5), DV_Vector(6, 5)));
    graphic.addEntity(locked);
    locked->setLocked(true);
    EXPECT_EQ(start(new DV_ActionBlocksExplode(graphic, *view)), nullptr);
    EXPECT_TRUE(outer->isUndone());
    EXPECT_FALSE(locked->isUndone());
    int lines = 0;
    for (DV_Entity* e : live())
        if (e->entityType() == DV2::EntityLine) ++lines;
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(graphic.countUndoCycles(), 1);
}

// Each keyword prompts for a value that is typed next. The angle is typed in degrees and stored in
// radians: 90 gives π/2. An invalid expression keeps the tool at status 2, still waiting for the
// factor. A factor of 0 keeps the old value of 1.0. A click then places the active block.
TEST_F(ModifyBlocks, InsertTakesTypedValuesAndPlacesTheActiveBlock) {
    auto* block = new DV_Block(&graphic, DV_BlockData(QStringLiteral("part"), DV_Vector(0, 0), false));
    block->addEntity(new DV_Line(block, DV_Vector(0, 0), DV_Vector(10, 0)));
    graphic.addBlock(block, false);
    graphic.activateBlock(block);
    auto* tool = start(new DV_ActionBlocksInsert(graphic, *view));
    ASSERT_NE(tool, nullptr);
    input->type(QStringLiteral("columnspacing"));
    EXPECT_EQ(factory.lastLeft(), QStringLiteral("Enter column spacing:"));
    input->type(QStringLiteral("2.7"));
    EXPECT_DOUBLE_EQ(tool->getColumnSpacing(), 2.7);
    input->type(QStringLiteral("angle"));
    input->type(QStringLiteral("90"));
    EXPECT_NEAR(tool->getAngle(), M_PI / 2, 1e-12);
    input->type(QStringLiteral("factor"));
    input->type(QStringLiteral("x"));
    EXPECT_EQ(factory.messages.last(), QStringLiteral("Not a valid expression"));
    EXPECT_EQ(tool->getStatus(), 2);
    input->type(QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(tool->getFactor(), 1.0); // a factor of 0 is refused
    input->click(100, 100);
    const std::vector<DV_Insert*> ins = liveInserts();
    ASSERT_EQ(ins.size(), 1u);
    EXPECT_TRUE(ins[0]->getInsertionPoint().equals2D(DV_Vector(100, 100)));
    EXPECT_EQ(graphic.countUndoCycles(), 1);
}

// Renaming the block through the attributes dialog also renames the block name that the insert
// refers to.
TEST_F(ModifyBlocks, RenameFollowsEveryInsert) {
    addLine(0, 0, 10, 0, true);
    addLine(0, 5, 10, 5, true);
    start(new DV_ActionBlocksCreate(graphic, *view));
    const QString old = liveInserts()[0]->getBlockName();
    graphic.activateBlock(old);
    // The scripted dialog returns the new block data, which carries the new name.
    factory.onBlockAttributes = [](DV_BlockList*) { return DV_BlockData(QStringLiteral("renamed"), DV_Vector(0, 0), false); };
    start(new DV_ActionBlocksAttributes(graphic, *view));
    EXPECT_EQ(liveInserts()[0]->getBlockName(), QStringLiteral("renamed"));
    EXPECT_NE(graphic.findBlock(QStringLiteral("renamed")), nullptr);
}

// True freezes every block and false thaws them again.
TEST_F(ModifyBlocks, FreezeAllAndThawAll) {
    graphic.addBlock(new DV_Block(&graphic, DV_BlockData(QStringLiteral("a"), DV_Vector(0, 0), false)), false);
    start(new DV_ActionBlocksFreezeAll(true, graphic, *view));
    EXPECT_TRUE(graphic.findBlock(QStringLiteral("a"))->isFrozen());
    start(new DV_ActionBlocksFreezeAll(false, graphic, *view));
    EXPECT_FALSE(graphic.findBlock(QStringLiteral("a"))->isFrozen());
}

// ---- layers ----

class ModifyLayers : public ToolFixture {
protected:
    // Adds the layer, then returns it as the graphic finds it by name.
    DV_Layer* layer(const char* name) {
        graphic.addLayer(new DV_Layer(QString::fromLatin1(name)));
        return graphic.findLayer(QString::fromLatin1(name));
    }
};

// With no layer picked, each toggle acts on the layer passed to its constructor.
TEST_F(ModifyLayers, TogglesActOnTheGivenLayerWhenNoneIsPicked) {
    DV_Layer* a = layer("a");
    start(new DV_ActionLayersToggleView(graphic, *view, a));
    EXPECT_TRUE(a->isFrozen());
    start(new DV_ActionLayersTogglePrint(graphic, *view, a));
    EXPECT_FALSE(a->isPrint());
    start(new NQ_ActionLayersToggleConstruction(graphic, *view, a));
    EXPECT_TRUE(a->isConstruction());
}

// Locking a layer deselects everything, even the line on another layer. Unlocking leaves a new
// selection as it is.
TEST_F(ModifyLayers, LockingALayerDeselectsEverythingUnlockingNothing) {
    DV_Layer* a = layer("a");
    DV_Line* onOther = addLine(0, 0, 10, 0, true);
    start(new DV_ActionLayersToggleLock(graphic, *view, a));
    EXPECT_TRUE(a->isLocked());
    EXPECT_FALSE(onOther->isSelected());
    onOther->setSelected(true);
    start(new DV_ActionLayersToggleLock(graphic, *view, a));
    EXPECT_FALSE(a->isLocked());
    EXPECT_TRUE(onOther->isSelected());
}

TEST_F(ModifyLayers, LockAllDeselectsFirstUnlockAllLeavesTheSelection) {
    DV_Line* l = addLine(0, 0, 10, 0, true);
    start(new DV_ActionLayersLockAll(false, graphic, *view));
    EXPECT_TRUE(l->isSelected());
    start(new DV_ActionLayersLockAll(true, graphic, *view));
    EXPECT_FALSE(l->isSelected());
}

// The dialog asks to remove "a", "0" and "b". "0" is kept and the other two are removed.
TEST_F(ModifyLayers, RemovingLayerZeroIsRefused) {
    layer("0");
    layer("a");
    layer("b");
    factory.onRemoveLayers = [this](DV_LayerList*) {
        return QList<DV_Layer*>{graphic.findLayer("a"), graphic.findLayer("0"), graphic.findLayer("b")};
    };
    start(new DV_ActionLayersRemove(graphic, *view));
    EXPECT_EQ(graphic.findLayer("a"), nullptr);
    EXPECT_EQ(graphic.findLayer("b"), nullptr);
    EXPECT_NE(graphic.findLayer("0"), nullptr);
}

// Editing changes the name of the same layer object, so the line still points to a. Adding takes
// the layer the dialog returns.
TEST_F(ModifyLayers, EditRenamesTheActiveLayerInPlaceAndAddTakesTheNewOne) {
    DV_Layer* a = layer("a");
    graphic.activateLayer(a);
    DV_Line* l = addLine(0, 0, 10, 0);
    l->setLayer(a);
    factory.onEditLayer = [](DV_LayerList*) { return new DV_Layer(QStringLiteral("cut")); };
    start(new DV_ActionLayersEdit(graphic, *view));
    EXPECT_EQ(a->getName(), QStringLiteral("cut"));
    EXPECT_EQ(l->getLayer(), a);
    factory.onNewLayer = [](DV_LayerList*) { return new DV_Layer(QStringLiteral("mark")); };
    start(new DV_ActionLayersAdd(graphic, *view));
    EXPECT_NE(graphic.findLayer(QStringLiteral("mark")), nullptr);
}

} // namespace
