// Drawing the SVG tree: renderings compared with rsvg-convert's of the same file, and the
// paint servers, strokes, SVG fonts, text and animations checked through their effect on
// pixels or through numbers worked out by hand.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cfloat>
#include <cmath>

#include <gtest/gtest.h>

#include "fileio/svg/dv_svgnode.h"
#include "fileio/svg/dv_svgshapecollection.h"
#include "fileio/svg/dv_svgstyle.h"

namespace {

// Wraps the fragment in a root whose width, height and viewBox agree, so one user unit is one
// pixel. For example, w=200 and h=100 give viewBox '0 0 200 100', and the tests can compare pixel
// boxes with SVG coordinates directly. The xlink namespace is declared so fragments can use
// xlink:href without declaring it.
QByteArray svgDrawDoc(const char* inner, int w = 100, int h = 100) {
    return QByteArray("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                      "width='") +
           QByteArray::number(w) + "' height='" + QByteArray::number(h) + "' viewBox='0 0 " +
           QByteArray::number(w) + ' ' + QByteArray::number(h) + "'>" + inner + "</svg>";
}

// Our rendering on white, w x h pixels.
QImage svgDrawOurs(DV_SvgTinyDocument* doc, int w, int h) {
    // An opaque white fill matches rsvg-convert's '-b white' background, so unpainted areas agree
    // in svgDrawDifference and stay above the threshold used by svgDrawInk.
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    doc->draw(&p);
    // Painting is ended before the image is returned, so the copy holds every stroke the document
    // drew.
    p.end();
    return img;
}

QImage svgDrawRender(const QByteArray& svg, int w = 100, int h = 100) {
    // A document that fails to load yields a null image, which callers check with isNull before
    // measuring anything.
    std::unique_ptr<DV_SvgTinyDocument> doc(DV_SvgTinyDocument::load(svg));
    if (!doc)
        return QImage();
    return svgDrawOurs(doc.get(), w, h);
}

// rsvg-convert's rendering of the same bytes on white, or a null image when it is missing.
QImage svgDrawReference(const QByteArray& svg, const QTemporaryDir& dir) {
    // Without rsvg-convert on the PATH the result is a null image, and callers skip the comparison
    // instead of failing.
    if (QStandardPaths::findExecutable("rsvg-convert").isEmpty())
        return QImage();
    // Both paths sit in the caller's temporary directory and are rewritten on each call, so every
    // case in a test reuses the same two files.
    const QString in = dir.filePath("ref.svg"), out = dir.filePath("ref.png");
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly))
        return QImage();
    f.write(svg);
    f.close();
    QProcess proc;
    // The output PNG takes the document's own size, which svgDrawDoc sets to w x h, so it lines up
    // pixel for pixel with svgDrawOurs.
    proc.start("rsvg-convert", {"-b", "white", "-o", out, in});
    // A run that exceeds the 30 s timeout, or that exits with a nonzero code, counts the same as a
    // missing tool.
    if (!proc.waitForFinished(30000) || proc.exitCode() != 0)
        return QImage();
    // Converting to ARGB32 gives both renderings the same format before their pixels are read.
    return QImage(out).convertToFormat(QImage::Format_ARGB32);
}

// Mean absolute channel difference, 0..255.
double svgDrawDifference(const QImage& a, const QImage& b) {
    // Images of different sizes score the maximum 255, so any threshold check fails instead of
    // reading past the smaller image.
    if (a.size() != b.size())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // Alpha is left out because both images are opaque on white, so only red, green and
            // blue can differ.
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // The sum is divided by three channels per pixel. For example, one pixel black in one image
    // and white in the other, in a 100 x 100 image, gives 765 / 30000 = 0.0255.
    return sum / (3.0 * a.width() * a.height());
}

// Box of pixels darker than mid grey; null when there are none.
QRect svgDrawInk(const QImage& img) {
    // The bounds start inverted, so the first dark pixel sets all four. If x1 is still -1 at the
    // end, no pixel was dark.
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    // A QRect built from two corner points includes both corners. Pixels at x 5..14 therefore give
    // width 10, which matches expectations such as QRect(5, 6, 10, 10).
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

} // namespace

