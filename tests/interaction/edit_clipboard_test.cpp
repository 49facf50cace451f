// Copy, cut, paste, undo and redo, the drawing options and the relative zero tools.

#include "engine/entities/dv_clipboard.h"
#include "interaction/edit/dv_actiondefault.h"
#include "interaction/edit/dv_actionedit.h"
#include "interaction/input/dv_preview.h"
#include "support/tool_testkit.h"

namespace {

// Each test gets an empty clipboard, because the clipboard is a single shared instance and
// anything copied in one test would otherwise still be there for the next test's paste.
class EditClipboard : public ToolFixture {
protected:
    void TearDown() override {
        DV_Clipboard::instance()->clear();
        ToolFixture::TearDown();
    }
    // The box starts at plus and minus 1e9, so the first entity sets both corners. An empty list
    // comes back with lo above hi.
    std::pair<DV_Vector, DV_Vector> boxOf(const std::vector<DV_Entity*>& list) const {
        DV_Vector lo(1e9, 1e9), hi(-1e9, -1e9);
        for (DV_Entity* e : list) {
            lo = DV_Vector::minimum(lo, e->getMin());
            hi = DV_Vector::maximum(hi, e->getMax());
        }
        return {lo, hi};
    }
};

// The two lines span 0..40 by 0..20, so their centre is (20, 10). Pasting at (200, 200) shifts
// them by (180, 180): the copies span 180..220 by 190..210 and their box centre is the picked
// point. Copying records no undo cycle and the paste records one. The copies follow the originals
// in live().
TEST_F(EditClipboard, PastedCopyLandsWithItsCentreOnThePickedPoint) {
    DV_Line* a = addLine(0, 0, 40, 0, true);
    DV_Line* b = addLine(0, 20, 40, 20, true);
    EXPECT_EQ(start(new DV_ActionEditCopy(true, graphic, *view)), nullptr);
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    EXPECT_EQ(graphic.countUndoCycles(), 0);

    auto* paste = start(new DV_ActionEditPaste(graphic, *view));
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(factory.lastLeft(), QStringLiteral("Set reference point"));
    input->move(200, 200);
    EXPECT_EQ(paste->getPreview()->count(), 2u);
    input->click(200, 200);
    EXPECT_FALSE(view->getEventHandler()->isValid(paste));
    ASSERT_EQ(live().size(), 4u);
    const auto box = boxOf({live()[2], live()[3]});
    EXPECT_TRUE(((box.first + box.second) * 0.5).equals2D(DV_Vector(200, 200)));
    EXPECT_EQ(liveSelected().size(), 0u);
    EXPECT_EQ(graphic.countUndoCycles(), 1);
    ASSERT_FALSE(view->notified.empty());
    EXPECT_TRUE(view->notified.back());
}

// The cut marks both originals undone within a single undo cycle, and the reported selection count
// drops to 0. One undo brings both lines back.
TEST_F(EditClipboard, CutIsOneUndoStep) {
    DV_Line* a = addLine(0, 0, 40, 0, true);
    DV_Line* b = addLine(0, 20, 40, 20, true);
    start(new DV_ActionEditCopy(false, graphic, *view));
    EXPECT_TRUE(a->isUndone());
    EXPECT_TRUE(b->isUndone());
    EXPECT_EQ(graphic.countUndoCycles(), 1);
    EXPECT_EQ(factory.lastCount, 0);
    ASSERT_TRUE(graphic.undo());
    EXPECT_EQ(live().size(), 2u);
}

// The line is copied while the unit is inch and pasted into millimetres, so it is scaled by 25.4.
// After computeBounds the preview's width is 1 × 25.4 = 25.4.
TEST_F(EditClipboard, PastePreviewIsScaledByTheUnitFactor) {
    addLine(0, 0, 1, 0, true);
    graphic.setUnit(1); // inch
    start(new DV_ActionEditCopy(true, graphic, *view));
    graphic.setUnit(4); // millimetre
    auto* paste = start(new DV_ActionEditPaste(graphic, *view));
    input->move(300, 300);
    DV_Preview* p = paste->getPreview();
    p->computeBounds();
    EXPECT_NEAR(p->getMax().x - p->getMin().x, 25.4, 1e-9);
}

// The modified flag is cleared first, so the last check shows that undoing and redoing nothing
// leaves the drawing unmodified. true asks for undo and false for redo, which matches the order of
// the two messages.
TEST_F(EditClipboard, UndoAndRedoWithAnEmptyHistoryOnlySayThatNothingHappened) {
    graphic.setModified(false);
    start(new DV_ActionEditUndo(true, graphic, *view));
    start(new DV_ActionEditUndo(false, graphic, *view));
    EXPECT_EQ(factory.messages, (QStringList{QStringLiteral("Nothing to undo!"), QStringLiteral("Nothing to redo!")}));
    EXPECT_FALSE(graphic.isModified());
}

// The cut is the only cycle. Undo brings the line back and marks the drawing modified, redo
// removes it again, and neither step posts a message.
TEST_F(EditClipboard, UndoAndRedoStepThroughAnEdit) {
    DV_Line* a = addLine(0, 0, 40, 0, true);
    start(new DV_ActionEditCopy(false, graphic, *view));
    graphic.setModified(false);
    start(new DV_ActionEditUndo(true, graphic, *view));
    EXPECT_FALSE(a->isUndone());
    EXPECT_TRUE(graphic.isModified());
    start(new DV_ActionEditUndo(false, graphic, *view));
    EXPECT_TRUE(a->isUndone());
    EXPECT_TRUE(factory.messages.isEmpty());
}

// The options tool needs no input, so start is expected to hand back no tool. The factory records
// one options request and the view is notified.
TEST_F(EditClipboard, DrawingOptionsRefreshTheCoordinateFormat) {
    EXPECT_EQ(start(new DV_ActionOptionsDrawing(graphic, *view)), nullptr);
    EXPECT_EQ(factory.drawingOptions, 1);
    ASSERT_FALSE(view->notified.empty());
}

// Even with the lock on, typing a point moves the relative zero to (30, 40) and ends the tool. The
// lock is still on afterwards.
TEST_F(EditClipboard, SetRelativeZeroWorksWhileLockedAndKeepsTheLock) {
    view->lockRelativeZero(true);
    auto* tool = start(new DV_ActionSetRelativeZero(graphic, *view));
    EXPECT_EQ(factory.lastLeft(), QStringLiteral("Set relative Zero"));
    input->type(QStringLiteral("30,40"));
    EXPECT_FALSE(view->getEventHandler()->isValid(tool));
    EXPECT_TRUE(view->getRelativeZero().equals2D(DV_Vector(30, 40)));
    EXPECT_TRUE(view->isRelativeZeroLocked());
}

// The grip at the line's end (200, 100) is dragged 15 px, which puts the idle tool in status 4.
// Because the relative zero is locked it stays at (5, 5). Calling the same tool with false clears
// the lock.
TEST_F(EditClipboard, LockedRelativeZeroStaysWhereItWasDuringAGripDrag) {
    auto* idle = new DV_ActionDefault(graphic, *view);
    view->setDefaultAction(idle);
    idle->init(0);
    view->moveRelativeZero(DV_Vector(5, 5));
    EXPECT_EQ(start(new DV_ActionLockRelativeZero(graphic, *view, true)), nullptr);
    addLine(100, 100, 200, 100, true);
    input->press(200, 100);
    input->move(215, 100, Qt::LeftButton);
    EXPECT_EQ(idle->getStatus(), 4);
    EXPECT_TRUE(view->getRelativeZero().equals2D(DV_Vector(5, 5)));
    start(new DV_ActionLockRelativeZero(graphic, *view, false));
    EXPECT_FALSE(view->isRelativeZeroLocked());
}

} // namespace
