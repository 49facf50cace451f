// Reading rules of the two group-code formats side by side: each case is read from the same bytes
// by the DXF reader and by the native reader, with one expectation where the formats agree and one
// per format where their rules differ. Both read through the one group reader, so a broken file
// fails the same way in both: with a reason and the place in the file.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <regex>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "fileio/vxq/vxqrw.h"
#include "tests/exchange/dxf_fixture.h"
#include "vxq_fixture.h"

namespace {

using dxftest::binCode;
using dxftest::binInt;
using dxftest::binReal;
using dxftest::binText;
using dxftest::groups;
using dxftest::kBinarySentinel;
using dxftest::Recorder;
using dxftest::TempDir;

enum class Format { Dxf, Vxq };

const char* formatName(Format f) {
    return f == Format::Dxf ? "Dxf" : "Vxq";
}

struct Outcome {
    bool ok = false;
    std::string error;
    std::unique_ptr<Recorder> rec{new Recorder};
};

Outcome readAs(Format f, const std::string& path, bool extrusion = true) {
    Outcome o;
    if (f == Format::Dxf) {
        dxfRW rw(path.c_str());
        o.ok = rw.read(o.rec.get(), extrusion);
        o.error = rw.errorText();
    } else {
        vxqRW rw(path.c_str());
        o.ok = rw.read(o.rec.get(), extrusion);
        o.error = rw.errorText();
    }
    return o;
}

const std::string kEof = groups({{0, "EOF"}});

std::string sectionText(const char* name, const std::string& body) {
    return groups({{0, "SECTION"}, {2, name}}) + body + groups({{0, "ENDSEC"}});
}

// ------------------------------------------------------------------------------------------------
// Named cases

struct RuleCase {
    const char* name;
    std::string text;
    bool extrusion;
    bool ok;
    const char* dxfCalls; // what the DXF reader delivers
    const char* vxqCalls; // what the native reader delivers; nullptr: the same
    std::function<void(Format, const Outcome&)> check;
};

std::string extrudedArcAndLine() {
    return sectionText("ENTITIES", groups({{0, "ARC"},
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
                                           {230, "-1"}})) +
           kEof;
}

// Tables whose entries each start fresh, with a foreign record among the layers and tables that
// no reader takes (VIEW, BLOCK_RECORD).
std::string tablesWithForeignRecord() {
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
    return sectionText("TABLES", dims + layers + ltypes + other) + kEof;
}

// Declared counts that disagree with the dashes, extended data, a style's font family.
std::string tablesWithCounts() {
    return groups({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"},   {2, "VIEW"},   {0, "VIEW"},   {2, "V1"},
                   {0, "ENDTAB"},  {0, "TABLE"},  {2, "LTYPE"},   {0, "LTYPE"},  {2, "DASH"},   {73, "9"},
                   {40, "99"},     {49, "2"},     {74, "0"},      {49, "-1"},    {74, "0"},     {0, "ENDTAB"},
                   {0, "TABLE"},   {2, "LAYER"},  {0, "LAYER"},   {2, "Cut"},    {62, "3"},     {370, "25"},
                   {1000, "note"}, {0, "LAYER"},  {2, "Mark"},    {0, "ENDTAB"}, {0, "TABLE"},  {2, "STYLE"},
                   {0, "STYLE"},   {2, "Big"},    {3, "simplex"}, {1071, "34"},  {0, "ENDTAB"}, {0, "ENDSEC"},
                   {0, "EOF"}});
}

std::string blocksAndEntities() {
    const std::string line = groups({{0, "LINE"}, {8, "Walls"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}});
    const std::string blocks =
        groups({{0, "BLOCK"}, {2, "Empty"}, {0, "ENDBLK"}, {5, "21"}, {0, "BLOCK"}, {2, "Full"}, {10, "1"}}) +
        line + groups({{0, "POINT"}, {10, "3"}, {0, "ENDBLK"}, {8, "0"}});
    return sectionText("BLOCKS", blocks) + sectionText("ENTITIES", line + groups({{0, "POINT"}, {10, "5"}})) +
           kEof;
}

std::string readOnlyRecords() {
    return sectionText(
               "ENTITIES",
               groups({{0, "TRACE"},  {12, "1"},        {0, "3DFACE"}, {70, "5"},       {0, "RAY"},
                       {11, "1"},     {0, "XLINE"},     {21, "1"},     {0, "VIEWPORT"}, {40, "50"},
                       {69, "2"},     {0, "DIMENSION"}, {70, "38"},    {13, "1"},       {0, "DIMENSION"},
                       {70, "9"},     {0, "MTEXT"},     {1, "plain"},  {0, "HATCH"},    {2, "SOLID"},
                       {0, "LEADER"}, {76, "1"},        {10, "1"},     {20, "2"},       {30, "0"}})) +
           kEof;
}

std::string polylineWithSeqend() {
    return sectionText("ENTITIES", groups({{0, "POLYLINE"},
                                           {5, "A1"},
                                           {70, "1"},
                                           {0, "VERTEX"},
                                           {10, "1"},
                                           {20, "2"},
                                           {0, "VERTEX"},
                                           {10, "3"},
                                           {20, "4"},
                                           {42, "0.5"},
                                           {0, "SEQEND"},
                                           {5, "AB"},
                                           {0, "POINT"},
                                           {10, "9"}})) +
           kEof;
}

// Carriage returns before the line feeds, foreign sections, comments before and after the first
// record.
const char* const kForeignSections =
    "999\r\nfirst\r\n  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$CLAYER\r\n  8\r\nA\r\n"
    "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nCLASSES\r\n  0\r\nCLASS\r\n  1\r\nX\r\n  2\r\nNotASection\r\n"
    " 90\r\n0\r\n"
    "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nTHUMBNAIL\r\n 90\r\n1\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
    "  0\r\nMTEXT\r\n  1\r\nskipped\r\n  0\r\nHATCH\r\n  2\r\nSOLID\r\n"
    "  0\r\nPOINT\r\n  8\r\nLayer A\r\n 10\r\n1.5\r\n999\r\nlater\r\n"
    "  0\r\nENDSEC\r\n  0\r\nEOF";

const std::vector<RuleCase>& ruleCases() {
    static const std::vector<RuleCase> cases = {
        {"ExtrusionTurnsObjectCoordinatesIntoWorld", extrudedArcAndLine(), true, true, "arc|line", nullptr,
         [](Format, const Outcome& o) {
             const DRW_Arc& a = o.rec->arcs.at(0);
             EXPECT_NEAR(a.basePoint.x, -3.0, 1e-12);
             EXPECT_NEAR(a.basePoint.y, 4.0, 1e-12);
             EXPECT_NEAR(a.staangle, M_PI / 2, 1e-12);
             EXPECT_NEAR(a.endangle, 5 * M_PI / 6, 1e-12);
             EXPECT_DOUBLE_EQ(o.rec->lines.at(0).basePoint.x, 3.0); // a line keeps its coordinates
         }},
        {"ExtrusionLeftAloneWhenNotAsked", extrudedArcAndLine(), false, true, "arc|line", nullptr,
         [](Format, const Outcome& o) { EXPECT_NEAR(o.rec->arcs.at(0).basePoint.x, 3.0, 1e-12); }},
        {"PolylineVerticesAndSeqend", polylineWithSeqend(), true, true, "polyline|point", nullptr,
         [](Format f, const Outcome& o) {
             const DRW_Polyline& pl = o.rec->polylines.at(0);
             ASSERT_EQ(pl.vertlist.size(), 2u);
             EXPECT_EQ(pl.vertlist[1]->basePoint.x, 3);
             EXPECT_EQ(pl.vertlist[1]->bulge, 0.5);
             EXPECT_EQ(pl.flags, 1);
             // DXF keeps the SEQEND's groups to the SEQEND; the native reader gives them to the
             // polyline, whose handle is then the SEQEND's.
             EXPECT_EQ(pl.handle, f == Format::Dxf ? 0xA1u : 0xABu);
             EXPECT_EQ(o.rec->points.at(0).basePoint.x, 9);
         }},
        {"ReadOnlyRecordsReachTheirCallbacks", readOnlyRecords(), true, true,
         "trace|3dface|ray|xline|viewport|dimordinate|mtext|hatch|leader",
         "trace|3dface|ray|xline|viewport|dimordinate|leader", // no MTEXT and HATCH in the native form
         [](Format, const Outcome& o) {
             EXPECT_EQ(o.rec->faces.at(0).invisibleflag, 5);
             EXPECT_EQ(o.rec->viewports.at(0).pswidth, 50);
             EXPECT_EQ(o.rec->dims.at(0).def1.x, 1); // kind 38 & 15 = 6; kind 9 does not exist
             EXPECT_EQ(o.rec->leaders.at(0).vertexlist.size(), 1u);
         }},
        {"BlocksAndTheirEntities", blocksAndEntities(), true, true,
         "block Empty|endblock|block Full|line|point|endblock|line|point", nullptr,
         [](Format f, const Outcome& o) {
             ASSERT_EQ(o.rec->blocks.size(), 2u);
             EXPECT_EQ(o.rec->blocks[1].basePoint.x, 1);
             ASSERT_EQ(o.rec->lines.size(), 2u);
             // The native reader passes over the first group after a block's first record name
             // (its writer puts the handle there); DXF gives it to the entity.
             EXPECT_EQ(o.rec->lines[0].layer, f == Format::Dxf ? "Walls" : "0");
             EXPECT_EQ(o.rec->lines[1].layer, "Walls");
             EXPECT_DOUBLE_EQ(o.rec->lines[0].basePoint.x, 1.0);
             EXPECT_EQ(o.rec->points.at(0).basePoint.x, 3);
             EXPECT_EQ(o.rec->points.at(1).basePoint.x, 5);
         }},
        {"TableEntriesStartFresh", tablesWithForeignRecord(), true, true,
         "dimstyle FIRST|dimstyle SECOND|layer A|layer B|ltype DASH|ltype PLAIN",
         // The native reader parses a foreign record's groups into the entry read last and hands
         // that over again.
         "dimstyle FIRST|dimstyle SECOND|layer A|layer X|layer B|ltype DASH|ltype PLAIN",
         [](Format f, const Outcome& o) {
             const auto& r = *o.rec;
             ASSERT_EQ(r.dimstyles.size(), 2u);
             EXPECT_EQ(r.dimstyles[0].dimpost, "mm");
             EXPECT_DOUBLE_EQ(r.dimstyles[0].dimasz, 3.5);
             EXPECT_EQ(r.dimstyles[1].dimpost, "");
             EXPECT_DOUBLE_EQ(r.dimstyles[1].dimasz, 0.18);
             EXPECT_EQ(r.layers.at(0).color, 1);
             EXPECT_EQ(r.layers.at(0).plotStyleHandle, "F");
             const DRW_Layer& b = r.layers.back();
             EXPECT_EQ(b.plotStyleHandle, "");
             EXPECT_EQ(b.materialHandle, "");
             if (f == Format::Vxq)
                 EXPECT_EQ(r.layers.at(1).color, 5);
             ASSERT_EQ(r.ltypes.size(), 2u);
             EXPECT_EQ(r.ltypes[0].dashCount, 3);
             EXPECT_DOUBLE_EQ(r.ltypes[0].patternLength, 6.0);
             EXPECT_TRUE(r.ltypes[1].dashes.empty());
         }},
        {"TableCountsFollowWhatWasRead", tablesWithCounts(), true, true,
         "ltype DASH|layer Cut|layer Mark|style Big", nullptr,
         [](Format, const Outcome& o) {
             const auto& r = *o.rec;
             EXPECT_EQ(r.ltypes.at(0).dashCount, 2);       // recounted from the dashes read
             EXPECT_EQ(r.ltypes.at(0).patternLength, 3.0); // sum of their absolute lengths
             EXPECT_EQ(r.layers.at(0).color, 3);
             EXPECT_EQ(r.layers.at(0).extendedData.size(), 1u);
             EXPECT_EQ(r.layers.at(1).color, 7);
             EXPECT_EQ(r.styles.at(0).fontFamily, 34);
         }},
        {"ForeignSectionsAndComments", kForeignSections, true, true, "header|mtext|hatch|point",
         "header|point",
         [](Format, const Outcome& o) {
             EXPECT_EQ(o.rec->points.at(0).layer, "Layer A");
             EXPECT_EQ(o.rec->points.at(0).basePoint.x, 1.5);
             EXPECT_EQ(o.rec->header.getComments(), "first");
         }},
        {"ForeignLastSectionLeftOpen", groups({{0, "SECTION"}, {2, "THUMBNAILIMAGE"}, {90, "3"}}) + kEof,
         true, true, "", nullptr, nullptr},
        {"NoEndMarkerFailsAfterEveryCallback", sectionText("ENTITIES", groups({{0, "POINT"}})), true, false,
         "point", nullptr, nullptr},
        {"RecordInsideTheHeaderFails",
         groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1021"}, {0, "SECTION"}}) + kEof, true,
         false, "", nullptr,
         [](Format, const Outcome& o) {
             EXPECT_FALSE(o.rec->gotHeader);
             EXPECT_NE(o.error.find("HEADER"), std::string::npos) << o.error;
             EXPECT_NE(o.error.find("at line 9 (group code 0)"), std::string::npos) << o.error;
         }},
    };
    return cases;
}

class ReadRules : public ::testing::TestWithParam<std::tuple<std::size_t, Format>> {};

TEST_P(ReadRules, BothFormats) {
    const RuleCase& c = ruleCases()[std::get<0>(GetParam())];
    const Format f = std::get<1>(GetParam());
    TempDir dir;
    const std::string path = dir.file(f == Format::Dxf ? "in.dxf" : "in.vxq");
    dxftest::writeFile(path, c.text);
    const Outcome o = readAs(f, path, c.extrusion);
    EXPECT_EQ(o.ok, c.ok) << o.error;
    EXPECT_EQ(o.ok, o.error.empty()) << o.error;
    EXPECT_EQ(o.rec->joined(), f == Format::Vxq && c.vxqCalls ? c.vxqCalls : c.dxfCalls);
    if (c.check)
        c.check(f, o);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadRules,
                         ::testing::Combine(::testing::Range<std::size_t>(0, ruleCases().size()),
                                            ::testing::Values(Format::Dxf, Format::Vxq)),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, Format>>& info) {
                             return std::string(ruleCases()[std::get<0>(info.param)].name) + "_" +
                                    formatName(std::get<1>(info.param));
                         });

