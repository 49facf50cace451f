#pragma once
// The one bit reader of the DWG reader and the byte streams under it. Every field of a DWG
// file, from the file header to an entity's last handle, is read through dwgBuffer. Reads never
// throw and never stop on their own: a read past the end delivers zero bits and clears the
// stream's good state, which callers test where the format allows a check.

#include <cstdint>
#include <istream>
#include <memory>
#include <string>

#include "exchange/drw_base.h"

class DRW_TextEncoding;

class dwgBasicStream {
public:
    virtual ~dwgBasicStream() = default;
    virtual bool read(std::uint8_t* s, std::uint64_t n) = 0;
    virtual std::uint64_t size() const = 0;
    virtual std::uint64_t getPos() const = 0;
    virtual bool setPos(std::uint64_t p) = 0;
    virtual bool good() const = 0;
    virtual dwgBasicStream* clone() const = 0;
    // Clears the good state for good.
    virtual void fail() = 0;
};

// An open input file, not owned; clones share it and its position.
class dwgFileStream : public dwgBasicStream {
public:
    explicit dwgFileStream(std::istream* s);
    bool read(std::uint8_t* s, std::uint64_t n) override;
    std::uint64_t size() const override { return size_; }
    std::uint64_t getPos() const override;
    bool setPos(std::uint64_t p) override;
    bool good() const override { return stream_->good(); }
    dwgBasicStream* clone() const override { return new dwgFileStream(stream_); }
    void fail() override { stream_->setstate(std::ios::failbit); }

private:
    std::istream* stream_;
    std::uint64_t size_ = 0;
};

// A block of memory, not owned. A move to exactly its size is accepted (the next read fails).
class dwgCharStream : public dwgBasicStream {
public:
    dwgCharStream(const std::uint8_t* buf, std::uint64_t s) : data_(buf), size_(s) {}
    bool read(std::uint8_t* s, std::uint64_t n) override;
    std::uint64_t size() const override { return size_; }
    std::uint64_t getPos() const override { return pos_; }
    bool setPos(std::uint64_t p) override;
    bool good() const override { return good_; }
    dwgBasicStream* clone() const override { return new dwgCharStream(data_, size_); }
    void fail() override { good_ = false; }

private:
    const std::uint8_t* data_;
    std::uint64_t size_;
    std::uint64_t pos_ = 0;
    bool good_ = true;
};

class dwgBuffer {
public:
    dwgBuffer(const std::uint8_t* buf, std::uint64_t size, DRW_TextEncoding* decoder = nullptr);
    explicit dwgBuffer(std::istream* stream, DRW_TextEncoding* decoder = nullptr);
    // A copy reads the same bytes with its own position; a memory copy starts at byte 0 and is
    // placed by its user, a file copy shares the file's position.
    dwgBuffer(const dwgBuffer& other);
    dwgBuffer& operator=(const dwgBuffer& other);
    ~dwgBuffer() = default;

    std::uint64_t size() const { return size_; }
    std::uint64_t getPosition() const;
    bool setPosition(std::uint64_t pos);
    std::uint8_t getBitPos() const { return bitPos_; }
    void setBitPos(std::uint8_t pos);
    bool moveBitPos(std::int64_t bits);
    // Bit offset from the start, position * 8 + bit position.
    std::uint64_t bitOffset() const { return getPosition() * 8 + bitPos_; }
    std::uint64_t remainingBytes() const;
    // Bits left after the current one, 0 when at or past the end.
    std::uint64_t remainingBits() const;
    bool getBytes(std::uint8_t* buf, std::uint64_t size);
    // Passes over n bytes without copying them; fails (and marks the stream) when fewer remain.
    bool skipBytes(std::uint64_t n);
    bool isGood() const { return stream_->good(); }
    // Marks the stream bad, for a count that the remaining data cannot hold.
    void markBad();

    std::uint8_t getBit();
    bool getBoolBit() { return getBit() != 0; }
    std::uint8_t getTwoBits();
    std::uint8_t getThreeBits();
    std::uint8_t getRawChar();
    std::uint16_t getRawShort();
    std::uint16_t getBigEndianShort();
    std::uint32_t getRawLong();
    std::uint64_t getRawLong64();
    double getRawDouble();
    std::uint16_t getBitShort();
    std::int16_t getSignedBitShort();
    std::uint32_t getBitLong();
    std::uint64_t getBitLongLong();
    double getBitDouble();
    double getDefaultDouble(double d);
    std::uint32_t getModularChar();
    std::int32_t getSignedModularChar();
    std::uint32_t getModularShort();
    DRW_Coord getRawPoint2D();
    DRW_Coord getBitPoint3D();
    DRW_Coord getExtrusion(bool newForm);
    double getThickness(bool newForm);
    std::uint16_t getObjectType(DRW_Version version);
    dwgHandleRef getHandle();
    dwgHandleRef getOffsetHandle(std::uint32_t reference);

    std::string getCodePageText();
    std::string getUnicodeText(bool terminated);
    std::string getUnicodeChars(std::uint16_t n, bool terminated);
    std::string getUnicodeBytes(std::uint64_t byteLength);
    std::string getText(DRW_Version version, bool terminated = false);
    std::string getRawText();

    int getCmColor(DRW_Version version);
    int getEnColor(DRW_Version version);

    static std::string handleToHex(std::uint32_t value);

    std::uint16_t crc16(std::uint16_t seed, std::uint64_t start, std::uint64_t end);
    std::uint32_t crc32(std::uint32_t seed, std::uint64_t start, std::uint64_t end);

    DRW_TextEncoding* decoder() const { return decoder_; }

private:
    std::uint8_t fetch();

    std::unique_ptr<dwgBasicStream> stream_;
    DRW_TextEncoding* decoder_ = nullptr;
    std::uint64_t size_ = 0;
    std::uint8_t currByte_ = 0;
    std::uint8_t bitPos_ = 0;
};

namespace DRW_Dwg {
// The 16-bit CRC of the format (reflected polynomial 0xA001) and CRC-32 (ISO 3309) over memory.
std::uint16_t crc16(std::uint16_t seed, const std::uint8_t* data, std::uint64_t n);
std::uint32_t crc32(std::uint32_t seed, const std::uint8_t* data, std::uint64_t n);
} // namespace DRW_Dwg
