// Every entity kind written for each version, in text and binary form, and read back by our reader.
#include "dxf_fixture.h"

#include <algorithm>

using namespace dxftest;

namespace {

// One round trip: the version to write, whether to write binary, and a unique test name.
struct Case {
    DRW_Version version;
    bool binary;
    const char* name;
};

class RoundTrip : public ::testing::TestWithParam<Case> {};

// The name becomes the test's name; gtest requires it to be non-empty, unique within the suite,
// and made only of letters, digits and underscores.
std::string nameOf(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

TEST_P(RoundTrip, EveryKindComesBack) {
    const Case& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("out.dxf");
    SampleDrawing sample;
    {
        // The writer lives in its own block, so it is destroyed before the file is read back.
        // sample.rw lets the drawing's callbacks call the writer.
        dxfRW rw(path.c_str());
        sample.rw = &rw;
        ASSERT_TRUE(rw.write(&sample, c.version, c.binary));
    }
    const std::string raw = readFile(path);
    // Binary files start with the 18-character sentinel text, and text files must not.
    EXPECT_EQ(raw.compare(0, 18, "AutoCAD Binary DXF") == 0, c.binary);

    bool ok = false;
    dxfRW rw(path.c_str());
    Recorder rec;
    ok = rw.read(&rec, true);
    ASSERT_TRUE(ok);
    EXPECT_EQ(rw.isBinary(), c.binary);
    const bool r12 = c.version == AC1009;
    // The version that comes back is not always the one written. R12 stays AC1009, AC1021 and
    // later read as AC1021, and every other version reads as AC1015; for example, R14_text expects
    // AC1015.
    EXPECT_EQ(rw.getVersion(), r12 ? AC1009 : c.version >= AC1021 ? AC1021 : AC1015);

    // Header
    ASSERT_TRUE(rec.gotHeader);
    std::string clayer;
    EXPECT_TRUE(rec.header.getStr("$CLAYER", &clayer));
    // The layer name comes back upper-cased in R12, mixed case otherwise.
    EXPECT_EQ(clayer, r12 ? "PARTS" : "Parts");
    DRW_Coord ins;
    EXPECT_TRUE(rec.header.getCoord("$INSBASE", &ins));
    EXPECT_DOUBLE_EQ(ins.y, 2.0);

    // Tables
    ASSERT_GE(rec.layers.size(), 2u);
    // Layer 0 comes first, ahead of the sample's own layer.
    EXPECT_EQ(rec.layers[0].name, "0");
    EXPECT_EQ(rec.layers[1].color, 3);
    // Line weight is checked only past R12.
    if (!r12) {
        EXPECT_EQ(rec.layers[1].lineWeight, 9);
    }
    // DASHED is looked up by name; its position among the four line types is not fixed by this
    // test.
    auto dashed = std::find_if(rec.ltypes.begin(), rec.ltypes.end(),
                               [](const DRW_LType& l) { return l.name == "DASHED"; });
    ASSERT_NE(dashed, rec.ltypes.end());
    EXPECT_EQ(dashed->dashCount, 2);
    EXPECT_DOUBLE_EQ(dashed->patternLength, 7.5);
    EXPECT_EQ(rec.ltypes.size(), 4u);
    EXPECT_EQ(rec.styles.size(), 1u);
    EXPECT_EQ(rec.vports.size(), 1u);
    EXPECT_EQ(rec.vports[0].name, "*ACTIVE");
    EXPECT_EQ(rec.dimstyles.size(), 1u);

    // Blocks: model space, paper space, then BOLT with its two entities in order.
    const std::string calls = rec.joined();
    const std::string bolt = r12 ? "block BOLT|circle|line|endblock" : "block BOLT|circle|line|endblock";
    // The block's calls must appear together and in this order within the full call list.
    EXPECT_NE(calls.find(bolt), std::string::npos) << calls;
    ASSERT_GE(rec.lines.size(), 2u);
    EXPECT_EQ(rec.lines[0].layer, r12 ? "PARTS" : "Parts"); // the block's first entity after the circle

    // Entities
    ASSERT_EQ(rec.points.size(), 1u);
    // lines[1] is the model-space line, because lines[0] was delivered inside BOLT.
    EXPECT_DOUBLE_EQ(rec.points[0].basePoint.x, 1.0);
    EXPECT_DOUBLE_EQ(rec.lines[1].secPoint.x, 10.0);
    EXPECT_EQ(rec.lines[1].color, 1);
    ASSERT_EQ(rec.circles.size(), 2u);
    EXPECT_DOUBLE_EQ(rec.circles[1].radious, 2.5);
    ASSERT_EQ(rec.arcs.size(), 1u);
    // Arc angles come back in radians, while the text angle below is 15 in degrees.
    EXPECT_NEAR(rec.arcs[0].staangle, M_PI / 2, 1e-12);
    EXPECT_NEAR(rec.arcs[0].endangle, M_PI, 1e-12);
    ASSERT_EQ(rec.inserts.size(), 1u);
    EXPECT_EQ(rec.inserts[0].name, "BOLT");
    EXPECT_NEAR(rec.inserts[0].angle, M_PI / 6, 1e-12);
    ASSERT_EQ(rec.texts.size(), 1u);
    EXPECT_EQ(rec.texts[0].text, "Hello");
    EXPECT_DOUBLE_EQ(rec.texts[0].angle, 15.0);
    ASSERT_EQ(rec.solids.size(), 1u);
    EXPECT_DOUBLE_EQ(rec.solids[0].fourPoint.y, 1.0);

    // R12 cannot hold these kinds, so the checks stop here with a return. polylines[0] is the
    // ellipse as 128 vertices, closed. polylines[1] is the lightweight polyline, closed, with its
    // 0.5 bulge kept. polylines[2] is the sample's 3-vertex polyline, and polylines[3] is the
    // spline as 65 vertices ending at x = 6.
    if (r12) {
        // No ellipse, lightweight polyline, spline, text block, hatch, dimension, leader or image
        // in R12: the ellipse, the lightweight polyline and the spline arrive as polylines.
        EXPECT_TRUE(rec.ellipses.empty());
        EXPECT_TRUE(rec.lwpolylines.empty());
        ASSERT_EQ(rec.polylines.size(), 4u);
        ASSERT_EQ(rec.polylines[3].vertlist.size(), 65u);
        EXPECT_DOUBLE_EQ(rec.polylines[3].vertlist.back()->basePoint.x, 6.0);
        EXPECT_EQ(rec.polylines[0].vertlist.size(), 128u); // full ellipse, 128 parts
        EXPECT_EQ(rec.polylines[0].flags & 1, 1);
        ASSERT_EQ(rec.polylines[1].vertlist.size(), 4u); // the lightweight polyline
        EXPECT_EQ(rec.polylines[1].flags & 1, 1);
        EXPECT_DOUBLE_EQ(rec.polylines[1].vertlist[0]->bulge, 0.5);
        EXPECT_EQ(rec.polylines[2].vertlist.size(), 3u);
        EXPECT_TRUE(rec.splines.empty());
        EXPECT_TRUE(rec.mtexts.empty());
        EXPECT_TRUE(rec.hatches.empty());
        EXPECT_TRUE(rec.dims.empty());
        EXPECT_TRUE(rec.leaders.empty());
        EXPECT_TRUE(rec.images.empty());
        return;
    }
    // From R14 on, each kind comes back natively, so only the sample's own polyline arrives as a
    // POLYLINE.
    ASSERT_EQ(rec.ellipses.size(), 1u);
    EXPECT_DOUBLE_EQ(rec.ellipses[0].ratio, 0.5);
    EXPECT_DOUBLE_EQ(rec.ellipses[0].secPoint.x, 4.0);
    ASSERT_EQ(rec.lwpolylines.size(), 1u);
    EXPECT_EQ(rec.lwpolylines[0].vertlist.size(), 4u);
    EXPECT_DOUBLE_EQ(rec.lwpolylines[0].vertlist[0]->bulge, 0.5);
    ASSERT_EQ(rec.polylines.size(), 1u);
    ASSERT_EQ(rec.polylines[0].vertlist.size(), 3u);
    EXPECT_DOUBLE_EQ(rec.polylines[0].vertlist[2]->basePoint.z, 2.0);
    ASSERT_EQ(rec.splines.size(), 1u);
    EXPECT_EQ(rec.splines[0].knotslist.size(), 8u);
    EXPECT_EQ(rec.splines[0].controllist.size(), 4u);
    // The stored counts must match the list sizes: 8 knots and 4 control points.
    EXPECT_EQ(rec.splines[0].nknots, 8);
    EXPECT_EQ(rec.splines[0].ncontrol, 4);
    ASSERT_EQ(rec.mtexts.size(), 1u);
    // The \P escape in the text is kept as written, not turned into a line break.
    EXPECT_EQ(rec.mtexts[0].text, "Line one\\PSecond line");
    ASSERT_EQ(rec.hatches.size(), 1u);
    ASSERT_EQ(rec.hatches[0].looplist.size(), 1u);
    // numedges must agree with the 4 edges actually read.
    EXPECT_EQ(rec.hatches[0].looplist[0]->objlist.size(), 4u);
    EXPECT_EQ(rec.hatches[0].looplist[0]->numedges, 4);
    ASSERT_EQ(rec.dims.size(), 2u);
    EXPECT_NE(std::find(rec.calls.begin(), rec.calls.end(), "dimlinear"), rec.calls.end());
    // The linear dimension keeps type 32; the second dimension comes back radial.
    EXPECT_EQ(rec.dims[0].eType, EDIMLINEAR);
    EXPECT_EQ(rec.dims[0].type, 32);
    EXPECT_DOUBLE_EQ(rec.dims[0].def2.x, 10.0);
    EXPECT_EQ(rec.dims[1].eType, EDIMRADIAL);
    EXPECT_DOUBLE_EQ(rec.dims[1].circlePoint.x, 7.5);
    ASSERT_EQ(rec.leaders.size(), 1u);
    EXPECT_EQ(rec.leaders[0].vertexlist.size(), 3u);
    ASSERT_EQ(rec.images.size(), 1u);
    EXPECT_DOUBLE_EQ(rec.images[0].sizeu, 100.0);
    ASSERT_EQ(rec.imagedefs.size(), 1u);
    EXPECT_EQ(rec.imagedefs[0].fileName, "/data/pictures/logo.png");
    // The image points at its definition by that definition's handle.
    EXPECT_EQ(rec.imagedefs[0].handle, rec.images[0].ref);
}

// Five versions, each written as text and as binary.
INSTANTIATE_TEST_SUITE_P(
    Versions, RoundTrip,
    ::testing::Values(Case{AC1009, false, "R12_text"}, Case{AC1009, true, "R12_binary"},
                      Case{AC1014, false, "R14_text"}, Case{AC1014, true, "R14_binary"},
                      Case{AC1015, false, "R2000_text"}, Case{AC1015, true, "R2000_binary"},
                      Case{AC1018, false, "R2004_text"}, Case{AC1018, true, "R2004_binary"},
                      Case{AC1021, false, "R2007_text"}, Case{AC1021, true, "R2007_binary"}),
    nameOf);

// A text to send through one version and code page; the page is written as $DWGCODEPAGE.
struct TextCase {
    DRW_Version version;
    const char* page;
    std::string text;
};

// gtest finds this overload through argument-dependent lookup and uses it to print a failing
// parameter readably instead of as raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << "version " << int(c.version) << ", " << c.page << ", \"" << c.text << '"';
}

class TextRoundTrip : public ::testing::TestWithParam<TextCase> {};

// Text survives every version and code page: what a code page lacks travels as escapes.
TEST_P(TextRoundTrip, TextComesBackUnchanged) {
    const TextCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("t.dxf");
    // Overriding writeHeader puts this case's code page into the header as a code-3 string.
    struct Drawing : SampleDrawing {
        std::string page;
        void writeHeader(DRW_HeaderVars& h) override { h.addStr("$DWGCODEPAGE", page, 3); }
    } d;
    d.page = c.page;
    d.textText = c.text;
    // With 300 filler bytes, the MTEXT is too long for one group and is split into pieces. The
    // case text at both ends checks that the first and last pieces survive conversion.
    d.mtextText = c.text + std::string(300, 'x') + c.text;
    // The layer name carries the text too, so table names go through the same conversion.
    d.layerName = "L" + c.text;
    // Text and binary are written in turn to the same path; each file is read back before the next
    // overwrites it.
    for (bool binary : {false, true}) {
        {
            dxfRW rw(path.c_str());
            d.rw = &rw;
            ASSERT_TRUE(rw.write(&d, c.version, binary));
        }
        bool ok = false;
        auto rec = readDxf(path, &ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(rec->texts.size(), 1u);
        EXPECT_EQ(rec->texts[0].text, c.text) << c.page;
        ASSERT_EQ(rec->mtexts.size(), 1u);
        EXPECT_EQ(rec->mtexts[0].text, d.mtextText) << c.page;
        ASSERT_GE(rec->layers.size(), 2u);
        EXPECT_EQ(rec->layers[1].name, d.layerName);
    }
}

// Each case pairs a page with characters the page lacks or must convert. With AC1021 the page is
// ignored, and the text stays UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Pages, TextRoundTrip,
    ::testing::Values(TextCase{AC1015, "ANSI_1252", "Caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80"},
                      TextCase{AC1015, "ANSI_936", "\xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9"},
                      TextCase{AC1018, "ANSI_932", "\xE6\x97\xA5\xE6\x9C\xAC\xEF\xBD\xB1"},
                      TextCase{AC1015, "UTF-8", "caf\xC3\xA9 \xE4\xB8\xAD"},
                      TextCase{AC1021, "ANSI_1252", "\xE4\xB8\xAD \xF0\x9F\x98\x80"},
                      TextCase{AC1014, "ANSI_1251", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"}));

} // namespace
