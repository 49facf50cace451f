#pragma once
// Group-code readers: one group record (code and value) per call, in text or binary form.
// Text values are held as raw file bytes; heldUtf8String() decodes them through the reader's
// text encoding, which the header switches to the file's version and code page.

#include <cstdint>
#include <istream>
#include <string>

#include "exchange/drw_base.h"
#include "exchange/drw_textcodec.h"

class dxfReader {
public:
    // Kind of value a group code carries.
    enum ValueKind { KindString, KindInt16, KindInt32, KindInt64, KindDouble, KindBool, KindUnknown };

    explicit dxfReader(std::istream& stream, bool skipUnknown) : filestr(stream), skipUnknown_(skipUnknown) {}
    virtual ~dxfReader() = default;
    dxfReader(const dxfReader&) = delete;
    dxfReader& operator=(const dxfReader&) = delete;

    // Reads one group record; the code goes to `code`, the value is taken through the held
    // accessors. False at end of stream, on a read error, and (binary) at a code whose value
    // width is unknown.
    bool readGroup(int& code);

    const std::string& heldString() const { return strData; }
    std::string heldUtf8String() { return encoding_.decode(strData); }
    double heldDouble() const { return doubleData; }
    int heldInt() const { return intData; }
    std::uint64_t heldInt64() const { return int64Data; }
    bool heldBool() const { return intData != 0; }
    // The held text read as a hexadecimal handle; 0 when it does not read as one.
    int heldHandle() const;

    DRW_TextEncoding& encoding() { return encoding_; }
    const DRW_TextEncoding& encoding() const { return encoding_; }

    bool skipComments() const { return skipComments_; }
    void setSkipComments(bool on) { skipComments_ = on; }

    // Value kind the type table assigns to a group code (published and own codes).
    static ValueKind kindOf(int code);

    // Primitive reads, selected by readGroup through the type table.
    virtual bool readGroupCode(int& code) = 0;
    virtual bool readStringValue() = 0;
    virtual bool readStringTo(std::string& text) = 0;
    virtual bool readInt16Value() = 0;
    virtual bool readInt32Value() = 0;
    virtual bool readInt64Value() = 0;
    virtual bool readDoubleValue() = 0;
    virtual bool readBoolValue() = 0;

protected:
    std::istream& filestr;
    std::string strData;
    double doubleData = 0.0;
    int intData = 0;
    std::uint64_t int64Data = 0;

private:
    bool skipUnknown_;
    DRW_TextEncoding encoding_;
    bool skipComments_ = false;
};

class dxfReaderAscii : public dxfReader {
public:
    explicit dxfReaderAscii(std::istream& stream) : dxfReader(stream, true) {}

    bool readGroupCode(int& code) override;
    bool readStringValue() override;
    bool readStringTo(std::string& text) override;
    bool readInt16Value() override;
    bool readInt32Value() override;
    bool readInt64Value() override;
    bool readDoubleValue() override;
    bool readBoolValue() override;

private:
    bool readLine(std::string& line);
};

// Binary form. The stream is positioned just after the 22-byte sentinel. Published layout:
// group codes of 1 byte (255 escapes a 2-byte code) in R12 files and of 2 bytes later,
// detected from the first record; integers in the widths of the published format; binary
// chunks (310-319, 1004) held as hexadecimal text like in the text form. Native4 layout:
// 2-byte codes, every non-64-bit integer in 4 bytes.
class dxfReaderBinary : public dxfReader {
public:
    explicit dxfReaderBinary(std::istream& stream, DRW_BinaryLayout layout = DRW_BinaryLayout::Published)
        : dxfReader(stream, false), layout_(layout) {}

    DRW_BinaryLayout layout() const { return layout_; }

    bool readGroupCode(int& code) override;
    bool readStringValue() override;
    bool readStringTo(std::string& text) override;
    bool readInt16Value() override;
    bool readInt32Value() override;
    bool readInt64Value() override;
    bool readDoubleValue() override;
    bool readBoolValue() override;

private:
    bool readBytes(void* dst, std::size_t n);
    bool readChunkValue();
    bool detectCodeWidth();

    DRW_BinaryLayout layout_;
    int codeWidth_ = 0; // 0 not yet known, 1 (R12) or 2 bytes
    int lastCode_ = -1;
    int currentCode_ = -1;
};
