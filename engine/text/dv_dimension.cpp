/*
 * Implements the machinery shared by all dimensions: the record, transforms of the common points,
 * label text formatting, reading of the $DIM drawing variables, and the builders that turn two
 * points into a dimension line, arrows or ticks and a label. A kind's update calls beginUpdate to
 * clear the children, then addDimensionLine, which picks the aligned or horizontal layout after
 * $DIMTIH. Both layouts read sizes scaled by $DIMSCALE, create the label through createLabel, may
 * write the chosen label position back into data.middleOfText, and add the children. Reading a
 * size or factor that is missing adds it to the drawing.
 */
#include "engine/text/dv_dimension.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "engine/base/dv_units.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_solid.h"
#include "engine/text/dv_dimaligned.h"
#include "engine/text/dv_dimangular.h"
#include "engine/text/dv_dimdiametric.h"
#include "engine/text/dv_dimension_util.h"
#include "engine/text/dv_dimlinear.h"
#include "engine/text/dv_dimradial.h"
#include "engine/text/dv_leader.h"
#include "engine/text/dv_mtext.h"

namespace {

// Variables read as a number: a missing one reads this and is then added with its default.
constexpr double kDimMissing = -1e10;
constexpr int kDimDoubleCode = 40;
constexpr int kDimFlagCode = 70;
// Unit code given to DV_Units::convert for the millimetre defaults in readSize.
constexpr int kDimUnitMillimetre = 4;
// Scaled tick sizes below this draw arrow heads.
constexpr double kDimMinTick = 0.01;
// Height of a font letter in its own units.
constexpr double kDimLetterCell = 9.0;

// Distance from p to the segment a-b. p is projected onto the line, and t is clamped to [0,1] so
// the nearest point stays on the segment; a segment shorter than the tolerance counts as the point
// a. Example: a (0,0), b (10,0) and p (12,3) give t 1.2, clamped to 1, so the distance from (10,0)
// is about 3.61.
double dimSegmentDistance(const DV_Vector& a, const DV_Vector& b, const DV_Vector& p) {
    const DV_Vector d = b - a;
    const double l2 = d.dotP(d);
    double t = l2 < DV_Tolerance::Squared ? 0.0 : (p - a).dotP(d) / l2;
    t = std::max(0.0, std::min(1.0, t));
    return (a + d * t).distanceTo(p);
}

// The standard 256-entry colour table of the exchange format: 1-9 named colours, 10-249
// 24 hues in 10 shades (alternately full and half saturation), 250-255 greys.
QColor dimTableColor(int n) {
    static const int named[10][3] = {{0, 0, 0},       {255, 0, 0},    {255, 255, 0}, {0, 255, 0},
                                     {0, 255, 255},   {0, 0, 255},    {255, 0, 255}, {255, 255, 255},
                                     {128, 128, 128}, {192, 192, 192}};
    // The only caller, numberToColor, passes 1..255, so every index stays in range.
    if (n < 10)
        return QColor(named[n][0], named[n][1], named[n][2]);
    if (n >= 250) {
        static const int grey[6] = {51, 91, 132, 173, 214, 255};
        return QColor(grey[n - 250], grey[n - 250], grey[n - 250]);
    }
    static const int value[5] = {255, 204, 153, 127, 76};
    // Example, n 23: hue is (13 / 10) * 15 = 15 and shade is 3, so v comes from value[1], and
    // because the shade is odd the saturation is 127.
    const int hue = ((n - 10) / 10) * 15;
    const int shade = (n - 10) % 10;
    const int v = value[shade / 2];
    const int s = (shade % 2) ? 127 : 255;
    return QColor::fromHsv(hue, s, v).toRgb();
}

} // namespace

// ---- record ----

DV_DimensionData::DV_DimensionData() : definitionPoint(false), middleOfText(false) {}

