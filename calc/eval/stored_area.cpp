// calc/eval/stored_area.cpp — stored_area and stored_array.
#include "calc/eval/stored_area.h"

#include <utility>
#include <vector>

#include "calc/base/limits.h"
#include "calc/eval/evaluator.h"
#include "model/workbook.h"

namespace calvix::calc {

// Decides whether an area can be taken straight from the sheet's store, and copies such an area
// into an array. The operand form passes its single area on to the area form, which returns the
// clipped extent; stored_array repeats none of those checks.
std::optional<Area> stored_area(EvalState& ctx, const Area& given) {
    if (given.is_cell() || given.sheet >= ctx.host->workbook().sheets.size()) return std::nullopt;
    // Clipping comes before the size limit, so a reference is judged by its clipped extent.
    const Area a = read_extent(ctx, given);
    if (a.cells() > kMaxRangeCells || ctx.host->may_read_unstored(a.sheet, a.range()) ||
        ctx.host->evaluates_formulas_in(a.sheet, a.range()))
        return std::nullopt;
    return a;
}

std::optional<Area> stored_area(EvalState& ctx, const Operand& operand) {
    if (!operand.is_ref() || operand.areas().size() != 1) return std::nullopt;
    return stored_area(ctx, operand.areas().front());
}

Value stored_array(const model::Workbook& workbook, const Area& area) {
    std::vector<Value> values(area.cells());
    const std::uint64_t width = area.cols();
    workbook.sheet(area.sheet).cells().for_each_run(area.range(), [&](const model::CellRun& run) {
        for (std::uint32_t i = 0; i < run.size(); ++i) {
            // Row-major place from the area's corner: with start row 4, start column 2 and width
            // 3, the cell at row 5, column 3 lands at 1 * 3 + 1 = 4.
            const std::uint64_t pos =
                (run.row(i) - area.start_row) * width + (run.col(i) - area.start_col);
            values[pos] = run.cell(i).value;
        }
    });
    return Value::from_array(*Array::from_vec(area.rows(), area.cols(), std::move(values)));
}

}  // namespace calvix::calc
