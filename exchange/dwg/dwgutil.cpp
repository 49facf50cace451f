/*
 * Provides section-name lookup, the two page decompressors and the block error-correction decoder
 * that the DWG readers use. decompress reads the 2004 stream through the DwgSrc18 cursor.
 * decompress21 reads the 2007 stream through DwgSrc21 and dwgInstruction21 and copies literals
 * with copyCompBytes21, whose byte order comes from literalOrder21. ReedSolomonCode builds its
 * field tables and generator in the constructor, and decode corrects one block in place.
 * decode239I and decode251I each keep one static code and de-interleave blocks through
 * dwgDecodeInterleaved. Both decompressors cut every copy to the source and destination sizes and
 * return false when anything was cut or stopped early.
 */
#include "exchange/dwg/dwgutil.h"

#include <cstring>

#include "exchange/drw_debug.h"

int sectionKindOf(const std::string& name) {
    // The table is built once on the first call. Names must match exactly, and any other name,
    // including an empty one, gives SecUnknown.
    static const std::map<std::string, int> kinds = {
        {"AcDb:Header", DRW_Dwg::SecHeader},
        {"AcDb:Classes", DRW_Dwg::SecClasses},
        {"AcDb:SummaryInfo", DRW_Dwg::SecSummaryInfo},
        {"AcDb:Preview", DRW_Dwg::SecPreview},
        {"AcDb:VBAProject", DRW_Dwg::SecVBAProject},
        {"AcDb:AppInfo", DRW_Dwg::SecAppInfo},
        {"AcDb:FileDepList", DRW_Dwg::SecFileDepList},
        {"AcDb:RevHistory", DRW_Dwg::SecRevHistory},
        {"AcDb:Security", DRW_Dwg::SecSecurity},
        {"AcDb:AcDbObjects", DRW_Dwg::SecObjects},
        {"AcDb:ObjFreeSpace", DRW_Dwg::SecObjFreeSpace},
        {"AcDb:Template", DRW_Dwg::SecTemplate},
        {"AcDb:Handles", DRW_Dwg::SecHandles},
        {"AcDb:AcDsPrototype_1b", DRW_Dwg::SecPrototype},
        {"AcDb:AuxHeader", DRW_Dwg::SecAuxHeader},
        {"AcDb:Signature", DRW_Dwg::SecSignature},
        {"AcDb:AppInfoHistory", DRW_Dwg::SecAppInfoHistory},
    };
    auto it = kinds.find(name);
    return it == kinds.end() ? DRW_Dwg::SecUnknown : it->second;
}

// ---------------------------------------------------------------- 2004 variant

namespace {

// Cursor over the compressed bytes; a read past the end sets `over` and gives 0.
struct DwgSrc18 {
    const std::uint8_t* buf;
    std::uint64_t size;
    std::uint64_t pos = 0;
    bool over = false;

    // At the end it returns 0 and sets over without moving pos, so a caller can detect a truncated
    // stream after several reads.
    std::uint8_t next() {
        if (pos >= size) {
            over = true;
            return 0;
        }
        return buf[pos++];
    }
    // Literal length field; a byte of 0x10 or more is left for the opcode.
    std::uint64_t literalLength() {
        if (pos >= size)
            return 0;
        const std::uint8_t l = buf[pos];
        if (l >= 0x10)
            return 0;
        ++pos;
        if (l != 0)
            return l + 3u;
        std::uint64_t count = 0x0F;
        std::uint8_t b = next();
        while (b == 0 && !over) {
            count += 0xFF;
            b = next();
        }
        return count + b + 3;
    }
    // Each zero byte adds 0xFF and the first nonzero byte ends the count. For example, 00 00 07
    // gives 510 + 7 = 517.
    std::uint64_t longLength() {
        std::uint64_t count = 0;
        std::uint8_t b = next();
        while (b == 0 && !over) {
            count += 0xFF;
            b = next();
        }
        return count + b;
    }
    // The low two bits of b1 are a literal count. For example, b1 0x0D and b2 0x01 give 1 literal
    // and offset (1 << 6) | 3 = 67.
    std::uint64_t twoByteOffset(std::uint64_t* lit) {
        const std::uint8_t b1 = next();
        const std::uint8_t b2 = next();
        *lit = b1 & 3u;
        return (static_cast<std::uint64_t>(b2) << 6) | (b1 >> 2);
    }
};

} // namespace

