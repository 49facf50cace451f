/*
 * Converts text between the bytes stored in drawing files and UTF-8 strings. DRW_TextEncoding
 * picks a converter from the file version and the code page name: single-byte tables, double-byte
 * tables (with a separate Shift-JIS variant), UTF-16 or a pass-through for UTF-8. Each converter's
 * decode turns file bytes into UTF-8, and its encode turns UTF-8 back into file bytes. A character
 * the target page cannot hold is written as a "\U+XXXX" escape, and decoders that go through
 * copyAscii turn such escapes back into characters. selectCodePage reads the version stored by
 * selectVersion, so the version is chosen before the page name.
 */
#include "exchange/drw_textcodec.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "exchange/drw_cptables.h"

namespace {

// U+FFFD, returned for malformed UTF-8, lone surrogates and half surrogate pairs.
const int kReplacement = 0xFFFD;

// Value 0..15 of one hex digit in either case; -1 for any other character.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// One "\U+XXXX" at s[pos]: its 16-bit value, or -1.
int singleEscape(const std::string& s, std::size_t pos) {
    // Needs seven bytes: backslash, upper-case 'U', '+', then exactly four hex digits. A
    // lower-case 'u' or a short tail gives -1.
    if (pos + 7 > s.size() || s[pos] != '\\' || s[pos + 1] != 'U' || s[pos + 2] != '+')
        return -1;
    int v = 0;
    for (std::size_t k = pos + 3; k < pos + 7; ++k) {
        const int d = hexDigit(s[k]);
        if (d < 0)
            return -1;
        // Digits accumulate most significant first: "\U+00E9" gives 0, 0, 14, 233.
        v = v * 16 + d;
    }
    return v;
}

// Reverse lookup of a two-byte table: code point -> the first entry's two-byte code. Built once
// per table (thread-safe static initialisation); gives what a search in table order would.
class ReverseMap {
public:
    // One pass over the table; emplace does not overwrite, so a code point listed twice maps to
    // its earliest code.
    ReverseMap(const DRW_DbcsEntry* table, int count) {
        map_.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            map_.emplace(table[i].codePoint, table[i].code); // keeps the first hit
    }
    // -1 tells the encoders to fall back to an escape.
    int find(int codePoint) const {
        auto it = map_.find(codePoint);
        return it == map_.end() ? -1 : it->second;
    }

private:
    std::unordered_map<int, int> map_;
};

// Tables are told apart by pointer identity, and each map is built on first use. Any pointer other
// than the first three gets the 950 map, and count is not consulted.
const ReverseMap& reverseFor(const DRW_DbcsEntry* table, int count) {
    if (table == DRW_DoubleTable932) {
        static const ReverseMap m(DRW_DoubleTable932, DRW_DoubleTable932Size);
        return m;
    }
    if (table == DRW_DoubleTable936) {
        static const ReverseMap m(DRW_DoubleTable936, DRW_DoubleTable936Size);
        return m;
    }
    if (table == DRW_DoubleTable949) {
        static const ReverseMap m(DRW_DoubleTable949, DRW_DoubleTable949Size);
        return m;
    }
    static const ReverseMap m950(DRW_DoubleTable950, DRW_DoubleTable950Size);
    (void)count;
    return m950;
}

// Code point of a two-byte code among the entries [from, to) of a sorted table, or -1.
int lookupDouble(const DRW_DbcsEntry* table, int from, int to, int code) {
    // lower_bound needs the entries in [from, to) sorted by code. The range comes from the
    // lead-byte index, so only one lead byte's entries are searched.
    const DRW_DbcsEntry* first = table + from;
    const DRW_DbcsEntry* last = table + to;
    const DRW_DbcsEntry* it =
        std::lower_bound(first, last, code, [](const DRW_DbcsEntry& e, int c) { return e.code < c; });
    if (it != last && it->code == code)
        return it->codePoint;
    return -1;
}

// Copies an ASCII byte at s[i], turning an escape there into its character. Returns the bytes used.
std::size_t copyAscii(const std::string& s, std::size_t i, std::string& out) {
    // A backslash that does not start a valid escape is copied as a plain byte. A valid one
    // consumes 7 or 14 bytes.
    if (s[i] == '\\') {
        int len = 0;
        const int cp = DRW_Converter::decodeEscape(s, i, &len);
        if (cp >= 0) {
            out += DRW_Converter::toUtf8(cp);
            return static_cast<std::size_t>(len);
        }
    }
    out += s[i];
    return 1;
}

// Fails only on a byte that fromUtf8 rejects on its own, reported as a one-byte replacement. A
// literal U+FFFD (EF BF BD) also returns kReplacement but with length 3, so it does not fail the
// text.
bool isWellFormedUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        const int cp = DRW_Converter::fromUtf8(s, i, &len);
        if (cp == kReplacement && len == 1)
            return false;
        i += static_cast<std::size_t>(len);
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------- helpers

std::string DRW_Converter::toUtf8(int c) {
    // Zero and negative values give an empty string, which is how table entry 0 and UTF-16 unit 0
    // vanish from the output. Values past 0x10FFFF become U+FFFD.
    std::string r;
    if (c <= 0)
        return r;
    if (c > 0x10FFFF)
        c = kReplacement;
    if (c < 0x80) {
        r += static_cast<char>(c);
    } else if (c < 0x800) {
        // Two bytes for 0x80..0x7FF: 0xE9 gives 0xC0|3 = C3 and 0x80|0x29 = A9.
        r += static_cast<char>(0xC0 | (c >> 6));
        r += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c <= 0xFFFF) {
        r += static_cast<char>(0xE0 | (c >> 12));
        r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Four bytes for supplementary code points: 0x1F600 gives F0 9F 98 80.
        r += static_cast<char>(0xF0 | (c >> 18));
        r += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (c & 0x3F));
    }
    return r;
}

