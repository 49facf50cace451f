// The preview container's limits and ownership, and the preview tool's overlay handling.

#include <gtest/gtest.h>

#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_hatchfill.h"
#include "interaction/input/dv_preview.h"
#include "interaction/input/dv_previewactioninterface.h"
#include "support/input_recordingfactory.h"
#include "support/input_testview.h"

namespace {

// A line that reports its deletion.
class TrackedLine : public DV_Line {
public:
    // The flag must outlive the line, since the destructor writes through the pointer.
    TrackedLine(bool* deleted) : DV_Line(nullptr, DV_Vector(0, 0), DV_Vector(1, 1)), deleted(deleted) {}
    ~TrackedLine() override { *deleted = true; }
    bool* deleted;
};

// Builds a container of vertical unit lines at x=0..lines-1 with bounds computed, so the preview
// can size it or draw its outline. The caller passes it straight to the preview.
DV_EntityContainer* group(int lines) {
    auto* c = new DV_EntityContainer(nullptr, true);
    for (int i = 0; i < lines; ++i) c->addEntity(new DV_Line(c, DV_Vector(i, 0), DV_Vector(i, 1)));
    c->computeBounds();
    return c;
}

// Counts direct children of the given type only, without descending into nested containers.
int countType(const DV_EntityContainer& c, DV2::EntityType t) {
    int n = 0;
    for (DV_Entity* e : c)
        if (e->entityType() == t) ++n;
    return n;
}

}  // namespace

// An entity already flagged undone is deleted by addEntity rather than stored. A null pointer is
// ignored.
TEST(InputPreview, UndoneEntityIsDeletedNotLeaked) {
    DV_Preview p(nullptr);
    bool deleted = false;
    auto* l = new TrackedLine(&deleted);
    l->setUndoState(true);
    p.addEntity(l);
    EXPECT_EQ(p.count(), 0u);
    EXPECT_TRUE(deleted);
    p.addEntity(nullptr);
    EXPECT_EQ(p.count(), 0u);
}

// The hatch is replaced by four lines, its outline, with bounds spanning (0,0) to (4,3), so the
// preview's max x is 4.
TEST(InputPreview, HatchIsShownAsItsOutline) {
    DV_Preview p(nullptr);
    DV_Graphic g;
    auto* h = new DV_Hatch(nullptr, {DV_HatchData()});
    h->addEntity(new DV_Line(h, DV_Vector(0, 0), DV_Vector(4, 3)));
    h->computeBounds();
    p.addEntity(h);
    ASSERT_EQ(p.count(), 4u);
    EXPECT_EQ(countType(p, DV2::EntityLine), 4);
    EXPECT_NEAR(p.getMax().x, 4, 1e-12);
}

// With a limit of 5, a 3-line group fits, so the count is 1 and 2 places are left. The next 3-line
// group exceeds the room and becomes its 4-line outline, making the count 5. A single line is
// added regardless of the limit, and the preview becomes its parent.
TEST(InputPreview, ContainerLimitTable) {
    DV_Preview p(nullptr);
    p.setMaxEntities(5);
    p.addEntity(group(3));  // fits: 3 of 5
    EXPECT_EQ(p.count(), 1u);
    p.addEntity(group(3));  // 3 > room 2: outline
    EXPECT_EQ(p.count(), 5u);
    p.addEntity(new DV_Line(nullptr, DV_Vector(0, 0), DV_Vector(1, 0)));  // atomic: always
    EXPECT_EQ(p.count(), 6u);
    EXPECT_EQ(p.getEntityList().back()->getParent(), &p);
}

