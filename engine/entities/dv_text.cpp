/*
 * Lays out a single-line text as one block reference per character into its font's letter list.
 * update() clears the children, advances letter by letter through the 9-unit cell, shifts the row
 * for the alignment, scales it to the height (or to the baseline between the two points for
 * aligned and fit), rotates it by the angle and moves it to the insertion point. Move, shear and
 * rotate change the children and both points in place, while scale and mirror change the points
 * and then rebuild through update().
 */
#include "engine/entities/dv_text.h"

#include <cmath>
#include <ostream>
#include <utility>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_insert.h"
#include "engine/text/dv_font.h"
#include "engine/text/dv_fontlist.h"
#include "engine/entities/dv_painter.h"
#include "engine/entities/dv_viewport.h"

namespace {

// Letters are designed on a cell 9 units high.
constexpr double kCell = 9.0;

// Aligned and fit take their width from the distance between the insertion and the second point
// instead of from the height and width factor.
bool stretchesBetweenPoints(int halign) {
    return halign == DV_TextData::HAAligned || halign == DV_TextData::HAFit;
}

} // namespace

std::ostream& operator<<(std::ostream& os, const DV_TextData& d) {
    os << "(" << d.insertionPoint << "," << d.secondPoint << "," << d.height << "," << d.widthFactor << ","
       << d.valign << "," << d.halign << "," << d.textGeneration << "," << d.text.toLatin1().constData()
       << "," << d.style.toLatin1().constData() << "," << d.angle << "," << d.updateMode << ")";
    return os;
}

DV_Text::DV_Text(DV_EntityContainer* parent, const DV_TextData& data)
    : DV_EntityContainer(parent, true), m_data(data) {
    // The prefix is read before the first layout, so the letters built are those of the text
    // without it.
    applyAlignmentPrefix();
    if (m_data.updateMode == 1)
        update();
}

DV_Text::~DV_Text() = default;

void DV_Text::applyAlignmentPrefix() {
    const QString& t = m_data.text;
    // Only backslash, A, a digit and a semicolon at the start count: "\A1;Abc" sets the middle
    // alignment and keeps "Abc"; a digit other than 0, 1 or 2 leaves text and alignment alone.
    if (t.size() < 4 || !t.startsWith(QLatin1String("\\A")) || t.at(3) != QLatin1Char(';'))
        return;
    const QChar c = t.at(2);
    int valign = -1;
    if (c == QLatin1Char('0'))
        valign = DV_TextData::VABottom;
    else if (c == QLatin1Char('1'))
        valign = DV_TextData::VAMiddle;
    else if (c == QLatin1Char('2'))
        valign = DV_TextData::VATop;
    if (valign < 0)
        return;
    m_data.valign = valign;
    m_data.text = t.mid(4);
}

void DV_Text::setText(const QString& text) {
    m_data.text = text;
    applyAlignmentPrefix();
    if (m_data.updateMode == 1)
        update();
}

// Fit, aligned and middle give 13, 14 and 15 whatever the vertical alignment; otherwise the rows
// top, middle, baseline and bottom start at 1, 4, 7 and 10 and the horizontal value 0..2 is added,
// so middle right gives 6. Any other value falls back to 1.
int DV_Text::getAlignment() const {
    switch (m_data.halign) {
    case DV_TextData::HAFit:
        return 13;
    case DV_TextData::HAAligned:
        return 14;
    case DV_TextData::HAMiddle:
        return 15;
    default:
        break;
    }
    if (m_data.halign < 0 || m_data.halign > 2)
        return 1;
    switch (m_data.valign) {
    case DV_TextData::VATop:
        return 1 + m_data.halign;
    case DV_TextData::VAMiddle:
        return 4 + m_data.halign;
    case DV_TextData::VABaseline:
        return 7 + m_data.halign;
    case DV_TextData::VABottom:
        return 10 + m_data.halign;
    default:
        return 1;
    }
}

