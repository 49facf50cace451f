/*
 * Walks an SVG node tree depth-first from the document's top-level children and turns each visible
 * shape into one record in m_shapes, with the node's combined transform applied. Display-none
 * subtrees, defs and inactive switch alternatives are skipped. Rectangles, circles and ellipses
 * keep their own record when the transform keeps the axes perpendicular: the scale goes into their
 * sizes and the rotation into an angle. A shear sends them through addPath instead, which mirrors
 * the path in y and splits it into segment records. The constructor does the whole walk, and the
 * collection deletes the document it holds.
 */
#include "fileio/svg/dv_svgshapecollection.h"

#include <QTransform>

#include <cmath>

#include "fileio/svg/dv_svgnode.h"

namespace {

// Structure deeper than this is not followed (a hostile file could nest without end).
constexpr int svgMaxDepth = 1024; // beyond the reader's own limit of nested nodes

// A transform's linear part split into axis lengths and a rotation, used to decide whether a shape
// can stay a rectangle or ellipse record.
struct SvgAxes {
    double sx = 1, sy = 1; // lengths of the images of the unit axes
    double angle = 0;      // degrees, direction of the image of the x axis
    bool orthogonal = true;
};

SvgAxes svgAxesOf(const QTransform& t) {
    SvgAxes a;
    // Length of the image of (1,0): under scale(2) rotate(90) both sx and sy are 2.
    a.sx = std::hypot(t.m11(), t.m12());
    a.sy = std::hypot(t.m21(), t.m22());
    // The constant converts radians to degrees. atan2(m12, m11) is measured in SVG's y-down frame,
    // so a positive angle turns clockwise on screen.
    a.angle = std::atan2(t.m12(), t.m11()) * 57.29577951308232;
    const double dot = t.m11() * t.m21() + t.m12() * t.m22();
    // The axes count as perpendicular when their dot product is within a relative tolerance;
    // max(1.0, ...) keeps the tolerance from shrinking toward zero for tiny scales. skewX(30)
    // gives dot = tan 30° ≈ 0.577, so orthogonal is false.
    a.orthogonal = std::fabs(dot) <= 1e-9 * std::max(1.0, a.sx * a.sy);
    return a;
}

// Whitespace as SVG shows it by default: line ends and tabs are spaces, runs of spaces one.
QString svgCollapse(const QString& s) {
    QString out;
    out.reserve(s.size());
    bool space = false;
    // Example: "a\n\t  b" becomes "a b": the newline is dropped, the tab turns into a space, and
    // the two spaces after it are skipped. A single leading or trailing space survives; the caller
    // trims each line later.
    for (QChar c : s) {
        if (c == '\n' || c == '\r')
            continue;
        if (c == '\t')
            c = ' ';
        if (c == ' ') {
            if (space)
                continue;
            space = true;
        } else {
            space = false;
        }
        out += c;
    }
    return out;
}

} // namespace

// walk and scale both tolerate a null document.
DV_SvgShapeCollection::DV_SvgShapeCollection(const QString& fileName)
    : m_doc(DV_SvgTinyDocument::load(fileName)) {
    walk();
}

DV_SvgShapeCollection::DV_SvgShapeCollection(DV_SvgTinyDocument* document) : m_doc(document) {
    walk();
}

// After destruction the pointer returned by document() is dangling.
DV_SvgShapeCollection::~DV_SvgShapeCollection() {
    delete m_doc;
}

double DV_SvgShapeCollection::scale() const {
    // Without a document the factor is 1.
    return m_doc ? m_doc->unitScale() : 1.0;
}

void DV_SvgShapeCollection::walk() {
    if (!m_doc)
        return;
    // Top-level children start at depth 1 and each structural level adds one, so svgMaxDepth
    // bounds the recursion.
    for (const DV_SvgNode* child : m_doc->children())
        collectNode(child, 1);
}

