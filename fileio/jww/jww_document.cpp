/*
 * Reads a JWW drawing from a binary stream into typed record lists. Little-endian primitives feed
 * the text readers, LoadHeader checks the signature and version and steps over the fixed header
 * fields, and LoadAll walks the archive's class-tagged objects and sends each one, by class name,
 * to a per-record reader. Every record reader starts with readHead, and the version set by
 * LoadHeader decides which optional fields exist. Records that follow a CDataList go into the
 * block store until its element count is reached; all others go to the document's public lists.
 * LoadAll is the entry point, since it checks the input stream and clears the block store first.
 */
#include "fileio/jww/jww_document.h"

#include <cstring>
#include <iostream>

namespace {

// Lengths above this only print a warning in ReadData; the read still goes ahead at the full
// length.
constexpr std::int32_t kLargeData = 1024;
// Longest text ReadRecordText returns; longer texts are cut to this many bytes.
constexpr std::size_t kRecordTextMax = 511;

} // namespace

// Linear search over classes in the order they were registered; front() is the empty entry the
// constructor always adds, so an unmatched index gives the empty name and LoadAll then reads
// nothing for that object.
const std::string& JWWClassTable::nameOf(std::uint32_t index) const {
    for (const Entry& e : m_entries)
        if (e.index == index)
            return e.name;
    return m_entries.front().name;
}

// Zero both for an unknown number and for a definition with no records.
std::uint32_t JWWBlockStore::recordCount(std::uint32_t number) const {
    for (const CDataList& d : m_definitions)
        if (d.number == number)
            return d.recordCount;
    return 0;
}

// Records of all definitions sit in one flat vector in definition order, so a definition's slice
// starts at the sum of the earlier counts. Example: counts 3 then 2 for numbers 7 and 9 give
// number 9 the records at indices 3 and 4; the m_records.size() bound shortens a slice when fewer
// records were stored.
std::vector<JWWBlockStore::Record> JWWBlockStore::recordsOf(std::uint32_t number) const {
    std::size_t first = 0;
    for (const CDataList& d : m_definitions) {
        if (d.number == number) {
            std::vector<Record> out;
            for (std::size_t i = first; i < first + d.recordCount && i < m_records.size(); ++i)
                out.push_back(m_records[i]);
            return out;
        }
        first += d.recordCount;
    }
    return {};
}

// An empty name leaves that stream unset, and LoadAll returns false when there is no input.
// Opening the output truncates that file at once.
JWWDocument::JWWDocument(const std::string& inputName, const std::string& outputName) {
    if (!inputName.empty())
        m_in = std::make_unique<std::ifstream>(inputName, std::ios::binary);
    if (!outputName.empty())
        m_out = std::make_unique<std::ofstream>(outputName, std::ios::binary | std::ios::trunc);
}

JWWDocument::~JWWDocument() = default;

// Reading past the end gives zeros: a record cut short keeps 0 in the fields it lacks.
std::uint8_t JWWDocument::u8() {
    unsigned char b[1] = {0};
    m_in->read(reinterpret_cast<char*>(b), 1);
    return b[0];
}

// Bytes are assembled low first, so 0x34 0x12 gives 0x1234 whatever the host byte order.
std::uint16_t JWWDocument::u16() {
    unsigned char b[2] = {0, 0};
    m_in->read(reinterpret_cast<char*>(b), 2);
    return std::uint16_t(b[0] | (b[1] << 8));
}

std::uint32_t JWWDocument::u32() {
    unsigned char b[4] = {0, 0, 0, 0};
    m_in->read(reinterpret_cast<char*>(b), 4);
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
}

