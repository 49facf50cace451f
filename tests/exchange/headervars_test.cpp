// Header variables: reading groups, consuming gets, the fixed write order and its defaults.
#include <gtest/gtest.h>

#include "dxf_fixture.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/drw_header.h"
#include "exchange/dxfreader.h"
#include "exchange/dxfwriter.h"

namespace {

// Header groups reach the header through a real reader.
using dxftest::feedFrom;
using dxftest::groups;

// Feeds one stream of groups through a real ASCII reader and checks how each value group attaches
// to the latest code-9 name. A group before any name is dropped, 10 and 20 together make a
// coordinate, and a repeated name replaces the earlier value.
TEST(HeaderRead, VariablesAndTypes) {
    std::istringstream in(groups({{70, "1"}, // before the first name: dropped
                                 {9, "$INSBASE"},
                                 {10, "1.5"},
                                 {20, "2.5"},
                                 {9, "$EXTMIN"},
                                 {20, "3"},
                                 {9, "$LTSCALE"},
                                 {70, "3"},
                                 {40, "0.5"},
                                 {9, "$CLAYER"},
                                 {8, "Walls"},
                                 {9, "$CLAYER"},
                                 {8, "Doors"},
                                 {9, "$DIMUNIT"},
                                 {70, "4"}}));
    dxfReaderAscii r(in);
    DRW_HeaderVars h;
    feedFrom(h, r);
    DRW_Coord c;
    ASSERT_TRUE(h.getCoord("$INSBASE", &c));
    EXPECT_DOUBLE_EQ(c.x, 1.5);
    EXPECT_DOUBLE_EQ(c.y, 2.5);
    EXPECT_FALSE(h.getCoord("$EXTMIN", &c)); // a lone 20 makes no coordinate
    double d = 0;
    // $LTSCALE received a 70 and then a 40; the double read back is 0.5, the value of the 40
    // group.
    ASSERT_TRUE(h.getDouble("$LTSCALE", &d));
    EXPECT_DOUBLE_EQ(d, 0.5);
    std::string s;
    // $CLAYER was named twice, so Doors, the second value, is held. Each get removes the variable
    // it finds, so the next get of the same name fails.
    ASSERT_TRUE(h.getStr("$CLAYER", &s));
    EXPECT_EQ(s, "Doors");
    EXPECT_FALSE(h.getStr("$CLAYER", &s)); // consumed
    int i = 0;
    EXPECT_TRUE(h.getInt("$DIMUNIT", &i)); // version 2007 by default: the name stays
    EXPECT_EQ(i, 4);
}

// After $ACADVER AC1009, both the header and the reader's encoding switch to that version. The
// code page named by $DWGCODEPAGE then decodes later strings, and the stored name comes back
// upper-cased.
TEST(HeaderRead, VersionAndCodePageDriveTheReader) {
    std::istringstream in(groups({{9, "$ACADVER"},
                                 {1, "AC1009"},
                                 {9, "$DWGCODEPAGE"},
                                 {3, "ansi_1251"},
                                 {9, "$DIMUNIT"},
                                 {70, "4"},
                                 {9, "$MENU"},
                                 {1, "\xC0"}}));
    dxfReaderAscii r(in);
    DRW_HeaderVars h;
    feedFrom(h, r);
    EXPECT_EQ(h.version(), AC1009);
    EXPECT_EQ(r.encoding().version(), AC1009);
    std::string s;
    ASSERT_TRUE(h.getStr("$DWGCODEPAGE", &s));
    EXPECT_EQ(s, "ANSI_1251");
    int i = 0;
    // Under AC1009 a $DIMUNIT value is held under the name $DIMLUNIT, unlike the default-version
    // case in the test above.
    EXPECT_FALSE(h.getInt("$DIMUNIT", &i));
    EXPECT_TRUE(h.getInt("$DIMLUNIT", &i));
    ASSERT_TRUE(h.getStr("$MENU", &s));
    EXPECT_EQ(s, "\xD0\x90"); // Cyrillic A through code page 1251
}

// Here the code page arrives before the version. The later $ACADVER does not reset it, so the
// reader still reports ANSI_1251 and $MENU is still decoded through it.
TEST(HeaderRead, CodePageBeforeVersionStillHolds) {
    std::istringstream in(groups({{9, "$DWGCODEPAGE"}, {3, "ANSI_1251"}, {9, "$ACADVER"}, {1, "AC1015"},
                                 {9, "$MENU"}, {1, "\xC0"}}));
    dxfReaderAscii r(in);
    DRW_HeaderVars h;
    feedFrom(h, r);
    EXPECT_EQ(r.encoding().codePage(), "ANSI_1251");
    std::string s;
    ASSERT_TRUE(h.getStr("$MENU", &s));
    EXPECT_EQ(s, "\xD0\x90");
}

// Built by hand with no reader. A get of the wrong type fails yet still removes the entry, so a
// get of the right type afterwards also fails. Comments added one by one come back joined by
// newlines.
TEST(HeaderRead, WrongTypeIsConsumedToo) {
    DRW_HeaderVars h;
    h.addInt("$CLAYER", 5, 70);
    std::string s;
    EXPECT_FALSE(h.getStr("$CLAYER", &s));
    int i = 0;
    EXPECT_FALSE(h.getInt("$CLAYER", &i));
    h.addComment("a");
    h.addComment("b");
    EXPECT_EQ(h.getComments(), "a\nb");
}

// Writes a header and returns the groups as (code, text) pairs.
std::vector<std::pair<int, std::string>> written(DRW_HeaderVars& h, int version) {
    std::stringstream s;
    dxfWriterAscii w(s);
    EXPECT_TRUE(h.write(&w, version));
    dxfReaderAscii r(s);
    return dxftest::readPairs(r);
}

// Collects the value of every code-9 group, which in a header is the variable name, keeping write
// order.
std::vector<std::string> names(const std::vector<std::pair<int, std::string>>& g) {
    std::vector<std::string> n;
    for (const auto& p : g)
        if (p.first == 9)
            n.push_back(p.second);
    return n;
}

bool has(const std::vector<std::string>& v, const char* name) {
    for (const auto& s : v)
        if (s == name)
            return true;
    return false;
}

// Value written right after a name (first value group).
std::string valueOf(const std::vector<std::pair<int, std::string>>& g, const char* name,
                    int* code = nullptr) {
    // The bound i + 1 < g.size() keeps g[i + 1] in range, so a name that is the very last group
    // counts as absent. Only the first match counts, and code, when given, receives the value's
    // group code, which tells 290 from 280.
    for (std::size_t i = 0; i + 1 < g.size(); ++i)
        if (g[i].first == 9 && g[i].second == name) {
            if (code)
                *code = g[i + 1].first;
            return g[i + 1].second;
        }
    return "<absent>";
}

// An empty header still writes a full set of rows for the chosen version, filled with defaults.
// The first group is the section name HEADER, $ACADVER comes from the version argument, and
// $DWGCODEPAGE defaults to ANSI_1252.
TEST(HeaderWrite, VersionRowsAndDefaults) {
    DRW_HeaderVars h12;
    const auto g12 = written(h12, AC1009);
    ASSERT_GE(g12.size(), 5u);
    EXPECT_EQ(g12[0].second, "HEADER");
    EXPECT_EQ(valueOf(g12, "$ACADVER"), "AC1009");
    EXPECT_EQ(valueOf(g12, "$DWGCODEPAGE"), "ANSI_1252");
    const auto n12 = names(g12);
    // Names depend on the version: $DRAGMODE and $BLIPMODE are written for AC1009 and left out for
    // AC1021, $DIMLUNIT is the other way round, and an empty header has no $GRIDMODE.
    EXPECT_TRUE(has(n12, "$DRAGMODE"));
    EXPECT_TRUE(has(n12, "$HANDLING"));
    EXPECT_TRUE(has(n12, "$BLIPMODE"));
    EXPECT_FALSE(has(n12, "$CELTSCALE"));
    EXPECT_FALSE(has(n12, "$DIMLUNIT"));
    EXPECT_FALSE(has(n12, "$GRIDMODE"));
    EXPECT_EQ(valueOf(g12, "$TEXTSTYLE"), "STANDARD");
    EXPECT_EQ(valueOf(g12, "$PDMODE"), "34");
    EXPECT_EQ(valueOf(g12, "$LIMMAX"), "420");

    DRW_HeaderVars h21;
    const auto g21 = written(h21, AC1021);
    const auto n21 = names(g21);
    EXPECT_FALSE(has(n21, "$DRAGMODE"));
    EXPECT_FALSE(has(n21, "$BLIPMODE"));
    EXPECT_FALSE(has(n21, "$DIMTXTDIRECTION"));
    EXPECT_TRUE(has(n21, "$DIMLUNIT"));
    EXPECT_TRUE(has(n21, "$SHADOWPLANELOCATION"));
    // Newer versions bring defaults of their own, such as $TIMEZONE -8000. $XCLIPFRAME uses code
    // 290 for AC1021, while the AC1024 case below gets 280.
    EXPECT_EQ(valueOf(g21, "$TIMEZONE"), "-8000");
    EXPECT_EQ(valueOf(g21, "$DWGCODEPAGE"), "ANSI_1252");
    int code = 0;
    EXPECT_EQ(valueOf(g21, "$XCLIPFRAME", &code), "0");
    EXPECT_EQ(code, 290);
}

// Writing consumes each variable it emits, taking the stored value when its type fits and the
// default otherwise. For AC1014, $DIMLUNIT 4 is written under the older name $DIMUNIT, and $CLAYER
// stored as an integer gives the default 0.
TEST(HeaderWrite, StoredValuesAndSpecialRows) {
    DRW_HeaderVars h;
    h.addInt("$DIMLUNIT", 4, 70);
    h.addInt("$XCLIPFRAME", 1, 290);
    h.addInt("$GRIDMODE", 1, 70);
    h.addDouble("$NORTHDIRECTION", 0.25, 40);
    h.addInt("$CLAYER", 3, 8);
    h.addStr("$MENU", "acad", 1);
    h.addStr("$OWNVAR", "x", 1);
    auto g = written(h, AC1014);
    EXPECT_EQ(valueOf(g, "$DIMUNIT"), "4");
    EXPECT_EQ(valueOf(g, "$CLAYER"), "0");
    EXPECT_EQ(valueOf(g, "$GRIDMODE"), "1");
    EXPECT_EQ(h.vars.size(), 3u); // XCLIPFRAME and NORTHDIRECTION not in R14, and the unknown one
    // $OWNVAR has no row, so it is never written and stays stored.
    EXPECT_EQ(h.vars.count("$OWNVAR"), 1u);

    DRW_HeaderVars h2;
    h2.addInt("$DIMLUNIT", 7, 70);
    h2.addInt("$XCLIPFRAME", 1, 290);
    h2.addDouble("$NORTHDIRECTION", 0.25, 40);
    h2.addInt("$GRIDMODE", 1, 70);
    auto g2 = written(h2, AC1021);
    // For AC1021 the stored 7 for $DIMLUNIT comes out as 2. $XCLIPFRAME and $NORTHDIRECTION have
    // rows in this version, so they keep their stored values.
    EXPECT_EQ(valueOf(g2, "$DIMLUNIT"), "2");
    EXPECT_EQ(valueOf(g2, "$XCLIPFRAME"), "1");
    EXPECT_EQ(valueOf(g2, "$NORTHDIRECTION"), "0.25");
    // The second write gives the defaults back.
    auto again = written(h2, AC1021);
    // The first write consumed the stored values, so $NORTHDIRECTION is back to its default and
    // $GRIDMODE is not written at all.
    EXPECT_EQ(valueOf(again, "$NORTHDIRECTION"), "0");
    EXPECT_EQ(valueOf(again, "$GRIDMODE"), "<absent>");

    DRW_HeaderVars h3;
    h3.addInt("$XCLIPFRAME", 1, 290);
    int code = 0;
    auto g3 = written(h3, AC1024);
    EXPECT_EQ(valueOf(g3, "$XCLIPFRAME", &code), "1");
    EXPECT_EQ(code, 280);
}

// Strings are written in the file's code page, not one the caller stores: for AC1015 the stored
// UTF-8 $DWGCODEPAGE is replaced by ANSI_1252.
TEST(HeaderWrite, TextsFollowTheFileCodePage) {
    DRW_HeaderVars h;
    h.addStr("$DWGCODEPAGE", "UTF-8", 3);
    h.addStr("$CLAYER", "caf\xC3\xA9 \xE4\xB8\xAD", 8);
    auto g = written(h, AC1015);
    EXPECT_EQ(valueOf(g, "$DWGCODEPAGE"), "ANSI_1252");
    // The character that ANSI_1252 holds becomes its single byte, and the one it lacks becomes a
    // \U+ escape with four hex digits.
    EXPECT_EQ(valueOf(g, "$CLAYER"), "caf\xE9 \\U+4E2D");
    DRW_HeaderVars r12;
    r12.addStr("$CLAYER", "walls", 8);
    // For AC1009 the layer name is written upper-cased.
    EXPECT_EQ(valueOf(written(r12, AC1009), "$CLAYER"), "WALLS");
}

// setHandleSeed gives the $HANDSEED value, written as eight upper-case hex digits. write records
// in handseedOffset where those digits start in the output, so they can be overwritten in place
// later. The stored $HANDSEED string is ignored and stays in vars.
TEST(HeaderWrite, HandleSeedIsAFixedWidthFieldToPatch) {
    DRW_HeaderVars h;
    h.addStr("$HANDSEED", "20000", 5);
    h.setHandleSeed(0x2A);
    std::stringstream s;
    dxfWriterAscii w(s);
    ASSERT_TRUE(h.write(&w, AC1015));
    ASSERT_GE(h.handseedOffset(), 0);
    EXPECT_EQ(s.str().substr(static_cast<std::size_t>(h.handseedOffset()), 8), "0000002A");
    EXPECT_EQ(h.vars.count("$HANDSEED"), 1u); // the stored value is not used
}

// Each pairing of text or binary form with three versions writes five typed variables and reads
// them back through the matching reader. The binary writer uses the Published layout and a flag
// set only for AC1009.
TEST(HeaderRoundTrip, WrittenVariablesReadBackInBothForms) {
    for (bool binary : {false, true}) {
        for (int version : {AC1009, AC1015, AC1021}) {
            DRW_HeaderVars h;
            h.addCoord("$EXTMAX", DRW_Coord(100.5, 200.25, 0), 10);
            h.addDouble("$LTSCALE", 2.5, 40);
            h.addInt("$PDMODE", 3, 70);
            h.addStr("$CLAYER", "Walls", 8);
            h.addInt("$LWDISPLAY", 1, 290);
            std::stringstream s;
            std::unique_ptr<dxfWriter> w;
            if (binary)
                w.reset(new dxfWriterBinary(s, DRW_BinaryLayout::Published, version == AC1009));
            else
                w.reset(new dxfWriterAscii(s));
            ASSERT_TRUE(h.write(w.get(), version));
            std::unique_ptr<dxfReader> r;
            if (binary)
                r.reset(new dxfReaderBinary(s));
            else
                r.reset(new dxfReaderAscii(s));
            DRW_HeaderVars back;
            int code = 0;
            // The stream opens with the section name group, which is not a variable, so it is read
            // off before the rest is fed.
            ASSERT_TRUE(r->readGroup(code)); // 2 HEADER
            EXPECT_EQ(r->heldString(), "HEADER");
            feedFrom(back, *r);
            EXPECT_EQ(back.version(), version);
            DRW_Coord c;
            ASSERT_TRUE(back.getCoord("$EXTMAX", &c));
            EXPECT_DOUBLE_EQ(c.y, 200.25);
            double d = 0;
            ASSERT_TRUE(back.getDouble("$LTSCALE", &d));
            EXPECT_DOUBLE_EQ(d, 2.5);
            int i = 0;
            ASSERT_TRUE(back.getInt("$PDMODE", &i));
            EXPECT_EQ(i, 3);
            std::string t;
            ASSERT_TRUE(back.getStr("$CLAYER", &t));
            // AC1009 upper-cases the layer and does not write $LWDISPLAY, so that get succeeds
            // only for the newer versions.
            EXPECT_EQ(t, version == AC1009 ? "WALLS" : "Walls");
            EXPECT_EQ(back.getInt("$LWDISPLAY", &i), version != AC1009);
        }
    }
}

} // namespace
