// Table records and the image-definition and plot-settings objects.

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dxf_fixture.h"

#include "exchange/drw_objects.h"
#include "exchange/dxfreader.h"

namespace {

using dxftest::feed;
using dxftest::Groups;

// Checks that each table record, the image definition and the plot settings report their table
// type and start with the expected defaults. It then feeds group sequences through the fixture and
// checks which field each group reaches. Shared groups such as name, handle, owner, flags and
// extended data are checked on a layer. Later tests cover line-type dashes and the pattern
// summary, bounds on declared counts, the groups of each table, and the two objects that ignore
// the name, flags and extended-data groups the tables take.
TEST(RecordsTables, TypesAndDefaults) {
    EXPECT_EQ(DRW_LType().tableType, DRW::TT_LTYPE);
    EXPECT_EQ(DRW_Layer().tableType, DRW::TT_LAYER);
    EXPECT_EQ(DRW_Textstyle().tableType, DRW::TT_STYLE);
    EXPECT_EQ(DRW_Dimstyle().tableType, DRW::TT_DIMSTYLE);
    EXPECT_EQ(DRW_Vport().tableType, DRW::TT_VPORT);
    EXPECT_EQ(DRW_Block_Record().tableType, DRW::TT_BLOCK_RECORD);
    EXPECT_EQ(DRW_AppId().tableType, DRW::TT_APPID);
    EXPECT_EQ(DRW_ImageDef().tableType, DRW::TT_IMAGEDEF);
    EXPECT_EQ(DRW_PlotSettings().tableType, DRW::TT_PLOTSETTINGS);

    DRW_Layer l;
    EXPECT_EQ(l.lineType, "CONTINUOUS");
    EXPECT_EQ(l.color, 7);
    EXPECT_EQ(l.trueColor, -1);
    EXPECT_TRUE(l.plotFlag);
    EXPECT_EQ(l.lineWeight, widthDefault);
    EXPECT_EQ(l.flags, 0);

    DRW_Textstyle s;
    EXPECT_EQ(s.widthFactor, 1.0);
    EXPECT_EQ(s.lastHeight, 1.0);
    EXPECT_EQ(s.font, "txt");

    DRW_Vport v;
    EXPECT_EQ(v.UpperRight, DRW_Coord(1, 1, 0));
    EXPECT_EQ(v.viewCenter, DRW_Coord(0.651828, -0.16, 0));
    EXPECT_EQ(v.snapSpacing, DRW_Coord(10, 10, 0));
    EXPECT_EQ(v.viewDir, DRW_Coord(0, 0, 1));
    EXPECT_EQ(v.height, 5.13732);
    EXPECT_EQ(v.ratio, 2.4426877);
    EXPECT_EQ(v.lensHeight, 50.0);
    EXPECT_EQ(v.circleZoom, 100);
    EXPECT_EQ(v.fastZoom, 1);
    EXPECT_EQ(v.ucsIcon, 3);
    EXPECT_EQ(v.gridBehavior, 7);

    DRW_Dimstyle d;
    EXPECT_TRUE(d.name.empty());
    EXPECT_EQ(d.dimscale, 1.0);
    EXPECT_EQ(d.dimasz, 0.18);
    EXPECT_EQ(d.dimexo, 0.0625);
    EXPECT_EQ(d.dimaltf, 25.4);
    EXPECT_EQ(d.dimtoh, 1);
    EXPECT_EQ(d.dimaltd, 2);
    EXPECT_EQ(d.dimdec, 4);
    EXPECT_EQ(d.dimdsep, 46);
    EXPECT_EQ(d.dimfit, 3);
    EXPECT_EQ(d.dimatfit, 3);
    EXPECT_EQ(d.dimtxsty, "Standard");
    EXPECT_EQ(d.dimlwd, -2);
    EXPECT_EQ(d.dimlwe, -2);
}

TEST(RecordsTables, CommonGroupsAndExtendedData) {
    DRW_Layer l;
    // Handles arrive as hexadecimal strings: "2F" becomes 0x2F, and 330 "2" becomes owner handle
    // 2.
    feed(l, {{2, "Walls"},
             {5, "2F"},
             {330, "2"},
             {70, "4"},
             {1001, "APP"},
             {1071, "5"},
             {1010, "1.5"},
             {1020, "2.5"},
             {1030, "3.5"},
             {1020, "9"},
             {1040, "0.5"},
             {1070, "3"}});
    EXPECT_EQ(l.name, "Walls");
    EXPECT_EQ(l.handle, 0x2Fu);
    EXPECT_EQ(l.ownerHandle, 2u);
    EXPECT_EQ(l.flags, 4);
    // Extended data starts with 1001, and each following group adds one entry. The exception is
    // 1010, 1020 and 1030, which together make a single coordinate entry, giving five entries.
    ASSERT_EQ(l.extendedData.size(), 5u);
    EXPECT_EQ(l.extendedData[0]->str(), "APP");
    EXPECT_EQ(l.extendedData[1]->code(), 1071);
    EXPECT_EQ(l.extendedData[1]->i(), 5);
    // The coordinate is complete after 1030; a later 1020 changes nothing.
    EXPECT_EQ(l.extendedData[2]->coord(), DRW_Coord(1.5, 2.5, 3.5));
    EXPECT_EQ(l.extendedData[3]->d(), 0.5);
    EXPECT_EQ(l.extendedData[4]->i(), 3);

    // The text style takes 1071 as its font family.
    DRW_Textstyle s;
    // The style keeps 1071 for itself, so only the 1001 entry lands in its extended data.
    feed(s, {{1001, "APP"}, {1071, "5"}});
    EXPECT_EQ(s.fontFamily, 5);
    EXPECT_EQ(s.extendedData.size(), 1u);

    // resetExtData clears flags as well as the extended data and the current-variant pointer.
    l.resetExtData();
    EXPECT_EQ(l.flags, 0);
    EXPECT_TRUE(l.extendedData.empty());
    EXPECT_EQ(l.currentVariant, nullptr);
}

TEST(RecordsTables, LineTypeDashesAndSummary) {
    DRW_LType lt;
    // Group 73 declares 2 dashes and 40 declares a total of 9, yet all three 49 groups are kept in
    // order.
    feed(lt, {{2, "DASHDOT"}, {3, "Dash dot"}, {73, "2"}, {40, "9"}, {49, "1"}, {49, "-2"}, {49, "3"}});
    EXPECT_EQ(lt.desc, "Dash dot");
    EXPECT_EQ(lt.dashes, (std::vector<double>{1, -2, 3}));
    EXPECT_EQ(lt.dashIndex, 3);
    // updatePattern recounts from the stored dashes, giving three dashes and a length of |1| +
    // |-2| + |3| = 6; the declared 2 and 9 are not used.
    lt.updatePattern();
    EXPECT_EQ(lt.dashCount, 3);
    EXPECT_EQ(lt.patternLength, 6.0);
}

TEST(RecordsTables, LineTypeCountsCannotExhaustMemory) {
    // Declared counts at the int extremes, negative, or five hundred million must neither reserve
    // much memory nor change how many dashes are kept. updatePattern still counts only the one
    // stored dash.
    const std::vector<std::string> counts = {"2147483647", "-1", "-2147483648", "500000000"};
    for (const auto& n : counts) {
        DRW_LType lt;
        feed(lt, {{73, n}, {49, "1"}});
        EXPECT_LE(lt.dashes.capacity(), 4096u) << n;
        EXPECT_EQ(lt.dashes.size(), 1u) << n;
        lt.updatePattern();
        EXPECT_EQ(lt.dashCount, 1);
    }
}

TEST(RecordsTables, LayerGroups) {
    // Each raw 370 value maps to the listed stored lineweight, negative values included.
    const std::vector<std::pair<std::string, int>> weights = {{"27", 8}, {"205", 23}, {"-3", 31}, {"-1", 29}};
    for (const auto& w : weights) {
        DRW_Layer l;
        feed(l, {{370, w.first}});
        EXPECT_EQ(l.lineWeight, w.second) << w.first;
    }
    DRW_Layer l;
    // A negative 62 color is stored as is, and 290 "0" clears plotFlag. The 347 and 390 handles
    // are kept as text, not converted to numbers.
    feed(l, {{6, "DASHED"}, {62, "-3"}, {290, "0"}, {347, "1F"}, {390, "F"}, {420, "255"}});
    EXPECT_EQ(l.lineType, "DASHED");
    EXPECT_EQ(l.color, -3);
    EXPECT_FALSE(l.plotFlag);
    EXPECT_EQ(l.materialHandle, "1F");
    EXPECT_EQ(l.plotStyleHandle, "F");
    EXPECT_EQ(l.trueColor, 255);
}

TEST(RecordsTables, StyleVportAndDimstyleGroups) {
    DRW_Textstyle s;
    // The style takes 3 and 4 as font file names, 40 as height, 41 as widthFactor, 42 as
    // lastHeight, 50 as oblique and 71 as generationFlags.
    feed(s, {{3, "arial.ttf"}, {4, "big.shx"}, {40, "2"}, {41, "0.8"}, {42, "3"}, {50, "15"}, {71, "2"}});
    EXPECT_EQ(s.font, "arial.ttf");
    EXPECT_EQ(s.bigFont, "big.shx");
    EXPECT_EQ(s.height, 2.0);
    EXPECT_EQ(s.widthFactor, 0.8);
    EXPECT_EQ(s.lastHeight, 3.0);
    EXPECT_EQ(s.oblique, 15.0);
    EXPECT_EQ(s.generationFlags, 2);

    DRW_Vport v;
    // Pairs 10/20 through 15/25 fill six 2D points, while 16/26/36 and 17/27/37 fill the 3D view
    // direction and target.
    feed(v, {{10, "1"}, {20, "2"}, {11, "3"},  {21, "4"},  {12, "5"},  {22, "6"},   {13, "7"},
             {23, "8"}, {14, "9"}, {24, "10"}, {15, "11"}, {25, "12"}, {16, "0"},   {26, "1"},
             {36, "0"}, {17, "1"}, {27, "2"},  {37, "3"},  {40, "20"}, {41, "1.5"}, {42, "35"},
             {43, "1"}, {44, "2"}, {50, "5"},  {51, "6"},  {71, "1"},  {72, "50"},  {73, "0"},
             {74, "1"}, {75, "1"}, {76, "1"},  {77, "1"},  {78, "2"}});
    EXPECT_EQ(v.lowerLeft, DRW_Coord(1, 2, 0));
    EXPECT_EQ(v.UpperRight, DRW_Coord(3, 4, 0));
    EXPECT_EQ(v.viewCenter, DRW_Coord(5, 6, 0));
    EXPECT_EQ(v.snapBase, DRW_Coord(7, 8, 0));
    EXPECT_EQ(v.snapSpacing, DRW_Coord(9, 10, 0));
    EXPECT_EQ(v.gridSpacing, DRW_Coord(11, 12, 0));
    EXPECT_EQ(v.viewDir, DRW_Coord(0, 1, 0));
    EXPECT_EQ(v.viewTarget, DRW_Coord(1, 2, 3));
    EXPECT_EQ(v.height, 20.0);
    EXPECT_EQ(v.ratio, 1.5);
    EXPECT_EQ(v.lensHeight, 35.0);
    // Only sums are checked here: 43 and 44 together give 3, and the six flag fields together come
    // to 5. Separately, 72 is checked as circleZoom and 78 as snapIsopair.
    EXPECT_EQ(v.frontClip + v.backClip, 3.0);
    EXPECT_EQ(v.snapAngle, 5.0);
    EXPECT_EQ(v.twistAngle, 6.0);
    EXPECT_EQ(v.viewMode + v.fastZoom + v.ucsIcon + v.snap + v.grid + v.snapStyle, 5);
    EXPECT_EQ(v.circleZoom, 50);
    EXPECT_EQ(v.snapIsopair, 2);

    DRW_Dimstyle d;
    // The handle here comes from 105, not 5. 342, 6 and 344 give the arrow block names, and 340
    // and 341 are kept as names.
    feed(d, {{2, "ISO"},
             {105, "1A"},
             {3, "mm"},
             {5, "DOT"},
             {342, "ARROW"},
             {6, "A"},
             {344, "B"},
             {40, "2"},
             {140, "3.5"},
             {148, "0.1"},
             {71, "1"},
             {79, "2"},
             {170, "1"},
             {179, "3"},
             {271, "2"},
             {278, "44"},
             {290, "1"},
             {340, "Text"},
             {341, "LDR"}});
    EXPECT_EQ(d.name, "ISO");
    EXPECT_EQ(d.handle, 0x1Au);
    EXPECT_EQ(d.dimpost, "mm");
    EXPECT_EQ(d.dimblk, "ARROW");
    EXPECT_EQ(d.dimblk1, "A");
    EXPECT_EQ(d.dimblk2, "B");
    EXPECT_EQ(d.dimscale, 2.0);
    EXPECT_EQ(d.dimtxt, 3.5);
    EXPECT_EQ(d.dimaltrnd, 0.1);
    EXPECT_EQ(d.dimtol, 1);
    EXPECT_EQ(d.dimazin, 2);
    EXPECT_EQ(d.dimalt, 1);
    EXPECT_EQ(d.dimadec, 3);
    EXPECT_EQ(d.dimdec, 2);
    EXPECT_EQ(d.dimdsep, 44);
    EXPECT_EQ(d.dimfxlon, 1);
    EXPECT_EQ(d.dimtxsty, "Text");
    EXPECT_EQ(d.dimldrblk, "LDR");
}

TEST(RecordsTables, ImageDefAndPlotSettingsTakeOnlyTheirOwnGroups) {
    DRW_ImageDef im;
    // The image definition ignores 2, 70 and 1001. It takes 1 as the file name, 10/20 as pixel
    // counts, and 11 and 21 as pixel sizes, while 12 leaves both sizes alone.
    feed(im, {{2, "name"},
              {70, "3"},
              {1001, "APP"},
              {1, "pic.png"},
              {5, "3C"},
              {10, "640"},
              {20, "480"},
              {11, "0.1"},
              {12, "0.5"},
              {21, "0.25"},
              {280, "1"},
              {281, "2"}});
    EXPECT_TRUE(im.name.empty());
    EXPECT_EQ(im.flags, 0);
    EXPECT_TRUE(im.extendedData.empty());
    EXPECT_EQ(im.fileName, "pic.png");
    EXPECT_EQ(im.handle, 0x3Cu);
    EXPECT_EQ(im.pixelsU, 640.0);
    EXPECT_EQ(im.pixelsV, 480.0);
    EXPECT_EQ(im.pixelSizeU, 0.1);
    EXPECT_EQ(im.pixelSizeV, 0.25);
    EXPECT_EQ(im.loaded, 1);
    EXPECT_EQ(im.resolutionUnits, 2);

    DRW_PlotSettings ps;
    feed(ps,
         {{2, "ignored"}, {70, "1"}, {5, "A"}, {6, "297x210"}, {40, "1"}, {41, "2"}, {42, "3"}, {43, "4"}});
    EXPECT_TRUE(ps.name.empty());
    EXPECT_EQ(ps.flags, 0);
    EXPECT_EQ(ps.handle, 0xAu);
    EXPECT_EQ(ps.pageName, "297x210");
    EXPECT_EQ(ps.marginLeft, 1.0);
    EXPECT_EQ(ps.marginBottom, 2.0);
    EXPECT_EQ(ps.marginRight, 3.0);
    EXPECT_EQ(ps.marginTop, 4.0);
}

} // namespace
