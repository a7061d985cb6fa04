// functions/arrays/sort_key.cpp — sort_key_compare and the stable sort of
// records.
#include "functions/arrays/sort_key.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <optional>

#include "core/plain_evaluation.h"
#include "functions/arrays/number_key_sort.h"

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

// The same when every first key is a number: half the size, and compared
// without looking at kinds.
struct NumberRecord {
    double first;
    std::uint32_t index;
};

// Sorts records by `first_order` of their inline keys, ties by the later
// columns, and returns their record numbers.
template <class R, class FirstOrder>
std::vector<std::uint32_t> sort_records(std::vector<R>& records, FirstOrder first_order,
                                        std::span<const KeyColumn> later) {
    std::stable_sort(records.begin(), records.end(), [&](const R& a, const R& b) {
        const Ordering o = first_order(a.first, b.first);
        if (o != Ordering::Equal) return o == Ordering::Less;
        for (const KeyColumn& key : later) {
            const Ordering next = sort_key_compare(key.at(a.index), key.at(b.index), key.order);
            if (next != Ordering::Equal) return next == Ordering::Less;
        }
        return false;
    });
    std::vector<std::uint32_t> order;
    order.reserve(records.size());
    for (const R& r : records) order.push_back(r.index);
    return order;
}

bool all_numbers(const KeyColumn& key, std::size_t count) noexcept {
    for (std::size_t i = 0; i < count; ++i)
        if (!key.at(i).is_number()) return false;
    return true;
}

}  // namespace

std::vector<std::uint32_t> stable_sorted_records(std::size_t count,
                                                 std::span<const KeyColumn> keys) {
    assert(count <= UINT32_MAX && "record numbers fit 32 bits");
    if (keys.empty()) {
        std::vector<std::uint32_t> order(count);
        for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(i);
        return order;
    }
    const KeyColumn& head = keys.front();
    const std::span<const KeyColumn> later = keys.subspan(1);
    if (!plain_evaluation(SpeedDevice::SortNumberKeys) && all_numbers(head, count)) {
        // Later keys decide only between equal first keys; with them, ties
        // send the sort the general way.
        if (std::optional<std::vector<std::uint32_t>> plain =
                plain_number_order(head, count, later.empty()))
            return std::move(*plain);
        std::vector<NumberRecord> records;
        records.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            records.push_back(NumberRecord{head.at(i).as_number(), static_cast<std::uint32_t>(i)});
        if (head.order >= 0)
            return sort_records(
                records, [](double x, double y) { return compare_numbers(x, y); }, later);
        return sort_records(
            records, [](double x, double y) { return compare_numbers(y, x); }, later);
    }
    std::vector<Record> records;
    records.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        records.push_back(Record{head.at(i), static_cast<std::uint32_t>(i)});
    const SortOrder order = head.order;
    return sort_records(
        records, [order](const Value& x, const Value& y) { return sort_key_compare(x, y, order); },
        later);
}

}  // namespace calvix::functions