void DV_Text::setAlignment(int n) {
    // 13 to 15 always set the baseline; a number above 15 sets the baseline but keeps the
    // horizontal alignment.
    if (n >= 13) {
        m_data.valign = DV_TextData::VABaseline;
        if (n == 13)
            m_data.halign = DV_TextData::HAFit;
        else if (n == 14)
            m_data.halign = DV_TextData::HAAligned;
        else if (n == 15)
            m_data.halign = DV_TextData::HAMiddle;
        return;
    }
    if (n < 1)
        return; // not a dialog number: nothing to set
    // The remainder picks the column and (n + 2) / 3 the row: 6 gives remainder 0, right, and row
    // 2, middle, the inverse of getAlignment; 10 to 12 reach the bottom through the default.
    const int m = n % 3;
    m_data.halign = m == 1 ? DV_TextData::HALeft : (m == 2 ? DV_TextData::HACenter : DV_TextData::HARight);
    switch ((n + 2) / 3) {
    case 1:
        m_data.valign = DV_TextData::VATop;
        break;
    case 2:
        m_data.valign = DV_TextData::VAMiddle;
        break;
    case 3:
        m_data.valign = DV_TextData::VABaseline;
        break;
    default:
        m_data.valign = DV_TextData::VABottom;
        break;
    }
}

int DV_Text::getNumberOfLines() const {
    return 1 + m_data.text.count(QLatin1Char('\n'));
}

DV_Entity* DV_Text::clone() const {
    auto* t = new DV_Text(*this);
    t->replaceChildrenWithCopies();
    t->initId();
    return t;
}

