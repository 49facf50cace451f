/*
 * Exercises the clock and IO-control mark steps. Each is a point with a 4 by 4 bounding box
 * centred on it (position ±2), and their geometry queries answer with that position. Every
 * transformation moves the position and the box together, and a clone copies the fields under a
 * new id. Their icons are available after DV_MarkObjects::install and are chosen by the IO kind.
 * They are drawn through a FakeView and an ImagePainter onto a transparent QImage, whose painted
 * pixels are then measured.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_image.h"
#include "marking/objects/dv_clock.h"
#include "marking/objects/dv_iocontrol.h"
#include "marking/objects/dv_markobjects.h"
#include "tests/engine/draw_fakes.h"

// Clock and IO-control steps: a point with a 4 by 4 box, queries answering the position and
// transformations moving it.

namespace {

// Checks the position and that the box spans exactly 2 units on each side of it in x and y.
void expectAt(const DV_MarkStep& s, double x, double y) {
    EXPECT_NEAR(s.position().x, x, 1e-9);
    EXPECT_NEAR(s.position().y, y, 1e-9);
    EXPECT_NEAR(s.getMin().x, x - 2, 1e-9);
    EXPECT_NEAR(s.getMin().y, y - 2, 1e-9);
    EXPECT_NEAR(s.getMax().x, x + 2, 1e-9);
    EXPECT_NEAR(s.getMax().y, y + 2, 1e-9);
}

// An output-kind IO step at p; IOControlFieldsAndClone reads these same constructor values back
// through the getters.
DV_IOControlData outputStep(const DV_Vector& p) {
    return DV_IOControlData(p, 1, DV_IOControl::Output, 3, 1000, "Waiting input port...", 10.0, 10.0, 2, 1, 4);
}

} // namespace

// The position has z = 3, but the box's minimum z is 0. The query point (13,24,3) is 3 and 4 away
// in x and y, so its distance is 5, and the clock itself is reported as the entity hit. An invalid
// vector gives NoDistance, and getNearestDist returns an invalid vector with NoDistance.
TEST(MarkStep, ClockAnswersItsPosition) {
    DV_Clock c(nullptr, DV_ClockData(DV_Vector(10, 20, 3), 10));
    EXPECT_EQ(c.entityType(), DV2::EntityClock);
    EXPECT_EQ(c.delay(), 10);
    expectAt(c, 10, 20);
    EXPECT_EQ(c.getMin().z, 0.0);
    EXPECT_EQ(c.centerPoint(), c.position());
    EXPECT_EQ(c.startPoint(), c.position());
    EXPECT_EQ(c.endPoint(), c.position());
    EXPECT_EQ(c.middlePoint(), c.position());
    EXPECT_EQ(c.radius(), 0.0);
    EXPECT_EQ(c.referencePoints().size(), 1u);

    double d = 0;
    DV_Entity* hit = nullptr;
    EXPECT_EQ(c.getNearestPointOnEntity(DV_Vector(13, 24, 3), true, &d, &hit), c.position());
    EXPECT_DOUBLE_EQ(d, 5.0);
    EXPECT_EQ(hit, &c);
    hit = nullptr;
    EXPECT_DOUBLE_EQ(c.getDistanceToPoint(DV_Vector(13, 24, 3), &hit), 5.0);
    EXPECT_EQ(hit, &c);
    EXPECT_EQ(c.getDistanceToPoint(DV_Vector(false)), DV_Tolerance::NoDistance);
    const DV_Vector nd = c.getNearestDist(1.0, DV_Vector(0, 0), &d);
    EXPECT_FALSE(nd.valid);
    EXPECT_EQ(d, DV_Tolerance::NoDistance);
}

TEST(MarkStep, TransformationsMovePositionAndBox) {
    struct Case {
        const char* name;
        std::function<void(DV_MarkStep&)> op;
        double x, y;
    };
    // Each row starts a fresh step at (10,0). move (1,1) gives (11,1), rotating 90° gives (0,10),
    // mirroring over the y axis gives (-10,0), and scaling by (2,3) gives (20,0). The matrix
    // {0,-1,1,0} maps (10,0) to (0,10), and the offset (5,5) then gives (5,15). A mirror whose two
    // points coincide leaves the step where it was.
    const Case cases[] = {
        {"move", [](DV_MarkStep& s) { s.move(DV_Vector(1, 1)); }, 11, 1},
        {"rotate", [](DV_MarkStep& s) { s.rotate(DV_Vector(0, 0), M_PI / 2); }, 0, 10},
        {"mirror y axis", [](DV_MarkStep& s) { s.mirror(DV_Vector(0, 0), DV_Vector(0, 1)); }, -10, 0},
        {"mirror degenerate", [](DV_MarkStep& s) { s.mirror(DV_Vector(3, 3), DV_Vector(3, 3)); }, 10, 0},
        {"scale", [](DV_MarkStep& s) { s.scale(DV_Vector(0, 0), DV_Vector(2, 3)); }, 20, 0},
        {"transform", [](DV_MarkStep& s) {
             const double m[4] = {0, -1, 1, 0}, o[2] = {5, 5};
             s.transform(m, o);
         }, 5, 15},
        {"set start", [](DV_MarkStep& s) { s.setStartPoint(DV_Vector(-4, 7)); }, -4, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DV_Clock clock(nullptr, DV_ClockData(DV_Vector(10, 0), 5));
        c.op(clock);
        expectAt(clock, c.x, c.y);
        DV_IOControl io(nullptr, outputStep(DV_Vector(10, 0)));
        c.op(io);
        expectAt(io, c.x, c.y);
    }
    // Shearing (0,10) by π/4 adds y·tan(π/4) = 10 to x, so the step ends at (10,10).
    DV_Clock sheared(nullptr, DV_ClockData(DV_Vector(0, 10), 5));
    sheared.shear(DV_Vector(0, 0), M_PI / 4, 0);
    expectAt(sheared, 10, 10);
}

// (3,4) lies exactly 5 from the origin, so a circle of radius 5 touches it, and so does radius -5.
// Radius 5.001 does not.
TEST(MarkStep, TouchesCircleThroughPosition) {
    DV_Clock c(nullptr, DV_ClockData(DV_Vector(3, 4), 5));
    EXPECT_TRUE(c.touchesCircle(DV_CircleData(DV_Vector(0, 0), 5)));
    EXPECT_TRUE(c.touchesCircle(DV_CircleData(DV_Vector(0, 0), -5)));
    EXPECT_FALSE(c.touchesCircle(DV_CircleData(DV_Vector(0, 0), 5.001)));
}

// The setters accept an empty text and a duration of -1. The clone carries those changed values
// and the position under a new id.
TEST(MarkStep, IOControlFieldsAndClone) {
    DV_IOControl io(nullptr, outputStep(DV_Vector(5, 5)));
    EXPECT_EQ(io.entityType(), DV2::EntityIOControl);
    EXPECT_EQ(io.controlType(), 1);
    EXPECT_EQ(io.portNum(), 1);
    EXPECT_EQ(io.modeIndex(), 3);
    EXPECT_EQ(io.duration(), 1000);
    EXPECT_EQ(io.text(), "Waiting input port...");
    EXPECT_EQ(io.axisPos(), 10.0);
    EXPECT_EQ(io.axisPosY(), 10.0);
    EXPECT_EQ(io.motionType(), 2);
    EXPECT_EQ(io.moveMode(), 1);
    EXPECT_EQ(io.axisNum(), 4);
    io.setText("");
    io.setDuration(-1);
    EXPECT_EQ(io.text(), "");
    EXPECT_EQ(io.duration(), -1);
    io.setText("go");
    io.setAxisNum(2);

    std::unique_ptr<DV_Entity> copy(io.clone());
    auto* c = dynamic_cast<DV_IOControl*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->getId(), io.getId());
    EXPECT_EQ(c->text(), "go");
    EXPECT_EQ(c->axisNum(), 2);
    EXPECT_EQ(c->duration(), -1);
    EXPECT_EQ(c->position(), io.position());
}

TEST(MarkStep, IconsLoadAndFollowTheKind) {
    DV_MarkObjects::install();
    DV_Clock clock(nullptr, DV_ClockData(DV_Vector(0, 0), 1));
    EXPECT_FALSE(DV_Clock::clockIcon().isNull());
    DV_IOControl io(nullptr, outputStep(DV_Vector(0, 0)));
    EXPECT_FALSE(DV_IOControl::iconForKind(0).isNull());
    EXPECT_FALSE(DV_IOControl::iconForKind(1).isNull());
    // Kinds 0 and 1 each have their own icon object, kind 3 shares kind 2's icon, and an unknown
    // kind such as 7 falls back to that same icon.
    EXPECT_NE(&DV_IOControl::iconForKind(0), &DV_IOControl::iconForKind(1));
    EXPECT_EQ(&DV_IOControl::iconForKind(2), &DV_IOControl::iconForKind(3));
    EXPECT_EQ(&DV_IOControl::iconForKind(7), &DV_IOControl::iconForKind(2));

    // The clone outlives its original, yet keeps its delay and the clock icon stays loaded, so the
    // icon is not tied to an instance.
    std::unique_ptr<DV_Entity> copy;
    {
        DV_Clock original(nullptr, DV_ClockData(DV_Vector(1, 1), 2));
        copy.reset(original.clone());
        EXPECT_NE(copy->getId(), original.getId());
    }
    EXPECT_EQ(static_cast<DV_Clock*>(copy.get())->delay(), 2);
    EXPECT_FALSE(DV_Clock::clockIcon().isNull());
}

// With a null painter and a null view, draw returns without painting; the test only needs it not
// to crash.
TEST(MarkStep, DrawWithoutPainterDoesNothing) {
    DV_Clock c(nullptr, DV_ClockData(DV_Vector(0, 0), 1));
    double po = 0;
    c.draw(nullptr, nullptr, po);
    SUCCEED();
}

namespace {

// A view of 4 pixels per drawing unit with y upwards, on a 200 by 200 image.
struct IconCanvas {
    // The image starts fully transparent so painted() can find drawn pixels by their alpha. The
    // map scales by 4 and flips y, so drawing y = 0 lands on image row 200.
    IconCanvas() : image(200, 200, QImage::Format_ARGB32) {
        image.fill(Qt::transparent);
        view.factor = DV_Vector(4.0, 4.0, 0.0);
        view.map = [](const DV_Vector& p) { return DV_Vector(p.x * 4.0, 200.0 - p.y * 4.0); };
    }

    // Bounding rectangle of the painted pixels.
    QRect painted() const {
        QRect r;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    r |= QRect(x, y, 1, 1);
        return r;
    }

    QImage image;
    FakeView view;
};

} // namespace

// A clock at (25,25) draws an icon 5 units wide, spanning 22.5 to 27.5, which is pixels 90 to 110.
// The bounds allow one pixel of slack, and at least 18 pixels must be covered each way. The inner
// block destroys the QPainter, ending the painting before the image is read.
TEST(MarkStep, IconCoversFiveByFiveUnitsAroundThePosition) {
    IconCanvas canvas;
    DV_ViewPort* fakeView = &canvas.view;
    {
        DV_Clock clock(nullptr, DV_ClockData(DV_Vector(25, 25), 10));
        QPainter qp(&canvas.image);
        ImagePainter painter(&qp);
        double po = 0;
        clock.draw(&painter, fakeView, po);
    }
    const QRect r = canvas.painted();
    ASSERT_FALSE(r.isEmpty());
    // (22.5, 22.5)-(27.5, 27.5) in drawing units is pixels 90..110 both ways.
    EXPECT_GE(r.left(), 89);
    EXPECT_LE(r.right(), 110);
    EXPECT_GE(r.top(), 89);
    EXPECT_LE(r.bottom(), 110);
    EXPECT_GE(r.width(), 18);
    EXPECT_GE(r.height(), 18);
}

// All four kinds are drawn at the same place, and qp.end() finishes the painting before the image
// is copied. The shots for kinds 0, 1 and 2 differ from each other, while kinds 2 and 3 are
// identical because they share one icon.
TEST(MarkStep, IOControlDrawsTheIconOfItsKind) {
    QImage shots[4];
    for (int k = 0; k < 4; ++k) {
        IconCanvas canvas;
        DV_IOControl io(nullptr, DV_IOControlData(DV_Vector(25, 25), 1, k, 3, 1000, "", 10, 10, 2, 1, 4));
        QPainter qp(&canvas.image);
        ImagePainter painter(&qp);
        double po = 0;
        io.draw(&painter, &canvas.view, po);
        qp.end();
        shots[k] = canvas.image;
        EXPECT_FALSE(canvas.painted().isEmpty()) << k;
    }
    EXPECT_NE(shots[0], shots[1]);
    EXPECT_NE(shots[1], shots[2]);
    EXPECT_EQ(shots[2], shots[3]);
}
