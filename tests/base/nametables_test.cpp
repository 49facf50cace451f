/*
 * Tests DV_System's module switches and barcode symbology lookup, and the AppModuleInfo catalogue.
 * Before any test runs, a file environment points HOME at a temporary folder and clears the XDG
 * variables. It then writes an ini with a module group into a temporary program folder and
 * initialises the settings store and DV_System from that folder. The tests read that group, and
 * setModuleEnabled writes to it, so the toggling tests change the state later tests see.
 */
#include <gtest/gtest.h>

#include "engine/base/app_moduleinfo.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// A program folder with a machine ini whose group "module" switches a few entries.
class MachineIniEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(m_app.isValid());
        // User-level settings now resolve under the temporary home rather than the real one.
        setenv("HOME", m_home.path().toLocal8Bit().constData(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        QFile ini(m_app.filePath("dazivezurparam.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Text));
        ini.write("[module]\n"
                  "DrawVINCode=0\n"
                  "DrawScrew=2\n"
                  "DrawPoint=abc\n"
                  "Glassdrilling=0\n"
                  "DrawLine=1\n");
        ini.close();
        // The ini is written first, and DV_System::init then receives the folder that holds it.
        DV_SettingsStore::instance()->init("VX-CAD", "VX-CAD");
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", m_app.path()));
    }

private:
    // Both temporary folders last as long as the environment object does.
    QTemporaryDir m_home;
    QTemporaryDir m_app;
};

const auto* const kEnv = vx_test::AddFileEnvironment(__FILE__, new MachineIniEnvironment);

struct ModuleCase {
    const char* label;
    const char* name;
    int id;
    bool enabled;
};

class ModuleSwitch : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(ModuleSwitch, NameAndIdAgree) {
    const ModuleCase& c = GetParam();
    // A module is checked by name and by numeric id, and both must reach the same entry.
    EXPECT_EQ(DV_System::isModuleEnabled(QString(c.name)), c.enabled);
    EXPECT_EQ(DV_System::isModuleEnabled(c.id), c.enabled);
}

// Action entries use ids 0..35 and process modules 1000..1015. A value of 2 or "abc" disables just
// like 0, and names may contain spaces.
const ModuleCase kModuleCases[] = {
    {"AbsentKeyEnables", "DrawClock", 0, true},
    {"ZeroDisables", "DrawVINCode", 7, false},
    {"TwoDisables", "DrawScrew", 1, false},
    {"NonNumberDisables", "DrawPoint", 11, false},
    {"OneEnables", "DrawLine", 12, true},
    {"LastActionEntry", "Boolean", 35, true},
    {"ProcessModuleAbsent", "DiamondCut", 1005, true},
    {"ProcessModuleWithSpace", "AI drawing", 1012, true},
    {"ProcessModuleDisabled", "Glassdrilling", 1007, false},
    {"FirstProcessModule", "bartendprint", 1000, true},
    {"LastProcessModule", "MontageApp", 1015, true},
};

INSTANTIATE_TEST_SUITE_P(Entries, ModuleSwitch, ::testing::ValuesIn(kModuleCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ModuleSwitch, UnknownNamesAreOfferedUnknownIdsAreNot) {
    EXPECT_TRUE(DV_System::isModuleEnabled(QString("ResourceMgr")));
    EXPECT_TRUE(DV_System::isModuleEnabled(QString("AxisTwoStitchMark")));
    EXPECT_TRUE(DV_System::isModuleEnabled(QString("drawclock")));  // names compare exactly
    // Unknown names count as enabled, but ids with no entry, such as the gap from 36 to 999,
    // negatives, or past 1015, count as disabled.
    EXPECT_FALSE(DV_System::isModuleEnabled(500));
    EXPECT_FALSE(DV_System::isModuleEnabled(36));
    EXPECT_FALSE(DV_System::isModuleEnabled(-1));
    EXPECT_FALSE(DV_System::isModuleEnabled(1016));
}

TEST(ModuleSwitch, TableHoldsActionsAndProcessModules) {
    const QMap<int, DV_System::ModuleEntry> table = DV_System::moduleNameTable();
    // 36 action entries plus 16 process modules make 52 rows, and ids from 1000 follow
    // AppModuleInfo in order.
    EXPECT_EQ(table.size(), 52);
    EXPECT_EQ(table.value(22).name, "ZazuzivizConfig");
    EXPECT_EQ(table.value(32).name, "ShowDocmentsMarkDlg");
    for (int m = 0; m < AppModuleInfo::moduleCount; ++m)
        EXPECT_EQ(table.value(1000 + m).name, AppModuleInfo::fromId(m).appName) << m;
}

TEST(ModuleSwitch, SetEnabledTakesEffectAndIsStored) {
    DV_System* sys = DV_System::instance();
    // The switch takes effect at once and is stored under the module group, reading back as "0".
    DV_System::setModuleEnabled(26, 0);
    EXPECT_FALSE(DV_System::isModuleEnabled(QString("CardConfig")));
    EXPECT_FALSE(DV_System::isModuleEnabled(26));
    EXPECT_EQ(sys->getLaserParam("module", "CardConfig", "x"), "0");

    DV_System::setModuleEnabled(1014, 0);
    EXPECT_FALSE(DV_System::isModuleEnabled(QString("MetalColoring")));
    DV_System::setModuleEnabled(1014, 1);
    EXPECT_TRUE(DV_System::isModuleEnabled(QString("MetalColoring")));
    EXPECT_EQ(sys->getLaserParam("module", "MetalColoring", "x"), "1");
}

TEST(ModuleSwitch, SetEnabledOfUnknownIdWritesNothing) {
    DV_System* sys = DV_System::instance();
    const QStringList before = sys->getLaserParamKeys("module");
    // An id without a table entry leaves the module group's key list unchanged.
    DV_System::setModuleEnabled(500, 0);
    EXPECT_EQ(sys->getLaserParamKeys("module"), before);
    EXPECT_FALSE(DV_System::isModuleEnabled(500));
}

struct BarcodeCase {
    const char* label;
    const char* name;
    int symbology;
};

class BarcodeSymbology : public ::testing::TestWithParam<BarcodeCase> {};

TEST_P(BarcodeSymbology, GivesZintNumber) {
    // Both lookups must agree. Several spellings map to one number, while a wrong-case, empty,
    // unknown or blank-padded name gives -1.
    EXPECT_EQ(DV_System::barcodeSymbologyNames(GetParam().name), GetParam().symbology);
    EXPECT_EQ(DV_System::barcodeSymbologyId(GetParam().name), GetParam().symbology);
}

const BarcodeCase kBarcodeCases[] = {
    {"QrShort", "QR Code", 58},
    {"QrGs1", "QRCode_GS1", 58},
    {"QrIso", "QR Code (ISO 18004)", 58},
    {"DataMatrixGs1", "DataMatrix_GS1", 71},
    {"Code128Subset", "Code 128B", 20},
    {"Ean128Subset", "EAN 128Auto", 16},
    {"Code11", "Code 11", 1},
    {"GridMatrix", "Grid Matrix", 142},
    {"ItalianPharma", "Code 32 (Italian Pharmacode)", 129},
    {"WrongCase", "qr code", -1},
    {"FontName", "Arial", -1},
    {"Empty", "", -1},
    {"TrailingBlank", "QR Code ", -1},
};

INSTANTIATE_TEST_SUITE_P(Names, BarcodeSymbology, ::testing::ValuesIn(kBarcodeCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(AppModuleCatalogue, RecordsAndOutOfRange) {
    // fromId returns a filled record for ids 0..15 and an empty one outside that range; id 0 has
    // no template extension.
    const AppModuleInfo bz = AppModuleInfo::fromId(4);
    EXPECT_EQ(bz.appName, "AxisBzbdMark");
    EXPECT_EQ(bz.templateExtension, ".vxbz");
    EXPECT_EQ(bz.iconFile, "axisbzbd.svg");
    EXPECT_EQ(bz.displayName, "runmarking");
    EXPECT_TRUE(AppModuleInfo::fromId(0).templateExtension.isEmpty());
    EXPECT_EQ(AppModuleInfo::fromId(15).appName, "MontageApp");
    EXPECT_TRUE(AppModuleInfo::fromId(16).appName.isEmpty());
    EXPECT_TRUE(AppModuleInfo::fromId(-1).appName.isEmpty());
}

}  // namespace