// The eight bytes are packed into an integer from the last one down, which makes the first byte
// the lowest, and then copied bit for bit into the double.
double JWWDocument::f64() {
    unsigned char b[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    m_in->read(reinterpret_cast<char*>(b), 8);
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | b[i];
    double d = 0.0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Reads and discards rather than seeking, so skipping past the end just sets the stream's fail
// state.
void JWWDocument::skip(std::size_t bytes) {
    std::string scratch(bytes, '\0');
    m_in->read(&scratch[0], std::streamsize(bytes));
}

// Nonpositive lengths read nothing. The result is trimmed to the bytes actually read, so a short
// file gives a shorter string rather than trailing zeros.
std::string JWWDocument::ReadData(std::int32_t length) {
    if (length <= 0)
        return std::string();
    if (length > kLargeData)
        std::cerr << "JWWDocument::ReadData(" << length << "): requested data length is larger than " << kLargeData
                  << std::endl;
    std::string s(std::size_t(length), '\0');
    m_in->read(&s[0], length);
    s.resize(std::size_t(m_in->gcount()));
    return s;
}

// One length byte, with 0xFF as an escape to a 16-bit length: bytes FF 2C 01 give a 300-byte text,
// while a single 05 gives 5 bytes.
std::string JWWDocument::ReadSizedText() {
    std::uint32_t length = u8();
    if (length == 0)
        return std::string();
    if (length == 0xFF)
        length = u16();
    return ReadData(std::int32_t(length));
}

// Same length prefix as ReadSizedText, but a zero length still runs through the trimming below and
// yields an empty string.
std::string JWWDocument::ReadRecordText() {
    std::uint32_t length = u8();
    if (length == 0xFF)
        length = u16();
    // Read whole, kept to the field's size and to its first zero byte.
    std::string s(length, '\0');
    if (length > 0) {
        m_in->read(&s[0], std::streamsize(length));
        s.resize(std::size_t(m_in->gcount()));
    }
    const std::size_t zero = s.find('\0');
    if (zero != std::string::npos)
        s.resize(zero);
    if (s.size() > kRecordTextMax)
        s.resize(kRecordTextMax);
    return s;
}

bool JWWDocument::LoadHeader() {
    // Any other eight bytes, or a file too short to hold them, fail the load.
    signature = ReadData(8);
    if (signature != "JwwData.")
        return false;
    version = u32();
    // Versions below 300 other than 230 end the header here and still count as success, so LoadAll
    // reads the object count right after the version.
    if (!(version == 230 || version >= 300))
        return true;
    comment = ReadSizedText();
    // Each skipped size must match the header's fixed layout byte for byte; one wrong count
    // misaligns every record read after it.
    skip(2 * 4);
    for (int g = 0; g < 16; ++g)
        skip(4 + 4 + 8 + 4 + 16 * 8);
    skip(14 * 4);
    skip(7 * 4);
    skip(3 * 8);
    skip(2 * 4);
    skip(5 * 8);
    // The name lists are cleared first so a second load does not append to the first.
    layerNames.clear();
    for (int i = 0; i < 256; ++i)
        layerNames.push_back(ReadSizedText());
    layerGroupNames.clear();
    for (int i = 0; i < 16; ++i)
        layerGroupNames.push_back(ReadSizedText());
    skip(8 + 8 + 4 + 8);
    // Fields present only from version 300 on; leaving them out for older files keeps the offsets
    // aligned.
    if (version >= 300)
        skip(2 * 8);
    skip(4);
    skip(6 * 8);
    if (version >= 300)
        skip(8 * (3 * 8 + 4));
    else
        skip(4 * (3 * 8));
    if (version >= 300)
        skip(3 * 8 + 4 + 3 * 8 + 4);
    skip(10 * 8);
    skip(8);
    skip(10 * (4 + 4));
    skip(10 * (4 + 4 + 8));
    skip(8 * 4 * 4);
    skip(5 * 5 * 4);
    skip(4 * 4 * 4);
    skip(16 * 4);
    skip(9 * 8);
    skip(2 * 4);
    // Version 420 adds tables whose entries each carry a sized text, so they cannot be skipped by
    // a fixed size; the texts are read and dropped.
    if (version >= 420) {
        skip(257 * (4 + 4));
        for (int i = 0; i < 257; ++i) {
            ReadSizedText();
            skip(4 + 4 + 8);
        }
        skip(33 * 4 * 4);
        for (int i = 0; i < 33; ++i) {
            ReadSizedText();
            skip(4 + 10 * 8);
        }
    }
    skip(10 * (3 * 8 + 4));
    skip(3 * 8 + 2 * 4 + 2 * 8 + 4 + 6 * 8);
    return true;
}

// Field order here is the byte order in the file; this head comes before every record body, nested
// ones included.
void JWWDocument::readHead(JWWRecordHead& h) {
    h.version = version;
    h.group = u32();
    h.penStyle = u8();
    h.penColor = u16();
    if (version >= 351)
        h.penWidth = u16();
    h.layer = u16();
    h.layerGroup = u16();
    h.flags = u16();
}

void JWWDocument::readSen(CDataSen& r) {
    readHead(r.head);
    r.startX = f64();
    r.startY = f64();
    r.endX = f64();
    r.endY = f64();
}

void JWWDocument::readEnko(CDataEnko& r) {
    readHead(r.head);
    r.centerX = f64();
    r.centerY = f64();
    r.radius = f64();
    r.startAngle = f64();
    r.sweepAngle = f64();
    r.tiltAngle = f64();
    r.flatness = f64();
    r.fullCircle = u32();
}

void JWWDocument::readTen(CDataTen& r) {
    readHead(r.head);
    r.x = f64();
    r.y = f64();
    r.flag = u32();
    if (r.head.penStyle == 100) {
        r.code = u32();
        r.value1 = f64();
        r.value2 = f64();
    }
}

void JWWDocument::readMoji(CDataMoji& r) {
    readHead(r.head);
    r.startX = f64();
    r.startY = f64();
    r.endX = f64();
    r.endY = f64();
    r.kind = u32();
    r.sizeX = f64();
    r.sizeY = f64();
    r.spacing = f64();
    r.angle = f64();
    r.fontName = ReadRecordText();
    r.text = ReadRecordText();
}

void JWWDocument::readSolid(CDataSolid& r) {
    readHead(r.head);
    for (double& c : r.corner)
        c = f64();
    if (r.head.penColor == 10)
        r.color = u32();
}

void JWWDocument::readBlock(CDataBlock& r) {
    readHead(r.head);
    r.x = f64();
    r.y = f64();
    r.scaleX = f64();
    r.scaleY = f64();
    r.angle = f64();
    r.definition = u32();
}

void JWWDocument::readSunpou(CDataSunpou& r) {
    readHead(r.head);
    // The line and the text are complete records with their own heads, so a dimension holds three
    // heads: its own, the line's and the text's.
    readSen(r.line);
    readMoji(r.text);
    // From version 420 a mode, two more lines and four points follow, each again with its own
    // head.
    if (version >= 420) {
        r.mode = u16();
        readSen(r.lines[0]);
        readSen(r.lines[1]);
        for (CDataTen& p : r.points)
            readTen(p);
    }
}

void JWWDocument::readList(CDataList& r) {
    readHead(r.head);
    r.number = u32();
    r.value1 = u32();
    r.value2 = u32();
    r.name = ReadRecordText();
    // Its records follow as an archive list: the element count first.
    std::uint32_t count = u16();
    // 0xFFFF escapes to a 32-bit count, as with the object count in LoadAll.
    if (count == 0xFFFF)
        count = u32();
    r.recordCount = count;
}

bool JWWDocument::LoadAll() {
    if (!m_in)
        return false;
    // Only the block store is cleared; the seven lists and the class table are not, so loading
    // twice appends to them.
    blockStore.clear();
    if (!LoadHeader())
        return false;
    // The object count is read only to get past it; the loop below runs until the stream ends
    // instead.
    std::uint32_t total = u16();
    if (total == 0xFFFF)
        total = u32();
    (void)total;

    // Each new class and each object of a named class takes the next index, which keeps later
    // tagged references pointing at the right class. Example: a first object with a new-class tag
    // registers its class as 1, the object takes 2, and the next new class gets 3.
    std::uint32_t running = 1;
    bool definitionOpen = false;
    std::uint32_t collected = 0, expected = 0;
    // Stops at end of file or on any read failure; a record cut short leaves the stream failed, is
    // still stored, and ends the loop.
    while (m_in->good() && m_in->peek() != std::char_traits<char>::eof()) {
        const std::uint16_t tag = u16();
        // A null object tag carries no data.
        if (tag == 0x0000)
            continue;
        std::uint32_t index = 0;
        // Big class tags hold the class index in the following 32 bits, with the top flag bit
        // masked off.
        if (tag == 0x7FFF || tag == 0xFF7F) {
            index = u32() & 0x7FFFFFFF;
        } else if (tag == 0xFFFF) {
            schema = u16();
            const std::uint16_t length = u16();
            const std::string name = ReadData(length);
            classes.add(name, running);
            index = running++;
        } else {
            // With the top bit set, the low 15 bits name a known class; without it the tag is an
            // object reference, mapped to index 0 and the empty name, so nothing more is read.
            index = (tag & 0x8000) ? (tag & 0x7FFF) : 0;
        }
        const std::string name = classes.nameOf(index);
        // A definition closes once it has its count. Example: a CDataList with recordCount 2 sends
        // the next two entity records to the block store, and at the third, collected equals
        // expected and that record goes to its public list; with recordCount 0 it closes at the
        // very next tag.
        if (collected == expected)
            definitionOpen = false;
        // Inside an open definition a record goes to the block store and counts toward expected;
        // otherwise it is appended to the given public list.
        auto keep = [&](JWWRecordKind kind, auto& record, auto& list) {
            if (definitionOpen) {
                blockStore.addRecord(kind, record);
                ++collected;
            } else {
                list.push_back(record);
            }
        };
        // A new definition resets the counters, so one that starts before the previous one is full
        // cuts the previous one short.
        if (name == "CDataList") {
            CDataList d;
            readList(d);
            blockStore.addDefinition(d);
            definitionOpen = true;
            collected = 0;
            expected = d.recordCount;
        } else if (name == "CDataSen") {
            CDataSen r;
            readSen(r);
            keep(JWWSen, r, lines);
        } else if (name == "CDataEnko") {
            CDataEnko r;
            readEnko(r);
            keep(JWWEnko, r, arcs);
        } else if (name == "CDataTen") {
            CDataTen r;
            readTen(r);
            keep(JWWTen, r, points);
        } else if (name == "CDataMoji") {
            CDataMoji r;
            readMoji(r);
            keep(JWWMoji, r, texts);
        } else if (name == "CDataSolid") {
            CDataSolid r;
            readSolid(r);
            keep(JWWSolid, r, solids);
        } else if (name == "CDataBlock") {
            CDataBlock r;
            readBlock(r);
            keep(JWWBlock, r, blocks);
        } else if (name == "CDataSunpou") {
            CDataSunpou r;
            readSunpou(r);
            keep(JWWSunpou, r, dimensions);
        }
        // Every object with a registered class name takes an index, whether or not a branch above
        // read its data.
        if (!name.empty())
            ++running;
    }
    return true;
}
