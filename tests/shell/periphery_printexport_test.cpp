// Image, SVG and PDF output of a drawing, each read back from the written file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "app/shell/canvas/dw_printexport.h"
#include "ui/dialogs/pw_imageoptionsdialog.h"

#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include <QComboBox>


namespace {


class PrintExportTest : public ::testing::Test {
protected:
    // Two entities give the exports something to draw: a red line from (0,0) to (100,50) and a
    // blue circle of radius 20 at (50,25). Bounds are recomputed only after both are added, so the
    // extent the exports use covers both.
    void SetUp() override {
        auto* l = new DV_Line(&g, DV_LineData(DV_Vector(0, 0), DV_Vector(100, 50)));
        l->setPen(DV_Pen(DV_Color(255, 0, 0), DV2::Width050, DV2::SolidLine));
        g.addEntity(l);
        auto* c = new DV_Circle(&g, DV_CircleData(DV_Vector(50, 25), 20));
        c->setPen(DV_Pen(DV_Color(0, 0, 255), DV2::Width050, DV2::SolidLine));
        g.addEntity(c);
        g.computeBounds();
    }
    // Counts pixels by class: background-coloured, the opposite extreme, and coloured.
    static void classify(const QImage& img, QRgb background, int& bg, int& opposite, int& coloured) {
        bg = opposite = coloured = 0;
        // The opposite extreme is white when the background is black, and black for any other
        // background.
        const QRgb other = background == qRgb(0, 0, 0) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // Alpha is forced to full, so a pixel compares by its colour alone against the
                // opaque qRgb values.
                const QRgb p = img.pixel(x, y) | 0xff000000;
                // Grey pixels that are neither extreme, such as antialiased edges, fall through
                // every branch and are counted nowhere. Only pixels whose three channels differ
                // count as coloured.
                if (p == background)
                    ++bg;
                else if (p == other)
                    ++opposite;
                else if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                    ++coloured;
            }
    }

    QTemporaryDir tmp;
    DV_Graphic g;
};

// filterText builds "Name (suffix)(*.suffix)", and formatOfFilter recovers the upper-cased suffix
// from it. Text without that pattern gives an empty format.
TEST_F(PrintExportTest, FilterTextsFormatsAndSuffixes) {
    EXPECT_EQ(DW_PrintExport::filterText("png"), "Portable Network Graphic (png)(*.png)");
    EXPECT_EQ(DW_PrintExport::filterText("xpm"), "XPM (xpm)(*.xpm)");
    EXPECT_EQ(DW_PrintExport::formatOfFilter("Portable Network Graphic (png)(*.png)"), "PNG");
    EXPECT_EQ(DW_PrintExport::formatOfFilter("no pattern"), "");
    // The dot in the folder "/a.b" is not taken as a suffix, so ".png" is appended. An existing
    // suffix is kept even when it names another format.
    EXPECT_EQ(DW_PrintExport::withFormatSuffix("/a.b/drawing", "PNG"), "/a.b/drawing.png");
    EXPECT_EQ(DW_PrintExport::withFormatSuffix("/x/drawing.old", "PNG"), "/x/drawing.old");
    // The PDF suffix is recognised without regard to case, so ".PDF" is left as it is.
    EXPECT_EQ(DW_PrintExport::withPdfSuffix("/x/out.PDF"), "/x/out.PDF");
    EXPECT_EQ(DW_PrintExport::withPdfSuffix("/x/out"), "/x/out.pdf");
    const QStringList filters = DW_PrintExport::exportFilters();
    EXPECT_TRUE(filters.contains(DW_PrintExport::filterText("png")));
    EXPECT_TRUE(filters.contains(DW_PrintExport::filterText("svg")));
    EXPECT_FALSE(filters.contains(DW_PrintExport::filterText("jpeg")));
    QStringList sorted = filters;
    std::sort(sorted.begin(), sorted.end());
    // The list must already be in sorted order and hold no filter twice. removeDuplicates returns
    // the number it removed, so zero means each entry is unique.
    EXPECT_EQ(filters, sorted);
    QStringList unique = filters;
    EXPECT_EQ(unique.removeDuplicates(), 0);
}

TEST_F(PrintExportTest, BitmapColourModes) {
    struct Case {
        bool black, bw;
        QRgb background;
        // In the bitmap export, black selects a black background and bw selects monochrome ink.
        // background is the colour the classifier treats as the background.
        bool colouredInk; // colours kept, or everything in the opposite extreme
    };
    // Three combinations are checked. Colour on white keeps the red and blue ink, monochrome on
    // white turns the ink black, and monochrome on black turns it white.
    const Case cases[] = {
        {false, false, qRgb(255, 255, 255), true},
        {false, true, qRgb(255, 255, 255), false},
        {true, true, qRgb(0, 0, 0), false},
    };
    int i = 0;
    for (const Case& c : cases) {
        // Each case writes its own file, out0.png to out2.png, so no case reads an earlier one's
        // output.
        const QString file = tmp.filePath(QString("out%1.png").arg(i++));
        ASSERT_TRUE(
            DW_PrintExport::exportDrawing(&g, file, "PNG", QSize(200, 120), QSize(5, 5), c.black, c.bw));
        QImage img(file);
        ASSERT_EQ(img.size(), QSize(200, 120));
        int bg, opposite, coloured;
        classify(img, c.background, bg, opposite, coloured);
        // The background must fill more than half of the 24000 pixels, that is over 12000.
        EXPECT_GT(bg, 200 * 120 / 2);
        if (c.colouredInk) {
            EXPECT_GT(coloured, 50);
        } else {
            EXPECT_GT(opposite, 50);
            // In monochrome no pixel may have unequal channels. Grey antialiasing is still
            // allowed, because it falls into no class.
            EXPECT_EQ(coloured, 0);
        }
    }
}