// Copies an opening literal run, then repeats opcode, back-reference and optional literals until
// opcode 0x11 or the end of either buffer. It returns true only when nothing was cut, no illegal
// opcode or bad offset appeared, and the output was either filled or ended by 0x11.
bool dwgCompressor::decompress(const std::uint8_t* cbuf, std::uint8_t* dbuf, std::uint64_t csize,
                               std::uint64_t dsize) {
    DwgSrc18 src{cbuf, csize};
    std::uint64_t rpos = 0;
    bool clean = true;

    // A literal run, cut to what the source holds and the destination takes.
    auto copyLiteral = [&](std::uint64_t n) {
        // src.pos and rpos never pass csize and dsize, so these differences cannot wrap.
        if (n > csize - src.pos || n > dsize - rpos) {
            clean = false;
            n = std::min(csize - src.pos, dsize - rpos);
        }
        if (n)
            std::memcpy(dbuf + rpos, cbuf + src.pos, n);
        src.pos += n;
        rpos += n;
    };

    copyLiteral(src.literalLength());
    bool ended = false;
    while (src.pos < csize && rpos <= dsize) {
        const std::uint8_t oc = src.next();
        std::uint64_t compBytes = 0;
        std::uint64_t offset = 0;
        std::uint64_t lit = 0;
        if (oc < 0x10) {
            DRW_Debug::instance()->print("WARNING dwgCompressor::decompress, failed, illegal char");
            clean = false;
            ended = true;
            break;
        } else if (oc == 0x11) {
            ended = true;
            break;
        } else if (oc == 0x10) {
            compBytes = src.longLength() + 9;
            offset = src.twoByteOffset(&lit) + 0x3FFF;
        } else if (oc < 0x20) {
            compBytes = (oc & 0x0Fu) + 2;
            offset = src.twoByteOffset(&lit) + 0x3FFF;
        } else if (oc == 0x20) {
            compBytes = src.longLength() + 0x21;
            offset = src.twoByteOffset(&lit);
        } else if (oc < 0x40) {
            // Example: opcode 0x21 gives 3 bytes and 0x3F gives 33.
            compBytes = oc - 0x1Eu;
            offset = src.twoByteOffset(&lit);
        } else {
            // Example: opcode 0x45 with c2 = 2 gives 3 bytes, offset (2 << 2) | 1 = 9, and 1
            // literal.
            compBytes = (oc >> 4) - 1u;
            const std::uint8_t c2 = src.next();
            offset = (static_cast<std::uint64_t>(c2) << 2) | ((oc >> 2) & 3u);
            lit = oc & 3u;
        }
        if (src.over) {
            clean = false;
            break;
        }
        // When the opcode carries no literal count, a length field may follow. A next byte of 0x10
        // or more is an opcode, which gives 0.
        if (lit == 0)
            lit = src.literalLength();
        const std::uint64_t room = dsize - rpos;
        // The match is shortened so that the literals after it still fit, and copyLiteral then
        // cuts the literals too if needed.
        if (room < lit || room - lit < compBytes) {
            clean = false;
            compBytes = room > lit ? room - lit : 0;
        }
        // A back-reference before the first byte cannot be resolved: stop there.
        if (offset + 1 > rpos) {
            DRW_Debug::instance()->print("WARNING dwgCompressor::decompress, offset before start");
            clean = false;
            break;
        }
        const std::uint64_t from = rpos - offset - 1;
        // The copy goes byte by byte so that overlapping sources repeat a pattern. For example,
        // offset 0 repeats the last byte compBytes times.
        for (std::uint64_t i = 0; i < compBytes; ++i)
            dbuf[rpos + i] = dbuf[from + i];
        rpos += compBytes;
        copyLiteral(lit);
        // A full destination followed by 0x11 is counted as a normal end.
        if (rpos >= dsize && src.pos < csize && cbuf[src.pos] == 0x11) {
            ended = true;
            break;
        }
    }
    if (!ended && rpos < dsize)
        clean = false;
    return clean;
}