void DV_SvgShapeCollection::collectNode(const DV_SvgNode* node, int depth) {
    // A display-none node is pruned together with its whole subtree.
    if (!node || depth > svgMaxDepth || node->displayMode() == DV_SvgNode::NoneMode)
        return;
    switch (node->type()) {
    case DV_SvgNode::Document:
    case DV_SvgNode::Group:
        for (const DV_SvgNode* c : static_cast<const DV_SvgStructureNode*>(node)->children())
            collectNode(c, depth + 1);
        return;
    case DV_SvgNode::Switch:
        // Only what a renderer shows: the first child whose conditions hold.
        collectNode(static_cast<const DV_SvgSwitch*>(node)->activeChild(), depth + 1);
        return;
    // Definitions and all of their children produce no shapes here.
    case DV_SvgNode::Defs:
        return;
    default:
        // Every other type goes to collectShape, which ignores the types it does not list.
        if (node->isVisible())
            collectShape(node);
    }
}

// Applies t first, then negates y, and records each element as a segment. The mirrored
// QPainterPath itself is stored beside the segments.
void DV_SvgShapeCollection::addPath(const QPainterPath& source, const QTransform& t) {
    const QPainterPath mirrored = QTransform::fromScale(1, -1).map(t.map(source));
    DV_SvgPathShape rec;
    DV_SvgPathSegment cur;
    const int n = mirrored.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = mirrored.elementAt(i);
        // cur is reused across elements, so the fields that a segment kind does not set keep
        // values from earlier segments.
        if (e.isMoveTo() || e.isLineTo()) {
            cur.kind = e.isMoveTo() ? DV_SvgPathSegment::MoveTo : DV_SvgPathSegment::LineTo;
            cur.x = e.x;
            cur.y = e.y;
            rec.segments.append(cur);
        } else if (e.isCurveTo()) {
            // Qt stores a cubic as a CurveTo element (first control point) followed by
            // CurveToDataElement entries (second control point, then the end point). The loop
            // counts those trailing entries so it can skip them. Only the two-entry form becomes a
            // CubicTo.
            int data = 0;
            while (i + 1 + data < n &&
                   mirrored.elementAt(i + 1 + data).type == QPainterPath::CurveToDataElement)
                ++data;
            if (data == 2) {
                const QPainterPath::Element d1 = mirrored.elementAt(i + 1), d2 = mirrored.elementAt(i + 2);
                cur.kind = DV_SvgPathSegment::CubicTo;
                cur.ctrl1X = e.x, cur.ctrl1Y = e.y;
                cur.ctrl2X = d1.x, cur.ctrl2Y = d1.y;
                cur.endX = d2.x, cur.endY = d2.y;
                rec.segments.append(cur);
            }
            i += data;
        }
    }
    // A default-constructed segment has kind End and closes the list, even for an empty path.
    rec.segments.append(DV_SvgPathSegment());
    rec.path = mirrored;
    m_shapes.paths.append(rec);
}

