// ui/dialogs/catalogue_forms.cpp — the generic forms of the view and page
// layout, sheet and table, data tool, review and insert dialogs: titles,
// rows, OK commands and the values each opens with, read from the active
// sheet (the defaults stand in without one).
#include "engine/command_families/command_ids.h"
#include "model/objects/comment.h"
#include "model/objects/table.h"
#include "model/page_setup.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/dialogs/catalogue.h"
#include "ui/dialogs/defaults.h"
#include "ui/dialogs/form_fields.h"

namespace calvix::ui::dialogs {

using namespace form;

namespace {

// Builds dialogs from three sources: fixed defaults, the active sheet and selection in the shared
// values, and the opening parameters. Each maker gathers its values into a JSON object and hands
// it with the rows to Dialog::form_dialog. Values without a visible row, such as a table's name or
// a chart, tell the command what to act on. The sheet and workbook pointers may be null, so they
// are tested before use. `joined` makes the name lists of the sheet forms, putting ", " between
// names and giving an empty text for an empty list.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += ", ";
        out += names[i];
    }
    return out;
}

}  // namespace

// Without a sheet both boxes open with empty texts, not null. The & codes are passed through as
// stored; nothing here expands them.
Dialog header_footer_form(const SharedValues& shared, const Json&) {
    const std::string header = shared.sheet ? shared.sheet->print->header : std::string();
    const std::string footer = shared.sheet ? shared.sheet->print->footer : std::string();
    return Dialog::form_dialog(
        DialogId::HeaderFooter, "Header & Footer", engine::command_ids::kPageLayoutHeaderFooter,
        {text("header",
              "Header (&L left, &C center, &R right; &P page, &N pages, &D date, &A sheet):"),
         text("footer", "Footer:")},
        Json{{"header", header}, {"footer", footer}});
}

// The target is a position counted from 0, so the names are listed in workbook order to count
// along: with "Jan, Feb, Mar", 1 means before Feb. "sheet" comes from the parameters and has no
// row, so the user does not see it among the fields.
Dialog move_sheet_form(const SharedValues& shared, const Json& params) {
    std::vector<std::string> names;
    if (shared.workbook)
        for (std::size_t i = 0; i < shared.workbook->sheets.size(); ++i)
            names.push_back(shared.workbook->sheet(i).name);
    Json values{{"to", 0}, {"copy", false}};
    copy_param(params, "sheet", values);
    return Dialog::form_dialog(DialogId::MoveSheet, "Move or Copy", engine::command_ids::kSheetMove,
                               {number("to", "Before sheet (position, 0 = first):"),
                                check("copy", "Create a copy"), note("Sheets: " + joined(names))},
                               std::move(values));
}

// The hidden sheets come from the caller's "sheets" list, not from the workbook. Entries that are
// not texts are skipped, so ["Jan", 3, "Feb"] shows "Hidden: Jan, Feb" and the box opens with
// "Jan". A missing or empty list leaves the box empty.
Dialog unhide_sheet_form(const SharedValues&, const Json& params) {
    std::vector<std::string> hidden;
    // The key is tested first because indexing a const JSON object with a missing key is undefined
    // behaviour.
    if (params.contains("sheets") && params["sheets"].is_array())
        for (const Json& s : params["sheets"])
            if (s.is_string()) hidden.push_back(s.get<std::string>());
    return Dialog::form_dialog(DialogId::UnhideSheet, "Unhide", engine::command_ids::kSheetUnhide,
                               {text("sheet", "Unhide sheet:"), note("Hidden: " + joined(hidden))},
                               Json{{"sheet", hidden.empty() ? std::string() : hidden.front()}});
}

// Opens with the range of the table under the active cell. "table" has no row but names that table
// for the command, as the typed range alone would not tell which one to resize. Outside any table
// both values are empty texts.
Dialog table_resize_form(const SharedValues& shared, const Json&) {
    std::string range, table;
    if (shared.sheet) {
        const CellRef at = shared.active;
        for (const model::Table& t : *shared.sheet->tables) {
            const RangeRef& r = t.range;
            // Both ends of the range belong to the table: for B2:D5 an active cell in D5 matches
            // and one in D6 does not. The first match ends the search.
            if (at.row < r.start.row || at.row > r.end.row || at.col < r.start.col ||
                at.col > r.end.col)
                continue;
            range = r.to_a1();
            table = t.name;
            break;
        }
    }
    return Dialog::form_dialog(
        DialogId::TableResize, "Resize Table", engine::command_ids::kTableResize,
        {text("range", "New range for the table:")}, Json{{"range", range}, {"table", table}});
}

