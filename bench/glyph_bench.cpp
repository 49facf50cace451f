// Letter conversion: 1,000 TrueType glyphs of DejaVu Sans into stroke text (plain and bold
// italic), 1,000 SHX letters of a small shape font with lines and arcs, and 1,000
// dot-matrix letters.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <vector>

#include "engine/text/dv_dotmatrix.h"
#include "engine/text/shxparse.h"
#include "engine/text/ttfglyphs.h"

namespace {

// Glyphs converted per timed iteration; every rate below is reported per this many letters.
constexpr int kGlyphs = 1000;
const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// The printable Latin letters and digits, cycled.
QString letterAt(int i) {
    static const QString pool = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789&@%$");
    // The pool holds 66 characters, so the index wraps: glyph 999 takes 999 % 66 = 9, the "J".
    return QString(pool.at(i % pool.size()));
}

void convertTrueType(benchmark::State& state, bool bold, bool italic) {
    // Without the font file the benchmark is reported as skipped with this message, and nothing is
    // timed.
    if (!QFileInfo::exists(kDejaVu)) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    qint64 chars = 0;
    for (auto _ : state) {
        for (int i = 0; i < kGlyphs; ++i) {
            const QString text = Ttfparse::parse(kDejaVu, letterAt(i), bold, italic);
            // Summed over all iterations and divided out below, this gives the average length of
            // the stroke text per glyph.
            chars += text.size();
            benchmark::DoNotOptimize(text);
        }
    }
    // kIsIterationInvariantRate multiplies the value by the iteration count and divides by the
    // elapsed time, so 1,000 per iteration becomes glyphs per second.
    state.counters["glyphs/s"] = benchmark::Counter(double(kGlyphs), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["chars/glyph"] = double(chars) / double(state.iterations() * kGlyphs);
}

void BM_TrueType1000(benchmark::State& state) {
    convertTrueType(state, false, false);
}
BENCHMARK(BM_TrueType1000)->Unit(benchmark::kMillisecond);

void BM_TrueTypeBoldItalic1000(benchmark::State& state) {
    convertTrueType(state, true, true);
}
BENCHMARK(BM_TrueTypeBoldItalic1000)->Unit(benchmark::kMillisecond);

QByteArray shapeFontBytes() {
    QByteArray out("AutoCAD-86 shapes 1.0\r\n\x1a");
    std::vector<QByteArray> defs;
    std::vector<int> codes;
    for (int c = 'A'; c <= 'Z'; ++c) {
        // Each definition opens with "L" and a zero byte. The zero is appended separately because
        // building a QByteArray from a C string stops at the first zero.
        QByteArray d("L");
        d.append('\0');
        // Vectors, an octant arc, a bulge chain and a subshape reference to "A".
        const unsigned char body[] = {1, 0x34, 0x20, 10, 2, 0x12, 13, 2, 0, 60, 0xFE, 2, 0xC0, 0, 0, 0x1C, 2, 8, 1, 1, 1, 0};
        d.append(reinterpret_cast<const char*>(body), int(sizeof body));
        if (c != 'A') {
            // Both bytes go ahead of the body's final 0. "A" gets none, so it never references
            // itself.
            d.insert(d.size() - 1, char(7));
            d.insert(d.size() - 1, 'A');
        }
        defs.push_back(d);
        codes.push_back(c);
    }
    // Writes v as two bytes, low byte first: 'A' (65) becomes 0x41 then 0x00.
    auto put16 = [&out](int v) {
        out.append(char(v & 0xFF));
        out.append(char((v >> 8) & 0xFF));
    };
    put16('A');
    put16('Z');
    put16(int(defs.size()));
    for (std::size_t i = 0; i < defs.size(); ++i) {
        put16(codes[i]);
        // The body is 22 bytes, so "A" is listed as 24 bytes and every later letter, with its two
        // inserted bytes, as 26.
        put16(defs[i].size());
    }
    for (const QByteArray& d : defs)
        out.append(d);
    return out;
}

void BM_Shx1000(benchmark::State& state) {
    Shxparse parser;
    // Anything other than a shape font skips the benchmark before timing starts.
    if (parser.loadData(shapeFontBytes()) != Shxparse::KindShape) {
        state.SkipWithError("shape font not loaded");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < kGlyphs; ++i) {
            // Both bounds start far apart again for every letter and are never read after the
            // call.
            double lo = 9999.0, hi = -9999.0;
            // i % 26 keeps to "A" through "Z", the only codes the font defines.
            const QString text = parser.getLetter(QString(QChar('A' + i % 26)), lo, hi);
            benchmark::DoNotOptimize(text);
        }
    }
    state.counters["glyphs/s"] = benchmark::Counter(double(kGlyphs), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Shx1000)->Unit(benchmark::kMillisecond);

void BM_DotMatrix1000(benchmark::State& state) {
    if (!QFileInfo::exists(kDejaVu)) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < kGlyphs; ++i)
            benchmark::DoNotOptimize(DV_DotMatrix::dotMatrixLetter(kDejaVu, letterAt(i)));
    }
    state.counters["glyphs/s"] = benchmark::Counter(double(kGlyphs), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DotMatrix1000)->Unit(benchmark::kMillisecond);

} // namespace
