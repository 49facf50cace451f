/*
 * Keeps a drawing's paper setup, split between the drawing's variable dictionary and this object.
 * Paper size is read back as the difference of the plot limits, falling back to the paper
 * remembered in the settings store and then to A4 portrait; writing a size stores the limits and
 * remembers it in millimetres. Margins live here in millimetres and are converted into the drawing
 * unit on each read, so a unit change needs no margin update. fitToPage and centerToPage both
 * build on getPrintAreaSize, and fitToPage always ends by centring.
 */
#include "engine/entities/dv_paperlayout.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_tolerances.h"
#include "engine/base/dv_units.h"
#include "engine/base/dv_variabledict.h"

namespace {

// Unit code handed to DV_Units for millimetres; the three codes below are the value codes passed
// to addVariable for vectors, doubles and ints.
constexpr int kMillimetre = 4;
constexpr int kCodeVector = 10;
constexpr int kCodeDouble = 40;
constexpr int kCodeInt = 70;
// Fallback paper in millimetres, converted into the drawing unit wherever it is used.
const DV_Vector kA4Portrait(210.0, 297.0, 0.0);

const char* const kPrintGroup = "/Print";
const char* const kPaperX = "/PaperSizeX";
const char* const kPaperY = "/PaperSizeY";

double mmToUnits(const DV_VariableDict& vars, double mm)
{
    return DV_Units::convert(mm, kMillimetre, DV_PaperLayout::unitOf(vars));
}

double unitsToMm(const DV_VariableDict& vars, double v)
{
    return DV_Units::convert(v, DV_PaperLayout::unitOf(vars), kMillimetre);
}

// The page count a text evaluated to, or 0 when it is no usable count.
int pageCount(double v)
{
    // Not-a-number, values below 1 and values too large for an int give 0, which setPagesNum
    // ignores; others are truncated, e.g. 2.7 gives 2.
    if (!std::isfinite(v) || v < 1.0 || v >= double(INT_MAX))
        return 0;
    return int(v);
}

} // namespace

int DV_PaperLayout::unitOf(const DV_VariableDict& vars) { return vars.getInt("$INSUNITS", 0); }

// ---- paper ----

DV_Vector DV_PaperLayout::getPaperSize(const DV_VariableDict& vars) const
{
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(kPrintGroup);
    bool okX = false, okY = false;
    // The default text "0.0" fails the size check below, so nothing remembered means A4.
    const double x = s->readEntry(kPaperX, "0.0").toDouble(&okX);
    const double y = s->readEntry(kPaperY, "0.0").toDouble(&okY);
    s->endGroup();
    const int unit = unitOf(vars);
    DV_Vector def;
    if (okX && okY && x > DV_Tolerance::Length && y > DV_Tolerance::Length)
        def = DV_Units::convert(DV_Vector(x, y, 0.0), kMillimetre, unit);
    else
        def = DV_Units::convert(kA4Portrait, kMillimetre, unit);
    // Paper is flat, so z is cleared after the conversion.
    def.z = 0.0;
    const DV_Vector max = vars.getVector("$PLIMMAX", def);
    const DV_Vector min = vars.getVector("$PLIMMIN", DV_Vector(0.0, 0.0, 0.0));
    // Example: drawing unit millimetres, no limits and nothing remembered give (210, 297).
    return max - min;
}

void DV_PaperLayout::storePaper(DV_VariableDict& vars, const DV_Vector& size, int sizeUnit) const
{
    vars.addVariable("$PLIMMIN", DV_Vector(0.0, 0.0, 0.0), kCodeVector);
    // The limits are stored as given, so size must already be in the drawing unit; sizeUnit only
    // drives the conversion into remembered millimetres.
    vars.addVariable("$PLIMMAX", size, kCodeVector);
    const DV_Vector mm = DV_Units::convert(size, sizeUnit, kMillimetre);
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(kPrintGroup);
    s->writeEntry(kPaperX, mm.x);
    s->writeEntry(kPaperY, mm.y);
    s->endGroup();
}

void DV_PaperLayout::setPaperSize(DV_VariableDict& vars, const DV_Vector& size) const
{
    storePaper(vars, size, unitOf(vars));
}

