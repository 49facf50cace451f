// 2007 files: every page is Reed-Solomon coded and compressed; the file header locates the
// pages map and the sections map. Sizes from the file are checked before any allocation.

#include <cstring>

#include "exchange/drw_debug.h"
#include "exchange/dwg/dwgreader.h"
#include "exchange/dwg/libdwgr.h"

namespace {

// Assembles eight bytes as a little-endian value by walking from p[7] down to p[0], so p[0] ends
// up least significant; the caller must make sure all eight bytes are readable.
std::uint64_t dwg21Le64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// Bytes of the section map read with bounds: past the end gives zeros and sets `over`.
struct Dwg21Cursor {
    const std::vector<std::uint8_t>& data;
    std::size_t pos = 0;
    bool over = false;
    std::uint64_t u64() {
        // The size is tested first so that size - 8 cannot wrap. A failed read moves pos to the
        // end, which stops the caller's `pos < size` loop.
        if (data.size() < 8 || pos > data.size() - 8) {
            over = true;
            pos = data.size();
            return 0;
        }
        const std::uint64_t v = dwg21Le64(data.data() + pos);
        pos += 8;
        return v;
    }
};

} // namespace

// Reads the fixed fields that begin at offset 0x0B. Only the maintenance version, the preview
// position and the code page are kept; the other reads just move the cursor. Short reads are
// detected once, through isGood at the end, not after each read.
bool dwgReader21::readMetaData() {
    version = parent->getVersion();
    decoder.selectVersion(version, false);
    if (!fileBuffer->setPosition(0x0B)) {
        note("file shorter than its metadata");
        return false;
    }
    maintenanceVersion = fileBuffer->getRawChar();
    fileBuffer->getRawChar();
    previewImagePos = fileBuffer->getRawLong();
    fileBuffer->getRawChar();
    fileBuffer->getRawChar();
    const std::uint16_t codePage = fileBuffer->getRawShort();
    // Only code page 30 changes the decoder. Any other value leaves its code page as it was.
    if (codePage == 30)
        decoder.selectCodePage("ANSI_1252", false);
    fileBuffer->getRawShort();
    fileBuffer->getRawChar();
    for (int i = 0; i < 7; ++i)
        fileBuffer->getRawLong();
    if (!fileBuffer->isGood()) {
        note("file shorter than its metadata");
        return false;
    }
    return true;
}

// Reads a system page at a file offset, undoes the 239-byte interleaved coding and decompresses
// the first sizeCompressed decoded bytes into exactly sizeUncompressed bytes of out. Any size or
// bound failure adds a note and returns false.
bool dwgReader21::parseSysPage(std::uint64_t sizeCompressed, std::uint64_t sizeUncompressed,
                               std::uint64_t correctionFactor, std::uint64_t offset,
                               std::vector<std::uint8_t>* out) {
    const std::uint64_t fileSize = fileBuffer->size();
    // Every coded byte lies in the file: bound the sizes by it before multiplying or allocating.
    if (offset >= fileSize || sizeCompressed > fileSize || correctionFactor > fileSize ||
        sizeUncompressed > allocationLimit()) {
        note("system page larger than the file");
        return false;
    }
    // Example: sizeCompressed 100 rounds up to 104. With correctionFactor 3, 312 bytes need (312 +
    // 238) / 239 = 2 blocks, so 510 coded bytes are read.
    const std::uint64_t aligned = ((sizeCompressed + 7) / 8) * 8;
    const std::uint64_t blocks = (aligned * correctionFactor + 238) / 239;
    // The 32-bit cap matches decode239I's block count and keeps blocks * 255 within 64 bits. The
    // coded bytes must fit between offset and the end of the file.
    if (blocks > 0xFFFFFFFFu || blocks * 255 > fileSize - offset) {
        note("system page larger than the file");
        return false;
    }
    if (!fileBuffer->setPosition(offset)) {
        note("system page beyond the end of the file");
        return false;
    }
    std::vector<std::uint8_t> coded(blocks * 255);
    if (!coded.empty() && !fileBuffer->getBytes(coded.data(), coded.size())) {
        note("system page cut short");
        return false;
    }
    std::vector<std::uint8_t> data(blocks * 239);
    if (blocks > 0)
        dwgRSCodec::decode239I(coded.data(), data.data(), static_cast<std::uint32_t>(blocks));
    // Decompression reads sizeCompressed bytes from the decoded data, so those bytes must lie
    // inside it.
    if (sizeCompressed > data.size()) {
        note("system page larger than its code words");
        return false;
    }
    // out is sized and zero-filled before decompress21 writes into it, so bytes the stream does
    // not produce stay zero.
    out->assign(sizeUncompressed, 0);
    if (!dwgCompressor::decompress21(data.data(), out->data(), sizeCompressed, sizeUncompressed)) {
        note("system page does not decompress");
        return false;
    }
    return true;
}

