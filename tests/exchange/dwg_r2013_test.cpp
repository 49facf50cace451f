// 2013 files (the 2004 page layout with the object framing of 2010 and later): each record
// carries the size of its handle stream, the handles follow the data at that distance from
// the end, and the object type has its own two-bit code.

#include <gtest/gtest.h>

#include <algorithm>

#include "exchange/dwg/libdwgr.h"
#include "tests/exchange/dwg_fixture.h"
#include "tests/exchange/dxf_fixture.h"

namespace {

using dwgtest::BitWriter;

// Keeps a record's data bits apart from its handle bits, because file2013 needs the bit count of
// the data stream alone to work out the size of the handle stream it stores in the frame.
struct Object2013 {
    std::uint32_t handle;
    BitWriter data;
    BitWriter handles;
};

// The type goes in as a two-bit code plus a raw char. Code 0 carries types below 256 as they are.
// Larger types are stored as their distance from 0x1F0, so 501 becomes code 1 with char 5.
Object2013 entityStart2013(int type, std::uint32_t handle, int color) {
    Object2013 o{handle, {}, {}};
    if (type < 256) {
        o.data.bb(0); // one raw char
        o.data.rc(static_cast<std::uint8_t>(type));
    } else {
        o.data.bb(1); // a raw char above 0x1F0
        o.data.rc(static_cast<std::uint8_t>(type - 0x1F0));
    }
    o.data.h(0, handle);
    o.data.bs(0);
    o.data.bit(0);
    o.data.bb(2);
    o.data.bl(0);
    o.data.bit(1); // no extension dictionary
    o.data.bit(1); // no links
    o.data.bs(color);
    o.data.bd(1.0);
    o.data.bb(0);
    o.data.bb(0);
    o.data.bb(0);
    o.data.rc(0);
    o.data.bb(0); // visual styles
    o.data.bit(0);
    o.data.bs(0);
    o.data.rc(29);
    return o;
}

Object2013 line2013(std::uint32_t handle, double x1, double y1, double x2, double y2) {
    Object2013 o = entityStart2013(19, handle, 256);
    o.data.bit(1);
    o.data.rd(x1);
    o.data.dd(x2, x1);
    o.data.rd(y1);
    o.data.dd(y2, y1);
    o.data.bt(0.0);
    o.data.be(0, 0, 1);
    o.handles.h(5, 0);
    return o;
}

Object2013 circle2013(std::uint32_t handle, double x, double y, double r, int color) {
    Object2013 o = entityStart2013(18, handle, color);
    o.data.p3(x, y, 0.0);
    o.data.bd(r);
    o.data.bt(0.0);
    o.data.be(0, 0, 1);
    o.handles.h(5, 0);
    return o;
}

// The classes section of 2010 and later: numbers and flags in the data, names as UTF-16 texts in
// a string stream behind them, found from its size stored just before the section's last bit.
std::string classes2013(const std::vector<dwgtest::DwgClass>& classes) {
    // The section starts with the highest class number, which is never below 499 even when there
    // are no classes; classes 500 and 501 give 501.
    BitWriter data;
    int maxNum = 499;
    for (const auto& c : classes)
        maxNum = std::max(maxNum, c.number);
    data.bs(maxNum);
    data.rc(0);
    data.rc(0);
    data.bit(1);
    BitWriter strings;
    // Each text goes into the string stream as its length and then one 16-bit unit per char, with
    // the char's byte as the low half and a zero high byte.
    auto tu = [&](const std::string& t) {
        strings.bs(static_cast<int>(t.size()));
        for (char ch : t) {
            strings.rc(static_cast<std::uint8_t>(ch));
            strings.rc(0);
        }
    };
    for (const auto& c : classes) {
        data.bs(c.number);
        data.bs(0);
        // The three names of each class go to the string stream in this order, while the numbers
        // and flags around them stay in the data stream; the reader has to pair them up in the
        // same order.
        tu("ObjectDBX Classes");
        tu(c.cppName);
        tu(c.dxfName);
        data.bit(0);
        // Entity classes get 0x1F2 and all others 0x1F3; the test's two classes are both entities.
        data.bs(c.entity ? 0x1F2 : 0x1F3);
        for (int i = 0; i < 5; ++i)
            data.bl(0);
    }
    // The size is the 32 bits, both streams, the 16-bit string-stream size and the closing bit,
    // all written below. If either stream changes without this sum, the reader's idea of where the
    // section ends moves.
    const std::uint32_t sizeBits =
        static_cast<std::uint32_t>(32 + data.bitCount() + strings.bitCount() + 16 + 1);
    BitWriter sec;
    sec.bytes(std::vector<std::uint8_t>(16, 0x5A));
    sec.rl(0);
    sec.rl(sizeBits);
    sec.append(data);
    sec.append(strings);
    // Written right after the strings and one bit before the end, so the reader can step back from
    // the end by a fixed amount to find it.
    sec.rs(static_cast<std::uint16_t>(strings.bitCount()));
    sec.bit(1);
    std::string out = sec.str();
    // The two CRCs are left as zero bytes.
    out += std::string(4, '\0');    // two CRCs
    out += std::string(16, '\x5A'); // end sentinel
    return out;
}

// Writes a closed polyline with three vertices. The first is written in full, and each later value
// is stored against the one before it, which gives (0,0), (10,0) and (10,5).
Object2013 lwPolyline2013(std::uint32_t handle, int type) {
    Object2013 o = entityStart2013(type, handle, 256);
    o.data.bs(512); // closed
    o.data.bl(3);
    o.data.p2(0, 0);
    o.data.dd(10, 0);
    o.data.dd(0, 0);
    o.data.dd(10, 10);
    o.data.dd(5, 0);
    o.handles.h(5, 0);
    return o;
}

// Frames each record as its byte size, the bit count of its handle stream, the bytes, and a CRC
// over everything in front of it. Each frame's offset goes into the object map.
std::string file2013(const std::vector<Object2013>& objects,
                     const std::string& classesSection = std::string()) {
    dwgtest::R2000File map; // only its object map writer
    std::string data;
    for (const Object2013& o : objects) {
        BitWriter rec;
        rec.append(o.data);
        rec.append(o.handles);
        const std::uint32_t size = static_cast<std::uint32_t>(rec.data().size());
        BitWriter framed;
        framed.ms(static_cast<std::uint16_t>(size));
        // The bit count includes the padding bits at the end of the last byte. For example, 20
        // bytes with 130 data bits gives 30.
        framed.mc(size * 8 - static_cast<std::uint32_t>(o.data.bitCount())); // handle stream bits
        framed.bytes(rec.data());
        framed.rs(dwgtest::crc16(0xC0C1, framed.data().data(), framed.data().size()));
        // Taken before the frame is appended, so the offset points at the frame's size field.
        map.locations[o.handle] = static_cast<std::uint32_t>(data.size());
        data += framed.str();
    }
    BitWriter cls;
    cls.bytes(std::vector<std::uint8_t>(16, 0x5A));
    cls.rl(0);
    cls.rl(0);
    cls.bs(499);
    cls.rc(0);
    cls.rc(0);
    cls.bit(0);
    std::string classes = cls.str();
    classes.resize(40, '\0');
    // A classes section that is passed in replaces the default one, which has no classes.
    if (!classesSection.empty())
        classes = classesSection;
    std::string header(16, '\x5A');
    header.resize(64, '\0'); // too short for the variables: that step fails on its own
    // The AC1027 version string makes the reader use the 2013 framing, and the first test checks
    // that through getVersion.
    return dwgtest::R2000File::pagedFile("AC1027", {{"AcDb:Header", header},
                                                    {"AcDb:Classes", classes},
                                                    {"AcDb:Handles", map.objectMap()},
                                                    {"AcDb:AcDbObjects", data}});
}

// The receiver still gets its header call first, even though the header step reports BadHeader,
// and the entities then follow in file order.
TEST(DwgR2013, ReadsRecordsWithTheirHandleStreams) {
    dxftest::TempDir dir;
    const std::string path = dir.file("in.dwg");
    dxftest::writeFile(path, file2013({line2013(0x50, 1, 2, 3, 4), circle2013(0x51, 5, 6, 7, 2),
                                       line2013(0x52, -1, -2, -3, -4)}));
    dxftest::Recorder rec;
    dwgR reader(path.c_str());
    reader.read(&rec, true);
    EXPECT_EQ(reader.getVersion(), AC1027);
    EXPECT_EQ(reader.getError(), dwgR::BadHeader) << reader.errorText();
    const std::vector<std::string> want = {"header", "line", "circle", "line"};
    EXPECT_EQ(rec.calls, want);
    ASSERT_EQ(rec.lines.size(), 2u);
    EXPECT_EQ(rec.lines[0].secPoint.y, 4.0);
    EXPECT_EQ(rec.lines[1].basePoint.x, -1.0);
    ASSERT_EQ(rec.circles.size(), 1u);
    EXPECT_EQ(rec.circles[0].radious, 7.0);
    EXPECT_EQ(rec.circles[0].color, 2);
}

// Type 501 can only be read as a polyline through the class whose names sit in the string stream,
// so this test fails if that stream is located wrongly.
TEST(DwgR2013, ClassNamesComeFromTheStringStream) {
    dxftest::TempDir dir;
    const std::string path = dir.file("in.dwg");
    dxftest::writeFile(path, file2013({lwPolyline2013(0x50, 501)},
                                      classes2013({{500, "HATCH", "AcDbHatch", true},
                                                   {501, "LWPOLYLINE", "AcDbPolyline", true}})));
    dxftest::Recorder rec;
    dwgR reader(path.c_str());
    reader.read(&rec, true);
    EXPECT_EQ(reader.getError(), dwgR::BadHeader) << reader.errorText(); // only the header is left out
    ASSERT_EQ(rec.lwpolylines.size(), 1u);
    ASSERT_EQ(rec.lwpolylines[0].vertlist.size(), 3u);
    EXPECT_EQ(rec.lwpolylines[0].vertlist[2]->x, 10.0);
    EXPECT_EQ(rec.lwpolylines[0].vertlist[2]->y, 5.0);
    // Bit 1 comes from the 512 written in lwPolyline2013.
    EXPECT_EQ(rec.lwpolylines[0].flags & 1, 1);
}

} // namespace
