// The rulers of a drawing view: label texts, the tick step chosen from the cell's size on
// screen, the label interval, and a strip made again only when its rectangle changes.

#include <gtest/gtest.h>

#include <QImage>

#include "interaction/view/dv_staticgraphicview.h"
#include "ui/widgets/pw_viewruler.h"

namespace {

TEST(ViewRuler, LabelsAreShortAndNeverNegativeZero) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{12.5, "12.5"}, {10, "10"}, {-0.000000001, "0"}, {0, "0"},
                 {-5, "-5"},     {0.1 + 0.2, "0.3"}, {1e-9, "0"}, {123456.125, "123456.125"}};
    for (const auto& c : cases)
        EXPECT_EQ(PW_ViewRuler::formatLabel(c.value), QString(c.text)) << c.value;
}

TEST(ViewRuler, TickStepFollowsTheCellOnScreen) {
    const struct {
        double cellPx;
        double step; // for a cell of 10 units
    } cases[] = {{80, 1}, {70, 1}, {69, 2}, {30, 2}, {25, 5}, {20, 5}, {19, 10}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PW_ViewRuler::tickStep(10, c.cellPx), c.step) << c.cellPx;
}

TEST(ViewRuler, LabelIntervalIsARoundNumberOfTicks) {
    const struct {
        int labelWidth, stepPx, interval;
    } cases[] = {{35, 8, 5},  {5, 8, 1},    {8, 8, 2},     {16, 8, 5},    {40, 8, 10},
                 {80, 8, 20}, {160, 8, 100}, {800, 8, 101}, {35, 0, 1}, {35, -3, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(PW_ViewRuler::labelInterval(c.labelWidth, c.stepPx), c.interval)
            << c.labelWidth << " / " << c.stepPx;
}

TEST(ViewRuler, StripIsMadeAgainOnlyWhenItsRectangleChanges) {
    DV_StaticGraphicView view(1200, 800);
    PW_ViewRuler top(&view, PW_ViewRuler::Horizontal);
    PW_ViewRuler left(&view, PW_ViewRuler::Vertical);
    EXPECT_EQ(top.pixmap(), nullptr);
    top.fitToView(1200, 800, 17);
    left.fitToView(1200, 800, 17);
    EXPECT_EQ(top.rect(), QRect(0, 0, 1200, 17));
    EXPECT_EQ(left.rect(), QRect(0, 0, 17, 800));
    ASSERT_NE(top.pixmap(), nullptr);
    const QPixmap* first = top.pixmap();
    EXPECT_EQ(first->toImage().pixelColor(5, 5), QColor(216, 231, 252));
    top.fitToView(1200, 600, 17); // the height is not the horizontal strip's concern
    EXPECT_EQ(top.pixmap(), first);
    top.fitToView(1000, 600, 17);
    EXPECT_EQ(top.pixmap()->size(), QSize(1000, 17));
    // No grid cell yet: the strip keeps what it shows.
    const QImage before = top.pixmap()->toImage();
    top.update(1.0);
    EXPECT_EQ(top.pixmap()->toImage(), before);
}

} // namespace
