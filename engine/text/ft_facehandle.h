#pragma once
// A FreeType library and face held for one call and released in the right order whatever
// happens; either may stay null.

#include <ft2build.h>
#include FT_FREETYPE_H

struct FtFaceHandle {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    FtFaceHandle() = default;
    FtFaceHandle(const FtFaceHandle&) = delete;
    FtFaceHandle& operator=(const FtFaceHandle&) = delete;
    ~FtFaceHandle() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};
