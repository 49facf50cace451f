// The version-independent steps of the DWG reader: classes, the object map, tables, blocks,
// entities and objects. Every size taken from the file is checked against the bytes that are
// really there before anything is allocated for it.

#include "exchange/dwg/dwgreader.h"

#include "exchange/drw_debug.h"
#include "exchange/dwg/libdwgr.h"

namespace {

// Used by every note below, so each message names its object by the hex form that handleToHex
// gives.
std::string dwgHandleText(std::uint32_t h) {
    return "handle " + dwgBuffer::handleToHex(h);
}

// A move to a place the buffer does not hold is refused before the buffer sees it: a memory
// buffer would otherwise stay failed, and every later object read from it with it.
bool dwgSeek(dwgBuffer* buf, std::uint64_t pos) {
    // Checking pos against the size first matters: a memory stream accepts a move to exactly its
    // size, so for a 1000-byte buffer position 1000 would pass setPosition, and the next read
    // would then fail and leave the stream bad. Here it is refused before that can happen.
    return pos < buf->size() && buf->setPosition(pos) && buf->isGood();
}

} // namespace

// ---------------------------------------------------------------- classes

bool DRW_ClassEntry::parseDwg(DRW_Version version, dwgBuffer* buf, dwgBuffer* strBuf) {
    // The counts and flags come from buf, while the three names come from strBuf. Before 2007 both
    // are the same buffer. From 2007 on strBuf is a second cursor placed on the string stream, so
    // the two advance separately.
    classNum = buf->getBitShort();
    proxyFlag = buf->getBitShort();
    appName = strBuf->getText(version);
    className = strBuf->getText(version);
    recName = strBuf->getText(version);
    wasaProxyFlag = buf->getBit();
    // entityFlag is 1 only when this bit short equals 0x1F2; any other value gives 0.
    entityFlag = buf->getBitShort() == 0x1F2 ? 1 : 0;
    if (version > AC1015) {
        // These five longs exist only after AC1015. Only the first is kept; the other four are
        // read to keep the bit position right for the next class.
        instanceCount = buf->getBitLong();
        buf->getBitLong(); // the class's DWG version
        buf->getBitLong(); // its maintenance version
        buf->getBitLong();
        buf->getBitLong();
    }
    // Runs even when a read failed. A partly read class still gets objType set from whatever
    // recName holds.
    toObjectType();
    return buf->isGood();
}

// Maps a class's record name to the fixed type numbers that readDwgEntity and readDwgObject switch
// on: 77, 78 and 101 reach entity cases, and 102 is handled as an image definition. A name not in
// the table gives 0, and readDwgEntity then keeps the class number itself.
void DRW_ClassEntry::toObjectType() {
    static const struct {
        const char* name;
        int type;
    } kinds[] = {{"LWPOLYLINE", 77}, {"HATCH", 78},  {"GROUP", 72},
                 {"LAYOUT", 82},     {"IMAGE", 101}, {"IMAGEDEF", 102}};
    // Reset first, so a class whose name matches none of the six always ends with 0 and not a
    // stale value.
    objType = 0;
    for (const auto& k : kinds) {
        if (recName == k.name) {
            objType = k.type;
            return;
        }
    }
}

// ---------------------------------------------------------------- control objects

bool DRW_ObjControl::parseDwg(DRW_Version version, dwgBuffer* buf, std::uint32_t bs) {
    // The common table header is parsed first. It sets objectType, objSize, xDictFlag and handle,
    // which the steps below depend on.
    if (!DRW_TableEntry::parseDwg(version, buf, nullptr, bs))
        return false;
    // Number of entries the control lists. It is bounded by the bit check below before any loop
    // runs.
    const std::uint32_t count = buf->getBitLong();
    std::uint8_t extraDimHandles = 0;
    // Only the dimension style control (type 0x44, as readDwgTables passes it) carries this extra
    // count after R14. Those handles are read past at the end and not kept.
    if (objectType == 0x44 && version > AC1014)
        extraDimHandles = buf->getRawChar();
    // From 2010 the handle stream sits at bit objSize of the record. For example, objSize 1234
    // places it at byte 154, bit 2.
    if (version > AC1018)
        buf->getBit(); // string stream present
    if (version > AC1021) {
        // From 2010 the handles follow the data at the end of the object.
        buf->setPosition(objSize >> 3);
        buf->setBitPos(static_cast<std::uint8_t>(objSize & 7));
    }
    // The owner handle is discarded. The xdictionary handle is read only when xDictFlag is not 1.
    buf->getHandle(); // null handle
    if (xDictFlag != 1)
        buf->getHandle();
    // The block record control (0x30) and line type control (0x38) list two handles beyond count.
    // total is 64-bit so that count plus 2 and the multiply by 8 cannot wrap.
    std::uint64_t total = count;
    if (objectType == 0x30 || objectType == 0x38)
        total += 2; // model and paper space, or BYLAYER and BYBLOCK
    // Every handle takes at least one byte: a count beyond the bits left is damage.
    if (total * 8 > buf->remainingBits() + 8) {
        // Example: count 1000 needs at least 8000 bits, so with 800 bits left (8000 > 808) the
        // control is marked bad and no entry is read. The +8 allows for the bits of the current
        // byte.
        buf->markBad();
        return false;
    }
    // Each handle is resolved against this control's own handle, because offset handles are
    // relative to the object that holds them.
    for (std::uint64_t i = 0; i < total && buf->isGood(); ++i) {
        const dwgHandleRef h = buf->getOffsetHandle(handle);
        // Null references are dropped, so entryHandles can hold fewer than total handles.
        if (h.ref != 0)
            entryHandles.push_back(h.ref);
    }
    // Read only to move past them; a failure here still makes the result false.
    for (std::uint8_t i = 0; i < extraDimHandles && buf->isGood(); ++i)
        buf->getOffsetHandle(handle);
    return buf->isGood();
}

