// ui/dialogs/data/data_dialogs.h — the Data Validation, Advanced Filter and
// Sort dialogs: their opening values, the forms rebuilt from them, the typed
// state of Data Validation (validation_setup.h), the sort level row (over
// the typed levels of sort_setup.h) and column choices, and their bodies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/app_state/dialog.h"
#include "ui/dialogs/data/sort_setup.h"
#include "ui/dialogs/data/validation_setup.h"
#include "ui/dialogs/window.h"
#include "ui/widgets/combo_instances.h"

namespace calvix::engine {
class Engine;
}  // namespace calvix::engine

namespace calvix::ui::dialogs {

// -- Data Validation -----------------------------------------------------------

// The values the dialog opens with: the first rule of the active sheet that
// covers the active cell, else a list rule with blanks ignored.
Json validation_values(const engine::Engine& engine);
// The form for a type and an operator (exact texts).
std::vector<DialogField> validation_form(const std::string& type, const std::string& op);
Dialog data_validation_record(const engine::Engine& engine);
// The typed state the dialog edits; a new one, taken from the values, at
// the dialog's first frame.
ValidationSetup& validation_setup(Dialog& dialog);
void data_validation_dialog(BodyFrame& frame);

// -- Advanced Filter -------------------------------------------------------------

// Opens on the selection's range, in place; `params` may preset any key.
// Its rows edit a form state (ui/dialogs/form_state.h).
Dialog advanced_filter_record(const std::string& selection_text, const Json& params);
// The rows, "Copy to:" among them only while `copy` (the copy action).
std::vector<DialogField> advanced_filter_form(bool copy);
void advanced_filter_dialog(BodyFrame& frame);

// -- Sort ----------------------------------------------------------------------

// One level on the active cell's column ("A" without a document), headers on.
Dialog sort_record(const engine::Engine& engine);

// The column choices of the current region around the active cell, one per
// column with its header text. The dialog keeps them between frames and
// finds them again only when the document, its edits, the sheet or the
// active cell change.
const std::vector<SortColumnChoice>& sort_column_choices(const engine::Engine& engine,
                                                         Dialog& dialog);
// How many times the choices were built from the sheet so far.
std::uint64_t sort_region_scans() noexcept;
// The Sort dialog's width in `language` for a level's row to keep every
// control inside it with a readable column box (in the current font).
float sort_dialog_width(std::uint8_t language);

// One level: caption, column, Sort On, order and the remove button, which
// sets `remove` to the level's index. Edits the level's column (in
// capitals), what it sorts on and its order. With `headers` the column box
// shows the column by its header.
void sort_level_row(toolkit::Context& context, std::uint8_t language, std::uint32_t index,
                    SortLevel& level, std::span<const SortColumnChoice> columns, bool headers,
                    std::optional<std::size_t>& remove);
// The column "+ Add Level" gives: the first choice no level uses, else the
// last choice, else "B".
std::string next_sort_column(std::span<const SortLevel> levels,
                             std::span<const SortColumnChoice> columns);
void sort_dialog(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