// Decodes the 0x2FD bytes at 0x80 as three interleaved 255-byte blocks. The signed length at 0x18
// selects the form: a negative length means |len| raw bytes, a positive one means compressed
// bytes. Fields of the 0x110-byte header then locate the pages map, whose 16-byte entries give
// page sizes and ids, and the sections map, which fills sectionTable.
bool dwgReader21::readFileHeader() {
    if (!fileBuffer->setPosition(0x80)) {
        note("file shorter than its file header");
        return false;
    }
    std::uint8_t coded[0x2FD];
    if (!fileBuffer->getBytes(coded, sizeof(coded))) {
        note("file shorter than its file header");
        return false;
    }
    std::uint8_t decoded[3 * 239];
    dwgRSCodec::decode239I(coded, decoded, 3);
    const std::int32_t len =
        static_cast<std::int32_t>(decoded[0x18] | (decoded[0x19] << 8) | (decoded[0x1A] << 16) |
                                  (static_cast<std::uint32_t>(decoded[0x1B]) << 24));
    std::vector<std::uint8_t> hdr(0x110, 0);
    // The absolute value is taken in 64 bits so that the most negative 32-bit length does not
    // overflow.
    const std::int64_t absLen = len < 0 ? -static_cast<std::int64_t>(len) : len;
    // The decoded 717 bytes hold the header data after 0x20 bytes of fields.
    if (absLen > static_cast<std::int64_t>(sizeof(decoded) - 0x20)) {
        note("file header length beyond its code words");
        return false;
    }
    if (len < 0) {
        // A raw copy is cut to 0x110 bytes, and any header bytes it does not reach stay zero.
        std::memcpy(hdr.data(), decoded + 0x20,
                    std::min<std::size_t>(static_cast<std::size_t>(absLen), hdr.size()));
    } else if (!dwgCompressor::decompress21(decoded + 0x20, hdr.data(), static_cast<std::uint64_t>(len),
                                            hdr.size())) {
        note("file header does not decompress");
        return false;
    }
    auto field = [&](std::size_t at) { return dwg21Le64(hdr.data() + at); };
    const std::uint64_t pmFactor = field(0x18);
    const std::uint64_t pmOffset = field(0x38);
    const std::uint64_t pmComp = field(0x50);
    const std::uint64_t pmUncomp = field(0x58);
    const std::uint64_t smComp = field(0xB0);
    const std::uint64_t smId = field(0xC0);
    const std::uint64_t smUncomp = field(0xC8);
    const std::uint64_t smFactor = field(0xD8);

    std::vector<std::uint8_t> pagesMap;
    // pmOffset is compared with the file size first so that pmOffset + 0x480 cannot wrap.
    if (pmOffset > fileBuffer->size() ||
        !parseSysPage(pmComp, pmUncomp, pmFactor, pmOffset + 0x480, &pagesMap))
        return false;
    std::map<std::uint64_t, dwgPageRecord> pages;
    // Page addresses are not stored in the map. Each page starts where the previous one ended,
    // with the first at 0x480. For example, sizes 0x400 and 0x200 give pages at 0x480 and 0x880.
    std::uint64_t address = 0x480;
    for (std::size_t p = 0; p + 16 <= pagesMap.size(); p += 16) {
        const std::uint64_t size = dwg21Le64(pagesMap.data() + p);
        const std::int64_t id = static_cast<std::int64_t>(dwg21Le64(pagesMap.data() + p + 8));
        dwgPageRecord rec;
        // Negative ids are stored as their absolute value. When an id repeats, the later entry
        // replaces the earlier one, but the address still advances past both.
        rec.id = id < 0 ? -id : id;
        rec.address = address;
        rec.size = size & 0xFFFFFFFFu;
        pages[static_cast<std::uint64_t>(rec.id)] = rec;
        address += size;
    }

    // An smId that is absent from the pages map falls back to a default-constructed record.
    const dwgPageRecord sm = pages.count(smId) ? pages[smId] : dwgPageRecord();
    std::vector<std::uint8_t> secMap;
    if (!parseSysPage(smComp, smUncomp, smFactor, sm.address, &secMap))
        return false;
    // Each entry holds eight 64-bit fields, then nameLen name bytes, then pageCount page records
    // of seven 64-bit values each.
    Dwg21Cursor cur{secMap};
    std::int32_t nextId = 1;
    while (cur.pos < secMap.size() && !cur.over) {
        dwgSectionRecord sec;
        sec.size = cur.u64();
        sec.maxSize = cur.u64();
        sec.encrypted = static_cast<std::uint32_t>(cur.u64());
        cur.u64(); // hash
        const std::uint64_t nameLen = cur.u64();
        cur.u64();
        sec.compressed = static_cast<std::uint32_t>(cur.u64());
        sec.pageCount = cur.u64();
        // cur.pos never exceeds the map size, because an overrun moves it to the end, so this
        // subtraction cannot wrap.
        if (cur.over || nameLen > secMap.size() - cur.pos) {
            note("sections map cut short");
            return false;
        }
        dwgBuffer nameBuf(secMap.data() + cur.pos, nameLen, &decoder);
        sec.name = nameBuf.getUnicodeBytes(nameLen);
        cur.pos += nameLen;
        // Seven 64-bit values per page: a count beyond the map is damage.
        if (sec.pageCount > (secMap.size() - cur.pos) / 56) {
            note("section " + sec.name + " lists more pages than its map holds");
            return false;
        }
        for (std::uint64_t k = 0; k < sec.pageCount; ++k) {
            const std::uint64_t start = cur.u64();
            const std::uint64_t dataSize = cur.u64();
            const std::uint64_t id = cur.u64();
            const std::uint64_t uSize = cur.u64();
            const std::uint64_t cSize = cur.u64();
            cur.u64();
            cur.u64();
            // The address and size come from the pages map, while the offset and sizes come from
            // this entry. The key in sec.pages is cut to 32 bits.
            dwgPageRecord pg = pages.count(id) ? pages[id] : dwgPageRecord();
            pg.id = static_cast<std::int64_t>(id);
            pg.startOffset = start;
            pg.dataSize = dataSize;
            pg.uSize = uSize;
            pg.cSize = cSize;
            sec.pages[static_cast<std::uint32_t>(id)] = pg;
        }
        // Unnamed sections are skipped. Named ones get ids from 1 upward. A later section of the
        // same kind replaces the earlier one, and every unknown name shares SecUnknown.
        if (!sec.name.empty()) {
            sec.id = nextId++;
            sectionTable[sectionKindOf(sec.name)] = sec;
        }
    }
    // Only file reads are checked here, because the section map was parsed from memory through the
    // cursor.
    if (!fileBuffer->isGood()) {
        note("file header cut short");
        return false;
    }
    return true;
}

