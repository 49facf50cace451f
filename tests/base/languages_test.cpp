/*
 * Checks the language support of DV_System: a fixed catalogue of language descriptors, installed
 * language codes taken from translation file names and the /Paths/Translations setting, loading
 * translators for a language, and display names. A global environment gives the file a temporary
 * HOME with the XDG variables cleared, initialises the settings store and sets the initialised
 * flag by hand. Each test then points appDir at its own temporary folder, clears
 * installedLanguages, empties the setting and writes minimal .qm files where needed.
 * installedTranslationFiles reports loaded translator files by slot, compared here as canonical
 * paths.
 */
#include <gtest/gtest.h>

#include "engine/base/dv_locale.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

class LanguageEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // HOME is changed and the XDG variables are removed before the store is initialised, so
        // settings written here resolve under the temporary home.
        setenv("HOME", home.path().toLocal8Bit().constData(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        DV_SettingsStore::instance()->init("VX-CAD-test", "languages");
        DV_System* sys = DV_System::instance();
        sys->appDirName = "VX-CAD";
        sys->initialised = true;
    }
    QTemporaryDir home{QDir::tempPath() + "/langhome-XXXXXX"};
};

// g_env keeps the environment so tests can build setting paths under its home.
LanguageEnvironment* g_env =
    static_cast<LanguageEnvironment*>(vx_test::AddFileEnvironment(__FILE__, new LanguageEnvironment));

// A minimal but valid translation file: the magic number and one message block.
void writeQm(const QString& path) {
    static const unsigned char magic[16] = {0x3C, 0xB8, 0x64, 0x18, 0xCA, 0xEF, 0x9C, 0x95,
                                            0xCD, 0x21, 0x1C, 0xBF, 0x60, 0xA1, 0xBD, 0xDD};
    QByteArray message;
    message.append(char(3));  // translation
    // Length in bytes of the translation text: two, for one UTF-16 code unit.
    message.append(QByteArray::fromHex("00000002"));
    message.append(QByteArray::fromHex("0078"));  // "x" in UTF-16BE
    message.append(char(1));                      // end of message
    QByteArray data(reinterpret_cast<const char*>(magic), 16);
    data.append(char(0x69));  // message block
    // The block length goes in as four big-endian bytes, most significant first. Here the message
    // is 1 + 4 + 2 + 1 = 8 bytes, giving 00 00 00 08.
    const quint32 n = quint32(message.size());
    data.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    data.append(message);
    // The folder is created first because tests write into qm and resources/qm folders that do not
    // exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The value is a ';' list of paths; the tests show that leading, trailing and doubled separators
// are accepted.
void setTranslationsSetting(const QString& value) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Paths");
    s->writeEntry("/Translations", value);
    s->endGroup();
}

// Canonical paths resolve links in the temporary path so equal files compare equal; an empty slot
// stays empty.
QString canonical(const QString& path) {
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

// Each test gets its own program folder, so files of one test never reach another.
class Languages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_app.isValid());
        DV_System::instance()->appDir = m_app.path();
        // Cleared here because initLanguageList appends to the list without emptying it.
        DV_System::instance()->installedLanguages.clear();
        setTranslationsSetting("");
    }
    QString qmDir() const { return m_app.path() + "/qm"; }
    QString resDir() const { return m_app.path() + "/resources/qm"; }
    QStringList installed() const {
        QStringList files = DV_System::installedTranslationFiles();
        for (QString& f : files) f = canonical(f);
        return files;
    }
    QTemporaryDir m_app{QDir::tempPath() + "/langapp-XXXXXX"};
};

