// engine/command_families/edit/cell_entry.h — typed input to cell content: the rules that
// turn what a user types (or an agent sends as JSON) into a value or a
// formula with the number format the input implies, shared by cell entry,
// replace and the paste of plain text.
//
// Nothing here writes a cell: interpret_cell_entry gives the content to store
// and may only add styles to the working copy's style table.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "core/function_ref.h"
#include "engine/command_kit/command_error.h"
#include "engine/limits.h"
#include "formula/expr.h"
#include "formula/parse_error.h"
#include "model/cells/cell.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

// The cell typed text makes at (sheet, row, col): none removes the cell.
// Errors are the messages of a formula that does not parse or calls a
// function with a wrong number of arguments.
[[nodiscard]] calvix::Expected<std::optional<model::Cell>, CommandError> interpret_cell_entry(
    std::string_view text, std::size_t sheet, std::uint32_t row, std::uint32_t col,
    model::Workbook& workbook);

// A JSON parameter as the text a user would have typed.
std::string json_to_cell_text(const nlohmann::json& value);

// The formula's tree (text without its "="), closing parentheses added when
// that makes it parse.
[[nodiscard]] calvix::Expected<formula::Expr, CommandError> parse_entered_formula(
    std::string_view text);

// The same with another reader of formula text (the interface's localized
// form), whose first error is the one reported.
using FormulaReader =
    FunctionRef<calvix::Expected<formula::Expr, formula::ParseError>(std::string_view)>;
[[nodiscard]] calvix::Expected<formula::Expr, CommandError> parse_entered_formula(
    std::string_view text, FormulaReader read);

// None, or the message for the first call of a catalogue function with too
// few or too many arguments.
std::optional<std::string> check_argument_counts(const formula::Expr& tree);

// The effective style index of a position: the stored cell's, else the
// row's, else the column's, else 0.
std::uint32_t effective_style(const model::Workbook& workbook, std::size_t sheet, std::uint32_t row,
                              std::uint32_t col);

// `style` with wrap text on, found or added in the table (unchanged when it
// wraps already).
std::uint32_t wrapping_style(model::Workbook& workbook, std::uint32_t style);

}  // namespace calvix::engine
