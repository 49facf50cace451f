// DXF writing: file frame per version, handles, saving safely, text pieces and written counts.
#include "dxf_fixture.h"

#include <csignal>
#include <dirent.h>
#include <set>
#include <sys/resource.h>

#include "exchange/dxfreader.h"

using namespace dxftest;

namespace {

// Reads a written text file back as raw code/value pairs through the low-level ASCII reader rather
// than dxfRW, so the tests see exactly which groups were written. It suits text files only.
Groups parse(const std::string& path) {
    std::ifstream in(path);
    dxfReaderAscii r(in);
    return readPairs(r);
}

// Groups of the first record named `name` (from its 0 group up to the next 0 group).
Groups record(const Groups& g, const std::string& name, int nth = 0) {
    // nth counts down on each matching record, so nth = 2 returns the third one. Names must match
    // exactly: "BLOCK" never matches BLOCK_RECORD. No match gives an empty list, which tests use
    // to prove absence.
    for (std::size_t i = 0; i < g.size(); ++i) {
        if (g[i].first == 0 && g[i].second == name && nth-- == 0) {
            Groups r{g[i]};
            for (std::size_t k = i + 1; k < g.size() && g[k].first != 0; ++k)
                r.push_back(g[k]);
            return r;
        }
    }
    return {};
}

// "<absent>" for a missing group can never equal a real value being compared, so an absent group
// always fails an equality check.
std::string value(const Groups& rec, int code, int nth = 0) {
    for (const auto& p : rec)
        if (p.first == code && nth-- == 0)
            return p.second;
    return "<absent>";
}

// Number of groups with this code in the record; zero if there are none.
int count(const Groups& rec, int code) {
    int n = 0;
    for (const auto& p : rec)
        n += p.first == code;
    return n;
}

// slot is the drawing's own rw member. It points at the local writer only during the write and is
// cleared afterwards, because the writer is gone once this returns. Every call writes to w.dxf,
// replacing the previous file.
std::string write(const TempDir& dir, DRW_Interface& d, dxfRW*& slot, DRW_Version v, bool bin = false) {
    const std::string path = dir.file("w.dxf");
    dxfRW rw(path.c_str());
    slot = &rw;
    EXPECT_TRUE(rw.write(&d, v, bin));
    slot = nullptr;
    return path;
}

// Counts the folder's entries other than "." and "..". A folder that cannot be opened counts as 0.
int entries(const std::string& folder) {
    int n = 0;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            n += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
        ::closedir(d);
    }
    return n;
}

// A receiver that writes nothing itself. Derived test drawings override single callbacks and reach
// the writer through rw.
struct Empty : Recorder {
    dxfRW* rw = nullptr;
};

