// ui/toolkit/tests/drawn_font.h — which atlas font a frame drew a line of
// text in, read back from the frame's glyphs: for tests of bold, italic and
// plain labels.
#pragma once

#include <imgui.h>

#include <optional>
#include <string_view>

#include "ui/toolkit/drawn_texts.h"

namespace calvix::ui::toolkit::test {

// The first line drawn whose text is `text`, or none (also without a frame).
inline std::optional<DrawnText> drawn_line(const ImDrawData* draw, std::string_view text) {
    if (!draw) return std::nullopt;
    GlyphIndex glyphs;
    for (const DrawnText& t : drawn_texts(*draw, *ImGui::GetIO().Fonts, glyphs))
        if (t.text == text) return t;
    return std::nullopt;
}

// The atlas font of that line, or null.
inline const ImFont* drawn_font(const ImDrawData* draw, std::string_view text) {
    const std::optional<DrawnText> line = drawn_line(draw, text);
    return line ? line->font : nullptr;
}

}  // namespace calvix::ui::toolkit::test
