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
#include <vector>

#include "core/value.h"

namespace calvix::functions::stats {

// The values an aggregate runs over, sorted by kind as they are met: the
// numbers in order, the count of non-empty values (numbers, texts and
// logicals), and the first error. Arrays are looked into row-major; Empty
// adds nothing. A caller that walks many cells adds them one by one here
// instead of building a list of values first.
struct GatheredValues {
    std::vector<double> numbers;
    double non_empty = 0.0;
    std::optional<ErrorKind> error;

    // How far the gathering has come, to go back to.
    struct Mark {
        std::size_t numbers = 0;
        double non_empty = 0.0;
        std::optional<ErrorKind> error;
    };
    Mark mark() const { return {numbers.size(), non_empty, error}; }
    void reset_to(const Mark& m) {
        numbers.resize(m.numbers);
        non_empty = m.non_empty;
        error = m.error;
    }

    void add(const Value& v) {
        if (v.is_number()) {
            numbers.push_back(v.as_number());
            non_empty += 1.0;
        } else if (!v.is_empty()) {
            add_other(v);
        }
    }

  private:
    void add_other(const Value& v);
};

// Operation `function_number` (as aggregate_by_number) over values already
// gathered; `gathered.numbers` may be reordered.
Value aggregate_gathered(std::uint32_t function_number, GatheredValues& gathered,
                         const std::optional<Value>& k);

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
