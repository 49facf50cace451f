// Records of the native format: marking objects, native insert and image, variable text, the loop
// records with their nested records, and the laser parameters.

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dxf_fixture.h"

#include "exchange/drw_vxq_entities.h"
#include "exchange/dxfreader.h"

namespace {

using dxftest::feed;
using dxftest::Groups;
using dxftest::toText;

// The laser-parameter record is driven by the code it hands back.
int feedLaser(DRW_LaserParam& rec, const Groups& groups) {
    // Only the first group code is read here; parseCode takes the reader and pulls the remaining
    // groups itself. Its return value reflects how the whole stream ended: the tests expect 0 when
    // it stops at a 0/ENDSEC group and -1 when the input runs out.
    std::istringstream in(toText(groups));
    dxfReaderAscii reader(in);
    int code = 0;
    // An empty input returns -1 before the record is touched.
    if (!reader.readGroup(code))
        return -1;
    return rec.parseCode(code, &reader);
}

// Returns null both for an index past the end of objlist and for an edge whose dynamic type is not
// T, so one ASSERT_TRUE checks position and kind together.
template <typename T> std::shared_ptr<T> edgeAs(const DRW_HatchLoop& loop, std::size_t i) {
    return i < loop.objlist.size() ? std::dynamic_pointer_cast<T>(loop.objlist[i]) : nullptr;
}

// Keeps the group code of each variant in order, so a whole item can be compared with an expected
// code sequence in one assertion.
std::vector<int> codesOf(const DRW_VariantList& list) {
    std::vector<int> codes;
    for (const auto& v : list)
        codes.push_back(v.code());
    return codes;
}

TEST(RecordsVxq, MultiArcDefaultsAndGroups) {
    // The defaults are checked before feeding so that the later assertions show each group
    // replaced them. The angles stay in degrees here, and the value 1 under 10915 and 10916
    // becomes a true flag.
    DRW_MultiArc m;
    EXPECT_EQ(m.eType, EMULTIARC);
    EXPECT_EQ(m.startAngle, 0.0);
    EXPECT_EQ(m.endAngle, 360.0);
    EXPECT_EQ(m.value10913, 25.0);
    EXPECT_EQ(m.count10914, 1);
    feed(m, {{10, "1"},
             {20, "2"},
             {40, "3"},
             {10910, "10"},
             {10911, "20"},
             {10912, "1"},
             {10913, "4.5"},
             {10914, "6"},
             {10915, "1"},
             {10916, "1"},
             {10082, "9"}});
    EXPECT_EQ(m.basePoint, DRW_Coord(1, 2, 0));
    EXPECT_EQ(m.radious, 3.0);
    EXPECT_EQ(m.startAngle, 10.0);
    EXPECT_EQ(m.endAngle, 20.0);
    EXPECT_EQ(m.reversed, 1);
    EXPECT_EQ(m.value10913, 4.5);
    EXPECT_EQ(m.count10914, 6);
    EXPECT_TRUE(m.sector);
    EXPECT_TRUE(m.flag10916);
    EXPECT_EQ(m.penNumber, 9);
}

TEST(RecordsVxq, StepsAndScrew) {
    DRW_Clock c;
    // Codes 10860 to 10862 fill x, y and z of position, and 10863 fills the delay.
    feed(c, {{10860, "1"}, {10861, "2"}, {10862, "3"}, {10863, "500"}});
    EXPECT_EQ(c.eType, ECLOCK);
    EXPECT_EQ(c.position, DRW_Coord(1, 2, 3));
    EXPECT_EQ(c.delay, 500);

    DRW_IOControl io;
    // Axis number and move mode are checked before and after feeding. None of the fed codes change
    // them, so they must keep 4 and 1.
    EXPECT_EQ(io.axisNumber, 4);
    EXPECT_EQ(io.moveMode, 1);
    feed(io, {{10800, "1"},
              {10803, "wait"},
              {10804, "3"},
              {10805, "2"},
              {10806, "1"},
              {10807, "1"},
              {10870, "12.5"},
              {10871, "2"},
              {10874, "7.5"}});
    EXPECT_EQ(io.eType, EIOCONTROL);
    EXPECT_EQ(io.text, "wait");
    EXPECT_EQ(io.port, 3);
    EXPECT_EQ(io.kind, 2);
    EXPECT_EQ(io.axisTarget, 12.5);
    EXPECT_EQ(io.axisAction, 2);
    EXPECT_EQ(io.yTarget, 7.5);
    EXPECT_EQ(io.axisNumber, 4);
    EXPECT_EQ(io.moveMode, 1);

    // Each pair is an input and its expected count. The inputs 2, 0 and -4 all come out as 20,
    // while 3 and 50 are kept, so every tested value below 3 is replaced by 20.
    const std::vector<std::pair<std::string, int>> counts = {
        {"2", 20}, {"0", 20}, {"-4", 20}, {"3", 3}, {"50", 50}};
    // A fresh screw for each case keeps an earlier count from leaking into the next check.
    for (const auto& c : counts) {
        DRW_Screw s;
        feed(s, {{10819, c.first}});
        EXPECT_EQ(s.count, c.second) << c.first;
    }
    DRW_Screw s;
    // Going by the assertions, 10900 sets the flag and 10901 to 10904 fill transform[0] to
    // transform[3]. 10902 is left out on purpose, so transform[1] must keep its identity value 0.
    // 10817 is fed with 99, but no check reads it.
    feed(s, {{10810, "1"},
             {10811, "2"},
             {10812, "3"},
             {10813, "4"},
             {10814, "5"},
             {10815, "6"},
             {10816, "7"},
             {10817, "99"},
             {10818, "8"},
             {10900, "1"},
             {10901, "2"},
             {10904, "0.5"}});
    EXPECT_EQ(s.position, DRW_Coord(1, 2, 3));
    EXPECT_EQ(s.sizeX, 4.0);
    EXPECT_EQ(s.sizeY, 5.0);
    EXPECT_EQ(s.radius, 6.0);
    EXPECT_EQ(s.density, 7.0);
    EXPECT_EQ(s.value10818, 8.0);
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.transform[0], 2.0);
    EXPECT_EQ(s.transform[1], 0.0); // missing coefficients keep the identity
    EXPECT_EQ(s.transform[3], 0.5);
}