// pos must lie inside s. len is always set, so callers can advance by it even on failure.
int DRW_Converter::fromUtf8(const std::string& s, std::size_t pos, int* len) {
    const unsigned char c = static_cast<unsigned char>(s[pos]);
    int need = 0;
    int cp = 0;
    int minimum = 0;
    if (c < 0x80) {
        *len = 1;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        need = 1;
        cp = c & 0x1F;
        minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        need = 2;
        cp = c & 0x0F;
        minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        need = 3;
        cp = c & 0x07;
        minimum = 0x10000;
    } else {
        *len = 1; // stray continuation byte or 0xF8 and up
        return kReplacement;
    }
    // The lead byte promises need more bytes. If pos + need reaches the end, only the lead is
    // consumed: C3 as the last byte gives U+FFFD with len 1.
    if (pos + static_cast<std::size_t>(need) >= s.size()) {
        *len = 1; // sequence cut short by the end of the text
        return kReplacement;
    }
    for (int k = 1; k <= need; ++k) {
        const unsigned char t = static_cast<unsigned char>(s[pos + k]);
        if ((t & 0xC0) != 0x80) {
            *len = 1;
            return kReplacement;
        }
        cp = (cp << 6) | (t & 0x3F);
    }
    *len = need + 1;
    // len already covers the whole sequence, so an overlong form (C0 80 decodes to 0, below 0x80),
    // a surrogate or an out-of-range value is skipped as one replacement.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    return cp;
}