// Reads each page in key order at its pages-map address, decodes its 251-byte interleaved blocks
// and decompresses the result into out at startOffset. out must already have the section size,
// which loadSection provides.
bool dwgReader21::parseDataPage(const dwgSectionRecord& sec, std::vector<std::uint8_t>* out) {
    const std::uint64_t fileSize = fileBuffer->size();
    for (const auto& it : sec.pages) {
        const dwgPageRecord& pg = it.second;
        if (pg.address >= fileSize || pg.size > fileSize - pg.address ||
            !fileBuffer->setPosition(pg.address)) {
            note("page of section " + sec.name + " beyond the end of the file");
            return false;
        }
        // Example: a page size of 0x7400 gives 29696 / 255 = 116 blocks of 255 coded bytes.
        const std::uint64_t blocks = (pg.size / 255) & 0xFF;
        std::vector<std::uint8_t> coded(blocks * 255);
        if (!coded.empty() && !fileBuffer->getBytes(coded.data(), coded.size())) {
            note("page of section " + sec.name + " cut short");
            return false;
        }
        std::vector<std::uint8_t> data(blocks * 251);
        if (blocks > 0)
            dwgRSCodec::decode251I(coded.data(), data.data(), static_cast<std::uint32_t>(blocks));
        const std::uint64_t cSize = pg.cSize & 0xFFFFFFFFu;
        const std::uint64_t uSize = pg.uSize & 0xFFFFFFFFu;
        const std::uint64_t start = pg.startOffset & 0xFFFFFFFFu;
        // These bounds keep decompression reading inside the decoded data and writing inside out.
        if (cSize > data.size() || start > out->size() || uSize > out->size() - start) {
            note("page of section " + sec.name + " outside the section");
            return false;
        }
        if (!dwgCompressor::decompress21(data.data(), out->data() + start, cSize, uSize)) {
            note("page of section " + sec.name + " does not decompress");
            return false;
        }
    }
    return true;
}

