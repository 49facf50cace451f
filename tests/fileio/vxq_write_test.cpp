// Exact bytes of written vxq files: an empty drawing and one record of each kind, in the binary
// and the text form. The expected groups are spelled out here with their value widths, so that
// a width the writer gets wrong shows up as a byte difference.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "fileio/vxq/vxq_recordstore.h"
#include "fileio/vxq/vxqrw.h"

// clang-format off
namespace {

// One expected group: code, kind (S text, I 4-byte integer, D double, B 1-byte flag) and value.
struct G {
    // The numeric code of the group.
    int code;
    // The value kind picks the field used and the encoding: 'S' uses s, 'I' and 'B' use i, and 'D'
    // uses d.
    char kind;
    std::string s;
    // Stored as long long so negative integers such as −3 keep their sign until they are encoded.
    long long i = 0;
    double d = 0.0;
};
G S(int c, const std::string& v) { return G{c, 'S', v}; }
G I(int c, long long v) { return G{c, 'I', {}, v}; }
G D(int c, double v) { return G{c, 'D', {}, 0, v}; }
// The flag is stored as 1 or 0 in i, which both encoders read.
G B(int c, bool v) { return G{c, 'B', {}, v ? 1 : 0}; }
using Groups = std::vector<G>;

void append(Groups& to, const Groups& more) { to.insert(to.end(), more.begin(), more.end()); }

// Encodes groups as the binary form does. Each group is a 2-byte code, low byte first, followed by
// its value. For example, code 10 becomes 0A 00.
std::string binary(const Groups& groups) {
    std::string out;
    // Writes the low n bytes of v, least significant byte first.
    auto le = [&out](unsigned long long v, int n) {
        for (int k = 0; k < n; ++k)
            out += static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    for (const G& g : groups) {
        le(static_cast<unsigned>(g.code), 2);
        switch (g.kind) {
        case 'S':
            // A string is its bytes followed by a NUL terminator, so an empty string is the single
            // byte 00.
            out += g.s;
            out += '\0';
            break;
        case 'I':
            // Integers go through uint32 and take 4 bytes in two's complement. −3 becomes FD FF FF
            // FF, and 250 becomes FA 00 00 00.
            le(static_cast<unsigned long long>(static_cast<std::uint32_t>(g.i)), 4);
            break;
        case 'D': {
            unsigned long long bits;
            // The double's bit pattern is copied into an integer and written as 8 bytes, low byte
            // first.
            std::memcpy(&bits, &g.d, 8);
            le(bits, 8);
            break;
        }
        case 'B':
            // A flag takes one byte, 01 or 00.
            le(static_cast<unsigned long long>(g.i), 1);
            break;
        }
    }
    return out;
}

// Encodes groups as the text form does. Each group is a code line followed by a value line, both
// ending in "\n".
std::string text(const Groups& groups) {
    std::string out;
    char buf[64];
    for (const G& g : groups) {
        // Codes are right-aligned to three columns, so 0 becomes "  0" and 5 becomes "  5", while
        // 10082 stays "10082". Flag groups use no padding, which only differs from the padded form
        // for codes below 100.
        std::snprintf(buf, sizeof buf, g.kind == 'B' ? "%d\n" : "%3d\n", g.code);
        out += buf;
        switch (g.kind) {
        case 'S':
            out += g.s + "\n";
            break;
        case 'I':
            // Integers are right-aligned to five columns: 7 becomes "    7" and −3 becomes "
            // -3".
            std::snprintf(buf, sizeof buf, "%5lld\n", g.i);
            out += buf;
            break;
        case 'D':
            // Doubles use 16 significant digits, shortest form. 0.1 becomes "0.1" and 2π becomes
            // "6.283185307179586".
            std::snprintf(buf, sizeof buf, "%.16g\n", g.d);
            out += buf;
            break;
        case 'B':
            out += g.i ? "1\n" : "0\n";
            break;
        }
    }
    return out;
}

// Gives the expected bytes in whichever form the test runs.
std::string encode(const Groups& g, bool bin) { return bin ? binary(g) : text(g); }

// Reads the whole file in binary mode so no line ends are translated.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Bytes from 0 "SECTION", 2 <name> up to and including its 0 "ENDSEC".
std::string section(const std::string& file, const std::string& name, bool bin) {
    // The section is located by its opening two groups and ends at the first end-of-section group
    // after them.
    const std::string start = encode({S(0, "SECTION"), S(2, name)}, bin);
    const std::string end = encode({S(0, "ENDSEC")}, bin);
    const std::size_t a = file.find(start);
    // A marker text is returned instead of failing, so an EXPECT_EQ against expected bytes shows
    // what is missing in its message.
    if (a == std::string::npos)
        return "<no section " + name + ">";
    const std::size_t b = file.find(end, a + start.size());
    if (b == std::string::npos)
        return "<no end of " + name + ">";
    // The slice includes both the opening groups and the closing group, matching what sectionOf
    // encodes.
    return file.substr(a, b + end.size() - a);
}

// Wraps a body in the same opening and closing groups that section() cuts at, so the two can be
// compared directly.
Groups sectionOf(const std::string& name, const Groups& body) {
    Groups g{S(0, "SECTION"), S(2, name)};
    append(g, body);
    g.push_back(S(0, "ENDSEC"));
    return g;
}

// The 22 bytes, NUL included, that the binary form must start with.
const char kSentinel[22] = {'A', 'u', 't', 'o', 'C', 'A', 'D', ' ', 'B', 'i', 'n',
                            'a', 'r', 'y', ' ', 'D', 'X', 'F', '\r', '\n', 26, 0};

// The groups that open each table: the name, its handle, owner "0", the subclass marker and the
// flags value under 70.
Groups tableHead(const char* name, const char* handle, int flags) {
    return {S(0, "TABLE"), S(2, name), S(5, handle), S(330, "0"), S(100, "AcDbSymbolTable"), I(70, flags)};
}

// The groups that open each table record. The handle code is 5 for most tables, and the dimension
// style table uses 105.
Groups recordHead(const char* name, int hcode, const char* handle, const char* owner, const char* marker) {
    return {S(0, name), S(hcode, handle), S(330, owner), S(100, "AcDbSymbolTableRecord"), S(100, marker)};
}

// The tables written for a store with none of its own, in this order: VPORT, LTYPE, LAYER, STYLE,
// VIEW, UCS, APPID, DIMSTYLE and BLOCK_RECORD, each record with its fixed handle.
Groups defaultTables() {
    Groups g;
    append(g, tableHead("VPORT", "8", 1));
    append(g, recordHead("VPORT", 5, "31", "8", "AcDbViewportTableRecord"));
    // The *ACTIVE viewport with the writer's fixed values. The text form prints each double with
    // 16 significant digits, so 0.651828 appears as "0.651828".
    append(g, {S(2, "*ACTIVE"), I(70, 0), D(10, 0), D(20, 0), D(11, 1), D(21, 1), D(12, 0.651828), D(22, -0.16),
               D(13, 0), D(23, 0), D(14, 10), D(24, 10), D(15, 10), D(25, 10), D(16, 0), D(26, 0), D(36, 1),
               D(17, 0), D(27, 0), D(37, 0), D(40, 5.13732), D(41, 2.4426877), D(42, 50), D(43, 0), D(44, 0),
               D(50, 0), D(51, 0), I(71, 0), I(72, 100), I(73, 1), I(74, 3), I(75, 0), I(76, 0), I(77, 0),
               I(78, 0), I(281, 0), I(65, 1), D(110, 0), D(120, 0), D(130, 0), D(111, 1), D(121, 0), D(131, 0),
               D(112, 0), D(122, 1), D(132, 0), I(79, 0), D(146, 0), S(348, "10020"), I(60, 7), I(61, 5),
               B(292, true), I(282, 1), D(141, 0), D(142, 0), I(63, 250), I(421, 3358443), S(0, "ENDTAB")});
    append(g, tableHead("LTYPE", "5", 4));
    // Three line types with handles 14, 15 and 16; only the third carries a description.
    const char* lts[3][3] = {{"14", "ByBlock", ""}, {"15", "ByLayer", ""}, {"16", "Continuous", "Solid line"}};
    for (auto& lt : lts) {
        append(g, recordHead("LTYPE", 5, lt[0], "5", "AcDbLinetypeTableRecord"));
        append(g, {S(2, lt[1]), I(70, 0), S(3, lt[2]), I(72, 65), I(73, 0), D(40, 0)});
    }
    g.push_back(S(0, "ENDTAB"));
    append(g, tableHead("LAYER", "2", 1));
    append(g, recordHead("LAYER", 5, "10", "2", "AcDbLayerTableRecord"));
    // Layer "0" keeps its fixed handle 10 even when the store lists layers of its own;
    // LayersBlocksAndHandles relies on this.
    append(g, {S(2, "0"), I(70, 0), I(62, 7), S(6, "CONTINUOUS"), I(370, -3), S(390, "F"), S(0, "ENDTAB")});
    append(g, tableHead("STYLE", "3", 3));
    append(g, recordHead("STYLE", 5, "32", "3", "AcDbTextStyleTableRecord"));
    append(g, {S(2, "Standard"), I(70, 0), D(40, 0), D(41, 1), D(50, 0), I(71, 0), D(42, 1), S(3, "txt"), S(4, ""),
               S(0, "ENDTAB")});
    append(g, tableHead("VIEW", "6", 0));
    g.push_back(S(0, "ENDTAB"));
    append(g, tableHead("UCS", "7", 0));
    g.push_back(S(0, "ENDTAB"));
    append(g, tableHead("APPID", "9", 1));
    append(g, recordHead("APPID", 5, "12", "9", "AcDbRegAppTableRecord"));
    append(g, {S(2, "ACAD"), I(70, 0), S(0, "ENDTAB")});
    append(g, tableHead("DIMSTYLE", "A", 1));
    // The dimension style table has an extra subclass marker and a 71 value before its record.
    append(g, {S(100, "AcDbDimStyleTable"), I(71, 1)});
    append(g, recordHead("DIMSTYLE", 105, "33", "A", "AcDbDimStyleTableRecord"));
    append(g, {S(2, "Standard"), I(70, 0),   D(40, 1),    D(41, 0.18), D(42, 0.0625), D(43, 0.38), D(44, 0.18),
               D(45, 0),         D(46, 0),   D(47, 0),    D(48, 0),    D(49, 1),      D(140, 0.18), D(141, 0.09),
               D(142, 0),        D(143, 25.4), D(144, 1), D(145, 0),   D(146, 1),     D(147, 0.09), D(148, 0),
               I(71, 0),         I(72, 0),   I(73, 0),    I(74, 1),    I(75, 0),      I(76, 0),    I(77, 0),
               I(78, 0),         I(79, 0),   I(170, 0),   I(171, 2),   I(172, 0),     I(173, 0),   I(174, 0),
               I(175, 0),        I(176, 0),  I(177, 0),   I(178, 0),   I(179, 0),     I(271, 4),   I(272, 4),
               I(273, 2),        I(274, 2),  I(275, 0),   I(276, 0),   I(277, 2),     I(278, 46),  I(279, 0),
               I(280, 0),        I(281, 0),  I(282, 0),   I(283, 1),   I(284, 0),     I(285, 0),   I(286, 0),
               I(288, 0),        I(289, 3),  S(340, "Standard"), S(341, ""), I(371, -2), I(372, -2),
               S(0, "ENDTAB")});
    // Model space is 1F and paper space is 1E. The blocks in fixedBlocks name these handles as
    // their owners under 330.
    append(g, tableHead("BLOCK_RECORD", "1", 2));
    append(g, recordHead("BLOCK_RECORD", 5, "1F", "1", "AcDbBlockTableRecord"));
    append(g, {S(2, "*Model_Space"), I(70, 0), I(280, 1), I(281, 0)});
    append(g, recordHead("BLOCK_RECORD", 5, "1E", "1", "AcDbBlockTableRecord"));
    append(g, {S(2, "*Paper_Space"), I(70, 0), I(280, 1), I(281, 0), S(0, "ENDTAB")});
    return g;
}

// The BLOCK and ENDBLK pairs for model and paper space: 20 and 21 are owned by 1F, and 1C and 1D
// by 1E.
Groups fixedBlocks() {
    return {S(0, "BLOCK"),       S(5, "20"), S(330, "1F"), S(100, "AcDbEntity"), S(8, "0"),
            S(100, "AcDbBlockBegin"), S(2, "*Model_Space"), I(70, 0), D(10, 0), D(20, 0), D(30, 0),
            S(3, "*Model_Space"), S(1, ""),
            S(0, "ENDBLK"),      S(5, "21"), S(330, "1F"), S(100, "AcDbEntity"), S(8, "0"),
            S(100, "AcDbBlockEnd"),
            S(0, "BLOCK"),       S(5, "1C"), S(330, "1E"), S(100, "AcDbEntity"), S(8, "0"),
            S(100, "AcDbBlockBegin"), S(2, "*Paper_Space"), I(70, 0), D(10, 0), D(20, 0), D(30, 0),
            S(3, "*Paper_Space"), S(1, ""),
            S(0, "ENDBLK"),      S(5, "1D"), S(330, "1E"), S(100, "AcDbEntity"), S(8, "0"),
            S(100, "AcDbBlockEnd")};
}

// The root dictionary C, with one entry pointing at dictionary D, which it also owns.
Groups plainObjects() {
    return {S(0, "DICTIONARY"), S(5, "C"), S(330, "0"), S(100, "AcDbDictionary"), I(281, 1), S(3, "ACAD_GROUP"),
            S(350, "D"), S(0, "DICTIONARY"), S(5, "D"), S(330, "C"), S(100, "AcDbDictionary"), I(281, 1)};
}

class VxqWrite : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }

