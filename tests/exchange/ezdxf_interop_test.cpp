// Interoperability with an independent DXF implementation (python3-ezdxf): files we write are
// read and audited by it without error, and files it writes are read by us.
#include "dxf_fixture.h"

#include <algorithm>

using namespace dxftest;

namespace {

// The sample drawing with geometry blocks for its dimensions, as other programs expect.
struct InteropDrawing : SampleDrawing {
    // Adds block records for *D1 and *D2 after the sample's own, one for each block that
    // writeBlocks below appends.
    void writeBlockRecords() override {
        SampleDrawing::writeBlockRecords();
        rw->writeBlockRecord("*D1");
        rw->writeBlockRecord("*D2");
    }
    // After the sample's blocks, writes two more blocks, *D1 and *D2. Each loop pass writes the
    // block header and then a single line from (0,5) to (10,5), so each dimension written in
    // NamedDims has geometry to point at.
    void writeBlocks() override {
        SampleDrawing::writeBlocks();
        for (const char* name : {"*D1", "*D2"}) {
            DRW_Block b;
            b.name = name;
            b.flags = 1;
            rw->writeBlock(b);
            DRW_Line l;
            l.basePoint = DRW_Coord(0, 5, 0);
            l.secPoint = DRW_Coord(10, 5, 0);
            rw->writeLine(l);
        }
    }
};

// Dimensions written by InteropDrawing name their blocks through this override of the record.
struct NamedDims : InteropDrawing {
    // The aligned dimension is filled in first, then the sample's entities are written, and only
    // then the two dimensions are appended. For versions above R12, the sample's own two
    // dimensions plus these two give the DIMENSION count of 4 that the audit script wants. The
    // audit should flag exactly the sample's two as having no geometry block.
    void writeEntities() override {
        // Same drawing, with the dimensions pointing at *D1 and *D2.
        DRW_DimAligned da;
        da.name = "*D1";
        da.defPoint = DRW_Coord(10, 5, 0);
        da.textPoint = DRW_Coord(5, 6, 0);
        da.def1 = DRW_Coord(0, 0, 0);
        da.def2 = DRW_Coord(10, 0, 0);
        da.style = "Standard";
        // R12 files get no extra dimensions, which matches the script's R12 table, where DIMENSION
        // is absent.
        const bool hasDims = version > AC1009;
        SampleDrawing::writeEntities();
        if (hasDims) {
            rw->writeDimension(da);
            DRW_DimDiametric dd;
            dd.name = "*D2";
            dd.defPoint = DRW_Coord(0, 5, 0);
            dd.circlePoint = DRW_Coord(10, 5, 0);
            dd.textPoint = DRW_Coord(5, 5, 0);
            dd.style = "Standard";
            rw->writeDimension(dd);
        }
    }
    // Defaults to AC1015. The test sets it to the case's version before writing, so writeEntities
    // decides on dimensions by the version actually written.
    int version = AC1015;
};

// One parameter row: the version to write or compare, text or binary form, the test name suffix,
// and the version string passed to the Python script. WrittenByUs passes the $ACADVER value the
// script must read back, so the R14 row expects AC1015. WrittenByThem passes the release name that
// ezdxf.new takes.
struct Case {
    DRW_Version version;
    bool binary;
    const char* name;
    const char* ezdxfVersion;
};

// Instances are named by Case::name, so each name in a suite must be unique and made only of
// letters, digits and underscores, as googletest requires.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// Each instance writes the interop drawing with our writer and has ezdxf read and audit it.
class WrittenByUs : public ::testing::TestWithParam<Case> {};

// The sample's own dimensions carry no geometry block; the check leaves them out and counts the
// two that do.
const char* kAuditScript = R"PY(
import sys, ezdxf
path, version, r12 = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
doc = ezdxf.readfile(path)
problems = []
if doc.dxfversion != version:
    problems.append("version %s" % doc.dxfversion)
msp = doc.modelspace()
kinds = {}
for e in msp:
    kinds[e.dxftype()] = kinds.get(e.dxftype(), 0) + 1
if r12:
    want = {"POINT": 1, "LINE": 1, "CIRCLE": 1, "ARC": 1, "POLYLINE": 4, "INSERT": 1, "TEXT": 1, "SOLID": 1}
else:
    want = {"POINT": 1, "LINE": 1, "CIRCLE": 1, "ARC": 1, "ELLIPSE": 1, "LWPOLYLINE": 1, "POLYLINE": 1,
            "SPLINE": 1, "INSERT": 1, "TEXT": 1, "MTEXT": 1, "SOLID": 1, "HATCH": 1, "DIMENSION": 4,
            "LEADER": 1, "IMAGE": 1}
for k, n in want.items():
    if kinds.get(k, 0) != n:
        problems.append("%s: %d, expected %d" % (k, kinds.get(k, 0), n))
layer = doc.layers.get("Parts" if not r12 else "PARTS")
if layer.color != 3 or layer.dxf.linetype.upper() != "DASHED":
    problems.append("layer Parts: colour %d, line type %s" % (layer.color, layer.dxf.linetype))
text = msp.query("TEXT")[0]
if text.dxf.text != "Hello":
    problems.append("text %r" % text.dxf.text)
if not r12:
    mt = msp.query("MTEXT")[0]
    if mt.text != "Line one\\PSecond line":
        problems.append("mtext %r" % mt.text)
    sp = msp.query("SPLINE")[0]
    if len(sp.control_points) != 4 or len(sp.knots) != 8:
        problems.append("spline %d %d" % (len(sp.control_points), len(sp.knots)))
    h = msp.query("HATCH")[0]
    if len(h.paths) != 1 or len(h.paths[0].edges) != 4:
        problems.append("hatch edges")
    img = msp.query("IMAGE")[0]
    if img.image_def is None or img.image_def.dxf.filename != "/data/pictures/logo.png":
        problems.append("image definition")
ins = msp.query("INSERT")[0]
if ins.dxf.name.upper() != "BOLT" or abs(ins.dxf.rotation - 30) > 1e-9 or len(ins.block()) != 2:
    problems.append("insert")
auditor = doc.audit()
dims_without_block = [f for f in auditor.fixes if "DIMENSION" in f.message and "geometry block" in f.message]
for e in auditor.errors:
    problems.append("audit error %s: %s" % (e.code, e.message))
for f in auditor.fixes:
    if f not in dims_without_block:
        problems.append("audit fix %s: %s" % (f.code, f.message))
if len(dims_without_block) != (0 if r12 else 2):
    problems.append("dimensions without block: %d" % len(dims_without_block))
print("\n".join(problems) if problems else "OK")
sys.exit(1 if problems else 0)
)PY";

