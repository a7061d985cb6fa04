// functions/stats/aggregate.h — the aggregate worker behind SUBTOTAL and
// AGGREGATE.
//
// The evaluator decides which values take part (hidden rows, nested
// subtotals, ignored errors) and reads the function number and k; this
// worker applies operation 1 to 19 (101 to 111 count as 1 to 11) to them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/value.h"

namespace calvix::functions::stats {

// Operation `function_number` over `values` (arrays looked into row-major),
// with k for operations 14 to 19; the result is finished (never non-finite,
// never −0). An error value among the values is the result first, then a
// missing or unreadable k (#VALUE!), then an unknown number (#VALUE!).
Value aggregate_by_number(std::uint32_t function_number, std::span<const Value> values,
                          const std::optional<Value>& k);

Value aggregate_values(std::uint32_t function_number, std::span<const Value> values);
Value aggregate_values_k(std::uint32_t function_number, std::span<const Value> values,
                         const Value& k);

}  // namespace calvix::functions::stats
