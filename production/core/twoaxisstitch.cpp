#include "production/core/twoaxisstitch.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/entities/dv_entity.h"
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

namespace {

// [first, last) pixel spans of the bands of a rule along a length, counted from its start.
std::vector<std::pair<int, int>> stitchBandSpans(int length, const BandRule& rule) {
    std::vector<std::pair<int, int>> spans;
    for (int k = 0; k < rule.count; ++k) {
        int first = k * rule.step;
        int last = first + rule.step + rule.reachNext;
        if (k == rule.count - 1) {
            first -= rule.lastReachBack;
            last = length; // the last band holds the rest: no pixel is left out
        }
        spans.emplace_back(std::max(first, 0), std::min(last, length));
    }
    return spans;
}

} // namespace

ImageTiles cutTiles(int width, int height, const BandRule& columns, const BandRule& rows) {
    ImageTiles out;
    out.columns = columns.count;
    out.rows = rows.count;
    const auto xs = stitchBandSpans(width, columns);
    const auto ys = stitchBandSpans(height, rows);
    for (int r = 0; r < rows.count; ++r) {
        // Rows count from the bottom of the picture, pixel rows from its top.
        const int top = height - ys[std::size_t(r)].second;
        const int bottom = height - ys[std::size_t(r)].first;
        for (int k = 0; k < columns.count; ++k) {
            const auto& x = xs[std::size_t(k)];
            const QRect tile(x.first, top, x.second - x.first, bottom - top);
            // Clipped rather than dropped: a picture of one band still marks.
            if (tile.width() <= 0 || tile.height() <= 0)
                continue;
            out.tiles.push_back({k, r, tile});
        }
    }
    return out;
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
    BandRule columns;
    columns.count = std::max(1, bandCount(ec));
    columns.step = std::max(1, int(std::lround(size / a)));
    BandRule rows;
    rows.count = std::max(1, bandCount(er));
    rows.step = std::max(1, int(std::lround(size / b)));
    // Each band reaches 0.3 mm up into the next; the top one 0.5 mm down into the one below.
    rows.reachNext = int(std::lround(0.3 / b));
    rows.lastReachBack = int(std::lround(0.5 / b));
    return cutTiles(width, height, columns, rows);
}

ImageTiles imageStrips(int width, int height, double a, double b, double size, int axisType) {
    ImageTiles out;
    if (width <= 0 || height <= 0 || !(a > 0.0) || !(b > 0.0) || !(size > 0.0)) {
        out.error = twoAxisTr("The picture has no size.");
        return out;
    }
    const bool alongY = axisType == 1;
    const double e = ((alongY ? height * b : width * a) + 0.2) / size;
    if (e > maxSegments) {
        out.error = twoAxisTr("Too many segments (at most %1): please use a larger stitch size.").arg(maxSegments);
        return out;
    }
    BandRule whole;
    whole.step = alongY ? width : height;
    BandRule strips;
    // A picture shorter than half a strip is still one strip.
    strips.count = std::max(1, bandCount(e));
    strips.step = std::max(1, int(std::lround(size / (alongY ? b : a))));
    if (alongY)
        strips.lastReachBack = 2;
    return alongY ? cutTiles(width, height, whole, strips) : cutTiles(width, height, strips, whole);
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

std::vector<double> letterSteps(const std::vector<DV_Entity*>& parts, int direction) {
    std::vector<double> steps;
    if (direction != 0 && direction != 1)
        return steps;
    // The far edge of the previous part; none yet.
    constexpr double noEdge = 99999;
    double edge = noEdge;
    for (DV_Entity* part : parts) {
        part->computeBounds();
        const DV_Vector lo = part->getMin(), hi = part->getMax();
        if (!steps.empty() && std::fabs(edge - noEdge) > 1e-6)
            steps.push_back(direction == 0 ? lo.x - edge : edge - hi.y);
        steps.push_back(direction == 0 ? hi.x - lo.x : hi.y - lo.y);
        edge = direction == 0 ? hi.x : lo.y;
    }
    return steps;
}

} // namespace TwoAxisStitch