// The ranges, the end and the start open without values, and their labels say what a blank means;
// this maker computes none of those defaults. The confidence level is the text "95" rather than a
// number because its row is a text box.
Dialog forecast_sheet_form(const SharedValues&, const Json&) {
    return Dialog::form_dialog(
        DialogId::ForecastSheet, "Create Forecast Worksheet",
        engine::command_ids::kDataForecastSheet,
        {text("timeline", "Timeline range (blank: first column of the selection):"),
         text("values", "Values range (blank: second column of the selection):"),
         text("end", "Forecast end (date or number; blank: a third of the history):"),
         text("forecastStart",
              "Forecast start (a date or number in the history; blank: after the last point):"),
         check("confidenceInterval", "Confidence interval"),
         text("confidence", "Confidence level (%):"),
         text("seasonality", "Seasonality (auto, 0 for none, or a season length):"),
         choice("fillMissing", "Fill missing points using",
                {{"interpolate", "Interpolation"}, {"zeros", "Zeros"}}),
         choice("aggregate", "Aggregate duplicates using",
                {{"average", "Average"},
                 {"count", "Count"},
                 {"counta", "CountA"},
                 {"max", "Max"},
                 {"median", "Median"},
                 {"min", "Min"},
                 {"sum", "Sum"}}),
         check("statistics", "Include forecast statistics"),
         choice("chart", "Chart", {{"line", "Line chart"}, {"column", "Column chart"}})},
        Json{{"confidenceInterval", true},
             {"confidence", "95"},
             {"seasonality", "auto"},
             {"fillMissing", "interpolate"},
             {"aggregate", "average"},
             {"chart", "line"}});
}

// Builds either the note or the comment form; they differ in title, label, id and command but
// share the "text" key. When the active cell already has an entry, its text is filled in, so the
// user continues from it instead of an empty box.
Dialog comment_form(const SharedValues& shared, const Json& params) {
    // Only a JSON false selects the note form; a missing key, null or the text "false" gives the
    // comment form. The type test has to come before the negation, since converting a JSON value
    // of another type to bool throws.
    const bool note_form =
        params.contains("threaded") && params["threaded"].is_boolean() && !params["threaded"];
    std::string initial;
    if (shared.sheet) {
        const auto it = shared.sheet->comments->find(shared.active);
        // The text is copied out of the view, so the dialog does not depend on the sheet keeping
        // that comment.
        if (it != shared.sheet->comments->end()) initial = std::string(it->second.text.view());
    }
    if (note_form)
        return Dialog::form_dialog(DialogId::Note, "New Note", engine::command_ids::kReviewNewNote,
                                   {text("text", "Note:")}, Json{{"text", initial}});
    return Dialog::form_dialog(DialogId::Comment, "New Comment",
                               engine::command_ids::kReviewNewComment,
                               {text("text", "Start a conversation:")}, Json{{"text", initial}});
}

// The address is shown in a note, which is no input row, and the same string goes into the values.
// What the user reads is therefore what the dialog opens with for the command. A missing "url"
// gives an empty text in both places.
Dialog open_link_form(const SharedValues&, const Json& params) {
    const std::string url = string_param(params, "url").value_or("");
    return Dialog::form_dialog(
        DialogId::OpenLink, "Open Hyperlink", engine::command_ids::kLinkOpen,
        {note("This workbook asks to open the address below. Links can lead to harmful sites or "
              "start other programs: open it only if you trust the workbook.\n\n" +
              url)},
        Json{{"url", url}});
}

