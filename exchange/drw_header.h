#pragma once
// Header variables of one drawing: the "$"-named settings of a DXF HEADER section (or the
// names without "$" that a DWG decoder stores) with typed values, and the comments that
// precede the first section of a DXF file.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "exchange/drw_base.h"

class dxfReader;
class dxfWriter;
class dwgBuffer;

class DRW_HeaderVars {
public:
    DRW_HeaderVars();
    ~DRW_HeaderVars();
    DRW_HeaderVars(const DRW_HeaderVars& other);
    DRW_HeaderVars& operator=(const DRW_HeaderVars& other);

    void addCoord(const std::string& name, const DRW_Coord& value, int code);
    void addDouble(const std::string& name, double value, int code);
    void addInt(const std::string& name, int value, int code);
    void addStr(const std::string& name, const std::string& value, int code);
    void addComment(const std::string& text);

    // Each get consumes the variable: it is removed from the map whether or not its type is
    // the one asked for; true only when present with that type.
    bool getCoord(const std::string& name, DRW_Coord* value);
    bool getDouble(const std::string& name, double* value);
    bool getInt(const std::string& name, int* value);
    bool getStr(const std::string& name, std::string* value);

    // The header section of a DWG file: buf stands behind its 16-byte start sentinel, hBbuf is
    // the handle stream (the same buffer before 2007). Always true.
    bool parseDwg(DRW_Version version, dwgBuffer* buf, dwgBuffer* hBbuf, std::uint8_t mv = 0);
    // One group of a DXF HEADER section (not the closing 0 "ENDSEC").
    void parseCode(int code, dxfReader* reader);
    // Body of the HEADER section, from 2 "HEADER" to the last variable, for the target version.
    // Consumes the variables it writes. Returns false when the stream failed.
    bool write(dxfWriter* writer, int version);
    // "$HANDSEED" is written as a fixed-width hexadecimal field holding this seed (the next
    // free handle); a writer that learns the final seed only later patches the field at
    // handseedOffset(), where the last write() put it (-1 when unknown).
    void setHandleSeed(std::uint32_t seed) { handSeed_ = seed; }
    std::int64_t handseedOffset() const { return handseedOffset_; }
    static constexpr int handseedWidth = 8;

    const std::string& getComments() const { return comments; }
    int version() const { return version_; }

    // The variables, by name. Names read from DXF keep their "$".
    std::map<std::string, std::unique_ptr<DRW_Variant>> vars;
    std::string comments;

    // Control-object handles, filled only by a DWG decoder.
    std::uint32_t linetypeCtrl = 0;
    std::uint32_t layerCtrl = 0;
    std::uint32_t styleCtrl = 0;
    std::uint32_t dimstyleCtrl = 0;
    std::uint32_t appidCtrl = 0;
    std::uint32_t blockCtrl = 0;
    std::uint32_t viewCtrl = 0;
    std::uint32_t ucsCtrl = 0;
    std::uint32_t vportCtrl = 0;
    std::uint32_t vpEntHeaderCtrl = 0;

private:
    DRW_Variant* store(const std::string& name, std::unique_ptr<DRW_Variant> value);

    std::string name_;
    DRW_Variant* curr_ = nullptr;
    int version_ = AC1021;
    std::uint32_t handSeed_ = 0x20000;
    std::int64_t handseedOffset_ = -1;
};
