// engine/command_families/data/sort/place_sort.cpp — the stable radix sort of lines by place.
#include "engine/command_families/data/sort/place_sort.h"

#include <array>
#include <utility>

#include "core/huge_pages.h"

namespace calvix::engine {

namespace {

// Eleven bits a pass: the counts of one digit (2,048 of them) stay in the
// first-level cache, and places of up to 33 bits take three passes.
constexpr unsigned kDigitBits = 11;
constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
constexpr std::uint64_t kDigitMask = kBuckets - 1;
constexpr unsigned kMaxDigits = (64 + kDigitBits - 1) / kDigitBits;

// The radix sort of `items` by key(item), ascending and stable.
template <class Item, class Key>
void radix_sort(std::vector<Item>& items, std::vector<Item>& spare, Key key) {
    if (items.size() < 2) return;
    std::uint64_t any = 0, all = ~std::uint64_t{0};
    for (const Item& p : items) {
        any |= key(p);
        all &= key(p);
    }
    // The bits that differ between some two places; digits wholly outside
    // them are the same for every item, and their passes would move nothing.
    const std::uint64_t varying = any & ~all;
    std::array<unsigned, kMaxDigits> shifts;
    unsigned digits = 0;
    for (unsigned shift = 0; shift < 64; shift += kDigitBits)
        if (((varying >> shift) & kDigitMask) != 0) shifts[digits++] = shift;
    if (digits == 0) return;
    // Every digit's counts in one read of the items.
    std::vector<std::array<std::uint32_t, kBuckets>> counts(digits);
    for (auto& c : counts) c.fill(0);
    for (const Item& p : items)
        for (unsigned d = 0; d < digits; ++d) ++counts[d][(key(p) >> shifts[d]) & kDigitMask];
    resize_in_huge_pages(spare, items.size());
    for (unsigned d = 0; d < digits; ++d) {
        std::uint32_t at = 0;
        for (std::uint32_t& c : counts[d]) at += std::exchange(c, at);
        const unsigned shift = shifts[d];
        for (const Item& p : items) spare[counts[d][(key(p) >> shift) & kDigitMask]++] = p;
        items.swap(spare);
    }
}

}  // namespace

void sort_by_place(std::vector<PlacedLine>& items, std::vector<PlacedLine>& spare) {
    radix_sort(items, spare, [](const PlacedLine& p) { return p.place; });
}

void sort_packed_lines(std::vector<std::uint64_t>& items, std::vector<std::uint64_t>& spare) {
    radix_sort(items, spare, [](std::uint64_t p) { return p >> 32; });
}

void sort_lines_by_place(std::vector<std::uint32_t>& order, std::span<const std::uint64_t> place) {
    std::vector<PlacedLine> items(order.size()), spare;
    for (std::size_t i = 0; i < order.size(); ++i) items[i] = {place[order[i]], order[i]};
    sort_by_place(items, spare);
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = items[i].line;
}

}  // namespace calvix::engine
