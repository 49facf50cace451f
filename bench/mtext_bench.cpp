// Regeneration of a 20-character multi-line text, and of a barcode text whose content
// changes on every cycle like a serial number. The letter counts of the fonts are reported:
// they must stay flat however many cycles run.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "engine/base/dv_debug.h"
#include "engine/text/dv_font.h"
#include "engine/text/dv_fontlist.h"
#include "engine/text/dv_mtext.h"

namespace {

constexpr int kCycles = 10000;

struct Fonts {
    QTemporaryDir dir;
    QString strokePath;
    DV_Font* stroke = nullptr;
    DV_Font* barcode = nullptr;

    Fonts() {
        DV_DEBUG::instance()->setLevel(DV_DEBUG::D_ERROR);
        strokePath = dir.path() + QStringLiteral("/BenchBlocks.cxf");
        QFile f(strokePath);
        f.open(QIODevice::WriteOnly);
        // Letters A..T, each a small zigzag of three segments.
        for (char c = 'A'; c <= 'T'; ++c) {
            f.write(QStringLiteral("[%1] %2\nL 0,0,3,9\nL 3,9,6,0\nL 1,4,5,4\n\n")
                        .arg(int(c), 4, 16, QLatin1Char('0'))
                        .arg(QLatin1Char(c))
                        .toLatin1());
        }
        f.close();
        stroke = new DV_Font(strokePath, true);
        DV_FontList::instance()->addFont(stroke);
        barcode = new DV_Font(QStringLiteral("ITF-14"), true);
        DV_FontList::instance()->addFont(barcode);
        DV_Font::sources().barcodeLetters = [](DV_Font& font, const QString& content) {
            QStringList lines;
            for (int i = 0; i < content.size() * 4; ++i)
                lines << QStringLiteral("%1,0;%2,10").arg(2 * i).arg(2 * i + 1);
            font.setLetterText(content, lines);
            font.setBarcodeScale(DV_Vector(0.33, 1.0));
        };
    }
};

Fonts& fonts() {
    static Fonts f;
    return f;
}

void BM_MTextUpdate(benchmark::State& state) {
    Fonts& f = fonts();
    DV_MText text(nullptr, DV_MTextData(5, 1, 1, 1, 0, 1, 1, QStringLiteral("ABCDEFGHIJ KLMNOPQRST"), f.strokePath));
    text.update();
    const int before = f.stroke->countLetters();
    for (auto _ : state) {
        text.update();
        benchmark::DoNotOptimize(text.count());
    }
    state.counters["fontLetterGrowth"] = f.stroke->countLetters() - before;
    state.counters["lettersPerText"] = double(text.countDeep());
}
BENCHMARK(BM_MTextUpdate)->Iterations(kCycles)->Unit(benchmark::kMicrosecond);

void BM_BarcodeSerialUpdate(benchmark::State& state) {
    Fonts& f = fonts();
    DV_MText text(nullptr, DV_MTextData(9, 1, 0, 0, 0, 1, 1, QStringLiteral("SN00000000000000000"),
                                        QStringLiteral("ITF-14")));
    text.update();
    const int before = f.barcode->countLetters();
    const int textsBefore = f.barcode->getLetterTexts().size();
    int serial = 0;
    for (auto _ : state) {
        text.setText(QStringLiteral("SN%1").arg(++serial, 18, 10, QLatin1Char('0')));
        text.update();
        benchmark::DoNotOptimize(text.count());
    }
    state.counters["fontLetterGrowth"] = f.barcode->countLetters() - before;
    // Emptied entries the font keeps by name until it can release a letter outright.
    state.counters["fontLetterTextGrowth"] = f.barcode->getLetterTexts().size() - textsBefore;
}
BENCHMARK(BM_BarcodeSerialUpdate)->Iterations(kCycles)->Unit(benchmark::kMicrosecond);

} // namespace