DV_DimensionData::DV_DimensionData(const DV_Vector& definitionPoint, const DV_Vector& middleOfText,
                                   int valign, int halign, int lineSpacingStyle, double lineSpacingFactor,
                                   const QString& text, const QString& style, double angle)
    : definitionPoint(definitionPoint), middleOfText(middleOfText), valign(valign), halign(halign),
      lineSpacingStyle(lineSpacingStyle), lineSpacingFactor(lineSpacingFactor), text(text), style(style),
      angle(angle) {}

std::ostream& operator<<(std::ostream& os, const DV_DimensionData& d) {
    os << "(" << d.definitionPoint << "," << d.middleOfText << "," << d.valign << "," << d.halign << ","
       << d.lineSpacingStyle << "," << d.lineSpacingFactor << "," << d.text.toLocal8Bit().constData() << ","
       << d.style.toLocal8Bit().constData() << "," << d.angle << ")";
    return os;
}

// ---- construction ----

DV_Dimension::DV_Dimension(DV_EntityContainer* parent, const DV_DimensionData& d)
    : DV_EntityContainer(parent, true), data(d) {}

// ---- entity slots ----

void DV_Dimension::update() {
    update(false);
}

DV_Vector DV_Dimension::closestReferencePoint(const DV_Vector& coord, double* dist) const {
    return DV_Entity::closestReferencePoint(coord, dist);
}

DV_Vector DV_Dimension::closestSelectedReferencePoint(const DV_Vector& coord, double* dist) const {
    return DV_Entity::closestSelectedReferencePoint(coord, dist);
}

void DV_Dimension::move(const DV_Vector& offset) {
    // The definition point moves unconditionally, while an invalid label position stays invalid so
    // that automatic placement still applies.
    data.definitionPoint.move(offset);
    if (data.middleOfText.valid)
        data.middleOfText.move(offset);
}

void DV_Dimension::shear(const DV_Vector& base, double angleX, double angleY) {
    data.definitionPoint.shear(base, angleX, angleY);
    if (data.middleOfText.valid)
        data.middleOfText.shear(base, angleX, angleY);
}

void DV_Dimension::rotate(const DV_Vector& center, double angle) {
    // A turn below the length tolerance changes nothing, data.angle included; otherwise data.angle
    // is kept in the range of correctAngle.
    if (std::fabs(angle) < DV_Tolerance::Length)
        return;
    if (data.definitionPoint.valid)
        data.definitionPoint.rotate(center, angle);
    if (data.middleOfText.valid)
        data.middleOfText.rotate(center, angle);
    data.angle = DV_Math::correctAngle(data.angle + angle);
}

void DV_Dimension::scale(const DV_Vector& center, const DV_Vector& factor) {
    if (data.definitionPoint.valid)
        data.definitionPoint.scale(center, factor);
    if (data.middleOfText.valid)
        data.middleOfText.scale(center, factor);
}

void DV_Dimension::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) {
    if (data.definitionPoint.valid)
        data.definitionPoint.mirror(axisPoint1, axisPoint2);
    if (data.middleOfText.valid)
        data.middleOfText.mirror(axisPoint1, axisPoint2);
}

// ---- label ----

QString DV_Dimension::getLabel(bool resolve) const {
    if (!resolve)
        return data.text;
    // A single space hides the label, and an empty template shows the measured value alone.
    // Otherwise each "<>" is replaced by the measured value, so "<> typ" with a measured 12.5
    // shows "12.5 typ".
    if (data.text == " ")
        return QString();
    if (data.text.isEmpty())
        return getMeasuredLabel();
    QString ret = data.text;
    ret.replace("<>", getMeasuredLabel(), Qt::CaseSensitive);
    return ret;
}