// ---------------------------------------------------------------- 2007 variant

int dwgCompressor::literalOrder21(int n, int i) {
    // Each remainder length is copied as a sequence of (source offset, width) pieces; widths of
    // 1, 2 and 3 reverse their bytes, 4 and 8 keep them, 16 puts its second half first.
    struct Chunk {
        int off;
        int width;
    };
    // There are 32 entries, one for each remainder length from 0 to 31. copyCompBytes21 only
    // passes remainders below 32, and within each entry the widths add up to its length.
    static const std::vector<std::vector<Chunk>> orders = {
        {},
        {{0, 1}},
        {{0, 2}},
        {{0, 3}},
        {{0, 4}},
        {{4, 1}, {0, 4}},
        {{5, 1}, {1, 4}, {0, 1}},
        {{5, 2}, {1, 4}, {0, 1}},
        {{0, 8}},
        {{8, 1}, {0, 8}},
        {{9, 1}, {1, 8}, {0, 1}},
        {{9, 2}, {1, 8}, {0, 1}},
        {{8, 4}, {0, 8}},
        {{12, 1}, {8, 4}, {0, 8}},
        {{13, 1}, {9, 4}, {1, 8}, {0, 1}},
        {{13, 2}, {9, 4}, {1, 8}, {0, 1}},
        {{0, 16}},
        {{9, 8}, {8, 1}, {0, 8}},
        {{17, 1}, {1, 16}, {0, 1}},
        {{16, 3}, {0, 16}},
        {{16, 4}, {0, 16}},
        {{20, 1}, {16, 4}, {0, 16}},
        {{20, 2}, {16, 4}, {0, 16}},
        {{20, 3}, {16, 4}, {0, 16}},
        {{16, 8}, {0, 16}},
        {{17, 8}, {16, 1}, {0, 16}},
        {{25, 1}, {17, 8}, {16, 1}, {0, 16}},
        {{25, 2}, {17, 8}, {16, 1}, {0, 16}},
        {{24, 4}, {16, 8}, {0, 16}},
        {{28, 1}, {24, 4}, {16, 8}, {0, 16}},
        {{28, 2}, {24, 4}, {16, 8}, {0, 16}},
        {{30, 1}, {26, 4}, {18, 8}, {2, 16}, {0, 2}},
    };
    // at is the destination index where the current chunk begins, and the result is a source
    // index. For example, with n = 5, i = 0 maps to 4 and i = 1 to 4 map to 0 to 3. With n = 3, i
    // = 0 maps to 2.
    int at = 0;
    for (const Chunk& p : orders[n]) {
        if (i < at + p.width) {
            const int k = i - at;
            switch (p.width) {
            case 1:
            case 2:
            case 3:
                return p.off + p.width - 1 - k;
            case 16:
                // For width 16, the first eight destination bytes take source bytes 8 to 15, and
                // the last eight take 0 to 7.
                return k < 8 ? p.off + 8 + k : p.off + k - 8;
            default:
                return p.off + k;
            }
        }
        at += p.width;
    }
    return i;
}

// Each full 32-byte group is written as four 8-byte pieces in reverse order: destination 0-7 from
// source 24-31, and so on down to destination 24-31 from source 0-7. The remaining bytes follow
// literalOrder21. The caller must bound length against both buffers.
void dwgCompressor::copyCompBytes21(const std::uint8_t* cbuf, std::uint8_t* dbuf, std::uint64_t length,
                                    std::uint64_t srcIndex, std::uint64_t dstIndex) {
    const std::uint8_t* s = cbuf + srcIndex;
    std::uint8_t* d = dbuf + dstIndex;
    while (length >= 32) {
        for (int g = 0; g < 4; ++g)
            std::memcpy(d + 8 * g, s + 24 - 8 * g, 8);
        s += 32;
        d += 32;
        length -= 32;
    }
    const int n = static_cast<int>(length);
    for (int i = 0; i < n; ++i)
        d[i] = s[literalOrder21(n, i)];
}