int DV_PaperLayout::getPaperFormat(const DV_VariableDict& vars, bool* landscape) const
{
    const DV_Vector mm = DV_Units::convert(getPaperSize(vars), unitOf(vars), kMillimetre);
    // A square paper counts as portrait.
    if (landscape)
        *landscape = mm.x > mm.y;
    return DV_Units::paperSizeToFormat(DV_Vector(mm.x, mm.y, 0.0));
}

void DV_PaperLayout::setPaperFormat(DV_VariableDict& vars, int format, bool landscape) const
{
    DV_Vector size = DV_Units::paperFormatToSize(format);
    // A zero paper would make every later fit and print area meaningless.
    if (!size.valid || !(size.x > DV_Tolerance::Length) || !(size.y > DV_Tolerance::Length)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                    "DV_PaperLayout::setPaperFormat: format %d has no size", format);
        return;
    }
    // Swaps when the table's orientation differs from the one asked for, e.g. a size of (210, 297)
    // with landscape true becomes (297, 210).
    if (landscape != (size.x > size.y))
        size = DV_Vector(size.y, size.x, 0.0);
    setPaperSize(vars, DV_Units::convert(size, kMillimetre, unitOf(vars)));
}

void DV_PaperLayout::changeUnit(DV_VariableDict& vars, int newUnit) const
{
    const int oldUnit = unitOf(vars);
    // Read before "$INSUNITS" changes, so the size is still taken in the old unit.
    const DV_Vector size = DV_Units::convert(getPaperSize(vars), oldUnit, newUnit);
    storePaper(vars, size, newUnit);
    // Written last; margins need nothing since they are kept in millimetres.
    vars.addVariable("$INSUNITS", newUnit, kCodeInt);
}

// ---- margins ----

double DV_PaperLayout::getMarginLeftInUnits(const DV_VariableDict& vars) const
{
    return mmToUnits(vars, m_marginLeft);
}

double DV_PaperLayout::getMarginTopInUnits(const DV_VariableDict& vars) const
{
    return mmToUnits(vars, m_marginTop);
}

double DV_PaperLayout::getMarginRightInUnits(const DV_VariableDict& vars) const
{
    return mmToUnits(vars, m_marginRight);
}

double DV_PaperLayout::getMarginBottomInUnits(const DV_VariableDict& vars) const
{
    return mmToUnits(vars, m_marginBottom);
}

void DV_PaperLayout::setMargins(double left, double top, double right, double bottom)
{
    // Not-a-number is skipped too, since NaN >= 0 is false.
    if (left >= 0.0)
        m_marginLeft = left;
    if (top >= 0.0)
        m_marginTop = top;
    if (right >= 0.0)
        m_marginRight = right;
    if (bottom >= 0.0)
        m_marginBottom = bottom;
}

void DV_PaperLayout::setMarginsInUnits(const DV_VariableDict& vars, double left, double top,
                                       double right, double bottom)
{
    setMargins(unitsToMm(vars, left), unitsToMm(vars, top), unitsToMm(vars, right),
               unitsToMm(vars, bottom));
}

// ---- pages ----

void DV_PaperLayout::setPagesNum(int h, int v)
{
    if (h > 0)
        m_pagesH = h;
    if (v > 0)
        m_pagesV = v;
}

void DV_PaperLayout::setPagesNumFromText(const QString& text)
{
    // Splits at the first x, e.g. "2x3" gives 2 by 3 pages; "2x0" sets only the horizontal count
    // because 0 is ignored.
    const int x = text.indexOf(QLatin1Char('x'));
    if (x < 0)
        return;
    bool okH = false, okV = false;
    const double h = DV_Math::eval(text.left(x), &okH);
    const double v = DV_Math::eval(text.mid(x + 1), &okV);
    if (!okH || !okV)
        return;
    setPagesNum(pageCount(h), pageCount(v));
}

DV_Vector DV_PaperLayout::getPrintAreaSize(const DV_VariableDict& vars, bool allPages) const
{
    const DV_Vector paper = getPaperSize(vars);
    // Example: A4 in millimetres with 10 mm margins all round gives 190 x 277, and with 2 x 1
    // pages and allPages 380 x 277. Margins wider than the paper give a negative size.
    DV_Vector a(paper.x - getMarginLeftInUnits(vars) - getMarginRightInUnits(vars),
                paper.y - getMarginTopInUnits(vars) - getMarginBottomInUnits(vars), 0.0);
    if (allPages) {
        a.x *= m_pagesH;
        a.y *= m_pagesV;
    }
    return a;
}

