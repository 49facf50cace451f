// R2000 DWG files written by the test-side writer, read through dwgR into the same receiver as
// DXF: the drawing, its DXF twin, damaged files and seeded random damage.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "exchange/dwg/libdwgr.h"
#include "tests/exchange/dwg_fixture.h"
#include "tests/exchange/dxf_fixture.h"

namespace {

using dwgtest::R2000File;

using namespace dwgsample;

// Runs the dwgR reader over DWG bytes built by the test fixtures and checks what reaches the same
// dxftest::Recorder that DXF reading fills. readDwgBytes writes the bytes to a temporary file,
// runs one read and copies out the result flag, error code, version and error text into a DwgRead,
// whose recorder sits behind a unique_ptr so its address stays fixed while the reader holds it and
// the struct can still be returned by move. The tests read the sample drawing as a 2000 file and
// as a paged 2004 file, compare it with an equivalent DXF stream, and damage it in chosen or
// seeded random ways, each expected to fail with a particular error while the rest still arrives.
struct DwgRead {
    std::unique_ptr<dxftest::Recorder> rec;
    bool ok = false;
    int error = 0;
    int version = 0;
    std::string text;
};

// With the default name every call writes to the same path inside dir, so loops within a test
// reuse one file. The error, version and text are read only after read returns, so they describe
// this read alone; the recorder keeps whatever was delivered even when read fails, which the
// damage tests rely on.
DwgRead readDwgBytes(const dxftest::TempDir& dir, const std::string& bytes, const char* name = "in.dwg") {
    const std::string path = dir.file(name);
    dxftest::writeFile(path, bytes);
    DwgRead r;
    r.rec.reset(new dxftest::Recorder);
    dwgR reader(path.c_str());
    r.ok = reader.read(r.rec.get(), true);
    r.error = reader.getError();
    r.version = reader.getVersion();
    r.text = reader.errorText();
    return r;
}

// Checks both the order of receiver calls and the values the sample carries, so a change in either
// shows up here.
TEST(DwgR2000, ReadsTheSampleDrawing) {
    dxftest::TempDir dir;
    R2000File f = sampleDrawing();
    const DwgRead r = readDwgBytes(dir, f.file());
    EXPECT_TRUE(r.ok) << r.text;
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.version, AC1015);
    // Tables come first (line types, layers, style, appid), then each block with its contents
    // between block and endblock, and the model-space entities last; *Model_Space has nothing
    // between its block and endblock because its entities follow the Bracket block.
    const std::vector<std::string> want = {"header",        "ltype ByBlock",
                                           "ltype ByLayer", "ltype Continuous",
                                           "ltype DASHED",  "layer 0",
                                           "layer Cut",     "style Standard",
                                           "appid ACAD",    "block *Model_Space",
                                           "endblock",      "block Bracket",
                                           "line",          "line",
                                           "endblock",      "line",
                                           "circle",        "arc",
                                           "point",         "text",
                                           "insert",        "lwpolyline"};
    EXPECT_EQ(r.rec->calls, want);

    const dxftest::Recorder& d = *r.rec;
    double v = 0;
    // getDouble and getInt are reached through const_cast because d is a const reference to the
    // recorder's header.
    ASSERT_TRUE(const_cast<DRW_HeaderVars&>(d.header).getDouble("LTSCALE", &v));
    EXPECT_EQ(v, 2.5);
    int units = 0;
    ASSERT_TRUE(const_cast<DRW_HeaderVars&>(d.header).getInt("INSUNITS", &units));
    EXPECT_EQ(units, 4);

    // Indexes follow the call order above: layers[1] is Cut and ltypes[3] is DASHED.
    ASSERT_EQ(d.layers.size(), 2u);
    EXPECT_EQ(d.layers[1].lineType, "DASHED");
    EXPECT_EQ(d.layers[1].color, 1);
    EXPECT_EQ(d.ltypes[3].desc, "Dashed __ __");
    EXPECT_EQ(d.styles[0].font, "txt");

