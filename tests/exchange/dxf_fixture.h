/*
 * Provides the helpers shared by the reader and writer tests. TempDir gives each test its own
 * folder, which writeFile, readText and runPython write into. Recorder is the receiver handed to a
 * read: it adds a tag to calls for each callback and copies each record into a vector for its
 * kind, so tests can check both the order and the values. Groups are built as text (groups,
 * toText) or as binary bytes (binCode to binReal), and feed and readPairs pass them through a
 * dxfReader. SampleDrawing answers the writer's callbacks and needs rw set to the writing dxfRW
 * before any write starts.
 */
#pragma once
// Shared pieces of the group-code reader and writer tests (DXF and vxq): groups as text or binary
// bytes, feeding groups to a record, a receiver that records what a read delivers, a drawing that
// writes one record of every kind, temporary files and the outside checker.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "exchange/drw_entities.h"
#include "exchange/drw_header.h"
#include "exchange/drw_interface.h"
#include "exchange/drw_nullinterface.h"
#include "exchange/drw_objects.h"
#include "exchange/drw_vxq_entities.h"
#include "exchange/dxfreader.h"
#include "exchange/dxfrw.h"

namespace dxftest {

// A fresh folder per test below the process's temporary folder, removed afterwards. When none
// can be made the path stays empty, so the test fails instead of writing or removing elsewhere.
class TempDir {
public:
    // An empty TMPDIR falls back to /tmp. mkdtemp fills in the XXXXXX in place and succeeds only
    // when it creates a new folder, so two tests never share one.
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/vx_exch_XXXXXX";
        if (::mkdtemp(tmpl.data()))
            path_ = tmpl;
        EXPECT_FALSE(path_.empty()) << "no temporary folder";
    }
    // Uses the error_code form, so a failed delete does not throw out of the destructor.
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Binary mode keeps \r\n and embedded \0 bytes exactly as given, which the binary group strings
// depend on. If the file cannot be opened, nothing is written and nothing is reported.
inline void writeFile(const std::string& path, const std::string& content) {
    std::ofstream f(path, std::ios::binary);
    f << content;
}

// Returns an empty string when the file is missing or unreadable.
inline std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Receiver that logs every call in order and keeps copies of the records.
class Recorder : public DRW_NullInterface { // records what is read; writes nothing
public:
    // Holds one tag per callback in call order; table records add their name, as in "layer Parts".
    std::vector<std::string> calls;
    DRW_HeaderVars header;
    // Tells a delivered header apart from the default-built header member.
    bool gotHeader = false;
    std::vector<DRW_LType> ltypes;
    std::vector<DRW_Layer> layers;
    std::vector<DRW_Dimstyle> dimstyles;
    std::vector<DRW_Vport> vports;
    std::vector<DRW_Textstyle> styles;
    std::vector<DRW_AppId> appids;
    std::vector<DRW_Block> blocks;
    std::vector<DRW_Point> points;
    std::vector<DRW_Line> lines;
    std::vector<DRW_Ray> rays;
    std::vector<DRW_Xline> xlines;
    std::vector<DRW_Arc> arcs;
    std::vector<DRW_Circle> circles;
    std::vector<DRW_MultiArc> multiarcs;
    std::vector<DRW_Ellipse> ellipses;
    std::vector<DRW_LWPolyline> lwpolylines;
    std::vector<DRW_Polyline> polylines;
    std::vector<DRW_Spline> splines;
    std::vector<DRW_Insert> inserts;
    std::vector<DRW_Trace> traces;
    std::vector<DRW_3Dface> faces;
    std::vector<DRW_Solid> solids;
    std::vector<DRW_MText> mtexts;
    std::vector<DRW_Text> texts;
    std::vector<DRW_Dimension> dims;
    std::vector<DRW_Leader> leaders;
    std::vector<DRW_Hatch> hatches;
    std::vector<DRW_Viewport> viewports;
    std::vector<DRW_Image> images;
    std::vector<DRW_ImageDef> imagedefs;
    std::vector<DRW_PlotSettings> plotsettings;

