/*
 * Writes a drawing as SVG through an XML writer that the exporter owns and deletes. write fixes
 * the bounding box and output unit, opens the root, optionally puts each block into defs, then
 * writes one group of entities; writeEntity picks a writer for each entity type, and an insert
 * either writes its children in place or references its block with use. svgPoint flips y against
 * the box's top and moves the box's corner to the origin, while formatScaled turns lengths into
 * the output unit, so both are applied to every coordinate. Splines and ellipses become path data
 * built from quadratic or cubic Bézier points. exportDrawing must run before documentText, which
 * finishes the document.
 */
#include "fileio/svg/dv_makercamsvg.h"

#include <QString>
#include <QTransform>

#include <cmath>

#include "engine/base/dv2.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_units.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_point.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_spline.h"
#include "engine/entities/nq_splinepoints.h"
#include "fileio/svg/nq_xmlwriter.h"

const char* const DV_MakerCamSVG::svgNamespace = "http://www.w3.org/2000/svg";
const char* const DV_MakerCamSVG::xlinkNamespace = "http://www.w3.org/1999/xlink";
// ownNamespace holds the nq attributes that record block names.
const char* const DV_MakerCamSVG::ownNamespace = "http://www.vx-cad.com/namespace";

namespace {

std::string svgStd(const QString& s) {
    return s.toStdString();
}

// Ellipse point in SVG coordinates at SVG parameter s.
DV_Vector svgEllipsePoint(const DV_Vector& c, double a, double b, double theta, double s) {
    // Rotation by -theta mirrors the drawing's angle for SVG's downward y axis; a, b and the
    // result stay in drawing units and are scaled only when formatted.
    const double x = a * std::cos(s), y = b * std::sin(s);
    const double ct = std::cos(-theta), st = std::sin(-theta);
    return DV_Vector(c.x + x * ct - y * st, c.y + x * st + y * ct);
}

} // namespace

DV_MakerCamSVG::DV_MakerCamSVG(NQ_XMLWriterInterface* writer, bool exportInvisibleLayers,
                               bool exportConstructionLayers, bool writeBlocksInline,
                               bool convertEllipsesToBeziers, bool exportImages, double defaultElementWidth)
    : writer(writer), exportInvisibleLayers(exportInvisibleLayers),
      exportConstructionLayers(exportConstructionLayers), writeBlocksInline(writeBlocksInline),
      convertEllipsesToBeziers(convertEllipsesToBeziers), exportImages(exportImages),
      defaultElementWidth(defaultElementWidth) {
    DV_DEBUG::instance()->printDebug("DV_MakerCamSVG::DV_MakerCamSVG()");
}

// The writer passed to the constructor is owned here and deleted with the exporter.
DV_MakerCamSVG::~DV_MakerCamSVG() {
    delete writer;
}

bool DV_MakerCamSVG::exportDrawing(DV_Graphic& drawing) {
    write(drawing);
    return true;
}

// Meaningful only after exportDrawing; the writer returns the finished text.
std::string DV_MakerCamSVG::documentText() {
    return writer->finishDocument();
}

// Example: with min (10, 20), max (110, 70) and zero offset, (10, 70) maps to (0, 0) and (110, 20)
// to (100, 50). The result is still in drawing units.
DV_Vector DV_MakerCamSVG::svgPoint(const DV_Vector& p) const {
    return DV_Vector((p.x - min.x) + offset.x, (max.y - p.y) + offset.y);
}

// Lengths are multiplied by unitScale, set in write, before trimming; formatPlain is for angles
// and matrix ratios that must not be scaled.
std::string DV_MakerCamSVG::formatScaled(double v) const {
    return svgStd(DV_Units::trimmedNumber(v * unitScale, 8));
}

std::string DV_MakerCamSVG::formatPlain(double v) const {
    return svgStd(DV_Units::trimmedNumber(v, 8));
}

std::string DV_MakerCamSVG::pathMove(const DV_Vector& p) const {
    return "M" + formatScaled(p.x) + "," + formatScaled(p.y) + " ";
}