// ---------------------------------------------------------------- the reader object

dwgReader::dwgReader(std::istream* stream, dwgR* p) : fileBuffer(new dwgBuffer(stream)), parent(p) {
    // This decoder is shared. Every record buffer that fetchRecord and readDwgHandles create
    // points at it, so a later change of version or code page reaches all of them.
    decoder.selectVersion(AC1021, false);
    decoder.selectCodePage("UTF-16", false);
}

dwgReader::~dwgReader() = default;

// Every message is printed. Only the first one is kept in problem_, so a later message never
// replaces the earliest cause.
void dwgReader::note(const std::string& what) {
    DRW_Debug::instance()->print(what);
    if (problem_.empty())
        problem_ = what;
}

// The bound is fileSize * 64 + 1 MiB; for example, a 10 MiB file allows 641 MiB. With no file
// buffer it is just 1 MiB.
std::uint64_t dwgReader::allocationLimit() const {
    // Decompressed data may exceed the file, but not by more than the best ratio of the
    // compressors allows; keep a generous bound that still stops absurd sizes.
    const std::uint64_t fileSize = fileBuffer ? fileBuffer->size() : 0;
    return fileSize * 64 + (1u << 20);
}

// Takes 16 bytes from buf whatever they hold and always returns true. Calling it still matters,
// because it moves buf past the 16 bytes.
bool dwgReader::traceSentinel(dwgBuffer* buf, int section, bool atStart) {
    (void)section;
    (void)atStart;
    // On a short buffer getBytes fails and marks the stream bad. The caller sees that through
    // isGood, not through this return value.
    std::uint8_t bytes[16];
    buf->getBytes(bytes, 16);
    return true;
}

// Returns an empty string when the table type has no map here, or when the handle is not in that
// map. Entities then keep a blank style or block name.
std::string dwgReader::tableEntryName(int tableType, std::uint32_t handle) const {
    auto find = [handle](const auto& map) -> std::string {
        auto it = map.find(handle);
        return it == map.end() ? std::string() : it->second->name;
    };
    switch (tableType) {
    case DRW::TT_LTYPE:
        return find(lineTypeMap);
    case DRW::TT_LAYER:
        return find(layerMap);
    case DRW::TT_STYLE:
        return find(textStyleMap);
    case DRW::TT_DIMSTYLE:
        return find(dimStyleMap);
    case DRW::TT_BLOCK_RECORD:
        return find(blockRecordMap);
    default:
        return std::string();
    }
}

// Each name is filled only when its reference is found. Otherwise the entity keeps whatever name
// it already had.
void dwgReader::resolveLayerAndLineType(DRW_Entity* e) const {
    if (!e)
        return;
    auto lt = lineTypeMap.find(e->lineTypeRef.ref);
    if (lt != lineTypeMap.end())
        e->lineType = lt->second->name;
    auto ly = layerMap.find(e->layerRef.ref);
    if (ly != layerMap.end())
        e->layer = ly->second->name;
}

// Forwards to the header parser together with the reader's version and maintenance version, which
// decide which variables are present.
bool dwgReader::readHeaderVariables(DRW_HeaderVars& hdr, dwgBuffer* buf, dwgBuffer* strBuf) {
    return hdr.parseDwg(version, buf, strBuf, maintenanceVersion);
}

// ---------------------------------------------------------------- classes section

