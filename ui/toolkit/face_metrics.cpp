// ui/toolkit/face_metrics.cpp — reading a face's vertical metrics.
#include "ui/toolkit/face_metrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace calvix::ui::toolkit {

std::optional<float> em_share_of_line(const FontData& face) {
    if (face.builtin() || face.bytes->empty()) return std::nullopt;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return std::nullopt;
    std::optional<float> share;
    FT_Face ft = nullptr;
    if (FT_New_Memory_Face(library, face.bytes->data(), static_cast<FT_Long>(face.bytes->size()),
                           static_cast<FT_Long>(face.index), &ft) == 0) {
        const long line = static_cast<long>(ft->ascender) - static_cast<long>(ft->descender);
        if (line > 0 && ft->units_per_EM > 0)
            share = static_cast<float>(ft->units_per_EM) / static_cast<float>(line);
        FT_Done_Face(ft);
    }
    FT_Done_FreeType(library);
    return share;
}

}  // namespace calvix::ui::toolkit