QString DV_Dimension::formatLength(double distance) const {
    const double v = distance * lengthFactor();
    // Without a drawing, the scaled value is printed in shortest form with no unit settings.
    if (!getGraphic())
        return QString("%1").arg(v, 0, 'g', -1, QLatin1Char(' '));
    // $DIMLUNIT 1..6 selects format lunit - 1, and anything else selects format 1. The default of
    // 2 therefore also gives format 1, the only format whose zeros are stripped after $DIMZIN.
    const int lunit = getGraphicVariableInt("$DIMLUNIT", 2);
    int format = 1;
    if (lunit >= 1 && lunit <= 6)
        format = lunit - 1;
    QString text = DV_Units::formatLinear(v, 0, format, getGraphicVariableInt("$DIMDEC", 4), false);
    if (format == 1)
        text = stripLengthZeros(text, getGraphicVariableInt("$DIMZIN", 1));
    // A $DIMDSEP of 44 swaps the decimal point for a comma, in formats 1 and 5 only.
    if ((format == 1 || format == 5) && getGraphicVariableInt("$DIMDSEP", 0) == 44)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

// Bit 8 drops trailing zeros and a bare separator after a decimal part, and bit 4 drops leading
// zeros; at least one character is always kept. A zin of 1, or a string of one character, is
// returned unchanged. With zin 12, "0.500" becomes "0.5" and then ".5"; with zin 8, "10.000"
// becomes "10".
QString DV_Dimension::stripLengthZeros(const QString& s, int zin) {
    if (zin == 1 || s.size() <= 1)
        return s;
    QString r = s;
    if ((zin & 8) && (r.contains('.') || r.contains(','))) {
        while (r.size() > 1 && r.endsWith('0'))
            r.chop(1);
        if (r.size() > 1 && (r.endsWith('.') || r.endsWith(',')))
            r.chop(1);
    }
    if (zin & 4) {
        while (r.size() > 1 && r.startsWith('0'))
            r.remove(0, 1);
    }
    return r;
}

// The last character is taken as the unit sign and set aside while trailing zeros and a bare point
// are removed, then put back. With azin 2, "45.500" followed by a sign gives "45.5" and the sign.
// Bit 1 drops the leading zero of a value starting "0.".
QString DV_Dimension::stripAngleZeros(const QString& s, int azin) {
    if (azin == 0 || s.isEmpty())
        return s;
    QString r = s;
    if ((azin & 2) && (r.contains('.') || r.contains(','))) {
        const QChar sign = r.back();
        r.chop(1);
        while (r.size() > 1 && r.endsWith('0'))
            r.chop(1);
        if (r.size() > 1 && r.endsWith('.'))
            r.chop(1);
        r += sign;
    }
    if ((azin & 1) && r.size() > 1 && r[0] == '0' && r[1] == '.')
        r.remove(0, 1);
    return r;
}

// ---- drawing variables ----

double DV_Dimension::readSize(const char* key, double defaultMm) const {
    // Without a drawing, every size reads 1.0.
    DV_Graphic* g = getGraphic();
    if (!g)
        return 1.0;
    double v = g->getVariableDouble(key, kDimMissing);
    // A value at or below kDimMissing counts as absent. Its millimetre default is converted to the
    // drawing's unit, added to the drawing and read back, so later reads find it. A zero default,
    // as for $DIMTSZ, is added as 0 without conversion.
    if (v <= kDimMissing) {
        const double def =
            defaultMm == 0.0 ? 0.0 : DV_Units::convert(defaultMm, kDimUnitMillimetre, g->getUnit());
        g->addVariable(key, def, kDimDoubleCode);
        v = g->getVariableDouble(key, 1.0);
    }
    return v;
}

double DV_Dimension::readFactor(const char* key) const {
    DV_Graphic* g = getGraphic();
    if (!g)
        return 1.0;
    double v = g->getVariableDouble(key, kDimMissing);
    // Works like readSize, but a missing factor is added as 1.0, so $DIMSCALE and $DIMLFAC default
    // to no scaling.
    if (v <= kDimMissing) {
        g->addVariable(key, 1.0, kDimDoubleCode);
        v = g->getVariableDouble(key, 1.0);
    }
    return v;
}

bool DV_Dimension::readFlag(const char* key, int def, bool exactlyOne) const {
    DV_Graphic* g = getGraphic();
    // def stands in for an absent variable. exactlyOne accepts only the value 1; otherwise any
    // positive value counts.
    const int v = g ? g->getVariableInt(key, def) : def;
    const bool on = exactlyOne ? v == 1 : v > 0;
    // A flag found on is written back as 1, so an absent $DIMTIH, whose default is 1, gets added
    // to the drawing. A flag that is off is never written.
    if (on && g)
        g->addVariable(key, 1, kDimFlagCode);
    return on;
}

double DV_Dimension::arrowSize() const {
    return readSize("$DIMASZ", 2.5);
}
double DV_Dimension::textGap() const {
    return readSize("$DIMGAP", 0.625);
}
double DV_Dimension::extLineExtension() const {
    return readSize("$DIMEXE", 1.25);
}
double DV_Dimension::extLineOffset() const {
    return readSize("$DIMEXO", 0.625);
}
double DV_Dimension::fixedExtLength() const {
    return readSize("$DIMFXL", 1.0);
}
double DV_Dimension::textHeight() const {
    return readSize("$DIMTXT", 2.5);
}
double DV_Dimension::tickSize() const {
    return readSize("$DIMTSZ", 0.0);
}
double DV_Dimension::dimScale() const {
    return readFactor("$DIMSCALE");
}
double DV_Dimension::lengthFactor() const {
    return readFactor("$DIMLFAC");
}
DV_Color DV_Dimension::dimLineColor() const {
    // An absent colour variable reads 0, which numberToColor maps to by block.
    return numberToColor(getGraphicVariableInt("$DIMCLRD", 0));
}
DV_Color DV_Dimension::extLineColor() const {
    return numberToColor(getGraphicVariableInt("$DIMCLRE", 0));
}
DV_Color DV_Dimension::textColor() const {
    return numberToColor(getGraphicVariableInt("$DIMCLRT", 0));
}
DV2::LineWidth DV_Dimension::dimLineWidth() const {
    return DV2::lineWidthFromInt(getGraphicVariableInt("$DIMLWD", -2));
}
DV2::LineWidth DV_Dimension::extLineWidth() const {
    return DV2::lineWidthFromInt(getGraphicVariableInt("$DIMLWE", -2));
}
bool DV_Dimension::fixedExtLengthOn() const {
    return readFlag("$DIMFXLON", 0, true);
}
bool DV_Dimension::textInsideHorizontal() const {
    return readFlag("$DIMTIH", 1, false);
}
QString DV_Dimension::textStyle() const {
    return getGraphicVariableString("$DIMTXSTY", "standard");
}

DV_Pen DV_Dimension::dimLinePen() const {
    return DV_Pen(dimLineColor(), dimLineWidth(), DV2::LineByBlock);
}
DV_Pen DV_Dimension::extLinePen() const {
    return DV_Pen(extLineColor(), extLineWidth(), DV2::LineByBlock);
}
DV_Pen DV_Dimension::labelPen() const {
    return DV_Pen(textColor(), DV2::WidthByBlock, DV2::SolidLine);
}

DV_Color DV_Dimension::numberToColor(int number) {
    if (number == 0)
        return DV_Color(DV2::FlagByBlock);
    if (number == 256)
        return DV_Color(DV2::FlagByLayer);
    // Numbers outside 0..256 log a warning and fall back to by layer.
    if (number < 1 || number > 255) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_Dimension::numberToColor: invalid colour number %d", number);
        return DV_Color(DV2::FlagByLayer);
    }
    return DV_Color(dimTableColor(number));
}