// Writes NamedDims in the case's version and form, then runs the audit script with a prefix that
// assigns sys.argv. The third argument is "1" only for AC1009; it switches the script to its R12
// entity table, to the upper-case layer name PARTS, and to an expected count of zero unblocked
// dimensions.
TEST_P(WrittenByUs, OtherProgramsReadAndAuditThem) {
    // Without ezdxf nothing can be checked, so the test is skipped rather than failed.
    if (!ezdxfAvailable())
        GTEST_SKIP() << "python3-ezdxf is not installed: interoperability not checked";
    const Case& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("ours.dxf");
    // The version must be set before writing, because writeEntities reads it to decide whether
    // dimensions are written.
    NamedDims d;
    d.version = c.version;
    {
        // The braces end rw's lifetime before the script reads the file. d.rw still points at it
        // afterwards but is not used again.
        dxfRW rw(path.c_str());
        // The drawing's write overrides go through d.rw, so it must point at this writer before
        // rw.write calls back into d.
        d.rw = &rw;
        ASSERT_TRUE(rw.write(&d, c.version, c.binary));
    }
    std::string out;
    const std::string script = std::string("import sys\nsys.argv = ['x', '") + path + "', '" +
                               c.ezdxfVersion + "', '" + (c.version == AC1009 ? "1" : "0") + "']\n" +
                               kAuditScript;
    // The script exits with 0 only when it found no problems. Otherwise out holds one problem per
    // line and is shown with the failure.
    EXPECT_EQ(runPython(dir, script, &out), 0) << out;
}

// R12 is checked in both forms. R14 is checked only as text and must be reported as AC1015. The
// later versions are each checked as text and binary.
INSTANTIATE_TEST_SUITE_P(Versions, WrittenByUs,
                         ::testing::Values(Case{AC1009, false, "R12_text", "AC1009"},
                                           Case{AC1009, true, "R12_binary", "AC1009"},
                                           Case{AC1014, false, "R14_text", "AC1015"},
                                           Case{AC1015, false, "R2000_text", "AC1015"},
                                           Case{AC1015, true, "R2000_binary", "AC1015"},
                                           Case{AC1018, false, "R2004_text", "AC1018"},
                                           Case{AC1018, true, "R2004_binary", "AC1018"},
                                           Case{AC1021, false, "R2007_text", "AC1021"},
                                           Case{AC1021, true, "R2007_binary", "AC1021"}),
                         caseName);

