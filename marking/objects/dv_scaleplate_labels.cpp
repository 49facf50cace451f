// Scale plate: the number labels between the tick rows.

#include "marking/objects/dv_scaleplate.h"

#include <cmath>

#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "engine/text/dv_mtext.h"

// Fixed notation of the absolute value, so negative values print without a sign; e.g. (-2.5, 1)
// gives "2.5".
QString DV_ScalePlate::labelText(double value, int decimals) {
    return QString::number(std::fabs(value), 'f', decimals);
}

void DV_ScalePlate::addLabels() {
    const DV_ScalePlateData& d = m_data;
    if (!(d.textHeight > 0.0))
        return;
    DV_MTextData base(d.textHeight, d.textWidth, 1, 1, 0, 1, d.textSpacing, QString(), d.fontName);
    base.letterSpacing = d.textSpacing;
    base.sizemode = 3;
    base.bold = false;
    base.italic = false;
    base.wordSpacing = d.textSpacing;

    // c is the middle of the band between the tick rows: plateHeight/2 on a straight plate, radius
    // - plateHeight/2 on a circular one.
    double c = d.plateHeight * 0.5;
    if (d.circular)
        c = c + d.radius - d.plateHeight;
    const int first = d.hideHeadText ? 1 : 0;
    const int last = std::min(d.hideTailText ? d.gridCount - 1 : d.gridCount, maxGridCount);
    int j = 0;
    for (int i = first; i <= last; ++i) {
        const int mirrored = last - i;
        bool show = false;
        double f = 1.0;
        // Large labels are thinned by largeTextSplit: j counts the large ticks visited and only
        // every largeTextSplit-th shows, starting with the first; e.g. split 2 with interval 10
        // labels 0, 20, 40.
        if (i % d.largeInterval == 0) {
            j = j % d.largeTextSplit;
            show = j == 0 ? d.largeText : false;
            ++j;
            f = 1.0;
        } else if (i % d.mediumInterval == 0) {
            show = d.mediumText;
            f = d.mediumPercent / 100.0;
        } else if (i % d.smallInterval != 0) {
            show = false;
            f = 1.0;
        } else {
            show = d.smallText;
            // The small size scales by both the medium and small percentages, matching the small
            // tick length relative to the large tick.
            f = d.mediumPercent / 100.0 * d.smallPercent / 100.0;
        }
        if (!d.followTicks)
            f = 1.0;
        DV_MTextData templ = base;
        templ.height = d.textHeight * f;
        templ.width = d.textWidth * f;
        templ.lineSpacingFactor = d.textSpacing * f;
        if (!show)
            continue;
        // The label value is |i×valueStep+startValue|.
        const double v = std::fabs(i * d.valueStep + d.startValue);
        if (!d.doubleRow) {
            placeLabel(templ, v, c + d.yBias, false, d.upsideDown, d.transverse, i);
            continue;
        }
        // With two rows the first sits 0.6 text heights above the centre; the second mirrors yBias
        // below the centre and flips xBias for independent rows, otherwise it keeps the bias and
        // sits 0.6 text heights below.
        placeLabel(templ, v, c + d.yBias + 0.6 * d.textHeight, false, d.upsideDown, d.transverse, i);
        const double r2 = d.independentRows ? c - d.yBias - 0.6 * d.textHeight : c + d.yBias - 0.6 * d.textHeight;
        const bool turn2 = d.independentRows ? false : d.upsideDown;
        if (d.circular) {
            // The circular second row shows 180 - v; a value of 90 is skipped there because 180 -
            // 90 repeats it.
            if (std::fabs(v - 90.0) < DV_Tolerance::Length)
                continue;
            placeLabel(templ, 180.0 - v, r2, d.independentRows, turn2, d.transverse, i);
        } else {
            // The straight second row counts from the far end: with last 90, step 1 and start 0,
            // index 10 shows 80.
            placeLabel(templ, mirrored * d.valueStep + d.startValue, r2, d.independentRows, turn2, d.transverse, i);
        }
    }
}

// Circular labels follow an arc of diameter 2r starting at the tick angle plus xBias turned into
// an angle as arc length over radius; quarterTurn is not used there. Straight labels sit at the
// tick's x and row height r and then turn about that point by a half turn for turnOver and a
// quarter turn for quarterTurn.
void DV_ScalePlate::placeLabel(const DV_MTextData& templ, double value, double r, bool flip, bool turnOver,
                               bool quarterTurn, int i) {
    const DV_ScalePlateData& d = m_data;
    const double s = flip ? -1.0 : 1.0;
    DV_MTextData td = templ;
    td.text = labelText(value, d.decimals);
    auto* t = new DV_MText(this, td);
    if (d.circular) {
        DV_ArcLayout& a = t->layoutBlock();
        a.enable = true;
        a.diameter = 2.0 * r;
        a.referenceAngle = (i * d.gridSpacing + d.startValue) * DV_Math::Pi / 180.0 + s * d.xBias / r;
        a.enableanglerange = false;
        a.ishandstand = turnOver;
        a.arcmode = 2;
        t->setTransformOffset(DV_Vector(0.0, 0.0));
        t->update();
    } else {
        const DV_Vector p((i - d.gridCount * 0.5) * d.gridSpacing + s * d.xBias, r);
        t->setTransformOffset(p);
        t->update();
        const double angle = (turnOver ? DV_Math::Pi : 0.0) + (quarterTurn ? DV_Math::HalfPi : 0.0);
        if (angle != 0.0)
            t->rotate(p, angle);
    }
    addEntity(t);
}
