// ui/toolkit/visuals.h — Visuals: the look of one theme (light or dark): the
// toolkit's style plus the few colours the program draws itself that the
// style has no slot for.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "ui/toolkit/fonts.h"

namespace calvix::ui::toolkit {

enum class Theme : std::uint8_t { Light, Dark };
// What the interface asks for: a fixed theme or the system's.
enum class ThemePreference : std::uint8_t { Light, Dark, System };

// The roles text plays; each maps to a font (size and family).
enum class TextStyle : std::uint8_t { Small, Body, Button, Heading, Monospace };

struct Shadow {
    ImU32 color = 0;
    float offset_x = 0, offset_y = 0, blur = 0, spread = 0;
};

struct Visuals {
    ImGuiStyle style;
    bool dark = false;
    ImU32 selection_fill = 0;
    ImU32 selection_stroke = 0;
    float selection_stroke_width = 1;
    ImU32 hyperlink = 0;
    // Fill of the main window's panels (the style's window colour is that of
    // floating windows and dialogs).
    ImU32 panel_fill = 0;
    // Background of text fields and other recessed areas.
    ImU32 extreme_background = 0;
    float hovered_rounding = 0;
    Shadow popup_shadow;
    // Fonts by text style, one entry per style (none: the default font).
    std::vector<std::pair<TextStyle, FontId>> text_styles;
    // Height of buttons, fields and other interactive controls (points).
    float interact_height = 0;

    // The font of a text style, or none.
    const FontId* text_style(TextStyle style) const noexcept {
        for (const auto& [s, font] : text_styles)
            if (s == style) return &font;
        return nullptr;
    }

    // The toolkit's stock visuals of a theme.
    static Visuals stock(Theme theme);
};

}  // namespace calvix::ui::toolkit
