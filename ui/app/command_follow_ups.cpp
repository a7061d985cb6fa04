// ui/app/command_follow_ups.cpp — the commands the App follows up, each
// step its own function, and their rows.
#include "ui/app/command_follow_ups.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "ui/app/app.h"
#include "ui/app_state/object_selection.h"
#include "ui/app_state/path_pick.h"
#include "ui/app_state/trace_result.h"
#include "ui/app_state/typed_path.h"

namespace calvix::ui {

namespace {

namespace ids = engine::command_ids;

using engine::param_member;

// "file.print" from a person is the File view's Print page, which prints.
bool print_page(App& app, const Json&) {
    if (app.finish_cell_edit(0, 0, false, false)) app.open_backstage(BackstagePage::Print);
    return true;
}

// "file.exportPdf" without a path asks for one; the PDF is written once the
// picker answered (or the path, when it could not be shown, was typed).
bool pick_pdf_path(App& app, const Json& params) {
    const Json* path = param_member(params, "path");
    if (path && path->is_string() && !path->get_ref<const std::string&>().empty()) return false;
    if (!app.finish_cell_edit(0, 0, false, false)) return true;
    std::string stem = "Book1";
    if (auto doc = app.engine->active_document()) {
        const std::string name = (*doc)->display_name();
        const std::string s = std::filesystem::path(name).filename().stem().string();
        if (!s.empty()) stem = s;
    }
    ask_for_path(app, export_request(ids::kFileExportPdf, "pdf"), stem + ".pdf");
    return true;
}

// "view.switchWindows" without a window or document to go to opens the View
// tab's Switch Windows menu.
bool switch_windows_menu(App& app, const Json& params) {
    if (switch_target(params)) return false;
    app.ui_state.ribbon_tab = "View";
    app.ui_state.ribbon_collapsed = false;
    app.switch_windows_menu = true;
    return true;
}

// Closing the macro editor's workbook waits for the editor's close flow
// while it holds unsaved changes; a forced close keeps its meaning.
std::optional<CommandOutcome> close_after_macro_editor(App& app, Json& params) {
    if (!app.editors.macro_editor_hooks.ask_close) return std::nullopt;
    const Json* force = param_member(params, "force");
    if (!(force && force->is_boolean() && force->get<bool>()) &&
        app.editors.macro_editor_hooks.ask_close(app, false, &params))
        return Json{{"closed", false}, {"dirty", true}};
    return std::nullopt;
}

// Closing the last workbook leaves a blank one in its window: the program
// ends when its last window is closed, not its last workbook.
void keep_a_workbook(App& app, const Json&, const Json&) {
    if (!app.engine->documents.empty()) return;
    engine::new_blank_workbook(*app.engine);
    app.sync_window_state();
}

// A copy or cut marks the text it put on the clipboard, a cut also as cut.
void mark_clipboard(App& app, std::string_view id) {
    DocumentsState& documents = app.documents;
    documents.copy_mark.reset();
    if (auto text = app.clipboard_text(); text && !text->empty())
        documents.copy_mark = std::move(*text);
    documents.cut_mark = id == ids::kEditCut ? documents.copy_mark : std::nullopt;
}

// The traced cell, read as the trace command reads it, keeps its arrows.
void keep_trace(App& app, const Json& params, const Json& reply) {
    auto doc = app.engine->active_document();
    if (!doc) return;
    auto cell = engine::cell_arg_active(*app.engine, params, "cell");
    if (!cell) return;
    const CellRef traced = cell->value_or((*doc)->selection.active);
    app.trace = TraceResult{reply,      (*doc)->id, (*doc)->edit_count, (*doc)->active_sheet(),
                            traced.row, traced.col};
}

void drop_trace(App& app, const Json&, const Json&) {
    app.trace.reset();
}

// A new chart is selected.
void select_chart(App& app, const Json&, const Json& reply) {
    if (!reply.is_object()) return;
    const auto chart = reply.find("chart");
    if (chart != reply.end() && chart->is_number_unsigned() &&
        chart->get<std::uint64_t>() <= UINT32_MAX)
        select_object(app, static_cast<std::uint32_t>(chart->get<std::uint64_t>()));
}

// The windows' new places are applied by the frame.
void arrange_windows(App& app, const Json&, const Json& reply) {
    if (reply.is_object()) app.documents.pending_arrangement.emplace(reply);
}

constexpr CommandFollowUp kRows[] = {
    {.id = ids::kFilePrint, .instead = print_page, .tells_warnings = true},
    {.id = ids::kFileExportPdf, .instead = pick_pdf_path, .tells_warnings = true},
    {.id = ids::kFileSave, .tells_warnings = true},
    {.id = ids::kFileClose, .guard = close_after_macro_editor, .after_run = keep_a_workbook},
    {.id = ids::kViewSwitchWindows, .instead = switch_windows_menu},
    {.id = ids::kViewArrangeAll, .after_run = arrange_windows},
    {.id = ids::kEditCopy, .after_try = mark_clipboard},
    {.id = ids::kEditCut, .after_try = mark_clipboard},
    {.id = ids::kFormulasTracePrecedents, .after_run = keep_trace},
    {.id = ids::kFormulasTraceDependents, .after_run = keep_trace},
    {.id = ids::kFormulasRemoveArrows, .after_run = drop_trace},
    {.id = ids::kInsertChart, .after_run = select_chart},
};

// Every row has an id of its own and follows its command up somehow.
constexpr bool rows_are_sound() {
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        const CommandFollowUp& row = kRows[i];
        if (row.id.empty() ||
            !(row.instead || row.guard || row.after_try || row.after_run || row.tells_warnings))
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kRows[j].id == row.id) return false;
    }
    return true;
}
static_assert(rows_are_sound(), "a follow-up row repeats an id or does nothing");

}  // namespace

bool switch_target(const Json& params) {
    using engine::NullIs;
    return param_member(params, "window", NullIs::Absent) ||
           param_member(params, "doc", NullIs::Absent);
}

std::span<const CommandFollowUp> command_follow_ups() noexcept {
    return kRows;
}

const CommandFollowUp* find_command_follow_up(std::string_view id) noexcept {
    const auto it = std::ranges::find(kRows, id, &CommandFollowUp::id);
    return it == std::end(kRows) ? nullptr : &*it;
}

}  // namespace calvix::ui