// Each case is rendered by this code and by rsvg-convert, and the two pictures must agree to
// within a small mean channel difference.
TEST(SvgDrawRender, MatchesRsvgConvert) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        const char* body;
    } cases[] = {
        {"filled and stroked shapes",
         "<rect x='10' y='10' width='40' height='30' fill='red' stroke='blue' stroke-width='4'/>"
         "<circle cx='70' cy='70' r='20' fill='#00ff00'/>"
         "<ellipse cx='30' cy='75' rx='20' ry='10' fill='none' stroke='black' stroke-width='3'/>"},
        {"lines and polylines",
         "<line x1='5' y1='5' x2='95' y2='95' stroke='black' stroke-width='5'/>"
         "<polyline points='10,90 50,60 90,90' fill='none' stroke='purple' stroke-width='6'/>"},
        {"even-odd path in a group", "<g fill-rule='evenodd' fill='navy'>"
                                     "<path d='M10 10 H90 V90 H10 Z M30 30 H70 V70 H30 Z'/></g>"},
        {"group opacity and fill opacity",
         "<g opacity='0.5'><rect x='0' y='0' width='60' height='60' fill='blue'/></g>"
         "<rect x='40' y='40' width='60' height='60' fill='red' fill-opacity='0.5'/>"},
        {"linear gradient", "<defs><linearGradient id='g'><stop offset='0' stop-color='black'/>"
                            "<stop offset='1' stop-color='white'/></linearGradient></defs>"
                            "<rect x='0' y='0' width='100' height='100' fill='url(#g)'/>"},
        {"radial gradient", "<defs><radialGradient id='r'><stop offset='0' stop-color='yellow'/>"
                            "<stop offset='1' stop-color='blue'/></radialGradient></defs>"
                            "<rect x='10' y='10' width='80' height='80' fill='url(#r)'/>"},
        {"gradient defined after use",
         "<rect width='100' height='50' fill='url(#late)'/>"
         "<linearGradient id='late' x1='0' y1='0' x2='0' y2='1'>"
         "<stop offset='0' stop-color='red'/><stop offset='1' stop-color='green'/>"
         "</linearGradient>"},
        {"use with transform", "<defs><rect id='s' width='20' height='20' fill='teal'/></defs>"
                               "<use xlink:href='#s' x='10' y='10'/>"
                               "<g transform='translate(50,50) rotate(45)'><use xlink:href='#s'/></g>"},
        {"dashed stroke",
         "<path d='M10 50 H90' stroke='black' stroke-width='6' stroke-dasharray='10 5' fill='none'/>"},
        {"rounded rectangle", "<rect x='10' y='10' width='80' height='60' rx='15' fill='orange'/>"},
        {"current colour",
         "<g color='#cc0000'><rect x='20' y='20' width='60' height='60' fill='currentColor'/></g>"},
        {"stroke gradient and stroke opacity",
         "<defs><linearGradient id='sg' gradientUnits='userSpaceOnUse' x1='0' y1='0' x2='100' y2='0'>"
         "<stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/></linearGradient></defs>"
         "<polygon points='10,10 90,20 50,90' fill='none' stroke='url(#sg)' stroke-width='8'/>"
         "<circle cx='50' cy='50' r='30' fill='none' stroke='black' stroke-width='10' "
         "stroke-opacity='0.3'/>"},
        {"style attribute",
         "<rect x='10' y='10' width='50' height='50' style='fill:green;stroke:black;stroke-width:2'/>"},
    };
    // Every case uses a 100 x 100 document, so both renderings share one size and
    // svgDrawDifference compares them pixel by pixel.
    for (const Case& c : cases) {
        const QByteArray svg = svgDrawDoc(c.body);
        const QImage ref = svgDrawReference(svg, dir);
        // GTEST_SKIP returns from the whole test, so a missing tool is detected at the first case
        // and skips all of them.
        if (ref.isNull())
            GTEST_SKIP() << "rsvg-convert not available";
        const QImage ours = svgDrawRender(svg);
        ASSERT_FALSE(ours.isNull()) << c.name;
        // Antialiasing and gradient dithering differ a little; a missing or misplaced shape
        // moves the mean by far more.
        EXPECT_LT(svgDrawDifference(ours, ref), 4.0) << c.name;
    }
}

// An inline PNG in a data URI must be drawn into its box, while the same picture referenced by a
// file path must leave the canvas blank.
TEST(SvgDrawRender, EmbeddedPicturesAreDrawnAndFilesAreNot) {
    QImage pic(4, 4, QImage::Format_ARGB32);
    // The 4 x 4 picture is scaled into the 40 x 40 box, so its ink box equals the image element's
    // x, y, width and height.
    pic.fill(QColor(0, 0, 200));
    QByteArray png;
    // The PNG is encoded into memory so that it can be inlined as base64.
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(pic.save(&buf, "PNG"));
    const QByteArray svg = svgDrawDoc(QByteArray("<image x='10' y='20' width='40' height='40' "
                                                 "xlink:href='data:image/png;base64,") +
                                      png.toBase64() + "'/>");
    EXPECT_EQ(svgDrawInk(svgDrawRender(svg)), QRect(10, 20, 40, 40));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("pic.png");
    ASSERT_TRUE(pic.save(file));
    // The file exists and loads as a picture (pic.save succeeded), so a blank canvas shows that
    // the path reference itself is what goes undrawn.
    EXPECT_TRUE(svgDrawInk(svgDrawRender(svgDrawDoc(
                               ("<image x='10' y='20' width='40' height='40' xlink:href='" + file + "'/>")
                                   .toUtf8()
                                   .constData())))
                    .isNull());
}

