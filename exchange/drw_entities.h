#pragma once
// Exchange records of the drawing entities: one plain record per entity as the DXF, native and DWG
// readers fill it and the writers read it. Each record's parseCode takes its own groups and hands
// every other group to its direct base, down to DRW_Entity, which ignores what it does not know.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "exchange/drw_base.h"

class dxfReader;
class dwgBuffer;

using DRW_VariantList = std::vector<DRW_Variant>;

class DRW_Entity {
public:
    DRW_Entity() = default;
    virtual ~DRW_Entity() = default;

    // Object coordinates to world coordinates by the arbitrary-axis rule; only records that carry
    // an extrusion direction convert anything.
    virtual void extrudeToWorld() {}

    void parseCode(int code, dxfReader* reader);
    // Fills the record from one DWG object; buf holds exactly the object's bytes, bs is the size
    // of its handle stream in bits (2010 and later, else 0). True when read with the buffer good.
    virtual bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) = 0;
    // Group 102: one list per group, holding the text after an opening brace.
    bool parseAppDataGroup(int code, dxfReader* reader);

    // True when a direction was read (group 210) and it has a length: a zero direction would
    // collapse every point into the origin.
    bool usesExtrusion(const DRW_Coord& direction) const;
    void computeExtrusionAxes(const DRW_Coord& direction);
    void extrudePointToWorld(const DRW_Coord& direction, DRW_Coord* point) const;

    DRW_EntityType eType = EUNKNOWN;
    std::uint32_t handle = 0;
    std::vector<DRW_VariantList> appData;
    std::uint32_t ownerHandle = 0;
    int space = 0; // 0 model space, 1 paper space
    std::string layer = "0";
    std::string lineType = "BYLAYER";
    int color = 256; // native files: 1 = hidden
    DRW_LineWidth lWeight = widthByLayer;
    double ltypeScale = 1.0;
    bool visible = true;
    int color24 = -1; // native files: 1 = locked
    std::string colorName;
    bool haveExtrusion = false;
    std::vector<std::shared_ptr<DRW_Variant>> extData;
    int penNumber = 0; // laser pen 0..99
    std::string entityName;
    DRW_Coord extAxisX;
    DRW_Coord extAxisY;
    std::shared_ptr<DRW_Variant> curr; // coordinate that groups 1020..1033 complete

    // The frame every DWG body shares: the common entity part and the common handle part.
    bool parseDwgCommon(DRW_Version version, dwgBuffer* buf, dwgBuffer* strBuf, std::uint32_t bs);
    bool parseDwgEntHandle(DRW_Version version, dwgBuffer* buf);

    // Filled by the DWG reading only.
    std::uint16_t oType = 0;
    bool hasOwnerHandle = false;
    std::int32_t numReactors = 0;
    std::uint8_t xDictFlag = 0;
    std::uint8_t lineTypeFlags = 0;
    std::uint8_t plotStyleFlags = 0;
    std::uint8_t materialFlags = 0;
    std::uint8_t shadowFlags = 0;
    std::uint8_t noLinks = 0;
    std::uint32_t objSize = 0;
    dwgHandleRef layerRef;
    dwgHandleRef lineTypeRef;
    std::uint32_t prevEntityHandle = 0;
    std::uint32_t nextEntityHandle = 0;
};

class DRW_Point : public DRW_Entity {
public:
    DRW_Point() { eType = EPOINT; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);

    DRW_Coord basePoint;
    double thickness = 0.0;
    DRW_Coord extPoint{0.0, 0.0, 1.0};
};

class DRW_Line : public DRW_Point {
public:
    DRW_Line() { eType = ELINE; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);

    DRW_Coord secPoint;
};

// Base point the origin, second point the direction.
class DRW_Ray : public DRW_Line {
public:
    DRW_Ray() { eType = ERAY; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
};

class DRW_Xline : public DRW_Ray {
public:
    DRW_Xline() { eType = EXLINE; }
};

class DRW_Circle : public DRW_Point {
public:
    DRW_Circle() { eType = ECIRCLE; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);
    void extrudeToWorld() override;

