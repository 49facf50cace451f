#pragma once
// Walks a loaded SVG document once and sorts its shapes into eight lists of plain records,
// each shape's full transform (its own and every ancestor's) applied. Paths come mirrored
// (y negated); the other records keep SVG's downward y.

#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QVector>

class DV_SvgNode;
class DV_SvgTinyDocument;
class QTransform;

// angle: the rotation the transform gives the shape, in degrees as SVG counts them
// (clockwise on screen); rx and ry are the corner radii after the transform's scale.
struct DV_SvgRectShape {
    double x = 0, y = 0, width = 0, height = 0, rx = 0, ry = 0, angle = 0;
};
struct DV_SvgCircleShape {
    double cx = 0, cy = 0, r = 0;
};
struct DV_SvgEllipseShape {
    double cx = 0, cy = 0, rx = 0, ry = 0, angle = 0;
};
struct DV_SvgLineShape {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
struct DV_SvgPolylineShape {
    QVector<QPointF> points;
};
struct DV_SvgPolygonShape {
    QVector<QPointF> points;
};
struct DV_SvgPathSegment {
    enum Kind : int { MoveTo = 0, LineTo = 1, CubicTo = 2, End = 3 };
    Kind kind = End;
    double x = 0, y = 0;
    double endX = 0, endY = 0;
    double ctrl2X = 0, ctrl2Y = 0;
    double ctrl1X = 0, ctrl1Y = 0;
};
struct DV_SvgPathShape {
    QVector<DV_SvgPathSegment> segments;
    QPainterPath path;
};
// angle: degrees, already in the drawing's sense (y up).
struct DV_SvgTextShape {
    double x = 0, y = 0;
    QString text;
    QString fontFamily;
    double size = 0;
    double angle = 0;
};

struct DV_SvgShapeLists {
    QVector<DV_SvgRectShape> rects;
    QVector<DV_SvgCircleShape> circles;
    QVector<DV_SvgEllipseShape> ellipses;
    QVector<DV_SvgLineShape> lines;
    QVector<DV_SvgPolylineShape> polylines;
    QVector<DV_SvgPolygonShape> polygons;
    QVector<DV_SvgPathShape> paths;
    QVector<DV_SvgTextShape> texts;
};

class DV_SvgShapeCollection {
public:
    // Size given to texts that name none.
    static constexpr double defaultTextSize = 12.0;

    explicit DV_SvgShapeCollection(const QString& fileName);
    // Takes the document (may be null).
    explicit DV_SvgShapeCollection(DV_SvgTinyDocument* document);
    ~DV_SvgShapeCollection();
    DV_SvgShapeCollection(const DV_SvgShapeCollection&) = delete;
    DV_SvgShapeCollection& operator=(const DV_SvgShapeCollection&) = delete;

    double scale() const;
    DV_SvgShapeLists shapes() const { return m_shapes; }
    const DV_SvgTinyDocument* document() const { return m_doc; }

private:
    void walk();
    void collectNode(const DV_SvgNode* node, int depth);
    void collectShape(const DV_SvgNode* node);
    void addPath(const QPainterPath& path, const QTransform& t);

    DV_SvgShapeLists m_shapes;
    DV_SvgTinyDocument* m_doc = nullptr;
};