// Each instance has ezdxf write a drawing and checks what our reader gets from it.
class WrittenByThem : public ::testing::TestWithParam<Case> {};

// Builds a drawing with a layer Walls in colour 5, a block MARK holding a circle and a line, and
// one of each R12 entity. Only for versions other than R12 it adds an ellipse, a closed lwpolyline
// with bulge 0.5 on its first vertex, a spline from five points, a long MTEXT mixing scripts, a
// two-path hatch and a rendered linear dimension. "bin" selects binary output.
const char* kWriteScript = R"PY(
import sys, math, ezdxf
path, version, fmt = sys.argv[1], sys.argv[2], sys.argv[3]
doc = ezdxf.new(version)
doc.layers.add("Walls", color=5)
blk = doc.blocks.new("MARK")
blk.add_circle((0, 0), 1)
blk.add_line((-1, 0), (1, 0))
msp = doc.modelspace()
msp.add_point((1, 2), dxfattribs={"layer": "Walls"})
msp.add_line((0, 0), (10, 5), dxfattribs={"color": 1})
msp.add_circle((5, 5), 2.5)
msp.add_arc((3, 3), 1.5, 90, 180)
msp.add_text("Caf\u00e9 \u4e2d", dxfattribs={"height": 2.5, "rotation": 15})
msp.add_blockref("MARK", (30, 30), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 2})
msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 2)])
if version != "R12":
    msp.add_ellipse((20, 0), major_axis=(4, 0), ratio=0.5, start_param=0.5, end_param=5.0)
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0), (10, 10), (0, 10)], format="xyseb", close=True)
    msp.add_spline_control_frame([(0, 0), (2, 3), (4, 0), (6, 3), (8, 0)])
    msp.add_mtext("\u4e2d" * 100 + " long text " + "\u00e9" * 200, dxfattribs={"char_height": 2.5})
    h = msp.add_hatch(color=2)
    h.paths.add_polyline_path([(0, 0), (4, 0), (4, 4), (0, 4)], is_closed=True)
    e = h.paths.add_edge_path()
    e.add_line((10, 0), (14, 0))
    e.add_arc((12, 0), 2, 0, 180)
    d = msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0))
    d.render()
if fmt == "bin":
    doc.saveas(path, fmt="bin")
else:
    doc.saveas(path)
)PY";

