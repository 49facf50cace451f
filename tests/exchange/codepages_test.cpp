// Text encoding: alias names, every code page both ways, escapes and characters beyond U+FFFF.
#include <gtest/gtest.h>

#include <cstdio>

#include <string>

#include "exchange/drw_cptables.h"
#include "exchange/drw_textcodec.h"

namespace {

// Gives the UTF-8 bytes of one code point; it serves as the expected text throughout.
std::string u8(int cp) {
    return DRW_Converter::toUtf8(cp);
}

struct AliasCase {
    const char* name;
    const char* canonical;
};

// Each alias must resolve to the canonical page name. Empty, unknown and space-prefixed names ("
// ANSI_1251" is not trimmed) fall back to ANSI_1252. Matching ignores case, as the two iso8859-7
// spellings show.
class CanonicalName : public ::testing::TestWithParam<AliasCase> {};

TEST_P(CanonicalName, ResolvesAlias) {
    EXPECT_EQ(DRW_TextEncoding::canonicalCodePage(GetParam().name), GetParam().canonical) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Aliases, CanonicalName,
    ::testing::Values(AliasCase{"cp1252", "ANSI_1252"}, AliasCase{"latin1", "ANSI_1252"},
                      AliasCase{"L1", "ANSI_1252"}, AliasCase{"IBM 850", "ANSI_1252"},
                      AliasCase{"gbk", "ANSI_936"}, AliasCase{"GB18030", "ANSI_936"},
                      AliasCase{"iso8859-7", "ANSI_1253"}, AliasCase{"ISO8859-7", "ANSI_1253"},
                      AliasCase{"", "ANSI_1252"}, AliasCase{"klingon", "ANSI_1252"},
                      AliasCase{" ANSI_1251", "ANSI_1252"}, AliasCase{"koi8-r", "ANSI_1251"},
                      AliasCase{"shift_jis", "ANSI_932"}, AliasCase{"euckr", "ANSI_949"},
                      AliasCase{"big5-hkscs", "ANSI_950"}, AliasCase{"utf8", "UTF-8"},
                      AliasCase{"UTF16-BIT", "UTF-16"}, AliasCase{"tis-620", "ANSI_874"}));

// Returns a heap object that the caller owns; callers wrap it in a unique_ptr. The version is set
// before the page, because selecting a version also assigns a default page (see VersionSelection),
// which would replace one chosen earlier.
DRW_TextEncoding* encodingFor(const char* page, int version = AC1015) {
    auto* e = new DRW_TextEncoding;
    e->selectVersion(version, true);
    e->selectCodePage(page, true);
    return e;
}

struct SingleCase {
    const char* page;
    unsigned char byte;
    int codePoint;
};

// Lets a failing parameter print readably, for example "ANSI_1252 byte 80 -> U+20AC", rather than
// as raw bytes.
void PrintTo(const SingleCase& c, std::ostream* os) {
    char text[40];
    std::snprintf(text, sizeof text, " byte %02X -> U+%04X", unsigned(c.byte), unsigned(c.codePoint));
    *os << c.page << text;
}

class SingleBytePage : public ::testing::TestWithParam<SingleCase> {};

// One byte must decode to its code point, and that code point must encode back to the same single
// byte.
TEST_P(SingleBytePage, KnownByteBothWays) {
    std::unique_ptr<DRW_TextEncoding> e(encodingFor(GetParam().page));
    const std::string raw(1, static_cast<char>(GetParam().byte));
    EXPECT_EQ(e->decode(raw), u8(GetParam().codePoint));
    EXPECT_EQ(e->encode(u8(GetParam().codePoint)), raw);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, SingleBytePage,
    ::testing::Values(SingleCase{"ANSI_1252", 0x80, 0x20AC}, SingleCase{"ANSI_1251", 0xC0, 0x0410},
                      SingleCase{"ANSI_1253", 0xC1, 0x0391}, SingleCase{"ANSI_874", 0xA1, 0x0E01},
                      SingleCase{"ANSI_1250", 0x8A, 0x0160}, SingleCase{"ANSI_1254", 0xD0, 0x011E},
                      SingleCase{"ANSI_1255", 0xE0, 0x05D0}, SingleCase{"ANSI_1256", 0xC7, 0x0627},
                      SingleCase{"ANSI_1257", 0xC0, 0x0104}, SingleCase{"ANSI_1258", 0xC3, 0x0102}));

// The converter's table is indexed by byte − 0x80 (k = 0 is byte 0x80) and holds the code point,
// with 0 for an undefined byte. Every defined byte must survive decode then encode unchanged.
TEST(SingleBytePages, EveryDefinedByteRoundTrips) {
    const char* pages[] = {"ANSI_874",  "ANSI_1250", "ANSI_1251", "ANSI_1252", "ANSI_1253",
                           "ANSI_1254", "ANSI_1255", "ANSI_1256", "ANSI_1257", "ANSI_1258"};
    for (const char* page : pages) {
        std::unique_ptr<DRW_TextEncoding> e(encodingFor(page));
        const int* table = e->converter().table();
        ASSERT_NE(table, nullptr) << page;
        for (int k = 0; k < 128; ++k) {
            const std::string raw(1, static_cast<char>(0x80 + k));
            const std::string text = e->decode(raw);
            if (table[k] == 0) {
                EXPECT_TRUE(text.empty()) << page << " byte " << k; // undefined bytes are dropped
                continue;
            }
            EXPECT_EQ(text, u8(table[k]));
            EXPECT_EQ(e->encode(text), raw) << page << " byte " << (0x80 + k);
        }
    }
}

// On 1252, the undefined byte 0x81 decodes to nothing. A character the page lacks is written as a
// "\U+" escape with four uppercase hex digits. A backslash not followed by "U+" passes through
// untouched. Escapes decode regardless of hex case, and a short or non-hex escape stays as literal
// text.
TEST(SingleBytePages, Page1252Details) {
    std::unique_ptr<DRW_TextEncoding> e(encodingFor("ANSI_1252"));
    EXPECT_EQ(e->decode("\x81"), "");
    EXPECT_EQ(e->encode(u8(0x4E2D)), "\\U+4E2D");
    EXPECT_EQ(e->encode("a\\b"), "a\\b");
    EXPECT_EQ(e->decode("x\\U+00e9y"), "x\xC3\xA9y");
    EXPECT_EQ(e->decode("\\U+12"), "\\U+12");
    EXPECT_EQ(e->decode("\\U+ZZZZ"), "\\U+ZZZZ");
}

struct DoubleCase {
    const char* page;
    const char* bytes;
    int codePoint;
};

// Prints each byte in hex up to the terminating NUL, so a case lists exactly the bytes of its
// code.
void PrintTo(const DoubleCase& c, std::ostream* os) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(c.codePoint));
    *os << c.page << " bytes";
    for (const char* b = c.bytes; *b; ++b) {
        char hex[8];
        std::snprintf(hex, sizeof hex, " %02X", unsigned(static_cast<unsigned char>(*b)));
        *os << hex;
    }
    *os << " -> " << code;
}

