// ui/ribbon/menus/font_border_menus.cpp — the drop-downs of the Font group:
// Underline, Borders, Fill Color and Font Color. The borders and colour
// menus remember the last choice, which the button's main half applies.
#include <imgui.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "model/styles/theme.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/app_state/window_state.h"
#include "ui/ribbon/menus/menus.h"
#include "ui/theme/palette.h"
#include "ui/widgets/bar_text.h"
#include "ui/widgets/color_picker.h"

namespace calvix::ui {

namespace {

// Draws the Font group's menus and writes the last choices into the window state. The borders menu
// walks this table: the label is shown, and the key beside it is sent to the engine, remembered
// and turned into a small preview by preset_lines. Fill and font colour share color_menu, which
// differs only in the first entry's text, the command, the word sent for "none" and the string
// that remembers the colour.
constexpr std::array<BorderPreset, 14> kBorderPresets = {{
    {"Bottom Border", "bottom"},
    {"Top Border", "top"},
    {"Left Border", "left"},
    {"Right Border", "right"},
    {"No Border", "none"},
    {"All Borders", "all"},
    {"Outside Borders", "outside"},
    {"Thick Outside Borders", "thickOutside"},
    {"Bottom Double Border", "doubleBottom"},
    {"Thick Bottom Border", "thickBottom"},
    {"Top and Bottom Border", "topBottom"},
    {"Top and Thick Bottom Border", "topThickBottom"},
    {"Top and Double Bottom Border", "topDoubleBottom"},
    {"Inside Borders", "inside"},
}};

// The active workbook's twelve theme colours, or a new default workbook's.
std::array<std::uint32_t, model::kThemeColorCount> workbook_theme_colors(
    const RibbonContext& ribbon) {
    // The colours are returned by value, so they stay usable once the document handle is gone.
    if (auto doc = ribbon.engine.active_document()) return (*doc)->workbook().theme->colors;
    return model::Theme::default_theme().colors;
}

// A colour palette whose first entry answers "none": the answer, sent as
// `none_sent`, and remembered in `last` unless it is "none".
void color_menu(const RibbonContext& ribbon, toolkit::Context& context,
                std::string_view first_entry, std::string_view command, std::string_view none_sent,
                std::string& last) {
    const auto theme = workbook_theme_colors(ribbon);
    const std::optional<std::string> picked = color_palette(context, theme, first_entry, true);
    // No answer means nothing was chosen in this frame, so the menu stays open and nothing is
    // sent.
    if (!picked) return;
    std::string sent = *picked;
    // "none" is the palette's word, not always the command's: Font Color sends "auto" for it, Fill
    // Color sends "none". In both cases `last` keeps the earlier colour, so the button's main half
    // still has one to apply.
    if (sent == "none")
        sent = std::string(none_sent);
    else
        last = sent;
    ribbon.commands.dispatch(std::string(command), Json{{"color", sent}});
    ImGui::CloseCurrentPopup();
}

// The sides a preset draws and how: 0 none, 1 thin, 2 thick, 3 double.
struct PresetLines {
    // `inner` stands for both middle lines, the upright and the level one.
    int top = 0, bottom = 0, left = 0, right = 0, inner = 0;
};

// Serves only the preview; the engine gets the key itself. "none" has no line here and falls
// through to the empty result, as an unknown key does. A preset added to kBorderPresets therefore
// needs a line here, or its preview shows just the dotted edges.
PresetLines preset_lines(std::string_view preset) {
    if (preset == "bottom") return {0, 1, 0, 0, 0};
    if (preset == "top") return {1, 0, 0, 0, 0};
    if (preset == "left") return {0, 0, 1, 0, 0};
    if (preset == "right") return {0, 0, 0, 1, 0};
    if (preset == "all") return {1, 1, 1, 1, 1};
    if (preset == "outside") return {1, 1, 1, 1, 0};
    if (preset == "thickOutside") return {2, 2, 2, 2, 0};
    if (preset == "doubleBottom") return {0, 3, 0, 0, 0};
    if (preset == "thickBottom") return {0, 2, 0, 0, 0};
    if (preset == "topBottom") return {1, 1, 0, 0, 0};
    if (preset == "topThickBottom") return {1, 2, 0, 0, 0};
    if (preset == "topDoubleBottom") return {1, 3, 0, 0, 0};
    if (preset == "inside") return {0, 0, 0, 0, 1};
    return {};
}

// A preview square of the preset's lines: faint dotted cell edges, then the
// sides it sets in the text colour.
void paint_preset_preview(ImDrawList& painter, ImVec2 min, float side, std::string_view preset,
                          const theme::Palette& palette) {
    const ImVec2 max(min.x + side, min.y + side);
    const ImU32 faint = palette.text_faint.packed();
    const ImU32 ink = palette.text.packed();
    // Floored first, so the middle lines sit on a half coordinate whatever fraction `min` carries:
    // min.x = 10 with a side of 16 gives 18.5.
    const float mid = std::floor((min.x + max.x) / 2) + 0.5f;
    const float mid_y = std::floor((min.y + max.y) / 2) + 0.5f;
    // Dots one unit wide at every second unit. A side of 16 runs t from 0 to 16, nine dots to an
    // edge.
    for (float t = 0; t <= side; t += 2) {
        painter.AddRectFilled(ImVec2(min.x + t, min.y), ImVec2(min.x + t + 1, min.y + 1), faint);
        painter.AddRectFilled(ImVec2(min.x + t, max.y - 1), ImVec2(min.x + t + 1, max.y), faint);
        painter.AddRectFilled(ImVec2(min.x, min.y + t), ImVec2(min.x + 1, min.y + t + 1), faint);
        painter.AddRectFilled(ImVec2(max.x - 1, min.y + t), ImVec2(max.x, min.y + t + 1), faint);
    }
    const PresetLines lines = preset_lines(preset);
    // `direction` points into the square, so the second line of a double border stays inside it: a
    // bottom line at 15.5 gets its partner at 13.5, a top line at 0.5 at 2.5.
    const auto horizontal = [&](float y, int kind, float direction) {
        if (kind == 0) return;
        const float width = kind == 2 ? 2.0f : 1.0f;
        painter.AddLine(ImVec2(min.x, y), ImVec2(max.x, y), ink, width);
        if (kind == 3)
            painter.AddLine(ImVec2(min.x, y + 2 * direction), ImVec2(max.x, y + 2 * direction), ink,
                            1);
    };
    // Has no double form, as no preset gives the left or right side a 3.
    const auto vertical = [&](float x, int kind) {
        if (kind == 0) return;
        painter.AddLine(ImVec2(x, min.y), ImVec2(x, max.y), ink, kind == 2 ? 2.0f : 1.0f);
    };
    // Drawn after the dots, so a side that is set covers the faint edge beneath it.
    horizontal(min.y + 0.5f, lines.top, 1);
    horizontal(max.y - 0.5f, lines.bottom, -1);
    vertical(min.x + 0.5f, lines.left);
    vertical(max.x - 0.5f, lines.right);
    if (lines.inner) {
        painter.AddLine(ImVec2(mid, min.y), ImVec2(mid, max.y), ink, 1);
        painter.AddLine(ImVec2(min.x, mid_y), ImVec2(max.x, mid_y), ink, 1);
    }
}

}  // namespace

// Draws one row by hand on top of an interaction area: background, preview, then label. It only
// reports the response; acting on a click is left to the caller.
Response border_preset_item(toolkit::Context& context, std::string_view label,
                            std::string_view preset) {
    const theme::Palette palette = theme::palette(context);
    // All rows use the same "##border_preset" label, so the preset's key is what keeps their ids
    // apart.
    ImGui::PushID(preset.data(), preset.data() + preset.size());
    const Response r = interact("##border_preset", ImVec2(254, 26));
    ImGui::PopID();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    // Tested before hovering, since a pressed row is usually hovered as well and would otherwise
    // get the lighter state.
    if (r.held)
        painter.AddRectFilled(r.min, r.max, palette.pressed.packed(), 4);
    else if (r.hovered)
        painter.AddRectFilled(r.min, r.max, palette.hover.packed(), 4);
    // The 16 square has 5 above and below it in the 26 high row. It spans 8 to 24 from the left,
    // which leaves a gap of 8 before the label at 32.
    paint_preset_preview(painter, ImVec2(r.min.x + 8, r.min.y + 5), 16, preset, palette);
    const TextFont font = family_font("ui", 13);
    const ImVec2 size = text_size(font, label);
    // Centred by the measured height: text 16 high starts 5 below the top of the row.
    paint_text(painter, font, ImVec2(r.min.x + 32, r.min.y + (26 - size.y) / 2), palette.text,
               label);
    note_menu_entry(label, r);
    return r;
}

std::span<const BorderPreset> border_presets() noexcept {
    return kBorderPresets;
}

// Both entries run the underline command, and "style" chooses between one line and two.
void underline_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    const std::array<MenuItem, 2> items = {{
        {"Underline", engine::command_ids::kHomeUnderline, Json{{"style", "single"}}},
        {"Double Underline", engine::command_ids::kHomeUnderline, Json{{"style", "double"}}},
    }};
    menu_command_item(ribbon, context, items);
}

void borders_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    // The presets show their English labels, whatever the language.
    for (const BorderPreset& preset : kBorderPresets) {
        if (!border_preset_item(context, preset.label, preset.preset).clicked) continue;
        // Copied into the window state before the command goes out, so the choice is remembered
        // whatever the command's outcome.
        ribbon.window.border_preset = std::string(preset.preset);
        ribbon.commands.dispatch(engine::command_ids::kHomeBorders,
                                 Json{{"preset", preset.preset}});
    }
    ImGui::Separator();
    // Opens the dialog on its Border tab and leaves the remembered preset as it was.
    if (menu_entry_button(context, "More Borders…").clicked)
        ribbon.commands.open_dialog(DialogId::FormatCells, Json{{"tab", "Border"}});
}

// The window's string is passed by reference, and color_menu writes the new colour straight into
// it.
void fill_color_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    color_menu(ribbon, context, "No Fill", engine::command_ids::kHomeFillColor, "none",
               ribbon.window.fill_color);
}

// "Automatic" reaches the engine as "auto" and does not replace the remembered font colour.
void font_color_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    color_menu(ribbon, context, "Automatic", engine::command_ids::kHomeFontColor, "auto",
               ribbon.window.font_color);
}

}  // namespace calvix::ui