TEST_F(Languages, CatalogueHasAllRowsInOrder) {
    DV_System* sys = DV_System::instance();
    sys->initAllLanguagesList();
    // A second call must still leave 232 rows, so the catalogue is rebuilt, not appended. Of
    // these, 19 are right-to-left, two have no code and three share the az code.
    sys->initAllLanguagesList();  // rebuilt, not appended
    ASSERT_EQ(sys->allLanguages.size(), 232);
    int rtl = 0, emptyCodes = 0, azeri = 0;
    QStringList emptyNames;
    for (const auto& l : sys->allLanguages) {
        rtl += l->getDirection() == 1;
        if (l->getCanonical().isEmpty()) emptyNames << l->getName();
        emptyCodes += l->getCanonical().isEmpty();
        azeri += l->getCanonical() == "az";
    }
    EXPECT_EQ(rtl, 19);
    EXPECT_EQ(emptyNames, QStringList({"Konkani", "Manipuri"}));
    EXPECT_EQ(azeri, 3);
    EXPECT_EQ(sys->allLanguages.first()->getCanonical(), "ab");
    EXPECT_EQ(sys->allLanguages.first()->getName(), "Abkhazian");
    EXPECT_EQ(sys->allLanguages.last()->getName(), "Zulu");
    EXPECT_EQ(sys->allLanguages.at(5)->getName(), "Arabic");
    EXPECT_EQ(sys->allLanguages.at(5)->getDirection(), 1);
    // The descriptors keep the default locale: only code, name and direction are set.
    EXPECT_EQ(sys->allLanguages.at(5)->language(), QLocale().language());
}

TEST_F(Languages, InstalledCodesFromFileNamesAndSetting) {
    writeQm(qmDir() + "/zelcad_en.qm");
    writeQm(qmDir() + "/Zelcad_zh_cn.qm");
    writeQm(qmDir() + "/plugins_de.qm");
    writeQm(qmDir() + "/ZELCAD_fr.qm");
    writeQm(qmDir() + "/zelcad.qm");
    writeQm(resDir() + "/zelcad_en.qm");
    writeQm(resDir() + "/zelcad_pt_BR.qm");
    setTranslationsSetting(g_env->home.path() + "/zelcad/qm/qt_de.qm;;" + g_env->home.path() +
                           "/other/qt_it.qm");

    // The pre-filled xx stays first. Only zelcad_ files count, with any case of that prefix, so
    // plugins_de and the bare zelcad.qm add nothing. en from resources/qm is not added twice, and
    // of the two qt_ paths in the setting only de is taken.
    DV_System::instance()->installedLanguages << "xx";  // the list is not emptied first
    DV_System::instance()->initLanguageList();
    EXPECT_EQ(DV_System::instance()->installedLanguages,
              QStringList({"xx", "en", "fr", "zh_cn", "pt_BR", "de"}));
}

TEST_F(Languages, NoTranslationFilesInstallsNothing) {
    DV_System::instance()->initLanguageList();
    EXPECT_TRUE(DV_System::instance()->installedLanguages.isEmpty());
    // With no files the list stays empty, and loading leaves the first three translator slots
    // empty.
    DV_System::instance()->loadTranslation("de", "zh_cn");
    const QStringList files = installed();
    EXPECT_TRUE(files.at(0).isEmpty());
    EXPECT_TRUE(files.at(1).isEmpty());
    EXPECT_TRUE(files.at(2).isEmpty());
}

TEST_F(Languages, ChineseInstallsFourIncludingUpperCaseQtFile) {
    writeQm(qmDir() + "/zelcad_zh_cn.qm");
    writeQm(qmDir() + "/plugins_zh_cn.qm");
    writeQm(qmDir() + "/qt_zh_CN.qm");
    writeQm(qmDir() + "/widgets.qm");
    // For zh_cn four slots fill: program, plugins, the Qt file found under its upper-case country
    // spelling, and widgets.qm, whose name carries no language.
    DV_System::instance()->loadTranslation("zh_cn", "zh_cn");
    EXPECT_EQ(installed(), QStringList({canonical(qmDir() + "/zelcad_zh_cn.qm"),
                                        canonical(qmDir() + "/plugins_zh_cn.qm"),
                                        canonical(qmDir() + "/qt_zh_CN.qm"),
                                        canonical(qmDir() + "/widgets.qm")}));
}