bool dwgReader::readClassesSection(dwgBuffer* buf, std::uint64_t sectionSize) {
    // The 16 bytes before the class data are consumed here. The size long follows them.
    traceSentinel(buf, DRW_Dwg::SecClasses, true);
    // Before 2004 this long counts the bytes of class records that follow. In later versions it is
    // read over and not used again.
    const std::uint32_t size = buf->getRawLong();
    // The class records are copied into a private vector. Parsing them through cbuf keeps a
    // damaged record from reading past the section into the rest of the file.
    if (version < AC1018) {
        // A size other than sectionSize - 38 only prints a warning. The check against the bytes
        // left below decides whether reading goes on.
        if (sectionSize >= 38 && size != sectionSize - 38)
            DRW_Debug::instance()->print("\nWARNING dwgReader15::readDwgClasses size are ");
        // The class data must lie in the file: refuse before allocating.
        if (!buf->isGood() || size > buf->remainingBytes()) {
            note("classes section larger than the file");
            return false;
        }
        // Allocated only after the check above, so a huge size from a damaged file cannot request
        // memory the file could never fill.
        std::vector<std::uint8_t> bytes(size);
        if (size > 0 && !buf->getBytes(bytes.data(), size)) {
            note("classes section cut short");
            return false;
        }
        // Both the data and the strings of a pre-2004 class come from cbuf, so it is passed twice
        // to parseDwg.
        dwgBuffer cbuf(bytes.data(), size, &decoder);
        // The size >= 2 test comes first because size - 1 would wrap to 0xFFFFFFFF for a size of
        // 0. The loop stops once fewer than two bytes remain.
        while (size >= 2 && cbuf.getPosition() < size - 1 && cbuf.isGood()) {
            auto entry = std::make_unique<DRW_ClassEntry>();
            entry->parseDwg(version, &cbuf, &cbuf);
            if (!cbuf.isGood())
                break;
            const std::uint16_t num = entry->classNum;
            // Keyed by class number, so a repeated number keeps the class read last.
            classMap[num] = std::move(entry);
        }
        // The CRC after the class data is read over, not compared.
        buf->getRawShort(); // CRC
        traceSentinel(buf, DRW_Dwg::SecClasses, false);
        if (!cbuf.isGood())
            note("a class record runs past the classes section");
        return cbuf.isGood();
    }

    // bitSize is the bit length of the class data, used only from 2007 on to find the string
    // stream. bitBase adds 32 bits for the extra long that later 2010+ files carry.
    std::uint32_t bitSize = 0;
    std::uint64_t bitBase = 0;
    // For 2010+ with maintenance version above 3, an extra long precedes bitSize and shifts every
    // later bit offset by 32.
    if (version > AC1021) {
        if (maintenanceVersion > 3) {
            buf->getRawLong();
            bitBase = 32;
        }
        bitSize = buf->getRawLong();
    } else if (version == AC1021) {
        bitSize = buf->getRawLong();
    }
    // Class numbers start at 500, so maxClass sets how many records follow.
    const std::uint16_t maxClass = buf->getBitShort();
    buf->getRawChar();
    buf->getRawChar();
    buf->getBit();

    // From 2007 on a copy of buf reads the strings. It is placed explicitly below, so the data
    // cursor in buf and the string cursor move independently. For AC1018 strBuf stays buf and the
    // strings are read inline.
    dwgBuffer strCopy = *buf;
    dwgBuffer* strBuf = buf;
    if (version > AC1018) {
        strBuf = &strCopy;
        // The end flag of the string stream lies at bitSize + 159 + bitBase. For example, bitSize
        // 1000 and bitBase 0 give bit 1159, which is byte 144, bit 7.
        const std::uint64_t flagBit = bitSize + 159 + bitBase;
        if (flagBit >= buf->size() * 8) {
            note("classes string stream beyond the section");
            return false;
        }
        std::uint64_t p = flagBit;
        strBuf->setPosition(p >> 3);
        strBuf->setBitPos(static_cast<std::uint8_t>(p & 7));
        strBuf->getBit(); // end flag
        // The string stream's size occupies the 16 bits just before the flag bit (159 - 143 = 16).
        p = bitSize + 143 + bitBase;
        strBuf->setPosition(p >> 3);
        strBuf->setBitPos(static_cast<std::uint8_t>(p & 7));
        // Holds only 15 bits of size; the top bit says a further 16-bit part lies before it.
        std::uint32_t strSize = strBuf->getRawShort();
        // Example: a low part of 0x8005 and a high part of 2 give (2 << 15) | 5 = 65541 bits.
        if (strSize & 0x8000) {
            p -= 16;
            strBuf->setPosition(p >> 3);
            strBuf->setBitPos(static_cast<std::uint8_t>(p & 7));
            const std::uint32_t hi = strBuf->getRawShort();
            // p now points at the high part, and the strings end there.
            strSize = (hi << 15) | (strSize & 0x7FFF);
        }
        // Refused when it would make p wrap below zero. Then the strings would have to start
        // before the section.
        if (strSize > p) {
            note("classes string stream larger than the section");
            return false;
        }
        // The strings occupy the strSize bits that end at p, so reading begins at p - strSize.
        p -= strSize;
        strBuf->setPosition(p >> 3);
        strBuf->setBitPos(static_cast<std::uint8_t>(p & 7));
    }
    // A maxClass below 500 means no classes. Example: maxClass 505 gives 6 records, numbered 500
    // to 505.
    if (maxClass >= 500) {
        // Counting from 499 rather than 500 includes maxClass itself.
        const std::uint32_t count = maxClass - 499u;
        // Both cursors are tested, because a class can run out of data bits or out of string bits.
        for (std::uint32_t i = 0; i < count && buf->isGood() && strBuf->isGood(); ++i) {
            auto entry = std::make_unique<DRW_ClassEntry>();
            entry->parseDwg(version, buf, strBuf);
            if (!buf->isGood() || !strBuf->isGood())
                break;
            const std::uint16_t num = entry->classNum;
            classMap[num] = std::move(entry);
        }
    }
    // last names the buffer the section ends in. Its state is what the caller gets back.
    dwgBuffer* last = buf;
    // The CRC follows the last data bit, rounded up to the next whole byte.
    if (version == AC1018) {
        // The CRC starts at the byte after the one holding the last bit read.
        if (buf->getBitPos() != 0)
            buf->setPosition(buf->getPosition() + 1);
        // Only read, not checked.
        buf->getRawShort();
        traceSentinel(buf, DRW_Dwg::SecClasses, false);
    } else if (version == AC1021) {
        // The fields behind the classes are not needed; only the position must be reachable.
        if (!buf->setPosition(sectionSize < size + 20u ? sectionSize : size + 20u))
            buf->markBad();
    } else {
        // From 2010 on the section ends after the string stream, so the tail is read through
        // strBuf, which now sits where the strings end.
        last = strBuf;
        if (strBuf->getBitPos() != 0)
            strBuf->setPosition(strBuf->getPosition() + 1);
        strBuf->getRawShort();
        strBuf->getRawShort();
        traceSentinel(strBuf, DRW_Dwg::SecClasses, false);
    }
    if (!last->isGood() || !strBuf->isGood() || !buf->isGood())
        note("a class record runs past the classes section");
    // A class failing in buf or strBuf is noted. The return value, however, reflects only the
    // buffer where the section ended.
    return last->isGood();
}

// ---------------------------------------------------------------- object map

