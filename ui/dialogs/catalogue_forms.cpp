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
#include "ui/dialogs/defaults.h"
#include "ui/dialogs/form_fields.h"
#include "ui/dialogs/open.h"

namespace calvix::ui::dialogs {

namespace {

using namespace form;

Dialog header_footer(const SharedValues& shared) {
    const std::string header = shared.sheet ? shared.sheet->print->header : std::string();
    const std::string footer = shared.sheet ? shared.sheet->print->footer : std::string();
    return Dialog::form_dialog(
        "headerFooter", "Header & Footer", engine::command_ids::kPageLayoutHeaderFooter,
        {text("header",
              "Header (&L left, &C center, &R right; &P page, &N pages, &D date, &A sheet):"),
         text("footer", "Footer:")},
        Json{{"header", header}, {"footer", footer}});
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += ", ";
        out += names[i];
    }
    return out;
}

Dialog move_sheet_form(const SharedValues& shared, const Json& params) {
    std::vector<std::string> names;
    if (shared.workbook)
        for (std::size_t i = 0; i < shared.workbook->sheets.size(); ++i)
            names.push_back(shared.workbook->sheet(i).name);
    Json values{{"to", 0}, {"copy", false}};
    copy_param(params, "sheet", values);
    return Dialog::form_dialog("moveSheet", "Move or Copy", engine::command_ids::kSheetMove,
                               {number("to", "Before sheet (position, 0 = first):"),
                                check("copy", "Create a copy"), note("Sheets: " + joined(names))},
                               std::move(values));
}

Dialog unhide_sheet(const Json& params) {
    std::vector<std::string> hidden;
    if (params.contains("sheets") && params["sheets"].is_array())
        for (const Json& s : params["sheets"])
            if (s.is_string()) hidden.push_back(s.get<std::string>());
    return Dialog::form_dialog("unhideSheet", "Unhide", engine::command_ids::kSheetUnhide,
                               {text("sheet", "Unhide sheet:"), note("Hidden: " + joined(hidden))},
                               Json{{"sheet", hidden.empty() ? std::string() : hidden.front()}});
}

Dialog table_resize(const SharedValues& shared) {
    std::string range, table;
    if (shared.sheet) {
        const CellRef at = shared.active;
        for (const model::Table& t : *shared.sheet->tables) {
            const RangeRef& r = t.range;
            if (at.row < r.start.row || at.row > r.end.row || at.col < r.start.col ||
                at.col > r.end.col)
                continue;
            range = r.to_a1();
            table = t.name;
            break;
        }
    }
    return Dialog::form_dialog("tableResize", "Resize Table", engine::command_ids::kTableResize,
                               {text("range", "New range for the table:")},
                               Json{{"range", range}, {"table", table}});
}

Dialog forecast_sheet() {
    return Dialog::form_dialog(
        "forecastSheet", "Create Forecast Worksheet", engine::command_ids::kDataForecastSheet,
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

Dialog comment_form(const SharedValues& shared, const Json& params) {
    const bool note_form =
        params.contains("threaded") && params["threaded"].is_boolean() && !params["threaded"];
    std::string initial;
    if (shared.sheet) {
        const auto it = shared.sheet->comments->find(shared.active);
        if (it != shared.sheet->comments->end()) initial = std::string(it->second.text.view());
    }
    if (note_form)
        return Dialog::form_dialog("note", "New Note", engine::command_ids::kReviewNewNote,
                                   {text("text", "Note:")}, Json{{"text", initial}});
    return Dialog::form_dialog("comment", "New Comment", engine::command_ids::kReviewNewComment,
                               {text("text", "Start a conversation:")}, Json{{"text", initial}});
}

Dialog open_link_form(const Json& params) {
    const std::string url = string_param(params, "url").value_or("");
    return Dialog::form_dialog(
        "openLink", "Open Hyperlink", engine::command_ids::kLinkOpen,
        {note("This workbook asks to open the address below. Links can lead to harmful sites or "
              "start other programs: open it only if you trust the workbook.\n\n" +
              url)},
        Json{{"url", url}});
}

Dialog cf_quick(const Json& params) {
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
    Json values{{"preset", "lightRedFillDarkRedText"}, {"period", "today"}, {"type", type}};
    copy_param(params, "operator", values);
    return Dialog::form_dialog("cfQuick", title, engine::command_ids::kHomeConditionalFormat,
                               std::move(rows), std::move(values));
}

}  // namespace

std::optional<Dialog> open_more_form(const SharedValues& shared, const std::string& name,
                                     const Json& params) {
    // View and page layout.
    if (name == "arrangeAll")
        return Dialog::form_dialog(name, "Arrange Windows", engine::command_ids::kViewArrangeAll,
                                   {choice("arrange", "Arrange",
                                           {{"tiled", "Tiled"},
                                            {"horizontal", "Horizontal"},
                                            {"vertical", "Vertical"},
                                            {"cascade", "Cascade"}}),
                                    check("activeWorkbook", "Windows of active workbook")},
                                   Json{{"arrange", "tiled"}, {"activeWorkbook", false}});
    if (name == "headerFooter") return header_footer(shared);
    // Sheets and tables.
    if (name == "renameSheet")
        return Dialog::form_dialog(name, "Rename Sheet", engine::command_ids::kSheetRename,
                                   {text("name", "Name:")},
                                   Json{{"name", shared.sheet ? Json(shared.sheet_name) : Json()}});
    if (name == "moveSheet") return move_sheet_form(shared, params);
    if (name == "unhideSheet") return unhide_sheet(params);
    if (name == "tableResize") return table_resize(shared);
    // Editing and data tools.
    if (name == "goToSpecial")
        return Dialog::form_dialog(name, "Go To Special", engine::command_ids::kEditGoToSpecial,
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
    if (name == "removeDuplicates")
        return Dialog::form_dialog(
            name, "Remove Duplicates", engine::command_ids::kDataRemoveDuplicates,
            {text("range", "Range:"), check("header", "My data has headers"),
             text("columns", "Columns (blank = all, e.g. A,C):")},
            Json{{"range", default_data_range(shared, shared.selection_text)}, {"header", true}});
    if (name == "textToColumns")
        return Dialog::form_dialog(
            name, "Convert Text to Columns", engine::command_ids::kDataTextToColumns,
            {check("tab", "Tab"), check("semicolon", "Semicolon"), check("comma", "Comma"),
             check("space", "Space"), text("other", "Other:"),
             check("treatConsecutive", "Treat consecutive delimiters as one"),
             text("destination", "Destination:")},
            Json{{"tab", true}, {"comma", true}, {"destination", shared.active_cell_text}});
    if (name == "outlineSettings")
        return Dialog::form_dialog(
            name, "Settings", engine::command_ids::kDataOutlineSettings,
            {check("summaryBelow", "Summary rows below detail"),
             check("summaryRight", "Summary columns to right of detail")},
            Json{{"summaryBelow", shared.sheet ? shared.sheet->summary_below : true},
                 {"summaryRight", shared.sheet ? shared.sheet->summary_right : true}});
    if (name == "forecastSheet") return forecast_sheet();
    // Review and protection.
    if (name == "protectWorkbook")
        return Dialog::form_dialog(
            name, "Protect Structure and Windows", engine::command_ids::kReviewProtectWorkbook,
            {password("password", "Password (optional):"),
             note("Protect workbook for: Structure (sheets can't be added, moved, renamed, "
                  "hidden or deleted).")},
            Json{{"on", true}});
    if (name == "unprotectWorkbook")
        return Dialog::form_dialog(name, "Unprotect Workbook",
                                   engine::command_ids::kReviewProtectWorkbook,
                                   {password("password", "Password:")}, Json{{"on", false}});
    if (name == "comment") return comment_form(shared, params);
    // Insert, charts and formatting.
    if (name == "insertLink")
        return Dialog::form_dialog(
            name, "Insert Hyperlink", engine::command_ids::kInsertLink,
            {text("text", "Display:"), text("target", "Link to (web address, e-mail or Sheet!A1):"),
             text("tooltip", "ScreenTip:")},
            Json{{"target", "https://"}});
    if (name == "openLink") return open_link_form(params);
    if (name == "sparkline") {
        Json values{{"range", shared.selection_text}, {"location", shared.active_cell_text}};
        copy_param(params, "type", values);
        return Dialog::form_dialog(
            name, "Create Sparklines", engine::command_ids::kInsertSparkline,
            {text("range", "Data Range:"), text("location", "Location Range:"),
             check("markers", "Markers")},
            std::move(values));
    }
    if (name == "pivotCalculatedField") {
        Json values = Json::object();
        for (const char* key : {"name", "formula", "pivot"}) copy_param(params, key, values);
        return Dialog::form_dialog(
            name, "Insert Calculated Field", engine::command_ids::kPivotCalculatedField,
            {text("name", "Name:"), text("formula", "Formula:")}, std::move(values));
    }
    if (name == "chartTitle") {
        Json values = Json::object();
        copy_param(params, "chart", values);
        return Dialog::form_dialog(
            name, "Chart Title", engine::command_ids::kChartSet,
            {text("title", "Title:"), text("xTitle", "Horizontal axis title:"),
             text("yTitle", "Vertical axis title:")},
            std::move(values));
    }
    if (name == "cfQuick") return cf_quick(params);
    return std::nullopt;
}

}  // namespace calvix::ui::dialogs
