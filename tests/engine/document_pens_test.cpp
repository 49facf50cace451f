/*
 * Checks that documents created after DV_System::init start with 100 pens, each equal to the
 * "default" laser set of the ini in the init directory. Each test writes that ini into a temporary
 * app directory, inits the system there, then builds DV_Block or DV_Graphic documents and compares
 * their pens with a fresh loadLaserParams read. TearDown calls refreshDefaultPenParams so each
 * test starts from a new read.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_graphic.h"

// New documents take their 100 pens from the "default" set of the machine ini: read once and
// shared, yet always the set of the ini that is open.

namespace {

class DefaultPensTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(app.isValid());
        // HOME points at an empty temporary directory and the XDG variables are unset, so lookups
        // under the user's home do not reach real settings.
        setenv("HOME", home.path().toLocal8Bit().constData(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
    }
    void TearDown() override { DV_Document::refreshDefaultPenParams(); }

    bool openIni(const QString& power) {
        QSettings ini(app.path() + "/dazivezurparam.ini", QSettings::IniFormat);
        ini.setValue("log/console", "0");
        ini.setValue("default/laser_power", power);
        // sync flushes the file before init reads it.
        ini.sync();
        return DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", app.path());
    }
    static std::unique_ptr<DV_Block> newBlock() {
        return std::make_unique<DV_Block>(nullptr, DV_BlockData("A", DV_Vector(0, 0), false));
    }
    static void expectDefaultSet(const DV_Document& d, const QString& power) {
        const DV_PenParamsList& pens = d.getLaserParams();
        ASSERT_EQ(pens.size(), 100);
        const DV_LaserParams live = DV_System::instance()->loadLaserParams("default");
        // Every one of the 100 pens must match, not only the first.
        for (const DV_LaserParams& p : pens)
            ASSERT_EQ(p, live);
        EXPECT_EQ(pens.first().laser_power, power);
    }

    QTemporaryDir home;
    QTemporaryDir app;
};

TEST_F(DefaultPensTest, NewDocumentsShareOneReadOfTheDefaultSet) {
    ASSERT_TRUE(openIni("11"));
    std::vector<std::unique_ptr<DV_Block>> letters;
    // Many blocks made before the graphic must all hold the same list the graphic holds.
    for (int i = 0; i < 2000; ++i)
        letters.push_back(newBlock());
    DV_Graphic drawing;
    expectDefaultSet(drawing, "11");
    for (const auto& b : letters)
        ASSERT_TRUE(b->getLaserParams().isSharedWith(drawing.getLaserParams()))
            << "every new document holds the one list read from the ini";

    // A document that changes a pen detaches; the next one still starts from the default set.
    letters.front()->getLaserParams()[3].laser_power = "99";
    // Changing pen 3 of the first block must not leak into a later block, which still reads power
    // 11.
    expectDefaultSet(*newBlock(), "11");
}

TEST_F(DefaultPensTest, AnotherIniIsReadAgain) {
    // With no ini in that directory a new block still gets 100 pens.
    DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", home.path()); // no ini there
    const std::unique_ptr<DV_Block> before = newBlock();
    EXPECT_EQ(before->getLaserParams().size(), 100);

    ASSERT_TRUE(openIni("12"));
    expectDefaultSet(*newBlock(), "12");
}

TEST_F(DefaultPensTest, ARewrittenDefaultSetCountsAfterRefresh) {
    ASSERT_TRUE(openIni("13"));
    expectDefaultSet(*newBlock(), "13");
    DV_LaserParams changed = DV_System::instance()->loadLaserParams("default");
    changed.laser_power = "14";
    ASSERT_TRUE(DV_System::instance()->saveLaserParams("default", changed));

    // After the save and this refresh, a new block must carry power 14.
    DV_Document::refreshDefaultPenParams();
    expectDefaultSet(*newBlock(), "14");
}

} // namespace
