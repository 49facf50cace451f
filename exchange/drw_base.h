#pragma once
// Value types every part of the drawing exchange layer shares: versions, coordinates,
// typed group values, entity kinds and line weights. Strings are UTF-8 throughout;
// conversion to a file's code page happens only at the group-code streams.

#include <cstddef>
#include <cstdint>
#include <string>

// Drawing versions as a comparable integer; every version test is a comparison in this order.
enum DRW_Version : int {
    UNKNOWNV = 0,
    AC1006 = 1,
    AC1009 = 2, // R12
    AC1012 = 3, // R13
    AC1014 = 4, // R14
    AC1015 = 5, // 2000
    AC1018 = 6, // 2004
    AC1021 = 7, // 2007
    AC1024 = 8, // 2010
    AC1027 = 9, // 2013
    AC1032 = 10 // 2018, read as DWG only
};

// How a binary group-code stream stores its integers. Published binary DXF stores each
// integer code in the width the format assigns to it (1, 2, 4 or 8 bytes); the native vxq
// format stores every non-64-bit integer in 4 bytes.
enum class DRW_BinaryLayout { Published, Native4 };

// First bytes of every binary group-code file, DXF and vxq alike: "AutoCAD Binary DXF", CR, LF,
// SUB and the terminating NUL, 22 bytes in all.
constexpr char DRW_BinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";
constexpr std::size_t DRW_BinarySentinelSize = sizeof DRW_BinarySentinel;

struct DRW_Coord {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    DRW_Coord() = default;
    DRW_Coord(double ix, double iy, double iz) : x(ix), y(iy), z(iz) {}

    bool operator==(const DRW_Coord& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const DRW_Coord& o) const { return !(*this == o); }
};

// One typed value with the group code it is read and written with.
class DRW_Variant {
public:
    enum Type { STRING = 0, INTEGER = 1, DOUBLE = 2, COORD = 3, INVALID = 4 };

    DRW_Variant() = default;
    DRW_Variant(int code, int value) { addInt(code, value); }
    DRW_Variant(int code, double value) { addDouble(code, value); }
    DRW_Variant(int code, const std::string& value) { addString(code, value); }
    DRW_Variant(int code, const char* value) { addString(code, value ? std::string(value) : std::string()); }
    DRW_Variant(int code, const DRW_Coord& value) { addCoord(code, value); }

    // Setting a value of any kind replaces kind, value and code together.
    void addString(int code, const std::string& value) {
        reset(code, STRING);
        sdata = value;
    }
    void addInt(int code, int value) {
        reset(code, INTEGER);
        idata = value;
    }
    void addDouble(int code, double value) {
        reset(code, DOUBLE);
        ddata = value;
    }
    void addCoord(int code, const DRW_Coord& value) {
        reset(code, COORD);
        vdata = value;
    }
    void addCoord() { addCoord(code_, DRW_Coord()); }
    void setCoordX(double v) {
        if (type_ == COORD)
            vdata.x = v;
    }
    void setCoordY(double v) {
        if (type_ == COORD)
            vdata.y = v;
    }
    void setCoordZ(double v) {
        if (type_ == COORD)
            vdata.z = v;
    }

    Type type() const { return type_; }
    int code() const { return code_; }
    void setCode(int c) { code_ = c; }

    const std::string& str() const { return sdata; }
    int i() const { return idata; }
    double d() const { return ddata; }
    const DRW_Coord& coord() const { return vdata; }

private:
    void reset(int code, Type t) {
        code_ = code;
        type_ = t;
        sdata.clear();
        idata = 0;
        ddata = 0.0;
        vdata = DRW_Coord();
    }

    std::string sdata;
    DRW_Coord vdata;
    int idata = 0;
    double ddata = 0.0;
    Type type_ = INVALID;
    int code_ = 0;
};

// Kind of an entity record (set by each record's constructor).
enum DRW_EntityType : int {
    E3DFACE = 0,
    EARC = 1,
    EBLOCK = 2,
    ECIRCLE = 3,
    EDIMENSION = 4,
    EDIMALIGNED = 5,
    EDIMLINEAR = 6,
    EDIMRADIAL = 7,
    EDIMDIAMETRIC = 8,
    EDIMANGULAR = 9,
    EDIMANGULAR3P = 10,
    EDIMORDINATE = 11,
    EELLIPSE = 12,
    EHATCH = 13,
    EIMAGE = 14,
    EINSERT = 15,
    ELEADER = 16,
    ELINE = 17,
    ELWPOLYLINE = 18,
    EMTEXT = 19,
    EPOINT = 20,
    EPOLYLINE = 21,
    ERAY = 22,
    ESOLID = 23,
    ESPLINE = 24,
    ETEXT = 25,
    ETRACE = 26,
    EUNUSED27 = 27,
    EVERTEX = 28,
    EVIEWPORT = 29,
    EXLINE = 30,
    ECOMBINE = 31,
    EIOCONTROL = 32,
    ESCREW = 33,
    ESCALEPLATE = 34,
    ECLOCK = 35,
    ELUOXUANXIAN = 36,
    EMULTIARC = 37,
    EUNKNOWN = 38
};

// Line weight of a record: 0..23 the standard widths, 29 by layer, 30 by block, 31 default.
enum DRW_LineWidth : int { widthByLayer = 29, widthByBlock = 30, widthDefault = 31 };

namespace DRW {
// Group-370 value (hundredths of a millimetre) of a line-width index.
int lineWidthToDxfInt(int lineWidth);
// Line-width index of a group-370 value.
int dxfIntToLineWidth(int value);
} // namespace DRW

// A DWG handle reference: code (4 bits used), number of value bytes, value.
struct dwgHandleRef {
    std::uint8_t code = 0;
    std::uint8_t size = 0;
    std::uint32_t ref = 0;
};
