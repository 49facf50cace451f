// SVG through the file front end: import into a drawing, the plain SVG writer, and written
// files read back through our own import, checked by xmllint and rsvg-convert when present.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_fileio.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_spline.h"
#include "engine/text/dv_mtext.h"
#include "fileio/filters/dv_filtersvg.h"
#include "fileio/svg/dv_makercamsvg.h"
#include "fileio/svg/dv_svgnode.h"
#include "fileio/svg/dv_svgshapecollection.h"
#include "fileio/svg/dv_svgtoentities.h"
#include "fileio/svg/nq_xmlwriter.h"

namespace {

// Resolves a file in the shared test data folder. VX_TEST_DATA is a build-time path, and cleanPath
// folds the ".." so the result is a plain path ending in fileio/data/<name>.
QString svgFilterDataFile(const char* name) {
    return QDir::cleanPath(QString(VX_TEST_DATA) + QStringLiteral("/../fileio/data/") + QLatin1String(name));
}

// Writes bytes for the import to read. ASSERT_TRUE in a void helper returns only from the helper,
// so the calling test goes on and fails later at import. The file is closed when f leaves scope,
// before any caller opens it.
void svgFilterWrite(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Exports a drawing with the plain SVG writer and returns the whole document as text. Only three
// constructor arguments vary across the tests: inlineBlocks, beziers and the width that later
// shows up as stroke-width. The other flags stay false in every call. documentText is read after
// exportDrawing has filled the writer.
std::string svgFilterExport(DV_Graphic& g, bool inlineBlocks = true, bool beziers = true,
                            double width = 1.0) {
    DV_MakerCamSVG w(new NQ_XMLWriterQXmlStreamWriter(), false, false, inlineBlocks, beziers, false, width);
    w.exportDrawing(g);
    return w.documentText();
}

// Runs an outside tool; -1 when it is not installed.
int svgFilterRun(const QString& program, const QStringList& args) {
    // A missing program gives -1 without starting anything, so callers can tell "not installed"
    // from the tool's own exit code. A run that does not finish within 30 seconds gives -2.
    // Callers that only act on results >= 0 therefore also pass over a timeout.
    if (QStandardPaths::findExecutable(program).isEmpty())
        return -1;
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return -2;
    return p.exitCode();
}

// Every test starts from a registry that holds the SVG filter alone. clearFilters drops whatever
// an earlier test registered on the shared singleton, so imports and exports here go through that
// one filter or none.
class SvgFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        DV_FileIO::instance()->clearFilters();
        DV_FileIO::instance()->registerFilter(&DV_FilterSVG::createFilter);
    }
    // A fresh temporary folder for each test, removed with the fixture, so file names such as
    // out.svg can repeat across tests.
    QTemporaryDir dir;
};

} // namespace

// The file lists circle, line, rect, yet the drawing receives the rectangle first, then the line,
// then the circle, not document order. The rect becomes a closed polyline and the line an open
// one. y is negated, so cy=5 gives a centre y of -5.
TEST_F(SvgFilterTest, ImportAddsRectLineCircleInOrder) {
    const QString path = dir.filePath("three.svg");
    svgFilterWrite(path, "<svg xmlns='http://www.w3.org/2000/svg'><circle cx='5' cy='5' r='2'/>"
                         "<line x1='0' y1='0' x2='10' y2='0'/><rect width='10' height='4'/></svg>");
    DV_Graphic g;
    ASSERT_TRUE(DV_FileIO::instance()->fileImport(g, path, DV2::FormatUnknown));
    ASSERT_EQ(g.count(), 3u);
    EXPECT_EQ(g.entityAt(0)->entityType(), DV2::EntityPolyline);
    EXPECT_TRUE(static_cast<DV_Polyline*>(g.entityAt(0))->isClosed());
    EXPECT_EQ(g.entityAt(1)->entityType(), DV2::EntityPolyline);
    EXPECT_FALSE(static_cast<DV_Polyline*>(g.entityAt(1))->isClosed());
    ASSERT_EQ(g.entityAt(2)->entityType(), DV2::EntityCircle);
    EXPECT_NEAR(g.entityAt(2)->centerPoint().x, 5, 1e-9);
    EXPECT_NEAR(g.entityAt(2)->centerPoint().y, -5, 1e-9);
}

