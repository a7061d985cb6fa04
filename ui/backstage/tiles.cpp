// ui/backstage/tiles.cpp — the File view's tiles.
#include "ui/backstage/tiles.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/widgets/bar_text.h"
#include "ui/widgets/icon_painter.h"

namespace calvix::ui::backstage {

namespace {

// Draws the two kinds of File view tile straight into the window's draw list. Each tile first
// reserves its rectangle through interact, under an ID made from its label, then paints from the
// returned corners and hover state, and last announces itself and returns the response to the
// caller. The small helpers darken a colour, centre a wrapped label and derive the bar lengths of
// a sample's thumbnail.
theme::Color scaled(theme::Color c, double k) {
    auto s = [k](std::uint8_t v) {
        // The clamp comes before the narrowing cast, so a factor above 1 stops at 255 instead of
        // wrapping round. At 0.75 a channel of 200 becomes 150.
        return static_cast<std::uint8_t>(std::clamp<long>(std::lround(v * k), 0, 255));
    };
    return {s(c.r), s(c.g), s(c.b), c.a};
}

// Each line of `label` wrapped at `wrap` and centred between x0 and x1.
void centred_lines(ImDrawList& painter, const TextFont& font, float x0, float x1, float top,
                   float wrap, theme::Color color, std::string_view label) {
    float y = top;
    std::size_t start = 0;
    while (start <= label.size()) {
        std::size_t end = label.find('\n', start);
        if (end == std::string_view::npos) end = label.size();
        std::string_view line = label.substr(start, end - start);
        // Wrap the line at blanks so every piece fits.
        while (!line.empty()) {
            const char* b = line.data();
            // The wrap call wants a scale, not a size, hence the division by the font's own size.
            // Without a font the whole line is one piece.
            const char* e = font.font
                                ? font.font->CalcWordWrapPositionA(font.size / font.font->FontSize,
                                                                   b, b + line.size(), wrap)
                                : b + line.size();
            // At least one byte must be consumed per pass, or the loop would never end.
            if (e == b) e = b + line.size();
            std::string_view piece(b, static_cast<std::size_t>(e - b));
            while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
            const ImVec2 size = text_size(font, piece);
            // Trailing blanks are already gone, so they don't pull the text left. Between 100 and
            // 196 a piece 40 wide starts at (296 - 40) / 2 = 128.
            paint_text(painter, font, ImVec2((x0 + x1 - size.x) * 0.5f, y), color, piece);
            y += font.size * 1.2f;
            // Steps by the untrimmed length, so the blanks cut from the piece are passed over too.
            line.remove_prefix(static_cast<std::size_t>(e - b));
            while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        }
        if (end == label.size()) break;
        start = end + 1;
    }
}

}  // namespace

double sample_bar_fraction(int sample, int row) noexcept {
    // The remainder is 0 to 9, so the share runs from 0.25 to 0.925 for non-negative input. Sample
    // 0, row 1: 14 % 10 = 4, giving 0.25 + 0.75 × 0.4 = 0.55.
    return 0.25 + 0.75 * (((3 * sample + row * (7 * sample + 14)) % 10) / 10.0);
}

Response backstage_tile(PageFrame& f, std::uint8_t icon, std::string_view label, bool enabled) {
    // Both ends are passed because a string_view need not end in a zero byte. Two tiles with one
    // label in the same ID scope would share an ID.
    ImGui::PushID(label.data(), label.data() + label.size());
    if (!enabled) ImGui::BeginDisabled();
    Response r = interact("tile", ImVec2(96, 88));
    if (!enabled) {
        ImGui::EndDisabled();
        // Cleared before painting and returning, so a disabled tile neither lights up nor reports
        // a click.
        r.clicked = false;
        r.hovered = false;
    }
    ImGui::PopID();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    // Colours given to the draw list directly are not faded by ImGui's disabled state, so the fade
    // is applied by hand.
    const float alpha = enabled ? 1.0f : ImGui::GetStyle().DisabledAlpha;
    auto faded = [alpha](theme::Color c) {
        c.a = static_cast<std::uint8_t>(std::lround(c.a * alpha));
        return c;
    };
    const theme::Color fill = r.hovered ? f.colors.hover : f.colors.page_fill;
    painter.AddRectFilled(r.min, r.max, faded(fill).packed(), 6);
    painter.AddRect(r.min, r.max, faded(r.hovered ? f.colors.accent : f.colors.border).packed(), 6,
                    0, 1);
    const float cx = (r.min.x + r.max.x) * 0.5f;
    paint_icon(painter, ImVec2(cx - 15, r.min.y + 17), ImVec2(cx + 15, r.min.y + 47), icon,
               faded(f.colors.text), f.palette);
    // The text starts 9 points under the icon and wraps at 88, which leaves 4 points on either
    // side.
    centred_lines(painter, family_font("ui", 12), r.min.x, r.max.x, r.min.y + 56, 96 - 8,
                  faded(f.colors.text), label);
    announce(f, label, r);
    return r;
}

Response new_workbook_tile(PageFrame& f, std::string_view label, std::optional<int> sample) {
    ImGui::PushID(label.data(), label.data() + label.size());
    const Response r = interact("new_tile", ImVec2(150, 140));
    ImGui::PopID();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImVec2 thumb_max(r.max.x, r.min.y + 104);
    painter.AddRectFilled(r.min, thumb_max, f.palette.white.packed(), 4);
    const float left = r.min.x + 10, top = r.min.y + 10;
    const float w = thumb_max.x - 10 - left, h = thumb_max.y - 10 - top;
    // Tests for presence, not value: sample 0 is a real sample.
    if (sample) {
        const theme::Color band = f.palette.accent_soft;
        painter.AddRectFilled(ImVec2(left, top), ImVec2(left + w, top + h / 7), band.packed());
        const theme::Color bar = scaled(f.colors.accent, 0.75);
        // Row 0 is the header band, so the bars fill rows 1 to 6 of seven.
        for (int i = 1; i <= 6; ++i) {
            const float x0 = left + w / 4 + 3;
            const float x1 =
                x0 + static_cast<float>(sample_bar_fraction(*sample, i)) * (3 * w / 4 - 6);
            // With a thumbnail 84 high inside its margins a row is 12 points, so each bar is 6
            // high with 3 free above and below.
            const float y0 = top + i * h / 7 + 3;
            painter.AddRectFilled(ImVec2(x0, y0), ImVec2(x1, y0 + h / 7 - 6), bar.packed(), 1);
        }
    }
    // The grid goes over the band and bars; eight lines bound seven rows, and five bound the four
    // columns below.
    for (int i = 0; i <= 7; ++i)
        painter.AddLine(ImVec2(left, top + i * h / 7), ImVec2(left + w, top + i * h / 7),
                        f.palette.grey_e1.packed());
    for (int i = 0; i <= 4; ++i)
        painter.AddLine(ImVec2(left + i * w / 4, top), ImVec2(left + i * w / 4, top + h),
                        f.palette.grey_e1.packed());
    painter.AddRect(r.min, thumb_max, (r.hovered ? f.colors.accent : f.colors.border).packed(), 4,
                    0, 1);
    const TextFont font = family_font("ui", 12.5f);
    paint_text_visible(painter, font, ImVec2(r.min.x, thumb_max.y + 6), f.colors.text.packed(),
                       label, 150);
    announce(f, label, r);
    return r;
}

}  // namespace calvix::ui::backstage