    double radious = 0.0;
    // The document circle keeps an arc-like angle pair and a reversed flag (groups 10910..10912).
    double startAngle = 0.0;
    double endAngle = 360.0;
    int reversed = 0;
};

class DRW_Arc : public DRW_Circle {
public:
    DRW_Arc() {
        eType = EARC;
        startAngle = 0.0;
        endAngle = 360.0;
    }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);
    void extrudeToWorld() override;

    // Arc angles in radians (groups 50 and 51 are degrees).
    double staangle = 0.0;
    double endangle = 0.0;
    int isccw = 1;
};

class DRW_LWPolyline;
class DRW_Polyline;

class DRW_Ellipse : public DRW_Line {
public:
    DRW_Ellipse() { eType = EELLIPSE; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);
    void extrudeToWorld() override;

    // Ratio at most 1 with the major axis along the second point; writers call it before writing.
    void correctAxis();
    void normalizeMajorAxis() { correctAxis(); }
    // Approximates the ellipse by a polyline of about `parts` segments per full turn.
    void toPolyline(DRW_Polyline* polyline, int parts = 128) const;

    // secPoint: end of the major axis, relative to the centre (basePoint).
    double ratio = 0.0;
    double staparam = 0.0;
    double endparam = 0.0;
    int isccw = 1;
};

class DRW_Trace : public DRW_Line {
public:
    DRW_Trace() { eType = ETRACE; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);
    void extrudeToWorld() override;

    DRW_Coord thirdPoint;
    DRW_Coord fourPoint;
};

class DRW_Solid : public DRW_Trace {
public:
    DRW_Solid() { eType = ESOLID; }
};

class DRW_3Dface : public DRW_Trace {
public:
    DRW_3Dface() { eType = E3DFACE; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);
    // The face corners are world coordinates already.
    void extrudeToWorld() override {}

    int invisibleflag = 0;
};

class DRW_Block : public DRW_Point {
public:
    DRW_Block() { eType = EBLOCK; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);

    std::string name = "*U0";
    int flags = 0;
    bool isEnd = false; // DWG: an ENDBLK object
};

class DRW_Insert : public DRW_Point {
public:
    DRW_Insert() { eType = EINSERT; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);

    std::string name;
    double xscale = 1.0;
    double yscale = 1.0;
    double zscale = 1.0;
    double angle = 0.0; // radians
    int colcount = 1;
    int rowcount = 1;
    double colspace = 0.0;
    double rowspace = 0.0;
    dwgHandleRef blockRecH;
    dwgHandleRef seqendH;
};

// One vertex of a lightweight polyline.
class DRW_Vertex2D {
public:
    double x = 0.0;
    double y = 0.0;
    double stawidth = 0.0;
    double endwidth = 0.0;
    double bulge = 0.0;
};

class DRW_LWPolyline : public DRW_Entity {
public:
    DRW_LWPolyline() { eType = ELWPOLYLINE; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);
    void extrudeToWorld() override;

    std::shared_ptr<DRW_Vertex2D> addVertex();

    int vertexnum = 0; // declared count (group 90), kept as read
    int flags = 0;     // bit 1: closed
    double width = 0.0;
    double elevation = 0.0;
    double thickness = 0.0;
    DRW_Coord extPoint{0.0, 0.0, 1.0};
    std::shared_ptr<DRW_Vertex2D> vertex; // made by the last group 10
    std::vector<std::shared_ptr<DRW_Vertex2D>> vertlist;
};

class DRW_Vertex : public DRW_Point {
public:
    DRW_Vertex() { eType = EVERTEX; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs, double el);
    DRW_Vertex(double x, double y, double z, double bulgeValue) : DRW_Vertex() {
        basePoint = DRW_Coord{x, y, z};
        bulge = bulgeValue;
    }
    void parseCode(int code, dxfReader* reader);

