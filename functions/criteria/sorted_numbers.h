// functions/criteria/sorted_numbers.h — SortedNumbers: the number cells of
// one range in ascending order with their running sums, so that a comparison
// criterion ("<5", ">"&D1, "<>"&D1) finds the numbers it selects by binary
// search instead of testing every cell.
//
// Ten thousand COUNTIF(C:C,">"&D1) over one column ask the same cells with a
// thousand thresholds; the equality buckets (criteria_index.h) cannot answer
// an order. The view is built once over an array the pass shares and kept
// with it (shared_indexes.h), so it lives and dies with that array.
//
// It answers only what it can answer word for word as the plain walk does:
//  - number criteria with "<", "<=", ">", ">=" (which only number cells
//    meet) and with "<>" (which every cell but the equal numbers meets, when
//    no text cell reads as a number); numbers far from the criterion by
//    NumberCellTest's margin are decided by their order, the few within it
//    one by one with the plain test;
//  - sums only when every number is a multiple of one power of two and the
//    magnitudes add up to less than 2^53 of it, and to no more than the
//    largest double: then every partial sum, in any order, is exact and
//    finite, so the running sums give what adding in the cells' order
//    gives, to the last bit (2^1023, -2^1023, -2^1023 leave it to the walk:
//    ascending, the running sum reaches -inf).
// Anything else (texts, logicals, errors, blanks as criteria, wildcards, a
// NaN or an array element in the range, sums that could round) is left to
// the walk.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/expected.h"
#include "core/value.h"
#include "functions/criteria/criterion.h"
#include "functions/shared_indexes.h"

namespace calvix::functions {

// The numbers a criterion selects: how many and their sum.
struct NumberSelection {
    std::uint64_t count = 0;
    double sum = 0.0;
};

class SortedNumbers {
  public:
    // Over the stored elements of `cells`, row-major.
    explicit SortedNumbers(const Array& cells);

    // Whether the view may answer for `c` at all: a number criterion other
    // than equality (asked before the view is built).
    static bool may_answer(const Criterion& c) noexcept;

    // How many of the elements meet `c`; none when the view cannot tell.
    std::optional<std::uint64_t> count(const Criterion& c) const;

    // The numbers among the elements that meet `c`, as SUMIF over the range
    // alone takes them (the first error met among them instead, in the
    // elements' order); none when the view cannot tell.
    std::optional<calvix::Expected<NumberSelection, ErrorKind>> numbers(const Criterion& c) const;

  private:
    // The number cells `c` selects, or none when the view cannot answer for
    // it; the sum only when `with_sum`.
    std::optional<NumberSelection> selected(const Criterion& c, bool with_sum) const;

    std::vector<double> numbers_;  // ascending
    std::vector<double> sums_;     // sums_[i]: the first i numbers added (exact sums only)
    std::uint64_t cells_ = 0;
    std::optional<ErrorKind> first_error_;
    bool usable_ = true;          // only finite numbers, and no array, among the elements
    bool numeric_texts_ = false;  // a text element reads as a number
};

// The view over an array's stored elements, kept in `shared` (built on first
// use).
const SortedNumbers& shared_sorted_numbers(SharedIndexes& shared, const Array& array);

}  // namespace calvix::functions