TEST(RecordsVxq, ScalePlateRuns) {
    DRW_ScalePlate p;
    // The transform starts as identity: entry 0 is 1 and entry 2 is 0.
    EXPECT_EQ(p.transform[0], 1.0);
    EXPECT_EQ(p.transform[2], 0.0);
    // Array fields are indexed by the code minus their own base code. For example, 10822 is
    // int10821[1], 10838 is real10834[4] and 10847 is flag10839[8], while 10823 to 10825 are x, y
    // and z of position. The 99 values under 10829 and 10833 must land in neither neighbouring
    // array.
    feed(p, {{10820, "Arial"},
             {10822, "4"},
             {10823, "1"},
             {10825, "3"},
             {10828, "6"},
             {10829, "99"},
             {10832, "7"},
             {10833, "99"},
             {10838, "8"},
             {10847, "1"},
             {10853, "9"},
             {10856, "10"},
             {10857, "11"},
             {10858, "1"},
             {10905, "1"},
             {10950, "1"},
             {10867, "0.25"}});
    EXPECT_EQ(p.fontName, "Arial");
    EXPECT_EQ(p.int10821[1], 4);
    EXPECT_EQ(p.position, DRW_Coord(1, 0, 3));
    EXPECT_EQ(p.real10826[2], 6.0);
    EXPECT_EQ(p.real10830[2], 7.0);
    EXPECT_EQ(p.real10834[4], 8.0);
    EXPECT_TRUE(p.flag10839[8]);
    EXPECT_FALSE(p.flag10839[0]);
    EXPECT_EQ(p.int10848[5], 9);
    EXPECT_EQ(p.real10854[2], 10.0);
    EXPECT_EQ(p.int10857, 11);
    EXPECT_TRUE(p.flag10858);
    EXPECT_FALSE(p.flag10859);
    EXPECT_TRUE(p.flag10905);
    EXPECT_TRUE(p.flag10950);
    EXPECT_EQ(p.transform[3], 0.25);
    // 10829 and 10833 are not part of the plate.
    for (double v : p.real10826)
        EXPECT_NE(v, 99.0);
    for (double v : p.real10830)
        EXPECT_NE(v, 99.0);
}

