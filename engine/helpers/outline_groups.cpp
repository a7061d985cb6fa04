// engine/helpers/outline_groups.cpp — outline group tests.
#include "engine/helpers/outline_groups.h"

#include <algorithm>
#include <array>
#include <limits>

namespace calvix::engine {

std::vector<OutlineGroup> outline_groups(const model::LineMap& lines, bool summary_before) {
    constexpr int kLevels = 7;
    std::vector<OutlineGroup> out;
    // open[k] is the group of level k still running; index 0 stays unused.
    std::array<std::optional<OutlineGroup>, kLevels + 1> open;
    std::optional<std::uint32_t> previous;
    auto close_above = [&](int level, std::uint32_t last) {
        // Going from the highest level down puts inner groups before the outer ones that close on
        // the same line.
        for (int k = kLevels; k > level; --k) {
            if (!open[k]) continue;
            open[k]->last = last;
            out.push_back(*open[k]);
            open[k].reset();
        }
    };
    for (const auto& [line, info] : lines) {
        // `previous` is left alone here, so the next outlined line is no longer adjacent and
        // closes every open group.
        if (info.outline == 0) continue;
        const int level = std::min<int>(info.outline, kLevels);
        // The test against the maximum keeps *previous + 1 from wrapping to 0.
        if (previous &&
            (*previous == std::numeric_limits<std::uint32_t>::max() || line != *previous + 1))
            close_above(0, *previous);
        else if (previous)
            close_above(level, *previous);
        for (int k = 1; k <= level; ++k) {
            if (!open[k])
                open[k] = OutlineGroup{line, line, static_cast<std::uint8_t>(k), summary_before,
                                       info.hidden};
            else
                open[k]->all_hidden = open[k]->all_hidden && info.hidden;
        }
        previous = line;
    }
    // Groups reaching the last outlined line have no later line to close them.
    if (previous) close_above(0, *previous);
    return out;
}

std::optional<std::uint32_t> summary_line(const OutlineGroup& group, std::uint32_t line_count) {
    if (group.summary_before) {
        if (group.first == 0) return std::nullopt;
        return group.first - 1;
    }
    if (group.last >= line_count - 1) return std::nullopt;
    return group.last + 1;
}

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
    // At the edge the summary was clamped to 0 or kMax, which lies inside the group: a group 0 to
    // 3 with its summary before gets 0 and is refused here.
    if (group.first <= summary && summary <= group.last) return false;
    return first <= summary && summary <= last;
}

}  // namespace calvix::engine
