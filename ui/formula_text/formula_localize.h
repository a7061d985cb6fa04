// ui/formula_text/formula_localize.h — formula text in the interface
// language. Workbooks and the engine always hold the English form (English
// function names, TRUE and FALSE, "," between arguments, "." as decimal
// mark); a Spanish interface shows and takes a Spanish form (fifteen
// translated names, VERDADERO and FALSO, ";" between arguments, "," as
// decimal mark, "\" between array columns). These functions convert at the
// edges of the interface; the engine never sees the Spanish form.
//
// Names the workbook defines win over translations: a call or a logical word
// whose translation would read back as a defined name, a table or a LET or
// LAMBDA name in force keeps its English spelling. User-defined functions
// stored with their "_xludf." prefix are shown without it in every language.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "formula/expr.h"
#include "ui/limits.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::ui {

inline constexpr std::string_view kNestedTooDeeply = "formula is nested too deeply";

// A stored formula text ("=…") as the interface shows it. Never fails: when
// the text does not parse or convert, it is shown in English (without
// "_xludf." prefixes). Texts that are not formulas come back unchanged.
std::string localize_formula_text(std::string_view text, bool spanish,
                                  const model::Workbook& workbook, std::size_t sheet);

// A started call ("=NAME(") in the interface's spelling, unless that name
// is a defined name or a table; any other text as localize_formula_text.
std::string localize_function_call_text(std::string_view text, bool spanish,
                                        const model::Workbook& workbook, std::size_t sheet);

// What a user typed into the cell at (sheet, row, col), as the text to
// enter: the English form of a Spanish formula or number, or the parser's
// error text. Typing back the shown form of a stored formula with hidden
// "_xludf." prefixes gives the stored text.
[[nodiscard]] calvix::Expected<std::string, std::string> delocalize_formula_text(
    std::string_view text, bool spanish, const model::Workbook& workbook, std::size_t sheet,
    std::uint32_t row, std::uint32_t col);

// The Spanish text of an English tree, without "=", or an error text.
[[nodiscard]] calvix::Expected<std::string, std::string> print_localized_formula(
    const formula::Expr& tree, const model::Workbook& workbook, std::size_t sheet);

// Formula text in the interface's form read into an English tree.
[[nodiscard]] calvix::Expected<formula::Expr, std::string> parse_localized_formula(
    std::string_view text, bool spanish, const model::Workbook& workbook, std::size_t sheet);

// Replace `tree` by its Spanish (localize) or English (delocalize) form.
// `scope_names` holds the LET and LAMBDA names in force and comes back as it
// was given; `depth` is the level of the tree's root. An error text (the
// tree nested too deeply) leaves `tree` unchanged.
std::optional<std::string> localize_tree(formula::Expr& tree, const model::Workbook& workbook,
                                         std::size_t sheet, std::vector<std::string>& scope_names,
                                         std::size_t depth);
std::optional<std::string> delocalize_tree(formula::Expr& tree, const model::Workbook& workbook,
                                           std::size_t sheet, std::vector<std::string>& scope_names,
                                           std::size_t depth);

// A formula text with the "_xludf." prefix (any case) left out of every
// function call, for display; other texts unchanged. `localized`: the text
// uses the Spanish separators.
std::string strip_udf_prefixes(std::string_view text, bool localized);

}  // namespace calvix::ui
