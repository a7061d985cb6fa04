// ui/grid_cell/cell_fonts.h — FontId and CellFonts: which toolkit font cell
// text is measured and drawn in.
//
// A font is a family name and a size. The family of a cell font comes from
// the interface's font set-up (`family_of`, the cell-font-to-family rule);
// the toolkit font of a family is the atlas font whose configuration name is
// the family, or the atlas's first font when the family is not installed, so
// text always draws.
#pragma once

#include <imgui.h>

#include <string_view>

namespace calvix::ui::grid {

struct FontId {
    std::string_view family;  // a family name with static storage ("cell", "mono" …)
    float size = 0;           // points

    friend bool operator==(const FontId&, const FontId&) = default;
};

struct CellFonts {
    // The family a cell font (name, bold, italic) is drawn in; none: "cell".
    std::string_view (*family_of)(std::string_view name, bool bold, bool italic) = nullptr;
    // The toolkit font of a family; none: `toolkit::atlas_font`.
    ImFont* (*font_of)(std::string_view family) = nullptr;

    std::string_view family(std::string_view name, bool bold, bool italic) const;
    ImFont* font(std::string_view family) const;
};

// The width and height of `text` on one line in `font`.
ImVec2 measure_line(const CellFonts& fonts, const FontId& font, std::string_view text);

}  // namespace calvix::ui::grid
