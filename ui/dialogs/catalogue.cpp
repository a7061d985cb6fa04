// ui/dialogs/catalogue.cpp — the generic forms of editing, rows and
// columns, names and protection: their titles, rows, OK commands and the
// values they open with.
#include "ui/dialogs/catalogue.h"

#include <cmath>

#include "core/sheet_name.h"
#include "engine/command_families/command_ids.h"
#include "model/sheet.h"
#include "ui/dialogs/form_fields.h"
#include "ui/editor/reference_pick.h"

namespace calvix::ui::dialogs {

namespace {

// Turns the current sheet, selection and opening parameters into form dialogs. A maker picks its
// opening values, then passes the title, command id, rows and values to Dialog::form_dialog,
// directly or through shift_dialog; the command is only named here, not run. The values are a JSON
// object whose keys match the rows' keys, and a key without a row, such as "oldName", is carried
// along unseen. Makers that read the sheet test its pointer first and fall back to fixed defaults.
// Sizes pass through finite_or_null, which puts null in place of a NaN or an infinity, as JSON has
// no number for them.
Json finite_or_null(double v) {
    return std::isfinite(v) ? Json(v) : Json();
}

// Builds the one-row form shared by the insert, delete and insert-paste makers. The choice is
// stored under "shift", so `initial` has to be the key of one of the options ("down"), not its
// label ("Shift cells down").
Dialog shift_dialog(DialogId id, std::string title, std::string command, std::string label,
                    form::Options options, std::string initial) {
    return Dialog::form_dialog(id, std::move(title), std::move(command),
                               {form::choice("shift", std::move(label), std::move(options))},
                               Json{{"shift", std::move(initial)}});
}

}  // namespace

// One pixel is 0.75 points, so a row of 20 pixels gives 15, the same height row_height_form shows
// without a sheet.
double row_height_points(double pixels) {
    return pixels * 0.75;
}

// Converts a pixel width to characters with two decimals. Up to 12 pixels the width is a plain
// share of one character, so 6 gives 0.5; above that, 5 pixels are taken off and each further 7
// count as one character. Both formulas give 1 at 12 pixels, so there is no jump between them.
double column_width_chars(double w) {
    if (w <= 12) return std::round(w / 12 * 100) / 100;
    // Adding 0.5 before cutting off the fraction rounds to the nearest hundredth: 64 pixels give
    // 59 / 7 * 100 + 0.5 = 843.36, cut to 843, hence 8.43.
    return std::trunc((w - 5) / 7 * 100 + 0.5) / 100;
}

Dialog insert_cells_form(const SharedValues&, const Json&) {
    return shift_dialog(DialogId::InsertCells, "Insert", engine::command_ids::kHomeInsertCells,
                        "Insert",
                        {{"right", "Shift cells right"},
                         {"down", "Shift cells down"},
                         {"row", "Entire row"},
                         {"column", "Entire column"}},
                        "down");
}

Dialog delete_cells_form(const SharedValues&, const Json&) {
    return shift_dialog(DialogId::DeleteCells, "Delete", engine::command_ids::kHomeDeleteCells,
                        "Delete",
                        {{"left", "Shift cells left"},
                         {"up", "Shift cells up"},
                         {"row", "Entire row"},
                         {"column", "Entire column"}},
                        "up");
}

Dialog insert_paste_form(const SharedValues&, const Json&) {
    return shift_dialog(DialogId::InsertPaste, "Insert Paste",
                        engine::command_ids::kHomeInsertCopiedCells, "Insert",
                        {{"right", "Shift cells right"}, {"down", "Shift cells down"}}, "down");
}

// Only the active cell's row is read, even when the selection covers rows of other heights.
Dialog row_height_form(const SharedValues& shared, const Json&) {
    const double points =
        shared.sheet ? row_height_points(shared.sheet->row_height(shared.active.row)) : 15.0;
    return Dialog::form_dialog(
        DialogId::RowHeight, "Row Height", engine::command_ids::kHomeRowHeight,
        {form::number("points", "Row height (points):")}, Json{{"points", finite_or_null(points)}});
}

Dialog column_width_form(const SharedValues& shared, const Json&) {
    const double chars =
        shared.sheet ? column_width_chars(shared.sheet->col_width(shared.active.col)) : 8.43;
    return Dialog::form_dialog(DialogId::ColumnWidth, "Column Width",
                               engine::command_ids::kHomeColumnWidth,
                               {form::number("chars", "Column width (characters):")},
                               Json{{"chars", finite_or_null(chars)}});
}

// This width is in pixels, unlike the characters of column_width_form, and opens at 64 whatever
// the sheet; 64 pixels are the 8.43 characters used there as the fallback.
Dialog default_width_form(const SharedValues&, const Json&) {
    return Dialog::form_dialog(
        DialogId::DefaultWidth, "Standard Width", engine::command_ids::kHomeDefaultWidth,
        {form::number("width", "Standard column width (pixels):")}, Json{{"width", 64}});
}

Dialog series_form(const SharedValues&, const Json& params) {
    // A missing direction compares unequal to "rows", so it opens as columns, as does any other
    // text.
    const bool rows = form::string_param(params, "direction") == "rows";
    return Dialog::form_dialog(
        DialogId::Series, "Series", engine::command_ids::kEditFillSeries,
        {form::choice("direction", "Series in", {{"columns", "Columns"}, {"rows", "Rows"}}),
         form::choice("type", "Type",
                      {{"linear", "Linear"}, {"growth", "Growth"}, {"date", "Date"}}),
         form::choice(
             "dateUnit", "Date unit",
             {{"day", "Day"}, {"weekday", "Weekday"}, {"month", "Month"}, {"year", "Year"}}),
         form::number("step", "Step value:"), form::text("stop", "Stop value:")},
        Json{{"direction", rows ? "rows" : "columns"},
             {"type", "linear"},
             {"dateUnit", "day"},
             {"step", 1}});
}

// The target columns get no opening value, while the grouping column starts at "A" regardless of
// the selection.
Dialog subtotal_form(const SharedValues&, const Json&) {
    return Dialog::form_dialog(DialogId::Subtotal, "Subtotal", engine::command_ids::kDataSubtotal,
                               {form::text("groupBy", "At each change in (column letter):"),
                                form::choice("function", "Use function",
                                             {{"sum", "Sum"},
                                              {"count", "Count"},
                                              {"average", "Average"},
                                              {"max", "Max"},
                                              {"min", "Min"},
                                              {"product", "Product"}}),
                                form::text("columns", "Add subtotal to (columns, e.g. C,D):")},
                               Json{{"groupBy", "A"}, {"function", "sum"}});
}

// Serves both a new name and the editing of an existing one. The defaults are set first and the
// parameters written over them, so a caller's "refersTo" wins over the reference built from the
// selection. Without a sheet that reference is null unless a parameter supplies it.
Dialog define_name_form(const SharedValues& shared, const Json& params) {
    Json values{{"scope", "Workbook"}};
    values["refersTo"] = shared.sheet ? Json("=" + quote_sheet_name(shared.sheet_name) + "!" +
                                             absolute_range_text(shared.selection))
                                      : Json();
    // "oldName" and "oldScope" have no row of their own; they stay in the values so that the
    // command can still tell which name was being edited after the user changes the visible ones.
    for (const char* key : {"name", "scope", "comment", "refersTo", "oldName", "oldScope"})
        if (auto v = form::string_param(params, key)) values[key] = *v;
    const char* title = form::string_param(params, "oldName") ? "Edit Name" : "New Name";
    return Dialog::form_dialog(
        DialogId::DefineName, title, engine::command_ids::kFormulasDefineName,
        {form::text("name", "Name:"), form::text("scope", "Scope (Workbook or sheet name):"),
         form::text("comment", "Comment:"), form::text("refersTo", "Refers to:")},
        std::move(values));
}

// Just the two selection permissions open ticked; the other permissions are left out of the values
// rather than set to false.
Dialog protect_sheet_form(const SharedValues&, const Json&) {
    return Dialog::form_dialog(
        DialogId::ProtectSheet, "Protect Sheet", engine::command_ids::kReviewProtectSheet,
        {form::password("password", "Password (optional):"),
         form::note("Allow all users of this sheet to:"),
         form::check("selectLockedCells", "Select locked cells"),
         form::check("selectUnlockedCells", "Select unlocked cells"),
         form::check("formatCells", "Format cells"), form::check("formatColumns", "Format columns"),
         form::check("formatRows", "Format rows"), form::check("insertColumns", "Insert columns"),
         form::check("insertRows", "Insert rows"), form::check("deleteColumns", "Delete columns"),
         form::check("deleteRows", "Delete rows"), form::check("sort", "Sort"),
         form::check("autofilter", "Use AutoFilter")},
        Json{{"selectLockedCells", true}, {"selectUnlockedCells", true}});
}

Dialog unprotect_sheet_form(const SharedValues&, const Json&) {
    return Dialog::form_dialog(DialogId::UnprotectSheet, "Unprotect Sheet",
                               engine::command_ids::kReviewUnprotectSheet,
                               {form::password("password", "Password:")}, Json::object());
}

}  // namespace calvix::ui::dialogs