TEST(RecordsVxq, NativeInsertAndImage) {
    DRW_InsertVxq ins;
    EXPECT_EQ(ins.eType, EINSERT);
    // The angle is given in degrees and expected in radians, so 90 becomes π/2. 10200 is written
    // as 7.0 but read back as the integer 7.
    feed(ins, {{2, "B"}, {10, "1"}, {50, "90"}, {71, "3"}, {10200, "7.0"}});
    EXPECT_EQ(ins.name, "B");
    EXPECT_NEAR(ins.angle, M_PI / 2, 1e-12);
    EXPECT_EQ(ins.rowcount, 3);
    EXPECT_EQ(ins.value10200, 7); // its own value, not the last integer read

    DRW_ImageVxq im;
    EXPECT_EQ(im.eType, EIMAGE);
    // Image arrays follow the same base offsets as the plate. 10075 becomes real10070[5] and 10081
    // becomes flag10079[2], while flag10079[0] must stay false. The value "a;b" checks that a
    // semicolon survives inside a text value.
    feed(im, {{10, "1"},
              {11, "0.1"},
              {13, "20"},
              {10070, "1"},
              {10075, "6"},
              {10076, "3"},
              {10077, "1"},
              {10081, "1"},
              {10100, "4"},
              {10101, "5"},
              {22223, "0.5"},
              {22224, "1"},
              {22225, "a;b"}});
    EXPECT_EQ(im.secPoint.x, 0.1);
    EXPECT_EQ(im.sizeu, 20.0);
    EXPECT_EQ(im.real10070[0], 1.0);
    EXPECT_EQ(im.real10070[5], 6.0);
    EXPECT_EQ(im.int10076, 3);
    EXPECT_FALSE(im.flag10079[0]);
    EXPECT_TRUE(im.flag10079[2]);
    EXPECT_EQ(im.int10100, 4);
    EXPECT_EQ(im.int10101, 5);
    EXPECT_EQ(im.real22223, 0.5);
    EXPECT_TRUE(im.flag22224);
    EXPECT_EQ(im.text22225, "a;b");
}

TEST(RecordsVxq, VariableTextDefaults) {
    // Pins every constructor default, including the packed default string of text10711, so any
    // change to the constructor shows up here.
    DRW_MTextVxq t;
    EXPECT_EQ(t.eType, EMTEXT);
    EXPECT_EQ(t.textgen, 1);
    EXPECT_EQ(t.alignV, 1);
    EXPECT_EQ(t.interlin, 1.0);
    EXPECT_EQ(t.real10705[0], 24.5);
    EXPECT_EQ(t.real10705[1], 0.33);
    EXPECT_EQ(t.real10705[2], -1.0);
    EXPECT_EQ(t.real10705[3], -1.0);
    EXPECT_EQ(t.real10705[4], 1.0);
    EXPECT_EQ(t.real10705[5], 0.0);
    EXPECT_EQ(t.text10711, "1&1&1#2&2&2#3&3&3#4&4&4");
    EXPECT_EQ(t.real10716[0], 1.0);
    EXPECT_EQ(t.real10716[1], 0.0);
    EXPECT_EQ(t.real10716[3], 1.0);
}

TEST(RecordsVxq, VariableTextSettingsAndText) {
    DRW_MTextVxq t;
    // Group 3 and group 1 both carry text, and "abcd" shows they are joined in feed order. 11 and
    // 21 give the x-axis vector (0,1). The array groups again index by offset, for example 10054
    // is real10052[2] and 10719 is real10716[3].
    feed(t, {{3, "ab"},      {1, "cd"},    {7, "Std"},      {40, "2.5"},  {11, "0"},
             {21, "1"},      {44, "1.5"},  {10000, "1"},    {10003, "3"}, {10041, "0.5"},
             {10046, "6"},   {10048, "1"}, {10051, "font"}, {10054, "4"}, {10058, "x"},
             {10063, "9"},   {10069, "1"}, {10098, "2"},    {10702, "7"}, {10706, "0.5"},
             {10711, "1&2"}, {10712, "1"}, {10715, "3"},    {10719, "8"}, {10004, "5"}});
    EXPECT_EQ(t.text, "abcd");
    EXPECT_EQ(t.style, "Std");
    EXPECT_EQ(t.height, 2.5);
    EXPECT_TRUE(t.hasXAxisVec);
    EXPECT_EQ(t.secPoint.y, 1.0);
    EXPECT_EQ(t.interlin, 1.5);
    EXPECT_TRUE(t.flag10000);
    EXPECT_EQ(t.int10003, 3);
    EXPECT_EQ(t.real10041, 0.5);
    EXPECT_EQ(t.int10046, 6);
    EXPECT_TRUE(t.flag10048);
    EXPECT_EQ(t.text10051, "font");
    EXPECT_EQ(t.real10052[2], 4.0);
    EXPECT_EQ(t.text10058, "x");
    EXPECT_EQ(t.real10060[3], 9.0);
    EXPECT_TRUE(t.flag10067[2]);
    EXPECT_EQ(t.int10098, 2);
    EXPECT_EQ(t.int10700[2], 7);
    EXPECT_EQ(t.real10705[1], 0.5);
    EXPECT_EQ(t.text10711, "1&2");
    EXPECT_TRUE(t.flag10712);
    EXPECT_EQ(t.real10715, 3.0);
    EXPECT_EQ(t.real10716[3], 8.0);
    // The native reader does not turn the x axis into a rotation by itself.
    EXPECT_EQ(t.angle, 0.0);
    // updateAngle derives the rotation from the stored x-axis vector (0,1), which points along +y,
    // so the result is 90 degrees.
    t.updateAngle();
    EXPECT_NEAR(t.angle, 90.0, 1e-9);
}

