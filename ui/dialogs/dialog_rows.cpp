// ui/dialogs/dialog_rows.cpp — the dialog rows, in the catalogue's order
// (the dialogs that only a body's own flow opens last), and the lookup by
// id, one index into the rows that the table's compilation builds.
#include "ui/dialogs/dialog_rows.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/window_state.h"
#include "ui/dialogs/analysis/goal_seek.h"
#include "ui/dialogs/analysis/solver_dialog.h"
#include "ui/dialogs/analysis/solver_results.h"
#include "ui/dialogs/analysis/toolpak.h"
#include "ui/dialogs/analysis/what_if_dialogs.h"
#include "ui/dialogs/app_dialogs/error_checking.h"
#include "ui/dialogs/app_dialogs/evaluate_formula.h"
#include "ui/dialogs/app_dialogs/info_dialogs.h"
#include "ui/dialogs/app_dialogs/open_password.h"
#include "ui/dialogs/app_dialogs/save_prompts.h"
#include "ui/dialogs/app_dialogs/typed_path_dialog.h"
#include "ui/dialogs/catalogue.h"
#include "ui/dialogs/charts/insert_chart.h"
#include "ui/dialogs/charts/rules_manager.h"
#include "ui/dialogs/charts/select_data.h"
#include "ui/dialogs/command_result_view.h"
#include "ui/dialogs/data/data_dialogs.h"
#include "ui/dialogs/data/paste_special.h"
#include "ui/dialogs/find/find_dialog.h"
#include "ui/dialogs/find/go_to_dialog.h"
#include "ui/dialogs/format_cells/format_cells.h"
#include "ui/dialogs/insert_picture.h"
#include "ui/dialogs/macros/macros_dialog.h"
#include "ui/dialogs/macros/record_macro.h"
#include "ui/dialogs/names/names_dialogs.h"
#include "ui/dialogs/page_layout/page_setup.h"
#include "ui/dialogs/spelling/spelling_dialog.h"
#include "ui/dialogs/zoom.h"
#include "ui/host/ui_state.h"

