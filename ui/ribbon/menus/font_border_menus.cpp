// ui/ribbon/menus/font_border_menus.cpp — the drop-downs of the Font group:
// Underline, Borders, Fill Color and Font Color. The borders and colour
// menus remember the last choice, which the button's main half applies.
#include <imgui.h>

#include <array>
#include <optional>
#include <string>

#include "model/styles/theme.h"
#include "ui/app/app.h"
#include "ui/ribbon/menus/menus.h"
#include "ui/widgets/color_picker.h"

namespace calvix::ui {

namespace {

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
std::array<std::uint32_t, model::kThemeColorCount> workbook_theme_colors(const App& app) {
    if (auto doc = app.engine->active_document()) return (*doc)->workbook().theme->colors;
    return model::Theme::default_theme().colors;
}

// A colour palette whose first entry answers "none": the answer, sent as
// `none_sent`, and remembered in `last` unless it is "none".
void color_menu(App& app, toolkit::Context& context, std::string_view first_entry,
                std::string_view command, std::string_view none_sent, std::string& last) {
    const auto theme = workbook_theme_colors(app);
    const std::optional<std::string> picked = color_palette(context, theme, first_entry, true);
    if (!picked) return;
    std::string sent = *picked;
    if (sent == "none")
        sent = std::string(none_sent);
    else
        last = sent;
    app.dispatch(std::string(command), Json{{"color", sent}});
    ImGui::CloseCurrentPopup();
}

}  // namespace

std::span<const BorderPreset> border_presets() noexcept {
    return kBorderPresets;
}

void underline_menu(App& app, toolkit::Context& context) {
    const std::array<MenuItem, 2> items = {{
        {"Underline", "home.underline", Json{{"style", "single"}}},
        {"Double Underline", "home.underline", Json{{"style", "double"}}},
    }};
    menu_command_item(app, context, items);
}

void borders_menu(App& app, toolkit::Context& context) {
    // The presets show their English labels, whatever the language.
    for (const BorderPreset& preset : kBorderPresets) {
        if (!menu_entry_button(context, preset.label).clicked) continue;
        app.border_preset = std::string(preset.preset);
        app.dispatch("home.borders", Json{{"preset", preset.preset}});
    }
    ImGui::Separator();
    if (menu_entry_button(context, "More Borders…").clicked)
        app.open_dialog_by_name("formatCells", Json{{"tab", "Border"}});
}

void fill_color_menu(App& app, toolkit::Context& context) {
    color_menu(app, context, "No Fill", "home.fillColor", "none", app.fill_color);
}

void font_color_menu(App& app, toolkit::Context& context) {
    color_menu(app, context, "Automatic", "home.fontColor", "auto", app.font_color);
}

}  // namespace calvix::ui
