/*
 * Reads the bit-packed DWG encoding from either an in-memory byte array or an istream, through two
 * stream classes that offer byte reads and seeks. dwgBuffer wraps one stream and keeps the byte
 * being read (currByte_) plus a bit offset (bitPos_). While bitPos_ is nonzero the stream already
 * stands one byte past currByte_, and the position, seek and byte readers all keep that rule.
 * Compound readers such as bit shorts, handles, texts and colours are built from getBit,
 * getTwoBits and getRawChar. Table-driven CRC-16 and CRC-32 are computed over byte ranges.
 */
#include "exchange/dwg/dwgbuffer.h"

#include <cstring>
#include <vector>

#include "exchange/drw_debug.h"
#include "exchange/drw_textcodec.h"

namespace {

// Each entry is the byte value run through eight steps of shift right, xoring in the constant
// whenever the bit shifted out was 1.
struct DwgCrcTables {
    std::uint16_t t16[256];
    std::uint32_t t32[256];
    DwgCrcTables() {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c16 = i;
            std::uint32_t c32 = i;
            for (int k = 0; k < 8; ++k) {
                c16 = (c16 & 1) ? (c16 >> 1) ^ 0xA001u : c16 >> 1;
                c32 = (c32 & 1) ? (c32 >> 1) ^ 0xEDB88320u : c32 >> 1;
            }
            t16[i] = static_cast<std::uint16_t>(c16);
            t32[i] = c32;
        }
    }
};

const DwgCrcTables& dwgCrcTables() {
    // As a function-local static, the tables are built once, on first use.
    static const DwgCrcTables tables;
    return tables;
}

} // namespace

