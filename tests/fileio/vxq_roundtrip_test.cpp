// Round trips through both forms: a drawing holding every record kind is written, read back into a
// record store and written again; the second file must equal the first byte for byte, and the
// records read must carry what was written.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "fileio/vxq/vxq_recordstore.h"
#include "fileio/vxq/vxqrw.h"

namespace {

// The file is read in binary mode, so the text form's line ends come back unchanged. A file that
// cannot be opened yields an empty string, because nothing is inserted into the stream.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Empty when equal, else where the two files part and a few bytes of each from there.
std::string firstDifference(const std::string& a, const std::string& b) {
    // Equal files are settled first. The empty string is what the callers compare against to mean
    // "no difference".
    if (a == b)
        return std::string();
    // k stops at the first differing byte, or at the shorter length when one file is a prefix of
    // the other. For example, "abc" against "abd" gives k = 2, and "ab" against "abc" also gives k
    // = 2.
    std::size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k])
        ++k;
    // The same window is cut from both files so the two excerpts line up. It spans up to 40 bytes
    // before k and up to 40 bytes after it, clipped to each string's end. With k = 10, bytes 0 to
    // 49 are shown.
    auto show = [k](const std::string& s) {
        std::string out;
        // Testing k >= 40 before subtracting keeps the unsigned start index from wrapping below
        // zero.
        for (std::size_t i = k >= 40 ? k - 40 : 0; i < s.size() && i < k + 40; ++i) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            char buf[8];
            // Printable ASCII is copied as it is, and every other byte becomes \xNN, so excerpts
            // of the binary form stay readable in a failure message. An 8-byte buffer holds the
            // longest piece, four characters plus NUL.
            std::snprintf(buf, sizeof buf, c >= 32 && c < 127 ? "%c" : "\\x%02X", c);
            out += buf;
        }
        return out;
    };
    return "files part at byte " + std::to_string(k) + "\n  first:  " + show(a) + "\n  second: " + show(b);
}

// Stamps the same layer and colour values on each top-level record, with a pen number and name
// unique to that record. The per-record loop in the test can then tell a dropped or reordered
// record apart. Nested children and the radial dimension are not passed here, so they keep their
// default values.
void common(DRW_Entity& e, int pen, const char* name) {
    e.layer = "Marks";
    e.color = 1;
    e.color24 = 1;
    e.penNumber = pen;
    e.entityName = name;
}

// Builds one loop, constructed with 0, whose children are moved in. Passing the vector by value
// lets a braced list of shared pointers be handed over directly.
std::shared_ptr<DRW_HatchLoop> loopOf(std::vector<std::shared_ptr<DRW_Entity>> children) {
    auto loop = std::make_shared<DRW_HatchLoop>(0);
    loop->objlist = std::move(children);
    return loop;
}