// Writes a code point as one or two "\U+XXXX" escapes. For values up to 0xFFFF, and any outside
// the Unicode range, only the low 16 bits are printed.
std::string DRW_Converter::encodeEscape(int c) {
    char buf[16];
    if (c > 0xFFFF && c <= 0x10FFFF) {
        // Other programs read exactly four digits: a character beyond the basic plane travels
        // as its UTF-16 surrogate pair.
        const int v = c - 0x10000;
        // 0x1F600: v = 0xF600, so it is written "\U+D83D\U+DE00". At 14 characters it fits buf.
        std::snprintf(buf, sizeof buf, "\\U+%04X\\U+%04X", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
    } else {
        std::snprintf(buf, sizeof buf, "\\U+%04X", c & 0xFFFF);
    }
    return buf;
}

// Inverse of encodeEscape. It returns -1 without touching len when no escape starts at pos,
// otherwise the code point with len 7, or 14 for a joined surrogate pair.
int DRW_Converter::decodeEscape(const std::string& s, std::size_t pos, int* len) {
    const int v = singleEscape(s, pos);
    if (v < 0)
        return -1;
    *len = 7;
    if (v >= 0xD800 && v <= 0xDBFF) {
        const int low = singleEscape(s, pos + 7);
        if (low >= 0xDC00 && low <= 0xDFFF) {
            *len = 14;
            return 0x10000 + ((v - 0xD800) << 10) + (low - 0xDC00);
        }
        // len stays 7, so only the high half is consumed and the following text is read normally.
        return kReplacement; // a half pair names no character
    }
    if (v >= 0xDC00 && v <= 0xDFFF)
        return kReplacement;
    return v;
}

// ---------------------------------------------------------------- pass-through

std::string DRW_Converter::encode(const std::string& s) {
    // UTF-8 in memory is already the file form for this converter, so nothing is escaped.
    return s;
}

// ASCII goes through escape decoding. A multi-byte sequence is copied whole by the length its lead
// byte implies, without checking its continuation bytes.
std::string DRW_Converter::decode(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t take = 1;
        if (c < 0x80) {
            i += copyAscii(s, i, out);
            continue;
        }
        // A stray continuation byte (0x80..0xBF) and bytes 0xF8 and up keep take = 1. 0xE4 takes 3
        // bytes.
        if (c <= 0xDF)
            take = 2;
        else if (c <= 0xEF)
            take = 3;
        else if (c <= 0xF7)
            take = 4;
        // Clips a sequence cut short by the end of the text so the append stays inside s.
        take = std::min(take, n - i);
        out.append(s, i, take);
        i += take;
    }
    return out;
}

// ---------------------------------------------------------------- single-byte pages

std::string DRW_ConvTable::decode(const std::string& s) {
    // Each byte 0x80..0xFF indexes table_ at c - 0x80, so the table needs 128 entries.
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            i += copyAscii(s, i, out);
            continue;
        }
        out += toUtf8(table_[c - 0x80]); // undefined bytes (entry 0) give nothing
        ++i;
    }
    return out;
}

// Each non-ASCII code point is found by a linear search of count_ entries. Index k becomes byte
// 0x80 + k; a miss becomes an escape.
std::string DRW_ConvTable::encode(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        int len = 1;
        const int cp = fromUtf8(s, i, &len);
        i += static_cast<std::size_t>(len);
        int k = 0;
        while (k < count_ && table_[k] != cp)
            ++k;
        if (k < count_)
            out += static_cast<char>(0x80 + k);
        else
            out += encodeEscape(cp);
    }
    return out;
}

// Encoding always targets the 1252 table.
DRW_ConvUtf8Ansi::DRW_ConvUtf8Ansi() : DRW_ConvTable(DRW_Table1252) {}

// Text that already reads as UTF-8 passes through unchanged; anything else is decoded as 1252.
std::string DRW_ConvUtf8Ansi::decode(const std::string& s) {
    if (isWellFormedUtf8(s))
        return DRW_Converter::decode(s);
    return DRW_ConvTable::decode(s);
}

// ---------------------------------------------------------------- double-byte pages

std::string DRW_ConvDBCSTable::decode(const std::string& s) {
    std::string out;
    out.reserve(s.size() * 3 / 2);
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            i += copyAscii(s, i, out);
            continue;
        }
        // A lone 0x80 byte is the euro sign, read as a single byte.
        if (c == 0x80) {
            out += toUtf8(0x20AC);
            ++i;
            continue;
        }
        // A lead byte at the very end has no trail, so it becomes one '?' and consumes one byte.
        if (i + 1 >= s.size()) {
            out += '?'; // lead byte without its trail
            ++i;
            continue;
        }
        // The code is lead * 256 + trail. Lead c uses index slots c - 0x81 and c - 0x80, so 0x81
        // searches [leadIndex_[0], leadIndex_[1]) and lead 0xFF reads slot 0x7F.
        const int code = c * 256 + static_cast<unsigned char>(s[i + 1]);
        const int cp = lookupDouble(doubleTable_, leadIndex_[c - 0x81], leadIndex_[c - 0x80], code);
        if (cp >= 0)
            out += toUtf8(cp);
        else
            out += '?';
        // Both bytes are consumed even when the pair is unknown, giving a single '?'.
        i += 2;
    }
    return out;
}

