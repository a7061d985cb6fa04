// ui/widgets/bar_text.h — text of the bars in an interface font family at a size:
// finding the family's font, measuring and painting a label.
#pragma once

#include <imgui.h>

#include <string_view>

#include "ui/theme/palette.h"
#include "ui/widgets/widget_response.h"

namespace calvix::ui {

struct TextFont {
    ImFont* font = nullptr;
    float size = 13;
};

// The font registered in the toolkit's atlas under the family's name ("ui",
// "ui-bold", "cell" …) at `size`; the atlas's first font stands in for a
// family that is not installed.
TextFont family_font(std::string_view family, float size);

// The size of `text` on one line, or wrapped at `wrap_width` when positive.
ImVec2 text_size(const TextFont& font, std::string_view text, float wrap_width = 0);

void paint_text(ImDrawList& painter, const TextFont& font, ImVec2 pos, theme::Color color,
                std::string_view text);
// Paints `text` centred on the rectangle, horizontally and vertically.
void paint_text_centred(ImDrawList& painter, const TextFont& font, ImVec2 min, ImVec2 max,
                        theme::Color color, std::string_view text);

// A label that takes its text's size in the layout and senses `sense`.
Response text_label(std::string_view id, const TextFont& font, theme::Color color,
                    std::string_view text, Sense sense = Sense::Hover);

}  // namespace calvix::ui