    void addHeader(const DRW_HeaderVars& d) override {
        calls.push_back("header");
        header = d;
        gotHeader = true;
    }
    void addLType(const DRW_LType& d) override {
        calls.push_back("ltype " + d.name);
        ltypes.push_back(d);
    }
    void addLayer(const DRW_Layer& d) override {
        calls.push_back("layer " + d.name);
        layers.push_back(d);
    }
    void addDimStyle(const DRW_Dimstyle& d) override {
        calls.push_back("dimstyle " + d.name);
        dimstyles.push_back(d);
    }
    void addVport(const DRW_Vport& d) override {
        calls.push_back("vport " + d.name);
        vports.push_back(d);
    }
    void addTextStyle(const DRW_Textstyle& d) override {
        calls.push_back("style " + d.name);
        styles.push_back(d);
    }
    void addAppId(const DRW_AppId& d) override {
        calls.push_back("appid " + d.name);
        appids.push_back(d);
    }
    void addBlock(const DRW_Block& d) override {
        calls.push_back("block " + d.name);
        blocks.push_back(d);
    }
    void setBlock(const int) override { calls.push_back("setblock"); }
    void endBlock() override { calls.push_back("endblock"); }
    void addPoint(const DRW_Point& d) override {
        calls.push_back("point");
        points.push_back(d);
    }
    void addLine(const DRW_Line& d) override {
        calls.push_back("line");
        lines.push_back(d);
    }
    void addRay(const DRW_Ray& d) override {
        calls.push_back("ray");
        rays.push_back(d);
    }
    void addXline(const DRW_Xline& d) override {
        calls.push_back("xline");
        xlines.push_back(d);
    }
    void addArc(const DRW_Arc& d) override {
        calls.push_back("arc");
        arcs.push_back(d);
    }
    void addCircle(const DRW_Circle& d) override {
        calls.push_back("circle");
        circles.push_back(d);
    }
    void addMultiArc(const DRW_MultiArc& d) override {
        calls.push_back("multiarc");
        multiarcs.push_back(d);
    }
    // Several kinds, including this one, are only logged and never copied, so tests can check only
    // their order.
    void addIOControl(const DRW_IOControl&) override { calls.push_back("iocontrol"); }
    void addScrew(const DRW_Screw&) override { calls.push_back("screw"); }
    void addScalePlate(const DRW_ScalePlate&) override { calls.push_back("scaleplate"); }
    void addClock(const DRW_Clock&) override { calls.push_back("clock"); }
    void addEllipse(const DRW_Ellipse& d) override {
        calls.push_back("ellipse");
        ellipses.push_back(d);
    }
    void addLWPolyline(const DRW_LWPolyline& d) override {
        calls.push_back("lwpolyline");
        lwpolylines.push_back(d);
    }
    void addPolyline(const DRW_Polyline& d) override {
        calls.push_back("polyline");
        polylines.push_back(d);
    }
    void addSpline(const DRW_Spline& d) override {
        calls.push_back("spline");
        splines.push_back(d);
    }
    void addReserved() override { calls.push_back("reserved"); }
    void addInsertVxq(const DRW_InsertVxq&) override { calls.push_back("insertvxq"); }
    void addInsert(const DRW_Insert& d) override {
        calls.push_back("insert");
        inserts.push_back(d);
    }
    void addTrace(const DRW_Trace& d) override {
        calls.push_back("trace");
        traces.push_back(d);
    }
    void add3dFace(const DRW_3Dface& d) override {
        calls.push_back("3dface");
        faces.push_back(d);
    }
    void addSolid(const DRW_Solid& d) override {
        calls.push_back("solid");
        solids.push_back(d);
    }
    void addMTextVxq(const DRW_MTextVxq&) override { calls.push_back("mtextvxq"); }
    void addMText(const DRW_MText& d) override {
        calls.push_back("mtext");
        mtexts.push_back(d);
    }
    void addCombine(const DRW_Combine&) override { calls.push_back("combine"); }
    void addLaserParam(const DRW_LaserParam&) override { calls.push_back("laserparam"); }
    void addText(const DRW_Text& d) override {
        calls.push_back("text");
        texts.push_back(d);
    }
    // All seven dimension kinds share dim(). The copies are stored as DRW_Dimension, which keeps
    // only the base part, so the kind shows only in the tag.
    void addDimAligned(const DRW_DimAligned& d) override { dim("dimaligned", d); }
    void addDimLinear(const DRW_DimLinear& d) override { dim("dimlinear", d); }
    void addDimRadial(const DRW_DimRadial& d) override { dim("dimradial", d); }
    void addDimDiametric(const DRW_DimDiametric& d) override { dim("dimdiametric", d); }
    void addDimAngular(const DRW_DimAngular& d) override { dim("dimangular", d); }
    void addDimAngular3P(const DRW_DimAngular3p& d) override { dim("dimangular3p", d); }
    void addDimOrdinate(const DRW_DimOrdinate& d) override { dim("dimordinate", d); }
    void addDimLeader(const DRW_Leader& d) override {
        calls.push_back("leader");
        leaders.push_back(d);
    }
    void addHatchVxq(const DRW_HatchVxq&) override { calls.push_back("hatchvxq"); }
    void addHatch(const DRW_Hatch& d) override {
        calls.push_back("hatch");
        hatches.push_back(d);
    }
    void addLuoxuanxian(const DRW_Luoxuanxian&) override { calls.push_back("luoxuanxian"); }
    void addViewport(const DRW_Viewport& d) override {
        calls.push_back("viewport");
        viewports.push_back(d);
    }
    void addImageVxq(const DRW_ImageVxq&) override { calls.push_back("imagevxq"); }
    void addImage(const DRW_Image& d) override {
        calls.push_back("image");
        images.push_back(d);
    }
    // An image definition arrives through linkImage and is logged as "imagedef".
    void linkImage(const DRW_ImageDef& d) override {
        calls.push_back("imagedef");
        imagedefs.push_back(d);
    }
    void addComment(const char*) override { calls.push_back("comment"); }
    void addPlotSettings(const DRW_PlotSettings& d) override {
        calls.push_back("plotsettings");
        plotsettings.push_back(d);
    }


