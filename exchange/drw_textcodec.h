#pragma once
// Text encoding of one drawing file: its version class, its code page and the converter
// between the file's bytes and the UTF-8 strings of the exchange model. Characters a code
// page lacks travel as "\U+XXXX" escapes (a UTF-16 surrogate pair for characters above U+FFFF).

#include <memory>
#include <string>

#include "exchange/drw_base.h"

class DRW_Converter {
public:
    DRW_Converter() = default;
    DRW_Converter(const int* table, int count) : table_(table), count_(count) {}
    virtual ~DRW_Converter() = default;
    DRW_Converter(const DRW_Converter&) = delete;
    DRW_Converter& operator=(const DRW_Converter&) = delete;

    // UTF-8 to the file's encoding.
    virtual std::string encode(const std::string& s);
    // File's encoding to UTF-8.
    virtual std::string decode(const std::string& s);

    const int* table() const { return table_; }
    int count() const { return count_; }

    // Shared helpers.
    static std::string toUtf8(int codePoint);
    // Code point of the UTF-8 sequence starting at s[pos]; *len receives the bytes consumed
    // (at least 1). Malformed input yields U+FFFD.
    static int fromUtf8(const std::string& s, std::size_t pos, int* len);
    // "\U+XXXX" escape(s) for a code point; above U+FFFF a surrogate pair of escapes.
    static std::string encodeEscape(int codePoint);
    // At s[pos] an escape "\U+XXXX" (and for a high surrogate, its low partner)? Returns the
    // code point and the bytes consumed in *len, or -1.
    static int decodeEscape(const std::string& s, std::size_t pos, int* len);

protected:
    const int* table_ = nullptr;
    int count_ = 0;
};

// Single-byte Windows code page: table entry k is the code point of byte 0x80 + k.
class DRW_ConvTable : public DRW_Converter {
public:
    explicit DRW_ConvTable(const int* table, int count = 128) : DRW_Converter(table, count) {}
    std::string encode(const std::string& s) override;
    std::string decode(const std::string& s) override;
};

// Pre-2007 files that claim "UTF-8": written as code page 1252 (what other programs expect of
// such a file), read as UTF-8 when the bytes are well-formed UTF-8 and as 1252 otherwise.
class DRW_ConvUtf8Ansi : public DRW_ConvTable {
public:
    DRW_ConvUtf8Ansi();
    std::string decode(const std::string& s) override;
};

// Entry of a two-byte code-page table: two-byte code (lead * 256 + trail) and code point.
struct DRW_DbcsEntry {
    int code;
    int codePoint;
};

// Double-byte code pages 936, 949, 950.
class DRW_ConvDBCSTable : public DRW_Converter {
public:
    DRW_ConvDBCSTable(const int* leadIndex, const DRW_DbcsEntry* doubleTable, int count)
        : DRW_Converter(nullptr, count), leadIndex_(leadIndex), doubleTable_(doubleTable) {}
    std::string encode(const std::string& s) override;
    std::string decode(const std::string& s) override;

protected:
    const int* leadIndex_;
    const DRW_DbcsEntry* doubleTable_;
};

// Shift-JIS (code page 932).
class DRW_Conv932Table : public DRW_Converter {
public:
    DRW_Conv932Table(const int* leadIndex, const DRW_DbcsEntry* doubleTable, int count)
        : DRW_Converter(nullptr, count), leadIndex_(leadIndex), doubleTable_(doubleTable) {}
    std::string encode(const std::string& s) override;
    std::string decode(const std::string& s) override;

protected:
    const int* leadIndex_;
    const DRW_DbcsEntry* doubleTable_;
};

// UTF-16LE text of DWG 2007 and later; decode only.
class DRW_ConvUTF16 : public DRW_Converter {
public:
    std::string encode(const std::string& s) override;
    std::string decode(const std::string& s) override;
};

class DRW_TextEncoding {
public:
    DRW_TextEncoding();
    ~DRW_TextEncoding();
    DRW_TextEncoding(const DRW_TextEncoding&) = delete;
    DRW_TextEncoding& operator=(const DRW_TextEncoding&) = delete;

    static std::string canonicalCodePage(const std::string& name);

    // dxf: true for DXF and native files, false for DWG.
    void selectCodePage(const std::string& name, bool dxf);
    void selectVersion(int version, bool dxf);
    void selectVersionByName(const std::string& versionString, bool dxf);

    std::string decode(const std::string& s) { return conv_->decode(s); }
    std::string encode(const std::string& s) { return conv_->encode(s); }

    int version() const { return version_; }
    const std::string& codePage() const { return codePage_; }
    const DRW_Converter& converter() const { return *conv_; }

private:
    int version_ = AC1021;
    std::string codePage_;
    std::unique_ptr<DRW_Converter> conv_;
};
