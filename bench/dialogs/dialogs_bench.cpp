// Speed of the text dialogs' Unicode page switch (the largest page lists 65,534 characters;
// target under 300 ms) and of the hatch dialog's preview rebuild on a keystroke in "Scale:"
// (ANSI31 at the default scale; target under 50 ms).

#include "../support/gui_bench.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_fileio.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_hatchpattern.h"
#include "ui/dialogs/pw_dlghatch.h"
#include "ui/dialogs/pw_dlgtext.h"
#include "ui/dialogs/pw_previewview.h"

namespace {

void ensureDialogsApp() {
    vxbench::ensureGuiApp("dialogs_bench");
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_NOTHING);
}

// Reads "LINE x1 y1 x2 y2" lines: the pattern files of the benchmark.
class BenchPatternFilter : public DV_FilterInterface {
public:
    bool canImport(const QString&, DV2::FormatType type) const override { return type == DV2::FormatDXFRW; }
    bool canExport(const QString&, DV2::FormatType) const override { return false; }
    bool fileExport(DV_Graphic&, const QString&, DV2::FormatType) override { return false; }
    bool fileImport(DV_Graphic& g, const QString& fileName, DV2::FormatType) override {
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        QTextStream in(&f);
        bool any = false;
        while (!in.atEnd()) {
            // Empty parts are dropped, so repeated spaces still give five words. Lines of any
            // other shape are ignored.
            const QStringList w = in.readLine().split(' ', Qt::SkipEmptyParts);
            if (w.size() == 5 && w[0] == "LINE") {
                g.addEntity(new DV_Line(&g, DV_Vector(w[1].toDouble(), w[2].toDouble()),
                                        DV_Vector(w[3].toDouble(), w[4].toDouble())));
                any = true;
            }
        }
        // A file with no LINE record counts as a failed import.
        return any;
    }
};

void BM_UnicodeLargestPage(benchmark::State& state) {
    ensureDialogsApp();
    PW_DlgText dlg;
    dlg.show();
    // The last entry of the page list is the one timed.
    const int largest = dlg.cbUniPage->count() - 1;
    for (auto _ : state) {
        dlg.cbUniPage->setCurrentIndex(largest);
        // setCurrentIndex does not emit activated, since Qt emits it only for user choices. The
        // signal is emitted by hand so the dialog's page handler runs.
        emit dlg.cbUniPage->activated(largest);
        QApplication::processEvents();
        benchmark::DoNotOptimize(dlg.cbUniChar->count());
        // Switching back to the first page stays untimed, so every timed pass is a full switch to
        // the last page.
        state.PauseTiming();
        dlg.cbUniPage->setCurrentIndex(0);
        emit dlg.cbUniPage->activated(0);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    // This figure is a fixed number and is not counted from the list.
    state.counters["characters"] = 65534;
}
BENCHMARK(BM_UnicodeLargestPage)->Unit(benchmark::kMillisecond);

void BM_HatchPreviewKeystroke(benchmark::State& state) {
    ensureDialogsApp();
    QTemporaryDir dir;
    {
        // ANSI31: 45-degree lines 3.175 apart, as in the usual pattern file.
        QFile f(dir.filePath("ansi31.dxf"));
        // The file closes when the block ends, before the pattern list reads it.
        f.open(QIODevice::WriteOnly);
        f.write("LINE 0 0 3.175 3.175\n");
    }
    // Only the benchmark's filter stays registered, so the pattern file is read by it.
    DV_FileIO::instance()->clearFilters();
    DV_FileIO::instance()->registerFilter([] { return new BenchPatternFilter; });
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Paths");
    s->setCache("/Patterns", dir.path());
    s->endGroup();
    // The pattern path must be set before this call for the scan to find ansi31 in the temporary
    // directory.
    DV_PatternList::instance()->initPatterns();

    DV_Graphic g;
    auto* hatch = new DV_Hatch(&g, {DV_HatchData(false, 1.0, 0.0, "ansi31")});
    g.addEntity(hatch);
    PW_DlgHatch dlg;
    dlg.setHatch(*hatch, false);
    dlg.cbEnablePreview->setChecked(true);
    dlg.show();
    QApplication::processEvents();
    // "1.0" and "1" alternate: i = 0 gives "1.0" and i = 1 gives "1". The text changes on every
    // pass while the scale stays at 1.
    const QString texts[] = {"1.0", "1"};
    int i = 0;
    for (auto _ : state) {
        dlg.leScale->setText(texts[i++ & 1]);
        // repaint() paints at once, so the preview rebuild falls inside the timed pass.
        dlg.gvPreview->repaint();
        benchmark::DoNotOptimize(dlg.previewDrawing()->count());
    }
}
BENCHMARK(BM_HatchPreviewKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
