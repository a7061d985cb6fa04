// ui/grid/interact/pointer_operations.cpp — pointing, selection extension,
// heading selection, links, the format painter and the cell double click.
#include "ui/grid/interact/pointer_operations.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/limits.h"
#include "core/link_target.h"
#include "core/sheet_name.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "engine/engine_access.h"
#include "model/objects/pivot_table.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/grid_context.h"
#include "ui/app_state/window_state.h"
#include "ui/editor/cell_editor.h"
#include "ui/editor/reference_pick.h"
#include "ui/grid/interact/drag_step.h"
#include "ui/grid/interact/pointer_context.h"
#include "ui/grid_selection/drag_targets.h"
#include "ui/i18n/tr.h"

namespace calvix::ui::grid {

namespace {

// Turns presses, drags and arrow keys into references, selections and cell edits. A dialog picking
// a range comes first when a drag extends, then a formula with a pointed reference, and the
// selection only when neither applies. Formula pointing shares three editor fields: reference_span
// bounds the pointed text, key_point is the cell the next step starts from, and point_anchor is
// the fixed corner with its sheet. Selections leave as A1 text in a command, while a drag's anchor
// is written back afterwards.
constexpr double kDoubleClickMs = 450;

bool whole_columns(const RangeRef& r) noexcept {
    return r.start.row == 0 && r.end.row == kLastRow;
}
bool whole_rows(const RangeRef& r) noexcept {
    return r.start.col == 0 && r.end.col == kLastCol;
}

// The sum is taken in signed 64 bits, so base 0 with step -1 clamps to 0 instead of wrapping to a
// huge unsigned value.
std::uint32_t step_clamped(std::uint32_t base, std::int64_t step, std::uint32_t last) noexcept {
    const std::int64_t v = static_cast<std::int64_t>(base) + step;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, last));
}

// The reference the latest pointing inserted, read back from the text: its
// written sheet (unquoted) and its range.
struct PointedRange {
    std::optional<std::string> sheet;
    RangeRef range;
};
// The caller must have checked that reference_span is set, as it is dereferenced at once. A span
// that no longer fits the text, or text that is not a range, gives nothing.
std::optional<PointedRange> pointed_range(const CellEditor& editor) {
    const auto [from, to] = *editor.reference_span;
    if (from > to || to > editor.text.size()) return std::nullopt;
    std::string_view text = std::string_view(editor.text).substr(from, to - from);
    PointedRange out;
    // The last '!' is the separator, because a quoted sheet name may hold one itself: 'A!B'!C:C
    // splits into 'A!B' and C:C.
    if (const std::size_t bang = text.rfind('!'); bang != std::string_view::npos) {
        out.sheet = unquote_sheet_name(text.substr(0, bang));
        text.remove_prefix(bang + 1);
    }
    const auto range = parse_range_ref(text);
    if (!range) return std::nullopt;
    out.range = *range;
    return out;
}

}  // namespace

RangeRef range_between(CellRef a, CellRef b) noexcept {
    return RangeRef{CellRef{std::min(a.row, b.row), std::min(a.col, b.col)},
                    CellRef{std::max(a.row, b.row), std::max(a.col, b.col)}};
}

// Only a reference to a sheet other than the edited one carries a sheet name, so pointing within
// the formula's own sheet gives plain A1 text.
std::string pointed_reference_text(const RangeRef& range, std::uint64_t edited_sheet,
                                   std::uint64_t shown_sheet, std::string_view shown_name) {
    std::string text = range.to_a1();
    if (edited_sheet != shown_sheet) text = quote_sheet_name(shown_name) + "!" + text;
    return text;
}

