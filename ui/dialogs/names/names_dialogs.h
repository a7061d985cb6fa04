// ui/dialogs/names/names_dialogs.h — the Name Manager with its list, Insert
// Function with its search over the function catalogue, Paste Name and Pick
// From List. What they read from the workbook is kept between frames and
// found again only when the workbook, the active cell or the search changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/app_state/dialog.h"
#include "ui/dialogs/window.h"

namespace calvix::engine {
class Engine;
class Document;
struct ValueRecords;
}  // namespace calvix::engine

namespace calvix::ui::dialogs {

// -- Name Manager ----------------------------------------------------------------

// The rows of "formulas.nameManager" for the active document (comment, name,
// refersTo, scope and value; none when it fails), kept by the dialog and
// asked again only after the workbook changed.
const engine::ValueRecords& name_manager_names(engine::Engine& engine, Dialog& dialog);
// How many times the names were asked of the engine so far.
std::uint64_t name_manager_queries() noexcept;
// A value as a cell shows it (an array in braces), cut to its first 30
// characters.
std::string name_value_text(const Json& value);
// The grid "names": headings, "No names defined" or one row per name with
// only the rows in view laid out; a click on a name selects its row.
void name_list_rows(const engine::ValueRecords& names, std::size_t& selected);
void name_manager_body(BodyFrame& frame);

// -- Insert Function -------------------------------------------------------------

// The category as the list shows it, before translation.
std::string_view function_category_label(std::string_view category) noexcept;
// The positions in `function_help_list` of the functions whose name (Spanish
// form when `spanish`) or description (in the interface language) contains
// `search` in any letter case; at most 300, in catalogue order.
std::vector<std::size_t> function_matches(std::string_view search, bool spanish,
                                          std::uint8_t language);
void insert_function_body(BodyFrame& frame);

// -- Paste Name and Pick From List -----------------------------------------------

// The names the active sheet sees, from "formulas.pasteName".
Dialog paste_name_record(engine::Engine& engine);
void paste_name_body(BodyFrame& frame);

// The distinct texts above the active cell up to the first empty cell, in
// byte order; none without an active sheet.
std::optional<std::vector<std::string>> pick_list_values(const engine::Document& document);
void pick_list_body(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