// ---- building ----

bool DV_Dimension::beginUpdate(const char* name) {
    DV_DEBUG::instance()->printDebug("%s", name);
    // The children are cleared before the undone check, so an undone dimension is left empty.
    clear();
    return !isUndone();
}

DV_Entity* DV_Dimension::addLine(const DV_Vector& a, const DV_Vector& b, const DV_Pen& pen) {
    // The line is parented to and added to this dimension with its layer cleared. The pointer is
    // returned so that callers can reshape the line afterwards.
    auto* line = new DV_Line(this, a, b);
    line->setPen(pen);
    line->setLayer(nullptr);
    addEntity(line);
    return line;
}

void DV_Dimension::addArrowHead(const DV_Vector& tip, double angle, double size) {
    auto* arrow = new DV_Solid(this, DV_SolidData());
    arrow->shapeArrow(tip, angle, size);
    arrow->setPen(dimLinePen());
    arrow->setLayer(nullptr);
    addEntity(arrow);
}

void DV_Dimension::addArrowOrTick(const DV_Vector& p, double angle, double tickAngle) {
    // Both sizes are scaled by $DIMSCALE. With the default $DIMTSZ of 0, the scaled tick falls
    // below kDimMinTick and an arrow head of arrowSize * scale is drawn. Otherwise a tick of
    // length 2t, centred on p, runs at tickAngle plus 45 degrees. Example: tick 0.5 and scale 2
    // give t 1, and a tick from p - d to p + d with |d| 1.
    const double s = dimScale();
    const double t = tickSize() * s;
    if (t < kDimMinTick) {
        addArrowHead(p, angle, arrowSize() * s);
    } else {
        const DV_Vector d = DV_Vector::polar(t, tickAngle + DV_Math::Pi / 4.0);
        addLine(p - d, p + d, dimLinePen());
    }
}