TEST(SvgDrawRender, HiddenAndSwitchedOutNodesDrawNothing) {
    // Each body would cover the canvas if drawn. The reasons it must not are display none,
    // visibility hidden, a definition inside defs, a switch whose only child requires the
    // extension 'x', and a use that refers to itself.
    const char* bodies[] = {"<rect width='100' height='100' display='none'/>",
                            "<rect width='100' height='100' visibility='hidden'/>",
                            "<defs><rect width='100' height='100'/></defs>",
                            "<switch><rect width='100' height='100' requiredExtensions='x'/></switch>",
                            "<use xlink:href='#self' id='self'/>"};
    for (const char* body : bodies)
        EXPECT_TRUE(svgDrawInk(svgDrawRender(svgDrawDoc(body))).isNull()) << body;
}

TEST(SvgDrawRender, UseCyclesThroughGroupsEnd) {
    // a -> b -> a through two groups: neither is an ancestor of the other's use.
    const QByteArray svg =
        svgDrawDoc("<defs><g id='a'><rect width='10' height='10'/><use xlink:href='#b'/></g>"
                   "<g id='b'><use xlink:href='#a' x='1'/></g></defs><use xlink:href='#a'/>");
    // The root use opens nesting level 1 and draws the rect at x 0. Each further a → b → a round
    // trip uses two more levels and adds x='1', so the k-th copy sits at x k at level 2k+1.
    const QRect ink = svgDrawInk(svgDrawRender(svg));
    // Each pass through b shifts by one unit until the nesting limit ends the walk.
    EXPECT_EQ(ink.topLeft(), QPoint(0, 0));
    EXPECT_EQ(ink.height(), 10);
    // Copies continue while 2k+1 does not exceed the limit, so the last one sits at x (limit − 1)
    // / 2. Its rect's right edge sets the width; a limit of 9, for example, would give 10 + 4 =
    // 14.
    EXPECT_EQ(ink.width(), 10 + (DV_SvgUse::maxUseNesting - 1) / 2);
}

