// engine/pivot/pivot_aggregate.h — Accumulator: the running statistics of
// one value field in one report cell, fed one value at a time in source
// order, and finish_aggregate, the cell's value under a summary function.
#pragma once

#include <cstdint>

#include "core/value.h"
#include "model/objects/pivot_table.h"

namespace calvix::engine {

struct Accumulator {
    std::uint64_t count = 0;          // non-empty values
    std::uint64_t numeric_count = 0;  // numbers
    double sum = 0;
    double product = 0;
    double min = 0;
    double max = 0;
    double mean = 0;                 // Welford's running mean
    double m2 = 0;                   // and sum of squared deviations
    std::uint8_t first_error = 255;  // an ErrorKind; 255 while none was seen

    // Takes one value in. Without `moments` the running mean and m2 stay
    // untouched: callers pass false for a column no deviation or variance
    // is asked of, whose results never read them.
    void add(const Value& value, bool moments = true) noexcept;
};

Value finish_aggregate(const Accumulator& acc, model::PivotFunc func) noexcept;

}  // namespace calvix::engine