TEST(WriteFrame, EmptyDrawingIsCompleteFile) {
    TempDir dir;
    Empty e;
    // Even an empty drawing must produce every section and table, in this order, and end with EOF.
    // The first group is a 999 comment.
    const Groups g = parse(write(dir, e, e.rw, AC1015));
    ASSERT_FALSE(g.empty());
    EXPECT_EQ(g[0], std::make_pair(999, std::string("drwlib 0.6.3")));
    std::vector<std::string> sections, tables;
    for (std::size_t i = 0; i + 1 < g.size(); ++i) {
        if (g[i] == std::make_pair(0, std::string("SECTION")))
            sections.push_back(g[i + 1].second);
        if (g[i] == std::make_pair(0, std::string("TABLE")))
            tables.push_back(g[i + 1].second);
    }
    EXPECT_EQ(sections,
              (std::vector<std::string>{"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}));
    EXPECT_EQ(tables, (std::vector<std::string>{"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID",
                                                "DIMSTYLE", "BLOCK_RECORD"}));
    EXPECT_EQ(g.back(), std::make_pair(0, std::string("EOF")));
    const Groups vport = record(g, "VPORT");
    EXPECT_EQ(value(vport, 5), "31"); // the first counter handle
    EXPECT_EQ(value(vport, 2), "*ACTIVE");
    const Groups layer = record(g, "LAYER");
    EXPECT_EQ(value(layer, 5), "10");
    EXPECT_EQ(value(layer, 2), "0");
    // Layer 0 is written with line weight -3.
    EXPECT_EQ(value(layer, 370), "-3");
    // The third LTYPE record, index 2, is Continuous.
    EXPECT_EQ(value(record(g, "LTYPE", 2), 2), "Continuous");
    EXPECT_EQ(value(record(g, "STYLE"), 2), "Standard");
    EXPECT_EQ(value(record(g, "DIMSTYLE"), 2), "Standard");
    EXPECT_EQ(value(record(g, "BLOCK_RECORD"), 2), "*Model_Space");
    // The second BLOCK record gets handle 1C; the two dictionaries get C and D, and there is no
    // third.
    EXPECT_EQ(value(record(g, "BLOCK", 1), 5), "1C");
    EXPECT_EQ(value(record(g, "DICTIONARY"), 5), "C");
    EXPECT_EQ(value(record(g, "DICTIONARY", 1), 5), "D");
    EXPECT_TRUE(record(g, "DICTIONARY", 2).empty());
}

// R12 output has no BLOCK_RECORD or dictionary, no handle on the layer, BYBLOCK as the first line
// type, $MODEL_SPACE as the first block, and no CLASSES section.
TEST(WriteFrame, R12HasNoHandlesOnTablesAndNoObjects) {
    TempDir dir;
    Empty e;
    const std::string path = write(dir, e, e.rw, AC1009);
    const Groups g = parse(path);
    EXPECT_TRUE(record(g, "BLOCK_RECORD").empty());
    EXPECT_TRUE(record(g, "DICTIONARY").empty());
    EXPECT_EQ(value(record(g, "LAYER"), 5), "<absent>");
    EXPECT_EQ(value(record(g, "LTYPE"), 2), "BYBLOCK");
    EXPECT_EQ(value(record(g, "BLOCK"), 2), "$MODEL_SPACE");
    for (std::size_t i = 0; i + 1 < g.size(); ++i)
        EXPECT_FALSE(g[i].first == 2 && g[i].second == "CLASSES");
}

// Binary output starts with the 22-byte sentinel, then code 0 of the first SECTION, with no 999
// comment in front.
TEST(WriteFrame, BinaryStartsWithSentinelAndNoComment) {
    TempDir dir;
    Empty e;
    const std::string raw = readFile(write(dir, e, e.rw, AC1015, true));
    ASSERT_GT(raw.size(), 30u);
    EXPECT_EQ(raw.substr(0, 22), kBinarySentinel);
    EXPECT_EQ(raw.substr(22, 2), std::string("\0\0", 2)); // group 0 in two bytes
    EXPECT_EQ(raw.substr(24, 7), "SECTION");
}

// For R12, R2000 and R2007 output, every 5 and 105 value must be unique, and $HANDSEED must be one
// more than the largest.
TEST(Handles, UniqueAndSeedAboveThemAll) {
    for (DRW_Version v : {AC1009, AC1015, AC1021}) {
        TempDir dir;
        SampleDrawing d;
        const Groups g = parse(write(dir, d, d.rw, v));
        std::set<unsigned long> seen;
        unsigned long maxHandle = 0, seed = 0;
        std::string current;
        for (std::size_t i = 0; i < g.size(); ++i) {
            if (g[i].first == 0)
                current = g[i].second;
            if (current == "DIMSTYLE" && g[i].first == 5)
                continue; // the arrow block's name, not a handle
            if (g[i].first == 9 && g[i].second == "$HANDSEED") {
                seed = std::stoul(g[i + 1].second, nullptr, 16);
                // Steps past the seed's value group, so the seed itself is never counted as a
                // handle.
                ++i;
                continue;
            }
            if (g[i].first == 5 || g[i].first == 105) {
                const unsigned long h = std::stoul(g[i].second, nullptr, 16);
                EXPECT_TRUE(seen.insert(h).second) << "handle " << g[i].second << " twice, version " << v;
                maxHandle = std::max(maxHandle, h);
            }
        }
        EXPECT_EQ(seed, maxHandle + 1) << v;
    }
}

TEST(Handles, LayerZeroAndBlocks) {
    struct D : Empty {
        void writeLayers() override {
            DRW_Layer a;
            a.name = "0";
            rw->writeLayer(a);
            rw->writeLayer(a);
        }
        void writeBlockRecords() override { rw->writeBlockRecord("A"); }
        void writeBlocks() override {
            DRW_Block b;
            b.name = "A";
            rw->writeBlock(b);
        }
    } d;
    TempDir dir;
    const Groups g = parse(write(dir, d, d.rw, AC1015));
    // Writing layer "0" twice gives the first copy the fixed handle 10 and the second a different
    // one. No default layer 0 is added beside them.
    EXPECT_EQ(value(record(g, "LAYER"), 5), "10");
    EXPECT_NE(value(record(g, "LAYER", 1), 5), "10");
    EXPECT_TRUE(record(g, "LAYER", 2).empty()); // no default layer 0 added
    // A's block record is the third BLOCK_RECORD. Its BLOCK and ENDBLK, each the third of its
    // kind, take the next two handles: if the record is h, they are h + 1 and h + 2.
    const Groups br = record(g, "BLOCK_RECORD", 2);
    const int h = std::stoi(value(br, 5), nullptr, 16);
    EXPECT_EQ(value(record(g, "BLOCK", 2), 5), dxfRW::toHexStr(h + 1));
    EXPECT_EQ(value(record(g, "ENDBLK", 2), 5), dxfRW::toHexStr(h + 2));
    // Hex text is upper case, without leading zeros.
    EXPECT_EQ(dxfRW::toHexStr(0x2A0), "2A0");
}

TEST(Saving, UnwritableFolderFailsAndLeavesNothing) {
    TempDir dir;
    Empty e;
    // The folder does not exist, so opening fails, with OpenFailed.
    dxfRW rw(dir.file("missing/folder/x.dxf").c_str());
    EXPECT_FALSE(rw.write(&e, AC1015, false));
    EXPECT_EQ(rw.lastError(), dxfRW::OpenFailed);
    // A null receiver makes write fail too.
    dxfRW none(dir.file("y.dxf").c_str());
    EXPECT_FALSE(none.write(nullptr, AC1015, false));
}

// The old file must survive a failed save untouched, with no leftover file next to it. A later
// successful save replaces the content but keeps mode 0640.
TEST(Saving, FullDiskKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("keep.dxf");
    writeFile(path, "old content");
    ::chmod(path.c_str(), 0640);
    // A file-size limit makes every write past it fail, as a full disk does.
    struct rlimit old;
    ::getrlimit(RLIMIT_FSIZE, &old);
    // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the process;
    // the old handler is kept to restore it.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    // Only the soft limit drops, to 4096 bytes, which the sample drawing's output exceeds.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    SampleDrawing d;
    bool ok = true;
    {
        dxfRW rw(path.c_str());
        d.rw = &rw;
        ok = rw.write(&d, AC1015, false);
        EXPECT_EQ(rw.lastError(), dxfRW::WriteFailed);
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit and handler are restored before the checks, so that a failing check cannot leave
    // the rest of the run limited.
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(readFile(path), "old content");
    EXPECT_EQ(entries(dir.path()), 1); // no temporary file left behind

    // Success replaces the file and keeps its permissions.
    dxfRW rw(path.c_str());
    // The same drawing now saves without a limit.
    d.rw = &rw;
    ASSERT_TRUE(rw.write(&d, AC1015, false));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mode set before the first save survives the replacement.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_NE(readFile(path), "old content");
}

// Saving through a symlink must rewrite its target and leave the link a link.
TEST(Saving, LinksAreFollowedAndReadOnlyFilesKept) {
    TempDir dir;
    const std::string real = dir.file("real.dxf");
    const std::string link = dir.file("link.dxf");
    writeFile(real, "old");
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    Empty e;
    {
        dxfRW rw(link.c_str());
        e.rw = &rw;
        ASSERT_TRUE(rw.write(&e, AC1015, false));
    }
    struct stat st;
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(readFile(real), "old");
    // Only the file and the link remain; no temporary file is left behind.
    EXPECT_EQ(entries(dir.path()), 2);

    // The target is restored and then made read-only; the save must then fail with OpenFailed and
    // leave the content as it was.
    writeFile(real, "old");
    ::chmod(real.c_str(), 0444);
    dxfRW rw(real.c_str());
    EXPECT_FALSE(rw.write(&e, AC1015, false));
    EXPECT_EQ(rw.lastError(), dxfRW::OpenFailed);
    EXPECT_EQ(readFile(real), "old");
}

struct PieceCase {
    const char* name;
    // Version written; it decides whether the text stays UTF-8 or is converted to the page.
    DRW_Version version;
    const char* page;
    std::string text;
    std::vector<std::size_t> pieces; // byte sizes of groups 3..., then 1
};

class MTextPieces : public ::testing::TestWithParam<PieceCase> {};

// An MTEXT is split into 3 groups and a final 1 group, none longer than 250 bytes. A cut must
// never fall inside a multi-byte character or an escape, and reading back must rebuild the exact
// text.
TEST_P(MTextPieces, NeverCutACharacterOrEscape) {
    const PieceCase& c = GetParam();
    struct D : Empty {
        std::string page, text;
        void writeHeader(DRW_HeaderVars& h) override { h.addStr("$DWGCODEPAGE", page, 3); }
        void writeEntities() override {
            DRW_MText m;
            m.text = text;
            rw->writeMText(m);
        }
    } d;
    d.page = c.page;
    d.text = c.text;
    TempDir dir;
    const std::string path = write(dir, d, d.rw, c.version);
    const Groups m = record(parse(path), "MTEXT");
    std::vector<std::size_t> sizes;
    for (const auto& p : m)
        if (p.first == 3 || p.first == 1)
            sizes.push_back(p.second.size());
    EXPECT_EQ(sizes, c.pieces) << c.name;
    // A 1 group is written even for empty text.
    EXPECT_EQ(value(m, 1, 0) == "<absent>", false);
    bool ok = false;
    auto rec = readDxf(path, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(rec->mtexts.size(), 1u);
    EXPECT_EQ(rec->mtexts[0].text, c.text) << c.name;
}

const std::string kHan = "\xE4\xB8\xAD"; // U+4E2D

// Sizes are traced as filler plus tail. For 251 bytes, 250 go in a 3 group and 1 in the 1 group.
// In "utf8 at the cut", 249 + 3 = 252, so the 3-byte character moves whole into the second piece.
// On ANSI_1252 the same character becomes a 7-byte escape, and 248 + 7 = 255 moves it. The
// four-byte character becomes two 7-byte escapes, kept together: 240 + 14. ANSI_936 writes the
// character as 2 bytes. The 2-byte \P code is not split either: 249, then 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, MTextPieces,
    ::testing::Values(
        PieceCase{"exactly 250", AC1021, "ANSI_1252", std::string(250, 'a'), {250}},
        PieceCase{"251", AC1021, "ANSI_1252", std::string(251, 'a'), {250, 1}},
        PieceCase{"empty", AC1021, "ANSI_1252", "", {0}},
        PieceCase{"utf8 at the cut", AC1021, "ANSI_1252", std::string(249, 'a') + kHan, {249, 3}},
        PieceCase{"escape at the cut", AC1015, "ANSI_1252", std::string(248, 'a') + kHan, {248, 7}},
        PieceCase{
            "pair of escapes", AC1015, "ANSI_1252", std::string(240, 'a') + "\xF0\x9F\x98\x80", {240, 14}},
        PieceCase{"two bytes at the cut", AC1015, "ANSI_936", std::string(249, 'a') + kHan, {249, 2}},
        PieceCase{"format code at the cut", AC1021, "ANSI_1252", std::string(249, 'a') + "\\Pb", {249, 3}}));

// The writer must recount what it actually writes rather than trust the counts given.
TEST(Counts, WrittenCountsMatchWhatFollows) {
    struct D : Empty {
        void writeEntities() override {
            DRW_Hatch h;
            h.solid = 0;
            h.name = "ANSI31";
            h.deflines = 5; // no pattern lines travel in the record
            // A closed polyline loop with three vertices, the third at (5, 5).
            auto poly = std::make_shared<DRW_HatchLoop>(2 | 1);
            auto pl = std::make_shared<DRW_LWPolyline>();
            pl->flags = 1;
            for (double x : {0.0, 5.0, 5.0})
                pl->addVertex()->x = x;
            pl->vertlist[2]->y = 5;
            poly->objlist.push_back(pl);
            h.appendLoop(poly);
            // An edge loop claiming 17 edges, of which only the arc and the line can be written.
            auto edges = std::make_shared<DRW_HatchLoop>(1);
            auto arc = std::make_shared<DRW_Arc>();
            arc->radious = 1;
            arc->endangle = M_PI;
            edges->objlist.push_back(arc);
            auto badSpline = std::make_shared<DRW_Spline>();
            badSpline->degree = 3; // no knots: cannot be written, so not counted
            edges->objlist.push_back(badSpline);
            auto line = std::make_shared<DRW_Line>();
            line->basePoint.x = -1;
            line->secPoint.x = 1;
            edges->objlist.push_back(line);
            edges->numedges = 17;
            h.appendLoop(edges);
            rw->writeHatch(h);
            // After writing, the hatch holds the true counts: 2 loops, and 2 edges in the edge
            // loop.
            EXPECT_EQ(h.loopsnum, 2);
            EXPECT_EQ(edges->numedges, 2);
        }
    } d;
    TempDir dir;
    const Groups h = record(parse(write(dir, d, d.rw, AC1015)), "HATCH");
    // Loop count 2, then 3 vertices for the polyline loop and 2 edges for the edge loop; group 78
    // says no pattern lines follow.
    EXPECT_EQ(value(h, 91), "2");
    EXPECT_EQ(value(h, 93, 0), "3"); // polyline loop: three vertices follow
    EXPECT_EQ(value(h, 73, 0), "1"); // closed
    EXPECT_EQ(value(h, 93, 1), "2"); // arc and line
    EXPECT_EQ(count(h, 72), 1 + 2);  // bulge flag of the polyline loop, then two edge kinds
    EXPECT_EQ(value(h, 78), "0");
}

// An ellipse arc that passes parameter 0 must go out as one open polyline of just that arc. Major
// axis (2, 0) with ratio 0.5 gives a minor radius of 1.
TEST(R12, EllipseCrossingZeroBecomesThePolylineOfItsArc) {
    struct D : Empty {
        void writeEntities() override {
            DRW_Ellipse e;
            e.secPoint = DRW_Coord(2, 0, 0);
            e.ratio = 0.5;
            // Running from 1.5π to 0.5π through 0 gives the right half, from (2·cos 1.5π, sin
            // 1.5π) = (0, -1) to (0, 1).
            e.staparam = 1.5 * M_PI;
            e.endparam = 0.5 * M_PI; // through parameter 0
            e.layer = "E";
            rw->writeEllipse(e);
        }
    } d;
    TempDir dir;
    const std::string path = write(dir, d, d.rw, AC1009);
    bool ok = false;
    auto rec = readDxf(path, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(rec->polylines.size(), 1u);
    const auto& v = rec->polylines[0].vertlist;
    ASSERT_GT(v.size(), 60u); // half a turn of 128 parts
    EXPECT_NEAR(v.front()->basePoint.x, 0.0, 1e-9);
    EXPECT_NEAR(v.front()->basePoint.y, -1.0, 1e-9);
    EXPECT_NEAR(v.back()->basePoint.x, 0.0, 1e-9);
    EXPECT_NEAR(v.back()->basePoint.y, 1.0, 1e-9);
    for (const auto& p : v)
        EXPECT_GE(p->basePoint.x, -1e-9); // the right half only
    // The arc's polyline must be open, not closed like a full ellipse.
    EXPECT_EQ(rec->polylines[0].flags & 1, 0);
    EXPECT_EQ(rec->polylines[0].layer, "E");
}

// Knots 0,0,0,1,1,1 with degree 2 make one quadratic Bezier arc through the control points (0,0),
// (1,2) and (2,0).
TEST(R12, SplineBecomesAPolylineAlongTheCurve) {
    struct D : Empty {
        void writeEntities() override {
            DRW_Spline sp;
            sp.degree = 2;
            sp.knotslist = {0, 0, 0, 1, 1, 1};
            sp.controllist = {std::make_shared<DRW_Coord>(0, 0, 0), std::make_shared<DRW_Coord>(1, 2, 0),
                              std::make_shared<DRW_Coord>(2, 0, 0)};
            rw->writeSpline(sp);
        }
    } d;
    TempDir dir;
    bool ok = false;
    auto rec = readDxf(write(dir, d, d.rw, AC1009), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(rec->polylines.size(), 1u);
    const auto& v = rec->polylines[0].vertlist;
    // The curve arrives as 49 vertices, both ends on the end control points.
    ASSERT_EQ(v.size(), 49u);
    EXPECT_DOUBLE_EQ(v.front()->basePoint.x, 0.0);
    EXPECT_DOUBLE_EQ(v.back()->basePoint.x, 2.0);
    // At t = 0.5, vertex 24 of 48 steps, x = 0.25·0 + 0.5·1 + 0.25·2 = 1 and y = 0.5·2 = 1.
    EXPECT_NEAR(v[24]->basePoint.x, 1.0, 1e-12); // the middle of a quadratic Bezier arc
    EXPECT_NEAR(v[24]->basePoint.y, 1.0, 1e-12);
}

// This writer never runs write, so each record call refuses: false for records, nullptr for
// images. The path is never created.
TEST(Records, OperationsOutsideAWriteRefuse) {
    dxfRW rw("/tmp/never-written.dxf");
    DRW_Line l;
    EXPECT_FALSE(rw.writeLine(l));
    DRW_Layer layer;
    EXPECT_FALSE(rw.writeLayer(layer));
    DRW_Image im;
    EXPECT_EQ(rw.writeImage(im, "x.png"), nullptr);
}

TEST(Records, DimensionKindAndImages) {
    struct D : Empty {
        void writeEntities() override {
            DRW_DimAligned a;
            a.type = 6; // low bits disagreeing with the record's kind
            rw->writeDimension(a);
            // The type's low bits are replaced by the aligned record's kind and 32 is set, so 6
            // becomes 33.
            EXPECT_EQ(a.type, 33);
            for (int i = 0; i < 2; ++i) {
                DRW_Image im;
                // Two images with the same path share one IMAGEDEF; each image adds a reactor.
                rw->writeImage(im, "C:\\pics\\logo.final.png");
            }
            DRW_Image other;
            rw->writeImage(other, "plain");
        }
    } d;
    TempDir dir;
    const Groups g = parse(write(dir, d, d.rw, AC1015));
    EXPECT_EQ(value(record(g, "DIMENSION"), 70), "33");
    EXPECT_EQ(value(record(g, "IMAGEDEF"), 1), "C:\\pics\\logo.final.png");
    EXPECT_EQ(count(record(g, "IMAGEDEF"), 330), 3); // two reactors and the owner
    EXPECT_FALSE(record(g, "IMAGEDEF", 1).empty());
    // Only two IMAGEDEF records exist, one per distinct path, yet three reactors exist, one per
    // image.
    EXPECT_TRUE(record(g, "IMAGEDEF", 2).empty());
    EXPECT_FALSE(record(g, "IMAGEDEF_REACTOR", 2).empty());
    const Groups dict = record(g, "DICTIONARY", 2);
    // The dictionary names a definition by its file name without the folder and without the last
    // extension: "C:\pics\logo.final.png" gives "logo.final".
    EXPECT_EQ(value(dict, 3, 0), "logo.final");
    EXPECT_EQ(value(dict, 3, 1), "plain");
    // The image dictionary is the second entry of the first dictionary.
    EXPECT_EQ(value(record(g, "DICTIONARY"), 3, 1), "ACAD_IMAGE_DICT");
}

TEST(Records, TableNamesSkippedAndStandardDetected) {
    struct D : Empty {
        void writeLTypes() override {
            DRW_LType l;
            // Lower-case "continuous" matches the default line type, so it is skipped and no
            // fourth LTYPE appears.
            l.name = "continuous";
            rw->writeLineType(l);
        }
        void writeAppId() override {
            DRW_AppId a;
            // "acad" is skipped as the default application; VXCAD becomes the second APPID.
            a.name = "acad";
            rw->writeAppId(a);
            a.name = "VXCAD";
            rw->writeAppId(a);
        }
        void writeTextstyles() override {
            DRW_Textstyle s;
            // "standard" takes the place of the default style: only one STYLE is written, under
            // the name as given. The font family travels as 1071 after an ACAD 1001 group.
            s.name = "standard";
            s.fontFamily = 34;
            rw->writeTextstyle(s);
        }
        void writeVports() override {
            DRW_Vport v;
            v.name = "Mine";
            // The first viewport is renamed *ACTIVE on the caller's object; later ones keep their
            // names.
            rw->writeVport(v);
            EXPECT_EQ(v.name, "*ACTIVE");
            DRW_Vport w;
            w.name = "Second";
            rw->writeVport(w);
            EXPECT_EQ(w.name, "Second");
        }
    } d;
    TempDir dir;
    const Groups g = parse(write(dir, d, d.rw, AC1015));
    EXPECT_TRUE(record(g, "LTYPE", 3).empty());
    EXPECT_EQ(value(record(g, "APPID", 1), 2), "VXCAD");
    EXPECT_TRUE(record(g, "APPID", 2).empty());
    EXPECT_EQ(value(record(g, "STYLE"), 2), "standard");
    EXPECT_TRUE(record(g, "STYLE", 1).empty());
    EXPECT_EQ(value(record(g, "STYLE"), 1001), "ACAD");
    EXPECT_EQ(value(record(g, "STYLE"), 1071), "34");
    EXPECT_EQ(value(record(g, "VPORT", 1), 2), "Second");
    EXPECT_TRUE(record(g, "VPORT", 2).empty());
    // The dimension style names its text style by handle.
    EXPECT_EQ(value(record(g, "DIMSTYLE"), 340), value(record(g, "STYLE"), 5));
}

} // namespace
