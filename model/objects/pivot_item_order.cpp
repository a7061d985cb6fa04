/*
 * Indexes the hand-arranged order in a temporary hash map, then looks up each label there, so the
 * result runs parallel to the labels.
 */
#include "model/objects/pivot_item_order.h"

#include <unordered_map>

#include "core/name_compare.h"

namespace calvix::model {

namespace {

// Labels told apart ignoring ASCII case, hashed and compared in place: a
// field of many items allocates nothing per label.
struct FoldedHash {
    std::size_t operator()(std::string_view text) const noexcept {
        std::uint64_t h = 14695981039346656037ull;
        for (const char c : text) {
            const unsigned char u = static_cast<unsigned char>(c);
            // 'A' (65) is hashed as 97, like 'a': labels FoldedEq calls equal must hash alike, or
            // find could miss them.
            h = (h ^ (u >= 'A' && u <= 'Z' ? u + 32u : u)) * 1099511628211ull;
        }
        return static_cast<std::size_t>(h);
    }
};
struct FoldedEq {
    bool operator()(std::string_view a, std::string_view b) const noexcept {
        return eq_ignore_ascii_case(a, b);
    }
};

}  // namespace

std::vector<std::uint32_t> manual_item_places(std::span<const std::string_view> labels,
                                              std::span<const std::string> order) {
    // The keys view the strings of `order`, which outlive this local map.
    std::unordered_map<std::string_view, std::uint32_t, FoldedHash, FoldedEq> place;
    place.reserve(order.size());
    // Stopping below kUnlistedItem keeps a real place from equalling that marker. For East, WEST,
    // east, try_emplace keeps 0 and 1 and ignores the third.
    for (std::size_t i = 0; i < order.size() && i < kUnlistedItem; ++i)
        place.try_emplace(order[i], static_cast<std::uint32_t>(i));
    std::vector<std::uint32_t> out;
    out.reserve(labels.size());
    for (const std::string_view label : labels) {
        const auto found = place.find(label);
        out.push_back(found == place.end() ? kUnlistedItem : found->second);
    }
    return out;
}

}  // namespace calvix::model