std::string DV_MakerCamSVG::pathLine(const DV_Vector& p) const {
    return "L" + formatScaled(p.x) + "," + formatScaled(p.y) + " ";
}

std::string DV_MakerCamSVG::pathCubic(const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& p) const {
    return "C" + formatScaled(c1.x) + "," + formatScaled(c1.y) + " " + formatScaled(c2.x) + "," +
           formatScaled(c2.y) + " " + formatScaled(p.x) + "," + formatScaled(p.y) + " ";
}

std::string DV_MakerCamSVG::pathQuad(const DV_Vector& c, const DV_Vector& p) const {
    return "Q" + formatScaled(c.x) + "," + formatScaled(c.y) + " " + formatScaled(p.x) + "," +
           formatScaled(p.y) + " ";
}

std::string DV_MakerCamSVG::pathArc(const DV_Vector& p, double rx, double ry, double rotation, bool largeArc,
                                    bool sweep) const {
    return "A" + formatScaled(rx) + "," + formatScaled(ry) + " " + formatPlain(rotation) + " " +
           (largeArc ? "1" : "0") + "," + (sweep ? "1" : "0") + " " + formatScaled(p.x) + "," +
           formatScaled(p.y) + " ";
}

std::string DV_MakerCamSVG::pathArcForArc(const DV_Arc& arc) const {
    // Only the end point is needed because an SVG arc continues from the current point.
    const DV_Vector p = svgPoint(arc.endPoint());
    const double a1 = DV_Math::rad2deg(arc.getStartAngle()), a2 = DV_Math::rad2deg(arc.getEndAngle());
    // Span is taken counterclockwise in degrees: start 350, end 10 gives -340 + 360 = 20, a small
    // arc. A reversed arc covers the other 360 - span degrees, hence the flipped test. Flipping y
    // turns counterclockwise into SVG's negative sweep, so the sweep flag is set only for reversed
    // arcs.
    double span = a2 - a1;
    if (a1 >= a2)
        span += 360;
    const bool largeArc = arc.isReversed() ? span <= 180 : span > 180;
    return pathArc(p, arc.getRadius(), arc.getRadius(), 0, largeArc, arc.isReversed());
}

std::string DV_MakerCamSVG::pathClose() const {
    return "Z ";
}

// Plain SVG attributes carry an empty namespace.
void DV_MakerCamSVG::put(const char* name, const std::string& value) {
    writer->putAttribute(name, value, "");
}

void DV_MakerCamSVG::write(DV_Graphic& drawing) {
    DV_DEBUG::instance()->printDebug("DV_MakerCamSVG::write: Writing root node ...");
    // Bounds must be current before min and max fix the mapping used by every later svgPoint.
    drawing.computeBounds();
    min = drawing.getMin();
    max = drawing.getMax();
    // An empty drawing keeps its reset box, which is not a box at all: write a zero size.
    if (!(max.x >= min.x && max.y >= min.y) || !std::isfinite(max.x - min.x) ||
        !std::isfinite(max.y - min.y) || std::fabs(max.x - min.x) > 1e15 || std::fabs(max.y - min.y) > 1e15) {
        min = DV_Vector(0, 0);
        max = DV_Vector(0, 0);
    }
    const int u = drawing.getUnit();
    // Unit codes 1, 4 and 5 are written as in, mm and cm unchanged; any other unit is converted to
    // millimetres, with unitScale the size of one drawing unit in mm.
    if (u == 1 || u == 4 || u == 5) {
        unit = u == 1 ? "in" : (u == 4 ? "mm" : "cm");
        unitScale = 1.0;
    } else {
        unit = "mm";
        unitScale = DV_Units::convert(1.0, u, 4);
    }
    writer->startRoot("svg", svgNamespace);
    writer->declareNamespace("nq", ownNamespace);
    writer->declareNamespace("xlink", xlinkNamespace);
    // viewBox uses the same scaled numbers as width and height, so one user unit equals one output
    // unit.
    const std::string w = formatScaled(max.x - min.x), h = formatScaled(max.y - min.y);
    put("width", w + unit);
    put("height", h + unit);
    put("viewBox", "0 0 " + w + " " + h);
    // Blocks go into defs only for use references; inline writing puts each insert's contents in
    // place instead.
    if (!writeBlocksInline)
        writeBlocks(drawing);
    writeContainer(drawing);
}

