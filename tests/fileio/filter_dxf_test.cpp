/*
 * Runs the DXF import and export filter against python3-ezdxf. Python scripts passed with -c write
 * fixture drawings into a per-test temporary folder, the filter loads them into a DV_Graphic, and
 * the checks count and inspect the entities by type. For export, the filter writes files that
 * another script reads, audits and prints one line per entity, and the test searches that output.
 * Some tests skip Python and write raw group-code text, or feed record structs straight into the
 * filter's callbacks after startImport. SetUp initialises the system singleton on the temporary
 * folder and skips the test when ezdxf cannot be imported.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <iterator>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_combine.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_point.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_solid.h"
#include "engine/entities/dv_spline.h"
#include "engine/entities/dv_text.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/text/dv_dimaligned.h"
#include "engine/text/dv_dimlinear.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_leader.h"
#include "engine/text/dv_mtext.h"
#include "exchange/drw_entities.h"
#include "exchange/drw_header.h"
#include "exchange/drw_objects.h"
#include "fileio/filters/dv_filterdxfrw.h"
#include "fileio/filters/dv_filters.h"

// The DXF filter against an independent implementation: python3-ezdxf writes the fixtures the
// import reads, and reads and audits what the export writes.

namespace {

// One fixed interpreter path serves both the ezdxf probe and every script run.
const char* const kDxfPython = "/usr/bin/python3";

// The exit code is 0 only when the import statement succeeds, so a missing module or interpreter
// makes this false.
bool dxfPythonHasEzdxf() {
    return QProcess::execute(kDxfPython, {"-c", "import ezdxf"}) == 0;
}

// Runs a script with the folder as its argument; returns its output, fails the test on error.
QString runDxfScript(const QString& folder, const QString& script) {
    // Merged channels put a Python traceback into the returned output, so it appears in the
    // failure message.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // After -c comes the script text; the folder then becomes sys.argv[1] inside the script.
    p.start(kDxfPython, {"-c", script, folder});
    p.waitForFinished(60000);
    const QString out = QString::fromUtf8(p.readAll());
    // This is EXPECT rather than ASSERT, so a failing script marks the test failed but still
    // returns its output; the caller's next step, usually loading the fixture, then fails on its
    // own.
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
    return out;
}

// Each test gets its own temporary folder and an initialised system, and the helpers reduce the
// filter to load, save and select-by-type calls.
class FilterDxfTest : public ::testing::Test {
protected:
    // The ini file with console logging set to 0 is written into the temporary folder before init
    // is handed that same folder.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings ini(dir.path() + "/dazivezurparam.ini", QSettings::IniFormat);
        ini.setValue("log/console", "0");
        ini.sync();
        ASSERT_TRUE(DV_System::instance()->init("VX-CAD", "1.0", "VX-CAD", dir.path()));
        // GTEST_SKIP inside SetUp skips the test body, so every test below can assume ezdxf is
        // present.
        if (!dxfPythonHasEzdxf())
            GTEST_SKIP() << "python3-ezdxf is missing";
    }

    QString path(const QString& name) const { return dir.path() + "/" + name; }

    // A new filter per call carries no import state from one file to the next. Import always
    // passes the DXFRW format type, whatever the file's release.
    static bool load(DV_Graphic& g, const QString& file) {
        DV_FilterDXFRW f;
        return f.fileImport(g, file, DV2::FormatDXFRW);
    }
    static bool save(DV_Graphic& g, const QString& file, DV2::FormatType type) {
        DV_FilterDXFRW f;
        return f.fileExport(g, file, type);
    }

    // Collects the container's entities of one type in iteration order. Tests index the result, so
    // they rely on that order matching the order entities were read or added.
    static QList<DV_Entity*> ofType(DV_EntityContainer& c, DV2::EntityType t) {
        QList<DV_Entity*> out;
        for (DV_Entity* e : c)
            if (e->entityType() == t)
                out.append(e);
        return out;
    }

    // Every file a test makes, the ini included, lives in this folder.
    QTemporaryDir dir;
};

// The fixture has layers A and T and a two-line block inserted in red on A at x 100 as two rows 10
// apart. It adds a plain and an aligned text, a coded multi-line text, two cyan hatches (a
// polyline path on undeclared layer H and a four-line edge path) and cubic and quadratic splines.
// It also adds a closed bulged polyline, a 3D face, a solid, a rendered dimension, a paper-space
// line to (500, 500) and a true-colour line on an undeclared layer.
const char* const kImportFixture = R"PY(
import sys, ezdxf
folder = sys.argv[1]
doc = ezdxf.new('R2004')
doc.layers.add('A', color=3)
doc.layers.add('T', color=5)
msp = doc.modelspace()
blk = doc.blocks.new(name='TWO')
blk.add_line((0, 0), (1, 0))
blk.add_line((0, 1), (1, 1))
ins = msp.add_blockref('TWO', (100, 0), dxfattribs={'layer': 'A', 'color': 1})
ins.grid(size=(1, 2), spacing=(0, 10))
msp.add_text('hello', dxfattribs={'layer': 'T', 'height': 2.5, 'rotation': 30, 'insert': (5, 5)})
t = msp.add_text('mid', dxfattribs={'height': 1, 'halign': 1, 'insert': (0, 0), 'align_point': (20, 20)})
msp.add_mtext('{\\fArial;AB}\\Pcd', dxfattribs={'insert': (7, 8), 'char_height': 3, 'attachment_point': 7})
h = msp.add_hatch(color=4, dxfattribs={'layer': 'H'})
h.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)
h2 = msp.add_hatch(color=4)
ep = h2.paths.add_edge_path()
for a, b in (((0, 0), (5, 0)), ((5, 0), (5, 5)), ((5, 5), (0, 5)), ((0, 5), (0, 0))):
    ep.add_line(a, b)
msp.add_open_spline([(0, 0), (1, 2), (3, 2), (4, 0)], degree=3)
msp.add_open_spline([(0, 0), (1, 2), (3, 0)], degree=2)
msp.add_lwpolyline([(0, 0, 0, 0, 0), (10, 0, 0, 0, 1), (10, 10)], format='xyseb', close=True)
msp.add_3dface([(0, 0), (1, 0), (1, 1), (0, 1)])
msp.add_solid([(0, 0), (1, 0), (1, 1), (1, 1)])
d = msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0))
d.render()
doc.layout('Layout1').add_line((0, 0), (500, 500))
l = msp.add_line((0, 0), (3, 4), dxfattribs={'layer': 'NEVERDECLARED', 'true_color': 0x102030})
doc.saveas(folder + '/fixture.dxf')
)PY";

TEST_F(FilterDxfTest, ImportsWhatAnotherProgramWrote) {
    runDxfScript(dir.path(), kImportFixture);
    DV_Graphic g;
    g.newDocument();
    ASSERT_TRUE(load(g, path("fixture.dxf")));

    // The insert of a two-line block in two rows: four lines on the insert's layer, red.
    int fromInsert = 0;
    for (DV_Entity* e : ofType(g, DV2::EntityLine)) {
        // The block sits at x 100 and both its lines start at its origin, so a line starting left
        // of 99 did not come from the insert.
        if (e->getMin().x < 99.0)
            continue;
        ++fromInsert;
        ASSERT_NE(e->getLayer(), nullptr);
        EXPECT_EQ(e->getLayer()->getName(), "A");
        // The insert's colour 1 is passed on to the exploded lines, hence red.
        EXPECT_EQ(e->getPen().getColor().red(), 255);
    }
    EXPECT_EQ(fromInsert, 4);
    // The insert is exploded: its block's lines come into model space and no insert entity
    // remains.
    EXPECT_TRUE(ofType(g, DV2::EntityInsert).isEmpty());

    // Single-line texts come in at their point, with angle and layer.
    const QList<DV_Entity*> texts = ofType(g, DV2::EntityText);
    ASSERT_EQ(texts.size(), 2);
    // Texts come back in file order, so the first is the plain one and the second the aligned one.
    auto* hello = static_cast<DV_Text*>(texts[0]);
    EXPECT_EQ(hello->getData().text, "hello");
    EXPECT_NEAR(hello->getData().insertionPoint.x, 5.0, 1e-9);
    // 30 degrees in the file reads as pi/6 radians.
    EXPECT_NEAR(hello->getData().angle, M_PI / 6, 1e-9);
    EXPECT_EQ(hello->getLayer()->getName(), "T");
    auto* mid = static_cast<DV_Text*>(texts[1]);
    EXPECT_NEAR(mid->getData().insertionPoint.x, 20.0, 1e-9); // the alignment point
    // With horizontal alignment 1, the entity takes the alignment point (20, 20) rather than the
    // insertion point (0, 0).
    EXPECT_EQ(mid->getData().halign, 1);

    const QList<DV_Entity*> mtexts = ofType(g, DV2::EntityMText);
    ASSERT_EQ(mtexts.size(), 1);
    auto* mt = static_cast<DV_MText*>(mtexts[0]);
    // The brace group and its font code are stripped, and \P turns into a newline.
    EXPECT_EQ(mt->getText(), "AB\ncd");
    // Attachment point 7 comes back as vertical alignment 2, and the insert point (7, 8) becomes
    // the transform offset.
    EXPECT_EQ(mt->getVAlign(), 2);
    EXPECT_NEAR(mt->getTransformOffset().x, 7.0, 1e-9);

    // Hatches leave their boundaries: one closed polyline, four lines of the edge path.
    int hatchLines = 0;
    // Only the edge-path hatch turns into lines, and colour 4 is the cyan compared here; the other
    // hatch's polyline path becomes a polyline counted below.
    for (DV_Entity* e : ofType(g, DV2::EntityLine))
        if (e->getPen().getColor() == DV_Color(0, 255, 255))
            ++hatchLines;
    EXPECT_EQ(hatchLines, 4);
    EXPECT_TRUE(ofType(g, DV2::EntityHatch).isEmpty());
    // Layer H is named only by a hatch, so the import must create it.
    EXPECT_NE(g.findLayer("H"), nullptr);

    // The cubic spline stays a control-point spline, while the quadratic one comes in as a spline
    // through points.
    EXPECT_EQ(ofType(g, DV2::EntitySpline).size(), 1);
    EXPECT_EQ(ofType(g, DV2::EntitySplinePoints).size(), 1);
    EXPECT_EQ(ofType(g, DV2::EntityPolyline).size(), 3); // polyline, 3D face, hatch polyline path
    EXPECT_EQ(ofType(g, DV2::EntitySolid).size(), 1);

    // Dimensions and their blocks leave nothing; paper space is not marked.
    for (int i = 0; i < g.countBlocks(); ++i)
        EXPECT_FALSE(g.blockAt(i)->getName().startsWith("*D")) << g.blockAt(i)->getName().toStdString();
    // The paper-space line reaches x 500, so every line ending before 499 shows that paper space
    // was not imported.
    for (DV_Entity* e : ofType(g, DV2::EntityLine))
        EXPECT_LT(e->getMax().x, 499.0);

    // An undeclared layer is made; a 24-bit colour wins over the number.
    DV_Layer* undeclared = g.findLayer("NEVERDECLARED");
    ASSERT_NE(undeclared, nullptr);
    bool found = false;
    for (DV_Entity* e : ofType(g, DV2::EntityLine))
        if (e->getLayer() == undeclared) {
            found = true;
            // The true colour 0x102030 splits into 0x10, 0x20 and 0x30, and it replaces whatever
            // the colour number would give.
            EXPECT_EQ(e->getPen().getColor(), DV_Color(0x10, 0x20, 0x30));
        }
    EXPECT_TRUE(found);
}

// Writes two R2000 drawings whose headers declare a GBK and a Japanese encoding. The text is both
// the entity's content and its layer name, so both must be decoded through that encoding.
const char* const kCodePageFixture = R"PY(
import sys, ezdxf
folder = sys.argv[1]
for name, encoding, text in (('gbk', 'gbk', '中文字'), ('sjis', 'cp932', 'テスト')):
    doc = ezdxf.new('R2000')
    doc.encoding = encoding
    doc.modelspace().add_text(text, dxfattribs={'layer': text})
    doc.saveas(folder + '/' + name + '.dxf')
)PY";

TEST_F(FilterDxfTest, CodePagesOfEastAsianDrawings) {
    runDxfScript(dir.path(), kCodePageFixture);
    const struct {
        const char* file;
        const char* text;
    } cases[] = {{"gbk.dxf", "中文字"}, {"sjis.dxf", "テスト"}};
    for (const auto& c : cases) {
        DV_Graphic g;
        g.newDocument();
        ASSERT_TRUE(load(g, path(c.file))) << c.file;
        const QList<DV_Entity*> texts = ofType(g, DV2::EntityText);
        ASSERT_EQ(texts.size(), 1) << c.file;
        // The result equals the UTF-8 literal only when the encoding from the header is applied
        // while reading.
        EXPECT_EQ(static_cast<DV_Text*>(texts[0])->getData().text, QString::fromUtf8(c.text)) << c.file;
        EXPECT_NE(g.findLayer(QString::fromUtf8(c.text)), nullptr) << c.file;
    }
}

// Blocks of a name met before and paper space go nowhere; "*Model_Space" blocks stay.
TEST_F(FilterDxfTest, RefusedBlocksAndPaperSpaceReachNothing) {
    // Hand-written group code and value pairs: two blocks both named B, with lines at x 0 and x
    // 50, a *Paper_Space block with a line at x 60, and one model-space line at x 2.
    const char* text = "0\nSECTION\n2\nBLOCKS\n"
                       "0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n"
                       "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDBLK\n8\n0\n"
                       "0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n"
                       "0\nLINE\n8\n0\n10\n50\n20\n0\n11\n51\n21\n0\n0\nENDBLK\n8\n0\n"
                       "0\nBLOCK\n8\n0\n2\n*Paper_Space\n70\n0\n10\n0\n20\n0\n30\n0\n"
                       "0\nLINE\n8\n0\n10\n60\n20\n0\n11\n61\n21\n0\n0\nENDBLK\n8\n0\n"
                       "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                       "0\nLINE\n8\n0\n10\n2\n20\n0\n11\n3\n21\n0\n"
                       "0\nENDSEC\n0\nEOF\n";
    QFile f(path("blocks.dxf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    DV_Graphic g;
    g.newDocument();
    ASSERT_TRUE(load(g, path("blocks.dxf")));
    // Only the first B survives; the second B and the paper-space block are refused, leaving one
    // block whose line starts at x 0.
    ASSERT_EQ(g.countBlocks(), 1);
    EXPECT_EQ(g.blockAt(0)->count(), 1u);
    EXPECT_NEAR(g.blockAt(0)->entityAt(0)->getMin().x, 0.0, 1e-9);
    // The refused blocks' lines do not appear in model space; only the entity section's own line
    // does.
    ASSERT_EQ(g.count(), 1u);
    EXPECT_NEAR(g.entityAt(0)->getMin().x, 2.0, 1e-9);
}

TEST_F(FilterDxfTest, HeaderCommentsNameTheWriter) {
    // In each row, drwlib 0.5.3 counts as the library at version 0x503 with the legacy text
    // layout, and 0.6.3 counts as version 0x603 without it. dxflib counts as legacy but not the
    // library, even on a second comment line, and a bare drwlib sets neither flag.
    const struct {
        const char* name;
        const char* comments;
        bool legacy;
        bool library;
        int version;
    } cases[] = {
        {"old library", "drwlib 0.5.3", true, true, 0x503},
        {"current library", "drwlib 0.6.3", false, true, 0x603},
        {"dxflib", "dxflib 2.5", true, false, 0},
        {"dxflib after other words", "made by hand\ndxflib", true, false, 0},
        {"library without version", "drwlib", false, false, 0},
    };
    for (const auto& c : cases) {
        DV_Graphic g;
        g.newDocument();
        DV_FilterDXFRW f;
        // Every callback test calls startImport before feeding any record.
        f.startImport(g);
        DRW_HeaderVars h;
        // Each line becomes its own header comment, so a writer's name on a later line must still
        // be found.
        for (const QString& line : QString(c.comments).split('\n'))
            h.addComment(line.toStdString());
        // AC1015 reads back as acadVersion 1015 in every row.
        h.addStr("$ACADVER", "AC1015", 1);
        f.addHeader(h);
        EXPECT_EQ(f.legacyMTextLayout(), c.legacy) << c.name;
        EXPECT_EQ(f.writtenByExchangeLibrary(), c.library) << c.name;
        EXPECT_EQ(f.exchangeLibraryVersion(), c.version) << c.name;
        EXPECT_EQ(f.acadVersion(), 1015) << c.name;
    }
}

TEST_F(FilterDxfTest, LayersFromTheTable) {
    DV_Graphic g;
    g.newDocument();
    DV_FilterDXFRW f;
    f.startImport(g);
    DRW_Layer zero;
    zero.name = "0";
    zero.color = 1;
    // Flag 4 on the record gives a locked layer, and colour 1 gives red.
    zero.flags = 4;
    f.addLayer(zero);
    EXPECT_TRUE(g.findLayer("0")->isLocked());
    EXPECT_EQ(g.findLayer("0")->getPen().getColor(), DV_Color(255, 0, 0));

    DRW_Layer wall;
    wall.name = "WALL";
    wall.color = 3;
    f.addLayer(wall);
    wall.color = 5;
    wall.flags = 1;
    f.addLayer(wall); // a second WALL is passed over
    // The first WALL's colour 3, green, stays, and the duplicate's frozen flag 1 is not applied.
    EXPECT_FALSE(g.findLayer("WALL")->isFrozen());
    EXPECT_EQ(g.findLayer("WALL")->getPen().getColor(), DV_Color(0, 255, 0));

    DRW_Layer cons;
    cons.name = "C";
    // Extended data under the application name VX-CAD with a 1070 value of 1 marks a construction
    // layer; the same pair under another name is ignored.
    cons.extendedData.push_back(std::make_shared<DRW_Variant>(1001, std::string("VX-CAD")));
    cons.extendedData.push_back(std::make_shared<DRW_Variant>(1070, 1));
    f.addLayer(cons);
    EXPECT_TRUE(g.findLayer("C")->isConstruction());
    DRW_Layer other;
    other.name = "D";
    other.extendedData.push_back(std::make_shared<DRW_Variant>(1001, std::string("OTHER")));
    other.extendedData.push_back(std::make_shared<DRW_Variant>(1070, 1));
    f.addLayer(other);
    EXPECT_FALSE(g.findLayer("D")->isConstruction());
}

// A drawing with every kind the export writes, on layers of its own.
void buildExportDrawing(DV_Graphic& g) {
    g.newDocument();
    auto* l1 = new DV_Layer("L1");
    l1->setPen(DV_Pen(DV_Color(255, 0, 0), DV2::WidthDefault, DV2::SolidLine));
    g.addLayer(l1);
    auto* cons = new DV_Layer("CONS");
    cons->setConstruction(true);
    g.addLayer(cons);
    // Layers are looked up by name, so both must be added before any entity that uses them.
    auto add = [&](DV_Entity* e, const QString& layer) {
        e->setLayer(g.findLayer(layer));
        g.addEntity(e);
    };
    add(new DV_Line(&g, DV_Vector(0, 0), DV_Vector(10, 0)), "L1");
    add(new DV_Arc(&g, DV_ArcData(DV_Vector(0, 0), 5, M_PI / 6, 2 * M_PI / 3, true)), "L1");
    add(new DV_Circle(&g, DV_CircleData(DV_Vector(1, 1), 2)), "CONS");
    auto* pl = new DV_Polyline(&g);
    // The bulge 0.5 on the middle vertex makes the first segment an arc.
    pl->appendVertexList({{DV_Vector(0, 0), 0.0}, {DV_Vector(5, 0), 0.5}, {DV_Vector(5, 5), 0.0}});
    add(pl, "0");
    DV_SplineData sd(3, false);
    auto* sp = new DV_Spline(&g, sd);
    for (const DV_Vector& p : {DV_Vector(0, 0), DV_Vector(1, 2), DV_Vector(3, 2), DV_Vector(4, 0)})
        sp->addControlPoint(p);
    // update recomputes the spline from its four control points before it is added.
    sp->update();
    add(sp, "L1");
    auto* text = new DV_Text(&g, DV_TextData(DV_Vector(1, 2), DV_Vector(0, 0), 2.5, 1.0, 0, 0, 0, "txt",
                                             "standard", 0.0, 1));
    add(text, "L1");
    // After the round trip, getWidth must return the second value, 3/9, and the export audit
    // requires the written width not to be 1.0.
    auto* mt = new DV_MText(&g, DV_MTextData(3.0, 3.0 / 9.0, 0, 0, 0, 0, 1.0, "one\ntwo", "standard"));
    mt->setTransformOffset(DV_Vector(4, 4));
    mt->update();
    add(mt, "L1");
}

// Reads the file named by the second argument from the folder and prints each audit error and each
// repair. It then prints one line per model-space entity as type and layer, where a multi-line
// text adds flow direction, width or 'absent', and its text. Finally it prints the sorted layer
// names and whether CONS carries VX-CAD extended data.
const char* const kAuditScript = R"PY(
import sys, ezdxf
folder = sys.argv[1]
doc = ezdxf.readfile(folder + '/' + sys.argv[2])
auditor = doc.audit()
for e in auditor.errors:
    print('ERROR', e)
for e in auditor.fixes:
    print('FIX', e)
msp = doc.modelspace()
for e in msp:
    line = e.dxftype() + ' ' + e.dxf.layer
    if e.dxftype() == 'MTEXT':
        line += ' dir=%d width=%s text=%s' % (e.dxf.flow_direction, e.dxf.get('width', 'absent'), e.text)
    print(line)
print('LAYERS', ' '.join(sorted(l.dxf.name for l in doc.layers)))
cons = doc.layers.get('CONS')
print('XDATA', cons.has_xdata('VX-CAD'))
)PY";

TEST_F(FilterDxfTest, ExportReadsBackInAnotherProgram) {
    DV_Graphic g;
    buildExportDrawing(g);
    const struct {
        const char* file;
        DV2::FormatType type;
    } cases[] = {{"out2007.dxf", DV2::FormatDXFRW},
                 {"out2000.dxf", DV2::FormatDXFRW2000},
                 {"outR12.dxf", DV2::FormatDXFRW12}};
    for (const auto& c : cases) {
        // Each release is written from the same drawing and checked on its own.
        ASSERT_TRUE(save(g, path(c.file), c.type)) << c.file;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(kDxfPython, {"-c", kAuditScript, dir.path(), c.file});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAll());
        ASSERT_EQ(p.exitCode(), 0) << out.toStdString();
        // Repairs are printed, but only audit errors fail the test.
        EXPECT_FALSE(out.contains("ERROR")) << c.file << "\n" << out.toStdString();
        EXPECT_TRUE(out.contains("LINE L1")) << out.toStdString();
        EXPECT_TRUE(out.contains("ARC L1")) << out.toStdString();
        EXPECT_TRUE(out.contains("CIRCLE CONS")) << out.toStdString();
        EXPECT_TRUE(out.contains("TEXT L1")) << out.toStdString();
        // The layer list is sorted, so 0 and CONS lead and L1 follows somewhere after them.
        EXPECT_TRUE(out.contains(QRegularExpression("LAYERS 0 CONS .*L1"))) << out.toStdString();
        // The construction flag must be written as VX-CAD extended data on CONS, the form the
        // import reads back.
        EXPECT_TRUE(out.contains("XDATA True")) << out.toStdString();
        // R12 has no lightweight polyline, spline or multi-line text entity, so these are checked
        // only for newer releases; R12 gets an old-style POLYLINE instead.
        if (c.type != DV2::FormatDXFRW12) {
            EXPECT_TRUE(out.contains("LWPOLYLINE 0")) << out.toStdString();
            EXPECT_TRUE(out.contains("SPLINE L1")) << out.toStdString();
            EXPECT_TRUE(out.contains("MTEXT L1 dir=1 width=")) << out.toStdString();
            EXPECT_FALSE(out.contains("width=1.0 ")) << out.toStdString();
        } else {
            EXPECT_TRUE(out.contains("POLYLINE 0")) << out.toStdString();
        }
    }
}

// Export then import gives the same geometry on the same layers.
TEST_F(FilterDxfTest, ExportThenImportKeepsGeometryAndLayers) {
    DV_Graphic g;
    buildExportDrawing(g);
    ASSERT_TRUE(save(g, path("round.dxf"), DV2::FormatDXFRW));
    DV_Graphic back;
    back.newDocument();
    ASSERT_TRUE(load(back, path("round.dxf")));
    // Entities are compared by index, so the import must return them in the order they were
    // written.
    ASSERT_EQ(back.count(), g.count());
    for (unsigned i = 0; i < g.count(); ++i) {
        DV_Entity* a = g.entityAt(int(i));
        DV_Entity* b = back.entityAt(int(i));
        EXPECT_EQ(a->entityType(), b->entityType()) << i;
        EXPECT_EQ(a->getLayer()->getName(), b->getLayer()->getName()) << i;
        EXPECT_NEAR(a->getMin().x, b->getMin().x, 1e-6) << i;
        EXPECT_NEAR(a->getMin().y, b->getMin().y, 1e-6) << i;
        EXPECT_NEAR(a->getMax().x, b->getMax().x, 1e-6) << i;
        EXPECT_NEAR(a->getMax().y, b->getMax().y, 1e-6) << i;
    }
    // The construction flag and the layer's colour can only have come from the file.
    EXPECT_TRUE(back.findLayer("CONS")->isConstruction());
    EXPECT_EQ(back.findLayer("L1")->getPen().getColor(), DV_Color(255, 0, 0));
    // value(0) yields null when no multi-line text came back, and the assertion below catches that
    // before the pointer is used.
    auto* mt = static_cast<DV_MText*>(ofType(back, DV2::EntityMText).value(0));
    ASSERT_NE(mt, nullptr);
    EXPECT_EQ(mt->getText(), "one\ntwo");
    EXPECT_NEAR(mt->getWidth(), 3.0 / 9.0, 1e-9);
}

// As a user does it: open another program's DXF, save it as DXF and as vxq, open both again
// and find the same drawing. The native format keeps no entity layers (entities come back on
// the active layer) and keeps a spline through points by its fit points only, so a quadratic
// DXF spline (control points) comes back without points; both are compared for DXF only.
TEST_F(FilterDxfTest, OpenSaveAsDxfAndVxqAndOpenAgain) {
    // Registering the filters lets open and saveAs choose the DXF and native filters by format.
    DV_Filters::registerAll();
    runDxfScript(dir.path(), kImportFixture);
    DV_Graphic opened;
    ASSERT_TRUE(opened.open(path("fixture.dxf"), DV2::FormatUnknown));
    // More than ten entities shows that the fixture really loaded before anything is saved.
    ASSERT_GT(opened.count(), 10u);
    ASSERT_TRUE(opened.saveAs(path("again.dxf"), DV2::FormatDXFRW, true));
    ASSERT_TRUE(opened.saveAs(path("again.vxq"), DV2::FormatVXQ, true));
    for (const char* name : {"again.dxf", "again.vxq"}) {
        // Layer names are compared only for DXF, since the native format puts entities on the
        // active layer.
        const bool dxf = QString(name).endsWith(".dxf");
        DV_Graphic back;
        ASSERT_TRUE(back.open(path(name), DV2::FormatUnknown)) << name;
        ASSERT_EQ(back.count(), opened.count()) << name;
        for (unsigned i = 0; i < opened.count(); ++i) {
            DV_Entity* a = opened.entityAt(int(i));
            DV_Entity* b = back.entityAt(int(i));
            EXPECT_EQ(a->entityType(), b->entityType()) << name << " " << i;
            if (dxf) {
                EXPECT_EQ(a->getLayer()->getName(), b->getLayer()->getName()) << name << " " << i;
            }
            if (!dxf && a->entityType() == DV2::EntitySplinePoints)
                continue;
            EXPECT_NEAR(a->getMin().x, b->getMin().x, 1e-6) << name << " " << i;
            EXPECT_NEAR(a->getMin().y, b->getMin().y, 1e-6) << name << " " << i;
            EXPECT_NEAR(a->getMax().x, b->getMax().x, 1e-6) << name << " " << i;
            EXPECT_NEAR(a->getMax().y, b->getMax().y, 1e-6) << name << " " << i;
        }
        // The layer created on import for the undeclared name is written in both formats.
        EXPECT_NE(back.findLayer("NEVERDECLARED"), nullptr) << name;
    }
}

// Every release another program writes opens with the same content; releases before 2000
// know only the older entity kinds.
const char* const kReleasesFixture = R"PY(
import sys, ezdxf
folder = sys.argv[1]
for version in ('R12', 'R2000', 'R2004', 'R2007', 'R2010', 'R2013', 'R2018'):
    doc = ezdxf.new(version)
    doc.layers.add('A', color=3)
    msp = doc.modelspace()
    blk = doc.blocks.new(name='PAIR')
    blk.add_line((0, 0), (1, 0))
    blk.add_circle((0, 0), 1)
    msp.add_blockref('PAIR', (100, 0), dxfattribs={'layer': 'A'})
    msp.add_line((0, 0), (3, 4), dxfattribs={'layer': 'A'})
    msp.add_text('t', dxfattribs={'insert': (1, 1), 'height': 2})
    msp.add_arc((0, 0), 5, 0, 90)
    if version == 'R12':
        msp.add_polyline2d([(0, 0), (1, 0), (1, 1)])
    else:
        msp.add_mtext('x\\Py', dxfattribs={'insert': (2, 2), 'char_height': 1})
        msp.add_lwpolyline([(0, 0), (1, 0), (1, 1)])
        h = msp.add_hatch()
        h.paths.add_polyline_path([(0, 0), (2, 0), (2, 2)], is_closed=True)
        msp.add_spline([(0, 0), (1, 1), (2, 0), (3, 1)])
        img = doc.add_image_def(filename='pic.png', size_in_pixel=(4, 2))
        msp.add_image(img, insert=(50, 50), size_in_units=(4, 2))
    doc.saveas('%s/%s.dxf' % (folder, version))
)PY";

TEST_F(FilterDxfTest, EveryReleaseOpens) {
    runDxfScript(dir.path(), kReleasesFixture);
    // An empty file with the image definition's name, placed beside the drawings, is what the
    // image link should resolve to.
    QFile pic(path("pic.png"));
    ASSERT_TRUE(pic.open(QIODevice::WriteOnly));
    pic.close();
    const struct {
        const char* release;
        bool newKinds;
    } cases[] = {{"R12", false},  {"R2000", true}, {"R2004", true}, {"R2007", true},
                 {"R2010", true}, {"R2013", true}, {"R2018", true}};
    for (const auto& c : cases) {
        DV_Graphic g;
        g.newDocument();
        ASSERT_TRUE(load(g, path(QString(c.release) + ".dxf"))) << c.release;
        const QList<DV_Entity*> lines = ofType(g, DV2::EntityLine);
        // The block's line plus the model-space line make two, and both must be on A; the block
        // line takes the insert's layer.
        ASSERT_EQ(lines.size(), 2) << c.release;
        for (DV_Entity* e : lines)
            EXPECT_EQ(e->getLayer()->getName(), "A") << c.release;
        const QList<DV_Entity*> circles = ofType(g, DV2::EntityCircle);
        ASSERT_EQ(circles.size(), 1) << c.release;
        // A unit circle around the block origin, placed at x 100, has its left edge at 99.
        EXPECT_NEAR(circles[0]->getMin().x, 99.0, 1e-9) << c.release; // block copy at the insert
        EXPECT_EQ(ofType(g, DV2::EntityText).size(), 1) << c.release;
        EXPECT_EQ(ofType(g, DV2::EntityArc).size(), 1) << c.release;
        EXPECT_TRUE(ofType(g, DV2::EntityInsert).isEmpty()) << c.release;
        // R12 carries only its 2D polyline; newer releases add a lightweight polyline and the
        // hatch's polyline path, two in all.
        EXPECT_EQ(ofType(g, DV2::EntityPolyline).size(), c.newKinds ? 2 : 1) << c.release;
        EXPECT_EQ(ofType(g, DV2::EntityMText).size(), c.newKinds ? 1 : 0) << c.release;
        EXPECT_EQ(ofType(g, DV2::EntitySpline).size(), c.newKinds ? 1 : 0) << c.release;
        const QList<DV_Entity*> images = ofType(g, DV2::EntityImage);
        ASSERT_EQ(images.size(), c.newKinds ? 1 : 0) << c.release;
        if (c.newKinds) {
            // The stored relative name resolves into the drawings' own folder.
            EXPECT_EQ(static_cast<DV_Image*>(images[0])->getFile(), path("pic.png")) << c.release;
        }
    }
}

// The kinds that other programs keep only with their companions: dimensions with their
// geometry block, inserts with their block, images with their definition; combined objects
// as their parts; a hatch drawn here with its boundary loop.
void buildCompanionDrawing(DV_Graphic& g) {
    g.newDocument();
    g.addLayer(new DV_Layer("COMB"));
    auto* block = new DV_Block(&g, DV_BlockData("part", DV_Vector(0, 0), false));
    // ASSERT inside a void helper returns from it early when the block is refused.
    ASSERT_TRUE(g.addBlock(block));
    block->addEntity(new DV_Line(block, DV_Vector(0, 0), DV_Vector(1, 0)));
    auto add = [&](DV_Entity* e) {
        // Each entity is updated before it is added, so its derived geometry exists at export
        // time.
        e->update();
        g.addEntity(e);
    };
    add(new DV_Insert(&g, DV_InsertData("part", DV_Vector(20, 20), DV_Vector(1, 1), 0.0, 1, 1, DV_Vector(0, 0),
                                        g.getBlockList())));
    add(new DV_DimLinear(&g, DV_DimensionData(DV_Vector(0, 8), DV_Vector(false), 1, 1, 1, 1.0, "", "Standard", 0),
                         DV_DimLinearData(DV_Vector(0, 0), DV_Vector(10, 0), 0.0, 0.0)));
    add(new DV_DimAligned(&g, DV_DimensionData(DV_Vector(0, 5), DV_Vector(false), 1, 1, 1, 1.0, "", "Standard", 0),
                          DV_DimAlignedData(DV_Vector(0, 0), DV_Vector(10, 0))));
    auto* leader = new DV_Leader(&g, DV_LeaderData(true));
    leader->addVertex(DV_Vector(0, 0));
    leader->addVertex(DV_Vector(5, 5));
    add(leader);
    add(new DV_Image(&g, DV_ImageData(0, DV_Vector(30, 30), DV_Vector(1, 0), DV_Vector(0, 1), DV_Vector(4, 2),
                                      "pic.png", 50, 50, 0)));
    add(new DV_Point(&g, DV_Vector(3, 3)));
    add(new DV_Ellipse(&g, DV_EllipseData(DV_Vector(0, 0), DV_Vector(4, 0), 0.5, 0.0, 0.0, false)));
    add(new DV_Solid(&g, DV_SolidData(DV_Vector(0, 0), DV_Vector(1, 0), DV_Vector(1, 1))));
    // The combine holds a line and a circle on layer COMB, and the audit expects them as a
    // separate LINE and CIRCLE on that layer.
    auto* combine = new DV_Combine(&g);
    DV_Line part1(nullptr, DV_Vector(0, 0), DV_Vector(3, 0));
    DV_Circle part2(nullptr, DV_CircleData(DV_Vector(5, 5), 1));
    combine->addEntity(&part1, false);
    combine->addEntity(&part2, false);
    combine->setLayer(g.findLayer("COMB"));
    add(combine);
    auto* boundary = new DV_Polyline(&g);
    boundary->appendVertexList({{DV_Vector(50, 0), 0.0}, {DV_Vector(54, 0), 0.0}, {DV_Vector(54, 4), 0.0}});
    boundary->setClosed(true);
    // The boundary is added directly, without the lambda's update; it is the triangle that the
    // hatch takes as its contour.
    g.addEntity(boundary);
    DV_HatchData set(false, 1.0, 0.0, "ansi31");
    set.enable = true;
    set.spacing = 0.5;
    auto* hatch = new DV_Hatch(&g, {set});
    hatch->setOriginalEntities({boundary});
    // initContour builds the hatch loop from the original entities; the export must write it as
    // one path with the triangle's three edges.
    hatch->initContour(-1);
    add(hatch);
}

// Prints each audit error, then each model-space entity's type and layer. Inserts and dimensions
// add their block name and whether the document defines it, and hatches add their path count and
// total edge count.
const char* const kCompanionScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1] + '/' + sys.argv[2])
auditor = doc.audit()
for e in auditor.errors:
    print('ERROR', e)
for e in doc.modelspace():
    line = e.dxftype() + ' ' + e.dxf.layer
    if e.dxftype() in ('INSERT', 'DIMENSION'):
        name = e.dxf.get('geometry' if e.dxftype() == 'DIMENSION' else 'name', '')
        line += ' ' + name + (' defined' if name in doc.blocks else ' missing')
    if e.dxftype() == 'HATCH':
        line += ' paths=%d edges=%d' % (len(e.paths), sum(len(p.edges) for p in e.paths))
    print(line)
)PY";

TEST_F(FilterDxfTest, ExportedCompanionsSurviveTheAudit) {
    DV_Graphic g;
    buildCompanionDrawing(g);
    const struct {
        const char* file;
        DV2::FormatType type;
        bool r12;
    } cases[] = {{"c2007.dxf", DV2::FormatDXFRW, false},  {"c2004.dxf", DV2::FormatDXFRW2004, false},
                 {"c2000.dxf", DV2::FormatDXFRW2000, false}, {"c14.dxf", DV2::FormatDXFRW14, false},
                 {"c12.dxf", DV2::FormatDXFRW12, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(save(g, path(c.file), c.type)) << c.file;
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(kDxfPython, {"-c", kCompanionScript, dir.path(), c.file});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAll());
        ASSERT_EQ(p.exitCode(), 0) << out.toStdString();
        const std::string shown = std::string(c.file) + "\n" + out.toStdString();
        EXPECT_FALSE(out.contains("ERROR")) << shown;
        // No insert or dimension may name a block the file does not define.
        EXPECT_FALSE(out.contains("missing")) << shown;
        // R12 names are written in capitals.
        EXPECT_TRUE(out.contains(c.r12 ? "INSERT 0 PART defined" : "INSERT 0 part defined")) << shown;
        EXPECT_TRUE(out.contains("LINE COMB")) << shown;
        EXPECT_TRUE(out.contains("CIRCLE COMB")) << shown;
        EXPECT_TRUE(out.contains("POINT 0")) << shown;
        EXPECT_TRUE(out.contains("SOLID 0")) << shown;
        if (c.r12) {
            // In R12 the two dimensions become inserts of *D blocks and the hatch an insert of a
            // *U block, each with its block defined; the ellipse becomes a POLYLINE.
            EXPECT_EQ(out.count(QRegularExpression("INSERT 0 \\*D\\d+ defined")), 2) << shown;
            EXPECT_EQ(out.count(QRegularExpression("INSERT 0 \\*U\\d+ defined")), 1) << shown; // the hatch
            EXPECT_TRUE(out.contains("POLYLINE 0")) << shown; // the ellipse
        } else {
            // Newer releases keep both dimensions as DIMENSION entities with geometry blocks, and
            // write leader, image, ellipse and hatch as their own kinds.
            EXPECT_EQ(out.count(QRegularExpression("DIMENSION 0 \\*D\\d+ defined")), 2) << shown;
            EXPECT_TRUE(out.contains("LEADER 0")) << shown;
            EXPECT_TRUE(out.contains("IMAGE 0")) << shown;
            EXPECT_TRUE(out.contains("ELLIPSE 0")) << shown;
            EXPECT_TRUE(out.contains("HATCH 0 paths=1 edges=3")) << shown; // the triangle's sides
        }
    }
}

// The program's own groups: laser pen numbers 0 to 9 are kept, others read as 0; the entity
// name comes along.
TEST_F(FilterDxfTest, LaserPenNumbersAndNames) {
    const struct {
        const char* pen;
        int expected;
    } cases[] = {{"0", 0}, {"5", 5}, {"9", 9}, {"10", 0}, {"42", 0}, {"-1", 0}};
    QByteArray text = "0\nSECTION\n2\nENTITIES\n";
    // Each line carries the pen value under group 10082 and a name of 'pen' plus that value under
    // group 11001, both before its coordinates.
    for (const auto& c : cases)
        text += QByteArray("0\nLINE\n8\n0\n10082\n") + c.pen + "\n11001\npen" + c.pen +
                "\n10\n0\n20\n0\n11\n1\n21\n0\n";
    text += "0\nENDSEC\n0\nEOF\n";
    QFile f(path("pens.dxf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    DV_Graphic g;
    g.newDocument();
    ASSERT_TRUE(load(g, path("pens.dxf")));
    // There is one line per case, in file order, so index i matches row i.
    ASSERT_EQ(g.count(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Values 0 to 9 pass through, while 10, 42 and -1 all read as 0; the name is kept even
        // when the pen value is not.
        EXPECT_EQ(g.entityAt(int(i))->penIndex(), cases[i].expected) << cases[i].pen;
        EXPECT_EQ(g.entityAt(int(i))->getName(), QString("pen") + cases[i].pen);
    }
}

// Image files are looked for beside the drawing; a path to another machine or a device is never
// opened.
TEST_F(FilterDxfTest, ImagesFindTheirFileBesideTheDrawing) {
    QFile pic(path("pic.png"));
    ASSERT_TRUE(pic.open(QIODevice::WriteOnly));
    pic.close();
    const struct {
        const char* stored;
        QString expected;
    } cases[] = {
        {"/elsewhere/folder/pic.png", path("pic.png")},
        {"\\\\server\\share\\pic.png", path("pic.png")},
        {"/dev/zero", QString()},
    };
    for (const auto& c : cases) {
        DV_Graphic g;
        g.newDocument();
        DV_FilterDXFRW f;
        // The drawing path puts the drawing in the temporary folder, beside pic.png.
        f.startImport(g, path("drawing.dxf"));
        DRW_Image image;
        // The image record refers through ref 5 to the definition with handle 5, which arrives
        // afterwards through linkImage.
        image.ref = 5;
        image.sizeu = image.sizev = 1;
        f.addImage(image);
        DRW_ImageDef def;
        def.handle = 5;
        def.fileName = c.stored;
        f.linkImage(def);
        const QList<DV_Entity*> images = ofType(g, DV2::EntityImage);
        ASSERT_EQ(images.size(), 1) << c.stored;
        // A stored path from elsewhere, whether a Unix folder or a UNC share, resolves to the
        // same-named file beside the drawing; /dev/zero leaves the image with no file.
        EXPECT_EQ(static_cast<DV_Image*>(images[0])->getFile(), c.expected) << c.stored;
    }
}

} // namespace
