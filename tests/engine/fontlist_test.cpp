// Font list: where font files are looked for, registration, and requests by family, file
// base name and symbology name with the fallback face.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sstream>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/text/dv_font.h"
#include "engine/text/dv_fontlist.h"

namespace {

// Number of barcode entries the tests expect after the file-based fonts; it counts entries rather
// than distinct names, since "Code 93" is registered twice.
constexpr int kBarcodeFontCount = 68;

// Creates any missing parent folders first, then returns true only when the file opened and every
// byte was written; the default body only needs to make the file non-empty.
bool writeFile(const QString& path, const QByteArray& bytes = "face") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

class FontListTest : public ::testing::Test {
protected:
    // Resources resolve under dir/app/resources, and the system folders become one real folder
    // plus one that never exists, so every test also checks that a missing folder is skipped
    // quietly.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        DV_DEBUG::instance()->setLevel(DV_DEBUG::D_WARNING);
        DV_System* sys = DV_System::instance();
        sys->appDirName = QStringLiteral("vxcad-fontlist-test-none");
        sys->appDir = dir.path() + "/app";
        DV_FontList::setSystemFontFolders({dir.path() + "/system", dir.path() + "/absent"});
    }
    // Restores the default system folders so later tests, including the singleton test, never see
    // the temporary paths.
    void TearDown() override { DV_FontList::resetSystemFontFolders(); }

    QString sys(const QString& name) const { return dir.path() + "/system/" + name; }
    QString res(const QString& name) const { return dir.path() + "/app/resources/" + name; }

    // The machine of the examples: arial in the system folder and in fonts/ttf, the
    // fallback face, an SHX font and two dot-matrix faces.
    void installFonts(bool withFallback = true) {
        ASSERT_TRUE(writeFile(sys("arial.ttf")));
        ASSERT_TRUE(writeFile(sys("simsun.ttc")));
        // Expected to be skipped: the system-folder entries in the expected list hold only .ttf
        // and .ttc files.
        ASSERT_TRUE(writeFile(sys("ignored.otf")));
        ASSERT_TRUE(writeFile(res("fonts/ttf/arial.ttf")));
        // Demo.ttc and demo.ttf differ only in case, which shows that base names are compared
        // case-sensitively.
        ASSERT_TRUE(writeFile(sys("Demo.ttc")));
        ASSERT_TRUE(writeFile(res("fonts/ttf/demo.ttf")));
        if (withFallback)
            ASSERT_TRUE(writeFile(res("fonts/ttf/msyh.ttf")));
        ASSERT_TRUE(writeFile(res("fonts/txt.shx")));
        // Absent from every expected list, so the folder scan does not pick up .cxf files; stroke
        // fonts come in only through addFont.
        ASSERT_TRUE(writeFile(res("fonts/stroke.cxf")));
        ASSERT_TRUE(writeFile(res("fonts/dotmatrixfonts/dots.ttf")));
        ASSERT_TRUE(writeFile(res("fonts/dotmatrixfonts/dots2.otf")));
    }

    QTemporaryDir dir;
};

TEST_F(FontListTest, FontFilesInSearchOrder) {
    installFonts();
    const QStringList expected = {
        sys("arial.ttf"),
        sys("Demo.ttc"),
        sys("simsun.ttc"),
        res("fonts/ttf/arial.ttf"),
        res("fonts/ttf/demo.ttf"),
        res("fonts/ttf/msyh.ttf"),
        res("fonts/txt.shx"),
        res("fonts/dotmatrixfonts/dots.ttf"),
        res("fonts/dotmatrixfonts/dots2.otf"),
    };
    EXPECT_EQ(DV_FontList::fontFileList(), expected);
}

// One entry per base name, and the first path seen wins, giving 8 names plus 68 barcode entries
// (76 in all). Barcodes follow the file fonts, from Codabar to QRCode_GS1, and nothing is loaded
// yet.
TEST_F(FontListTest, RegistersBaseNamesOnceThenBarcodes) {
    installFonts();
    DV_FontList list;
    list.initFonts();
    QStringList names;
    for (const DV_Font* f : list)
        names << f->getFileName();
    const QStringList files = {"arial", "Demo", "simsun", "demo", "msyh", "txt", "dots", "dots2"};
    ASSERT_EQ(names.size(), files.size() + kBarcodeFontCount);
    EXPECT_EQ(names.mid(0, files.size()), files) << "case-sensitive: Demo and demo are two fonts";
    EXPECT_EQ(names.at(files.size()), "Codabar");
    EXPECT_EQ(names.last(), "QRCode_GS1");
    EXPECT_EQ(names.count("Code 93"), 2);
    for (const DV_Font* f : list)
        EXPECT_FALSE(f->isLoaded()) << "registration loads nothing";
}

// "Arial" gives nullptr here because the fallback msyh file is missing too, yet barcode fonts
// still resolve since they need no file.
TEST_F(FontListTest, NoFontFoldersLeavesOnlyBarcodes) {
    DV_FontList list;
    list.initFonts();
    EXPECT_EQ(list.countFonts(), kBarcodeFontCount);
    EXPECT_EQ(list.requestFont("Arial"), nullptr) << "the fallback face is missing as well";
    DV_Font* qr = list.requestFont("QR Code");
    ASSERT_NE(qr, nullptr);
    EXPECT_TRUE(qr->isBarcodeFont());
}

struct RequestCase {
    const char* label;
    const char* name;
    // Both fields are compared with the outcome of requestFont below.
    const char* font;  // file name of the font handed out
    bool couldNotFind; // the request logs its failure before falling back
};