namespace {

struct DwgSrc21 {
    const std::uint8_t* buf;
    std::uint64_t size;
    std::uint64_t pos = 0;
    bool over = false;
    // At the end it returns 0 and sets over, leaving pos unchanged.
    std::uint8_t next() {
        if (pos >= size) {
            over = true;
            return 0;
        }
        return buf[pos++];
    }
};

// Literal count from a literal-length opcode (high nibble 0).
std::uint64_t dwgLiteralLength21(DwgSrc21& src, std::uint8_t op) {
    // An opcode below 0x0F gives op + 8, so 0x03 gives 11. For 0x0F an extra byte n gives n +
    // 0x17, so 0x10 gives 39. An extra byte of 0xFF adds 16-bit words until one is not 0xFFFF.
    if (op != 0x0F)
        return op + 8u;
    const std::uint8_t n = src.next();
    std::uint64_t count = n + 0x17u;
    if (n == 0xFF) {
        std::uint32_t w;
        do {
            const std::uint8_t lo = src.next();
            const std::uint8_t hi = src.next();
            w = static_cast<std::uint32_t>(lo | (hi << 8));
            count += w;
        } while (w == 0xFFFF && !src.over);
    }
    return count;
}

// One instruction: match length, offset and the literal count that follows it.
void dwgInstruction21(DwgSrc21& src, std::uint8_t op, std::uint64_t* length, std::uint64_t* offset,
                      std::uint64_t* lit) {
    // The high nibble selects the instruction layout. In every form the low three bits of the last
    // byte read give the literal count that follows the match.
    switch (op >> 4) {
    case 0: {
        const std::uint8_t b1 = src.next();
        const std::uint8_t b2 = src.next();
        *length = (op & 0x0Fu) + 0x13 + ((b2 & 0x80) ? 0x10 : 0);
        *offset = ((b2 & 0x78u) << 5) + b1 + 1;
        *lit = b2 & 7u;
        break;
    }
    case 1: {
        const std::uint8_t b1 = src.next();
        const std::uint8_t b2 = src.next();
        *length = (op & 0x0Fu) + 3;
        *offset = ((b2 & 0xF8u) << 5) + b1 + 1;
        *lit = b2 & 7u;
        break;
    }
    case 2: {
        const std::uint8_t b1 = src.next();
        const std::uint8_t b2 = src.next();
        const std::uint8_t b3 = src.next();
        *offset = b1 | (static_cast<std::uint64_t>(b2) << 8);
        // Bit 3 of the opcode chooses between the three-byte and four-byte forms.
        if (!(op & 8)) {
            *length = (op & 7u) + (b3 & 0xF8u);
            *lit = b3 & 7u;
        } else {
            const std::uint8_t b4 = src.next();
            *length = (op & 7u) + 8u * b3 + 0x100 + (static_cast<std::uint64_t>(b4 & 0xF8) << 8);
            *offset += 1;
            *lit = b4 & 7u;
        }
        break;
    }
    default: {
        const std::uint8_t b1 = src.next();
        *length = op >> 4;
        *offset = ((b1 & 0xF8u) << 1) + (op & 0x0Fu) + 1;
        *lit = b1 & 7u;
        break;
    }
    }
}

} // namespace