TEST(RecordsVxq, VariableTextItems) {
    DRW_MTextVxq t;
    // 10001 opens a variable item and 10033 closes it. Every group from the opener to the closer
    // is kept in order with its code, 10001 as an integer and 10002 as a string.
    feed(t, {{10001, "3"}, {10002, "fixed"}, {10012, "5"}, {10033, "end"}});
    ASSERT_EQ(t.varItems.size(), 1u);
    const DRW_VariantList& item = t.varItems[0];
    EXPECT_EQ(codesOf(item), (std::vector<int>{10001, 10002, 10012, 10033}));
    EXPECT_EQ(item[0].type(), DRW_Variant::INTEGER);
    EXPECT_EQ(item[0].i(), 3);
    EXPECT_EQ(item[1].type(), DRW_Variant::STRING);
    EXPECT_EQ(item[1].str(), "fixed");
    EXPECT_EQ(item[2].i(), 5);
    EXPECT_EQ(item[3].str(), "end");

    // Every item code of the list lands in the item with its kind.
    DRW_MTextVxq all;
    // One group per item code, closed by an empty 10033. 10614 with "-1" must come back as a
    // string, so the kind of a variant follows its code, not the look of its value.
    feed(all, {{10001, "1"},
               {10006, "a"},
               {10020, "1"},
               {10022, "b"},
               {10029, "yyyy"},
               {10031, "2"},
               {10032, "c"},
               {10083, "3"},
               {10094, "4"},
               {10096, "@@"},
               {10600, "d"},
               {10614, "-1"},
               {10713, "5"},
               {10720, "name"},
               {10033, ""}});
    ASSERT_EQ(all.varItems.size(), 1u);
    EXPECT_EQ(all.varItems[0].size(), 15u);
    EXPECT_EQ(all.varItems[0][11].code(), 10614);
    EXPECT_EQ(all.varItems[0][11].str(), "-1");
}

TEST(RecordsVxq, VariableTextItemWithoutItsStartIsNotStoredTwice) {
    DRW_MTextVxq t;
    // The second item has no 10001, and the third is a bare 10033. Each 10033 still closes an
    // item, so three items result, and no group from an earlier item is repeated in a later one.
    feed(t, {{10001, "0"}, {10002, "one"}, {10033, ""}, {10002, "two"}, {10033, ""}, {10033, "alone"}});
    ASSERT_EQ(t.varItems.size(), 3u);
    EXPECT_EQ(codesOf(t.varItems[0]), (std::vector<int>{10001, 10002, 10033}));
    EXPECT_EQ(codesOf(t.varItems[1]), (std::vector<int>{10002, 10033}));
    EXPECT_EQ(t.varItems[1][0].str(), "two");
    EXPECT_EQ(codesOf(t.varItems[2]), (std::vector<int>{10033}));
}

