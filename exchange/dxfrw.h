#pragma once
// Reader and writer of one DXF file. read() delivers every record of the file to a
// DRW_Interface in file order; write() asks a DRW_Interface for a drawing's content section by
// section and writes it, in text or binary form, for R12, R14, 2000, 2004 or 2007.

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "exchange/drw_base.h"
#include "exchange/drw_header.h"

class dxfReader;
class dxfWriter;
struct DRW_Sections;
class DRW_Interface;
class DRW_Entity;
class DRW_Point;
class DRW_Line;
class DRW_Ray;
class DRW_Xline;
class DRW_Circle;
class DRW_Arc;
class DRW_MultiArc;
class DRW_Ellipse;
class DRW_Trace;
class DRW_Solid;
class DRW_3Dface;
class DRW_LWPolyline;
class DRW_Polyline;
class DRW_Spline;
class DRW_Block;
class DRW_Insert;
class DRW_Text;
class DRW_MText;
class DRW_Hatch;
class DRW_Viewport;
class DRW_Image;
class DRW_Leader;
class DRW_Dimension;
class DRW_Vport;
class DRW_LType;
class DRW_Layer;
class DRW_Textstyle;
class DRW_Dimstyle;
class DRW_AppId;
class DRW_ImageDef;
class DRW_PlotSettings;

class dxfRW {
public:
    // Why the last read or write failed.
    enum Error {
        NoError = 0,
        NoInterface,  // read or write without a receiver
        OpenFailed,   // the file could not be opened or created
        Truncated,    // the stream ended before the final 0 "EOF"
        BadStructure, // a section broke the format (e.g. HEADER with a stray record)
        WriteFailed,  // the stream failed while writing (full disk, I/O error); old file kept
        BadGroup      // a group that cannot be read: a binary code of unknown width, a failing stream
    };

    // The file name in the 8-bit encoding of the platform's file functions.
    explicit dxfRW(const char* name);
    ~dxfRW();
    dxfRW(const dxfRW&) = delete;
    dxfRW& operator=(const dxfRW&) = delete;

    // 1 switches the exchange trace on, any other value off.
    void setDebug(int level);

    // Reads the whole file. True when it was read up to its final 0 "EOF".
    bool read(DRW_Interface* interface_, bool ext);
    // Writes the whole file through a temporary file renamed over the target on success; on
    // failure the target is left as it was.
    bool write(DRW_Interface* interface_, DRW_Version ver, bool bin);

    int getVersion() const { return version; }
    bool isBinary() const { return binFile; }
    Error lastError() const { return error_; }
    // Why the last read or write failed, for a read with its place in the file; empty after
    // success.
    const std::string& errorText() const { return errorText_; }
    const DRW_HeaderVars& header() const { return header_; }
    void setEllipseParts(int parts) { elParts = parts > 0 ? parts : 128; }

    static std::string toHexStr(int n);

    // Record operations, valid only while write() runs, called from the interface's write
    // operations. Each returns true (writeImage returns the image definition, none for R12).
    bool writeVport(DRW_Vport& ent);
    bool writeLineType(DRW_LType& ent);
    bool writeLayer(DRW_Layer& ent);
    bool writeTextstyle(DRW_Textstyle& ent);
    bool writeAppId(DRW_AppId& ent);
    bool writeDimstyle(DRW_Dimstyle& ent);
    bool writeBlockRecord(const std::string& name);
    bool writeBlock(DRW_Block& ent);
    bool writePoint(DRW_Point& ent);
    bool writeLine(DRW_Line& ent);
    bool writeRay(DRW_Ray& ent);
    bool writeXline(DRW_Xline& ent);
    bool writeCircle(DRW_Circle& ent);
    bool writeArc(DRW_Arc& ent);
    bool writeMultiArc(DRW_MultiArc& ent);
    bool writeEllipse(DRW_Ellipse& ent);
    bool writeTrace(DRW_Trace& ent);
    bool writeSolid(DRW_Solid& ent);
    bool write3dface(DRW_3Dface& ent);
    bool writeLWPolyline(DRW_LWPolyline& ent);
    bool writePolyline(DRW_Polyline& ent);
    bool writeSpline(DRW_Spline& ent);
    bool writeInsert(DRW_Insert& ent);
    bool writeText(DRW_Text& ent);
    bool writeMText(DRW_MText& ent);
    bool writeHatch(DRW_Hatch& ent);
    bool writeViewport(DRW_Viewport& ent);
    DRW_ImageDef* writeImage(DRW_Image& ent, const std::string& name);
    bool writeLeader(DRW_Leader& ent);
    bool writeDimension(DRW_Dimension& ent);
    bool writePlotSettings(DRW_PlotSettings& ent);

private:
    friend struct DRW_Sections; // the section loops shared with the native format

    // Reading.
    bool processDxf();
    bool processHeader();
    bool processTables();
    bool processLType();
    bool processLayer();
    bool processTextStyle();
    bool processVports();
    bool processAppId();
    bool processDimStyle();
    bool processBlocks();
    bool processBlock();
    bool processEntities(bool isblock);
    bool processObjects();
    bool processImageDef();
    bool processPlotSettings();
    bool processPolyline();
    bool processVertex(DRW_Polyline* pl);
    bool processDimension();
    bool skipRecord();
    template <class Record, class Deliver> bool readEntity(bool extrude, Deliver deliver);
    template <class Record, class Deliver> bool readTable(const char* recordName, Deliver deliver);
    void fail(Error e, const std::string& what);
    void failRead();

    // Writing.
    bool writeEntity(DRW_Entity& ent);
    bool writeAppData(const DRW_Entity& ent);
    bool writeExtData(const DRW_Layer& ent);
    bool writeTables();
    bool writeBlocks();
    bool writeObjects();
    bool writeTableHeader(const char* name, const char* handle, int count);
    bool writeEndBlock(int blockHandle);
    bool writeBodyTo(std::ostream& out);
    bool writePolylineBody(DRW_Polyline& ent);
    int nextHandle() { return ++entCount; }

    int version = AC1021;
    std::string fileName;
    bool binFile = false;
    std::unique_ptr<dxfReader> reader;
    std::unique_ptr<dxfWriter> writer;
    DRW_Interface* iface = nullptr;
    DRW_HeaderVars header_;
    std::string nextentity;
    std::string section_; // section being read, for error texts
    int entCount = 0;
    bool wlayer0 = false;
    bool dimstyleStd = false;
    bool applyExt = false;
    bool writingBlock = false;
    int elParts = 128;
    std::map<std::string, int> blockMap;
    std::map<std::string, int> styleHandles; // upper-cased style name -> handle, for references
    std::vector<std::unique_ptr<DRW_ImageDef>> imageDef;
    int currHandle = 0;
    Error error_ = NoError;
    std::string errorText_;
};
