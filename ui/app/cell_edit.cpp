// ui/app/cell_edit.cpp — the App's side of a cell edit: starting it,
// committing it before anything else may happen, turning the text into
// engine commands, and moving the selection after Enter or Tab.
#include "core/cell_ref.h"
#include "core/name_compare.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/data/validation/validation_check.h"
#include "engine/command_kit/run_command.h"
#include "engine/display/cell_text.h"
#include "engine/engine.h"
#include "model/workbook.h"
#include "ui/app/app.h"
#include "ui/app_state/names.h"
#include "ui/editor/autocomplete.h"
#include "ui/formula_text/formula_localize.h"

namespace calvix::ui {

namespace {

// A cell with neither a formula nor a value.
bool cell_empty(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    model::CellPtr cell = sheet.cells().get(row, col);
    // A formula whose result is empty still counts as content, so clearing such a cell is not
    // taken for a no-op.
    return !cell || (!cell->has_formula() && cell->value.is_empty());
}

}  // namespace

// With `text`, the edit starts from what was typed and replaces the cell's content; without it,
// the edit opens on the existing content. An edit can also fail to start, so callers must look at
// `cell_edit` rather than assume one is open.
void App::begin_cell_edit(std::optional<std::string> text, bool in_formula_bar) {
    // A text box still being edited is committed first; if that fails, its message is shown and no
    // cell edit begins.
    if (auto error = commit_text_box_edit()) {
        message_box = MessageBox{"Text Box", strip_command_prefix(*error)};
        return;
    }
    auto doc = engine->active_document();
    if (!doc) return;
    const engine::Document& document = **doc;
    const model::Workbook& workbook = document.workbook();
    const std::uint64_t sheet_index = document.active_sheet();
    if (sheet_index >= workbook.sheets.size()) return;
    const model::Sheet& sheet = workbook.sheet(sheet_index);
    CellRef target = document.selection.active;
    // Inside a merged range the edit goes to the range's start: with B3:D5 merged and C4 active,
    // B3 is edited.
    if (auto merge = sheet.merge_at(target.row, target.col)) target = merge->start;
    if (in_formula_bar && sheet.spill_anchor(target.row, target.col)) return;
    // A picture in the cell has no text to open, but typed text may still replace it.
    if (!text && sheet.cell_pictures->contains(target)) return;

    const bool spanish = ui_state.language == kSpanish;
    CellEditor editor;
    std::optional<std::string> content;
    if (!text) {
        // A hidden formula opens as an empty text, not as no text, so it is never shown, and
        // leaving the editor unchanged still matches `start_text` and keeps the formula.
        model::CellPtr cell = sheet.cells().get(target.row, target.col);
        if (cell && cell->has_formula())
            content =
                engine::formula_hidden(workbook, sheet, target.row, target.col)
                    ? std::string()
                    : localize_formula_text(cell->input_text(), spanish, workbook, sheet_index);
        else
            content = engine::cell_edit_text(workbook, sheet, target.row, target.col);
    }
    // The edit remembers where it belongs, since the active window or sheet may be another by the
    // time it is finished.
    editor.window = engine->active_window;
    editor.document = document.id;
    editor.sheet = sheet_index;
    editor.row = target.row;
    editor.col = target.col;
    editor.text = text ? *text : *content;
    // Caret and anchor count characters, not bytes; equal values mean that nothing is selected.
    editor.caret = editor.anchor = char_count(editor.text);
    // Typed text has no start text, so entering it always counts as a change, even when it equals
    // the old content.
    editor.start_text = text ? std::nullopt : content;
    // Kept with the edit so that the text is read back by the rules it was started under, even if
    // the language changes meanwhile.
    editor.semicolon_lists = spanish;
    editor.typed = text.has_value();
    editor.in_formula_bar = in_formula_bar;
    editor.focus_requested = true;
    editor.caret_moved = true;
    if (text && ui_state.autocomplete && !editor.is_formula())
        editor.suggestion = autocomplete_value(sheet, target.row, target.col, editor.text);
    cell_edit = std::move(editor);
    set_status_mode(text ? engine::InputMode::Enter : engine::InputMode::Edit);
}

void App::cancel_cell_edit() {
    if (!cell_edit) return;
    cell_edit.reset();
    set_status_mode(engine::InputMode::Ready);
}

// Returns true once no edit stands in the way, also when there was none, and false when the entry
// was refused and the editor is open again. A caller that gets false must not go on with its own
// action.
bool App::finish_cell_edit(std::int64_t dr, std::int64_t dc, bool array, bool fill) {
    if (!cell_edit) return true;
    const CellEditor& edit = *cell_edit;
    auto doc = engine->active_document();
    // An edit that recorded no window matches on its document alone.
    if (doc && (*doc)->id == edit.document &&
        (!edit.window || edit.window == engine->active_window))
        return enter_cell_edit(dr, dc, array, fill);

    // The window the edit began in is preferred; if it is gone, the last window of the same
    // document takes its place.
    std::optional<std::uint64_t> target;
    if (edit.window && engine->window_by_id(*edit.window)) target = edit.window;
    if (!target)
        if (auto at = engine::last_window_of(engine->windows, edit.document))
            target = engine->windows[*at].id;
    // With no window left for the document there is nowhere to enter the text, so the edit is
    // dropped and counts as finished.
    if (!target) {
        cell_edit.reset();
        set_status_mode(engine::InputMode::Ready);
        return true;
    }
    const std::optional<std::uint64_t> before = engine->active_window;
    engine->activate_window(*target, true);
    sync_window_state();
    // On a refusal the edit's window stays in front, so the reopened editor and its message are
    // seen together.
    if (!enter_cell_edit(dr, dc, array, fill)) return false;
    // The earlier window is looked up again because the commands run in between may have closed
    // it.
    if (before && engine->window_by_id(*before)) {
        engine->activate_window(*before, true);
        sync_window_state();
    }
    return true;
}

bool App::enter_cell_edit(std::int64_t dr, std::int64_t dc, bool array, bool fill) {
    if (!cell_edit) return true;
    // The edit is taken out before any command runs, so a nested call to finish it finds nothing
    // open and returns true.
    CellEditor edit = std::move(*cell_edit);
    cell_edit.reset();
    set_status_mode(engine::InputMode::Ready);

    std::string text = edit.text;
    // A suggestion is taken only while it still extends the typed text, ignoring ASCII case: "app"
    // with the suggestion "Apple" enters "Apple".
    if (edit.suggestion &&
        ascii_lowercase(*edit.suggestion).starts_with(ascii_lowercase(edit.text)))
        text = *edit.suggestion;
    // An unchanged text runs no command and only moves the selection. Array and fill entries go
    // on, since they can change cells even when the text is the same.
    if (!array && !fill && edit.start_text && text == *edit.start_text) {
        if (dr != 0 || dc != 0) move_after_edit(dr, dc);
        return true;
    }
    // Puts the editor back with its text as typed and tells why. It moves `edit` away, so the
    // caller must return at once.
    const auto keep_open = [&](std::string title, std::string message) {
        message_box = MessageBox{std::move(title), std::move(message)};
        cell_edit = std::move(edit);
        set_status_mode(engine::InputMode::Edit);
        return false;
    };

    auto doc = engine->active_document();
    if (doc) {
        // The engine takes formulas in its own notation, so the text is converted before it is
        // validated and stored.
        auto converted = delocalize_formula_text(text, edit.semicolon_lists, (*doc)->workbook(),
                                                 edit.sheet, edit.row, edit.col);
        if (!converted) return keep_open("Tessary", std::move(converted.error()));
        text = std::move(*converted);
        if (auto failure = engine::check_validation_input((*doc)->workbook(), edit.sheet, edit.row,
                                                          edit.col, text)) {
            // A Stop rule refuses the entry; the other styles only tell.
            if (failure->rule.error_style == model::ErrorStyle::Stop)
                return keep_open(failure->rule.error_title.empty() ? std::string("Tessary")
                                                                   : failure->rule.error_title,
                                 std::move(failure->message));
            toast = Toast{std::move(failure->message), now_ms()};
        }
        // The commands below name no sheet, so the edit's sheet has to be the active one first.
        if ((*doc)->active_sheet() != edit.sheet) {
            auto activated = engine::run_command_text(*engine, engine::command_ids::kSheetActivate,
                                                      Json{{"sheet", edit.sheet}});
            if (!activated) return keep_open("Tessary", strip_command_prefix(activated.error()));
        }
    }
    // Starts as a success, so an entry that is skipped below passes the failure check.
    calvix::Expected<Json, std::string> result = Json();
    if (fill) {
        result = engine::run_command_text(*engine, engine::command_ids::kRangeFill,
                                          Json{{"input", text}});
    } else {
        // Clearing a cell that is already empty runs no command.
        bool skip = false;
        if (!array && text.empty()) {
            auto d = engine->active_document();
            const model::Workbook* wb = d ? &(*d)->workbook() : nullptr;
            skip = !wb || edit.sheet >= wb->sheets.size() ||
                   cell_empty(wb->sheet(edit.sheet), edit.row, edit.col);
        }
        if (!skip)
            result = engine::run_command_text(*engine, engine::command_ids::kCellSet,
                                              Json{{"cell", CellRef{edit.row, edit.col}.to_a1()},
                                                   {"input", text},
                                                   {"array", array}});
    }
    if (!result) return keep_open("Tessary", strip_command_prefix(result.error()));
    if (dr != 0 || dc != 0) move_after_edit(dr, dc);
    drain_ui_requests();
    return true;
}

void App::move_after_edit(std::int64_t dr, std::int64_t dc) {
    // Taken out and cleared at once, so a Tab run lasts only if this move records it again below.
    const std::optional<TabReturn> previous = std::exchange(tab_return, std::nullopt);
    auto doc = engine->active_document();
    if (!doc) return;
    const engine::Document& document = **doc;
    const CellRef active = document.selection.active;
    // The remembered column counts only while the selection is still exactly where the last Tab
    // left it.
    const bool applies = previous && previous->document == document.id &&
                         previous->sheet == document.active_sheet() &&
                         previous->row == active.row && previous->col == active.col;
    // With more than one cell selected, Enter and Tab step through the selection instead of
    // leaving it.
    const auto& ranges = document.selection.ranges;
    const bool several =
        ranges.size() > 1 || (ranges.size() == 1 && !(ranges[0].start == ranges[0].end));
    if (several) {
        (void)engine::run_command_text(*engine, engine::command_ids::kSelectionNext,
                                       Json{{"forward", dr > 0 || dc > 0}, {"byRow", dc != 0}});
    } else if (dr == 1 && dc == 0 && applies) {
        (void)engine::run_command_text(*engine, engine::command_ids::kSelectionMove,
                                       Json{{"dr", 1},
                                            {"dc", static_cast<std::int64_t>(previous->start_col) -
                                                       static_cast<std::int64_t>(active.col)}});
    } else {
        (void)engine::run_command_text(*engine, engine::command_ids::kSelectionMove,
                                       Json{{"dr", dr}, {"dc", dc}});
        // Only a sideways move is remembered. The first Tab stores the column it left and later
        // ones carry it on: from B2, two Tabs reach D2, and Enter then moves one row down and two
        // columns left, to B3.
        if (dr == 0 && dc != 0) {
            if (auto after = engine->active_document()) {
                const CellRef now = (*after)->selection.active;
                tab_return =
                    TabReturn{(*after)->id, (*after)->active_sheet(),
                              applies ? previous->start_col : active.col, now.row, now.col};
            }
        }
    }
    reveal_active_cell = true;
}

}  // namespace calvix::ui
