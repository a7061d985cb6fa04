// engine/command_families/data/grouping/outline_marks.cpp — collapsed marks following the
// summary lines.
#include "engine/command_families/data/grouping/outline_marks.h"

#include <map>
#include <vector>

#include "engine/helpers/outline_groups.h"

namespace calvix::engine {

namespace {

bool collapsed_at(const model::LineMap& lines, std::uint32_t line) {
    const auto it = lines.find(line);
    return it != lines.end() && it->second.collapsed;
}

// True when group `a` wins over `b` for one summary line: fully hidden beats
// partly visible, then the lower level wins.
bool beats(const OutlineGroup& a, const OutlineGroup& b) {
    if (a.all_hidden != b.all_hidden) return a.all_hidden;
    return a.level < b.level;
}

}  // namespace

void move_collapsed_marks(model::LineMap& lines, bool summary_before, std::uint32_t line_count) {
    const std::vector<OutlineGroup> groups = outline_groups(lines, summary_before);
    // The old summary lines sit on the other side.
    std::map<std::uint32_t, std::vector<OutlineGroup>> by_old_line;
    for (OutlineGroup group : groups) {
        group.summary_before = !summary_before;
        const auto old_line = summary_line(group, line_count);
        if (!old_line || !collapsed_at(lines, *old_line)) continue;
        group.summary_before = summary_before;
        by_old_line[*old_line].push_back(group);
    }
    std::vector<OutlineGroup> staying;
    for (const auto& [line, competing] : by_old_line) {
        const OutlineGroup* winner = &competing.front();
        for (const OutlineGroup& g : competing)
            if (beats(g, *winner)) winner = &g;
        for (const OutlineGroup& g : competing)
            if (g.all_hidden == winner->all_hidden && g.level == winner->level)
                staying.push_back(g);
        lines[line].collapsed = false;
    }
    for (const OutlineGroup& g : staying)
        if (const auto line = summary_line(g, line_count)) lines[*line].collapsed = true;
}

}  // namespace calvix::engine
