// R13, R14 and 2000 files: no compression; a locator table in the file header says where the
// header, classes and object map lie, and objects are read at their file offsets.

#include <iostream>

#include "exchange/drw_debug.h"
#include "exchange/dwg/dwgreader.h"
#include "exchange/dwg/libdwgr.h"

// Reads the whole file into fileBytes and swaps fileBuffer for a buffer over that copy, so every
// later step reads from memory. It then reads the preview position and code page from fixed fields
// starting at 0x0D. The 0x15-byte minimum is exactly where those fields end: 0x0D plus four bytes
// of preview position, two of measurement and two of code page.
bool dwgReader15::readMetaData() {
    version = parent->getVersion();
    decoder.selectVersion(version, false);
    const std::uint64_t size = fileBuffer->size();
    if (size < 0x15 || !fileBuffer->setPosition(0)) {
        note("file shorter than its metadata");
        return false;
    }
    fileBytes.resize(size);
    if (!fileBuffer->getBytes(fileBytes.data(), size)) {
        note("file cannot be read");
        return false;
    }
    fileBuffer.reset(new dwgBuffer(fileBytes.data(), size));
    if (!fileBuffer->setPosition(0x0D))
        return false;
    previewImagePos = fileBuffer->getRawLong();
    fileBuffer->getRawShort(); // measurement
    const std::uint16_t codePage = fileBuffer->getRawShort();
    // Code pages 29 and 30 select ANSI_1252; any other value leaves the decoder as selectVersion
    // set it.
    if (codePage == 29 || codePage == 30)
        decoder.selectCodePage("ANSI_1252", false);
    // A single isGood check after all the raw reads catches any read that ran past the end.
    if (!fileBuffer->isGood()) {
        note("file shorter than its metadata");
        return false;
    }
    return true;
}

// The locator table starts at 0x15 with a count, then nine bytes per locator: a one-byte number, a
// four-byte address and a four-byte size. The number indexes kinds to choose the sectionTable key;
// for example, number 2 stores the record under SecHandles.
bool dwgReader15::readFileHeader() {
    if (!fileBuffer->setPosition(0x15)) {
        note("file shorter than its file header");
        return false;
    }
    const std::uint32_t count = fileBuffer->getRawLong();
    static const int kinds[] = {DRW_Dwg::SecHeader,  DRW_Dwg::SecClasses,  DRW_Dwg::SecHandles,
                                DRW_Dwg::SecUnknown, DRW_Dwg::SecTemplate, DRW_Dwg::SecAuxHeader};
    for (std::uint32_t i = 0; i < count && fileBuffer->isGood(); ++i) {
        const std::uint8_t num = fileBuffer->getRawChar();
        const std::uint32_t address = fileBuffer->getRawLong();
        const std::uint32_t size = fileBuffer->getRawLong();
        if (!fileBuffer->isGood())
            break;
        // Numbers above 5 would index past the six entries of kinds, so those locators are
        // skipped.
        if (num > 5) {
            std::cerr << "\nUnsupported section number\n";
            continue;
        }
        dwgSectionRecord rec;
        rec.id = num;
        rec.size = size;
        rec.address = address;
        // A later locator with the same number replaces the earlier one.
        sectionTable[kinds[num]] = rec;
    }
    if (!fileBuffer->isGood()) {
        note("section locators run past the end of the file");
        return false;
    }
    // Consuming the two CRC bytes brings the position to the sentinel traced next.
    fileBuffer->getRawShort(); // CRC, not compared
    traceSentinel(fileBuffer.get(), 0, true);
    return true;
}

bool dwgReader15::readDwgHeader(DRW_HeaderVars& hdr) {
    auto it = sectionTable.find(DRW_Dwg::SecHeader);
    if (it == sectionTable.end() || it->second.id < 0) {
        note("no header section");
        return false;
    }
    const dwgSectionRecord& sec = it->second;
    // Comparing the size against the file size minus the address avoids the wrap that address plus
    // size could cause. For example, address 100 in a 150-byte file leaves room for at most 50
    // bytes.
    if (sec.address > fileBuffer->size() || sec.size > fileBuffer->size() - sec.address ||
        !fileBuffer->setPosition(sec.address)) {
        note("header section beyond the end of the file");
        return false;
    }
    std::vector<std::uint8_t> bytes(sec.size);
    if (sec.size > 0 && !fileBuffer->getBytes(bytes.data(), sec.size)) {
        note("header section cut short");
        return false;
    }
    // The copied section serves as both the data buffer and the string buffer, so header reads
    // cannot pass the section's end.
    dwgBuffer buf(bytes.data(), sec.size, &decoder);
    traceSentinel(&buf, DRW_Dwg::SecHeader, true);
    const bool ok = readHeaderVariables(hdr, &buf, &buf);
    // A header that overruns its section fails even when readHeaderVariables returned true.
    if (!buf.isGood()) {
        note("header variables run past the header section");
        return false;
    }
    return ok;
}

bool dwgReader15::readDwgClasses() {
    auto it = sectionTable.find(DRW_Dwg::SecClasses);
    if (it == sectionTable.end()) {
        note("no classes section");
        return false;
    }
    // Only the start is checked here; readClassesSection receives the declared size and reads from
    // the whole file buffer.
    if (it->second.address >= fileBuffer->size() || !fileBuffer->setPosition(it->second.address) ||
        !fileBuffer->isGood()) {
        note("classes section beyond the end of the file");
        return false;
    }
    return readClassesSection(fileBuffer.get(), it->second.size);
}

bool dwgReader15::readDwgHandles() {
    auto it = sectionTable.find(DRW_Dwg::SecHandles);
    if (it == sectionTable.end()) {
        note("no object map");
        return false;
    }
    return dwgReader::readDwgHandles(fileBuffer.get(), it->second.address, it->second.size);
}

bool dwgReader15::readDwgTables(DRW_HeaderVars& hdr) {
    return dwgReader::readDwgTables(hdr, fileBuffer.get());
}