DV_MText* DV_Dimension::createLabel(int valign) {
    // The multi-line text scales its 9-unit letters by (width, height / 9): a width of
    // height / 9 keeps the font's proportions, so the label box measures the real text.
    const double height = textHeight() * dimScale();
    DV_MTextData md(height, height / kDimLetterCell, valign, 1, 0, 1, 1.0, getLabel(true), textStyle());
    auto* label = new DV_MText(this, md);
    label->setPen(labelPen());
    label->setLayer(nullptr);
    return label;
}

void DV_Dimension::addDimensionLine(const DV_Vector& p1, const DV_Vector& p2, bool arrow1, bool arrow2,
                                    bool autoText) {
    // With $DIMTIH on, its default, the label stays horizontal; with it off, the label is aligned
    // with the line.
    if (textInsideHorizontal())
        horizontalLabelLayout(p1, p2, arrow1, arrow2, autoText);
    else
        alignedLabelLayout(p1, p2, arrow1, arrow2, autoText);
}

void DV_Dimension::alignedLabelLayout(const DV_Vector& p1, const DV_Vector& p2, bool arrow1, bool arrow2,
                                      bool autoText) {
    const double s = dimScale();
    const double a = arrowSize() * s;
    const double g = textGap() * s;
    const double len = p1.distanceTo(p2);
    // The arrows go outside when the line is shorter than 2.5 arrow lengths. Example: arrow size
    // 2.5 and scale 1 give 6.25, so a line of 5 units is outside.
    const bool outside = len < 2.5 * a;

    auto* line = static_cast<DV_Line*>(addLine(p1, p2, dimLinePen()));
    const double lineAngle = p1.angleTo(p2);
    bool turned = false;
    // When makeAngleReadable turns the text by half a turn, the offset side flips with it. The
    // label centre therefore always lies a quarter turn left of the text direction.
    const double textAngle = DV_Math::makeAngleReadable(lineAngle, true, &turned);

    DV_Vector pos;
    if (!data.middleOfText.valid || autoText) {
        // Automatic placement puts the label centre half a text height plus the gap off the
        // midpoint and stores it, so later updates without autoText keep that position.
        const double off = textHeight() * s / 2.0 + g;
        pos = line->middlePoint() +
              DV_Vector::polar(off, turned ? lineAngle - DV_Math::HalfPi : lineAngle + DV_Math::HalfPi);
        data.middleOfText = pos;
    } else {
        pos = data.middleOfText;
    }

    DV_MText* label = createLabel(1);
    label->setTransformOffset(pos);
    label->setTransformAngle(textAngle);
    label->update();
    const double w = label->getTextWidth();
    // The shifted position below is not stored in middleOfText.
    if (len < w) {
        // Too short to hold the label: it stands beside the line, past its end.
        label->setTransformOffset(pos + DV_Vector::polar(w / 2.0 + len / 2.0 + g, textAngle));
        label->update();
    }
    addEntity(label);

    // The arrows normally point outward, with angle1 being the direction from p2 to p1. When
    // outside, the line is extended by 2a past both ends and the angles swap, so the arrows point
    // back in from beyond. Ticks at both ends use angle1 so they stay parallel.
    double angle1 = p2.angleTo(p1);
    double angle2 = p1.angleTo(p2);
    if (outside) {
        line->setStartPoint(p1 + DV_Vector::polar(2.0 * a, p2.angleTo(p1)));
        line->setEndPoint(p2 + DV_Vector::polar(2.0 * a, p1.angleTo(p2)));
        std::swap(angle1, angle2);
    }
    if (arrow1)
        addArrowOrTick(p1, angle1, angle1);
    if (arrow2)
        addArrowOrTick(p2, angle2, angle1);
}

