// engine/command_families/formulas/convert_to_number.cpp — "formulas.convertToNumber":
// numbers stored as text in the given ranges (or the selection) become
// numbers, keeping each cell's style.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/cell_input.h"
#include "engine/command_families/formulas/formulas_handlers.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "model/cells/cell_store.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

struct TextNumber {
    std::uint32_t row;
    std::uint32_t col;
    double number;
};

// The stored cells of `range` (already inside the used range) holding a text
// constant that reads as a plain number, row-major.
std::vector<TextNumber> text_number_cells(const model::Sheet& sheet, const RangeRef& range) {
    std::vector<TextNumber> found;
    sheet.cells().for_each_run(range, [&](const model::CellRun& run) {
        for (std::uint32_t i = 0; i < run.size(); ++i) {
            const model::CellView cell = run.cell(i);
            if (cell.has_formula() || !cell.value.is_text()) continue;
            if (const auto number = parse_plain_number(cell.value.as_text()))
                found.push_back({run.row(i), run.col(i), *number});
        }
    });
    return found;
}

}  // namespace

CommandResult convert_to_number(Engine& engine, const Json& params) {
    auto sheet_index = sheet_arg(engine, params);
    if (!sheet_index) return std::unexpected(sheet_index.error());
    auto ranges = ranges_arg(engine, params);
    if (!ranges) return std::unexpected(ranges.error());
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        std::uint64_t total = 0;
        for (const RangeRef& given : *ranges) {
            const model::Sheet* sheet = tx.workbook.find_sheet(*sheet_index);
            if (!sheet) return std::unexpected(CommandError::message("no such sheet"));
            const std::optional<RangeRef> used = sheet->used_range();
            if (!used) continue;
            const RangeRef range{{std::min(given.start.row, given.end.row),
                                  std::min(given.start.col, given.end.col)},
                                 {std::max(given.start.row, given.end.row),
                                  std::max(given.start.col, given.end.col)}};
            const RangeRef clipped{
                {std::max(range.start.row, used->start.row),
                 std::max(range.start.col, used->start.col)},
                {std::min(range.end.row, used->end.row), std::min(range.end.col, used->end.col)}};
            if (clipped.start.row > clipped.end.row || clipped.start.col > clipped.end.col)
                continue;
            const std::vector<TextNumber> found = text_number_cells(*sheet, clipped);
            if (found.empty()) continue;
            // The numbers go in as one bulk write (each band copied once), the
            // cells keeping their styles; every converted cell is recorded.
            std::vector<Value> values;
            values.reserve(found.size());
            for (const TextNumber& f : found) {
                values.push_back(!std::isfinite(f.number) ? Value::error(ErrorKind::Num)
                                 : f.number == 0.0        ? Value::number(0.0)
                                                          : Value::number(f.number));
            }
            std::vector<model::ValueWrite> writes;
            writes.reserve(found.size());
            for (std::size_t i = 0; i < found.size(); ++i)
                writes.push_back({found[i].row, found[i].col, &values[i]});
            auto into = tx.sheet_mut(*sheet_index);
            if (!into) return std::unexpected(into.error());
            (*into)->assign_values(writes);
            for (const TextNumber& f : found) tx.record(*sheet_index, f.row, f.col);
            total += found.size();
        }
        // Nothing converted is no new version and no undo step.
        if (total == 0) tx.nothing_changed = true;
        return Json{{"converted", total}};
    });
}

}  // namespace calvix::engine
