// The CAM/plain SVG export tool: it writes only after both dialogs are accepted, reads the
// stored options, and warns when the file cannot be written.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "../interaction/support/input_recordingfactory.h"
#include "../interaction/support/input_testview.h"
#include "app/shell/canvas/nq_actionfileexportmakercam.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"

namespace {

// A dialog stub. The options request counts each call and returns acceptOptions, the save dialog
// records its caption and filter and returns answer, and warnings are collected rather than shown.
class ExportMakerCamFactory : public InputRecordingFactory {
public:
    bool requestOptionsMakerCamDialog() override {
        ++optionsAsked;
        return acceptOptions;
    }
    QString requestFileSaveAsDialog(const QString& caption, const QString&, const QString& filter,
                                    QString*) override {
        captions << caption << filter;
        return answer;
    }
    void requestWarningDialog(const QString& warning) override { warnings << warning; }

    // The defaults accept the options dialog, and the empty answer behaves like a cancelled save
    // dialog.
    bool acceptOptions = true;
    QString answer;
    int optionsAsked = 0;
    QStringList captions;
    QStringList warnings;
};

class ExportMakerCamTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One line from (10, 20) to (110, 70), so the drawing spans 100 by 50 units.
        g.addEntity(new DV_Line(&g, DV_LineData(DV_Vector(10, 20), DV_Vector(110, 70))));
        view = std::make_unique<InputTestView>(&g);
        DV_SettingsStore* s = DV_SettingsStore::instance();
        s->beginGroup("/ExportMakerCam");
        // The stored width the export must read back as the SVG stroke width.
        s->writeEntry("/DefaultElementWidth", 0.5);
        s->endGroup();
    }
    // Each call builds a fresh tool; init(0) runs both dialogs synchronously and must leave the
    // tool finished whatever the answers are. The file at answer is then read back, giving an
    // empty string when it cannot be opened, including when answer is empty.
    QString run() {
        NQ_ActionFileExportMakerCam tool(g, *view);
        tool.init(0);
        EXPECT_TRUE(tool.isFinished());
        QFile f(factory.answer);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir tmp;
    ExportMakerCamFactory factory;
    DV_Graphic g;
    std::unique_ptr<InputTestView> view;
};

} // namespace

TEST_F(ExportMakerCamTest, WritesTheDrawingUnderTheChosenNameWithTheStoredWidth) {
    factory.answer = tmp.filePath("plain"); // no suffix is added
    const QString text = run();
    EXPECT_EQ(factory.captions, (QStringList{"Export as", "Scalable Vector Graphics (*.svg)"}));
    // The coordinates are shifted to the drawing's minimum x and flipped against its maximum y: x
    // 10→0 and 110→100, y 70−20=50 and 70−70=0.
    EXPECT_TRUE(text.contains("<line x1=\"0\" y1=\"50\" x2=\"100\" y2=\"0\"/>")) << text.toStdString();
    EXPECT_TRUE(text.contains("stroke-width=\"0.5\"")) << text.toStdString();
}

TEST_F(ExportMakerCamTest, CancelledDialogsWriteNothing) {
    factory.answer = tmp.filePath("x.svg");
    // Refusing the options dialog must stop the tool before the save dialog, so no caption is
    // recorded.
    factory.acceptOptions = false;
    EXPECT_TRUE(run().isEmpty());
    EXPECT_TRUE(factory.captions.isEmpty());
    factory.acceptOptions = true;
    // An empty file name counts as a cancelled save: nothing is written and no warning is raised.
    factory.answer.clear();
    run();
    // Each of the two runs asks for options exactly once.
    EXPECT_EQ(factory.optionsAsked, 2);
    EXPECT_TRUE(factory.warnings.isEmpty());
}

TEST_F(ExportMakerCamTest, UnwritableFileWarnsAndKeepsNothing) {
    // The parent folders do not exist, so the file cannot be opened; the single warning must name
    // the full path.
    factory.answer = tmp.filePath("missing/folder/x.svg");
    EXPECT_TRUE(run().isEmpty());
    ASSERT_EQ(factory.warnings.size(), 1);
    EXPECT_TRUE(factory.warnings.first().contains(factory.answer));
}
