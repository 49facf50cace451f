#pragma once
// Table records of the exchange layer (line types, layers, text styles, dimension styles,
// viewports, block records, application ids) and the image-definition and plot-settings objects.
// The readers hand every group of an entry to the record's parseCode; unknown groups are ignored.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "exchange/drw_base.h"

class dxfReader;
class dwgBuffer;

namespace DRW {
enum TableType : int {
    TT_NONE = 0,
    TT_LTYPE = 1,
    TT_LAYER = 2,
    TT_STYLE = 3,
    TT_DIMSTYLE = 4,
    TT_VPORT = 5,
    TT_BLOCK_RECORD = 6,
    TT_APPID = 7,
    TT_IMAGEDEF = 8,
    TT_PLOTSETTINGS = 9
};
} // namespace DRW

class DRW_TableEntry {
public:
    DRW_TableEntry() = default;
    virtual ~DRW_TableEntry() = default;

    // Groups common to every entry: 2, 5, 70, 330 and the extended data.
    void parseCode(int code, dxfReader* reader);
    // Fills the record from one DWG object (bs: handle-stream bits from 2010, else 0).
    virtual bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
        (void)version;
        (void)buf;
        (void)bs;
        return false;
    }
    // The part every DWG table entry starts with; strBuf (2007 and later) may be null.
    bool parseDwg(DRW_Version version, dwgBuffer* buf, dwgBuffer* strBuf, std::uint32_t bs);
    // Flags 0 and no extended data, before a record is reused for the next entry.
    void resetExtData() {
        flags = 0;
        extendedData.clear();
        currentVariant = nullptr;
    }

    int tableType = DRW::TT_NONE;
    std::uint32_t handle = 0;
    std::uint32_t ownerHandle = 0;
    std::string name;
    int flags = 0;
    std::vector<std::shared_ptr<DRW_Variant>> extendedData;
    DRW_Variant* currentVariant = nullptr; // coordinate that groups 1020..1033 complete

    // DWG only.
    std::int16_t objectType = 0;
    std::uint8_t xDictFlag = 0;
    std::int32_t numReactors = 0;
    std::uint32_t objSize = 0;
};

class DRW_LType : public DRW_TableEntry {
public:
    DRW_LType() { tableType = DRW::TT_LTYPE; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);
    // Count and length recomputed from the dashes; readers and writers call it on every record.
    void updatePattern();

    std::string desc;
    int dashCount = 0;
    double patternLength = 0.0;
    std::vector<double> dashes;
    int dashIndex = 0;
};

class DRW_Layer : public DRW_TableEntry {
public:
    DRW_Layer() { tableType = DRW::TT_LAYER; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);

    std::string lineType = "CONTINUOUS";
    int color = 7;
    int trueColor = -1;
    bool plotFlag = true;
    DRW_LineWidth lineWeight = widthDefault;
    std::string plotStyleHandle;
    std::string materialHandle;
    dwgHandleRef lineTypeRef;
};

class DRW_Textstyle : public DRW_TableEntry {
public:
    DRW_Textstyle() { tableType = DRW::TT_STYLE; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);

    double height = 0.0;
    double widthFactor = 1.0;
    double oblique = 0.0;
    int generationFlags = 0;
    double lastHeight = 1.0;
    std::string font = "txt";
    std::string bigFont;
    int fontFamily = 0;
};

class DRW_Dimstyle : public DRW_TableEntry {
public:
    DRW_Dimstyle() { tableType = DRW::TT_DIMSTYLE; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);