class DoubleBytePage : public ::testing::TestWithParam<DoubleCase> {};

// Lead and trail byte decode to one code point and encode back to the same bytes. The last case
// shows that page 932 also has single-byte codes.
TEST_P(DoubleBytePage, KnownCodeBothWays) {
    std::unique_ptr<DRW_TextEncoding> e(encodingFor(GetParam().page));
    EXPECT_EQ(e->decode(GetParam().bytes), u8(GetParam().codePoint));
    EXPECT_EQ(e->encode(u8(GetParam().codePoint)), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Pages, DoubleBytePage,
                         ::testing::Values(DoubleCase{"ANSI_936", "\xD6\xD0", 0x4E2D},
                                           DoubleCase{"ANSI_949", "\xB0\xA1", 0xAC00},
                                           DoubleCase{"ANSI_950", "\xA4\x40", 0x4E00},
                                           DoubleCase{"ANSI_932", "\x88\xEA", 0x4E00},
                                           DoubleCase{"ANSI_932", "\xB1", 0xFF71}));

// The table sizes are pinned to the counts given. Each entry packs the lead byte in the high 8
// bits of code and the trail byte in the low 8.
TEST(DoubleBytePages, EveryEntryRoundTrips) {
    struct Page {
        const char* name;
        const DRW_DbcsEntry* table;
        int size;
        int expected;
    } pages[] = {{"ANSI_932", DRW_DoubleTable932, DRW_DoubleTable932Size, 7724},
                 {"ANSI_936", DRW_DoubleTable936, DRW_DoubleTable936Size, 21791},
                 {"ANSI_949", DRW_DoubleTable949, DRW_DoubleTable949Size, 17048},
                 {"ANSI_950", DRW_DoubleTable950, DRW_DoubleTable950Size, 13503}};
    for (const Page& p : pages) {
        EXPECT_EQ(p.size, p.expected) << p.name;
        std::unique_ptr<DRW_TextEncoding> e(encodingFor(p.name));
        for (int i = 0; i < p.size; ++i) {
            const std::string raw{static_cast<char>(p.table[i].code >> 8),
                                  static_cast<char>(p.table[i].code & 0xFF)};
            const std::string text = e->decode(raw);
            ASSERT_EQ(text, u8(p.table[i].codePoint)) << p.name << " code " << std::hex << p.table[i].code;
            // Several codes may share a character; encoding gives one of them back.
            ASSERT_EQ(e->decode(e->encode(text)), text) << p.name << " code " << std::hex << p.table[i].code;
        }
    }
}

// A lead byte with an invalid trail, or with no trail at the end of input, decodes to "?" while
// the text before it is kept. On 936 the single byte 0x80 decodes to U+20AC, and page 932 escapes
// a character it cannot encode.
TEST(DoubleBytePages, Misses) {
    std::unique_ptr<DRW_TextEncoding> gbk(encodingFor("ANSI_936"));
    EXPECT_EQ(gbk->decode("\x81\x20"), "?");
    EXPECT_EQ(gbk->decode("a\xD6"), "a?");
    EXPECT_EQ(gbk->decode("\x80"), u8(0x20AC));
    std::unique_ptr<DRW_TextEncoding> sjis(encodingFor("ANSI_932"));
    EXPECT_EQ(sjis->decode("\xF0\x40"), u8(0x30FB)); // user-defined area has no entries
    EXPECT_EQ(sjis->encode(u8(0x0E01)), "\\U+0E01");
    std::unique_ptr<DRW_TextEncoding> big5(encodingFor("ANSI_950"));
    EXPECT_EQ(big5->decode("\xC6\xA1"), "?");
}

// Every byte-page converter and the default-constructed encoding turn the escape into the
// character. In UTF-16 mode the little-endian units are decoded as they are, so the bytes give
// back a plain "\U".
TEST(Escapes, EveryConverterButUtf16DecodesThem) {
    const char* pages[] = {"ANSI_1252", "ANSI_874", "ANSI_932", "ANSI_936", "ANSI_949", "ANSI_950", "UTF-8"};
    for (const char* page : pages) {
        std::unique_ptr<DRW_TextEncoding> e(encodingFor(page));
        EXPECT_EQ(e->decode("\\U+00E9"), "\xC3\xA9") << page;
    }
    DRW_TextEncoding utf8;
    EXPECT_EQ(utf8.decode("\\U+00E9"), "\xC3\xA9");
    DRW_TextEncoding dwg;
    dwg.selectVersion(AC1021, false);
    EXPECT_EQ(dwg.decode(std::string("\\\0U\0", 4)), "\\U");
}

// A code point above U+FFFF is encoded as two escapes, high surrogate first, and decoding rejoins
// them in either hex case. A lone surrogate yields U+FFFD and keeps what follows. On GBK the
// escapes let such a character survive a round trip.
TEST(Escapes, CharactersBeyondTheBasicPlaneTravelAsSurrogatePairs) {
    std::unique_ptr<DRW_TextEncoding> e(encodingFor("ANSI_1252"));
    const std::string smile = u8(0x1F600);
    EXPECT_EQ(smile, "\xF0\x9F\x98\x80");
    EXPECT_EQ(e->encode(smile), "\\U+D83D\\U+DE00");
    EXPECT_EQ(e->decode("\\U+D83D\\U+DE00"), smile);
    EXPECT_EQ(e->decode("\\U+d83d\\U+de00!"), smile + "!");
    // A half pair names no character.
    EXPECT_EQ(e->decode("\\U+D83Dx"), u8(0xFFFD) + "x");
    EXPECT_EQ(e->decode("\\U+DE00"), u8(0xFFFD));
    std::unique_ptr<DRW_TextEncoding> gbk(encodingFor("ANSI_936"));
    EXPECT_EQ(gbk->decode(gbk->encode("a" + smile + "b")), "a" + smile + "b");
}

// Input is read as 16-bit little-endian units: "\x41\x00" is 'A' and "\x2D\x4E" is U+4E2D. A high
// surrogate followed by a non-surrogate becomes U+FFFD plus that character. A zero unit ends the
// text.
TEST(Utf16, DecodesPairsAndEncodesBack) {
    DRW_TextEncoding e;
    e.selectVersion(AC1021, false);
    EXPECT_EQ(e.codePage(), "UTF-16");
    EXPECT_EQ(e.decode(std::string("\x41\x00\x2D\x4E", 4)), "A" + u8(0x4E2D));
    EXPECT_EQ(e.decode(std::string("\x3D\xD8\x00\xDE", 4)), u8(0x1F600));
    EXPECT_EQ(e.decode(std::string("\x3D\xD8\x41\x00", 4)), u8(0xFFFD) + "A");
    EXPECT_EQ(e.decode(std::string("\x41\x00\x00\x00", 4)), "A");
    const std::string text = "A" + u8(0x4E2D) + u8(0x1F600);
    EXPECT_EQ(e.decode(e.encode(text)), text);
}

// A fresh encoding is AC1021 with no page. A name selects a version class: AC1018 is handled as
// AC1015, and an empty name means AC1021 with UTF-8. From AC1021 on, bytes decode as UTF-8 even
// though codePage() reports the page that was named.
TEST(VersionSelection, ClassesAndDefaults) {
    DRW_TextEncoding e;
    EXPECT_EQ(e.version(), AC1021);
    EXPECT_EQ(e.codePage(), "");
    e.selectVersionByName("AC1009", true);
    EXPECT_EQ(e.version(), AC1009);
    EXPECT_EQ(e.codePage(), "ANSI_1252");
    e.selectVersionByName("AC1018", true);
    EXPECT_EQ(e.version(), AC1015);
    e.selectCodePage("ANSI_936", true);
    EXPECT_EQ(e.decode("\xD6\xD0"), u8(0x4E2D));
    e.selectVersionByName("", true);
    EXPECT_EQ(e.version(), AC1021);
    EXPECT_EQ(e.codePage(), "UTF-8");
    e.selectCodePage("ANSI_936", true); // a 2007 file stays UTF-8 whatever it names
    EXPECT_EQ(e.decode("\xE4\xB8\xAD"), u8(0x4E2D));
    EXPECT_EQ(e.codePage(), "ANSI_936");
}

TEST(VersionSelection, Utf8BeforeTwoThousandSevenIsWrittenAsAnsi) {
    DRW_TextEncoding e;
    e.selectVersion(AC1015, true);
    e.selectCodePage("UTF-8", true);
    EXPECT_EQ(e.codePage(), "ANSI_1252");
    // Written: converted to 1252, escapes for the rest.
    EXPECT_EQ(e.encode("caf\xC3\xA9 " + u8(0x4E2D)), "caf\xE9 \\U+4E2D");
    // Read: UTF-8 files stay UTF-8, a 1252 file is still understood; escapes become characters.
    EXPECT_EQ(e.decode("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(e.decode("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(e.decode("\\U+4E2D"), u8(0x4E2D));
}

// Truncated UTF-8, stray bytes and embedded NULs must each make encode and decode return. Encoded
// output may grow to at most 14 bytes per input byte plus one; the decode result is not checked.
// "\x80" "abc" is split because adjacent literals join into one string, while a single "\x80abc"
// would read the following hex letters into the escape.
TEST(MalformedInput, EncodingNeverLoopsNorOverreads) {
    const char* pages[] = {"ANSI_1252", "ANSI_932", "ANSI_936", "UTF-8"};
    const std::string bad[] = {"\xC3",
                               "\xFF",
                               "\x80"
                               "abc",
                               "\xE4\xB8",
                               "\xF0\x9F\x98",
                               std::string("a\0b", 3)};
    for (const char* page : pages) {
        std::unique_ptr<DRW_TextEncoding> e(encodingFor(page));
        for (const std::string& s : bad) {
            const std::string out = e->encode(s);
            EXPECT_LE(out.size(), s.size() * 14 + 1);
            e->decode(s);
        }
    }
    std::unique_ptr<DRW_TextEncoding> e(encodingFor("ANSI_1252"));
    // A truncated UTF-8 lead byte encodes as the escape for U+FFFD.
    EXPECT_EQ(e->encode("\xC3"), "\\U+FFFD");
}

} // namespace
