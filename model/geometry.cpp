// model/geometry.cpp — line sizes, line positions, the line at a position,
// and the position table of an axis.
//
// The walks and the table make the very same floating-point operations in the
// same order (a line's start is the previous end plus (gap × default)), so
// `index_at` and `index_at_offset` agree bit for bit, not only nearly.
#include "model/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace calvix::model {

namespace {

constexpr double kMaxIndex = 4294967295.0;

// A line index from a computed position count: NaN and negatives give 0,
// values past the 32-bit range the largest index.
std::uint32_t clamp_index(double x) noexcept {
    if (!(x >= 0.0)) return 0;
    if (x >= kMaxIndex) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(x);
}

std::uint32_t at_most_last(std::uint64_t i, std::uint32_t count) noexcept {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(i, count - 1));
}

// From line `i` starting at `e`, with only default-size lines from there on
// (or up to the next entry, which the caller knows lies past `p`).
std::uint32_t among_defaults(std::uint64_t i, double e, double p, double d,
                             std::uint32_t count) noexcept {
    if (d <= 0.0) return at_most_last(i, count);
    const double f = std::floor((p - e) / d);
    if (static_cast<double>(i) + f >= static_cast<double>(count)) return count - 1;
    return clamp_index(static_cast<double>(i) + f);
}

// Sizes read from files may be anything; a negative or NaN size counts as 0
// and an infinite one as the largest finite float, so positions stay ordered
// and finite and the walks and the table keep agreeing.
double sane_size(double size) noexcept {
    if (!(size >= 0.0)) return 0.0;
    return std::min(size, static_cast<double>(std::numeric_limits<float>::max()));
}

double entry_size(const LineInfo& info, double d) noexcept {
    if (info.hidden) return 0.0;
    return info.size ? sane_size(*info.size) : d;
}

}  // namespace

float line_size(const LineInfo* info, float default_size) noexcept {
    const double d = sane_size(default_size);
    return static_cast<float>(info ? entry_size(*info, d) : d);
}

double line_offset(std::uint32_t index, double default_size, const LineMap& lines) noexcept {
    const double d = sane_size(default_size);
    double pos = static_cast<double>(index) * d;
    for (auto it = lines.begin(); it != lines.end() && it->first < index; ++it)
        pos += entry_size(it->second, d) - d;
    return pos;
}

std::uint32_t index_at_offset(double pos, double default_size, const LineMap& lines,
                              std::uint32_t count) noexcept {
    if (!(pos > 0.0) || count == 0) return 0;
    const double d = sane_size(default_size);
    std::uint64_t i = 0;
    double e = 0.0;
    for (const auto& [k, info] : lines) {
        const double l = static_cast<double>(k - i) * d + e;
        if (pos < l) {
            const double f = std::floor((pos - e) / d);
            return at_most_last(clamp_index(static_cast<double>(i) + f), count);
        }
        const double end = l + entry_size(info, d);
        if (pos < end) return at_most_last(k, count);
        i = std::uint64_t(k) + 1;
        e = end;
    }
    return among_defaults(i, e, pos, d, count);
}

AxisOffsets axis_offsets(const LineMap& lines, float default_size, std::uint32_t count) {
    AxisOffsets table;
    const double d = sane_size(default_size);
    table.default_ = d;
    table.count_ = count;
    table.entries_.reserve(lines.size());
    table.indices_.reserve(lines.size());
    double pos = 0.0;
    std::uint64_t next = 0;
    for (const auto& [k, info] : lines) {
        pos += static_cast<double>(k - next) * d;
        const double size = entry_size(info, d);
        table.entries_.push_back(AxisEntry{pos, k, size});
        table.indices_.push_back(k);
        pos += size;
        next = std::uint64_t(k) + 1;
    }
    // The buckets (see the header). Entries past 2^32 − 1 of them cannot
    // come from a sheet; the table then simply searches without buckets.
    const std::size_t n = table.entries_.size();
    if (n > 0 && n < std::numeric_limits<std::uint32_t>::max() && pos > 0.0) {
        table.entries_end_ = pos;
        table.bucket_width_ = pos / static_cast<double>(n);
        table.first_.resize(n + 1);
        std::size_t j = 0;
        for (std::size_t b = 0; b < n; ++b) {
            const double bound = static_cast<double>(b) * table.bucket_width_;
            while (j < n && table.entries_[j].start <= bound) ++j;
            table.first_[b] = static_cast<std::uint32_t>(j);
        }
        table.first_[n] = static_cast<std::uint32_t>(n);
    }
    return table;
}

namespace {

// The number of leading elements of the ascending range [first, first + n)
// whose key is <= `key`, by a binary search whose steps are conditional moves
// rather than branches.
template <class T, class Key>
std::size_t count_not_above(const T* first, std::size_t n, double key, Key key_of) noexcept {
    if (n == 0) return 0;
    const T* base = first;
    while (n > 1) {
        const std::size_t half = n / 2;
        base = key_of(base[half]) <= key ? base + half : base;
        n -= half;
    }
    return static_cast<std::size_t>(base - first) + (key_of(*base) <= key ? 1 : 0);
}

}  // namespace

std::size_t AxisOffsets::entries_up_to(double p) const noexcept {
    const auto start_of = [](const AxisEntry& e) { return e.start; };
    if (first_.empty()) return count_not_above(entries_.data(), entries_.size(), p, start_of);
    if (p >= entries_end_) return entries_.size();
    // The bucket of p, made exact against the bounds as computed when built.
    const std::size_t buckets = first_.size() - 1;
    auto b = static_cast<std::size_t>(p / bucket_width_);
    if (b >= buckets) b = buckets - 1;
    while (b > 0 && static_cast<double>(b) * bucket_width_ > p) --b;
    while (b + 1 < buckets && static_cast<double>(b + 1) * bucket_width_ <= p) ++b;
    const std::size_t lo = first_[b];
    return lo + count_not_above(entries_.data() + lo, first_[b + 1] - lo, p, start_of);
}

double AxisOffsets::offset_of(std::uint32_t i) const noexcept {
    const std::size_t n = count_not_above(indices_.data(), indices_.size(), static_cast<double>(i),
                                          [](std::uint32_t k) { return static_cast<double>(k); });
    if (n == 0) return static_cast<double>(i) * default_;
    const AxisEntry& e = entries_[n - 1];
    if (e.index == i) return e.start;
    return e.start + e.size + static_cast<double>(i - e.index - 1) * default_;
}

std::uint32_t AxisOffsets::index_at(double p) const noexcept {
    if (!(p > 0.0) || count_ == 0) return 0;
    const std::size_t n = entries_up_to(p);
    if (n == 0) return among_defaults(0, 0.0, p, default_, count_);
    const AxisEntry& e = entries_[n - 1];
    const double end = e.start + e.size;
    if (p < end) return at_most_last(e.index, count_);
    return among_defaults(std::uint64_t(e.index) + 1, end, p, default_, count_);
}

}  // namespace calvix::model
