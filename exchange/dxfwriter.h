#pragma once
// Group-code writers: one group record per call, in text or binary form. String groups take
// bytes already in the file's code page; writeUtf8Group converts through the writer's encoding.

#include <cstdint>
#include <ostream>
#include <string>

#include "exchange/drw_base.h"
#include "exchange/drw_textcodec.h"

class dxfWriter {
public:
    explicit dxfWriter(std::ostream& stream) : filestr(stream) {}
    virtual ~dxfWriter() = default;
    dxfWriter(const dxfWriter&) = delete;
    dxfWriter& operator=(const dxfWriter&) = delete;

    // Each returns true when the stream is still good after the write.
    virtual bool writeStringGroup(int code, const std::string& text) = 0;
    virtual bool writeInt16Group(int code, int value) = 0;
    virtual bool writeInt32Group(int code, int value) = 0;
    virtual bool writeInt64Group(int code, std::uint64_t value) = 0;
    virtual bool writeDoubleGroup(int code, double value) = 0;
    virtual bool writeBoolGroup(int code, bool value) = 0;

    bool writeUtf8Group(int code, const std::string& text);
    // ASCII letters a-z upper-cased, other bytes unchanged, then as writeUtf8Group.
    bool writeUtf8UpperGroup(int code, const std::string& text);

    DRW_TextEncoding& encoding() { return encoding_; }

    bool good() const { return filestr.good(); }
    bool flush();
    // Writes a string group and reports where its value bytes start, so that a value whose
    // final content is known only later can be patched with overwriteAt (same length).
    bool writeStringGroupAt(int code, const std::string& text, std::streamoff* valueOffset);
    bool overwriteAt(std::streamoff offset, const std::string& bytes);

protected:
    std::ostream& filestr;

private:
    DRW_TextEncoding encoding_;
};

class dxfWriterAscii : public dxfWriter {
public:
    explicit dxfWriterAscii(std::ostream& stream);

    bool writeStringGroup(int code, const std::string& text) override;
    bool writeInt16Group(int code, int value) override;
    bool writeInt32Group(int code, int value) override;
    bool writeInt64Group(int code, std::uint64_t value) override;
    bool writeDoubleGroup(int code, double value) override;
    bool writeBoolGroup(int code, bool value) override;

private:
    bool writeCode(int code, bool padded);
};

// Binary form. Published layout: integer widths by group code as the published format has
// them (whatever operation the caller chose), 1-byte group codes for R12 files when
// `shortCodes` is set, binary chunks (310-319, 1004) from hexadecimal text. Native4 layout:
// 2-byte codes and every non-64-bit integer in 4 bytes.
class dxfWriterBinary : public dxfWriter {
public:
    explicit dxfWriterBinary(std::ostream& stream, DRW_BinaryLayout layout = DRW_BinaryLayout::Published,
                             bool shortCodes = false)
        : dxfWriter(stream), layout_(layout), shortCodes_(shortCodes) {}

    DRW_BinaryLayout layout() const { return layout_; }

    bool writeStringGroup(int code, const std::string& text) override;
    bool writeInt16Group(int code, int value) override;
    bool writeInt32Group(int code, int value) override;
    bool writeInt64Group(int code, std::uint64_t value) override;
    bool writeDoubleGroup(int code, double value) override;
    bool writeBoolGroup(int code, bool value) override;

private:
    bool writeCode(int code);
    bool writeInteger(int code, long long value);
    DRW_BinaryLayout layout_;
    bool shortCodes_;
};
