// ui/macro_editor/lists/macro_lists.h — what the macro editor, the Macros
// dialog and the editor of a macro's inputs list from the workbook: the
// macro rows, an input's example row, its column tokens, the column types
// guessed from a sheet range and the text of the row-count bounds. They
// read the workbook without changing it and cannot fail.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"
#include "model/macros/macro.h"

namespace calvix::model {
struct Sheet;
struct Workbook;
}  // namespace calvix::model

namespace calvix::ui {

struct MacroRow {
    std::string name;
    std::string description;
    std::optional<std::string> shortcut;
    std::uint64_t steps = 0;  // only from macro_rows_with_steps
    friend bool operator==(const MacroRow&, const MacroRow&) = default;
};
std::vector<MacroRow> macro_rows(const model::Workbook& workbook);
// With every step counted once, those in repeat bodies and if branches too.
std::vector<MacroRow> macro_rows_with_steps(const model::Workbook& workbook);

// What the cells of one row show, first to last column inclusive (empty
// when first > last).
std::vector<std::string> example_row_texts(const model::Workbook& workbook,
                                           const model::Sheet& sheet, std::uint32_t row,
                                           std::uint32_t first_col, std::uint32_t last_col);

// "Sales.col(1)" … for i from first to last inclusive.
std::vector<std::string> column_tokens(std::string_view input, std::uint32_t first,
                                       std::uint32_t last);

// The columns a guess looks at and the rows it reads, the header included.
inline constexpr std::uint32_t kInferColumns = 16;
inline constexpr std::uint32_t kInferRows = 2000;

enum class CellKind : std::uint8_t { None, Number, Text, Bool };
// The kinds in the range's first row, at most 16 columns.
std::vector<CellKind> first_row_kinds(const model::Sheet& sheet, const RangeRef& range);
// One type per column (at most 16) from the rows from `first_data_row` up to
// the range's first row plus min(row count, 2000): the one kind every
// valued cell has, else any.
std::vector<model::ColType> column_types(const model::Sheet& sheet, const RangeRef& range,
                                         std::uint32_t first_data_row);

// The input editor's guess: the first row holds column names when the range
// has two rows or more, every first-row cell is text and the second row has
// a number or a truth value; the types come from the rows after it.
struct InferredColumns {
    bool header = false;
    std::vector<model::ColType> types;
    friend bool operator==(const InferredColumns&, const InferredColumns&) = default;
};
InferredColumns infer_columns(const model::Sheet& sheet, const RangeRef& range);

// "any" for 0, else the number in plain decimal ("3", "2.5").
std::string row_bound_text(double bound);

}  // namespace calvix::ui
