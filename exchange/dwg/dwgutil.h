#pragma once
// Pieces of the DWG reader below the object level: where sections and pages lie, the two LZ77
// decompressors of the paged files (2004 family and 2007) and the Reed-Solomon decoding of 2007
// files. None of them reads outside the arrays it is given.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace DRW_Dwg {

// Section kinds: the key of a reader's section table.
enum SectionKind : int {
    SecUnknown = 0,
    SecHeader = 2,
    SecClasses = 3,
    SecSummaryInfo = 4,
    SecPreview = 5,
    SecVBAProject = 6,
    SecAppInfo = 7,
    SecFileDepList = 8,
    SecRevHistory = 9,
    SecSecurity = 10,
    SecObjects = 11,
    SecObjFreeSpace = 12,
    SecTemplate = 13,
    SecHandles = 14,
    SecPrototype = 15,
    SecAuxHeader = 16,
    SecSignature = 17,
    SecAppInfoHistory = 18
};

} // namespace DRW_Dwg

int sectionKindOf(const std::string& name);

struct dwgPageRecord {
    std::int64_t id = 0;
    std::uint64_t address = 0;
    std::uint64_t size = 0;
    std::uint64_t dataSize = 0;
    std::uint64_t startOffset = 0;
    std::uint64_t cSize = 0;
    std::uint64_t uSize = 0;
};

struct dwgSectionRecord {
    std::int32_t id = -1;
    std::string name;
    std::uint32_t compressed = 1;
    std::uint32_t encrypted = 0;
    std::map<std::uint32_t, dwgPageRecord> pages;
    std::uint64_t size = 0;
    std::uint64_t pageCount = 0;
    std::uint64_t maxSize = 0;
    std::uint64_t address = 0;
};

class dwgCompressor {
public:
    // 2004 variant. Returns true when the stream ended at its end mark (or filled the output)
    // without any bound being hit.
    static bool decompress(const std::uint8_t* cbuf, std::uint8_t* dbuf, std::uint64_t csize,
                           std::uint64_t dsize);
    // 2007 variant.
    static bool decompress21(const std::uint8_t* cbuf, std::uint8_t* dbuf, std::uint64_t csize,
                             std::uint64_t dsize);
    // One literal run of the 2007 variant, in the byte order of the format. The caller makes sure
    // that both ranges lie inside their arrays.
    static void copyCompBytes21(const std::uint8_t* cbuf, std::uint8_t* dbuf, std::uint64_t length,
                                std::uint64_t srcIndex, std::uint64_t dstIndex);
    // The source index of destination byte i (i < n < 32) of a literal remainder of length n.
    static int literalOrder21(int n, int i);
    static void unmaskPageHeader(std::uint32_t* words, std::uint32_t byteCount, std::uint32_t address);
};

// One Reed-Solomon code over GF(2^8) with blocks of 255 bytes, roots alpha^1 .. alpha^2t.
class ReedSolomonCode {
public:
    ReedSolomonCode(int fieldPolynomial, int symbolSize, int t);

    // Corrects the block in place; the count of corrected bytes, or -1 (block untouched).
    int decode(std::uint8_t* block) const;
    bool valid() const { return valid_; }
    int k() const { return n_ - 2 * t_; }
    int n() const { return n_; }
    int t() const { return t_; }
    std::uint8_t exp(int i) const { return static_cast<std::uint8_t>(expTable_[((i % 255) + 255) % 255]); }
    int log(std::uint8_t v) const { return logTable_[v]; }
    std::uint8_t mul(std::uint8_t a, std::uint8_t b) const;

private:
    int t_;
    int n_ = 255;
    std::vector<int> expTable_;
    std::vector<int> logTable_;
    std::vector<int> generator_; // logarithm form
    bool valid_ = false;
};

class dwgRSCodec {
public:
    // coded holds blocks x 255 bytes, interleaved byte by byte; out receives blocks x k bytes.
    static void decode239I(const std::uint8_t* coded, std::uint8_t* out, std::uint32_t blocks);
    static void decode251I(const std::uint8_t* coded, std::uint8_t* out, std::uint32_t blocks);
};
