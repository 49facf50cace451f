// Writes the seed corpora of the fuzz targets with our own writers (and, for the fonts, small
// faces built here), so the fuzzer starts from well-formed files. Usage: vx_fuzz_seeds <corpus>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <cstdio>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_text.h"
#include "exchange/drw_entities.h"
#include "exchange/drw_header.h"
#include "exchange/drw_nullinterface.h"
#include "exchange/drw_objects.h"
#include "exchange/dxfrw.h"
#include "fileio/filter/dv_filtervxq.h"
#include "fuzz/vx_fuzz.h"
#include "platform/spreadsheet.h"

namespace {

// Folder that holds every corpus; main sets it from its argument before any writer runs, and put
// joins it with the target name.
QString root;

// Stores one seed as root/target/name and creates the target folder first. It returns true only
// when the file opened and every byte was written, though the callers here ignore the result.
bool put(const QString& target, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(root + QLatin1Char('/') + target);
    QFile f(root + QLatin1Char('/') + target + QLatin1Char('/') + name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Returns the whole file, or an empty array when the file cannot be opened, so the caller then
// stores an empty seed.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ---- DXF through dxfRW ----

class SeedDrawing : public DRW_NullInterface {
public:
    // The callbacks below write through this; it must be set before dxfRW::write starts calling
    // them.
    dxfRW* rw = nullptr;
    // The current layer named here is the layer that writeLayers defines; each value goes with its
    // group code.
    void writeHeader(DRW_HeaderVars& h) override {
        h.addStr("$CLAYER", "Parts", 8);
        h.addDouble("$TEXTSIZE", 2.5, 40);
    }
    void writeLayers() override {
        DRW_Layer l;
        l.name = "Parts";
        l.color = 3;
        rw->writeLayer(l);
    }
    // The block record, the block and the insert all use the name "PIN", so the insert refers to a
    // block the file defines.
    void writeBlockRecords() override { rw->writeBlockRecord("PIN"); }
    // The circle written after writeBlock goes inside the block.
    void writeBlocks() override {
        DRW_Block b;
        b.name = "PIN";
        rw->writeBlock(b);
        DRW_Circle c;
        c.radious = 1;
        rw->writeCircle(c);
    }
    // Writes one of each common kind: a line, an arc, a closed light polyline with one bulged
    // segment, a text with non-ASCII bytes and an insert of the block.
    void writeEntities() override {
        DRW_Line l;
        l.basePoint = DRW_Coord(0, 0, 0);
        l.secPoint = DRW_Coord(10, 5, 0);
        rw->writeLine(l);
        DRW_Arc a;
        a.basePoint = DRW_Coord(3, 3, 0);
        a.radious = 1.5;
        a.staangle = 0.5;
        a.endangle = 3;
        rw->writeArc(a);
        DRW_LWPolyline p;
        // Flag 1 closes the polyline.
        p.flags = 1;
        // Worked: the vertices are (0,0), (4,5) and (8,0). Only the first has a bulge (0.4), so
        // the segment from it to the second is an arc.
        for (int i = 0; i < 3; ++i) {
            auto v = p.addVertex();
            v->x = i * 4;
            v->y = i == 1 ? 5 : 0;
            v->bulge = i == 0 ? 0.4 : 0;
        }
        rw->writeLWPolyline(p);
        DRW_Text t;
        t.basePoint = DRW_Coord(1, 1, 0);
        t.height = 2.5;
        // The escaped bytes form one two-byte UTF-8 character, so text encoding runs on non-ASCII
        // data.
        t.text = "Seed \xC3\xA4";
        rw->writeText(t);
        DRW_Insert i;
        i.name = "PIN";
        i.basePoint = DRW_Coord(7, 7, 0);
        rw->writeInsert(i);
    }
};

// Writes the same drawing at three versions, two of them also in binary form. Each goes through a
// temporary file whose bytes are then copied into the text or binary DXF corpus.
void dxfSeeds(const QTemporaryDir& tmp) {
    struct Form {
        const char* name;
        DRW_Version version;
        bool binary;
    };
    // The file names call AC1009, AC1015 and AC1021 r12, r2000 and r2007.
    const Form forms[] = {{"r12.dxf", DRW_Version::AC1009, false},
                          {"r2000.dxf", DRW_Version::AC1015, false},
                          {"r2007.dxf", DRW_Version::AC1021, false},
                          {"r2000_binary.dxf", DRW_Version::AC1015, true},
                          {"r2007_binary.dxf", DRW_Version::AC1021, true}};
    for (const Form& f : forms) {
        const QString path = tmp.filePath(QString::fromLatin1(f.name));
        // dxfRW takes a local 8-bit path, so encodeName converts the temporary path.
        dxfRW rw(QFile::encodeName(path).constData());
        SeedDrawing d;
        d.rw = &rw;
        // A failed write is reported and skipped, so the other forms are still written.
        if (!rw.write(&d, f.version, f.binary)) {
            std::fprintf(stderr, "cannot write %s\n", f.name);
            continue;
        }
        QByteArray bytes = fileBytes(path);
        // Binary files lose their first DRW_BinarySentinelSize bytes before they are stored; text
        // files are stored whole.
        if (f.binary)
            put(QStringLiteral("dxf_binary"), QString::fromLatin1(f.name), bytes.mid(int(DRW_BinarySentinelSize)));
        else
            put(QStringLiteral("dxf_text"), QString::fromLatin1(f.name), bytes);
    }
}

// ---- vxq through the native filter ----

void vxqSeeds(const QTemporaryDir& tmp) {
    // Same settings file and system setup as the vxq_load target uses. log/console is written and
    // synced before DV_System::init is given the same folder.
    QSettings ini(tmp.path() + QStringLiteral("/dazivezurparam.ini"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("log/console"), QStringLiteral("0"));
    ini.sync();
    DV_System::instance()->init(QStringLiteral("VX-CAD"), QStringLiteral("1.0"), QStringLiteral("VX-CAD"), tmp.path());
    DV_Document::refreshDefaultPenParams();

    // A drawing with a line, an arc, a circle, a three-vertex polyline whose second vertex carries
    // bulge 0.5, and a text, so the exporter writes each of these kinds.
    DV_Graphic g;
    g.addEntity(new DV_Line(&g, DV_Vector(0, 0), DV_Vector(10, 5)));
    g.addEntity(new DV_Arc(&g, DV_ArcData(DV_Vector(3, 3), 2, 0.5, 2.0, true)));
    g.addEntity(new DV_Circle(&g, DV_CircleData(DV_Vector(5, 5), 4, 30, 300, 1)));
    auto* pl = new DV_Polyline(&g);
    pl->addVertex(DV_Vector(0, 0));
    pl->addVertex(DV_Vector(10, 0), 0.5);
    pl->addVertex(DV_Vector(10, 10));
    g.addEntity(pl);
    g.addEntity(new DV_Text(&g, DV_TextData(DV_Vector(1, 1), DV_Vector(5, 1), 2.5, 1.0, 0, 3, 0, "Hi", "standard",
                                            0.3, 1)));
    const QString full = tmp.filePath(QStringLiteral("full.vxq"));
    DV_FilterVXQ out;
    // One exported file seeds both vxq targets: the record reader and the full load.
    if (out.fileExport(g, full, DV2::FormatVXQ)) {
        put(QStringLiteral("vxq_read"), QStringLiteral("drawing.vxq"), fileBytes(full));
        put(QStringLiteral("vxq_load"), QStringLiteral("drawing.vxq"), fileBytes(full));
    }
    // An empty drawing gives a file with no entities, a second and shorter starting point.
    DV_Graphic empty;
    const QString bare = tmp.filePath(QStringLiteral("empty.vxq"));
    DV_FilterVXQ out2;
    if (out2.fileExport(empty, bare, DV2::FormatVXQ)) {
        put(QStringLiteral("vxq_read"), QStringLiteral("empty.vxq"), fileBytes(bare));
        put(QStringLiteral("vxq_load"), QStringLiteral("empty.vxq"), fileBytes(bare));
    }
}

// ---- shape fonts, the three kinds ----

void le(QByteArray& b, quint32 v, int bytes) {
    // Appends the low `bytes` bytes of v, least significant first; le(b, 0x1234, 2) appends 0x34
    // and then 0x12.
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// One shape: its code for the index and the record bytes that shape() built.
struct Shape {
    int code;
    QByteArray bytes; // name, 0, definition, 0
};

// Builds a shape record from the name, a NUL, each op cut to its low byte and a closing NUL. A
// one-letter name with five ops gives 1 + 1 + 5 + 1 = 8 bytes.
QByteArray shape(const char* name, std::initializer_list<int> ops) {
    QByteArray b(name);
    b.append('\0');
    for (int v : ops)
        b.append(char(v & 0xFF));
    b.append('\0');
    return b;
}

// Packs the same three shape records into three SHX containers, each named by its header line, all
// read by the shx target.
void shxSeeds() {
    // A vector pen move, an octant arc, a bulge arc and a subshape call.
    const std::vector<Shape> shapes = {
        {'A', shape("A", {2, 0x14, 1, 0x4C, 0x4A, 2, 0x40, 1, 0x28})},
        {'O', shape("O", {1, 10, 3, 0x01, 0x00})},
        {'B', shape("B", {1, 8, 5, 2, 0, 127, 7, 'A'})},
    };
    // Plain shape file: the header line, three 16-bit little-endian values (the third is the shape
    // count), an index of code and byte-length pairs, then the records in index order.
    QByteArray s("AutoCAD-86 shapes 1.0\r\n\x1a");
    le(s, 1, 2);
    le(s, 255, 2);
    le(s, quint32(shapes.size()), 2);
    for (const Shape& d : shapes) {
        le(s, quint32(d.code), 2);
        le(s, quint32(d.bytes.size()), 2);
    }
    for (const Shape& d : shapes)
        s.append(d.bytes);
    put(QStringLiteral("shx"), QStringLiteral("shapes.shx"), s);

    QByteArray big("AutoCAD-86 bigfont 1.0\r\n\x1a");
    // The index of the header's last byte: the header line has 25 bytes, so p = 24.
    const int p = big.size() - 1;
    le(big, 8 * quint32(shapes.size()), 2);
    le(big, quint32(shapes.size()), 2);
    big.append(QByteArray(6, '\0'));
    // Worked: p + 11 = 35 is the size after the header and its fixed fields (25 + 2 + 2 + 6).
    // Adding 8 bytes per index entry for three shapes gives 59, where the first record starts.
    quint32 offset = quint32(p + 11 + 8 * int(shapes.size()));
    // Written high byte first, unlike the little-endian lengths and offsets; 0xB0A1 is one of the
    // codes the shx target draws.
    const int codes[] = {0xB0A1, 0xB0A2, 0xB0A3};
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        big.append(char(codes[i] >> 8));
        big.append(char(codes[i] & 0xFF));
        le(big, quint32(shapes[i].bytes.size()), 2);
        le(big, offset, 4);
        // Each following record starts where the previous one ends.
        offset += quint32(shapes[i].bytes.size());
    }
    for (const Shape& d : shapes)
        big.append(d.bytes);
    put(QStringLiteral("shx"), QStringLiteral("big.shx"), big);

    QByteArray uni("AutoCAD-86 unifont 1.0\r\n\x1a");
    // The count includes the info record placed before the shapes, hence shapes.size() + 1.
    le(uni, quint32(shapes.size()) + 1, 4);
    const QByteArray info = shape("seed", {8, 2, 0, 0, 0, 0});
    le(uni, quint32(info.size()), 2);
    uni.append(info);
    // In this form each record follows its own code and length. 'A' and 0x4E2D are among the codes
    // the shx target draws.
    const int uniCodes[] = {'A', 0x4E2D, 'B'};
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        le(uni, quint32(uniCodes[i]), 2);
        le(uni, quint32(shapes[i].bytes.size()), 2);
        uni.append(shapes[i].bytes);
    }
    put(QStringLiteral("shx"), QStringLiteral("unicode.shx"), uni);
}

// ---- stroke fonts: the first byte picks the reader (even: cxf, odd: nqf) ----

void strokeSeeds() {
    // Uses several kinds of letter section, one of them naming another letter's code (C0041).
    const QByteArray cxf = "# Format:            QCad 2 Font\n# Name:              Seed\n# Encoding:          UTF-8\n"
                           "# LetterSpacing:     2.5\n# WordSpacing:       5\n# LineSpacingFactor: 1.25\n\n"
                           "[0041] A\nL 0,0,3,9\nL 3,9,6,0\nL 1.5,4.5,4.5,4.5\n\n[a]\nA 0,0,1,0,90\n\n"
                           "[b]\nAR 0,0,1,0,90\n\n[0042]\nC0041\nL 0,0,1,1\n";
    // Also has a code above 0xFFFF and a letter that names another one.
    const QByteArray nqf = "# Name: Seed\n# Encoding: UTF-8\n# LetterSpacing: 1\n\n[0041] A\n0,0;4.5,9;9,0\n"
                           "1.5,3;7.5,3\n\n[#1F600]\n0,0;1,1\n\n[0042]\nC0041\n\n[0043]\n0,0;9,0,A1\n";
    // The stroke_font target strips the first byte and writes the rest as the font file, so the
    // leading 0 and 1 send these seeds to the cxf and nqf readers.
    put(QStringLiteral("stroke_font"), QStringLiteral("seed_cxf"), QByteArray(1, '\0') + cxf);
    put(QStringLiteral("stroke_font"), QStringLiteral("seed_nqf"), QByteArray(1, '\1') + nqf);
}

// ---- a small TrueType face: "A" as a closed quadratic contour, "0" a square ----

struct Table {
    const char* tag;
    QByteArray data;
};

// Computes the sfnt table checksum. A padded copy is summed as big-endian 32-bit words with
// unsigned wraparound; 5 bytes are padded to 8, so two words are added.
quint32 checksum(const QByteArray& d) {
    QByteArray p = d;
    while (p.size() % 4)
        p.append('\0');
    quint32 sum = 0;
    for (int i = 0; i < p.size(); i += 4)
        sum += (quint32(uchar(p[i])) << 24) | (quint32(uchar(p[i + 1])) << 16) | (quint32(uchar(p[i + 2])) << 8) |
               quint32(uchar(p[i + 3]));
    return sum;
}

// Appends the low `bytes` bytes of v, most significant first; be(b, 500, 2) appends 0x01 and then
// 0xF4.
void be(QByteArray& b, quint32 v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// Builds a simple glyph: contour count 1, the bounding box, the last point index of the single
// contour, an empty instruction list, one flag byte per point, then the x and y deltas.
QByteArray glyph(const std::vector<std::array<int, 3>>& points) {
    // One contour; points are x, y, on-curve flag.
    QByteArray g;
    // The start values lie outside every coordinate used here, so the first point sets each bound.
    int xmin = 10000, ymin = 10000, xmax = -10000, ymax = -10000;
    for (const auto& p : points) {
        xmin = std::min(xmin, p[0]);
        xmax = std::max(xmax, p[0]);
        ymin = std::min(ymin, p[1]);
        ymax = std::max(ymax, p[1]);
    }
    be(g, 1, 2);
    be(g, quint32(qint16(xmin)), 2);
    be(g, quint32(qint16(ymin)), 2);
    be(g, quint32(qint16(xmax)), 2);
    be(g, quint32(qint16(ymax)), 2);
    be(g, quint32(points.size() - 1), 2);
    be(g, 0, 2); // no instructions
    for (const auto& p : points)
        g.append(char(p[2] ? 1 : 0)); // coordinates as 16-bit deltas
    // Worked for "0" with k = 1: the x deltas are 50, 0, 400, 0 and the y deltas are 0, 700, 0,
    // -700.
    int x = 0, y = 0;
    for (const auto& p : points) {
        be(g, quint32(qint16(p[0] - x)), 2);
        x = p[0];
    }
    for (const auto& p : points) {
        be(g, quint32(qint16(p[1] - y)), 2);
        y = p[1];
    }
    // The padding keeps each glyph's start in glyf 4-byte aligned.
    while (g.size() % 4)
        g.append('\0');
    return g;
}

// Assembles a TrueType font of three glyphs (an empty glyph 0, then "A" and "0") with sorted table
// tags and computed checksums. unitsPerEm and scale let the other fault inputs inflate the
// outlines.
QByteArray trueTypeFace(int unitsPerEm = 1000, int scale = 1) {
    // Glyph 0 has no bytes, so its two loca offsets are equal and it has no outline.
    const QByteArray notdef;
    const int k = scale;
    const QByteArray a =
        glyph({{{0, 0, 1}, {250 * k, 700 * k, 0}, {500 * k, 0, 1}, {400 * k, 0, 1}, {250 * k, 400 * k, 1}, {100 * k, 0, 1}}});
    const QByteArray zero = glyph({{{50 * k, 0, 1}, {50 * k, 700 * k, 1}, {450 * k, 700 * k, 1}, {450 * k, 0, 1}}});
    const QByteArray glyf = notdef + a + zero;
    // Long format: four 32-bit offsets for three glyphs, the last one marking the end of glyf.
    QByteArray loca;
    be(loca, 0, 4);
    be(loca, quint32(notdef.size()), 4);
    be(loca, quint32(notdef.size() + a.size()), 4);
    be(loca, quint32(glyf.size()), 4);

    // head holds the version, the revision, a checksum adjustment left 0, the flags, unitsPerEm,
    // two zeroed 8-byte dates, the box 0,0 to 500,700, style, smallest size, direction hint,
    // location format and glyph data format.
    QByteArray head;
    be(head, 0x00010000, 4);
    be(head, 0x00010000, 4);
    be(head, 0, 4);          // checksum adjustment
    be(head, 0x5F0F3CF5, 4); // magic
    be(head, 0x000B, 2);
    be(head, quint32(unitsPerEm), 2);
    be(head, 0, 4);
    be(head, 0, 4);
    be(head, 0, 4);
    be(head, 0, 4);
    be(head, 0, 2);
    be(head, 0, 2);
    be(head, 500, 2);
    be(head, 700, 2);
    be(head, 0, 2);
    be(head, 8, 2);
    be(head, 2, 2);
    be(head, 1, 2); // long offsets
    be(head, 0, 2);

    // hhea holds ascender 800, descender -200, no line gap, widest advance 600 (the hmtx value),
    // extent 500, an upright caret, then reserved fields and the metric format.
    QByteArray hhea;
    be(hhea, 0x00010000, 4);
    be(hhea, 800, 2);
    be(hhea, quint32(qint16(-200)), 2);
    be(hhea, 0, 2);
    be(hhea, 600, 2);
    be(hhea, 0, 2);
    be(hhea, 0, 2);
    be(hhea, 500, 2);
    be(hhea, 1, 2);
    be(hhea, 0, 2);
    be(hhea, 0, 2);
    for (int i = 0; i < 4; ++i)
        be(hhea, 0, 2);
    be(hhea, 0, 2);
    be(hhea, 3, 2); // advances for all three glyphs

    // maxp version 1.0 holds three glyphs and thirteen limits: the first two are 64 and the rest
    // 1, giving 4 + 2 + 26 = 32 bytes.
    QByteArray maxp;
    be(maxp, 0x00010000, 4);
    be(maxp, 3, 2);
    for (int i = 0; i < 13; ++i)
        be(maxp, i < 2 ? 64 : 1, 2);

    // One full metric per glyph (advance 600, bearing 0), matching the count of 3 in hhea.
    QByteArray hmtx;
    for (int i = 0; i < 3; ++i) {
        be(hmtx, 600, 2);
        be(hmtx, 0, 2);
    }

    // cmap format 4: '0' (0x30) -> 2, 'A' (0x41) -> 1.
    QByteArray sub;
    // Each segment holds a single code, so the end and start arrays are the same. The closing
    // 0xFFFF segment is required by format 4.
    const quint16 starts[] = {0x30, 0x41, 0xFFFF};
    // idDelta is added mod 65536: 0x41 + (1 - 0x41) = 1 and 0x30 + (2 - 0x30) = 2, while 0xFFFF +
    // 1 wraps to glyph 0.
    const quint16 deltas[] = {quint16(2 - 0x30), quint16(1 - 0x41), 1};
    be(sub, 4, 2);
    // Length 40: 14 header bytes, the 2-byte pad, and four arrays of three 2-byte entries (24).
    be(sub, 16 + 8 * 3, 2);
    be(sub, 0, 2);
    // segCountX2 is 6; searchRange 4, entrySelector 1 and rangeShift 6 - 4 = 2 follow from three
    // segments.
    be(sub, 6, 2);
    be(sub, 4, 2);
    be(sub, 1, 2);
    be(sub, 2, 2);
    for (quint16 s : starts)
        be(sub, s, 2);
    // The reserved pad between the end codes and the start codes.
    be(sub, 0, 2);
    for (quint16 s : starts)
        be(sub, s, 2);
    for (quint16 d : deltas)
        be(sub, d, 2);
    // idRangeOffset is 0 for every segment, so only idDelta maps codes.
    for (int i = 0; i < 3; ++i)
        be(sub, 0, 2);
    QByteArray cmap;
    // One encoding record, platform 3 encoding 1, whose subtable starts at byte 12, right after
    // the 4-byte header and the 8-byte record.
    be(cmap, 0, 2);
    be(cmap, 1, 2);
    be(cmap, 3, 2);
    be(cmap, 1, 2);
    be(cmap, 12, 4);
    cmap += sub;

    // Version 3.0 carries no glyph names; the other 28 bytes are zero.
    QByteArray post;
    be(post, 0x00030000, 4);
    for (int i = 0; i < 7; ++i)
        be(post, 0, 4);

    // Tags in ascending order, as the table directory requires.
    const std::vector<Table> tables = {{"cmap", cmap}, {"glyf", glyf}, {"head", head}, {"hhea", hhea},
                                       {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}, {"post", post}};
    QByteArray out;
    be(out, 0x00010000, 4);
    be(out, quint32(tables.size()), 2);
    // searchRange 128 = 16 × 8 tables, entrySelector 3 = log2 8, rangeShift 8 × 16 - 128 = 0.
    be(out, 128, 2);
    be(out, 3, 2);
    be(out, quint32(tables.size() * 16 - 128), 2);
    // The data begins after the 12-byte offset table and 16 bytes per directory entry: 12 + 128 =
    // 140.
    quint32 offset = quint32(12 + 16 * tables.size());
    QByteArray body;
    for (const Table& t : tables) {
        out.append(t.tag, 4);
        be(out, checksum(t.data), 4);
        // Offsets include the padding, so each table starts on a 4-byte boundary; the recorded
        // length is the unpadded size.
        be(out, offset + quint32(body.size()), 4);
        be(out, quint32(t.data.size()), 4);
        body += t.data;
        while (body.size() % 4)
            body.append('\0');
    }
    return out + body;
}

// Builds a two-glyph BDF font whose size, bounding-box height and ascent plus descent all follow
// pixels; 13 gives ascent 12 and descent 1.
QByteArray bdfFace(int pixels) {
    QByteArray b = "STARTFONT 2.1\nFONT -seed-dots-medium-r-normal--" + QByteArray::number(pixels) +
                   "-130-75-75-c-60-iso10646-1\nSIZE " + QByteArray::number(pixels) +
                   " 75 75\nFONTBOUNDINGBOX 5 " + QByteArray::number(pixels) +
                   " 0 -1\nSTARTPROPERTIES 2\nFONT_ASCENT " + QByteArray::number(pixels - 1) +
                   "\nFONT_DESCENT 1\nENDPROPERTIES\nCHARS 2\n";
    // Bitmap rows are hex, one byte per row for glyphs 5 wide, and the BBX height gives the row
    // count: 5 for "A", 3 for "zero".
    b += "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 6 0\nBBX 5 5 0 0\nBITMAP\n70\n88\n00\nF8\n88\nENDCHAR\n";
    b += "STARTCHAR zero\nENCODING 48\nSWIDTH 500 0\nDWIDTH 6 0\nBBX 5 3 0 0\nBITMAP\nF8\n88\nF8\nENDCHAR\n";
    return b + "ENDFONT\n";
}

// ---- workbooks through VX_Workbook ----

void workbookSeeds(const QTemporaryDir& tmp) {
    // Writes the same workbook in both formats. Its sheets "Sheet1" and "S" are names the xls
    // target's write-back looks for. It holds a whole number, a fraction, a value near double
    // underflow, a non-ASCII string and four numbers on the second sheet.
    for (const auto format : {VX_Workbook::Format::Xls, VX_Workbook::Format::Xlsx}) {
        const bool xls = format == VX_Workbook::Format::Xls;
        VX_Workbook book(format);
        book.addSheet(QStringLiteral("Sheet1"));
        book.addSheet(QStringLiteral("S"));
        book.writeNumber(0, 0, 0, 7);
        book.writeNumber(0, 0, 1, 0.1);
        book.writeNumber(0, 1, 0, 1e-300);
        book.writeString(0, 1, 1, QStringLiteral("text \u00e4"));
        for (int c = 0; c < 4; ++c)
            book.writeNumber(1, 0, c, c);
        const QString path = tmp.filePath(xls ? QStringLiteral("seed.xls") : QStringLiteral("seed.xlsx"));
        // A format whose save fails gets no seed.
        if (book.save(path))
            put(xls ? QStringLiteral("xls") : QStringLiteral("xlsx"), xls ? QStringLiteral("two_sheets.xls")
                                                                          : QStringLiteral("two_sheets.xlsx"),
                fileBytes(path));
    }
}

// ---- inputs that once made a reader fail ----

void le16At(QByteArray& b, int at, quint16 v) {
    // Overwrites two bytes at `at` with v, little-endian, without growing the array, so at + 1
    // must lie inside it.
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

void faultInputs(const QTemporaryDir& tmp) {
    // Group codes and integers beyond 64 bits overflowed while they were read.
    const QByteArray overflowCode = "  0\nSECTION\n  2\nENTITIES\n9999999999999999999\nx\n  0\nENDSEC\n  0\nEOF\n";
    const QByteArray overflowInt = "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 62\n-99999999999999999999\n"
                                   "  0\nENDSEC\n  0\nEOF\n";
    for (const QString& target : {QStringLiteral("dxf_text"), QStringLiteral("vxq_read"), QStringLiteral("vxq_load")}) {
        put(target, QStringLiteral("fault_code_overflow"), overflowCode);
        put(target, QStringLiteral("fault_integer_overflow"), overflowInt);
    }

    // A glyph of any extent stalled the dot-matrix source: an outline "A" 60000 units high on a
    // 16-unit face, and a bitmap glyph far beyond the letter size.
    put(QStringLiteral("dotmatrix"), QStringLiteral("fault_huge_outline.ttf"), trueTypeFace(16, 40));
    // The bounding box is 400 by 300 pixels against SIZE 13.
    QByteArray bdf = "STARTFONT 2.1\nFONT -seed-dots-medium-r-normal--13-130-75-75-c-60-iso10646-1\nSIZE 13 75 75\n"
                     "FONTBOUNDINGBOX 400 300 0 -1\nSTARTPROPERTIES 2\nFONT_ASCENT 12\nFONT_DESCENT 1\n"
                     "ENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 401 0\n"
                     "BBX 400 300 0 0\nBITMAP\n";
    // A row 400 pixels wide needs 50 bytes, written as 100 hex digits; the 300 rows match the BBX
    // height.
    for (int r = 0; r < 300; ++r)
        bdf += QByteArray(50, char(0xAA)).toHex() + "\n";
    put(QStringLiteral("dotmatrix"), QStringLiteral("fault_huge_bitmap.bdf"), bdf + "ENDCHAR\nENDFONT\n");

    // The .xls write-back: a sheet record running past the stream, a mini sector shift of 262,
    // a MULRK naming more columns than it holds.
    VX_Workbook book(VX_Workbook::Format::Xls);
    // One sheet "S" with four numbers, saved as a well-formed file that the patches below alter.
    book.addSheet(QStringLiteral("S"));
    for (int c = 0; c < 4; ++c)
        book.writeNumber(0, 0, c, c);
    const QString path = tmp.filePath(QStringLiteral("fault.xls"));
    // Without a saved file none of the three .xls inputs is written.
    if (!book.save(path))
        return;
    const QByteArray good = fileBytes(path);
    // Position eight bytes before the first match of the byte pattern. The next patch sets the
    // 16-bit value two bytes past it to 0xFFFF.
    const int sheet = good.indexOf(QByteArray::fromHex("0000010153")) - 8;
    QByteArray longSheet = good;
    le16At(longSheet, sheet + 2, 0xFFFF);
    put(QStringLiteral("xls"), QStringLiteral("fault_sheet_record_past_stream.xls"), longSheet);
    QByteArray shift = good;
    // Only the 16-bit value at byte 0x20 of the file header differs from the good file.
    le16At(shift, 0x20, 262);
    put(QStringLiteral("xls"), QStringLiteral("fault_mini_sector_shift.xls"), shift);
    // The > 0 test skips the patch when the pattern is absent; only the first match is used.
    const int mulrk = good.indexOf(QByteArray::fromHex("BD00")) ;
    if (mulrk > 0) {
        QByteArray wide = good;
        // The byte at offset 2 is read as the body length, and the body's last two bytes (offset 4
        // + len - 2) become 40.
        const int len = uchar(good[mulrk + 2]);
        le16At(wide, mulrk + 4 + len - 2, 40);
        put(QStringLiteral("xls"), QStringLiteral("fault_mulrk_columns.xls"), wide);
    }
}

} // namespace

// Exits with 2 on wrong usage. Otherwise it writes every corpus in turn and returns 0 even when
// single seeds fail.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // Runs before any writer, so the Qt application and the process's own home folder are in
    // place.
    vx_fuzz::prepare();
    root = QString::fromLocal8Bit(argv[1]);
    // Holds the writers' own output files; it is removed when main returns.
    QTemporaryDir tmp;
    dxfSeeds(tmp);
    vxqSeeds(tmp);
    shxSeeds();
    strokeSeeds();
    const QByteArray ttf = trueTypeFace();
    // The same face seeds both the truetype and the dotmatrix targets.
    put(QStringLiteral("truetype"), QStringLiteral("two_glyphs.ttf"), ttf);
    put(QStringLiteral("dotmatrix"), QStringLiteral("two_glyphs.ttf"), ttf);
    put(QStringLiteral("dotmatrix"), QStringLiteral("dots13.bdf"), bdfFace(13));
    put(QStringLiteral("dotmatrix"), QStringLiteral("dots8.bdf"), bdfFace(8));
    workbookSeeds(tmp);
    faultInputs(tmp);
    return 0;
}
