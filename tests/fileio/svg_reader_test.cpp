// The SVG reader: number and transform scanners, path data, and the shape collection with
// the full transform of every shape. Expected geometry is worked out by hand from the
// attributes (an independent route to the reader's own composition).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

#include "fileio/svg/dv_svgnode.h"
#include "fileio/svg/dv_svgpathdata.h"
#include "fileio/svg/dv_svgshapecollection.h"
#include "fileio/svg/dv_svgvalues.h"

namespace {

// Resolves a name in the same data folder the filter tests use.
QString svgReaderDataFile(const char* name) {
    return QDir::cleanPath(QString(VX_TEST_DATA) + QStringLiteral("/../fileio/data/") + QLatin1String(name));
}

// A collection of a document given as text.
DV_SvgShapeLists svgReaderShapes(const QByteArray& body, double* scale = nullptr) {
    DV_SvgShapeCollection c(DV_SvgTinyDocument::load(body));
    if (scale)
        *scale = c.scale();
    return c.shapes();
}

// The root declares both the SVG and xlink namespaces, so bodies may use xlink:href. rootAttrs
// goes inside the root tag, for example width='210pt'.
QByteArray svgWrap(const char* inner, const char* rootAttrs = "") {
    return QByteArray(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" ") +
           rootAttrs + ">" + inner + "</svg>";
}

} // namespace

// scanNumber advances p past what it reads, so "used" is the number of characters consumed. The
// cases show where a number stops: at a second decimal point, at a letter other than e, and, for
// "1em", after the "e" with a value of 0.
TEST(SvgReaderValues, NumbersScanAsTheGrammarSays) {
    struct Case {
        const char* name;
        const char* text;
        double value;
        int used;
    } cases[] = {{"short decimal", "1.5", 1.5, 3},
                 {"ten digits", "2345678901", 2345678901.0, 10},
                 {"exponent", "2e3", 2000, 3},
                 {"plus sign", "+7", 7, 2},
                 {"second point stops", "1.5.5", 1.5, 3},
                 {"em is no unit", "1em", 0, 2},
                 {"negative", "-0.25x", -0.25, 5}};
    for (const Case& c : cases) {
        const QString s = QString::fromLatin1(c.text);
        const QChar* p = s.constData();
        EXPECT_DOUBLE_EQ(DV_SvgValues::scanNumber(p, p + s.size()), c.value) << c.name;
        EXPECT_EQ(int(p - s.constData()), c.used) << c.name;
    }
    // In a list, a minus sign or a second decimal point starts the next number: "10-5" is 10 and
    // -5, and "1.5.5" is 1.5 and 0.5.
    EXPECT_EQ(DV_SvgValues::numberListOf("10-5"), (std::vector<double>{10, -5}));
    EXPECT_EQ(DV_SvgValues::numberListOf("1.5.5"), (std::vector<double>{1.5, 0.5}));
}

