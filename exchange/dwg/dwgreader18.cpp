// 2004, 2010, 2013 and 2018 files: a masked file header points to the page map; the section
// map names the sections and lists their pages, which are compressed. Every size from these
// maps is checked against the file and the buffers before anything is read or written.

#include <cstring>

#include "exchange/drw_debug.h"
#include "exchange/dwg/dwgreader.h"
#include "exchange/dwg/libdwgr.h"

namespace {

// Builds a little-endian 32-bit value from four bytes, which p must hold. For example, bytes 01 02
// 03 04 give 0x04030201.
std::uint32_t dwgLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Joins two little-endian halves, low half first, so p must hold eight bytes.
std::uint64_t dwgLe64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(dwgLe32(p)) | (static_cast<std::uint64_t>(dwgLe32(p + 4)) << 32);
}

constexpr std::uint32_t kPageMapType = 0x41630E3B;
constexpr std::uint32_t kSectionMapType = 0x4163003B;

} // namespace

// Adler-32 with both sums started from the seed's halves and reduced modulo 0xFFF1. A run of
// 0x15B0 bytes is the longest after which sum2 still fits in 32 bits, so reducing once per run
// gives the same result as reducing after every byte. For example, seed 0 and bytes {1,2} give
// sum1 = 3 and sum2 = 1 + 3 = 4, so the result is 0x00040003. A size of zero returns the seed
// unchanged.
std::uint32_t dwgReader18::checksum(std::uint32_t seed, const std::uint8_t* data, std::uint64_t sz) {
    std::uint32_t sum1 = seed & 0xFFFF;
    std::uint32_t sum2 = seed >> 16;
    while (sz != 0) {
        const std::uint64_t chunk = sz < 0x15B0 ? sz : 0x15B0;
        sz -= chunk;
        for (std::uint64_t i = 0; i < chunk; ++i) {
            sum1 += *data++;
            sum2 += sum1;
        }
        sum1 %= 0xFFF1;
        sum2 %= 0xFFF1;
    }
    return (sum2 << 16) | (sum1 & 0xFFFF);
}

// A linear congruential sequence seeded with 1, where uint32 arithmetic wraps modulo 2^32. Each
// output byte is bits 16 to 23 of the state after a step. The same n always yields the same bytes,
// so XORing with the mask twice restores the input.
void dwgReader18::fileHeaderMask(std::uint8_t* out, std::size_t n) {
    std::uint32_t seed = 1;
    for (std::size_t i = 0; i < n; ++i) {
        seed = seed * 0x343FD + 0x269EC3;
        out[i] = static_cast<std::uint8_t>(seed >> 16);
    }
}

// Reads fixed fields from 0x0B onward. Only the maintenance version, preview position, code page
// and security flags are kept; the other reads only advance the position.
bool dwgReader18::readMetaData() {
    version = parent->getVersion();
    decoder.selectVersion(version, false);
    if (!fileBuffer->setPosition(0x0B)) {
        note("file shorter than its metadata");
        return false;
    }
    maintenanceVersion = fileBuffer->getRawChar();
    fileBuffer->getRawChar();
    previewImagePos = fileBuffer->getRawLong();
    fileBuffer->getRawChar(); // application version
    fileBuffer->getRawChar(); // application maintenance version
    const std::uint16_t codePage = fileBuffer->getRawShort();
    if (codePage == 30)
        decoder.selectCodePage("ANSI_1252", false);
    fileBuffer->getRawChar();
    fileBuffer->getRawChar();
    fileBuffer->getRawChar();
    securityFlags = fileBuffer->getRawLong();
    fileBuffer->getRawLong();
    fileBuffer->getRawLong(); // summary info
    fileBuffer->getRawLong(); // VBA project
    fileBuffer->getRawLong();
    if (!fileBuffer->isGood()) {
        note("file shorter than its metadata");
        return false;
    }
    return true;
}