    // Writes the store and returns the file's bytes.
    std::string write(vxqRecordStore& store, const char* name = "out.vxq") {
        // Each call writes a file under the temporary folder and returns its bytes, so two calls
        // with different names can be compared.
        const std::string p = path(name);
        vxqRW rw(p.c_str());
        store.setWriter(&rw);
        EXPECT_TRUE(rw.write(&store, AC1021, GetParam())) << rw.errorText();
        return readAll(p);
    }

    QTemporaryDir dir;
};

TEST_P(VxqWrite, EmptyDrawingHasEverySectionInOrder) {
    const bool bin = GetParam();
    vxqRecordStore store;
    const std::string file = write(store);

    // The binary form opens with the 22-byte sentinel and closes with a 2-byte code 0, "EOF" and
    // its NUL, which is 6 bytes, so 28 is the least possible size.
    if (bin) {
        ASSERT_GE(file.size(), 28u);
        EXPECT_EQ(file.substr(0, 22), std::string(kSentinel, 22));
        EXPECT_EQ(file.substr(file.size() - 6), std::string("\0\0EOF\0", 6));
    } else {
        // 16 bytes are "999\n" (4) plus "vxqRW 0.6.3\n" (12): the comment group the text form
        // opens with.
        EXPECT_EQ(file.substr(0, 16), text({S(999, "vxqRW 0.6.3")}));
        // A zero code padded to three columns, then "EOF", which is 8 bytes.
        EXPECT_EQ(file.substr(file.size() - 8), "  0\nEOF\n");
    }

    // Everything after HEADER is the writer's own and fixed.
    Groups tail = sectionOf("CLASSES", {});
    // The expected tail runs from CLASSES to EOF and is compared against the end of the file, so
    // the header's contents need not all be spelled out.
    append(tail, sectionOf("TABLES", defaultTables()));
    append(tail, sectionOf("BLOCKS", fixedBlocks()));
    append(tail, sectionOf("ENTITIES", {}));
    append(tail, sectionOf("OBJECTS", plainObjects()));
    append(tail, sectionOf("LASERPARAM", {}));
    tail.push_back(S(0, "EOF"));
    const std::string expected = encode(tail, bin);
    ASSERT_GE(file.size(), expected.size());
    EXPECT_EQ(file.substr(file.size() - expected.size()), expected);

    // HEADER: its fixed values, the handle seed of the native format, no grid variables.
    const std::string header = section(file, "HEADER", bin);
    // A position of 0 means the header starts with the version group right after its section
    // groups.
    EXPECT_EQ(header.find(encode({S(0, "SECTION"), S(2, "HEADER"), S(9, "$ACADVER"), S(1, "AC1021")}, bin)), 0u);
    EXPECT_NE(header.find(encode({S(9, "$HANDSEED"), S(5, "20000")}, bin)), std::string::npos);
    EXPECT_NE(header.find(encode({S(9, "$DWGCODEPAGE"), S(3, "ANSI_1252")}, bin)), std::string::npos);
    // No grid variable may appear; the name is searched as plain bytes, which works in both forms.
    EXPECT_EQ(header.find("$GRIDUNIT"), std::string::npos);
    // The header section is followed directly by CLASSES.
    EXPECT_EQ(file.find(header) + header.size(), file.size() - expected.size());
}