// Every record kind that the native writer writes, the nested children of every kind among them.
void fillDrawing(vxqRecordStore& s) {
    // This comment is not what the text-form check later looks for. That check searches the
    // comments read back for the writer's own name string.
    s.header.addComment("made by a test");
    s.header.addStr("$CLAYER", "Marks", 8);
    s.header.addCoord("$EXTMIN", DRW_Coord(0, 0, 0), 10);
    s.header.addCoord("$EXTMAX", DRW_Coord(100, 50, 0), 10);
    // The flag is set together with the header values above so the store presents them as a header
    // to write.
    s.hasHeader = true;

    DRW_Layer marks;
    marks.name = "Marks";
    marks.color = 3;
    // The extended data covers three value kinds: a string under 1000, a coordinate under 1010 and
    // an integer under 1070. The test reads back entry 1 and requires the coordinate (1, 2, 3).
    marks.extendedData.push_back(std::make_shared<DRW_Variant>(1000, std::string("note")));
    marks.extendedData.push_back(std::make_shared<DRW_Variant>(1010, DRW_Coord(1, 2, 3)));
    marks.extendedData.push_back(std::make_shared<DRW_Variant>(1070, 5));
    s.layers.push_back(marks);
    DRW_LType dash;
    dash.name = "DASHED";
    dash.desc = "- -";
    // One positive and one negative dash length, so the sign of a dash must survive the trip.
    dash.dashes = {1.0, -0.5};
    s.lineTypes.push_back(dash);
    DRW_Dimstyle ds;
    ds.name = "Mine";
    ds.dimfxlon = 1;
    ds.dimpost = "<>mm";
    s.dimStyles.push_back(ds);
    DRW_PlotSettings ps;
    ps.pageName = "210x297";
    ps.marginLeft = 5;
    ps.marginTop = 7.5;
    s.plotSettings.push_back(ps);

    // A block other than model and paper space. Its base point has a non-zero z of 1.5, which the
    // test checks after reading, and it holds one line.
    vxqRecordStore::Block blk;
    blk.block.name = "Logo";
    blk.block.basePoint = DRW_Coord(1, 2, 1.5);
    auto inBlock = std::make_shared<DRW_Line>();
    inBlock->secPoint = DRW_Coord(5, 5, 0);
    blk.entities.push_back(inBlock);
    s.blocks.push_back(blk);

    // Each record gets a distinct pen (1 upward) through common(), so a record out of place shows
    // up in the per-index comparison of pens and names.
    auto point = std::make_shared<DRW_Point>();
    common(*point, 1, "pt");
    point->basePoint = DRW_Coord(1, 2, 0);
    auto line = std::make_shared<DRW_Line>();
    common(*line, 2, "ln");
    line->secPoint = DRW_Coord(3, 4, 0);
    auto arc = std::make_shared<DRW_Arc>();
    common(*arc, 3, "arc");
    // The angles are set in radians. The test later accepts them within 1e-12, because they do not
    // need to come back bit for bit.
    arc->radious = 2;
    arc->staangle = M_PI / 6;
    arc->endangle = M_PI / 2;
    arc->isccw = 0;
    auto circle = std::make_shared<DRW_Circle>();
    common(*circle, 4, "ci");
    circle->radious = 1;
    circle->startAngle = 0.5;
    circle->endAngle = 2.5;
    circle->reversed = 1;
    auto ellipse = std::make_shared<DRW_Ellipse>();
    common(*ellipse, 5, "el");
    ellipse->secPoint = DRW_Coord(2, 0, 0);
    ellipse->ratio = 0.5;
    ellipse->staparam = 0.25;
    ellipse->endparam = 2;
    auto pl = std::make_shared<DRW_LWPolyline>();
    common(*pl, 6, "pl");
    // Four vertices: x runs 0 to 3 and y alternates 0, 1, 0, 1. Only vertex 1 carries a bulge
    // (0.4) and only vertex 2 a start width (0.1), so a value written against the wrong vertex
    // changes the bytes of the second file.
    for (int k = 0; k < 4; ++k) {
        auto v = pl->addVertex();
        v->x = k;
        v->y = k % 2;
        v->bulge = k == 1 ? 0.4 : 0;
        v->stawidth = k == 2 ? 0.1 : 0;
    }
    pl->flags = 1;
    auto spline = std::make_shared<DRW_Spline>();
    common(*spline, 7, "sp");
    spline->degree = 2;
    // Six knots fit degree 2 with three control points: 3 + 2 + 1 = 6. The control points are
    // (0,0), (1,1) and (2,4).
    spline->knotslist = {0, 0, 0, 1, 1, 1};
    for (int k = 0; k < 3; ++k)
        spline->controllist.push_back(std::make_shared<DRW_Coord>(k, k * k, 0));
    auto text = std::make_shared<DRW_Text>();
    common(*text, 8, "tx");
    // The text holds non-ASCII bytes, and the test compares them byte for byte after reading.
    text->text = "\xC3\xA9t\xC3\xA9";
    text->height = 2;
    text->alignH = 1;
    text->secPoint = DRW_Coord(4, 4, 0);
    auto dim = std::make_shared<DRW_DimLinear>();
    common(*dim, 9, "dim");
    dim->def1 = DRW_Coord(0, 0, 0);
    dim->def2 = DRW_Coord(10, 0, 0);
    dim->angle = 30;
    dim->text = "<>";
    // This record does not go through common(). The per-record loop then compares default layer,
    // pen and name values on both sides.
    auto radial = std::make_shared<DRW_DimRadial>();
    radial->type = 4;
    radial->circlePoint = DRW_Coord(1, 1, 0);
    radial->length = 2;
    auto leader = std::make_shared<DRW_Leader>();
    common(*leader, 10, "ld");
    leader->style = "Standard";
    for (int k = 0; k < 3; ++k)
        leader->vertexlist.push_back(std::make_shared<DRW_Coord>(k, k, 0));
    auto insert = std::make_shared<DRW_InsertVxq>();
    common(*insert, 11, "ins");
    insert->name = "Logo";
    insert->angle = 0.5;
    insert->xscale = 2;
    insert->colcount = 3;
    insert->colspace = 4;
    auto solid = std::make_shared<DRW_Solid>();
    common(*solid, 12, "so");
    solid->secPoint = DRW_Coord(1, 0, 0);
    solid->thirdPoint = DRW_Coord(0, 1, 0);
    solid->fourPoint = DRW_Coord(1, 1, 0);
    auto mtext = std::make_shared<DRW_MTextVxq>();
    common(*mtext, 13, "mt");
    // At 300 'a' bytes plus a paragraph mark and non-ASCII bytes, the text is longer than one
    // 250-byte piece, so it must be split on writing and joined on reading.
    mtext->text = std::string(300, 'a') + "\\P" + "\xE4\xB8\xAD";
    mtext->height = 5;
    mtext->flag10000 = true;
    mtext->flag10040 = true;
    mtext->real10041 = 30;
    mtext->text10051 = "Arial";
    mtext->int10700[1] = 3;
    // Three variable items of kinds 0, 1 and 7. Each starts with its kind under 10001 and a name
    // under 10002, and ends with 10033. Kind 1 adds two groups, and kind 7 adds 10614 at index 2,
    // which the test checks together with the closing 10033.
    for (int kind : {0, 1, 7}) {
        DRW_VariantList item{DRW_Variant(10001, kind), DRW_Variant(10002, "own" + std::to_string(kind))};
        if (kind == 1) {
            item.emplace_back(10006, "0001");
            item.emplace_back(10012, 5);
        }
        if (kind == 7)
            item.emplace_back(10614, "-1");
        item.emplace_back(10033, "end");
        mtext->varItems.push_back(item);
    }
    auto clock = std::make_shared<DRW_Clock>();
    common(*clock, 14, "clk");
    clock->position = DRW_Coord(1, 1, 0);
    clock->delay = 3;
    auto io = std::make_shared<DRW_IOControl>();
    common(*io, 15, "io");
    io->kind = 3;
    io->axisTarget = 10;
    io->yTarget = 20;
    io->text = "\xE7\xAD\x89";
    auto marc = std::make_shared<DRW_MultiArc>();
    common(*marc, 16, "ma");
    marc->radious = 4;
    marc->count10914 = 6;
    marc->flag10916 = true;
    auto screw = std::make_shared<DRW_Screw>();
    common(*screw, 17, "sc");
    screw->count = 3;
    screw->sizeX = 5;
    screw->transform[2] = 0.5;
    screw->flag = true;
    auto plate = std::make_shared<DRW_ScalePlate>();
    common(*plate, 18, "plate");
    plate->fontName = "Arial";
    plate->real10830[1] = 2.5;
    plate->flag10839[3] = true;
    plate->int10848[2] = 5;

    // A combine with seven children of different kinds in one loop. Only the first two carry pens
    // (3 and 5); the test checks those pens, the child count and that the seventh child is a
    // multi-arc.
    auto combine = std::make_shared<DRW_Combine>();
    common(*combine, 19, "cb");
    auto cLine = std::make_shared<DRW_Line>();
    cLine->penNumber = 3;
    cLine->secPoint = DRW_Coord(1, 0, 0);
    auto cCircle = std::make_shared<DRW_Circle>();
    cCircle->penNumber = 5;
    cCircle->radious = 2;
    auto cArc = std::make_shared<DRW_Arc>();
    cArc->radious = 1;
    cArc->endangle = 1;
    auto cPoint = std::make_shared<DRW_Point>();
    auto cEll = std::make_shared<DRW_Ellipse>();
    cEll->secPoint = DRW_Coord(1, 0, 0);
    cEll->ratio = 0.5;
    cEll->endparam = 2 * M_PI;
    auto cPl = std::make_shared<DRW_LWPolyline>();
    cPl->addVertex();
    auto cMarc = std::make_shared<DRW_MultiArc>();
    cMarc->radious = 1;
    combine->appendLoop(loopOf({cLine, cCircle, cArc, cPoint, cEll, cPl, cMarc}));

    auto hatch = std::make_shared<DRW_HatchVxq>();
    common(*hatch, 20, "ha");
    // Three parameter sets, each with its index under 10100 followed by codes 10101 to 10118,
    // which makes 19 entries. 10108 is a string, 10109 to 10113 are doubles 0.1 to 0.5 (0.1 × (c −
    // 10108)), and the rest are the integer 1.
    for (int set = 0; set < 3; ++set) {
        DRW_VariantList list{DRW_Variant(10100, set)};
        for (int c = 10101; c <= 10118; ++c) {
            if (c == 10108)
                list.emplace_back(c, std::string("ANSI31"));
            else if (c >= 10109 && c <= 10113)
                list.emplace_back(c, 0.1 * (c - 10108));
            else
                list.emplace_back(c, 1);
        }
        hatch->paramSets.push_back(list);
    }
    // A closed three-vertex polyline, the first of eleven hatch children whose kinds the test
    // checks in order.
    auto hPl = std::make_shared<DRW_LWPolyline>();
    hPl->flags = 1;
    for (int k = 0; k < 3; ++k) {
        auto v = hPl->addVertex();
        v->x = k;
    }
    auto hText = std::make_shared<DRW_MTextVxq>();
    hText->text = "fill";
    hText->varItems.push_back(
        {DRW_Variant(10001, 0), DRW_Variant(10002, "x"), DRW_Variant(10083, 1), DRW_Variant(10033, "")});
    auto hEll = std::make_shared<DRW_Ellipse>();
    hEll->secPoint = DRW_Coord(3, 0, 0);
    hEll->ratio = 0.5;
    hEll->staparam = 0;
    hEll->endparam = M_PI;
    auto hCircle = std::make_shared<DRW_Circle>();
    // A circle with a non-zero z; the test requires 0.5 back exactly.
    hCircle->basePoint = DRW_Coord(1, 1, 0.5);
    hCircle->radious = 3;
    // These children are copies of records built above, so they carry those records' layer, pens
    // and names inside the hatch.
    auto hSpline = std::make_shared<DRW_Spline>(*spline);
    auto hInsert = std::make_shared<DRW_InsertVxq>(*insert);
    auto hCombine = std::make_shared<DRW_Combine>();
    auto hcLine = std::make_shared<DRW_Line>();
    hcLine->penNumber = 9;
    hCombine->appendLoop(loopOf({hcLine}));
    auto hPlate = std::make_shared<DRW_ScalePlate>(*plate);
    auto hScrew = std::make_shared<DRW_Screw>(*screw);
    auto hArc = std::make_shared<DRW_Arc>(*arc);
    auto hLine = std::make_shared<DRW_Line>(*line);
    hatch->appendLoop(
        loopOf({hPl, hText, hEll, hCircle, hSpline, hInsert, hCombine, hPlate, hScrew, hArc, hLine}));

    // Four parameters of integer and double kinds, then one loop holding a circle and a copy of
    // the line.
    auto spiral = std::make_shared<DRW_Luoxuanxian>();
    common(*spiral, 21, "sp");
    spiral->params = {DRW_Variant(10906, 1), DRW_Variant(10907, 0.05), DRW_Variant(10908, 1.0),
                      DRW_Variant(10909, 0.5)};
    auto sCircle = std::make_shared<DRW_Circle>();
    sCircle->radious = 1;
    spiral->appendLoop(loopOf({sCircle, std::make_shared<DRW_Line>(*line)}));

    auto image = std::make_shared<DRW_ImageVxq>();
    common(*image, 22, "img");
    // The reference 7 matches the definition's handle below. The copy in image2 carries the same
    // reference, so both images point at one definition.
    image->ref = 7;
    image->sizeu = 64;
    image->sizev = 32;
    image->real10070[4] = 128;
    image->flag10079[2] = true;
    image->real22223 = 0.25;
    // The semicolon inside the text must come back unchanged; the test compares "a;b".
    image->text22225 = "a;b";
    auto image2 = std::make_shared<DRW_ImageVxq>(*image);
    DRW_ImageDef def;
    def.handle = 7;
    def.fileName = "pics/logo.png";
    def.pixelsU = 64;
    def.pixelsV = 32;
    def.pixelSizeU = def.pixelSizeV = 1;
    def.loaded = 1;
    s.imageDefs.push_back(def);

    // This order fixes the indices the test uses after reading: 2 is the arc, 3 the circle, 7 the
    // text, 13 the multi-line text, 19 the combine, 20 the hatch, 21 the spiral, and 22 and 23 the
    // images.
    s.entities = {point, line,   arc,    circle,  ellipse, pl,     spline, text,
                  dim,   radial, leader, insert,  solid,   mtext,  clock,  io,
                  marc,  screw,  plate,  combine, hatch,   spiral, image,  image2};

    DRW_LaserParam lp;
    // 100 pens, each a name under 10531 followed by 29 doubles for codes 10502 to 10530, so 30
    // entries per pen. For p = 1 and c = 10502 the value is 11502.333…, whose fraction keeps every
    // digit of a double busy.
    for (int p = 0; p < 100; ++p) {
        DRW_VariantList pen{DRW_Variant(10531, "P\xC3\xB6n " + std::to_string(p))};
        for (int c = 10502; c <= 10530; ++c)
            pen.emplace_back(c, p * 1000.0 + c + 1.0 / 3.0); // needs all 17 digits to come back
        lp.penParams.push_back(pen);
    }
    // Eight mark settings, with −1 only at 10552.
    for (int c = 10548; c <= 10555; ++c)
        lp.markSettings.emplace_back(c, c == 10552 ? -1 : 1);
    // Seven integer graphic values (100000 at 10561) plus the two strings below make the 9 entries
    // the test expects. Entry 8 is the last string.
    for (int c = 10556; c <= 10562; ++c)
        lp.graphicValues.emplace_back(c, c == 10561 ? 100000 : 0);
    lp.graphicValues.emplace_back(10563, std::string("records.db"));
    lp.graphicValues.emplace_back(10564, std::string("Serial@Date"));
    s.laserParams.push_back(lp);
}