void DV_SvgShapeCollection::collectShape(const DV_SvgNode* node) {
    const QTransform t = node->combinedTransform();
    const SvgAxes ax = svgAxesOf(t);
    switch (node->type()) {
    case DV_SvgNode::Rect: {
        auto* r = static_cast<const DV_SvgRect*>(node);
        const QRectF rect = r->rect();
        // A rectangle record with width, height and angle is possible only when the transform is
        // orthogonal.
        if (!ax.orthogonal) {
            // A shear has no rectangle to keep: the outline goes in as a path.
            QPainterPath p;
            if (r->rx() > 0 && r->ry() > 0)
                p.addRoundedRect(rect, r->rx(), r->ry());
            else
                p.addRect(rect);
            addPath(p, t);
            return;
        }
        // The centre is mapped and the size is scaled per axis, so x and y give the top-left
        // corner of the unrotated box around the mapped centre. Example: rect 0,0,10,4 under
        // scale(2) has centre (10,4) and size 20×8, so x,y = (0,0).
        const QPointF c = t.map(rect.center());
        DV_SvgRectShape s;
        s.width = rect.width() * ax.sx;
        s.height = rect.height() * ax.sy;
        s.x = c.x() - s.width / 2;
        s.y = c.y() - s.height / 2;
        s.rx = r->rx() * ax.sx;
        s.ry = r->ry() * ax.sy;
        // Rounding noise in the angle is snapped to exactly 0.
        s.angle = std::fabs(ax.angle) < 1e-12 ? 0.0 : ax.angle;
        m_shapes.rects.append(s);
        return;
    }
    case DV_SvgNode::Circle:
    case DV_SvgNode::Ellipse: {
        const QRectF rect = node->type() == DV_SvgNode::Circle
                                ? static_cast<const DV_SvgCircle*>(node)->rect()
                                : static_cast<const DV_SvgEllipse*>(node)->rect();
        if (!ax.orthogonal) {
            QPainterPath p;
            p.addEllipse(rect);
            addPath(p, t);
            return;
        }
        const QPointF c = t.map(rect.center());
        const double rx = rect.width() / 2 * ax.sx, ry = rect.height() / 2 * ax.sy;
        // A circle keeps a circle record only when both scaled radii agree within a relative
        // tolerance. A circle under unequal scaling becomes an ellipse record.
        if (node->type() == DV_SvgNode::Circle && std::fabs(rx - ry) <= 1e-9 * std::max(1.0, rx)) {
            m_shapes.circles.append({c.x(), c.y(), rx});
            return;
        }
        DV_SvgEllipseShape s;
        s.cx = c.x();
        s.cy = c.y();
        s.rx = rx;
        s.ry = ry;
        s.angle = std::fabs(ax.angle) < 1e-12 ? 0.0 : ax.angle;
        m_shapes.ellipses.append(s);
        return;
    }
    case DV_SvgNode::Line: {
        // Lines and point lists map exactly under any transform, so they need no orthogonality
        // check.
        const QLineF l = t.map(static_cast<const DV_SvgLine*>(node)->line());
        m_shapes.lines.append({l.x1(), l.y1(), l.x2(), l.y2()});
        return;
    }
    case DV_SvgNode::Polyline: {
        DV_SvgPolylineShape s;
        s.points = t.map(static_cast<const DV_SvgPolyline*>(node)->polygon());
        m_shapes.polylines.append(s);
        return;
    }
    case DV_SvgNode::Polygon: {
        DV_SvgPolygonShape s;
        s.points = t.map(static_cast<const DV_SvgPolygon*>(node)->polygon());
        m_shapes.polygons.append(s);
        return;
    }
    case DV_SvgNode::Path:
        addPath(static_cast<const DV_SvgPath*>(node)->path(), t);
        return;
    case DV_SvgNode::Text: {
        auto* text = static_cast<const DV_SvgText*>(node);
        DV_SvgTextShape s;
        const QPointF p = t.map(text->coord());
        s.x = p.x();
        s.y = p.y();
        // a and b are the x-axis and y-axis scales. The angle uses m21/b, not m12, so a rotate(θ)
        // gives atan2(−sin θ, cos θ) = −θ, which is the y-up sense stated on DV_SvgTextShape. The
        // identity transform, or a degenerate axis, leaves the angle at 0.
        const double a = std::hypot(t.m11(), t.m12()), b = std::hypot(t.m21(), t.m22());
        if (!t.isIdentity() && a > 1e-6 && b > 1e-6)
            s.angle = std::atan2(t.m21() / b, t.m11() / a) * 57.29577951308232;
        QString all;
        // A null run stands for a line break. Each run is collapsed unless its own mode is
        // Preserve, and afterwards every line is trimmed, so "  a \n b " becomes "a\nb".
        for (const DV_SvgTspan* run : text->runs()) {
            if (!run)
                all += '\n';
            else
                all += run->whitespaceMode() == DV_SvgText::Preserve ? run->text() : svgCollapse(run->text());
        }
        QStringList lines = all.split('\n');
        for (QString& l : lines)
            l = l.trimmed();
        s.text = lines.join('\n');
        double size = 0;
        if (const DV_SvgFontStyle* f = node->nearestTextFont()) {
            s.fontFamily = f->family;
            size = f->pointSize;
        }
        // The letters grow with the transform's vertical scale.
        s.size = (size > 0 ? size : defaultTextSize) * (b > 1e-6 ? b : 1.0);
        m_shapes.texts.append(s);
        return;
    }
    default:
        return; // images, uses, text areas, runs, animations
    }
}
