/*
 * Maps each group code to the kind and width of its value through one flat byte table. Two lists
 * of inclusive code ranges feed the table: published DXF codes below 1072, and the program's own
 * codes from 10000 to 22225. They are poured into a 22226-entry array the first time any lookup
 * runs, and a code that no range covers stays 0, which is VxqGroupType::None. vxqGroupType then
 * answers by indexing, and vxqOwnCodeCount walks the own-code span through that same lookup.
 */
#include "fileio/vxq/vxq_grouptypes.h"

#include <array>
#include <mutex>

namespace {

// One inclusive run of codes that share a type; first equal to last marks a single code, so
// {10548, 10562, I} covers 15 codes.
struct CodeRange {
    int first;
    int last;
    VxqGroupType type;
};

constexpr VxqGroupType T = VxqGroupType::Text;
constexpr VxqGroupType I = VxqGroupType::Int32;
constexpr VxqGroupType L = VxqGroupType::Int64;
constexpr VxqGroupType D = VxqGroupType::Double;
constexpr VxqGroupType F = VxqGroupType::Flag;

// clang-format off
// Published DXF codes below 1072.
constexpr CodeRange kDxfRanges[] = {
    {0, 9, T},       {10, 59, D},     {60, 99, I},     {100, 100, T},   {101, 101, I},   {102, 102, T},
    {103, 104, I},   {105, 105, T},   {106, 109, I},   {110, 149, D},   {150, 159, I},   {160, 169, L},
    {170, 179, I},   {180, 209, F},   {210, 239, D},   {240, 269, F},   {270, 289, I},   {290, 299, F},
    {300, 369, T},   {370, 389, I},   {390, 399, T},   {400, 409, I},   {410, 419, T},   {420, 429, I},
    {430, 439, T},   {440, 459, I},   {460, 469, D},   {470, 480, T},   {481, 998, D},   {999, 1008, T},
    {1009, 1059, D}, {1060, 1071, I},
};

// The program's own codes.
constexpr CodeRange kOwnRanges[] = {
    // text
    {10002, 10002, T}, {10006, 10011, T}, {10022, 10022, T}, {10024, 10029, T}, {10032, 10033, T},
    {10051, 10051, T}, {10058, 10058, T}, {10095, 10097, T}, {10108, 10108, T}, {10501, 10501, T},
    {10531, 10531, T}, {10563, 10564, T}, {10600, 10614, T}, {10711, 10711, T}, {10720, 10720, T},
    {10803, 10803, T}, {10820, 10820, T}, {11001, 11001, T}, {22225, 22225, T},
    // 32-bit integer
    {10001, 10001, I}, {10003, 10003, I}, {10012, 10012, I}, {10020, 10021, I}, {10023, 10023, I},
    {10030, 10031, I}, {10045, 10046, I}, {10049, 10049, I}, {10064, 10065, I}, {10076, 10076, I},
    {10082, 10094, I}, {10098, 10098, I}, {10100, 10107, I}, {10114, 10118, I}, {10500, 10500, I},
    {10548, 10562, I}, {10615, 10615, I}, {10700, 10704, I}, {10713, 10713, I}, {10804, 10807, I},
    {10819, 10819, I}, {10821, 10822, I}, {10848, 10853, I}, {10857, 10857, I}, {10863, 10863, I},
    {10871, 10873, I}, {10906, 10906, I}, {10912, 10912, I}, {10914, 10914, I}, {20000, 20001, I},
    // double
    {10041, 10042, D}, {10044, 10044, D}, {10052, 10056, D}, {10060, 10063, D}, {10066, 10066, D},
    {10070, 10075, D}, {10109, 10113, D}, {10200, 10200, D}, {10502, 10530, D}, {10705, 10710, D},
    {10714, 10719, D}, {10800, 10802, D}, {10810, 10818, D}, {10823, 10838, D}, {10854, 10856, D},
    {10860, 10862, D}, {10864, 10867, D}, {10870, 10870, D}, {10874, 10874, D}, {10901, 10904, D},
    {10907, 10911, D}, {10913, 10913, D}, {22223, 22223, D},
    // one-byte flag
    {10000, 10000, F}, {10040, 10040, F}, {10043, 10043, F}, {10047, 10048, F}, {10050, 10050, F},
    {10057, 10057, F}, {10059, 10059, F}, {10067, 10069, F}, {10077, 10081, F}, {10712, 10712, F},
    {10839, 10847, F}, {10858, 10859, F}, {10900, 10900, F}, {10905, 10905, F}, {10915, 10916, F},
    {10950, 10950, F}, {22224, 22224, F},
};

// clang-format on

constexpr int kOwnFirst = 10000;
constexpr int kOwnLast = 22225;

// Flat lookup: one byte per code from 0 to the highest own code; built once.
struct Table {
    // Value-initialised to zero, so every code that no range lists reads back as the enumerator
    // with value 0, None.
    std::array<unsigned char, kOwnLast + 1> types{};
    // All DXF ranges end by 1071 and all own ranges begin at 10000, so the two loops never write
    // the same entry and their order does not change the result.
    Table() {
        for (const CodeRange& r : kDxfRanges)
            for (int c = r.first; c <= r.last; ++c)
                types[c] = static_cast<unsigned char>(r.type);
        for (const CodeRange& r : kOwnRanges)
            for (int c = r.first; c <= r.last; ++c)
                types[c] = static_cast<unsigned char>(r.type);
    }
};

// The function-local static is constructed on the first call, and the language makes that happen
// once even when several threads call first; every later call returns the same table.
const Table& table() {
    static const Table t;
    return t;
}

} // namespace

// Example: 10550 lies in {10548, 10562} and yields Int32, 1072 lies in the gap after the DXF list
// and yields None, and 30000 is past the table and yields None without indexing.
VxqGroupType vxqGroupType(int code) {
    if (code < 0)
        return VxqGroupType::Text; // the text form may carry negative codes; they hold texts
    if (code > kOwnLast)
        return VxqGroupType::None;
    return static_cast<VxqGroupType>(table().types[code]);
}

// Calls vxqGroupType for each of the 12226 codes from 10000 to 22225; asked for None, it counts
// the unlisted gaps in that span.
std::size_t vxqOwnCodeCount(VxqGroupType type) {
    std::size_t n = 0;
    for (int c = kOwnFirst; c <= kOwnLast; ++c)
        if (vxqGroupType(c) == type)
            ++n;
    return n;
}