    // blocks[1] is Bracket; lines[0] and lines[1] are its two lines, and lines[2] is the one
    // model-space line.
    ASSERT_EQ(d.blocks.size(), 2u);
    EXPECT_EQ(d.blocks[1].basePoint.x, 5.0);
    ASSERT_EQ(d.lines.size(), 3u);
    EXPECT_EQ(d.lines[1].secPoint.y, 10.0);
    EXPECT_EQ(d.lines[2].basePoint.x, 1.5);
    EXPECT_EQ(d.lines[2].secPoint.x, -3.25);
    EXPECT_EQ(d.lines[2].secPoint.y, 4.0);
    ASSERT_EQ(d.circles.size(), 1u);
    EXPECT_EQ(d.circles[0].radious, 7.5);
    EXPECT_EQ(d.circles[0].layer, "Cut");
    EXPECT_EQ(d.circles[0].color, 3);
    ASSERT_EQ(d.arcs.size(), 1u);
    // The arc's end angle arrives in radians, while the text angle below is checked in degrees
    // (30).
    EXPECT_NEAR(d.arcs[0].endangle, M_PI / 2, 1e-12);
    ASSERT_EQ(d.points.size(), 1u);
    EXPECT_EQ(d.points[0].basePoint.z, 3.0);
    ASSERT_EQ(d.texts.size(), 1u);
    EXPECT_EQ(d.texts[0].text, "Hello DWG");
    EXPECT_EQ(d.texts[0].style, "Standard");
    EXPECT_NEAR(d.texts[0].angle, 30.0, 1e-9);
    ASSERT_EQ(d.inserts.size(), 1u);
    EXPECT_EQ(d.inserts[0].name, "Bracket");
    EXPECT_EQ(d.inserts[0].xscale, 2.0);
    EXPECT_EQ(d.inserts[0].layer, "Cut");
    ASSERT_EQ(d.lwpolylines.size(), 1u);
    ASSERT_EQ(d.lwpolylines[0].vertlist.size(), 3u);
    EXPECT_EQ(d.lwpolylines[0].vertlist[2]->y, 5.0);
    EXPECT_EQ(d.lwpolylines[0].vertlist[1]->bulge, 1.0);
    // Bit 1 of the flags is the closed flag, the same value the DXF twin gives with group 70.
    EXPECT_EQ(d.lwpolylines[0].flags & 1, 1);
}

// The same drawing as a 2004 file of compressed pages gives the same calls and values.
TEST(DwgR2004, ReadsTheSampleDrawingFromPages) {
    dxftest::TempDir dir;
    std::string bytes;
    {
        // in2004 lives only while the 2004 bytes are built; the 2000 reference file below is built
        // after it has gone out of scope.
        dwgtest::R2004Objects in2004;
        R2000File f = sampleDrawing();
        bytes = f.file2004();
    }
    const DwgRead r = readDwgBytes(dir, bytes);
    EXPECT_TRUE(r.ok) << r.text;
    EXPECT_EQ(r.version, AC1018);
    dxftest::TempDir dir2;
    R2000File f2000 = sampleDrawing();
    const DwgRead r2000 = readDwgBytes(dir2, f2000.file());
    // Only the container differs, so the whole call sequence must match the plain 2000 read, not
    // just the spot-checked values.
    EXPECT_EQ(r.rec->calls, r2000.rec->calls);
    ASSERT_EQ(r.rec->circles.size(), 1u);
    EXPECT_EQ(r.rec->circles[0].radious, 7.5);
    EXPECT_EQ(r.rec->circles[0].color, 3);
    EXPECT_EQ(r.rec->layers.at(1).color, 1);
    ASSERT_EQ(r.rec->texts.size(), 1u);
    EXPECT_EQ(r.rec->texts[0].text, "Hello DWG");
    ASSERT_EQ(r.rec->lwpolylines.size(), 1u);
    EXPECT_EQ(r.rec->lwpolylines[0].vertlist.size(), 3u);
}