// The parameter chooses the form, true for binary and false for text, as the instantiation at the
// end names them.
class VxqRoundTrip : public ::testing::TestWithParam<bool> {
protected:
    // An ASSERT in SetUp stops the test before any file is written when the temporary folder could
    // not be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }

    // The store is given the reader-writer before write is called on it. The writer is local, so
    // it is gone once the path is returned and the file can be read again.
    std::string write(vxqRecordStore& store, const char* name) {
        const std::string p = path(name);
        vxqRW rw(p.c_str());
        store.setWriter(&rw);
        // The third argument picks the binary form when true. Failure is recorded but does not end
        // the test, so later checks still run on whatever was written.
        EXPECT_TRUE(rw.write(&store, AC1021, GetParam())) << rw.errorText();
        return p;
    }
    // The reader is kept in m_rw so the pointer handed back through keep stays valid after return,
    // for errorText and the laser counters. Each call replaces and destroys the previous reader.
    bool read(const std::string& p, vxqRecordStore& store, vxqRW** keep = nullptr) {
        m_rw.reset(new vxqRW(p.c_str()));
        const bool ok = m_rw->read(&store, true);
        if (keep)
            *keep = m_rw.get();
        return ok;
    }

    QTemporaryDir dir;
    std::unique_ptr<vxqRW> m_rw;
};

