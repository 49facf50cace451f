// Every record kind: its entity type, and the groups it does not read itself reaching the common
// part through its bases.

#include <functional>
#include <random>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dxf_fixture.h"

#include "exchange/drw_vxq_entities.h"
#include "exchange/dxfreader.h"

namespace {

using dxftest::Groups;

// Runs every record kind through the same checks. A kinds table pairs a label and the expected
// entity type with a parse function. parsed builds a fresh record of the given class, feeds it the
// groups and hands it back through the DRW_Entity base, so one loop can inspect all kinds. The
// tests check the defaults of fresh records, that the common groups reach the common part of every
// kind, that laser parameters read common groups, and that random group sequences leave each
// record with its own type.
template <typename Record> std::unique_ptr<DRW_Entity> parsed(const Groups& groups) {
    auto rec = std::make_unique<Record>();
    dxftest::feed(*rec, groups);
    return rec;
}

// One table entry: name labels failures, type is the eType a parsed record must report, and parse
// builds the record.
struct Kind {
    const char* name;
    DRW_EntityType type;
    std::function<std::unique_ptr<DRW_Entity>(const Groups&)> parse;
};

// Built once on first call and shared by all tests. Several entries share an entity type, such as
// the two INSERT and the two HATCH classes, so the type alone does not identify the class.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"POINT", EPOINT, parsed<DRW_Point>},
        {"LINE", ELINE, parsed<DRW_Line>},
        {"RAY", ERAY, parsed<DRW_Ray>},
        {"XLINE", EXLINE, parsed<DRW_Xline>},
        {"CIRCLE", ECIRCLE, parsed<DRW_Circle>},
        {"ARC", EARC, parsed<DRW_Arc>},
        {"ELLIPSE", EELLIPSE, parsed<DRW_Ellipse>},
        {"TRACE", ETRACE, parsed<DRW_Trace>},
        {"SOLID", ESOLID, parsed<DRW_Solid>},
        {"3DFACE", E3DFACE, parsed<DRW_3Dface>},
        {"BLOCK", EBLOCK, parsed<DRW_Block>},
        {"INSERT", EINSERT, parsed<DRW_Insert>},
        {"LWPOLYLINE", ELWPOLYLINE, parsed<DRW_LWPolyline>},
        {"POLYLINE", EPOLYLINE, parsed<DRW_Polyline>},
        {"VERTEX", EVERTEX, parsed<DRW_Vertex>},
        {"TEXT", ETEXT, parsed<DRW_Text>},
        {"MTEXT", EMTEXT, parsed<DRW_MText>},
        {"SPLINE", ESPLINE, parsed<DRW_Spline>},
        {"IMAGE", EIMAGE, parsed<DRW_Image>},
        {"VIEWPORT", EVIEWPORT, parsed<DRW_Viewport>},
        {"HATCH", EHATCH, parsed<DRW_Hatch>},
        {"DIMENSION", EDIMENSION, parsed<DRW_Dimension>},
        {"LEADER", ELEADER, parsed<DRW_Leader>},
        {"MULTIARC", EMULTIARC, parsed<DRW_MultiArc>},
        {"CLOCK", ECLOCK, parsed<DRW_Clock>},
        {"IOCONTROL", EIOCONTROL, parsed<DRW_IOControl>},
        {"SCREW", ESCREW, parsed<DRW_Screw>},
        {"SCALEPLATE", ESCALEPLATE, parsed<DRW_ScalePlate>},
        {"native INSERT", EINSERT, parsed<DRW_InsertVxq>},
        {"native IMAGE", EIMAGE, parsed<DRW_ImageVxq>},
        {"MTEXTVXQ", EMTEXT, parsed<DRW_MTextVxq>},
        {"HATCHVXQ", EHATCH, parsed<DRW_HatchVxq>},
        {"LUOXUANXIAN", ELUOXUANXIAN, parsed<DRW_Luoxuanxian>},
        {"COMBINE", ECOMBINE, parsed<DRW_Combine>},
    };
    return all;
}

