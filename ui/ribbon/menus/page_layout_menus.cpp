// ui/ribbon/menus/page_layout_menus.cpp — the Page Layout tab's drop-downs:
// Themes, Margins, Orientation, Size, Print Area and Breaks. The commands
// act on the active sheet; "Set Print Area" and the breaks take the
// selection and the active cell, so no entry sends a range or a cell.
#include <imgui.h>

#include <array>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/page_layout/theme.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/paper_sizes.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/menus/menus.h"
#include "ui/ribbon/page_layout/page_layout_tab.h"

namespace calvix::ui {

// Supplies the rows of six drop-downs. Themes draws one theme_menu_row per preset and Size one
// plain button per offered name, while the other four hand a fixed array of rows to
// menu_command_item. Rows that share a command are told apart by the JSON arguments sent with it.
// paper_size_names returns a view of the same list that paper_size_menu walks, so both give the
// same sizes in the same order.
std::span<const std::string_view> paper_size_names() noexcept {
    return kOfferedPaperSizes;
}

void themes_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    for (const engine::ThemePreset& preset : engine::theme_presets()) {
        // The preset's name scopes the ids of its row's widgets. It is passed as a begin and an
        // end pointer, so it needs no terminating null.
        ImGui::PushID(preset.name.data(), preset.name.data() + preset.name.size());
        theme_menu_row(preset.colors, preset.name, ribbon, context);
        ImGui::PopID();
    }
}

void margins_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    // The first three rows share one command and differ by preset; the last opens a dialog
    // instead. The array's size must follow the rows: too many fail to compile, too few leave
    // blank entries at the end.
    const std::array<MenuItem, 4> items = {{
        {"Normal", engine::command_ids::kPageLayoutMargins, Json{{"preset", "normal"}}},
        {"Wide", engine::command_ids::kPageLayoutMargins, Json{{"preset", "wide"}}},
        {"Narrow", engine::command_ids::kPageLayoutMargins, Json{{"preset", "narrow"}}},
        dialog_item("Custom Margins…", DialogId::PageSetup),
    }};
    menu_command_item(ribbon, context, items);
}

void orientation_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    const std::array<MenuItem, 2> items = {{
        {"Portrait", engine::command_ids::kPageLayoutOrientation,
         Json{{"orientation", "portrait"}}},
        {"Landscape", engine::command_ids::kPageLayoutOrientation,
         Json{{"orientation", "landscape"}}},
    }};
    menu_command_item(ribbon, context, items);
}

void paper_size_menu(const RibbonContext& ribbon, toolkit::Context&) {
    // The name serves as both the caption and the "paper" value, so rewording an entry of the list
    // also changes what the command receives.
    for (const std::string_view name : kOfferedPaperSizes)
        if (plain_menu_button(name).clicked)
            ribbon.commands.dispatch(engine::command_ids::kPageLayoutSize, Json{{"paper", name}});
}

void print_area_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    // Both rows send the same command: without arguments it sets the area, and only "clear" makes
    // it remove one.
    const std::array<MenuItem, 2> items = {{
        {"Set Print Area", engine::command_ids::kPageLayoutPrintArea},
        {"Clear Print Area", engine::command_ids::kPageLayoutPrintArea, Json{{"clear", true}}},
    }};
    menu_command_item(ribbon, context, items);
}

void breaks_menu(const RibbonContext& ribbon, toolkit::Context& context) {
    // Each row sets a single key, insert, remove or reset, and that key alone selects the action.
    const std::array<MenuItem, 3> items = {{
        {"Insert Page Break", engine::command_ids::kPageLayoutBreaks, Json{{"insert", true}}},
        {"Remove Page Break", engine::command_ids::kPageLayoutBreaks, Json{{"remove", true}}},
        {"Reset All Page Breaks", engine::command_ids::kPageLayoutBreaks, Json{{"reset", true}}},
    }};
    menu_command_item(ribbon, context, items);
}

}  // namespace calvix::ui
