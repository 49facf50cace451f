// A grid as the tracer's source: the cells set above 0 are traced, the same as an image whose
// pixels are lit at those places, and a rectangle limits the trace to a strip of the grid.

#include <gtest/gtest.h>

#include <QImage>

#include <set>
#include <utility>
#include <vector>

#include "modules/raster/heightmap.h"
#include "modules/raster/rasterpathtracer.h"

namespace {

using HtCell = std::pair<int, int>;

std::set<HtCell> htTrace(RasterPathTracer& t, int mode, int x0 = 0, int y0 = 0) {
    std::set<HtCell> cells;
    t.trace(mode, [](const RasterPolyline&) { return true; },
            [&](const QPointF& p, int) {
                cells.insert({int(p.x()) + x0, int(p.y()) + y0});
                return RasterPoint{p.x(), p.y(), 0.0};
            });
    return cells;
}

TEST(HeightMapTracer, SetCellsAreTracedAsAnImageWouldBe) {
    HeightMap g;
    g.resize(4, 6, 0);
    EXPECT_EQ(g.size(), 24);
    const std::set<HtCell> lit{{0, 0}, {1, 0}, {2, 0}, {5, 3}, {3, 2}};
    QImage img(6, 4, QImage::Format_Grayscale8);
    img.fill(0);
    for (const HtCell& c : lit) {
        g.setValueAt(c.second * 6 + c.first, 1);
        img.scanLine(c.second)[c.first] = 255;
    }
    g.setValueAt(99, 1); // outside: ignored
    g.setValueAt(-1, 1);
    for (int mode : {0, -2}) {
        RasterPathTracer fromGrid(&g);
        ASSERT_TRUE(fromGrid.setScanAngle(0.0, false));
        RasterPathTracer fromImage(&img, false);
        ASSERT_TRUE(fromImage.setScanAngle(0.0, false));
        EXPECT_EQ(htTrace(fromGrid, mode), lit) << mode;
        EXPECT_EQ(htTrace(fromImage, mode), lit) << mode;
    }
}

TEST(HeightMapTracer, ARectangleTracesOneStrip) {
    HeightMap g;
    g.resize(3, 5, 0);
    for (int c = 0; c < 5; ++c)
        g.setValueAt(1 * 5 + c, 1);
    RasterPathTracer t(&g);
    t.setRect(3, 0, 1, 3);
    ASSERT_TRUE(t.setScanAngle(1.5707963267948966, true));
    // Positions come relative to the rectangle.
    EXPECT_EQ(htTrace(t, 0, 3, 0), (std::set<HtCell>{{3, 1}}));
}

} // namespace