void DV_MakerCamSVG::writeBlocks(DV_Graphic& drawing) {
    DV_DEBUG::instance()->printDebug("DV_MakerCamSVG::writeBlocks: Writing blocks ...");
    DV_BlockList* list = drawing.getBlockList();
    // No defs element at all when there are no blocks.
    if (!list || list->count() == 0)
        return;
    writer->startElement("defs", svgNamespace);
    for (int i = 0; i < list->count(); ++i)
        writeBlock(*list->blockAt(i));
    writer->endElement();
}

void DV_MakerCamSVG::writeBlock(const DV_Block& block) {
    DV_DEBUG::instance()->printDebug("DV_MakerCamSVG::writeBlock: Writing block with name '%s'",
                                     block.getName().toUtf8().constData());
    writer->startElement("g", svgNamespace);
    // This id is what the href written by writeInsert points to.
    put("id", std::to_string(block.getId()));
    writer->putAttribute("blockname", svgStd(block.getName()), ownNamespace);
    writeContainer(block);
    writer->endElement();
}

// Undone entities are never written. Hidden means not visible or on a frozen layer; an entity with
// no layer passes both layer tests.
bool DV_MakerCamSVG::shouldWrite(const DV_Entity& e) const {
    if (e.getFlag(DV2::FlagUndone))
        return false;
    const DV_Layer* layer = e.getLayer();
    const bool hidden = !e.getFlag(DV2::FlagVisible) || (layer && layer->isFrozen());
    if (hidden && !exportInvisibleLayers)
        return false;
    if (layer && layer->isConstruction() && !exportConstructionLayers)
        return false;
    return true;
}

void DV_MakerCamSVG::writeContainer(const DV_EntityContainer& container) {
    // Fill, stroke and width set here are inherited by the child elements, which set none of their
    // own. The width is written unscaled with six significant digits.
    writer->startElement("g", svgNamespace);
    put("fill", "none");
    put("stroke", "black");
    put("stroke-width", svgStd(QString::number(defaultElementWidth, 'g', 6)));
    for (const DV_Entity* e : container)
        if (e && shouldWrite(*e))
            writeEntity(*e);
    writer->endElement();
}

void DV_MakerCamSVG::writeEntity(const DV_Entity& e) {
    DV_DEBUG::instance()->printDebug("DV_MakerCamSVG::writeEntity: Found entity ...");
    switch (e.entityType()) {
    case DV2::EntityInsert:
        writeInsert(static_cast<const DV_Insert&>(e));
        break;
    case DV2::EntityPoint:
        writePoint(static_cast<const DV_Point&>(e));
        break;
    case DV2::EntityLine:
        writeLine(static_cast<const DV_Line&>(e));
        break;
    case DV2::EntityPolyline:
        writePolyline(static_cast<const DV_Polyline&>(e));
        break;
    case DV2::EntityArc:
        writeArc(static_cast<const DV_Arc&>(e));
        break;
    case DV2::EntityCircle:
        writeCircle(static_cast<const DV_Circle&>(e));
        break;
    case DV2::EntityEllipse:
        writeEllipse(static_cast<const DV_Ellipse&>(e));
        break;
    case DV2::EntityImage:
        writeImage(static_cast<const DV_Image&>(e));
        break;
    case DV2::EntitySpline:
        writeSpline(static_cast<const DV_Spline&>(e));
        break;
    case DV2::EntitySplinePoints:
        writeSplinepoints(static_cast<const NQ_SplinePoints&>(e));
        break;
    // Other entity types are logged and dropped.
    default:
        DV_DEBUG::instance()->print(DV_DEBUG::D_NOTICE,
                                    "DV_MakerCamSVG::writeEntity: Entity with type '%d' not yet implemented",
                                    int(e.entityType()));
    }
}

