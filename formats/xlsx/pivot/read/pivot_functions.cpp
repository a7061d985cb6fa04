// formats/xlsx/pivot/read/pivot_functions.cpp — the names of the summary functions.
#include "formats/xlsx/pivot/read/pivot_functions.h"

#include <array>
#include <cstddef>

namespace calvix::xlsx {

namespace {

// Turns a summary function into text by using its enum value as an index into one of two parallel
// tables, so both must keep the order of model::PivotFunc. The label "Count" stands at 1 and 6, so
// only subtotal names are distinct.
constexpr std::array<std::string_view, 11> kLabels = {"Sum",     "Count",   "Average", "Max",
                                                      "Min",     "Product", "Count",   "StdDev",
                                                      "StdDevp", "Var",     "Varp"};
constexpr std::array<std::string_view, 11> kSubtotals = {
    "sum",       "count",  "average", "max", "min", "product",
    "countNums", "stdDev", "stdDevp", "var", "varp"};

// A value past the end, such as 11, yields the first entry, "Sum" or "sum".
std::string_view pick(const std::array<std::string_view, 11>& names, model::PivotFunc func) {
    const auto at = static_cast<std::size_t>(func);
    return at < names.size() ? names[at] : names[0];
}

}  // namespace

std::string_view pivot_function_label(model::PivotFunc func) noexcept {
    return pick(kLabels, func);
}

std::string_view pivot_subtotal_name(model::PivotFunc func) noexcept {
    return pick(kSubtotals, func);
}

}  // namespace calvix::xlsx