// Returns true for empty input only when no output is wanted. Each round of the outer loop copies
// a literal run and then runs instructions until one carries a literal count or a literal-length
// opcode appears.
bool dwgCompressor::decompress21(const std::uint8_t* cbuf, std::uint8_t* dbuf, std::uint64_t csize,
                                 std::uint64_t dsize) {
    if (csize == 0)
        return dsize == 0;
    DwgSrc21 src{cbuf, csize};
    std::uint64_t dst = 0;
    std::uint8_t op = src.next();
    std::uint64_t length = 0;
    // An opening opcode with high nibble 2 skips the next two bytes and takes its literal count
    // from byte 3.
    if ((op >> 4) == 2) {
        src.pos = 3;
        length = src.next() & 7u;
    }
    bool clean = true;
    while (src.pos < csize && dst <= dsize) {
        if (length == 0)
            length = dwgLiteralLength21(src, op);
        // std::min keeps csize - src.pos from wrapping when instructions have moved pos past the
        // end.
        if (length > csize - std::min(src.pos, csize) || length > dsize - dst) {
            clean = false;
            length = std::min(csize - std::min(src.pos, csize), dsize - dst);
        }
        copyCompBytes21(cbuf, dbuf, length, src.pos, dst);
        src.pos += length;
        dst += length;
        if (dst >= dsize || src.pos >= csize)
            break;
        length = 0;
        op = src.next();
        bool stop = false;
        for (;;) {
            std::uint64_t matchLen = 0;
            std::uint64_t offset = 0;
            dwgInstruction21(src, op, &matchLen, &offset, &length);
            if (src.over) {
                clean = false;
                stop = true;
                break;
            }
            // Instruction offsets already include the +1, so the source is dst - offset. Limiting
            // offset to dst keeps that index at zero or above.
            if (offset > dst) {
                DRW_Debug::instance()->print(
                    "\nWARNING dwgCompressor::decompress21 => sourceOffset> dstIndex.\n");
                clean = false;
                offset = dst;
            }
            bool last = false;
            if (matchLen > dsize - dst) {
                DRW_Debug::instance()->print(
                    "\nWARNING dwgCompressor::decompress21 => length > dsize - dstIndex.\n");
                clean = false;
                matchLen = dsize - dst;
                last = true;
            }
            const std::uint64_t from = dst - offset;
            // The copy goes byte by byte so that a short offset can repeat recent output.
            for (std::uint64_t i = 0; i < matchLen; ++i)
                dbuf[dst + i] = dbuf[from + i];
            dst += matchLen;
            if (last) {
                stop = true;
                break;
            }
            // A nonzero literal count leaves the inner loop, and the outer loop copies that many
            // literals next.
            if (length != 0)
                break;
            if (src.pos >= csize) {
                stop = true;
                break;
            }
            op = src.next();
            // High nibble 0 is a literal-length opcode. length is still 0, so the outer loop
            // decodes it through dwgLiteralLength21.
            if ((op >> 4) == 0)
                break;
            if ((op >> 4) == 0x0F)
                op &= 0x0F;
        }
        if (stop)
            break;
    }
    // Short output counts as failure, but the bytes already written are kept.
    if (dst < dsize)
        clean = false;
    return clean;
}

void dwgCompressor::unmaskPageHeader(std::uint32_t* words, std::uint32_t byteCount, std::uint32_t address) {
    // XORs the first count words with one mask derived from the address, so applying the same call
    // twice restores the words. For example, byteCount 32 gives 8 words.
    const std::uint32_t mask = 0x4164536Bu ^ address;
    const std::uint32_t count = (byteCount / 4) & 0xFF;
    for (std::uint32_t i = 0; i < count; ++i)
        words[i] ^= mask;
}

// ---------------------------------------------------------------- Reed-Solomon

