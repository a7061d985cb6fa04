// engine/helpers/outline_groups.cpp — outline group tests.
#include "engine/helpers/outline_groups.h"

#include <limits>

namespace calvix::engine {

bool group_contains_lines(const OutlineGroup& group, std::uint32_t first,
                          std::uint32_t last) noexcept {
    return group.first <= first && last <= group.last;
}

bool group_summary_in_lines(const OutlineGroup& group, std::uint32_t first,
                            std::uint32_t last) noexcept {
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t summary;
    if (group.summary_before)
        summary = group.first == 0 ? 0 : group.first - 1;
    else
        summary = group.last == kMax ? kMax : group.last + 1;
    if (group.first <= summary && summary <= group.last) return false;
    return first <= summary && summary <= last;
}

}  // namespace calvix::engine
