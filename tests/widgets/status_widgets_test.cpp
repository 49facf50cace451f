// Status-bar widgets: mouse hints, selection count and length, the coordinate display in the
// drawing's unit and format, the two-label frame and the command history pane.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTextCursor>

#include "engine/base/dv_units.h"
#include "engine/base/dv_vector.h"
#include "engine/entities/dv_graphic.h"
#include "ui/widgets/pw_commandhistory.h"
#include "ui/widgets/pw_coordinatewidget.h"
#include "ui/widgets/pw_mousewidget.h"
#include "ui/widgets/pw_selectionwidget.h"
#include "ui/widgets/twostackedlabels.h"

namespace {

// Constructs no application: it only captures qApp on the first call, so the widgets below rely on
// a QApplication created before the tests run.
QApplication* statusApp() {
    static QApplication* app = qApp;
    return app;
}

class StatusWidgets : public ::testing::Test {
protected:
    void SetUp() override { statusApp(); }
};

// Builds the expected label with the same DV_Units::formatLinear call at three decimals. The tests
// therefore compare against the formatter's own output, and a change in the widget's precision or
// separator shows up as a mismatch.
QString coordText(double x, double y, int unit, int format) {
    return "coordinate: " + DV_Units::formatLinear(x, unit, format, 3, false) + ", " +
           DV_Units::formatLinear(y, unit, format, 3, false);
}

TEST_F(StatusWidgets, MouseWidgetShowsHintsAsGiven) {
    PW_MouseWidget w(nullptr, "mouse info");
    EXPECT_EQ(w.objectName(), "mouse info");
    EXPECT_TRUE(w.lLeftButton->text().isEmpty());
    EXPECT_TRUE(w.lRightButton->text().isEmpty());
    EXPECT_EQ(w.lLeftButton->alignment(), Qt::AlignCenter);

    // setHelp stores the hints unchanged, leading and trailing spaces included.
    w.setHelp("  Specify first point ", "Cancel");
    EXPECT_EQ(w.lLeftButton->text(), "  Specify first point ");
    EXPECT_EQ(w.lRightButton->text(), "Cancel");
    // languageChange replaces whatever hints were set with the default Left and Right captions and
    // sets the window title.
    w.languageChange();
    EXPECT_EQ(w.lLeftButton->text(), "Left");
    EXPECT_EQ(w.lRightButton->text(), "Right");
    EXPECT_EQ(w.windowTitle(), "Mouse");
    w.setHelp(QString(), QString());
    EXPECT_TRUE(w.lLeftButton->text().isEmpty());

    // Without a name, the object name falls back to the class name.
    PW_MouseWidget unnamed;
    EXPECT_EQ(unnamed.objectName(), "PW_MouseWidget");
}

TEST_F(StatusWidgets, SelectionWidgetFormatsLengthWithSixDigits) {
    PW_SelectionWidget w(nullptr, "selections");
    EXPECT_EQ(w.objectName(), "selections");
    EXPECT_EQ(w.lEntities->text(), "0");
    EXPECT_EQ(w.lTotalLength->text(), "0");
    EXPECT_TRUE(w.lEntities->textInteractionFlags() & Qt::TextSelectableByMouse);

    // The expected strings are QString::number's default 'g' output with six significant digits:
    // 12.3456789 becomes 12.3457, and 3e6 and 0.0000123 switch to exponent form.
    const struct {
        double length;
        const char* shown;
    } cases[] = {{0.0, "0"},           {3e6, "3e+06"},       {0.5, "0.5"},
                 {12.3456789, "12.3457"}, {0.0000123, "1.23e-05"}, {-7.25, "-7.25"}};
    for (const auto& c : cases) {
        w.setTotalLength(c.length);
        EXPECT_EQ(w.lTotalLength->text(), c.shown) << c.length;
    }
    w.setNumber(42);
    EXPECT_EQ(w.lEntities->text(), "42");
    // A negative count is shown as given, not clamped to zero.
    w.setNumber(-1);
    EXPECT_EQ(w.lEntities->text(), "-1");
    w.languageChange();
    EXPECT_EQ(w.lLabel->text(), "Selected");
    EXPECT_EQ(w.lLabelLength->text(), "Total Length");
}

TEST_F(StatusWidgets, CoordinateWidgetWithoutDrawingKeepsItsText) {
    PW_CoordinateWidget w(nullptr, "coordinates");
    EXPECT_EQ(w.objectName(), "coordinates");
    EXPECT_TRUE(w.lCoord1->text().isEmpty());
    EXPECT_EQ(w.minimumSize(), QSize(185, 25));
    EXPECT_EQ(w.maximumSize(), QSize(185, 25));
    // Without a drawing there is no unit or format to format with, so the label stays empty even
    // with the update flag set.
    w.setCoordinates(DV_Vector(1, 2), DV_Vector(0, 0), true);
    EXPECT_TRUE(w.lCoord1->text().isEmpty());
}

TEST_F(StatusWidgets, CoordinateWidgetFollowsUnitAndFormatOfTheDrawing) {
    // $LUNITS values and the linear format they stand for.
    const struct {
        int lunits;
        int format;
        int unit;
        double x, y;
    } cases[] = {
        {2, 1, 4, 12.34567, -3.5},   // decimal, millimetres
        {1, 0, 4, 1234.5, 0.001},    // scientific
        {2, 1, 1, 2.5, 100.0},       // decimal, inches
        {4, 3, 1, 30.25, 1.5},       // architectural, inches
        {5, 4, 1, 0.375, 7.0625},    // fractional
    };
    for (const auto& c : cases) {
        DV_Graphic g;
        // $LUNITS selects the linear format. The table pairs each value with the format
        // getLinearFormat must report, e.g. 4 gives 3. 70 is the DXF group code for these integer
        // header variables.
        g.addVariable("$LUNITS", c.lunits, 70);
        g.addVariable("$INSUNITS", c.unit, 70);
        // ASSERT ends the loop at the first mismatch, since the label checks below would otherwise
        // compare against the wrong format.
        ASSERT_EQ(g.getLinearFormat(), c.format);
        PW_CoordinateWidget w;
        w.setGraphic(&g);
        // setGraphic alone already shows the origin in the drawing's unit and format.
        EXPECT_EQ(w.lCoord1->text(), coordText(0, 0, g.getUnit(), c.format)) << c.lunits;
        // Only the first vector reaches the label; the second, (99, 99), never appears in the
        // expected text.
        w.setCoordinates(DV_Vector(c.x, c.y), DV_Vector(99, 99), false);
        EXPECT_EQ(w.lCoord1->text(), coordText(c.x, c.y, g.getUnit(), c.format)) << c.lunits;
    }
}

TEST_F(StatusWidgets, CoordinateFormatChangesOnlyWithUpdateFlag) {
    DV_Graphic g;
    g.addVariable("$LUNITS", 2, 70);
    g.addVariable("$INSUNITS", 4, 70);
    PW_CoordinateWidget w;
    w.setGraphic(&g);
    // The drawing switches to scientific; without the flag the widget keeps decimal.
    g.addVariable("$LUNITS", 1, 70);
    // The format is taken when the drawing is set. After $LUNITS changes to 1, a call with update
    // false still formats as decimal (format 1).
    w.setCoordinates(1.5, 2.25, 0, 0, false);
    EXPECT_EQ(w.lCoord1->text(), coordText(1.5, 2.25, 4, 1));
    // With update true the widget rereads the drawing, which is now scientific (format 0).
    w.setCoordinates(1.5, 2.25, 0, 0, true);
    EXPECT_EQ(w.lCoord1->text(), coordText(1.5, 2.25, 4, 0));

    // Null drawing: the last text stays and later updates change nothing.
    const QString last = w.lCoord1->text();
    w.setGraphic(nullptr);
    EXPECT_EQ(w.lCoord1->text(), last);
    w.setCoordinates(8, 9, 0, 0, true);
    EXPECT_EQ(w.lCoord1->text(), last);
    EXPECT_EQ(w.getGraphic(), nullptr);

    w.setGraphic(&g);
    w.setCoordinates(3, 4, 0, 0, false);
    // Called through the meta-object, so languageChange must stay a slot or invokable. It replaces
    // the coordinates with the caption.
    QMetaObject::invokeMethod(&w, "languageChange");
    EXPECT_EQ(w.lCoord1->text(), "Coordinates");
}

TEST_F(StatusWidgets, TwoStackedLabelsHoldTwoCentredTexts) {
    TwoStackedLabels t(nullptr);
    const QList<QLabel*> labels = t.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_TRUE(t.firstText().isEmpty());
    t.setFirstText("Grid Status");
    t.setSecondText("10 / 100");
    EXPECT_EQ(t.firstText(), "Grid Status");
    EXPECT_EQ(t.secondText(), "10 / 100");
    for (QLabel* l : labels)
        EXPECT_EQ(l->alignment(), Qt::AlignCenter);
    auto* layout = qobject_cast<QHBoxLayout*>(t.layout());
    ASSERT_NE(layout, nullptr);
    // Margins of 3 on three sides and 1 at the bottom, with no spacing between the two labels.
    EXPECT_EQ(layout->contentsMargins(), QMargins(3, 3, 3, 1));
    EXPECT_EQ(layout->spacing(), 0);
}

namespace {
// The empty pixel columns between the last ink of `left` and the first ink of `right`, both
// children of the rendered widget w.
int inkGap(QWidget* w, QLabel* left, QLabel* right) {
    // Gives the widget its laid-out size before it is grabbed, so the children's rectangles match
    // the image.
    w->adjustSize();
    const QImage image = w->grab().toImage();
    // The background colour is read at the left edge, mid-height. Any pixel of another colour
    // counts as ink.
    const QRgb paper = image.pixel(0, image.height() / 2);
    // Lists each x in the label's rectangle that holds ink, breaking at the first inked pixel so
    // each column is listed once and in increasing order.
    auto inkColumns = [&](QLabel* l) {
        QList<int> xs;
        const QRect r(l->mapTo(w, QPoint(0, 0)), l->size());
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                if (image.pixel(x, y) != paper) {
                    xs << x;
                    break;
                }
        return xs;
    };
    const QList<int> a = inkColumns(left);
    const QList<int> b = inkColumns(right);
    // -1 when either label shows no ink, which fails every EXPECT_GE below with a positive
    // minimum.
    if (a.isEmpty() || b.isEmpty())
        return -1;
    // Example: last ink of left at x=40 and first ink of right at x=44 give 44-40-1 = 3 empty
    // columns (41, 42, 43).
    return b.first() - a.last() - 1;
}
} // namespace

TEST_F(StatusWidgets, StatusWordsStayApart) {
    PW_SelectionWidget selection(nullptr, "selections");
    selection.setNumber(0);
    // At least 3 empty pixels between the caption and the count, and 6 between the count and the
    // next caption.
    EXPECT_GE(inkGap(&selection, selection.lLabel, selection.lEntities), 3);
    EXPECT_GE(inkGap(&selection, selection.lEntities, selection.lLabelLength), 6);
    TwoStackedLabels grid(nullptr);
    grid.setFirstText("Grid Status");
    grid.setSecondText("10 / 10");
    const QList<QLabel*> labels = grid.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_GE(inkGap(&grid, labels[0], labels[1]), 3);
}

TEST_F(StatusWidgets, CommandHistoryActionsFollowTextAndSelection) {
    PW_CommandHistory h;
    // An empty history hides Copy and Select All, while Clear is visible from the start.
    EXPECT_FALSE(h.copyAction()->isVisible());
    EXPECT_FALSE(h.selectAllAction()->isVisible());
    EXPECT_TRUE(h.clearAction()->isVisible());
    EXPECT_EQ(h.actions().size(), 3);

    h.append("line 1: first point");
    h.append("line 2");
    EXPECT_TRUE(h.selectAllAction()->isVisible());
    EXPECT_FALSE(h.copyAction()->isVisible());

    // Seeds the clipboard so that any unwanted copy shows up as a changed text.
    QApplication::clipboard()->setText("before");
    // A left release without a selection copies nothing.
    QMouseEvent noSel(QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    h.mouseReleaseEvent(&noSel);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");

    // Selecting all makes Copy visible.
    h.selectAllAction()->trigger();
    EXPECT_TRUE(h.copyAction()->isVisible());
    // A right release never copies, a left one copies the selection at once.
    QMouseEvent right(QEvent::MouseButtonRelease, QPointF(2, 2), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    h.mouseReleaseEvent(&right);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    // Selects the whole document again through the cursor before the left release, so the copy
    // does not depend on what the right release did to the selection.
    QTextCursor c = h.textCursor();
    c.select(QTextCursor::Document);
    h.setTextCursor(c);
    QMouseEvent left(QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    h.mouseReleaseEvent(&left);
    // The copied text joins the appended entries with a newline.
    EXPECT_EQ(QApplication::clipboard()->text(), "line 1: first point\nline 2");

    // Clear empties the pane and hides both text-dependent actions again.
    h.clearAction()->trigger();
    EXPECT_TRUE(h.toPlainText().isEmpty());
    EXPECT_FALSE(h.selectAllAction()->isVisible());
    EXPECT_FALSE(h.copyAction()->isVisible());
}

} // namespace
