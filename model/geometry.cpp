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
std::uint32_t among_defaults(std::uint64_t i, double e, double p, double d, std::uint32_t count) noexcept {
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
    for (auto it = lines.begin(); it != lines.end() && it->first < index; ++it) pos += entry_size(it->second, d) - d;
    return pos;
}

std::uint32_t index_at_offset(double pos, double default_size, const LineMap& lines, std::uint32_t count) noexcept {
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
    table.starts_.reserve(lines.size());
    table.indices_.reserve(lines.size());
    double pos = 0.0;
    std::uint64_t next = 0;
    for (const auto& [k, info] : lines) {
        pos += static_cast<double>(k - next) * d;
        const double size = entry_size(info, d);
        table.entries_.push_back(AxisEntry{pos, k, size});
        table.starts_.push_back(pos);
        table.indices_.push_back(k);
        pos += size;
        next = std::uint64_t(k) + 1;
    }
    return table;
}

namespace {

// The number of leading elements of the ascending `v` that are <= key, with
// a binary search whose steps are conditional moves rather than branches.
template <class T>
std::size_t count_not_above(const std::vector<T>& v, T key) noexcept {
    std::size_t n = v.size();
    if (n == 0) return 0;
    const T* base = v.data();
    while (n > 1) {
        const std::size_t half = n / 2;
        base = base[half] <= key ? base + half : base;
        n -= half;
    }
    return static_cast<std::size_t>(base - v.data()) + (*base <= key ? 1 : 0);
}

}  // namespace

double AxisOffsets::offset_of(std::uint32_t i) const noexcept {
    const std::size_t n = count_not_above(indices_, i);
    if (n == 0) return static_cast<double>(i) * default_;
    const AxisEntry& e = entries_[n - 1];
    if (e.index == i) return e.start;
    return e.start + e.size + static_cast<double>(i - e.index - 1) * default_;
}

std::uint32_t AxisOffsets::index_at(double p) const noexcept {
    if (!(p > 0.0) || count_ == 0) return 0;
    const std::size_t n = count_not_above(starts_, p);
    if (n == 0) return among_defaults(0, 0.0, p, default_, count_);
    const AxisEntry& e = entries_[n - 1];
    const double end = e.start + e.size;
    if (p < end) return at_most_last(e.index, count_);
    return among_defaults(std::uint64_t(e.index) + 1, end, p, default_, count_);
}

}  // namespace calvix::model