void DV_MakerCamSVG::writeInsert(const DV_Insert& insert) {
    const DV_Block* block = insert.getBlockForInsert();
    // Without a block there is nothing to reference, so the insert's children are written even
    // when blocks go into defs.
    if (writeBlocksInline || !block) {
        // The insert's own children are the block's entities already scaled, turned and
        // repeated, so they are written like any other entities.
        DV_DEBUG::instance()->printDebug("DV_MakerCamSVG::writeInsert: Writing insert inline ...");
        // The depth counter bounds nesting: at the limit the insert writes nothing.
        if (insertDepth >= DV_Insert::maxNestingDepth)
            return;
        ++insertDepth;
        writer->startElement("g", svgNamespace);
        writer->putAttribute("blockname", svgStd(insert.getBlockName()), ownNamespace);
        for (const DV_Entity* e : insert)
            if (e && shouldWrite(*e))
                writeEntity(*e);
        writer->endElement();
        --insertDepth;
        return;
    }
    DV_DEBUG::instance()->printDebug("DV_MakerCamSVG::writeInsert: Writing insert as reference to block ...");
    // The block in "defs" is written with the usual mapping M; each grid cell places it with
    // M * cell * M^-1, where a cell moves, turns and scales block points as the insert does.
    const QTransform toSvg(1, 0, 0, -1, -min.x, max.y);
    const QTransform fromSvg = toSvg.inverted();
    const DV_InsertData& d = insert.getData();
    const DV_Vector sc = d.scaleFactor;
    const DV_Vector base = block->getBasePoint();
    // At least one column and one row are written even when cols or rows is zero. Spacing is
    // divided by the scale factor, a zero factor giving no step: spacing.x 20 with scale 2 puts
    // column 3 at an extra 30.
    for (int c = 0; c < std::max(1, d.cols); ++c) {
        for (int r = 0; r < std::max(1, d.rows); ++r) {
            const DV_Vector o =
                d.insertionPoint - base +
                DV_Vector(sc.x != 0 ? d.spacing.x / sc.x * c : 0, sc.y != 0 ? d.spacing.y / sc.y * r : 0);
            // Qt composes these so that a point is rotated first, then scaled, then translated by
            // o.
            QTransform cell;
            cell.translate(o.x, o.y);
            cell.scale(sc.x, sc.y);
            cell.rotateRadians(d.angle);
            const QTransform m = fromSvg * cell * toSvg;
            writer->startElement("use", svgNamespace);
            // The four linear coefficients are ratios and stay unscaled; only the translation is a
            // length and goes through formatScaled.
            put("transform", "matrix(" + formatPlain(m.m11()) + " " + formatPlain(m.m12()) + " " +
                                 formatPlain(m.m21()) + " " + formatPlain(m.m22()) + " " +
                                 formatScaled(m.dx()) + " " + formatScaled(m.dy()) + ")");
            writer->putAttribute("href", "#" + std::to_string(block->getId()), xlinkNamespace);
            writer->endElement();
        }
    }
}

void DV_MakerCamSVG::writePoint(const DV_Point& point) {
    DV_DEBUG::instance()->printDebug("DV_MakerCamSVG::writePoint: Writing point ...");
    const DV_Vector p = svgPoint(point.getPos());
    writer->startElement("circle", svgNamespace);
    put("cx", formatScaled(p.x));
    put("cy", formatScaled(p.y));
    // A fixed radius of 0.1 drawing units, scaled to the output unit.
    put("r", formatPlain(0.1 * unitScale));
    writer->endElement();
}

