// DXF reading: file form, section loop, tables, blocks, entity loop and malformed files.
#include "dxf_fixture.h"

using namespace dxftest;

namespace {

const std::string kEof = groups({{0, "EOF"}});

std::string section(const char* name, const std::string& body) {
    return groups({{0, "SECTION"}, {2, name}}) + body + groups({{0, "ENDSEC"}});
}

TEST(ReadFile, FormAndEmptyFiles) {
    TempDir dir;
    bool ok = true;
    auto rec = readText(dir, "", &ok);
    EXPECT_FALSE(ok); // an empty file fails
    rec = readText(dir, kEof, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(rec->calls.empty());
    rec = readText(dir, "  0\r\nEOF", &ok); // final EOF without a line end
    EXPECT_TRUE(ok);
    // A byte-order mark is no part of the first group.
    rec = readText(dir, "\xEF\xBB\xBF" + groups({{999, "marked"}}) + section("HEADER", "") + kEof, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(rec->header.getComments(), "marked");

    Recorder r;
    dxfRW missing(dir.file("none.dxf").c_str());
    EXPECT_FALSE(missing.read(&r, true));
    EXPECT_EQ(missing.lastError(), dxfRW::OpenFailed);
    dxfRW noReceiver(dir.file("in.dxf").c_str());
    EXPECT_FALSE(noReceiver.read(nullptr, true));
    EXPECT_EQ(noReceiver.lastError(), dxfRW::NoInterface);
}

TEST(ReadFile, CommentsBeforeTheFirstRecordTravelInTheHeader) {
    TempDir dir;
    bool ok = false;
    auto rec =
        readText(dir,
                 groups({{999, "first"}, {999, "second"}}) +
                     section("HEADER", groups({{9, "$ACADVER"}, {1, "AC1015"}, {999, "dropped"}})) + kEof,
                 &ok);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(rec->gotHeader);
    EXPECT_EQ(rec->header.getComments(), "first\nsecond");
    EXPECT_EQ(rec->joined(), "header");
}

TEST(ReadFile, UnknownSectionsArePassedOver) {
    TempDir dir;
    bool ok = false;
    const std::string classes =
        section("CLASSES", groups({{0, "CLASS"}, {1, "X"}, {2, "NotASection"}, {90, "0"}}));
    auto rec = readText(dir, classes + section("ENTITIES", groups({{0, "POINT"}, {10, "1"}})) + kEof, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(rec->joined(), "point");
    // An unknown last section never closed, then EOF: still a complete file.
    rec = readText(dir, groups({{0, "SECTION"}, {2, "THUMBNAILIMAGE"}, {90, "3"}}) + kEof, &ok);
    EXPECT_TRUE(ok);
    // Sections complete but no final EOF: everything delivered, result false.
    rec = readText(dir, section("ENTITIES", groups({{0, "POINT"}})), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(rec->joined(), "point");
}

TEST(ReadFile, HeaderWithAStrayRecordFails) {
    TempDir dir;
    bool ok = true;
    auto rec =
        readText(dir, section("HEADER", groups({{9, "$ACADVER"}, {1, "AC1015"}, {0, "LINE"}})) + kEof, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(rec->gotHeader);
}

TEST(Tables, EachEntryStartsFreshAndIsDeliveredOnce) {
    TempDir dir;
    bool ok = false;
    const std::string dims = groups({{0, "TABLE"},
                                     {2, "DIMSTYLE"},
                                     {5, "A"},
                                     {70, "2"},
                                     {0, "DIMSTYLE"},
                                     {2, "FIRST"},
                                     {3, "mm"},
                                     {41, "3.5"},
                                     {0, "DIMSTYLE"},
                                     {2, "SECOND"},
                                     {0, "ENDTAB"}});
    const std::string layers = groups({{0, "TABLE"},
                                       {2, "LAYER"},
                                       {0, "LAYER"},
                                       {2, "A"},
                                       {390, "F"},
                                       {347, "2B"},
                                       {62, "1"},
                                       {0, "FOREIGN"},
                                       {62, "5"},
                                       {2, "X"},
                                       {0, "LAYER"},
                                       {2, "B"},
                                       {0, "ENDTAB"}});
    const std::string ltypes = groups({{0, "TABLE"},
                                       {2, "LTYPE"},
                                       {0, "LTYPE"},
                                       {2, "DASH"},
                                       {73, "2"},
                                       {40, "9"},
                                       {49, "1"},
                                       {49, "-2"},
                                       {49, "3"},
                                       {0, "LTYPE"},
                                       {2, "PLAIN"},
                                       {0, "ENDTAB"}});
    const std::string other = groups({{0, "TABLE"},
                                      {2, "VIEW"},
                                      {0, "VIEW"},
                                      {2, "V1"},
                                      {0, "ENDTAB"},
                                      {0, "TABLE"},
                                      {2, "BLOCK_RECORD"},
                                      {0, "BLOCK_RECORD"},
                                      {2, "B"},
                                      {0, "ENDTAB"}});
    auto rec = readText(dir, section("TABLES", dims + layers + ltypes + other) + kEof, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(rec->joined(), "dimstyle FIRST|dimstyle SECOND|layer A|layer B|ltype DASH|ltype PLAIN");
    ASSERT_EQ(rec->dimstyles.size(), 2u);
    EXPECT_EQ(rec->dimstyles[0].dimpost, "mm");
    EXPECT_DOUBLE_EQ(rec->dimstyles[0].dimasz, 3.5);
    EXPECT_EQ(rec->dimstyles[1].dimpost, "");
    EXPECT_DOUBLE_EQ(rec->dimstyles[1].dimasz, 0.18);
    ASSERT_EQ(rec->layers.size(), 2u);
    EXPECT_EQ(rec->layers[0].color, 1); // the foreign record's groups went nowhere
    EXPECT_EQ(rec->layers[0].plotStyleHandle, "F");
    EXPECT_EQ(rec->layers[1].plotStyleHandle, "");
    EXPECT_EQ(rec->layers[1].materialHandle, "");
    ASSERT_EQ(rec->ltypes.size(), 2u);
    EXPECT_EQ(rec->ltypes[0].dashCount, 3);
    EXPECT_DOUBLE_EQ(rec->ltypes[0].patternLength, 6.0);
    EXPECT_TRUE(rec->ltypes[1].dashes.empty());
}

TEST(Blocks, FirstEntityKeepsItsFirstGroup) {
    TempDir dir;
    bool ok = false;
    const std::string line = groups({{0, "LINE"}, {8, "Walls"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}});
    const std::string blocks = groups({{0, "BLOCK"}, {2, "B1"}, {70, "0"}, {10, "0"}, {20, "0"}}) + line +
                               groups({{0, "ENDBLK"}, {8, "0"}, {0, "BLOCK"}, {2, "EMPTY"}, {0, "ENDBLK"}});
    auto rec = readText(dir, section("BLOCKS", blocks) + section("ENTITIES", line) + kEof, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(rec->joined(), "block B1|line|endblock|block EMPTY|endblock|line");
    ASSERT_EQ(rec->lines.size(), 2u);
    EXPECT_EQ(rec->lines[0].layer, "Walls");
    EXPECT_EQ(rec->lines[1].layer, "Walls");
    EXPECT_DOUBLE_EQ(rec->lines[0].basePoint.x, 1.0);
}

TEST(Blocks, TruncatedBlockStillClosed) {
    TempDir dir;
    bool ok = true;
    const std::string blocks = groups({{0, "BLOCK"}, {2, "B1"}, {0, "LINE"}, {8, "x"}});
    auto rec = readText(dir, groups({{0, "SECTION"}, {2, "BLOCKS"}}) + blocks, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(rec->joined(), "block B1|endblock"); // the unfinished line is not delivered
}

TEST(Entities, LoopAndDispatch) {
    TempDir dir;
    bool ok = false;
    // ENDBLK also ends the loop; the program's own records but MULTIARC are passed over.
    const std::string body = groups({{0, "MULTIARC"},
                                     {10, "1"},
                                     {40, "2"},
                                     {10914, "3"},
                                     {0, "COMBINE"},
                                     {8, "x"},
                                     {0, "SCREW"},
                                     {0, "HATCHVXQ"},
                                     {0, "ATTRIB"},
                                     {1, "t"},
                                     {0, "RAY"},
                                     {11, "1"},
                                     {0, "XLINE"},
                                     {0, "VIEWPORT"},
                                     {0, "3DFACE"},
                                     {0, "TRACE"},
                                     {0, "ENDBLK"}});
    auto rec = readText(dir, groups({{0, "SECTION"}, {2, "ENTITIES"}}) + body + kEof, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(rec->joined(), "multiarc|ray|xline|viewport|3dface|trace");
    ASSERT_EQ(rec->multiarcs.size(), 1u);
    EXPECT_EQ(rec->multiarcs[0].count10914, 3);
    ASSERT_EQ(rec->viewports.size(), 1u);
    EXPECT_DOUBLE_EQ(rec->viewports[0].pswidth, 205.0);

    rec = readText(dir, section("ENTITIES", "") + kEof, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(rec->calls.empty());
    rec = readText(dir, groups({{0, "SECTION"}, {2, "ENTITIES"}, {8, "x"}, {0, "ENDSEC"}}) + kEof, &ok);
    EXPECT_FALSE(ok); // the section must open with a record
}

TEST(Entities, ExtrusionOnlyWhereTheRecordHasOne) {
    TempDir dir;
    const std::string ents = groups({{0, "ARC"},
                                     {10, "3"},
                                     {20, "4"},
                                     {40, "1"},
                                     {50, "30"},
                                     {51, "90"},
                                     {210, "0"},
                                     {220, "0"},
                                     {230, "-1"},
                                     {0, "LINE"},
                                     {10, "3"},
                                     {20, "4"},
                                     {210, "0"},
                                     {220, "0"},
                                     {230, "-1"}});
    const std::string path = dir.file("e.dxf");
    writeFile(path, section("ENTITIES", ents) + kEof);
    bool ok = false;
    auto rec = readDxf(path, &ok, true);
    ASSERT_TRUE(ok);
    ASSERT_EQ(rec->arcs.size(), 1u);
    EXPECT_NEAR(rec->arcs[0].basePoint.x, -3.0, 1e-12);
    EXPECT_NEAR(rec->arcs[0].staangle, M_PI / 2, 1e-12);
    EXPECT_NEAR(rec->arcs[0].endangle, 5 * M_PI / 6, 1e-12);
    EXPECT_DOUBLE_EQ(rec->lines[0].basePoint.x, 3.0);
    rec = readDxf(path, &ok, false);
    EXPECT_NEAR(rec->arcs[0].basePoint.x, 3.0, 1e-12);
}

TEST(Entities, PolylineVerticesAndSeqend) {
    TempDir dir;
    bool ok = false;
    const std::string pl = groups({{0, "POLYLINE"},
                                   {5, "2A"},
                                   {8, "Walls"},
                                   {66, "1"},
                                   {70, "1"},
                                   {0, "VERTEX"},
                                   {10, "1"},
                                   {0, "VERTEX"},
                                   {10, "2"},
                                   {0, "FOREIGN"},
                                   {10, "99"},
                                   {0, "VERTEX"},
                                   {10, "3"},
                                   {0, "SEQEND"},
                                   {5, "2F"},
                                   {8, "Other"},
                                   {0, "POLYLINE"},
                                   {70, "0"},
                                   {0, "POINT"}});
    auto rec = readText(dir, section("ENTITIES", pl) + kEof, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(rec->joined(), "polyline|polyline|point");
    ASSERT_EQ(rec->polylines.size(), 2u);
    ASSERT_EQ(rec->polylines[0].vertlist.size(), 3u); // each vertex once, the foreign record left out
    EXPECT_DOUBLE_EQ(rec->polylines[0].vertlist[1]->basePoint.x, 2.0);
    EXPECT_DOUBLE_EQ(rec->polylines[0].vertlist[2]->basePoint.x, 3.0);
    EXPECT_EQ(rec->polylines[0].layer, "Walls"); // the SEQEND's groups are its own
    EXPECT_EQ(rec->polylines[0].handle, 0x2Au);
    EXPECT_TRUE(rec->polylines[1].vertlist.empty());
}

TEST(Entities, DimensionKindsAndMTextAngle) {
    TempDir dir;
    bool ok = false;
    const std::string ents = groups({{0, "DIMENSION"},
                                     {70, "32"},
                                     {13, "1"},
                                     {0, "DIMENSION"},
                                     {70, "7"},
                                     {0, "DIMENSION"},
                                     {70, "36"},
                                     {0, "DIMENSION"},
                                     {70, "166"},
                                     {0, "MTEXT"},
                                     {1, "a"},
                                     {11, "1"},
                                     {21, "1"},
                                     {0, "MTEXT"},
                                     {1, "b"},
                                     {11, "1"},
                                     {21, "1"},
                                     {50, "12"}});
    auto rec = readText(dir, section("ENTITIES", ents) + kEof, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(rec->joined(), "dimlinear|dimradial|dimordinate|mtext|mtext");
    EXPECT_DOUBLE_EQ(rec->dims[0].def1.x, 1.0);
    ASSERT_EQ(rec->mtexts.size(), 2u);
    EXPECT_NEAR(rec->mtexts[0].angle, 45.0, 1e-12);
    EXPECT_NEAR(rec->mtexts[1].angle, 12.0, 1e-12);
}

TEST(Objects, ImageDefinitionsAndPlotSettings) {
    TempDir dir;
    bool ok = false;
    const std::string objs = groups({{0, "DICTIONARY"},
                                     {5, "C"},
                                     {3, "X"},
                                     {0, "IMAGEDEF"},
                                     {5, "40"},
                                     {1, "a.png"},
                                     {10, "64"},
                                     {12, "0.5"},
                                     {21, "0.25"},
                                     {0, "PLOTSETTINGS"},
                                     {2, "ignored"},
                                     {6, "Page"},
                                     {40, "1"},
                                     {43, "4"}});
    auto rec =
        readText(dir, section("ENTITIES", groups({{0, "IMAGE"}})) + section("OBJECTS", objs) + kEof, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(rec->joined(), "image|imagedef|plotsettings");
    EXPECT_EQ(rec->imagedefs[0].fileName, "a.png");
    EXPECT_EQ(rec->imagedefs[0].handle, 0x40u);
    EXPECT_DOUBLE_EQ(rec->imagedefs[0].pixelSizeV, 0.25);
    EXPECT_EQ(rec->plotsettings[0].pageName, "Page");
    EXPECT_DOUBLE_EQ(rec->plotsettings[0].marginTop, 4.0);
    rec = readText(dir, section("OBJECTS", groups({{5, "C"}})) + kEof, &ok);
    EXPECT_FALSE(ok);
}

TEST(CodePages, HeaderSwitchesTheDecoding) {
    TempDir dir;
    bool ok = false;
    const std::string head = [](const char* ver) {
        return section("HEADER", groups({{9, "$ACADVER"}, {1, ver}, {9, "$DWGCODEPAGE"}, {3, "ansi_936"}}));
    }("AC1015");
    auto rec = readText(dir, head + section("ENTITIES", groups({{0, "TEXT"}, {1, "\xD6\xD0"}})) + kEof, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(rec->texts[0].text, "\xE4\xB8\xAD");
    std::string page;
    EXPECT_TRUE(rec->header.getStr("$DWGCODEPAGE", &page));
    EXPECT_EQ(page, "ANSI_936");
    dxfRW rw(dir.file("in.dxf").c_str());
    Recorder r;
    ASSERT_TRUE(rw.read(&r, true));
    EXPECT_EQ(rw.getVersion(), AC1015);
    // 2007 and later stay UTF-8 whatever page the header names.
    const std::string head2007 =
        section("HEADER", groups({{9, "$ACADVER"}, {1, "AC1021"}, {9, "$DWGCODEPAGE"}, {3, "ANSI_936"}}));
    rec =
        readText(dir, head2007 + section("ENTITIES", groups({{0, "TEXT"}, {1, "\xE4\xB8\xAD"}})) + kEof, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(rec->texts[0].text, "\xE4\xB8\xAD");
}

// Malformed input: a clear failure, never a crash or an endless loop.
struct Malformed {
    const char* name;
    std::string content;
    bool expectOk;
};

class MalformedFiles : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedFiles, FailCleanly) {
    TempDir dir;
    bool ok = !GetParam().expectOk;
    auto rec = readText(dir, GetParam().content, &ok);
    EXPECT_EQ(ok, GetParam().expectOk) << GetParam().name;
}

std::string hugeCounts() {
    return section(
               "TABLES",
               groups(
                   {{0, "TABLE"}, {2, "LTYPE"}, {0, "LTYPE"}, {2, "X"}, {73, "2000000000"}, {0, "ENDTAB"}})) +
           section("ENTITIES", groups({{0, "LWPOLYLINE"},
                                       {90, "2147483647"},
                                       {10, "1"},
                                       {0, "SPLINE"},
                                       {72, "2000000000"},
                                       {73, "2000000000"},
                                       {74, "-5"},
                                       {0, "LEADER"},
                                       {76, "2000000000"},
                                       {0, "HATCH"},
                                       {91, "2000000000"},
                                       {92, "1"},
                                       {93, "2000000000"}})) +
           kEof;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedFiles,
    ::testing::Values(
        Malformed{"truncated header", groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}}), false},
        Malformed{"truncated value", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n", false},
        Malformed{"garbage", std::string("\x01\x02\xFF\xFEgarbage\n\n\n"), false},
        Malformed{"code line not a number", "abc\nSECTION\nxyz\n", false},
        Malformed{"binary sentinel only", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), false},
        Malformed{"binary garbage", std::string("AutoCAD Binary DXF\r\n\x1a\0\x30\x04zz", 26), false},
        Malformed{"huge counts", hugeCounts(), true}));

} // namespace