// The rule's type decides the first rows, and the format preset follows as the last row for every
// type. Without a "type" the form is that of "cellIs"; a type with no branch of its own gets the
// formula row. For example, "cellIs" with the operator "between" has three rows: value, value2 and
// preset.
Dialog cf_quick_form(const SharedValues&, const Json& params) {
    const std::string type = string_param(params, "type").value_or("cellIs");
    const std::string title = string_param(params, "title").value_or("Conditional Formatting");
    std::vector<DialogField> rows;
    if (type == "containsText") {
        rows.push_back(text("text", "Format cells that contain the text:"));
    } else if (type == "timePeriod") {
        rows.push_back(choice("period", "Format cells that contain a date occurring:",
                              {{"yesterday", "Yesterday"},
                               {"today", "Today"},
                               {"tomorrow", "Tomorrow"},
                               {"last7Days", "In the last 7 days"},
                               {"lastWeek", "Last week"},
                               {"thisWeek", "This week"},
                               {"nextWeek", "Next week"},
                               {"lastMonth", "Last month"},
                               {"thisMonth", "This month"},
                               {"nextMonth", "Next month"}}));
    } else if (type == "cellIs") {
        rows.push_back(text("value", "Format cells that are (value):"));
        // The second bound appears only for exactly "between"; a missing operator compares unequal
        // and leaves the single value row.
        if (string_param(params, "operator") == "between") rows.push_back(text("value2", "and:"));
    } else {
        rows.push_back(text("formula", "Format values where this formula is true:"));
    }
    rows.push_back(choice("preset", "with",
                          {{"lightRedFillDarkRedText", "Light Red Fill with Dark Red Text"},
                           {"yellowFillDarkYellowText", "Yellow Fill with Dark Yellow Text"},
                           {"greenFillDarkGreenText", "Green Fill with Dark Green Text"},
                           {"lightRedFill", "Light Red Fill"},
                           {"redText", "Red Text"},
                           {"redBorder", "Red Border"}}));
    // One set of values serves all types, so "period" is present even when its row is not. "type"
    // and "operator" have no rows and must travel here, or the command would get the user's
    // entries without knowing which rule they belong to.
    Json values{{"preset", "lightRedFillDarkRedText"}, {"period", "today"}, {"type", type}};
    copy_param(params, "operator", values);
    return Dialog::form_dialog(DialogId::CfQuick, title,
                               engine::command_ids::kHomeConditionalFormat, std::move(rows),
                               std::move(values));
}

// The stored value is the option's key, "tiled" at first, and the label beside it is only shown.
Dialog arrange_all_form(const SharedValues&, const Json&) {
    return Dialog::form_dialog(DialogId::ArrangeAll, "Arrange Windows",
                               engine::command_ids::kViewArrangeAll,
                               {choice("arrange", "Arrange",
                                       {{"tiled", "Tiled"},
                                        {"horizontal", "Horizontal"},
                                        {"vertical", "Vertical"},
                                        {"cascade", "Cascade"}}),
                                check("activeWorkbook", "Windows of active workbook")},
                               Json{{"arrange", "tiled"}, {"activeWorkbook", false}});
}

// The box opens with the current sheet's name, ready to edit. Without a sheet it is null here,
// unlike the empty texts of header_footer_form.
Dialog rename_sheet_form(const SharedValues& shared, const Json&) {
    return Dialog::form_dialog(DialogId::RenameSheet, "Rename Sheet",
                               engine::command_ids::kSheetRename, {text("name", "Name:")},
                               Json{{"name", shared.sheet ? Json(shared.sheet_name) : Json()}});
}

// The keys are what the command receives, so changing one breaks the link to the command, while a
// label can change freely.
Dialog go_to_special_form(const SharedValues&, const Json&) {
    return Dialog::form_dialog(DialogId::GoToSpecial, "Go To Special",
                               engine::command_ids::kEditGoToSpecial,
                               {choice("kind", "Select",
                                       {{"blanks", "Blanks"},
                                        {"constants", "Constants"},
                                        {"formulas", "Formulas"},
                                        {"notes", "Notes"},
                                        {"errors", "Errors"},
                                        {"numbers", "Numbers"},
                                        {"text", "Text"},
                                        {"currentRegion", "Current region"},
                                        {"lastCell", "Last cell"},
                                        {"visible", "Visible cells only"},
                                        {"conditionalFormats", "Conditional formats"},
                                        {"dataValidation", "Data validation"}})},
                               Json{{"kind", "blanks"}});
}

// The selection's text is passed to default_data_range, whose result fills the range box. The
// columns open without a value, which the label explains as all columns.
Dialog remove_duplicates_form(const SharedValues& shared, const Json&) {
    return Dialog::form_dialog(
        DialogId::RemoveDuplicates, "Remove Duplicates", engine::command_ids::kDataRemoveDuplicates,
        {text("range", "Range:"), check("header", "My data has headers"),
         text("columns", "Columns (blank = all, e.g. A,C):")},
        Json{{"range", default_data_range(shared, shared.selection_text)}, {"header", true}});
}

