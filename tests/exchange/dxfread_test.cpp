// DXF reading: file form, section loop, blocks, entity loop and malformed files. The rules that
// DXF shares with the native format are checked for both in tests/fileio/formats_read_test.cpp.
#include "dxf_fixture.h"

using namespace dxftest;

namespace {

// The last group of every well-formed text sample below; a file that holds only this group is the
// smallest file that reads without error.
const std::string kEof = groups({{0, "EOF"}});

// Wraps a body in the SECTION/name opening groups and the ENDSEC group. An empty body gives a
// section with nothing in it, which the empty-section checks rely on.
std::string section(const char* name, const std::string& body) {
    return groups({{0, "SECTION"}, {2, name}}) + body + groups({{0, "ENDSEC"}});
}

TEST(ReadFile, FormAndEmptyFiles) {
    TempDir dir;
    // ok starts true, so the first check passes only if readText really reports the failure for
    // the empty file and does not just leave the flag alone.
    bool ok = true;
    auto rec = readText(dir, "", &ok);
    EXPECT_FALSE(ok); // an empty file fails
    // A file holding only the EOF group succeeds but delivers no callback at all, not even a
    // header.
    rec = readText(dir, kEof, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(rec->calls.empty());
    // Both the CRLF line end and a missing line end after the final value must be accepted.
    rec = readText(dir, "  0\r\nEOF", &ok); // final EOF without a line end
    EXPECT_TRUE(ok);
    // A byte-order mark is no part of the first group.
    rec = readText(dir, "\xEF\xBB\xBF" + groups({{999, "marked"}}) + section("HEADER", "") + kEof, &ok);
    // The 999 comment that follows the mark must come back as the header comment, so the mark is
    // stripped before the first code line is parsed as a number.
    EXPECT_TRUE(ok);
    EXPECT_EQ(rec->header.getComments(), "marked");

    // These two failures happen before any parsing. A path that does not exist gives OpenFailed.
    Recorder r;
    dxfRW missing(dir.file("none.dxf").c_str());
    EXPECT_FALSE(missing.read(&r, true));
    EXPECT_EQ(missing.lastError(), dxfRW::OpenFailed);
    // in.dxf is the file readText has just written; the code-page test reads the same name back
    // successfully. The only fault left is the null receiver, which must give NoInterface rather
    // than OpenFailed.
    dxfRW noReceiver(dir.file("in.dxf").c_str());
    EXPECT_FALSE(noReceiver.read(nullptr, true));
    EXPECT_EQ(noReceiver.lastError(), dxfRW::NoInterface);
}

// 999 groups before the first SECTION are joined with a newline into the header's comments:
// "first" and "second" give "first\nsecond". A 999 group inside the HEADER section is dropped, and
// joined() shows that the header callback was the only one.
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

TEST(Blocks, TruncatedBlockStillClosed) {
    TempDir dir;
    bool ok = true;
    // A BLOCK whose LINE has only a layer group; no ENDBLK, ENDSEC or EOF follows, so the file
    // stops mid-record.
    const std::string blocks = groups({{0, "BLOCK"}, {2, "B1"}, {0, "LINE"}, {8, "x"}});
    auto rec = readText(dir, groups({{0, "SECTION"}, {2, "BLOCKS"}}) + blocks, &ok);
    // The read fails, yet the receiver still gets the closing endblock, so every block callback it
    // saw is paired.
    EXPECT_FALSE(ok);
    EXPECT_EQ(rec->joined(), "block B1|endblock"); // the unfinished line is not delivered
}

// Records that the reader passes over (COMBINE, SCREW, HATCHVXQ and ATTRIB with its text group)
// must not appear in joined(). RAY, XLINE, VIEWPORT, 3DFACE and TRACE are delivered even with no
// groups of their own.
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
    // No ENDSEC follows the body: ENDBLK has already ended the entity loop, and the EOF group
    // closes the file.
    auto rec = readText(dir, groups({{0, "SECTION"}, {2, "ENTITIES"}}) + body + kEof, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(rec->joined(), "multiarc|ray|xline|viewport|3dface|trace");
    ASSERT_EQ(rec->multiarcs.size(), 1u);
    // The 10914 group's value, 3, is what comes back in count10914.
    EXPECT_EQ(rec->multiarcs[0].count10914, 3);
    ASSERT_EQ(rec->viewports.size(), 1u);
    // The VIEWPORT carries no width group, so 205 is the value the reader leaves in place when
    // none is read.
    EXPECT_DOUBLE_EQ(rec->viewports[0].pswidth, 205.0);

    // An ENTITIES section with no records reads cleanly and delivers nothing.
    rec = readText(dir, section("ENTITIES", "") + kEof, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(rec->calls.empty());
    // A non-zero group directly after the section name means the entity loop has no record to
    // start with, and the whole read fails.
    rec = readText(dir, groups({{0, "SECTION"}, {2, "ENTITIES"}, {8, "x"}, {0, "ENDSEC"}}) + kEof, &ok);
    EXPECT_FALSE(ok); // the section must open with a record
}

// Vertices belong to the open POLYLINE until SEQEND. A foreign record between them is skipped
// together with its 10 group, and the groups after SEQEND must not overwrite the polyline's layer
// or handle.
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
    // The second POLYLINE has flag 0, no vertices and no SEQEND; the POINT record ends it, and it
    // is still delivered, with an empty vertex list.
    auto rec = readText(dir, section("ENTITIES", pl) + kEof, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(rec->joined(), "polyline|polyline|point");
    ASSERT_EQ(rec->polylines.size(), 2u);
    ASSERT_EQ(rec->polylines[0].vertlist.size(), 3u); // each vertex once, the foreign record left out
    EXPECT_DOUBLE_EQ(rec->polylines[0].vertlist[1]->basePoint.x, 2.0);
    EXPECT_DOUBLE_EQ(rec->polylines[0].vertlist[2]->basePoint.x, 3.0);
    EXPECT_EQ(rec->polylines[0].layer, "Walls"); // the SEQEND's groups are its own
    // Handle values are hexadecimal text: "2A" reads as 0x2A, or 42.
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
    // The four 70 values select dimlinear, dimradial and dimordinate in that order. The fourth,
    // 166, yields no callback at all, so only three dimension calls appear.
    EXPECT_EQ(rec->joined(), "dimlinear|dimradial|dimordinate|mtext|mtext");
    // The 13 group of the first dimension lands in def1.
    EXPECT_DOUBLE_EQ(rec->dims[0].def1.x, 1.0);
    ASSERT_EQ(rec->mtexts.size(), 2u);
    // Without a 50 group, the angle comes from the 11/21 direction (1, 1): atan2(1, 1) is 45
    // degrees.
    EXPECT_NEAR(rec->mtexts[0].angle, 45.0, 1e-12);
    // With both groups given, the explicit 50 value of 12 wins over the direction.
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
    // The IMAGE entity has no groups and is still delivered. The DICTIONARY in OBJECTS is parsed
    // but produces no callback, which is why joined() lists only three calls.
    auto rec =
        readText(dir, section("ENTITIES", groups({{0, "IMAGE"}})) + section("OBJECTS", objs) + kEof, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(rec->joined(), "image|imagedef|plotsettings");
    EXPECT_EQ(rec->imagedefs[0].fileName, "a.png");
    // "40" is read as hexadecimal, giving 0x40.
    EXPECT_EQ(rec->imagedefs[0].handle, 0x40u);
    EXPECT_DOUBLE_EQ(rec->imagedefs[0].pixelSizeV, 0.25);
    // The PLOTSETTINGS 2 group is ignored, and the page name comes from group 6.
    EXPECT_EQ(rec->plotsettings[0].pageName, "Page");
    EXPECT_DOUBLE_EQ(rec->plotsettings[0].marginTop, 4.0);
    // As with ENTITIES, an OBJECTS section that begins with a non-zero group fails the read.
    rec = readText(dir, section("OBJECTS", groups({{5, "C"}})) + kEof, &ok);
    EXPECT_FALSE(ok);
}

TEST(CodePages, HeaderSwitchesTheDecoding) {
    TempDir dir;
    bool ok = false;
    // The lambda is called at once with "AC1015", so head is an R2000 header that names code page
    // ansi_936 in lower case.
    const std::string head = [](const char* ver) {
        return section("HEADER", groups({{9, "$ACADVER"}, {1, ver}, {9, "$DWGCODEPAGE"}, {3, "ansi_936"}}));
    }("AC1015");
    // The TEXT value is two bytes in the header's code page.
    auto rec = readText(dir, head + section("ENTITIES", groups({{0, "TEXT"}, {1, "\xD6\xD0"}})) + kEof, &ok);
    ASSERT_TRUE(ok);
    // The receiver must get the converted text, three UTF-8 bytes, because the header has switched
    // the decoding for everything after it.
    EXPECT_EQ(rec->texts[0].text, "\xE4\xB8\xAD");
    std::string page;
    EXPECT_TRUE(rec->header.getStr("$DWGCODEPAGE", &page));
    // The page name is kept in upper case, whatever case the file used.
    EXPECT_EQ(page, "ANSI_936");
    // The file last written by readText is read again through dxfRW directly, so that the version
    // parsed from $ACADVER can be checked.
    dxfRW rw(dir.file("in.dxf").c_str());
    Recorder r;
    ASSERT_TRUE(rw.read(&r, true));
    EXPECT_EQ(rw.getVersion(), AC1015);
    // 2007 and later stay UTF-8 whatever page the header names.
    const std::string head2007 =
        section("HEADER", groups({{9, "$ACADVER"}, {1, "AC1021"}, {9, "$DWGCODEPAGE"}, {3, "ANSI_936"}}));
    // The same page name under AC1021: the bytes already are UTF-8 and must pass through
    // unchanged.
    rec =
        readText(dir, head2007 + section("ENTITIES", groups({{0, "TEXT"}, {1, "\xE4\xB8\xAD"}})) + kEof, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(rec->texts[0].text, "\xE4\xB8\xAD");
}

// Malformed input: a clear failure, never a crash or an endless loop.
struct Malformed {
    // Label printed with a failing expectation.
    const char* name;
    std::string content;
    // The result readText must report for this content.
    bool expectOk;
};

class MalformedFiles : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedFiles, FailCleanly) {
    TempDir dir;
    // ok is seeded with the opposite of the expected result, so the check fails if readText never
    // sets it.
    bool ok = !GetParam().expectOk;
    auto rec = readText(dir, GetParam().content, &ok);
    EXPECT_EQ(ok, GetParam().expectOk) << GetParam().name;
}

// Declares counts far beyond the groups that follow: 2e9 dashes, 2147483647 vertices, 2e9 knots
// and control points, a negative fit-point count, and 2e9 leader vertices, hatch loops and edges.
// Apart from that, the file ends with EOF, and its case expects success, so the reader must get
// past such counts without failing.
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

// Each case is a file that must fail: cut inside a group, bytes that are not a code line, a
// non-numeric code line, a binary sentinel with nothing after it, or binary bytes that do not form
// a group. The one exception is the huge-counts file.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedFiles,
    ::testing::Values(
        Malformed{"truncated header", groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}}), false},
        Malformed{"truncated value", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n", false},
        Malformed{"garbage", std::string("\x01\x02\xFF\xFEgarbage\n\n\n"), false},
        Malformed{"code line not a number", "abc\nSECTION\nxyz\n", false},
        Malformed{"binary sentinel only", kBinarySentinel, false},
        Malformed{"binary garbage", kBinarySentinel + "\x30\x04zz", false},
        Malformed{"huge counts", hugeCounts(), true}), dxftest::NameOfCase());

// A read that stops says why and where: the reader's place (line or byte offset, group code),
// the section and the record; a sub-reader that stops ends the whole read at once.
struct ReadError {
    const char* name;
    std::string content;
    // The code lastError() must give after the failed read.
    dxfRW::Error error;
    std::vector<std::string> said; // parts of the error text
    const char* calls;             // what was delivered before the stop
};

class ReadErrors : public ::testing::TestWithParam<ReadError> {};

// The content is written raw, not through readText, so that the same dxfRW object can be asked for
// lastError() and errorText() after the read. Each expected fragment must appear somewhere in that
// text.
TEST_P(ReadErrors, TellWhyAndWhere) {
    const ReadError& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("in.dxf");
    writeFile(path, c.content);
    Recorder rec;
    dxfRW rw(path.c_str());
    EXPECT_FALSE(rw.read(&rec, true)) << c.name;
    EXPECT_EQ(rw.lastError(), c.error) << c.name << ": " << rw.errorText();
    for (const std::string& part : c.said)
        EXPECT_NE(rw.errorText().find(part), std::string::npos) << c.name << ": " << rw.errorText();
    EXPECT_EQ(rec.joined(), c.calls) << c.name;
}

// Binary DXF: the sentinel, then groups of 2-byte codes.
std::string binaryFile(const std::string& groups) {
    return kBinarySentinel + groups;
}

// Binary groups that open ENTITIES and a LINE record. Their byte length places the faulty group
// for offsetOf.
const std::string kEntitiesBin = binText(0, "SECTION") + binText(2, "ENTITIES") + binText(0, "LINE");
// Groups that would read as a sound end of the section and file; after a code without a type the
// reader has lost its place, and reading on would take them for the file's end.
const std::string kSoundTail = binText(0, "ENDSEC") + binText(0, "EOF");
// Leaves the reader inside layer entry A of the LAYER table, with no ENDTAB yet.
const std::string kTableBin = binText(0, "SECTION") + binText(2, "TABLES") + binText(0, "TABLE") +
                              binText(2, "LAYER") + binText(0, "LAYER") + binText(2, "A");
// Leaves the reader inside block B1's LINE record, after its layer group.
const std::string kBlockBin = binText(0, "SECTION") + binText(2, "BLOCKS") + binText(0, "BLOCK") +
                              binText(2, "B1") + binText(0, "LINE") + binText(8, "x");

// The byte offset at which a group placed right after `before` starts. The 22-byte sentinel (its
// size is checked in the write tests) comes first, so a fault just past kEntitiesBin is reported
// at 22 plus kEntitiesBin's length.
std::string offsetOf(const std::string& before) {
    return "byte offset " + std::to_string(kBinarySentinel.size() + before.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadErrors,
    ::testing::Values(
        ReadError{"text, value cut",
                  "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n",
                  dxfRW::Truncated,
                  {"ends inside a group", "at line 7 (group code 10)", "in section ENTITIES, record LINE"},
                  ""},
        ReadError{"text, table cut",
                  groups({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "A"}}),
                  dxfRW::Truncated,
                  {"ends before its end marker", "at line 13 (end of file), after 6 groups in section TABLES"},
                  ""},
        ReadError{"text, record in the header",
                  groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "LINE"}}) + kEof,
                  dxfRW::BadStructure,
                  {"HEADER section holds a record", "at line 9 (group code 0)", "in section HEADER"},
                  ""},
        ReadError{"binary, code without type",
                  binaryFile(kEntitiesBin + binCode(1072) + binText(8, "x") + kSoundTail),
                  dxfRW::BadGroup,
                  {"group code 1072 has no known value type", offsetOf(kEntitiesBin) + " (group code 1072)",
                   "record LINE"},
                  ""},
        ReadError{"binary, value cut",
                  binaryFile(kEntitiesBin + binCode(10) + "1234"),
                  dxfRW::Truncated,
                  {offsetOf(kEntitiesBin) + " (group code 10)", "in section ENTITIES, record LINE"},
                  ""},
        ReadError{"binary, table stops the read",
                  binaryFile(kTableBin + binCode(1072) + binText(0, "ENDTAB") + kSoundTail),
                  dxfRW::BadGroup,
                  {offsetOf(kTableBin) + " (group code 1072)", "in section TABLES"},
                  ""},
        ReadError{"binary, block stops the read",
                  binaryFile(kBlockBin + binCode(1072) + binText(0, "ENDBLK") + kSoundTail),
                  dxfRW::BadGroup,
                  {offsetOf(kBlockBin) + " (group code 1072)", "in section BLOCKS, record LINE"},
                  "block B1|endblock"}), dxftest::NameOfCase());

} // namespace
