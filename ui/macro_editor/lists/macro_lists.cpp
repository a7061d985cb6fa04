// ui/macro_editor/lists/macro_lists.cpp — the macro lists and the input
// editor's guesses.
#include "ui/macro_editor/lists/macro_lists.h"

#include <algorithm>
#include <charconv>

#include "engine/display/cell_text.h"
#include "model/macros/macro_step.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::ui {
namespace {

// None stands for whatever is not one of the three kinds, blanks included. The guesses below treat
// it as no evidence, not as a kind of its own.
CellKind kind_of(const Value& v) {
    if (v.is_number()) return CellKind::Number;
    if (v.is_text()) return CellKind::Text;
    if (v.is_bool()) return CellKind::Bool;
    return CellKind::None;
}

// The columns a guess looks at: the first 16 of the range.
std::uint32_t last_col_looked_at(const RangeRef& range) {
    // The end column is inclusive, so the cap adds 15 to the start to give 16 columns; a narrower
    // range keeps its own end.
    return std::min(range.end.col, range.start.col + (kInferColumns - 1));
}

std::vector<MacroRow> rows_of(const model::Workbook& workbook, bool with_steps) {
    std::vector<MacroRow> rows;
    for (const model::Macro& m : *workbook.macros) {
        MacroRow row{m.name, m.description, m.shortcut, 0};
        // Without this the count stays 0, which spares plain lists the walk through nested steps.
        if (with_steps) row.steps = model::count_macro_steps(m.steps);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

std::vector<MacroRow> macro_rows(const model::Workbook& workbook) {
    return rows_of(workbook, false);
}

std::vector<MacroRow> macro_rows_with_steps(const model::Workbook& workbook) {
    return rows_of(workbook, true);
}

std::vector<std::string> example_row_texts(const model::Workbook& workbook,
                                           const model::Sheet& sheet, std::uint32_t row,
                                           std::uint32_t first_col, std::uint32_t last_col) {
    std::vector<std::string> texts;
    // The counter is 64 bits wide because a 32-bit one would wrap at the largest last_col and
    // never end the loop. The column loops below do the same.
    for (std::uint64_t c = first_col; c <= last_col; ++c)
        texts.push_back(
            engine::cell_view_text(workbook, sheet, row, static_cast<std::uint32_t>(c)));
    return texts;
}

std::vector<std::string> column_tokens(std::string_view input, std::uint32_t first,
                                       std::uint32_t last) {
    std::vector<std::string> tokens;
    for (std::uint64_t i = first; i <= last; ++i)
        tokens.push_back(std::string(input) + ".col(" + std::to_string(i) + ")");
    return tokens;
}

std::vector<CellKind> first_row_kinds(const model::Sheet& sheet, const RangeRef& range) {
    std::vector<CellKind> kinds;
    for (std::uint64_t c = range.start.col; c <= last_col_looked_at(range); ++c)
        kinds.push_back(kind_of(sheet.value_at(range.start.row, static_cast<std::uint32_t>(c))));
    return kinds;
}

std::vector<model::ColType> column_types(const model::Sheet& sheet, const RangeRef& range,
                                         std::uint32_t first_data_row) {
    // Widened before the + 1 so that a range over the full 32-bit row span cannot overflow.
    const std::uint64_t rows = std::uint64_t{range.end.row} - range.start.row + 1;
    // An exclusive end, counted from the range's first row and not from first_data_row. For a
    // range of 5000 rows with a header, the limit is 2000 rows after the start, so 1999 data rows
    // are read.
    const std::uint64_t limit = range.start.row + std::min<std::uint64_t>(rows, kInferRows);
    std::vector<model::ColType> types;
    for (std::uint64_t c = range.start.col; c <= last_col_looked_at(range); ++c) {
        CellKind seen = CellKind::None;
        bool mixed = false;
        // Stops at the first cell that disagrees, since no later cell can undo a mix.
        for (std::uint64_t r = first_data_row; r < limit && !mixed; ++r) {
            const CellKind k = kind_of(
                sheet.value_at(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)));
            // Blanks are passed over, so a column with gaps keeps the type of its filled cells.
            if (k == CellKind::None) continue;
            if (seen == CellKind::None)
                seen = k;
            else if (k != seen)
                mixed = true;
        }
        using model::ColType;
        // Any covers two cases: a column of mixed kinds and one where no cell had a usable value.
        types.push_back(mixed                      ? ColType::Any
                        : seen == CellKind::Number ? ColType::Number
                        : seen == CellKind::Text   ? ColType::Text
                        : seen == CellKind::Bool   ? ColType::Bool
                                                   : ColType::Any);
    }
    return types;
}

InferredColumns infer_columns(const model::Sheet& sheet, const RangeRef& range) {
    InferredColumns out;
    const std::vector<CellKind> first = first_row_kinds(sheet, range);
    // The test for a second row comes first, which also keeps the read of start.row + 1 inside the
    // range.
    if (range.end.row > range.start.row &&
        std::ranges::all_of(first, [](CellKind k) { return k == CellKind::Text; })) {
        // One number or truth value in the second row is enough, so the loop ends as soon as it
        // sets the flag. "Name", "Age" above "Ann", "31" is a header because of 31; above "Ann",
        // "old" it is not.
        for (std::uint64_t c = range.start.col; c <= last_col_looked_at(range) && !out.header;
             ++c) {
            const CellKind k =
                kind_of(sheet.value_at(range.start.row + 1, static_cast<std::uint32_t>(c)));
            out.header = k == CellKind::Number || k == CellKind::Bool;
        }
    }
    // A header moves the first data row down by one, so that the column names do not turn a number
    // column into a mixed one.
    out.types = column_types(sheet, range, range.start.row + (out.header ? 1 : 0));
    return out;
}

std::string row_bound_text(double bound) {
    if (bound == 0) return "any";
    // Fixed notation can need over 300 characters for very large or very small doubles; 400 holds
    // any finite value in its shortest form.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, bound, std::chars_format::fixed);
    // std::to_chars writes no terminating zero, so the length must come from the returned pointer.
    return std::string(buf, r.ptr);
}

}  // namespace calvix::ui
