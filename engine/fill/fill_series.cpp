// engine/fill/fill_series.cpp — the Series dialog's fill.
#include "engine/fill/fill_series.h"

#include <cmath>
#include <limits>

#include "core/date_serial.h"
#include "engine/fill/series_pattern.h"
#include "engine/limits.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Continues the first number of every row or column by a fixed step and ignores what the other
// cells hold. fill_series works in two phases: it computes the whole result into a list of
// SeriesWrite while the sheet is only read, then takes the sheet for writing and stores the list.
// A failure midway therefore returns before the workbook or `changed` is touched. Month and
// weekday arithmetic is left to add_months and add_weekdays, which need a whole count, so
// whole_step converts the step once up front.
struct SeriesWrite {
    CellRef at;
    Value value;
    std::uint32_t style = 0;
};

// Whole steps of a date unit: the step truncated towards zero, saturated.
std::int64_t whole_step(double step) {
    // The negated comparisons also catch NaN, which would otherwise reach an undefined cast. The
    // lower bound is min() + 1 so that the weekday branch can negate the result without overflow.
    const double t = std::trunc(step);
    if (!(t > -9.2e18)) return std::numeric_limits<std::int64_t>::min() + 1;
    if (!(t < 9.2e18)) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(t);
}

}  // namespace

calvix::Expected<void, std::string> fill_series(model::Workbook& workbook,
                                                std::vector<calc::CellKey>& changed,
                                                std::size_t sheet_index,
                                                const SeriesParams& params) {
    const model::Sheet* sheet = workbook.find_sheet(sheet_index);
    if (!sheet) return {};
    const bool d1904 = model::is_1904(workbook.date_system);
    const RangeRef& r = params.range;
    const std::uint32_t lines =
        params.in_rows ? r.end.row - r.start.row + 1 : r.end.col - r.start.col + 1;
    const std::uint32_t cells =
        params.in_rows ? r.end.col - r.start.col + 1 : r.end.row - r.start.row + 1;
    const bool growth = params.series_type == "growth";
    const bool date = params.series_type == "date";
    const std::int64_t t = whole_step(params.step);
    std::vector<SeriesWrite> writes;
    for (std::uint32_t line = 0; line < lines; ++line) {
        auto at = [&](std::uint32_t i) {
            return params.in_rows ? CellRef{r.start.row + line, r.start.col + i}
                                  : CellRef{r.start.row + i, r.start.col + line};
        };
        const CellRef first = at(0);
        const Value start = sheet->value_at(first.row, first.col);
        if (!start.is_number()) continue;
        const double s = start.as_number();
        const std::uint32_t style = sheet->style_at(first.row, first.col);
        double v = s;
        for (std::uint32_t i = 1; i < cells; ++i) {
            // Stays in force for linear series, for the "day" unit and for a value that is no
            // valid date. Unlike the month and weekday units, it keeps a fractional step.
            double g = v + params.step;
            if (growth) {
                g = v * params.step;
            } else if (date && serial_to_datetime(d1904, v)) {
                if (params.date_unit == "month" || params.date_unit == "year") {
                    // Counted from the start value rather than the previous cell, so a short month
                    // does not shift later days: Jan 31 by 1 gives Feb 28, then Mar 31.
                    const std::int64_t per = params.date_unit == "year" ? 12 : 1;
                    std::int64_t months = 0;
                    std::optional<double> moved;
                    if (!__builtin_mul_overflow(std::int64_t{i}, t, &months) &&
                        !__builtin_mul_overflow(months, per, &months))
                        moved = add_months(s, months, d1904);
                    // An overflowing or unrepresentable month repeats the previous value instead
                    // of failing the fill.
                    g = moved ? *moved : v;
                } else if (params.date_unit == "weekday") {
                    const std::int64_t count = t < 0 ? -t : t;
                    auto moved = add_weekdays(v, params.step < 0 ? -count : count, d1904);
                    if (!moved)
                        return std::unexpected(
                            "The weekday series runs past the supported date range.");
                    g = *moved;
                }
            }
            // The direction comes from the last move: from 1 by 2 with stop 6 the line holds 1, 3,
            // 5 and ends at 7. A value equal to the stop is still written.
            if (params.stop && ((g >= v && g > *params.stop) || (g < v && g < *params.stop))) break;
            if (writes.size() >= kSeriesCellsMax) return std::unexpected("The fill is too large.");
            writes.push_back({at(i), series_number(g), style});
            v = g;
        }
    }
    if (writes.empty()) return {};
    model::Sheet& out = workbook.sheet_mut(sheet_index);
    changed.reserve(changed.size() + writes.size());
    for (SeriesWrite& w : writes) {
        model::Cell cell;
        cell.value = std::move(w.value);
        cell.style = w.style;
        (void)out.set_cell(w.at.row, w.at.col, std::move(cell));
        changed.push_back({sheet_index, w.at.row, w.at.col});
    }
    return {};
}

}  // namespace calvix::engine