ReedSolomonCode::ReedSolomonCode(int fieldPolynomial, int symbolSize, int t)
    : t_(t), expTable_(256, 0), logTable_(256, -1) {
    // Construction stops early for unsupported parameters. valid_ is set only at the end of the
    // constructor, so decode then returns -1.
    if (symbolSize != 8 || t <= 0 || 2 * t >= n_)
        return;
    int x = 1;
    // The exp and log tables come from repeated doubling, reduced by fieldPolynomial whenever bit
    // 8 is set. A value that repeats before 255 steps stops construction.
    for (int i = 0; i < 255; ++i) {
        expTable_[i] = x;
        if (logTable_[x] != -1)
            return; // not a primitive polynomial
        logTable_[x] = i;
        x <<= 1;
        if (x & 0x100)
            x ^= fieldPolynomial;
    }
    // Entry 255 repeats entry 0, so an index of 255, as in exp(255 - 0), gives 1.
    expTable_[255] = expTable_[0];
    // Generator: product of (x + alpha^j), j = 1 .. 2t, kept in logarithm form.
    std::vector<std::uint8_t> g(1, 1);
    // Coefficients are stored lowest degree first. Each step multiplies g by x (the shift into
    // next[i + 1]) and adds root times g.
    for (int j = 1; j <= 2 * t; ++j) {
        std::vector<std::uint8_t> next(g.size() + 1, 0);
        const std::uint8_t root = exp(j);
        for (std::size_t i = 0; i < g.size(); ++i) {
            next[i + 1] ^= g[i];
            next[i] ^= mul(g[i], root);
        }
        g.swap(next);
    }
    generator_.resize(g.size());
    for (std::size_t i = 0; i < g.size(); ++i)
        generator_[i] = logTable_[g[i]];
    valid_ = true;
}

std::uint8_t ReedSolomonCode::mul(std::uint8_t a, std::uint8_t b) const {
    // A zero operand is handled first because the log of 0 is stored as -1.
    if (a == 0 || b == 0)
        return 0;
    return static_cast<std::uint8_t>(expTable_[(logTable_[a] + logTable_[b]) % 255]);
}

// Returns -1 when the code is unbuilt or the block cannot be corrected, 0 when the block is clean,
// and otherwise the number of corrected symbols. The block is changed only on success.
int ReedSolomonCode::decode(std::uint8_t* block) const {
    if (!valid_)
        return -1;
    const int nsyn = 2 * t_;
    std::vector<std::uint8_t> syn(nsyn, 0);
    bool clean = true;
    // Syndrome j evaluates the block as a polynomial at alpha^j, with block[i] as the coefficient
    // of x^i.
    for (int j = 1; j <= nsyn; ++j) {
        // Horner from the highest coefficient.
        std::uint8_t s = 0;
        const std::uint8_t aj = exp(j);
        for (int i = n_ - 1; i >= 0; --i)
            s = static_cast<std::uint8_t>(mul(s, aj) ^ block[i]);
        syn[j - 1] = s;
        if (s)
            clean = false;
    }
    if (clean)
        return 0;

    // Berlekamp-Massey.
    std::vector<std::uint8_t> lambda(nsyn + 1, 0), prev(nsyn + 1, 0), tmp;
    lambda[0] = 1;
    prev[0] = 1;
    int len = 0;
    int m = 1;
    std::uint8_t b = 1;
    // len is the current locator length, m counts steps since the last length change, and b is the
    // discrepancy at that change.
    for (int r = 0; r < nsyn; ++r) {
        std::uint8_t d = syn[r];
        for (int i = 1; i <= len; ++i)
            d ^= mul(lambda[i], syn[r - i]);
        if (d == 0) {
            ++m;
            continue;
        }
        // coef is d divided by b, computed as d times alpha^(255 - log b).
        const std::uint8_t coef = mul(d, exp(255 - log(b)));
        if (2 * len <= r) {
            tmp = lambda;
            for (int i = 0; i + m <= nsyn; ++i)
                lambda[i + m] ^= mul(coef, prev[i]);
            len = r + 1 - len;
            prev = tmp;
            b = d;
            m = 1;
        } else {
            for (int i = 0; i + m <= nsyn; ++i)
                lambda[i + m] ^= mul(coef, prev[i]);
            ++m;
        }
    }
    int degree = 0;
    for (int i = nsyn; i > 0; --i) {
        if (lambda[i]) {
            degree = i;
            break;
        }
    }
    // A locator longer than t, or one whose degree disagrees with len, means too many errors to
    // correct.
    if (degree > t_ || degree != len)
        return -1;

    // Chien search: position i is in error when lambda(alpha^-i) = 0.
    std::vector<int> positions;
    for (int i = 0; i < n_; ++i) {
        std::uint8_t v = 0;
        const std::uint8_t xinv = exp(255 - i);
        for (int k = degree; k >= 0; --k)
            v = static_cast<std::uint8_t>(mul(v, xinv) ^ lambda[k]);
        if (v == 0)
            positions.push_back(i);
    }
    // The number of roots found must equal the locator degree, or the error positions are
    // inconsistent.
    if (static_cast<int>(positions.size()) != degree)
        return -1;

    // Forney: omega = S(x) lambda(x) mod x^2t, with S(x) = S1 + S2 x + ...
    std::vector<std::uint8_t> omega(nsyn, 0);
    for (int i = 0; i < nsyn; ++i)
        for (int k = 0; k <= degree && k <= i; ++k)
            omega[i] ^= mul(syn[i - k], lambda[k]);
    // Corrections are made on a copy so that a refused block stays as it was.
    std::vector<std::uint8_t> fixed(block, block + n_);
    for (int pos : positions) {
        const std::uint8_t xinv = exp(255 - pos);
        std::uint8_t num = 0;
        for (int i = nsyn - 1; i >= 0; --i)
            num = static_cast<std::uint8_t>(mul(num, xinv) ^ omega[i]);
        // Formal derivative: only odd powers remain.
        std::uint8_t den = 0;
        for (int k = 1; k <= degree; k += 2) {
            std::uint8_t term = lambda[k];
            for (int e = 0; e < k - 1; ++e)
                term = mul(term, xinv);
            den ^= term;
        }
        if (den == 0)
            return -1;
        // Each error value is num / den, applied by XOR at its position.
        fixed[pos] ^= mul(num, exp(255 - log(den)));
    }
    // A miscorrection that leaves a non-codeword is refused as a whole.
    for (int j = 1; j <= nsyn; ++j) {
        std::uint8_t s = 0;
        const std::uint8_t aj = exp(j);
        for (int i = n_ - 1; i >= 0; --i)
            s = static_cast<std::uint8_t>(mul(s, aj) ^ fixed[i]);
        if (s)
            return -1;
    }
    std::memcpy(block, fixed.data(), n_);
    return degree;
}

