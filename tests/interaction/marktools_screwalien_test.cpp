// The screw-alien tool: a spiral over the selected contours with the stored settings, a preview
// that follows the settings, editing and removing spirals, each completion one undo step.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPointer>

#include <cmath>

#include "engine/entities/dv_line.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/input/dv_eventhandler.h"
#include "interaction/marktools/dv_actionscrewalien.h"
#include "marking/objects/dv_luoxuanxian.h"
#include "support/input_recordingfactory.h"
#include "support/input_testview.h"

namespace {

// Records every options-bar request with its tool and its on and update flags; the tests read the
// last request.
class OptionsFactory : public InputRecordingFactory {
public:
    struct Call {
        DV_ActionInterface* tool;
        bool on;
        bool update;
    };
    std::vector<Call> calls;
    void requestOptions(DV_ActionInterface* a, bool on, bool update) override {
        calls.push_back({a, on, update});
    }
};

// Caches the three stored settings as strings. SetUp uses "0", "2" and "1", so auto density is
// off, the radius is 2 and the density is 1.
void setSettings(const char* autoFlag, const char* radius, const char* density) {
    inputCacheSetting("/ScrewAlien", "/auto", QString::fromLatin1(autoFlag));
    inputCacheSetting("/ScrewAlien", "/radius", QString::fromLatin1(radius));
    inputCacheSetting("/ScrewAlien", "/density", QString::fromLatin1(density));
}

// Spirals that are not undone, in the drawing's order.
std::vector<DV_Luoxuanxian*> liveSpirals(const DV_Graphic& g) {
    std::vector<DV_Luoxuanxian*> out;
    for (DV_Entity* e : g)
        if (!e->isUndone() && e->entityType() == DV2::EntityLuoxuanxian)
            out.push_back(static_cast<DV_Luoxuanxian*>(e));
    return out;
}

class ScrewAlien : public ::testing::Test {
protected:
    void SetUp() override {
        setSettings("0", "2", "1");
        view = std::make_unique<InputTestView>(&g);
    }
    void TearDown() override { view->killAllActions(); }

    // The outline of a 10 by 5 rectangle at (x, y), four selected lines.
    void addRectangle(double x, double y) {
        // Corners in order around the rectangle; (i + 1) % 4 makes the fourth line close back to
        // (x, y).
        const DV_Vector c[] = {{x, y}, {x + 10, y}, {x + 10, y + 5}, {x, y + 5}};
        for (int i = 0; i < 4; ++i) {
            auto* l = new DV_Line(&g, c[i], c[(i + 1) % 4]);
            g.addEntity(l);
            l->setSelected(true);
            lines.push_back(l);
        }
    }
    // Held in a QPointer because the event handler may delete a finished tool, which turns the
    // pointer null.
    QPointer<DV_ActionScrewAlien> start() {
        QPointer<DV_ActionScrewAlien> t = new DV_ActionScrewAlien(g, *view);
        view->setCurrentAction(t);
        return t;
    }
    void enter() { view->getEventHandler()->enter(); }
    // A finished tool is dropped by the event handler at its next clean-up.
    static bool ended(const QPointer<DV_ActionScrewAlien>& t) { return t.isNull() || t->isFinished(); }
    void deselectAll() {
        for (DV_Entity* e : g)
            e->setSelected(false);
    }