std::string DRW_ConvDBCSTable::encode(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    // Built once per table and shared by later encodes.
    const ReverseMap& rev = reverseFor(doubleTable_, count_);
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        int len = 1;
        const int cp = fromUtf8(s, i, &len);
        i += static_cast<std::size_t>(len);
        // An unmapped or malformed character is written as an escape of the code point fromUtf8
        // returned, U+FFFD for bad bytes.
        const int code = rev.find(cp);
        if (code >= 0) {
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        } else {
            out += encodeEscape(cp);
        }
    }
    return out;
}

// Shift-JIS decoding: single-byte half-width katakana, pairs split over two lead ranges, and
// U+30FB for anything unreadable.
std::string DRW_Conv932Table::decode(const std::string& s) {
    std::string out;
    out.reserve(s.size() * 3 / 2);
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            i += copyAscii(s, i, out);
            continue;
        }
        if (c >= 0xA1 && c <= 0xDF) { // half-width katakana
            // 0xA1..0xDF map to U+FF61..U+FF9F: 0xA1 + 0xFEC0 = 0xFF61.
            out += toUtf8(c + 0xFEC0);
            ++i;
            continue;
        }
        if (i + 1 >= s.size()) {
            out += toUtf8(0x30FB);
            ++i;
            continue;
        }
        const int code = c * 256 + static_cast<unsigned char>(s[i + 1]);
        int from = -1, to = -1;
        // Leads 0x81..0x9F use slots 0..0x1F, and leads 0xE0..0xFC continue from slot 0x1F to
        // 0x3C. Any other lead finds no range, yields U+30FB and still consumes two bytes.
        if (c >= 0x81 && c <= 0x9F) {
            from = leadIndex_[c - 0x81];
            to = leadIndex_[c - 0x80];
        } else if (c >= 0xE0 && c <= 0xFC) {
            from = leadIndex_[c - 0xC1];
            to = leadIndex_[c - 0xC0];
        }
        const int cp = from >= 0 ? lookupDouble(doubleTable_, from, to, code) : -1;
        out += toUtf8(cp >= 0 ? cp : 0x30FB);
        i += 2;
    }
    return out;
}

// Reverses decode: half-width katakana become single bytes, other characters go through the
// reverse map, and the rest become escapes.
std::string DRW_Conv932Table::encode(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    const ReverseMap& rev = reverseFor(doubleTable_, count_);
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        int len = 1;
        const int cp = fromUtf8(s, i, &len);
        i += static_cast<std::size_t>(len);
        if (cp >= 0xFF61 && cp <= 0xFF9F) {
            out += static_cast<char>(cp - 0xFEC0);
            continue;
        }
        int code = -1;
        // Only code points in these ranges are looked up; any other becomes an escape even if the
        // table holds it.
        if (cp < 0xF8 || (cp >= 0x391 && cp <= 0x541) || (cp >= 0x2010 && cp <= 0x9FA0) || cp >= 0xF929)
            code = rev.find(cp);
        if (code >= 0) {
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        } else {
            out += encodeEscape(cp);
        }
    }
    return out;
}

// ---------------------------------------------------------------- UTF-16

std::string DRW_ConvUTF16::decode(const std::string& s) {
    // Little-endian units, low byte first. With an odd length the last unit's high byte is taken
    // as 0.
    std::string out;
    out.reserve(s.size());
    const std::size_t n = s.size();
    auto unitAt = [&](std::size_t i) {
        const int lo = static_cast<unsigned char>(s[i]);
        const int hi = i + 1 < n ? static_cast<unsigned char>(s[i + 1]) : 0;
        return lo | (hi << 8);
    };
    std::size_t i = 0;
    while (i < n) {
        const int u = unitAt(i);
        i += 2;
        // A high surrogate followed by a low one forms a supplementary code point; unpaired halves
        // become U+FFFD. i was advanced before the check, so the low unit is read at the new i.
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i < n) {
                const int low = unitAt(i);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    i += 2;
                    out += toUtf8(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                    continue;
                }
            }
            out += toUtf8(kReplacement);
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            out += toUtf8(kReplacement);
        } else {
            out += toUtf8(u); // a unit 0 gives nothing
        }
    }
    return out;
}