void DV_MakerCamSVG::writeLine(const DV_Line& line) {
    DV_DEBUG::instance()->printDebug("DV_MakerCamSVG::writeLine: Writing line ...");
    DV_DEBUG::instance()->printDebug("DV_MakerCamSVG::writeLine: write standard line ");
    const DV_Vector a = svgPoint(line.startPoint()), b = svgPoint(line.endPoint());
    writer->startElement("line", svgNamespace);
    put("x1", formatScaled(a.x));
    put("y1", formatScaled(a.y));
    put("x2", formatScaled(b.x));
    put("y2", formatScaled(b.y));
    writer->endElement();
}

void DV_MakerCamSVG::writePathElement(const std::string& d) {
    writer->startElement("path", svgNamespace);
    put("d", d);
    writer->endElement();
}

void DV_MakerCamSVG::writePolyline(const DV_Polyline& polyline) {
    DV_DEBUG::instance()->printDebug("DV_MakerCamSVG::writePolyline: Writing polyline ...");
    // The path starts at the polyline's start and each atomic child adds its end point, so the
    // result relies on children being in order, each starting where the previous one ended.
    // Non-atomic children are skipped.
    std::string d = pathMove(svgPoint(polyline.startPoint()));
    for (const DV_Entity* e : polyline) {
        if (!e || !e->isAtomic())
            continue;
        if (e->entityType() == DV2::EntityArc)
            d += pathArcForArc(static_cast<const DV_Arc&>(*e));
        else
            d += pathLine(svgPoint(e->endPoint()));
    }
    // Z closes back to the start without an extra segment.
    if (polyline.isClosed())
        d += pathClose();
    writePathElement(d);
}

void DV_MakerCamSVG::writeCircle(const DV_Circle& circle) {
    DV_DEBUG::instance()->printDebug("DV_MakerCamSVG::writeCircle: Writing circle ...");
    const DV_Vector c = svgPoint(circle.centerPoint());
    writer->startElement("circle", svgNamespace);
    put("cx", formatScaled(c.x));
    put("cy", formatScaled(c.y));
    // The radius is a length, so it is scaled; cx and cy come from svgPoint.
    put("r", formatScaled(circle.getRadius()));
    writer->endElement();
}

void DV_MakerCamSVG::writeArc(const DV_Arc& arc) {
    DV_DEBUG::instance()->printDebug("DV_MakerCamSVG::writeArc: Writing arc ...");
    writePathElement(pathMove(svgPoint(arc.startPoint())) + pathArcForArc(arc));
}

void DV_MakerCamSVG::writeImage(const DV_Image& image) {
    DV_DEBUG::instance()->printDebug("DV_MakerCamSVG::writeImage: Writing image ...");
    if (!exportImages)
        return;
    const DV_Vector p = svgPoint(image.getInsertionPoint());
    // Width and height are pixel counts times the length of each pixel vector.
    const double w = image.getUVector().magnitude() * image.getWidth();
    const double h = image.getVVector().magnitude() * image.getHeight();
    writer->startElement("image", svgNamespace);
    put("x", formatScaled(p.x));
    // SVG places an image by its top edge, while the insertion point becomes its lower edge after
    // the y flip, so y moves up by the height.
    put("y", formatScaled(p.y - h));
    put("height", formatScaled(h));
    put("width", formatScaled(w));
    put("preserveAspectRatio", "none");
    writer->putAttribute("href", svgStd(image.getFile()), xlinkNamespace);
    writer->endElement();
}

// Handle length as a fraction of the tangent for an arc of parameter span d. Example: d = pi/2
// gives tan = 1, sqrt(7) - 1 = 1.6458, / 3 = 0.5486, times sin = 1.
double DV_MakerCamSVG::bezierHandleFactor(double d) {
    const double t = std::tan(d / 2);
    return std::sin(d) * (std::sqrt(4 + 3 * t * t) - 1) / 3;
}

// Derivative of svgEllipsePoint with respect to s, rotated the same way, so handles scaled by
// bezierHandleFactor follow the curve.
DV_Vector DV_MakerCamSVG::ellipseTangent(double a, double b, double rotation, double s) {
    const double x = -a * std::sin(s), y = b * std::cos(s);
    const double ct = std::cos(-rotation), st = std::sin(-rotation);
    return DV_Vector(x * ct - y * st, x * st + y * ct);
}

