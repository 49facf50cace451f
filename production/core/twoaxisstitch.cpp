#include "production/core/twoaxisstitch.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <map>

#include "production/core/stitchsplitter.h"

namespace {

QString twoAxisTr(const char* text) { return QCoreApplication::translate("AxisTwoStitchMarkConfig", text); }

} // namespace

namespace TwoAxisStitch {

VisitOrder visitOrder(const std::vector<StitchCell>& segments, int stitchType, int direction) {
    VisitOrder order;
    if (segments.size() > std::size_t(maxSegments)) {
        order.error = twoAxisTr("Too many segments (%1, at most %2): please use a larger stitch size.")
                          .arg(segments.size())
                          .arg(maxSegments);
        return order;
    }
    order.indices.reserve(segments.size());
    if (stitchType != 0) {
        for (std::size_t i = 0; i < segments.size(); ++i)
            order.indices.push_back(int(i));
        return order;
    }
    // Outer line (row for X, column for Y) -> inner position -> segment index. A map in place
    // of a fixed table: any column and row number stays addressable.
    std::map<int, std::map<int, int>> lines;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const StitchCell& c = segments[i];
        const int outer = direction == 1 ? c.column : c.row;
        const int inner = direction == 1 ? c.row : c.column;
        lines[outer].emplace(inner, int(i));
    }
    bool upward = true;
    for (const auto& line : lines) {
        if (upward)
            for (auto it = line.second.begin(); it != line.second.end(); ++it)
                order.indices.push_back(it->second);
        else
            for (auto it = line.second.rbegin(); it != line.second.rend(); ++it)
                order.indices.push_back(it->second);
        upward = !upward;
    }
    return order;
}

int bandCount(double e) {
    if (!(e > 0.0))
        return 0;
    const double whole = std::floor(e);
    const double frac = e - whole;
    return int(whole) + ((frac > 0.5 || std::fabs(frac - 0.5) <= 1e-4) ? 1 : 0);
}

ImageTiles imageTiles(int width, int height, double a, double b, double size) {
    ImageTiles out;
    if (width <= 0 || height <= 0 || !(a > 0.0) || !(b > 0.0) || !(size > 0.0)) {
        out.error = twoAxisTr("The picture has no size.");
        return out;
    }
    const double ec = (width * a + 0.2) / size;
    const double er = (height * b + 0.2) / size;
    if (ec > maxSegments || er > maxSegments || bandCount(ec) * double(bandCount(er)) > maxSegments) {
        out.error = twoAxisTr("Too many segments (at most %1): please use a larger stitch size.").arg(maxSegments);
        return out;
    }
    out.columns = std::max(1, bandCount(ec));
    out.rows = std::max(1, bandCount(er));
    const int l = std::max(1, int(std::lround(size / a)));
    const int t = std::max(1, int(std::lround(size / b)));
    const int m = int(std::lround(0.3 / b));
    const int o = int(std::lround(0.5 / b));
    const QRect picture(0, 0, width, height);
    int y = height - m - t;
    for (int r = 0; r < out.rows; ++r, y -= t) {
        int top = y;
        int h = m + t;
        if (r == out.rows - 1) {
            top = 0;
            h = y + m + o + t;
        }
        int x = 0;
        for (int k = 0; k < out.columns; ++k, x += l) {
            // A tile holds its whole band: the next one starts at the following column.
            const int w = k == out.columns - 1 ? width - x : l;
            // Clipped rather than dropped: a picture of one band along Y still marks.
            const QRect tile = QRect(x, top, w, h).intersected(picture);
            if (tile.isEmpty())
                continue;
            out.tiles.push_back({k, r, tile});
        }
    }
    return out;
}

void spreadLetterWidths(std::vector<double>& widths) {
    double s = 1.0;
    double c = 0.0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const double v = widths[i] + c * s;
        c = 0.1 * (s > 0 ? (i + 1 < widths.size() ? widths[i + 1] : 0.0) : v);
        widths[i] = v + c * s;
        s = -s;
    }
}

} // namespace TwoAxisStitch
