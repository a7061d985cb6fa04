// functions/lookup/lookup_matching.h — the searches behind the lookup
// functions: the first equal candidate, the approximate binary search over
// data expected to be sorted, and the mode-driven search of XLOOKUP and
// XMATCH.
//
// Every search takes a list of candidates (one row or column of a table, in
// search order) and a lookup value that is never an array, and answers with a
// 0-based position. They are pure: nothing is kept between calls. The binary
// searches take the same steps whether or not the data is sorted, so their
// answers on unsorted data are part of the behaviour and must not change when
// the code is reworked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/value.h"

namespace calvix::functions {

// The order of a candidate against the lookup value: -1, 0 or +1. Two numbers
// compare directly, without tolerance; any other pair by compare_values with
// the candidate first.
int lookup_order(const Value& candidate, const Value& value) noexcept;

// The first candidate equal to `value` (lookup_values_equal), as a pattern
// when `value` is a text holding wildcard characters.
std::optional<std::size_t> find_exact(const Value& value, std::span<const Value> candidates);

// The approximate search of VLOOKUP, HLOOKUP, LOOKUP and MATCH: a binary
// search that probes only candidates of the lookup value's kind (walking back
// from the midpoint over others). On sorted data it finds the last candidate
// equal to `value`, else the last one before it; `descending` reverses the
// direction (MATCH with a negative match_type). An empty, error or array
// lookup value finds nothing.
std::optional<std::size_t> find_sorted(const Value& value, std::span<const Value> candidates,
                                       bool descending);
// find_sorted over a line of `total` candidates of which the first ones are
// `stored` and every later one is `rest` (a line that stands for a longer
// one, Array::rest): what find_sorted gives over the whole line, without
// making it.
std::optional<std::size_t> find_sorted(const Value& value, std::span<const Value> stored,
                                       std::size_t total, const Value& rest, bool descending);

// The ordering of the binary searches of find_by_modes: a blank candidate
// lies after everything in both directions; otherwise lookup_order, negated
// when `reverse`.
int order_against(const Value& candidate, const Value& value, bool reverse) noexcept;

struct LookupOutcome {
    enum class Kind : std::uint8_t { NotFound, Found, Failed };
    Kind kind = Kind::NotFound;
    std::size_t position = 0;            // when Found
    ErrorKind error = ErrorKind::Value;  // when Failed

    static LookupOutcome not_found() noexcept { return {}; }
    static LookupOutcome found(std::size_t at) noexcept {
        return {Kind::Found, at, ErrorKind::Value};
    }
    static LookupOutcome failed(ErrorKind e) noexcept { return {Kind::Failed, 0, e}; }
};

// The search of XLOOKUP and XMATCH. match_mode: 0 exact, -1 exact or next
// smaller, 1 exact or next larger, 2 wildcard; search_mode: 1 first to last,
// -1 last to first, 2 binary ascending, -2 binary descending. A mode outside
// its set fails with #VALUE! (match_mode checked first).
LookupOutcome find_by_modes(const Value& value, std::span<const Value> candidates,
                            std::int64_t match_mode, std::int64_t search_mode);
// find_by_modes over a line of `total` candidates, the first ones
// `candidates` and every later one blank (a line read short of its blank
// end), as over the whole line written out.
LookupOutcome find_by_modes(const Value& value, std::span<const Value> candidates,
                            std::int64_t match_mode, std::int64_t search_mode, std::size_t total);

}  // namespace calvix::functions
