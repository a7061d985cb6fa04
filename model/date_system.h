// model/date_system.h — DateSystem: how a workbook maps serial numbers to
// calendar dates.
//
// Every conversion that touches dates takes the 1904 flag explicitly;
// `is_1904` turns the workbook's setting into that flag.
#pragma once

#include <cstdint>

#include "model/enum_text.h"

namespace calvix::model {

enum class DateSystem : std::uint8_t {
    D1900,  // serial 1 is 1 January 1900, with 29 February 1900 counted
    D1904,  // serial 0 is 1 January 1904
};
constexpr EnumNames<2> enum_names(DateSystem) noexcept {
    return {"D1900", "D1904"};
}
static_assert(names_cover(DateSystem::D1904));

// The flag the date conversions and number formats take.
constexpr bool is_1904(DateSystem system) noexcept {
    return system == DateSystem::D1904;
}

}  // namespace calvix::model