// Two writes of the same store must match byte for byte, so handles and every value are produced
// the same way each time.
TEST_P(VxqWrite, SecondWriteIsByteIdentical) {
    vxqRecordStore store;
    auto line = std::make_shared<DRW_Line>();
    line->secPoint = DRW_Coord(3, 4, 0);
    store.entities.push_back(line);
    EXPECT_EQ(write(store, "a.vxq"), write(store, "b.vxq"));
}

// ---------------------------------------------------------------------------------------------
// One record of each kind

void common(DRW_Entity& e) {
    // These values give groups 8, 62, 420, 10082 and 11001 of commonGroups.
    e.layer = "Marks";
    e.color = 1;   // hidden
    e.color24 = 1; // locked
    e.penNumber = 7;
    e.entityName = "n\xC3\xA4me";
}

// Groups that follow the record name on every record written through common(). The handle is
// first, then layer "Marks", line type BYLAYER, colour values 1 and 1, weight −1, pen 7 under
// 10082 and the name under 11001.
Groups commonGroups(const char* handle) {
    return {S(5, handle), S(100, "AcDbEntity"), S(8, "Marks"), S(6, "BYLAYER"), I(62, 1), I(420, 1), I(370, -1),
            I(10082, 7), S(11001, "n\xC3\xA4me")};
}

// The first entity record gets handle 34 by default, because 31, 32 and 33 go to the default
// viewport, text style and dimension style.
Groups rec(const char* name, const Groups& own, const char* handle = "34") {
    Groups g{S(0, name)};
    append(g, commonGroups(handle));
    append(g, own);
    return g;
}

// Multiplier taking the radian angles set on records to the values groups 50 and 51 carry. For
// example, π/6 × kDeg ≈ 30.
constexpr double kDeg = 57.29577951308232;

// One case per record kind: a name for the trace, a factory building a fresh record and the groups
// expected in ENTITIES.
struct RecordCase {
    const char* name;
    std::function<std::shared_ptr<DRW_Entity>()> make;
    Groups expected;
};