void DV_Dimension::horizontalLabelLayout(const DV_Vector& p1, const DV_Vector& p2, bool arrow1, bool arrow2,
                                         bool autoText) {
    const double s = dimScale();
    const double a = arrowSize() * s;
    const double g = textGap() * s;
    const double len = p1.distanceTo(p2);
    const DV_Line line(p1, p2);
    const DV_Vector middle = line.middlePoint();

    DV_Vector pos;
    bool automatic = false;
    // The label keeps angle 0. An automatic position is the midpoint itself, and it is stored in
    // middleOfText.
    if (!data.middleOfText.valid || autoText) {
        pos = middle;
        data.middleOfText = pos;
        automatic = true;
    } else {
        pos = data.middleOfText;
    }

    DV_MText* label = createLabel(1);
    label->setTransformOffset(pos);
    label->setTransformAngle(0.0);
    label->update();
    // A label with no children counts as zero size, so half is then just the gap.
    const double w = label->getSize().x > 0.0 && label->count() ? label->getSize().x : 0.0;
    const double h = label->getSize().y > 0.0 && label->count() ? label->getSize().y : 0.0;
    const DV_Vector half(w / 2.0 + g, h / 2.0 + g);

    DV_EntityContainer box(nullptr, true);
    auto addBox = [&box](const DV_Vector& lo, const DV_Vector& hi) {
        box.clear();
        const DV_Vector c[4] = {lo, DV_Vector(hi.x, lo.y), hi, DV_Vector(lo.x, hi.y)};
        for (int i = 0; i < 4; ++i)
            box.addEntity(new DV_Line(&box, c[i], c[(i + 1) % 4]));
    };
    // The first box is drawn around the midpoint. span is the length of the line inside it, taken
    // from the crossings with the box sides, which are treated as unbounded. Fewer than two
    // crossings give NoDistance, which makes outside true.
    addBox(middle - half, middle + half);
    const DV_VectorSolutions first = lineCrossings(&line, &box, true);
    const double span = first.size() >= 2 ? first.get(0).distanceTo(first.get(1)) : DV_Tolerance::NoDistance;
    // Example: an arrow size of 2.5, a label width of 10, a gap of 0.625 and a horizontal line
    // give a span of 11.25, so lines shorter than 18.75 are outside.
    const bool outside = len < 3.0 * a + span;

    double j, i;
    std::vector<DV_Entity*> stubs;
    // Outside, stubs of length 2a are built beyond each end and held back until after the arrows,
    // and the arrows point inward. Only an automatic label on a line shorter than span is moved
    // past p2 along the line, and its new position is stored.
    if (outside) {
        j = p1.angleTo(p2);
        i = p2.angleTo(p1);
        const DV_Pen pen = dimLinePen();
        for (const auto& seg : {std::make_pair(p1 - DV_Vector::polar(2.0 * a, j), p1),
                                std::make_pair(p2 + DV_Vector::polar(2.0 * a, j), p2)}) {
            auto* stub = new DV_Line(this, seg.first, seg.second);
            stub->setPen(pen);
            stub->setLayer(nullptr);
            stubs.push_back(stub);
        }
        if (len < span && automatic) {
            label->setTransformOffset(pos + DV_Vector::polar(span / 2.0 + 2.0 * a + len / 2.0, j));
            label->update();
            data.middleOfText = label->getTransformOffset();
        }
    } else {
        // Inside, the arrows point outward from the ends of the line.
        j = p2.angleTo(p1);
        i = p1.angleTo(p2);
    }

    if (arrow1)
        addArrowOrTick(p1, j, j);
    // Both ticks use j as their angle so they stay parallel.
    if (arrow2)
        addArrowOrTick(p2, i, j);

    if (outside) {
        for (DV_Entity* stub : stubs)
            addEntity(stub);
    } else {
        // Cut the dimension line where it runs under the label.
        const DV_Vector at = label->getTransformOffset();
        // The box is rebuilt at the label's actual offset, which may be a position the user
        // placed. Only crossings that lie on the segment itself count.
        addBox(at - half, at + half);
        const DV_VectorSolutions cross = lineCrossings(&line, &box, false);
        const DV_Vector lo = at - half;
        const DV_Vector hi = at + half;
        const bool p1Inside = p1.x >= lo.x && p1.x <= hi.x && p1.y >= lo.y && p1.y <= hi.y;
        const DV_Pen pen = dimLinePen();
        if (cross.size() >= 2) {
            addLine(p1, cross.get(0), pen);
            addLine(cross.get(1), p2, pen);
        } else if (cross.size() == 1) {
            // One crossing means one end lies in the box. The visible piece runs from the crossing
            // to the other end, and the end inside the box gets a zero-length line.
            if (p1Inside) {
                addLine(p1, p1, pen);
                addLine(cross.get(0), p2, pen);
            } else {
                addLine(p1, cross.get(0), pen);
                addLine(p2, p2, pen);
            }
        } else if (!p1Inside) {
            // With no crossing and p1 outside the box, the line stays whole.
            addLine(p1, p2, pen);
        } else {
            // With both ends inside the box, only zero-length lines at the ends remain.
            addLine(p1, p1, pen);
            addLine(p2, p2, pen);
        }
    }
    // The label is added last, after the lines and arrows.
    addEntity(label);
}

