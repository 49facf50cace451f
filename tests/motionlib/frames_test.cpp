// The layout of the station segments in the frames and the frame headers, computed without a wire: where
// each segment starts, where frames split, what the bases of the axis tables are, and the UDP header whose
// checksums are checked by a second, independent sum.
#include "link/ax_frames.h"

#include <gtest/gtest.h>

#include <vector>

using namespace axnet;

namespace {

struct Layout {
    std::vector<uint16_t> numbers;
    std::vector<int16_t> types;
    int16_t rc = 0;
};

Layout lay(std::vector<uint16_t> numbers, std::vector<int16_t> types, bool capture = false) {
    Layout l{std::move(numbers), std::move(types), 0};
    l.rc = layoutStations(uint16_t(l.numbers.size()), l.numbers.data(), l.types.data(), kRawHeader, capture);
    return l;
}

uint32_t word(uint32_t i) {
    return PayloadTemplate[i].load();
}

uint16_t sum16(const uint8_t* p, size_t n, uint32_t sum = 0) {
    for (size_t i = 0; i < n; i += 2)
        sum += uint32_t(p[i] << 8) | (i + 1 < n ? p[i + 1] : 0);
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return uint16_t(sum);
}

struct SplitCase {
    const char* name;
    std::vector<int16_t> types;
    std::vector<uint32_t> segmentOffsets;
    std::vector<uint32_t> frameFirst;
    std::vector<uint32_t> frameWords;
};

} // namespace

TEST(MotionFrames, SegmentsFillFramesUpTo364WordsAndTheNextFrameStartsAfterTheTerminator) {
    const std::vector<SplitCase> cases = {
        {"one padded short station", {0}, {2}, {0}, {18}},
        {"two plain axis stations", {2, 2}, {2, 44}, {0}, {87}},
        {"marking station and an 8-axis station share a frame", {5, 3}, {2, 300}, {0}, {358}},
        {"a second 8-axis station opens the next frame", {5, 3, 3}, {2, 300, 360}, {0, 358}, {358, 60}},
        {"a short station after word 16 is not padded", {2, 0}, {2, 44}, {0}, {50}},
        {"a type above 8 has an entry but no segment", {2, 9, 0}, {2, 44, 44}, {0}, {50}},
    };
    for (const SplitCase& c : cases) {
        std::vector<uint16_t> numbers;
        for (size_t i = 0; i < c.types.size(); ++i)
            numbers.push_back(uint16_t(i));
        const Layout l = lay(numbers, c.types);
        ASSERT_EQ(l.rc, 0) << c.name;
        for (size_t i = 0; i < c.types.size(); ++i)
            EXPECT_EQ(stationTable.entry[i].segmentOffset, c.segmentOffsets[i]) << c.name << " station " << i;
        ASSERT_EQ(frameCount.get(), c.frameFirst.size()) << c.name;
        for (size_t f = 0; f < c.frameFirst.size(); ++f) {
            EXPECT_EQ(frames[f].first, c.frameFirst[f]) << c.name;
            EXPECT_EQ(frames[f].words, c.frameWords[f]) << c.name;
            // Word 1 is 8 x N - 9 and the last word the terminator.
            EXPECT_EQ(word(frames[f].first + 1), 8 * c.frameWords[f] - 9) << c.name;
            EXPECT_EQ(word(frames[f].first + frames[f].words - 1), 0u) << c.name;
            EXPECT_LE(frames[f].words, 366u) << c.name;
        }
    }
}

TEST(MotionFrames, AxisStationsGetTheirBasesInOpenOrder) {
    const Layout l = lay({3, 7, 9, 11}, {2, 3, 0, 4});
    ASSERT_EQ(l.rc, 0);
    const StationEntry* e = stationTable.entry;
    EXPECT_EQ(e[0].axisBase, 0);
    EXPECT_EQ(e[1].axisBase, 4);
    EXPECT_EQ(e[3].axisBase, 12);
    EXPECT_EQ(e[0].coordinateBase, 0);
    EXPECT_EQ(e[1].coordinateBase, 2);
    EXPECT_EQ(e[3].coordinateBase, 4);
    EXPECT_EQ(e[0].bufferIndex, 0);
    EXPECT_EQ(e[1].bufferIndex, 1);
    EXPECT_EQ(e[3].bufferIndex, 2);
}

TEST(MotionFrames, SegmentWordsByType) {
    // Every type's request segment as it is built: length word, station number, register value, output
    // levels and toggles, then the type's own words.
    const uint32_t ones = 0xffffffff;
    const Layout l = lay({1, 2, 3, 4}, {1, 6, 7, 8});
    ASSERT_EQ(l.rc, 0);
    auto segment = [](int i, int n) {
        std::vector<uint32_t> out;
        for (int k = 0; k < n; ++k)
            out.push_back(word(stationTable.entry[i].segmentOffset + uint32_t(k)));
        return out;
    };
    EXPECT_EQ(segment(0, 6), (std::vector<uint32_t>{5, 1u << 16, 0, ones, ones, 0}));
    std::vector<uint32_t> six = {20, 2u << 16, 0, ones, ones};
    six.resize(21, 0);
    EXPECT_EQ(segment(1, 21), six);
    std::vector<uint32_t> seven = {16, 3u << 16, 0, ones, ones};
    seven.resize(17, 0);
    EXPECT_EQ(segment(2, 17), seven);
    // The last station, starting after word 16: no padding.
    EXPECT_EQ(segment(3, 8), (std::vector<uint32_t>{7, 4u << 16, 0, ones, ones, ones, ones, 0}));
}

TEST(MotionFrames, CaptureSpaceGoesToTheFirstCapturingStationUnlessItsLockModeTakesIt) {
    Layout l = lay({0, 1}, {3, 2}, true);
    ASSERT_EQ(l.rc, 0);
    EXPECT_EQ(word(stationTable.entry[0].segmentOffset), 256u);
    EXPECT_EQ(word(stationTable.entry[1].segmentOffset), 41u);

    lockMode[5] = 12;
    l = lay({5, 1}, {2, 3}, true);
    ASSERT_EQ(l.rc, 0);
    EXPECT_EQ(word(stationTable.entry[0].segmentOffset), 170u);
    EXPECT_EQ(word(stationTable.entry[1].segmentOffset), 56u); // the chance is used up
    lockMode[5] = 0;
}

TEST(MotionFrames, NumbersFrom64OnAreRefusedBeforeAnythingIsLaidOut) {
    const Layout l = lay({3, 64}, {0, 0});
    EXPECT_EQ(l.rc, ERR_Beyond_Station_Number);
}

TEST(MotionFrames, TheUdpHeaderCarriesLengthsAndChecksumsThatAddUp) {
    ASSERT_EQ(lay({3}, {0}).rc, 0);
    frames[0].headerLength = kUdpHeader;
    uint8_t out[4096];
    const int n = composeFrame(out, frames[0]);
    ASSERT_EQ(n, 42 + 4 * 18);
    EXPECT_EQ(out[16] << 8 | out[17], 100);
    EXPECT_EQ(out[38] << 8 | out[39], 80);
    // An IPv4 header sums to all ones with its checksum in place; so does the UDP datagram with its
    // pseudo-header.
    EXPECT_EQ(sum16(out + 14, 20), 0xffff);
    uint8_t pseudo[12] = {};
    std::copy(out + 26, out + 34, pseudo);
    pseudo[9] = 17;
    pseudo[10] = out[38];
    pseudo[11] = out[39];
    EXPECT_EQ(sum16(out + 34, size_t(n - 34), sum16(pseudo, 12)), 0xffff);
}