std::vector<RecordCase> recordCases() {
    std::vector<RecordCase> cases;
    // The point's zero z is not expected in the file: only 10 and 20 follow the marker.
    cases.push_back({"POINT",
                     [] {
                         auto e = std::make_shared<DRW_Point>();
                         common(*e);
                         e->basePoint = DRW_Coord(1.5, -2, 0);
                         return e;
                     },
                     rec("POINT", {S(100, "AcDbPoint"), D(10, 1.5), D(20, -2)})});
    // The line's z values (30 and 31) come after both xy pairs, not after each point.
    cases.push_back({"LINE",
                     [] {
                         auto e = std::make_shared<DRW_Line>();
                         common(*e);
                         e->basePoint = DRW_Coord(1, 2, 0);
                         e->secPoint = DRW_Coord(3, 4, 0.5);
                         return e;
                     },
                     rec("LINE", {S(100, "AcDbLine"), D(10, 1), D(20, 2), D(11, 3), D(21, 4), D(30, 0), D(31, 0.5)})});
    // Angles appear converted, so π/6 and π/2 become about 30 and 90 under 50 and 51, and isccw is
    // written under 73.
    cases.push_back({"ARC",
                     [] {
                         auto e = std::make_shared<DRW_Arc>();
                         common(*e);
                         e->basePoint = DRW_Coord(1, 2, 0);
                         e->radious = 5;
                         e->staangle = M_PI / 6;
                         e->endangle = M_PI / 2;
                         e->isccw = 0;
                         return e;
                     },
                     rec("ARC", {S(100, "AcDbCircle"), D(10, 1), D(20, 2), D(40, 5), S(100, "AcDbArc"),
                                 D(50, M_PI / 6 * kDeg), D(51, M_PI / 2 * kDeg), I(73, 0)})});
    // The circle's own start, end and reversed values follow its radius under 10910, 10911 and
    // 10912.
    cases.push_back({"CIRCLE",
                     [] {
                         auto e = std::make_shared<DRW_Circle>();
                         common(*e);
                         e->basePoint = DRW_Coord(1, 2, 3);
                         e->radious = 4;
                         e->startAngle = 0.25;
                         e->endAngle = 6;
                         e->reversed = 1;
                         return e;
                     },
                     rec("CIRCLE", {S(100, "AcDbCircle"), D(10, 1), D(20, 2), D(30, 3), D(40, 4), D(10910, 0.25),
                                    D(10911, 6), I(10912, 1)})});
    // With equal start and end parameters of 0, the file carries end 2π under 42.
    cases.push_back({"ELLIPSE",
                     [] {
                         auto e = std::make_shared<DRW_Ellipse>();
                         common(*e);
                         e->basePoint = DRW_Coord(1, 1, 0);
                         e->secPoint = DRW_Coord(4, 0, 0);
                         e->ratio = 0.5;
                         e->staparam = 0;
                         e->endparam = 0; // equal parameters: a full ellipse
                         return e;
                     },
                     rec("ELLIPSE", {S(100, "AcDbEllipse"), D(10, 1), D(20, 1), D(30, 0), D(11, 4), D(21, 0),
                                     D(31, 0), D(40, 0.5), D(41, 0), D(42, 2 * M_PI)})});
    // The count of 4 comes first, then flags 1 and width 43. Only vertex 1 gets a 42 bulge group,
    // after its 10/20 pair.
    cases.push_back({"LWPOLYLINE",
                     [] {
                         auto e = std::make_shared<DRW_LWPolyline>();
                         common(*e);
                         e->flags = 1;
                         const double pts[4][2] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
                         for (auto& p : pts) {
                             auto v = e->addVertex();
                             v->x = p[0];
                             v->y = p[1];
                         }
                         e->vertlist[1]->bulge = 0.5;
                         return e;
                     },
                     rec("LWPOLYLINE", {S(100, "AcDbPolyline"), I(90, 4), I(70, 1), D(43, 0), D(10, 0), D(20, 0),
                                        D(10, 10), D(20, 0), D(42, 0.5), D(10, 10), D(20, 5), D(10, 0), D(20, 5)})});
    // Degree 1 with four knots and two control points gives 72 = 4 and 73 = 2. The 42 and 43
    // values of 1e-7 are not set by the factory.
    cases.push_back({"SPLINE",
                     [] {
                         auto e = std::make_shared<DRW_Spline>();
                         common(*e);
                         e->normalVec = DRW_Coord(0, 0, 1);
                         e->flags = 8;
                         e->degree = 1;
                         e->knotslist = {0, 0, 1, 1};
                         e->controllist.push_back(std::make_shared<DRW_Coord>(0, 0, 0));
                         e->controllist.push_back(std::make_shared<DRW_Coord>(2, 1, 0));
                         return e;
                     },
                     rec("SPLINE", {S(100, "AcDbSpline"), D(210, 0), D(220, 0), D(230, 1), I(70, 8), I(71, 1),
                                    I(72, 4), I(73, 2), I(74, 0), D(42, 1e-7), D(43, 1e-7), D(40, 0), D(40, 0),
                                    D(40, 1), D(40, 1), D(10, 0), D(20, 0), D(30, 0), D(10, 2), D(20, 1), D(30, 0)})});
    // Width 41, oblique 51 and style STANDARD are written though the factory does not set them.
    // alignV 2 appears under 73 after a second AcDbText marker.
    cases.push_back({"TEXT",
                     [] {
                         auto e = std::make_shared<DRW_Text>();
                         common(*e);
                         e->basePoint = DRW_Coord(1, 2, 0);
                         e->height = 2.5;
                         e->text = "ab\xE2\x82\xAC";
                         e->angle = 30;
                         e->alignV = 2;
                         e->secPoint = DRW_Coord(5, 6, 0);
                         return e;
                     },
                     rec("TEXT", {S(100, "AcDbText"), D(10, 1), D(20, 2), D(30, 0), D(40, 2.5), S(1, "ab\xE2\x82\xAC"),
                                  D(50, 30), D(41, 1), D(51, 0), S(7, "STANDARD"), I(71, 0), D(11, 5), D(21, 6),
                                  D(31, 0), D(210, 0), D(220, 0), D(230, 1), S(100, "AcDbText"), I(73, 2)})});
    // Type 1 comes out as 33 under 70. The two definition points appear under 13/23/33 and
    // 14/24/34.
    cases.push_back({"DIMENSION",
                     [] {
                         auto e = std::make_shared<DRW_DimAligned>();
                         common(*e);
                         e->type = 1;
                         e->def1 = DRW_Coord(1, 0, 0);
                         e->def2 = DRW_Coord(2, 0, 0);
                         return e;
                     },
                     rec("DIMENSION", {S(100, "AcDbDimension"), D(10, 0), D(20, 0), D(30, 0), D(11, 0), D(21, 0),
                                       D(31, 0), I(70, 33), I(71, 5), S(3, "STANDARD"), D(210, 0), D(220, 0),
                                       D(230, 1), S(100, "AcDbAlignedDimension"), D(13, 1), D(23, 0), D(33, 0),
                                       D(14, 2), D(24, 0), D(34, 0)})});
    // 76 carries the three vertices, each written with x, y and z.
    cases.push_back({"LEADER",
                     [] {
                         auto e = std::make_shared<DRW_Leader>();
                         common(*e);
                         e->style = "Standard";
                         for (int k = 0; k < 3; ++k)
                             e->vertexlist.push_back(std::make_shared<DRW_Coord>(k, 2 * k, 0));
                         return e;
                     },
                     rec("LEADER", {S(100, "AcDbLeader"), S(3, "Standard"), I(71, 1), I(72, 0), I(73, 3), I(74, 0),
                                    I(75, 0), D(40, 0), D(41, 0), I(76, 3), D(10, 0), D(20, 0), D(30, 0), D(10, 1),
                                    D(20, 2), D(30, 0), D(10, 2), D(20, 4), D(30, 0)})});
    // A quarter turn is written as about 90 under 50, and rowcount 2 appears under 71. 10200
    // closes the record.
    cases.push_back({"INSERT",
                     [] {
                         auto e = std::make_shared<DRW_InsertVxq>();
                         common(*e);
                         e->name = "B1";
                         e->basePoint = DRW_Coord(1, 2, 0);
                         e->angle = M_PI / 2;
                         e->rowcount = 2;
                         return e;
                     },
                     rec("INSERT", {S(100, "AcDbBlockReference"), S(2, "B1"), D(10, 1), D(20, 2), D(30, 0), D(41, 1),
                                    D(42, 1), D(43, 1), D(50, M_PI / 2 * kDeg), I(70, 1), I(71, 2), D(44, 0),
                                    D(45, 0), D(10200, 0)})});
    // The four corners appear in order under 10 to 13, 20 to 23 and 30 to 33; the third and fourth
    // corners are equal here.
    cases.push_back({"SOLID",
                     [] {
                         auto e = std::make_shared<DRW_Solid>();
                         common(*e);
                         e->secPoint = DRW_Coord(1, 0, 0);
                         e->thirdPoint = DRW_Coord(0, 1, 0);
                         e->fourPoint = DRW_Coord(0, 1, 0);
                         return e;
                     },
                     rec("SOLID", {S(100, "AcDbTrace"), D(10, 0), D(20, 0), D(30, 0), D(11, 1), D(21, 0), D(31, 0),
                                   D(12, 0), D(22, 1), D(32, 0), D(13, 0), D(23, 1), D(33, 0)})});
    // The position is written as three doubles under separate codes, and the delay as an integer.
    cases.push_back({"CLOCK",
                     [] {
                         auto e = std::make_shared<DRW_Clock>();
                         common(*e);
                         e->position = DRW_Coord(1, 2, 3);
                         e->delay = 250;
                         return e;
                     },
                     rec("CLOCK", {S(100, "AcDbClock"), D(10860, 1), D(10861, 2), D(10862, 3), I(10863, 250)})});
    // The text goes under 10803, kind 3 under 10805, and the two targets as doubles under 10870
    // and 10874.
    cases.push_back({"IOCONTROL",
                     [] {
                         auto e = std::make_shared<DRW_IOControl>();
                         common(*e);
                         e->text = "wait";
                         e->kind = 3;
                         e->axisTarget = 12.5;
                         e->yTarget = -3;
                         return e;
                     },
                     rec("IOCONTROL", {S(100, "AcDbIOControl"), D(10800, 0), D(10801, 0), D(10802, 0),
                                       S(10803, "wait"), I(10804, 0), I(10805, 3), I(10806, 0), I(10807, 0),
                                       D(10870, 12.5), I(10871, 0), I(10872, 4), I(10873, 1), D(10874, -3)})});
    // sector true shows as the one-byte flag 10915; the 360 under 10911 and 25 under 10913 are not
    // set by the factory.
    cases.push_back({"MULTIARC",
                     [] {
                         auto e = std::make_shared<DRW_MultiArc>();
                         common(*e);
                         e->radious = 3;
                         e->sector = true;
                         return e;
                     },
                     rec("MULTIARC", {S(100, "AcDbMultiArc"), D(10, 0), D(20, 0), D(40, 3), D(10910, 0),
                                      D(10911, 360), I(10912, 0), D(10913, 25), I(10914, 1), B(10915, true),
                                      B(10916, false)})});
    // The sizes, radius, density and count are written as set; 10901 and 10904 carry 1 without
    // being set.
    cases.push_back({"SCREW",
                     [] {
                         auto e = std::make_shared<DRW_Screw>();
                         common(*e);
                         e->sizeX = 5;
                         e->sizeY = 5;
                         e->radius = 4.51;
                         e->density = 0.07;
                         e->count = 200;
                         return e;
                     },
                     rec("SCREW", {S(100, "AcDbScrew"), D(10810, 0), D(10811, 0), D(10812, 0), D(10813, 5),
                                   D(10814, 5), D(10815, 4.51), D(10816, 0.07), D(10818, 0), I(10819, 200),
                                   B(10900, false), D(10901, 1), D(10902, 0), D(10903, 0), D(10904, 1)})});
    {
        // Font first, then int10821 as 10821 and 10822, and the real arrays. real10826[1] appears
        // as 1 under 10827 and real10830[1] as 2 under 10831.
        Groups sp{S(100, "AcDbScalePlate"), S(10820, "Arial"), I(10821, 10), I(10822, 1), D(10823, 0), D(10824, 0),
                  D(10825, 0), D(10826, 0), D(10827, 1), D(10828, 0), D(10830, 0), D(10831, 2), D(10832, 0),
                  D(10834, 2), D(10835, 0), D(10836, 0), D(10837, 0), D(10838, 0)};
        // Nine flags from 10839 to 10847, where only 10839 (flag10839[0]) is true.
        for (int c = 10839; c <= 10847; ++c)
            sp.push_back(B(c, c == 10839));
        // Six integers from 10848 to 10853, all zero here.
        for (int c = 10848; c <= 10853; ++c)
            sp.push_back(I(c, 0));
        append(sp, {D(10854, 0), D(10855, 0), D(10856, 0), I(10857, 0), B(10858, false), B(10859, false),
                    B(10905, false), B(10950, true), D(10864, 1), D(10865, 0), D(10866, 0), D(10867, 1)});
        cases.push_back({"SCALEPLATE",
                         [] {
                             auto e = std::make_shared<DRW_ScalePlate>();
                             common(*e);
                             e->fontName = "Arial";
                             e->int10821[0] = 10;
                             e->int10821[1] = 1;
                             e->real10826[1] = 1;
                             e->real10830[1] = 2;
                             e->real10834[0] = 99; // not what the file carries: 10834 repeats 10831
                             e->flag10839[0] = true;
                             e->flag10950 = true;
                             return e;
                         },
                         rec("SCALEPLATE", sp)});
    }
    {
        // The short text fits in group 1, and flag10000 appears as a one-byte true. The variable
        // item follows its own marker, with its groups in the order given.
        Groups mt{S(100, "AcDbMText"), D(10, 1), D(20, 2), D(30, 0), D(40, 3), D(41, 0), I(71, 1), I(72, 0),
                  S(1, "A\\PB"), S(7, "Arial"), D(210, 0), D(220, 0), D(230, 1), D(50, 0), I(73, 1), D(44, 1),
                  B(10000, true), I(10003, 0), B(10040, false), D(10041, 0), D(10042, 0), B(10043, false),
                  D(10044, 0), I(10045, 0), I(10046, 0), B(10047, false), B(10048, false), I(10049, 0),
                  B(10050, false), S(10051, ""), D(10052, 0), D(10053, 0), D(10054, 0), D(10055, 0), D(10056, 0),
                  D(10714, 0), D(10715, 0), B(10057, false), S(10058, ""), B(10059, false), B(10712, false),
                  D(10060, 0), D(10061, 0), D(10062, 0), D(10063, 0), I(10064, 0), I(10700, 0), I(10701, 0),
                  I(10702, 0), I(10703, 0), I(10704, 0), I(10098, 0), D(10705, 24.5), D(10706, 0.33),
                  D(10707, -1), D(10708, -1), D(10709, 1), D(10710, 0), S(10711, "1&1&1#2&2&2#3&3&3#4&4&4"),
                  I(10065, 0), D(10066, 0), B(10067, false), B(10068, false), B(10069, false), D(10716, 1),
                  D(10717, 0), D(10718, 0), D(10719, 1), S(100, "AcDbMTextVariable"), I(10001, 7),
                  S(10002, "kb"), S(10611, "-1"), S(10612, "1"), S(10614, "-1"), I(10090, 0), I(10091, 0),
                  I(10092, 0), I(10093, 0), I(10094, 0), S(10033, "")};
        // Width scale 0 shows as 0 under 41. The item is written exactly as listed, from 10001 to
        // 10033.
        cases.push_back({"MTEXTVXQ",
                         [] {
                             auto e = std::make_shared<DRW_MTextVxq>();
                             common(*e);
                             e->basePoint = DRW_Coord(1, 2, 0);
                             e->height = 3;
                             e->widthscale = 0;
                             e->text = "A\\PB";
                             e->style = "Arial";
                             e->flag10000 = true;
                             e->varItems.push_back({DRW_Variant(10001, 7), DRW_Variant(10002, "kb"),
                                                    DRW_Variant(10611, "-1"), DRW_Variant(10612, "1"),
                                                    DRW_Variant(10614, "-1"), DRW_Variant(10090, 0),
                                                    DRW_Variant(10091, 0), DRW_Variant(10092, 0),
                                                    DRW_Variant(10093, 0), DRW_Variant(10094, 0),
                                                    DRW_Variant(10033, "")});
                             return e;
                         },
                         rec("MTEXTVXQ", mt)});
    }
    {
        // A line with pen 3 and a circle with pen 5; the text part is not written but counts.
        Groups c{S(100, "AcDbCombine"), I(91, 1), I(92, 0), I(93, 3), I(72, 1), S(0, "LINE"), S(5, "35"),
                 S(100, "AcDbEntity"), S(8, "0"), S(6, "BYLAYER"), I(62, 256), I(370, -1), I(10082, 3),
                 S(11001, ""), S(100, "AcDbLine"), D(10, 0), D(20, 0), D(11, 1), D(21, 0), I(20001, 0), I(72, 7),
                 S(0, "CIRCLE"), S(5, "36"), S(100, "AcDbEntity"), S(8, "0"), S(6, "BYLAYER"), I(62, 256),
                 I(370, -1), I(10082, 5), S(11001, ""), S(100, "AcDbCircle"), D(10, 0), D(20, 0), D(40, 2),
                 D(10910, 0), D(10911, 360), I(10912, 0), I(20001, 0), I(20001, 0), I(97, 0), I(98, 0)};
        // Children are written as full records with the next handles, 35 and 36 after the
        // combine's 34, on layer "0" with their own pens under 10082. The count 3 under 93
        // includes the text child.
        cases.push_back({"COMBINE",
                         [] {
                             auto e = std::make_shared<DRW_Combine>();
                             common(*e);
                             auto loop = std::make_shared<DRW_HatchLoop>(0);
                             auto l = std::make_shared<DRW_Line>();
                             l->secPoint = DRW_Coord(1, 0, 0);
                             l->penNumber = 3;
                             auto ci = std::make_shared<DRW_Circle>();
                             ci->radious = 2;
                             ci->penNumber = 5;
                             // The text child is the one that is counted but not written.
                             loop->objlist = {l, ci, std::make_shared<DRW_Text>()};
                             e->appendLoop(loop);
                             return e;
                         },
                         rec("COMBINE", c)});
    }
    {
        // The parameter set comes first, then one loop of three children: the polyline under 72 =
        // 6, the line under 72 = 1 and the arc under 72 = 2.
        Groups h{S(100, "AcDbHatch")};
        // The same 19-group layout as the round-trip test: index 10100 then 10101 to 10118, with a
        // string at 10108 and doubles at 10109 to 10113.
        Groups set{I(10100, 0), I(10101, 1), I(10102, 0), I(10103, 0), I(10104, 0), I(10105, 0), I(10106, 0),
                   I(10107, 0), S(10108, "ANSI31"), D(10109, 1), D(10110, 0.5), D(10111, 0.1), D(10112, 0),
                   D(10113, 0), I(10114, 1), I(10115, 1), I(10116, 0), I(10117, 1), I(10118, 2)};
        append(h, set);
        // The polyline inside the loop writes its vertex count 2, flags and two vertices, then
        // 20000. The arc's π/2 appears as about 90 under 51.
        append(h, {I(91, 1), I(92, 0), I(93, 3), I(72, 6), I(90, 2), I(70, 1), D(43, 0), D(10, 0), D(20, 0),
                   D(10, 1), D(20, 1), I(20000, 0), I(72, 1), D(10, 0), D(20, 0), D(11, 1), D(21, 0), I(72, 2),
                   D(10, 0), D(20, 0), D(40, 1), D(50, 0), D(51, M_PI / 2 * kDeg), I(73, 1), I(97, 0), I(98, 0)});
        cases.push_back({"HATCHVXQ",
                         [set] {
                             // The factory rebuilds its parameter list from the same groups as the
                             // expected bytes, which it captures by value, so input and
                             // expectation cannot drift apart.
                             auto e = std::make_shared<DRW_HatchVxq>();
                             common(*e);
                             DRW_VariantList list;
                             // Kind 'S' becomes a string, 'I' an int, and anything else a double;
                             // the set holds no 'B' groups.
                             for (const G& g : set) {
                                 if (g.kind == 'S')
                                     list.emplace_back(g.code, g.s);
                                 else if (g.kind == 'I')
                                     list.emplace_back(g.code, static_cast<int>(g.i));
                                 else
                                     list.emplace_back(g.code, g.d);
                             }
                             e->paramSets.push_back(list);
                             auto loop = std::make_shared<DRW_HatchLoop>(0);
                             auto pl = std::make_shared<DRW_LWPolyline>();
                             pl->flags = 1;
                             pl->addVertex();
                             auto v = pl->addVertex();
                             v->x = v->y = 1;
                             auto ln = std::make_shared<DRW_Line>();
                             ln->secPoint = DRW_Coord(1, 0, 0);
                             auto arc = std::make_shared<DRW_Arc>();
                             arc->radious = 1;
                             arc->endangle = M_PI / 2;
                             loop->objlist = {pl, ln, arc};
                             e->appendLoop(loop);
                             return e;
                         },
                         rec("HATCHVXQ", h)});
    }
    {
        // The four parameters are written first with their own kinds, then one loop holding the
        // circle under 72 = 7.
        Groups s{S(100, "AcDbLuoxuanxian"), I(10906, 1), D(10907, 0.05), D(10908, 1), D(10909, 0.5), I(91, 1),
                 I(92, 0), I(93, 1), I(72, 7), D(10, 0), D(20, 0), D(40, 2), D(10910, 0), D(10911, 360),
                 I(10912, 0), I(97, 0), I(98, 0)};
        cases.push_back({"LUOXUANXIAN",
                         [] {
                             auto e = std::make_shared<DRW_Luoxuanxian>();
                             common(*e);
                             e->params = {DRW_Variant(10906, 1), DRW_Variant(10907, 0.05), DRW_Variant(10908, 1.0),
                                          DRW_Variant(10909, 0.5)};
                             auto loop = std::make_shared<DRW_HatchLoop>(0);
                             auto c = std::make_shared<DRW_Circle>();
                             c->radious = 2;
                             loop->objlist = {c};
                             e->appendLoop(loop);
                             return e;
                         },
                         rec("LUOXUANXIAN", s)});
    }
    {
        // The definition takes 34, the reactor 35, the image itself 36.
        Groups im{S(100, "AcDbRasterImage"), D(10, 0), D(20, 0), D(30, 0), D(11, 0.1), D(21, 0), D(31, 0),
                  D(12, 0), D(22, 0.1), D(32, 0), D(13, 640), D(23, 480), S(340, "34"), I(70, 1), I(280, 0),
                  I(281, 50), I(282, 50), I(283, 0), S(360, "35"), D(10070, 640), D(10071, 480), D(10072, 0),
                  D(10073, 0), D(10074, 128), D(10075, 0), I(10076, 0), I(10100, 2), I(10101, 0), B(10079, false),
                  B(10080, true), B(10081, false), D(22223, 0), B(22224, true), S(22225, "a;b")};
        // The plane vectors appear under 11 and 12 and the size under 13. 340 points at definition
        // 34 and 360 at reactor 35; the real10070 values follow under 10070 to 10074.
        cases.push_back({"IMAGE",
                         [] {
                             auto e = std::make_shared<DRW_ImageVxq>();
                             common(*e);
                             e->secPoint = DRW_Coord(0.1, 0, 0);
                             e->vVector = DRW_Coord(0, 0.1, 0);
                             e->sizeu = 640;
                             e->sizev = 480;
                             e->real10070[0] = 640;
                             e->real10070[1] = 480;
                             e->real10070[4] = 128;
                             e->int10100 = 2;
                             e->flag10079[1] = true;
                             e->flag22224 = true;
                             e->text22225 = "a;b";
                             return e;
                         },
                         rec("IMAGE", im, "36")});
    }
    return cases;
}