// An object placed outside the object data is lost alone; the objects after it are still read.
TEST(DwgR2004, ObjectOutsideTheDataIsLostAlone) {
    dxftest::TempDir dir;
    std::string bytes;
    {
        dwgtest::R2004Objects in2004;
        R2000File f = sampleDrawing();
        std::vector<std::pair<std::string, std::string>> secs = {{"AcDb:Header", f.header()},
                                                                 {"AcDb:Classes", f.classesSection()}};
        // The object data is fixed before any location is changed, so the bytes themselves stay
        // intact and only the map points astray.
        const std::string objs = f.objectsData(0);
        // The circle is placed exactly at the end of the data (offset objs.size()) and the arc
        // 1,000,000 bytes past it, covering a just-outside and a far-outside offset.
        for (std::uint32_t h : {static_cast<std::uint32_t>(hCircle), static_cast<std::uint32_t>(hArc)})
            f.locations[h] = static_cast<std::uint32_t>(objs.size()) + (h == hCircle ? 0u : 1000000u);
        // The map must be built after the locations are changed, or it would still hold the true
        // offsets.
        secs.push_back({"AcDb:Handles", f.objectMap()});
        secs.push_back({"AcDb:AcDbObjects", objs});
        bytes = R2000File::pagedFile("AC1018", secs);
    }
    const DwgRead r = readDwgBytes(dir, bytes);
    // The error is reported, yet the point, text and lwpolyline stored after the lost objects
    // still come through.
    EXPECT_EQ(r.error, dwgR::BadEntities) << r.text;
    EXPECT_EQ(r.rec->circles.size(), 0u);
    EXPECT_EQ(r.rec->arcs.size(), 0u);
    EXPECT_EQ(r.rec->points.size(), 1u);
    EXPECT_EQ(r.rec->texts.size(), 1u);
    EXPECT_EQ(r.rec->lwpolylines.size(), 1u);
}

// Page sizes the file cannot hold are refused before anything is allocated for them.
TEST(DwgR2004, RefusesPagesLargerThanTheFileAllows) {
    struct Case {
        const char* name;
        std::uint32_t pageSize;
        int error;
    };
    dxftest::TempDir dir;
    // Two values near the top of the 32-bit range and one far too small; all three must end in
    // BadHeader.
    for (const Case& c : {Case{"two gigabytes", 0x7FFFFFFFu, dwgR::BadHeader},
                          Case{"four gigabytes less one", 0xFFFFFFFFu, dwgR::BadHeader},
                          Case{"smaller than its data", 1u, dwgR::BadHeader}}) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        {
            dwgtest::R2004Objects in2004;
            R2000File f = sampleDrawing();
            // headerPageSize is the one value changed from the sample, so the circle count below
            // shows the damage stays with that page.
            f.headerPageSize = c.pageSize;
            bytes = f.file2004();
        }
        const DwgRead r = readDwgBytes(dir, bytes);
        EXPECT_EQ(r.error, c.error) << r.text;
        EXPECT_EQ(r.rec->circles.size(), 1u); // the other sections are still read
    }
}

// Damage to the page structures of a 2004 file fails the right step without reading outside.
TEST(DwgR2004, RandomDamageNeverCrashes) {
    dxftest::TempDir dir;
    std::string good;
    {
        dwgtest::R2004Objects in2004;
        good = sampleDrawing().file2004();
    }
    // A fixed seed makes the 300 damaged files the same on every run, so a crash can be
    // reproduced.
    std::mt19937 rng(33);
    for (int round = 0; round < 300; ++round) {
        std::string s = good;
        // rng() % 8 gives 0 to 7, so each round overwrites 1 to 8 bytes.
        const int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; ++e)
            s[rng() % s.size()] = static_cast<char>(rng());
        // Rounds 0, 10, ..., 290 (30 in all) also cut the file to a length from 0 up to one byte
        // short of its size.
        if (round % 10 == 0)
            s.resize(rng() % s.size());
        const DwgRead r = readDwgBytes(dir, s);
        // A read may still succeed on damaged bytes; the test asks only that it returns and that a
        // failure carries a nonzero error.
        if (!r.ok)
            EXPECT_NE(r.error, 0);
    }
}