    std::string dimpost;
    std::string dimapost;
    std::string dimblk;
    std::string dimblk1;
    std::string dimblk2;
    double dimscale = 1.0;
    double dimasz = 0.18;
    double dimexo = 0.0625;
    double dimdli = 0.38;
    double dimexe = 0.18;
    double dimrnd = 0.0;
    double dimdle = 0.0;
    double dimtp = 0.0;
    double dimtm = 0.0;
    double dimfxl = 1.0;
    double dimtxt = 0.18;
    double dimcen = 0.09;
    double dimtsz = 0.0;
    double dimaltf = 25.4;
    double dimlfac = 1.0;
    double dimtvp = 0.0;
    double dimtfac = 1.0;
    double dimgap = 0.09;
    double dimaltrnd = 0.0;
    int dimtol = 0;
    int dimlim = 0;
    int dimtih = 0;
    int dimtoh = 1;
    int dimse1 = 0;
    int dimse2 = 0;
    int dimtad = 0;
    int dimzin = 0;
    int dimazin = 0;
    int dimalt = 0;
    int dimaltd = 2;
    int dimtofl = 0;
    int dimsah = 0;
    int dimtix = 0;
    int dimsoxd = 0;
    int dimclrd = 0;
    int dimclre = 0;
    int dimclrt = 0;
    int dimadec = 0;
    int dimunit = 2;
    int dimdec = 4;
    int dimtdec = 4;
    int dimaltu = 2;
    int dimalttd = 2;
    int dimaunit = 0;
    int dimfrac = 0;
    int dimlunit = 2;
    int dimdsep = '.';
    int dimtmove = 0;
    int dimjust = 0;
    int dimsd1 = 0;
    int dimsd2 = 0;
    int dimtolj = 1;
    int dimtzin = 0;
    int dimaltz = 0;
    int dimalttz = 0;
    int dimfit = 3;
    int dimupt = 0;
    int dimatfit = 3;
    int dimfxlon = 0;
    std::string dimtxsty = "Standard";
    std::string dimldrblk;
    int dimlwd = -2;
    int dimlwe = -2;
};

class DRW_Vport : public DRW_TableEntry {
public:
    DRW_Vport() { tableType = DRW::TT_VPORT; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    void parseCode(int code, dxfReader* reader);

    DRW_Coord lowerLeft;
    DRW_Coord UpperRight{1.0, 1.0, 0.0};
    DRW_Coord viewCenter{0.651828, -0.16, 0.0};
    DRW_Coord snapBase;
    DRW_Coord snapSpacing{10.0, 10.0, 0.0};
    DRW_Coord gridSpacing{10.0, 10.0, 0.0};
    DRW_Coord viewDir{0.0, 0.0, 1.0};
    DRW_Coord viewTarget;
    double height = 5.13732;
    double ratio = 2.4426877;
    double lensHeight = 50.0;
    double frontClip = 0.0;
    double backClip = 0.0;
    double snapAngle = 0.0;
    double twistAngle = 0.0;
    int viewMode = 0;
    int circleZoom = 100;
    int fastZoom = 1;
    int ucsIcon = 3;
    int snap = 0;
    int grid = 0;
    int snapStyle = 0;
    int snapIsopair = 0;
    int gridBehavior = 7;
};

// Filled by the DWG reader and by the writers; it reads no DXF groups of its own.
class DRW_Block_Record : public DRW_TableEntry {
public:
    DRW_Block_Record() { tableType = DRW::TT_BLOCK_RECORD; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;

    int insertUnits = 0;
    DRW_Coord insertionPoint;
    std::uint32_t blockHandle = 0;
    std::uint32_t endBlockHandle = 0;
    std::uint32_t firstEntityHandle = 0;
    std::uint32_t lastEntityHandle = 0;
    std::vector<std::uint32_t> entityHandles;
};

// The registered application name is the entry's name.
class DRW_AppId : public DRW_TableEntry {
public:
    DRW_AppId() { tableType = DRW::TT_APPID; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
};

class DRW_ImageDef : public DRW_TableEntry {
public:
    DRW_ImageDef() { tableType = DRW::TT_IMAGEDEF; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    // Only its own groups; names, flags and extended data are not read.
    void parseCode(int code, dxfReader* reader);

    std::string fileName;
    int classVersion = 0;
    double pixelsU = 0.0;
    double pixelsV = 0.0;
    double pixelSizeU = 0.0;
    double pixelSizeV = 0.0;
    int loaded = 0;
    int resolutionUnits = 0;
    std::map<std::string, std::string> reactors;
};

class DRW_PlotSettings : public DRW_TableEntry {
public:
    DRW_PlotSettings() { tableType = DRW::TT_PLOTSETTINGS; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;
    // Only its own groups.
    void parseCode(int code, dxfReader* reader);

    std::string pageName;
    double marginLeft = 0.0;
    double marginBottom = 0.0;
    double marginRight = 0.0;
    double marginTop = 0.0;
};