TEST_P(VxqWrite, OneRecordOfEachKind) {
    const bool bin = GetParam();
    for (const RecordCase& c : recordCases()) {
        // Each case runs in a fresh store, so its first record always gets the same handle.
        SCOPED_TRACE(c.name);
        vxqRecordStore store;
        store.entities.push_back(c.make());
        // Only the image case needs a definition. The definition is written to OBJECTS, outside
        // the section compared here.
        if (std::string(c.name) == "IMAGE") {
            DRW_ImageDef def;
            def.handle = 0x34;
            def.fileName = "C:/pics/logo.png";
            store.imageDefs.push_back(def);
        }
        const std::string file = write(store);
        // The whole ENTITIES section is compared, so an extra, missing or wrongly sized group
        // fails the case.
        EXPECT_EQ(section(file, "ENTITIES", bin), encode(sectionOf("ENTITIES", c.expected), bin));
    }
}

// Two images and one definition with handle 0. In the expected OBJECTS both reactors are listed on
// the one IMAGEDEF, and its dictionary entry is named "logo".
TEST_P(VxqWrite, ImagesOfOneFileShareOneDefinition) {
    const bool bin = GetParam();
    vxqRecordStore store;
    store.entities.push_back(std::make_shared<DRW_ImageVxq>());
    store.entities.push_back(std::make_shared<DRW_ImageVxq>());
    DRW_ImageDef def;
    def.fileName = "C:/pics.old/logo";
    def.pixelsU = 640;
    def.pixelsV = 480;
    def.pixelSizeU = def.pixelSizeV = 1;
    def.loaded = 1;
    store.imageDefs.push_back(def); // handle 0 matches both images
    const std::string file = write(store);
    // Handles: def 34, reactor 35, image 36; second image: reactor 37, image 38; dictionary 39.
    Groups want{S(0, "DICTIONARY"), S(5, "C"), S(330, "0"), S(100, "AcDbDictionary"), I(281, 1),
                S(3, "ACAD_GROUP"), S(350, "D"), S(3, "ACAD_IMAGE_DICT"), S(350, "39"),
                S(0, "DICTIONARY"), S(5, "D"), S(330, "C"), S(100, "AcDbDictionary"), I(281, 1),
                S(0, "IMAGEDEF_REACTOR"), S(5, "35"), S(330, "36"), S(100, "AcDbRasterImageDefReactor"),
                I(90, 2), S(330, "36"), S(0, "IMAGEDEF_REACTOR"), S(5, "37"), S(330, "38"),
                S(100, "AcDbRasterImageDefReactor"), I(90, 2), S(330, "38"), S(0, "DICTIONARY"), S(5, "39"),
                S(330, "C"), S(100, "AcDbDictionary"), I(281, 1), S(3, "logo"), S(350, "34"),
                S(0, "IMAGEDEF"), S(5, "34"), S(102, "{ACAD_REACTORS"), S(330, "35"), S(330, "37"),
                S(102, "}"), S(100, "AcDbRasterImageDef"), I(90, 0), S(1, "C:/pics.old/logo"), D(10, 640),
                D(20, 480), D(11, 1), D(21, 1), I(280, 1), I(281, 0)};
    // The dot in the folder name does not cut the entry name: "C:/pics.old/logo" is expected as
    // "logo".
    EXPECT_EQ(section(file, "OBJECTS", bin), encode(sectionOf("OBJECTS", want), bin));
}

