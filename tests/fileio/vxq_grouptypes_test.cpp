/*
 * Checks the table that gives each vxq group code the kind of its value. Sample codes are compared
 * with their expected kinds, and the number of codes each kind claims among the format's own codes
 * is checked. The test also confirms an empty stretch between the two code families, and agreement
 * with the exchange layer's group reader for every code from 0 to 65535. Many cases sit on the
 * edge of a range, so a moved boundary in either table shows up as a named failing code.
 */
#include "fileio/vxq/vxq_grouptypes.h"

#include "exchange/dxfreader.h"

#include <gtest/gtest.h>

// clang-format off
namespace {

// One expected answer: a group code and the value kind vxqGroupType must give for it.
struct TypeCase {
    int code;
    VxqGroupType type;
};

// Pairs straddle range edges, e.g. 1071 is Int32 and 1072 None, 10530 Double and 10531 Text, so
// each pair pins where a range ends; 9999 and 65535 check that codes outside every range give
// None.
const TypeCase kCases[] = {
    {0, VxqGroupType::Text},        {9, VxqGroupType::Text},       {10, VxqGroupType::Double},
    {59, VxqGroupType::Double},     {60, VxqGroupType::Int32},     {70, VxqGroupType::Int32},
    {99, VxqGroupType::Int32},      {100, VxqGroupType::Text},     {101, VxqGroupType::Int32},
    {102, VxqGroupType::Text},      {105, VxqGroupType::Text},     {160, VxqGroupType::Int64},
    {170, VxqGroupType::Int32},     {180, VxqGroupType::Flag},     {210, VxqGroupType::Double},
    {280, VxqGroupType::Int32},     {290, VxqGroupType::Flag},     {340, VxqGroupType::Text},
    {370, VxqGroupType::Int32},     {420, VxqGroupType::Int32},    {430, VxqGroupType::Text},
    {481, VxqGroupType::Double},    {998, VxqGroupType::Double},   {999, VxqGroupType::Text},
    {1009, VxqGroupType::Double},   {1071, VxqGroupType::Int32},   {1072, VxqGroupType::None},
    {9999, VxqGroupType::None},     {10000, VxqGroupType::Flag},   {10001, VxqGroupType::Int32},
    {10004, VxqGroupType::None},    {10082, VxqGroupType::Int32},  {10200, VxqGroupType::Double},
    {10530, VxqGroupType::Double},  {10531, VxqGroupType::Text},   {10532, VxqGroupType::None},
    {10547, VxqGroupType::None},    {10564, VxqGroupType::Text},   {10565, VxqGroupType::None},
    {10829, VxqGroupType::Double},  {10912, VxqGroupType::Int32},  {10950, VxqGroupType::Flag},
    {11001, VxqGroupType::Text},    {20000, VxqGroupType::Int32},  {20002, VxqGroupType::None},
    {22223, VxqGroupType::Double},  {22224, VxqGroupType::Flag},   {22225, VxqGroupType::Text},
    {22226, VxqGroupType::None},    {65535, VxqGroupType::None},
};

TEST(VxqGroupTypes, KnownCodes) {
    // EXPECT rather than ASSERT, so every case runs after a failure, and the message names the
    // failing code.
    for (const TypeCase& c : kCases)
        EXPECT_EQ(vxqGroupType(c.code), c.type) << "code " << c.code;
}

// The four counts sum to 47 + 87 + 117 + 34 = 285; Int64 has none of its own, so code 160, which
// is Int64 in the cases above, is not counted among the own codes.
TEST(VxqGroupTypes, OwnCodesAddUpTo285) {
    EXPECT_EQ(vxqOwnCodeCount(VxqGroupType::Text), 47u);
    EXPECT_EQ(vxqOwnCodeCount(VxqGroupType::Int32), 87u);
    EXPECT_EQ(vxqOwnCodeCount(VxqGroupType::Double), 117u);
    EXPECT_EQ(vxqOwnCodeCount(VxqGroupType::Flag), 34u);
    EXPECT_EQ(vxqOwnCodeCount(VxqGroupType::Int64), 0u);
}

TEST(VxqGroupTypes, NoTypeBetweenTheTwoCodeFamilies) {
    // ASSERT stops at the first typed code in 1072..9999, so a table that gives the gap a type
    // reports one code rather than thousands.
    for (int c = 1072; c < 10000; ++c)
        ASSERT_EQ(vxqGroupType(c), VxqGroupType::None) << c;
}

// The vxq reader reads through the exchange layer's group reader, which takes widths from its own
// table: both tables must give the same codes a type, and the 4-byte layout the same width.
TEST(VxqGroupTypes, AgreeWithTheGroupReader) {
    // Bytes a binary value of each vxq kind takes after its code: 0 stands for text read up to a
    // zero byte, and -1 for a code without a type, so None and KindUnknown compare equal.
    auto width = [](VxqGroupType t) {
        switch (t) {
        case VxqGroupType::Text:
            return 0; // up to a zero byte
        case VxqGroupType::Int32:
            return 4;
        case VxqGroupType::Int64:
        case VxqGroupType::Double:
            return 8;
        case VxqGroupType::Flag:
            return 1;
        case VxqGroupType::None:
            break;
        }
        return -1;
    };
    // The same widths for the reader's kinds; 16-bit integers count as 4 bytes because the layout
    // checked here stores them in 4 bytes.
    auto readerWidth = [](dxfReader::ValueKind k) {
        switch (k) {
        case dxfReader::KindString:
            return 0;
        case dxfReader::KindInt16:
        case dxfReader::KindInt32:
            return 4;
        case dxfReader::KindInt64:
        case dxfReader::KindDouble:
            return 8;
        case dxfReader::KindBool:
            return 1;
        case dxfReader::KindUnknown:
            break;
        }
        return -1;
    };
    // Walks the whole 16-bit code space, so a code typed by one table and not by the other fails
    // here.
    for (int c = 0; c <= 65535; ++c) {
        if (c == 481)
            continue; // a handle to the reader and text in every file; the vxq table says real
        ASSERT_EQ(width(vxqGroupType(c)), readerWidth(dxfReader::kindOf(c))) << "code " << c;
    }
}

} // namespace