// Three ways to have nothing to import: shapes only inside defs, truncated XML, and a file that
// does not exist. Each import gets its own drawing and must both report failure and add no entity.
TEST_F(SvgFilterTest, NothingToImportFailsAndLeavesTheDrawingEmpty) {
    const QString defsOnly = dir.filePath("defs.svg");
    svgFilterWrite(defsOnly,
                   "<svg xmlns='http://www.w3.org/2000/svg'><defs><rect width='1' height='1'/></defs></svg>");
    const QString broken = dir.filePath("broken.svg");
    svgFilterWrite(broken, "<svg><rect");
    for (const QString& p : {defsOnly, broken, dir.filePath("missing.svg")}) {
        DV_Graphic g;
        EXPECT_FALSE(DV_FileIO::instance()->fileImport(g, p, DV2::FormatUnknown)) << p.toStdString();
        EXPECT_EQ(g.count(), 0u);
    }
}

TEST_F(SvgFilterTest, PointUnitsScaleAboutTheHalfExtent) {
    const QString path = dir.filePath("pt.svg");
    svgFilterWrite(
        path, "<svg xmlns='http://www.w3.org/2000/svg' width='100pt'><line x1='0' y1='0' x2='100' y2='0'/>"
              "</svg>");
    DV_Graphic g;
    // The root width in points sets a scale of 0.3528, the value the reader test expects for
    // 210pt. It is applied about the box centre rather than the origin, so x 0 maps to 50 - 17.64
    // = 32.36 and x 100 to 50 + 17.64 = 67.64.
    ASSERT_TRUE(DV_FileIO::instance()->fileImport(g, path, DV2::FormatUnknown));
    ASSERT_EQ(g.count(), 1u);
    // Box 0..100 x 0..0: centre of scaling (50, 0).
    EXPECT_NEAR(g.entityAt(0)->startPoint().x, 50 - 50 * 0.3528, 1e-9);
    EXPECT_NEAR(g.entityAt(0)->endPoint().x, 50 + 50 * 0.3528, 1e-9);
}

TEST_F(SvgFilterTest, RoundedAndRotatedRectangles) {
    DV_Graphic g;
    DV_SvgRectShape r;
    r.width = 10;
    r.height = 4;
    r.rx = r.ry = 1;
    // svgRectsToEntities works on reader records directly. The test frees the returned entities
    // itself instead of leaving them to g.
    QList<DV_Entity*> out = DV_SvgToEntities::svgRectsToEntities({r}, &g);
    ASSERT_EQ(out.size(), 1);
    auto* pl = static_cast<DV_Polyline*>(out[0]);
    EXPECT_EQ(pl->count(), 8u); // four sides and four arcs
    int arcs = 0;
    // Iterating the polyline visits its segments. Only the four corner arcs are counted, each with
    // the radius rx = 1.
    for (DV_Entity* e : *pl)
        if (e->entityType() == DV2::EntityArc) {
            ++arcs;
            EXPECT_NEAR(static_cast<DV_Arc*>(e)->getRadius(), 1, 1e-9);
        }
    EXPECT_EQ(arcs, 4);
    delete pl;

    // Without rounding and turned by 90 degrees, the 10 by 4 rectangle must span 4 in x and 10 in
    // y. computeBounds fills the box that getMin and getMax report.
    r.rx = r.ry = 0;
    r.angle = 90;
    out = DV_SvgToEntities::svgRectsToEntities({r}, &g);
    ASSERT_EQ(out.size(), 1);
    out[0]->computeBounds();
    EXPECT_NEAR(out[0]->getMax().x - out[0]->getMin().x, 4, 1e-9);
    EXPECT_NEAR(out[0]->getMax().y - out[0]->getMin().y, 10, 1e-9);
    delete out[0];
}