// drawElement fits the named element into the target rectangle. The 10 x 20 rect is stretched to
// 20 x 20, and its ink lands exactly on the target whatever the group's translate(40,40).
TEST(SvgDrawRender, ElementIsStretchedOntoTheTarget) {
    std::unique_ptr<DV_SvgTinyDocument> doc(DV_SvgTinyDocument::load(
        svgDrawDoc("<g transform='translate(40,40)'><rect id='r' x='0' y='0' width='10' height='20'/></g>")));
    ASSERT_TRUE(doc);
    QImage img(50, 50, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    doc->drawElement(&p, "r", QRectF(10, 10, 20, 20));
    p.end();
    EXPECT_EQ(svgDrawInk(img), QRect(10, 10, 20, 20));
}

// Dash lengths are stored in units of the pen width when the width is already set. Width 2 turns
// {10, 4} into {5, 2}, width 1 keeps them, and a width set only after the dashes leaves them as
// given.
TEST(SvgDrawStyles, StrokeDashesAreKeptInPenWidths) {
    struct Case {
        const char* name;
        bool widthFirst;
        double width;
        std::vector<double> dashes;
        QVector<qreal> stored;
    } cases[] = {{"width 2 divides", true, 2, {10, 4}, {5, 2}},
                 {"width 1 keeps", true, 1, {10, 4}, {10, 4}},
                 {"width after dashes keeps", false, 2, {10, 4}, {10, 4}}};
    for (const Case& c : cases) {
        DV_SvgStrokeStyle s;
        if (c.widthFirst)
            s.setWidth(c.width);
        s.setDashArray(c.dashes);
        EXPECT_EQ(s.qpen().dashPattern(), c.stored) << c.name;
    }
}

// A weight of 1 with weightSet acts as a relative step from the inherited 800 in the states,
// giving 900, which is QFont::Black on the painter. The anchor is copied into the states as well.
TEST(SvgDrawStyles, FontWeightsAndAnchorsReachPainterAndStates) {
    QImage img(4, 4, QImage::Format_ARGB32);
    QPainter p(&img);
    DV_SvgExtraStates st;
    st.fontWeight = 800;
    DV_SvgFontStyle bolder;
    bolder.weight = 1;
    bolder.weightSet = true;
    bolder.textAnchor = Qt::AlignHCenter;
    bolder.textAnchorSet = true;
    bolder.apply(&p, nullptr, st);
    EXPECT_EQ(st.fontWeight, 900);
    EXPECT_EQ(p.font().weight(), int(QFont::Black));
    EXPECT_EQ(st.textAnchor, int(Qt::AlignHCenter));
    // revert puts back the values the states held before apply: weight 800 and a left anchor.
    bolder.revert(&p, st);
    EXPECT_EQ(st.fontWeight, 800);
    EXPECT_EQ(st.textAnchor, int(Qt::AlignLeft));
}

// Gradient stops are made strictly increasing within 0..1. A repeated offset is raised by
// FLT_EPSILON, and a repeat that is already at 1 lowers the earlier stop instead. Out-of-range
// offsets are clamped.
TEST(SvgDrawPaint, StopsNeverShareAnOffset) {
    std::unique_ptr<DV_SvgTinyDocument> doc(DV_SvgTinyDocument::load(svgDrawDoc(
        "<linearGradient id='g'><stop offset='0.5'/><stop offset='0.5' stop-color='red' stop-opacity='0.25'/>"
        "<stop offset='abc'/></linearGradient>"
        "<linearGradient id='h'><stop offset='1'/><stop offset='1'/></linearGradient>"
        "<linearGradient id='k' x2='50%'><stop offset='-1'/><stop offset='2'/></linearGradient>")));
    ASSERT_TRUE(doc);
    // A missing id yields empty stops, so the size assertions below fail cleanly instead of
    // dereferencing null.
    auto stops = [&](const char* id) {
        auto* g = static_cast<DV_SvgGradientStyle*>(doc->namedStyle(id));
        return g ? g->qgradient()->stops() : QGradientStops();
    };
    const QGradientStops g = stops("g");
    ASSERT_EQ(g.size(), 3);
    // The second 0.5 is raised to 0.5 + ε. Its red colour and 0.25 opacity travel with it, so the
    // colour is checked by rgb() and the opacity separately with a tolerance.
    EXPECT_DOUBLE_EQ(g[1].first, 0.5 + FLT_EPSILON);
    EXPECT_EQ(g[1].second.rgb(), QColor(Qt::red).rgb());
    EXPECT_NEAR(g[1].second.alphaF(), 0.25, 0.01);
    EXPECT_DOUBLE_EQ(g[2].first, 0.5 + 2 * double(FLT_EPSILON)) << "unreadable offset 0 raised past the last";
    const QGradientStops h = stops("h");
    ASSERT_EQ(h.size(), 2);
    // Both stops of 'h' sit at 1, and nothing may go above 1, so the first drops to 1 − ε.
    EXPECT_DOUBLE_EQ(h[0].first, 1.0 - FLT_EPSILON);
    EXPECT_DOUBLE_EQ(h[1].first, 1.0);
    const QGradientStops k = stops("k");
    ASSERT_EQ(k.size(), 2);
    EXPECT_DOUBLE_EQ(k[0].first, 0.0);
    // Offsets −1 and 2 clamp to 0 and 1, and needing no nudge they stay exact.
    EXPECT_DOUBLE_EQ(k[1].first, 1.0);
    auto* kg = static_cast<DV_SvgGradientStyle*>(doc->namedStyle("k"));
    // x2='50%' is read as the fraction 0.5 of the bounding box, so the final stop's x is 0.5.
    EXPECT_DOUBLE_EQ(static_cast<QLinearGradient*>(kg->qgradient())->finalStop().x(), 0.5);
}

// 'early' names a gradient defined after it, so only the link text is kept at load. The first
// brush() call copies the stops over and clears the link, which is why stopLink is empty
// afterwards.
TEST(SvgDrawPaint, StopLinksResolveOnceAndCyclesStop) {
    std::unique_ptr<DV_SvgTinyDocument> doc(DV_SvgTinyDocument::load(svgDrawDoc(
        "<linearGradient id='early' xlink:href='#late'/>"
        "<linearGradient id='late'><stop offset='0' stop-color='lime'/><stop offset='1' stop-color='blue'/>"
        "</linearGradient>"
        "<linearGradient id='x' xlink:href='#y'/><linearGradient id='y' xlink:href='#x'/>")));
    ASSERT_TRUE(doc);
    auto* early = static_cast<DV_SvgGradientStyle*>(doc->namedStyle("early"));
    ASSERT_TRUE(early);
    EXPECT_EQ(early->stopLink(), QStringLiteral("#late"));
    QImage img(2, 2, QImage::Format_ARGB32);
    QPainter p(&img);
    DV_SvgExtraStates st;
    const QBrush b = early->brush(&p, st);
    EXPECT_TRUE(early->stopLink().isEmpty());
    ASSERT_EQ(b.gradient()->stops().size(), 2);
    // 'lime' is (0, 255, 0), which Qt calls green, so the copied first stop compares equal to
    // Qt::green.
    EXPECT_EQ(b.gradient()->stops()[0].second, QColor(Qt::green));
    // A cycle gives the transparent single stop instead of looping.
    auto* x = static_cast<DV_SvgGradientStyle*>(doc->namedStyle("x"));
    ASSERT_TRUE(x);
    // 'x' and 'y' link to each other, and resolving the pair ends with one transparent stop
    // instead of looping.
    const QBrush bx = x->brush(&p, st);
    ASSERT_EQ(bx.gradient()->stops().size(), 1);
    EXPECT_EQ(bx.gradient()->stops()[0].second.alpha(), 0);
}

// A fill that names an undefined paint server paints nothing, as opposed to falling back to the
// default black shown next.
TEST(SvgDrawPaint, UndefinedPaintServerLeavesNoFill) {
    EXPECT_TRUE(svgDrawInk(svgDrawRender(svgDrawDoc("<rect width='100' height='100' fill='url(#nothing)'/>")))
                    .isNull());
    // The default fill is black.
    EXPECT_EQ(svgDrawInk(svgDrawRender(svgDrawDoc("<rect x='5' y='6' width='10' height='10'/>"))),
              QRect(5, 6, 10, 10));
}

TEST(SvgDrawFonts, GlyphsComeFromTheSvgFont) {
    // 'a' is a 500-unit square, the missing glyph a 500 x 250 bar; one em is 1000 units.
    const char* font =
        "<defs><font id='F' horiz-adv-x='600'><font-face font-family='Boxes' units-per-em='1000'/>"
        "<glyph unicode='a' d='M0 0 H500 V500 H0 Z'/>%1</font></defs>"
        "<text x='10' y='60' font-family='Boxes' font-size='40'>ab</text>";
    // %1 is replaced by a missing-glyph element in one document and by nothing in the other, so
    // the only difference is how 'b', which has no glyph, is drawn.
    const QByteArray withMissing = svgDrawDoc(
        QString::fromLatin1(font).arg("<missing-glyph d='M0 0 H500 V250 H0 Z'/>").toLatin1().constData(), 100,
        100);
    const QByteArray without = svgDrawDoc(QString::fromLatin1(font).arg("").toLatin1().constData(), 100, 100);
    // 40 px per em: the square is 20 x 20 above the baseline at y 60; the advance is 24.
    EXPECT_EQ(svgDrawInk(svgDrawRender(without)), QRect(10, 40, 20, 20));
    // With a missing glyph, 'b' is drawn as a 20 x 10 bar starting at the advance, x 10 + 24 = 34
    // up to 54. That widens the ink to 44 while the height stays 20, because the bar lies within
    // the square's rows.
    EXPECT_EQ(svgDrawInk(svgDrawRender(withMissing)), QRect(10, 40, 24 + 20, 20));
}

TEST(SvgDrawFonts, ImportIgnoresFontDefinitions) {
    // A <font> beside the text must not hide the root's family and size from the import.
    DV_SvgShapeCollection c(DV_SvgTinyDocument::load(
        svgDrawDoc("<font id='F'><glyph unicode='a' d='M0 0 H1 V1 Z'/></font><text x='1' y='2'>hi</text>")
            .replace("<svg ", "<svg font-family='Mono' font-size='20' ")));
    // The shape collection takes the loaded document and lists each text. Its family and size here
    // can only come from the attributes added to the root.
    ASSERT_EQ(c.shapes().texts.size(), 1);
    EXPECT_EQ(c.shapes().texts[0].fontFamily, QStringLiteral("Mono"));
    EXPECT_DOUBLE_EQ(c.shapes().texts[0].size, 20.0);
}

TEST(SvgDrawText, AnchorsPlaceTheInkAroundTheCoordinate) {
    struct Case {
        const char* anchor;
        // For 'start' the ink begins at x 100 with 2 px of slack (≥ 98); for 'end' it ends by x
        // 100 (≤ 102); for 'middle' its centre is within 4 px of x 100.
        int expectLeft; // -1 left of x, 0 around x, 1 right of x
    } cases[] = {{"start", 1}, {"middle", 0}, {"end", -1}};
    for (const Case& c : cases) {
        const QByteArray svg = svgDrawDoc(QByteArray("<text x='100' y='50' font-size='20' text-anchor='") +
                                              c.anchor + "'>MMMM</text>",
                                          200, 100);
        const QRect ink = svgDrawInk(svgDrawRender(svg, 200, 100));
        ASSERT_FALSE(ink.isNull()) << c.anchor;
        // The baseline is y 50. The 'MMMM' glyphs have no descenders, so the ink ends at or just
        // below it, and above 40 rules out text placed far too high.
        EXPECT_LT(ink.bottom(), 52) << "the coordinate is the baseline";
        EXPECT_GT(ink.bottom(), 40) << c.anchor;
        const double centre = ink.center().x();
        if (c.expectLeft > 0)
            EXPECT_GE(ink.left(), 98) << c.anchor;
        else if (c.expectLeft < 0)
            EXPECT_LE(ink.right(), 102) << c.anchor;
        else
            EXPECT_NEAR(centre, 100, 4) << c.anchor;
    }
}

TEST(SvgDrawText, TextAreaBreaksLinesAndClipsAtItsHeight) {
    // Font size 10 in an area 30 high: two lines of about 11.5 fit, the third does not.
    const QByteArray twoBreaks = svgDrawDoc("<textArea x='10' y='10' width='180' height='30' font-size='10'>"
                                            "MMM<tbreak/>MMM<tbreak/>MMM<tbreak/>MMM</textArea>",
                                            200, 100);
    const QRect ink = svgDrawInk(svgDrawRender(twoBreaks, 200, 100));
    ASSERT_FALSE(ink.isNull());
    // The first line starts at the area's top, y 10, and the clip stops any ink past y 40 = 10 +
    // 30.
    EXPECT_GE(ink.top(), 10);
    EXPECT_LE(ink.bottom(), 40) << "lines past the area's height are not drawn";
    EXPECT_GT(ink.bottom(), 20) << "the second line is drawn";
    // A plain text ignores line breaks: one line.
    const QRect one = svgDrawInk(svgDrawRender(
        svgDrawDoc("<text x='10' y='50' font-size='10'>MMM<tbreak/>MMM</text>", 200, 100), 200, 100));
    ASSERT_FALSE(one.isNull());
    // One line at size 10 is under 12 px tall, so tbreak inside a plain text does not start a
    // second line.
    EXPECT_LT(one.height(), 12);
}

TEST(SvgDrawAnimation, ElementsParseTimesAndValues) {
    std::unique_ptr<DV_SvgTinyDocument> doc(DV_SvgTinyDocument::load(svgDrawDoc(
        "<rect id='r' width='10' height='10'>"
        "<animateTransform attributeName='transform' type='translate' values='0 0;10 20' begin='1s' "
        "dur='500ms'/>"
        "<animateTransform attributeName='transform' type='scale' from='1' by='2' begin='2' dur='3' "
        "repeatCount='indefinite'/>"
        "<animateTransform attributeName='transform' type='foo' from='1' to='2'/>"
        "<animateColor attributeName='fill' values='red;blue' begin='0s' dur='1s' fill='freeze'/>"
        "</rect>")));
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->animated());
    // The scale animation begins at 2 s and runs 3 s, ending at 5000 ms, which is the latest end
    // of the three.
    EXPECT_EQ(doc->animationDuration(), 5000);
    DV_SvgNode* r = doc->namedNode("r");
    ASSERT_TRUE(r);
    auto* first =
        static_cast<DV_SvgAnimateTransform*>(r->findStyleProperty(DV_SvgStyleProperty::AnimateTransform));
    ASSERT_TRUE(first);
    // begin='1s' is stored as 1000 ms and dur='500ms' as 500, so the first animation spans
    // 1000..1500.
    EXPECT_EQ(first->from(), 1000);
    EXPECT_EQ(first->runningTime(), 500);
    // Each value in values is padded to three numbers, so '0 0;10 20' becomes the from and to
    // triples {0,0,0} and {10,20,0}.
    EXPECT_EQ(first->args(), (std::vector<double>{0, 0, 0, 10, 20, 0}));
    EXPECT_EQ(first->repeatCount(), 1);
    // At 1250 ms the fraction is (1250 − 1000) / 500 = 0.5, giving translate(0.5 × 10, 0.5 × 20) =
    // (5, 10).
    first->resolveMatrix(1250); // half way
    EXPECT_EQ(first->currentTransform(), QTransform::fromTranslate(5, 10));
    // Activity includes both ends of the span: 1500 is still active and 1501 is not.
    EXPECT_FALSE(first->animActive(999));
    EXPECT_TRUE(first->animActive(1500));
    EXPECT_FALSE(first->animActive(1501));
    auto* color = static_cast<DV_SvgAnimateColor*>(r->findStyleProperty(DV_SvgStyleProperty::AnimateColor));
    ASSERT_TRUE(color);
    // fill='freeze' and attributeName='fill' are two separate flags, and the values list gives one
    // colour per entry.
    EXPECT_TRUE(color->animatesFill());
    EXPECT_TRUE(color->freeze());
    EXPECT_EQ(color->colors(), (QList<QColor>{QColor(Qt::red), QColor(Qt::blue)}));
}