// The same drawing written as DXF gives the same geometry through the same receiver.
TEST(DwgR2000, MatchesItsDxfTwin) {
    dxftest::TempDir dir;
    R2000File f = sampleDrawing();
    const DwgRead dwg = readDwgBytes(dir, f.file());
    ASSERT_TRUE(dwg.ok) << dwg.text;
    // The DXF stream holds only an ENTITIES section, so it has no block and its single line
    // corresponds to lines[2] of the DWG read; angles are given in degrees with groups 50 and 51.
    const std::string dxf = dxftest::groups(
        {{0, "SECTION"},    {2, "ENTITIES"},  {0, "LINE"},     {8, "0"},      {10, "1.5"},   {20, "2.5"},
         {30, "0"},         {11, "-3.25"},    {21, "4"},       {31, "0"},     {0, "CIRCLE"}, {8, "Cut"},
         {62, "3"},         {10, "20"},       {20, "30"},      {30, "0"},     {40, "7.5"},   {0, "ARC"},
         {8, "0"},          {10, "0"},        {20, "0"},       {30, "0"},     {40, "5"},     {50, "0"},
         {51, "90"},        {0, "POINT"},     {8, "0"},        {10, "1"},     {20, "2"},     {30, "3"},
         {0, "TEXT"},       {8, "0"},         {7, "Standard"}, {10, "4"},     {20, "5"},     {30, "0"},
         {40, "2.5"},       {1, "Hello DWG"}, {50, "30"},      {0, "INSERT"}, {8, "Cut"},    {2, "Bracket"},
         {10, "100"},       {20, "50"},       {30, "0"},       {41, "2"},     {42, "2"},     {43, "2"},
         {0, "LWPOLYLINE"}, {8, "0"},         {90, "3"},       {70, "1"},     {10, "0"},     {20, "0"},
         {10, "10"},        {20, "0"},        {42, "1"},       {10, "10"},    {20, "5"},     {0, "ENDSEC"},
         {0, "EOF"}});
    bool ok = false;
    auto twin = dxftest::readText(dir, dxf, &ok);
    ASSERT_TRUE(ok);
    const dxftest::Recorder& a = *dwg.rec;
    const dxftest::Recorder& b = *twin;
    // Each coordinate must agree within 1e-9.
    auto same = [](const DRW_Coord& p, const DRW_Coord& q) {
        return std::fabs(p.x - q.x) < 1e-9 && std::fabs(p.y - q.y) < 1e-9 && std::fabs(p.z - q.z) < 1e-9;
    };
    ASSERT_EQ(b.lines.size(), 1u);
    EXPECT_TRUE(same(a.lines[2].basePoint, b.lines[0].basePoint));
    EXPECT_TRUE(same(a.lines[2].secPoint, b.lines[0].secPoint));
    ASSERT_EQ(b.circles.size(), 1u);
    EXPECT_TRUE(same(a.circles[0].basePoint, b.circles[0].basePoint));
    EXPECT_EQ(a.circles[0].radious, b.circles[0].radious);
    EXPECT_EQ(a.circles[0].layer, b.circles[0].layer);
    EXPECT_EQ(a.circles[0].color, b.circles[0].color);
    ASSERT_EQ(b.arcs.size(), 1u);
    EXPECT_NEAR(a.arcs[0].staangle, b.arcs[0].staangle, 1e-9);
    EXPECT_NEAR(a.arcs[0].endangle, b.arcs[0].endangle, 1e-9);
    ASSERT_EQ(b.points.size(), 1u);
    EXPECT_TRUE(same(a.points[0].basePoint, b.points[0].basePoint));
    ASSERT_EQ(b.texts.size(), 1u);
    EXPECT_TRUE(same(a.texts[0].basePoint, b.texts[0].basePoint));
    EXPECT_EQ(a.texts[0].text, b.texts[0].text);
    EXPECT_EQ(a.texts[0].style, b.texts[0].style);
    EXPECT_NEAR(a.texts[0].angle, b.texts[0].angle, 1e-9);
    EXPECT_EQ(a.texts[0].height, b.texts[0].height);
    ASSERT_EQ(b.inserts.size(), 1u);
    EXPECT_EQ(a.inserts[0].name, b.inserts[0].name);
    EXPECT_TRUE(same(a.inserts[0].basePoint, b.inserts[0].basePoint));
    EXPECT_EQ(a.inserts[0].xscale, b.inserts[0].xscale);
    EXPECT_EQ(a.inserts[0].yscale, b.inserts[0].yscale);
    ASSERT_EQ(b.lwpolylines.size(), 1u);
    ASSERT_EQ(a.lwpolylines[0].vertlist.size(), b.lwpolylines[0].vertlist.size());
    // The bulge of 1 on the second vertex comes from the group 42 placed after that vertex's 10
    // and 20.
    for (std::size_t i = 0; i < b.lwpolylines[0].vertlist.size(); ++i) {
        EXPECT_EQ(a.lwpolylines[0].vertlist[i]->x, b.lwpolylines[0].vertlist[i]->x);
        EXPECT_EQ(a.lwpolylines[0].vertlist[i]->y, b.lwpolylines[0].vertlist[i]->y);
        EXPECT_EQ(a.lwpolylines[0].vertlist[i]->bulge, b.lwpolylines[0].vertlist[i]->bulge);
    }
    EXPECT_EQ(a.lwpolylines[0].flags, b.lwpolylines[0].flags);
}

