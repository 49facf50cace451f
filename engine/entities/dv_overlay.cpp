/*
 * Implements the overlay line and the rubber-band selection box. The line draws its stored ends as
 * they are, with whatever pen the painter already holds. On each draw the box converts its
 * drawing-unit corners to screen points, asks DV_OverlayBoxLook which selection rule the drag
 * direction means, then fills and outlines the rectangle in the matching colours. The box's
 * picking queries answer with invalid vectors or -1, so it is never snapped to or chosen.
 */
#include "engine/entities/dv_overlay.h"

#include <ostream>

#include "engine/base/dv_pen.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_painter.h"
#include "engine/entities/dv_viewport.h"

namespace {

// The fourth value of each fill colour is its alpha, which keeps the box translucent over the
// drawing.
const QColor kCrossingOutline(50, 255, 50);
const QColor kCrossingFill(9, 255, 9, 90);
const QColor kWindowOutline(50, 50, 255);
const QColor kWindowFill(9, 9, 255, 90);

} // namespace

// ---- overlay line ----

DV_OverlayLine::DV_OverlayLine(DV_EntityContainer* parent, const DV_LineData& d) : DV_Line(parent, d) {}

DV_Entity* DV_OverlayLine::clone() const
{
    auto* l = new DV_OverlayLine(*this);
    l->initId();
    return l;
}

void DV_OverlayLine::draw(DV_Painter* painter, DV_ViewPort* view, double&)
{
    if (!painter || !view)
        return;
    // The ends go to the painter unconverted because they are already view pixels.
    painter->drawLine(startPoint(), endPoint());
}

std::ostream& operator<<(std::ostream& os, const DV_OverlayLine& l)
{
    return os << static_cast<const DV_Line&>(l);
}

// ---- overlay box ----

std::ostream& operator<<(std::ostream& os, const DV_OverlayBoxData& d)
{
    os << "(" << d.corner1 << "/" << d.corner2 << ")";
    return os;
}

std::ostream& operator<<(std::ostream& os, const DV_OverlayBox& b)
{
    os << " Line: " << b.getData() << "\n";
    return os;
}

DV_OverlayBoxLook DV_OverlayBoxLook::forCorners(const DV_Vector& s1, const DV_Vector& s2)
{
    DV_OverlayBoxLook look;
    // Width or height turns negative when dragging left or up. For example, s1 (100,50) and s2
    // (40,80) give width -60 and crossing true. The draw normalizes the rectangle before filling.
    look.rect = QRectF(s1.x, s1.y, s2.x - s1.x, s2.y - s1.y);
    // The window-selection tool applies its crossing rule when the first corner lies
    // right of the second, so the colour tells the user which rule a release applies.
    look.crossing = s1.x > s2.x;
    look.outline = look.crossing ? kCrossingOutline : kWindowOutline;
    look.fill = look.crossing ? kCrossingFill : kWindowFill;
    return look;
}

DV_OverlayBox::DV_OverlayBox(DV_EntityContainer* parent, const DV_OverlayBoxData& d)
    : DV_AtomicEntity(parent), data(d)
{
}

DV_Entity* DV_OverlayBox::clone() const
{
    auto* b = new DV_OverlayBox(*this);
    b->initId();
    return b;
}

DV_Vector DV_OverlayBox::closestEndpoint(const DV_Vector&, double*) const { return DV_Vector(false); }

DV_Vector DV_OverlayBox::getNearestPointOnEntity(const DV_Vector&, bool, double*, DV_Entity**) const
{
    return DV_Vector(false);
}

DV_Vector DV_OverlayBox::closestCenter(const DV_Vector&, double*) const { return DV_Vector(false); }

DV_Vector DV_OverlayBox::getNearestMiddle(const DV_Vector&, double*, int) const { return DV_Vector(false); }

DV_Vector DV_OverlayBox::getNearestDist(double, const DV_Vector&, double*) const { return DV_Vector(false); }

double DV_OverlayBox::getDistanceToPoint(const DV_Vector&, DV_Entity**, DV2::ResolveLevel, double) const
{
    return -1.0;
}

void DV_OverlayBox::draw(DV_Painter* painter, DV_ViewPort* view, double&)
{
    if (!painter || !view)
        return;
    // The corners are converted on every draw, so a pan or zoom needs no change to the stored
    // data.
    const DV_Vector c1 = view->graphToScreen(data.corner1);
    const DV_Vector c2 = view->graphToScreen(data.corner2);
    const DV_OverlayBoxLook look = DV_OverlayBoxLook::forCorners(c1, c2);

    DV_Pen pen;
    // A crossing box gets a new dashed pen. A window box keeps the painter's current pen and
    // changes only its colour.
    if (look.crossing) {
        pen = DV_Pen(DV_Color(look.outline), DV2::Width000, DV2::DashLine);
    } else {
        pen = painter->getPen();
        pen.setColor(DV_Color(look.outline));
    }
    painter->setPen(pen);
    // The fill keeps its alpha: a brush carries it, a DV_Color would not.
    painter->fillRect(look.rect.normalized(), QBrush(look.fill));
    painter->drawRect(c1, c2);
}