bool dwgReader::readDwgHandles(dwgBuffer* dbuf, std::uint64_t offset, std::uint64_t size) {
    // offset comes from the file header. A value at or beyond the end is refused before any read.
    if (!dwgSeek(dbuf, offset)) {
        note("object map beyond the end of the file");
        return false;
    }
    // The map's sections are read until the cursor reaches offset + size or a read fails.
    const std::uint64_t end = offset + size;
    while (dbuf->getPosition() < end && dbuf->isGood()) {
        const std::uint64_t start = dbuf->getPosition();
        // Each section begins with its own length, stored big-endian and counting these two bytes.
        // A section of exactly 2 holds no pairs.
        const std::uint16_t secSize = dbuf->getBigEndianShort();
        if (!dbuf->isGood())
            break;
        // A length under 2 is impossible, and one beyond the bytes after start cannot be held.
        // Either ends the map with the stream marked bad.
        if (secSize < 2 || secSize > dbuf->size() - start) {
            dbuf->markBad();
            break;
        }
        // The cursor goes back to start, so the copy below includes the two length bytes, and hbuf
        // then skips them at position 2.
        dbuf->setPosition(start);
        std::vector<std::uint8_t> bytes(secSize);
        if (!dbuf->getBytes(bytes.data(), secSize))
            break;
        if (secSize > 2) {
            dwgBuffer hbuf(bytes.data(), secSize, &decoder);
            // The first two bytes are the length, already checked, so parsing starts after them.
            hbuf.setPosition(2);
            std::uint32_t lastHandle = 0;
            std::int64_t lastLoc = 0;
            while (hbuf.getPosition() < secSize && hbuf.isGood()) {
                // Handles and locations are stored as deltas from the previous pair. For example,
                // (+5, +100) then (+1, +40) gives handle 5 at 100 and handle 6 at 140. A location
                // delta may be negative.
                lastHandle += hbuf.getModularChar();
                lastLoc += hbuf.getSignedModularChar();
                if (!hbuf.isGood())
                    break;
                // A handle listed twice keeps the location read last.
                handleMap[lastHandle] = dwgObjectRef(0, lastHandle, static_cast<std::uint32_t>(lastLoc));
            }
        }
        // The two CRC bytes after each section are read so the next section starts at the right
        // place.
        dbuf->getBigEndianShort(); // CRC, not compared
    }
    if (!dbuf->isGood())
        note("object map cut short");
    return dbuf->isGood();
}

// Copies one object record out of the file into rec->bytes and gives it its own dwgBuffer. Nothing
// a record's parser reads can then reach beyond its own size. rec->buf points into rec->bytes, so
// rec must outlive every use of that buffer.
bool dwgReader::fetchRecord(dwgBuffer* dbuf, const dwgObjectRef& ref, Record* rec, bool peek) {
    // The size fields take at most eight bytes; a real record and its CRC take more than that.
    if (!dwgSeek(dbuf, ref.loc) || dbuf->remainingBytes() < 8)
        return false;
    // The size counts bytes of record data. The CRC after the data is not read.
    const std::uint32_t size = dbuf->getModularShort();
    rec->handleBits = 0;
    // From 2010 on, the size of the trailing handle stream in bits follows. Parsers use it to find
    // the handles at the end of the data.
    if (version > AC1021)
        rec->handleBits = dbuf->getModularChar();
    // A record larger than what follows it cannot be real.
    if (!dbuf->isGood() || size > dbuf->remainingBytes() ||
        std::uint64_t(rec->handleBits) > std::uint64_t(size) * 8)
        return false;
    // Allocated only after size has been checked against the bytes left, so a damaged size cannot
    // request more than the file holds.
    rec->bytes.assign(size, 0);
    if (size > 0 && !dbuf->getBytes(rec->bytes.data(), size))
        return false;
    // Every record shares the reader's decoder.
    rec->buf.reset(new dwgBuffer(rec->bytes.data(), size, &decoder));
    rec->type = 0;
    // Peeking reads the type, then rewinds to bit 0. The parser then starts at the record's first
    // bit, as if nothing had been read.
    if (peek) {
        rec->type = rec->buf->getObjectType(version);
        rec->buf->setPosition(0);
        rec->buf->setBitPos(0);
    }
    return true;
}

// ---------------------------------------------------------------- tables

bool dwgReader::readControlOnly(std::uint32_t ctrlHandle, int ctrlType, bool parse, dwgBuffer* dbuf) {
    // A missing control is simply false here. This path only feeds the trace, so nothing is noted.
    auto it = handleMap.find(ctrlHandle);
    if (it == handleMap.end())
        return false;
    const dwgObjectRef ref = it->second;
    // Removed before the record is read, so a control that fails to read is not retried by the
    // entity pass.
    handleMap.erase(it);
    Record rec;
    if (!fetchRecord(dbuf, ref, &rec, true) || rec.type != ctrlType)
        return false;
    // With parse false only the record's type is checked.
    if (!parse)
        return true;
    DRW_ObjControl ctrl;
    return ctrl.parseDwg(version, rec.buf.get(), rec.handleBits);
}