TEST_P(VxqWrite, LayersBlocksAndHandles) {
    const bool bin = GetParam();
    vxqRecordStore store;
    // "A" and "B" take new handles 32 and 33, while "0" keeps its fixed 10. Handles are handed out
    // in the order records are written.
    for (const char* n : {"A", "0", "B"}) {
        DRW_Layer l;
        l.name = n;
        store.layers.push_back(l);
    }
    // The lowercase names given for the line type, app id and text style, and the viewport "Main",
    // are all expected to be absent from TABLES.
    DRW_LType cont;
    cont.name = "continuous";
    store.lineTypes.push_back(cont);
    DRW_AppId acad;
    acad.name = "acad";
    store.appIds.push_back(acad);
    DRW_Textstyle st;
    st.name = "standard";
    store.textStyles.push_back(st);
    DRW_Vport vp;
    vp.name = "Main";
    store.vports.push_back(vp);
    vxqRecordStore::Block b1, b2;
    b1.block.name = "P";
    b2.block.name = "Q";
    b2.block.basePoint = DRW_Coord(0, 0, 1.5);
    store.blocks = {b1, b2};
    const std::string file = write(store);
    const std::string tables = section(file, "TABLES", bin);
    // Layers: "A" 32, "0" fixed 10, "B" 33; no default layer after them.
    EXPECT_NE(tables.find(encode(recordHead("LAYER", 5, "32", "2", "AcDbLayerTableRecord"), bin)), std::string::npos);
    // Layer "0" keeps handle 10 even when listed between two other layers.
    EXPECT_NE(tables.find(encode(recordHead("LAYER", 5, "10", "2", "AcDbLayerTableRecord"), bin)), std::string::npos);
    EXPECT_NE(tables.find(encode(recordHead("LAYER", 5, "33", "2", "AcDbLayerTableRecord"), bin)), std::string::npos);
    // find equal to rfind means the default layer's groups occur at most once. This also holds if
    // they are absent, which the record-head check above rules out.
    EXPECT_EQ(tables.find(encode({S(2, "0"), I(70, 0), I(62, 7), S(6, "CONTINUOUS"), I(370, -3)}, bin)),
              tables.rfind(encode({S(2, "0"), I(70, 0), I(62, 7), S(6, "CONTINUOUS"), I(370, -3)}, bin)));
    EXPECT_NE(tables.find(encode({S(2, "*ACTIVE")}, bin)), std::string::npos);
    EXPECT_EQ(tables.find(encode({S(2, "Main")}, bin)), std::string::npos);
    EXPECT_EQ(tables.find(encode({S(2, "continuous")}, bin)), std::string::npos);
    EXPECT_EQ(tables.find(encode({S(2, "acad")}, bin)), std::string::npos);
    // "Standard" also occurs at most once.
    EXPECT_EQ(tables.find(encode({S(2, "Standard")}, bin)), tables.rfind(encode({S(2, "Standard")}, bin)));
    // Style "standard" 34, default dimension style 35; block records 36 and 39, their BLOCK and
    // ENDBLK records 37/38 and 3A/3B.
    const std::string blocks = section(file, "BLOCKS", bin);
    // The user blocks follow the fixed ones. "P" with z 0 has no 30 group, and "Q" with z 1.5 has
    // one.
    Groups tail{S(0, "BLOCK"), S(5, "37"), S(330, "36"), S(100, "AcDbEntity"), S(8, "0"), S(100, "AcDbBlockBegin"),
                S(2, "P"), I(70, 0), D(10, 0), D(20, 0), S(3, "P"), S(1, ""), S(0, "ENDBLK"), S(5, "38"),
                S(330, "36"), S(100, "AcDbEntity"), S(8, "0"), S(100, "AcDbBlockEnd"), S(0, "BLOCK"), S(5, "3A"),
                S(330, "39"), S(100, "AcDbEntity"), S(8, "0"), S(100, "AcDbBlockBegin"), S(2, "Q"), I(70, 0),
                D(10, 0), D(20, 0), D(30, 1.5), S(3, "Q"), S(1, ""), S(0, "ENDBLK"), S(5, "3B"), S(330, "39"),
                S(100, "AcDbEntity"), S(8, "0"), S(100, "AcDbBlockEnd"), S(0, "ENDSEC")};
    const std::string want = encode(tail, bin);
    ASSERT_GE(blocks.size(), want.size());
    // Only the end of BLOCKS is compared, so the fixed blocks in front need not be spelled out
    // again.
    EXPECT_EQ(blocks.substr(blocks.size() - want.size()), want);
}

