#pragma once
// Group-code readers: one group record (code and value) per call, in text or binary form. DXF and
// the native vxq format share them; the binary layout (published widths or 4-byte integers) is the
// only difference between the two formats at this level.
// Text values are held as raw file bytes; heldUtf8String() decodes them through the reader's
// text encoding, which the header switches to the file's version and code page.
// A read that stops leaves its reason in status() and its place in where(), so that every driver
// reports a broken file the same way.

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "exchange/drw_base.h"
#include "exchange/drw_textcodec.h"

class dxfReader {
public:
    // Kind of value a group code carries.
    enum ValueKind { KindString, KindInt16, KindInt32, KindInt64, KindDouble, KindBool, KindUnknown };

    // How the last readGroup ended.
    enum class Status {
        Ok,          // a whole group was read
        End,         // the stream ended where a group would start
        Truncated,   // the stream ended inside a group
        UnknownCode, // binary form: a code without a type, so the width of its value is unknown
        StreamError, // the stream failed (I/O error)
        OutOfRange   // text form: a group code or an integer beyond the range of its kind
    };

    dxfReader(std::istream& stream, bool skipUnknown) : filestr(stream), skipUnknown_(skipUnknown) {}
    virtual ~dxfReader() = default;
    dxfReader(const dxfReader&) = delete;
    dxfReader& operator=(const dxfReader&) = delete;

    // Reads one group record; the code goes to `code`, the value is taken through the held
    // accessors. False at end of stream, on a read error, and (binary) at a code whose value
    // width is unknown; status() tells which. Once false, always false.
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

    Status status() const { return status_; }
    // Groups handed to callers so far (skipped comments not counted).
    std::int64_t groupsRead() const { return groups_; }
    // Code of the group last read, or of the one the read stopped in.
    int groupCode() const { return groupCode_; }
    // What stopped the last read, in words; empty while the reads succeed.
    std::string failure() const;
    // Where the reader stands, for error texts: "at line 7 (group code 10), after 3 groups" (text)
    // or "at byte offset 120 (group code 10), ..." (binary), then the section and the record the
    // caller names, when not empty.
    std::string where(const std::string& section = std::string(),
                      const std::string& record = std::string()) const;

    // Value kind the type table assigns to a group code (published and own codes).
    static ValueKind kindOf(int code);

protected:
    // Primitive reads, selected by readGroup through the type table. readGroupCode sets
    // groupStart_ and, when it fails, status_ (End when nothing of a new group was read).
    virtual bool readGroupCode(int& code) = 0;
    virtual bool readStringValue() = 0;
    virtual bool readInt16Value() = 0;
    virtual bool readInt32Value() = 0;
    virtual bool readInt64Value() = 0;
    virtual bool readDoubleValue() = 0;
    virtual bool readBoolValue() = 0;
    // "line 7" or "byte offset 120".
    virtual std::string place(std::int64_t at) const = 0;

    std::istream& filestr;
    std::string strData;
    double doubleData = 0.0;
    int intData = 0;
    std::uint64_t int64Data = 0;
    Status status_ = Status::Ok;
    std::int64_t groupStart_ = 0; // line (text) or byte offset (binary) of the current group's code
    int groupCode_ = -1;          // code of the current group

private:
    bool skipUnknown_;
    DRW_TextEncoding encoding_;
    bool skipComments_ = false;
    std::int64_t groups_ = 0;
    bool begun_ = false;
    bool codeRead_ = false; // the current group's code is whole
};

class dxfReaderAscii : public dxfReader {
public:
    // A number line that does not hold a number.
    struct BadNumber {
        int code;
        long line;
        std::string text;
    };

    explicit dxfReaderAscii(std::istream& stream) : dxfReader(stream, true) {}

    // While set, number lines that hold no number (beyond blanks around it) are noted, the first
    // 1000 of them; they still read as 0.
    void setNoteBadNumbers(bool on) {
        noteBad_ = on;
        checkNumbers_ = noteBad_ || markBad_;
    }
    const std::vector<BadNumber>& badNumbers() const { return bad_; }
    // While set, a real line without a number reads as NaN rather than 0, so that the caller
    // can tell it from a real 0.
    void setMarkBadReals(bool on) {
        markBad_ = on;
        checkNumbers_ = noteBad_ || markBad_;
    }

protected:
    bool readGroupCode(int& code) override;
    bool readStringValue() override;
    bool readInt16Value() override;
    bool readInt32Value() override;
    bool readInt64Value() override;
    bool readDoubleValue() override;
    bool readBoolValue() override;
    std::string place(std::int64_t at) const override;

private:
    bool readLine(std::string& line);
    // An integer line: 32-bit, or with `wide` any 64-bit value.
    bool readIntegerLine(bool wide);
    void noteBad();

    std::string codeLine_;   // kept apart so that the held value outlives a failed code read
    std::int64_t codes_ = 0; // code lines begun
    bool noteBad_ = false;
    bool markBad_ = false;
    bool checkNumbers_ = false; // either of the two
    std::vector<BadNumber> bad_;
};

// Binary form. The stream is positioned just after the 22-byte sentinel; byte offsets in error
// texts count from the start of the stream.
// Published layout: group codes of 1 byte (255 escapes a 2-byte code) in R12 files and of 2 bytes
// later, detected from the first record; integers in the widths of the published format; binary
// chunks (310-319, 1004) held as hexadecimal text like in the text form.
// Native4 layout: 2-byte codes, every non-64-bit integer in 4 bytes; a group 90 of an old file
// whose value took 2 bytes is recognised (see readInt32Value).
class dxfReaderBinary : public dxfReader {
public:
    explicit dxfReaderBinary(std::istream& stream, DRW_BinaryLayout layout = DRW_BinaryLayout::Published);

    DRW_BinaryLayout layout() const { return layout_; }

protected:
    bool readGroupCode(int& code) override;
    bool readStringValue() override;
    bool readInt16Value() override;
    bool readInt32Value() override;
    bool readInt64Value() override;
    bool readDoubleValue() override;
    bool readBoolValue() override;
    std::string place(std::int64_t at) const override;

private:
    bool readBytes(void* dst, std::size_t n);
    bool readChunkValue();
    bool detectCodeWidth();
    void takeShortNinety(const unsigned char* value);

    DRW_BinaryLayout layout_;
    int codeWidth_ = 0; // 0 not yet known, 1 (R12) or 2 bytes
    std::int64_t offset_ = 0;
};