// Tab and comma open ticked together; the other delimiters and the merging of consecutive ones
// have no opening value. The destination starts at the active cell.
Dialog text_to_columns_form(const SharedValues& shared, const Json&) {
    return Dialog::form_dialog(
        DialogId::TextToColumns, "Convert Text to Columns", engine::command_ids::kDataTextToColumns,
        {check("tab", "Tab"), check("semicolon", "Semicolon"), check("comma", "Comma"),
         check("space", "Space"), text("other", "Other:"),
         check("treatConsecutive", "Treat consecutive delimiters as one"),
         text("destination", "Destination:")},
        Json{{"tab", true}, {"comma", true}, {"destination", shared.active_cell_text}});
}

// Shows the sheet's current outline directions, so pressing OK without a change hands back the
// same settings. Both count as true when there is no sheet.
Dialog outline_settings_form(const SharedValues& shared, const Json&) {
    return Dialog::form_dialog(
        DialogId::OutlineSettings, "Settings", engine::command_ids::kDataOutlineSettings,
        {check("summaryBelow", "Summary rows below detail"),
         check("summaryRight", "Summary columns to right of detail")},
        Json{{"summaryBelow", shared.sheet ? shared.sheet->summary_below : true},
             {"summaryRight", shared.sheet ? shared.sheet->summary_right : true}});
}

// Protecting and unprotecting the workbook run the same command. The value "on", which has no row,
// is what tells them apart: true here, false in unprotect_workbook_form. Dropping it would leave
// the command without the direction.
Dialog protect_workbook_form(const SharedValues&, const Json&) {
    return Dialog::form_dialog(
        DialogId::ProtectWorkbook, "Protect Structure and Windows",
        engine::command_ids::kReviewProtectWorkbook,
        {password("password", "Password (optional):"),
         note("Protect workbook for: Structure (sheets can't be added, moved, renamed, "
              "hidden or deleted).")},
        Json{{"on", true}});
}

Dialog unprotect_workbook_form(const SharedValues&, const Json&) {
    return Dialog::form_dialog(DialogId::UnprotectWorkbook, "Unprotect Workbook",
                               engine::command_ids::kReviewProtectWorkbook,
                               {password("password", "Password:")}, Json{{"on", false}});
}

// The target opens with the start of a web address; for an e-mail or a cell reference the user
// replaces it.
Dialog insert_link_form(const SharedValues&, const Json&) {
    return Dialog::form_dialog(
        DialogId::InsertLink, "Insert Hyperlink", engine::command_ids::kInsertLink,
        {text("text", "Display:"), text("target", "Link to (web address, e-mail or Sheet!A1):"),
         text("tooltip", "ScreenTip:")},
        Json{{"target", "https://"}});
}

// The data range opens with the selection and the location with the active cell. The sparkline
// "type" is taken from the parameters and has no row, so it is chosen before the dialog opens and
// cannot be changed in it.
Dialog sparkline_form(const SharedValues& shared, const Json& params) {
    Json values{{"range", shared.selection_text}, {"location", shared.active_cell_text}};
    copy_param(params, "type", values);
    return Dialog::form_dialog(DialogId::Sparkline, "Create Sparklines",
                               engine::command_ids::kInsertSparkline,
                               {text("range", "Data Range:"), text("location", "Location Range:"),
                                check("markers", "Markers")},
                               std::move(values));
}

// "name" and "formula" can be filled in by the caller, while "pivot" has no row and only carries
// the pivot table along to the command. The values start as an explicit object because a default
// JSON value is null.
Dialog pivot_calculated_field_form(const SharedValues&, const Json& params) {
    Json values = Json::object();
    for (const char* key : {"name", "formula", "pivot"}) copy_param(params, key, values);
    return Dialog::form_dialog(DialogId::PivotCalculatedField, "Insert Calculated Field",
                               engine::command_ids::kPivotCalculatedField,
                               {text("name", "Name:"), text("formula", "Formula:")},
                               std::move(values));
}

// "chart" has no row and tells the general chart command which chart the titles are for. The three
// title boxes get no opening values.
Dialog chart_title_form(const SharedValues&, const Json& params) {
    Json values = Json::object();
    copy_param(params, "chart", values);
    return Dialog::form_dialog(DialogId::ChartTitle, "Chart Title", engine::command_ids::kChartSet,
                               {text("title", "Title:"), text("xTitle", "Horizontal axis title:"),
                                text("yTitle", "Vertical axis title:")},
                               std::move(values));
}

}  // namespace calvix::ui::dialogs
