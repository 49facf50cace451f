#pragma once
// The reader object of one DWG file: version-independent reading of classes, the object map,
// tables, blocks, entities and objects, and the version readers that find the sections.

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "exchange/drw_entities.h"
#include "exchange/drw_header.h"
#include "exchange/drw_interface.h"
#include "exchange/drw_objects.h"
#include "exchange/drw_textcodec.h"
#include "exchange/dwg/dwgbuffer.h"
#include "exchange/dwg/dwgutil.h"

class dwgR;

// One entry of the object maps: handle, location and (once read) the resolved type.
class dwgObjectRef {
public:
    dwgObjectRef() = default;
    dwgObjectRef(std::uint32_t t, std::uint32_t h, std::uint32_t l) : type(t), handle(h), loc(l) {}

    std::uint32_t type = 0;
    std::uint32_t handle = 0;
    std::uint32_t loc = 0;
};

// One class of the classes section.
class DRW_ClassEntry {
public:
    bool parseDwg(DRW_Version version, dwgBuffer* buf, dwgBuffer* strBuf);
    void toObjectType();

    std::string recName;
    std::string className;
    std::string appName;
    std::uint32_t proxyFlag = 0;
    std::uint32_t instanceCount = 0;
    int wasaProxyFlag = 0;
    int entityFlag = 0;
    std::uint16_t classNum = 0;
    int objType = 0;
};

// A table's control object: the list of its entries.
class DRW_ObjControl : public DRW_TableEntry {
public:
    DRW_ObjControl() { tableType = DRW::TT_NONE; }
    bool parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) override;

    std::vector<std::uint32_t> entryHandles;
};

class dwgReader {
public:
    dwgReader(std::istream* stream, dwgR* p);
    virtual ~dwgReader();
    dwgReader(const dwgReader&) = delete;
    dwgReader& operator=(const dwgReader&) = delete;

    virtual bool readMetaData() = 0;
    virtual bool readReserved() { return false; }
    virtual bool readFileHeader() = 0;
    virtual bool readDwgHeader(DRW_HeaderVars& hdr) = 0;
    virtual bool readDwgClasses() = 0;
    virtual bool readDwgHandles() = 0;
    virtual bool readDwgTables(DRW_HeaderVars& hdr) = 0;
    virtual bool readDwgBlocks(DRW_Interface& intfa) = 0;
    virtual bool readDwgEntities(DRW_Interface& intfa) = 0;
    virtual bool readDwgObjects(DRW_Interface& intfa) = 0;
    virtual bool readDwgEntity(dwgBuffer* dbuf, dwgObjectRef& obj, DRW_Interface& intfa);

    // What failed first, in words, with the handle or section where known; empty when nothing did.
    const std::string& problem() const { return problem_; }

    std::string tableEntryName(int tableType, std::uint32_t handle) const;
    void resolveLayerAndLineType(DRW_Entity* e) const;

    std::map<std::uint32_t, dwgObjectRef> handleMap;
    std::map<std::uint32_t, dwgObjectRef> objectsMap;
    std::map<std::uint32_t, dwgObjectRef> remainingMap;
    std::map<std::uint32_t, std::unique_ptr<DRW_LType>> lineTypeMap;
    std::map<std::uint32_t, std::unique_ptr<DRW_Layer>> layerMap;
    std::map<std::uint32_t, std::unique_ptr<DRW_Textstyle>> textStyleMap;
    std::map<std::uint32_t, std::unique_ptr<DRW_Dimstyle>> dimStyleMap;
    std::map<std::uint32_t, std::unique_ptr<DRW_Vport>> vportMap;
    std::map<std::uint32_t, std::unique_ptr<DRW_Block_Record>> blockRecordMap;
    std::map<std::uint32_t, std::unique_ptr<DRW_AppId>> appIdMap;
    std::map<std::uint16_t, std::unique_ptr<DRW_ClassEntry>> classMap;
    std::uint8_t maintenanceVersion = 0;
    std::map<int, dwgSectionRecord> sectionTable;
    DRW_Version version = UNKNOWNV;

protected:
    // The common steps, over the buffer that holds the section or the objects.
    bool readHeaderVariables(DRW_HeaderVars& hdr, dwgBuffer* buf, dwgBuffer* strBuf);
    bool readClassesSection(dwgBuffer* buf, std::uint64_t sectionSize);
    bool readDwgHandles(dwgBuffer* dbuf, std::uint64_t offset, std::uint64_t size);
    bool readDwgTables(DRW_HeaderVars& hdr, dwgBuffer* dbuf);
    bool readDwgBlocks(DRW_Interface& intfa, dwgBuffer* dbuf);
    bool readDwgEntities(DRW_Interface& intfa, dwgBuffer* dbuf);
    bool readDwgObjects(DRW_Interface& intfa, dwgBuffer* dbuf);
    bool readDwgObject(dwgBuffer* dbuf, dwgObjectRef& obj, DRW_Interface& intfa);
    bool readPolylineVertices(DRW_Polyline* pline, dwgBuffer* dbuf);
    bool traceSentinel(dwgBuffer* buf, int section, bool atStart);