void DV_MakerCamSVG::writeEllipse(const DV_Ellipse& ellipse) {
    const double a = ellipse.getMajorRadius(), b = ellipse.getMinorRadius();
    const double theta = ellipse.getMajorAxisAngle();
    const DV_Vector c = svgPoint(ellipse.getCenter());
    // Start and end both at 0 after normalising mean a full ellipse; anything else is an arc.
    const bool isArc = !(DV_Math::correctAngle(ellipse.getStartAngle()) == 0.0 &&
                         DV_Math::correctAngle(ellipse.getEndAngle()) == 0.0);
    if (convertEllipsesToBeziers && isArc) {
        DV_DEBUG::instance()->printDebug(
            "DV_MakerCamSVG::writeEllipse: Writing ellipse arc approximated by 'path' "
            "with %d cubic bézier segments (L. Maisonobe, 2003)",
            4);
        double s0, s1;
        // Flipping y runs the SVG parameter against the drawing angle, so s = 2 pi - angle, and a
        // forward arc swaps its ends to keep s increasing. Example: start 0, end pi/2 gives s0 = 3
        // pi/2, s1 = 2 pi, width pi/2, and four segments of pi/8.
        if (!ellipse.isReversed()) {
            s0 = 2 * DV_Math::Pi - ellipse.getEndAngle();
            s1 = 2 * DV_Math::Pi - ellipse.getStartAngle();
        } else {
            s0 = 2 * DV_Math::Pi - ellipse.getStartAngle();
            s1 = 2 * DV_Math::Pi - ellipse.getEndAngle();
        }
        double w = s1 - s0;
        // Wrapping covers arcs through angle 0, and equal ends give a full turn.
        if (s0 >= s1)
            w += 2 * DV_Math::Pi;
        // The arc is cut into exactly four equal cubics; each has handles of k times the tangent
        // at its ends, forward at the start and backward at the end.
        const double k = bezierHandleFactor(w / 4);
        std::string d = pathMove(svgEllipsePoint(c, a, b, theta, s0));
        for (int i = 1; i <= 4; ++i) {
            const double u = s0 + (i - 1) * w / 4, v = s0 + i * w / 4;
            const DV_Vector eu = svgEllipsePoint(c, a, b, theta, u), ev = svgEllipsePoint(c, a, b, theta, v);
            d += pathCubic(eu + ellipseTangent(a, b, theta, u) * k, ev - ellipseTangent(a, b, theta, v) * k,
                           ev);
        }
        writePathElement(d);
    } else if (convertEllipsesToBeziers) {
        DV_DEBUG::instance()->printDebug(
            "DV_MakerCamSVG::writeEllipse: Writing ellipse approximated by 'path' with 4 "
            "cubic bézier segments (L. Maisonobe, 2003)");
        // p is the major semi-axis and q the minor one in SVG coordinates, both with y negated.
        // The four quarters run from c - p to c - q, c + p, c + q and back, with handles the fixed
        // fraction 0.551784 of each semi-axis.
        const DV_Vector p(a * std::cos(theta), -a * std::sin(theta));
        const DV_Vector q(-b * std::sin(theta), -b * std::cos(theta));
        const DV_Vector h = p * 0.551784, g = q * 0.551784;
        std::string d = pathMove(c - p);
        d += pathCubic(c - p - g, c - q - h, c - q);
        d += pathCubic(c - q + h, c + p - g, c + p);
        d += pathCubic(c + p + g, c + q + h, c + q);
        d += pathCubic(c + q - h, c - p + g, c - p);
        d += pathClose();
        writePathElement(d);
    } else if (isArc) {
        DV_DEBUG::instance()->printDebug(
            "DV_MakerCamSVG::writeEllipse: Writing ellipse arc as 'path' with arc segments ...");
        const double a1 = DV_Math::rad2deg(ellipse.getStartAngle()),
                     a2 = DV_Math::rad2deg(ellipse.getEndAngle());
        double span = a2 - a1;
        if (a1 >= a2)
            span += 360;
        const bool largeArc = ellipse.isReversed() ? span <= 180 : span > 180;
        // Same span and flag rules as pathArcForArc; the x-axis rotation is given as 180 minus
        // theta in degrees.
        writePathElement(pathMove(svgPoint(ellipse.startPoint())) + pathArc(svgPoint(ellipse.endPoint()), a,
                                                                            b, 180 - DV_Math::rad2deg(theta),
                                                                            largeArc, ellipse.isReversed()));
    } else {
        DV_DEBUG::instance()->printDebug(
            "DV_MakerCamSVG::writeEllipse: Writing full ellipse as 'ellipse' ...");
        writer->startElement("ellipse", svgNamespace);
        // Radii are swapped and 90 degrees added to the rotation to compensate: theta 0 gives
        // rotate(270), which turns rx = b onto the vertical and leaves the major radius a
        // horizontal. The centre is placed by translate rather than by cx and cy.
        put("rx", formatScaled(b));
        put("ry", formatScaled(a));
        put("transform", "translate(" + formatScaled(c.x) + ", " + formatScaled(c.y) + ") rotate(" +
                             formatPlain(180 - (DV_Math::rad2deg(theta) - 90)) + ")");
        writer->endElement();
    }
}