template <class T>
bool dwgReader::readTable(DRW_HeaderVars& hdr, std::uint32_t ctrlHandle, int ctrlType, const char* what,
                          std::map<std::uint32_t, std::unique_ptr<T>>& map, dwgBuffer* dbuf) {
    (void)hdr;
    // Reads one table through its control object, parses every entry the control lists, and stores
    // each entry under the handle it parsed. Every handle it reaches is taken out of handleMap
    // first, so the later entity pass never meets a table object.
    auto it = handleMap.find(ctrlHandle);
    if (it == handleMap.end()) {
        note(std::string(what) + " control not found");
        return false;
    }
    const dwgObjectRef ref = it->second;
    // Erased before fetching, so a damaged control is not read again as an entity.
    handleMap.erase(it);
    Record rec;
    bool ok = true;
    DRW_ObjControl ctrl;
    if (!fetchRecord(dbuf, ref, &rec, true) || rec.type != ctrlType) {
        note(std::string(what) + " control of a wrong type at " + dwgHandleText(ref.handle));
        return false;
    }
    // A control that fails part way still walks the entries it collected before the failure, but
    // the table is reported as not fully read.
    if (!ctrl.parseDwg(version, rec.buf.get(), rec.handleBits)) {
        note(std::string(what) + " control damaged at " + dwgHandleText(ref.handle));
        ok = false;
    }
    // Each listed entry is taken from handleMap and parsed. A damaged entry is still stored, so
    // names resolved from the tables still find it.
    for (std::uint32_t h : ctrl.entryHandles) {
        auto e = handleMap.find(h);
        if (e == handleMap.end()) {
            note(std::string(what) + " entry not found: " + dwgHandleText(h));
            ok = false;
            continue;
        }
        const dwgObjectRef eref = e->second;
        // Erased before fetching, for the same reason as the control.
        handleMap.erase(e);
        Record erec;
        auto entry = std::make_unique<T>();
        bool parsed = false;
        if (fetchRecord(dbuf, eref, &erec, false))
            parsed = entry->parseDwg(version, erec.buf.get(), erec.handleBits);
        if (!parsed) {
            note(std::string(what) + " entry damaged at " + dwgHandleText(eref.handle));
            ok = false;
        }
        // The key is the handle the entry parsed, not the map handle it was found under. A
        // repeated key keeps the entry read last.
        const std::uint32_t key = entry->handle;
        map[key] = std::move(entry);
    }
    return ok;
}

bool dwgReader::readDwgTables(DRW_HeaderVars& hdr, dwgBuffer* dbuf) {
    bool ok = true;
    // Writing readTable before && ok makes every table read even after an earlier one failed. With
    // ok first, a false ok would skip the call.
    ok = readTable(hdr, hdr.linetypeCtrl, 0x38, "line type", lineTypeMap, dbuf) && ok;
    ok = readTable(hdr, hdr.layerCtrl, 0x32, "layer", layerMap, dbuf) && ok;
    // Line types are read before layers so that each layer's line type name can be filled in here.
    for (auto& it : layerMap) {
        auto lt = lineTypeMap.find(it.second->lineTypeRef.ref);
        if (lt != lineTypeMap.end())
            it.second->lineType = lt->second->name;
    }
    ok = readTable(hdr, hdr.styleCtrl, 0x34, "text style", textStyleMap, dbuf) && ok;
    ok = readTable(hdr, hdr.dimstyleCtrl, 0x44, "dimension style", dimStyleMap, dbuf) && ok;
    ok = readTable(hdr, hdr.vportCtrl, 0x40, "viewport", vportMap, dbuf) && ok;
    ok = readTable(hdr, hdr.blockCtrl, 0x30, "block record", blockRecordMap, dbuf) && ok;
    ok = readTable(hdr, hdr.appidCtrl, 0x42, "application", appIdMap, dbuf) && ok;
    // Traced only: what the trace shows must not change whether the drawing reads.
    if (DRW_Debug::instance()->level() == 1) {
        // Read only when the debug level is 1. The results are ignored, so tracing cannot change
        // whether a drawing is reported as read.
        readControlOnly(hdr.viewCtrl, 0x3C, true, dbuf);
        readControlOnly(hdr.ucsCtrl, 0x3E, true, dbuf);
        if (version < AC1018)
            readControlOnly(hdr.vpEntHeaderCtrl, 0x46, false, dbuf);
    }
    return ok;
}

// ---------------------------------------------------------------- blocks, entities, objects

bool dwgReader::readDwgBlocks(DRW_Interface& intfa, dwgBuffer* dbuf) {
    // Emits each block record's block to intfa: its own entities, then the end block. Every handle
    // it reaches leaves handleMap, so readDwgEntities later meets only entities outside any block.
    bool ok = true;
    for (auto& it : blockRecordMap) {
        DRW_Block_Record* bkr = it.second.get();
        // blockHandle points at the block entity that opens this record's definition.
        auto bh = handleMap.find(bkr->blockHandle);
        if (bh == handleMap.end()) {
            note("block entity not found for block " + bkr->name);
            ok = false;
            continue;
        }
        const dwgObjectRef bref = bh->second;
        // Erased before reading, so a block that fails here is not read again as an entity.
        handleMap.erase(bh);
        // fetchRecord seeks again. This earlier check exists so a bad location gets its own
        // message.
        if (!dwgSeek(dbuf, bref.loc)) {
            note("block at a bad location: " + dwgHandleText(bref.handle));
            ok = false;
            continue;
        }
        Record rec;
        DRW_Block bk;
        bool parsed = false;
        if (fetchRecord(dbuf, bref, &rec, false))
            parsed = bk.parseDwg(version, rec.buf.get(), rec.handleBits);
        if (!parsed) {
            note("block damaged: " + dwgHandleText(bref.handle));
            ok = false;
        }
        // Name, base point and flags come from the record, not from the parsed block entity. A
        // damaged block entity still opens a definition with the right name.
        resolveLayerAndLineType(&bk);
        bk.basePoint = bkr->insertionPoint;
        bk.flags = bkr->flags;
        bk.name = bkr->name;
        // The block is opened before its entities are read, so entities reported next belong to it
        // until endBlock.
        intfa.addBlock(bk);

        // Without an owner handle, the block's entities stay in handleMap and reach intfa later
        // through readDwgEntities.
        if (!bk.hasOwnerHandle) {
            // The block's entities travel with the entity pass.
            bk.ownerHandle = bkr->handle;
        } else if (version > AC1015) {
            // From 2004 on the record lists every entity handle directly.
            for (std::uint32_t h : bkr->entityHandles) {
                auto e = handleMap.find(h);
                if (e == handleMap.end()) {
                    note("entity of block not found: " + dwgHandleText(h));
                    ok = false;
                    continue;
                }
                dwgObjectRef eref = e->second;
                handleMap.erase(e);
                ok = readDwgEntity(dbuf, eref, intfa) && ok;
            }
        } else {
            // Before 2004 the entities form a chain from first to last. The link to follow comes
            // from nextEntityLink, which readDwgEntity sets from each entity it reads.
            std::uint32_t next = bkr->firstEntityHandle;
            // Each step removes one entry from the map, so the walk ends.
            while (next != 0) {
                auto e = handleMap.find(next);
                if (e == handleMap.end()) {
                    note("entity of block not found: " + dwgHandleText(next));
                    ok = false;
                    if (next == bkr->lastEntityHandle)
                        break;
                    // A missing link jumps to the last entity, so one hole skips the middle of the
                    // chain rather than ending the walk.
                    next = bkr->lastEntityHandle;
                    continue;
                }
                dwgObjectRef eref = e->second;
                handleMap.erase(e);
                ok = readDwgEntity(dbuf, eref, intfa) && ok;
                if (next == bkr->lastEntityHandle)
                    break;
                // readDwgEntity resets nextEntityLink to 0 at its start. An entity that failed to
                // read therefore ends the walk.
                next = nextEntityLink;
            }
        }

        // The end block is looked up even when the entities failed, so the definition is always
        // closed.
        auto eh = handleMap.find(bkr->endBlockHandle);
        if (eh == handleMap.end()) {
            // Closing the block anyway keeps later entities out of it.
            note("end block not found for block " + bkr->name);
            ok = false;
            // Closed even without an end block. Otherwise intfa would place every later entity
            // inside this block.
            intfa.endBlock();
            continue;
        }
        const dwgObjectRef eref = eh->second;
        handleMap.erase(eh);
        Record erec;
        DRW_Block end;
        // Marking it as the end lets the block parser read the end-block record.
        end.isEnd = true;
        bool endParsed = false;
        if (fetchRecord(dbuf, eref, &erec, false))
            endParsed = end.parseDwg(version, erec.buf.get(), erec.handleBits);
        if (!endParsed) {
            note("end block damaged: " + dwgHandleText(eref.handle));
            ok = false;
        }
        resolveLayerAndLineType(&end);
        // Called whether or not the end block parsed.
        intfa.endBlock();
    }
    return ok;
}