namespace DRW_Dwg {

// There is no inversion, so the result of one call can be passed as the seed of the next to
// continue over data split into pieces.
std::uint16_t crc16(std::uint16_t seed, const std::uint8_t* data, std::uint64_t n) {
    const auto& t = dwgCrcTables().t16;
    std::uint16_t crc = seed;
    for (std::uint64_t i = 0; i < n; ++i)
        crc = static_cast<std::uint16_t>(t[(crc ^ data[i]) & 0xFF] ^ (crc >> 8));
    return crc;
}

std::uint32_t crc32(std::uint32_t seed, const std::uint8_t* data, std::uint64_t n) {
    const auto& t = dwgCrcTables().t32;
    // The seed is inverted on entry and the result on exit, so chaining calls over split data
    // gives the same value as one call over all of it.
    std::uint32_t crc = ~seed;
    for (std::uint64_t i = 0; i < n; ++i)
        crc = t[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

} // namespace DRW_Dwg

// ---------------------------------------------------------------- streams

dwgFileStream::dwgFileStream(std::istream* s) : stream_(s) {
    // The size is measured by seeking to the end and back; a failed tellg (negative) gives size 0.
    stream_->seekg(0, std::ios::end);
    const std::streamoff end = stream_->tellg();
    size_ = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    stream_->seekg(0, std::ios::beg);
}

bool dwgFileStream::read(std::uint8_t* s, std::uint64_t n) {
    stream_->read(reinterpret_cast<char*>(s), static_cast<std::streamsize>(n));
    // Because this returns good(), a short read at end of file reports false.
    return stream_->good();
}

std::uint64_t dwgFileStream::getPos() const {
    const std::streamoff p = stream_->tellg();
    return p > 0 ? static_cast<std::uint64_t>(p) : 0;
}

bool dwgFileStream::setPos(std::uint64_t p) {
    // Unlike the in-memory stream, positions equal to the size are rejected here as well.
    if (p >= size_)
        return false;
    stream_->seekg(static_cast<std::streamoff>(p));
    return stream_->good();
}

bool dwgCharStream::read(std::uint8_t* s, std::uint64_t n) {
    // If pos_ were past size_, the unsigned difference would wrap, so the second test catches that
    // case. With size 10, pos 8 and n 4, the read fails, good_ is cleared and pos_ stays at 8.
    if (size_ - pos_ < n || pos_ > size_) {
        good_ = false;
        return false;
    }
    if (n)
        std::memcpy(s, data_ + pos_, n);
    pos_ += n;
    return true;
}

bool dwgCharStream::setPos(std::uint64_t p) {
    // The end position itself is allowed, but beyond it the stream is marked bad and pos_ is
    // unchanged.
    if (p > size_) {
        good_ = false;
        return false;
    }
    pos_ = p;
    return true;
}

// ---------------------------------------------------------------- buffer

dwgBuffer::dwgBuffer(const std::uint8_t* buf, std::uint64_t size, DRW_TextEncoding* decoder)
    : stream_(new dwgCharStream(buf, size)), decoder_(decoder), size_(size) {}

dwgBuffer::dwgBuffer(std::istream* stream, DRW_TextEncoding* decoder)
    : stream_(new dwgFileStream(stream)), decoder_(decoder) {
    size_ = stream_->size();
}

// The clone gives the copy its own stream position, so the two buffers can read independently; the
// decoder pointer is shared.
dwgBuffer::dwgBuffer(const dwgBuffer& other)
    : stream_(other.stream_->clone()), decoder_(other.decoder_), size_(other.stream_->size()),
      currByte_(other.currByte_), bitPos_(other.bitPos_) {}

dwgBuffer& dwgBuffer::operator=(const dwgBuffer& other) {
    if (this != &other) {
        stream_.reset(other.stream_->clone());
        decoder_ = other.decoder_;
        size_ = stream_->size();
        currByte_ = other.currByte_;
        bitPos_ = other.bitPos_;
    }
    return *this;
}

// The next byte of the stream; a byte past the end reads as 0.
std::uint8_t dwgBuffer::fetch() {
    std::uint8_t b = 0;
    if (!stream_->read(&b, 1))
        b = 0;
    return b;
}

std::uint64_t dwgBuffer::getPosition() const {
    const std::uint64_t p = stream_->getPos();
    // A nonzero bit offset means the stream has already passed currByte_, so one is subtracted. A
    // stream at 11 with bitPos_ 3 reports byte 10.
    return bitPos_ != 0 && p > 0 ? p - 1 : p;
}

bool dwgBuffer::setPosition(std::uint64_t pos) {
    // Clearing the bit offset makes the next read fetch a whole fresh byte.
    bitPos_ = 0;
    return stream_->setPos(pos);
}

void dwgBuffer::setBitPos(std::uint8_t pos) {
    if (pos > 7)
        return;
    // Moving off a byte boundary fetches the byte into currByte_. Returning to 0 steps the stream
    // back one byte so that byte is read again whole, while changes between nonzero offsets keep
    // currByte_. Values above 7 are ignored.
    if (pos != 0 && bitPos_ == 0) {
        currByte_ = fetch();
    } else if (pos == 0 && bitPos_ != 0) {
        const std::uint64_t p = stream_->getPos();
        stream_->setPos(p > 0 ? p - 1 : 0);
    }
    bitPos_ = pos;
}

bool dwgBuffer::moveBitPos(std::int64_t bits) {
    if (bits == 0)
        return true;
    const std::int64_t t = static_cast<std::int64_t>(bitPos_) + bits;
    // The division is turned into a floor, so negative moves land correctly. With bitPos_ 3 and
    // bits -17, t = -14 gives bytes -2 and rest 2, and p*8 + 3 - 17 = (p - 2)*8 + 2 checks out.
    std::int64_t bytes = t / 8;
    std::int64_t rest = t % 8;
    if (rest < 0) {
        rest += 8;
        bytes -= 1;
    }
    const std::int64_t target = static_cast<std::int64_t>(getPosition()) + bytes;
    if (target < 0) {
        markBad();
        bitPos_ = 0;
        return false;
    }
    bitPos_ = 0;
    stream_->setPos(static_cast<std::uint64_t>(target));
    bitPos_ = static_cast<std::uint8_t>(rest);
    // Fetching the target byte leaves the stream one past it, which keeps the getPosition rule.
    if (bitPos_ != 0)
        currByte_ = fetch();
    return stream_->good();
}

std::uint64_t dwgBuffer::remainingBytes() const {
    const std::uint64_t p = stream_->getPos();
    // This uses the raw stream position, so a partly read byte is not counted.
    return p < size_ ? size_ - p : 0;
}

std::uint64_t dwgBuffer::remainingBits() const {
    const std::uint64_t off = bitOffset();
    return off < size_ * 8 ? size_ * 8 - off : 0;
}

void dwgBuffer::markBad() {
    stream_->fail();
}

bool dwgBuffer::getBytes(std::uint8_t* buf, std::uint64_t size) {
    if (!stream_->read(buf, size) || !stream_->good())
        return false;
    // When the buffer is unaligned, each output byte joins the low bits of the previous byte with
    // the top bits of the new one. currByte_ ends as the last byte read, so bitPos_ stays valid;
    // for bitPos_ 3 each output is (prev << 3) | (new >> 5).
    if (bitPos_ != 0) {
        for (std::uint64_t i = 0; i < size; ++i) {
            const std::uint8_t tmp = buf[i];
            buf[i] = static_cast<std::uint8_t>((currByte_ << bitPos_) | (tmp >> (8 - bitPos_)));
            currByte_ = tmp;
        }
    }
    return true;
}

bool dwgBuffer::skipBytes(std::uint64_t n) {
    if (n == 0)
        return stream_->good();
    // Oversized skips mark the buffer bad without moving; the move is in bits, so the bit offset
    // is preserved.
    if (n > remainingBytes()) {
        markBad();
        return false;
    }
    return moveBitPos(static_cast<std::int64_t>(n) * 8);
}

std::uint8_t dwgBuffer::getBit() {
    if (bitPos_ == 0)
        currByte_ = fetch();
    // Bits are taken most significant first, and the offset wraps to 0 after bit 7 so the next
    // call fetches a new byte.
    const std::uint8_t ret = static_cast<std::uint8_t>((currByte_ >> (7 - bitPos_)) & 1);
    bitPos_ = static_cast<std::uint8_t>((bitPos_ + 1) & 7);
    return ret;
}

std::uint8_t dwgBuffer::getTwoBits() {
    if (bitPos_ == 0)
        currByte_ = fetch();
    if (bitPos_ <= 6) {
        const std::uint8_t ret = static_cast<std::uint8_t>((currByte_ >> (6 - bitPos_)) & 3);
        bitPos_ = static_cast<std::uint8_t>((bitPos_ + 2) & 7);
        return ret;
    }
    // At offset 7 the pair spans two bytes: the last bit of this byte and the first bit of the
    // next, after which the offset becomes 1.
    const std::uint8_t hi = static_cast<std::uint8_t>(currByte_ & 1);
    currByte_ = fetch();
    bitPos_ = 1;
    return static_cast<std::uint8_t>((hi << 1) | (currByte_ >> 7));
}

std::uint8_t dwgBuffer::getThreeBits() {
    const std::uint8_t a = getBit();
    const std::uint8_t b = getBit();
    const std::uint8_t c = getBit();
    return static_cast<std::uint8_t>((a << 2) | (b << 1) | c);
}

std::uint8_t dwgBuffer::getRawChar() {
    const std::uint8_t n = fetch();
    if (bitPos_ == 0)
        return n;
    // For example, at offset 2 with currByte_ 0xB6 and next byte 0x6C, this gives 0xD8 | 0x01 =
    // 0xD9.
    const std::uint8_t ret = static_cast<std::uint8_t>((currByte_ << bitPos_) | (n >> (8 - bitPos_)));
    currByte_ = n;
    return ret;
}

std::uint16_t dwgBuffer::getRawShort() {
    const std::uint8_t lo = getRawChar();
    const std::uint8_t hi = getRawChar();
    // Little-endian: the first byte is the low one.
    return static_cast<std::uint16_t>(lo | (hi << 8));
}

std::uint16_t dwgBuffer::getBigEndianShort() {
    const std::uint8_t hi = getRawChar();
    const std::uint8_t lo = getRawChar();
    // Big-endian: the first byte is the high one.
    return static_cast<std::uint16_t>(lo | (hi << 8));
}

std::uint32_t dwgBuffer::getRawLong() {
    const std::uint32_t lo = getRawShort();
    const std::uint32_t hi = getRawShort();
    return lo | (hi << 16);
}

std::uint64_t dwgBuffer::getRawLong64() {
    std::uint64_t ret = 0;
    for (int i = 0; i < 4; ++i)
        ret |= static_cast<std::uint64_t>(getRawShort()) << (16 * i);
    return ret;
}

double dwgBuffer::getRawDouble() {
    std::uint8_t b[8];
    for (std::uint8_t& c : b)
        c = getRawChar();
    double d;
    // The eight bytes are reinterpreted in file order as the double's memory image.
    std::memcpy(&d, b, 8);
    return d;
}

std::uint16_t dwgBuffer::getBitShort() {
    // The two-bit code selects the form: 0 means a full 16-bit value follows, 1 one byte, 2 the
    // value 0 with no data, and 3 the value 256 with no data.
    switch (getTwoBits()) {
    case 0:
        return getRawShort();
    case 1:
        return getRawChar();
    case 2:
        return 0;
    default:
        return 256;
    }
}

std::int16_t dwgBuffer::getSignedBitShort() {
    return static_cast<std::int16_t>(getBitShort());
}

std::uint32_t dwgBuffer::getBitLong() {
    // Code 0 reads 32 bits and code 1 reads one byte; codes 2 and 3 both give 0 and read nothing
    // more.
    switch (getTwoBits()) {
    case 0:
        return getRawLong();
    case 1:
        return getRawChar();
    default:
        return 0;
    }
}

std::uint64_t dwgBuffer::getBitLongLong() {
    // The three-bit count, from 0 to 7, gives the number of little-endian bytes that follow.
    const std::uint8_t n = getThreeBits();
    std::uint64_t ret = 0;
    for (std::uint8_t i = 0; i < n; ++i)
        ret |= static_cast<std::uint64_t>(getRawChar()) << (8 * i);
    return ret;
}

double dwgBuffer::getBitDouble() {
    // Code 0 reads a full double, code 1 gives 1.0, and codes 2 and 3 give 0.0 with no data.
    switch (getTwoBits()) {
    case 0:
        return getRawDouble();
    case 1:
        return 1.0;
    default:
        return 0.0;
    }
}

double dwgBuffer::getDefaultDouble(double d) {
    // Code 0 keeps the default and code 3 reads a full double. Code 1 overwrites bytes 0..3 of the
    // default's memory image, and code 2 overwrites bytes 4 and 5 and then bytes 0..3.
    const std::uint8_t code = getTwoBits();
    if (code == 0)
        return d;
    if (code == 3)
        return getRawDouble();
    std::uint8_t b[8];
    std::memcpy(b, &d, 8);
    if (code == 1) {
        for (int i = 0; i < 4; ++i)
            b[i] = getRawChar();
    } else {
        b[4] = getRawChar();
        b[5] = getRawChar();
        for (int i = 0; i < 4; ++i)
            b[i] = getRawChar();
    }
    double ret;
    std::memcpy(&ret, b, 8);
    return ret;
}

std::uint32_t dwgBuffer::getModularChar() {
    std::uint32_t result = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t b = getRawChar();
        // Each byte adds 7 bits, lowest group first, while bit 7 asks for another byte, up to 28
        // bits. Bytes 0x85 0x01 give 5 | (1 << 7) = 133.
        result |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80))
            break;
    }
    return result;
}