// Each case names the step expected to fail, the version the reader should still report, and
// whether entities must still arrive.
TEST(DwgR2000, DamagedFilesFailWithTheirStep) {
    struct Case {
        const char* name;
        std::function<std::string()> bytes;
        int error;
        int version;
        bool entitiesStillRead;
    };
    // The bytes are built lazily by std::function so each case is produced inside its
    // SCOPED_TRACE; the metadata case needs the length 9 because the literal contains NUL bytes
    // and would otherwise stop after six characters.
    const std::vector<Case> cases = {
        {"R12 version line", [] { return std::string("AC1009") + std::string(100, '\0'); }, dwgR::BadVersion,
         AC1009, false},
        {"not a drawing", [] { return std::string("hello world, not a drawing"); }, dwgR::BadVersion, 0,
         false},
        {"cut inside the metadata", [] { return std::string("AC1015\0\0\0", 9); }, dwgR::BadMetaData, AC1015,
         false},
        {"locator count beyond the file",
         [] {
             // Four bytes are overwritten with 0xEE and the file is cut to its first 0x40 bytes,
             // so the reader must stop in the file header.
             std::string s = sampleDrawing().file();
             s[0x15] = s[0x16] = s[0x17] = s[0x18] = '\xEE';
             return s.substr(0, 0x40);
         },
         dwgR::BadFileHeader, AC1015, false},
        {"classes larger than the file",
         [] {
             R2000File f = sampleDrawing();
             // 1 << 30 is 1,073,741,824.
             f.classesSizeDelta = 1 << 30;
             return f.file();
         },
         dwgR::BadClasses, AC1015, false},
        {"object map beyond the file",
         [] {
             R2000File f = sampleDrawing();
             f.handlesAddressDelta = 1 << 20;
             return f.file();
         },
         dwgR::BadHandles, AC1015, false},
        {"one entity record with a huge size",
         [] {
             R2000File f = sampleDrawing();
             std::string s = f.file();
             // at() throws if the circle has no recorded location, so the case cannot silently
             // write at a wrong offset.
             const std::uint32_t at = f.locations.at(hCircle);
             // Only the circle's record is damaged, so the three lines must still arrive and only
             // the circle goes missing.
             s[at] = '\xFF';
             s[at + 1] = '\x7F';
             return s;
         },
         dwgR::BadEntities, AC1015, true},
    };
    dxftest::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DwgRead r = readDwgBytes(dir, c.bytes());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error) << r.text;
        EXPECT_EQ(r.version, c.version);
        // Every failure, including the ones with no version, must come with a message.
        EXPECT_FALSE(r.text.empty());
        if (c.entitiesStillRead) {
            EXPECT_EQ(r.rec->lines.size(), 3u);
            EXPECT_EQ(r.rec->circles.size(), 0u);
        }
    }
    // Built without readDwgBytes, which would first create the file; none.dwg is never written, so
    // opening fails.
    const DwgRead missing = [&] {
        DwgRead r;
        dxftest::Recorder rec;
        dwgR reader(dir.file("none.dwg").c_str());
        r.ok = reader.read(&rec, true);
        r.error = reader.getError();
        return r;
    }();
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, dwgR::OpenFailed);
}

