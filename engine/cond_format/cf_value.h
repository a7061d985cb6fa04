// engine/cond_format/cf_value.h — resolve_cf_value: the number a colour-scale
// stop, data-bar end or icon threshold stands for at the cell being styled.
#pragma once

#include <cstdint>
#include <span>

#include "core/clock.h"
#include "model/rules/conditional_format.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// `numbers` are the rule's numbers in ascending order (possibly none). Min,
// Max, Percent and Percentile take constant time; a Formula threshold is
// evaluated at (row, col) of the sheet without writing (#NAME? for text that
// does not parse) and read as a number (text parsed, TRUE 1, errors and
// blanks 0). Never fails, changes nothing.
double resolve_cf_value(const model::Workbook& workbook, std::uint64_t sheet, std::uint32_t row,
                        std::uint32_t col, std::span<const double> numbers,
                        const model::CfValueKind& threshold, const Clock& clock = system_clock());

}  // namespace calvix::engine