void extend_to_cell(const GridContext& grid, const GridGeometry& g, std::string_view sheet_name,
                    const model::Workbook& /*workbook*/, float x, float y) {
    WindowUiState& window = grid.window;
    // Below two points the clamp bounds would cross, and std::clamp requires the lower one not to
    // exceed the upper. A 1-point width would ask for x0 + 1 to x0.
    if (g.cells.width() < 2 || g.cells.height() < 2) return;
    // The one-point inset keeps a pointer dragged outside the area on a cell at its edge.
    const float cx = std::clamp(x, g.cells.x0 + 1, g.cells.x1 - 1);
    const float cy = std::clamp(y, g.cells.y0 + 1, g.cells.y1 - 1);
    const CellRef cell{g.row_at(cy), g.col_at(cx)};
    if (window.reference_pick) {
        Json fields = window.dialog ? window.dialog->current_values() : Json::object();
        pick_reference(window.reference_pick, fields, cell.row, cell.col, sheet_name, true);
        // Only the picking field changed; setting it reaches a typed state.
        if (const auto it = fields.find(window.reference_pick->field);
            window.dialog && it != fields.end())
            window.dialog->set_field(window.reference_pick->field, *it);
        return;
    }
    auto doc = engine::active_document(grid.engine);
    if (!doc) return;
    const std::uint64_t shown = (*doc)->active_sheet();
    if (window.cell_edit && window.cell_edit->reference_span) {
        CellEditor& editor = *window.cell_edit;
        std::optional<CellRef> corner;
        // The stored anchor counts only on the sheet it was set on. Otherwise the last pointed
        // cell becomes the fixed corner, and with neither there is nothing to extend from.
        if (editor.point_anchor && editor.point_anchor->sheet == shown)
            corner = CellRef{editor.point_anchor->row, editor.point_anchor->col};
        else if (editor.key_point)
            corner = CellRef{editor.key_point->row, editor.key_point->col};
        if (!corner) return;
        editor.point_reference(
            pointed_reference_text(range_between(*corner, cell), editor.sheet, shown, sheet_name));
        // The moving end follows the pointer while the corner is stored again unchanged, so the
        // next drag frame grows the reference from the same place.
        editor.key_point = PointCell{cell.row, cell.col};
        editor.point_anchor = PointAnchor{shown, corner->row, corner->col};
        return;
    }
    // A copy, because the command below changes the live selection and the old anchor and active
    // cell are still needed.
    const engine::Selection before = (*doc)->selection;
    std::vector<std::string> texts;
    for (const RangeRef& r : before.ranges) texts.push_back(r.to_a1());
    // Only the last range is replaced; earlier ones keep their text. With the anchor at B2 and the
    // pointer over D1 the new range is B1:D2, whichever way the drag goes.
    const std::string extended = range_between(before.anchor, cell).to_a1();
    if (texts.empty())
        texts.push_back(extended);
    else
        texts.back() = extended;
    (void)engine::run_command_text(
        grid.engine, engine::command_ids::kSelectionSet,
        Json{{"range", joined(texts)}, {"active", before.active.to_a1()}});
    // The command's parameters carry no anchor, so it is restored here. Without this the next
    // frame could measure from another cell.
    if (auto after = engine::active_document(grid.engine))
        (*after)->selection.anchor = before.anchor;
}

// Returns false before changing anything when no formula accepts a reference, which lets the
// caller go on to select the heading instead.
bool point_header_reference(const GridContext& grid, const model::Workbook& workbook,
                            std::string_view sheet_name, const RangeRef& range, bool shift,
                            bool command) {
    WindowUiState& window = grid.window;
    if (!window.cell_edit || !window.cell_edit->accepts_reference()) return false;
    auto doc = engine::active_document(grid.engine);
    if (!doc) return false;
    const std::uint64_t shown = (*doc)->active_sheet();
    CellEditor& editor = *window.cell_edit;
    RangeRef target = range;
    if (shift && editor.reference_span) {
        if (const auto pointed = pointed_range(editor)) {
            const bool on_shown = pointed->sheet ? workbook.sheet_index(*pointed->sheet) == shown
                                                 : editor.sheet == shown;
            const RangeRef& was = pointed->range;
            // Shift widens the pointed reference only if it is on the shown sheet and of the same
            // kind. With B:C pointed, a shift press on E gives B:E; after a cell range such as
            // B2:C3 the pressed column simply stands alone.
            if (on_shown && whole_columns(was) && whole_columns(range)) {
                target.start.col = std::min(was.start.col, range.start.col);
                target.end.col = std::max(was.end.col, range.end.col);
            } else if (on_shown && whole_rows(was) && whole_rows(range)) {
                target.start.row = std::min(was.start.row, range.start.row);
                target.end.row = std::max(was.end.row, range.end.row);
            }
        }
    }
    const std::string text = pointed_reference_text(target, editor.sheet, shown, sheet_name);
    if (command)
        editor.add_reference(text);
    else
        editor.point_reference(text);
    // A heading press leaves no fixed corner. A later drag then starts from key_point, and
    // extending by arrow key takes its corner from the pointed text where that can be parsed.
    editor.point_anchor.reset();
    editor.key_point = PointCell{target.start.row, target.start.col};
    editor.focus_requested = true;
    return true;
}

