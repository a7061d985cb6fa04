// functions/arrays/number_key_sort.cpp — number keys distributed to buckets by
// value, each bucket sorted in place, and the check that the order is the
// comparator's.
#include "functions/arrays/number_key_sort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "core/compare_values.h"

namespace calvix::functions {

namespace {

struct KeyedRecord {
    std::uint64_t key;
    std::uint32_t index;

    // Keys, then record numbers: a total order, so any sort gives the stable
    // one.
    friend bool operator<(const KeyedRecord& a, const KeyedRecord& b) noexcept {
        return a.key != b.key ? a.key < b.key : a.index < b.index;
    }
};

constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
// Buckets of the distribution pass: about kBucketLoad records each, at most
// kMaxBuckets of them.
constexpr std::size_t kBucketLoad = 16;
constexpr std::size_t kMaxBuckets = std::size_t{1} << 16;

// The bits of a number as an unsigned integer in the numbers' order; -0 and
// 0 are one number.
std::uint64_t sortable_bits(double x) noexcept {
    const std::uint64_t u = std::bit_cast<std::uint64_t>(x == 0 ? 0.0 : x);
    return (u & kSign) != 0 ? ~u : (u | kSign);
}

double from_sortable(std::uint64_t s) noexcept {
    return std::bit_cast<double>((s & kSign) != 0 ? (s & ~kSign) : ~s);
}

// Whether neighbours lo < hi of the sorted numbers keep every number at or
// below lo Less than every number at or above hi under compare_numbers.
// Twice the tolerance leaves room for the rounding of both checks; near the
// bottom of the range, where the tolerance itself loses precision, only the
// rounded comparison decides.
bool kept_apart(double lo, double hi) noexcept {
    const double m = std::max(std::fabs(lo), std::fabs(hi));
    if (m >= 1e-290 && hi - lo > 2e-13 * m) return true;
    return compare_near_numbers(lo, hi) == Ordering::Less;
}

// The bucket of a number by where it lies between the smallest and the
// largest: each step of the arithmetic rounds monotonically, so a larger
// number never lands in an earlier bucket. Halving first keeps the span of
// the largest doubles finite.
class Buckets {
  public:
    Buckets(double low, double high, std::size_t count, bool descending) noexcept
        : low_half_(low * 0.5), count_(count), descending_(descending) {
        const double span = high * 0.5 - low_half_;
        // A span near the smallest doubles would make the scale infinite,
        // and the lowest number's zero distance times it a NaN.
        scale_ = span > 0 ? std::min(static_cast<double>(count) / span,
                                     std::numeric_limits<double>::max())
                          : 0.0;
    }
    std::size_t count() const noexcept { return count_; }
    std::size_t of(double x) const noexcept {
        const double at = (x * 0.5 - low_half_) * scale_;
        const std::size_t b =
            at >= static_cast<double>(count_ - 1) ? count_ - 1 : static_cast<std::size_t>(at);
        return descending_ ? count_ - 1 - b : b;
    }

  private:
    double low_half_;
    double scale_ = 0.0;
    std::size_t count_;
    bool descending_;
};

}  // namespace

std::optional<std::vector<std::uint32_t>> plain_number_order(const KeyColumn& key,
                                                             std::size_t count, bool ties_allowed) {
    if (count == 0) return std::vector<std::uint32_t>{};
    double low = key.at(0).as_number();
    double high = low;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = key.at(i).as_number();
        // The buckets divide the span between finite ends; other keys
        // go the comparator's way.
        if (!std::isfinite(x)) return std::nullopt;
        low = std::min(low, x);
        high = std::max(high, x);
    }
    // Descending: every bit flipped reverses the order of the keys.
    const bool descending = key.order < 0;
    const std::uint64_t flip = descending ? ~std::uint64_t{0} : 0;
    const Buckets buckets(low, high, std::clamp<std::size_t>(count / kBucketLoad, 1, kMaxBuckets),
                          descending);

    // One pass distributes the records to their buckets, in bucket order;
    // each bucket is then sorted where it lies.
    std::vector<std::uint32_t> starts(buckets.count() + 1, 0);
    for (std::size_t i = 0; i < count; ++i) ++starts[buckets.of(key.at(i).as_number()) + 1];
    for (std::size_t b = 1; b <= buckets.count(); ++b) starts[b] += starts[b - 1];
    std::vector<KeyedRecord> records(count);
    {
        std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
        for (std::size_t i = 0; i < count; ++i) {
            const double x = key.at(i).as_number();
            records[next[buckets.of(x)]++] =
                KeyedRecord{sortable_bits(x) ^ flip, static_cast<std::uint32_t>(i)};
        }
    }
    for (std::size_t b = 0; b < buckets.count(); ++b)
        std::sort(records.begin() + starts[b], records.begin() + starts[b + 1]);

    std::vector<std::uint32_t> order;
    order.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            const std::uint64_t before = records[i - 1].key;
            const std::uint64_t here = records[i].key;
            if (before == here) {
                if (!ties_allowed) return std::nullopt;
            } else {
                const double a = from_sortable(before ^ flip);
                const double b = from_sortable(here ^ flip);
                if (!kept_apart(std::min(a, b), std::max(a, b))) return std::nullopt;
            }
        }
        order.push_back(records[i].index);
    }
    return order;
}

}  // namespace calvix::functions
