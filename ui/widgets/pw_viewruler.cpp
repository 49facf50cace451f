/*
 * Draws one ruler strip into a pixmap the ruler owns. fitToView must run first, since update
 * returns at once while there is no pixmap. update reads the grid cell, then uses tickStep to
 * choose a tick step and labelInterval to choose how many ticks lie between labels. It then walks
 * the ticks from one label span before the visible range to one span after it, drawing a long
 * labelled tick every n ticks and short ticks between them. formatLabel turns each tick value into
 * short text.
 */
#include "ui/widgets/pw_viewruler.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

#include "engine/base/dv_vector.h"
#include "interaction/view/dv_graphicview.h"
#include "interaction/view/dv_viewgrid.h"

namespace {
const QColor rulerStripColor(216, 231, 252);
const QColor rulerInkColor(21, 66, 139);
// Tick lengths in pixels, measured inward from the strip's inner edge.
constexpr int rulerLongTick = 7;
constexpr int rulerShortTick = 3;
// Beyond this many ticks the zoom is too far out for a readable ruler.
constexpr double rulerMaxTicks = 1000.0;

QFont rulerFont() {
    QFont f;
    f.setPointSize(6);
    f.setFamily(QStringLiteral("Microsoft YaHei"));
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    return f;
}
} // namespace

PW_ViewRuler::PW_ViewRuler(DV_GraphicView* v, int orientation) : view(v), orient(orientation) {}

PW_ViewRuler::~PW_ViewRuler() = default;

// length and thickness are updated on every call. The pixmap is only rebuilt and cleared when the
// rectangle differs from the last one.
void PW_ViewRuler::fitToView(int width, int height, int thick) {
    QRect r;
    if (orient == Horizontal) {
        length = width;
        r = QRect(0, 0, width, thick);
    } else {
        length = height;
        r = QRect(0, 0, thick, height);
    }
    thickness = thick;
    if (r == rectangle)
        return;
    rectangle = r;
    // Clamped to at least 1×1, so a zero-sized view still leaves a usable pixmap.
    strip = std::make_unique<QPixmap>(std::max(1, r.width()), std::max(1, r.height()));
    strip->fill(rulerStripColor);
}

QString PW_ViewRuler::formatLabel(double value) {
    // Moves the value slightly away from zero before rounding to eight decimals, so a value stored
    // just below a rounding boundary lands on the intended side.
    const double nudged = value < 0 ? value - 1e-13 : value + 1e-13;
    QString text = QString::asprintf(QStringLiteral("%.%1f").arg(8).toLatin1().constData(), nudged);
    // Zeros are stripped only after a decimal point, so "100" keeps its zeros. For example, 2.5 →
    // "2.50000000" → "2.5", and 3 → "3.00000000" → "3." → "3".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative value such as -1e-14 prints as "-0.00000000", which strips to "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

int PW_ViewRuler::labelInterval(int labelWidth, int stepPx) {
    // For example, labelWidth 40 and stepPx 12 give 40/12+1 = 4, which becomes 5. A step of 0 px
    // gives 1. Values of 100 and above pass unchanged.
    int n = stepPx > 0 ? labelWidth / stepPx + 1 : 1;
    // Labels on round multiples of the tick only.
    if (n == 3 || n == 4)
        n = 5;
    else if (n >= 6 && n <= 9)
        n = 10;
    else if (n >= 11 && n <= 19)
        n = 20;
    else if (n >= 21 && n <= 99)
        n = 100;
    return n;
}

// For example, cellPx 80 gives s/10, 35 gives s/5 and 25 gives s/2. Below 20 px the cell itself is
// the step.
double PW_ViewRuler::tickStep(double s, double cellPx) {
    if (cellPx >= 70)
        return s / 10;
    if (cellPx >= 30)
        return s / 5;
    if (cellPx >= 20)
        return s / 2;
    return s;
}

void PW_ViewRuler::update(double scale) {
    if (!view || !view->getGrid() || !strip)
        return;
    const bool horizontal = orient == Horizontal;
    const DV_Vector cell = view->getGrid()->getCellVector();
    if (!cell.valid)
        return;
    const double s = horizontal ? cell.x : cell.y;
    const double w = cell.x;
    // Returns early for a zero or near-zero cell, which would make the tick loop endless or far
    // too dense.
    if (std::fabs(s) < 1e-5 || DV_Vector(w, w).magnitude() < 1e-6 || DV_Vector(s, s).magnitude() < 1e-6)
        return;

    const QFont font = rulerFont();
    const QFontMetrics metrics(font);
    const int a = horizontal ? rectangle.left() : rectangle.bottom();
    const int b = horizontal ? rectangle.right() : rectangle.top();
    // Label room is the pixel width of the rectangle's edge coordinates, printed with six
    // significant digits, plus a 15 px margin.
    const int labelWidth = std::max(metrics.boundingRect(QString::number(a, 'g', 6)).width(),
                                    metrics.boundingRect(QString::number(b, 'g', 6)).width()) +
                           15;

    auto toPx = [&](double d) { return horizontal ? view->graphToScreenDX(d) : view->graphToScreenDY(d); };
    const double c = tickStep(s, toPx(s));
    const int stepPx = int(std::ceil(toPx(c)));
    const int n = labelInterval(labelWidth, stepPx);
    // The distance between two labelled ticks, in drawing units.
    const double span = n * c;
    double lo, hi;
    if (horizontal) {
        lo = view->screenToGraph(0, 0).x;
        hi = view->screenToGraph(view->getWidth(), 0).x;
    } else {
        // The bottom screen edge supplies lo and the top edge supplies hi.
        lo = view->screenToGraph(0, view->getHeight()).y;
        hi = view->screenToGraph(0, 0).y;
    }
    // Aligning start to a multiple of span makes k % n == 0 fall on round values. For example, lo
    // 13, hi 47 and span 10 give start 0 and end 60.
    const double start = (std::floor(lo / span) - 1) * span;
    const double end = (std::ceil(hi / span) + 1) * span;
    // With c = 1 the example above gives 60 ticks. When the limit is exceeded, the return comes
    // before the fill, so the strip keeps its last image.
    if ((end - start) / c > rulerMaxTicks)
        return;

    strip->fill(rulerStripColor);
    QPainter p(strip.get());
    p.setPen(QPen(rulerInkColor, 1));
    p.setFont(font);
    double v = start;
    for (int k = 0; v < end; ++k, v += c) {
        const double pos = horizontal ? view->graphToScreen(DV_Vector(v, 0)).x
                                      : view->graphToScreen(DV_Vector(0, v)).y;
        const int at = int(scale * pos);
        const bool major = k % n == 0;
        const int tick = major ? rulerLongTick : rulerShortTick;
        const QString label = major ? formatLabel(v) : QString();
        if (horizontal) {
            p.drawLine(at, strip->height() - tick, at, strip->height());
            if (!label.isEmpty())
                p.drawText(QRect(at - 250, 0, 500, 500), Qt::AlignHCenter | Qt::AlignTop, label);
        } else {
            p.drawLine(strip->width() - tick, at, strip->width(), at);
            if (!label.isEmpty()) {
                p.save();
                p.rotate(-90);
                // After the -90° rotation, translating along the rotated x axis puts the label
                // box's centre at screen y = at. The text runs bottom to top, with its top at the
                // strip's left edge. save and restore keep the transform from affecting later
                // ticks.
                p.translate(-at, 0);
                p.drawText(QRect(-250, 0, 500, 500), Qt::AlignHCenter | Qt::AlignTop, label);
                p.restore();
            }
        }
    }
    // Ends painting so the pixmap is complete before the view copies it.
    p.end();
}