std::int32_t dwgBuffer::getSignedModularChar() {
    std::int32_t result = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t b = getRawChar();
        // The last byte, or any fourth byte, gives 6 value bits and a sign in bit 6. Bytes 0x85
        // 0x41 give 133 and then -133.
        if ((b & 0x80) && i < 3) {
            result |= static_cast<std::int32_t>(b & 0x7F) << (7 * i);
            continue;
        }
        result |= static_cast<std::int32_t>(b & 0x3F) << (7 * i);
        if (b & 0x40)
            result = -result;
        break;
    }
    return result;
}

std::uint32_t dwgBuffer::getModularShort() {
    const std::uint16_t a = getRawShort();
    std::uint32_t result = a & 0x7FFF;
    // Each short adds 15 bits, with bit 15 calling for a second short.
    if (a & 0x8000) {
        const std::uint16_t b = getRawShort();
        result |= static_cast<std::uint32_t>(b & 0x7FFF) << 15;
    }
    return result;
}

DRW_Coord dwgBuffer::getRawPoint2D() {
    const double x = getRawDouble();
    const double y = getRawDouble();
    return DRW_Coord(x, y, 0.0);
}

DRW_Coord dwgBuffer::getBitPoint3D() {
    const double x = getBitDouble();
    const double y = getBitDouble();
    const double z = getBitDouble();
    return DRW_Coord(x, y, z);
}