// Two subpaths in one d attribute give two entities. The first consists of a single cubic, and the
// second is closed by Z.
TEST_F(SvgFilterTest, PathCurvesEndOnTheirEndPoints) {
    DV_SvgShapeCollection c(DV_SvgTinyDocument::load(
        QByteArray("<svg><path d='M0 0 C 0 10 10 10 10 0 M20 0 L30 0 L30 10 Z'/></svg>")));
    DV_Graphic g;
    const QList<DV_Entity*> out = DV_SvgToEntities::svgPathsToEntities(c.shapes().paths, &g);
    ASSERT_EQ(out.size(), 2);
    EXPECT_NEAR(out[0]->endPoint().x, 10, 1e-9);
    EXPECT_NEAR(out[0]->endPoint().y, 0, 1e-9);
    // The curve's top (7.5) is reached within the flattening tolerance.
    out[0]->computeBounds();
    // For the cubic (0,0), (0,10), (10,10), (10,0) at t = 0.5, y is 3·0.5·0.25·10 + 3·0.25·0.5·10
    // = 7.5. Import negates this to -7.5, and the 0.01 allowance covers flattened points that miss
    // the exact top.
    EXPECT_NEAR(out[0]->getMin().y, -7.5, 0.01);
    EXPECT_TRUE(static_cast<DV_Polyline*>(out[1])->isClosed());
    for (DV_Entity* e : out)
        delete e;
}

// The writer moves the drawing's box corner to the origin and flips y. The box (10,20)..(110,70)
// becomes viewBox 0 0 100 50, the start (10,20) is written as (0, 50 - 0) and the end (110,70) as
// (100, 0).
TEST_F(SvgFilterTest, WriterMapsTheBoxOntoTheViewBox) {
    DV_Graphic g;
    g.addEntity(new DV_Line(&g, DV_Vector(10, 20), DV_Vector(110, 70)));
    const std::string text = svgFilterExport(g);
    EXPECT_NE(text.find("viewBox=\"0 0 100 50\""), std::string::npos) << text;
    EXPECT_NE(text.find("x1=\"0\" y1=\"50\" x2=\"100\" y2=\"0\""), std::string::npos) << text;
    EXPECT_NE(text.find("stroke-width=\"1\""), std::string::npos) << text;
}

TEST_F(SvgFilterTest, WriterEllipsesSplinesAndArcs) {
    DV_MakerCamSVG w(new NQ_XMLWriterQXmlStreamWriter(), false, false, true, true, false, 1.0);
    // Arc flags: counter-clockwise 270 degrees gives large 1 sweep 0.
    DV_Arc ccw(nullptr, DV_ArcData(DV_Vector(0, 0), 1, 0, 1.5 * M_PI, false));
    EXPECT_NE(w.pathArcForArc(ccw).find(" 1,0 "), std::string::npos) << w.pathArcForArc(ccw);
    // The reversed arc from 0 to 90 degrees runs clockwise the long way round, also 270 degrees.
    // So the large flag stays 1 while sweep becomes 1.
    DV_Arc cw(nullptr, DV_ArcData(DV_Vector(0, 0), 1, 0, 0.5 * M_PI, true));
    EXPECT_NE(w.pathArcForArc(cw).find(" 1,1 "), std::string::npos) << w.pathArcForArc(cw);

    const std::vector<DV_Vector> p5{{0, 0}, {1, 2}, {2, 0}, {3, 2}, {4, 0}};
    // Five open points give seven Bezier points. The middle one, q[3], is the midpoint of the
    // midpoints of (1,2)-(2,0) and (2,0)-(3,2), that is (2,1). The closed three- and four-point
    // calls only pin their counts, 10 and 9.
    const std::vector<DV_Vector> q = DV_MakerCamSVG::cubicBezierPoints(p5, false);
    ASSERT_EQ(q.size(), 7u);
    const DV_Vector m12 = (p5[1] + p5[2]) * 0.5, m23 = (p5[2] + p5[3]) * 0.5;
    EXPECT_TRUE(q[3].equals2D((m12 + m23) * 0.5, 1e-12));
    EXPECT_EQ(DV_MakerCamSVG::cubicBezierPoints({{0, 0}, {1, 0}, {2, 0}}, true).size(), 10u);
    EXPECT_EQ(DV_MakerCamSVG::quadBezierPoints({{0, 0}, {1, 0}, {2, 0}, {3, 3}}, true).size(), 9u);

    DV_Graphic g;
    // Major axis (2,0) with ratio 0.5 gives radii 2 along x and 1 along y, so the box is
    // (-2,-1)..(2,1). Without Beziers the writer emits an ellipse with the radii swapped and a 270
    // degree turn. It is translated to the centre's place in the box: (0 + 2, 1 - 0) = (2, 1).
    g.addEntity(new DV_Ellipse(&g, DV_EllipseData(DV_Vector(0, 0), DV_Vector(2, 0), 0.5, 0, 0, false)));
    const std::string plain = svgFilterExport(g, true, false);
    EXPECT_NE(plain.find("rx=\"1\" ry=\"2\" transform=\"translate(2, 1) rotate(270)\""), std::string::npos)
        << plain;
    const std::string bez = svgFilterExport(g, true, true);
    // With Beziers the path starts at the drawing point (-2,0), written as (0,1). Its first cubic
    // ends at (0,-1), written as (2,2) after the same shift and y flip.
    EXPECT_NE(bez.find("d=\"M0,1 C"), std::string::npos) << bez;
    EXPECT_NE(bez.find(" 2,2 C"), std::string::npos) << bez;
}