TEST(RecordsVxq, LaserParametersOneListPerPen) {
    Groups g;
    // Each pen gives its name under 10531 followed by 29 values for codes 10502 to 10530. Each
    // value is the pen times 1000 plus the code offset, so pen 2 at 10502 gives 2002, and a list
    // that mixed two pens would show at once.
    for (int pen = 1; pen <= 2; ++pen) {
        g.push_back({10531, "pen" + std::to_string(pen)});
        for (int c = 10502; c <= 10530; ++c)
            g.push_back({c, std::to_string(pen * 1000 + c - 10500)});
    }
    // Eight mark settings 10548 to 10555 hold 0 to 7. Graphic values 10556 to 10562 and the texts
    // under 10563 and 10564 make nine graphic values in all.
    for (int c = 10548; c <= 10555; ++c)
        g.push_back({c, std::to_string(c - 10548)});
    for (int c = 10556; c <= 10562; ++c)
        g.push_back({c, std::to_string(c - 10556)});
    g.push_back({10563, "t1"});
    g.push_back({10564, "t2"});
    // The closing 0/ENDSEC group is what lets parseCode return 0 rather than -1.
    g.push_back({0, "ENDSEC"});

    DRW_LaserParam lp;
    EXPECT_EQ(lp.eType, EUNKNOWN);
    EXPECT_EQ(feedLaser(lp, g), 0);
    ASSERT_EQ(lp.penParams.size(), 2u);
    for (int pen = 0; pen < 2; ++pen) {
        const DRW_VariantList& list = lp.penParams[pen];
        ASSERT_EQ(list.size(), 30u) << pen; // its own name and 29 values, nothing of the pen before
        EXPECT_EQ(list[0].code(), 10531);
        EXPECT_EQ(list[0].str(), "pen" + std::to_string(pen + 1));
        // Pen values are stored as doubles, while graphicValues[6] (code 10562) is an integer and
        // graphicValues[8] (code 10563's neighbour 10564) a string.
        EXPECT_EQ(list[1].type(), DRW_Variant::DOUBLE);
        EXPECT_EQ(list[1].d(), (pen + 1) * 1000 + 2);
        EXPECT_EQ(list.back().code(), 10530);
    }
    ASSERT_EQ(lp.markSettings.size(), 8u);
    EXPECT_EQ(lp.markSettings[7].i(), 7);
    ASSERT_EQ(lp.graphicValues.size(), 9u);
    EXPECT_EQ(lp.graphicValues[6].type(), DRW_Variant::INTEGER);
    EXPECT_EQ(lp.graphicValues[8].str(), "t2");
}

TEST(RecordsVxq, LaserParametersAroundForeignGroupsAndAtTheEnd) {
    DRW_LaserParam lp;
    // Layer group 8 sits between two pens. It must reach the record's layer without ending the pen
    // parsing, so pen "b" still becomes a second list.
    Groups g = {{10531, "a"}, {10530, "1"}, {8, "L"}, {10531, "b"}, {10530, "2"}, {0, "ENDSEC"}};
    EXPECT_EQ(feedLaser(lp, g), 0);
    EXPECT_EQ(lp.layer, "L");
    ASSERT_EQ(lp.penParams.size(), 2u);
    EXPECT_EQ(lp.penParams[1][0].str(), "b");

    // A settings run that stops early stores nothing; the end of the input gives -1.
    DRW_LaserParam cut;
    EXPECT_EQ(feedLaser(cut, {{10548, "1"}, {10549, "2"}, {10553, "3"}}), -1);
    EXPECT_TRUE(cut.markSettings.empty());
    DRW_LaserParam cutPen;
    EXPECT_EQ(feedLaser(cutPen, {{10531, "a"}, {10502, "1"}}), -1);
    EXPECT_TRUE(cutPen.penParams.empty());
}