// dynamic_cast gives nullptr when the record read back is of another kind, which the ASSERT_TRUE
// and EXPECT_NE checks below catch.
template <class R> const R* as(const std::shared_ptr<DRW_Entity>& e) {
    return dynamic_cast<const R*>(e.get());
}

TEST_P(VxqRoundTrip, EveryRecordKindComesBackAndRewritesIdentically) {
    vxqRecordStore original;
    fillDrawing(original);
    const std::string first = write(original, "first.vxq");

    vxqRecordStore back;
    vxqRW* rw = nullptr;
    // rw is filled by read() before the streamed message is built, so errorText is taken from the
    // reader that just ran.
    ASSERT_TRUE(read(first, back, &rw)) << rw->errorText();
    EXPECT_TRUE(rw->errorText().empty());
    // The reader must find out the form by itself from the file and report the one that was
    // written.
    EXPECT_EQ(rw->isBinary(), GetParam());

    // The store that was read is written again. Byte equality with the first file proves that
    // reading loses nothing the writer emits.
    const std::string second = write(back, "second.vxq");
    EXPECT_EQ(firstDifference(readAll(first), readAll(second)), "");

    // Records and their fields.
    ASSERT_EQ(back.entities.size(), original.entities.size());
    for (std::size_t k = 0; k < back.entities.size(); ++k) {
        // Failures inside the loop carry the record index k.
        SCOPED_TRACE(k);
        const DRW_Entity& a = *original.entities[k];
        const DRW_Entity& b = *back.entities[k];
        EXPECT_EQ(b.eType, a.eType);
        EXPECT_EQ(b.layer, a.layer);
        EXPECT_EQ(b.penNumber, a.penNumber);
        EXPECT_EQ(b.entityName, a.entityName);
        EXPECT_EQ(b.color, a.color);
        EXPECT_EQ(b.color24, a.color24);
    }
    const auto* arc = as<DRW_Arc>(back.entities[2]);
    ASSERT_TRUE(arc);
    EXPECT_NEAR(arc->staangle, M_PI / 6, 1e-12);
    EXPECT_NEAR(arc->endangle, M_PI / 2, 1e-12);
    EXPECT_EQ(arc->isccw, 0);
    const auto* circle = as<DRW_Circle>(back.entities[3]);
    // Exact equality is used because 0.5 and 2.5 are exact in binary floating point and must
    // survive both forms unchanged.
    EXPECT_EQ(circle->startAngle, 0.5);
    EXPECT_EQ(circle->endAngle, 2.5);
    EXPECT_EQ(circle->reversed, 1);
    const auto* text = as<DRW_Text>(back.entities[7]);
    EXPECT_EQ(text->text, "\xC3\xA9t\xC3\xA9");
    EXPECT_NE(as<DRW_DimLinear>(back.entities[8]), nullptr);
    EXPECT_NE(as<DRW_DimRadial>(back.entities[9]), nullptr);
    EXPECT_EQ(as<DRW_Leader>(back.entities[10])->vertexlist.size(), 3u);
    const auto* ins = as<DRW_InsertVxq>(back.entities[11]);
    EXPECT_EQ(ins->name, "Logo");
    EXPECT_NEAR(ins->angle, 0.5, 1e-12);
    EXPECT_EQ(ins->colcount, 3);
    const auto* mt = as<DRW_MTextVxq>(back.entities[13]);
    ASSERT_TRUE(mt);
    EXPECT_EQ(mt->text, std::string(300, 'a') + "\\P" + "\xE4\xB8\xAD");
    // Three items were written, and the last one (kind 7) must still have 10614 at index 2 and
    // 10033 at its end.
    ASSERT_EQ(mt->varItems.size(), 3u);
    EXPECT_EQ(mt->varItems[2].back().code(), 10033);
    EXPECT_EQ(mt->varItems[2][2].code(), 10614);
    EXPECT_EQ(mt->text10051, "Arial");
    const auto* io = as<DRW_IOControl>(back.entities[15]);
    EXPECT_EQ(io->axisTarget, 10);
    EXPECT_EQ(io->yTarget, 20);
    EXPECT_EQ(io->text, "\xE7\xAD\x89");
    EXPECT_EQ(as<DRW_MultiArc>(back.entities[16])->count10914, 6);
    EXPECT_EQ(as<DRW_Screw>(back.entities[17])->count, 3);
    EXPECT_EQ(as<DRW_ScalePlate>(back.entities[18])->int10848[2], 5);

    const auto* cb = as<DRW_Combine>(back.entities[19]);
    // The loop and its seven children come back in writing order, so positions 0, 1 and 6 identify
    // the line, the circle and the multi-arc.
    ASSERT_EQ(cb->looplist.size(), 1u);
    ASSERT_EQ(cb->looplist[0]->objlist.size(), 7u);
    EXPECT_EQ(cb->looplist[0]->objlist[0]->penNumber, 3);
    EXPECT_EQ(cb->looplist[0]->objlist[1]->penNumber, 5);
    EXPECT_EQ(cb->looplist[0]->objlist[6]->eType, EMULTIARC);

    const auto* ha = as<DRW_HatchVxq>(back.entities[20]);
    ASSERT_EQ(ha->paramSets.size(), 3u);
    // 19 entries are one index group plus the 18 codes from 10101 to 10118.
    EXPECT_EQ(ha->paramSets[2].size(), 19u);
    ASSERT_EQ(ha->looplist.size(), 1u);
    const auto& kids = ha->looplist[0]->objlist;
    ASSERT_EQ(kids.size(), 11u);
    // Expected kinds of the eleven hatch children, in the order they were appended.
    const DRW_EntityType kinds[] = {ELWPOLYLINE, EMTEXT,      EELLIPSE, ECIRCLE, ESPLINE, EINSERT,
                                    ECOMBINE,    ESCALEPLATE, ESCREW,   EARC,    ELINE};
    for (std::size_t k = 0; k < kids.size(); ++k)
        EXPECT_EQ(kids[k]->eType, kinds[k]) << k;
    // The kind at index 3 was checked just above, which is why a static_cast is used here.
    EXPECT_EQ(static_cast<const DRW_Circle&>(*kids[3]).basePoint.z, 0.5);
    EXPECT_EQ(static_cast<const DRW_MTextVxq&>(*kids[1]).varItems.size(), 1u);

    const auto* sp = as<DRW_Luoxuanxian>(back.entities[21]);
    EXPECT_EQ(sp->params.size(), 4u);
    EXPECT_EQ(sp->looplist[0]->objlist.size(), 2u);

    // Both images point at the one definition, which names the file.
    const auto* im = as<DRW_ImageVxq>(back.entities[22]);
    // One definition was written, so exactly one must be read. Both images must then carry its
    // handle as their reference.
    ASSERT_EQ(back.imageDefs.size(), 1u);
    EXPECT_EQ(back.imageDefs[0].fileName, "pics/logo.png");
    EXPECT_EQ(im->ref, back.imageDefs[0].handle);
    EXPECT_EQ(as<DRW_ImageVxq>(back.entities[23])->ref, back.imageDefs[0].handle);
    EXPECT_EQ(im->text22225, "a;b");
    EXPECT_TRUE(im->flag10079[2]);

    // Tables, blocks, objects, header.
    ASSERT_EQ(back.blocks.size(), 3u); // model space, paper space and "Logo"
    // After model and paper space, "Logo" is the third block and keeps its z of 1.5 and its single
    // line.
    EXPECT_EQ(back.blocks[2].block.name, "Logo");
    EXPECT_EQ(back.blocks[2].block.basePoint.z, 1.5);
    EXPECT_EQ(back.blocks[2].entities.size(), 1u);
    // Three block ends were reported to the store, one per block read.
    EXPECT_EQ(back.endBlockCalls, 3);
    bool sawMarks = false;
    // The layer list read back may hold more than "Marks", so it is searched by name rather than
    // by index.
    for (const DRW_Layer& l : back.layers) {
        if (l.name != "Marks")
            continue;
        sawMarks = true;
        EXPECT_EQ(l.color, 3);
        ASSERT_EQ(l.extendedData.size(), 3u);
        EXPECT_EQ(l.extendedData[1]->coord(), DRW_Coord(1, 2, 3));
    }
    EXPECT_TRUE(sawMarks);
    ASSERT_EQ(back.plotSettings.size(), 1u);
    EXPECT_EQ(back.plotSettings[0].pageName, "210x297");
    EXPECT_EQ(back.plotSettings[0].marginTop, 7.5);
    if (!GetParam()) {
        // Only the text form carries a comment; the header hands it over.
        EXPECT_NE(back.header.getComments().find("vxqRW 0.6.3"), std::string::npos);
    }

    // Laser parameters: 100 pens, values exact to the last bit.
    ASSERT_EQ(back.laserParams.size(), 1u);
    // 100 pens were written and 100 must be read. The reader counts them and reports no issue with
    // any value.
    const DRW_LaserParam& lp = back.laserParams[0];
    ASSERT_EQ(lp.penParams.size(), 100u);
    EXPECT_EQ(rw->laserPensRead(), 100);
    EXPECT_TRUE(rw->laserParamIssues().empty());
    for (std::size_t p = 0; p < 100; ++p) {
        ASSERT_EQ(lp.penParams[p].size(), 30u);
        EXPECT_EQ(lp.penParams[p][0].str(), "P\xC3\xB6n " + std::to_string(p));
        // The binary form keeps every bit; the text form writes 16 significant digits.
        for (std::size_t v = 1; v < 30; ++v) {
            // In the text form each value may differ by a relative 1e-15. For want ≈ 11502.33 that
            // allows about 1.15e-11.
            const double want = original.laserParams[0].penParams[p][v].d();
            if (GetParam())
                ASSERT_EQ(lp.penParams[p][v].d(), want);
            else
                ASSERT_NEAR(lp.penParams[p][v].d(), want, std::abs(want) * 1e-15);
        }
    }
    // 8 mark settings and 9 graphic values come back, and the last graphic value keeps the '@'
    // inside its string.
    EXPECT_EQ(lp.markSettings.size(), 8u);
    EXPECT_EQ(lp.graphicValues.size(), 9u);
    EXPECT_EQ(lp.graphicValues[8].str(), "Serial@Date");
}

