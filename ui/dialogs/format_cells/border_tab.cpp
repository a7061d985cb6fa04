// ui/dialogs/format_cells/border_tab.cpp — the Border page of Format Cells
// with its preview, and the Borders menu entry's miniature cell: lines in
// their styles and colours, dotted guides where a side has none.
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "ui/dialogs/format_cells/format_cells.h"
#include "ui/grid_cell/border_line.h"
#include "ui/i18n/tr.h"
#include "ui/theme/palette.h"
#include "ui/toolkit/context.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::dialogs {

namespace {

using model::BorderStyle;

struct StyleButton {
    std::string_view label;
    BorderStyle style;
};
constexpr StyleButton kStyleButtons[]{
    {"none", BorderStyle::None},     {"thin", BorderStyle::Thin},
    {"medium", BorderStyle::Medium}, {"thick", BorderStyle::Thick},
    {"dashed", BorderStyle::Dashed}, {"dotted", BorderStyle::Dotted},
    {"double", BorderStyle::Double}};

// One table row per editable line. The member pointer lets a single loop reach any line of a
// Borders, and `key` is the member name noted under "borders" when that line changes.
struct LineRow {
    std::string_view label;
    model::BorderLine model::Borders::*line;
    std::string_view key;
};
// The four outer sides must stay first: the Outline button sets the entries 0 to 3 and leaves the
// diagonals alone.
constexpr LineRow kBorderLineRows[]{{"Top", &model::Borders::top, "top"},
                                    {"Bottom", &model::Borders::bottom, "bottom"},
                                    {"Left", &model::Borders::left, "left"},
                                    {"Right", &model::Borders::right, "right"},
                                    {"Diagonal ↘", &model::Borders::diag_down, "diag_down"},
                                    {"Diagonal ↗", &model::Borders::diag_up, "diag_up"}};

// Forces full alpha, whereas packed_rgba keeps the alpha of the theme's colour.
std::uint32_t opaque(std::uint32_t rgb) {
    const auto c = model::rgb_from_u32(rgb);
    return IM_COL32(c.r, c.g, c.b, 255);
}

std::uint32_t packed_rgba(theme::Color c) {
    return IM_COL32(c.r, c.g, c.b, c.a);
}

// The preview's colour of a line: Auto is black, a theme colour its slot
// (black past the twelve) with the tint applied.
std::uint32_t line_colour(const model::Color& color, std::span<const std::uint32_t> theme) {
    switch (color.kind()) {
        case model::Color::Kind::Rgb:
            return opaque(color.rgb_value());
        case model::Color::Kind::Theme: {
            const std::uint32_t base =
                color.theme_index() < theme.size() ? theme[color.theme_index()] : 0;
            // The tint is stored in thousandths, so 400 is applied as 0.4. The black used for an
            // index past the theme goes through the same step.
            const model::Rgb tinted =
                model::apply_tint(model::rgb_from_u32(base), color.tint() / 1000.0);
            return IM_COL32(tinted.r, tinted.g, tinted.b, 255);
        }
        case model::Color::Kind::Auto:
            break;
    }
    return IM_COL32(0, 0, 0, 255);
}

// Places dots from `a` towards `b` every `step` pixels: a length of 10 with a step of 4 gives dots
// at 0, 4 and 8, so the far end may stay bare. `step` must be above zero or the loop would not
// end.
void dotted(ImDrawList& list, ImVec2 a, ImVec2 b, float radius, float step, std::uint32_t colour) {
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    // Equal end points would make the divisions below 0/0.
    if (length <= 0) return;
    for (float t = 0; t <= length; t += step)
        list.AddCircleFilled(ImVec2(a.x + (b.x - a.x) * t / length, a.y + (b.y - a.y) * t / length),
                             radius, colour, 6);
}

// A row's caption; a diagonal arrow the interface font lacks is drawn as a
// short line with its head instead of the font's replacement mark.
void row_caption(const std::string& text) {
    struct Arrow {
        std::string_view utf8;
        ImWchar code;
        bool down;
    };
    // The arrow is looked for in the translated caption, wherever the translation puts it. The
    // first arrow that is present but has no glyph is drawn by hand and ends the function;
    // otherwise the whole text is printed at the end.
    for (const Arrow arrow : {Arrow{"\u2198", 0x2198, true}, Arrow{"\u2197", 0x2197, false}}) {
        const std::size_t at = text.find(arrow.utf8);
        if (at == std::string::npos || ImGui::GetFont()->FindGlyphNoFallback(arrow.code)) continue;
        const std::string before = text.substr(0, at);
        const std::string after = text.substr(at + arrow.utf8.size());
        ImGui::TextUnformatted(before.c_str());
        ImGui::SameLine(0, 0);
        const float h = ImGui::GetTextLineHeight();
        const ImVec2 p = ImGui::GetCursorScreenPos();
        // The empty square takes the arrow's place in the layout, and the SameLine(0, 0) calls on
        // both sides join it to the text without gaps.
        ImGui::Dummy(ImVec2(h, h));
        // Screen y grows downwards, so the falling arrow starts at the smaller y. With h = 20 it
        // runs from (4, 5) to (16, 15) within the square, and the rising one from (4, 15) to (16,
        // 5).
        const float y0 = arrow.down ? p.y + h * 0.25f : p.y + h * 0.75f;
        const float y1 = arrow.down ? p.y + h * 0.75f : p.y + h * 0.25f;
        const ImVec2 a(p.x + h * 0.2f, y0), b(p.x + h * 0.8f, y1);
        const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
        ImDrawList* list = ImGui::GetWindowDrawList();
        list->AddLine(a, b, colour, 1.2f);
        // The head is two strokes from the tip `b`, one back to the left and one back towards the
        // height the line came from.
        list->AddLine(b, ImVec2(b.x - h * 0.3f, b.y), colour, 1.2f);
        list->AddLine(b, ImVec2(b.x, b.y + (arrow.down ? -h * 0.3f : h * 0.3f)), colour, 1.2f);
        ImGui::SameLine(0, 0);
        ImGui::TextUnformatted(after.c_str());
        return;
    }
    ImGui::TextUnformatted(text.c_str());
}

// The clip rectangle is the list's current one, so the painter has to be made while the target
// window's clipping is in force. It holds pointers to the list and the context and must not
// outlive them.
grid::CellPainter painter_for(toolkit::Context& context, ImDrawList* list) {
    const ImVec2 min = list->GetClipRectMin(), max = list->GetClipRectMax();
    return grid::CellPainter{list, grid::ScreenRect{min.x, min.y, max.x, max.y}, &context};
}

}  // namespace

