// Records that the native writer never writes but the reader accepts, and the reading rules of
// the program's own records, from hand-made text files.

#include <cmath>
#include <fstream>
#include <string>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "fileio/vxq/vxq_recordstore.h"
#include "fileio/vxq/vxqrw.h"

// clang-format off
namespace {

// Groups as text lines: {code, value} pairs.
std::string groups(std::initializer_list<std::pair<int, const char*>> list) {
    std::string out;
    for (const auto& g : list)
        out += std::to_string(g.first) + "\n" + g.second + "\n";
    return out;
}

std::string entitiesFile(const std::string& records) {
    return groups({{0, "SECTION"}, {2, "ENTITIES"}}) + records + groups({{0, "ENDSEC"}, {0, "EOF"}});
}

class VxqRead : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    bool load(const std::string& text, bool extrusion = true) {
        const std::string p = QDir(dir.path()).filePath("in.vxq").toStdString();
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
        store = vxqRecordStore();
        vxqRW rw(p.c_str());
        const bool ok = rw.read(&store, extrusion);
        error = rw.errorText();
        return ok;
    }
    template <class R>
    const R& at(std::size_t k) {
        const R* r = dynamic_cast<const R*>(store.entities.at(k).get());
        if (!r)
            throw std::runtime_error("record " + std::to_string(k) + " is of another kind");
        return *r;
    }

    QTemporaryDir dir;
    vxqRecordStore store;
    std::string error;
};

TEST_F(VxqRead, PolylineWithVerticesTakesTheHandleOfItsSeqend) {
    ASSERT_TRUE(load(entitiesFile(groups({{0, "POLYLINE"}, {5, "A1"}, {70, "1"}, {0, "VERTEX"}, {10, "1"},
                                          {20, "2"}, {0, "VERTEX"}, {10, "3"}, {20, "4"}, {42, "0.5"},
                                          {0, "SEQEND"}, {5, "AB"}, {0, "POINT"}, {10, "9"}}))))
        << error;
    ASSERT_EQ(store.entities.size(), 2u);
    const auto& pl = at<DRW_Polyline>(0);
    ASSERT_EQ(pl.vertlist.size(), 2u);
    EXPECT_EQ(pl.vertlist[1]->basePoint.x, 3);
    EXPECT_EQ(pl.vertlist[1]->bulge, 0.5);
    EXPECT_EQ(pl.flags, 1);
    EXPECT_EQ(pl.handle, 0xABu);
    EXPECT_EQ(at<DRW_Point>(1).basePoint.x, 9);
}

TEST_F(VxqRead, ReadOnlyRecordsReachTheirCallbacks) {
    ASSERT_TRUE(load(entitiesFile(
        groups({{0, "TRACE"}, {12, "1"}, {0, "3DFACE"}, {70, "5"}, {0, "RAY"}, {11, "1"}, {0, "XLINE"}, {21, "1"},
                {0, "VIEWPORT"}, {40, "50"}, {69, "2"}, {0, "DIMENSION"}, {70, "38"}, {13, "1"},
                {0, "DIMENSION"}, {70, "9"}, {0, "MTEXT"}, {1, "plain"}, {0, "HATCH"}, {2, "SOLID"},
                {0, "LEADER"}, {76, "1"}, {10, "1"}, {20, "2"}, {30, "0"}}))))
        << error;
    ASSERT_EQ(store.entities.size(), 7u);
    EXPECT_EQ(store.entities[0]->eType, ETRACE);
    EXPECT_EQ(at<DRW_3Dface>(1).invisibleflag, 5);
    EXPECT_EQ(store.entities[2]->eType, ERAY);
    EXPECT_EQ(store.entities[3]->eType, EXLINE);
    EXPECT_EQ(at<DRW_Viewport>(4).pswidth, 50);
    EXPECT_EQ(at<DRW_DimOrdinate>(5).def1.x, 1); // kind 38 & 15 = 6; kind 9 is dropped
    EXPECT_EQ(at<DRW_Leader>(6).vertexlist.size(), 1u);
}

TEST_F(VxqRead, ExtrusionTurnsObjectCoordinatesIntoWorldCoordinates) {
    const std::string arc = entitiesFile(groups({{0, "ARC"}, {10, "3"}, {20, "4"}, {40, "1"}, {50, "30"},
                                                  {51, "90"}, {210, "0"}, {220, "0"}, {230, "-1"}}));
    ASSERT_TRUE(load(arc, true));
    const auto& a = at<DRW_Arc>(0);
    EXPECT_NEAR(a.basePoint.x, -3, 1e-12);
    EXPECT_NEAR(a.basePoint.y, 4, 1e-12);
    EXPECT_NEAR(a.staangle, M_PI / 2, 1e-12);
    EXPECT_NEAR(a.endangle, 5 * M_PI / 6, 1e-12);
    ASSERT_TRUE(load(arc, false));
    EXPECT_NEAR(at<DRW_Arc>(0).basePoint.x, 3, 1e-12);
}