bool dwgReader21::loadSection(int kind, std::vector<std::uint8_t>* out) {
    auto it = sectionTable.find(kind);
    // A negative id is treated the same as an absent section.
    if (it == sectionTable.end() || it->second.id < 0) {
        note("section missing");
        return false;
    }
    // The size is checked against allocationLimit before out is sized from this file-supplied
    // value.
    if (it->second.size > allocationLimit()) {
        note("section " + it->second.name + " larger than the file allows");
        return false;
    }
    out->assign(it->second.size, 0);
    return parseDataPage(it->second, out);
}

bool dwgReader21::readDwgHeader(DRW_HeaderVars& hdr) {
    std::vector<std::uint8_t> bytes;
    if (!loadSection(DRW_Dwg::SecHeader, &bytes))
        return false;
    // Two cursors over the same bytes are passed to readHeaderVariables, one as the main stream
    // and one as the string stream.
    dwgBuffer buf(bytes.data(), bytes.size(), &decoder);
    dwgBuffer strBuf(bytes.data(), bytes.size(), &decoder);
    traceSentinel(&buf, DRW_Dwg::SecHeader, true);
    const bool ok = readHeaderVariables(hdr, &buf, &strBuf);
    // An overrun is reported as failure even when readHeaderVariables itself succeeded.
    if (!buf.isGood()) {
        note("header variables run past the header section");
        return false;
    }
    return ok;
}

bool dwgReader21::readDwgClasses() {
    std::vector<std::uint8_t> bytes;
    if (!loadSection(DRW_Dwg::SecClasses, &bytes))
        return false;
    dwgBuffer buf(bytes.data(), bytes.size(), &decoder);
    return readClassesSection(&buf, bytes.size());
}

bool dwgReader21::readDwgHandles() {
    std::vector<std::uint8_t> bytes;
    if (!loadSection(DRW_Dwg::SecHandles, &bytes))
        return false;
    dwgBuffer buf(bytes.data(), bytes.size(), &decoder);
    return dwgReader::readDwgHandles(&buf, 0, bytes.size());
}

// The objects section is kept in objectsBuffer because readDwgBlocks, readDwgEntities and
// readDwgObjects reuse it, so this call must come first. On failure the buffer is emptied so that
// those later calls see no data.
bool dwgReader21::readDwgTables(DRW_HeaderVars& hdr) {
    if (!loadSection(DRW_Dwg::SecObjects, &objectsBuffer)) {
        objectsBuffer.clear();
        objectsBufferSize = 0;
        return false;
    }
    objectsBufferSize = objectsBuffer.size();
    dwgBuffer buf(objectsBuffer.data(), objectsBufferSize, &decoder);
    return dwgReader::readDwgTables(hdr, &buf);
}

bool dwgReader21::readDwgBlocks(DRW_Interface& intfa) {
    // Each read creates a new cursor at the start of the stored objects bytes.
    dwgBuffer buf(objectsBuffer.data(), objectsBufferSize, &decoder);
    return dwgReader::readDwgBlocks(intfa, &buf);
}

bool dwgReader21::readDwgEntities(DRW_Interface& intfa) {
    dwgBuffer buf(objectsBuffer.data(), objectsBufferSize, &decoder);
    return dwgReader::readDwgEntities(intfa, &buf);
}

bool dwgReader21::readDwgObjects(DRW_Interface& intfa) {
    dwgBuffer buf(objectsBuffer.data(), objectsBufferSize, &decoder);
    return dwgReader::readDwgObjects(intfa, &buf);
}
