// functions/criteria/sorted_numbers.cpp — the sorted view of a range's numbers.
#include "functions/criteria/sorted_numbers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "core/value_convert.h"

namespace calvix::functions {

namespace {

// The exponent of the lowest set bit of a finite nonzero number: x is an odd
// integer times 2 to this.
int lowest_bit_exponent(double x) noexcept {
    int exponent = 0;
    const double mantissa = std::frexp(x < 0 ? -x : x, &exponent);  // in [0.5, 1)
    const auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    return exponent - 53 + std::countr_zero(bits);
}

// Whether every sum of some of `numbers`, added in any order, is exact: each
// is a multiple of 2^e for one e and their magnitudes add up to less than
// 2^53 times 2^e, so every partial sum is such a multiple within the
// doubles' integer range, and to no more than the largest double, so that
// no partial sum (a running sum in ascending order, -2^1023 - 2^1023,
// among them) leaves the range.
bool sums_exact(const std::vector<double>& numbers) noexcept {
    int e = std::numeric_limits<int>::max();
    for (const double x : numbers)
        if (x != 0.0) e = std::min(e, lowest_bit_exponent(x));
    if (e == std::numeric_limits<int>::max()) return true;  // zeros only
    constexpr double kLimit = 9007199254740992.0;           // 2^53
    // Integers whose sum stays below 2^53 add up exactly; a sum that
    // reaches it, rounded or not, ends the test.
    double units = 0.0;
    for (const double x : numbers) {
        units += std::ldexp(x < 0 ? -x : x, -e);
        if (!(units < kLimit)) return false;
    }
    // `units` is a whole number below 2^53: scaling it back is exact unless
    // it overflows.
    return std::isfinite(std::ldexp(units, e));
}

bool is_order(CompareOp op) noexcept {
    return op == CompareOp::Lt || op == CompareOp::Le || op == CompareOp::Gt || op == CompareOp::Ge;
}

}  // namespace

SortedNumbers::SortedNumbers(const Array& cells) {
    const std::size_t n = std::min(cells.data.size(), cells.rows * cells.cols);
    cells_ = n;
    for (std::size_t i = 0; i < n; ++i) {
        const Value& v = cells.data[i];
        if (v.is_number()) {
            if (!std::isfinite(v.as_number())) usable_ = false;
            numbers_.push_back(v.as_number());
        } else if (v.is_error()) {
            if (!first_error_) first_error_ = v.as_error();
        } else if (v.is_text()) {
            numeric_texts_ = numeric_texts_ || text_to_number_1900(v.as_text()).has_value();
        } else if (v.is_array()) {
            usable_ = false;
        }
    }
    if (!usable_) {
        numbers_.clear();
        return;
    }
    std::sort(numbers_.begin(), numbers_.end());
    if (!sums_exact(numbers_)) return;
    sums_.reserve(numbers_.size() + 1);
    double sum = 0.0;
    sums_.push_back(sum);
    for (const double x : numbers_) sums_.push_back(sum += x);
}

bool SortedNumbers::may_answer(const Criterion& c) noexcept {
    return !c.matches_blank && c.kind == CriterionKind::Number && std::isfinite(c.number) &&
           (is_order(c.op) || c.op == CompareOp::Ne);
}

std::optional<NumberSelection> SortedNumbers::selected(const Criterion& c, bool with_sum) const {
    if (!usable_ || !may_answer(c) || (with_sum && sums_.empty())) return std::nullopt;
    if (c.op == CompareOp::Ne && numeric_texts_) return std::nullopt;
    const NumberCellTest test(c);
    // Below the band every number orders Less, above it Greater; within it
    // the equal ones are Equal and the rest are tested one by one.
    const auto begin = numbers_.begin();
    const auto lo = std::lower_bound(begin, numbers_.end(), test.below());
    const auto hi = std::upper_bound(lo, numbers_.end(), test.above());
    const auto [equal_lo, equal_hi] = std::equal_range(lo, hi, c.number);
    NumberSelection out;
    double band_sum = 0.0;
    const auto take = [&](auto first, auto last) {
        for (auto it = first; it != last; ++it) {
            if (!test.matches(*it)) continue;
            ++out.count;
            band_sum += *it;
        }
    };
    take(lo, equal_lo);
    if (order_holds(c.op, 0)) {
        out.count += std::uint64_t(equal_hi - equal_lo);
        band_sum += with_sum ? sums_[equal_hi - begin] - sums_[equal_lo - begin] : 0.0;
    }
    take(equal_hi, hi);
    const std::size_t below = std::size_t(lo - begin);
    const std::size_t above = std::size_t(numbers_.end() - hi);
    if (order_holds(c.op, -1)) out.count += below;
    if (order_holds(c.op, 1)) out.count += above;
    if (with_sum) {
        double sum = band_sum;
        if (order_holds(c.op, -1)) sum += sums_[below];
        if (order_holds(c.op, 1)) sum += sums_.back() - sums_[numbers_.size() - above];
        out.sum = sum;
    }
    return out;
}

std::optional<std::uint64_t> SortedNumbers::count(const Criterion& c) const {
    const std::optional<NumberSelection> numbers = selected(c, false);
    if (!numbers) return std::nullopt;
    if (c.op != CompareOp::Ne) return numbers->count;
    // "<>" meets every element but the equal numbers.
    const std::uint64_t equal = numbers_.size() - numbers->count;
    return cells_ - equal;
}

std::optional<calvix::Expected<NumberSelection, ErrorKind>> SortedNumbers::numbers(
    const Criterion& c) const {
    const std::optional<NumberSelection> numbers = selected(c, true);
    if (!numbers) return std::nullopt;
    // "<>" meets every error, so the first of them ends the selection.
    if (c.op == CompareOp::Ne && first_error_) return std::unexpected(*first_error_);
    return *numbers;
}

const SortedNumbers& shared_sorted_numbers(SharedIndexes& shared, const Array& array) {
    return shared.get<SortedNumbers>(IndexKind::SortedNumbers, 0,
                                     [&] { return SortedNumbers(array); });
}

}  // namespace calvix::functions
