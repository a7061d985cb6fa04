// ui/widgets/buttons.cpp — the button widgets: layout, interaction areas and
// painting, in the toolkit's step order (size, sense, paint, hover text).
#include "ui/widgets/buttons.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "ui/i18n/tr.h"
#include "ui/theme/font_setup.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/popup_look.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/toolkit_state.h"

namespace calvix::ui {

namespace {

// Draws the icon buttons in immediate mode: a button measures its translated label, takes a
// rectangle in the layout, gets a Response for it, then paints by that response and finally offers
// its hover text. Split buttons reserve one rectangle for the whole and lay two sensed parts over
// it. Measuring and painting use the same font sizes and offsets in separate functions, so a
// change to one must be made in the other. Palette and language come from the context as a button
// is drawn, so a switch of either shows in the next frame.
constexpr float kIconSide = 16;
constexpr float kLargeHeight = 72;
constexpr float kLargeIcon = 30;
constexpr float kSmallHeight = 23;

std::string one_line(std::string_view text) {
    std::string s(text);
    std::ranges::replace(s, '\n', ' ');
    return s;
}

// A 16-point icon square centred on (x, y).
void icon_at(ImDrawList& dl, float x, float y, float side, Icon icon, theme::Color color,
             const theme::Palette& palette) {
    // The side is the caller's: 10 around (50, 20) gives the square from (45, 15) to (55, 25), the
    // size the chevrons use.
    const float h = side * 0.5f;
    paint_icon(dl, ImVec2(x - h, y - h), ImVec2(x + h, y + h), icon, color, palette);
}

void hover_text(toolkit::Context& context, const Response& r, Tooltip tooltip) {
    // The hover test comes first, so the translation and the joined string are made only for the
    // button under the pointer, not for every button in every frame.
    if (r.hovered && !tooltip.text.empty()) toolkit::tooltip(tooltip_text(context, tooltip));
}

bool ui_enabled() {
    // These are the flags in force for items about to be added, as BeginDisabled sets them, so the
    // answer concerns the enclosing scope and must be asked for inside it.
    return (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) == 0;
}

// Fills the pressed background while held, else the hover background.
void press_or_hover(ImDrawList& dl, const Response& r, const theme::Palette& palette,
                    float radius) {
    // Held is tested first because a held button is normally hovered too, and the hover fill would
    // otherwise hide the press.
    if (r.held)
        dl.AddRectFilled(r.min, r.max, palette.pressed.packed(), radius);
    else if (r.hovered)
        dl.AddRectFilled(r.min, r.max, palette.hover.packed(), radius);
}

// An interaction area at an absolute rectangle under an id pair.
Response part(std::string_view first, std::string_view second, ImVec2 min, ImVec2 max) {
    // Split buttons reuse the same second names, such as "main" and "arrow", so the first name is
    // what keeps their ids apart; two buttons with equal first names in one ID scope would share
    // them. Passing both ends of the text lets the view lack a terminating null.
    ImGui::PushID(first.data(), first.data() + first.size());
    Response r = interact_rect(second, min, max);
    ImGui::PopID();
    return r;
}

// Allocates a width × height rectangle in the layout without sensing it.
ImVec2 allocate(float width, float height) {
    // The position is read before Dummy, which moves the cursor on past the rectangle.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(width, height));
    return at;
}

float label_width(const toolkit::Context& context, std::string_view label) {
    // Takes the untranslated label, since it translates by itself. The 12.5 size must match the
    // one the small buttons paint with, or their text would not fit the width reserved.
    const std::string_view shown = tr(label, current_language(context));
    return shown.empty() ? 0.0f : text_size(family_font("ui", 12.5f), shown).x;
}

void paint_large_label(ImDrawList& dl, const LabelLines& layout, ImVec2 min, float width,
                       bool chevron, const theme::Palette& palette) {
    // The same size as in large_button_label, whose stored widths centre the lines here.
    const TextFont font = family_font("ui", 11.5f);
    const std::size_t n = layout.count;
    for (std::size_t i = 0; i < n; ++i) {
        const bool last = i + 1 == n;
        // The chevron's 14 points count as part of the last line, so text and chevron are centred
        // together. In a 64-wide button at x = 100, a 30-wide last line gives w = 44 and left =
        // 110, with the chevron centred at 149.
        const float w = layout.widths[i] + (last && chevron ? 14.0f : 0.0f);
        const float left = min.x + (width - w) * 0.5f;
        const float cy = min.y + 46 + 13.0f * float(i);
        const ImVec2 size = text_size(font, layout.lines[i]);
        paint_text(dl, font, ImVec2(left, cy - size.y * 0.5f), palette.text, layout.lines[i]);
        if (last && chevron)
            icon_at(dl, left + w - 5, cy + 1, 10, Icon::ChevronDown, palette.text_secondary,
                    palette);
    }
}

}  // namespace

std::string tooltip_text(const toolkit::Context& context, Tooltip tooltip) {
    std::string text = one_line(tr(tooltip.text, current_language(context)));
    if (!tooltip.shortcut.empty()) text += " (" + std::string(tooltip.shortcut) + ")";
    // Only text holding one of these marks needs the glyph fallback. The search runs after the
    // shortcut is appended, so a mark in the shortcut counts too, and one match is enough because
    // the whole text is converted at once.
    for (const std::string_view mark : {"\xE2\x8C\x83", "\xE2\x9C\x93", "\xE2\x9C\x95"})
        if (text.find(mark) != std::string::npos)
            return theme::ui_glyph_fallback_text(context, text);
    return text;
}

void show_tooltip(toolkit::Context& context, std::string_view text) {
    // Unlike hover_text, this tests neither for hovering nor for empty text, so that is left to
    // the caller.
    toolkit::tooltip(one_line(tr(text, current_language(context))));
}

LabelLines large_button_label(const toolkit::Context& context, std::string_view label,
                              bool with_chevron) {
    (void)context;
    LabelLines out;
    const TextFont font = family_font("ui", 11.5f);
    std::size_t from = 0;
    while (true) {
        // In the last free slot no further break is looked for, which both ends the loop and keeps
        // count within the arrays: "A\nB\nC\nD\nE" becomes "A", "B", "C" and "D\nE". An empty
        // label still yields one empty line.
        const std::size_t br = out.count + 1 == LabelLines::kMaxLines ? std::string_view::npos
                                                                      : label.find('\n', from);
        out.lines[out.count++] = label.substr(from, br == std::string_view::npos ? br : br - from);
        if (br == std::string_view::npos) break;
        from = br + 1;
    }
    float widest = 0;
    for (std::size_t i = 0; i < out.count; ++i) {
        const float w = out.lines[i].empty() ? 0.0f : text_size(font, out.lines[i]).x;
        out.widths[i] = w;
        // The chevron widens only the last line, where it is painted, so a longer line above may
        // still decide the width.
        widest = std::max(widest, w + (with_chevron && i + 1 == out.count ? 14.0f : 0.0f));
    }
    // The 12 leaves 6 points on each side of the widest line: 50 gives 62, while 20 would give 32
    // and is raised to 44.
    out.width = std::max(44.0f, widest + 12);
    return out;
}

Response large_button(toolkit::Context& context, Icon icon, std::string_view label, Tooltip tooltip,
                      bool has_menu) {
    const theme::Palette palette = theme::palette(context);
    const std::string_view shown = tr(label, current_language(context));
    // The label is already translated here, as large_button_label does not translate; its lines
    // are views into that text and are used until the label is painted.
    const LabelLines layout = large_button_label(context, shown, has_menu);
    // The id comes from the untranslated label, so it stays the same when the language changes.
    const Response r = interact(one_line(label), ImVec2(layout.width, kLargeHeight));
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    press_or_hover(dl, r, palette, 5);
    icon_at(dl, r.center().x, r.min.y + 21, kLargeIcon, icon, palette.text, palette);
    paint_large_label(dl, layout, r.min, layout.width, has_menu, palette);
    hover_text(context, r, tooltip);
    return r;
}

std::pair<Response, Response> large_split_button(toolkit::Context& context, Icon icon,
                                                 std::string_view label, Tooltip tooltip) {
    const theme::Palette palette = theme::palette(context);
    // An owned copy, which must outlive the layout because the lines point into it.
    const std::string shown(tr(label, current_language(context)));
    const LabelLines layout = large_button_label(context, shown, true);
    const ImVec2 min = allocate(layout.width, kLargeHeight);
    const ImVec2 max(min.x + layout.width, min.y + kLargeHeight);
    // The 30-point icon centred at 21 ends at 36, just above the split, and the first label line
    // is centred at 46, below it.
    const float split = min.y + 38;
    const Response upper = part(shown, "big-split-main", min, ImVec2(max.x, split));
    const Response lower = part(shown, "big-split-arrow", ImVec2(min.x, split), max);
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    // Hovering either part lights the whole rectangle, so the two read as one button; the line
    // shows where they divide.
    if (upper.hovered || lower.hovered) {
        dl.AddRectFilled(min, max, palette.hover.packed(), 5);
        dl.AddLine(ImVec2(min.x + 4, split), ImVec2(max.x - 4, split), palette.separator.packed(),
                   1);
    }
    // Painted after the hover fill so that it covers it, and only on the half being held.
    for (const Response* p : {&upper, &lower})
        if (p->held) dl.AddRectFilled(p->min, p->max, palette.pressed.packed(), 5);
    icon_at(dl, (min.x + max.x) * 0.5f, min.y + 21, kLargeIcon, icon, palette.text, palette);
    paint_large_label(dl, layout, min, layout.width, true, palette);
    hover_text(context, upper, tooltip);
    hover_text(context, lower, tooltip);
    return {upper, lower};
}

float small_button_width(const toolkit::Context& context, std::string_view label, bool has_menu) {
    const float w = label_width(context, label);
    // 24 points hold the icon, 6 pad the label's end and 12 make room for the chevron: a 40-wide
    // label with a menu takes 82, an icon alone 24.
    return (label.empty() ? 24.0f : w + 6 + 24) + (has_menu ? 12.0f : 0.0f);
}

Response small_button(toolkit::Context& context, Icon icon, std::string_view label, Tooltip tooltip,
                      bool has_menu) {
    const theme::Palette palette = theme::palette(context);
    const std::string_view shown = tr(label, current_language(context));
    const float width = small_button_width(context, label, has_menu);
    // The icon joins the id, so buttons with the same text but different icons stay distinct.
    ImGui::PushID(static_cast<int>(icon));
    // A button without a label has only its tooltip to be identified by.
    const Response r = interact(label.empty() ? tooltip.text : label, ImVec2(width, kSmallHeight));
    ImGui::PopID();
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    press_or_hover(dl, r, palette, 4);
    const float cy = r.center().y;
    icon_at(dl, r.min.x + 12, cy, kIconSide, icon, palette.text, palette);
    if (!shown.empty()) {
        const TextFont font = family_font("ui", 12.5f);
        paint_text(dl, font, ImVec2(r.min.x + 24, cy - text_size(font, shown).y * 0.5f),
                   palette.text, shown);
    }
    if (has_menu)
        icon_at(dl, r.max.x - 7, cy + 1, 10, Icon::ChevronDown, palette.text_secondary, palette);
    hover_text(context, r, tooltip);
    return r;
}

std::pair<Response, Response> small_split_button(toolkit::Context& context, Icon icon,
                                                 std::string_view label, Tooltip tooltip) {
    const theme::Palette palette = theme::palette(context);
    const std::string_view shown = tr(label, current_language(context));
    const float w = label_width(context, label);
    // The 44 is 24 for the icon, 6 after the label and 14 for the arrow: a 50-wide label gives a
    // width of 94 with the split at 80.
    const ImVec2 min = allocate(w + 44, kSmallHeight);
    const ImVec2 max(min.x + w + 44, min.y + kSmallHeight);
    const float split = min.x + w + 30;
    const Response main = part(tooltip.text, "main", min, ImVec2(split, max.y));
    const Response arrow = part(tooltip.text, "arrow", ImVec2(split, min.y), max);
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    if (main.hovered || arrow.hovered) {
        dl.AddRectFilled(min, max, palette.hover.packed(), 4);
        // Pressed fills lie inside the hover branch, so they show only while the pointer is over
        // one of the parts, and they come before the line so that it stays visible.
        for (const Response* p : {&main, &arrow})
            if (p->held) dl.AddRectFilled(p->min, p->max, palette.pressed.packed(), 4);
        dl.AddLine(ImVec2(split, min.y + 3), ImVec2(split, max.y - 3), palette.separator.packed(),
                   1);
    }
    const float cy = (min.y + max.y) * 0.5f;
    icon_at(dl, min.x + 12, cy, kIconSide, icon, palette.text, palette);
    const TextFont font = family_font("ui", 12.5f);
    paint_text(dl, font, ImVec2(min.x + 24, cy - text_size(font, shown).y * 0.5f), palette.text,
               shown);
    icon_at(dl, (split + max.x) * 0.5f, cy, 10, Icon::ChevronDown, palette.text_secondary, palette);
    hover_text(context, main, tooltip);
    hover_text(context, arrow, tooltip);
    return {main, arrow};
}

Response small_toggle_button(toolkit::Context& context, Icon icon, std::string_view label,
                             Tooltip tooltip, bool selected) {
    const theme::Palette palette = theme::palette(context);
    const std::string_view shown = tr(label, current_language(context));
    const float w = label_width(context, label);
    // The id is the tooltip's text, so toggles in one ID scope need different tooltips. The 30 is
    // the icon's 24 plus 6 after the label.
    const Response r = interact(tooltip.text, ImVec2(w + 30, kSmallHeight));
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    // A press looks the same as the selected state, and a selected button does not change on
    // hover.
    if (selected || r.held) {
        dl.AddRectFilled(r.min, r.max, palette.pressed.packed(), 4);
        dl.AddRect(r.min, r.max, palette.separator.packed(), 4, 0, 1);
    } else if (r.hovered) {
        dl.AddRectFilled(r.min, r.max, palette.hover.packed(), 4);
    }
    const theme::Color fg = ui_enabled() ? palette.text : palette.text_faint;
    const float cy = r.center().y;
    icon_at(dl, r.min.x + 12, cy, kIconSide, icon, fg, palette);
    const TextFont font = family_font("ui", 12.5f);
    paint_text(dl, font, ImVec2(r.min.x + 24, cy - text_size(font, shown).y * 0.5f), fg, shown);
    hover_text(context, r, tooltip);
    return r;
}

Response icon_button(toolkit::Context& context, Icon icon, theme::Color color, Tooltip tooltip,
                     float width, float height) {
    const theme::Palette palette = theme::palette(context);
    ImGui::PushID(static_cast<int>(icon));
    const Response r = interact(tooltip.text, ImVec2(width, height));
    ImGui::PopID();
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    press_or_hover(dl, r, palette, 4);
    icon_at(dl, r.center().x, r.center().y, kIconSide, icon, color, palette);
    hover_text(context, r, tooltip);
    return r;
}

Response glyph_button(toolkit::Context& context, std::string_view character, Tooltip tooltip) {
    const std::string text(character);
    // A character outside the atlas's standing ranges is baked on request.
    context.need_glyphs(text);
    // Text that comes back unchanged needed no replacement, which serves as the test that the font
    // can draw it. Otherwise the two marks with an icon of their own are drawn that way; other
    // characters go on to the plain button.
    const bool has_glyph = theme::ui_glyph_fallback_text(context, text) == text;
    if (!has_glyph && (text == "\xE2\x9C\x95" || text == "\xE2\x9C\x93"))
        return icon_button(context, text == "\xE2\x9C\x95" ? Icon::Close : Icon::Check,
                           theme::palette(context).text, tooltip, 24, 22);
    Response r;
    // ImGui's own button senses and paints here, so the response is filled from the last item.
    // These queries must come before hover_text, since a tooltip may add items of its own.
    r.clicked = ImGui::Button(text.c_str());
    r.min = ImGui::GetItemRectMin();
    r.max = ImGui::GetItemRectMax();
    r.hovered = ImGui::IsItemHovered();
    r.held = ImGui::IsItemActive();
    hover_text(context, r, tooltip);
    return r;
}

std::pair<bool, Response> split_icon_button(toolkit::Context& context, Icon icon,
                                            std::optional<theme::Color> bar, Tooltip tooltip) {
    const theme::Palette palette = theme::palette(context);
    const ImVec2 min = allocate(38, 24);
    const ImVec2 max(min.x + 38, min.y + 24);
    const float split = min.x + 25;
    const Response main = part(tooltip.text, "main", min, ImVec2(split, max.y));
    const Response arrow = part(tooltip.text, "arrow", ImVec2(split, min.y), max);
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    if (main.hovered || arrow.hovered) {
        dl.AddRectFilled(min, max, palette.hover.packed(), 4);
        dl.AddLine(ImVec2(split, min.y + 3), ImVec2(split, max.y - 3), palette.separator.packed(),
                   1);
    }
    const float cy = (min.y + max.y) * 0.5f;
    // Raised by 2 so the 16-point icon ends 18 below the top, leaving room for the colour bar,
    // which runs from 19 to 22. The bar's span of 4 to 21 is centred on the icon at 12.5.
    icon_at(dl, (min.x + split) * 0.5f, cy - 2, kIconSide, icon, palette.text, palette);
    if (bar)
        dl.AddRectFilled(ImVec2(min.x + 4, max.y - 5), ImVec2(min.x + 21, max.y - 2),
                         bar->packed());
    icon_at(dl, (split + max.x) * 0.5f, cy, 10, Icon::ChevronDown, palette.text_secondary, palette);
    hover_text(context, main, tooltip);
    // The command gives only its click, while the arrow's response is returned whole, so the
    // caller also has its rectangle.
    return {main.clicked, arrow};
}

Response icon_toggle_button(toolkit::Context& context, Icon icon, bool checked, Tooltip tooltip) {
    const theme::Palette palette = theme::palette(context);
    ImGui::PushID(static_cast<int>(icon));
    const Response r = interact(tooltip.text, ImVec2(26, 24));
    ImGui::PopID();
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    // The checked look takes precedence over hover. Holding the button has no look of its own; the
    // fill changes once the caller passes the new state.
    if (checked) {
        dl.AddRectFilled(r.min, r.max, palette.pressed.packed(), 4);
        dl.AddRect(r.min, r.max, palette.separator.packed(), 4, 0, 1);
    } else if (r.hovered) {
        dl.AddRectFilled(r.min, r.max, palette.hover.packed(), 4);
    }
    icon_at(dl, r.center().x, r.center().y, kIconSide, icon, palette.text, palette);
    hover_text(context, r, tooltip);
    return r;
}

}  // namespace calvix::ui