    OptionsFactory ui;
    DV_Graphic g;
    std::unique_ptr<InputTestView> view;
    std::vector<DV_Line*> lines;
};

// The tool takes radius 2, density 1 and auto off from the settings and shows the options bar for
// new contours. Enter makes one selected spiral with four paths and a point step of 0.05, and
// marks the four lines as undone sources. A 10 by 5 rectangle grown by radius 2 bounds the points
// by x from -2 to 12 and y from -2 to 7.
TEST_F(ScrewAlien, SpiralOverSelectedRectangleWithStoredSettingsInOneUndoStep) {
    addRectangle(0, 0);
    const int cycles = g.countUndoCycles();
    auto tool = start();
    ASSERT_FALSE(tool.isNull());
    EXPECT_EQ(tool->rtti(), DV2::ActionScrewAlien);
    EXPECT_DOUBLE_EQ(tool->radius(), 2.0);
    EXPECT_DOUBLE_EQ(tool->density(), 1.0);
    EXPECT_EQ(tool->autoDensity(), 0);
    ASSERT_FALSE(ui.calls.empty());
    EXPECT_TRUE(ui.calls.back().on);
    EXPECT_FALSE(ui.calls.back().update) << "new contours, not an edit";
    ASSERT_NE(tool->previewSpiral(), nullptr);
    EXPECT_EQ(tool->previewSpiral()->count(), 4u) << "one path per contour";

    enter();
    EXPECT_TRUE(ended(tool)) << "one completion ends the tool";
    const auto spirals = liveSpirals(g);
    ASSERT_EQ(spirals.size(), 1u);
    DV_Luoxuanxian* s = spirals[0];
    EXPECT_EQ(s->count(), 4u);
    EXPECT_DOUBLE_EQ(s->screwRadius, 2.0);
    EXPECT_DOUBLE_EQ(s->screwDensity, 1.0);
    EXPECT_FALSE(s->autoFlag);
    EXPECT_DOUBLE_EQ(s->pointStep, 0.05);
    EXPECT_TRUE(s->isSelected());
    const QList<DV_Entity*> src = s->sources();
    ASSERT_EQ(src.size(), 4);
    for (DV_Line* l : lines) {
        EXPECT_TRUE(src.contains(l));
        EXPECT_TRUE(l->isUndone()) << "sources stay in the drawing, undone";
    }
    // Every point lies one radius off the rectangle's outline at most.
    for (const DV_VectorSolutions& path : s->pointLists())
        for (const DV_Vector& p : path.getVector()) {
            EXPECT_GE(p.x, -2.0 - 1e-9);
            EXPECT_LE(p.x, 12.0 + 1e-9);
            EXPECT_GE(p.y, -2.0 - 1e-9);
            EXPECT_LE(p.y, 7.0 + 1e-9);
        }
    EXPECT_EQ(g.countUndoCycles(), cycles + 1);

    // Undo removes the spiral and brings the four lines back.
    ASSERT_TRUE(g.undo());
    EXPECT_TRUE(liveSpirals(g).empty());
    for (DV_Line* l : lines)
        EXPECT_FALSE(l->isUndone());
}

// With auto off, changing the radius to 0.5 redraws the preview but leaves the density at 1. With
// auto on, a radius of 3 sets the density to 1.5, half the radius. An explicit density of 0.8 then
// replaces the computed one.
TEST_F(ScrewAlien, PreviewFollowsRadiusAndAutoDensity) {
    addRectangle(0, 0);
    auto tool = start();
    ASSERT_FALSE(tool.isNull());
    const auto before = tool->previewSpiral()->pointLists();
    EXPECT_TRUE(tool->previewShown());

    tool->setRadius(0.5);
    EXPECT_DOUBLE_EQ(tool->previewSpiral()->screwRadius, 0.5);
    EXPECT_DOUBLE_EQ(tool->density(), 1.0) << "auto off: the density stays";
    const auto after = tool->previewSpiral()->pointLists();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(after[0].getVector()[0].x, before[0].getVector()[0].x);

    tool->setAuto(true);
    EXPECT_EQ(tool->autoDensity(), 1);
    tool->setRadius(3.0);
    EXPECT_DOUBLE_EQ(tool->density(), 1.5) << "auto on: half the radius";
    EXPECT_DOUBLE_EQ(tool->previewSpiral()->screwDensity, 1.5);
    EXPECT_TRUE(tool->previewSpiral()->autoFlag);

    tool->setDensity(0.8);
    EXPECT_DOUBLE_EQ(tool->previewSpiral()->screwDensity, 0.8);
}

// A radius of 0 or -1 gives an empty preview and a problem text. Enter then shows a message, keeps
// the tool running, and adds no entity or undo cycle. A radius of 1 then completes normally.
TEST_F(ScrewAlien, UnusableSettingsAddNothingAndKeepTheToolRunning) {
    addRectangle(0, 0);
    auto tool = start();
    const unsigned total = g.count();
    const int cycles = g.countUndoCycles();
    for (double r : {0.0, -1.0}) {
        // Auto is switched off each round, so the density is not recomputed from the unusable
        // radius.
        tool->setAuto(false);
        tool->setRadius(r);
        EXPECT_EQ(tool->previewSpiral()->count(), 0u) << r;
        EXPECT_FALSE(tool->problem().isEmpty()) << r;
        ui.messages.clear();
        enter();
        ASSERT_FALSE(ended(tool));
        EXPECT_FALSE(ui.messages.isEmpty()) << "the user is told why";
        EXPECT_EQ(g.count(), total);
        EXPECT_EQ(g.countUndoCycles(), cycles);
    }
    tool->setRadius(1.0);
    enter();
    EXPECT_TRUE(ended(tool));
    EXPECT_EQ(liveSpirals(g).size(), 1u);
}

// Selecting an existing spiral starts the tool in update mode with the spiral's own radius,
// density and auto flag, not the cached ones. Completing it replaces the spiral with a new one
// over the same sources, in one undo cycle; undo restores the old spiral.
TEST_F(ScrewAlien, EditingOneSpiralTakesItsSettingsAndReplacesIt) {
    addRectangle(0, 0);
    start();
    enter();
    ASSERT_EQ(liveSpirals(g).size(), 1u);
    DV_Luoxuanxian* old = liveSpirals(g)[0];

    setSettings("1", "5", "9"); // not used: the spiral's own settings win
    deselectAll();
    old->setSelected(true);
    auto tool = start();
    ASSERT_FALSE(tool.isNull());
    EXPECT_TRUE(tool->isUpdate());
    EXPECT_TRUE(ui.calls.back().on);
    EXPECT_TRUE(ui.calls.back().update);
    EXPECT_DOUBLE_EQ(tool->radius(), 2.0);
    EXPECT_DOUBLE_EQ(tool->density(), 1.0);
    EXPECT_EQ(tool->autoDensity(), 0);
    EXPECT_EQ(tool->contours().size(), 4);
    EXPECT_EQ(tool->previewSpiral()->count(), 4u) << "undone sources still give paths";

    tool->setRadius(1.0);
    const int cycles = g.countUndoCycles();
    enter();
    const auto spirals = liveSpirals(g);
    ASSERT_EQ(spirals.size(), 1u);
    EXPECT_NE(spirals[0], old);
    EXPECT_TRUE(old->isUndone());
    EXPECT_DOUBLE_EQ(spirals[0]->screwRadius, 1.0);
    EXPECT_EQ(spirals[0]->sources(), old->sources());
    for (DV_Line* l : lines)
        EXPECT_TRUE(l->isUndone());
    EXPECT_EQ(g.countUndoCycles(), cycles + 1);
    ASSERT_TRUE(g.undo());
    ASSERT_EQ(liveSpirals(g).size(), 1u);
    EXPECT_EQ(liveSpirals(g)[0], old);
}

// In delete mode the preview is empty and hidden. Enter removes the selected spiral without adding
// a new entity, and brings its four source lines back, in one undo cycle. Undo returns the spiral
// and marks the lines undone again.
TEST_F(ScrewAlien, DeleteModeRemovesPathsAndBringsBackSources) {
    addRectangle(0, 0);
    start();
    enter();
    DV_Luoxuanxian* s = liveSpirals(g).at(0);
    deselectAll();
    s->setSelected(true);

    auto tool = start();
    tool->deleteScrewPaths();
    EXPECT_TRUE(tool->isDeleteMode());
    EXPECT_EQ(tool->previewSpiral()->count(), 0u);
    EXPECT_FALSE(tool->previewShown());
    const unsigned total = g.count();
    const int cycles = g.countUndoCycles();
    enter();
    EXPECT_TRUE(ended(tool));
    EXPECT_TRUE(liveSpirals(g).empty());
    EXPECT_EQ(g.count(), total) << "no new spiral";
    for (DV_Line* l : lines)
        EXPECT_FALSE(l->isUndone()) << "the contours stay";
    EXPECT_EQ(g.countUndoCycles(), cycles + 1);
    ASSERT_TRUE(g.undo());
    EXPECT_FALSE(s->isUndone());
    for (DV_Line* l : lines)
        EXPECT_TRUE(l->isUndone());
}

// Delete mode with only plain lines selected shows a message, keeps the tool running, and changes
// nothing.
TEST_F(ScrewAlien, DeleteModeWithoutSpiralChangesNothing) {
    addRectangle(0, 0);
    auto tool = start();
    tool->deleteScrewPaths();
    const int cycles = g.countUndoCycles();
    enter();
    EXPECT_FALSE(ended(tool));
    EXPECT_FALSE(ui.messages.isEmpty());
    EXPECT_EQ(g.countUndoCycles(), cycles);
    for (DV_Line* l : lines)
        EXPECT_FALSE(l->isUndone());
}

// A right click ends the tool with no spiral and a final options request with on false. A new tool
// started with nothing selected ends at once with a message, and no undo cycle is recorded in the
// whole test.
TEST_F(ScrewAlien, RightButtonOrEmptySelectionLeavesDrawingAlone) {
    addRectangle(0, 0);
    auto tool = start();
    QMouseEvent right = inputMouse(QEvent::MouseButtonRelease, 50, 50, Qt::RightButton);
    view->getEventHandler()->mouseReleaseEvent(&right);
    EXPECT_TRUE(ended(tool));
    EXPECT_TRUE(liveSpirals(g).empty());
    EXPECT_FALSE(ui.calls.back().on) << "the option bar went with the tool";

    deselectAll();
    ui.messages.clear();
    auto none = start();
    EXPECT_TRUE(ended(none));
    EXPECT_FALSE(ui.messages.isEmpty());
    EXPECT_EQ(g.countUndoCycles(), 0);
}

} // namespace