    // Puts '|' between the tags, so {"header","line"} gives "header|line", and no calls gives an
    // empty string.
    std::string joined() const {
        std::string s;
        for (const std::string& c : calls)
            s += (s.empty() ? "" : "|") + c;
        return s;
    }

private:
    void dim(const char* name, const DRW_Dimension& d) {
        calls.push_back(name);
        dims.push_back(d);
    }
};

// Reads a file; the result goes to `ok`.
inline std::unique_ptr<Recorder> readDxf(const std::string& path, bool* ok, bool ext = true) {
    // ok must point somewhere. ext is passed straight to read, and the Recorder is returned
    // whether or not the read succeeded.
    std::unique_ptr<Recorder> r(new Recorder);
    dxfRW rw(path.c_str());
    *ok = rw.read(r.get(), ext);
    return r;
}

inline std::unique_ptr<Recorder> readText(const TempDir& dir, const std::string& content, bool* ok) {
    // Always uses in.dxf in the folder, so a second call overwrites the first file.
    const std::string path = dir.file("in.dxf");
    writeFile(path, content);
    return readDxf(path, ok);
}

// DXF text: pairs of code and value, one line each.
inline std::string groups(std::initializer_list<std::pair<int, const char*>> g) {
    // Each pair becomes two lines, so {0,"LINE"} gives "0\nLINE\n".
    std::string s;
    for (const auto& p : g) {
        s += std::to_string(p.first) + "\n" + p.second + "\n";
    }
    return s;
}

// Names of parameterised tests from their cases' own `name`: letters and digits, the rest '_'.
struct NameOfCase {
    // The char is cast to unsigned char before isalnum, because a negative char is undefined
    // there; "3d face" becomes "3d_face".
    template <class P> std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    }
};

// Groups whose values are made at run time, and their text.
using Groups = std::vector<std::pair<int, std::string>>;

