// ui/formula_bar/formula_bar_row.cpp — the formula bar's row.
#include "ui/formula_bar/formula_bar_row.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/cell_ref.h"
#include "core/unicode.h"
#include "engine/display/cell_text.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "model/workbook.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/names.h"
#include "ui/app_state/window_state.h"
#include "ui/formula_text/formula_localize.h"
#include "ui/host/ui_state.h"
#include "ui/limits.h"
#include "ui/toolkit/context.h"
#include "ui/toolkit/program_ids.h"
#include "ui/widgets/buttons.h"

namespace calvix::ui {

namespace {

constexpr toolkit::Id kTextField = ids::kFormulaBar;

struct ActiveCell {
    const engine::Document* document = nullptr;
    const model::Sheet* sheet = nullptr;
    std::uint64_t sheet_index = 0;
    CellRef cell;
};

// The active window's active cell, moved to the top-left cell of its merged
// range; none without an active window or with a sheet index out of range.
std::optional<ActiveCell> active_cell(const AppAccess& app) {
    auto doc = engine_of(app).active_document();
    if (!doc || !engine_of(app).active_window) return std::nullopt;
    const engine::Document& document = **doc;
    const model::Workbook& workbook = document.workbook();
    const std::uint64_t index = document.active_sheet();
    if (index >= workbook.sheets.size()) return std::nullopt;
    ActiveCell out{&document, &workbook.sheet(index), index, document.selection.active};
    if (auto merge = out.sheet->merge_at(out.cell.row, out.cell.col)) out.cell = merge->start;
    return out;
}

// Lines of `text` wrapped at `width` in `font`, at least 1.
std::size_t wrapped_lines(const TextFont& font, std::string_view text, float width) {
    if (text.empty() || !(font.size > 0)) return 1;
    const float height = text_size(font, text, std::max(width, 1.0f)).y;
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(height / font.size)));
}

// What the bar shows of a cell it is not editing: a text of megabytes only
// by its beginning, cut at a character's start, so a selected cell does not
// lay out the whole of it every frame (editing it lays out a window around
// the caret instead).
std::string_view shown_part(std::string_view text) noexcept {
    return first_bytes(text, kWholeLayoutBytes);
}

// floor(x) as an unsigned count: negative or not a number gives 0, too large
// the largest count.
std::size_t saturating_floor(float x) {
    if (!(x > 0)) return 0;
    if (x >= static_cast<float>(std::numeric_limits<std::size_t>::max()))
        return std::numeric_limits<std::size_t>::max();
    return static_cast<std::size_t>(std::floor(x));
}

// The scroll area's id: one per document, sheet and cell, so each keeps its
// own scroll position and a new cell shows its text from the top.
toolkit::Id view_id(const std::optional<ActiveCell>& cell) {
    if (!cell) return toolkit::id_with(kTextField, "view");
    std::string key = "view/" + std::to_string(cell->document->id) + "/" +
                      std::to_string(cell->sheet_index) + "/" + std::to_string(cell->cell.row) +
                      "/" + std::to_string(cell->cell.col);
    return toolkit::id_with(kTextField, key);
}

// Paints `text` wrapped at the area's width from its top-left corner.
void paint_wrapped(const TextFont& font, theme::Color color, std::string_view text, float width) {
    const ImVec2 size = text_size(font, text, width);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    paint_text_visible(*ImGui::GetWindowDrawList(), font, at, color.packed(), text, width);
    ImGui::Dummy(ImVec2(width, size.y));
}

}  // namespace

std::string formula_bar_text(const AppAccess& app) {
    const std::optional<ActiveCell> at = active_cell(app);
    if (!at) return {};
    const model::Workbook& workbook = at->document->workbook();
    const model::Sheet& sheet = *at->sheet;
    const CellRef c = at->cell;
    if (auto picture = sheet.cell_pictures->find(c); picture != sheet.cell_pictures->end())
        return picture->second && !picture->second->alt.empty() ? "Picture: " + picture->second->alt
                                                                : "Picture in cell";
    const bool spanish = ui_state_of(app).language == kSpanish;
    // A cell of a spill range shows its anchor's formula (greyed by the row).
    if (auto anchor = sheet.spill_anchor(c.row, c.col)) {
        if (engine::formula_hidden(workbook, sheet, anchor->row, anchor->col)) return {};
        model::CellPtr cell = sheet.cells().get(anchor->row, anchor->col);
        return cell ? localize_formula_text(cell->input_text(), spanish, workbook, at->sheet_index)
                    : std::string();
    }
    model::CellPtr cell = sheet.cells().get(c.row, c.col);
    if (!cell) return {};
    if (cell->has_formula()) {
        if (engine::formula_hidden(workbook, sheet, c.row, c.col)) return {};
        std::string text =
            localize_formula_text(cell->input_text(), spanish, workbook, at->sheet_index);
        return cell->formula->array() ? "{" + text + "}" : text;
    }
    return engine::cell_edit_text(workbook, sheet, c.row, c.col);
}

bool active_cell_spilled(const AppAccess& app) {
    const std::optional<ActiveCell> at = active_cell(app);
    return at && at->sheet->spill_anchor(at->cell.row, at->cell.col).has_value();
}

