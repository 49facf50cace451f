#pragma once
// Entry of the DWG reader: reads one DWG file (R13 to 2018) and hands its header, tables, blocks,
// entities and image definitions to a DRW_Interface, as dxfRW does for DXF. A damaged file is
// read as far as it can be: read() returns false with the first failing step in getError(), and
// everything the later steps could read has still reached the interface.

#include <memory>
#include <string>

#include "exchange/drw_base.h"

class DRW_Interface;
class DRW_HeaderVars;
class dwgReader;

class dwgR {
public:
    // Codes of getError(): the step that failed first.
    enum Error {
        NoError = 0,
        NoInterface = 1, // read() without a receiver
        OpenFailed = 2,  // the file could not be opened
        BadVersion = 3,  // the version line names no supported version
        BadMetaData = 4,
        BadFileHeader = 5,
        BadHeader = 6,
        BadHandles = 7,
        BadClasses = 8,
        BadTables = 9,
        BadBlocks = 10,
        BadEntities = 11,
        BadObjects = 12
    };

    // The file name in the 8-bit encoding of the platform's file functions. Switches the exchange
    // trace off.
    explicit dwgR(const char* name);
    ~dwgR();
    dwgR(const dwgR&) = delete;
    dwgR& operator=(const dwgR&) = delete;

    // The whole read; true only when every step succeeded. ext is kept and not consulted.
    bool read(DRW_Interface* interface_, bool ext);
    DRW_Version getVersion() const { return version; }
    int getError() const { return error; }
    // The failure in words, with the step and, where known, the handle or section; empty after
    // a clean read.
    std::string errorText() const;
    // 1 switches the exchange trace on (standard error), any other value off.
    void setDebug(int level);

private:
    bool openAndDispatch(std::istream* stream);
    bool processDwg();
    void fail(int code, const std::string& detail = std::string());

    DRW_Version version = UNKNOWNV;
    int error = NoError;
    std::string fileName;
    bool applyExt = false;
    DRW_Interface* iface = nullptr;
    std::unique_ptr<dwgReader> reader;
    std::string detail_;

    friend class dwgReader15;
    friend class dwgReader18;
    friend class dwgReader21;
};