TEST_F(SvgFilterTest, ExportMatchesTheStoredReference) {
    DV_Graphic g;
    g.addEntity(new DV_Line(&g, DV_Vector(0, 0), DV_Vector(40, 20)));
    g.addEntity(new DV_Circle(&g, DV_CircleData(DV_Vector(20, 10), 5)));
    g.addEntity(new DV_Arc(&g, DV_ArcData(DV_Vector(10, 10), 5, 0, M_PI, false)));
    QFile ref(svgFilterDataFile("export_reference.svg"));
    ASSERT_TRUE(ref.open(QIODevice::ReadOnly));
    // Compared byte for byte with the stored file, so any change in the writer's number
    // formatting, attribute order or element layout shows up here.
    EXPECT_EQ(svgFilterExport(g), ref.readAll().toStdString());
}

TEST_F(SvgFilterTest, WrittenFilesReadBackWithTheSameGeometry) {
    DV_Graphic g;
    g.addEntity(new DV_Line(&g, DV_Vector(0, 0), DV_Vector(40, 20)));
    g.addEntity(new DV_Circle(&g, DV_CircleData(DV_Vector(20, 10), 5)));
    auto* pl = new DV_Polyline(&g);
    pl->addVertex(DV_Vector(0, 20));
    pl->addVertex(DV_Vector(10, 20), 0.5);
    pl->addVertex(DV_Vector(20, 25));
    g.addEntity(pl);
    g.addEntity(new DV_Ellipse(&g, DV_EllipseData(DV_Vector(30, 5), DV_Vector(4, 0), 0.5, 0, 0, false)));
    // computeBounds must run before g.getMin and g.getMax are compared with the read-back box
    // below.
    g.computeBounds();

    const QString path = dir.filePath("out.svg");
    svgFilterWrite(path, QByteArray::fromStdString(svgFilterExport(g)));
    // Each outside check runs only when its tool ran: a negative result (not installed, or timed
    // out) skips the expectation. xmllint --noout only parses, and rsvg-convert must leave a
    // non-empty PNG.
    const int lint = svgFilterRun("xmllint", {"--noout", path});
    if (lint >= 0)
        EXPECT_EQ(lint, 0);
    const int render = svgFilterRun("rsvg-convert", {"-o", dir.filePath("out.png"), path});
    if (render >= 0) {
        EXPECT_EQ(render, 0);
        EXPECT_GT(QFile(dir.filePath("out.png")).size(), 0);
    }

    DV_Graphic back;
    ASSERT_TRUE(DV_FileIO::instance()->fileImport(back, path, DV2::FormatUnknown));
    // Four entities come back, one for each written shape.
    ASSERT_EQ(back.count(), 4u);
    // Written with the box's corner at the origin and y down; read back with y negated. The
    // drawing's min is (0, 0) and max.y 25, so a point p comes back as (p.x, p.y - 25).
    back.computeBounds();
    EXPECT_NEAR(back.getMax().x - back.getMin().x, g.getMax().x - g.getMin().x, 1e-3);
    EXPECT_NEAR(back.getMax().y - back.getMin().y, g.getMax().y - g.getMin().y, 1e-3);
    bool sawLine = false, sawCircle = false;
    // The imported line is a polyline with a single segment, which tells it apart from the
    // three-vertex polyline. The circle is found by type and checked by its centre.
    for (DV_Entity* e : back) {
        if (e->entityType() == DV2::EntityCircle) {
            sawCircle = true;
            EXPECT_NEAR(e->centerPoint().x, 20, 1e-9);
            EXPECT_NEAR(e->centerPoint().y, 10 - 25, 1e-9);
        }
        if (e->entityType() == DV2::EntityPolyline && e->count() == 1) {
            sawLine = true;
            EXPECT_TRUE(e->startPoint().equals2D(DV_Vector(0, -25), 1e-9));
            EXPECT_TRUE(e->endPoint().equals2D(DV_Vector(40, -5), 1e-9));
        }
    }
    EXPECT_TRUE(sawLine);
    EXPECT_TRUE(sawCircle);
}

