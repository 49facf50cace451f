// Group-code streams: exact bytes of both forms, type table, edge cases and round trips.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/dxfreader.h"
#include "exchange/dxfwriter.h"

#include "dxf_fixture.h"

namespace {

// Builds a string from byte values, each narrowed to char. This allows embedded zero bytes, which
// a C string literal would end on.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b)
        s += static_cast<char>(v);
    return s;
}

TEST(TypeTable, OwnCodeCounts) {
    int text = 0, integer = 0, real = 0, boolean = 0;
    // Scans the program's own code range, 10000 to 22225 inclusive, which is 12226 codes.
    for (int c = 10000; c <= 22225; ++c) {
        // Int16 and Int32 are counted together. Any other kind, including Int64 and unknown codes,
        // falls to default and is not counted.
        switch (dxfReader::kindOf(c)) {
        case dxfReader::KindString:
            ++text;
            break;
        case dxfReader::KindInt16:
        case dxfReader::KindInt32:
            ++integer;
            break;
        case dxfReader::KindDouble:
            ++real;
            break;
        case dxfReader::KindBool:
            ++boolean;
            break;
        default:
            break;
        }
    }
    // 47 + 87 + 117 + 34 = 285 of the 12226 codes carry a type; every other code in the range has
    // none.
    EXPECT_EQ(text, 47);
    EXPECT_EQ(integer, 87);
    EXPECT_EQ(real, 117);
    EXPECT_EQ(boolean, 34);
    // 1072 has no type even though it lies below the range, and 22226, one past the range, has
    // none either. A negative code reads as text, and 160 is 64-bit.
    EXPECT_EQ(dxfReader::kindOf(1072), dxfReader::KindUnknown);
    EXPECT_EQ(dxfReader::kindOf(22226), dxfReader::KindUnknown);
    EXPECT_EQ(dxfReader::kindOf(-5), dxfReader::KindString);
    EXPECT_EQ(dxfReader::kindOf(160), dxfReader::KindInt64);
}