TEST(SvgDrawAnimation, ByValuesAddToFrom) {
    std::unique_ptr<DV_SvgTinyDocument> doc(DV_SvgTinyDocument::load(svgDrawDoc(
        "<rect id='r' width='10' height='10'><animateTransform attributeName='transform' type='rotate' "
        "from='10 5 5' by='80' dur='2s'/></rect>")));
    ASSERT_TRUE(doc);
    auto* a = static_cast<DV_SvgAnimateTransform*>(
        doc->namedNode("r")->findStyleProperty(DV_SvgStyleProperty::AnimateTransform));
    ASSERT_TRUE(a);
    // by='80' is added to the from angle 10, giving 90, while the centre (5, 5) is copied into the
    // to triple.
    EXPECT_EQ(a->args(), (std::vector<double>{10, 5, 5, 90, 5, 5}));
    // The rotation angle is the difference times the fraction, about the centre (5, 5).
    a->resolveMatrix(1000);
    QTransform expect;
    expect.translate(5, 5);
    expect.rotate(40);
    expect.translate(-5, -5);
    const QPointF got = a->currentTransform().map(QPointF(10, 5)), want = expect.map(QPointF(10, 5));
    EXPECT_NEAR(got.x(), want.x(), 1e-9);
    EXPECT_NEAR(got.y(), want.y(), 1e-9);
}