TEST(RecordsVxq, NativeHatchNestedEdges) {
    DRW_HatchVxq h;
    // Each 72 starts an edge whose value picks the object type. Going by the assertions, 6 is a
    // polyline, 5 a text record led by 0/MTEXTVXQ, 1 a line, 15 an insert, 33 a screw, 32 a scale
    // plate and 7 a circle. Every nested record except the last runs until a 20000 group, and 70=1
    // becomes the polyline's flags.
    feed(h,
         {{91, "1"},       {92, "1"},    {93, "3"},    {72, "6"},     {90, "3"},   {70, "1"},    {10, "0"},
          {20, "0"},       {10, "1"},    {20, "0"},    {10, "1"},     {20, "1"},   {20000, "0"}, {72, "5"},
          {0, "MTEXTVXQ"}, {1, "hello"}, {10, "4"},    {10001, "0"},  {10033, ""}, {20000, "0"}, {72, "1"},
          {10, "2"},       {20, "3"},    {11, "4"},    {21, "5"},     {72, "15"},  {2, "BLK"},   {10200, "2"},
          {20000, "0"},    {72, "33"},   {10819, "5"}, {20000, "0"},  {72, "32"},  {10820, "F"}, {20000, "0"},
          {72, "7"},       {10, "1"},    {40, "2"},    {10911, "90"}, {97, "0"},   {98, "0"}});
    ASSERT_EQ(h.looplist.size(), 1u);
    const DRW_HatchLoop& loop = *h.looplist[0];
    ASSERT_EQ(loop.objlist.size(), 7u);
    auto pl = edgeAs<DRW_LWPolyline>(loop, 0);
    ASSERT_TRUE(pl);
    EXPECT_EQ(pl->flags, 1);
    EXPECT_EQ(pl->vertlist.size(), 3u);
    auto text = edgeAs<DRW_MTextVxq>(loop, 1);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "hello");
    EXPECT_EQ(text->basePoint.x, 4.0);
    EXPECT_EQ(text->varItems.size(), 1u);
    auto line = edgeAs<DRW_Line>(loop, 2);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->basePoint, DRW_Coord(2, 3, 0));
    EXPECT_EQ(line->secPoint, DRW_Coord(4, 5, 0));
    auto ins = edgeAs<DRW_InsertVxq>(loop, 3);
    ASSERT_TRUE(ins);
    EXPECT_EQ(ins->name, "BLK");
    EXPECT_EQ(ins->value10200, 2);
    auto screw = edgeAs<DRW_Screw>(loop, 4);
    ASSERT_TRUE(screw);
    EXPECT_EQ(screw->count, 5);
    auto plate = edgeAs<DRW_ScalePlate>(loop, 5);
    ASSERT_TRUE(plate);
    EXPECT_EQ(plate->fontName, "F");
    auto circle = edgeAs<DRW_Circle>(loop, 6);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->radious, 2.0);
    EXPECT_EQ(circle->endAngle, 90.0);
}

TEST(RecordsVxq, EdgeHeightsAndDirectionsStayWithTheirEdges) {
    DRW_Luoxuanxian s;
    // The 30 before any loop is the spiral's own base z (4), while the 30 inside the circle edge
    // is that edge's z (3). In the ellipse edge, 50 and 51 in degrees become the parameters π/2
    // and π, and 73=0 sets isccw to 0.
    feed(s, {{30, "4"}, {92, "0"}, {72, "7"}, {10, "1"}, {20, "2"}, {30, "3"}, {40, "1"}, {72, "3"}, {10, "0"},
             {20, "0"}, {11, "2"}, {21, "0"}, {40, "0.5"}, {50, "90"}, {51, "180"}, {73, "0"}, {98, "0"}});
    EXPECT_EQ(s.basePoint.z, 4.0);
    const DRW_HatchLoop& loop = *s.looplist[0];
    auto circle = edgeAs<DRW_Circle>(loop, 0);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->basePoint, DRW_Coord(1, 2, 3));
    auto el = edgeAs<DRW_Ellipse>(loop, 1);
    ASSERT_TRUE(el);
    EXPECT_NEAR(el->staparam, M_PI / 2, 1e-12);
    EXPECT_NEAR(el->endparam, M_PI, 1e-12);
    EXPECT_EQ(el->isccw, 0);
}

TEST(RecordsVxq, NativeHatchNestedEdgeWithoutLoopIsConsumed) {
    DRW_HatchVxq h;
    // Edge 72=6 arrives before any 92 loop exists. Its groups up to 20000 are consumed and
    // dropped, so the following 2 still names the hatch and the later loop holds only its own
    // line.
    feed(h, {{72, "6"}, {10, "1"}, {20, "1"}, {20000, "0"}, {2, "after"}, {92, "0"}, {72, "1"}});
    EXPECT_EQ(h.name, "after");
    ASSERT_EQ(h.looplist.size(), 1u);
    ASSERT_EQ(h.looplist[0]->objlist.size(), 1u);
    EXPECT_TRUE(edgeAs<DRW_Line>(*h.looplist[0], 0));
}

Groups fullParamSet(int first) {
    // One full set has 19 groups: 10100 with the given value, then 10101 to 10118. Among these,
    // 10108 carries a pattern name, 10109 to 10113 carry 0.5 and the rest carry 1.
    Groups g = {{10100, std::to_string(first)}};
    for (int c = 10101; c <= 10118; ++c) {
        if (c == 10108)
            g.push_back({c, "ANSI31"});
        else if (c >= 10109 && c <= 10113)
            g.push_back({c, "0.5"});
        else
            g.push_back({c, "1"});
    }
    return g;
}