// Builds the same text as groups, but from strings made at run time.
inline std::string toText(const Groups& g) {
    std::string s;
    for (const auto& p : g)
        s += std::to_string(p.first) + "\n" + p.second + "\n";
    return s;
}

// Hands every group a reader gives to the record, as a driver does between two groups 0.
template <typename Record> void feedFrom(Record& rec, dxfReader& reader) {
    // Runs until readGroup reports no more groups. The record gets the reader itself, so it pulls
    // the value in whatever type that group code calls for.
    int code = 0;
    while (reader.readGroup(code))
        rec.parseCode(code, &reader);
}

// The same for groups given as text.
template <typename Record> void feed(Record& rec, const Groups& groups) {
    // The text goes through the ASCII reader, so the record sees the groups exactly as a text file
    // would deliver them.
    std::istringstream in(toText(groups));
    dxfReaderAscii reader(in);
    feedFrom(rec, reader);
}

// Every group a reader gives as (code, text); numbers lose the blanks that right-align them.
inline Groups readPairs(dxfReader& reader) {
    Groups out;
    int code = 0;
    while (reader.readGroup(code)) {
        // The value is read after readGroup, so it belongs to the group just read.
        std::string v = reader.heldString();
        // Only leading blanks are removed, so "   42" becomes "42"; string values keep their
        // blanks.
        if (dxfReader::kindOf(code) != dxfReader::KindString)
            v.erase(0, v.find_first_not_of(' '));
        out.emplace_back(code, v);
    }
    return out;
}

// The 22 bytes that open every binary file, spelled out apart from the code.
const std::string kBinarySentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);

// Binary groups with 2-byte codes; values little-endian.
inline std::string binCode(int c) {
    // The low byte comes first, so 1001 (0x3E9) gives the bytes 0xE9, 0x03.
    return std::string{static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF)};
}
inline std::string binText(int c, const std::string& v) {
    // A text value ends with one zero byte.
    return binCode(c) + v + std::string(1, '\0');
}
inline std::string binInt(int c, long long v, int width = 4) {
    // Going through unsigned long long writes negatives in two's complement, so binInt(70, -1, 2)
    // gives FF FF. Higher bytes beyond the width are dropped.
    std::string s = binCode(c);
    for (int k = 0; k < width; ++k)
        s += static_cast<char>((static_cast<unsigned long long>(v) >> (8 * k)) & 0xFF);
    return s;
}
inline std::string binReal(int c, double v) {
    // memcpy copies the host's byte order, so the result is little-endian only on a little-endian
    // machine.
    char b[8];
    std::memcpy(b, &v, 8);
    return binCode(c) + std::string(b, 8);
}

// A drawing with one record of every kind that DXF carries, written through the record operations.
class SampleDrawing : public Recorder {
public:
    // Every write callback dereferences this pointer, so it has to be set before writing starts.
    dxfRW* rw = nullptr;
    bool withImage = true;
    std::string mtextText = "Line one\\PSecond line";
    std::string textText = "Hello";
    std::string layerName = "Parts";
    // Filled during writeEntities with the definitions that writeImage returns, so tests can check
    // them afterwards.
    std::vector<DRW_ImageDef*> defs;