TEST(SvgDrawAnimation, ReplacingAnimationTakesThePlaceOfTheStaticTransform) {
    // A frozen translate from t=0: the static transform is dropped for the animation's.
    std::unique_ptr<DV_SvgTinyDocument> doc(DV_SvgTinyDocument::load(svgDrawDoc(
        "<rect width='10' height='10' transform='translate(80,80)'>"
        "<animateTransform attributeName='transform' type='translate' from='20 20' to='20 20' dur='1ms' "
        "fill='freeze'/></rect>")));
    ASSERT_TRUE(doc);
    // Ink at (20, 20) instead of (100, 100) shows that the static translate(80,80) is replaced,
    // not composed with the animation.
    EXPECT_EQ(svgDrawInk(svgDrawOurs(doc.get(), 100, 100)), QRect(20, 20, 10, 10));
}

namespace {

// One painted-bounds case: the expected document bounds of the node with id 'n', a per-edge
// tolerance, and whether rsvg-convert's pixels should show the same box.
struct SvgPaintedBoundsCase {
    const char* name;
    const char* inner;
    QRectF expected;
    double tolerance;
    // rsvg-convert's ink box is the same: no caps, no ancestor transform, no cosmetic pen.
    bool rsvgInkAgrees;
};

// The default path stroker (square caps) grows every outline by half the width.
const SvgPaintedBoundsCase svgPaintedBoundsCases[] = {
    {"plain rect is its geometry", "<rect id='n' x='10' y='20' width='30' height='40'/>",
     QRectF(10, 20, 30, 40), 1e-9, true},
    {"stroke adds half its width",
     "<rect id='n' x='10' y='20' width='30' height='40' stroke='black' stroke-width='4'/>",
     QRectF(8, 18, 34, 44), 1e-9, true},
    {"width without stroke paint adds nothing",
     "<rect id='n' x='10' y='20' width='30' height='40' stroke-width='4'/>", QRectF(10, 20, 30, 40), 1e-9,
     true},
    {"non-scaling stroke adds nothing",
     "<rect id='n' x='10' y='20' width='30' height='40' stroke='black' stroke-width='4' "
     "vector-effect='non-scaling-stroke'/>",
     QRectF(10, 20, 30, 40), 1e-9, false},
    {"inherited stroke counts, ancestor transform does not",
     "<g stroke='black' stroke-width='2' transform='translate(100,0)'><line id='n' x1='0' y1='10' x2='20' "
     "y2='10'/></g>",
     QRectF(-1, 9, 22, 2), 1e-9, false},
    {"own transform scales the stroke",
     "<rect id='n' width='10' height='10' stroke='black' stroke-width='2' transform='scale(2)'/>",
     QRectF(-2, -2, 24, 24), 1e-9, true},
    {"open polyline",
     "<polyline id='n' points='0,0 10,0 10,10' stroke='black' stroke-width='2' fill='none'/>",
     QRectF(-1, -1, 12, 12), 1e-9, false},
    {"use is offset by its start",
     "<defs><rect id='d' width='10' height='10' stroke='black' stroke-width='2'/></defs>"
     "<use id='n' xlink:href='#d' x='50' y='5'/>",
     QRectF(49, 4, 12, 12), 1e-9, true},
    {"group unites its children",
     "<g id='n'><rect width='10' height='10'/><circle cx='50' cy='50' r='10' stroke='black' "
     "stroke-width='2'/></g>",
     QRectF(0, 0, 61, 61), 0.05, false},
};

} // namespace