    double stawidth = 0.0;
    double endwidth = 0.0;
    double bulge = 0.0;
    int flags = 0;
    double tgdir = 0.0;
    int vindex1 = 0;
    int vindex2 = 0;
    int vindex3 = 0;
    int vindex4 = 0;
    int identifier = 0;
};

class DRW_Polyline : public DRW_Point {
public:
    DRW_Polyline() { eType = EPOLYLINE; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);

    void addVertex(const DRW_Vertex& v) { vertlist.push_back(std::make_shared<DRW_Vertex>(v)); }
    void appendVertex(const std::shared_ptr<DRW_Vertex>& v) { vertlist.push_back(v); }

    // basePoint.z is the elevation.
    int flags = 0;
    double defstawidth = 0.0;
    double defendwidth = 0.0;
    int vertexcount = 0;
    int facecount = 0;
    int smoothM = 0;
    int smoothN = 0;
    int curvetype = 0;
    std::vector<std::shared_ptr<DRW_Vertex>> vertlist;
    std::vector<std::uint32_t> handlesList; // DWG vertex handles
    std::uint32_t firstEH = 0;              // DWG up to 2000: first and last vertex
    std::uint32_t lastEH = 0;
    dwgHandleRef seqEndH;
};

class DRW_Text : public DRW_Line {
public:
    DRW_Text() { eType = ETEXT; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);

    // basePoint and secPoint: the two alignment points.
    std::string text;
    std::string style = "STANDARD";
    double height = 0.0;
    double widthscale = 1.0;
    double angle = 0.0;   // degrees, as stored
    double oblique = 0.0; // degrees, as stored
    int textgen = 0;
    int alignH = 0;
    int alignV = 0;
    dwgHandleRef styleH; // DWG: the text style

protected:
    // Groups 3 and 1 of a multi-line text. The pieces may split a multi-byte character or an
    // escape: the text is decoded as a whole when its last piece (group 1) arrives; pieces after
    // that one stand alone. False for any other group.
    bool parseTextPiece(int code, dxfReader* reader);

private:
    std::string rawText_; // the pieces of groups 3 and 1 as stored in the file
    bool lastPieceRead_ = false;
};

class DRW_MText : public DRW_Text {
public:
    DRW_MText() {
        eType = EMTEXT;
        textgen = 1; // attachment point
        alignH = 1;  // drawing direction: left to right (0 is no direction)
        alignV = 1;  // line-spacing style
        widthscale = 0.0; // reference width: none, the text is not wrapped
    }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);
    // Rotation from the x-axis direction (second point) when one was read.
    void updateAngle();

    double interlin = 1.0; // line-spacing factor
    bool hasXAxisVec = false;
};

class DRW_Spline : public DRW_Entity {
public:
    DRW_Spline() { eType = ESPLINE; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);

    DRW_Coord normalVec{0.0, 0.0, 0.0};
    DRW_Coord tgStart;
    DRW_Coord tgEnd;
    int flags = 0;
    int degree = 0;
    int nknots = 0; // declared counts, kept as read
    int ncontrol = 0;
    int nfit = 0;
    double tolknot = 0.0000001;
    double tolcontrol = 0.0000001;
    double tolfit = 0.0000001;
    std::vector<double> knotslist;
    std::vector<double> weightlist; // of rational hatch-boundary splines (group 42)
    std::vector<std::shared_ptr<DRW_Coord>> controllist;
    std::vector<std::shared_ptr<DRW_Coord>> fitlist;
    std::shared_ptr<DRW_Coord> controlpoint; // made by the last group 10
    std::shared_ptr<DRW_Coord> fitpoint;     // made by the last group 11
};

class DRW_Image : public DRW_Line {
public:
    DRW_Image() { eType = EIMAGE; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);

