// formats/xlsx/totals_function_names.cpp — one table, in the order of the model's
// functions.
#include "formats/xlsx/totals_function_names.h"

#include <array>
#include <cstddef>

namespace calvix::xlsx {

namespace {

// Translates totals-row functions to their file names and back through one table indexed by the
// enum's value, so both orders must stay equal.
constexpr std::array<std::string_view, 10> kNames{
    "", "average", "count", "countNums", "max", "min", "sum", "stdDev", "var", "custom"};

}  // namespace

std::string_view totals_function_name(model::TotalsFunction function) noexcept {
    // The remainder keeps the index inside the table: a value of 10 would read entry 0, the empty
    // name.
    return kNames[static_cast<std::size_t>(function) % kNames.size()];
}

model::TotalsFunction totals_function_from_name(std::string_view name) noexcept {
    if (name.empty()) return model::TotalsFunction::None;
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<model::TotalsFunction>(i);
    return model::TotalsFunction::None;
}

}  // namespace calvix::xlsx