// The room left is counted as the preview is filled; clearing or removing children in
// between must give the room back, exactly as a fresh count would.
TEST(InputPreview, RoomFollowsClearAndRemove) {
    // Trace: 4 lines fit, leaving 1. The 2-line group becomes an outline, giving a count of 5.
    // clear restores the room to 5, then 3 and 2 both fit. Removing the first group frees 3
    // places, so another 3 fits, and countDeep is 2+3=5.
    DV_Preview p(nullptr);
    p.setMaxEntities(5);
    p.addEntity(group(4));
    p.addEntity(group(2)); // no room: outline
    EXPECT_EQ(p.count(), 5u);
    p.clear();
    p.addEntity(group(3)); // room again after the clear
    EXPECT_EQ(p.count(), 1u);
    DV_Entity* first = p.firstEntity();
    p.addEntity(group(2)); // fits: 3 + 2
    EXPECT_EQ(p.count(), 2u);
    p.removeEntity(first);
    p.addEntity(group(3)); // fits after the removal: 2 + 3
    EXPECT_EQ(p.count(), 2u);
    EXPECT_EQ(p.countDeep(), 5u);
}

TEST(InputPreview, AddAllStopsAtTheLimitAndOutlinesTheSource) {
    DV_Preview p(nullptr);
    p.setMaxEntities(4);
    DV_EntityContainer source(nullptr, true);
    source.addEntity(group(5));
    source.addEntity(new DV_Line(&source, DV_Vector(0, 0), DV_Vector(9, 9)));
    source.computeBounds();
    p.addAllFrom(source);
    // The big group becomes an outline (4), the line is skipped, the source is outlined (4).
    EXPECT_EQ(p.count(), 8u);
}

// Only entities that are selected, unlocked and visible reach the preview. The preview entry is
// deselected, while the original keeps its selection and stays in source.
TEST(InputPreview, SelectedSkipsLockedAndHidden) {
    DV_Preview p(nullptr);
    DV_EntityContainer source(nullptr, true);
    auto add = [&](bool selected, bool locked, bool visible) {
        auto* l = new DV_Line(&source, DV_Vector(0, 0), DV_Vector(1, 1));
        source.addEntity(l);
        l->setSelected(selected);
        l->setLocked(locked);
        l->setVisible(visible);
        return l;
    };
    DV_Line* kept = add(true, false, true);
    add(true, true, true);
    add(true, false, false);
    add(false, false, true);
    p.addSelectedEntitiesFrom(source);
    ASSERT_EQ(p.count(), 1u);
    EXPECT_FALSE(p.firstEntity()->isSelected());
    EXPECT_TRUE(kept->isSelected());
    EXPECT_EQ(kept->getParent(), &source);
}

namespace {
// A minimal subclass so the preview tool base can be created directly.
class PreviewTool : public DV_PreviewActionInterface {
public:
    PreviewTool(DV_EntityContainer& c, DV_GraphicView& v) : DV_PreviewActionInterface("preview", c, v) {}
};
}  // namespace

// drawPreview places the preview container itself in the view's preview overlay, and deletePreview
// takes it out, empties it and clears the shown flag. While the view is cleaning up, deletePreview
// leaves the overlay alone. The last call, made after the flag is cleared, takes the preview out.
TEST(InputPreviewTool, OverlayHoldsThePreviewWithoutOwningIt) {
    InputRecordingFactory ui;
    DV_Graphic g;
    InputTestView view(&g);
    PreviewTool tool(g, view);
    tool.init(0);
    tool.getPreview()->addEntity(new DV_Line(nullptr, DV_Vector(0, 0), DV_Vector(5, 5)));
    tool.drawPreview();
    DV_EntityContainer* overlay = view.getOverlayContainer(DV_GraphicView::OverlayPreview);
    ASSERT_EQ(overlay->count(), 1u);
    EXPECT_EQ(overlay->firstEntity(), tool.getPreview());
    tool.deletePreview();
    EXPECT_EQ(overlay->count(), 0u);
    EXPECT_EQ(tool.getPreview()->count(), 0u);
    EXPECT_FALSE(tool.previewShown());

    tool.drawPreview();
    view.setCleaningUp(true);
    tool.deletePreview();
    EXPECT_EQ(overlay->count(), 1u);
    view.setCleaningUp(false);
    tool.deletePreview();
}
