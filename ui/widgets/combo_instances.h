// ui/widgets/combo_instances.h — the interface's small drop-down boxes, each
// the widget library's combo box with a list of its own: the View tab's
// interface size, language and display theme, the File view's print scope
// and save type, the Options page's theme and language, the Sort, Solver,
// Format Cells and data validation dialogs' boxes, the pivot pane's report
// layout and the macro editor's condition operator and column types.
//
// The owners that draw them call these functions; a box runs its command
// through `dispatch` or writes the owner's value or dialog field. Picking
// the row that is already current closes the popup like any other pick;
// only the size, language and theme boxes then run their command again.
// The boxes translate nothing themselves beyond the texts their owners'
// tables translate (through tr).
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ostrel-libs/ui/combo/combo.h"

namespace calvix::ui {

namespace toolkit {
class Context;
}

// Runs a command as App::dispatch does.
using Dispatch = std::function<void(std::string_view command, const nlohmann::json& params)>;
// Sets a dialog field as Dialog::set_field does (with the field's couplings).
using SetField = std::function<void(std::string_view key, const nlohmann::json& value)>;

// Selectable rows, the `current` one (-1: none) selected; the clicked row's
// position, or -1. With a `name`, each row is noted as "item:NAME=LABEL".
int choice_rows(std::span<const std::string> labels, int current, std::string_view name = {});
// The same rows with each label shortened to the list's width after its
// last whole word that fits, with "…", and shown whole on hover; the rows
// are noted by their whole labels.
int fitted_choice_rows(std::span<const std::string> labels, int current,
                       std::string_view name = {});

// -- View tab and Options page -------------------------------------------------

// The interface size percents, "Auto" (100) first.
inline constexpr int kInterfaceScales[] = {100, 75, 90, 110, 125, 150, 175, 200};
void interface_size_combo(toolkit::Context& context, int percent, std::uint8_t language,
                          const Dispatch& dispatch);
// The language indices of the View tab's list (Turkish last); the Options
// page lists them in `sorted_languages` order.
std::vector<std::uint8_t> ribbon_language_order();
void ribbon_language_combo(toolkit::Context& context, std::uint8_t current_language,
                           const Dispatch& dispatch);
void backstage_language_combo(toolkit::Context& context, std::uint8_t current_language,
                              const Dispatch& dispatch);
// The mode shown: "system" while the interface follows the system's theme,
// else "dark" or "light".
std::string_view display_theme_mode(bool system_theme, bool dark) noexcept;
// The View tab's box ("display_theme", 88 points) and the Options page's
// ("backstage_theme", 160 points); a pick runs "view.theme".
void display_theme_combo(toolkit::Context& context, std::string_view mode, std::uint8_t language,
                         const Dispatch& dispatch);
void backstage_theme_combo(toolkit::Context& context, std::string_view mode, std::uint8_t language,
                           const Dispatch& dispatch);

// -- File view ---------------------------------------------------------------

// The Print What box; a pick sets the scope and returns the preview to its
// first page, also when the scope does not change.
void print_scope_combo(toolkit::Context& context, bool& entire_workbook,
                       std::uint64_t& preview_page, std::uint8_t language);
// The Save as type box over "xlsx", "csv", "html" and "pdf".
void save_type_combo(toolkit::Context& context, std::string& save_type, std::uint8_t language);

// -- Dialogs -----------------------------------------------------------------

// The Sort dialog's column box of a level: rows are the column choices
// (letters and header), a pick sets the level's column letters.
struct SortColumnChoice {
    std::string letters;
    std::string label;
    // The label with the header whole; the label when empty.
    std::string whole;
};
// The closed box's text: over a list with `headers`, the choice of
// `column` with its header whole; else, or for a column that is no choice,
// the letters.
std::string sort_column_face(std::span<const SortColumnChoice> columns, bool headers,
                             std::string_view column);
// The box is `width` points wide; a face too long for it is shortened with
// "…" and shown whole on hover.
void sort_column_combo(toolkit::Context& context, std::uint32_t level,
                       std::span<const SortColumnChoice> columns, bool headers, std::string& column,
                       float width);
// The Sort On box of a level over "values", "cellColor", "fontColor", its
// choices in `language`, as wide as its longest choice needs
// (sort_on_box_width) whichever is shown.
void sort_on_combo(toolkit::Context& context, std::uint32_t level, std::string& by,
                   std::uint8_t language);
float sort_on_box_width(std::uint8_t language);
// The Solver's constraint operator ("newOp", empty until the first pick) and
// its solving method ("method": "grg", "simplex", "evolutionary").
void solver_operator_combo(toolkit::Context& context, std::string_view new_op,
                           const SetField& set_field);
std::string_view solver_method_label(std::string_view method) noexcept;
void solver_method_combo(toolkit::Context& context, std::string_view method,
                         const SetField& set_field);
// The Format Cells font name box, captioned "Font", over `names`.
void font_name_combo(toolkit::Context& context, std::span<const std::string> names,
                     std::string& font_name, std::uint8_t language);
// The Format Cells size box, captioned "Size": a field that takes a typed
// size, applied by Enter (leaving it any other way drops the typing), and
// the list of the usual sizes beside it. The size typed or picked in this
// frame, unchecked against any range; none without one.
std::optional<double> font_size_combo(toolkit::Context& context, float size, std::uint8_t language);
// The data validation dialog's choice box for a field: choices are (value,
// label) pairs; `current` is the field's value, empty when none or not a
// JSON string.
using DialogChoices = std::vector<std::pair<std::string, std::string>>;
void validation_choice_combo(toolkit::Context& context, std::string_view field_key,
                             const DialogChoices& choices, std::string_view current,
                             std::uint8_t language, const SetField& set_field);
// The text on the closed validation box: the translated label of the first
// choice whose value has the current value's bytes; empty when none.
std::string validation_choice_text(const DialogChoices& choices, std::string_view current,
                                   std::uint8_t language);

// -- Lists inside drop-downs drawn by their hosts ---------------------------------

// The two print scopes as selectable rows (the Print What box's list).
void print_scope_choices(bool& entire_workbook, std::uint64_t& preview_page, std::uint8_t language);
// A dialog select field's options: a click sets the field to the option's
// value as a JSON text.
void dialog_choice_list(const DialogChoices& choices, std::string_view current,
                        std::uint8_t language, std::string_view field_key,
                        const SetField& set_field);
// The ribbon's Circular References menu: one button per entry in a scroll
// area at most 400 points high; a click runs "selection.set" with the
// range and the sheet index, then asks for the active cell to be revealed.
struct CircularReference {
    std::string range;
    std::uint32_t sheet = 0;
    std::string label;
};
void circular_reference_items(std::span<const CircularReference> entries, const Dispatch& dispatch,
                              bool& reveal_active_cell);

// -- Panes and the macro editor ------------------------------------------------

// The pivot pane's Report Layout box: shows "Report Layout" whatever the
// layout; a pick runs "pivot.layout" with the pivot's name.
void report_layout_combo(toolkit::Context& context, std::string_view pivot, std::uint8_t language,
                         const Dispatch& dispatch);
// The condition step's operator (codes 0–8; above 8 shows "contains").
std::string_view condition_operator_text(std::uint8_t code) noexcept;
void condition_operator_combo(toolkit::Context& context, std::string_view step_path,
                              std::uint8_t& code);
// The column type box of an input column and its write-back: a changed type
// pads `col_types` with 4 (any) up to the column, then sets it.
std::string_view column_type_text(std::uint8_t code) noexcept;
// The name a column's row shows before its box: the editor's name for it
// when there is one and it is not empty, else "Column " and its 1-based
// number.
std::string input_column_label(std::span<const std::string> names, std::uint32_t column);
void column_type_combo(toolkit::Context& context, std::uint32_t column,
                       std::vector<std::uint8_t>& col_types);

}  // namespace calvix::ui
