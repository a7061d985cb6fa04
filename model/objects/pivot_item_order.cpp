#include "model/objects/pivot_item_order.h"

#include <unordered_map>

#include "core/name_compare.h"

namespace calvix::model {

std::vector<std::uint32_t> manual_item_places(std::span<const std::string_view> labels,
                                              std::span<const std::string> order) {
    std::unordered_map<std::string, std::uint32_t> place;
    place.reserve(order.size());
    for (std::size_t i = 0; i < order.size() && i < kUnlistedItem; ++i)
        place.try_emplace(ascii_lowercase(order[i]), static_cast<std::uint32_t>(i));
    std::vector<std::uint32_t> out;
    out.reserve(labels.size());
    for (const std::string_view label : labels) {
        const auto found = place.find(ascii_lowercase(label));
        out.push_back(found == place.end() ? kUnlistedItem : found->second);
    }
    return out;
}

}  // namespace calvix::model