TEST_P(VxqWrite, LaserParamSectionOfHundredPens) {
    const bool bin = GetParam();
    vxqRecordStore store;
    DRW_LaserParam lp;
    // Pen values are p + c / 100000, so pen 2 at 10510 holds 2.1051.
    for (int p = 0; p < 100; ++p) {
        DRW_VariantList pen{DRW_Variant(10531, "pen" + std::to_string(p))};
        for (int c = 10502; c <= 10530; ++c)
            pen.emplace_back(c, p + c / 100000.0);
        lp.penParams.push_back(pen);
    }
    for (int c = 10548; c <= 10555; ++c)
        lp.markSettings.emplace_back(c, c - 10548);
    for (int c = 10556; c <= 10562; ++c)
        lp.graphicValues.emplace_back(c, 1);
    lp.graphicValues.emplace_back(10563, "records.db");
    lp.graphicValues.emplace_back(10564, "a@b");
    store.laserParams.push_back(lp);
    const std::string file = write(store);
    // The expected body is built from the store itself, in the order it was filled. Pen values are
    // doubles, mark settings are integers, and graphic values are integers except the two strings.
    Groups body;
    for (const DRW_VariantList& pen : lp.penParams)
        for (const DRW_Variant& v : pen)
            body.push_back(v.type() == DRW_Variant::STRING ? S(v.code(), v.str()) : D(v.code(), v.d()));
    for (const DRW_Variant& v : lp.markSettings)
        body.push_back(I(v.code(), v.i()));
    for (const DRW_Variant& v : lp.graphicValues)
        body.push_back(v.type() == DRW_Variant::STRING ? S(v.code(), v.str()) : I(v.code(), v.i()));
    // 3017 groups are 100 pens × 30 plus 8 mark settings plus 9 graphic values.
    ASSERT_EQ(body.size(), 3017u);
    EXPECT_EQ(section(file, "LASERPARAM", bin), encode(sectionOf("LASERPARAM", body), bin));
}