TEST_P(WrittenByThem, WeReadEveryKind) {
    if (!ezdxfAvailable())
        GTEST_SKIP() << "python3-ezdxf is not installed: interoperability not checked";
    const Case& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("theirs.dxf");
    std::string out;
    // The script receives the output path, ezdxf's release name for the version, and "bin" or
    // "asc".
    const std::string script = std::string("import sys\nsys.argv = ['x', '") + path + "', '" +
                               c.ezdxfVersion + "', '" + (c.binary ? "bin" : "asc") + "']\n" + kWriteScript;
    // Without a file written there is nothing to read, so a script failure ends the test here.
    ASSERT_EQ(runPython(dir, script, &out), 0) << out;

    bool ok = false;
    auto rec = readDxf(path, &ok);
    ASSERT_TRUE(ok);
    const bool r12 = c.version == AC1009;
    ASSERT_TRUE(rec->gotHeader);
    // Layers are found by name; their order in the table is not relied on.
    auto walls = std::find_if(rec->layers.begin(), rec->layers.end(),
                              [](const DRW_Layer& l) { return l.name == "Walls"; });
    ASSERT_NE(walls, rec->layers.end());
    // The layer colour must come back as 5, as the script set it.
    EXPECT_EQ(walls->color, 5);

    // Block MARK with its circle and line, in this order.
    EXPECT_NE(rec->joined().find("block MARK|circle|line|endblock"), std::string::npos) << rec->joined();
    // Blocks come first (the dimension's geometry block holds points and arrow inserts too):
    // the model-space records are the last of their kind.
    ASSERT_GE(rec->points.size(), 1u);
    // The point was added at (1,2) on layer Walls.
    EXPECT_EQ(rec->points.back().layer, "Walls");
    EXPECT_DOUBLE_EQ(rec->points.back().basePoint.y, 2.0);
    ASSERT_GE(rec->lines.size(), 2u);
    // Block MARK already holds one line, so at least two lines exist; the last one is the
    // model-space line with colour 1.
    EXPECT_EQ(rec->lines.back().color, 1);
    ASSERT_EQ(rec->arcs.size(), 1u);
    // The arc was added from 90 to 180 degrees; its start angle comes back in radians, as π/2.
    EXPECT_NEAR(rec->arcs[0].staangle, M_PI / 2, 1e-9);
    ASSERT_EQ(rec->texts.size(), 1u);
    // The expected string is the UTF-8 form of the script's "Café 中", so every version and form
    // must deliver the text in UTF-8.
    EXPECT_EQ(rec->texts[0].text, "Caf\xC3\xA9 \xE4\xB8\xAD");
    // Unlike the arc and insert angles, the text rotation is held in degrees: 15 stays 15.
    EXPECT_DOUBLE_EQ(rec->texts[0].angle, 15.0);
    ASSERT_GE(rec->inserts.size(), 1u);
    EXPECT_EQ(rec->inserts.back().name, "MARK");
    // Rotation 30 degrees arrives as π/6 radians.
    EXPECT_NEAR(rec->inserts.back().angle, M_PI / 6, 1e-9);
    EXPECT_DOUBLE_EQ(rec->inserts.back().xscale, 2.0);
    ASSERT_GE(rec->solids.size(), 1u);
    // The solid's points are (0,0), (1,0), (0,1), (1,1), so the fourth point has x = 1.
    EXPECT_DOUBLE_EQ(rec->solids.back().fourPoint.x, 1.0);
    ASSERT_EQ(rec->polylines.size(), 1u);
    ASSERT_EQ(rec->polylines[0].vertlist.size(), 3u);
    // The third vertex of the 3D polyline is (2,0,2), so its z is 2.
    EXPECT_DOUBLE_EQ(rec->polylines[0].vertlist[2]->basePoint.z, 2.0);
    // The script adds everything after this point only when the version is not R12.
    if (r12)
        return;
    ASSERT_EQ(rec->ellipses.size(), 1u);
    // start_param 0.5 is carried over unchanged as the ellipse's start parameter.
    EXPECT_DOUBLE_EQ(rec->ellipses[0].staparam, 0.5);
    EXPECT_DOUBLE_EQ(rec->ellipses[0].ratio, 0.5);
    ASSERT_EQ(rec->lwpolylines.size(), 1u);
    ASSERT_EQ(rec->lwpolylines[0].vertlist.size(), 4u);
    // The first vertex tuple uses the "xyseb" format, so its fifth value, 0.5, is the bulge.
    EXPECT_DOUBLE_EQ(rec->lwpolylines[0].vertlist[0]->bulge, 0.5);
    // close=True must set bit 1 of the lwpolyline flags, the closed flag.
    EXPECT_EQ(rec->lwpolylines[0].flags & 1, 1);
    ASSERT_EQ(rec->splines.size(), 1u);
    // The test expects as many control points as the five points passed to the script.
    EXPECT_EQ(rec->splines[0].controllist.size(), 5u);
    ASSERT_GE(rec->mtexts.size(), 1u);
    // Builds the same text the script wrote, 100 × 中, " long text " and 200 × é, in UTF-8. The
    // reader must return it as one whole string.
    std::string expected;
    for (int i = 0; i < 100; ++i)
        expected += "\xE4\xB8\xAD";
    expected += " long text ";
    for (int i = 0; i < 200; ++i)
        expected += "\xC3\xA9";
    EXPECT_EQ(rec->mtexts.back().text, expected);
    ASSERT_EQ(rec->hatches.size(), 1u);
    // One loop is the closed polyline path and the other is the edge path, whose two edges are a
    // line and an arc.
    ASSERT_EQ(rec->hatches[0].looplist.size(), 2u);
    EXPECT_EQ(rec->hatches[0].looplist[1]->objlist.size(), 2u);
    // One linear dimension is expected. def2.x comes from p2 = (10,0), and render() gave it a
    // named geometry block.
    ASSERT_EQ(rec->dims.size(), 1u);
    EXPECT_EQ(rec->dims[0].eType, EDIMLINEAR);
    EXPECT_DOUBLE_EQ(rec->dims[0].def2.x, 10.0);
    EXPECT_FALSE(rec->dims[0].name.empty());
}

// There is no R14 row here. Versions are given as ezdxf release names, not as $ACADVER strings.
INSTANTIATE_TEST_SUITE_P(
    Versions, WrittenByThem,
    ::testing::Values(Case{AC1009, false, "R12_text", "R12"}, Case{AC1009, true, "R12_binary", "R12"},
                      Case{AC1015, false, "R2000_text", "R2000"}, Case{AC1015, true, "R2000_binary", "R2000"},
                      Case{AC1018, false, "R2004_text", "R2004"}, Case{AC1018, true, "R2004_binary", "R2004"},
                      Case{AC1021, false, "R2007_text", "R2007"},
                      Case{AC1021, true, "R2007_binary", "R2007"}),
    caseName);

} // namespace