// Every code point, ASCII included, becomes little-endian units; above 0xFFFF it becomes a
// surrogate pair. Malformed UTF-8 arrives as U+FFFD and is written as that unit.
std::string DRW_ConvUTF16::encode(const std::string& s) {
    std::string out;
    out.reserve(s.size() * 2);
    auto put = [&out](int u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>((u >> 8) & 0xFF);
    };
    std::size_t i = 0;
    while (i < s.size()) {
        int len = 1;
        const int cp = fromUtf8(s, i, &len);
        i += static_cast<std::size_t>(len);
        if (cp > 0xFFFF) {
            const int v = cp - 0x10000;
            put(0xD800 + (v >> 10));
            put(0xDC00 + (v & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

// ---------------------------------------------------------------- the encoding record

namespace {

// canonical is the name the rest of the code compares against; names lists every accepted
// spelling, the canonical one included.
struct Alias {
    const char* canonical;
    const char* names;
};

// Alias lists, '|' separated; compared with ASCII letters folded to upper case.
const Alias kAliases[] = {
    {"ANSI_874", "ANSI_874|CP874|ISO8859-11|TIS-620"},
    {"ANSI_1250", "ANSI_1250|CP1250|ISO8859-2"},
    {"ANSI_1251", "ANSI_1251|CP1251|ISO8859-5|KOI8-R|KOI8-U|IBM 866"},
    {"ANSI_1252", "ANSI_1252|CP1252|LATIN1|ISO-8859-1|CP819|CSISO|IBM819|ISO_8859-1|APPLE ROMAN|ISO8859-1|"
                  "ISO8859-15|ISO-IR-100|L1|IBM 850"},
    {"ANSI_1253", "ANSI_1253|CP1253|ISO8859-7"},
    {"ANSI_1254", "ANSI_1254|CP1254|ISO8859-9|ISO8859-3"},
    {"ANSI_1255", "ANSI_1255|CP1255|ISO8859-8"},
    {"ANSI_1256", "ANSI_1256|CP1256|ISO8859-6"},
    {"ANSI_1257", "ANSI_1257|CP1257|ISO8859-4|ISO8859-10|ISO8859-13"},
    {"ANSI_1258", "ANSI_1258|CP1258"},
    {"ANSI_932",
     "ANSI_932|SHIFT-JIS|SHIFT_JIS|CSSHIFTJIS|CSWINDOWS31J|MS_KANJI|X-MS-CP932|X-SJIS|EUCJP|EUC-JP|"
     "CSEUCPKDFMTJAPANESE|X-EUC|X-EUC-JP|JIS7"},
    {"ANSI_936", "ANSI_936|GBK|GB2312|CHINESE|CN-GB|CSGB2312|CSGB231280|CSISO58BG231280|GB_2312-80|GB231280|"
                 "GB2312-80|ISO-IR-58|GB18030"},
    {"ANSI_949", "ANSI_949|EUCKR"},
    {"ANSI_950", "ANSI_950|BIG5|CN-BIG5|CSBIG5|X-X-BIG5|BIG5-HKSCS"},
    {"UTF-8", "UTF-8|UTF8|UTF8-BIT"},
    {"UTF-16", "UTF-16|UTF16|UTF16-BIT"},
};

std::string upperAscii(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

} // namespace

// Until a version is selected, text passes through unconverted.
DRW_TextEncoding::DRW_TextEncoding() : conv_(new DRW_Converter) {}
DRW_TextEncoding::~DRW_TextEncoding() = default;

// The first list with an exact, case-folded match wins: "cp1251" becomes "CP1251" and gives
// ANSI_1251. Empty or unknown names give ANSI_1252.
std::string DRW_TextEncoding::canonicalCodePage(const std::string& name) {
    const std::string key = upperAscii(name);
    for (const Alias& a : kAliases) {
        const std::string names = a.names;
        std::size_t start = 0;
        // The bound allows a last empty segment after a trailing '|'. The non-empty check keeps it
        // from matching.
        while (start <= names.size()) {
            std::size_t end = names.find('|', start);
            if (end == std::string::npos)
                end = names.size();
            if (names.compare(start, end - start, key) == 0 && !key.empty())
                return a.canonical;
            start = end + 1;
        }
    }
    return "ANSI_1252";
}

// For the AC1009 and AC1015 groups the name picks a table converter, with ANSI_1252 and unknown
// names reaching the 1252 branch. Newer versions ignore the page and use UTF-8 pass-through for
// DXF or UTF-16 otherwise, though codePage_ still records the canonical name.
void DRW_TextEncoding::selectCodePage(const std::string& name, bool dxf) {
    codePage_ = canonicalCodePage(name);
    if (version_ == AC1009 || version_ == AC1015) {
        struct Single {
            const char* name;
            const int* table;
        };
        static const Single singles[] = {
            {"ANSI_874", DRW_Table874},   {"ANSI_1250", DRW_Table1250}, {"ANSI_1251", DRW_Table1251},
            {"ANSI_1253", DRW_Table1253}, {"ANSI_1254", DRW_Table1254}, {"ANSI_1255", DRW_Table1255},
            {"ANSI_1256", DRW_Table1256}, {"ANSI_1257", DRW_Table1257}, {"ANSI_1258", DRW_Table1258},
        };
        for (const Single& sgl : singles) {
            if (codePage_ == sgl.name) {
                conv_.reset(new DRW_ConvTable(sgl.table));
                return;
            }
        }
        if (codePage_ == "ANSI_932") {
            conv_.reset(new DRW_Conv932Table(DRW_LeadTable932, DRW_DoubleTable932, DRW_DoubleTable932Size));
        } else if (codePage_ == "ANSI_936") {
            conv_.reset(new DRW_ConvDBCSTable(DRW_LeadTable936, DRW_DoubleTable936, DRW_DoubleTable936Size));
        } else if (codePage_ == "ANSI_949") {
            conv_.reset(new DRW_ConvDBCSTable(DRW_LeadTable949, DRW_DoubleTable949, DRW_DoubleTable949Size));
        } else if (codePage_ == "ANSI_950") {
            conv_.reset(new DRW_ConvDBCSTable(DRW_LeadTable950, DRW_DoubleTable950, DRW_DoubleTable950Size));
        } else if (codePage_ == "UTF-8") {
            // Before 2007 a file cannot declare UTF-8: it is written as 1252 and read leniently.
            codePage_ = "ANSI_1252";
            conv_.reset(new DRW_ConvUtf8Ansi);
        } else {
            conv_.reset(new DRW_ConvTable(DRW_Table1252));
        }
        return;
    }
    if (dxf)
        conv_.reset(new DRW_Converter);
    else
        conv_.reset(new DRW_ConvUTF16);
}

void DRW_TextEncoding::selectVersion(int version, bool dxf) {
    std::string name;
    // Versions collapse into three groups, each with a default page. Anything outside the first
    // two groups, unknown values included, is treated as AC1021.
    if (version == AC1006 || version == AC1009) {
        version_ = AC1009;
        name = "ANSI_1252";
    } else if (version >= AC1012 && version <= AC1018) {
        version_ = AC1015;
        name = "ANSI_1252";
    } else {
        version_ = AC1021;
        name = dxf ? "UTF-8" : "UTF-16";
    }
    selectCodePage(name, dxf);
}

// Maps version strings to the three groups. Any other string, including an empty one, selects
// AC1021 and so UTF-8 or UTF-16.
void DRW_TextEncoding::selectVersionByName(const std::string& v, bool dxf) {
    if (v == "AC1009" || v == "AC1006")
        selectVersion(AC1009, dxf);
    else if (v == "AC1012" || v == "AC1014" || v == "AC1015" || v == "AC1018")
        selectVersion(AC1015, dxf);
    else
        selectVersion(AC1021, dxf);
}
