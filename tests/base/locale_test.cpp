/*
 * Tests DV_Locale. A table-driven suite checks canonicaliseName with mixed case, variant suffixes,
 * short inputs and empty input. Single tests check four more things: the name constructor sets
 * only the Qt language and country, the setters leave those alone, toString gives English names,
 * and the setters dispatch virtually through a base pointer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "engine/base/dv_locale.h"

namespace {

struct CanonCase {
    const char* label;
    const char* input;
    const char* expected;
};

// Lets gtest print a case by its label in failure messages instead of dumping the struct's raw
// bytes.
void PrintTo(const CanonCase& c, std::ostream* os) { *os << c.label; }

// Two or three letters before the underscore give a lowercase language, and a country of two or
// more letters is uppercased. An @ variant, or fewer than two letters after the underscore, drops
// the country. Other shapes, such as "x_YZ", are simply lowercased.
const CanonCase kCanonCases[] = {
    {"LowerCountry", "zh_cn", "zh_CN"},
    {"UpperLanguage", "ZH_cn", "zh_CN"},
    {"LanguageOnly", "EN", "en"},
    {"VariantDropsCountry", "sr_SR@latin", "sr"},
    {"LongVariantDropsCountry", "ca_ES@valencia", "ca"},
    {"NothingAfterUnderscore", "de_", "de"},
    {"UnderscoreSecond", "x_YZ", "x_yz"},
    {"UnderscoreFirst", "_AB", "_ab"},
    {"OneCharAfterUnderscore", "pt_B", "pt"},
    {"ThreeLetterLanguage", "fil_ph", "fil_PH"},
    {"Empty", "", ""},
};

class CanonicaliseTest : public ::testing::TestWithParam<CanonCase> {};

TEST_P(CanonicaliseTest, GivesExpectedCode) {
    const CanonCase& c = GetParam();
    EXPECT_EQ(DV_Locale::canonicaliseName(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Names, CanonicaliseTest, ::testing::ValuesIn(kCanonCases),
                         [](const ::testing::TestParamInfo<CanonCase>& i) { return std::string(i.param.label); });

TEST(LocaleTest, NameConstructorFixesLanguageAndCountryOnly) {
    const DV_Locale l("zh_cn");
    EXPECT_EQ(l.language(), QLocale::Chinese);
    EXPECT_EQ(l.country(), QLocale::China);
    // The canonical name, display name and direction do not come from the code; only the setters
    // fill them, and a fresh object has direction 0.
    EXPECT_TRUE(l.getCanonical().isEmpty());
    EXPECT_TRUE(l.getName().isEmpty());
    EXPECT_EQ(l.getDirection(), 0);
}

TEST(LocaleTest, VariantCodeKeepsLanguage) {
    const DV_Locale l("sr_SR@latin");
    EXPECT_EQ(l.language(), QLocale::Serbian);
}

TEST(LocaleTest, SettersDoNotTouchTheQtLocale) {
    DV_Locale l;
    const QLocale before;
    l.setCanonical("ar");
    l.setDirection(1);
    l.setName("Arabic");
    EXPECT_EQ(l.getCanonical(), "ar");
    EXPECT_EQ(l.getName(), "Arabic");
    EXPECT_EQ(l.getDirection(), 1);
    EXPECT_EQ(l.language(), before.language());
    EXPECT_EQ(l.country(), before.country());
}

TEST(LocaleTest, ToStringNamesLanguageAndCountryInEnglish) {
    EXPECT_EQ(DV_Locale("de_de").toString(), "German (Germany)");
    EXPECT_EQ(DV_Locale("zh_cn").toString(), "Chinese (China)");
}

TEST(LocaleTest, SettersDispatchThroughTheBasePointer) {
    // The catalogue holds descriptors through shared pointers and calls the virtual setters.
    struct Tracking : DV_Locale {
        int calls = 0;
        void setName(const QString& n) override {
            ++calls;
            DV_Locale::setName(n.toUpper());
        }
    };
    // The object is held through the base type, so the upper-cased name and a count of 1 show that
    // Tracking's override ran.
    std::shared_ptr<DV_Locale> l = std::make_shared<Tracking>();
    l->setName("Afrikaans");
    EXPECT_EQ(l->getName(), "AFRIKAANS");
    EXPECT_EQ(static_cast<Tracking&>(*l).calls, 1);
}

}  // namespace
