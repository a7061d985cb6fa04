// ui/widgets/icon_painter.h — the interface's vector icons: the `Icon` codes
// (icon.h), the ten icon colours taken from the palette, and `paint_icon`,
// which paints one icon as shapes on a draw list. Nothing is cached: an icon
// is a handful of shapes each frame, so it stays sharp at every size and
// scale.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "ui/theme/palette.h"
#include "ui/widgets/icon.h"

namespace calvix::ui {

// The icon colours of `palette`.
IconColors icon_colors(const theme::Palette& palette) noexcept;

// The named icons of the icon library and of icons placed on a sheet, in
// the picker's order.
struct NamedIcon {
    std::string_view name;
    Icon icon;
};
std::span<const NamedIcon> named_icons() noexcept;
std::optional<Icon> icon_by_name(std::string_view name) noexcept;

// Paints `icon` into the square centred in [min, max] (the smaller side),
// with `color` as its main colour.
void paint_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, Icon icon, theme::Color color,
                const IconColors& colors);
// The same with the icon colours taken from `palette`.
void paint_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, Icon icon, theme::Color color,
                const theme::Palette& palette);
// The icon of a code kept as a number (sheet shapes, chart kinds, tables of
// the grid), or none past the last icon.
std::optional<Icon> icon_from_code(std::uint8_t code) noexcept;
// Paints the icon of `code`; a code past the last icon paints nothing.
void paint_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::uint8_t code, theme::Color color,
                const theme::Palette& palette);

}  // namespace calvix::ui