void DV_Text::update() {
    DV_DEBUG* log = DV_DEBUG::instance();
    log->printDebug("DV_Text::update");
    // Old letters go first, so an undone text, or one whose font cannot be found, is left without
    // children.
    clear();
    if (isUndone())
        return;

    m_usedTextWidth = 0.0;
    m_usedTextHeight = 0.0;
    DV_Font* font = DV_FontList::instance()->requestFont(m_data.style);
    if (!font)
        return;

    // The pen starts on the baseline 9 below y = 0, so the top of the cell lies at 0; the vertical
    // shifts below put the chosen line on y = 0: 9 for the baseline, 12 for the bottom, 4.5 for
    // the middle, none for the top.
    DV_Vector pos(0.0, -kCell);
    const double ls = font->getLetterSpacing();
    const double ws = font->getWordSpacing();

    for (const QChar c : m_data.text) {
        if (c == QLatin1Char(' ')) {
            pos.x += ws;
            continue;
        }
        QString letter(c);
        // A letter the font lacks is drawn as the replacement character U+FFFD.
        if (!font->findLetter(letter)) {
            log->printDebug("DV_Text::update: missing font for letter( %s ), replaced it with QChar(0xfffd)",
                            letter.toLocal8Bit().constData());
            letter = QString(QChar(0xFFFD));
        }
        log->printDebug("DV_Text::update: insert a letter at pos: %f/%f", pos.x, pos.y);
        // The insert looks the letter up in the font's own list, which keeps its letters
        // for as long as the font lives.
        DV_InsertData d(letter, pos, DV_Vector(1.0, 1.0), 0.0, 1, 1, DV_Vector(0.0, 0.0),
                        font->getLetterList());
        auto* insert = new DV_Insert(this, d);
        insert->setPen(DV_Pen(DV2::FlagInvalidPen));
        insert->setLayer(nullptr);
        insert->update();
        insert->computeBoundsDeep();

        // The advance is the letter's right edge past the pen: an edge 6 past it with letter
        // spacing 1 moves the next letter 7 on; an empty letter sets w to -ls so it adds nothing.
        double w = insert->getMax().x - pos.x;
        if (insert->count() == 0 || w < 0.0)
            w = -ls; // a letter without geometry adds no advance
        addEntity(insert);
        pos.x += w + ls;
    }

    // An empty text measures nothing: its box would otherwise be the reset sentinel.
    computeBoundsDeep();
    DV_Vector size(0.0, 0.0);
    DV_Vector low(0.0, 0.0);
    if (count() > 0) {
        size = getSize();
        low = getMin();
    }
    log->printDebug("DV_Text::updateAddLine: width 2: %f", size.x);

    int& halign = m_data.halign;
    // Aligned, middle and fit always lay out on the baseline, whatever vertical alignment was
    // stored.
    if (halign == DV_TextData::HAAligned || halign == DV_TextData::HAMiddle || halign == DV_TextData::HAFit)
        m_data.valign = DV_TextData::VABaseline;

    DV_Vector o(0.0, 0.0);
    switch (m_data.valign) {
    case DV_TextData::VABaseline:
        o += DV_Vector(0.0, kCell);
        break;
    case DV_TextData::VABottom:
        o += DV_Vector(0.0, kCell + 3.0); // room for descenders
        break;
    case DV_TextData::VAMiddle:
        o += DV_Vector(0.0, kCell / 2.0);
        break;
    default:
        break;
    }
    if (halign == DV_TextData::HACenter) {
        log->printDebug("DV_Text::updateAddLine: move by: %f", -size.x / 2.0);
        o += DV_Vector(-size.x / 2.0, 0.0);
    } else if (halign == DV_TextData::HARight) {
        o += DV_Vector(-size.x, 0.0);
    } else if (halign == DV_TextData::HAMiddle) {
        // The baseline case already added 9, so the net y shift is -(size.y / 2 + low.y), which
        // puts the vertical centre of the letters' box on y = 0.
        o += DV_Vector(-size.x / 2.0, -(size.y / 2.0 + kCell + low.y));
    }

    const bool stretched = stretchesBetweenPoints(halign);
    // For the other alignments the second point is the left end of the shifted baseline,
    // transformed below with the letters; left on the baseline gives (0, 0), which ends on the
    // insertion point.
    if (!stretched)
        m_data.secondPoint = DV_Vector(o.x, o.y - kCell);

    DV_EntityContainer::move(o);

    // Aligned and fit divide by the laid-out width: without one (nothing drawn) they keep
    // the stored height rather than turning it into infinity.
    const bool canStretch = stretched && size.x > DV_Tolerance::Length;
    const double span = m_data.insertionPoint.distanceTo(m_data.secondPoint);
    DV_Vector factor;
    // A span of 40 over a width of 20 gives factor 2 and height 18; fit stretches only x and keeps
    // the stored height.
    if (canStretch && halign == DV_TextData::HAAligned) {
        const double f = span / size.x;
        m_data.height = f * kCell;
        factor = DV_Vector(f, f);
    } else if (canStretch) {
        factor = DV_Vector(span / size.x, m_data.height / kCell);
    } else {
        factor = DV_Vector(m_data.height * m_data.widthFactor / kCell, m_data.height / kCell);
        if (!stretched)
            m_data.secondPoint.scale(DV_Vector(0.0, 0.0), factor);
    }
    DV_EntityContainer::scale(DV_Vector(0.0, 0.0), factor);

    computeBoundsDeep();
    if (count() > 0) {
        // Measured after scaling but before rotation, so the used sizes run along the text's own
        // axes.
        m_usedTextWidth = getSize().x;
        m_usedTextHeight = getSize().y;
    }

    if (!stretched) {
        m_data.secondPoint.rotate(m_data.angle);
        m_data.secondPoint.move(m_data.insertionPoint);
    } else {
        m_data.angle = m_data.insertionPoint.angleTo(m_data.secondPoint);
    }

    // Rotating about the origin before the move turns the text about its insertion point.
    DV_EntityContainer::rotate(DV_Vector(0.0, 0.0), m_data.angle);
    DV_EntityContainer::move(m_data.insertionPoint);
    computeBoundsDeep();
    log->printDebug("DV_Text::update: OK");
}

DV_VectorSolutions DV_Text::referencePoints() const {
    return DV_VectorSolutions({m_data.insertionPoint, m_data.secondPoint});
}

DV_Vector DV_Text::closestEndpoint(const DV_Vector& coord, double* dist) const {
    if (dist)
        *dist = coord.distanceTo(m_data.insertionPoint);
    return m_data.insertionPoint;
}

void DV_Text::move(const DV_Vector& offset) {
    // The letters move as they are, without a rebuild; the two points follow so a later update()
    // lands in the same place.
    DV_EntityContainer::move(offset);
    m_data.insertionPoint.move(offset);
    m_data.secondPoint.move(offset);
}

