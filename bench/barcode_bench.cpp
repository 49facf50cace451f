// Barcode generation: a version-40 QR Code (the largest symbol) as outline segments and
// as rectangles, and 1,000 serial-numbered Code 128 symbols in automatic and forced set C.

#include <benchmark/benchmark.h>

#include <QString>

#include "engine/text/barcodeparse.h"

namespace {

// The 1,800 digits are built once, outside every timed loop, and both QR benchmarks encode this
// same text.
const QString kQrContent(1800, QLatin1Char('7'));

void BM_QrVersion40Outline(benchmark::State& state) {
    Barcodeparse parser;
    for (auto _ : state) {
        // This call and the one in the rectangles benchmark differ only in the last argument, 0
        // here and 1 there.
        const QString text = parser.parse(kQrContent, 0.0, 58, QStringLiteral("QR Code"), 0, 40, 0, 0);
        // An empty result counts as a failed encoding: the run is reported as an error and the
        // loop stops at its next check.
        if (text.isEmpty())
            state.SkipWithError("encoding failed");
        benchmark::DoNotOptimize(text.size());
    }
}
BENCHMARK(BM_QrVersion40Outline)->Unit(benchmark::kMillisecond);

void BM_QrVersion40Rectangles(benchmark::State& state) {
    Barcodeparse parser;
    for (auto _ : state) {
        const QString text = parser.parse(kQrContent, 0.0, 58, QStringLiteral("QR Code"), 0, 40, 0, 1);
        if (text.isEmpty())
            state.SkipWithError("encoding failed");
        benchmark::DoNotOptimize(text.size());
    }
}
BENCHMARK(BM_QrVersion40Rectangles)->Unit(benchmark::kMillisecond);

void code128Serials(benchmark::State& state, const QString& typeName) {
    Barcodeparse parser;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // Each serial is zero-padded to 12 digits: i = 7 gives "000000000007". The even digit
            // count lets set C pair every digit.
            const QString text = parser.parse(QStringLiteral("%1").arg(i, 12, 10, QLatin1Char('0')), 0.0, 20,
                                              typeName, 0, 0, 0, 0);
            if (text.isEmpty()) {
                // Returning leaves the items count unset for a failed run.
                state.SkipWithError("encoding failed");
                return;
            }
            benchmark::DoNotOptimize(text.size());
        }
    }
    // Items are symbols: one iteration counts as 1,000.
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_Code128Thousand(benchmark::State& state) {
    code128Serials(state, QStringLiteral("Code 128Auto"));
}
BENCHMARK(BM_Code128Thousand)->Unit(benchmark::kMillisecond);

void BM_Code128CThousand(benchmark::State& state) {
    code128Serials(state, QStringLiteral("Code 128C"));
}
BENCHMARK(BM_Code128CThousand)->Unit(benchmark::kMillisecond);

} // namespace