TEST_F(Languages, OnlyProgramFileGivesOneTranslatorAndEarlierDirectoryWins) {
    writeQm(qmDir() + "/zelcad_de.qm");
    writeQm(qmDir() + "/widgets.qm");
    writeQm(resDir() + "/zelcad_de.qm");
    writeQm(resDir() + "/plugins_de.qm");
    // Each slot searches qm before resources/qm on its own. The program file comes from qm
    // although resources/qm also has one, and the plugins file comes from resources/qm. No qt_de
    // file exists, so slot 2 stays empty.
    DV_System::instance()->loadTranslation("de", "");
    const QStringList files = installed();
    EXPECT_EQ(files.at(0), canonical(qmDir() + "/zelcad_de.qm"));
    EXPECT_EQ(files.at(1), canonical(resDir() + "/plugins_de.qm"));
    EXPECT_TRUE(files.at(2).isEmpty());
    EXPECT_NE(files.at(3), canonical(qmDir() + "/widgets.qm"));  // widgets only for zh_cn

    // A later call releases the earlier translators.
    DV_System::instance()->loadTranslation("fr", "");
    EXPECT_TRUE(installed().at(0).isEmpty());
    EXPECT_TRUE(installed().at(1).isEmpty());
}

TEST_F(Languages, SettingFoldersAreSearchedAfterBuiltInOnes) {
    const QString extra = g_env->home.path() + "/userqm";
    writeQm(extra + "/zelcad_it.qm");
    writeQm(extra + "/qt_it.qm");
    writeQm(qmDir() + "/qt_it.qm");
    // Setting folders are searched after the built-in ones. The program file exists only in the
    // extra folder and is found there, while the Qt file in qm wins over the extra copy.
    setTranslationsSetting(";" + extra + ";");
    DV_System::instance()->loadTranslation("it", "");
    const QStringList files = installed();
    EXPECT_EQ(files.at(0), canonical(extra + "/zelcad_it.qm"));
    EXPECT_EQ(files.at(2), canonical(qmDir() + "/qt_it.qm"));
}

TEST_F(Languages, UpperCaseCountryFileIsFallbackOnly) {
    writeQm(qmDir() + "/zelcad_pt_br.qm");
    writeQm(qmDir() + "/zelcad_pt_BR.qm");
    writeQm(qmDir() + "/plugins_pt_BR.qm");
    // The lower-case spelling of the code is tried first, so zelcad_pt_br wins over zelcad_pt_BR.
    // The plugins file exists only as pt_BR and is still found.
    DV_System::instance()->loadTranslation("pt_BR", "");
    const QStringList files = installed();
    EXPECT_EQ(files.at(0), canonical(qmDir() + "/zelcad_pt_br.qm"));
    EXPECT_EQ(files.at(1), canonical(qmDir() + "/plugins_pt_BR.qm"));
}

struct DisplayCase {
    const char* label;
    const char* code;
    const char* text;  // UTF-8
};

class LanguageDisplayName : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(LanguageDisplayName, ShowsNames) {
    // In these cases the name is the English name, then the native name where it differs, then the
    // country in brackets with its native name where that differs. The country code's case does
    // not matter.
    EXPECT_EQ(DV_System::languageDisplayName(GetParam().code), QString::fromUtf8(GetParam().text));
}

const DisplayCase kDisplayCases[] = {
    {"EnglishAlone", "en", "English"},
    {"EnglishCountryWithoutNativeNames", "en_US", "English (United States)"},
    {"EnglishLowerCaseCountry", "en_gb", "English (United Kingdom)"},
    {"GermanWithNativeName", "de", "German Deutsch"},
    {"ChineseWithCountry", "zh_cn", u8"Chinese 简体中文 (China 中国)"},
};

INSTANTIATE_TEST_SUITE_P(Codes, LanguageDisplayName, ::testing::ValuesIn(kDisplayCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
