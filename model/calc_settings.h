// model/calc_settings.h — CalcSettings: when and how a workbook's formulas
// are recalculated, with the values every new workbook starts with.
#pragma once

#include <cstdint>

#include "model/enum_text.h"

namespace calvix::model {

enum class CalcMode : std::uint8_t {
    Automatic,              // after every change
    AutomaticExceptTables,  // after every change, data tables only on request
    Manual,                 // only on request
};
constexpr EnumNames<3> enum_names(CalcMode) noexcept {
    return {"Automatic", "AutomaticExceptTables", "Manual"};
}
static_assert(names_cover(CalcMode::Manual));

struct CalcSettings {
    CalcMode mode = CalcMode::Automatic;
    // Circular references are resolved by iteration instead of giving an error.
    bool iterative = false;
    // The most iterations of one iterative recalculation.
    std::uint32_t max_iterations = 100;
    // Iteration stops when no value changes by more than this.
    double max_change = 0.001;
    // Numbers are stored as they are displayed.
    bool precision_as_displayed = false;

    friend bool operator==(const CalcSettings&, const CalcSettings&) = default;
};

}  // namespace calvix::model