TEST(SvgDrawBounds, PaintedBoundsTakeStrokesAndTransformsIn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const SvgPaintedBoundsCase& c : svgPaintedBoundsCases) {
        std::unique_ptr<DV_SvgTinyDocument> doc(DV_SvgTinyDocument::load(svgDrawDoc(c.inner)));
        ASSERT_TRUE(doc) << c.name;
        DV_SvgNode* n = doc->namedNode("n");
        ASSERT_TRUE(n) << c.name;
        const QRectF b = n->documentBounds();
        EXPECT_NEAR(b.left(), c.expected.left(), c.tolerance) << c.name;
        EXPECT_NEAR(b.top(), c.expected.top(), c.tolerance) << c.name;
        EXPECT_NEAR(b.right(), c.expected.right(), c.tolerance) << c.name;
        EXPECT_NEAR(b.bottom(), c.expected.bottom(), c.tolerance) << c.name;
        if (c.rsvgInkAgrees) {
            const QImage ref = svgDrawReference(svgDrawDoc(c.inner), dir);
            if (!ref.isNull())
                EXPECT_EQ(svgDrawInk(ref), b.toAlignedRect() & QRect(0, 0, 100, 100)) << c.name;
        }
    }
}

TEST(SvgDrawBounds, ImportSizeLeavesStrokesOut) {
    // No view box: the import sizes the document from the geometry alone.
    std::unique_ptr<DV_SvgTinyDocument> doc(
        DV_SvgTinyDocument::load(QByteArray("<svg xmlns='http://www.w3.org/2000/svg'>"
                                            "<rect x='10' y='20' width='30' height='40' stroke='black' "
                                            "stroke-width='4'/><text id='t' x='5' y='5'>Hi</text></svg>")));
    ASSERT_TRUE(doc);
    // The stroked rect's bounds grow by half of the width 4 on each side: (10 − 2, 20 − 2, 30 + 4,
    // 40 + 4) = (8, 18, 34, 44).
    EXPECT_EQ(doc->documentBounds(), QRectF(8, 18, 34, 44));
    // The view box and the size use the geometry alone, (10, 20, 30, 40), so the stroke's outer
    // two units fall outside the view box.
    EXPECT_EQ(doc->viewBox(), QRectF(10, 20, 30, 40));
    EXPECT_EQ(doc->size(), QSize(30, 40));
    // Text takes no room on a painter, and an empty result is never kept.
    EXPECT_TRUE(doc->namedNode("t")->documentBounds().isEmpty());
}