DRW_Coord dwgBuffer::getExtrusion(bool newForm) {
    // In the new form, a set bit means the default (0, 0, 1) with no further data.
    if (newForm && getBit())
        return DRW_Coord(0.0, 0.0, 1.0);
    return getBitPoint3D();
}

double dwgBuffer::getThickness(bool newForm) {
    if (newForm && getBit())
        return 0.0;
    return getBitDouble();
}

std::uint16_t dwgBuffer::getObjectType(DRW_Version version) {
    if (version < AC1024)
        return getBitShort();
    // From AC1024 code 0 is one byte, code 1 is one byte plus 0x1F0, and codes 2 and 3 are a raw
    // short; code 1 with byte 0x10 gives 0x200.
    switch (getTwoBits()) {
    case 0:
        return getRawChar();
    case 1:
        return static_cast<std::uint16_t>(getRawChar() + 0x1F0);
    default:
        return getRawShort();
    }
}

dwgHandleRef dwgBuffer::getHandle() {
    dwgHandleRef h;
    const std::uint8_t data = getRawChar();
    // The high nibble is the code and the low nibble the number of reference bytes, most
    // significant first. Bytes 0x52 0x01 0x0F give code 5 and ref 0x010F.
    h.code = static_cast<std::uint8_t>((data >> 4) & 0x0F);
    h.size = static_cast<std::uint8_t>(data & 0x0F);
    std::uint32_t ref = 0;
    for (std::uint8_t i = 0; i < h.size; ++i)
        ref = (ref << 8) | getRawChar();
    h.ref = ref;
    return h;
}