// ---- scale and placement ----

double DV_PaperLayout::getPaperScale(const DV_VariableDict& vars) const
{
    return vars.getDouble("$PSVPSCALE", 1.0);
}

void DV_PaperLayout::setPaperScale(DV_VariableDict& vars, double scale) const
{
    if (!m_scaleFixed)
        vars.addVariable("$PSVPSCALE", scale, kCodeDouble);
}

DV_Vector DV_PaperLayout::getPaperInsertionBase(const DV_VariableDict& vars) const
{
    return vars.getVector("$PINSBASE", DV_Vector(0.0, 0.0, 0.0));
}

void DV_PaperLayout::setPaperInsertionBase(DV_VariableDict& vars, const DV_Vector& base) const
{
    vars.addVariable("$PINSBASE", base, kCodeVector);
}

bool DV_PaperLayout::fitToPage(DV_VariableDict& vars, const DV_Vector& drawingMin,
                               const DV_Vector& drawingMax) const
{
    const DV_Vector a = getPrintAreaSize(vars, true);
    DV_Vector s = drawingMax - drawingMin;
    // A drawing with no width or height counts as 10 units wide or high so the ratio stays finite.
    if (std::fabs(s.x) < DV_Tolerance::Length)
        s.x = 10.0;
    if (std::fabs(s.y) < DV_Tolerance::Length)
        s.y = 10.0;
    const double fx = std::fabs(s.x) > DV_Tolerance::Length ? a.x / s.x : DV_Tolerance::NoDistance;
    const double fy = std::fabs(s.y) > DV_Tolerance::Length ? a.y / s.y : DV_Tolerance::NoDistance;
    // The smaller ratio keeps both sides inside, e.g. area 380 x 277 and drawing 1000 x 500 give
    // 0.38 and 0.554, so 0.38.
    const double f = std::min(fx, fy);
    bool ok = true;
    // Rejects a ratio that is not finite, not below NoDistance or not above Length, such as one
    // from a negative print area.
    if (!(f < DV_Tolerance::NoDistance) || !(f > DV_Tolerance::Length)) {
        ok = false;
        setPaperSize(vars, DV_Units::convert(kA4Portrait, kMillimetre, unitOf(vars)));
    } else {
        // A failed fit would give a negative or absurd scale: the old one stays instead.
        setPaperScale(vars, f);
    }
    // Centring runs on both outcomes: with the new scale, or with the unchanged one on the reset
    // paper.
    centerToPage(vars, drawingMin, drawingMax);
    return ok;
}

void DV_PaperLayout::centerToPage(DV_VariableDict& vars, const DV_Vector& drawingMin,
                                  const DV_Vector& drawingMax) const
{
    const DV_Vector a = getPrintAreaSize(vars, true);
    const double k = getPaperScale(vars);
    DV_Vector s = drawingMax - drawingMin;
    DV_Vector m = drawingMin;
    // A flat extent becomes a 10-unit span from -5 to 5, which centres the origin.
    if (std::fabs(s.x) < DV_Tolerance::Length) {
        s.x = 10.0;
        m.x = -5.0;
    }
    if (std::fabs(s.y) < DV_Tolerance::Length) {
        s.y = 10.0;
        m.y = -5.0;
    }
    // Puts the scaled extent's middle at the area's middle, e.g. area (190, 277), extent 100 x 50
    // from the origin and scale 1 give (45, 113.5), then (55, 123.5) after 10 mm margins in a
    // millimetre drawing.
    DV_Vector base = (a - s * k) / 2.0 - m * k;
    base.x += getMarginLeftInUnits(vars);
    base.y += getMarginBottomInUnits(vars);
    base.z = 0.0;
    setPaperInsertionBase(vars, base);
}

bool DV_PaperLayout::isBiggerThanPaper(const DV_VariableDict& vars, const DV_Vector& drawingSize) const
{
    const DV_Vector v = drawingSize * getPaperScale(vars);
    // The scaled size is tested as a corner of the window from the origin to the printable area of
    // all pages.
    return !v.isInWindow(DV_Vector(0.0, 0.0, 0.0), getPrintAreaSize(vars, true));
}