void formula_bar_row(toolkit::Context& context, AppAccess& app, const theme::Palette& palette,
                     const TextFont& font, float row_height, FormulaBarLayout& layout,
                     const FormulaBarParts& parts) {
    WindowUiState& window = window_of(app);
    constexpr float kGap = 4;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kGap, ImGui::GetStyle().ItemSpacing.y));
    const float row_top = ImGui::GetCursorScreenPos().y;

    // Name box.
    if (parts.name_box) {
        const Response r = parts.name_box(app, context, palette);
        layout.name_box_rect = BarRect{r.min, r.max};
    } else {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        layout.name_box_rect = BarRect{at, at};
        ImGui::Dummy(ImVec2(0, 24));
    }
    ImGui::SameLine();

    const bool editing = window.cell_edit.has_value();
    const theme::Color edit_color = editing ? palette.text : palette.text_faint;
    const Response cancel = icon_button(context, Icon::Close, edit_color, "Cancel", 22, 24);
    ImGui::SameLine();
    const Response enter = icon_button(context, Icon::Check, edit_color, "Enter", 22, 24);
    ImGui::SameLine();
    const Response insert =
        icon_button(context, Icon::FormulaFx, palette.text, "Insert Function", 26, 24);
    ImGui::SameLine();
    context.widgets().note("bar:Insert Function", insert.min.x, insert.min.y,
                           insert.max.x - insert.min.x, insert.max.y - insert.min.y);
    layout.buttons_rect = BarRect{cancel.min, insert.max};
    if (cancel.clicked && editing) app.cancel_cell_edit();
    if (enter.clicked && window.cell_edit) app.finish_cell_edit(0, 0, false, false);
    if (insert.clicked) app.open_dialog(DialogId::InsertFunction, Json::object());

    // The framed text box.
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, row_top));
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const ImVec2 box_min = ImGui::GetCursorScreenPos();
    const ImVec2 box_size(std::max(avail.x - 24, 0.0f), std::max(avail.y, 0.0f));
    const ImVec2 box_max(box_min.x + box_size.x, box_min.y + box_size.y);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.AddRectFilled(box_min, box_max, palette.surface_base.packed(), 4);
    painter.AddRect(box_min, box_max, palette.line_strong.packed(), 4);
    layout.editor_rect = BarRect{box_min, box_max};

    const ImVec2 inner_min(box_min.x + 6, box_min.y + 3);
    const ImVec2 inner_size(std::max(box_size.x - 12, 0.0f), std::max(box_size.y - 6, 0.0f));
    std::size_t line_count = 1;
    ImGui::SetCursorScreenPos(inner_min);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, 0u);
    if (!window.cell_edit) {
        const std::optional<ActiveCell> cell = active_cell(app);
        const bool spilled = active_cell_spilled(app);
        const std::string whole = formula_bar_text(app);
        const std::string_view text = shown_part(whole);
        line_count = wrapped_lines(font, text, inner_size.x);
        ImGui::BeginChild(static_cast<ImGuiID>(view_id(cell)), inner_size, false);
        paint_wrapped(font, spilled ? palette.text_faint : palette.text, text, inner_size.x);
        // The whole area takes a click, beside and below the text too; a cell
        // of a spill range cannot be edited from here.
        if (!spilled) {
            const ImVec2 wmin = ImGui::GetWindowPos();
            const Response click =
                interact_rect("click", wmin, ImVec2(wmin.x + inner_size.x, wmin.y + inner_size.y));
            if (click.clicked) app.begin_cell_edit(std::nullopt, true);
        }
        ImGui::EndChild();
    } else if (parts.formula_editor) {
        ImGui::BeginChild(static_cast<ImGuiID>(kTextField), inner_size, false);
        const FormulaEditorReport report =
            parts.formula_editor(app, context, kTextField, font, true, inner_size.x, inner_size.y);
        ImGui::EndChild();
        line_count = report.line_count;
        layout.caret = report.caret;
    } else {
        ImGui::BeginChild(static_cast<ImGuiID>(kTextField), inner_size, false);
        paint_wrapped(font, palette.text, window.cell_edit->text, inner_size.x);
        ImGui::EndChild();
        line_count = wrapped_lines(font, window.cell_edit->text, inner_size.x);
    }
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    layout.line_count = std::max<std::size_t>(line_count, 1);
    layout.visible_lines = std::max<std::size_t>(saturating_floor(inner_size.y / row_height), 1);

    // The box's place in the row, then the expand button after it.
    ImGui::SetCursorScreenPos(box_min);
    ImGui::Dummy(box_size);
    ImGui::SameLine();
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, row_top));
    const bool expanded = ui_state_of(app).formula_bar_expanded;
    if (icon_button(context, expanded ? Icon::ChevronUp : Icon::ChevronDown, palette.text_secondary,
                    "Expand formula bar", 20, 24)
            .clicked)
        ui_state_of(app).formula_bar_expanded = !expanded;
    ImGui::PopStyleVar();
}

}  // namespace calvix::ui
