// ui/grid_cell/cell_fonts.cpp — font look-up and single-line measuring.
#include "ui/grid_cell/cell_fonts.h"

#include "ui/toolkit/atlas_font.h"

namespace calvix::ui::grid {

// Chooses the toolkit font for cell text through two optional hooks and measures a line with it; a
// font hook that returns null falls through to the atlas font.
std::string_view CellFonts::family(std::string_view name, bool bold, bool italic) const {
    return family_of ? family_of(name, bold, italic) : std::string_view("cell");
}

ImFont* CellFonts::font(std::string_view family) const {
    if (font_of)
        if (ImFont* f = font_of(family)) return f;
    return toolkit::atlas_font(family);
}

ImVec2 measure_line(const CellFonts& fonts, const FontId& font, std::string_view text) {
    ImFont* f = fonts.font(font.family);
    if (!f) return {0, 0};
    // The wrap width of 0 turns wrapping off, whatever the length.
    return f->CalcTextSizeA(font.size, 3.0e38f, 0.0f, text.data(), text.data() + text.size());
}

}  // namespace calvix::ui::grid
