// ui/widgets/bar_text.cpp — bar text in an interface font family.
#include "ui/widgets/bar_text.h"

#include <imgui_internal.h>

#include <cfloat>
#include <cstring>

#include "ui/toolkit/atlas_font.h"

namespace calvix::ui {

TextFont family_font(std::string_view family, float size) {
    ImFont* font = toolkit::atlas_font(family);
    return TextFont{font ? font : ImGui::GetFont(), size};
}

ImVec2 text_size(const TextFont& font, std::string_view text, float wrap_width) {
    if (!font.font || text.empty()) return ImVec2(0, font.size);
    return font.font->CalcTextSizeA(font.size, FLT_MAX, wrap_width > 0 ? wrap_width : 0.0f,
                                    text.data(), text.data() + text.size());
}

void paint_text(ImDrawList& painter, const TextFont& font, ImVec2 pos, theme::Color color,
                std::string_view text) {
    if (!font.font || text.empty()) return;
    painter.AddText(font.font, font.size, pos, color.packed(), text.data(),
                    text.data() + text.size());
}

void paint_line_visible(ImDrawList& painter, const TextFont& font, ImVec2 pos, std::uint32_t colour,
                        std::string_view text) {
    if (!font.font || text.empty()) return;
    const ImVec4 clip = painter._CmdHeader.ClipRect;
    if (pos.y > clip.w || pos.y + font.size < clip.y) return;
    const float scale = font.font->FontSize > 0 ? font.size / font.font->FontSize : 1;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    // The first character reaching into the clip and the first past it; a
    // glyph may overhang its advance, so one more on each side is kept.
    const char* first = nullptr;
    float first_x = 0, x = pos.x, previous_x = pos.x;
    const char* previous = begin;
    const char* s = begin;
    while (s < end) {
        unsigned c = 0;
        const int n = ImTextCharFromUtf8(&c, s, end);
        const char* next = s + (n > 0 ? n : 1);
        const float advance =
            font.font->GetCharAdvance(static_cast<ImWchar>(c <= 0xFFFF ? c : 0xFFFD)) * scale;
        if (!first && x + advance >= clip.x) {
            first = previous;
            first_x = previous_x;
        }
        if (first && x > clip.z) {
            s = next;
            break;
        }
        previous = s;
        previous_x = x;
        x += advance;
        s = next;
    }
    if (!first) return;
    painter.AddText(font.font, font.size, ImVec2(first_x, pos.y), colour, first, s);
}

void paint_text_visible(ImDrawList& painter, const TextFont& font, ImVec2 pos, std::uint32_t colour,
                        std::string_view text, float wrap_width) {
    if (!font.font || text.empty()) return;
    const float bottom = painter._CmdHeader.ClipRect.w;
    const float scale = font.font->FontSize > 0 ? font.size / font.font->FontSize : 1;
    const char* s = text.data();
    const char* const end = s + text.size();
    float y = pos.y;
    while (s <= end && y <= bottom) {
        const char* line_end = static_cast<const char*>(std::memchr(s, '\n', end - s));
        if (!line_end) line_end = end;
        if (wrap_width <= 0 || s == line_end) {
            paint_line_visible(painter, font, ImVec2(pos.x, y), colour,
                               std::string_view(s, line_end - s));
            y += font.size;
        } else {
            // Wrapped as the toolkit measures it: at its word-wrap points,
            // the blanks after a break skipped.
            const char* at = s;
            while (at < line_end && y <= bottom) {
                const char* eol = font.font->CalcWordWrapPositionA(scale, at, line_end, wrap_width);
                if (eol <= at) {
                    unsigned c = 0;
                    const int n = ImTextCharFromUtf8(&c, at, line_end);
                    eol = at + (n > 0 ? n : 1);
                }
                paint_line_visible(painter, font, ImVec2(pos.x, y), colour,
                                   std::string_view(at, eol - at));
                y += font.size;
                at = eol;
                while (at < line_end && (*at == ' ' || *at == '\t')) ++at;
            }
        }
        if (line_end == end) break;
        s = line_end + 1;
    }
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
    Response r = interact(id, size, sense);
    paint_text(*ImGui::GetWindowDrawList(), font, r.min, color, text);
    return r;
}

}  // namespace calvix::ui