TEST(RecordsVxq, NativeHatchParameterSets) {
    DRW_HatchVxq h;
    Groups g = fullParamSet(1);
    Groups second = fullParamSet(0);
    g.insert(g.end(), second.begin(), second.end());
    g.push_back({92, "0"});
    feed(h, g);
    // Two 10100 runs give two sets of 19 variants. Index 8 is 10108 as a string, index 9 a double
    // and index 18 (10118) an integer.
    ASSERT_EQ(h.paramSets.size(), 2u);
    ASSERT_EQ(h.paramSets[0].size(), 19u);
    EXPECT_EQ(h.paramSets[0][0].i(), 1);
    EXPECT_EQ(h.paramSets[0][8].code(), 10108);
    EXPECT_EQ(h.paramSets[0][8].str(), "ANSI31");
    EXPECT_EQ(h.paramSets[0][9].type(), DRW_Variant::DOUBLE);
    EXPECT_EQ(h.paramSets[0][18].code(), 10118);
    EXPECT_EQ(h.paramSets[0][18].type(), DRW_Variant::INTEGER);
    EXPECT_EQ(h.paramSets[1][0].i(), 0);
    EXPECT_EQ(h.looplist.size(), 1u);
}

TEST(RecordsVxq, NativeHatchShortParameterSetKeepsWhatFollows) {
    Groups g = fullParamSet(1);
    g.erase(g.begin() + 5); // drop 10105
    g.push_back({92, "0"});
    g.push_back({72, "1"});
    DRW_HatchVxq h;
    feed(h, g);
    ASSERT_EQ(h.paramSets.size(), 1u);
    // Without 10105 the set holds 18 entries, and 10106 moves down to index 5.
    EXPECT_EQ(h.paramSets[0].size(), 18u);
    EXPECT_EQ(h.paramSets[0][5].code(), 10106);
    // The groups after the set are still the hatch's own.
    ASSERT_EQ(h.looplist.size(), 1u);
    EXPECT_EQ(h.looplist[0]->objlist.size(), 1u);

    // A set cut short by a foreign group hands that group on.
    DRW_HatchVxq cut;
    // The set stops after three groups at the foreign 92. That 92, followed by 72=2, still opens a
    // loop holding an arc edge.
    feed(cut, {{10100, "1"}, {10101, "1"}, {10102, "0"}, {92, "0"}, {72, "2"}});
    ASSERT_EQ(cut.paramSets.size(), 1u);
    EXPECT_EQ(cut.paramSets[0].size(), 3u);
    ASSERT_EQ(cut.looplist.size(), 1u);
    EXPECT_TRUE(edgeAs<DRW_Arc>(*cut.looplist[0], 0));
}

TEST(RecordsVxq, SpiralParameterListAndLoops) {
    DRW_Luoxuanxian s;
    EXPECT_EQ(s.eType, ELUOXUANXIAN);
    // Two runs of 10906 to 10909 give eight params, with 10906 stored as an integer and the others
    // as doubles. The arc edge's 50=90 becomes π/2. Edge 72=31 is a combined object whose own loop
    // and line end at 20001, before the spiral's 20000.
    feed(s, {{10906, "2"}, {10907, "0.5"}, {10908, "1.5"}, {10909, "3"}, {10906, "1"}, {10907, "1"},
             {10908, "2"}, {10909, "4"},   {2, "ignored"}, {91, "1"},    {92, "0"},    {72, "2"},
             {10, "1"},    {40, "5"},      {50, "90"},     {72, "31"},   {92, "0"},    {72, "1"},
             {10, "7"},    {20001, "0"},   {97, "0"},      {20000, "0"}});
    ASSERT_EQ(s.params.size(), 8u);
    EXPECT_EQ(s.params[0].type(), DRW_Variant::INTEGER);
    EXPECT_EQ(s.params[0].i(), 2);
    EXPECT_EQ(s.params[2].d(), 1.5);
    EXPECT_EQ(s.params[7].d(), 4.0);
    ASSERT_EQ(s.looplist.size(), 1u);
    ASSERT_EQ(s.looplist[0]->objlist.size(), 2u);
    auto arc = edgeAs<DRW_Arc>(*s.looplist[0], 0);
    ASSERT_TRUE(arc);
    EXPECT_NEAR(arc->staangle, M_PI / 2, 1e-12);
    auto comb = edgeAs<DRW_Combine>(*s.looplist[0], 1);
    ASSERT_TRUE(comb);
    ASSERT_EQ(comb->looplist.size(), 1u);
    auto part = edgeAs<DRW_Line>(*comb->looplist[0], 0);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->basePoint.x, 7.0);

    // A short list hands the group that ended it on.
    DRW_Luoxuanxian shortList;
    // The 91 that cuts the list short is still read as the loop count, 3.
    feed(shortList, {{10906, "2"}, {10907, "0.5"}, {91, "3"}});
    EXPECT_EQ(shortList.params.size(), 2u);
    EXPECT_EQ(shortList.loopsnum, 3);
}