// Each entry is the number of a BorderStyle, cast back by border_menu_item, with 0 for no line.
// The numbers must therefore stay in step with that enum. "topThickBottom" gives 1 on top and 3 at
// the bottom; an unknown kind gives all zeros, which the menu shows as guides alone.
std::array<std::uint8_t, 6> border_kind_sides(std::string_view kind) noexcept {
    // top, bottom, left, right, inner horizontal, inner vertical
    if (kind == "top") return {1, 0, 0, 0, 0, 0};
    if (kind == "bottom") return {0, 1, 0, 0, 0, 0};
    if (kind == "left") return {0, 0, 1, 0, 0, 0};
    if (kind == "right") return {0, 0, 0, 1, 0, 0};
    if (kind == "all") return {1, 1, 1, 1, 1, 1};
    if (kind == "outside") return {1, 1, 1, 1, 0, 0};
    if (kind == "inside") return {0, 0, 0, 0, 1, 1};
    if (kind == "topBottom") return {1, 1, 0, 0, 0, 0};
    if (kind == "thickBottom") return {0, 3, 0, 0, 0, 0};
    if (kind == "thickOutside") return {3, 3, 3, 3, 0, 0};
    if (kind == "doubleBottom") return {0, 6, 0, 0, 0, 0};
    if (kind == "topThickBottom") return {1, 3, 0, 0, 0, 0};
    if (kind == "topDoubleBottom") return {1, 6, 0, 0, 0, 0};
    return {0, 0, 0, 0, 0, 0};
}

bool border_menu_item(toolkit::Context& context, std::string_view label, std::string_view kind) {
    const std::string id = "##border_" + std::string(kind);
    // The button reserves the space and takes the click, and everything visible is painted over
    // its rectangle. Its ID comes from `kind`, so two entries of one kind in the same window would
    // clash.
    const bool clicked = ImGui::InvisibleButton(id.c_str(), ImVec2(254, 26));
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    ImDrawList* list = ImGui::GetWindowDrawList();
    const theme::Palette palette = theme::palette(context);
    // Filled first, because the draw list paints in order and a later fill would cover the cell
    // and the label.
    if (ImGui::IsItemHovered()) list->AddRectFilled(min, max, packed_rgba(palette.hover));
    const float cy = (min.y + max.y) / 2;
    // A box 20 by 16 pixels, centred on the row's height: with min.y = 100 the centre is 113 and
    // the box runs from 105 to 121.
    const ImVec2 a(min.x + 6, cy - 8), b(min.x + 26, cy + 8);
    const float mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    // The order must match border_kind_sides: top, bottom, left, right, then the inner horizontal
    // and vertical. The dialog's preview has diagonals in the last two places instead.
    const std::array<std::pair<ImVec2, ImVec2>, 6> segments{
        std::pair{a, ImVec2(b.x, a.y)},
        std::pair{ImVec2(a.x, b.y), b},
        std::pair{a, ImVec2(a.x, b.y)},
        std::pair{ImVec2(b.x, a.y), b},
        std::pair{ImVec2(a.x, my), ImVec2(b.x, my)},
        std::pair{ImVec2(mx, a.y), ImVec2(mx, b.y)}};
    const auto sides = border_kind_sides(kind);
    const grid::CellPainter painter = painter_for(context, list);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto [p0, p1] = segments[i];
        if (sides[i] != 0)
            grid::paint_border_line(painter, p0, p1, static_cast<BorderStyle>(sides[i]),
                                    packed_rgba(palette.text));
        else
            dotted(*list, p0, p1, 0.45f, 3, packed_rgba(palette.text_faint));
    }
    const TextFont font = family_font("ui", 12.5f);
    const ImVec2 size = text_size(font, label);
    paint_text(*list, font, ImVec2(min.x + 36, cy - size.y / 2), palette.text, label);
    return clicked;
}