TEST(RecordsKinds, FreshRecordsCarryTheirTypeAndTheCommonDefaults) {
    for (const auto& k : kinds()) {
        // Parsing an empty group list leaves the defaults: layer "0", color 256, pen 0.
        auto rec = k.parse({});
        EXPECT_EQ(rec->eType, k.type) << k.name;
        EXPECT_EQ(rec->layer, "0") << k.name;
        EXPECT_EQ(rec->color, 256) << k.name;
        EXPECT_EQ(rec->penNumber, 0) << k.name;
    }
}

TEST(RecordsKinds, CommonGroupsReachTheCommonPartOfEveryKind) {
    // 370 "-2" reads as widthByBlock, 10082 as the pen number and 11001 as the entity name. 1000
    // adds one extended-data string, and the 100 and 999 groups must not disturb the other fields.
    const Groups common = {{100, "AcDbEntity"}, {8, "Marks"},    {62, "1"},    {420, "1"},   {370, "-2"},
                           {10082, "17"},       {11001, "name"}, {1000, "xd"}, {999, "note"}};
    for (const auto& k : kinds()) {
        auto rec = k.parse(common);
        EXPECT_EQ(rec->layer, "Marks") << k.name;
        EXPECT_EQ(rec->color, 1) << k.name;
        EXPECT_EQ(rec->color24, 1) << k.name;
        EXPECT_EQ(rec->lWeight, widthByBlock) << k.name;
        EXPECT_EQ(rec->penNumber, 17) << k.name;
        EXPECT_EQ(rec->entityName, "name") << k.name;
        ASSERT_EQ(rec->extData.size(), 1u) << k.name;
        EXPECT_EQ(rec->extData[0]->str(), "xd") << k.name;
    }
}

TEST(RecordsKinds, LaserParametersTakeCommonGroupsToo) {
    std::istringstream in("8\nL\n10082\n3\n0\nENDSEC\n");
    dxfReaderAscii reader(in);
    DRW_LaserParam lp;
    int code = 0;
    ASSERT_TRUE(reader.readGroup(code));
    // One call to parseCode consumes the groups after the first one read, up to the 0 group, and
    // returns 0. Both the layer and the pen come from that single call, and no pen parameters are
    // added.
    EXPECT_EQ(lp.parseCode(code, &reader), 0);
    EXPECT_EQ(lp.layer, "L");
    EXPECT_EQ(lp.penNumber, 3);
    EXPECT_TRUE(lp.penParams.empty());
}

// Group sequences made of the codes the records react to, in random order and with random values:
// every record finishes, whatever the order, without touching memory it does not own.
TEST(RecordsKinds, RandomGroupSequencesAreSafe) {
    // These are the codes the records react to, so random sequences reach their cursors and
    // counts. The values mix small flags, the int extremes, 1e308, a non-number and "nan".
    const std::vector<int> codes = {0,     1,     2,     3,     5,     8,     10,    11,    12,    20,    21,
                                    30,    40,    41,    42,    44,    50,    51,    70,    72,    73,    90,
                                    91,    92,    93,    94,    95,    96,    97,    98,    102,   210,   220,
                                    230,   330,   1010,  1020,  1030,  10001, 10002, 10033, 10100, 10101, 10108,
                                    10109, 10118, 10200, 10819, 10906, 10907, 10909, 10910, 20000, 20001};
    const std::vector<std::string> values = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "15", "31", "32",
                                             "33", "-1", "2147483647", "-2147483648", "1e308", "{X", "nan"};
    // The fixed seed makes every run produce the same 40 sequences of 50 to 449 groups.
    std::mt19937 random(1234);
    for (int round = 0; round < 40; ++round) {
        Groups groups;
        const int count = 50 + static_cast<int>(random() % 400);
        for (int i = 0; i < count; ++i)
            groups.push_back({codes[random() % codes.size()], values[random() % values.size()]});
        for (const auto& k : kinds()) {
            auto rec = k.parse(groups);
            // The test checks only that parsing finishes and the type is unchanged; a memory fault
            // shows as a crash.
            EXPECT_EQ(rec->eType, k.type) << k.name;
        }
    }
}

} // namespace