TEST(RecordsVxq, CombinedObjectParts) {
    DRW_Combine c;
    EXPECT_EQ(c.eType, ECOMBINE);
    // Inside the combined object each edge ends at 20001. 72=2 is an arc, 7 a circle, 8 a
    // multi-arc and 6 a polyline. 10082 inside an edge sets that edge's pen and leaves the
    // combine's own pen at 0.
    feed(c, {{8, "Top"},     {100, "AcDbCombine"},
             {91, "1"},      {92, "0"},
             {93, "4"},      {72, "2"},
             {0, "ARC"},     {10, "1"},
             {40, "2"},      {50, "90"},
             {73, "0"},      {10082, "3"},
             {20001, "0"},   {72, "7"},
             {0, "CIRCLE"},  {40, "4"},
             {10911, "180"}, {10082, "5"},
             {20001, "0"},   {72, "8"},
             {10913, "3.5"}, {20001, "0"},
             {72, "6"},      {10, "1"},
             {10, "2"},      {20001, "0"},
             {97, "0"},      {98, "0"}});
    EXPECT_EQ(c.layer, "Top");
    ASSERT_EQ(c.looplist.size(), 1u);
    const DRW_HatchLoop& loop = *c.looplist[0];
    EXPECT_EQ(loop.numedges, 4);
    ASSERT_EQ(loop.objlist.size(), 4u);
    auto arc = edgeAs<DRW_Arc>(loop, 0);
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->radious, 2.0);
    EXPECT_NEAR(arc->staangle, M_PI / 2, 1e-12);
    EXPECT_EQ(arc->isccw, 0);
    EXPECT_EQ(arc->penNumber, 3);
    auto circle = edgeAs<DRW_Circle>(loop, 1);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->radious, 4.0);
    EXPECT_EQ(circle->endAngle, 180.0);
    EXPECT_EQ(circle->penNumber, 5);
    auto multi = edgeAs<DRW_MultiArc>(loop, 2);
    ASSERT_TRUE(multi);
    EXPECT_EQ(multi->value10913, 3.5);
    auto pl = edgeAs<DRW_LWPolyline>(loop, 3);
    ASSERT_TRUE(pl);
    EXPECT_EQ(pl->vertlist.size(), 2u);
    EXPECT_EQ(c.penNumber, 0);
}

TEST(RecordsVxq, CombinedObjectUnknownPartOrNoLoop) {
    DRW_Combine c;
    // Edge kind 4 builds no part here, so the loop stays empty and the following 10082 sets the
    // combine's own pen.
    feed(c, {{92, "0"}, {72, "4"}, {10082, "6"}, {20001, "0"}});
    ASSERT_EQ(c.looplist.size(), 1u);
    EXPECT_TRUE(c.looplist[0]->objlist.empty());
    EXPECT_EQ(c.penNumber, 6); // the groups were the combined object's own

    DRW_Combine noLoop;
    // Without a 92 no loop exists, so 72 and 93 add nothing, while 10082 still sets the pen.
    feed(noLoop, {{72, "1"}, {10082, "4"}, {93, "2"}});
    EXPECT_TRUE(noLoop.looplist.empty());
    EXPECT_EQ(noLoop.penNumber, 4);
}

TEST(RecordsVxq, HugeDeclaredLoopCountsReserveLittle) {
    DRW_Combine c;
    // Declared counts of two billion under 91 and 93 must not turn into equal reservations. Each
    // capacity is held to at most 4096.
    feed(c, {{91, "2000000000"}, {92, "0"}, {93, "2000000000"}});
    EXPECT_LE(c.looplist.capacity(), 4096u);
    EXPECT_LE(c.looplist[0]->objlist.capacity(), 4096u);
    DRW_HatchVxq h;
    feed(h, {{91, "2000000000"}, {92, "0"}, {93, "2000000000"}});
    EXPECT_LE(h.looplist.capacity(), 4096u);
    EXPECT_LE(h.looplist[0]->objlist.capacity(), 4096u);
    DRW_Luoxuanxian s;
    feed(s, {{91, "2000000000"}});
    EXPECT_LE(s.looplist.capacity(), 4096u);
}

} // namespace
