/*
 * Checks three lookup tables of DV_System: font family to font file base name, encoding alias to
 * codec name, and locale name to charset. The font table is built by the first fontFileForFamily
 * call, and isKnownFontFamily reports only what has been built, which ties the first test to
 * running first. A family missing from the table gives msyh, an unknown alias gives latin1 and an
 * unknown locale gives ISO8859-1, while some names map to themselves. The free functions from
 * dv_system_helpers must give the same answers as the static members.
 */
#include <gtest/gtest.h>

#include "engine/base/dv_system.h"
#include "engine/base/dv_system_helpers.h"

namespace {

// Must stay the first test of this file: the font table is built by the first lookup.
TEST(FontTable, KnownFamilyTestDoesNotBuildTheTable) {
    // The family is unknown before any lookup and known after the first one, through both the
    // static member and the free helper. Keys are case-sensitive, and a barcode name, though
    // passed through by lookups, is not a table entry.
    EXPECT_FALSE(DV_System::isKnownFontFamily("Arial"));
    EXPECT_EQ(DV_System::fontFileForFamily("Arial"), "arial");
    EXPECT_TRUE(DV_System::isKnownFontFamily("Arial"));
    EXPECT_TRUE(isKnownFontFamily("Arial"));
    EXPECT_FALSE(DV_System::isKnownFontFamily("arial"));
    EXPECT_FALSE(DV_System::isKnownFontFamily("QR Code"));
}

struct FamilyCase {
    const char* label;
    const char* family;  // UTF-8
    const char* file;
};

class FontFileForFamily : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(FontFileForFamily, MapsFamilyToFileBaseName) {
    const FamilyCase& c = GetParam();
    // Both routes are checked, so they must share the table and the fallback.
    EXPECT_EQ(DV_System::fontFileForFamily(QString::fromUtf8(c.family)), QString::fromUtf8(c.file));
    EXPECT_EQ(fontFileForFamily(QString::fromUtf8(c.family)), QString::fromUtf8(c.file));
}

// Keys match exactly: a lower-case family, the full name of a family whose key is cut short, and a
// twelve-character name whose key has eleven characters all fall back to msyh, while the cut keys
// themselves match. Self-mapped names and barcode names come back unchanged.
const FamilyCase kFamilyCases[] = {
    {"Arial", "Arial", "arial"},
    {"LowerCaseIsNotAKey", "arial", "msyh"},
    {"Empty", "", "msyh"},
    {"Unknown", "No Such Font", "msyh"},
    {"ArialBlack", "Arial Black", "ariblk"},
    {"FirstRow", "Agency FB", "AGENCYB"},
    {"LastPairRow", u8"VXQ Single Font -方正兰亭", "FZLTCXHJW"},
    {"YaHeiUiLight", "Microsoft YaHei UI Light", "msyhl"},
    {"YaHeiChinese", u8"微软雅黑", "msyh"},
    {"SimSun", u8"宋体", "simsun"},
    {"BahnschriftCutKey", "Bahnschrift SemiBold SemiConden", "bahnschrift"},
    {"BahnschriftFullNameIsNotAKey", "Bahnschrift SemiBold SemiCondensed", "msyh"},
    {"ElevenCharGothic", "MS UI Gothi", "msgothic"},
    {"TwelveCharGothicIsNotAKey", "MS UI Gothic", "msyh"},
    {"CorbelLight", "Corbel Light", "arial"},
    {"Sitka", "Sitka Text", "Sitka"},
    {"ShxSelf", "gbcbig", "gbcbig"},
    {"ChineseShxSelf1", u8"工程汉字", u8"工程汉字"},
    {"ChineseShxSelf2", u8"寒鹰中文", u8"寒鹰中文"},
    {"ChineseShxSelf3", u8"斜体西文", u8"斜体西文"},
    {"BarcodePassesThrough", "QR Code (ISO 18004)", "QR Code (ISO 18004)"},
    {"BarcodeGs1PassesThrough", "DataMatrix_GS1", "DataMatrix_GS1"},
    {"BarcodeNameIsCaseSensitive", "qr code", "msyh"},
};

INSTANTIATE_TEST_SUITE_P(Families, FontFileForFamily, ::testing::ValuesIn(kFamilyCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(FontTable, EveryShxSelfNameIsKnownAfterBuild) {
    // The lookup builds the table first; each listed name must then be known and map to itself.
    DV_System::fontFileForFamily("Arial");
    const char* const names[] = {"Gabriola", "Sitka", "ARCHF", "ARCHS", "CADSLDXJ", "China_ds",
                                 "HMDXST", "hzdx", "simplex", "Simtxt", "Sinotxt1", "hztxt",
                                 "Stdb1", "Stkx", "txt", "XC01", "XIAO", "gbcbig"};
    for (const char* n : names) {
        EXPECT_TRUE(DV_System::isKnownFontFamily(n)) << n;
        EXPECT_EQ(DV_System::fontFileForFamily(n), n);
    }
}

struct AliasCase {
    const char* label;
    const char* name;
    const char* codec;
};

class EncodingAliases : public ::testing::TestWithParam<AliasCase> {};

TEST_P(EncodingAliases, GivesCodecName) {
    EXPECT_EQ(DV_System::encodingAliases(GetParam().name), GetParam().codec);
}

// In these rows case does not matter, so GBK and gbk both give GB2312. sjis is not an alias, so
// like the empty and unknown names it gets the fallback, spelled latin1 in lower case while table
// rows give Latin1.
const AliasCase kAliasCases[] = {
    {"Ansi1252", "ANSI_1252", "Latin1"},
    {"Utf8Dash", "UTF-8", "utf-8"},
    {"Utf8", "utf8", "utf-8"},
    {"GbkUpper", "GBK", "GB2312"},
    {"GbkLower", "gbk", "GB2312"},
    {"Iso88591", "iso8859-1", "Latin1"},
    {"ShiftJisMixedCaseAlias", "CSSHIFTJIS", "Shift-JIS"},
    {"Ansi932", "ANSI_932", "Shift-JIS"},
    {"Big5", "ANSI_950", "Big5"},
    {"Ansi1257", "ANSI_1257", "ISO8859-4"},
    {"Ansi1255", "ansi_1255", "ISO8859-8-i"},
    {"Ansi1251", "ANSI_1251", "CP1251"},
    {"AppleRoman", "Apple Roman", "Apple Roman"},
    {"Ibm866", "IBM 866", "IBM 866"},
    {"LastRow", "TIS-620", "TIS-620"},
    {"SjisIsUnknown", "sjis", "latin1"},
    {"Empty", "", "latin1"},
    {"Unknown", "ANSI_949", "latin1"},
};

INSTANTIATE_TEST_SUITE_P(Names, EncodingAliases, ::testing::ValuesIn(kAliasCases),
                         [](const auto& info) { return std::string(info.param.label); });

struct CharsetCase {
    const char* label;
    const char* name;
    const char* charset;
};

class CharsetForLocale : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(CharsetForLocale, GivesCharset) {
    EXPECT_EQ(DV_System::charsetForLocale(GetParam().name), QByteArray(GetParam().charset));
}

// Lookup is case-sensitive, so DE_DE misses where de_DE hits. A locale missing from the table,
// such as ru_RU or zh_CN, gives ISO8859-1 even though ru_YA is present.
const CharsetCase kCharsetCases[] = {
    {"ChineseNotInTable", "zh_CN", "ISO8859-1"},
    {"German", "de_DE", "ISO8859-15"},
    {"RussianNotInTable", "ru_RU", "ISO8859-1"},
    {"RussianYa", "ru_YA", "KOI8-U"},
    {"Bulgarian", "bg_BG", "KOI8-R"},
    {"Czech", "cs_CZ", "ISO8859-2"},
    {"Esperanto", "eo", "ISO8859-3"},
    {"Estonian", "ee_EE", "ISO8859-4"},
    {"Macedonian", "mk", "ISO8859-5"},
    {"Arabic", "ar_SA", "ISO8859-6"},
    {"Greek", "greek", "ISO8859-7"},
    {"Hebrew", "iw_IL", "ISO8859-8"},
    {"Turkish", "tr", "ISO8859-9"},
    {"Latvian", "lv_LV", "ISO8859-13"},
    {"WalloonLastOfRow", "wa_BE", "ISO8859-15"},
    {"KazakhLastOfTable", "kk_KZ", "KOI8-R"},
    {"CaseSensitive", "DE_DE", "ISO8859-1"},
    {"Empty", "", "ISO8859-1"},
};

INSTANTIATE_TEST_SUITE_P(Names, CharsetForLocale, ::testing::ValuesIn(kCharsetCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A miss leaves later lookups unchanged: the same unknown name again gives ISO8859-1, and pl_PL
// still gives ISO8859-2.
TEST(CharsetForLocale, UnknownNameDoesNotChangeLaterAnswers) {
    EXPECT_EQ(DV_System::charsetForLocale("xx_XX"), QByteArray("ISO8859-1"));
    EXPECT_EQ(DV_System::charsetForLocale("xx_XX"), QByteArray("ISO8859-1"));
    EXPECT_EQ(DV_System::charsetForLocale("pl_PL"), QByteArray("ISO8859-2"));
}

}  // namespace
