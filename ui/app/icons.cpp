// ui/app/icons.cpp — placeholder icon marks and the icon and small buttons.
#include "ui/app/icons.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>

#include "ui/app/bar_text.h"
#include "ui/app/toolkit_state.h"
#include "ui/app/tr.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace {

// Paints the interface's icons from line fractions and triangles instead of pictures, and builds
// the icon button and the small labelled button on top of that. Both buttons run the same way: the
// widget is sensed first, then the hover or pressed fill, the icon and any label are painted over
// one another in the window's draw list, and the tooltip comes last. Text is translated on each
// call, so a change of language shows without any stored state. `small_button` takes its size from
// `small_button_width`, so the pixel offsets in the two must agree.
constexpr float kIconSide = 16;

// Turns fractions of the icon square into pixels; y grows downwards. With a side of 16, the
// fraction .25 lies 4 px from `min`.
ImVec2 at(ImVec2 min, float side, float fx, float fy) {
    return ImVec2(min.x + side * fx, min.y + side * fy);
}

// A line of a mark, in fractions of the icon square.
struct Stroke {
    float x0, y0, x1, y1;
};

// The stroked marks: up to two lines each.
struct Mark {
    std::uint8_t code;
    // Only the first `count` strokes are drawn; a mark of one line leaves the second stroke
    // zeroed.
    std::uint8_t count;
    std::array<Stroke, 2> strokes;
};

// Where a mark bends, its second stroke starts at the point where the first ends, so move both
// together.
constexpr Mark kMarks[] = {
    {icon::kClose, 2, {{{.25f, .25f, .75f, .75f}, {.75f, .25f, .25f, .75f}}}},
    {icon::kEnter, 2, {{{.2f, .55f, .42f, .75f}, {.42f, .75f, .8f, .28f}}}},
    {icon::kPlus, 2, {{{.5f, .2f, .5f, .8f}, {.2f, .5f, .8f, .5f}}}},
    {icon::kMinus, 1, {{{.2f, .5f, .8f, .5f}, {}}}},
    {icon::kChevronLeft, 2, {{{.62f, .22f, .35f, .5f}, {.35f, .5f, .62f, .78f}}}},
    {icon::kChevronRight, 2, {{{.38f, .22f, .65f, .5f}, {.65f, .5f, .38f, .78f}}}},
};

// The pressed fill while the button is held, else the hover fill.
void paint_button_background(ImDrawList& painter, const Response& r,
                             const theme::Palette& palette) {
    // `held` is tested first because a pressed button is usually hovered too.
    if (r.held)
        painter.AddRectFilled(r.min, r.max, palette.pressed.packed(), 4);
    else if (r.hovered)
        painter.AddRectFilled(r.min, r.max, palette.hover.packed(), 4);
}

}  // namespace

void paint_icon(ImDrawList& painter, ImVec2 min, ImVec2 max, std::uint8_t code, theme::Color color,
                const theme::Palette& palette) {
    (void)palette;
    // A square of the rectangle's smaller side, centred in it.
    const float side = std::min(max.x - min.x, max.y - min.y);
    // Written as a negation so that a NaN side returns as well as a zero or negative one.
    if (!(side > 0)) return;
    const ImVec2 o((min.x + max.x - side) * 0.5f, (min.y + max.y - side) * 0.5f);
    const ImU32 c = color.packed();
    // A 16 px icon gets lines of about 1.33 px; a 10 px one would get 0.83 and is raised to 1.
    const float w = std::max(1.0f, side / 12.0f);
    for (const Mark& mark : kMarks) {
        if (mark.code != code) continue;
        for (std::uint8_t k = 0; k < mark.count; ++k) {
            const Stroke& st = mark.strokes[k];
            painter.AddLine(at(o, side, st.x0, st.y0), at(o, side, st.x1, st.y1), c, w);
        }
        return;
    }
    if (code == icon::kDropDown || code == icon::kCollapse) {
        // A small triangle pointing down (drop-down) or up (collapse).
        const bool down = code == icon::kDropDown;
        // The tip lies below the base for down and above it for up, since larger fractions are
        // lower.
        const float base = down ? .38f : .62f, tip = down ? .66f : .34f;
        painter.AddTriangleFilled(at(o, side, .25f, base), at(o, side, .75f, base),
                                  at(o, side, .5f, tip), c);
        return;
    }
    // Any other code: a plain outlined square.
    painter.AddRect(at(o, side, .2f, .2f), at(o, side, .8f, .8f), c, side * 0.1f, 0, w);
}