class Requests : public FontListTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(Requests, ResolveToOneRegisteredFont) {
    const RequestCase& c = GetParam();
    installFonts();
    DV_FontList list;
    list.initFonts();
    // The level is raised only around the request so its "could not find" message reaches stderr.
    // It is restored before the ASSERTs, so an early return never leaves debug output on for later
    // tests.
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_DEBUGGING);
    ::testing::internal::CaptureStderr();
    DV_Font* f = list.requestFont(QString::fromUtf8(c.name));
    const std::string log = ::testing::internal::GetCapturedStderr();
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_WARNING);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getFileName(), QString::fromUtf8(c.font));
    EXPECT_TRUE(f->isLoaded());
    EXPECT_EQ(log.find("could not find!!!") != std::string::npos, c.couldNotFind) << log;
}

INSTANTIATE_TEST_SUITE_P(FontList, Requests,
                         ::testing::Values(RequestCase{"Family", "Arial", "arial", false},
                                           RequestCase{"BaseNameLowerCase", "arial", "arial", false},
                                           RequestCase{"BaseNameOtherCaseFallsBack", "ARIAL", "msyh", false},
                                           RequestCase{"BaseNameOwnCase", "Demo", "Demo", false},
                                           RequestCase{"UnknownName", "No Such Face", "msyh", false},
                                           RequestCase{"Fallback", "Microsoft YaHei", "msyh", false},
                                           RequestCase{"Symbology", "QR Code", "QR Code", false},
                                           RequestCase{"SymbologyLowerCase", "qr code", "QR Code", false},
                                           RequestCase{"SymbologyNotAFont", "Aztec Runes", "msyh", true},
                                           RequestCase{"DuplicateName", "Code 93", "Code 93", false},
                                           RequestCase{"Shx", "txt", "txt", false},
                                           RequestCase{"DotMatrix", "dots2", "dots2", false}),
                         [](const ::testing::TestParamInfo<RequestCase>& i) {
                             // The label becomes the test name suffix, so each label must be
                             // unique and made of letters, digits or underscores.
                             return std::string(i.param.label);
                         });

TEST_F(FontListTest, FirstFileOfANameIsLoaded) {
    installFonts();
    DV_FontList list;
    list.initFonts();
    DV_Font* f = list.requestFont("Arial");
    ASSERT_NE(f, nullptr);
    // The system copy was found first, so it is the file loaded, and the family name and the base
    // name return the same object.
    EXPECT_EQ(f->getFilePath(), sys("arial.ttf"));
    EXPECT_TRUE(f->isTrueType());
    EXPECT_EQ(list.requestFont("arial"), f);

    DV_Font* dots = list.requestFont("dots");
    ASSERT_NE(dots, nullptr);
    // Dot-matrix status comes from the folder, not the extension: dots.ttf is not reported as
    // TrueType.
    EXPECT_TRUE(dots->isDotMatrix());
    EXPECT_FALSE(dots->isTrueType());
}

TEST_F(FontListTest, RequestAlwaysHandsOutAndRetriesAFailedFont) {
    installFonts();
    DV_FontList list;
    list.initFonts();
    // Deleting the file after registration makes the first load fail. requestFont still returns
    // the unloaded entry and logs the failure, and once the file is back the same object loads on
    // the next request, so a failed load is not remembered.
    ASSERT_TRUE(QFile::remove(res("fonts/txt.shx")));
    ::testing::internal::CaptureStderr();
    DV_Font* f = list.requestFont("txt");
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getFileName(), "txt");
    EXPECT_FALSE(f->isLoaded());
    EXPECT_NE(log.find("DV_Font::loadFont: No fonts available."), std::string::npos) << log;

    ASSERT_TRUE(writeFile(res("fonts/txt.shx")));
    EXPECT_EQ(list.requestFont("txt"), f);
    EXPECT_TRUE(f->isLoaded());
    EXPECT_TRUE(f->isShx());
}

TEST_F(FontListTest, StrokeFontAddedByPath) {
    // The non-ASCII folder name checks that UTF-8 paths survive. A font added by path uses the
    // whole path as its file name, and the one glyph in the file is found under "A".
    const QString p = dir.path() + QString::fromUtf8("/笔画/Single.cxf");
    ASSERT_TRUE(writeFile(p, "[0041]\nL 0,0,6,9\n"));
    DV_FontList list;
    list.initFonts();
    list.addFont(new DV_Font(p, true));
    list.addFont(nullptr);
    DV_Font* f = list.requestFont(p);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getFileName(), p);
    EXPECT_NE(f->findLetter("A"), nullptr);
    // fontAt past the end returns nullptr, and the last entry is f, so addFont(nullptr) appended
    // nothing.
    EXPECT_EQ(list.fontAt(list.countFonts()), nullptr);
    EXPECT_EQ(list.fontAt(list.countFonts() - 1), f);
}

TEST_F(FontListTest, DiagnosticForm) {
    DV_FontList list;
    list.addFont(new DV_Font("a", true));
    list.addFont(new DV_Font("b", true));
    std::ostringstream os;
    os << list;
    // The header line is followed by one "Font file name" line per font, each ending with an extra
    // blank line.
    EXPECT_EQ(os.str(), "Fontlist: \n Font file name: a\n\n Font file name: b\n\n");
}

// instance always returns the same non-null object.
TEST(FontListSingleton, OneInstance) {
    EXPECT_NE(DV_FontList::instance(), nullptr);
    EXPECT_EQ(DV_FontList::instance(), DV_FontList::instance());
}

} // namespace
