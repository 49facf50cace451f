/*
 * Exercises the spiral entity DV_Luoxuanxian. The static screwPaths turns each input point list
 * into a list of spiral points from a step, a radius and a pitch. It returns empty lists and a
 * problem text for bad or runaway input. addPointList stores its lists as parts drawn in either
 * the spiral's pen or a pen given per list. The spiral also keeps a list of source entities beside
 * its parts: move, rotate, scale and mirror carry the sources along, transform does not, and
 * clearParts forgets them. A clone copies the sources into its drawing, or owns private copies
 * until it is added to one; DV_Combine takes only the parts, and the installed hooks report the
 * sources.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_multiarc.h"
#include "engine/entities/dv_markobjecthooks.h"
#include "marking/objects/dv_luoxuanxian.h"
#include "marking/objects/dv_markobjects.h"

// Spiral: parts as a combined entity's, sources carried along, path generation bounded.

namespace {

// A straight two-point list from the origin along x, used as the input path for screwPaths.
DV_VectorSolutions segment(double length) { return DV_VectorSolutions({DV_Vector(0, 0), DV_Vector(length, 0)}); }

} // namespace

TEST(Luoxuanxian, NewSpiralDefaults) {
    DV_Luoxuanxian s;
    EXPECT_EQ(s.entityType(), DV2::EntityLuoxuanxian);
    EXPECT_TRUE(s.autoFlag);
    EXPECT_DOUBLE_EQ(s.pointStep, 0.05);
    EXPECT_DOUBLE_EQ(s.screwRadius, 1.0);
    EXPECT_DOUBLE_EQ(s.screwDensity, 0.5);
    EXPECT_EQ(s.count(), 0u);
    EXPECT_TRUE(s.sources().isEmpty());
}

TEST(Luoxuanxian, PathGenerationTable) {
    struct Case {
        const char* name;
        double length, step, radius, pitch;
        std::size_t points;
        bool problem;
    };
    const Case cases[] = {
        {"ten points on 10", 10, 1, 1, 2 * M_PI, 10, false},
        {"none on 0.5", 0.5, 1, 1, 2 * M_PI, 0, false},
        {"advance equal to the length", 1, 1, 1, 2 * M_PI, 1, false},
        {"zero step", 10, 0, 1, 2 * M_PI, 0, true},
        {"zero pitch", 10, 1, 1, 0, 0, true},
        {"negative pitch", 10, 1, 1, -1, 0, true},
        {"zero radius", 10, 1, 0, 1, 0, true},
        {"nan step", 10, NAN, 1, 1, 0, true},
        {"runaway", 1e9, 1e-3, 1, 1e-3, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString problem;
        const auto out = DV_Luoxuanxian::screwPaths({segment(c.length)}, c.step, c.radius, c.pitch, &problem);
        // Every input list yields one output list, even when that list is empty because of a
        // problem.
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].size(), c.points);
        EXPECT_EQ(!problem.isEmpty(), c.problem);
    }
}

// The first list has two segments: (0,0)-(2,0) gives two points at phases 0 and 1, and (2,0)-(2,3)
// gives three points at phases 2 to 4. Each segment restarts from its own first point, as a[2].x =
// 2 + cos 2 shows. The phase does not restart, though: the second list continues at phase 5, with
// x = cos 5.
TEST(Luoxuanxian, PhaseRunsOnAcrossSegmentsAndLists) {
    // s = r = 1, p = 2 pi: one unit per point and one radian per point.
    const auto out = DV_Luoxuanxian::screwPaths(
        {DV_VectorSolutions({DV_Vector(0, 0), DV_Vector(2, 0), DV_Vector(2, 3)}), segment(1)}, 1, 1, 2 * M_PI);
    ASSERT_EQ(out.size(), 2u);
    ASSERT_EQ(out[0].size(), 5u);
    ASSERT_EQ(out[1].size(), 1u);
    const auto& a = out[0].getVector();
    EXPECT_NEAR(a[0].x, 1.0, 1e-12);
    EXPECT_NEAR(a[1].x, 1.0 + std::cos(1.0), 1e-12);
    EXPECT_NEAR(a[1].y, std::sin(1.0), 1e-12);
    // Second segment starts again at its own first point, phase 2.
    EXPECT_NEAR(a[2].x, 2 + std::cos(2.0), 1e-12);
    EXPECT_NEAR(a[2].y, std::sin(2.0), 1e-12);
    EXPECT_NEAR(out[1].getVector()[0].x, std::cos(5.0), 1e-12);
}

// The one-point list becomes an EntityPoint part, the empty list adds nothing, and the three-point
// list becomes a polyline. Pen -1 takes the spiral's pen 7, while an explicit pen 3 is kept.
TEST(Luoxuanxian, PointListsBecomePartsInTheSpiralsPen) {
    DV_Luoxuanxian s;
    s.setPenIndex(7);
    s.addPointList(DV_VectorSolutions({DV_Vector(1, 1)}), -1);
    s.addPointList(DV_VectorSolutions(), -1);
    s.addPointList(DV_VectorSolutions({DV_Vector(0, 0), DV_Vector(2, 0), DV_Vector(2, 2)}), 3);
    ASSERT_EQ(s.count(), 2u);
    EXPECT_EQ(s.parts()[0].pen, 7);
    EXPECT_EQ(s.parts()[0].kind, DV2::EntityPoint);
    EXPECT_EQ(s.parts()[1].pen, 3);
    EXPECT_EQ(s.parts()[1].kind, DV2::EntityPolyline);
    EXPECT_NEAR(s.getMax().y, 2.0, 1e-12);
    // After setPenIndex(150), the part that had pen 3 reads pen 0.
    s.setPenIndex(150);
    EXPECT_EQ(s.parts()[1].pen, 0);
}

// A lone point is drawn under its pen index 2 as a horizontal two-point path 0.1 units long, not
// as a cross.
TEST(Luoxuanxian, SinglePointIsADashNotACross) {
    DV_Luoxuanxian s;
    s.addPointList(DV_VectorSolutions({DV_Vector(3, 4)}), 2);
    const DV_Combine::PenPaths paths = s.spiralPenPaths(nullptr, nullptr);
    ASSERT_EQ(paths[2].size(), 1u);
    ASSERT_EQ(paths[2][0].size(), 2u);
    EXPECT_NEAR(paths[2][0][1].x - paths[2][0][0].x, 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(paths[2][0][1].y, paths[2][0][0].y);
}

// move shifts both the parts and the source to x = 5. An identity transform with offset (1,0)
// shifts only the parts. rotate by π, scale by 2 and mirror over the y axis then take the source's
// start from 5 to -5, then -10, then 10.
TEST(Luoxuanxian, MoveCarriesSourcesTransformDoesNot) {
    DV_Line src(nullptr, DV_Vector(0, 0), DV_Vector(1, 0));
    DV_Luoxuanxian s;
    s.addPointList(segment(4), -1);
    s.setSources({&src});
    s.move(DV_Vector(5, 0));
    EXPECT_NEAR(s.parts()[0].points.getVector()[0].x, 5.0, 1e-12);
    EXPECT_NEAR(s.getMin().x, 5.0, 1e-12);
    EXPECT_NEAR(src.startPoint().x, 5.0, 1e-12);
    const double m[4] = {1, 0, 0, 1}, o[2] = {1, 0};
    s.transform(m, o);
    EXPECT_NEAR(s.parts()[0].points.getVector()[0].x, 6.0, 1e-12);
    EXPECT_NEAR(src.startPoint().x, 5.0, 1e-12);
    s.rotate(DV_Vector(0, 0), M_PI);
    EXPECT_NEAR(src.startPoint().x, -5.0, 1e-12);
    s.scale(DV_Vector(0, 0), DV_Vector(2, 2));
    EXPECT_NEAR(src.startPoint().x, -10.0, 1e-12);
    s.mirror(DV_Vector(0, 0), DV_Vector(0, 1));
    EXPECT_NEAR(src.startPoint().x, 10.0, 1e-12);
}

// clearParts empties both the parts and the source list, but the source line stays in the document
// at index 0.
TEST(Luoxuanxian, ClearPartsForgetsSourcesButKeepsThem) {
    DV_Graphic doc;
    auto* src = new DV_Line(&doc, DV_Vector(0, 0), DV_Vector(1, 0));
    doc.addEntity(src);
    DV_Luoxuanxian s(&doc);
    s.addPointList(segment(1), -1);
    s.setSources({src});
    s.clearParts();
    EXPECT_EQ(s.count(), 0u);
    EXPECT_TRUE(s.sources().isEmpty());
    EXPECT_EQ(doc.findEntity(src), 0);
}

// Cloning inside a document adds one copy of each source to that document, so the count grows by
// two. The copies are marked undone, the original keeps its own list {a, b}, and the clone gets a
// new id.
TEST(Luoxuanxian, CloneInADocumentCopiesSourcesUndone) {
    DV_Graphic doc;
    auto* a = new DV_Line(&doc, DV_Vector(0, 0), DV_Vector(1, 0));
    auto* b = new DV_Line(&doc, DV_Vector(0, 1), DV_Vector(1, 1));
    doc.addEntity(a);
    doc.addEntity(b);
    a->setUndoState(true);
    b->setUndoState(true);
    auto* s = new DV_Luoxuanxian(&doc);
    s->addPointList(segment(2), -1);
    s->setSources({a, b});
    doc.addEntity(s);
    const unsigned before = doc.count();

    std::unique_ptr<DV_Entity> copy(s->clone());
    auto* c = dynamic_cast<DV_Luoxuanxian*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(doc.count(), before + 2);
    ASSERT_EQ(c->sources().size(), 2);
    for (DV_Entity* e : c->sources()) {
        EXPECT_NE(e, a);
        EXPECT_NE(e, b);
        EXPECT_TRUE(e->isUndone());
        EXPECT_GE(doc.findEntity(e), 0);
    }
    EXPECT_EQ(s->sources(), (QList<DV_Entity*>{a, b}));
    EXPECT_EQ(c->parts().size(), 1u);
    EXPECT_NE(c->getId(), s->getId());

}

// A spiral with no document clones its sources into private, parentless copies it owns. Once it is
// given a parent and added to a drawing, it hands those copies to that drawing as undone entities
// and owns nothing.
TEST(Luoxuanxian, CloneOutsideADocumentOwnsItsCopiesUntilItJoinsOne) {
    DV_Graphic from;
    DV_Graphic to;
    auto* a = new DV_Line(&from, DV_Vector(0, 0), DV_Vector(1, 0));
    from.addEntity(a);
    a->setUndoState(true);
    DV_Luoxuanxian loose;
    loose.setSources({a});
    std::unique_ptr<DV_Entity> copy(loose.clone());
    auto* c = static_cast<DV_Luoxuanxian*>(copy.get());
    ASSERT_EQ(c->sources().size(), 1);
    DV_Entity* own = c->sources().first();
    EXPECT_NE(own, a) << "a copy of its own, not a reference to another drawing's contour";
    EXPECT_TRUE(c->ownsSources());
    EXPECT_EQ(own->getParent(), nullptr);

    // Put into a drawing, it hands copies to that drawing and owns nothing any more.
    c->setParent(&to);
    to.addEntity(c);
    // addEntity has given c to the drawing, so the unique_ptr must let go of it to avoid a second
    // delete.
    copy.release();
    EXPECT_FALSE(c->ownsSources());
    ASSERT_EQ(c->sources().size(), 1);
    EXPECT_GE(to.findEntity(c->sources().first()), 0);
    EXPECT_TRUE(c->sources().first()->isUndone());

    // A spiral moved from one drawing into another takes its contours along the same way.
    auto* s = new DV_Luoxuanxian(&from);
    s->setSources({a});
    from.addEntity(s);
    std::unique_ptr<DV_Entity> pasted(s->clone());
    pasted->setParent(&to);
    auto* p = static_cast<DV_Luoxuanxian*>(pasted.get());
    ASSERT_EQ(p->sources().size(), 1);
    EXPECT_GE(to.findEntity(p->sources().first()), 0);
    EXPECT_LT(from.findEntity(p->sources().first()), 0);
}

// A combined entity takes the spiral's parts but not its sources, so both report the same length.
TEST(Luoxuanxian, CombineTakesPartsNotSources) {
    DV_Line src(nullptr, DV_Vector(0, 0), DV_Vector(1, 0));
    DV_Luoxuanxian s;
    s.addPointList(segment(3), -1);
    s.setSources({&src});
    DV_Combine c;
    c.addEntity(&s, false);
    ASSERT_EQ(c.parts().size(), 1u);
    EXPECT_DOUBLE_EQ(c.length(), s.length());
}

// A multi-arc adds no part, while a line adds exactly one.
TEST(Luoxuanxian, MultiArcAddsNothing) {
    DV_Luoxuanxian s;
    DV_MultiArc m(nullptr, DV_MultiArcData(DV_Vector(0, 0), 5, 0, 360, 0, false, false, 4, 25));
    s.addEntity(&m, false);
    EXPECT_EQ(s.count(), 0u);
    DV_Line l(nullptr, DV_Vector(0, 0), DV_Vector(1, 0));
    s.addEntity(&l, false);
    EXPECT_EQ(s.count(), 1u);
}

// After install, the hooks return a spiral's sources and return nothing for an entity that is not
// a spiral.
TEST(Luoxuanxian, InstallAnswersSourcesToThePurge) {
    DV_MarkObjects::install();
    DV_MarkObjectHooks* hooks = DV_MarkObjectHooks::installed();
    DV_Line src(nullptr, DV_Vector(0, 0), DV_Vector(1, 0));
    DV_Luoxuanxian s;
    s.setSources({&src});
    EXPECT_EQ(hooks->spiralSourceEntities(&s), QList<DV_Entity*>{&src});
    EXPECT_TRUE(hooks->spiralSourceEntities(&src).isEmpty());
}
