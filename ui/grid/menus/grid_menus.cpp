// ui/grid/menus/grid_menus.cpp — drawing and running the grid's menus.
#include "ui/grid/menus/grid_menus.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/limits.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/edit/clipboard.h"
#include "engine/command_kit/run_command.h"
#include "engine/display/cell_text.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "engine/pivot/pivot_probes.h"
#include "model/objects/pivot_table.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "numfmt/format_cache.h"
#include "numfmt/number_format.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/grid_context.h"
#include "ui/app_state/panes_state.h"
#include "ui/app_state/window_state.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/popup_place.h"
#include "ui/toolkit/widget_map.h"

namespace calvix::ui::grid {

namespace {

// Where a popup was drawn this frame and whether the pointer is over it.
struct PopupFrame {
    // Stays all zero when ImGui skips the window's contents.
    ScreenRect rect;
    bool hovered = false;
    // The id of the chosen entry, not its label, so callers do not depend on the language. Unset
    // in a frame without a choice.
    std::optional<std::string> clicked;
};

// Draws a menu popup named `id` at `at` with one selectable per entry.
PopupFrame menu_popup(const char* id, ScreenPoint at, float min_width, ImVec2 item,
                      const std::vector<MenuItem>& items, std::uint8_t language) {
    PopupFrame out;
    // Opened near the window's right or bottom edge, the menu moves back
    // inside so that every item can be reached.
    ImGui::SetNextWindowPos(toolkit::popup_inside_window(id, ImVec2(at.x, at.y)));
    ImGui::SetNextWindowSizeConstraints(ImVec2(min_width, 0), ImVec2(FLT_MAX, FLT_MAX));
    // NoFocusOnAppearing leaves the focus where it was when the menu appears; AlwaysAutoResize
    // fits the window to its entries, with `min_width` as the lower limit.
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                        ImGuiWindowFlags_AlwaysAutoResize |
                                        ImGuiWindowFlags_NoSavedSettings |
                                        ImGuiWindowFlags_NoFocusOnAppearing;
    if (ImGui::Begin(id, nullptr, kFlags)) {
        // Repeated each frame, so a window raised meanwhile does not cover the menu.
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        int index = 0;
        for (const MenuItem& m : items) {
            if (m.separator()) {
                ImGui::Separator();
                continue;
            }
            // Numbers the entries without the separators. The number is part of the ImGui id, so
            // two entries with the same translated label remain distinct items.
            ImGui::PushID(index++);
            const std::string_view label = tr(m.label, language);
            // The label is copied into a std::string because a string_view need not end in a null
            // character, which ImGui expects. An entry already chosen in this frame is not
            // replaced by a later one.
            if (ImGui::Selectable(std::string(label).c_str(), false, 0, item) && !out.clicked)
                out.clicked = m.id;
            toolkit::note_item("menu:" + std::string(label));
            ImGui::PopID();
        }
        const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
        out.rect = ScreenRect{pos.x, pos.y, pos.x + size.x, pos.y + size.y};
        // The flag keeps the hover true while an item is held down, so pressing an entry does not
        // count as a press elsewhere.
        out.hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    }
    // Called even when Begin returned false, as ImGui requires.
    ImGui::End();
    return out;
}

bool any_press() {
    const ImGuiIO& io = ImGui::GetIO();
    // MouseClicked is set just in the frame a button goes down, so holding a button does not count
    // again. Any mouse button will do.
    for (const bool c : io.MouseClicked)
        if (c) return true;
    return false;
}

bool pointer_outside(const ScreenRect& r) {
    const ImVec2 p = ImGui::GetIO().MousePos;
    // The edges count as inside: for a rectangle from 10 to 200, x = 200 is not outside.
    return !(p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1);
}

bool unfocused(toolkit::Context& context) {
    return context.frame_input().viewport.focused == false;
}

// Escape in this frame, taken out of the input.
bool escape(toolkit::Context& context) {
    return context.consume_key(toolkit::Key::Escape);
}

// The header and fill menus close on a click elsewhere once open.
bool closes_like_header(toolkit::Context& context, const PopupFrame& p, bool already_open) {
    // Escape is tested first, so it is taken out of the input even when the window has also lost
    // focus.
    if (escape(context) || unfocused(context)) return true;
    // The press that opened the menu is still in the input in that same frame; without
    // `already_open` it could close the menu at once.
    return already_open && any_press() && !p.hovered && pointer_outside(p.rect);
}

void filter_by_active_value(const GridContext& grid) {
    auto doc = engine::active_document(grid.engine);
    if (!doc) return;
    const model::Workbook& wb = (*doc)->workbook();
    const std::uint64_t index = (*doc)->active_sheet();
    const CellRef active = (*doc)->selection.active;
    std::string text;
    bool has_filter = false;
    if (index < wb.sheets.size()) {
        const model::Sheet& sheet = wb.sheet(index);
        // The text as the cell displays it, read before any command runs, because it is what the
        // value filter is given.
        text = engine::cell_view_text(wb, sheet, active.row, active.col);
        has_filter = sheet.autofilter->has_value();
    }
    // The filter command runs just when the sheet has no AutoFilter yet. If it fails there is
    // nothing to put a criterion on, and the function stops.
    if (!has_filter &&
        !grid.commands.execute_shown(engine::command_ids::kDataFilter, Json::object()))
        return;
    // With C5 active and showing "North", this sends column "C" and the values ["North"].
    grid.commands.dispatch(
        engine::command_ids::kDataFilterBy,
        Json{{"column", column_letters(active.col)}, {"values", Json::array({text})}});
}

}  // namespace

std::optional<CopyMark> active_copy_mark(const GridContext& grid) {
    const engine::Clipboard* clip = engine::engine_clipboard(grid.engine);
    // Without a clipboard there is no mark at all; a clipboard taken from another document still
    // gives one, with its last member false.
    if (!clip) return std::nullopt;
    auto doc = engine::active_document(grid.engine);
    return CopyMark{clip->first_range, clip->cut, doc && (*doc)->id == clip->document};
}

bool source_is_date(const GridContext& grid, CellRef cell) {
    auto doc = engine::active_document(grid.engine);
    if (!doc) return false;
    const model::Workbook& wb = (*doc)->workbook();
    const std::uint64_t index = (*doc)->active_sheet();
    if (index >= wb.sheets.size()) return false;
    const model::Sheet& sheet = wb.sheet(index);
    model::CellPtr c = sheet.cells().get(cell.row, cell.col);
    // Dates are stored as numbers, so what tells them apart is the number format looked up below.
    // Formula cells do not count, even when their result shows as a date.
    if (!c || c->has_formula() || !c->value.is_number()) return false;
    const auto format = numfmt::compile_number_format_cached(
        wb.styles->get(sheet.style_at(cell.row, cell.col)).num_fmt.view());
    // A format that cannot be compiled counts as no date.
    return format && format->category() == numfmt::kCategoryDate;
}

void run_menu_item(const GridContext& grid, toolkit::Context& context, std::string_view id) {
    struct DialogRow {
        std::string_view id;
        DialogId dialog;
    };
    // Entries that just open a dialog, without parameters. An id found neither here nor in the
    // branches below is dispatched as a command id, so a new "ui:" entry needs a row or a branch
    // of its own.
    static constexpr DialogRow kDialogs[] = {
        {"ui:pasteSpecial", DialogId::PasteSpecial}, {"ui:insertCells", DialogId::InsertCells},
        {"ui:deleteCells", DialogId::DeleteCells},   {"ui:insertPaste", DialogId::InsertPaste},
        {"ui:formatCells", DialogId::FormatCells},   {"ui:pickList", DialogId::PickList},
        {"ui:defineName", DialogId::DefineName},     {"ui:insertLink", DialogId::InsertLink},
        {"ui:rowHeight", DialogId::RowHeight},       {"ui:columnWidth", DialogId::ColumnWidth},
    };
    if (id == engine::command_ids::kEditCut || id == engine::command_ids::kEditCopy) {
        // Cut and copy go through the services, which get the toolkit context as well, instead of
        // being dispatched as plain commands.
        grid.services.copy_to_clipboard(context, std::string(id));
    } else if (id == engine::command_ids::kEditPaste) {
        grid.services.paste();
    } else if (id == "ui:newComment" || id == "ui:newNote") {
        // Both entries open the same dialog; "threaded" is true for a comment and false for a
        // note.
        grid.commands.open_dialog(DialogId::Comment, Json{{"threaded", id == "ui:newComment"}});
    } else if (id == "ui:filterValue") {
        filter_by_active_value(grid);
    } else {
        for (const DialogRow& row : kDialogs)
            if (row.id == id) {
                grid.commands.open_dialog(row.dialog, Json::object());
                // Leaves the whole function, so that the dispatch below is reached just by ids
                // without a row.
                return;
            }
        grid.commands.dispatch(std::string(id), Json::object());
    }
}

void run_fill_choice(const GridContext& grid, std::string_view id, const RangeRef& source,
                     const RangeRef& target) {
    // The other choices carry the fill mode as their id, which is passed on unchanged with the two
    // ranges. "ui:series" needs more input and leads to a dialog instead.
    if (id != "ui:series") {
        const CommandOutcome r = grid.commands.execute_command(
            engine::command_ids::kEditAutoFill,
            Json{
                {"source", source.to_a1()}, {"target", target.to_a1()}, {"mode", std::string(id)}});
        // The command is run through execute_command and its failure reported here, with the
        // command prefix taken off the text.
        if (!r)
            grid.window.message_box = MessageBox{"Tessary", strip_command_prefix(r.error().text())};
        return;
    }
    // The smallest rectangle around both ranges, whichever way the fill went: source A5:A6 and
    // target A1:A4 give A1:A6. It becomes the selection before the dialog opens, since the
    // dialog's own parameters hold no range.
    const RangeRef both{CellRef{std::min(source.start.row, target.start.row),
                                std::min(source.start.col, target.start.col)},
                        CellRef{std::max(source.end.row, target.end.row),
                                std::max(source.end.col, target.end.col)}};
    (void)engine::run_command_text(grid.engine, engine::command_ids::kSelectionSet,
                                   Json{{"range", both.to_a1()}, {"active", source.start.to_a1()}});
    const bool columns = target.end.col - target.start.col == source.end.col - source.start.col;
    grid.commands.open_dialog(DialogId::Series, Json{{"direction", columns ? "columns" : "rows"}});
}

void show_header_menu(const GridContext& grid, toolkit::Context& context) {
    WindowUiState& window = grid.window;
    if (!window.header_menu) return;
    // A copy, so that the request can be reset while its values are still in use.
    const HeaderMenuRequest request = *window.header_menu;
    // The request carries the number of the frame it was made in; an equal number means the menu
    // is opening right now.
    const bool already_open = request.frame != context.frame_number();
    // Built anew each frame, so the entries follow the clipboard while the menu is open.
    const auto items = header_menu_items(active_copy_mark(grid), !request.columns);
    const PopupFrame p =
        menu_popup("header_menu", request.at, 190, ImVec2(180, 20), items, grid.settings.language);
    if (p.clicked) {
        // Closed before the entry runs, so whatever the entry does to the window state comes last
        // and is not undone here.
        window.header_menu.reset();
        run_menu_item(grid, context, *p.clicked);
        // Skips the close test, which would also take an Escape out of the input.
        return;
    }
    if (closes_like_header(context, p, already_open)) window.header_menu.reset();
}

bool offers_show_details(const GridContext& grid) {
    auto doc = engine::active_document(grid.engine);
    if (!doc) return false;
    const model::Workbook& wb = (*doc)->workbook();
    const std::size_t sheet_index = (*doc)->active_sheet();
    if (sheet_index >= wb.sheets.size()) return false;
    const CellRef active = (*doc)->selection.active;
    const auto& pivots = *wb.sheet(sheet_index).pivots;
    for (std::size_t i = 0; i < pivots.size(); ++i) {
        const model::PivotTable& pivot = pivots[i];
        // A pivot table without a last range has no cells to be in. The first one containing the
        // active cell decides the answer, and later ones are not looked at.
        if (!pivot.last_range || !pivot.last_range->contains(active)) continue;
        if (!pivot.enable_show_details) return false;
        auto& cache = grid.panes.pivot_details_cache;
        // The menu asks in every frame it is open, so the detail cells are kept until the
        // document, its edit count, the sheet or the pivot's position in the list changes. The
        // edit count is what catches changes to the data.
        if (!cache || cache->document != (*doc)->id || cache->edit_count != (*doc)->edit_count ||
            cache->sheet != sheet_index || cache->pivot != i) {
            // A failure is stored as well, as an entry without cells, so the search is not
            // repeated each frame in that case either.
            auto cells = engine::pivot_detail_cells(wb, pivot, sheet_index);
            cache = PanesState::PivotDetailsCache{
                (*doc)->id, (*doc)->edit_count, sheet_index, i,
                cells ? std::optional(std::move(*cells)) : std::nullopt};
        }
        // Cells that cannot be told apart offer it everywhere; the command
        // then says what is wrong.
        if (!cache->cells) return true;
        // The cached cells count from the pivot's top left corner: with the range starting at B3,
        // an active D5 is looked up as row 2, column 2. The contains() test above guarantees that
        // neither subtraction goes below zero.
        return cache->cells->contains(
            {active.row - pivot.last_range->start.row, active.col - pivot.last_range->start.col});
    }
    return false;
}

void show_cell_menu(const GridContext& grid, toolkit::Context& context) {
    WindowUiState& window = grid.window;
    if (!window.cell_menu) return;
    const CellMenuRequest request = *window.cell_menu;
    // Stays false without a document or with the active sheet out of range, and the menu is then
    // drawn without the entry.
    bool details = false;
    if (auto doc = engine::active_document(grid.engine)) {
        const model::Workbook& wb = (*doc)->workbook();
        if ((*doc)->active_sheet() < wb.sheets.size()) details = offers_show_details(grid);
    }
    const auto items = cell_menu_items(active_copy_mark(grid), details);
    const PopupFrame p =
        menu_popup("cell_context", request.at, 200, ImVec2(190, 20), items, grid.settings.language);
    if (p.clicked) {
        window.cell_menu.reset();
        run_menu_item(grid, context, *p.clicked);
        return;
    }
    // Needs a press in a later frame than the request's, outside the drawn rectangle and not over
    // the menu.
    const bool outside_press = request.frame != context.frame_number() && any_press() &&
                               !p.hovered && pointer_outside(p.rect);
    // Unlike the header and fill menus, this one stays open when the window loses focus. Escape
    // comes first in the test so that it is consumed even if a press already closes the menu.
    if (escape(context) || outside_press) window.cell_menu.reset();
}

void show_fill_menu(const GridContext& grid, toolkit::Context& context) {
    WindowUiState& window = grid.window;
    if (!window.fill_menu) return;
    const FillMenuRequest request = *window.fill_menu;
    const bool already_open = request.frame != context.frame_number();
    // The first cell of the source alone decides whether the date choices are offered: in A1:A3 a
    // date in A2 has no effect.
    const auto items = fill_menu_items(source_is_date(grid, request.source.start));
    const PopupFrame p =
        menu_popup("fill_menu", request.at, 190, ImVec2(180, 20), items, grid.settings.language);
    if (p.clicked) {
        window.fill_menu.reset();
        // Uses the ranges stored with the request, so the choice applies to the fill that opened
        // the menu even if the selection has changed since.
        run_fill_choice(grid, *p.clicked, request.source, request.target);
        return;
    }
    if (closes_like_header(context, p, already_open)) window.fill_menu.reset();
}

void run_object_menu_item(const GridContext& grid, std::string_view item, const std::string& kind,
                          std::uint32_t id) {
    // Ids without a branch do nothing here, whereas run_menu_item dispatches them as commands.
    if (item == "ui:formatChart") {
        grid.panes.task_pane = "formatChart";
    } else if (item == "ui:selectData") {
        grid.commands.open_dialog(DialogId::SelectData, Json{{"chart", id}});
    } else if (item == engine::command_ids::kObjectDelete) {
        // Kind and id go into the parameters by value, so dropping the selection afterwards does
        // not affect which object the command names.
        grid.commands.dispatch(engine::command_ids::kObjectDelete,
                               Json{{"kind", kind}, {"id", id}});
        grid.services.clear_object_selection();
    }
}

void show_object_menu(const GridContext& grid, toolkit::Context& context) {
    WindowUiState& window = grid.window;
    if (!window.object_menu) return;
    const ObjectMenuRequest request = *window.object_menu;
    const auto items = object_menu_items(request.kind);
    const PopupFrame p = menu_popup("object_context", request.at, 200, ImVec2(190, 20), items,
                                    grid.settings.language);
    if (p.clicked) {
        // Reset first, as in the other menus; `request` is a copy and still supplies kind and id.
        window.object_menu.reset();
        run_object_menu_item(grid, *p.clicked, request.kind, request.id);
        return;
    }
    if (escape(context) || (any_press() && !p.hovered && pointer_outside(p.rect)))
        window.object_menu.reset();
}

}  // namespace calvix::ui::grid
