#pragma once
// Shared pieces of the vxq tests: a small drawing of the record kinds that need care when read
// (nested loops, variable texts, laser parameters), written to a file.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "fileio/vxq/vxq_recordstore.h"
#include "fileio/vxq/vxqrw.h"

namespace vxqtest {

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A line, a combined entity with one nested loop, a variable text and one pen of laser
// parameters, written to `path` in the given form; returns the file's bytes.
inline std::string writeSmallDrawing(const std::string& path, bool binary) {
    vxqRecordStore s;
    auto line = std::make_shared<DRW_Line>();
    line->secPoint = DRW_Coord(1, 2, 0);
    auto combine = std::make_shared<DRW_Combine>();
    auto loop = std::make_shared<DRW_HatchLoop>(0);
    loop->objlist.push_back(std::make_shared<DRW_Circle>());
    combine->appendLoop(loop);
    auto text = std::make_shared<DRW_MTextVxq>();
    text->text = "abc";
    text->varItems.push_back({DRW_Variant(10001, 1), DRW_Variant(10002, "x"), DRW_Variant(10033, "")});
    s.entities = {line, combine, text};
    DRW_LaserParam lp;
    DRW_VariantList pen{DRW_Variant(10531, "p")};
    for (int c = 10502; c <= 10530; ++c)
        pen.emplace_back(c, 1.0);
    lp.penParams.push_back(pen);
    s.laserParams.push_back(lp);
    vxqRW rw(path.c_str());
    s.setWriter(&rw);
    if (!rw.write(&s, AC1021, binary))
        return std::string();
    return fileBytes(path);
}

} // namespace vxqtest
