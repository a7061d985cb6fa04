// ui/theme/palette.h — Palette: every colour the interface draws with, a
// light set and a dark set, fixed. Panels ask `palette` each frame so they
// follow a theme switch on the next frame; the sheet itself always uses
// `Palette::light()`.
#pragma once

#include <cstdint>

namespace calvix::ui::toolkit {
class Context;
}

namespace calvix::ui::theme {

// An sRGB colour with straight (not premultiplied) alpha.
struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    // The toolkit's packed form (straight alpha).
    std::uint32_t packed() const noexcept {
        return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 |
               std::uint32_t(a) << 24;
    }
    // The colour with its channels multiplied by alpha (rounded).
    Color premultiplied() const noexcept;

    friend bool operator==(const Color&, const Color&) = default;
};

struct Palette {
    Color background;
    Color surface;
    Color surface_raised;
    Color text;
    Color text_secondary;
    Color text_faint;
    Color accent;
    Color accent_strong;
    Color accent_soft;
    Color hover;
    Color pressed;
    Color separator;
    Color white;
    Color line_soft;
    Color grey_e1;
    Color background_soft;
    Color grey_strong;
    Color line;
    Color line_alt;
    Color accent_text;
    Color accent_tint;
    Color accent_translucent;
    Color accent_fixed;
    Color surface_base;
    Color line_strong;
    Color background_2;
    Color surface_2;
    Color background_3;
    Color black;
    Color surface_3;
    Color black_translucent;
    Color error;
    Color green;
    Color amber;
    Color black_2;
    Color yellow_fill;
    Color yellow_line;
    Color blue_fill;
    Color blue_line;
    Color accent_deep_fill;
    Color icon_blue;
    Color icon_green;
    Color icon_orange;
    Color icon_red;
    Color icon_purple;
    Color icon_teal;
    Color icon_gold;
    Color icon_slate;
    Color icon_paper;
    Color hue_1;
    Color hue_2;
    Color hue_3;
    Color hue_4;
    Color hue_5;
    Color hue_6;
    Color hue_7;
    Color hue_8;
    Color hue_fixed_1;
    Color hue_fixed_2;
    Color hue_fixed_3;
    Color hue_fixed_4;
    Color hue_fixed_5;
    Color hue_fixed_6;
    Color hue_fixed_7;
    Color hue_fixed_8;
    Color blue_dark;
    Color brick;
    Color jade;
    Color grey_blue;
    Color violet;
    Color yellow_fixed;
    Color ink_fixed;
    Color paper_fixed;
    Color grey_fixed;
    Color ink_fixed_2;
    Color line_fixed;
    Color red;
    Color red_2;
    Color blue_fixed;
    Color green_fixed;
    Color red_fixed;
    Color purple_fixed;
    bool dark = false;

    static Palette light() noexcept;
    static Palette dark_set() noexcept;

    friend bool operator==(const Palette&, const Palette&) = default;
};

// The set matching the theme in force in the context: dark visuals give the
// dark set.
Palette palette(const toolkit::Context& context) noexcept;

}  // namespace calvix::ui::theme