// Reads everything left in handleMap after tables and blocks. Objects that are not entities are
// moved to objectsMap by readDwgEntity.
bool dwgReader::readDwgEntities(DRW_Interface& intfa, dwgBuffer* dbuf) {
    bool ok = true;
    // Each pass removes at least the entry it takes. Reading a polyline can remove its vertices as
    // well, so the loop always ends.
    while (!handleMap.empty()) {
        auto it = handleMap.begin();
        // The reference is copied before the erase, because erasing invalidates the iterator that
        // holds it.
        dwgObjectRef ref = it->second;
        handleMap.erase(it);
        ok = readDwgEntity(dbuf, ref, intfa) && ok;
    }
    return ok;
}

// Fills pline with its vertices, taken out of handleMap, then drops the polyline's end marker from
// the map. Neither is met again as an entity.
bool dwgReader::readPolylineVertices(DRW_Polyline* pline, dwgBuffer* dbuf) {
    bool ok = true;
    // The vertex is parsed with the polyline's base z. It is added even when its record failed to
    // parse, so the vertex count still follows the handles.
    auto readVertex = [&](const dwgObjectRef& ref) {
        Record rec;
        DRW_Vertex vx;
        bool parsed = false;
        if (fetchRecord(dbuf, ref, &rec, true))
            parsed = vx.parseDwg(version, rec.buf.get(), rec.handleBits, pline->basePoint.z);
        // These links are what the pre-2004 walk below follows to the next vertex.
        nextEntityLink = vx.nextEntityHandle;
        prevEntityLink = vx.prevEntityHandle;
        // Only the position, bulge and the two widths are copied into the vertex handed to the
        // polyline.
        DRW_Vertex v(vx.basePoint.x, vx.basePoint.y, vx.basePoint.z, vx.bulge);
        v.stawidth = vx.stawidth;
        v.endwidth = vx.endwidth;
        pline->addVertex(v);
        if (!parsed)
            ok = false;
    };
    // From 2004 on, the polyline lists its vertex handles; before that, they are chained from
    // firstEH to lastEH.
    if (version > AC1015) {
        for (std::uint32_t h : pline->handlesList) {
            auto e = handleMap.find(h);
            if (e == handleMap.end()) {
                ok = false;
                continue;
            }
            const dwgObjectRef ref = e->second;
            handleMap.erase(e);
            readVertex(ref);
        }
    } else {
        // Same walk as a block's entities: a missing link jumps to lastEH, and reaching lastEH
        // ends it.
        std::uint32_t next = pline->firstEH;
        while (next != 0) {
            auto e = handleMap.find(next);
            if (e == handleMap.end()) {
                ok = false;
                if (next == pline->lastEH)
                    break;
                next = pline->lastEH;
                continue;
            }
            const dwgObjectRef ref = e->second;
            handleMap.erase(e);
            readVertex(ref);
            if (next == pline->lastEH)
                break;
            next = nextEntityLink;
        }
    }
    // Removing the end marker keeps it from being read as an entity. If the handle is not in the
    // map, this does nothing.
    handleMap.erase(pline->seqEndH.ref);
    return ok;
}

