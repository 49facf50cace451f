// Template files routed by their ending to the production mode or module that runs them: the
// codes for a missing name, file or runner, the relief switch, and a template that did not load.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/shell/sdk/dw_vxcadsdk.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_graphic.h"

namespace {

struct TemplateCase {
    const char* name;
    const char* file; // created in the folder unless empty
    bool create;
    bool relief;
    int expected;
};

class SdkTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The runners record what they were handed; "bad" in the name stands for a file that
        // does not load.
        for (const char* ending : {"vxbz", "vxfd", "vxzpl", "vxdm"})
            DW_VXCadSDK::setTemplateRunner(ending, [this, ending](const QString& file, int mode, QWidget*) {
                runs << QString("%1:%2").arg(ending).arg(mode);
                return file.contains("bad") ? 1 : 0;
            });
    }
    void TearDown() override {
        for (const char* ending : {"vxbz", "vxfd", "vxzpl", "vxdm"})
            DW_VXCadSDK::setTemplateRunner(ending, nullptr);
    }
    QString path(const char* name) const { return dir.path() + "/" + name; }

    QTemporaryDir dir;
    QStringList runs;
};

TEST_F(SdkTemplates, EndingsNameTheRunnerAndItsAnswerDecides) {
    const TemplateCase cases[] = {
        {"empty name", "", false, false, 13},
        {"missing file", "gone.vxbz", false, false, 8},
        {"unknown ending", "job.vxq", true, false, 8},
        {"upper case ending", "job.VXBZ", true, false, 0},
        {"ending without a dot", "jobvxbz", true, false, 0},
        {"template that does not load", "bad.vxdm", true, false, 1},
        {"relief template with relief off", "relief.vxfd", true, false, 1},
        {"relief template with relief on", "relief2.vxfd", true, true, 0},
        {"no runner for the kind", "axis.vxae", true, false, 1},
    };
    for (const TemplateCase& c : cases) {
        const QString file = *c.file ? path(c.file) : QString();
        if (c.create) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << c.name;
        }
        EXPECT_EQ(DW_VXCadSDK::instance()->markTemplateFile(file, 1, c.relief, nullptr), c.expected)
            << c.name;
    }
    // Only the runs that reached a runner, with the mode handed on; relief off never ran.
    EXPECT_EQ(runs, QStringList({"vxbz:1", "vxbz:1", "vxdm:1", "vxfd:1"}));
}

TEST(SdkGroupBlocks, ATakenBlockNameGetsTheFirstFreeSuffix) {
    DV_Graphic g;
    EXPECT_EQ(DW_VXCadSDK::freeBlockName(&g, "123"), "123");
    for (const char* taken : {"123", "123_1", "123_3"})
        ASSERT_TRUE(g.addBlock(new DV_Block(&g, DV_BlockData(taken, DV_Vector(0, 0), false)), false));
    EXPECT_EQ(DW_VXCadSDK::freeBlockName(&g, "123"), "123_2");
    EXPECT_EQ(DW_VXCadSDK::freeBlockName(&g, "12"), "12");
    EXPECT_EQ(DW_VXCadSDK::freeBlockName(nullptr, "7"), "7");
}

} // namespace
