/*
 * Tests of DV_Modification's edits of the selection in a DV_Graphic. They cover move, rotate,
 * scale, mirror, move-rotate, offset, stretch, moveRef, remove, attribute changes, clipboard copy
 * and paste, and hatch fill kept in undo history. Most edits replace each selected, unlocked, live
 * entity with a new one in the source's place in the drawing order and retire the source. With
 * undo handling on, that work becomes one cycle that undo and redo on the graphic reverse.
 * Table-driven cases run the same checks over many operations, and an optional view is only asked
 * to redraw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/base/dv_units.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_clipboard.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_modification.h"
#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_hatch.h"
#include "tests/engine/draw_fakes.h"
#include "entity_fixture.h"
#include "modification_drawing.h"

namespace {

constexpr double kTol = 1e-9;

// A drawing with a layer "marks" (active) and a layer "other".
using Drawing = EditDrawing;

void expectNear(const DV_Vector& a, const DV_Vector& b) {
    EXPECT_NEAR(a.x, b.x, kTol);
    EXPECT_NEAR(a.y, b.y, kTol);
}

// ---- single-pass operations: result, undo, redo ----

struct TransformCase {
    const char* name;
    // Runs one operation on the given modification and returns what it returned.
    std::function<bool(DV_Modification&)> run;
    DV_Vector start, end; // the result of the line (0,0)-(10,0)
    // Whether the replacement is expected to stay selected after the edit.
    bool resultSelected;
};

const TransformCase kTransformCases[] = {
    {"Move",
     [](DV_Modification& m) {
         DV_MoveData d;
         d.offset = DV_Vector(10, 0);
         return m.move(d);
     },
     DV_Vector(10, 0), DV_Vector(20, 0), true},
    {"RotateQuarterTurn",
     [](DV_Modification& m) {
         DV_RotateData d;
         d.center = DV_Vector(0, 0);
         d.angle = M_PI / 2;
         return m.rotate(d);
     },
     DV_Vector(0, 0), DV_Vector(0, 10), true},
    {"ScaleAboutEnd",
     [](DV_Modification& m) {
         DV_ScaleData d;
         // Scaling by 2 about (10,0) takes (0,0) to 10 + 2·(0 - 10) = -10 and leaves (10,0) where
         // it is.
         d.referencePoint = DV_Vector(10, 0);
         d.factor = DV_Vector(2, 2);
         return m.scale(d);
     },
     DV_Vector(-10, 0), DV_Vector(10, 0), true},
    {"MirrorInYAxis",
     [](DV_Modification& m) {
         DV_MirrorData d;
         d.axisPoint1 = DV_Vector(0, 0);
         d.axisPoint2 = DV_Vector(0, 1);
         return m.mirror(d);
     },
     DV_Vector(0, 0), DV_Vector(-10, 0), true},
    {"MoveRotateIsUnselected",
     [](DV_Modification& m) {
         // The line comes out from (0,5) to (-10,5), turned half round and lifted by 5, and unlike
         // the other cases it ends deselected.
         DV_MoveRotateData d;
         d.referencePoint = DV_Vector(0, 0);
         d.offset = DV_Vector(0, 5);
         d.angle = M_PI;
         return m.moveRotate(d);
     },
     DV_Vector(0, 5), DV_Vector(-10, 5), false},
    {"OffsetToTheLeft",
     [](DV_Modification& m) {
         // coord (5,3) is above the line, so an offset of 2 gives the parallel line y = 2.
         DV_OffsetData d;
         d.coord = DV_Vector(5, 3);
         d.distance = 2;
         return m.offset(d);
     },
     DV_Vector(0, 2), DV_Vector(10, 2), true},
};

void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

class Transform : public ::testing::TestWithParam<TransformCase> {};

TEST_P(Transform, ReplacesTheSourceInOneUndoStepAndUndoRedoRestoreExactly) {
    const TransformCase& tc = GetParam();
    Drawing d;
    DV_Line* src = d.line(DV_Vector(0, 0), DV_Vector(10, 0));
    const int cyclesBefore = d.g.countUndoCycles();
    DV_Modification m(&d.g, nullptr, true);
    // One call must leave exactly one live line that is a new object, with the source retired and
    // exactly one more undo cycle.
    ASSERT_TRUE(tc.run(m));

    ASSERT_EQ(d.live().size(), 1u);
    auto* res = dynamic_cast<DV_Line*>(d.live()[0]);
    ASSERT_NE(res, nullptr);
    EXPECT_NE(res, src);
    expectNear(res->startPoint(), tc.start);
    expectNear(res->endPoint(), tc.end);
    EXPECT_EQ(res->isSelected(), tc.resultSelected);
    EXPECT_TRUE(src->isUndone());
    EXPECT_EQ(d.g.countUndoCycles(), cyclesBefore + 1);

    // Undo must bring back the very source object with its exact coordinates, and retire the
    // result.
    ASSERT_TRUE(d.g.undo());
    ASSERT_EQ(d.live().size(), 1u);
    EXPECT_EQ(d.live()[0], src);
    EXPECT_EQ(src->startPoint(), DV_Vector(0, 0));
    EXPECT_EQ(src->endPoint(), DV_Vector(10, 0));
    EXPECT_TRUE(res->isUndone());

    // Redo reinstates the same result object rather than a recomputed one.
    ASSERT_TRUE(d.g.redo());
    ASSERT_EQ(d.live().size(), 1u);
    EXPECT_EQ(d.live()[0], res);
    expectNear(res->endPoint(), tc.end);
}

// Without history the results still replace the sources, but nothing can be undone.
TEST_P(Transform, WithoutUndoHandlingRecordsNoCycle) {
    const TransformCase& tc = GetParam();
    Drawing d;
    DV_Line* src = d.line(DV_Vector(0, 0), DV_Vector(10, 0));
    // The third argument false turns undo handling off. The source is still marked undone and
    // replaced, but the graphic counts no cycle.
    DV_Modification m(&d.g, nullptr, false);
    ASSERT_TRUE(tc.run(m));
    EXPECT_EQ(d.g.countUndoCycles(), 0);
    EXPECT_TRUE(src->isUndone());
    EXPECT_EQ(d.live().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Modification, Transform, ::testing::ValuesIn(kTransformCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each result takes its source's place in the drawing order, for small and for bulk edits
// alike, and undo brings the sources back in their places.
class KeepsOrder : public ::testing::TestWithParam<int> {};

TEST_P(KeepsOrder, ResultsTakeTheirSourcesPlaces) {
    const int n = GetParam();
    Drawing d;
    for (int i = 0; i < n; ++i)
        d.line(DV_Vector(0, i), DV_Vector(1, i), i % 3 != 0);
    DV_Modification m(&d.g, nullptr, true);
    DV_MoveData md;
    md.offset = DV_Vector(5, 0);
    ASSERT_TRUE(m.move(md));
    ASSERT_TRUE(m.move(md));
    std::vector<DV_Entity*> live = d.live();
    ASSERT_EQ(live.size(), std::size_t(n));
    for (int i = 0; i < n; ++i) {
        EXPECT_DOUBLE_EQ(live[std::size_t(i)]->startPoint().y, i);
        EXPECT_DOUBLE_EQ(live[std::size_t(i)]->startPoint().x, i % 3 != 0 ? 10.0 : 0.0);
    }
    // One undo per move returns every line to x = 0 in its original order.
    ASSERT_TRUE(d.g.undo());
    ASSERT_TRUE(d.g.undo());
    live = d.live();
    ASSERT_EQ(live.size(), std::size_t(n));
    for (int i = 0; i < n; ++i)
        EXPECT_DOUBLE_EQ(live[std::size_t(i)]->startPoint().x, 0.0);
}

// A tool that wraps several operations in its own undo scope gets one step and the same
// order.
TEST_P(KeepsOrder, InsideAnOuterUndoScope) {
    const int n = GetParam();
    Drawing d;
    for (int i = 0; i < n; ++i)
        d.line(DV_Vector(0, i), DV_Vector(1, i), i % 2 == 0);
    {
        // Both moves run while this DV_UndoScope is open, so they count as one cycle once it
        // closes at the brace.
        DV_UndoScope outer(&d.g, true);
        DV_Modification m(&d.g, nullptr, true);
        DV_MoveData md;
        md.offset = DV_Vector(1, 0);
        ASSERT_TRUE(m.move(md));
        ASSERT_TRUE(m.move(md));
    }
    EXPECT_EQ(d.g.countUndoCycles(), 1);
    const std::vector<DV_Entity*> live = d.live();
    ASSERT_EQ(live.size(), std::size_t(n));
    for (int i = 0; i < n; ++i)
        EXPECT_DOUBLE_EQ(live[std::size_t(i)]->startPoint().y, i);
}

// 30 and 400 are the small and bulk sizes the note above KeepsOrder refers to.
INSTANTIATE_TEST_SUITE_P(Modification, KeepsOrder, ::testing::Values(30, 400));

// ---- copies mode ----

struct CopiesCase {
    const char* name;
    std::function<bool(DV_Modification&)> run;
    std::vector<DV_Vector> ends; // end point of copy 1, 2, ... of the line (0,0)-(10,0)
};

const CopiesCase kCopiesCases[] = {
    {"MoveThreeCopies",
     [](DV_Modification& m) {
         DV_MoveData d;
         d.number = 3;
         d.offset = DV_Vector(0, 5);
         return m.move(d);
     },
     {DV_Vector(10, 5), DV_Vector(10, 10), DV_Vector(10, 15)}},
    {"ScaleTwoCopiesTakesPowers",
     [](DV_Modification& m) {
         // With 2 copies, copy k is scaled by factor^k about (0,0). The x factors 2 and 4 give
         // ends (20,0) and (40,0), and y stays 0 whatever the y factor is.
         DV_ScaleData d;
         d.number = 2;
         d.referencePoint = DV_Vector(0, 0);
         d.factor = DV_Vector(2, 3);
         return m.scale(d);
     },
     {DV_Vector(20, 0), DV_Vector(40, 0)}},
    {"RotateFourQuarterTurnsEndsOnTheSource",
     [](DV_Modification& m) {
         // The fourth quarter turn lands exactly on the source at (10,0) and is still added as a
         // copy.
         DV_RotateData d;
         d.number = 4;
         d.center = DV_Vector(0, 0);
         d.angle = M_PI / 2;
         return m.rotate(d);
     },
     {DV_Vector(0, 10), DV_Vector(-10, 0), DV_Vector(0, -10), DV_Vector(10, 0)}},
    {"MirrorCopyKeepsTheSource",
     [](DV_Modification& m) {
         // copy = true keeps the source, and mirroring in y = 1 takes (10,0) to (10,2).
         DV_MirrorData d;
         d.copy = true;
         d.axisPoint1 = DV_Vector(0, 1);
         d.axisPoint2 = DV_Vector(1, 1);
         return m.mirror(d);
     },
     {DV_Vector(10, 2)}},
};

void PrintTo(const CopiesCase& c, std::ostream* os) { *os << c.name; }

class Copies : public ::testing::TestWithParam<CopiesCase> {};

TEST_P(Copies, AddsSelectedCopiesAndKeepsTheSourcesDeselected) {
    const CopiesCase& tc = GetParam();
    Drawing d;
    DV_Line* src = d.line(DV_Vector(0, 0), DV_Vector(10, 0));
    DV_Modification m(&d.g, nullptr, true);
    // In copies mode the source stays first in the order, live but deselected, and the copies
    // follow it in order, selected.
    ASSERT_TRUE(tc.run(m));

    const std::vector<DV_Entity*> live = d.live();
    ASSERT_EQ(live.size(), tc.ends.size() + 1);
    EXPECT_EQ(live[0], src);
    EXPECT_FALSE(src->isSelected());
    EXPECT_FALSE(src->isUndone());
    for (std::size_t i = 0; i < tc.ends.size(); ++i) {
        SCOPED_TRACE(i);
        expectNear(live[i + 1]->endPoint(), tc.ends[i]);
        EXPECT_TRUE(live[i + 1]->isSelected());
        // Every copy shares the source's entity id, unlike the offset result further down, which
        // gets a new one.
        EXPECT_EQ(live[i + 1]->getEntityId(), src->getEntityId());
    }
    // One step takes every copy away again.
    ASSERT_TRUE(d.g.undo());
    EXPECT_EQ(d.live().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Modification, Copies, ::testing::ValuesIn(kCopiesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModificationCopies, NegativeCountMakesNothing) {
    Drawing d;
    DV_Line* src = d.line(DV_Vector(0, 0), DV_Vector(1, 0));
    DV_Modification m(&d.g, nullptr, true);
    DV_MoveData md;
    md.number = -2;
    md.offset = DV_Vector(1, 0);
    // A negative count returns true, yet adds nothing, retires nothing and records no cycle.
    ASSERT_TRUE(m.move(md));
    EXPECT_EQ(d.g.count(), 1u);
    EXPECT_FALSE(src->isUndone());
    EXPECT_EQ(d.g.countUndoCycles(), 0);
}

// ---- who takes part ----

TEST(ModificationSelection, LockedAndUndoneEntitiesAreLeftAlone) {
    Drawing d;
    DV_Line* locked = d.line(DV_Vector(0, 0), DV_Vector(1, 0));
    locked->setLocked(true); // selected before it was locked
    DV_Line* gone = d.line(DV_Vector(0, 1), DV_Vector(1, 1));
    // changeUndoState marks this still-selected line undone, so it no longer counts as live or as
    // part of the selection.
    gone->changeUndoState();
    DV_Line* free = d.line(DV_Vector(0, 2), DV_Vector(1, 2));
    DV_Line* unselected = d.line(DV_Vector(0, 3), DV_Vector(1, 3), false);

    DV_Modification m(&d.g, nullptr, true);
    DV_MoveData md;
    md.offset = DV_Vector(5, 0);
    ASSERT_TRUE(m.move(md));
    DV_RotateData rd;
    rd.angle = 1.0;
    // The rotate works on the selection the move left, which is only free's selected clone.
    ASSERT_TRUE(m.rotate(rd));

    EXPECT_FALSE(locked->isUndone());
    EXPECT_TRUE(locked->getFlag(DV2::FlagSelected));
    EXPECT_EQ(locked->startPoint(), DV_Vector(0, 0));
    EXPECT_TRUE(gone->isUndone());
    EXPECT_TRUE(free->isUndone());
    EXPECT_FALSE(unselected->isUndone());
    // locked, unselected, and the rotated clone of free's moved clone
    EXPECT_EQ(d.live().size(), 3u);
    // The container holds six: the four originals plus free's move result and its rotate result,
    // retired ones included.
    EXPECT_EQ(d.g.count(), 6u);
}

TEST(ModificationSelection, MissingContainerIsRefused) {
    // With a null container every operation returns false, and copy returns with nothing done.
    DV_Modification m(nullptr, nullptr, true);
    DV_MoveData md;
    DV_RotateData rd;
    DV_ScaleData sd;
    DV_MirrorData mi;
    DV_MoveRotateData mr;
    DV_OffsetData od;
    DV_AttributesData ad;
    EXPECT_FALSE(m.move(md));
    EXPECT_FALSE(m.rotate(rd));
    EXPECT_FALSE(m.scale(sd));
    EXPECT_FALSE(m.mirror(mi));
    EXPECT_FALSE(m.moveRotate(mr));
    EXPECT_FALSE(m.offset(od));
    EXPECT_FALSE(m.changeAttributes(ad));
    m.copy(DV_Vector(0, 0), true); // no crash, nothing to do
}

TEST(ModificationSelection, EntityRefusingTheOffsetAddsNothingButIsStillRetired) {
    Drawing d;
    // The test segment has no offset of its own.
    auto* seg = new TestSeg(&d.g, DV_Vector(0, 0), DV_Vector(1, 0));
    d.g.addEntity(seg);
    seg->setSelected(true);
    DV_Line* line = d.line(DV_Vector(0, 5), DV_Vector(10, 5));
    DV_Modification m(&d.g, nullptr, true);
    DV_OffsetData od;
    od.coord = DV_Vector(5, 10);
    od.distance = 1;
    ASSERT_TRUE(m.offset(od));
    EXPECT_TRUE(seg->isUndone());
    EXPECT_TRUE(line->isUndone());
    ASSERT_EQ(d.live().size(), 1u);
    expectNear(d.live()[0]->startPoint(), DV_Vector(0, 6));
    // offset results are new entities
    EXPECT_NE(d.live()[0]->getEntityId(), line->getEntityId());
}

TEST(ModificationOther, StretchMovesEndsInsideTheWindowOnly) {
    Drawing d;
    DV_Line* touched = d.line(DV_Vector(0, 0), DV_Vector(10, 0), false);
    DV_Line* outside = d.line(DV_Vector(20, 20), DV_Vector(30, 20));
    DV_Modification m(&d.g, nullptr, true);
    // An invalid offset built with DV_Vector(false) is refused.
    EXPECT_FALSE(m.stretch(DV_Vector(-1, -1), DV_Vector(1, 1), DV_Vector(false)));
    // The window (-1,-1)-(1,1) holds only the start of touched, so that end moves by (0,5) and
    // (10,0) stays. Selection plays no part: the unselected touched line is replaced, and the
    // selected outside line, with both ends outside, is left alone.
    ASSERT_TRUE(m.stretch(DV_Vector(-1, -1), DV_Vector(1, 1), DV_Vector(0, 5)));
    EXPECT_TRUE(touched->isUndone());
    EXPECT_FALSE(outside->isUndone());
    EXPECT_TRUE(outside->isSelected());
    ASSERT_EQ(d.live().size(), 2u);
    expectNear(d.live()[0]->startPoint(), DV_Vector(0, 5));
    expectNear(d.live()[0]->endPoint(), DV_Vector(10, 0));

    // A window that touches nothing changes nothing.
    const unsigned before = d.g.count();
    // A window holding no end adds nothing, yet still returns true.
    ASSERT_TRUE(m.stretch(DV_Vector(100, 100), DV_Vector(101, 101), DV_Vector(1, 1)));
    EXPECT_EQ(d.g.count(), before);
    EXPECT_TRUE(outside->isSelected());
}

TEST(ModificationOther, MoveRefMovesTheGrabbedPoint) {
    Drawing d;
    d.line(DV_Vector(0, 0), DV_Vector(10, 0));
    DV_Modification m(&d.g, nullptr, true);
    DV_MoveRefData rd;
    rd.ref = DV_Vector(10, 0);
    rd.offset = DV_Vector(0, 3);
    // The end at ref (10,0) moves by the offset to (10,3), and the result stays selected.
    ASSERT_TRUE(m.moveRef(rd));
    ASSERT_EQ(d.live().size(), 1u);
    expectNear(d.live()[0]->endPoint(), DV_Vector(10, 3));
    EXPECT_TRUE(d.live()[0]->isSelected());
}

TEST(ModificationOther, RemoveRecordsHistoryEvenWithoutUndoHandling) {
    Drawing d;
    DV_Line* a = d.line(DV_Vector(0, 0), DV_Vector(1, 0));
    DV_Line* locked = d.line(DV_Vector(0, 1), DV_Vector(1, 1));
    locked->setLocked(true);
    // remove records a cycle even with undo handling off, and it skips the locked line.
    DV_Modification m(&d.g, nullptr, false);
    m.remove();
    EXPECT_TRUE(a->isUndone());
    EXPECT_FALSE(locked->isUndone());
    EXPECT_EQ(d.g.countUndoCycles(), 1);
    m.remove(); // nothing selected: no step
    EXPECT_EQ(d.g.countUndoCycles(), 1);
    ASSERT_TRUE(d.g.undo());
    EXPECT_FALSE(a->isUndone());
}

TEST(ModificationOther, ViewIsRedrawnWhenOneIsSet) {
    // Statics, because the local struct's overrides cannot capture locals; they are zeroed on
    // every run.
    static int redraws, listChanges, erased, drawn, lastFlags;
    redraws = listChanges = erased = drawn = lastFlags = 0;
    struct Counting : FakeView {
        void redraw(int flags) override { ++redraws; lastFlags = flags; }
        void notifyEntityListChanged(bool) override { ++listChanges; }
        void deleteEntity(DV_Entity*) override { ++erased; }
        // With the using declaration below, FakeView's other drawEntity overloads stay visible
        // beside this override.
        void drawEntity(DV_Entity*) override { ++drawn; }
        using FakeView::drawEntity;
    } counting;
    DV_ViewPort* view = &counting;

    Drawing d;
    d.line(DV_Vector(0, 0), DV_Vector(1, 0));
    DV_MoveData md;
    // Without a view nothing is redrawn. With one, a move asks for one RedrawDrawing redraw and
    // one list-changed notice.
    DV_Modification(&d.g, nullptr, true).move(md);
    EXPECT_EQ(redraws, 0);
    DV_Modification(&d.g, view, true).move(md);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(listChanges, 1);
    EXPECT_EQ(lastFlags, DV_Modification::RedrawDrawing);
    DV_AttributesData ad;
    // With one selected line, changeAttributes makes one deleteEntity and one drawEntity call on
    // the view.
    DV_Modification(&d.g, view, true).changeAttributes(ad);
    EXPECT_EQ(erased, 1);
    EXPECT_EQ(drawn, 1);
}

// ---- layer, CAD pen and laser pen survive every edit ----

struct KeepCase {
    const char* name;
    std::function<void(DV_Modification&)> run;
};

// Each edit must keep layer other, the CAD pen and the laser pen index. The unknown layer name
// must leave entities on their own layer.
const KeepCase kKeepCases[] = {
    {"Move", [](DV_Modification& m) { DV_MoveData d; d.offset = DV_Vector(1, 1); m.move(d); }},
    {"Rotate", [](DV_Modification& m) { DV_RotateData d; d.angle = 0.3; m.rotate(d); }},
    {"Scale", [](DV_Modification& m) { DV_ScaleData d; d.factor = DV_Vector(2, 0.5); m.scale(d); }},
    {"Mirror", [](DV_Modification& m) { DV_MirrorData d; m.mirror(d); }},
    {"MoveRotate", [](DV_Modification& m) { DV_MoveRotateData d; d.angle = 1; m.moveRotate(d); }},
    {"Offset", [](DV_Modification& m) { DV_OffsetData d; d.coord = DV_Vector(0, 9); d.distance = 1; m.offset(d); }},
    {"Shear", [](DV_Modification& m) { DV_ShearData d; d.angleX = 0.2; m.shear(d); }},
    {"RevertDirection", [](DV_Modification& m) { m.revertDirection(); }},
    {"AttributesWithUnknownLayer",
     [](DV_Modification& m) {
         DV_AttributesData d;
         d.changeLayer = true;
         d.layer = "no such layer";
         m.changeAttributes(d);
     }},
};

void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

class KeepsAttributes : public ::testing::TestWithParam<KeepCase> {};

TEST_P(KeepsAttributes, ResultsKeepLayerCadPenAndLaserPen) {
    // The pen differs from the default in colour, width and line type. The line gets index 7 and
    // the polyline 42, and every result, including each child of a polyline result, must keep
    // these values.
    Drawing d;
    DV_Pen pen;
    pen.setColor(DV_Color(200, 10, 20));
    pen.setWidth(DV2::Width025);
    pen.setLineType(DV2::DashLine);

    DV_Line* line = d.line(DV_Vector(0, 0), DV_Vector(10, 0));
    line->setLayer(d.other);
    line->setPen(pen);
    line->setPenIndex(7);

    auto* poly = new DV_Polyline(&d.g);
    poly->addVertex(DV_Vector(0, 0), 0.0);
    poly->addVertex(DV_Vector(5, 0), 0.0);
    poly->addVertex(DV_Vector(5, 5), 0.0);
    poly->setPenIndex(42);
    poly->setLayer(d.other);
    poly->setPen(pen);
    d.g.addEntity(poly);
    poly->setSelected(true);

    DV_Modification m(&d.g, nullptr, true);
    GetParam().run(m);

    const std::vector<DV_Entity*> live = d.live();
    ASSERT_EQ(live.size(), 2u);
    for (DV_Entity* e : live) {
        SCOPED_TRACE(int(e->entityType()));
        EXPECT_NE(e, line);
        EXPECT_NE(e, poly);
        EXPECT_EQ(e->getLayer(), d.other);
        EXPECT_EQ(e->getPen(false).getColor().rgb(), pen.getColor().rgb());
        EXPECT_EQ(e->getPen(false).getWidth(), pen.getWidth());
        EXPECT_EQ(e->getPen(false).getLineType(), pen.getLineType());
        EXPECT_EQ(e->penIndex(), e->entityType() == DV2::EntityLine ? 7 : 42);
        if (e->isContainer()) {
            for (DV_Entity* child : *static_cast<DV_EntityContainer*>(e)) {
                EXPECT_EQ(child->penIndex(), 42);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modification, KeepsAttributes, ::testing::ValuesIn(kKeepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModificationCurrent, UseCurrentLayerAndAttributesChangeOnlyLayerAndCadPen) {
    Drawing d;
    DV_Line* line = d.line(DV_Vector(0, 0), DV_Vector(10, 0));
    line->setLayer(d.other);
    line->setPenIndex(9);
    DV_Pen active;
    active.setColor(DV_Color(1, 2, 3));
    d.g.setActivePen(active);
    DV_Modification m(&d.g, nullptr, true);
    DV_MoveData md;
    // useCurrentLayer moves the result to the active layer marks, and useCurrentAttributes gives
    // it the active pen colour. The pen index 9 is kept all the same.
    md.useCurrentLayer = true;
    md.useCurrentAttributes = true;
    ASSERT_TRUE(m.move(md));
    ASSERT_EQ(d.live().size(), 1u);
    DV_Entity* res = d.live()[0];
    EXPECT_EQ(res->getLayer(), d.marks);
    EXPECT_EQ(res->getPen(false).getColor().rgb(), active.getColor().rgb());
    EXPECT_EQ(res->penIndex(), 9);
}

// ---- change attributes ----

TEST(ModificationAttributes, ChangesUnlockedSelectionInOneStepAndHonoursLocks) {
    Drawing d;
    DV_Line* a = d.line(DV_Vector(0, 0), DV_Vector(1, 0));
    DV_Line* locked = d.line(DV_Vector(0, 1), DV_Vector(1, 1));
    locked->setLocked(true);
    a->setPenIndex(3);
    const DV_Pen lockedPen = locked->getPen(false);

    // Only colour and layer change. The locked line keeps its pen and layer and stays after the
    // result, which takes a's slot, keeps index 3 and comes out deselected.
    DV_AttributesData ad;
    ad.changeColor = true;
    ad.changeLayer = true;
    ad.layer = "other";
    DV_Color blue(0, 0, 255);
    // The requested alpha of 10 is not taken: the result's colour has alpha 255.
    blue.setAlpha(10);
    ad.pen.setColor(blue);
    DV_Modification m(&d.g, nullptr, false); // history is recorded all the same
    ASSERT_TRUE(m.changeAttributes(ad));

    EXPECT_FALSE(locked->isUndone());
    EXPECT_EQ(locked->getPen(false).getColor().rgb(), lockedPen.getColor().rgb());
    EXPECT_EQ(locked->getLayer(), d.marks);
    EXPECT_TRUE(a->isUndone());
    ASSERT_EQ(d.live().size(), 2u);
    // The replacement takes the place of its source in the order.
    DV_Entity* res = d.live()[0];
    EXPECT_EQ(d.live()[1], locked);
    EXPECT_EQ(res->getLayer(), d.other);
    EXPECT_EQ(res->getPen(false).getColor(), DV_Color(0, 0, 255));
    EXPECT_EQ(res->getPen(false).getColor().alpha(), 255);
    EXPECT_EQ(res->penIndex(), 3);
    EXPECT_FALSE(res->isSelected());
    EXPECT_EQ(d.g.countUndoCycles(), 1);

    ASSERT_TRUE(d.g.undo());
    EXPECT_FALSE(a->isUndone());
    EXPECT_TRUE(res->isUndone());
}

TEST(ModificationAttributes, ApplyToBlocksChangesTheSharedBlockOnce) {
    Drawing d;
    auto* block = new DV_Block(&d.g, DV_BlockData("B", DV_Vector(0, 0), false));
    auto* inner = new DV_Line(block, DV_Vector(0, 0), DV_Vector(1, 1));
    block->addEntity(inner);
    // The block inserts itself: the walk must still end.
    block->addEntity(new DV_Insert(block, DV_InsertData("B", DV_Vector(3, 3), DV_Vector(1, 1), 0, 1, 1,
                                                        DV_Vector(0, 0))));
    ASSERT_TRUE(d.g.addBlock(block));
    // Two inserts share block B, and with applyToBlocks the block's line is replaced once. That
    // leaves exactly one live line in the block, with the new width.
    for (int i = 0; i < 2; ++i) {
        auto* ins = new DV_Insert(&d.g, DV_InsertData("B", DV_Vector(10.0 * i, 0), DV_Vector(1, 1), 0, 1,
                                                      1, DV_Vector(0, 0)));
        d.g.addEntity(ins);
        ins->setSelected(true);
    }
    DV_AttributesData ad;
    ad.changeWidth = true;
    ad.pen.setWidth(DV2::Width050);
    ad.applyToBlocks = true;
    DV_Modification m(&d.g, nullptr, true);
    ASSERT_TRUE(m.changeAttributes(ad));

    EXPECT_TRUE(inner->isUndone());
    int changed = 0;
    for (DV_Entity* e : *block)
        if (!e->isUndone() && e->entityType() == DV2::EntityLine) {
            ++changed;
            EXPECT_EQ(e->getPen(false).getWidth(), DV2::Width050);
        }
    EXPECT_EQ(changed, 1);
    // The block in the graphic's list stays the same object.
    EXPECT_EQ(d.g.findBlock("B"), block);
}

// ---- fine-hatch purge ----

DV_Hatch* addHatch(Drawing& d, double spacing) {
    // A selected hatch with one enabled set of the given spacing and no boundary entities given.
    DV_HatchData set;
    set.enable = true;
    set.spacing = spacing;
    auto* h = new DV_Hatch(&d.g, {set});
    d.g.addEntity(h);
    h->setSelected(true);
    return h;
}

int countHatches(const Drawing& d) {
    int n = 0;
    for (DV_Entity* e : d.g)
        if (e->entityType() == DV2::EntityHatch)
            ++n;
    return n;
}

// A dense hatch filling a 1 x 1 square: 1001 lines at spacing 0.001.
DV_Hatch* addFilledHatch(Drawing& d) {
    // The 1 by 1 boundary is hatched at spacing 0.001, giving 1/0.001 + 1 = 1001 lines. The
    // boundary is then marked undone before update, so only the hatch counts as live.
    auto* rect = new DV_Polyline(&d.g);
    rect->appendPoints(DV_VectorSolutions({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    rect->setClosed(true);
    d.g.addEntity(rect);
    DV_HatchData set;
    set.enable = true;
    set.enableContour = false;
    set.averageFill = false;
    set.spacing = 0.001;
    auto* h = new DV_Hatch(&d.g, {set});
    h->setOriginalEntities({rect});
    h->initContour(0);
    d.g.addEntity(h);
    rect->setUndoState(true);
    h->update();
    h->setSelected(true);
    return h;
}

std::size_t fillLines(const DV_Entity* e) {
    // Number of fill parts in the first set's result; e must be a hatch.
    return static_cast<const DV_Hatch*>(e)->hatchSets()[0].result.parts().size();
}

// First live hatch in container order, or nullptr if there is none.
DV_Hatch* liveHatch(const Drawing& d) {
    for (DV_Entity* e : d.g)
        if (e->entityType() == DV2::EntityHatch && !e->isUndone())
            return static_cast<DV_Hatch*>(e);
    return nullptr;
}

// Moving a drawing with fine hatches keeps the whole undo history: the undone versions
// only give up their fill lines, and an undo fills the version it brings back.
TEST(ModificationHatchPurge, DenseHatchKeepsTheHistoryAndFreesTheFillOfUndoneVersions) {
    Drawing d;
    DV_Hatch* first = addFilledHatch(d);
    ASSERT_EQ(fillLines(first), 1001u);
    DV_Line* other = d.line(DV_Vector(5, 0), DV_Vector(6, 0), false);
    DV_Modification m(&d.g, nullptr, true);
    DV_MoveData md;
    md.offset = DV_Vector(1, 0);
    // Three moves leave four hatches and keep all three cycles. Only the live copy at x = 3 holds
    // its 1001 fill lines, and the undone copies hold none.
    ASSERT_TRUE(m.move(md));
    ASSERT_TRUE(m.move(md));
    ASSERT_TRUE(m.move(md));
    EXPECT_EQ(d.g.countUndoCycles(), 3);
    EXPECT_EQ(countHatches(d), 4);
    for (DV_Entity* e : d.g)
        if (e->entityType() == DV2::EntityHatch)
            EXPECT_EQ(fillLines(e), e->isUndone() ? 0u : 1001u);
    EXPECT_FALSE(other->isUndone());
    ASSERT_NE(liveHatch(d), nullptr);
    EXPECT_NEAR(liveHatch(d)->getMin().x, 3.0, 1e-9);

    // Every step undoes; each version comes back filled at its place.
    for (double x : {2.0, 1.0, 0.0}) {
        // Each undo must refill the version it restores, whose min x steps back from 2 to 1 to 0
        // and ends on the original object.
        ASSERT_TRUE(d.g.undo());
        DV_Hatch* h = liveHatch(d);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(fillLines(h), 1001u);
        EXPECT_NEAR(h->getMin().x, x, 1e-9);
    }
    EXPECT_EQ(liveHatch(d), first);
    // No fourth cycle remains once the original is back.
    EXPECT_FALSE(d.g.undo());
    // And redo brings the last one back, filled.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(d.g.redo());
    EXPECT_EQ(fillLines(liveHatch(d)), 1001u);
    EXPECT_NEAR(liveHatch(d)->getMin().x, 3.0, 1e-9);
}

TEST(ModificationHatchPurge, OrdinaryHatchKeepsItsHistory) {
    Drawing d;
    // Spacing 0.002 also keeps every version: three hatches and two cycles.
    addHatch(d, 0.002);
    DV_Modification m(&d.g, nullptr, true);
    DV_MoveData md;
    md.offset = DV_Vector(1, 0);
    ASSERT_TRUE(m.move(md));
    ASSERT_TRUE(m.move(md));
    EXPECT_EQ(countHatches(d), 3);
    EXPECT_EQ(d.g.countUndoCycles(), 2);
}

TEST(ModificationHatchPurge, RedoStepsKeepWhatTheyHold) {
    Drawing d;
    DV_Hatch* first = addHatch(d, 0.001);
    DV_Modification rec(&d.g, nullptr, true);
    DV_MoveData md;
    md.offset = DV_Vector(1, 0);
    ASSERT_TRUE(rec.move(md));
    ASSERT_TRUE(d.g.undo()); // first is back, its clone waits in a redo step
    first->setSelected(true);
    DV_Modification noUndo(&d.g, nullptr, false);
    // This move retires first and adds another hatch. The clone from the earlier move is undone
    // but still held by the pending redo cycle, so the container holds three hatches and the redo
    // count stays 1.
    ASSERT_TRUE(noUndo.move(md));
    // The redo step still names the undone clone: it must stay alive.
    EXPECT_EQ(countHatches(d), 3);
    EXPECT_EQ(d.g.countRedoCycles(), 1);
}

// ---- clipboard ----

class ModificationClipboard : public ::testing::Test {
protected:
    // The clipboard is a single shared instance, so it is cleared before and after each test to
    // keep tests apart.
    void SetUp() override { DV_Clipboard::instance()->clear(); }
    void TearDown() override { DV_Clipboard::instance()->clear(); }
};

TEST_F(ModificationClipboard, CopyThenPasteMovesByInsertionMinusReference) {
    Drawing d;
    DV_Line* src = d.line(DV_Vector(0, 0), DV_Vector(10, 0));
    src->setPenIndex(5);
    src->setLayer(d.other);
    DV_Modification m(&d.g, nullptr, true);
    // copy with false leaves the source selected and live and records no cycle.
    m.copy(DV_Vector(10, 10), false);
    EXPECT_TRUE(src->isSelected());
    EXPECT_FALSE(src->isUndone());
    EXPECT_EQ(d.g.countUndoCycles(), 0);

    // Paste moves by insertion minus reference, (50,20) - (10,10) = (40,10), so (0,0)-(10,0) lands
    // at (40,10)-(50,10).
    m.paste(DV_PasteData(DV_Vector(50, 20), 1.0, 0.0, false, QString()));
    ASSERT_EQ(d.live().size(), 2u);
    DV_Entity* p = d.live()[1];
    expectNear(p->startPoint(), DV_Vector(40, 10));
    expectNear(p->endPoint(), DV_Vector(50, 10));
    // The pasted line is a new entity with its own id, but keeps pen index 5 and layer other.
    EXPECT_NE(p->getEntityId(), src->getEntityId());
    EXPECT_EQ(p->penIndex(), 5);
    EXPECT_EQ(p->getLayer(), d.other);
    EXPECT_EQ(d.g.countUndoCycles(), 1);
    ASSERT_TRUE(d.g.undo());
    EXPECT_EQ(d.live().size(), 1u);
}

TEST_F(ModificationClipboard, CutOfSeveralEntitiesIsOneUndoStepAndPastesTwice) {
    Drawing d;
    std::vector<DV_Line*> lines;
    for (int i = 0; i < 3; ++i)
        lines.push_back(d.line(DV_Vector(0, i), DV_Vector(1, i)));
    DV_Line* locked = d.line(DV_Vector(0, 9), DV_Vector(1, 9));
    locked->setLocked(true);
    DV_Modification m(&d.g, nullptr, true);
    // copy with true cuts. The three unlocked lines are retired in one cycle, the locked one
    // stays, and the clipboard holds three entities.
    m.copy(DV_Vector(0, 0), true);
    EXPECT_EQ(d.g.countUndoCycles(), 1);
    for (DV_Line* l : lines)
        EXPECT_TRUE(l->isUndone());
    EXPECT_FALSE(locked->isUndone());
    EXPECT_EQ(DV_Clipboard::instance()->getGraphic()->count(), 3u);

    m.paste(DV_PasteData(DV_Vector(0, 0), 1.0, 0.0, false, QString()));
    m.paste(DV_PasteData(DV_Vector(5, 0), 1.0, 0.0, false, QString()));
    // Locked line plus two pastes of three gives 1 + 3 + 3 = 7 live entities.
    EXPECT_EQ(d.live().size(), 7u);

    // Two undos remove the pastes and the third restores the cut, leaving the four originals.
    ASSERT_TRUE(d.g.undo());
    ASSERT_TRUE(d.g.undo());
    ASSERT_TRUE(d.g.undo()); // the whole cut in one step
    for (DV_Line* l : lines)
        EXPECT_FALSE(l->isUndone());
    EXPECT_EQ(d.live().size(), 4u);
}

TEST_F(ModificationClipboard, ClipboardOutlivesTheDrawingItWasCopiedFrom) {
    auto src = std::make_unique<Drawing>();
    src->line(DV_Vector(1, 2), DV_Vector(3, 4));
    // The source drawing and its history are freed before pasting. The paste must still give the
    // copied coordinates, on a layer found in the target drawing.
    DV_Modification(&src->g, nullptr, true).copy(DV_Vector(0, 0), true);
    // The copied entity is freed with its history and drawing.
    src->g.clearHistory();
    src.reset();

    Drawing dst;
    DV_Modification(&dst.g, nullptr, true).paste(DV_PasteData(DV_Vector(0, 0), 1.0, 0.0, false, QString()));
    ASSERT_EQ(dst.live().size(), 1u);
    expectNear(dst.live()[0]->startPoint(), DV_Vector(1, 2));
    expectNear(dst.live()[0]->endPoint(), DV_Vector(3, 4));
    ASSERT_NE(dst.live()[0]->getLayer(), nullptr);
    EXPECT_EQ(dst.live()[0]->getLayer(), dst.g.findLayer(dst.live()[0]->getLayer()->getName()));
}

TEST_F(ModificationClipboard, InchesIntoMillimetresScaleBy25_4) {
    // DV_Units::convert gives 25.4 from unit 1 to unit 4, so the line of length 1 copied from a
    // unit-1 drawing is pasted 25.4 long into a unit-4 drawing.
    ASSERT_DOUBLE_EQ(DV_Units::convert(1.0, 1, 4), 25.4);
    Drawing src;
    src.g.setUnit(1);
    src.line(DV_Vector(0, 0), DV_Vector(1, 0));
    DV_Modification(&src.g, nullptr, true).copy(DV_Vector(0, 0), false);
    Drawing dst;
    dst.g.setUnit(4);
    DV_Modification(&dst.g, nullptr, true).paste(DV_PasteData(DV_Vector(0, 0), 1.0, 0.0, false, QString()));
    ASSERT_EQ(dst.live().size(), 1u);
    EXPECT_NEAR(dst.live()[0]->length(), 25.4, 1e-9);
}

// The pasted insert shows the block it was copied with, not the target's block of the
// same name.
TEST_F(ModificationClipboard, PasteIntoAnotherDrawingKeepsBlocksRight) {
    Drawing src;
    auto* b = new DV_Block(&src.g, DV_BlockData("A", DV_Vector(0, 0), false));
    b->addEntity(new DV_Line(b, DV_Vector(0, 0), DV_Vector(2, 0)));
    ASSERT_TRUE(src.g.addBlock(b));
    auto* ins = new DV_Insert(&src.g, DV_InsertData("A", DV_Vector(0, 0), DV_Vector(1, 1), 0, 1, 1,
                                                    DV_Vector(0, 0)));
    src.g.addEntity(ins);
    ins->update();
    ins->setSelected(true);
    DV_Modification(&src.g, nullptr, true).copy(DV_Vector(0, 0), false);

    Drawing dst;
    // The target already has its own block A, a vertical line of 7. The pasted insert must use a
    // block holding the copied horizontal line of 2, while findBlock("A") still returns the
    // target's block.
    auto* other = new DV_Block(&dst.g, DV_BlockData("A", DV_Vector(0, 0), false));
    other->addEntity(new DV_Line(other, DV_Vector(0, 0), DV_Vector(0, 7)));
    ASSERT_TRUE(dst.g.addBlock(other));
    DV_Modification(&dst.g, nullptr, true).paste(DV_PasteData(DV_Vector(0, 0), 1.0, 0.0, false, QString()));

    ASSERT_EQ(dst.live().size(), 1u);
    auto* pasted = dynamic_cast<DV_Insert*>(dst.live()[0]);
    ASSERT_NE(pasted, nullptr);
    DV_Block* used = pasted->getBlockForInsert();
    ASSERT_NE(used, nullptr);
    EXPECT_NE(used, other);
    ASSERT_EQ(used->count(), 1u);
    expectNear(used->entityAt(0)->endPoint(), DV_Vector(2, 0));
    EXPECT_EQ(dst.g.findBlock("A"), other);
}

TEST_F(ModificationClipboard, PasteAsBlockTakesAFreeNameAndActiveLayerAndPen) {
    Drawing d;
    d.line(DV_Vector(0, 0), DV_Vector(4, 0));
    DV_Modification m(&d.g, nullptr, true);
    m.copy(DV_Vector(0, 0), false);
    // A block named paste-block already exists, so pasting as a block without a name must pick a
    // different name.
    ASSERT_TRUE(d.g.addBlock(new DV_Block(&d.g, DV_BlockData("paste-block", DV_Vector(0, 0), false))));
    DV_Pen active;
    active.setColor(DV_Color(9, 8, 7));
    d.g.setActivePen(active);

    // Pasting as a block at (10,0) with scale -2 and angle 0.5 gives an insert on the active layer
    // marks with the active pen. The copied line (0,0)-(4,0) is stored centred on the block
    // origin, starting at (-2,0).
    m.paste(DV_PasteData(DV_Vector(10, 0), -2.0, 0.5, true, QString()));
    DV_Insert* insert = nullptr;
    for (DV_Entity* e : d.live())
        if (e->entityType() == DV2::EntityInsert)
            insert = static_cast<DV_Insert*>(e);
    ASSERT_NE(insert, nullptr);
    EXPECT_NE(insert->getBlockName(), QString("paste-block"));
    DV_Block* block = d.g.findBlock(insert->getBlockName());
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->count(), 1u);
    // centred on the block origin
    expectNear(block->entityAt(0)->startPoint(), DV_Vector(-2, 0));
    EXPECT_DOUBLE_EQ(insert->getScale().x, -2.0);
    EXPECT_DOUBLE_EQ(insert->getAngle(), 0.5);
    EXPECT_EQ(insert->getLayer(), d.marks);
    EXPECT_EQ(insert->getPen(false).getColor().rgb(), active.getColor().rgb());
}

TEST_F(ModificationClipboard, PasteAsBlockWithZeroFactorUsesScaleOne) {
    Drawing d;
    d.line(DV_Vector(0, 0), DV_Vector(4, 0));
    DV_Modification m(&d.g, nullptr, false);
    m.copy(DV_Vector(0, 0), false);
    // A factor of 0 becomes scale 1 on both axes, the given name is used, and with undo handling
    // off no cycle is recorded.
    m.paste(DV_PasteData(DV_Vector(0, 0), 0.0, 0.0, true, "named"));
    DV_Insert* insert = nullptr;
    for (DV_Entity* e : d.live())
        if (e->entityType() == DV2::EntityInsert)
            insert = static_cast<DV_Insert*>(e);
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(insert->getBlockName(), QString("named"));
    EXPECT_DOUBLE_EQ(insert->getScale().x, 1.0);
    EXPECT_DOUBLE_EQ(insert->getScale().y, 1.0);
    EXPECT_EQ(d.g.countUndoCycles(), 0);
}

TEST_F(ModificationClipboard, PasteAsBlockStopsAtAnInsertWithoutBlock) {
    Drawing d;
    auto* ins = new DV_Insert(&d.g, DV_InsertData("missing", DV_Vector(0, 0), DV_Vector(1, 1), 0, 1, 1,
                                                  DV_Vector(0, 0)));
    d.g.addEntity(ins);
    ins->setSelected(true);
    DV_Modification m(&d.g, nullptr, true);
    m.copy(DV_Vector(0, 0), false);
    const unsigned before = d.g.count();
    // The copied insert names a block the drawing lacks, so pasting as a block adds nothing.
    m.paste(DV_PasteData(DV_Vector(0, 0), 1.0, 0.0, true, "mine"));
    EXPECT_EQ(d.g.count(), before); // no insert
}

TEST_F(ModificationClipboard, PasteWithoutDrawingDoesNothing) {
    Drawing d;
    d.line(DV_Vector(0, 0), DV_Vector(1, 0));
    DV_Modification(&d.g, nullptr, true).copy(DV_Vector(0, 0), false);
    DV_EntityContainer loose(nullptr, true);
    // The loose container has no graphic above it, so getGraphic gives nullptr and paste adds
    // nothing to it.
    DV_Modification m(&loose, nullptr, true);
    EXPECT_EQ(m.getGraphic(), nullptr);
    m.paste(DV_PasteData(DV_Vector(0, 0), 1.0, 0.0, false, QString()));
    EXPECT_EQ(loose.count(), 0u);
}

} // namespace