void DV_Text::shear(const DV_Vector& base, double angleX, double angleY) {
    DV_EntityContainer::shear(base, angleX, angleY);
    m_data.insertionPoint.shear(base, angleX, angleY);
    m_data.secondPoint.shear(base, angleX, angleY);
}

void DV_Text::rotate(const DV_Vector& center, double angle) {
    if (std::fabs(angle) < DV_Tolerance::Length)
        return;
    DV_EntityContainer::rotate(center, angle);
    m_data.insertionPoint.rotate(center, angle);
    m_data.secondPoint.rotate(center, angle);
    m_data.angle = DV_Math::correctAngle(m_data.angle + angle);
}

void DV_Text::scale(const DV_Vector& center, const DV_Vector& factor) {
    m_data.insertionPoint.scale(center, factor);
    m_data.secondPoint.scale(center, factor);
    // Only the x factor scales the height, so (2, 3) doubles it.
    m_data.height *= factor.x;
    update();
}

void DV_Text::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) {
    // The text direction is mirrored about the axis direction and made readable again; turned
    // tells whether that flipped it.
    const bool readable = DV_Math::isAngleReadable(m_data.angle);
    DV_Vector dir(m_data.angle);
    dir.mirror(DV_Vector(0.0, 0.0), axisPoint2 - axisPoint1);
    bool turned = false;
    m_data.angle = DV_Math::makeAngleReadable(dir.angle(), readable, &turned);

    if (turned) {
        m_data.insertionPoint.mirror(axisPoint1, axisPoint2);
        m_data.secondPoint.mirror(axisPoint1, axisPoint2);
        // Left and right swap; aligned and fit exchange their points so the baseline still runs
        // from the first point to the second.
        if (m_data.halign == DV_TextData::HALeft)
            m_data.halign = DV_TextData::HARight;
        else if (m_data.halign == DV_TextData::HARight)
            m_data.halign = DV_TextData::HALeft;
        else if (stretchesBetweenPoints(m_data.halign))
            std::swap(m_data.insertionPoint, m_data.secondPoint);
    } else {
        // Otherwise the points shift from the box's lower-left corner to the mirrored upper-left
        // corner, then turn about it by twice the axis angle.
        DV_Vector k(getMin().x, getMax().y);
        k.mirror(axisPoint1, axisPoint2);
        const DV_Vector shift = k - getMin();
        const double turn = 2.0 * axisPoint1.angleTo(axisPoint2);
        m_data.insertionPoint.move(shift);
        m_data.secondPoint.move(shift);
        m_data.insertionPoint.rotate(k, turn);
        m_data.secondPoint.rotate(k, turn);
    }
    update();
}

void DV_Text::stretch(const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& offset) {
    // The text moves only when its whole box lies inside the window.
    if (getMin().isInWindow(c1, c2) && getMax().isInWindow(c1, c2))
        move(offset);
}

void DV_Text::draw(DV_Painter* painter, DV_ViewPort* view, double& /*patternOffset*/) {
    if (!painter || !view)
        return;
    const bool printing = view->isPrinting() || view->isPrintPreview();
    if (!printing) {
        // While the view is dragged, and below a readable size, the box stands for the text.
        if (view->isPanning() || m_data.height * view->getFactor().y < minDrawPixels) {
            const DV_Vector a = view->graphToScreen(getMin());
            const DV_Vector b = view->graphToScreen(getMax());
            painter->drawLine(DV_Vector(a.x, a.y), DV_Vector(b.x, a.y));
            painter->drawLine(DV_Vector(b.x, a.y), DV_Vector(b.x, b.y));
            painter->drawLine(DV_Vector(b.x, b.y), DV_Vector(a.x, b.y));
            painter->drawLine(DV_Vector(a.x, b.y), DV_Vector(a.x, a.y));
            return;
        }
    }
    for (DV_Entity* e : m_entities)
        view->drawEntity(painter, e);
}

std::ostream& operator<<(std::ostream& os, const DV_Text& t) {
    os << " Text: " << t.getData() << "\n";
    return os;
}