TEST_F(SvgFilterTest, ExportThroughTheRegistryWritesNothing) {
    DV_Graphic g;
    g.addEntity(new DV_Line(&g, DV_Vector(0, 0), DV_Vector(1, 1)));
    const QString path = dir.filePath("x.svg");
    // With only the SVG filter registered, export through the registry reports failure and leaves
    // no file. Everywhere else in these tests SVG is written through DV_MakerCamSVG directly.
    EXPECT_FALSE(DV_FileIO::instance()->fileExport(g, path, DV2::FormatUnknown));
    EXPECT_FALSE(QFile::exists(path));
}

// rsvg-convert as the independent reader: the ink box of its rendering must match the box
// of what our import makes of the same file (nested and rotated transforms included).
TEST_F(SvgFilterTest, ImportedExtentsMatchAnIndependentRenderer) {
    // Skipped as a whole, since every case below needs the renderer.
    if (QStandardPaths::findExecutable("rsvg-convert").isEmpty())
        GTEST_SKIP() << "rsvg-convert not installed";
    struct Case {
        const char* name;
        const char* body;
    } cases[] = {
        {"single level", "<path d='M20 20 C 40 0 60 60 80 20 L 90 70 Z'/>"},
        {"nested groups", "<g transform='translate(30,10)'><g transform='scale(1.5)'>"
                          "<path d='M0 0 l20 10 l-5 20 z'/><circle cx='40' cy='20' r='8'/></g></g>"},
        {"rotated rectangle and ellipse",
         "<g transform='translate(100,50) rotate(30)'>"
         "<rect x='-30' y='-10' width='60' height='20'/>"
         "<ellipse cx='0' cy='30' rx='20' ry='8' transform='rotate(-60)'/></g>"},
        {"sheared rectangle", "<rect x='50' y='20' width='40' height='30' transform='skewX(20)'/>"},
        {"arcs and quadratics", "<path d='M30 80 A 30 20 20 1 1 120 60 Q 150 10 180 60 T 190 90'/>"}};
    for (const Case& c : cases) {
        // One file name serves all cases. Each case overwrites the previous SVG and PNG before
        // reading them.
        const QString path = dir.filePath(QStringLiteral("extents.svg"));
        svgFilterWrite(
            path, QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100' "
                             "viewBox='0 0 200 100'><g fill='none' stroke='black' stroke-width='0.25'>") +
                      c.body + "</g></svg>");
        const QString png = dir.filePath("extents.png");
        // At -z 4 each SVG unit becomes four pixels. Width and viewBox are equal, and the
        // comparisons below take one SVG unit as one imported drawing unit.
        ASSERT_EQ(svgFilterRun("rsvg-convert", {"-z", "4", "-o", png, path}), 0) << c.name;
        QImage img(png);
        ASSERT_FALSE(img.isNull()) << c.name;
        // The ink box starts inverted, with x0 at the width and x1 at -1. It grows to cover every
        // pixel whose alpha exceeds 64, so faint antialiased fringes are left out.
        int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) > 64) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
        DV_Graphic g;
        ASSERT_TRUE(DV_FileIO::instance()->fileImport(g, path, DV2::FormatUnknown)) << c.name;
        g.computeBounds();
        // Pixels are 0.25 units; the stroke adds 0.125 on each side.
        const double tol = 0.6;
        // Pixel column x covers units x/4 to (x+1)/4, so the right and bottom edges use x1 + 1:
        // ink ending at unit 80 fills column 319 and gives 320/4 = 80. Import negates y, so the
        // top pixel row matches -max.y and the bottom row -min.y.
        EXPECT_NEAR(g.getMin().x, x0 / 4.0, tol) << c.name;
        EXPECT_NEAR(g.getMax().x, (x1 + 1) / 4.0, tol) << c.name;
        EXPECT_NEAR(-g.getMax().y, y0 / 4.0, tol) << c.name;
        EXPECT_NEAR(-g.getMin().y, (y1 + 1) / 4.0, tol) << c.name;
    }
}

