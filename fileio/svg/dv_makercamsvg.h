/*
 * Declares the exporter that turns a DV_Graphic into SVG text through an NQ_XMLWriterInterface:
 * exportDrawing takes the drawing and documentText returns the text. The constructor's flags and
 * default element width are stored as fields that the private write methods read. Those methods go
 * from the drawing through blocks and containers down to one method per entity kind. The box,
 * offset, unit, scale and depth fields are state that these methods share during an export. Path,
 * format and Bezier helpers are public so tests can call them one at a time.
 */
#pragma once
// Writes a drawing as a plain SVG document for CAM programs and SVG editors: one element or
// path per entity, black stroke, no fill, the drawing's box mapped onto a view box from
// (0, 0) with y pointing down.

#include <string>
#include <vector>

#include "engine/base/dv_vector.h"

class DV_Arc;
class DV_Block;
class DV_Circle;
class DV_Ellipse;
class DV_Entity;
class DV_EntityContainer;
class DV_Graphic;
class DV_Image;
class DV_Insert;
class DV_Line;
class DV_Point;
class DV_Polyline;
class DV_Spline;
class NQ_SplinePoints;
class NQ_XMLWriterInterface;

class DV_MakerCamSVG {
public:
    // Takes the writer. The two layer flags add hidden and construction-layer entities to
    // what is always written.
    DV_MakerCamSVG(NQ_XMLWriterInterface* writer, bool exportInvisibleLayers, bool exportConstructionLayers,
                   bool writeBlocksInline, bool convertEllipsesToBeziers, bool exportImages,
                   double defaultElementWidth);
    ~DV_MakerCamSVG();
    // Copying is deleted, so two exporters never share one writer pointer or one set of per-export
    // fields.
    DV_MakerCamSVG(const DV_MakerCamSVG&) = delete;
    DV_MakerCamSVG& operator=(const DV_MakerCamSVG&) = delete;

    bool exportDrawing(DV_Graphic& drawing);
    std::string documentText();

    // ---- pieces, public for tests ----
    DV_Vector svgPoint(const DV_Vector& p) const;
    std::string formatScaled(double v) const;
    std::string formatPlain(double v) const;
    std::string pathMove(const DV_Vector& p) const;
    std::string pathLine(const DV_Vector& p) const;
    std::string pathCubic(const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& p) const;
    std::string pathQuad(const DV_Vector& c, const DV_Vector& p) const;
    std::string pathArc(const DV_Vector& p, double rx, double ry, double rotation, bool largeArc,
                        bool sweep) const;
    std::string pathArcForArc(const DV_Arc& arc) const;
    std::string pathClose() const;

    // Being static, these helpers turn control-point lists into curve points, handle factors and
    // tangents without reading any member field, so tests need no configured instance.
    static std::vector<DV_Vector> quadBezierPoints(const std::vector<DV_Vector>& cps, bool closed);
    static std::vector<DV_Vector> cubicBezierPoints(const std::vector<DV_Vector>& cps, bool closed);
    static double bezierHandleFactor(double span);
    static DV_Vector ellipseTangent(double a, double b, double rotation, double s);

    // Declared here, defined with the exporter's code, and shared by every instance.
    static const char* const svgNamespace;
    static const char* const xlinkNamespace;
    static const char* const ownNamespace;

private:
    void write(DV_Graphic& drawing);
    void writeBlocks(DV_Graphic& drawing);
    void writeBlock(const DV_Block& block);
    void writeContainer(const DV_EntityContainer& container);
    bool shouldWrite(const DV_Entity& e) const;
    void writeEntity(const DV_Entity& e);
    void writeInsert(const DV_Insert& insert);
    void writePoint(const DV_Point& point);
    void writeLine(const DV_Line& line);
    void writePolyline(const DV_Polyline& polyline);
    void writeCircle(const DV_Circle& circle);
    void writeArc(const DV_Arc& arc);
    void writeImage(const DV_Image& image);
    void writeEllipse(const DV_Ellipse& ellipse);
    void writeSpline(const DV_Spline& spline);
    void writeSplinepoints(const NQ_SplinePoints& splinePoints);
    void writeQuadPath(const std::vector<DV_Vector>& cps, bool closed);
    void writeCubicPath(const std::vector<DV_Vector>& cps, bool closed);
    void writePathElement(const std::string& d);
    void put(const char* name, const std::string& value);

    // Held as the raw pointer given to the constructor.
    NQ_XMLWriterInterface* writer;
    bool exportInvisibleLayers;
    bool exportConstructionLayers;
    bool writeBlocksInline;
    bool convertEllipsesToBeziers;
    bool exportImages;
    double defaultElementWidth;
    // The box and offset start at the origin, so an exporter has known values before any export
    // sets them.
    DV_Vector min{0, 0};
    DV_Vector max{0, 0};
    DV_Vector offset{0, 0, 0};
    std::string unit;
    // The default of 1.0 leaves coordinates unscaled until a unit scale is set.
    double unitScale = 1.0;
    int insertDepth = 0;
};