TEST_F(VxqRead, OwnRecordRules) {
    ASSERT_TRUE(load(entitiesFile(groups({
        {0, "SCREW"},    {10819, "2"},    {10817, "5"}, {0, "SCREW"},   {10819, "3"},
        {0, "CLOCK"},    {10, "7"},       {20, "8"},    {10860, "1"},   {10861, "2"},
        {0, "MULTIARC"}, {40, "2"},       {0, "IMAGE"}, {10, "1"},      {0, "IOCONTROL"},
        {0, "MTEXTVXQ"}, {50, "30"},      {11, "0"},    {21, "1"},      {0, "MTEXTVXQ"},
        {11, "0"},       {21, "1"},       {50, "30"},   {0, "MTEXTVXQ"}, {10001, "1"},
        {10002, "a"},    {10006, "0001"}, {10033, "x"}, {10002, "b"},   {10033, "y"},
        {10001, "7"},    {10002, "c"},   {0, "INSERT"}, {2, "Logo"},    {50, "90"}, {10200, "7"},
    }))))
        << error;
    ASSERT_EQ(store.entities.size(), 10u);
    EXPECT_EQ(at<DRW_Screw>(0).count, 20);
    EXPECT_EQ(at<DRW_Screw>(1).count, 3);
    EXPECT_EQ(at<DRW_Clock>(2).position, DRW_Coord(1, 2, 0));
    EXPECT_EQ(at<DRW_MultiArc>(3).value10913, 25.0);
    EXPECT_EQ(at<DRW_MultiArc>(3).count10914, 1);
    EXPECT_EQ(at<DRW_ImageVxq>(4).brightness, 50);
    EXPECT_EQ(at<DRW_ImageVxq>(4).real10070[4], 0);
    EXPECT_EQ(at<DRW_IOControl>(5).axisNumber, 4);
    EXPECT_EQ(at<DRW_IOControl>(5).moveMode, 1);
    EXPECT_NEAR(at<DRW_MTextVxq>(6).angle, 90, 1e-12); // 11/21 after 50
    EXPECT_NEAR(at<DRW_MTextVxq>(7).angle, 30, 1e-12); // 50 after 11/21
    // The second item lacks its 10001: it is stored once, without the first item's groups; the
    // third lacks its 10033 and is not stored.
    const auto& items = at<DRW_MTextVxq>(8).varItems;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].size(), 4u);
    ASSERT_EQ(items[1].size(), 2u);
    EXPECT_EQ(items[1][0].str(), "b");
    const auto& ins = at<DRW_InsertVxq>(9);
    EXPECT_EQ(ins.name, "Logo");
    EXPECT_NEAR(ins.angle, M_PI / 2, 1e-12);
}

TEST_F(VxqRead, BlocksAndTheirEntities) {
    const std::string t = groups({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "Empty"}, {0, "ENDBLK"},
                                  {5, "21"}, {0, "BLOCK"}, {2, "Full"}, {10, "1"}, {0, "LINE"}, {5, "40"},
                                  {11, "2"}, {0, "POINT"}, {10, "3"}, {0, "ENDBLK"}, {0, "ENDSEC"}}) +
                          entitiesFile(groups({{0, "POINT"}, {10, "5"}}));
    ASSERT_TRUE(load(t)) << error;
    ASSERT_EQ(store.blocks.size(), 2u);
    EXPECT_EQ(store.blocks[0].block.name, "Empty");
    EXPECT_TRUE(store.blocks[0].entities.empty());
    EXPECT_EQ(store.blocks[1].block.name, "Full");
    EXPECT_EQ(store.blocks[1].block.basePoint.x, 1);
    ASSERT_EQ(store.blocks[1].entities.size(), 2u);
    EXPECT_EQ(store.endBlockCalls, 2);
    ASSERT_EQ(store.entities.size(), 1u); // the drawing's own point, outside the blocks
    EXPECT_EQ(at<DRW_Point>(0).basePoint.x, 5);
}

TEST_F(VxqRead, TablesPassOverWhatTheyDoNotKnow) {
    const std::string t =
        groups({{0, "SECTION"}, {2, "TABLES"},  {0, "TABLE"},  {2, "VIEW"},       {0, "VIEW"},  {2, "V1"},
                {0, "ENDTAB"},  {0, "TABLE"},   {2, "LTYPE"},  {0, "LTYPE"},      {2, "DASH"},  {73, "9"},
                {40, "99"},     {49, "2"},      {74, "0"},     {49, "-1"},        {74, "0"},    {0, "ENDTAB"},
                {0, "TABLE"},   {2, "LAYER"},   {0, "LAYER"},  {2, "Cut"},        {62, "3"},    {370, "25"},
                {1000, "note"}, {0, "LAYER"},   {2, "Mark"},   {0, "ENDTAB"},     {0, "TABLE"}, {2, "STYLE"},
                {0, "STYLE"},   {2, "Big"},     {3, "simplex"}, {1071, "34"},     {0, "ENDTAB"}, {0, "ENDSEC"},
                {0, "EOF"}});
    ASSERT_TRUE(load(t)) << error;
    ASSERT_EQ(store.lineTypes.size(), 1u);
    EXPECT_EQ(store.lineTypes[0].dashCount, 2);        // recounted from the dashes read
    EXPECT_EQ(store.lineTypes[0].patternLength, 3.0);  // sum of their absolute lengths
    ASSERT_EQ(store.layers.size(), 2u);
    EXPECT_EQ(store.layers[0].color, 3);
    EXPECT_EQ(store.layers[0].extendedData.size(), 1u);
    EXPECT_EQ(store.layers[1].name, "Mark");
    EXPECT_EQ(store.layers[1].color, 7);
    ASSERT_EQ(store.textStyles.size(), 1u);
    EXPECT_EQ(store.textStyles[0].fontFamily, 34);
    EXPECT_TRUE(store.vports.empty());
}

} // namespace