namespace {

// Parses one entity record, completes its names and hands it on.
template <class T, class Hand>
bool dwgHandEntity(dwgReader* rd, DRW_Version version, dwgBuffer* buf, std::uint32_t bs, std::uint32_t* next,
                   std::uint32_t* prev, Hand&& hand) {
    // Parses the entity and resolves its layer and line type. Its chain links are stored for the
    // walkers, and it is handed on even when parsing failed part way. Only the return value
    // carries the failure.
    T e;
    const bool ok = e.parseDwg(version, buf, bs);
    // Done before hand is called, so each handler passes on names, not just references.
    rd->resolveLayerAndLineType(&e);
    *next = e.nextEntityHandle;
    *prev = e.prevEntityHandle;
    // The handler fills any table name the entity needs, then passes it to intfa.
    hand(e);
    return ok;
}

} // namespace

// Reads one object by its map entry and sends it to intfa when it is a known entity. Any other
// type is set aside in objectsMap for readDwgObjects. Its chain links are left in nextEntityLink
// and prevEntityLink for the block and polyline walks.
bool dwgReader::readDwgEntity(dwgBuffer* dbuf, dwgObjectRef& obj, DRW_Interface& intfa) {
    // Reset first: an object that fails or is not an entity leaves 0, and a chain walk then stops
    // at it.
    nextEntityLink = 0;
    prevEntityLink = 0;
    if (!dwgSeek(dbuf, obj.loc)) {
        note("object at a bad location: " + dwgHandleText(obj.handle));
        return false;
    }
    Record rec;
    // Peeking gives the type without moving the record's cursor, so each parser starts at bit 0.
    if (!fetchRecord(dbuf, obj, &rec, true)) {
        note("object with a bad size: " + dwgHandleText(obj.handle));
        return false;
    }
    // Through int16 a type with its top bit set turns negative and reaches the default branch.
    int type = static_cast<std::int16_t>(rec.type);
    // Types from 500 up are numbered by the classes section. Such a type with no class is refused.
    if (type > 499) {
        auto c = classMap.find(static_cast<std::uint16_t>(type));
        if (c == classMap.end()) {
            note("class " + std::to_string(type) + " not found, " + dwgHandleText(obj.handle));
            return false;
        }
        // A class that toObjectType does not know keeps its class number, and ends in the default
        // branch.
        if (c->second->objType != 0)
            type = c->second->objType;
    }
    // Stored so readDwgObject can later recognise an image definition (102) without peeking again.
    obj.type = static_cast<std::uint32_t>(type);
    dwgBuffer* buf = rec.buf.get();
    const std::uint32_t bs = rec.handleBits;
    std::uint32_t* nx = &nextEntityLink;
    std::uint32_t* pv = &prevEntityLink;
    const DRW_Version v = version;
    bool ok = true;
    // Each case parses one entity type. Dimensions and leaders resolve a dimension style name,
    // text and mtext a text style name, and inserts a block name.
    switch (type) {
    case 1:
        ok = dwgHandEntity<DRW_Text>(this, v, buf, bs, nx, pv, [&](DRW_Text& e) {
            e.style = tableEntryName(DRW::TT_STYLE, e.styleH.ref);
            intfa.addText(e);
        });
        break;
    case 7:
    case 8:
        ok = dwgHandEntity<DRW_Insert>(this, v, buf, bs, nx, pv, [&](DRW_Insert& e) {
            e.name = tableEntryName(DRW::TT_BLOCK_RECORD, e.blockRecH.ref);
            intfa.addInsert(e);
        });
        break;
    case 15:
    case 16:
    case 29: {
        // Written out rather than through dwgHandEntity, because the vertices must be read and
        // added before the polyline reaches intfa.
        DRW_Polyline e;
        ok = e.parseDwg(v, buf, bs);
        resolveLayerAndLineType(&e);
        nextEntityLink = e.nextEntityHandle;
        prevEntityLink = e.prevEntityHandle;
        // Its result is not part of ok. A missing or damaged vertex does not mark the polyline as
        // damaged.
        readPolylineVertices(&e, dbuf);
        intfa.addPolyline(e);
        break;
    }
    case 17:
        ok = dwgHandEntity<DRW_Arc>(this, v, buf, bs, nx, pv, [&](DRW_Arc& e) { intfa.addArc(e); });
        break;
    case 18:
        ok = dwgHandEntity<DRW_Circle>(this, v, buf, bs, nx, pv, [&](DRW_Circle& e) { intfa.addCircle(e); });
        break;
    case 19:
        ok = dwgHandEntity<DRW_Line>(this, v, buf, bs, nx, pv, [&](DRW_Line& e) { intfa.addLine(e); });
        break;
    case 20:
        ok = dwgHandEntity<DRW_DimOrdinate>(this, v, buf, bs, nx, pv, [&](DRW_DimOrdinate& e) {
            e.style = tableEntryName(DRW::TT_DIMSTYLE, e.dimStyleH.ref);
            intfa.addDimOrdinate(e);
        });
        break;
    case 21:
        ok = dwgHandEntity<DRW_DimLinear>(this, v, buf, bs, nx, pv, [&](DRW_DimLinear& e) {
            e.style = tableEntryName(DRW::TT_DIMSTYLE, e.dimStyleH.ref);
            intfa.addDimLinear(e);
        });
        break;
    case 22:
        ok = dwgHandEntity<DRW_DimAligned>(this, v, buf, bs, nx, pv, [&](DRW_DimAligned& e) {
            e.style = tableEntryName(DRW::TT_DIMSTYLE, e.dimStyleH.ref);
            intfa.addDimAligned(e);
        });
        break;
    case 23:
        ok = dwgHandEntity<DRW_DimAngular3p>(this, v, buf, bs, nx, pv, [&](DRW_DimAngular3p& e) {
            e.style = tableEntryName(DRW::TT_DIMSTYLE, e.dimStyleH.ref);
            intfa.addDimAngular3P(e);
        });
        break;
    case 24:
        ok = dwgHandEntity<DRW_DimAngular>(this, v, buf, bs, nx, pv, [&](DRW_DimAngular& e) {
            e.style = tableEntryName(DRW::TT_DIMSTYLE, e.dimStyleH.ref);
            intfa.addDimAngular(e);
        });
        break;
    case 25:
        ok = dwgHandEntity<DRW_DimRadial>(this, v, buf, bs, nx, pv, [&](DRW_DimRadial& e) {
            e.style = tableEntryName(DRW::TT_DIMSTYLE, e.dimStyleH.ref);
            intfa.addDimRadial(e);
        });
        break;
    case 26:
        ok = dwgHandEntity<DRW_DimDiametric>(this, v, buf, bs, nx, pv, [&](DRW_DimDiametric& e) {
            e.style = tableEntryName(DRW::TT_DIMSTYLE, e.dimStyleH.ref);
            intfa.addDimDiametric(e);
        });
        break;
    case 27:
        ok = dwgHandEntity<DRW_Point>(this, v, buf, bs, nx, pv, [&](DRW_Point& e) { intfa.addPoint(e); });
        break;
    case 28:
        ok = dwgHandEntity<DRW_3Dface>(this, v, buf, bs, nx, pv, [&](DRW_3Dface& e) { intfa.add3dFace(e); });
        break;
    case 31:
        ok = dwgHandEntity<DRW_Solid>(this, v, buf, bs, nx, pv, [&](DRW_Solid& e) { intfa.addSolid(e); });
        break;
    case 32:
        ok = dwgHandEntity<DRW_Trace>(this, v, buf, bs, nx, pv, [&](DRW_Trace& e) { intfa.addTrace(e); });
        break;
    case 34:
        ok = dwgHandEntity<DRW_Viewport>(this, v, buf, bs, nx, pv,
                                         [&](DRW_Viewport& e) { intfa.addViewport(e); });
        break;
    case 35:
        ok = dwgHandEntity<DRW_Ellipse>(this, v, buf, bs, nx, pv,
                                        [&](DRW_Ellipse& e) { intfa.addEllipse(e); });
        break;
    case 36:
        ok = dwgHandEntity<DRW_Spline>(this, v, buf, bs, nx, pv, [&](DRW_Spline& e) { intfa.addSpline(e); });
        break;
    case 40:
        ok = dwgHandEntity<DRW_Ray>(this, v, buf, bs, nx, pv, [&](DRW_Ray& e) { intfa.addRay(e); });
        break;
    case 41:
        ok = dwgHandEntity<DRW_Xline>(this, v, buf, bs, nx, pv, [&](DRW_Xline& e) { intfa.addXline(e); });
        break;
    case 44:
        ok = dwgHandEntity<DRW_MText>(this, v, buf, bs, nx, pv, [&](DRW_MText& e) {
            e.style = tableEntryName(DRW::TT_STYLE, e.styleH.ref);
            intfa.addMText(e);
        });
        break;
    case 45:
        ok = dwgHandEntity<DRW_Leader>(this, v, buf, bs, nx, pv, [&](DRW_Leader& e) {
            e.style = tableEntryName(DRW::TT_DIMSTYLE, e.dimStyleH.ref);
            intfa.addDimLeader(e);
        });
        break;
    case 77:
        ok = dwgHandEntity<DRW_LWPolyline>(this, v, buf, bs, nx, pv,
                                           [&](DRW_LWPolyline& e) { intfa.addLWPolyline(e); });
        break;
    case 78:
        ok = dwgHandEntity<DRW_Hatch>(this, v, buf, bs, nx, pv, [&](DRW_Hatch& e) { intfa.addHatch(e); });
        break;
    case 101:
        ok = dwgHandEntity<DRW_Image>(this, v, buf, bs, nx, pv, [&](DRW_Image& e) { intfa.addImage(e); });
        break;
    default:
        // Anything that is not a handled entity is kept for the object pass and counts as read.
        objectsMap[obj.handle] = obj;
        return true;
    }
    if (!ok)
        note("entity of type " + std::to_string(type) + " damaged, " + dwgHandleText(obj.handle));
    return ok;
}