// Expects the position to be just past the caller's type and size fields. It reads the 12-byte
// page header, then the compressed bytes. compSize must fit in what remains of the file, and
// decompSize is capped by allocationLimit before out is sized to exactly decompSize.
bool dwgReader18::parseSysPage(std::vector<std::uint8_t>* out, std::uint64_t decompSize) {
    const std::uint32_t compSize = fileBuffer->getRawLong();
    fileBuffer->getRawLong(); // compression type
    fileBuffer->getRawLong(); // checksum, not compared
    if (!fileBuffer->isGood() || compSize > fileBuffer->remainingBytes() || decompSize > allocationLimit()) {
        note("system page larger than the file");
        return false;
    }
    std::vector<std::uint8_t> comp(compSize);
    if (compSize > 0 && !fileBuffer->getBytes(comp.data(), compSize)) {
        note("system page cut short");
        return false;
    }
    // Zero-filling first means any bytes the decompressor does not write read as zero.
    out->assign(decompSize, 0);
    if (!dwgCompressor::decompress(comp.data(), out->data(), compSize, decompSize)) {
        note("system page does not decompress");
        return false;
    }
    return true;
}

// Unmasks the 0x6C-byte header at 0x80, which gives the page map address and the section map's
// page id. It reads the page map to place every page, then reads the section map and stores each
// named section, with its pages, in sectionTable keyed by kind.
bool dwgReader18::readFileHeader() {
    if (!fileBuffer->setPosition(0x80)) {
        note("file shorter than its file header");
        return false;
    }
    std::uint8_t hdr[0x6C];
    std::uint8_t mask[0x6C];
    if (!fileBuffer->getBytes(hdr, sizeof(hdr))) {
        note("file shorter than its file header");
        return false;
    }
    fileHeaderMask(mask, sizeof(mask));
    for (std::size_t i = 0; i < sizeof(hdr); ++i)
        hdr[i] ^= mask[i];
    // The stored address counts from 0x100, so 0x100 is added to get the file offset.
    const std::uint64_t pageMapAddress = dwgLe64(hdr + 0x54) + 0x100;
    const std::uint32_t sectionMapId = dwgLe32(hdr + 0x5C);

    if (pageMapAddress >= fileBuffer->size() || !fileBuffer->setPosition(pageMapAddress)) {
        note("page map beyond the end of the file");
        return false;
    }
    std::uint32_t type = fileBuffer->getRawLong();
    std::uint32_t decompSize = fileBuffer->getRawLong();
    if (type != kPageMapType) {
        note("page map of a wrong type");
        return false;
    }
    std::vector<std::uint8_t> map;
    if (!parseSysPage(&map, decompSize))
        return false;
    std::map<std::uint32_t, dwgPageRecord> pages;
    // Pages lie back to back from 0x100, so each address is the running sum of the sizes before
    // it. For example, sizes 0x100 and 0x200 place the first two pages at 0x100 and 0x200, and the
    // third page at 0x400.
    std::uint32_t address = 0x100;
    for (std::size_t p = 0; p + 8 <= map.size();) {
        const std::int32_t number = static_cast<std::int32_t>(dwgLe32(map.data() + p));
        const std::uint32_t size = dwgLe32(map.data() + p + 4);
        // An entry with a negative number takes 24 bytes instead of 8, but its size still advances
        // the address. It is stored under the number cast to unsigned.
        p += number < 0 ? 24 : 8;
        dwgPageRecord rec;
        rec.id = number;
        rec.address = address;
        rec.size = size;
        pages[static_cast<std::uint32_t>(number)] = rec;
        address += size;
    }

    // An id absent from the page map gives a default record, whose address then faces the same
    // bounds check.
    const dwgPageRecord sm = pages.count(sectionMapId) ? pages[sectionMapId] : dwgPageRecord();
    if (sm.address >= fileBuffer->size() || !fileBuffer->setPosition(sm.address)) {
        note("section map beyond the end of the file");
        return false;
    }
    type = fileBuffer->getRawLong();
    decompSize = fileBuffer->getRawLong();
    if (type != kSectionMapType) {
        note("section map of a wrong type");
        return false;
    }
    std::vector<std::uint8_t> secMap;
    if (!parseSysPage(&secMap, decompSize))
        return false;
    // The leading 20 bytes are the map's fixed fields, of which only the section count at offset 0
    // is used.
    if (secMap.size() < 20) {
        note("section map too short");
        return false;
    }
    const std::uint32_t count = dwgLe32(secMap.data());
    std::size_t p = 20;
    // Each section entry is 96 bytes: sizes, page count, compression, id and encryption, then a
    // name of up to 64 bytes at offset 32. The name is read with strnlen, so an unterminated name
    // stops at 64 bytes.
    for (std::uint32_t i = 0; i < count; ++i) {
        if (p + 96 > secMap.size()) {
            note("section map cut short");
            return false;
        }
        const std::uint8_t* d = secMap.data() + p;
        dwgSectionRecord sec;
        sec.size = dwgLe64(d);
        sec.pageCount = dwgLe32(d + 8);
        sec.maxSize = dwgLe32(d + 12);
        sec.compressed = dwgLe32(d + 20);
        sec.id = static_cast<std::int32_t>(dwgLe32(d + 24));
        sec.encrypted = dwgLe32(d + 28);
        const char* nm = reinterpret_cast<const char*>(d + 32);
        sec.name.assign(nm, strnlen(nm, 64));
        p += 96;
        // Sixteen bytes per page: a count beyond the map is damage.
        if (sec.pageCount > (secMap.size() - p) / 16) {
            note("section " + sec.name + " lists more pages than its map holds");
            return false;
        }
        for (std::uint64_t k = 0; k < sec.pageCount; ++k) {
            const std::uint8_t* q = secMap.data() + p;
            const std::uint32_t number = dwgLe32(q);
            // A page number missing from the page map keeps default address fields. Its id, data
            // size and start offset still come from this entry.
            dwgPageRecord pg = pages.count(number) ? pages[number] : dwgPageRecord();
            pg.id = number;
            pg.dataSize = dwgLe32(q + 4);
            pg.startOffset = dwgLe64(q + 8);
            sec.pages[number] = pg;
            p += 16;
        }
        // Unnamed sections are dropped, and a later section of the same kind replaces the earlier
        // one.
        if (!sec.name.empty())
            sectionTable[sectionKindOf(sec.name)] = sec;
    }
    if (!fileBuffer->isGood()) {
        note("file header cut short");
        return false;
    }
    return true;
}