// A group 90 followed directly by one of the program's own codes: the reader takes the code as it
// stands instead of stepping back into the 90's value.
TEST_P(VxqRoundTrip, GroupAfterNinetyIsReadWhereItStands) {
    vxqRecordStore original;
    DRW_LaserParam lp;
    // Pens 1 and 2 start with a group 90 before their own 10531 name; pen 0 does not. All three
    // pens must still be read.
    for (int p = 0; p < 3; ++p) {
        DRW_VariantList pen;
        if (p > 0)
            pen.emplace_back(90, 0x3039 + p); // ahead of the pen's own groups
        pen.emplace_back(10531, "pen");
        for (int c = 10502; c <= 10530; ++c)
            pen.emplace_back(c, 1.5);
        lp.penParams.push_back(pen);
    }
    original.laserParams.push_back(lp);
    auto pl = std::make_shared<DRW_LWPolyline>();
    // The polyline's application data also ends in a group 90. The line after it must then be read
    // as its own record, with pen 42.
    pl->appData.push_back({DRW_Variant(102, "APP"), DRW_Variant(90, 7)});
    original.entities.push_back(pl);
    auto after = std::make_shared<DRW_Line>();
    after->penNumber = 42;
    original.entities.push_back(after);

    const std::string first = write(original, "first.vxq");
    vxqRecordStore back;
    ASSERT_TRUE(read(first, back)) << m_rw->errorText();
    ASSERT_EQ(back.laserParams.size(), 1u);
    EXPECT_EQ(back.laserParams[0].penParams.size(), 3u);
    ASSERT_EQ(back.entities.size(), 2u);
    EXPECT_EQ(back.entities[1]->penNumber, 42);
}