    // basePoint: insertion point; secPoint: u vector of one pixel.
    DRW_Coord vVector;
    double sizeu = 0.0;
    double sizev = 0.0;
    std::uint32_t ref = 0; // image definition handle
    int clip = 0;
    int brightness = 50;
    int contrast = 50;
    int fade = 0;
};

class DRW_Viewport : public DRW_Point {
public:
    DRW_Viewport() { eType = EVIEWPORT; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);

    // basePoint: centre in paper space.
    double pswidth = 205.0;
    double psheight = 156.0;
    int vpstatus = 0;
    int vpID = 0;
    double centerPX = 128.5;
    double centerPY = 97.5;

    // Filled by the DWG body only.
    double snapPX = 0.0;
    double snapPY = 0.0;
    double snapSpPX = 0.0;
    double snapSpPY = 0.0;
    DRW_Coord viewDir;
    DRW_Coord viewTarget;
    double viewLength = 0.0;
    double frontClip = 0.0;
    double backClip = 0.0;
    double viewHeight = 0.0;
    double snapAngle = 0.0;
    double twistAngle = 0.0;
    std::uint32_t frozenLyCount = 0;
};

// A boundary loop of a hatch, or a part list of the native loop records. Edges are shared records.
class DRW_HatchLoop {
public:
    DRW_HatchLoop() = default;
    explicit DRW_HatchLoop(int loopType) : type(loopType) {}

    int type = 0;     // flags of group 92; bit 2: polyline loop
    int numedges = 0; // declared count (group 93)
    std::vector<std::shared_ptr<DRW_Entity>> objlist;
};

// Parse-time cursors of the loop records (hatch, native hatch, spiral): the current loop and the
// edge that the following geometric groups fill.
struct DRW_EdgeCursors {
    // Empties the edge cursors and the current vertex; the current loop stays.
    void clearEdges();
    // Makes an edge of kind 1 line, 2 arc, 3 ellipse, 4 spline or 7 circle in the current loop;
    // false for another kind or when no loop is current.
    bool makeEdge(int kind);
    // Groups 10, 20, 30, 11, 21, 40, 42, 50, 51, 73 and 10910..10912 of the current edge; false when
    // the code is none of them (and for 30 without an edge).
    bool takeEdgeGroup(int code, dxfReader* reader);

    std::shared_ptr<DRW_HatchLoop> loop;
    std::shared_ptr<DRW_Line> line;
    std::shared_ptr<DRW_Arc> arc;
    std::shared_ptr<DRW_Circle> circle;
    std::shared_ptr<DRW_Ellipse> ellipse;
    std::shared_ptr<DRW_Spline> spline;
    std::shared_ptr<DRW_LWPolyline> pline;
    std::shared_ptr<DRW_Point> pt; // line, arc, circle or ellipse whose base point 10/20 fill
    std::shared_ptr<DRW_Vertex2D> plvert;
};

class DRW_Hatch : public DRW_Point {
public:
    DRW_Hatch() { eType = EHATCH; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);

    void appendLoop(const std::shared_ptr<DRW_HatchLoop>& loop) { looplist.push_back(loop); }

    // basePoint: elevation point (only z is read).
    std::string name;
    int solid = 1;
    int associative = 0;
    int hstyle = 0;
    int hpattern = 1;
    int doubleflag = 0;
    int loopsnum = 0; // declared count (group 91)
    double angle = 0.0;
    double scale = 0.0;
    int deflines = 0;
    std::vector<std::shared_ptr<DRW_HatchLoop>> looplist;

    // Where the next edge group goes while the record is read.
    DRW_EdgeCursors cursors;
    bool ispol = false; // reading a polyline loop

private:
    // Groups of a spline boundary edge; false for a group that is not one of them.
    bool takeSplineEdgeGroup(int code, dxfReader* reader);
};