dwgHandleRef dwgBuffer::getOffsetHandle(std::uint32_t reference) {
    dwgHandleRef h = getHandle();
    // Codes above 5 are relative to reference: 6 adds one, 8 subtracts one, 0x0A adds ref and 0x0C
    // subtracts it. Every such code is then reported as 7; with reference 0x40, code 0x0A and ref
    // 3 the result is 0x43.
    if (h.code > 5) {
        switch (h.code) {
        case 0x06:
            h.ref = reference + 1;
            break;
        case 0x08:
            h.ref = reference - 1;
            break;
        case 0x0A:
            h.ref = reference + h.ref;
            break;
        case 0x0C:
            h.ref = reference - h.ref;
            break;
        default:
            break;
        }
        h.code = 7;
    }
    return h;
}

std::string dwgBuffer::getCodePageText() {
    const std::uint16_t len = getBitShort();
    if (len == 0)
        return std::string();
    std::string raw(len, '\0');
    // A failed read returns an empty text rather than a partial one.
    if (!getBytes(reinterpret_cast<std::uint8_t*>(&raw[0]), len))
        return std::string();
    // Pre-2007 texts may carry a closing NUL inside their length.
    const std::size_t nul = raw.find('\0');
    if (nul != std::string::npos)
        raw.resize(nul);
    return decoder_ ? decoder_->decode(raw) : raw;
}

std::string dwgBuffer::getUnicodeChars(std::uint16_t n, bool terminated) {
    if (n == 0)
        return std::string();
    // n counts 16-bit units, plus one more for the terminator, so n = 5 terminated reads 12 bytes,
    // returned undecoded.
    const std::uint64_t bytes = static_cast<std::uint64_t>(n) * 2 + (terminated ? 2 : 0);
    std::string raw(bytes, '\0');
    if (!getBytes(reinterpret_cast<std::uint8_t*>(&raw[0]), bytes))
        return std::string();
    return raw;
}

std::string dwgBuffer::getUnicodeText(bool terminated) {
    const std::uint16_t n = getBitShort();
    if (n == 0)
        return std::string();
    const std::string raw = getUnicodeChars(n, terminated);
    return decoder_ ? decoder_->decode(raw) : raw;
}

