// model/objects/pivot_item_order.h — where the items of a pivot field stand in
// its hand-arranged order (PivotField::item_order), shared by the report and
// the file writers so that both list the items alike.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace calvix::model {

inline constexpr std::uint32_t kUnlistedItem = 0xFFFFFFFFu;

// Per label, its place in `order` (labels compared ignoring ASCII case, the
// first of equal ones counting), or kUnlistedItem. One hash lookup a label.
std::vector<std::uint32_t> manual_item_places(std::span<const std::string_view> labels,
                                              std::span<const std::string> order);

}  // namespace calvix::model
