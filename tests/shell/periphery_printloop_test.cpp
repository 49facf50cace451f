// The batch print of drawing files to PDF and the spare dock window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QTemporaryDir>

#include "app/shell/debug/mainwindowx.h"
#include "app/shell/debug/pdfprintloop.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "fileio/filter/dv_filtervxq.h"

namespace {


// Every "/Type /Pages" tree node also matches "/Type /Page", so those nodes are subtracted to
// leave the page objects. A file that cannot be opened gives -1.
int pageCount(const QString& pdfFile) {
    QFile f(pdfFile);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    return pdf.count("/Type /Page") - pdf.count("/Type /Pages");
}

class PdfPrintLoopTest : public ::testing::Test {
protected:
    // Two drawings, first.vxq and second.vxq, each holding a line and a circle, are saved into the
    // temporary folder. The VXQ filter is registered before anything is saved.
    void SetUp() override {
        DV_FilterVXQ::registerWithFileIO();
        for (const char* name : {"first", "second"}) {
            DV_Graphic g;
            g.addEntity(new DV_Line(&g, DV_LineData(DV_Vector(0, 0), DV_Vector(80, 40))));
            g.addEntity(new DV_Circle(&g, DV_CircleData(DV_Vector(40, 20), 15)));
            const QString path = tmp.filePath(QString(name) + ".vxq");
            ASSERT_TRUE(g.saveAs(path, DV2::FormatUnknown, true));
            files << path;
        }
    }
    QTemporaryDir tmp;
    QStringList files;
};

TEST_F(PdfPrintLoopTest, CombinedModePutsEveryDrawingIntoOneFile) {
    PdfPrintLoop loop;
    // The missing file is among the inputs, but only the two real drawings give pages.
    loop.job.inputFiles = QStringList() << files << tmp.filePath("missing.vxq");
    // The folder part of outputFile is expected to be dropped: the combined file all.pdf is looked
    // for in outputFolder, with one page per drawing.
    loop.job.outputFile = "/elsewhere/all.pdf";
    loop.job.outputFolder = tmp.path();
    loop.job.resolution = 300;
    loop.job.fitToPage = true;
    int done = 0;
    // finished must be emitted exactly once per run, counted through this lambda.
    QObject::connect(&loop, &PdfPrintLoop::finished, [&done] { ++done; });
    loop.run();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(pageCount(tmp.filePath("all.pdf")), 2);
}

TEST_F(PdfPrintLoopTest, SeparateModeWritesOneFilePerDrawingAndTilesPages) {
    PdfPrintLoop loop;
    // With no output file or folder set, each drawing is expected to get its own PDF next to it,
    // named after the drawing.
    loop.job.inputFiles = files;
    loop.job.resolution = 300;
    // Tiling 2 pages across by 1 down gives two pages in each PDF.
    loop.job.pagesH = 2;
    loop.job.pagesV = 1;
    loop.job.greyScale = true;
    int done = 0;
    QObject::connect(&loop, &PdfPrintLoop::finished, [&done] { ++done; });
    loop.run();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(pageCount(tmp.filePath("first.pdf")), 2);
    EXPECT_EQ(pageCount(tmp.filePath("second.pdf")), 2);
}

TEST_F(PdfPrintLoopTest, NothingOpenedWritesNothingButFinishes) {
    PdfPrintLoop loop;
    loop.job.inputFiles = QStringList() << tmp.filePath("missing.vxq");
    loop.job.outputFile = tmp.filePath("none.pdf");
    int done = 0;
    QObject::connect(&loop, &PdfPrintLoop::finished, [&done] { ++done; });
    // When no input opens, no file is written, but finished is still emitted once.
    loop.run();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(QFile::exists(tmp.filePath("none.pdf")));
}

TEST(MainWindowX, SlotsToggleTheirDockGroups) {
    MainWindowX w;
    auto dock = [&w](Qt::DockWidgetArea area, const QString& name) {
        auto* d = new QDockWidget(name, &w);
        d->setObjectName(name);
        w.addDockWidget(area, d);
        return d;
    };
    QDockWidget* left = dock(Qt::LeftDockWidgetArea, "left");
    QDockWidget* right = dock(Qt::RightDockWidgetArea, "dazivezur_dockwidget");
    QDockWidget* otherRight = dock(Qt::RightDockWidgetArea, "other");
    QDockWidget* floating = dock(Qt::BottomDockWidgetArea, "floating");
    floating->setFloating(true);
    // The window is shown so isVisible reports each dock's own state. An unshown window would
    // report every dock as hidden.
    w.show();

    // The right-area slot hides the named dock but leaves the other right dock visible.
    w.toggleRightDockArea(false);
    EXPECT_FALSE(right->isVisible());
    EXPECT_TRUE(otherRight->isVisible());
    w.toggleLeftDockArea(false);
    EXPECT_FALSE(left->isVisible());
    // The bottom-area slot leaves a floating dock alone. Only the floating-docks slot hides it.
    w.toggleBottomDockArea(false);
    EXPECT_TRUE(floating->isVisible()); // floating docks only follow their own slot
    w.toggleFloatingDockwidgets(false);
    EXPECT_FALSE(floating->isVisible());
    w.toggleLeftDockArea(true);
    EXPECT_TRUE(left->isVisible());
}

} // namespace