    // Adds one header variable of each kind (text, real, point and integer), each with its group
    // code.
    void writeHeader(DRW_HeaderVars& h) override {
        h.addStr("$CLAYER", layerName, 8);
        h.addDouble("$TEXTSIZE", 3.5, 40);
        h.addCoord("$INSBASE", DRW_Coord(1, 2, 0), 10);
        h.addInt("$LUNITS", 2, 70);
    }
    void writeLTypes() override {
        DRW_LType lt;
        lt.name = "DASHED";
        lt.desc = "Dashed __ __";
        lt.dashes = {5.0, -2.5};
        rw->writeLineType(lt);
    }
    void writeLayers() override {
        DRW_Layer l0;
        l0.name = "0";
        rw->writeLayer(l0);
        DRW_Layer l;
        l.name = layerName;
        l.color = 3;
        l.lineType = "DASHED";
        l.lineWeight = static_cast<DRW_LineWidth>(9); // 0.35 mm
        rw->writeLayer(l);
    }
    void writeTextstyles() override {
        DRW_Textstyle s;
        s.name = "Standard";
        s.font = "txt";
        rw->writeTextstyle(s);
    }
    // The block record name has to match the block written next and the insert that refers to it.
    void writeBlockRecords() override { rw->writeBlockRecord("BOLT"); }
    void writeBlocks() override {
        DRW_Block b;
        b.name = "BOLT";
        b.basePoint = DRW_Coord(0, 0, 0);
        rw->writeBlock(b);
        DRW_Circle c;
        c.basePoint = DRW_Coord(0, 0, 0);
        c.radious = 2;
        rw->writeCircle(c);
        DRW_Line l;
        l.basePoint = DRW_Coord(-2, 0, 0);
        l.secPoint = DRW_Coord(2, 0, 0);
        l.layer = layerName;
        rw->writeLine(l);
    }
    void writeEntities() override {
        DRW_Point p;
        p.basePoint = DRW_Coord(1, 2, 0);
        p.layer = layerName;
        rw->writePoint(p);

        DRW_Line l;
        l.basePoint = DRW_Coord(0, 0, 0);
        l.secPoint = DRW_Coord(10, 5, 0);
        l.color = 1;
        rw->writeLine(l);

        DRW_Circle c;
        c.basePoint = DRW_Coord(5, 5, 0);
        c.radious = 2.5;
        rw->writeCircle(c);

        DRW_Arc a;
        a.basePoint = DRW_Coord(3, 3, 0);
        a.radious = 1.5;
        a.staangle = M_PI / 2;
        a.endangle = M_PI;
        rw->writeArc(a);

        DRW_Ellipse e;
        e.basePoint = DRW_Coord(20, 0, 0);
        e.secPoint = DRW_Coord(4, 0, 0);
        e.ratio = 0.5;
        e.staparam = 0;
        e.endparam = 2 * M_PI;
        rw->writeEllipse(e);

        DRW_LWPolyline lw;
        lw.flags = 1;
        for (int i = 0; i < 4; ++i) {
            auto v = lw.addVertex();
            // The corners come out as (0,0), (10,0), (10,10) and (0,10), and only the first
            // segment has a bulge.
            v->x = (i == 1 || i == 2) ? 10 : 0;
            v->y = (i >= 2) ? 10 : 0;
            v->bulge = i == 0 ? 0.5 : 0.0;
        }
        rw->writeLWPolyline(lw);

        DRW_Polyline pl;
        // In DXF, polyline flag 8 marks a 3D polyline and vertex flag 32 marks its vertices.
        pl.flags = 8;
        pl.addVertex(DRW_Vertex(0, 0, 0, 0));
        pl.addVertex(DRW_Vertex(1, 1, 1, 0));
        pl.addVertex(DRW_Vertex(2, 0, 2, 0));
        for (auto& v : pl.vertlist)
            v->flags = 32;
        rw->writePolyline(pl);

        DRW_Spline sp;
        sp.degree = 3;
        sp.flags = 8;
        // Eight knots is degree 3 plus one plus four control points.
        sp.knotslist = {0, 0, 0, 0, 1, 1, 1, 1};
        for (int i = 0; i < 4; ++i)
            sp.controllist.push_back(std::make_shared<DRW_Coord>(i * 2.0, (i % 2) * 3.0, 0.0));
        sp.nknots = 99; // declared counts that do not match the lists
        sp.ncontrol = 99;
        rw->writeSpline(sp);

        DRW_Insert ins;
        ins.name = "BOLT";
        ins.basePoint = DRW_Coord(30, 30, 0);
        ins.xscale = ins.yscale = ins.zscale = 2;
        ins.angle = M_PI / 6;
        rw->writeInsert(ins);

        DRW_Text t;
        t.basePoint = DRW_Coord(0, -5, 0);
        t.height = 2.5;
        t.text = textText;
        t.style = "Standard";
        t.angle = 15;
        rw->writeText(t);

        DRW_MText mt;
        mt.basePoint = DRW_Coord(0, -10, 0);
        mt.height = 2.5;
        mt.widthscale = 50;
        mt.text = mtextText;
        mt.style = "Standard";
        mt.textgen = 1;
        rw->writeMText(mt);

        DRW_Solid so;
        so.basePoint = DRW_Coord(0, 0, 0);
        so.secPoint = DRW_Coord(1, 0, 0);
        so.thirdPoint = DRW_Coord(0, 1, 0);
        so.fourPoint = DRW_Coord(1, 1, 0);
        rw->writeSolid(so);

        DRW_Hatch h;
        h.name = "SOLID";
        h.solid = 1;
        h.hpattern = 1;
        auto loop = std::make_shared<DRW_HatchLoop>(1);
        // Using (i + 1) % 4 wraps the last edge from (0,4) back to (0,0), which closes the loop.
        const double pts[4][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
        for (int i = 0; i < 4; ++i) {
            auto edge = std::make_shared<DRW_Line>();
            edge->basePoint = DRW_Coord(pts[i][0], pts[i][1], 0);
            edge->secPoint = DRW_Coord(pts[(i + 1) % 4][0], pts[(i + 1) % 4][1], 0);
            loop->objlist.push_back(edge);
        }
        loop->objlist.push_back(std::make_shared<DRW_Point>()); // no edge kind: left out and not counted
        h.appendLoop(loop);
        rw->writeHatch(h);

        DRW_DimLinear dl;
        dl.defPoint = DRW_Coord(0, 5, 0);
        dl.textPoint = DRW_Coord(5, 6, 0);
        dl.def1 = DRW_Coord(0, 0, 0);
        dl.def2 = DRW_Coord(10, 0, 0);
        dl.style = "Standard";
        rw->writeDimension(dl);

        DRW_DimRadial dr;
        dr.defPoint = DRW_Coord(5, 5, 0);
        dr.textPoint = DRW_Coord(6, 6, 0);
        dr.circlePoint = DRW_Coord(7.5, 5, 0);
        dr.style = "Standard";
        rw->writeDimension(dr);

        DRW_Leader ld;
        ld.style = "Standard";
        ld.vertexlist.push_back(std::make_shared<DRW_Coord>(0, 0, 0));
        ld.vertexlist.push_back(std::make_shared<DRW_Coord>(5, 5, 0));
        ld.vertexlist.push_back(std::make_shared<DRW_Coord>(10, 5, 0));
        rw->writeLeader(ld);

        if (withImage) {
            DRW_Image im;
            im.basePoint = DRW_Coord(40, 0, 0);
            im.secPoint = DRW_Coord(0.1, 0, 0);
            im.vVector = DRW_Coord(0, 0.1, 0);
            im.sizeu = 100;
            im.sizev = 50;
            // writeImage can return null, so the definition's fields are only filled, and the
            // pointer only kept, when it returned one.
            DRW_ImageDef* def = rw->writeImage(im, "/data/pictures/logo.png");
            if (def) {
                def->pixelsU = 100;
                def->pixelsV = 50;
                def->pixelSizeU = 1;
                def->pixelSizeV = 1;
                def->loaded = 1;
                def->resolutionUnits = 0;
                defs.push_back(def);
            }
        }
    }
};

inline bool ezdxfAvailable() {
    // Returns true only when python3 exits with 0 after importing ezdxf; all output is thrown
    // away.
    return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
}

// Runs a Python script with the system interpreter; returns the exit code, output in `out`.
inline int runPython(const TempDir& dir, const std::string& script, std::string* out) {
    const std::string py = dir.file("check.py");
    const std::string log = dir.file("check.log");
    writeFile(py, script);
    // Sends both stdout and stderr to the log, which is read back into out.
    const std::string cmd = "/usr/bin/python3 '" + py + "' >'" + log + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    if (out)
        *out = readFile(log);
    // Returns -1 when the interpreter did not exit normally, for example when a signal ended it.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

} // namespace dxftest