    // One object's record, cut out of the data buffer.
    struct Record {
        std::vector<std::uint8_t> bytes;
        std::uint32_t handleBits = 0;
        std::unique_ptr<dwgBuffer> buf;
        std::uint16_t type = 0;
    };
    // Fetches the record at the entry's location; false when the location or size cannot hold
    // it (nothing is allocated then). peek reads the object type and rewinds.
    bool fetchRecord(dwgBuffer* dbuf, const dwgObjectRef& ref, Record* rec, bool peek);
    // The largest block a step may allocate for data taken from a file of this size.
    std::uint64_t allocationLimit() const;
    void note(const std::string& what);

    std::unique_ptr<dwgBuffer> fileBuffer;
    dwgR* parent;
    std::uint32_t previewImagePos = 0;
    DRW_TextEncoding decoder;
    std::uint32_t nextEntityLink = 0;
    std::uint32_t prevEntityLink = 0;

private:
    template <class T>
    bool readTable(DRW_HeaderVars& hdr, std::uint32_t ctrlHandle, int ctrlType, const char* what,
                   std::map<std::uint32_t, std::unique_ptr<T>>& map, dwgBuffer* dbuf);
    bool readControlOnly(std::uint32_t ctrlHandle, int ctrlType, bool parse, dwgBuffer* dbuf);

    std::string problem_;
};

class dwgReader15 : public dwgReader {
public:
    dwgReader15(std::istream* stream, dwgR* p) : dwgReader(stream, p) {}
    bool readMetaData() override;
    bool readFileHeader() override;
    bool readDwgHeader(DRW_HeaderVars& hdr) override;
    bool readDwgClasses() override;
    bool readDwgHandles() override;
    bool readDwgTables(DRW_HeaderVars& hdr) override;
    bool readDwgBlocks(DRW_Interface& intfa) override {
        return dwgReader::readDwgBlocks(intfa, fileBuffer.get());
    }
    bool readDwgEntities(DRW_Interface& intfa) override {
        return dwgReader::readDwgEntities(intfa, fileBuffer.get());
    }
    bool readDwgObjects(DRW_Interface& intfa) override {
        return dwgReader::readDwgObjects(intfa, fileBuffer.get());
    }

private:
    // The whole file: objects lie anywhere in it, and reading them from memory spares a seek
    // and a refill of the stream's buffer per object.
    std::vector<std::uint8_t> fileBytes;
};

class dwgReader18 : public dwgReader {
public:
    dwgReader18(std::istream* stream, dwgR* p) : dwgReader(stream, p) {}
    bool readMetaData() override;
    bool readFileHeader() override;
    bool readDwgHeader(DRW_HeaderVars& hdr) override;
    bool readDwgClasses() override;
    bool readDwgHandles() override;
    bool readDwgTables(DRW_HeaderVars& hdr) override;
    bool readDwgBlocks(DRW_Interface& intfa) override;
    bool readDwgEntities(DRW_Interface& intfa) override;
    bool readDwgObjects(DRW_Interface& intfa) override;

    // Adler-32 arithmetic started from a seed: the page checksum of the 2004 family.
    static std::uint32_t checksum(std::uint32_t seed, const std::uint8_t* data, std::uint64_t sz);
    // The 0x6C bytes of the file header are masked with this sequence.
    static void fileHeaderMask(std::uint8_t* out, std::size_t n);

    std::vector<std::uint8_t> objectsBuffer;
    std::uint64_t objectsBufferSize = 0;

protected:
    bool parseSysPage(std::vector<std::uint8_t>* out, std::uint64_t decompSize);
    bool parseDataPage(const dwgSectionRecord& sec);
    // Decompresses the section of this kind into objectsBuffer.
    bool loadSection(int kind);

    std::uint32_t securityFlags = 0;
};

class dwgReader24 : public dwgReader18 {
public:
    using dwgReader18::dwgReader18;
};

class dwgReader27 : public dwgReader18 {
public:
    using dwgReader18::dwgReader18;
};

// 2018 files keep the 2013 layout.
class dwgReader32 : public dwgReader18 {
public:
    using dwgReader18::dwgReader18;
};

class dwgReader21 : public dwgReader {
public:
    dwgReader21(std::istream* stream, dwgR* p) : dwgReader(stream, p) {}
    bool readMetaData() override;
    bool readFileHeader() override;
    bool readDwgHeader(DRW_HeaderVars& hdr) override;
    bool readDwgClasses() override;
    bool readDwgHandles() override;
    bool readDwgTables(DRW_HeaderVars& hdr) override;
    bool readDwgBlocks(DRW_Interface& intfa) override;
    bool readDwgEntities(DRW_Interface& intfa) override;
    bool readDwgObjects(DRW_Interface& intfa) override;

    std::vector<std::uint8_t> objectsBuffer;
    std::uint64_t objectsBufferSize = 0;

protected:
    bool parseSysPage(std::uint64_t sizeCompressed, std::uint64_t sizeUncompressed,
                      std::uint64_t correctionFactor, std::uint64_t offset, std::vector<std::uint8_t>* out);
    bool parseDataPage(const dwgSectionRecord& sec, std::vector<std::uint8_t>* out);
    bool loadSection(int kind, std::vector<std::uint8_t>* out);
};
