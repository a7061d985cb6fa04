// engine/helpers/line_hiding.cpp — hiding and showing rows or columns run by run.
#include "engine/helpers/line_hiding.h"

#include <utility>
#include <vector>

namespace calvix::engine {

namespace {

// Removes the records of lines first..last that hold only defaults.
void drop_plain_records(model::LineMap& lines, std::uint32_t first, std::uint32_t last) {
    // Reads go through the const view; only the erase below touches the map as mutable.
    const model::LineMap& read = std::as_const(lines);
    // Spans are gathered first and erased afterwards, so the loop never erases under its own
    // iterator.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> plain;
    const auto& runs = read.runs();
    // upper_bound passes a run that starts at or before `first`, so one step back picks it up:
    // with a run 3 to 9 and first = 5, the run at 3 is found. The run stepped back to may also end
    // before `first`, which the loop skips.
    auto it = runs.upper_bound(first);
    if (it != runs.begin()) --it;
    for (; it != runs.end() && it->first <= last; ++it) {
        if (it->second.last < first || !(it->second.info == model::LineInfo{})) continue;
        plain.emplace_back(std::max(it->first, first), std::min(it->second.last, last));
    }
    for (const auto& [a, b] : plain) {
        const auto from = read.lower_bound(a);
        // b + 1 would wrap to 0 on the highest line number.
        const auto to = b == UINT32_MAX ? read.end() : read.lower_bound(b + 1);
        lines.erase(from, to);
    }
}

}  // namespace

void set_lines_hidden(model::LineMap& lines, std::uint32_t first, const std::vector<bool>& hidden,
                      bool drop_plain) {
    std::size_t i = 0;
    while (i < hidden.size()) {
        std::size_t j = i + 1;
        while (j < hidden.size() && hidden[j] == hidden[i]) ++j;
        const auto a = static_cast<std::uint32_t>(first + i);
        const auto b = static_cast<std::uint32_t>(first + j - 1);
        if (hidden[i]) {
            lines.update(a, b, [](model::LineInfo& info) { info.hidden = true; });
        } else {
            lines.update(
                a, b, [](model::LineInfo& info) { info.hidden = false; }, false);
            // Runs after the flag is cleared, because a record still marked hidden does not equal
            // the default.
            if (drop_plain) drop_plain_records(lines, a, b);
        }
        i = j;
    }
}

}  // namespace calvix::engine