// Sizes objectsBuffer as pageCount slots of maxSize zeroed bytes. For each page it unmasks the
// 32-byte header, takes the compressed size at offset 8, and decompresses or copies the page into
// the slot at its start offset.
bool dwgReader18::parseDataPage(const dwgSectionRecord& sec) {
    // The whole section must fit in what the file could decompress to.
    if (sec.maxSize == 0 || sec.pageCount > allocationLimit() / sec.maxSize) {
        note("section " + sec.name + " larger than the file allows");
        return false;
    }
    objectsBuffer.assign(sec.pageCount * sec.maxSize, 0);
    for (const auto& it : sec.pages) {
        const dwgPageRecord& pg = it.second;
        if (pg.address + 32 > fileBuffer->size() || !fileBuffer->setPosition(pg.address)) {
            note("page of section " + sec.name + " beyond the end of the file");
            return false;
        }
        std::uint8_t hdr[32];
        if (!fileBuffer->getBytes(hdr, 32)) {
            note("page of section " + sec.name + " cut short");
            return false;
        }
        // Each of the eight header words is XORed with a mask built from a constant and the page's
        // low 32 address bits. The words are written back little-endian so later reads see plain
        // values.
        const std::uint32_t m = 0x4164536Bu ^ static_cast<std::uint32_t>(pg.address);
        for (int w = 0; w < 8; ++w) {
            const std::uint32_t v = dwgLe32(hdr + 4 * w) ^ m;
            for (int b = 0; b < 4; ++b)
                hdr[4 * w + b] = static_cast<std::uint8_t>(v >> (8 * b));
        }
        const std::uint32_t compSize = dwgLe32(hdr + 8);
        if (compSize > fileBuffer->remainingBytes()) {
            note("page of section " + sec.name + " larger than the file");
            return false;
        }
        // Only the low 32 bits of the start offset place the page, and the whole maxSize slot must
        // lie inside objectsBuffer.
        const std::uint64_t start = pg.startOffset & 0xFFFFFFFFu;
        if (start > objectsBuffer.size() || sec.maxSize > objectsBuffer.size() - start) {
            note("page of section " + sec.name + " outside the section");
            return false;
        }
        std::vector<std::uint8_t> comp(compSize);
        if (compSize > 0 && !fileBuffer->getBytes(comp.data(), compSize)) {
            note("page of section " + sec.name + " cut short");
            return false;
        }
        // A compression value of 2 means decompress into the slot. Any other value copies the raw
        // bytes, at most maxSize of them, so a short page leaves zeros after it.
        if (sec.compressed == 2) {
            if (!dwgCompressor::decompress(comp.data(), objectsBuffer.data() + start, compSize,
                                           sec.maxSize)) {
                note("page of section " + sec.name + " does not decompress");
                return false;
            }
        } else {
            std::memcpy(objectsBuffer.data() + start, comp.data(),
                        std::min<std::uint64_t>(compSize, sec.maxSize));
        }
    }
    return true;
}