void border_tab_preview(toolkit::Context& context, const model::Borders& borders,
                        std::span<const std::uint32_t> theme) {
    ImGui::Dummy(ImVec2(0, 8));
    ImGui::TextUnformatted("Preview");
    // Used only to reserve the preview's area and give it an ID; the click result is ignored.
    ImGui::InvisibleButton("Border preview", ImVec2(248, 104));
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    ImDrawList* list = ImGui::GetWindowDrawList();
    const theme::Palette palette = theme::palette(context);
    list->AddRectFilled(min, max, packed_rgba(palette.surface), 4);
    list->AddRect(min, max, packed_rgba(palette.line_strong), 4);
    // The insets leave a cell of 188 by 64 pixels inside the 248 by 104 frame.
    const ImVec2 a(min.x + 30, min.y + 20), b(max.x - 30, max.y - 20);
    const std::array<std::pair<ImVec2, ImVec2>, 6> segments{
        std::pair{a, ImVec2(b.x, a.y)},
        std::pair{ImVec2(a.x, b.y), b},
        std::pair{a, ImVec2(a.x, b.y)},
        std::pair{ImVec2(b.x, a.y), b},
        std::pair{a, b},
        std::pair{ImVec2(a.x, b.y), ImVec2(b.x, a.y)}};
    // Paired by index with the segments above, so both arrays have to change together.
    const std::array<const model::BorderLine*, 6> lines{&borders.top,       &borders.bottom,
                                                        &borders.left,      &borders.right,
                                                        &borders.diag_down, &borders.diag_up};
    // Only the four sides get guides; an unset diagonal shows nothing. The guides go first so that
    // real lines lie over them where they meet at the corners.
    for (std::size_t i = 0; i < 4; ++i)
        if (lines[i]->style == BorderStyle::None)
            dotted(*list, segments[i].first, segments[i].second, 0.5f, 4,
                   IM_COL32(0xBE, 0xBE, 0xBE, 255));
    const grid::CellPainter painter = painter_for(context, list);
    for (std::size_t i = 0; i < 6; ++i)
        if (lines[i]->style != BorderStyle::None)
            grid::paint_border_line(painter, segments[i].first, segments[i].second, lines[i]->style,
                                    line_colour(lines[i]->color, theme));
}

void border_tab(PageEdit& e, toolkit::Context& context, std::span<const std::uint32_t> theme) {
    model::Borders& borders = e.style.borders;
    const std::uint8_t lang = e.language;
    if (ImGui::Button(std::string(tr("None", lang)).c_str())) {
        for (const LineRow& row : kBorderLineRows) {
            // A default BorderLine resets the colour along with the style. All six lines are noted
            // as moved, even those that had no border before.
            borders.*row.line = model::BorderLine{};
            e.moved.push_back({"borders", row.key});
        }
    }
    ImGui::SameLine();
    if (ImGui::Button(std::string(tr("Outline", lang)).c_str())) {
        for (std::size_t i = 0; i < 4; ++i) {
            borders.*kBorderLineRows[i].line =
                model::BorderLine{BorderStyle::Thin, model::Color::automatic()};
            e.moved.push_back({"borders", kBorderLineRows[i].key});
        }
    }
    for (const LineRow& row : kBorderLineRows) {
        // A reference into the edited style, so a click here already shows in the preview drawn at
        // the end of this frame.
        model::BorderLine& line = borders.*row.line;
        ImGui::AlignTextToFramePadding();
        row_caption(std::string(tr(row.label, lang)) + ":");
        ImGui::SameLine(110);
        for (const StyleButton& button : kStyleButtons) {
            // The part after "##" is hidden but counts towards the ID, as in "thin##topthin".
            // Without it the same style label in six rows would give six items with one ID.
            const std::string shown = std::string(tr(button.label, lang)) + "##" +
                                      std::string(row.key) + std::string(button.label);
            // Measured without the ID suffix. A Selectable with no width would stretch over the
            // rest of the line and leave no room for the next styles.
            const ImVec2 size = ImGui::CalcTextSize(std::string(tr(button.label, lang)).c_str());
            if (ImGui::Selectable(shown.c_str(), line.style == button.style, 0, size)) {
                // Only the style changes; the line keeps its colour, even when the style becomes
                // None.
                line.style = button.style;
                e.moved.push_back({"borders", row.key});
            }
            ImGui::SameLine();
        }
        // Ends the line that the SameLine after the last style left open.
        ImGui::NewLine();
    }
    border_tab_preview(context, borders, theme);
}

}  // namespace calvix::ui::dialogs
