// functions/lookup/exact_index.h — ExactIndex: the first and last position of
// every distinct value of one row or column of a table, by the equality of
// the exact-match lookups, so that the calls of a pass that look up keys in
// the same table find them without scanning it.
//
// Equality is lookup_values_equal without wildcards: numbers exactly (both
// zeros alike, NaN equal to nothing), texts by their full lowercase forms,
// logicals, error kinds, and blank with blank; array candidates equal
// nothing. A lookup value holding wildcards that the search would use as a
// pattern is not the index's to answer: such calls scan as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/value.h"
#include "functions/eval_context.h"

namespace calvix::functions {

class ExactIndex {
  public:
    // Over column `line` of `array` (`by_column`), else over row `line`; a
    // position past the array's data counts as blank, as the lookups read
    // it.
    ExactIndex(const Array& array, bool by_column, std::size_t line);

    // The first position (the last when `backward`) whose candidate equals
    // `value`, or none. `value` is never an array.
    std::optional<std::size_t> find(const Value& value, bool backward) const;

  private:
    std::unordered_map<std::string, std::pair<std::uint32_t, std::uint32_t>> first_last_;
};

// The answer of the exact search for `value` along column (`by_column`) or
// row `line` of `array`, from the index the calls of the pass share, when
// the context keeps one for the array: outer none when it does not (the
// caller scans), else the found position or none. Never asked with
// wildcards in use.
std::optional<std::optional<std::size_t>> shared_exact_find(EvalContext* context,
                                                            const Array& array, bool by_column,
                                                            std::size_t line, const Value& value,
                                                            bool backward);

}  // namespace calvix::functions
