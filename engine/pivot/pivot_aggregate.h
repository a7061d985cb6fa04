// engine/pivot/pivot_aggregate.h — Accumulator: the running statistics of
// one value field in one report cell, fed one value at a time in source
// order, and finish_aggregate, the cell's value under a summary function.
#pragma once

#include <cstdint>

#include "core/value.h"
#include "model/objects/pivot_table.h"

namespace calvix::engine {

// One cache line each: a record's updates touch cells all over the map, so
// every accumulator costs one line fetched, never two. The counts fit 32
// bits because a source holds at most 10,000,000 cells.
struct alignas(64) Accumulator {
    std::uint32_t count = 0;          // non-empty values
    std::uint32_t numeric_count = 0;  // numbers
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

    // add's steps for one kind of value, for a caller that looks at a value
    // once and hands it to many accumulators. Without `Extremes` the
    // product, min and max stay untouched, without `Moments` the mean and
    // m2: for a column no Product, Min or Max, or no deviation or variance,
    // is asked of, whose results never read them.
    template <bool Extremes, bool Moments>
    void add_number(double x) noexcept {
        ++count;
        sum += x;
        if constexpr (Extremes) {
            if (numeric_count == 0) {
                product = min = max = x;
            } else {
                product *= x;
                if (x < min) min = x;
                if (x > max) max = x;
            }
        }
        ++numeric_count;
        if constexpr (Moments) {
            const double d = x - mean;
            mean += d / static_cast<double>(numeric_count);
            m2 += d * (x - mean);
        }
    }
    void add_error(ErrorKind error) noexcept {
        ++count;
        if (first_error == 255) first_error = static_cast<std::uint8_t>(error);
    }
    // A text or a boolean: counted, never summed.
    void add_other() noexcept { ++count; }
};
static_assert(sizeof(Accumulator) == 64);

Value finish_aggregate(const Accumulator& acc, model::PivotFunc func) noexcept;

// The running sum of a column that only calculated fields read: they take
// a field's Sum, so its counts, extremes and moments would never be looked
// at. A quarter of an Accumulator's size, fed the same values in the same
// order it gives the same Sum.
struct SumAccumulator {
    double sum = 0;
    std::uint8_t first_error = 255;  // as Accumulator's

    void add(const Value& value) noexcept {
        if (value.kind() == ValueKind::Number) {
            sum += value.as_number();
        } else if (value.kind() == ValueKind::Error && first_error == 255) {
            first_error = static_cast<std::uint8_t>(value.as_error());
        }
    }
};
static_assert(sizeof(SumAccumulator) == 16);

// finish_aggregate's Sum of an Accumulator fed what `acc` was fed.
Value finish_sum(const SumAccumulator& acc) noexcept;

}  // namespace calvix::engine