TEST(TextReader, CodeAndValueLines) {
    // Mixes CRLF and LF line ends, padded code lines and padded numbers in one stream.
    std::istringstream in(
        "  0\r\nSECTION\r\n0\r\n  lead and trail  \n  5\n1F\n  5\nxyz\n 10\n  1.5e2 \n 70\n   -6\n");
    dxfReaderAscii r(in);
    int code = -1;
    // The CR before each LF is stripped and the padding of the code line is ignored.
    ASSERT_TRUE(r.readGroup(code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(r.heldString(), "SECTION");
    ASSERT_TRUE(r.readGroup(code));
    // Unlike code lines and numbers, a text value keeps its leading and trailing blanks.
    EXPECT_EQ(r.heldString(), "  lead and trail  ");
    ASSERT_TRUE(r.readGroup(code));
    EXPECT_EQ(code, 5);
    // Handles are read as hex: 1F is 31.
    EXPECT_EQ(r.heldHandle(), 31);
    ASSERT_TRUE(r.readGroup(code));
    // Text that is not hex is held as handle 0 and does not stop the read.
    EXPECT_EQ(r.heldHandle(), 0);
    ASSERT_TRUE(r.readGroup(code));
    // Blanks around 1.5e2 are tolerated, and the value is read as 150.
    EXPECT_DOUBLE_EQ(r.heldDouble(), 150.0);
    ASSERT_TRUE(r.readGroup(code));
    EXPECT_EQ(code, 70);
    EXPECT_EQ(r.heldInt(), -6);
    // Once the last group has been read, the next call returns false at the end of the input.
    EXPECT_FALSE(r.readGroup(code));
}

TEST(TextReader, IntegersAtTheEdgesOfTheirRange) {
    // Int32 max and min under code 70 and int64 max and min under code 160, then the most negative
    // 32-bit value used as a code line.
    std::istringstream in(" 70\n2147483647\n 70\n-2147483648\n160\n9223372036854775807\n160\n"
                          "-9223372036854775808\n-2147483648\nx\n");
    dxfReaderAscii r(in);
    int code = 0;
    ASSERT_TRUE(r.readGroup(code));
    EXPECT_EQ(r.heldInt(), 2147483647);
    ASSERT_TRUE(r.readGroup(code));
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in int.
    EXPECT_EQ(r.heldInt(), -2147483647 - 1);
    ASSERT_TRUE(r.readGroup(code));
    EXPECT_EQ(code, 160);
    // Both 64-bit edge values must be read without failing; only their codes are checked.
    ASSERT_TRUE(r.readGroup(code));
    ASSERT_TRUE(r.readGroup(code));
    EXPECT_EQ(code, -2147483647 - 1);
    // A negative code takes its value as text, as kindOf reports for negative codes.
    EXPECT_EQ(r.heldString(), "x");
}

// Code 999 comments are returned as ordinary groups until setSkipComments(true); the switch
// applies from the next read on.
TEST(TextReader, CommentsSkippedOnlyWhenAsked) {
    std::istringstream in("999\nhead\n  0\nSECTION\n999\nlater\n  2\nHEADER\n");
    dxfReaderAscii r(in);
    int code = 0;
    ASSERT_TRUE(r.readGroup(code));
    EXPECT_EQ(code, 999);
    EXPECT_EQ(r.heldString(), "head");
    ASSERT_TRUE(r.readGroup(code));
    r.setSkipComments(true);
    // The second comment, "later", is skipped, so this read returns the group with code 2.
    ASSERT_TRUE(r.readGroup(code));
    EXPECT_EQ(code, 2);
    EXPECT_EQ(r.heldString(), "HEADER");
}

// In text form an untyped code such as 1072 is still read, with its value as text; the binary
// reader stops on it instead.
TEST(TextReader, UnknownCodeReadAsTextLastLineWithoutFeedFails) {
    std::istringstream in("1072\nwhatever\n  0\nEOF");
    dxfReaderAscii r(in);
    int code = 0;
    ASSERT_TRUE(r.readGroup(code));
    EXPECT_EQ(code, 1072);
    EXPECT_EQ(r.heldString(), "whatever");
    // A last value line without a line feed makes the read fail, yet the code and the text of that
    // group are still held.
    EXPECT_FALSE(r.readGroup(code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(r.heldString(), "EOF");
}

// Codes are right-aligned in three columns, and wider codes such as 10082 are written as they
// stand. Integer values, including int64, are right-aligned in five columns. Reals use the fewest
// digits shown (1, 0.1, 1e-05, 1e+16), while 1/3 takes sixteen digits, and true is written as 1.
TEST(TextWriter, Layout) {
    std::ostringstream out;
    dxfWriterAscii w(out);
    w.writeStringGroup(0, "SECTION");
    w.writeInt16Group(70, 6);
    w.writeInt32Group(90, 123456);
    w.writeDoubleGroup(10, 1.0);
    w.writeDoubleGroup(20, 0.1);
    w.writeDoubleGroup(30, 1e-5);
    w.writeDoubleGroup(40, 1.0 / 3.0);
    w.writeDoubleGroup(41, 1e16);
    w.writeBoolGroup(290, true);
    w.writeInt32Group(10082, 3);
    w.writeInt64Group(160, 7);
    EXPECT_EQ(out.str(), "  0\nSECTION\n 70\n    6\n 90\n123456\n 10\n1\n 20\n0.1\n 30\n1e-05\n 40\n"
                         "0.3333333333333333\n 41\n1e+16\n290\n1\n10082\n    3\n160\n    7\n");
}

// Only ASCII letters are upper-cased. The UTF-8 é is converted to its single byte in the selected
// encoding and keeps its lower case.
TEST(TextWriter, UpperGroupTouchesOnlyAsciiLetters) {
    std::ostringstream out;
    dxfWriterAscii w(out);
    w.encoding().selectVersion(AC1015, true);
    w.writeUtf8UpperGroup(8, "layer\xC3\xA9x");
    EXPECT_EQ(out.str(), "  8\nLAYER\xE9X\n");
}

// One group to write in binary form: i holds the int or bool value, d the real and s the text.
// expected holds the exact bytes the writer must produce.
struct BinaryCase {
    const char* name;
    DRW_BinaryLayout layout;
    int kind; // 0 string, 1 int, 2 double, 3 bool
    int code;
    int i;
    double d;
    const char* s;
    std::string expected;
};

class BinaryBytes : public ::testing::TestWithParam<BinaryCase> {};

// Writes a single group in the case's layout and compares the bytes exactly, then reads the same
// bytes back in that layout.
TEST_P(BinaryBytes, ExactBytesAndBack) {
    const BinaryCase& c = GetParam();
    std::ostringstream out;
    dxfWriterBinary w(out, c.layout);
    if (c.kind == 0)
        w.writeStringGroup(c.code, c.s);
    else if (c.kind == 1)
        w.writeInt16Group(c.code, c.i);
    else if (c.kind == 2)
        w.writeDoubleGroup(c.code, c.d);
    else
        w.writeBoolGroup(c.code, c.i != 0);
    EXPECT_EQ(out.str(), c.expected) << c.name;

    // An end record, code 0 with text EOF and its closing zero byte, follows the group so that the
    // reader has a complete stream to read.
    std::istringstream in(out.str() + bytes({0, 0}) + "EOF" + std::string(1, '\0'));
    dxfReaderBinary r(in, c.layout);
    int code = -1;
    ASSERT_TRUE(r.readGroup(code)) << c.name;
    EXPECT_EQ(code, c.code);
    // Bools fall to the last branch and are compared as held integers.
    if (c.kind == 0)
        EXPECT_EQ(r.heldString(), c.s);
    else if (c.kind == 2)
        EXPECT_EQ(r.heldDouble(), c.d);
    else
        EXPECT_EQ(r.heldInt(), c.i);
}

// From the byte counts of the expected strings: Native4 widens an int16 value from two bytes to
// four, while a bool takes one byte in both layouts. Code 370 keeps a two-byte value, and code
// 10082 takes four. Text ends with a zero byte. Code 310 is written as a count and the bytes its
// hex spells, and it reads back as the same hex text.
INSTANTIATE_TEST_SUITE_P(
    Forms, BinaryBytes,
    ::testing::Values(
        BinaryCase{"int16 published", DRW_BinaryLayout::Published, 1, 70, 6, 0, "", bytes({0x46, 0, 6, 0})},
        BinaryCase{"int16 native", DRW_BinaryLayout::Native4, 1, 70, 6, 0, "", bytes({0x46, 0, 6, 0, 0, 0})},
        BinaryCase{"int32 published", DRW_BinaryLayout::Published, 1, 90, -2, 0, "",
                   bytes({0x5A, 0, 0xFE, 0xFF, 0xFF, 0xFF})},
        BinaryCase{"370 published", DRW_BinaryLayout::Published, 1, 370, -3, 0, "",
                   bytes({0x72, 1, 0xFD, 0xFF})},
        BinaryCase{"own int published", DRW_BinaryLayout::Published, 1, 10082, 5, 0, "",
                   bytes({0x62, 0x27, 5, 0, 0, 0})},
        BinaryCase{"bool", DRW_BinaryLayout::Published, 3, 290, 1, 0, "", bytes({0x22, 1, 1})},
        BinaryCase{"bool native", DRW_BinaryLayout::Native4, 3, 290, 1, 0, "", bytes({0x22, 1, 1})},
        BinaryCase{"real", DRW_BinaryLayout::Published, 2, 10, 0, 1.5, "",
                   bytes({0x0A, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F})},
        BinaryCase{"text", DRW_BinaryLayout::Native4, 0, 1, 0, 0, "AB", bytes({1, 0, 0x41, 0x42, 0})},
        BinaryCase{"chunk", DRW_BinaryLayout::Published, 0, 310, 0, 0, "00FF10",
                   bytes({0x36, 1, 3, 0, 0xFF, 0x10})}));

TEST(BinaryReader, UnknownCodeStops) {
    // The first group is code 0 with text "A". The next code has no type, so the read fails, yet
    // code still reports 1072.
    std::istringstream in(bytes({0, 0, 'A', 0, 0x30, 0x04, 'x', 0}));
    dxfReaderBinary r(in);
    int code = 0;
    ASSERT_TRUE(r.readGroup(code));
    EXPECT_FALSE(r.readGroup(code));
    EXPECT_EQ(code, 1072);
}

// Group 90 in the two binary layouts. Old native files wrote its value in 2 bytes; read in 4,
// the value swallows the next code and the 2 bytes after it read as a code without a type. The
// 4-byte layout takes the value as 2 bytes only then, when the swallowed half has a type and the
// code after it has none; a sound file never holds a code without a type and is read as it stands.
// The published layout keeps group 90 in 4 bytes in every file and never steps back.
struct NinetyCase {
    const char* name;
    // Raw binary input for the reader.
    std::string bytes;
    DRW_BinaryLayout layout;
    std::vector<std::pair<int, std::string>> expected; // groups read: code and value as text
    dxfReader::Status last;                            // how the read after them ends
};

class GroupNinety : public ::testing::TestWithParam<NinetyCase> {};

// Reads each expected group, then expects one more read to fail with the case's status. The
// failure text is printed when a read goes wrong.
TEST_P(GroupNinety, OneRuleForBothLayouts) {
    const NinetyCase& c = GetParam();
    std::istringstream in(c.bytes);
    dxfReaderBinary r(in, c.layout);
    int code = 0;
    for (const auto& g : c.expected) {
        ASSERT_TRUE(r.readGroup(code)) << c.name << ": " << r.failure();
        EXPECT_EQ(code, g.first) << c.name;
        const bool text = dxfReader::kindOf(code) == dxfReader::KindString;
        // Values are compared as decimal text, so one list can hold both text and integer groups.
        EXPECT_EQ(text ? r.heldString() : std::to_string(r.heldInt()), g.second) << c.name << " group " << code;
    }
    EXPECT_FALSE(r.readGroup(code)) << c.name;
    EXPECT_EQ(r.status(), c.last) << c.name << ": " << r.failure();
}

using dxftest::binCode;
using dxftest::binInt;
using dxftest::binText;
using St = dxfReader::Status;

// Group 90 = 7 in 2 bytes, then group 1 "ABCD": the misread code would be "AB" (16961).
const std::string kShortNinety = binInt(90, 7, 2) + binText(1, "ABCD");
// Group 90 = 12345 in 4 bytes, then one of the program's own codes, above 2000.
const std::string kNinetyThenOwnCode = binInt(90, 12345) + binText(10531, "pen");

// In the published layout, the short 7 plus the next group's code 1 in the upper half give 1 ×
// 65536 + 7 = 65543. The reader then meets the untyped code "AB" and stops. For 12345 the upper
// half is 0, a typed code, but 10531 after it has a type, so the value stays four bytes.
INSTANTIATE_TEST_SUITE_P(
    Layouts, GroupNinety,
    ::testing::Values(
        NinetyCase{"old file, native", kShortNinety, DRW_BinaryLayout::Native4, {{90, "7"}, {1, "ABCD"}}, St::End},
        NinetyCase{"old file, published", kShortNinety, DRW_BinaryLayout::Published, {{90, "65543"}},
                   St::UnknownCode},
        NinetyCase{"own code after 90, native", kNinetyThenOwnCode, DRW_BinaryLayout::Native4,
                   {{90, "12345"}, {10531, "pen"}}, St::End},
        NinetyCase{"own code after 90, published", kNinetyThenOwnCode, DRW_BinaryLayout::Published,
                   {{90, "12345"}, {10531, "pen"}}, St::End},
        // The value's upper half is no typed code: nothing was swallowed, and the code after it
        // stops the read where it stands.
        NinetyCase{"untyped upper half", binInt(90, 0x7FFF0001) + binCode(30000) + "xy",
                   DRW_BinaryLayout::Native4, {{90, std::to_string(0x7FFF0001)}}, St::UnknownCode},
        // A short value at the very end: nothing follows to tell, the value stays 4 bytes.
        NinetyCase{"90 last", binInt(90, 5), DRW_BinaryLayout::Native4, {{90, "5"}}, St::End}), dxftest::NameOfCase());

// Where a read stopped, by an independent count of the input: the line of the group's code line
// or the byte offset of its code from the start of the stream.
struct PlaceCase {
    // The stream's input bytes; groupsOk is how many reads must succeed before the failing one,
    // and where is the expected position text.
    const char* name;
    std::string input;
    bool binary;
    std::size_t skip; // bytes before the reader's start (the binary sentinel of a file)
    int groupsOk;
    dxfReader::Status status;
    std::string where;
};

class ReaderPlace : public ::testing::TestWithParam<PlaceCase> {};

// Reads groupsOk groups, then checks the status, the place text and the group count of the read
// that fails.
TEST_P(ReaderPlace, StatusAndWhere) {
    const PlaceCase& c = GetParam();
    std::istringstream in(c.input);
    // Starting past the skipped bytes shows that offsets still count from the stream's start: the
    // "binary file, value cut" case reports the sentinel size plus the section record.
    in.seekg(static_cast<std::streamoff>(c.skip));
    std::unique_ptr<dxfReader> r;
    if (c.binary)
        r.reset(new dxfReaderBinary(in, DRW_BinaryLayout::Published));
    else
        r.reset(new dxfReaderAscii(in));
    // Before any read, the place text is fixed and counts no groups.
    EXPECT_EQ(r->where(), "before the first group, after 0 groups");
    int code = 0;
    for (int k = 0; k < c.groupsOk; ++k)
        ASSERT_TRUE(r->readGroup(code)) << c.name;
    EXPECT_FALSE(r->readGroup(code)) << c.name;
    EXPECT_EQ(r->status(), c.status) << c.name;
    EXPECT_FALSE(r->failure().empty()) << c.name;
    EXPECT_EQ(r->groupsRead(), c.groupsOk) << c.name;
    // Naming a section and record appends them to the place text.
    EXPECT_EQ(r->where("ENTITIES", "LINE"), c.where + " in section ENTITIES, record LINE") << c.name;
    // Once stopped, the reader reads nothing more, even where what follows would read as a group.
    EXPECT_FALSE(r->readGroup(code)) << c.name;
    EXPECT_EQ(r->status(), c.status) << c.name;
    EXPECT_EQ(r->where(), c.where) << c.name;
}

const std::string kSectionBin = dxftest::binText(0, "SECTION");
const std::string kSentinelBin = dxftest::kBinarySentinel;

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderPlace,
    ::testing::Values(
        PlaceCase{"text, value missing", "  0\nSECTION\n  2\nENTITIES\n 10\n", false, 0, 2, St::Truncated,
                  "at line 5 (group code 10), after 2 groups"},
        PlaceCase{"text, end", "  0\nSECTION\n", false, 0, 1, St::End, "at line 3 (end of file), after 1 group"},
        PlaceCase{"text, code line cut", "  0\nSECTION\n 1", false, 0, 1, St::Truncated,
                  "at line 3 (inside a group code), after 1 group"},
        PlaceCase{"binary, code without type", kSectionBin + binCode(1072) + binText(8, "x"), true, 0, 1, St::UnknownCode,
                  "at byte offset " + std::to_string(kSectionBin.size()) + " (group code 1072), after 1 group"},
        PlaceCase{"binary file, value cut", kSentinelBin + kSectionBin + binCode(10) + "1234", true,
                  kSentinelBin.size(), 1, St::Truncated,
                  "at byte offset " + std::to_string(kSentinelBin.size() + kSectionBin.size()) +
                      " (group code 10), after 1 group"},
        // Numbers too long for 64 bits once overflowed while they were read.
        PlaceCase{"text, code beyond 64 bits", "  0\nSECTION\n9999999999999999999\nx\n", false, 0, 1,
                  St::OutOfRange, "at line 3 (inside a group code), after 1 group"},
        PlaceCase{"text, code beyond 32 bits", "  0\nSECTION\n-2147483649\nx\n", false, 0, 1, St::OutOfRange,
                  "at line 3 (inside a group code), after 1 group"},
        PlaceCase{"text, integer beyond 32 bits", "  0\nSECTION\n 70\n2147483648\n", false, 0, 1,
                  St::OutOfRange, "at line 3 (group code 70), after 1 group"},
        PlaceCase{"text, 64-bit integer beyond 64 bits", "  0\nSECTION\n160\n-9223372036854775809\n", false, 0, 1,
                  St::OutOfRange, "at line 3 (group code 160), after 1 group"},
        PlaceCase{"binary, end", kSectionBin, true, 0, 1, St::End,
                  "at byte offset " + std::to_string(kSectionBin.size()) + " (end of file), after 1 group"}), dxftest::NameOfCase());

// In both streams the first record's code takes one byte, and the reader keeps that code width for
// what follows. The second group must come back as code 10082 holding 7.
TEST(BinaryReader, CodeWidthFollowsTheFirstRecord) {
    for (const std::string& first :
         {bytes({0}) + "SECTION" + bytes({0}), bytes({2}) + "HEADER" + bytes({0})}) {
        std::istringstream in(first + bytes({255, 0x62, 0x27, 7, 0, 0, 0}));
        dxfReaderBinary r(in);
        int code = -1;
        ASSERT_TRUE(r.readGroup(code));
        ASSERT_TRUE(r.readGroup(code));
        EXPECT_EQ(code, 10082);
        EXPECT_EQ(r.heldInt(), 7);
    }
}

// A group whose value is cut short must make readGroup fail rather than return a partial number.
TEST(BinaryReader, TruncatedValueFails) {
    std::istringstream in(bytes({10, 0, 0, 0, 0}));
    dxfReaderBinary r(in);
    int code = 0;
    EXPECT_FALSE(r.readGroup(code));
}

// Every form reads back exactly what it wrote.
struct Group {
    // kind selects which of s, i or d holds the value, and which write and read calls are used.
    int code;
    int kind; // 0 string, 1 int16, 2 int32, 3 double, 4 bool, 5 int64
    std::string s;
    long long i;
    double d;
};

// Writes each group with the call that matches its kind. Int64 values pass through an unsigned
// cast.
void writeAll(dxfWriter& w, const std::vector<Group>& groups) {
    for (const Group& g : groups) {
        switch (g.kind) {
        case 0:
            w.writeStringGroup(g.code, g.s);
            break;
        case 1:
            w.writeInt16Group(g.code, static_cast<int>(g.i));
            break;
        case 2:
            w.writeInt32Group(g.code, static_cast<int>(g.i));
            break;
        case 3:
            w.writeDoubleGroup(g.code, g.d);
            break;
        case 4:
            w.writeBoolGroup(g.code, g.i != 0);
            break;
        case 5:
            w.writeInt64Group(g.code, static_cast<std::uint64_t>(g.i));
            break;
        }
    }
}

// Reads every group back and then expects the stream to be exhausted. text matters only for int64:
// the text form returns it through heldInt, the binary form through heldInt64.
void checkAll(dxfReader& r, const std::vector<Group>& groups, bool text) {
    for (const Group& g : groups) {
        int code = -1;
        ASSERT_TRUE(r.readGroup(code)) << g.code;
        ASSERT_EQ(code, g.code);
        switch (g.kind) {
        case 0:
            EXPECT_EQ(r.heldString(), g.s);
            break;
        case 1:
        case 2:
        case 4:
            EXPECT_EQ(r.heldInt(), g.i) << g.code;
            break;
        case 3:
            // Reals are compared within a relative 1e-15, so a printed form only needs to keep
            // about that many digits.
            EXPECT_NEAR(r.heldDouble(), g.d, std::abs(g.d) * 1e-15) << g.code;
            break;
        case 5:
            if (text)
                EXPECT_EQ(r.heldInt(), g.i);
            else
                EXPECT_EQ(r.heldInt64(), static_cast<std::uint64_t>(g.i));
            break;
        }
    }
    int code = 0;
    EXPECT_FALSE(r.readGroup(code));
}

// Covers edge values: the int16 minimum, the int32 maximum, a negative 1071, 1e-300, π, typed own
// codes, empty text, a trailing blank, and EOF as the final group. It is built once and shared by
// both round trips.
const std::vector<Group>& sample() {
    static const std::vector<Group> g = {{0, 0, "SECTION", 0, 0},
                                         {2, 0, "HEADER", 0, 0},
                                         {9, 0, "$ACADVER", 0, 0},
                                         {1, 0, "AC1015", 0, 0},
                                         {70, 1, "", -32768, 0},
                                         {62, 1, "", 256, 0},
                                         {90, 2, "", 2147483647, 0},
                                         {420, 2, "", 0x123456, 0},
                                         {1071, 2, "", -7, 0},
                                         {1070, 1, "", 12, 0},
                                         {10, 3, "", 0, -1234.5678},
                                         {40, 3, "", 0, 1e-300},
                                         {50, 3, "", 0, 3.141592653589793},
                                         {290, 4, "", 1, 0},
                                         {280, 1, "", 3, 0},
                                         {160, 5, "", 123456789, 0},
                                         {10500, 2, "", 42, 0},
                                         {10502, 3, "", 0, 0.25},
                                         {10000, 4, "", 1, 0},
                                         {11001, 0, "name", 0, 0},
                                         {310, 0, "DEADBEEF", 0, 0},
                                         {1004, 0, "", 0, 0},
                                         {1, 0, "", 0, 0},
                                         {300, 0, "with blanks ", 0, 0},
                                         {0, 0, "EOF", 0, 0}};
    return g;
}

TEST(RoundTrip, TextForm) {
    std::stringstream s;
    dxfWriterAscii w(s);
    writeAll(w, sample());
    // Reads from the same stringstream the writer filled; its read position is still at the start.
    dxfReaderAscii r(s);
    checkAll(r, sample(), true);
}

// The published layout with long and with short codes, and Native4 with long codes; each is read
// back with the layout it was written in.
TEST(RoundTrip, BinaryForms) {
    struct Form {
        DRW_BinaryLayout layout;
        bool shortCodes;
    } forms[] = {{DRW_BinaryLayout::Published, false},
                 {DRW_BinaryLayout::Published, true},
                 {DRW_BinaryLayout::Native4, false}};
    for (const Form& f : forms) {
        std::stringstream s;
        dxfWriterBinary w(s, f.layout, f.shortCodes);
        writeAll(w, sample());
        std::istringstream in(s.str());
        dxfReaderBinary r(in, f.layout);
        checkAll(r, sample(), false);
    }
}

// writeStringGroupAt stores where the value was written. overwriteAt later replaces it, and both
// values are eight characters, so the groups after it stay where they were.
TEST(Patching, ValueWrittenEarlierIsReplacedInPlace) {
    std::stringstream s;
    dxfWriterAscii w(s);
    w.writeStringGroup(9, "$HANDSEED");
    std::streamoff at = -1;
    ASSERT_TRUE(w.writeStringGroupAt(5, "00000000", &at));
    w.writeStringGroup(0, "EOF");
    ASSERT_TRUE(w.overwriteAt(at, "0000002A"));
    EXPECT_EQ(s.str(), "  9\n$HANDSEED\n  5\n0000002A\n  0\nEOF\n");
}

} // namespace
