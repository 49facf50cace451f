#pragma once
// The callbacks through which the JWW adapter reports layers, variables and entities. The caller
// fills `attributes` (and `extrusion`) before each entity call. Byte strings are the file's own
// bytes; the receiver decodes them.

#include <string>

struct DL_Attributes {
    std::string layer;
    int color = 0;
    int width = 0;
    std::string lineType = "BYLAYER";
};

struct DL_Extrusion {
    double direction[3] = {0.0, 0.0, 1.0};
    double elevation = 0.0;
};

struct DL_LayerData {
    std::string name;
    int flags = 0;
    bool off = false; // read by no one
};

struct DL_PointData {
    double x = 0, y = 0, z = 0;
};

struct DL_LineData {
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
};

struct DL_ArcData {
    double cx = 0, cy = 0, cz = 0, radius = 0, angle1 = 0, angle2 = 0; // degrees
};

struct DL_CircleData {
    double cx = 0, cy = 0, cz = 0, radius = 0;
};

struct DL_EllipseData {
    double cx = 0, cy = 0, cz = 0, mx = 0, my = 0, mz = 0, ratio = 0, angle1 = 0, angle2 = 0; // radians
};

struct DL_TextData {
    double ipx = 0, ipy = 0, ipz = 0, apx = 0, apy = 0, apz = 0, height = 0, xScaleFactor = 1;
    int textGenerationFlags = 0, hJustification = 0, vJustification = 0;
    std::string text, style;
    double angle = 0; // radians
};

struct DL_MTextData {
    double ipx = 0, ipy = 0, ipz = 0, height = 0, width = 0;
    int attachmentPoint = 0, drawingDirection = 0, lineSpacingStyle = 0;
    double lineSpacingFactor = 1;
    std::string text, style;
    double angle = 0; // radians
};

class DL_CreationInterface {
public:
    DL_CreationInterface() = default;
    virtual ~DL_CreationInterface() = default;

    // What the JWW adapter calls.
    virtual void addLayer(const DL_LayerData& data) = 0;
    virtual void addPoint(const DL_PointData& data) = 0;
    virtual void addLine(const DL_LineData& data) = 0;
    virtual void addArc(const DL_ArcData& data) = 0;
    virtual void addCircle(const DL_CircleData& data) = 0;
    virtual void addEllipse(const DL_EllipseData& data) = 0;
    virtual void addMText(const DL_MTextData& data) = 0;
    virtual void addText(const DL_TextData& data) = 0;
    virtual void setVariableString(const char* key, const char* value, int code) = 0;

    DL_Attributes attributes;
    DL_Extrusion extrusion;
};