// ------------------------------------------------------------------------------------------------
// Broken files

// The place an error text names ("at line 7", "at byte offset 120"), or -1.
long long placeIn(const std::string& error, const char* unit) {
    std::smatch m;
    if (!std::regex_search(error, m, std::regex(std::string("at ") + unit + " ([0-9]+)")))
        return -1;
    return std::stoll(m[1]);
}

struct CutForm {
    const char* name;
    Format format;
    bool binary;
};

class CutFiles : public ::testing::TestWithParam<CutForm> {};

// A file cut anywhere fails with a reason whose place lies inside what is left of the file.
TEST_P(CutFiles, FailWithAReasonAndAPlace) {
    const CutForm& c = GetParam();
    TempDir dir;
    std::string full;
    if (c.format == Format::Dxf) {
        const std::string p = dir.file("full.dxf");
        dxftest::SampleDrawing s;
        dxfRW rw(p.c_str());
        s.rw = &rw;
        ASSERT_TRUE(rw.write(&s, AC1015, c.binary));
        full = dxftest::readFile(p);
    } else {
        full = vxqtest::writeSmallDrawing(dir.file("full.vxq"), c.binary);
    }
    ASSERT_GT(full.size(), 200u);
    const std::string path = dir.file("cut");
    dxftest::writeFile(path, full);
    ASSERT_TRUE(readAs(c.format, path).ok);
    for (std::size_t cut = 0; cut < full.size(); cut += (cut < 64 || cut + 64 > full.size()) ? 1 : 53) {
        // A file that lost only what ends its last value ("EOF" without its line end or its zero
        // byte) is complete.
        const bool complete = cut == full.size() - 1;
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const std::string left = full.substr(0, cut);
        dxftest::writeFile(path, left);
        const Outcome o = readAs(c.format, path);
        ASSERT_EQ(o.ok, complete) << o.error;
        if (complete)
            continue;
        const long long byte = placeIn(o.error, "byte offset");
        const long long line = placeIn(o.error, "line");
        ASSERT_TRUE(byte >= 0 || line >= 1) << o.error;
        if (byte >= 0)
            EXPECT_LE(byte, static_cast<long long>(cut)) << o.error;
        else
            EXPECT_LE(line, static_cast<long long>(std::count(left.begin(), left.end(), '\n')) + 1)
                << o.error;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, CutFiles,
                         ::testing::Values(CutForm{"DxfText", Format::Dxf, false},
                                           CutForm{"DxfBinary", Format::Dxf, true},
                                           CutForm{"VxqText", Format::Vxq, false},
                                           CutForm{"VxqBinary", Format::Vxq, true}),
                         dxftest::NameOfCase());

// Old native files wrote the value of group 90 in 2 bytes (here an image definition's class
// version, then its file name). The native reader takes such a value as 2 bytes; DXF keeps group
// 90 in 4 bytes in every file, so there the same bytes break at the name, where the reader says.
TEST(GroupNinetyInFiles, OldNativeFileReadsDxfStops) {
    TempDir dir;
    const std::string before = kBinarySentinel + binText(0, "SECTION") + binText(2, "OBJECTS") +
                               binText(0, "IMAGEDEF") + binText(5, "40") + binInt(90, 0, 2) + binCode(1);
    const std::string file =
        before + "a.png" + std::string(1, '\0') + binReal(10, 64) + binText(0, "ENDSEC") + binText(0, "EOF");
    const std::string path = dir.file("old.vxq");
    dxftest::writeFile(path, file);

    const Outcome vxq = readAs(Format::Vxq, path);
    ASSERT_TRUE(vxq.ok) << vxq.error;
    ASSERT_EQ(vxq.rec->imagedefs.size(), 1u);
    EXPECT_EQ(vxq.rec->imagedefs[0].fileName, "a.png");
    EXPECT_EQ(vxq.rec->imagedefs[0].pixelsU, 64);

    const Outcome dxf = readAs(Format::Dxf, path);
    EXPECT_FALSE(dxf.ok);
    // A 4-byte value swallows the code 1 and the reader stops at the name's first two bytes.
    EXPECT_NE(dxf.error.find("at byte offset " + std::to_string(before.size()) + " (group code"),
              std::string::npos)
        << dxf.error;
    EXPECT_NE(dxf.error.find("has no known value type"), std::string::npos) << dxf.error;
}

// Captures what the process writes to its error stream, where the debug log goes.
class StderrCapture {
public:
    explicit StderrCapture(const std::string& file) : path_(file) {
        std::fflush(stderr);
        saved_ = ::dup(2);
        FILE* f = std::fopen(file.c_str(), "w");
        if (f) {
            ::dup2(::fileno(f), 2);
            std::fclose(f);
        }
    }
    ~StderrCapture() { restore(); }
    std::string text() {
        restore();
        return dxftest::readFile(path_);
    }

private:
    void restore() {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    std::string path_;
    int saved_ = -1;
};

// A failure deep inside a table is logged once, not again by each level it passes on the way out.
TEST(ReadFailures, AreLoggedOnce) {
    // The debug log picks its destination from an ini file in the program's folder, which is the
    // working folder here: an empty one keeps it on the error stream.
    TempDir home;
    char before[4096] = {};
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(::chdir(home.path().c_str()), 0);
    struct Back {
        const char* to;
        ~Back() {
            if (::chdir(to) != 0) {
            }
        }
    } back{before};
    for (Format f : {Format::Dxf, Format::Vxq}) {
        SCOPED_TRACE(formatName(f));
        TempDir dir;
        const std::string path = dir.file(std::string("broken_") + formatName(f));
        dxftest::writeFile(path, kBinarySentinel + binText(0, "SECTION") + binText(2, "TABLES") +
                                     binText(0, "TABLE") + binText(2, "LAYER") + binText(0, "LAYER") +
                                     binCode(1072) + binText(0, "ENDTAB") + binText(0, "ENDSEC") +
                                     binText(0, "EOF"));
        Outcome o;
        StderrCapture capture(dir.file("log"));
        o = readAs(f, path);
        const std::string log = capture.text();
        EXPECT_FALSE(o.ok);
        EXPECT_NE(o.error.find("1072"), std::string::npos) << o.error;
        std::size_t lines = 0;
        for (std::size_t at = log.find(path); at != std::string::npos; at = log.find(path, at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << log;
    }
}

} // namespace
