// ui/widgets/bar_text.cpp — bar text in an interface font family.
#include "ui/widgets/bar_text.h"

#include <cfloat>

#include "ui/toolkit/atlas_font.h"

namespace calvix::ui {

TextFont family_font(std::string_view family, float size) {
    // An unknown family falls back to ImGui's current font, so its text is still measured and
    // painted.
    ImFont* font = toolkit::atlas_font(family);
    return TextFont{font ? font : ImGui::GetFont(), size};
}

ImVec2 text_size(const TextFont& font, std::string_view text, float wrap_width) {
    // Empty text keeps the height of one line, so a row does not collapse when its label is blank.
    if (!font.font || text.empty()) return ImVec2(0, font.size);
    // FLT_MAX sets no limit at which the text would be cut off, and a wrap width of 0 turns
    // wrapping off.
    return font.font->CalcTextSizeA(font.size, FLT_MAX, wrap_width > 0 ? wrap_width : 0.0f,
                                    text.data(), text.data() + text.size());
}

void paint_text(ImDrawList& painter, const TextFont& font, ImVec2 pos, theme::Color color,
                std::string_view text) {
    if (!font.font || text.empty()) return;
    painter.AddText(font.font, font.size, pos, color.packed(), text.data(),
                    text.data() + text.size());
}

void paint_text_centred(ImDrawList& painter, const TextFont& font, ImVec2 min, ImVec2 max,
                        theme::Color color, std::string_view text) {
    const ImVec2 size = text_size(font, text);
    paint_text(painter, font,
               ImVec2((min.x + max.x - size.x) * 0.5f, (min.y + max.y - size.y) * 0.5f), color,
               text);
}

Response text_label(std::string_view id, const TextFont& font, theme::Color color,
                    std::string_view text, Sense sense) {
    const ImVec2 size = text_size(font, text);
    // The area is sensed first because its response says where the layout put the label; the text
    // is then painted from that corner, in exactly the size reserved.
    Response r = interact(id, size, sense);
    paint_text(*ImGui::GetWindowDrawList(), font, r.min, color, text);
    return r;
}

}  // namespace calvix::ui