TEST_P(VxqRoundTrip, PensBeyondHundredAreCutAndReported) {
    vxqRecordStore original;
    DRW_LaserParam lp;
    // 120 pens, more than the 100 the reader keeps. Pen 3 carries a NaN at 10508.
    for (int p = 0; p < 120; ++p) {
        DRW_VariantList pen{DRW_Variant(10531, "p")};
        for (int c = 10502; c <= 10530; ++c)
            pen.emplace_back(c, p == 3 && c == 10508 ? std::nan("") : 1.0);
        lp.penParams.push_back(pen);
    }
    original.laserParams.push_back(lp);
    const std::string p = path("pens.vxq");
    {
        vxqRW w(p.c_str());
        original.setWriter(&w);
        ASSERT_TRUE(w.write(&original, AC1021, GetParam()));
        // The writer reports the NaN once and names its code, 10508.
        ASSERT_EQ(w.writeIssues().size(), 1u);
        EXPECT_NE(w.writeIssues()[0].find("10508"), std::string::npos);
    }
    vxqRecordStore back;
    vxqRW* rw = nullptr;
    ASSERT_TRUE(read(p, back, &rw));
    ASSERT_EQ(back.laserParams.size(), 1u);
    // Only 100 pens are stored, while the reader's count still shows all 120 it met in the file.
    EXPECT_EQ(back.laserParams[0].penParams.size(), 100u);
    EXPECT_EQ(rw->laserPensRead(), 120);
    // The binary form carries the value that is no number, and the reader reports it; the text
    // form cannot spell it (the writer reported it above).
    ASSERT_EQ(rw->laserParamIssues().size(), GetParam() ? 2u : 1u);
    // In the binary form the second issue is the one that names pen 3.
    if (GetParam())
        EXPECT_NE(rw->laserParamIssues()[1].find("pen 3"), std::string::npos);
}

TEST_P(VxqRoundTrip, LayersOfEntitiesAreKept) {
    vxqRecordStore original;
    // Three layer names: the default "0", an ASCII name and one made of non-ASCII bytes. Each must
    // come back on its own record.
    for (const char* layer : {"0", "Cut", "\xE5\x9B\xBE\xE5\xB1\x82"}) {
        auto e = std::make_shared<DRW_Point>();
        e->layer = layer;
        original.entities.push_back(e);
    }
    vxqRecordStore back;
    ASSERT_TRUE(read(write(original, "layers.vxq"), back));
    ASSERT_EQ(back.entities.size(), 3u);
    EXPECT_EQ(back.entities[0]->layer, "0");
    EXPECT_EQ(back.entities[1]->layer, "Cut");
    EXPECT_EQ(back.entities[2]->layer, "\xE5\x9B\xBE\xE5\xB1\x82");
}

// Every test runs twice, with suffix Binary for true and Text for false.
INSTANTIATE_TEST_SUITE_P(Forms, VxqRoundTrip, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Binary" : "Text"; });

} // namespace