void select_header_range(const GridContext& grid, const RangeRef& range, bool add, CellRef active) {
    auto doc = engine::active_document(grid.engine);
    if (!doc) return;
    const std::vector<std::string> list = header_selection((*doc)->selection.ranges, range, add);
    Json params{{"range", joined(list)}};
    // A toggle may have taken the range out of the list. The active cell is sent only if the range
    // is still there, so that it does not land in a deselected row or column.
    if (std::find(list.begin(), list.end(), range.to_a1()) != list.end())
        params["active"] = active.to_a1();
    (void)engine::run_command_text(grid.engine, engine::command_ids::kSelectionSet,
                                   std::move(params));
}

// The order decides who gets the press: resizing near a row border, then a formula waiting for a
// reference, then selection. Only the last of these starts a row selection drag here.
void row_header_press(const GridContext& grid, const PointerContext& c, float y) {
    if (start_row_resize(grid, c, y)) return;
    const std::uint32_t r = c.geometry->row_at(y);
    const RangeRef row{CellRef{r, 0}, CellRef{r, kLastCol}};
    if (point_header_reference(grid, *c.workbook, c.sheet->name, row, c.shift, c.command)) return;
    // Shift keeps the anchor row of the existing selection. With anchor row 4 and a press on row
    // 9, rows 4 to 9 are selected; min and max make the upward case work too.
    const std::uint32_t anchor = c.shift ? c.anchor.row : r;
    const RangeRef rows{CellRef{std::min(anchor, r), 0}, CellRef{std::max(anchor, r), kLastCol}};
    // The active cell goes to the column at the left edge of the cell area, not to column A, which
    // may be scrolled out of sight.
    select_header_range(grid, rows, c.command,
                        CellRef{r, c.geometry->col_at(c.geometry->cells.x0 + 1)});
    // The drag keeps the anchor and not the pressed row, so moving on after a shift press still
    // extends from the original row.
    grid.window.grid_drag.state = SelectRowsDrag{anchor};
}

// Steps start from the last pointed cell, or from the edited cell when nothing has been pointed
// yet. Without extend the new cell becomes both ends, so a later extension starts there.
void point_with_arrow_keys(const GridContext& grid, CellEditor& editor, std::int64_t row_step,
                           std::int64_t col_step, bool extend) {
    auto doc = engine::active_document(grid.engine);
    if (!doc) return;
    const std::uint64_t active_sheet = (*doc)->active_sheet();
    const CellRef base = editor.key_point ? CellRef{editor.key_point->row, editor.key_point->col}
                                          : CellRef{editor.row, editor.col};
    const CellRef next{step_clamped(base.row, row_step, kLastRow),
                       step_clamped(base.col, col_step, kLastCol)};
    CellRef corner = next;
    std::string text = next.to_a1();
    if (extend) {
        corner = base;
        if (editor.reference_span && editor.reference_span->second <= editor.text.size()) {
            const std::string_view pointed =
                std::string_view(editor.text)
                    .substr(editor.reference_span->first,
                            editor.reference_span->second - editor.reference_span->first);
            if (const auto r = parse_range_ref(pointed)) {
                // Finds the corner opposite the moving end, per axis. For B2:D5 with the moving
                // end at D5, neither row nor column equals the start, so the corner is B2; with
                // the moving end at B2 it is D5.
                corner.row = base.row == r->start.row ? r->end.row : r->start.row;
                corner.col = base.col == r->start.col ? r->end.col : r->start.col;
            }
        }
        // An anchor stored on this sheet overrides the corner read from the text.
        if (editor.point_anchor && editor.point_anchor->sheet == active_sheet)
            corner = CellRef{editor.point_anchor->row, editor.point_anchor->col};
        text = range_between(corner, next).to_a1();
    }
    editor.point_reference(text);
    editor.key_point = PointCell{next.row, next.col};
    editor.point_anchor = PointAnchor{active_sheet, corner.row, corner.col};
    grid.window.reveal_active_cell = true;
}