void show_tooltip(toolkit::Context& context, std::string_view text) {
    // A copy, because the line breaks are replaced in place and ImGui needs a terminated string.
    std::string shown(tr(text, current_language(context)));
    std::ranges::replace(shown, '\n', ' ');
    // The text goes through "%s" so that a percent sign in it is not read as a format.
    ImGui::SetTooltip("%s", shown.c_str());
}

Response icon_button(toolkit::Context& context, std::uint8_t code, theme::Color color,
                     std::string_view tooltip, float width, float height) {
    const theme::Palette palette = theme::palette(context);
    // The code joins the ID stack, which keeps buttons with equal texts but different icons apart.
    ImGui::PushID(code);
    const Response r = interact(tooltip, ImVec2(width, height));
    ImGui::PopID();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    paint_button_background(painter, r, palette);
    const ImVec2 c = r.center();
    const float h = kIconSide * 0.5f;
    // The icon keeps its 16 px whatever the button's size; a 20 × 20 button leaves 2 px on each
    // side.
    paint_icon(painter, ImVec2(c.x - h, c.y - h), ImVec2(c.x + h, c.y + h), code, color, palette);
    if (r.hovered && !tooltip.empty()) show_tooltip(context, tooltip);
    return r;
}

float small_button_width(toolkit::Context& context, std::string_view label, bool arrow) {
    const std::string_view shown = tr(label, current_language(context));
    const float label_width = shown.empty() ? 0.0f : text_size(family_font("ui", 12.5f), shown).x;
    // The label starts at 24 px and keeps 6 px after it, hence 30. A 40 px label with an arrow
    // gives 40 + 30 + 12 = 82.
    return (shown.empty() ? 24.0f : label_width + 30.0f) + (arrow ? 12.0f : 0.0f);
}

Response small_button(toolkit::Context& context, std::uint8_t code, std::string_view label,
                      std::string_view tooltip, bool arrow) {
    const theme::Palette palette = theme::palette(context);
    const std::string_view shown = tr(label, current_language(context));
    const TextFont font = family_font("ui", 12.5f);
    const float width = small_button_width(context, label, arrow);
    ImGui::PushID(code);
    // The untranslated label is passed, or the tooltip when there is no label.
    const Response r = interact(label.empty() ? tooltip : label, ImVec2(width, 23));
    ImGui::PopID();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    paint_button_background(painter, r, palette);
    const float cy = r.center().y;
    const float h = kIconSide * 0.5f;
    paint_icon(painter, ImVec2(r.min.x + 12 - h, cy - h), ImVec2(r.min.x + 12 + h, cy + h), code,
               palette.text, palette);
    if (!shown.empty()) {
        const ImVec2 size = text_size(font, shown);
        paint_text(painter, font, ImVec2(r.min.x + 24, cy - size.y * 0.5f), palette.text, shown);
    }
    if (arrow) {
        // In the 82 px example the label ends at 64 and the arrow's 10 px square spans 70 to 80.
        const float ax = r.max.x - 7, ay = cy + 1;
        paint_icon(painter, ImVec2(ax - 5, ay - 5), ImVec2(ax + 5, ay + 5), icon::kDropDown,
                   palette.text_secondary, palette);
    }
    if (r.hovered && !tooltip.empty()) show_tooltip(context, tooltip);
    return r;
}

}  // namespace calvix::ui
