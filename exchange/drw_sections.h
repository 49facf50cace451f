#pragma once
// Section loops that the DXF and the native driver share: the layout around the records is the
// same in both formats, only the records' own rules differ.

#include <string>

#include "exchange/dxfreader.h"

// Reads the TABLES section up to its 0 "ENDSEC" (true) or the reader's stop (false). Each 0
// "TABLE" whose next group is a 2 names a table, which `readTable(name)` reads up to its 0
// "ENDTAB"; a table it does not take returns true at once and its records pass through this loop.
// A table reader that returns false ends the section.
template <class ReadTable> bool readTablesSection(dxfReader& reader, ReadTable readTable) {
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
        if (code == 2 && !readTable(reader.heldString()))
            return false;
    }
    return false;
}