// Inserts keep their scale, rotation and grid whether written inline or as references to
// blocks in "defs": both renderings by rsvg-convert must be the same picture, and inline
// content must read back at the places the insert puts it.
TEST_F(SvgFilterTest, InsertsKeepTheirFullTransform) {
    DV_Graphic g;
    // Both lines of block B start at its base point (1,0): one runs 10 along x, the other 2 along
    // y.
    auto* block = new DV_Block(&g, DV_BlockData("B", DV_Vector(1, 0), false));
    block->addEntity(new DV_Line(block, DV_Vector(1, 0), DV_Vector(11, 0)));
    block->addEntity(new DV_Line(block, DV_Vector(1, 0), DV_Vector(1, 2)));
    g.addBlock(block);
    // Insert at (50,50), scaled by 2 in both directions and turned a quarter turn, with a 2 by 1
    // grid and spacing (30,0). update() is called before insert->count() and the drawing's bounds
    // are read.
    auto* insert = new DV_Insert(
        &g, DV_InsertData("B", DV_Vector(50, 50), DV_Vector(2, 2), M_PI / 2, 2, 1, DV_Vector(30, 0)));
    insert->update();
    g.addEntity(insert);
    g.addEntity(new DV_Line(&g, DV_Vector(0, 0), DV_Vector(5, 0)));
    g.computeBounds();

    // The same drawing is written twice with stroke width 0.5: once with block content inline,
    // once with a defs entry and use references, as the two checks after it confirm.
    const std::string inlineText = svgFilterExport(g, true, true, 0.5);
    const std::string useText = svgFilterExport(g, false, true, 0.5);
    EXPECT_NE(useText.find("<use"), std::string::npos);
    EXPECT_NE(useText.find("<defs>"), std::string::npos);

    // Inline: every line of the insert's own (transformed) children comes back.
    const QString inlinePath = dir.filePath("inline.svg");
    svgFilterWrite(inlinePath, QByteArray::fromStdString(inlineText));
    DV_Graphic back;
    ASSERT_TRUE(DV_FileIO::instance()->fileImport(back, inlinePath, DV2::FormatUnknown));
    // The inline file yields one imported entity for each child of the insert, plus the separate
    // line from (0,0) to (5,0). Its box must match the original within 1e-6.
    EXPECT_EQ(back.count(), insert->count() + 1);
    back.computeBounds();
    EXPECT_NEAR(back.getMax().x - back.getMin().x, g.getMax().x - g.getMin().x, 1e-6);
    EXPECT_NEAR(back.getMax().y - back.getMin().y, g.getMax().y - g.getMin().y, 1e-6);

    // Only the render comparison needs rsvg-convert, so the inline checks above run either way.
    if (QStandardPaths::findExecutable("rsvg-convert").isEmpty())
        GTEST_SKIP() << "rsvg-convert not installed";
    const QString usePath = dir.filePath("use.svg");
    svgFilterWrite(usePath, QByteArray::fromStdString(useText));
    QImage images[2];
    int k = 0;
    // Both files render into the same 400 by 400 frame with the aspect ratio kept, so the two PNGs
    // have equal size and comparable pixel positions. ARGB32 gives qAlpha a real alpha channel to
    // read.
    for (const QString& p : {inlinePath, usePath}) {
        const QString png = p + ".png";
        ASSERT_EQ(
            svgFilterRun("rsvg-convert", {"-w", "400", "-h", "400", "--keep-aspect-ratio", "-o", png, p}), 0);
        images[k++] = QImage(png).convertToFormat(QImage::Format_ARGB32);
    }
    ASSERT_EQ(images[0].size(), images[1].size());
    // Compared by ink box: a "use" scales its stroke with it, so the pixels differ a little.
    struct Ink {
        // The same inverted-start ink box as above, with a lower alpha threshold of 32 and a count
        // n of inked pixels.
        double x0 = 1e9, y0 = 1e9, x1 = -1, y1 = -1, n = 0;
    } ink[2];
    for (int i = 0; i < 2; ++i) {
        for (int y = 0; y < images[i].height(); ++y)
            for (int x = 0; x < images[i].width(); ++x)
                if (qAlpha(images[i].pixel(x, y)) > 32) {
                    Ink& k = ink[i];
                    k.x0 = std::min<double>(k.x0, x), k.x1 = std::max<double>(k.x1, x);
                    k.y0 = std::min<double>(k.y0, y), k.y1 = std::max<double>(k.y1, y);
                    ++k.n;
                }
        // More than 50 inked pixels are required, so an empty or nearly empty render cannot pass
        // the box comparison.
        ASSERT_GT(ink[i].n, 50);
    }
    // Each edge of the two ink boxes may differ by up to four pixels of the 400-pixel frame.
    EXPECT_NEAR(ink[0].x0, ink[1].x0, 4) << useText;
    EXPECT_NEAR(ink[0].x1, ink[1].x1, 4) << useText;
    EXPECT_NEAR(ink[0].y0, ink[1].y0, 4) << useText;
    EXPECT_NEAR(ink[0].y1, ink[1].y1, 4) << useText;
}

