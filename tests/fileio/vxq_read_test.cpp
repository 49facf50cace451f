// Reading rules of the program's own records, from hand-made text files. The rules the native
// format shares with DXF are checked for both in formats_read_test.cpp.

#include <cmath>
#include <fstream>
#include <string>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "fileio/vxq/vxq_recordstore.h"
#include "fileio/vxq/vxqrw.h"
#include "tests/exchange/dxf_fixture.h"

// clang-format off
namespace {

using dxftest::groups;

// Wraps records in an ENTITIES section followed by ENDSEC and EOF.
std::string entitiesFile(const std::string& records) {
    return groups({{0, "SECTION"}, {2, "ENTITIES"}}) + records + groups({{0, "ENDSEC"}, {0, "EOF"}});
}

class VxqRead : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    bool load(const std::string& text) {
        const std::string p = QDir(dir.path()).filePath("in.vxq").toStdString();
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
        store = vxqRecordStore();
        vxqRW rw(p.c_str());
        const bool ok = rw.read(&store, true);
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

TEST_F(VxqRead, OwnRecordRules) {
    // The CLOCK's position is expected from 10860 and 10861 (1, 2), not from its 10 and 20 (7, 8);
    // IMAGE and IOCONTROL carry few or no groups, so the values checked below come from what the
    // reader sets itself.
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
    // Ten entities: two SCREW, CLOCK, MULTIARC, IMAGE, IOCONTROL, three MTEXTVXQ and INSERT.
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
    // The first item holds 10001, 10002, 10006 and 10033, four groups.
    EXPECT_EQ(items[0].size(), 4u);
    ASSERT_EQ(items[1].size(), 2u);
    EXPECT_EQ(items[1][0].str(), "b");
    const auto& ins = at<DRW_InsertVxq>(9);
    EXPECT_EQ(ins.name, "Logo");
    // The INSERT's angle 90 is stored in radians as pi/2, while the MTEXTVXQ angles above stay in
    // degrees.
    EXPECT_NEAR(ins.angle, M_PI / 2, 1e-12);
}

} // namespace
