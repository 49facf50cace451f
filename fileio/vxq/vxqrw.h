#pragma once
// Reader and writer of the program's native drawing file. One object serves one file operation:
// the native filter makes it with the path, calls read() or write() once and drops it.
//
// Writing: write() writes the frame of the file and calls the interface's write callbacks at
// fixed points; the interface answers each by calling the record writers below. Reading: read()
// walks the sections and hands every finished record (valid during the call only) to one of the
// interface's add callbacks.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "exchange/drw_base.h"

class DRW_Interface;
class DRW_HeaderVars;
class DRW_Vport;
class DRW_LType;
class DRW_Layer;
class DRW_Textstyle;
class DRW_AppId;
class DRW_Dimstyle;
class DRW_ImageDef;
class DRW_PlotSettings;
class DRW_LaserParam;
class DRW_Entity;
class DRW_Point;
class DRW_Line;
class DRW_Circle;
class DRW_Arc;
class DRW_MultiArc;
class DRW_Ellipse;
class DRW_Solid;
class DRW_LWPolyline;
class DRW_Spline;
class DRW_Text;
class DRW_MTextVxq;
class DRW_Dimension;
class DRW_Leader;
class DRW_InsertVxq;
class DRW_Block;
class DRW_Combine;
class DRW_HatchVxq;
class DRW_Luoxuanxian;
class DRW_HatchLoop;
class DRW_ImageVxq;
class DRW_Clock;
class DRW_IOControl;
class DRW_Screw;
class DRW_ScalePlate;
class dxfReader;
class dxfWriter;
class dxfReaderAscii;
struct DRW_Sections;

class vxqRW {
public:
    /// Version text of the text form's leading comment.
    static constexpr const char* kWriterVersion = "0.6.3";

    explicit vxqRW(const char* fileName);
    ~vxqRW();
    vxqRW(const vxqRW&) = delete;
    vxqRW& operator=(const vxqRW&) = delete;

    /// Writes the whole file through a temporary file beside it that replaces the old file only
    /// when every byte reached the disk; on false the old file is untouched.
    bool write(DRW_Interface* iface, int version, bool binary);
    /// Reads the whole file; true only when it was read up to its 0 "EOF" record. On false,
    /// errorText() tells why; the records handed over before the failure stay handed over.
    bool read(DRW_Interface* iface, bool applyExtrusion);

    /// Why the last read or write failed; empty after success.
    const std::string& errorText() const { return m_error; }
    int getVersion() const { return m_version; }
    /// Number of pens that the LASERPARAM section held (before any cut to kPenCount).
    int laserPensRead() const { return m_pensRead; }
    /// Findings about the laser parameters read: pens beyond kPenCount, values that are no number.
    const std::vector<std::string>& laserParamIssues() const { return m_laserIssues; }
    /// Number lines of a text-form file that held no number (such values read as 0, inside
    /// LASERPARAM as NaN).
    const std::vector<std::string>& numberIssues() const { return m_numberIssues; }

    /// Values of the last write that were not numbers (NaN or infinite), by group code.
    const std::vector<std::string>& writeIssues() const { return m_writeIssues; }

    /// Pens of a document.
    static constexpr int kPenCount = 100;
    bool isBinary() const { return m_binary; }

    // Table and block records (called back from the interface's write callbacks).
    bool writeVport(DRW_Vport* ent);
    bool writeLineType(DRW_LType* ent);
    bool writeLayer(DRW_Layer* ent);
    bool writeTextstyle(DRW_Textstyle* ent);
    bool writeAppId(DRW_AppId* ent);
    bool writeDimstyle(DRW_Dimstyle* ent);
    bool writeBlockRecord(const std::string& name);
    bool writeBlock(DRW_Block* ent);

    // Objects and laser parameters.
    bool writePlotSettings(DRW_PlotSettings* ent);
    bool writeLaserParam(DRW_LaserParam* ent);

    // Entity records.
    bool writePoint(DRW_Point* ent);
    bool writeLine(DRW_Line* ent);
    bool writeArc(DRW_Arc* ent);
    bool writeCircle(DRW_Circle* ent);
    bool writeMultiArc(DRW_MultiArc* ent);
    bool writeEllipse(DRW_Ellipse* ent);
    bool writeSolid(DRW_Solid* ent);
    bool writeLWPolyline(DRW_LWPolyline* ent);
    bool writeSpline(DRW_Spline* ent);
    bool writeText(DRW_Text* ent);
    bool writeMTextVxq(DRW_MTextVxq* ent);
    bool writeDimension(DRW_Dimension* ent);
    bool writeLeader(DRW_Leader* ent);
    bool writeInsert(DRW_InsertVxq* ent);
    bool writeCombine(DRW_Combine* ent);
    bool writeHatchVxq(DRW_HatchVxq* ent);
    bool writeLuoxuanxian(DRW_Luoxuanxian* ent);
    bool writeClock(DRW_Clock* ent);
    bool writeIOControl(DRW_IOControl* ent);
    bool writeScrew(DRW_Screw* ent);
    bool writeScalePlate(DRW_ScalePlate* ent);
    /// Writes the IMAGE record and files its definition for OBJECTS; returns that definition
    /// (owned by this object until OBJECTS is written) for the caller to fill.
    DRW_ImageDef* writeImage(DRW_ImageVxq* ent, const std::string& fileName);