// The input points are the off-curve controls and the on-curve points are midpoints between them,
// so the output alternates on and off curve.
std::vector<DV_Vector> DV_MakerCamSVG::quadBezierPoints(const std::vector<DV_Vector>& P, bool closed) {
    std::vector<DV_Vector> out;
    const int n = int(P.size());
    if (n == 0)
        return out;
    auto mid = [&](int i, int j) { return (P[size_t(i)] + P[size_t(j)]) * 0.5; };
    // Open: no midpoint goes into the first and last gaps, so the curve starts at P0 and ends at
    // the last point. Example: P0..P3 gives P0, P1, M12, P2, P3, two quadratics with controls P1
    // and P2.
    if (!closed) {
        for (int i = 0; i <= n - 2; ++i) {
            out.push_back(P[size_t(i)]);
            if (i > 0 && i < n - 2)
                out.push_back(mid(i, i + 1));
        }
        out.push_back(P[size_t(n - 1)]);
        return out;
    }
    // Closed: every gap gets a midpoint and two wrap entries are added; dropping the first entry
    // makes the curve start and end at M01. Example: three points give M01, P1, M12, P2, M20, P0,
    // M01, three quadratics.
    for (int i = 0; i <= n - 2; ++i) {
        out.push_back(P[size_t(i)]);
        out.push_back(mid(i, i + 1));
    }
    out.push_back(P[size_t(n - 1)]);
    out.push_back(mid(n - 1, 0));
    out.push_back(P[0]);
    out.push_back(n > 1 ? mid(0, 1) : P[0]);
    out.erase(out.begin());
    return out;
}

