// core/compare_values.h — the one order of values used by comparison
// operators, sorting and lookups, and its case-insensitive text rule.
//
// Kinds rank Number < Text < Bool < Error < Empty < Array, except that Empty
// against a Number, Text or Bool counts as 0, the empty text or false. Two
// numbers that agree to within 1e-13 of the larger magnitude are compared
// after rounding both to 15 significant digits. Texts compare by the full
// Unicode lowercase mapping of each character, code point by code point,
// a proper prefix first. False before true; errors by kind number; any two
// arrays are Equal.
//
// NOT a strict weak order, so never hand it to std::sort, std::set or any
// algorithm that assumes one (their behaviour is undefined and may read out
// of bounds):
//   - the numeric tolerance is not transitive: a ~ b and b ~ c while a < c;
//   - a NaN is Equal to every number and yet numbers differ among themselves;
//   - Empty equals 0, "" and false, which are unequal to each other, and it
//     sorts between the negative and the positive numbers yet after every
//     error.
// Anything that sorts with it must use a stable merge sort
// (std::stable_sort): a merge never steps outside the range whatever the
// comparator answers, and values found Equal keep their input order, which
// sorting and lookups rely on.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/value.h"

namespace calvix {

// The outcome of a comparison; the numbers are the usual -1, 0, +1.
enum class Ordering : std::int8_t { Less = -1, Equal = 0, Greater = 1 };

// The order of a against b (see above). Never fails.
Ordering compare_values(const Value& a, const Value& b) noexcept;

// Two numbers within the tolerance of each other (or with a NaN): their
// order after rounding both to 15 significant digits.
Ordering compare_near_numbers(double x, double y) noexcept;

// Two numbers as compare_values orders them, numeric tolerance included;
// a NaN is Equal to every number. Inline for sorts, which make twenty
// million of these for a million numbers.
inline Ordering compare_numbers(double x, double y) noexcept {
    if (x == y) return Ordering::Equal;
    // The larger magnitude, as std::fmax gives it without its library call.
    // With a NaN on either side the difference is NaN, the test fails, and
    // the rounded comparison finds the two Equal.
    const double ax = x < 0 ? -x : x;
    const double ay = y < 0 ? -y : y;
    const double difference = x - y;
    const double tolerance = (ax > ay ? ax : ay) * 1e-13;
    if ((difference < 0 ? -difference : difference) > tolerance)
        return x < y ? Ordering::Less : Ordering::Greater;
    return compare_near_numbers(x, y);
}

// Two texts by their character-by-character full lowercase mappings, code
// point by code point; a text that ends first is Less. Invalid UTF-8 bytes
// sort after every character and stay distinct from each other.
Ordering compare_text_ci(std::string_view a, std::string_view b) noexcept;

}  // namespace calvix
