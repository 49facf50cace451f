// Segments of a two-axis stitch on small drawings: the field check, the size check, the axis and
// entity offsets, the entity stitch's chained positions, and image tiles from grey and BGRA files.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cmath>

#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_line.h"
#include "production/core/twoaxissegments.h"

namespace {

// A rectangle outline of lines from (x0, y0) to (x1, y1).
void segRect(DV_Graphic& g, double x0, double y0, double x1, double y1) {
    // Adds the four sides in order, each ending where the next begins, so the outline is closed.
    g.addEntity(new DV_Line(&g, DV_LineData(DV_Vector(x0, y0), DV_Vector(x1, y0))));
    g.addEntity(new DV_Line(&g, DV_LineData(DV_Vector(x1, y0), DV_Vector(x1, y1))));
    g.addEntity(new DV_Line(&g, DV_LineData(DV_Vector(x1, y1), DV_Vector(x0, y1))));
    g.addEntity(new DV_Line(&g, DV_LineData(DV_Vector(x0, y1), DV_Vector(x0, y0))));
}

// The wide, low drawing is 150 by 40 and is accepted, while the same width at 120 high is refused.
// A refused build leaves cells empty and puts the range message first.
TEST(TwoAxisSegmentsBuild, TheFieldRefusesOnlyADrawingTooLargeBothWays) {
    struct Case {
        const char* name;
        double w, h;
        bool accepted;
    };
    for (const Case& c : {Case{"wide, low", 150, 40, true}, Case{"wide, high", 150, 120, false}}) {
        SCOPED_TRACE(c.name);
        DV_Graphic g;
        segRect(g, 0, 0, c.w, c.h);
        TwoAxisSegments s;
        TwoAxisSegmentSettings in;
        in.size = 20;
        EXPECT_EQ(s.build(&g, in), c.accepted);
        EXPECT_EQ(s.cells.empty(), !c.accepted);
        if (!c.accepted)
            EXPECT_EQ(s.messages.at(0).text, "document size exceeds the range, please modify the document!");
    }
}

// A size of 12 on a 10 by 10 drawing does not stop the build but yields two messages.
// sizeCorrections records the width correction and then the height correction, both down to 10.
TEST(TwoAxisSegmentsBuild, ASizeAboveTheDrawingIsCorrectedWidthThenHeight) {
    DV_Graphic g;
    segRect(g, 0, 0, 10, 10);
    TwoAxisSegments s;
    TwoAxisSegmentSettings in;
    in.size = 12;
    EXPECT_TRUE(s.build(&g, in)) << "the segmentation goes on";
    ASSERT_EQ(s.messages.size(), 2u);
    EXPECT_EQ(s.messages[0].text, "The segmentation size cannot exceed the object size!");
    EXPECT_EQ(s.sizeCorrections, (std::vector<double>{10, 10}));
}

// A 10 by 10 drawing at size 5 gives 4 cells. axisOffset must shift every cell position by 2 on
// both axes. entityOffset must shift every point of the combined paths by 0.5 against pen 0's
// paths in the build without offsets.
TEST(TwoAxisSegmentsBuild, AxisOffsetMovesEveryPositionAndEntityOffsetEveryPath) {
    DV_Graphic g;
    segRect(g, 0, 0, 10, 10);
    TwoAxisSegmentSettings in;
    in.size = 5;
    TwoAxisSegments plain;
    ASSERT_TRUE(plain.build(&g, in));
    in.axisOffset = 2;
    in.entityOffset = 0.5;
    TwoAxisSegments moved;
    ASSERT_TRUE(moved.build(&g, in));
    ASSERT_EQ(moved.cells.size(), plain.cells.size());
    ASSERT_EQ(plain.cells.size(), 4u);
    for (std::size_t i = 0; i < plain.cells.size(); ++i) {
        EXPECT_NEAR(moved.cells[i].position.x - plain.cells[i].position.x, 2, 1e-9);
        EXPECT_NEAR(moved.cells[i].position.y - plain.cells[i].position.y, 2, 1e-9);
        // Each combine holds its cell's paths, 0.5 along both axes from the split's.
        const auto parts = moved.combines.at(int(i))->pointLists();
        const auto& pen0 = plain.cells[i].pens.at(0);
        ASSERT_EQ(parts.size(), pen0.size());
        for (std::size_t k = 0; k < parts.size(); ++k)
            for (std::size_t p = 0; p < parts[k].size(); ++p) {
                EXPECT_NEAR(parts[k].at(p).x - pen0[k].points[p].x, 0.5, 1e-9);
                EXPECT_NEAR(parts[k].at(p).y - pen0[k].points[p].y, 0.5, 1e-9);
            }
    }
    // The first cell: its outline's centre (from the lower-left corner at 0, 0), plus 2.
    DV_Vector lo(1e9, 1e9), hi(-1e9, -1e9);
    for (int k = 0; k < 4; ++k)
        for (const DV_Vector& p : {moved.previewLines.at(k).startpoint, moved.previewLines.at(k).endpoint}) {
            lo = DV_Vector::minimum(lo, p);
            hi = DV_Vector::maximum(hi, p);
        }
    EXPECT_NEAR(moved.cells[0].position.x, (lo.x + hi.x) / 2 + 2, 1e-9);
    EXPECT_NEAR(moved.cells[0].position.y, (lo.y + hi.y) / 2 + 2, 1e-9);
}

// stitchType 1 places segments at the entities' centres, x = 0, 20, 50 and 70. The position gaps
// of 20 and 30 hold even with axisOffset 7, which moves every cell equally. The first three lines
// share y from 3 to 5, so their cells share one y.
TEST(TwoAxisSegmentsBuild, EntityStitchPlacesSegmentsByTheEntitiesCentres) {
    DV_Graphic g;
    for (double cx : {0.0, 20.0, 50.0})
        g.addEntity(new DV_Line(&g, DV_LineData(DV_Vector(cx - 1, 3), DV_Vector(cx + 1, 5))));
    g.addEntity(new DV_Line(&g, DV_LineData(DV_Vector(70, 0), DV_Vector(70.05, 0.05)))); // thinner than a cell
    TwoAxisSegments s;
    TwoAxisSegmentSettings in;
    in.stitchType = 1;
    in.axisOffset = 7;
    ASSERT_TRUE(s.build(&g, in));
    ASSERT_EQ(s.cells.size(), 4u);
    EXPECT_NEAR(s.cells[1].position.x - s.cells[0].position.x, 20, 1e-9);
    EXPECT_NEAR(s.cells[2].position.x - s.cells[1].position.x, 30, 1e-9);
    EXPECT_NEAR(s.cells[2].position.y, s.cells[0].position.y, 1e-9);
    ASSERT_EQ(s.corners.size(), 4u) << "a corner entry for each segment, none beyond";
    // The fourth line spans only 0.05, yet its corner box must still be at least 0.3 wide.
    const auto& thin = s.corners.at(3);
    EXPECT_GE(thin.second.x - thin.first.x, 0.3 - 1e-9) << "the least cell";
    EXPECT_EQ(s.combines.size(), 4u);
}

// The picture is 40 by 10 pixels at 0.25 mm, so 10 mm by 2.5 mm, with the left 20 columns black.
// Saving it in three formats checks that the tile loader reads grey, 32-bit and palette files
// alike.
TEST(TwoAxisSegmentsBuild, ImageTilesFromGreyAndBgraFilesCoverThePicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        QImage::Format format;
    };
    for (const Case& c : {Case{"grey", QImage::Format_Grayscale8}, Case{"BGRA", QImage::Format_ARGB32},
                          Case{"palette", QImage::Format_Indexed8}}) {
        SCOPED_TRACE(c.name);
        QImage picture(40, 10, QImage::Format_RGB32);
        picture.fill(Qt::white);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                picture.setPixel(x, y, qRgb(0, 0, 0)); // the left half black
        const QString file = dir.path() + "/" + c.name + ".png";
        ASSERT_TRUE(picture.convertToFormat(c.format).save(file));
        DV_ImageData d;
        d.file = file;
        d.uVector = DV_Vector(0.25, 0);
        d.vVector = DV_Vector(0, 0.25);
        d.size = DV_Vector(40, 10);
        // The image entity is built without a parent graphic. Only its data is used here.
        DV_Image image(nullptr, d);
        QString error;
        // 10 mm wide, 2.5 mm high: two columns of 5 mm, one band along Y.
        auto tiles = TwoAxisSegments::imageTileEntities(image, 5.0, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_EQ(tiles.size(), 2u) << "one strip along Y still gives its tiles";
        int width = 0;
        for (auto& t : tiles) {
            // The tile widths in pixels must add up to 40, so no column is dropped at the cut
            // between tiles.
            width += int(t.second->getData().size.x);
            EXPECT_NEAR(t.second->getData().uVector.magnitude(), 0.25, 1e-12);
        }
        EXPECT_EQ(width, 40) << "no column lost between tiles";
        // Tiles are keyed by (column, row). A pixel near the left tile's left edge must be dark,
        // and one near the right tile's right edge must be light.
        const QImage left = tiles.at({0, 0})->sourceImage();
        const QImage right = tiles.at({1, 0})->sourceImage();
        ASSERT_FALSE(left.isNull());
        EXPECT_LT(qGray(left.pixel(2, 2)), 64);
        EXPECT_GT(qGray(right.pixel(right.width() - 2, 2)), 192);
    }
}

// tilePictures turns each strip into an RGB888 picture, so grey 200 reads as (200,200,200). A
// missing file gives no pictures and an error naming the file.
TEST(TwoAxisSegmentsBuild, StripPicturesAreRgbAndAnUnreadableFileGivesAReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage grey(40, 10, QImage::Format_Grayscale8);
    grey.fill(200);
    DV_ImageData d;
    d.file = dir.path() + "/grey.png";
    ASSERT_TRUE(grey.save(d.file));
    d.uVector = DV_Vector(0.25, 0);
    d.vVector = DV_Vector(0, 0.25);
    d.size = DV_Vector(40, 10);
    // 40 pixels at 0.25 mm make 10 mm, so strips of 5 along X (axisType 0) give two strips of 20
    // columns.
    const auto strips = TwoAxisStitch::imageStrips(40, 10, 0.25, 0.25, 5.0, 0);
    QString error;
    const auto pictures = TwoAxisSegments::tilePictures(d, strips, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(pictures.size(), 2u);
    for (const auto& p : pictures) {
        EXPECT_EQ(p.second.format(), QImage::Format_RGB888);
        EXPECT_EQ(p.second.pixel(1, 1), qRgb(200, 200, 200));
    }

    d.file = dir.path() + "/missing.png";
    EXPECT_TRUE(TwoAxisSegments::tilePictures(d, strips, &error).empty());
    EXPECT_TRUE(error.contains("missing.png")) << error.toStdString();
}

} // namespace

