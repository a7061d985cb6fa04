// engine/macros/recorder/recorded_input.cpp — inferring the recorded input's
// header row and column types.
#include "engine/macros/recorder/recorded_input.h"

#include <optional>
#include <vector>

#include "core/value.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "numfmt/format_cache.h"
#include "numfmt/format_section.h"
#include "numfmt/number_format.h"

namespace calvix::engine {

namespace {

using model::ColType;

// Guesses what a recorded range looks like as a macro input: its shape, whether the first row is a
// header, and one type per column. Each cell gets a kind, the kinds of a column are merged into
// one, and the column types then help decide on the header. The workbook is only read. A single
// cell skips the guessing, and a range that is too large or has no sheet gets just its shape.
bool formats_date(const model::Workbook& workbook, const model::Sheet& sheet, std::uint32_t row,
                  std::uint32_t col) {
    const auto format = numfmt::compile_number_format_cached(
        workbook.styles->get(sheet.style_at(row, col)).num_fmt.view());
    return format && !format->sections.empty() &&
           format->sections.front().kind == numfmt::SectionKind::DateTime;
}

// The kind of one cell, or none for an empty one.
std::optional<ColType> cell_kind(const model::Workbook& workbook, const model::Sheet& sheet,
                                 std::uint32_t row, std::uint32_t col) {
    const Value value = sheet.value_at(row, col);
    switch (value.kind()) {
        case ValueKind::Empty:
            return std::nullopt;
        case ValueKind::Text:
            // Empty text counts as an empty cell, so it neither sets nor mixes a column's type.
            if (value.as_text().empty()) return std::nullopt;
            return ColType::Text;
        case ValueKind::Number:
            return formats_date(workbook, sheet, row, col) ? ColType::Date : ColType::Number;
        case ValueKind::Bool:
            return ColType::Bool;
        default:
            // Remaining kinds, such as errors, give Any, which makes the whole column Any.
            return ColType::Any;
    }
}

// Blank cells are skipped, and the first cell that differs ends the scan: 4, blank, 7 is Number,
// while 4, 'x' is Any. A column with only blanks is Any as well.
ColType column_kind(const model::Workbook& workbook, const model::Sheet& sheet, std::uint32_t col,
                    std::uint32_t first_row, std::uint32_t last_row) {
    std::optional<ColType> kind;
    for (std::uint32_t row = first_row; row <= last_row; ++row) {
        const auto cell = cell_kind(workbook, sheet, row, col);
        if (!cell) continue;
        if (!kind) {
            kind = *cell;
        } else if (*kind != *cell) {
            return ColType::Any;
        }
    }
    return kind.value_or(ColType::Any);
}

std::vector<ColType> column_kinds(const model::Workbook& workbook, const model::Sheet& sheet,
                                  const RangeRef& range, std::uint32_t first_row) {
    std::vector<ColType> kinds;
    for (std::uint32_t col = range.start.col; col <= range.end.col; ++col) {
        kinds.push_back(first_row > range.end.row
                            ? ColType::Any
                            : column_kind(workbook, sheet, col, first_row, range.end.row));
    }
    return kinds;
}

}  // namespace

model::NamedInput infer_recorded_input(const model::Workbook& workbook, std::size_t sheet_index,
                                       const RangeRef& range) {
    model::NamedInput input;
    const std::uint64_t rows = std::uint64_t{range.end.row} - range.start.row + 1;
    const std::uint64_t cols = std::uint64_t{range.end.col} - range.start.col + 1;
    if (rows == 1 && cols == 1) {
        input.kind = model::InputKind::Cell;
        input.rows = {1, 1};
        input.cols = {1, 1};
        return input;
    }
    input.rows = {1, 0};
    input.cols = {static_cast<std::uint32_t>(cols), static_cast<std::uint32_t>(cols)};
    const model::Sheet* sheet = workbook.find_sheet(sheet_index);
    // The product is taken in 64 bits. Past the limit the input keeps its row and column bounds,
    // but no cells are read.
    if (!sheet || rows * cols > kRecordedInputCellsMax) return input;

    // A header needs a second row and non-empty text in every cell of the first; the loop stops at
    // the first cell that fails.
    bool header = rows >= 2;
    for (std::uint32_t col = range.start.col; header && col <= range.end.col; ++col) {
        const Value value = sheet->value_at(range.start.row, col);
        header = value.kind() == ValueKind::Text && !value.as_text().empty();
    }
    std::vector<ColType> kinds;
    if (header) {
        kinds = column_kinds(workbook, *sheet, range, range.start.row + 1);
        // Text headings over nothing but text can't be told from data, so some column below must
        // be Number, Date or Bool. 'Item', 'Qty' over 'Pen', 4 gives Text and Number: a header.
        // Over 'Pen', 'Blue' it gives none.
        header = std::any_of(kinds.begin(), kinds.end(), [](ColType k) {
            return k == ColType::Number || k == ColType::Date || k == ColType::Bool;
        });
    }
    // Without a header the first row is data too, so the types are worked out again with it
    // included.
    if (!header) kinds = column_kinds(workbook, *sheet, range, range.start.row);
    input.header = header;
    // Types are stored only if at least one says something; a list of nothing but Any is left out.
    if (std::any_of(kinds.begin(), kinds.end(), [](ColType k) { return k != ColType::Any; }))
        input.colTypes = std::move(kinds);
    return input;
}

}  // namespace calvix::engine