namespace {

// Collects warning texts while the catcher is installed. The two tests that use it clear it first
// and restore the old handler afterwards.
QStringList svgAnimationMessages;

// Only warnings are kept, so debug or info output during the call cannot change the compared list.
void svgAnimationMessageCatcher(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtWarningMsg)
        svgAnimationMessages << msg;
}

} // namespace

TEST(SvgDrawAnimation, AnimationPlaceholderWarnsAndDrawsNothing) {
    DV_SvgTinyDocument doc;
    // The node is built directly and added under id 'a', because loading a document makes no node
    // for animation elements, as the next test checks.
    auto* anim = new DV_SvgAnimation(&doc);
    doc.addChild(anim, "a");
    EXPECT_EQ(anim->type(), DV_SvgNode::Animation);
    EXPECT_TRUE(anim->documentBounds().isEmpty());

    QImage img(20, 20, QImage::Format_ARGB32);
    img.fill(Qt::white);
    svgAnimationMessages.clear();
    // The catcher is installed only around draw, so the list holds exactly the messages the
    // drawing produced.
    const QtMessageHandler old = qInstallMessageHandler(svgAnimationMessageCatcher);
    {
        QPainter p(&img);
        DV_SvgExtraStates states;
        // A black brush on the painter means that any area filled by the node would show up as
        // ink.
        p.setBrush(Qt::black);
        anim->draw(&p, states);
    }
    // The painter's scope has already ended, so the image is complete before the handler is
    // restored and the checks run.
    qInstallMessageHandler(old);
    EXPECT_EQ(svgAnimationMessages, QStringList{"<animation> no implemented"});
    EXPECT_TRUE(svgDrawInk(img).isNull());
}

// Loading animation and video elements must make no node, register neither id, and warn nothing.
// Their siblings stay in document order.
TEST(SvgDrawAnimation, AnimationAndVideoElementsMakeNoNodes) {
    svgAnimationMessages.clear();
    const QtMessageHandler old = qInstallMessageHandler(svgAnimationMessageCatcher);
    std::unique_ptr<DV_SvgTinyDocument> doc(DV_SvgTinyDocument::load(
        svgDrawDoc("<rect id='a' width='10' height='10'/><animation id='m' xlink:href='x.svg' width='50' "
                   "height='50'/><video id='v' xlink:href='x.mp4' width='50' height='50'/>"
                   "<rect id='b' x='20' width='10' height='10'/>")));
    qInstallMessageHandler(old);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(svgAnimationMessages.isEmpty()) << svgAnimationMessages.join('\n').toStdString();
    // Only the two rects remain as the root's children, in the order 'a' then 'b'.
    ASSERT_EQ(doc->children().size(), 2u);
    EXPECT_EQ(doc->children()[0], doc->namedNode("a"));
    EXPECT_EQ(doc->children()[1], doc->namedNode("b"));
    EXPECT_FALSE(doc->elementExists("m"));
    EXPECT_FALSE(doc->elementExists("v"));
}