// A block whose end block is missing is still closed, so later entities stay outside it.
TEST(DwgR2000, BlockWithoutItsEndBlockIsClosed) {
    dxftest::TempDir dir;
    R2000File f = sampleDrawing();
    // Removing the object with handle hBracketEnd leaves the Bracket block without its end.
    f.objects.erase(std::remove_if(f.objects.begin(), f.objects.end(),
                                   [](const dwgtest::DwgObject& o) { return o.handle == hBracketEnd; }),
                    f.objects.end());
    const DwgRead r = readDwgBytes(dir, f.file());
    EXPECT_EQ(r.error, dwgR::BadBlocks) << r.text;
    const auto& c = r.rec->calls;
    const auto at = std::find(c.begin(), c.end(), "block Bracket");
    ASSERT_NE(at, c.end());
    // Requires at least four entries from block Bracket onward so the three lookups after it stay
    // in range.
    ASSERT_GE(c.end() - at, 4);
    EXPECT_EQ(*(at + 1), "line");
    EXPECT_EQ(*(at + 2), "line");
    EXPECT_EQ(*(at + 3), "endblock");
    // The model-space circle is still delivered, outside the block.
    EXPECT_EQ(r.rec->circles.size(), 1u);
}

// The class of an object stored under a class number decides how it is read.
TEST(DwgR2000, ClassesDecideHowObjectsAreRead) {
    struct Case {
        const char* name;
        std::vector<dwgtest::DwgClass> classes;
        std::size_t polylines;
        int error;
    };
    // Every case uses class number 500, which the sample's lwpolyline must carry for the first
    // case to give one polyline; the name match is case sensitive, and a class number given twice
    // takes the later entry.
    const std::vector<Case> cases = {
        {"named LWPOLYLINE", {{500, "LWPOLYLINE", "AcDbPolyline", true}}, 1, 0},
        {"same name in lower case: passed over", {{500, "lwpolyline", "AcDbPolyline", true}}, 0, 0},
        {"the later of two equal numbers wins",
         {{500, "HATCH", "AcDbHatch", true}, {500, "LWPOLYLINE", "AcDbPolyline", true}},
         1,
         0},
        {"class missing", {}, 0, dwgR::BadEntities},
    };
    dxftest::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        R2000File f = sampleDrawing();
        f.classes = c.classes;
        const DwgRead r = readDwgBytes(dir, f.file());
        EXPECT_EQ(r.error, c.error) << r.text;
        EXPECT_EQ(r.rec->lwpolylines.size(), c.polylines);
        // Lines do not depend on the class list, so all three arrive in every case.
        EXPECT_EQ(r.rec->lines.size(), 3u);
    }
}

