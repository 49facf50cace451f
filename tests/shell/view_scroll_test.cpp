// The drawing view's scroll bars: their thickness, ranges that let the drawing be pushed to a
// quarter of the drawing area from either edge (checked through where the drawing lands on
// screen, not through the range formula), ranges that follow zoom and drawing changes, and
// bars that pan the view.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <memory>

#include "app/shell/canvas/pw_graphicview.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"

namespace {

// A drawing from (-100, -50) to (200, 150) in an 800 x 600 view with scroll bars.
struct ScrollViewFixture {
    DV_Graphic graphic;
    std::unique_ptr<PW_GraphicView> view;

    ScrollViewFixture() {
        addLine(DV_Vector(-100, -50), DV_Vector(200, 150));
        view = std::make_unique<PW_GraphicView>(nullptr, Qt::WindowFlags(), &graphic);
        view->resize(800, 600);
        view->show();
        view->addScrollbars();
        QApplication::processEvents();
        view->setFactor(2.0);
        view->setOffset(300, 200);
    }
    ~ScrollViewFixture() {
        view.reset();
        graphic.setGraphicView(nullptr);
    }
    void addLine(const DV_Vector& a, const DV_Vector& b) {
        graphic.addEntity(new DV_Line(&graphic, a, b));
        graphic.computeBounds();
    }
    QScrollBar* h() const { return view->horizontalScrollBar(); }
    QScrollBar* v() const { return view->verticalScrollBar(); }
    DV_Vector screen(double x, double y) const { return view->graphToScreen(DV_Vector(x, y)); }
    // At each end of a bar the drawing's far edge sits a quarter of the area from the
    // opposite screen edge (one pixel for truncation).
    void expectEndsReachQuarters(const DV_Vector& lo, const DV_Vector& hi) {
        const double w = view->getWidth();
        const double ht = view->getHeight();
        h()->setValue(h()->minimum());
        EXPECT_NEAR(screen(lo.x, 0).x, 0.75 * w, 1.0);
        h()->setValue(h()->maximum());
        EXPECT_NEAR(screen(hi.x, 0).x, 0.25 * w, 1.0);
        v()->setValue(v()->minimum());
        EXPECT_NEAR(screen(0, hi.y).y, 0.75 * ht, 1.0);
        v()->setValue(v()->maximum());
        EXPECT_NEAR(screen(0, lo.y).y, 0.25 * ht, 1.0);
    }
};

TEST(ViewScroll, BarsAreSeventeenPixelsAndLeaveTheDrawingAreaBeside) {
    ScrollViewFixture f;
    EXPECT_EQ(f.h()->objectName(), "hScrollBar");
    EXPECT_EQ(f.v()->objectName(), "vScrollBar");
    EXPECT_EQ(f.view->getWidth(), 800 - 17);
    EXPECT_EQ(f.view->getHeight(), 600 - 17);
    EXPECT_EQ(f.h()->geometry(), QRect(0, 583, 783, 17));
    EXPECT_EQ(f.v()->geometry(), QRect(783, 0, 17, 583));
    EXPECT_EQ(f.h()->singleStep(), 50);
    EXPECT_EQ(f.h()->pageStep(), 783);
    EXPECT_EQ(f.v()->pageStep(), 583);
}

TEST(ViewScroll, RangeOfALoadedDrawingAndAfterAZoom) {
    ScrollViewFixture f;
    // Setting the offset leaves the view where it was asked to be.
    EXPECT_EQ(f.view->getOffsetX(), 300);
    EXPECT_EQ(f.view->getOffsetY(), 200);
    EXPECT_EQ(f.h()->value(), -300);
    EXPECT_EQ(f.v()->value(), 200);
    f.expectEndsReachQuarters(DV_Vector(-100, -50), DV_Vector(200, 150));

    const int span = f.h()->maximum() - f.h()->minimum();
    f.view->zoomIn(2.0, DV_Vector(0, 0));
    EXPECT_DOUBLE_EQ(f.view->getFactor().x, 4.0);
    // The drawing's 300 units now take 600 more pixels to scroll over.
    EXPECT_NEAR(f.h()->maximum() - f.h()->minimum(), span + 600, 1);
    f.expectEndsReachQuarters(DV_Vector(-100, -50), DV_Vector(200, 150));
}

TEST(ViewScroll, RangeFollowsADrawingChangeAndKeepsTheOrigin) {
    ScrollViewFixture f;
    f.addLine(DV_Vector(500, 400), DV_Vector(600, 450));
    f.view->notifyEntityListChanged(true);
    EXPECT_EQ(f.view->getOffsetX(), 300) << "a drawing change never pans";
    EXPECT_EQ(f.view->getOffsetY(), 200);
    f.expectEndsReachQuarters(DV_Vector(-100, -50), DV_Vector(600, 450));

    // A drawing wholly in the first quadrant still scrolls back to the origin.
    DV_Graphic far;
    far.addEntity(new DV_Line(&far, DV_Vector(300, 300), DV_Vector(400, 350)));
    far.computeBounds();
    f.view->setContainer(&far);
    f.view->adjustOffsetControls();
    f.expectEndsReachQuarters(DV_Vector(0, 0), DV_Vector(400, 350));
    f.view->setContainer(&f.graphic);
}

TEST(ViewScroll, EmptyDrawingScrollsOverTheSquareAroundTheOrigin) {
    ScrollViewFixture f;
    DV_Graphic empty;
    f.view->setContainer(&empty);
    f.view->adjustOffsetControls();
    f.expectEndsReachQuarters(DV_Vector(-100, -100), DV_Vector(100, 100));
    f.view->setContainer(&f.graphic);
}

TEST(ViewScroll, MovingABarPansTheView) {
    ScrollViewFixture f;
    const DV_Vector before = f.screen(10, 20);
    f.h()->setValue(f.h()->value() + 50);
    EXPECT_DOUBLE_EQ(f.screen(10, 20).x, before.x - 50) << "the drawing moves left";
    f.v()->setValue(f.v()->value() + 30);
    EXPECT_DOUBLE_EQ(f.screen(10, 20).y, before.y - 30) << "the drawing moves up";
    EXPECT_EQ(f.view->getOffsetX(), 250);
    EXPECT_EQ(f.view->getOffsetY(), 230);
}

TEST(ViewScroll, CtrlOrShiftWheelMovesABarByTheDelta) {
    // Offsets after one notch (120) from (300, 200).
    struct Case { const char* name; Qt::KeyboardModifiers mods; QPoint delta; int invertH, invertV; int ox, oy; };
    const Case cases[] = {
        {"shift turns the wheel sideways", Qt::ShiftModifier, QPoint(0, 120), 0, 0, 180, 200},
        {"ctrl scrolls up and down", Qt::ControlModifier, QPoint(0, 120), 0, 0, 300, 320},
        {"ctrl with a sideways wheel", Qt::ControlModifier, QPoint(120, 0), 0, 0, 180, 200},
        {"inverted sideways", Qt::ShiftModifier, QPoint(0, 120), 1, 0, 420, 200},
        {"inverted up and down", Qt::ControlModifier, QPoint(0, 120), 0, 1, 300, 80},
        {"ctrl and shift scroll nothing", Qt::ControlModifier | Qt::ShiftModifier, QPoint(0, 120), 0, 0, 300, 200},
    };
    for (const Case& c : cases) {
        DV_SettingsStore* s = DV_SettingsStore::instance();
        s->beginGroup("/Defaults");
        s->writeEntry("/WheelScrollInvertH", c.invertH);
        s->writeEntry("/WheelScrollInvertV", c.invertV);
        s->endGroup();
        ScrollViewFixture f;
        const QPointF p(100, 100);
        QWheelEvent e(p, f.view->mapToGlobal(p.toPoint()), QPoint(), c.delta, Qt::NoButton, c.mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.view.get(), &e);
        EXPECT_EQ(f.view->getOffsetX(), c.ox) << c.name;
        EXPECT_EQ(f.view->getOffsetY(), c.oy) << c.name;
        EXPECT_DOUBLE_EQ(f.view->getFactor().x, 2.0) << c.name;
    }
}

} // namespace