// The checked target decides the route: places go to the go-to command, external links only open a
// dialog holding the address, and refused ones show their message.
void follow_cell_link(const GridContext& grid, std::string_view link) {
    const LinkTarget target = check_link_target(link);
    if (const auto* place = std::get_if<LinkPlace>(&target)) {
        std::string_view rest = place->text;
        while (!rest.empty() && rest.front() == '#') rest.remove_prefix(1);
        // A place no sheet, cell or name of the workbook answers to says so,
        // as following it through the link command does.
        (void)grid.commands.execute_shown(engine::command_ids::kEditGoTo,
                                          Json{{"reference", std::string(rest)}});
        grid.window.reveal_active_cell = true;
    } else if (const auto* external = std::get_if<LinkExternal>(&target)) {
        grid.commands.open_dialog(DialogId::OpenLink, Json{{"url", external->text}});
    } else if (const auto* refused = std::get_if<LinkRefused>(&target)) {
        grid.window.message_box = MessageBox{"Hyperlink", refused->message};
    }
}

void apply_format_painter(const GridContext& grid) {
    WindowUiState& window = grid.window;
    if (!engine::format_painter_loaded(grid.engine)) return;
    // While a formula or a dialog is taking references, the drag that just ended was pointing and
    // not selecting, so the painter is left alone.
    if (window.cell_edit && window.cell_edit->accepts_reference()) return;
    if (window.reference_pick) return;
    auto doc = engine::active_document(grid.engine);
    if (!doc) return;
    const engine::Selection& s = (*doc)->selection;
    // Only the last selected range is painted, or the active cell when there are no ranges.
    const RangeRef target = s.ranges.empty() ? RangeRef{s.active, s.active} : s.ranges.back();
    const CommandOutcome r = grid.commands.execute_command(engine::command_ids::kEditFormatPainter,
                                                           Json{{"apply", target.to_a1()}});
    if (!r) window.message_box = MessageBox{"Tessary", strip_command_prefix(r.error().text())};
}

// Reads and clears the recorded click but never records one, so the caller has to store the first
// press.
bool cell_double_click(const GridContext& grid, const model::Sheet& sheet, bool shift,
                       std::uint32_t row, std::uint32_t col, double time_ms) {
    WindowUiState& window = grid.window;
    const bool twice = window.last_click && window.last_click->row == row &&
                       window.last_click->col == col &&
                       time_ms - window.last_click->time_ms < kDoubleClickMs && !shift;
    if (!twice) return false;
    // Clearing the record keeps a quick third press from pairing with the second.
    window.last_click.reset();
    // The first pivot table whose last output covers the cell takes the press. It returns true
    // even when the command fails, so no cell edit starts inside that output.
    for (const model::PivotTable& pivot : *sheet.pivots) {
        if (!pivot.last_range || !pivot.last_range->contains(row, col)) continue;
        const CommandOutcome r = grid.commands.execute_command(
            engine::command_ids::kPivotShowDetails, Json{{"cell", CellRef{row, col}.to_a1()}});
        // The command's refusal for a cell that holds no value is expected and stays silent. The
        // whole error is compared, so this text must match the command's own wording or a message
        // box appears.
        const engine::CommandError swallowed = engine::CommandError::not_available(
            engine::command_ids::kPivotShowDetails, "select a value cell in a PivotTable");
        if (!r && r.error() != swallowed)
            window.message_box = MessageBox{"Tessary", strip_command_prefix(r.error().text())};
        return true;
    }
    grid.services.begin_cell_edit(std::nullopt, false);
    return true;
}

}  // namespace calvix::ui::grid
