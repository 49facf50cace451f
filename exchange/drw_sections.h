#pragma once
// Section and record loops that the DXF and the native driver share: the layout around the
// records is the same in both formats, only the records' own rules differ.

#include <string>

#include "exchange/drw_entities.h"
#include "exchange/drw_interface.h"
#include "exchange/dxfreader.h"

// Hands the groups of one record to `rec` up to the next group 0, whose name goes to `next`.
// False when the reader stopped first; the record is then incomplete.
template <class Record> bool readRecordGroups(dxfReader& reader, Record& rec, std::string& next) {
    int code = 0;
    while (reader.readGroup(code)) {
        if (code == 0) {
            next = reader.heldString();
            return true;
        }
        rec.parseCode(code, &reader);
    }
    return false;
}

// A record nobody reads: its groups are passed over.
struct DRW_SkippedRecord {
    void parseCode(int, dxfReader*) {}
};

// One BLOCK record with its entities. The block's own groups run up to the first group 0, whose
// name goes to `next`; the receiver gets the block, then the entities that `readEntities()` reads
// (unless that first record is already the ENDBLK), then the end of the block, also when the
// entities were cut short.
template <class ReadEntities>
bool readBlockRecord(dxfReader& reader, DRW_Interface& iface, std::string& next, ReadEntities readEntities) {
    DRW_Block block;
    if (!readRecordGroups(reader, block, next))
        return false;
    iface.addBlock(block);
    const bool ok = next == "ENDBLK" || readEntities();
    iface.endBlock();
    return ok;
}

// The TABLES section for a driver that names the six table readers below and makes this its
// friend. Reads up to the section's 0 "ENDSEC" (true) or the reader's stop (false); each 0 "TABLE"
// whose next group is a 2 names a table, whose reader reads it up to its 0 "ENDTAB". The records
// of other tables (VIEW, UCS, BLOCK_RECORD, ...) pass through this loop; a table reader that
// returns false ends the section.
struct DRW_Sections {
    template <class Driver> static bool readTables(dxfReader& reader, Driver& driver) {
        int code = 0;
        while (reader.readGroup(code)) {
            if (code != 0)
                continue;
            const std::string value = reader.heldString();
            if (value == "ENDSEC")
                return true;
            if (value != "TABLE")
                continue;
            if (!reader.readGroup(code))
                return false;
            if (code != 2)
                continue;
            const std::string table = reader.heldString();
            bool ok = true;
            if (table == "VPORT")
                ok = driver.processVports();
            else if (table == "LTYPE")
                ok = driver.processLType();
            else if (table == "LAYER")
                ok = driver.processLayer();
            else if (table == "STYLE")
                ok = driver.processTextStyle();
            else if (table == "APPID")
                ok = driver.processAppId();
            else if (table == "DIMSTYLE")
                ok = driver.processDimStyle();
            if (!ok)
                return false;
        }
        return false;
    }
};