// On failure the buffer and size are both cleared, so the steps that build buffers over them see
// no data.
bool dwgReader18::loadSection(int kind) {
    auto it = sectionTable.find(kind);
    if (it == sectionTable.end() || it->second.id < 0) {
        note("section missing");
        objectsBuffer.clear();
        objectsBufferSize = 0;
        return false;
    }
    if (!parseDataPage(it->second)) {
        objectsBuffer.clear();
        objectsBufferSize = 0;
        return false;
    }
    // The data size cannot exceed what the pages filled.
    objectsBufferSize = std::min<std::uint64_t>(it->second.size, objectsBuffer.size());
    return true;
}

bool dwgReader18::readDwgHeader(DRW_HeaderVars& hdr) {
    bool ok = false;
    if (loadSection(DRW_Dwg::SecHeader)) {
        dwgBuffer buf(objectsBuffer.data(), objectsBufferSize, &decoder);
        dwgBuffer strBuf(objectsBuffer.data(), objectsBufferSize, &decoder);
        traceSentinel(&buf, DRW_Dwg::SecHeader, true);
        // After AC1018, strings are read through a second buffer over the same bytes, which keeps
        // its own position. AC1018 reads both data and strings from one buffer.
        ok = readHeaderVariables(hdr, &buf, version > AC1018 ? &strBuf : &buf);
        if (!buf.isGood()) {
            note("header variables run past the header section");
            ok = false;
        }
    }
    // The section is released whether or not reading succeeded; only the objects section stays
    // loaded.
    objectsBuffer.clear();
    return ok;
}

bool dwgReader18::readDwgClasses() {
    bool ok = false;
    if (loadSection(DRW_Dwg::SecClasses)) {
        dwgBuffer buf(objectsBuffer.data(), objectsBufferSize, &decoder);
        ok = readClassesSection(&buf, objectsBufferSize);
    }
    objectsBuffer.clear();
    return ok;
}

bool dwgReader18::readDwgHandles() {
    bool ok = false;
    if (loadSection(DRW_Dwg::SecHandles)) {
        dwgBuffer buf(objectsBuffer.data(), objectsBufferSize, &decoder);
        ok = dwgReader::readDwgHandles(&buf, 0, objectsBufferSize);
    }
    objectsBuffer.clear();
    return ok;
}

// The objects section stays in objectsBuffer after this call, so the blocks, entities and objects
// steps must follow readDwgTables and read that same data.
bool dwgReader18::readDwgTables(DRW_HeaderVars& hdr) {
    if (!loadSection(DRW_Dwg::SecObjects))
        return false;
    dwgBuffer buf(objectsBuffer.data(), objectsBufferSize, &decoder);
    return dwgReader::readDwgTables(hdr, &buf);
}

// When readDwgTables failed, objectsBuffer is empty and this buffer has size zero.
bool dwgReader18::readDwgBlocks(DRW_Interface& intfa) {
    dwgBuffer buf(objectsBuffer.data(), objectsBufferSize, &decoder);
    return dwgReader::readDwgBlocks(intfa, &buf);
}

bool dwgReader18::readDwgEntities(DRW_Interface& intfa) {
    dwgBuffer buf(objectsBuffer.data(), objectsBufferSize, &decoder);
    return dwgReader::readDwgEntities(intfa, &buf);
}

bool dwgReader18::readDwgObjects(DRW_Interface& intfa) {
    dwgBuffer buf(objectsBuffer.data(), objectsBufferSize, &decoder);
    return dwgReader::readDwgObjects(intfa, &buf);
}