std::vector<DV_Vector> DV_MakerCamSVG::cubicBezierPoints(const std::vector<DV_Vector>& P, bool closed) {
    std::vector<DV_Vector> out;
    const int n = int(P.size());
    if (n == 0)
        return out;
    // Indices wrap modulo n, negative ones too, which the closed case needs for B(-1).
    auto at = [&](int i) { return P[size_t(((i % n) + n) % n)]; };
    // A and B are the points one and two thirds of the way from P[i] to P[i+1].
    auto A = [&](int i) { return (at(i) * 2 + at(i + 1)) / 3.0; };
    auto B = [&](int i) { return (at(i) + at(i + 1) * 2) / 3.0; };
    if (closed) {
        // S(i), halfway between B(i-1) and A(i), is the on-curve junction; the closed output is S,
        // A, B for each point plus S(0) again, 3n + 1 points for n cubics.
        auto S = [&](int i) { return (B(i - 1) + A(i)) * 0.5; };
        for (int i = 0; i < n; ++i) {
            out.push_back(S(i));
            out.push_back(A(i));
            out.push_back(B(i));
        }
        out.push_back(S(0));
        return out;
    }
    // Up to four open points are used unchanged as Bézier control points.
    if (n <= 4)
        return P;
    // Inner gaps get their two third-points, while the gaps next to the ends get one midpoint so
    // the end segments stay cubic. Example: five points give P0, P1, M12, P2, M23, P3, P4.
    for (int i = 0; i <= n - 2; ++i) {
        out.push_back(P[size_t(i)]);
        if (i > 0 && i < n - 2) {
            if (i == 1 || i == n - 3) {
                out.push_back((at(i) + at(i + 1)) * 0.5);
            } else {
                out.push_back(A(i));
                out.push_back(B(i));
            }
        }
    }
    out.push_back(P[size_t(n - 1)]);
    // Each junction at every third index then becomes the midpoint of its neighbours, so
    // consecutive segments share a tangent: in the five-point example index 3 becomes halfway
    // between M12 and M23.
    for (size_t k = 3; k + 1 < out.size(); k += 3)
        out[k] = (out[k - 1] + out[k + 1]) * 0.5;
    return out;
}

void DV_MakerCamSVG::writeQuadPath(const std::vector<DV_Vector>& cps, bool closed) {
    const std::vector<DV_Vector> q = quadBezierPoints(cps, closed);
    if (q.empty())
        return;
    std::string d = pathMove(svgPoint(q[0]));
    // q holds 1 + 2k points for k segments; q[2k-1] is the control and q[2k] the end. svgPoint is
    // applied here because the point builders work in drawing units.
    for (size_t k = 1; k <= (q.size() - 1) / 2; ++k)
        d += pathQuad(svgPoint(q[2 * k - 1]), svgPoint(q[2 * k]));
    writePathElement(d);
}

void DV_MakerCamSVG::writeCubicPath(const std::vector<DV_Vector>& cps, bool closed) {
    const std::vector<DV_Vector> q = cubicBezierPoints(cps, closed);
    if (q.empty())
        return;
    std::string d = pathMove(svgPoint(q[0]));
    // Each segment takes the three entries after its start point: two controls and the end.
    for (size_t k = 1; k <= (q.size() - 1) / 3; ++k)
        d += pathCubic(svgPoint(q[3 * k - 2]), svgPoint(q[3 * k - 1]), svgPoint(q[3 * k]));
    writePathElement(d);
}

void DV_MakerCamSVG::writeSpline(const DV_Spline& spline) {
    // Only degrees 2 and 3 are written; other degrees are logged and produce no element.
    if (spline.getDegree() == 2) {
        DV_DEBUG::instance()->printDebug(
            "DV_MakerCamSVG::writeSpline: Writing piecewise quadratic spline as 'path' "
            "with quadratic bézier segments");
        writeQuadPath(spline.getControlPoints(), spline.isClosed());
    } else if (spline.getDegree() == 3) {
        DV_DEBUG::instance()->printDebug(
            "DV_MakerCamSVG::writeSpline: Writing piecewise cubic spline as 'path' with "
            "cubic bézier segments");
        writeCubicPath(spline.getControlPoints(), spline.isClosed());
    } else {
        DV_DEBUG::instance()->print(
            DV_DEBUG::D_NOTICE,
            "DV_MakerCamSVG::writePiecewiseCubicSpline: Splines with degree '%d' not implemented",
            spline.getDegree());
    }
}

void DV_MakerCamSVG::writeSplinepoints(const NQ_SplinePoints& splinePoints) {
    DV_DEBUG::instance()->printDebug(
        "DV_MakerCamSVG::writeSplinepoints: Writing piecewise quadratic spline as 'path' "
        "with quadratic bézier segments");
    // Spline points are always written as quadratic segments, like a degree-2 spline.
    writeQuadPath(splinePoints.getControlPoints(), splinePoints.isClosed());
}