// A 2D POLYLINE and its VERTEX chain up to its SEQEND; optionally one vertex record cut short.
R2000File drawingWithPolyline(bool damagedVertex) {
    using namespace dwgtest;
    // The drawing has no tables, which is why the reader reports BadTables for it.
    R2000File f;
    const std::uint32_t pl = 0x70, v1 = 0x71, v2 = 0x72, v3 = 0x73, seqend = 0x74;
    DwgObject p;
    entityStart(p, 15, pl);
    p.data.bs(1);   // closed
    p.data.bs(0);   // no curve fit
    p.data.bd(0.0); // start width
    p.data.bd(0.0);
    p.data.bt(0.0);
    p.data.bd(2.5); // elevation
    p.data.be(0, 0, 1);
    entityHandles(p, 0, 0);
    // The polyline names only its first and last vertex and its sequence end; v2 is reached only
    // through the vertex chain links.
    p.handles.h(4, v1);
    p.handles.h(4, v3);
    p.handles.h(3, seqend);
    f.add(p);
    // The third value in each row is the vertex bulge, written after the two widths; the vertex z
    // stays 0 and the read vertex takes the polyline's elevation 2.5 instead.
    const double pts[3][3] = {{0, 0, 0.5}, {10, 0, 0}, {10, 10, -1}};
    const std::uint32_t hs[3] = {v1, v2, v3};
    for (int i = 0; i < 3; ++i) {
        DwgObject v;
        entityStart(v, 10, hs[i], kEntOwned, true);
        v.data.rc(0);
        v.data.p3(pts[i][0], pts[i][1], 0.0);
        v.data.bd(0.25); // start width, end width follows
        v.data.bd(0.75);
        v.data.bd(pts[i][2]);
        v.data.bd(0.0); // tangent
        // Owner, an empty handle, then previous v1 and next v3, so the chain stays whole even
        // though the record is short.
        if (damagedVertex && i == 1) {
            // The layer handle is missing: the record ends early, after its chain links.
            v.handles.h(4, pl);
            v.handles.h(3, 0);
            v.handles.h(4, hs[0]);
            v.handles.h(4, hs[2]);
        } else {
            // The first vertex gets 0 as its previous link and the last gets 0 as its next.
            entityHandles(v, pl, 0, kEntOwned, i > 0 ? hs[i - 1] : 0, i < 2 ? hs[i + 1] : 0, true);
        }
        f.add(v);
    }
    DwgObject s;
    // The sequence end is owned by the polyline and links back to v3.
    entityStart(s, 6, seqend, kEntOwned, true);
    entityHandles(s, pl, 0, kEntOwned, v3, 0, true);
    f.add(s);
    return f;
}

TEST(DwgR2000, PolylineWithItsVertexChain) {
    dxftest::TempDir dir;
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "one vertex damaged" : "sound");
        const DwgRead r = readDwgBytes(dir, drawingWithPolyline(damaged).file());
        // The damaged vertex does not change the error; both variants fail only on the missing
        // tables.
        EXPECT_EQ(r.error, dwgR::BadTables) << r.text; // a drawing without tables
        const std::vector<std::string> want = {"header", "polyline"};
        EXPECT_EQ(r.rec->calls, want); // vertices and the sequence end are not handed on their own
        ASSERT_EQ(r.rec->polylines.size(), 1u);
        const DRW_Polyline& p = r.rec->polylines[0];
        ASSERT_EQ(p.vertlist.size(), 3u);
        EXPECT_EQ(p.flags & 1, 1);
        // Only vertices 0 and 2 are checked, so the damaged middle vertex need only be present,
        // not exact.
        EXPECT_EQ(p.vertlist[2]->basePoint.x, 10.0);
        EXPECT_EQ(p.vertlist[2]->basePoint.y, 10.0);
        EXPECT_EQ(p.vertlist[2]->basePoint.z, 2.5); // the polyline's elevation
        // 0.5 comes from pts[0][2], and the widths 0.25 and 0.75 from the two bd calls that follow
        // the point.
        EXPECT_EQ(p.vertlist[0]->bulge, 0.5);
        EXPECT_EQ(p.vertlist[0]->stawidth, 0.25);
        EXPECT_EQ(p.vertlist[0]->endwidth, 0.75);
    }
}

// Damage anywhere in the file never crashes the reader; what it reads stays within the file.
TEST(DwgR2000, RandomDamageNeverCrashes) {
    dxftest::TempDir dir;
    const std::string good = sampleDrawing().file();
    // Same scheme as the 2004 damage test, with its own seed applied to the whole 2000 file.
    std::mt19937 rng(21);
    for (int round = 0; round < 300; ++round) {
        std::string s = good;
        const int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; ++e)
            s[rng() % s.size()] = static_cast<char>(rng());
        if (round % 10 == 0)
            s.resize(rng() % s.size());
        const DwgRead r = readDwgBytes(dir, s);
        // A successful read of damaged bytes is accepted; only a failure without an error code
        // fails the test.
        if (!r.ok)
            EXPECT_NE(r.error, 0);
    }
}

} // namespace
