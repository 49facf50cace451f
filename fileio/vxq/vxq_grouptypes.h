#pragma once
// Value type of every group code of a vxq file. Reader and writer share this one table: in the
// binary form a value has no length of its own, so a group written with another width than the
// table gives its code leaves the reader out of step for the rest of the file.

#include <cstddef>

enum class VxqGroupType {
    None,   ///< no type: the binary reader cannot step over the value
    Text,   ///< bytes up to a zero byte
    Int32,  ///< 4 bytes, also for the codes that published DXF keeps in 2 bytes
    Int64,  ///< 8 bytes
    Double, ///< 8 bytes IEEE 754
    Flag    ///< 1 byte
};

/// Type of a group code; VxqGroupType::None for a code outside the table.
VxqGroupType vxqGroupType(int code);

/// Number of the program's own codes (10000 up) that carry a type, per type; for checks.
std::size_t vxqOwnCodeCount(VxqGroupType type);
