// engine/cond_format/cf_value.cpp — conditional-format thresholds as numbers.
#include "engine/cond_format/cf_value.h"

#include <algorithm>
#include <cmath>

#include "calc/pass/eval_formula.h"
#include "core/cell_input.h"
#include "core/unicode.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// A formula's result as a threshold number; arrays give their first element.
double as_threshold(const Value& v, bool date1904) {
    const Value* at = &v;
    // Arrays nested in arrays are looked into again; a bounded loop, not a
    // recursion, whatever the nesting.
    while (at->is_array()) {
        const Array& a = at->as_array();
        // An empty array has no first element and counts as 0.
        if (a.data.empty()) return 0.0;
        at = &a.data.front();
    }
    switch (at->kind()) {
        case ValueKind::Number:
            return at->as_number();
        case ValueKind::Bool:
            return at->as_bool() ? 1.0 : 0.0;
        case ValueKind::Text: {
            // Text counts when it reads as a number once outer white space is gone: " 12 " gives
            // 12, "abc" gives 0. The date system is passed along because a date's serial number
            // depends on it.
            const std::string_view text =
                trim_white_space_end(trim_white_space_start(at->as_text()));
            const auto n = parse_number_text(text, date1904);
            return n ? n->number : 0.0;
        }
        default:
            return 0.0;
    }
}

}  // namespace

double resolve_cf_value(const model::Workbook& workbook, std::uint64_t sheet, std::uint32_t row,
                        std::uint32_t col, std::span<const double> numbers,
                        const model::CfValueKind& threshold, const Clock& clock) {
    // Taking the ends as minimum and maximum requires the numbers to be sorted ascending.
    const double lo = numbers.empty() ? 0.0 : numbers.front();
    const double hi = numbers.empty() ? 0.0 : numbers.back();
    using K = model::CfValueKind;
    return std::visit(
        [&]<class T>(const T& t) -> double {
            if constexpr (std::is_same_v<T, K::Min>) {
                return lo;
            } else if constexpr (std::is_same_v<T, K::Max>) {
                return hi;
            } else if constexpr (std::is_same_v<T, K::Number>) {
                return t.value;
            } else if constexpr (std::is_same_v<T, K::Percent>) {
                // Over 10, 30, 50 a percent of 25 gives 10 + 40 * 25 / 100 = 20. It is not
                // clamped, so 150 gives 70.
                return lo + (hi - lo) * t.value / 100.0;
            } else if constexpr (std::is_same_v<T, K::Percentile>) {
                // Without this, size() - 1 would wrap around for an empty list.
                if (numbers.empty()) return 0.0;
                // std::clamp lets NaN through, and converting that to an index would be undefined.
                const double p = std::isnan(t.value) ? 0.0 : std::clamp(t.value / 100.0, 0.0, 1.0);
                // Interpolates between neighbouring ranks. For 10, 20, 40, 80 at 40, q is 3 * 0.4
                // = 1.2, so the result lies 0.2 of the way from 20 to 40, which is 24.
                const double q = static_cast<double>(numbers.size() - 1) * p;
                const auto i = static_cast<std::size_t>(std::floor(q));
                const auto j = std::min(static_cast<std::size_t>(std::ceil(q)), numbers.size() - 1);
                const double m = numbers[i];
                return m + (q - static_cast<double>(i)) * (numbers[j] - m);
            } else {
                // Every alternative not named above lands here and must have a text member, which
                // is evaluated as a formula at the given cell.
                const Value v = calc::eval_formula_text(workbook, sheet, row, col, t.text, clock);
                return as_threshold(v, model::is_1904(workbook.date_system));
            }
        },
        threshold.data);
}

}  // namespace calvix::engine
