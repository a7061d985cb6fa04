// ui/ribbon/table_design/table_design_tab.cpp — the Table Design tab's
// controls, name column, option columns and style row.
#include "ui/ribbon/table_design/table_design_tab.h"

#include <imgui.h>

#include <optional>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "model/objects/table.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ostrel-libs/ui/memory.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/galleries/style_galleries.h"
#include "ui/ribbon/row_group.h"
#include "ui/ribbon/tab_frame.h"
#include "ui/toolkit/popup_look.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/draft_text_field.h"

namespace calvix::ui {

namespace {

// What the tab reads of its table once per frame.
struct TableView {
    // Also the key by which the rename, style and option commands name the table they act on.
    std::string name;
    std::string style;
    bool header_row = false, totals_row = false, banded_rows = false, banded_cols = false,
         first_col = false, last_col = false, filter_button = false;
};

// Copies the values rather than keeping the pointer, so the rest of the frame can go on drawing
// from them after a command sent midway has changed or removed the table. Gives nullopt when there
// is no table at the active cell.
std::optional<TableView> table_view(const RibbonContext& ribbon) {
    const model::Table* t = ribbon.services.table_at_active_cell();
    if (!t) return std::nullopt;
    // Filled by position, so the order must follow the fields of TableView: two swapped flags
    // would still compile.
    return TableView{t->name,        t->style,     t->header_row, t->totals_row,   t->banded_rows,
                     t->banded_cols, t->first_col, t->last_col,   t->filter_button};
}

void name_column(const TabFrame& tab, const std::string& name) {
    tab_column([&] {
        ImGui::TextUnformatted("Table Name:");
        // The table's name is mixed into the id, so moving to another table, or renaming this one,
        // gives the field a different id.
        const ostrel::ui::Id id = ostrel::ui::id_with(ostrel::ui::id_of("calvix.table_name"), name);
        const std::optional<std::string> typed = draft_text_field(tab.context, id, name, 120.0f);
        Response r;
        // The field returns text and no Response, so its rectangle is read from the last item,
        // before anything else is drawn.
        r.min = ImGui::GetItemRectMin();
        r.max = ImGui::GetItemRectMax();
        tab.note("Table Name", r);
        // The text goes as typed: the command judges the name.
        if (typed && *typed != name)
            tab.send(engine::command_ids::kTableRename, Json{{"table", name}, {"name", *typed}});
    });
}

// The caption serves as label, noted name and part of the ImGui id, so it must differ between the
// boxes of the tab.
void option_column(
    const TabFrame& tab, const std::string& name,
    std::initializer_list<std::tuple<std::string_view, bool, std::string_view>> rows) {
    tab_column([&] {
        for (const auto& [caption, shown, command] : rows) {
            // tab_check flips this copy, not the table: a flag shown as false and then clicked
            // sends "on" as true, and the box follows the table again when a later frame reads it.
            bool value = shown;
            if (tab_check(tab, caption, caption, value))
                tab.send(command, Json{{"table", name}, {"on", value}});
        }
    });
}

void styles_row(const TabFrame& tab, const TableView& table) {
    ImGui::Dummy(ImVec2(12, 1));
    ImGui::SameLine();
    // The choice is only remembered in the loop and sent after it, so a command that changes the
    // workbook does not run while `theme` is still needed for the remaining tiles.
    std::optional<std::string_view> picked;
    auto doc = engine::active_document(tab.ribbon.engine);
    // Without an active document the tiles get no preview but still take hover and clicks.
    const model::Theme* theme = doc ? &*(*doc)->workbook().theme : nullptr;
    for (const std::string_view style : TABLE_DESIGN_ROW_STYLES) {
        const std::string id = "table_design_style" + std::string(style);
        const Response r = interact(id, ImVec2(52, 40));
        tab.note(style, r);
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        if (theme) paint_table_style_preview(tab.palette, r.min, r.max, *theme, style);
        // Painted after the preview so that it lies on top, and 2.5 outside the tile, further out
        // than the hover frame's 1. A table whose style is none of the row's gets no outline.
        if (style == table.style)
            painter.AddRect(ImVec2(r.min.x - 2.5f, r.min.y - 2.5f),
                            ImVec2(r.max.x + 2.5f, r.max.y + 2.5f), tab.palette.accent.packed(), 2,
                            0, 2);
        if (r.hovered) {
            painter.AddRect(ImVec2(r.min.x - 1, r.min.y - 1), ImVec2(r.max.x + 1, r.max.y + 1),
                            IM_COL32(0xE8, 0x7D, 0x2B, 255), 2, 0, 2);
            toolkit::tooltip(style);
        }
        if (r.clicked) picked = style;
        // Also runs after the last tile, which puts the arrow button on the same line.
        ImGui::SameLine();
    }
    if (picked)
        tab.send(engine::command_ids::kTableStyle,
                 Json{{"table", table.name}, {"style", std::string(*picked)}});
    const Response more = icon_button(tab.context, Icon::ChevronDown, tab.palette.text_secondary,
                                      "More Table Styles", 18, 40);
    tab.note("More Table Styles", more);
    static constexpr std::array<std::string_view, 1> kStyle = {engine::command_ids::kTableStyle};
    tab.group_badge(kStyle, more);
    ribbon_dropdown(
        "table_styles_more", more, false, [&] { table_style_menu_body(tab.ribbon, tab.context); },
        DropdownCloses::ByBody);
}

}  // namespace

// The tiles follow this order from left to right. Each name is both what a click sends and what is
// compared with the table's style, so the spelling must match exactly.
const std::array<std::string_view, 7> TABLE_DESIGN_ROW_STYLES = {
    "TableStyleLight1", "TableStyleLight2", "TableStyleLight3", "TableStyleLight4",
    "TableStyleLight5", "TableStyleLight6", "TableStyleLight7"};

void table_style_menu_body(const RibbonContext& ribbon, toolkit::Context& context) {
    table_style_gallery(ribbon, context, engine::command_ids::kTableStyle);
}

void table_design_tab(const RibbonContext& ribbon, toolkit::Context& context,
                      RibbonControls* drawn) {
    const std::optional<TableView> table = table_view(ribbon);
    // Left before the frame is built, so nothing is drawn or noted without a table.
    if (!table) return;
    const TabFrame tab(ribbon, context, drawn);
    // For the buttons whose click the tab handles through tab_row_button: tab_row_command would
    // run the row's command with empty params, without the table's name.
    const Json named{{"table", table->name}};
    name_column(tab, table->name);
    tab_row_group(tab, "Table Design", "resize");
    tab_separator();
    // Remove Duplicates's place is the Data tab's; this one is the tab's own.
    const Response dups = tab_large(tab, "Remove Duplicates", Icon::RemoveDuplicates,
                                    "Remove\nDuplicates", "Remove Duplicates", false);
    // draw_row_button adds the badge for buttons that come from a row; this one is drawn directly,
    // so its badge is added here.
    tab.badge(engine::command_ids::kDataRemoveDuplicates, dups);
    if (dups.clicked) tab.send(engine::command_ids::kDataRemoveDuplicates);
    // The rows' buttons send the table they act on.
    if (tab_row_button(tab, engine::command_ids::kTableConvertToRange).clicked)
        tab.send(engine::command_ids::kTableConvertToRange, named);
    tab_separator();
    if (tab_row_button(tab, engine::command_ids::kTableInsertSlicer).clicked)
        tab.send(engine::command_ids::kTableInsertSlicer, named);
    tab_separator();
    option_column(tab, table->name,
                  {{"Header Row", table->header_row && table->filter_button,
                    engine::command_ids::kTableHeaderRow},
                   {"Total Row", table->totals_row, engine::command_ids::kTableTotalRow},
                   {"Banded Rows", table->banded_rows, engine::command_ids::kTableBandedRows}});
    // tab_column leaves the layout on the line, so this column stands beside the first.
    option_column(
        tab, table->name,
        {{"First Column", table->first_col, engine::command_ids::kTableFirstColumn},
         {"Last Column", table->last_col, engine::command_ids::kTableLastColumn},
         {"Banded Columns", table->banded_cols, engine::command_ids::kTableBandedColumns}});
    tab_separator();
    styles_row(tab, *table);
}

}  // namespace calvix::ui