std::string dwgBuffer::getUnicodeBytes(std::uint64_t byteLength) {
    // Fewer than 4 bytes yields an empty text without reading. An odd length drops the last byte,
    // and counts beyond 0xFFFF units or the remaining bytes mark the buffer bad.
    if (byteLength < 4)
        return std::string();
    const std::uint64_t n = byteLength / 2;
    if (n > 0xFFFF || n * 2 > remainingBytes() + 1) {
        markBad();
        return std::string();
    }
    const std::string raw = getUnicodeChars(static_cast<std::uint16_t>(n), false);
    return decoder_ ? decoder_->decode(raw) : raw;
}

std::string dwgBuffer::getText(DRW_Version version, bool terminated) {
    // Before AC1021 texts are code-page bytes, and later they are 16-bit units.
    if (version < AC1021)
        return getCodePageText();
    return getUnicodeText(terminated);
}

std::string dwgBuffer::getRawText() {
    // This is like the code-page text, but with no cut at a NUL and no decoding.
    const std::uint16_t len = getBitShort();
    if (len == 0)
        return std::string();
    std::string raw(len, '\0');
    if (!getBytes(reinterpret_cast<std::uint8_t*>(&raw[0]), len))
        return std::string();
    return raw;
}

int dwgBuffer::getCmColor(DRW_Version version) {
    if (version < AC1018)
        return getSignedBitShort();
    // Bits 1 and 2 of the flag byte each announce a text that is read in the version's form and
    // dropped. The top byte of the value selects the result: 0xC1 gives 0, 0xC3 gives the low
    // byte, and anything else gives 256; 0xC3000005 gives 5.
    getBitShort(); // index, superseded by the RGB value
    const std::uint32_t rgb = getBitLong();
    const std::uint8_t flags = getRawChar();
    if (flags & 1)
        version < AC1021 ? getCodePageText() : getUnicodeText(false);
    if (flags & 2)
        version < AC1021 ? getCodePageText() : getUnicodeText(false);
    switch (rgb >> 24) {
    case 0xC1:
        return 0;
    case 0xC3:
        return static_cast<int>(rgb & 0xFF);
    default:
        return 256;
    }
}

int dwgBuffer::getEnColor(DRW_Version version) {
    if (version < AC1018)
        return getSignedBitShort();
    // Bit 0x2000 adds a transparency long, and 0x8000 without 0x4000 adds an RGB long; the low 9
    // bits are returned. For example, 0xA007 reads both longs and returns 7.
    const std::uint16_t flags = getBitShort();
    if (flags & 0x2000)
        getBitLong(); // transparency
    if (!(flags & 0x4000) && (flags & 0x8000))
        getBitLong(); // RGB
    return flags & 0x1FF;
}

std::string dwgBuffer::handleToHex(std::uint32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    // The output is uppercase with no leading zeros, so 0x1F gives "1F" and zero gives "0".
    if (value == 0)
        return "0";
    std::string out;
    while (value) {
        out.insert(out.begin(), digits[value & 0xF]);
        value >>= 4;
    }
    return out;
}

std::uint16_t dwgBuffer::crc16(std::uint16_t seed, std::uint64_t start, std::uint64_t end) {
    // An empty range returns the seed without moving. An end past size_ or a failed seek returns
    // 0. Bytes are read whole, ignoring bitPos_, and the stream position is then restored.
    const std::uint64_t saved = stream_->getPos();
    if (end <= start)
        return seed;
    if (end > size_ || !stream_->setPos(start))
        return 0;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(end - start));
    const bool ok = stream_->read(data.data(), data.size()) && stream_->good();
    stream_->setPos(saved);
    return ok ? DRW_Dwg::crc16(seed, data.data(), data.size()) : 0;
}

std::uint32_t dwgBuffer::crc32(std::uint32_t seed, std::uint64_t start, std::uint64_t end) {
    // This follows the same range rules as crc16, with seed and result passed through the
    // inverting CRC-32.
    const std::uint64_t saved = stream_->getPos();
    if (end <= start)
        return seed;
    if (end > size_ || !stream_->setPos(start))
        return 0;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(end - start));
    const bool ok = stream_->read(data.data(), data.size()) && stream_->good();
    stream_->setPos(saved);
    return ok ? DRW_Dwg::crc32(seed, data.data(), data.size()) : 0;
}
