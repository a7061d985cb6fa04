// ui/ribbon/menus/page_layout_menus.cpp — the Page Layout tab's drop-downs:
// Themes, Margins, Orientation, Size, Print Area and Breaks. The commands
// act on the active sheet; "Set Print Area" and the breaks take the
// selection and the active cell, so no entry sends a range or a cell.
#include <imgui.h>

#include <array>
#include <string>

#include "engine/cmd/page_layout/theme.h"
#include "ui/app/app.h"
#include "ui/ribbon/menus/menus.h"

namespace calvix::ui {

namespace {

// B4 to B6 are the JIS sizes, the "(ISO)" names the ISO ones.
constexpr std::array<std::string_view, 20> kPaperSizes = {
    "Letter",
    "Legal",
    "Tabloid",
    "Executive",
    "A3",
    "A4",
    "A5",
    "A6",
    "B4",
    "B5",
    "B6",
    "Japanese Postcard",
    "Japanese Double Postcard",
    "Japanese Envelope #3",
    "Japanese Envelope #4",
    "Japanese Envelope Kaku #2",
    "Japanese Envelope Kaku #3",
    "B4 (ISO)",
    "B5 (ISO)",
    "B6 (ISO)",
};

// One preset: six of its colours as swatches, then its name as the button.
void theme_preset_row(const engine::ThemePreset& preset, App& app) {
    ImGui::PushID(preset.name.data(), preset.name.data() + preset.name.size());
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const float side = 14;
    for (std::size_t i = 0; i < 6; ++i) {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::Dummy(ImVec2(side, side));
        // The six accent colours, after the two dark and two light slots.
        const std::uint32_t rgb = preset.colors[4 + i];
        painter.AddRectFilled(at, ImVec2(at.x + side, at.y + side),
                              IM_COL32(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, 255));
        ImGui::SameLine(0, 2);
    }
    ImGui::SameLine(0, 8);
    if (plain_menu_button(preset.name).clicked)
        app.dispatch("pageLayout.theme", Json{{"name", preset.name}});
    ImGui::PopID();
}

}  // namespace

std::span<const std::string_view> paper_size_names() noexcept {
    return kPaperSizes;
}

void themes_menu(App& app, toolkit::Context&) {
    for (const engine::ThemePreset& preset : engine::theme_presets()) theme_preset_row(preset, app);
}

void margins_menu(App& app, toolkit::Context& context) {
    const std::array<MenuItem, 4> items = {{
        {"Normal", "pageLayout.margins", Json{{"preset", "normal"}}},
        {"Wide", "pageLayout.margins", Json{{"preset", "wide"}}},
        {"Narrow", "pageLayout.margins", Json{{"preset", "narrow"}}},
        {"Custom Margins…", "dialog:pageSetup"},
    }};
    menu_command_item(app, context, items);
}

void orientation_menu(App& app, toolkit::Context& context) {
    const std::array<MenuItem, 2> items = {{
        {"Portrait", "pageLayout.orientation", Json{{"orientation", "portrait"}}},
        {"Landscape", "pageLayout.orientation", Json{{"orientation", "landscape"}}},
    }};
    menu_command_item(app, context, items);
}

void paper_size_menu(App& app, toolkit::Context&) {
    for (const std::string_view name : kPaperSizes)
        if (plain_menu_button(name).clicked) app.dispatch("pageLayout.size", Json{{"paper", name}});
}

void print_area_menu(App& app, toolkit::Context& context) {
    const std::array<MenuItem, 2> items = {{
        {"Set Print Area", "pageLayout.printArea"},
        {"Clear Print Area", "pageLayout.printArea", Json{{"clear", true}}},
    }};
    menu_command_item(app, context, items);
}

void breaks_menu(App& app, toolkit::Context& context) {
    const std::array<MenuItem, 3> items = {{
        {"Insert Page Break", "pageLayout.breaks", Json{{"insert", true}}},
        {"Remove Page Break", "pageLayout.breaks", Json{{"remove", true}}},
        {"Reset All Page Breaks", "pageLayout.breaks", Json{{"reset", true}}},
    }};
    menu_command_item(app, context, items);
}

}  // namespace calvix::ui