// intOf clamps to the int range instead of converting out of range, and maps NaN to 0. It drops
// the fraction toward zero, so -3.9 gives -3 and 12.7 gives 12.
TEST(SvgReaderValues, NumbersBeyondIntAreClampedNotCast) {
    const struct {
        double in;
        int out;
    } cases[] = {{2.02e21, 2147483647}, {-1e300, -2147483647 - 1}, {std::nan(""), 0}, {-3.9, -3}, {12.7, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(DV_SvgValues::intOf(c.in), c.out) << c.in;
}

// The rightmost transform acts on the point first: translate(10) scale(2) takes (1,1) to (2,2) and
// then to (12,2). rotate(90 10 10) turns (20,10) a quarter turn about (10,10) to (10,20). An
// unknown keyword ends the list after scale(2), a five-number matrix leaves the point unchanged,
// and skewX(45) adds y·tan 45 to x.
TEST(SvgReaderValues, TransformListsComposeFirstActingLast) {
    struct Case {
        const char* name;
        const char* text;
        QPointF in, out;
    } cases[] = {{"translate then scale", "translate(10) scale(2)", {1, 1}, {12, 2}},
                 {"rotate about a point", "rotate(90 10 10)", {20, 10}, {10, 20}},
                 {"bad keyword stops", "scale(2) bogus translate(5)", {1, 1}, {2, 2}},
                 {"five matrix numbers", "matrix(1 0 0 1 5)", {1, 1}, {1, 1}},
                 {"skewX", "skewX(45)", {0, 1}, {1, 1}}};
    for (const Case& c : cases) {
        const QPointF p = DV_SvgValues::readTransform(c.text).map(c.in);
        EXPECT_NEAR(p.x(), c.out.x(), 1e-9) << c.name;
        EXPECT_NEAR(p.y(), c.out.y(), 1e-9) << c.name;
    }
}

TEST(SvgReaderValues, ColoursAndLengths) {
    unsigned int rgb = 0;
    // Three-, six- and twelve-digit forms all read as the same colour with full alpha 0xff. Four
    // digits or a non-hex digit are refused.
    for (const char* t : {"#abc", "#aabbcc", "#aaaabbbbcccc"}) {
        ASSERT_TRUE(DV_SvgValues::readHexColor(t, rgb)) << t;
        EXPECT_EQ(rgb, 0xffaabbccu) << t;
    }
    EXPECT_FALSE(DV_SvgValues::readHexColor("#abcd", rgb));
    EXPECT_FALSE(DV_SvgValues::readHexColor("#gg0000", rgb));
    QColor c;
    // Percentages scale to 255: 100% gives 255 and 50% gives 127, with the fraction of 127.5
    // dropped. Two components are not read as a colour.
    ASSERT_TRUE(DV_SvgValues::readColor("rgb(100%, 50%, 0%)", c));
    EXPECT_EQ(c, QColor(255, 127, 0));
    EXPECT_FALSE(DV_SvgValues::readColor("rgb(1,2)", c));
    DV_SvgValues::LengthUnit u;
    // readLength skips surrounding blanks and reports the unit it found. The unit suffix matches
    // regardless of case, as "10PX" shows.
    EXPECT_DOUBLE_EQ(DV_SvgValues::readLength(" 5mm ", u, DV_SvgValues::Px), 5);
    EXPECT_EQ(u, DV_SvgValues::Mm);
    EXPECT_DOUBLE_EQ(DV_SvgValues::readLength("10PX", u, DV_SvgValues::Px), 10);
    EXPECT_EQ(u, DV_SvgValues::Px);
}

// For each d string the test checks whether readPathData accepts it, how many QPainterPath
// elements it leaves and where the pen ends. A failing string keeps what was read before the
// fault. A half-circle arc becomes a move plus two cubics of three elements each. A zero-radius
// arc adds no element but moves the pen to (20,0), so the relative l5 0 ends at (25,0).
TEST(SvgReaderPathData, CommandsEndWhereTheGrammarPutsThem) {
    struct Case {
        const char* name;
        const char* d;
        bool ok;
        int elements;
        QPointF last;
    } cases[] = {{"implicit lineto", "M10 10 20 20", true, 2, {20, 20}},
                 {"relative implicit lineto", "m10 10 20 20", true, 2, {30, 30}},
                 {"short lineto skipped", "M0 0 L10", true, 1, {0, 0}},
                 {"square closes", "M0 0 h10 v10 h-10 z", true, 5, {0, 0}},
                 {"unknown command", "M0 0 X5 5", false, 1, {0, 0}},
                 {"number first", "10 10", false, 0, {0, 0}},
                 {"half circle is two cubics", "M0 0 A10 10 0 0 1 20 0", true, 7, {20, 0}},
                 {"zero radius arc", "M0 0 A0 0 0 0 1 20 0 l5 0", true, 2, {25, 0}}};
    for (const Case& c : cases) {
        QPainterPath p;
        EXPECT_EQ(DV_SvgPathData::readPathData(c.d, p), c.ok) << c.name;
        EXPECT_EQ(p.elementCount(), c.elements) << c.name;
        if (c.elements > 0) {
            EXPECT_NEAR(p.currentPosition().x(), c.last.x(), 1e-9) << c.name;
            EXPECT_NEAR(p.currentPosition().y(), c.last.y(), 1e-9) << c.name;
        }
    }
    // Enlarged radius: a half circle of radius 5, whose top lies 5 above the chord.
    QPainterPath p;
    // Radius 1 cannot span the chord from (0,0) to (10,0), so it is enlarged to half the chord
    // length, 10 / 2 = 5.
    DV_SvgPathData::readPathData("M0 0 A1 1 0 0 1 10 0", p);
    const QRectF box = p.boundingRect();
    EXPECT_NEAR(box.height(), 5, 1e-3);
    EXPECT_NEAR(box.width(), 10, 1e-9);
    // A flag far beyond int counts as set, the same arc as with 1.
    QPainterPath set, huge;
    DV_SvgPathData::readPathData("M0 0 A10 10 0 1 1 20 0", set);
    // Only the two flags are huge here. Both must read as 1, like the large-arc and sweep flags of
    // the reference arc, for the boxes to match exactly.
    EXPECT_TRUE(DV_SvgPathData::readPathData("M0 0 A10 10 0 4e57 4444444444444444444444 20 0", huge));
    EXPECT_EQ(huge.boundingRect(), set.boundingRect());
}

TEST(SvgReaderCollection, NestedTransformsMultiplyFromTheRoot) {
    double scale = 0;
    DV_SvgShapeCollection c(svgReaderDataFile("nested_transforms.svg"));
    scale = c.scale();
    const DV_SvgShapeLists s = c.shapes();
    EXPECT_DOUBLE_EQ(scale, 1.0);

    // Path under translate(10,20) scale(2): (10,5) lands at (30,30), mirrored to (30,-30).
    ASSERT_EQ(s.paths.size(), 1);
    const auto& seg = s.paths[0].segments;
    ASSERT_GE(seg.size(), 4);
    EXPECT_EQ(seg[0].kind, DV_SvgPathSegment::MoveTo);
    // The move lands at (10,-20): the path's first point (0,0) under translate(10,20) scale(2),
    // with y mirrored.
    EXPECT_DOUBLE_EQ(seg[0].x, 10);
    EXPECT_DOUBLE_EQ(seg[0].y, -20);
    EXPECT_DOUBLE_EQ(seg[2].x, 30);
    EXPECT_DOUBLE_EQ(seg[2].y, -30);
    EXPECT_EQ(seg.back().kind, DV_SvgPathSegment::End);

    // The rotated rectangle keeps its rotation: 20 x 8 centred at translate+scale(rotate(5,2)).
    ASSERT_EQ(s.rects.size(), 1);
    EXPECT_NEAR(s.rects[0].width, 20, 1e-9);
    EXPECT_NEAR(s.rects[0].height, 8, 1e-9);
    EXPECT_NEAR(s.rects[0].angle, 90, 1e-9);
    // The centre works out as follows: rotate(90) takes (5,2) to (-2,5), scale(2) takes that to
    // (-4,10), and the translation gives (6,30). Unlike the path segments, these rect coordinates
    // are compared without mirroring y.
    EXPECT_NEAR(s.rects[0].x + s.rects[0].width / 2, 10 + 2 * -2, 1e-9);
    EXPECT_NEAR(s.rects[0].y + s.rects[0].height / 2, 20 + 2 * 5, 1e-9);

    ASSERT_EQ(s.circles.size(), 1);
    EXPECT_DOUBLE_EQ(s.circles[0].cx, 50);
    EXPECT_DOUBLE_EQ(s.circles[0].cy, 20);
    EXPECT_DOUBLE_EQ(s.circles[0].r, 2);

    // The line's own translation comes after the layer's; hidden and undisplayed lines are gone.
    ASSERT_EQ(s.lines.size(), 1);
    EXPECT_DOUBLE_EQ(s.lines[0].x1, 10);
    EXPECT_DOUBLE_EQ(s.lines[0].y1, 23);
    EXPECT_DOUBLE_EQ(s.lines[0].x2, 15);
}

// Each case counts the records of every kind that the collection makes from one body. Shapes in
// defs, image and use give nothing. switch keeps only its first child it can show, and a circle
// under unequal scale becomes an ellipse while a sheared rectangle becomes a path. Style
// declarations override attributes, and a use pointing at its own group does not stop the rect
// beside it.
TEST(SvgReaderCollection, ShapesAndRecordsByKind) {
    struct Case {
        const char* name;
        const char* body;
        int rects, circles, ellipses, lines, polylines, polygons, paths, texts;
    } cases[] = {{"definitions only", "<defs><rect width='5' height='5'/><circle r='2'/></defs>", 0, 0, 0, 0,
                  0, 0, 0, 0},
                 {"image and use give nothing",
                  "<g><image width='5' height='5' xlink:href='nothing.png'/><use xlink:href='#x'/>"
                  "<line x2='1'/></g>",
                  0, 0, 0, 1, 0, 0, 0, 0},
                 {"switch takes its first child",
                  "<switch><rect width='1' height='1'/><circle r='1'/></switch>", 1, 0, 0, 0, 0, 0, 0, 0},
                 {"switch skips a child needing an extension",
                  "<switch><rect requiredExtensions='x' width='1' height='1'/><circle r='1'/></switch>", 0, 1,
                  0, 0, 0, 0, 0, 0},
                 {"circle under unequal scale is an ellipse",
                  "<circle r='5' cx='10' cy='10' transform='scale(2 1)'/>", 0, 0, 1, 0, 0, 0, 0, 0},
                 {"sheared rectangle is a path", "<rect width='5' height='5' transform='skewX(30)'/>", 0, 0,
                  0, 0, 0, 0, 1, 0},
                 {"points of every kind",
                  "<polyline points='0,0 10,0 10'/><polygon points='0 0 1 0 1 1'/><text>a</text>", 0, 0, 0, 0,
                  1, 1, 0, 1},
                 {"style declarations win over attributes",
                  "<line x2='1' display='none' style='display: inline'/>"
                  "<line x2='2' style='stroke:red; display:none'/>",
                  0, 0, 0, 1, 0, 0, 0, 0},
                 {"self-referencing use", "<g id='a'><use xlink:href='#a'/><rect width='1' height='1'/></g>",
                  1, 0, 0, 0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        const DV_SvgShapeLists s = svgReaderShapes(svgWrap(c.body));
        EXPECT_EQ(s.rects.size(), c.rects) << c.name;
        EXPECT_EQ(s.circles.size(), c.circles) << c.name;
        EXPECT_EQ(s.ellipses.size(), c.ellipses) << c.name;
        EXPECT_EQ(s.lines.size(), c.lines) << c.name;
        EXPECT_EQ(s.polylines.size(), c.polylines) << c.name;
        EXPECT_EQ(s.polygons.size(), c.polygons) << c.name;
        EXPECT_EQ(s.paths.size(), c.paths) << c.name;
        EXPECT_EQ(s.texts.size(), c.texts) << c.name;
    }
    // scale(2 1) doubles x only, so centre x 10 becomes 20, rx 5 becomes 10 and ry stays 5.
    const DV_SvgShapeLists e =
        svgReaderShapes(svgWrap("<circle r='5' cx='10' cy='10' transform='scale(2 1)'/>"));
    ASSERT_EQ(e.ellipses.size(), 1);
    EXPECT_DOUBLE_EQ(e.ellipses[0].cx, 20);
    EXPECT_DOUBLE_EQ(e.ellipses[0].rx, 10);
    EXPECT_DOUBLE_EQ(e.ellipses[0].ry, 5);
}

// rotate(30) comes back as -30, and a text with no size gets 12. The group's font-family and
// font-size reach the text inside it, translate(10,0) moves x from 1 to 11, and tspan content is
// appended. Runs of white space, line breaks included, collapse to one space with both ends
// trimmed.
TEST(SvgReaderCollection, TextsTakeAnglesLinesAndSizes) {
    const DV_SvgShapeLists s = svgReaderShapes(
        svgWrap("<text x='5' y='6' transform='rotate(30)'>A</text>"
                "<g font-family='Sans' font-size='20'><text x='1' y='2' transform='translate(10,0)'>one"
                "<tspan>two</tspan></text></g><text>\n   spread   out\n</text>"));
    ASSERT_EQ(s.texts.size(), 3);
    EXPECT_NEAR(s.texts[0].angle, -30, 1e-9);
    EXPECT_DOUBLE_EQ(s.texts[0].size, 12); // none given
    EXPECT_DOUBLE_EQ(s.texts[1].angle, 0);
    EXPECT_DOUBLE_EQ(s.texts[1].x, 11);
    EXPECT_EQ(s.texts[1].text, QStringLiteral("onetwo"));
    EXPECT_EQ(s.texts[1].fontFamily, QStringLiteral("Sans"));
    EXPECT_DOUBLE_EQ(s.texts[1].size, 20);
    EXPECT_EQ(s.texts[2].text, QStringLiteral("spread out"));
}

TEST(SvgReaderLoading, PointsScaleCompressionAndBadInput) {
    double scale = 0;
    // A width in points gives the 0.3528 scale, while a width in millimetres leaves it at 1.0.
    svgReaderShapes(svgWrap("<rect width='1' height='1'/>", "width='210pt'"), &scale);
    EXPECT_DOUBLE_EQ(scale, 0.3528);
    svgReaderShapes(svgWrap("<rect width='1' height='1'/>", "width='210mm'"), &scale);
    EXPECT_DOUBLE_EQ(scale, 1.0);

    // load returns null for empty input, text that is not XML, a root other than svg, and
    // truncated XML.
    EXPECT_EQ(DV_SvgTinyDocument::load(QByteArray("")), nullptr);
    EXPECT_EQ(DV_SvgTinyDocument::load(QByteArray("not xml at all")), nullptr);
    EXPECT_EQ(DV_SvgTinyDocument::load(QByteArray("<html/>")), nullptr);
    EXPECT_EQ(DV_SvgTinyDocument::load(QByteArray("<svg><rect")), nullptr);
    // Nesting far deeper than any drawing: the shapes up to the limit stay, nothing crashes.
    QByteArray deep = "<svg>";
    // 200000 nested groups: the rect at the bottom lies past the depth limit and is dropped. The
    // line after the groups close is still read.
    for (int i = 0; i < 200000; ++i)
        deep += "<g>";
    deep += "<rect width='1' height='1'/>";
    for (int i = 0; i < 200000; ++i)
        deep += "</g>";
    deep += "<line x2='1'/></svg>";
    const DV_SvgShapeLists d = svgReaderShapes(deep);
    EXPECT_EQ(d.rects.size(), 0);
    EXPECT_EQ(d.lines.size(), 1);

    QTemporaryDir dir;
    const QString plain = dir.filePath("a.svg");
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(svgWrap("<line x2='3'/>"));
    f.close();
    QProcess gz;
    // gzip -k keeps a.svg and writes a.svg.gz beside it, and -n leaves the name and time stamp out
    // of its header. Without gzip the rest of the test is skipped.
    gz.start("gzip", {"-k", "-n", plain});
    if (!gz.waitForFinished() || gz.exitCode() != 0)
        GTEST_SKIP() << "gzip not available";
    // Upper-case suffix still inflates; the same bytes under .svg fail as XML.
    ASSERT_TRUE(QFile::rename(plain + ".gz", dir.filePath("b.SVGZ")));
    // Opened by path, the collection goes by the file suffix: .SVGZ inflates despite the case,
    // while the same gzip bytes named c.svg give no document.
    DV_SvgShapeCollection z(dir.filePath("b.SVGZ"));
    EXPECT_EQ(z.shapes().lines.size(), 1);
    QFile::copy(dir.filePath("b.SVGZ"), dir.filePath("c.svg"));
    DV_SvgShapeCollection wrong(dir.filePath("c.svg"));
    EXPECT_EQ(wrong.document(), nullptr);
    QFile zf(dir.filePath("b.SVGZ"));
    ASSERT_TRUE(zf.open(QIODevice::ReadOnly));
    // load on the raw bytes recognises the compressed form without any file name.
    std::unique_ptr<DV_SvgTinyDocument> fromBytes(DV_SvgTinyDocument::load(zf.readAll()));
    EXPECT_NE(fromBytes, nullptr);
}