    /// Upper-case hexadecimal without leading zeros.
    static std::string toHexStr(int n);

private:
    // --- writing ---
    void writeHeaderSection(std::ostream& out);
    bool writeTables();
    bool writeBlocks();
    bool writeObjects();
    void writeEntity(DRW_Entity* ent);
    void writeAppData(const std::vector<std::vector<DRW_Variant>>& lists);
    void writeTableHead(const char* name, const char* handle, int flags);
    void writeRecordHead(const char* name, int handleCode, const std::string& handle, const char* owner,
                         const char* marker);
    void writeExtData(const std::vector<std::shared_ptr<DRW_Variant>>& ext);
    void writeVariant(const DRW_Variant& v);
    void writeEllipseBody(DRW_Ellipse* ent, bool edge);
    void writeLWPolylineBody(DRW_LWPolyline* ent);
    void writeMTextBody(DRW_MTextVxq* ent);
    void writeCombineLoops(DRW_Combine* ent);
    void writeLoopRecord(const std::vector<std::shared_ptr<DRW_HatchLoop>>& loops);
    void writeCombineChild(DRW_Entity* child);
    void writeHatchChild(DRW_Entity* child);
    void closeOpenBlock();
    std::string nextHandle();

    // Typed group writers: the width always follows the code's type in the shared table, whatever
    // the caller's value type, so that a slip cannot throw the binary stream out of step.
    void putStr(int code, const std::string& raw);
    void putUtf8(int code, const std::string& utf8);
    void putInt(int code, int value);
    void putDouble(int code, double value);
    void putBool(int code, bool value);
    void noteWriteFailure();

    // --- reading ---
    friend struct DRW_Sections; // the section loops shared with DXF
    bool processDxf();
    bool processHeader();
    bool processTables();
    bool processVports();
    bool processLType();
    bool processLayer();
    bool processTextStyle();
    bool processAppId();
    bool processDimStyle();
    bool processBlocks();
    bool processBlock();
    bool processEntities(bool isBlock);
    bool processObjects();
    bool processImageDef();
    bool processPlotSettings();
    bool processLaserParam();
    std::string laserReadFailure() const;

    bool processPoint();
    bool processLine();
    bool processRay();
    bool processXline();
    bool processCircle();
    bool processMultiArc();
    bool processArc();
    bool processEllipse();
    bool processTrace();
    bool processSolid();
    bool process3dface();
    bool processViewport();
    bool processInsert();
    bool processLWPolyline();
    bool processPolyline();
    bool processVertex(DRW_Entity* polyline);
    bool processText();
    bool processMTextVxq();
    bool processCombine();
    bool processHatchVxq();
    bool processLuoxuanxian();
    bool processSpline();
    bool processImage();
    bool processDimension();
    bool processLeader();
    bool processIOControl();
    bool processScrew();
    bool processScalePlate();
    bool processClock();

    // Reads one group; false (with the reason noted) at the end of the input or a broken group.
    bool nextGroup(int& code);
    // Notes why the reader stopped, in the words of this format; `ended` when the file ended.
    void failRead(const char* ended);
    // Reads the groups of one record into `ent` (through its parser) up to the next code 0.
    template <class R> bool readRecordBody(R& ent);
    void fail(const std::string& why);
    std::string where() const;

    int m_version = 0;
    std::string m_fileName;
    bool m_binary = false;
    std::unique_ptr<dxfReader> m_reader;
    std::unique_ptr<dxfWriter> m_writer;
    DRW_Interface* m_iface = nullptr;
    std::unique_ptr<DRW_HeaderVars> m_header;
    std::string m_nextEntity;
    int m_entCount = 0;
    bool m_wlayer0 = false;
    bool m_dimstyleStd = false;
    bool m_applyExt = false;
    bool m_writingBlock = false;
    std::map<std::string, int> m_blockMap;
    std::vector<std::unique_ptr<DRW_ImageDef>> m_imageDef;
    int m_currHandle = 0;

    // Bookkeeping beyond the file layout: stream health and the reason of a failure.
    bool m_writeFailed = false;
    std::string m_error;
    std::string m_section;
    int m_pensRead = 0;
    std::vector<std::string> m_laserIssues;
    std::vector<std::string> m_numberIssues;
    std::vector<std::string> m_writeIssues;
    dxfReaderAscii* m_ascii = nullptr; // the text reader of a text-form read, owned by m_reader
};