// Handles one object kept back by readDwgEntity. Image definitions are parsed and linked; every
// other object is moved to remainingMap unread.
bool dwgReader::readDwgObject(dwgBuffer* dbuf, dwgObjectRef& obj, DRW_Interface& intfa) {
    if (!dwgSeek(dbuf, obj.loc)) {
        note("object at a bad location: " + dwgHandleText(obj.handle));
        return false;
    }
    Record rec;
    if (!fetchRecord(dbuf, obj, &rec, false)) {
        note("object with a bad size: " + dwgHandleText(obj.handle));
        return false;
    }
    // Type 102 is the value toObjectType gives an IMAGEDEF class, set into obj.type by
    // readDwgEntity.
    if (obj.type == 102) {
        DRW_ImageDef e;
        const bool ok = e.parseDwg(version, rec.buf.get(), rec.handleBits);
        intfa.linkImage(e);
        if (!ok)
            note("image definition damaged, " + dwgHandleText(obj.handle));
        return ok;
    }
    // Kept by handle, so a later pass can find it. Counts as read.
    remainingMap[obj.handle] = obj;
    return true;
}

// Empties objectsMap: each object is read once and removed whether it succeeds or not.
bool dwgReader::readDwgObjects(DRW_Interface& intfa, dwgBuffer* dbuf) {
    bool ok = true;
    for (auto it = objectsMap.begin(); it != objectsMap.end();) {
        ok = readDwgObject(dbuf, it->second, intfa) && ok;
        // erase returns the next iterator, so the loop removes as it goes without invalidating it.
        it = objectsMap.erase(it);
    }
    return ok;
}