DV_VectorSolutions DV_Dimension::lineCrossings(const DV_AtomicEntity* line, const DV_EntityContainer* box,
                                               bool sidesOnly) {
    DV_VectorSolutions ret;
    if (!line || !box)
        return ret;
    const DV_Vector s = line->startPoint();
    const DV_Vector e = line->endPoint();
    const bool lineConstruction = line->isConstruction();
    // Each atomic child is intersected with the unbounded line through s and e. A point counts
    // when it lies on the child within the grip tolerance (any point for a construction child).
    // Unless sidesOnly is set or the line is construction, the point must also lie on the segment.
    // Exactly equal points are kept once.
    for (const DV_Entity* child : *box) {
        if (!child || !child->isAtomic())
            continue;
        const DV_Vector cs = child->startPoint();
        const DV_Vector ce = child->endPoint();
        const DV_Vector p = dimutil::crossUnbounded(s, e, cs, ce);
        if (!p.valid)
            continue;
        bool onChild = child->isConstruction() || dimSegmentDistance(cs, ce, p) <= DV_Tolerance::Grip;
        bool onLine = sidesOnly || lineConstruction || dimSegmentDistance(s, e, p) <= DV_Tolerance::Grip;
        if (!onChild || !onLine)
            continue;
        bool seen = false;
        for (const DV_Vector& q : ret)
            seen = seen || q == p;
        if (!seen)
            ret.push_back(p);
    }
    // Points are sorted by their projection along s -> e, so the first one is nearest the start,
    // and ties keep the order in which they were found. A line no longer than the tolerance puts
    // every point at 0.
    const DV_Vector d = e - s;
    const double m = d.magnitude();
    auto position = [&](const DV_Vector& p) {
        return m <= DV_Tolerance::Squared ? 0.0 : (p - s).dotP(d) / m;
    };
    std::vector<DV_Vector> pts(ret.begin(), ret.end());
    std::stable_sort(pts.begin(), pts.end(),
                     [&](const DV_Vector& a, const DV_Vector& b) { return position(a) < position(b); });
    return DV_VectorSolutions(pts);
}

std::ostream& operator<<(std::ostream& os, const DV_Dimension& d) {
    os << d.getData();
    return os;
}
