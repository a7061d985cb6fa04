// formats/xls/formula/biff_formula.h — decode_biff_formula: the parsed-expression
// bytes of one BIFF8 formula (a cell, a shared-formula instance or a defined
// name) into an Expr tree, or the short English reason it cannot be read.
//
// The decoder reads the tokens once, left to right, with an explicit operand
// stack (no recursion): operands push a node, operators and functions pop
// theirs. Depth, stack size, token bytes and array sizes are bounded by the
// limits of formats/shared/limits.h, so any input costs time linear in its bytes. The
// tree holds references as rows and columns and functions by their upper-case
// names; the caller prints it. Nothing is kept between calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "formula/expr.h"

namespace calvix::xlsx {

// One SUPBOOK record: the workbook itself, the add-in functions, or another
// workbook, with the EXTERNNAME texts that follow it.
struct XlsSupBook {
    std::vector<std::string> external_names;
    bool internal = false;  // second field 0x0401
    bool add_in = false;    // second field 0x3A01
};

// One XTI entry of the EXTERNSHEET record.
struct XlsSheetLink {
    std::uint16_t supbook = 0;
    std::int16_t first_sheet = 0;
    std::int16_t last_sheet = 0;
};

// What the workbook globals tell the decoder about sheets and names.
struct XlsLinkTables {
    // Every BOUNDSHEET name, skipped sheets included, in file order.
    std::vector<std::string> sheet_names;
    // One text per NAME record; an empty text counts as missing.
    std::vector<std::string> defined_names;
    // Parallel to `defined_names` (may be shorter): 1 for a name whose own
    // formula did not decode, so that the import dropped it.
    std::vector<std::uint8_t> name_failed;
    std::vector<XlsSupBook> supbooks;
    std::vector<XlsSheetLink> sheet_links;
};

// How the tokens are read: only defined-name formulas differ (relative 3-D
// references and references to dropped names).
enum class BiffFormulaMode : std::uint8_t { Cell = 0, SharedInstance = 1, DefinedName = 2 };

// The tree, or the refusal text (a fixed text that lives for the program).
[[nodiscard]] calvix::Expected<formula::Expr, std::string_view> decode_biff_formula(
    std::string_view tokens, std::string_view extra, std::int32_t base_row, std::uint32_t base_col,
    BiffFormulaMode mode, const XlsLinkTables& links);

// A built-in function of the BIFF8 table; `fixed_args` 255 means variable.
struct BiffFunction {
    std::uint16_t number;
    std::string_view name;
    std::uint8_t fixed_args;
};
inline constexpr std::uint8_t kBiffVariableArgs = 255;

std::optional<BiffFunction> builtin_function(std::uint16_t number) noexcept;

// The called name of an add-in or user function: one leading "_xlfn." or
// "_xlws." removed, ASCII letters upper-cased.
std::string addin_function_name(std::string_view name);

}  // namespace calvix::xlsx