class DRW_Dimension : public DRW_Entity {
public:
    DRW_Dimension() { eType = EDIMENSION; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    // The part every DWG dimension carries after the common entity part.
    bool parseDwgCommon(DRW_Version version, dwgBuffer* buf, dwgBuffer* strBuf);
    void parseCode(int code, dxfReader* reader);

    int type = 0; // low four bits: the kind
    std::string name;
    std::string style = "STANDARD";
    std::string text;
    DRW_Coord defPoint;
    DRW_Coord textPoint;
    DRW_Coord clonePoint;
    DRW_Coord def1;
    DRW_Coord def2;
    DRW_Coord circlePoint; // group 15
    DRW_Coord arcPoint;    // group 16
    double length = 0.0;
    double linefactor = 1.0;
    double angle = 0.0;
    double hdir = 0.0;
    double oblique = 0.0;
    double rot = 0.0;
    int align = 5;
    int linesty = 1;
    DRW_Coord extPoint{0.0, 0.0, 1.0};
    dwgHandleRef dimStyleH; // DWG: the dimension style
    dwgHandleRef blockH;    // DWG: the block of the dimension's picture
};

class DRW_DimAligned : public DRW_Dimension {
public:
    DRW_DimAligned() { eType = EDIMALIGNED; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    explicit DRW_DimAligned(const DRW_Dimension& d) : DRW_Dimension(d) { eType = EDIMALIGNED; }
};

class DRW_DimLinear : public DRW_DimAligned {
public:
    DRW_DimLinear() { eType = EDIMLINEAR; }
    explicit DRW_DimLinear(const DRW_Dimension& d) : DRW_DimAligned(d) { eType = EDIMLINEAR; }
};

class DRW_DimRadial : public DRW_Dimension {
public:
    DRW_DimRadial() { eType = EDIMRADIAL; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    explicit DRW_DimRadial(const DRW_Dimension& d) : DRW_Dimension(d) { eType = EDIMRADIAL; }
};

class DRW_DimDiametric : public DRW_Dimension {
public:
    DRW_DimDiametric() { eType = EDIMDIAMETRIC; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    explicit DRW_DimDiametric(const DRW_Dimension& d) : DRW_Dimension(d) { eType = EDIMDIAMETRIC; }
};

class DRW_DimAngular : public DRW_Dimension {
public:
    DRW_DimAngular() { eType = EDIMANGULAR; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    explicit DRW_DimAngular(const DRW_Dimension& d) : DRW_Dimension(d) { eType = EDIMANGULAR; }
};

class DRW_DimAngular3p : public DRW_Dimension {
public:
    DRW_DimAngular3p() { eType = EDIMANGULAR3P; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    explicit DRW_DimAngular3p(const DRW_Dimension& d) : DRW_Dimension(d) { eType = EDIMANGULAR3P; }
};

class DRW_DimOrdinate : public DRW_Dimension {
public:
    DRW_DimOrdinate() { eType = EDIMORDINATE; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    explicit DRW_DimOrdinate(const DRW_Dimension& d) : DRW_Dimension(d) { eType = EDIMORDINATE; }
};

class DRW_Leader : public DRW_Entity {
public:
    DRW_Leader() { eType = ELEADER; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);

    std::string style;
    int arrow = 1;
    int leadertype = 0; // 0 straight, 1 spline
    int flag = 3;
    int hookline = 0;
    int hookflag = 0;
    double textheight = 0.0;
    double textwidth = 0.0;
    int vertnum = 0; // declared count (group 76)
    int coloruse = 0;
    std::uint32_t annotHandle = 0;
    DRW_Coord extrusionPoint{0.0, 0.0, 1.0};
    DRW_Coord horizdir;
    DRW_Coord offsetblock;
    DRW_Coord offsettext;
    std::vector<std::shared_ptr<DRW_Coord>> vertexlist;
    std::shared_ptr<DRW_Coord> vertexpoint; // made by the last group 10
    dwgHandleRef dimStyleH;                 // DWG: the dimension style
    dwgHandleRef annotH;                    // DWG: the annotation
};
