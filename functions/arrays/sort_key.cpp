// functions/arrays/sort_key.cpp — sort_key_compare and the stable sort of
// records.
#include "functions/arrays/sort_key.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace calvix::functions {

Ordering sort_key_compare(const Value& x, const Value& y, SortOrder order) noexcept {
    const bool x_blank = x.is_empty();
    const bool y_blank = y.is_empty();
    // Blanks go last whatever the order.
    if (x_blank || y_blank) {
        if (x_blank == y_blank) return Ordering::Equal;
        return x_blank ? Ordering::Greater : Ordering::Less;
    }
    if (x.is_error() && y.is_error()) return Ordering::Equal;
    const Ordering o = compare_values(x, y);
    if (order >= 0 || o == Ordering::Equal) return o;
    return o == Ordering::Less ? Ordering::Greater : Ordering::Less;
}

Ordering sort_key_compare(std::span<const Value> x, std::span<const Value> y,
                          std::span<const SortOrder> orders) noexcept {
    for (std::size_t k = 0; k < x.size() && k < y.size(); ++k) {
        const Ordering o = sort_key_compare(x[k], y[k], orders[k]);
        if (o != Ordering::Equal) return o;
    }
    return Ordering::Equal;
}

namespace {

// A record with its first key held inline, so the common single-key sort
// reads one contiguous array; later keys are looked up on ties only.
struct Record {
    Value first;
    std::uint32_t index;
};

}  // namespace

std::vector<std::uint32_t> stable_sorted_records(std::size_t count,
                                                 std::span<const KeyColumn> keys) {
    assert(count <= UINT32_MAX && "record numbers fit 32 bits");
    std::vector<std::uint32_t> order(count);
    if (keys.empty()) {
        for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(i);
        return order;
    }
    std::vector<Record> records;
    records.reserve(count);
    const KeyColumn& head = keys.front();
    for (std::size_t i = 0; i < count; ++i)
        records.push_back(Record{head.at(i), static_cast<std::uint32_t>(i)});
    const std::span<const KeyColumn> later = keys.subspan(1);
    std::stable_sort(records.begin(), records.end(), [&](const Record& a, const Record& b) {
        const Ordering o = sort_key_compare(a.first, b.first, head.order);
        if (o != Ordering::Equal) return o == Ordering::Less;
        for (const KeyColumn& key : later) {
            const Ordering next = sort_key_compare(key.at(a.index), key.at(b.index), key.order);
            if (next != Ordering::Equal) return next == Ordering::Less;
        }
        return false;
    });
    for (std::size_t i = 0; i < count; ++i) order[i] = records[i].index;
    return order;
}

}  // namespace calvix::functions