namespace calvix::ui::dialogs {

namespace {

// The names that set the task pane instead of opening a dialog.
std::optional<Dialog> task_pane(const DialogsContext& host, std::string pane) {
    // The pane's name goes to the services and no dialog comes back, so the caller gets the same
    // empty result as for a refused opening.
    host.services.show_task_pane(std::move(pane));
    return std::nullopt;
}

std::optional<Dialog> show_comments(const DialogsContext& host, const SharedValues&, Json&) {
    // The task pane is set without a name before the command goes out. The command gets `on` as
    // true each time, so asking twice sends the same request, and its outcome is not looked at
    // here.
    host.services.show_task_pane(std::nullopt);
    host.commands.dispatch(engine::command_ids::kReviewShowComments, Json{{"on", true}});
    return std::nullopt;
}

// Format Cells starts from the active cell's style.
std::optional<Dialog> format_cells_opening(engine::Engine& engine, const Json& params) {
    // Stays null when the command gives no cell or the cell carries no style, so
    // format_cells_dialog has to cope with a null style as well as a filled one.
    Json style;
    if (auto cell = engine::run_command_text(engine, engine::command_ids::kCellGet, Json::object()))
        style = cell->value("style", Json());
    return format_cells_dialog(params, std::move(style));
}

std::optional<Dialog> open_save_changes(const DialogsContext&, const SharedValues&, Json& params) {
    return save_changes_record(params);
}

std::optional<Dialog> open_save_copy(const DialogsContext&, const SharedValues&, Json& params) {
    Dialog d = Dialog::make(DialogId::SaveCopy, "Save a Copy", Json::object());
    // Reading with a Json default hands on a value of whatever kind unconverted, and null when the
    // key is missing. The parameters must be an object here, as `value` throws on anything else.
    d.values = Json{{"format", params.value("format", Json())}};
    d.select_all_pending = true;
    return d;
}

// A command's result shown as its JSON text: the command runs as the
// dialog opens.
template <DialogId Id>
std::optional<Dialog> open_result_view(const DialogsContext& host, const SharedValues&, Json&) {
    // A row holds a plain function pointer, which cannot carry an id of its own. The template
    // parameter supplies it, so each id used in the table gets a separate function with the
    // signature of DialogOpener.
    return open_result_dialog(host.engine, Id);
}

// A rule by formula starts picking the cells it formats.
std::optional<Dialog> open_cf_quick(const DialogsContext& host, const SharedValues& shared,
                                    Json& params) {
    Dialog form = cf_quick_form(shared, params);
    // The other rule types need no cells picked and leave here, before the window's state is
    // touched. A form without a type reads as the empty text and leaves as well.
    if (form.values->value("type", "") != "expression") return form;
    // Joins the selected ranges with commas and none in front of the first: A1:B2 and D4:E5 become
    // "A1:B2,D4:E5". It stays empty when no document is active, and the pick starts all the same.
    std::string ranges;
    if (auto doc = host.engine.active_document())
        for (const RangeRef& r : (*doc)->selection.ranges)
            ranges += (ranges.empty() ? "" : ",") + r.to_a1();
    // The pick lives in the window's state and not in the dialog, so it is set as a side effect of
    // opening. It names the form's field "formula" and the sheet that is active in the shared
    // values.
    host.window.reference_pick =
        ReferencePick{"formula", 0, std::nullopt, {}, false, shared.sheet_name};
    // The cells the rule goes to, as the pick started: confirming passes
    // them beside the rule.
    form.payload = Json{{"sheet", shared.sheet_name}, {"range", ranges}};
    return form;
}

std::optional<Dialog> open_about(const DialogsContext&, const SharedValues&, Json& params) {
    Dialog d = Dialog::make(DialogId::About, "Morvane Website", Json::object());
    // Kept as Json so that a tab of another kind merely compares unequal and falls back to
    // "About". The conversion to a string is reached only after one of the two names matched, so
    // it cannot meet a number or null.
    const Json tab = params.value("tab", Json());
    d.tab = tab == "Models" || tab == "Contributors" ? tab.get<std::string>() : "About";
    return d;
}

// The order matters twice: catalogue_names lists the rows as they stand here, and the index by id
// stores their positions, rebuilt at each compile. The openers are lambdas without captures
// because only those convert to the function pointer a row holds. Designated initializers have to
// follow the order of DialogRow's fields, so `.form` or `.open` comes before `.body`, and `.width`
// after it.
constexpr DialogRow kRows[] = {
    {.id = DialogId::Zoom,
     .open = [](const DialogsContext& host, const SharedValues&, Json&) -> std::optional<Dialog> {
         return open_zoom_dialog(host);
     },
     .body = zoom_dialog,
     .width = 220},
    {.id = DialogId::Find,
     .open = [](const DialogsContext&, const SharedValues&, Json& params) -> std::optional<Dialog> {
         return find_dialog_record(params);
     },
     .body = find_dialog},
    {.id = DialogId::GoTo,
     .open = [](const DialogsContext& host, const SharedValues&, Json&) -> std::optional<Dialog> {
         return go_to_dialog_record(host.engine);
     },
     .body = go_to_dialog},
    {.id = DialogId::Sort,
     .open = [](const DialogsContext& host, const SharedValues&, Json&) -> std::optional<Dialog> {
         // The width of 460 below is a floor for this row: with `fit_width` set, the lookup by
         // language may answer more.
         return sort_record(host.engine);
     },
     .body = sort_dialog,
     .width = 460,
     .fit_width = sort_dialog_width},
    {.id = DialogId::About, .open = open_about, .body = about_body, .width = 660},
    {.id = DialogId::Start,
     .open = [](const DialogsContext&, const SharedValues&, Json&) -> std::optional<Dialog> {
         // An opener without a body: dialog_body answers null for this id, so the generic form
         // draws the record, here with empty values.
         return Dialog::make(DialogId::Start, "Tessary", Json::object());
     }},
    {.id = DialogId::Watch,
     .open = [](const DialogsContext& host, const SharedValues&, Json&) -> std::optional<Dialog> {
         // The row has an opener although no dialog results, because that keeps the name in the
         // catalogue's list and lets it be opened like the others.
         return task_pane(host, "watch");
     }},
    {.id = DialogId::Series, .form = series_form},
    {.id = DialogId::Solver,
     .open = [](const DialogsContext&, const SharedValues& shared, Json&) -> std::optional<Dialog> {
         return solver_dialog_record(shared);
     },
     .body = solver_dialog,
     .width = 460},
    {.id = DialogId::Agents,
     .open = [](const DialogsContext&, const SharedValues&, Json&) -> std::optional<Dialog> {
         return Dialog::make(DialogId::Agents, "Agent Control", Json::object());
     },
     .body = agents_body,
     .width = 520},
    {.id = DialogId::Macros,
     .open = [](const DialogsContext& host, const SharedValues&,
                Json& params) -> std::optional<Dialog> { return open_macros_dialog(host, params); },
     .body = macros_dialog_body,
     .width = 480},
    {.id = DialogId::Comment, .form = comment_form},
    {.id = DialogId::CfQuick, .open = open_cf_quick},
    {.id = DialogId::Journal,
     .open = [](const DialogsContext&, const SharedValues&, Json&) -> std::optional<Dialog> {
         // This row too leaves the drawing to the generic form, but sets a width of its own, as
         // body and width are independent of each other.
         return Dialog::make(DialogId::Journal, "Action Journal", Json::object());
     },
     .width = 520},
    {.id = DialogId::OpenLink, .form = open_link_form},
    {.id = DialogId::GoalSeek,
     .open = [](const DialogsContext& host, const SharedValues& shared,
                Json&) -> std::optional<Dialog> {
         // A missing document does not stop the opening at this point. The record is told whether
         // there is one and decides what to make of it.
         return goal_seek_dialog_record(shared, host.engine.has_active_document());
     },
     .body = goal_seek_dialog},
    {.id = DialogId::Subtotal, .form = subtotal_form},
    {.id = DialogId::Spelling,
     .open = [](const DialogsContext& host, const SharedValues&, Json&) -> std::optional<Dialog> {
         return spelling_record(host.engine);
     },
     .body = spelling_dialog_body},
    {.id = DialogId::PickList,
     .open = [](const DialogsContext&, const SharedValues&, Json&) -> std::optional<Dialog> {
         return Dialog::make(DialogId::PickList, "Pick From List", Json::object());
     },
     .body = pick_list_body},
    {.id = DialogId::SaveCopy, .open = open_save_copy, .body = save_copy_body},
    {.id = DialogId::Comments, .open = show_comments},
    {.id = DialogId::RowHeight, .form = row_height_form},
    {.id = DialogId::MoveSheet, .form = move_sheet_form},
    {.id = DialogId::Sparkline, .form = sparkline_form},
    {.id = DialogId::PageSetup,
     .open = [](const DialogsContext&, const SharedValues& shared, Json& params)
         -> std::optional<Dialog> { return page_setup_record(shared, params); },
     .body = page_setup_body,
     .width = 520},
    {.id = DialogId::DataTable,
     .open = [](const DialogsContext&, const SharedValues& shared, Json&) -> std::optional<Dialog> {
         // A record built by its own opener can still be drawn by the generic form. That is why
         // this row has `open` but neither `form` nor `body`.
         return data_table_record(shared);
     }},
    {.id = DialogId::ScenarioAdd,
     .open = [](const DialogsContext&, const SharedValues& shared, Json& params)
         -> std::optional<Dialog> { return scenario_add_record(shared, params); }},
    {.id = DialogId::ScenarioSummary,
     .open = [](const DialogsContext&, const SharedValues&, Json&) -> std::optional<Dialog> {
         return scenario_summary_record();
     }},
    {.id = DialogId::ScenarioManager,
     .open = [](const DialogsContext&, const SharedValues&, Json&) -> std::optional<Dialog> {
         return scenario_manager_record();
     },
     .body = scenario_manager_body,
     .width = 480},
    {.id = DialogId::PasteName,
     .open = [](const DialogsContext& host, const SharedValues&, Json&) -> std::optional<Dialog> {
         return paste_name_record(host.engine);
     },
     .body = paste_name_body},
    {.id = DialogId::ArrangeAll, .form = arrange_all_form},
    {.id = DialogId::InsertLink, .form = insert_link_form},
    {.id = DialogId::DefineName, .form = define_name_form},
    {.id = DialogId::SelectData,
     .open = [](const DialogsContext& host, const SharedValues&,
                Json& params) -> std::optional<Dialog> { return select_data_record(host, params); },
     .body = select_data_dialog},
    {.id = DialogId::Statistics,
     .open = open_result_view<DialogId::Statistics>,
     .body = report_body},
    {.id = DialogId::ChartTitle, .form = chart_title_form},
    {.id = DialogId::InsertCells, .form = insert_cells_form},
    {.id = DialogId::InsertPaste, .form = insert_paste_form},
    {.id = DialogId::DeleteCells, .form = delete_cells_form},
    {.id = DialogId::ColumnWidth, .form = column_width_form},
    {.id = DialogId::RenameSheet, .form = rename_sheet_form},
    {.id = DialogId::UnhideSheet, .form = unhide_sheet_form},
    {.id = DialogId::TableResize, .form = table_resize_form},
    {.id = DialogId::FormatCells,
     .open = [](const DialogsContext& host, const SharedValues&, Json& params)
         -> std::optional<Dialog> { return format_cells_opening(host.engine, params); },
     .body = format_cells_body,
     .width = 560},
    {.id = DialogId::GoToSpecial, .form = go_to_special_form},
    {.id = DialogId::NameManager,
     .open = [](const DialogsContext&, const SharedValues&, Json&) -> std::optional<Dialog> {
         return Dialog::make(DialogId::NameManager, "Name Manager", Json::object());
     },
     .body = name_manager_body,
     .width = 520},
    {.id = DialogId::ManageRules,
     .open = [](const DialogsContext&, const SharedValues&, Json&) -> std::optional<Dialog> {
         return Dialog::make(DialogId::ManageRules, "Conditional Formatting Rules Manager",
                             Json::object());
     },
     .body = rules_manager_dialog,
     .width = 520},
    {.id = DialogId::RecordMacro,
     .open = [](const DialogsContext& host, const SharedValues&, Json& params)
         -> std::optional<Dialog> { return open_record_macro_dialog(host, params); },
     .body = record_macro_body},
    {.id = DialogId::MacroEditor},
    {.id = DialogId::SaveChanges, .open = open_save_changes, .body = save_changes_body},
    {.id = DialogId::FormatChart,
     .open = [](const DialogsContext& host, const SharedValues&, Json&) -> std::optional<Dialog> {
         return task_pane(host, "formatChart");
     }},
    {.id = DialogId::DefaultWidth, .form = default_width_form},
    {.id = DialogId::ProtectSheet, .form = protect_sheet_form},
    {.id = DialogId::OpenPassword,
     .open = [](const DialogsContext&, const SharedValues&, Json& params) -> std::optional<Dialog> {
         // The parameters go to the record as they came, and the generic form draws it, since the
         // row names no body.
         return open_password_dialog(params);
     }},
    {.id = DialogId::PasteSpecial,
     .open = [](const DialogsContext&, const SharedValues&, Json&) -> std::optional<Dialog> {
         return paste_special_dialog();
     },
     .body = paste_special_body,
     .width = 480},
    {.id = DialogId::HeaderFooter, .form = header_footer_form},
    {.id = DialogId::TextToColumns, .form = text_to_columns_form},
    {.id = DialogId::ForecastSheet, .form = forecast_sheet_form},
    {.id = DialogId::SolverResults,
     .open = [](const DialogsContext& host, const SharedValues&, Json& params)
         -> std::optional<Dialog> { return solver_results_record(host.engine, std::move(params)); },
     .body = solver_results_dialog},
    {.id = DialogId::CommandSearch},
    {.id = DialogId::Accessibility,
     .open = open_result_view<DialogId::Accessibility>,
     .body = report_body},
    {.id = DialogId::ErrorChecking,
     .open = open_result_view<DialogId::ErrorChecking>,
     .body = error_checking_body},
    {.id = DialogId::InsertPicture,
     .open = [](const DialogsContext& host, const SharedValues&, Json& params)
         -> std::optional<Dialog> { return insert_picture_record(host, params); },
     .body = insert_picture_dialog},
    {.id = DialogId::SelectionPane,
     .open = [](const DialogsContext& host, const SharedValues&, Json&) -> std::optional<Dialog> {
         return task_pane(host, "selection");
     }},
    {.id = DialogId::UnprotectSheet, .form = unprotect_sheet_form},
    {.id = DialogId::AdvancedFilter,
     .open = [](const DialogsContext&, const SharedValues& shared, Json& params)
         -> std::optional<Dialog> { return advanced_filter_record(shared.selection_text, params); },
     .body = advanced_filter_dialog},
    {.id = DialogId::DataValidation,
     .open = [](const DialogsContext& host, const SharedValues&, Json&) -> std::optional<Dialog> {
         return data_validation_record(host.engine);
     },
     .body = data_validation_dialog},
    {.id = DialogId::InsertFunction,
     .open = [](const DialogsContext&, const SharedValues&, Json&) -> std::optional<Dialog> {
         return Dialog::make(DialogId::InsertFunction, "Insert Function", Json::object());
     },
     .body = insert_function_body,
     .width = 520},
    {.id = DialogId::AllowEditRanges,
     .open = [](const DialogsContext& host, const SharedValues& shared,
                Json&) -> std::optional<Dialog> {
         // The language is read as the dialog opens and handed to the record's builder. There is
         // no body in this row that could take it later, while drawing.
         return allow_edit_ranges_dialog(host.engine, shared, host.settings.language);
     }},
    {.id = DialogId::ProtectWorkbook, .form = protect_workbook_form},
    {.id = DialogId::AnalysisToolPak,
     .open = [](const DialogsContext&, const SharedValues& shared, Json& params)
         -> std::optional<Dialog> { return toolpak_dialog_record(shared.selection_text, params); },
     .body = analysis_toolpak_dialog,
     .width = 420},
    {.id = DialogId::OutlineSettings, .form = outline_settings_form},
    {.id = DialogId::EvaluateFormula,
     .open = open_result_view<DialogId::EvaluateFormula>,
     .body = evaluate_formula_body},
    {.id = DialogId::RemoveDuplicates, .form = remove_duplicates_form},
    {.id = DialogId::UnprotectWorkbook, .form = unprotect_workbook_form},
    {.id = DialogId::RecommendedCharts,
     .open = [](const DialogsContext& host, const SharedValues&, Json& params)
         -> std::optional<Dialog> { return insert_chart_record(host, params); },
     .body = insert_chart_dialog,
     .width = 600},
    {.id = DialogId::PivotCalculatedField, .form = pivot_calculated_field_form},
    {.id = DialogId::FilePath, .body = typed_path_body, .listed = false},
};

// One slot per name of the enum. The index below uses an id's numeric value as its position, so
// the ids have to run from zero without gaps; a row whose id lies past the count stops the
// compile, as a constant expression may not index out of range.
constexpr std::size_t kIdCount = enum_names(DialogId{}).size();
// Marks an id without a row. It is the largest value of the byte that stores an index, so it must
// never be the index of a real row.
constexpr std::uint8_t kNoRow = 0xFF;
// The table may hold at most 254 rows, whose last index is 253. Beyond that the index needs a
// wider type than a byte, along with a new mark.
static_assert(std::size(kRows) < kNoRow, "a row's index fits the index by id");

// The index of each id's row in kRows, kNoRow for an id without one; none
// when two rows hold one id.
constexpr std::optional<std::array<std::uint8_t, kIdCount>> rows_by_id() {
    std::array<std::uint8_t, kIdCount> at{};
    // Zero is a real index, that of the Zoom row, so the zeroed array cannot stand for "no row".
    // Without this fill each id lacking a row would find Zoom.
    at.fill(kNoRow);
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        std::uint8_t& slot = at[static_cast<std::size_t>(kRows[i].id)];
        // A slot already filled means an earlier row has the same id. If Zoom stood in the table
        // twice, the first row would store 0, and the second would find 0 instead of 255 and give
        // up, rather than silently replace the first.
        if (slot != kNoRow) return std::nullopt;
        slot = static_cast<std::uint8_t>(i);
    }
    return at;
}
// Turns the empty result for a repeated id into a compile error, so a duplicate never reaches the
// lookups at run time.
static_assert(rows_by_id().has_value(), "two dialog rows hold one id");
// Computed by the compiler, so a lookup by id costs one array read and needs no setup at start.
// The dereference relies on the assertion above.
constexpr std::array<std::uint8_t, kIdCount> kRowOfId = *rows_by_id();

// A row opens one way: a generic form, or an opener of its own.
constexpr bool rows_open_one_way() {
    // Only a row with both is refused. One with neither passes, such as MacroEditor and
    // CommandSearch, which name just their id, or FilePath, which has only a body.
    for (const DialogRow& row : kRows)
        if (row.form && row.open) return false;
    return true;
}
static_assert(rows_open_one_way(), "a dialog row has both a form and an opener");

}  // namespace

