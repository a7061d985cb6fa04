// ui/widgets/toolkit_state.h — the program's own entries in the toolkit's
// memory: what widgets that hold only the toolkit context read (the
// interface language above all). The picture caches keep their own entries
// (ui/grid_cell).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace calvix::ui {

namespace toolkit {
class Context;
using Id = std::uint64_t;
}  // namespace toolkit

// The interface language stored for this frame, or English.
std::uint8_t current_language(const toolkit::Context& context);
void set_current_language(toolkit::Context& context, std::uint8_t language);

// The colour picker's recent colours (empty when none are stored).
std::vector<std::string> recent_colors(const toolkit::Context& context);
void set_recent_colors(toolkit::Context& context, std::vector<std::string> colors);

// The colour palette's keyboard cursor (row, column), kept per palette area.
struct PaletteCursor {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    friend bool operator==(const PaletteCursor&, const PaletteCursor&) = default;
};
// The palette's "More Colors…" editor while it is open: the colour text being
// edited and its hue, saturation, value and alpha (each 0 to 1).
struct MoreColorsState {
    std::string color;
    float hue = 0, saturation = 0, value = 0, alpha = 1;
    friend bool operator==(const MoreColorsState&, const MoreColorsState&) = default;
};

// None until stored, and after none was stored (the palette forgets its
// state that way; entries are never removed).
std::optional<PaletteCursor> palette_cursor(const toolkit::Context& context, toolkit::Id area);
void set_palette_cursor(toolkit::Context& context, toolkit::Id area,
                        std::optional<PaletteCursor> cursor);
std::optional<MoreColorsState> more_colors_state(const toolkit::Context& context, toolkit::Id area);
void set_more_colors_state(toolkit::Context& context, toolkit::Id area,
                           std::optional<MoreColorsState> state);

}  // namespace calvix::ui
