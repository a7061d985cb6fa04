// ui/widgets/color_picker.h — the colour picker the colour menus, the sheet
// tab menu, the chart pane and the Format Cells dialog share: "none" or a
// theme shade, a standard colour, a recent colour, or one made in the More
// Colors editor. Its answer is a text ("none" or "#RRGGBB"); its keyboard
// cursor and editor state live in the toolkit's memory under the picker's
// id, the recent colours under one global id for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/styles/color.h"
#include "ui/theme/palette.h"
#include "ui/widgets/toolkit_state.h"

namespace calvix::ui {

// The standard colours, in the order the picker shows them.
inline constexpr std::array<std::string_view, 10> kStandardColors = {
    "#C00000", "#FF0000", "#FFC000", "#FFFF00", "#92D050",
    "#00B050", "#00B0F0", "#0070C0", "#002060", "#7030A0"};
// The tint of each theme shade row, top to bottom.
inline constexpr std::array<double, 6> kThemeTints = {0.0, 0.8, 0.6, 0.4, -0.25, -0.5};
inline constexpr std::size_t kThemeColumns = 10;
inline constexpr std::size_t kMaxRecentColors = 10;
// The row of the standard colours for the keyboard cursor.
inline constexpr std::uint32_t kStandardRow = 6;

// "#" and the colour's red, green and blue as two upper-case hex digits.
std::string hex_color_text(std::uint32_t rgb);
std::string hex_color_text(model::Rgb rgb);

// "#abc", "#AABBCC", "aabbcc" with white space around it; none otherwise.
std::optional<model::Rgb> parse_hex_color(std::string_view text);

// Puts the colour (upper-cased) first in the list, once, keeping ten.
void remember_recent_color(std::vector<std::string>& list, std::string_view color);

// Hue, saturation and value of linear-light RGB (each 0 to 1), alpha 1.
struct HsvColor {
    float hue = 0, saturation = 0, value = 0, alpha = 1;
};
HsvColor srgb_to_hsv(model::Rgb rgb) noexcept;
model::Rgb hsv_to_srgb(const HsvColor& hsv) noexcept;
// One 8-bit sRGB channel to linear light and back.
double srgb_to_linear(std::uint8_t byte) noexcept;
std::uint8_t linear_to_srgb(double linear) noexcept;

// The theme shade (row 0 to 5) of theme colour `column` as "#RRGGBB"; a
// theme index past the twelve reads as black.
std::string theme_shade_text(std::span<const std::uint32_t> theme, std::uint32_t row,
                             std::uint32_t column);

// This frame's key presses as the picker reads them.
struct PaletteKeys {
    bool up = false, down = false, left = false, right = false, enter = false;
    bool arrow() const noexcept { return up || down || left || right; }
};
// The keyboard cursor after the arrows (none until the first arrow).
std::optional<PaletteCursor> move_palette_cursor(std::optional<PaletteCursor> cursor,
                                                 const PaletteKeys& keys) noexcept;
// What Enter chooses at the cursor; none without one.
std::optional<std::string> palette_enter_choice(std::optional<PaletteCursor> cursor,
                                                std::span<const std::uint32_t> theme);

// The rows the picker is made of; each sets `chosen` on a click.
void paint_theme_color_grid(std::span<const std::uint32_t> theme, const theme::Palette& palette,
                            std::optional<PaletteCursor> cursor,
                            std::optional<std::string>& chosen);
void paint_standard_color_row(std::optional<PaletteCursor> cursor, const theme::Palette& palette,
                              std::optional<std::string>& chosen);
void paint_recent_color_row(const std::vector<std::string>& recent,
                            std::optional<std::string>& chosen);
// The More Colors editor's hex field (7 characters), preview and "New".
void custom_color_hex_row(MoreColorsState& custom);
// "  OK  " and "Cancel": OK chooses the colour and remembers it.
void custom_color_buttons(MoreColorsState& custom, std::vector<std::string>& recent,
                          std::optional<std::string>& chosen, bool& close_request);

// The picker's body for one frame, inside its menu or popup: the answer
// chosen in this frame, or none. `theme` holds the workbook's twelve theme
// colours; `first_entry` labels the entry that answers "none".
std::optional<std::string> color_palette(toolkit::Context& context,
                                         std::span<const std::uint32_t> theme,
                                         std::string_view first_entry, bool allow_more);

}  // namespace calvix::ui