namespace {

// Coded byte j of block i sits at j * blocks + i. For example, with 3 blocks, block 1 takes bytes
// 1, 4, 7 and so on. The first k bytes of each block are placed one after another in out, and a
// block that fails to decode is still copied as it stands after the warning.
void dwgDecodeInterleaved(const ReedSolomonCode& code, const std::uint8_t* coded, std::uint8_t* out,
                          std::uint32_t blocks, const char* warning) {
    std::uint8_t block[255];
    const int k = code.k();
    for (std::uint32_t i = 0; i < blocks; ++i) {
        for (int j = 0; j < 255; ++j)
            block[j] = coded[static_cast<std::uint64_t>(j) * blocks + i];
        if (code.decode(block) < 0)
            DRW_Debug::instance()->print(warning);
        std::memcpy(out + static_cast<std::uint64_t>(i) * k, block, k);
    }
}

} // namespace

void dwgRSCodec::decode239I(const std::uint8_t* coded, std::uint8_t* out, std::uint32_t blocks) {
    // The static code is built once, on first use. A t of 8 gives 16 check symbols.
    static const ReedSolomonCode code(0x169, 8, 8);
    dwgDecodeInterleaved(code, coded, out, blocks,
                         "\nWARNING: dwgRSCodec::decode239I, can't correct all errors");
}

void dwgRSCodec::decode251I(const std::uint8_t* coded, std::uint8_t* out, std::uint32_t blocks) {
    // A t of 2 gives 4 check symbols, with a field polynomial different from the one decode239I
    // uses.
    static const ReedSolomonCode code(0x11D, 8, 2);
    dwgDecodeInterleaved(code, coded, out, blocks,
                         "\nWARNING: dwgRSCodec::decode251I, can't correct all errors");
}