TEST_F(PrintExportTest, UnwritableImageFails) {
    // Export fails when the target folder does not exist, since the temporary folder has no
    // missing/dir. It also fails when there is no graphic at all.
    EXPECT_FALSE(DW_PrintExport::exportDrawing(&g, tmp.filePath("missing/dir/out.png"), "PNG", QSize(50, 50),
                                               QSize(5, 5), false, true));
    EXPECT_FALSE(DW_PrintExport::exportDrawing(nullptr, tmp.filePath("x.png"), "PNG", QSize(50, 50),
                                               QSize(5, 5), false, true));
}

TEST_F(PrintExportTest, SvgIsWrittenAndRendersTheDrawing) {
    const QString file = tmp.filePath("out.svg");
    // The format is given as lower-case "svg", while the bitmap tests pass "PNG".
    ASSERT_TRUE(DW_PrintExport::exportDrawing(&g, file, "svg", QSize(300, 200), QSize(5, 5), false, true));
    QSvgRenderer renderer(file);
    ASSERT_TRUE(renderer.isValid());
    // The SVG's viewBox equals the requested size in pixels.
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 300, 200));
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The painter lives in its own scope, so painting ends before the image is examined.
        QPainter p(&img);
        renderer.render(&p);
    }
    int bg, opposite, coloured;
    classify(img, qRgb(255, 255, 255), bg, opposite, coloured);
    // Although bw is set, this check accepts black and coloured pixels alike. Over 50 of them show
    // that the drawing rendered.
    EXPECT_GT(opposite + coloured, 50);
}

TEST_F(PrintExportTest, PdfOnLandscapeCustomPaper) {
    g.setUnit(4);
    g.setPaperSize(DV_Vector(150, 100)); // wider than high: landscape
    g.setMargins(5, 5, 5, 5);
    const QString file = tmp.filePath("out.pdf");
    QPrinter printer(QPrinter::HighResolution);
    // setupPrinter takes the page from the graphic's paper and margins. The output format and file
    // name are set afterwards.
    DW_PrintExport::setupPrinter(printer, &g);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    ASSERT_TRUE(DW_PrintExport::printDrawing(printer, &g, 0, false));

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // A landscape page of the drawing's paper, 150 x 100 mm, in points.
    const int at = pdf.indexOf("/MediaBox [");
    ASSERT_GE(at, 0);
    // at + 11 skips the 11 characters of "/MediaBox [", and the span ends at the next ']'.
    // simplified() collapses the whitespace, so split gives x0 y0 x1 y1.
    const QList<QByteArray> box = pdf.mid(at + 11, pdf.indexOf(']', at) - at - 11).simplified().split(' ');
    ASSERT_EQ(box.size(), 4);
    // 150 mm is 150 / 25.4 * 72, about 425.2 points, and 100 mm is about 283.5 points, each within
    // one point.
    EXPECT_NEAR(box.at(2).toDouble(), 150 / 25.4 * 72, 1.0);
    EXPECT_NEAR(box.at(3).toDouble(), 100 / 25.4 * 72, 1.0);
    // "/Type /Page" also matches "/Type /Pages", so this checks only that the page structure is
    // present.
    EXPECT_GE(pdf.count("/Type /Page"), 1);
}

TEST_F(PrintExportTest, PdfPageOfAPaperInTheWrongUnitIsTheRealPaper) {
    // An A3 paper written in millimetres in a drawing whose unit is the metre.
    g.setUnit(6);
    g.setPaperSize(DV_Vector(420, 297));
    QPrinter printer(QPrinter::HighResolution);
    DW_PrintExport::setupPrinter(printer, &g);
    // 420 x 297 read as millimetres gives 1190.55 x 841.89 points, which is A3. The metre unit is
    // therefore not applied to these values.
    const QSizeF page = printer.pageLayout().fullRect(QPageLayout::Point).size();
    EXPECT_NEAR(page.width(), 1190.55, 1.0);
    EXPECT_NEAR(page.height(), 841.89, 1.0);

    // A metre-sized drawing on a paper that fits a PDF keeps its size.
    g.setPaperSize(DV_Vector(1.0, 2.0));
    // The same printer is set up a second time, so the new paper must replace the A3 page. 1 x 2
    // in metres gives a page of 1000 x 2000 mm.
    DW_PrintExport::setupPrinter(printer, &g);
    const QSizeF large = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    EXPECT_NEAR(large.width(), 1000.0, 1.0);
    EXPECT_NEAR(large.height(), 2000.0, 1.0);
}

TEST_F(PrintExportTest, ImageOptionsFollowTheDrawingsSize) {
    PW_ImageOptionsDialog d;
    // The pixel size is the drawing's size times the chosen resolution: 200 x 100 at "2" gives 400
    // x 200. The defaults are 5 x 5 borders, a white background and black-and-white output.
    d.setGraphicSize(DV_Vector(200, 100));
    EXPECT_EQ(d.getSize(), QSize(200, 100));
    d.cbResolution->setCurrentText("2");
    EXPECT_EQ(d.getSize(), QSize(400, 200));
    EXPECT_EQ(d.getBorders(), QSize(5, 5));
    EXPECT_FALSE(d.isBackgroundBlack());
    EXPECT_TRUE(d.isBlackWhite());
}

TEST_F(PrintExportTest, EmptyDrawingPrintsNothing) {
    DV_Graphic empty;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tmp.filePath("empty.pdf"));
    // A graphic with no entities makes printDrawing return false, and no PDF file is created.
    EXPECT_FALSE(DW_PrintExport::printDrawing(printer, &empty, 0, false));
    EXPECT_FALSE(QFile::exists(tmp.filePath("empty.pdf")));
}

} // namespace