std::span<const DialogRow> dialog_rows() noexcept {
    // The span covers unlisted rows too, so a caller that shows names to a user has to look at
    // `listed`. It views a constant table and stays valid for the whole run.
    return kRows;
}

const DialogRow* find_dialog_row(DialogId id) noexcept {
    const std::size_t index = static_cast<std::size_t>(id);
    // The range check comes first because it guards the array read after it: an id cast from a
    // number past the enum's end gets null instead of a read outside the index.
    if (index >= kIdCount || kRowOfId[index] == kNoRow) return nullptr;
    // Points into the constant table, so the caller may keep the pointer but does not own it.
    return &kRows[kRowOfId[index]];
}

std::span<const std::string_view> catalogue_names() noexcept {
    // Built on the first call and kept, so later calls return a span over the same unchanging
    // list. FilePath is the one row it leaves out.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        // The vector keeps views and not copies, so the text behind each wire name has to outlive
        // it.
        for (const DialogRow& row : kRows)
            if (row.listed) out.push_back(dialog_wire_name(row.id));
        return out;
    }();
    return names;
}

DialogBody dialog_body(DialogId id) noexcept {
    const DialogRow* row = find_dialog_row(id);
    // Null has two meanings here, an id without a row and a row drawn by the generic form. A
    // caller that must tell them apart needs find_dialog_row.
    return row ? row->body : nullptr;
}

float dialog_width(DialogId id) noexcept {
    const DialogRow* row = find_dialog_row(id);
    // Gives the row's fixed width and ignores `fit_width`, so for Sort it is 460 in every
    // language. The overload with a language accounts for the texts.
    return row ? row->width : kDialogWidth;
}

float dialog_width(DialogId id, std::uint8_t language) {
    const DialogRow* row = find_dialog_row(id);
    if (!row) return kDialogWidth;
    // The fitted width can only widen the dialog. For Sort, a need of 512 gives 512, while a need
    // of 430 leaves 460. Rows without the function keep their fixed width.
    return row->fit_width ? std::max(row->width, row->fit_width(language)) : row->width;
}

}  // namespace calvix::ui::dialogs