TEST_F(SvgFilterTest, TextsAndEllipsesOfTheRecords) {
    DV_Graphic g;
    DV_SvgTextShape t;
    t.x = 10;
    t.y = 20;
    t.size = 12;
    t.text = "AB";
    // svgTextsToEntities turns the record into an MText. For a size of 12 the test pins height
    // 13.5 and width 1.5, and the text is carried over unchanged.
    const QList<DV_Entity*> texts = DV_SvgToEntities::svgTextsToEntities({t}, &g);
    ASSERT_EQ(texts.size(), 1);
    auto* m = static_cast<DV_MText*>(texts[0]);
    EXPECT_DOUBLE_EQ(m->getHeight(), 13.5);
    EXPECT_DOUBLE_EQ(m->getWidth(), 1.5);
    EXPECT_EQ(m->getData().text, QStringLiteral("AB"));
    delete m;

    DV_SvgEllipseShape e;
    e.cx = 5;
    e.cy = 5;
    e.rx = 10;
    e.ry = 20;
    // rx 10 and ry 20 give a vertical major axis: major radius 20 at an angle of pi/2 and minor
    // radius 10. The centre (5,5) comes back with y negated as (5,-5).
    const QList<DV_Entity*> ellipses = DV_SvgToEntities::svgEllipsesToEntities({e}, &g);
    ASSERT_EQ(ellipses.size(), 1);
    auto* el = static_cast<DV_Ellipse*>(ellipses[0]);
    EXPECT_DOUBLE_EQ(el->getMajorRadius(), 20);
    EXPECT_DOUBLE_EQ(el->getMinorRadius(), 10);
    EXPECT_NEAR(std::fabs(el->getMajorAxisAngle() - M_PI / 2), 0, 1e-12);
    EXPECT_TRUE(el->getCenter().equals2D(DV_Vector(5, -5), 1e-12));
    delete el;
}