TEST_P(VxqWrite, LongTextIsCutIntoPiecesOf250Bytes) {
    const bool bin = GetParam();
    // For each text length: how many full 250-byte pieces go under code 3, and the length of the
    // rest under code 1.
    struct LenCase {
        std::size_t len;
        int pieces3;
        std::size_t last;
    };
    // 0 gives an empty group 1. 250 still fits in group 1. 251 gives one piece under 3 plus 1 byte
    // under 1, and 600 gives two pieces plus 100 bytes.
    for (const LenCase& c : {LenCase{0, 0, 0}, LenCase{250, 0, 250}, LenCase{251, 1, 1}, LenCase{600, 2, 100}}) {
        vxqRecordStore store;
        auto t = std::make_shared<DRW_MTextVxq>();
        t->text = std::string(c.len, 'x');
        store.entities.push_back(t);
        const std::string ents = section(write(store), "ENTITIES", bin);
        Groups pieces;
        for (int k = 0; k < c.pieces3; ++k)
            pieces.push_back(S(3, std::string(250, 'x')));
        pieces.push_back(S(1, std::string(c.last, 'x')));
        pieces.push_back(S(7, "STANDARD"));
        // The pieces are anchored between the 72 group before them and the style after them, so an
        // extra piece or a shifted cut fails the search.
        EXPECT_NE(ents.find(encode({I(72, 0)}, bin) + encode(pieces, bin)), std::string::npos) << c.len;
    }
}

// ---------------------------------------------------------------------------------------------
// Saving is safe: the old file stays as it was unless the new one was written in full.

TEST_P(VxqWrite, UnwritableTargetLeavesNothingBehind) {
    // The target's folder does not exist, so the write must fail and give an error text.
    vxqRecordStore store;
    const std::string p = path("missing-folder/out.vxq");
    vxqRW rw(p.c_str());
    store.setWriter(&rw);
    EXPECT_FALSE(rw.write(&store, AC1021, GetParam()));
    EXPECT_FALSE(rw.errorText().empty());
    // The filter lists only files, so no partial or temporary file may remain in the folder.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

} // namespace

// Every test runs twice, with suffix Binary for true and Text for false.
INSTANTIATE_TEST_SUITE_P(Forms, VxqWrite, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Binary" : "Text"; });
