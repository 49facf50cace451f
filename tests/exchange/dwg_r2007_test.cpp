// 2007 files from the test-side writer: Reed-Solomon coded, literal-only compressed pages with
// objects in the 2007 form, and damage to the coded file header.

#include <gtest/gtest.h>

#include <random>

#include "exchange/dwg/libdwgr.h"
#include "tests/exchange/dwg_fixture.h"
#include "tests/exchange/dxf_fixture.h"

namespace {

using dwgtest::DwgObject;

// The common part of a 2007 model-space entity without an extension dictionary.
DwgObject entityStart2007(int type, std::uint32_t handle, int color) {
    DwgObject o;
    o.handle = handle;
    o.data.bs(type);
    o.data.rl(0);
    o.data.h(0, handle);
    o.data.bs(0);
    o.data.bit(0);
    o.data.bb(2);
    o.data.bl(0);
    o.data.bit(1); // no extension dictionary
    o.data.bs(color);
    o.data.bd(1.0);
    o.data.bb(0);
    o.data.bb(0);
    o.data.bb(0); // material by layer
    o.data.rc(0); // shadows
    o.data.bs(0);
    o.data.rc(29);
    return o;
}

DwgObject line2007(std::uint32_t handle, double x1, double y1, double x2, double y2) {
    DwgObject o = entityStart2007(19, handle, 256);
    o.data.bit(1);
    o.data.rd(x1);
    o.data.dd(x2, x1);
    o.data.rd(y1);
    o.data.dd(y2, y1);
    o.data.bt(0.0);
    o.data.be(0, 0, 1);
    o.handles.h(5, 0); // layer
    return o;
}

DwgObject circle2007(std::uint32_t handle, double x, double y, double r, int color) {
    DwgObject o = entityStart2007(18, handle, color);
    o.data.p3(x, y, 0.0);
    o.data.bd(r);
    o.data.bt(0.0);
    o.data.be(0, 0, 1);
    o.handles.h(5, 0);
    return o;
}

std::vector<dwgtest::Section2007> drawing2007() {
    dwgtest::R2000File objs;
    objs.add(line2007(0x50, 1, 2, 3, 4));
    objs.add(circle2007(0x51, 5, 6, 7, 2));
    for (std::uint32_t i = 0; i < 40; ++i) // enough objects for several code words per page
        objs.add(line2007(0x60 + i, i, 0, i, 10));
    const std::string objects = objs.objectsData(0);
    dwgtest::BitWriter cls;
    cls.bytes(std::vector<std::uint8_t>(16, 0x5A));
    cls.rl(0);
    cls.rl(0);
    cls.bs(499); // no classes
    cls.rc(0);
    cls.rc(0);
    cls.bit(0);
    std::string classes = cls.str();
    classes.resize(40, '\0');
    std::string header(16, '\x5A');
    header.resize(64, '\0'); // too short for the variables: the header step fails on its own
    return {{"AcDb:Header", header},
            {"AcDb:Classes", classes},
            {"AcDb:Handles", objs.objectMap()},
            {"AcDb:AcDbObjects", objects}};
}

struct Read2007 {
    std::unique_ptr<dxftest::Recorder> rec;
    bool ok = false;
    int error = 0;
    std::string text;
};

Read2007 read2007(const dxftest::TempDir& dir, const std::string& bytes) {
    const std::string path = dir.file("in.dwg");
    dxftest::writeFile(path, bytes);
    Read2007 r;
    r.rec.reset(new dxftest::Recorder);
    dwgR reader(path.c_str());
    r.ok = reader.read(r.rec.get(), true);
    r.error = reader.getError();
    r.text = reader.errorText();
    return r;
}

TEST(DwgR2007, ReadsEntitiesThroughCodedPages) {
    dxftest::TempDir dir;
    const Read2007 r = read2007(dir, dwgtest::file2007(drawing2007()));
    // The header section is deliberately short: that step fails, the rest is still read.
    EXPECT_EQ(r.error, dwgR::BadHeader) << r.text;
    ASSERT_EQ(r.rec->lines.size(), 41u);
    EXPECT_EQ(r.rec->lines[0].basePoint.y, 2.0);
    EXPECT_EQ(r.rec->lines[0].secPoint.x, 3.0);
    EXPECT_EQ(r.rec->lines[40].basePoint.x, 39.0);
    ASSERT_EQ(r.rec->circles.size(), 1u);
    EXPECT_EQ(r.rec->circles[0].radious, 7.0);
    EXPECT_EQ(r.rec->circles[0].color, 2);
}

TEST(DwgR2007, CorrectsDamagedCodeWords) {
    dxftest::TempDir dir;
    std::string bytes = dwgtest::file2007(drawing2007());
    // A few flipped bytes in the file header and in the first data page are corrected.
    for (std::size_t at : {0x90u, 0x200u, 0x481u, 0x600u})
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    const Read2007 r = read2007(dir, bytes);
    EXPECT_EQ(r.error, dwgR::BadHeader) << r.text;
    EXPECT_EQ(r.rec->lines.size(), 41u);
}

TEST(DwgR2007, RefusesAHeaderLengthBeyondItsCodeWords) {
    dxftest::TempDir dir;
    for (std::int32_t len : {0x7FFFFFFF, -0x7FFFFFFF, 0x2C0}) {
        SCOPED_TRACE(len);
        const Read2007 r = read2007(dir, dwgtest::file2007(drawing2007(), len));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, dwgR::BadFileHeader) << r.text;
        EXPECT_TRUE(r.rec->calls.empty());
    }
}

TEST(DwgR2007, RandomDamageNeverCrashes) {
    dxftest::TempDir dir;
    const std::string good = dwgtest::file2007(drawing2007());
    std::mt19937 rng(44);
    for (int round = 0; round < 200; ++round) {
        std::string s = good;
        const int edits = 1 + static_cast<int>(rng() % 40);
        for (int e = 0; e < edits; ++e)
            s[rng() % s.size()] = static_cast<char>(rng());
        if (round % 10 == 0)
            s.resize(rng() % s.size());
        const Read2007 r = read2007(dir, s);
        if (!r.ok)
            EXPECT_NE(r.error, 0);
    }
}

} // namespace
