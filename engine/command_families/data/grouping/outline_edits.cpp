// engine/command_families/data/grouping/outline_edits.cpp — the outline edits, each one
// structural commit on the line records of one axis.
#include "engine/command_families/data/grouping/outline_edits.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/limits.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/data/grouping/outline_marks.h"
#include "engine/command_families/data/grouping/outline_params.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"
#include "engine/helpers/outline_groups.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Edits the outline of rows or columns through one set of routines, with a `rows` flag choosing
// the line map, the summary side and the line limit. Each command reads its arguments first and
// then changes the line records inside one commit. Groups are not stored: outline_groups derives
// them from the records, so they must be computed again after levels change. Folding a group
// touches two places, the `hidden` flags of its detail lines and the `collapsed` mark on its
// summary line, and both have to agree.
model::LineMap& axis_lines(model::Sheet& sheet, bool rows) {
    return rows ? sheet.rows.write() : sheet.cols.write();
}

const model::LineMap& axis_lines(const model::Sheet& sheet, bool rows) {
    return rows ? *sheet.rows : *sheet.cols;
}

bool summary_before(const model::Sheet& sheet, bool rows) {
    // The sheet's flags say that the summary follows the details, hence the negation.
    return rows ? !sheet.summary_below : !sheet.summary_right;
}

std::uint32_t line_count(bool rows) {
    return rows ? kMaxRows : kMaxCols;
}

// The summary line of a group when it lies outside the group.
std::optional<std::uint32_t> outside_summary(const OutlineGroup& g, bool rows) {
    const auto line = summary_line(g, line_count(rows));
    // A summary line that falls inside the group's own range is treated as none, so callers never
    // put a group's mark on one of its detail lines.
    if (!line || (*line >= g.first && *line <= g.last)) return std::nullopt;
    return line;
}

// Runs `edit` on sheet `index` as one structural commit.
template <class F>
CommandResult on_sheet(Engine& engine, std::size_t index, F edit) {
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        if (!tx.workbook.find_sheet(index))
            return std::unexpected(CommandError::message("no such sheet"));
        auto s = tx.sheet_mut(index);
        if (!s) return std::unexpected(s.error());
        tx.structural = true;
        return edit(**s);
    });
}

CommandResult change_levels(Engine& engine, const Json& params, bool group) {
    auto args = group_lines_args(engine, params,
                                 group ? command_ids::kDataGroup : command_ids::kDataUngroup);
    if (!args) return std::unexpected(args.error());
    const OutlineTarget t = args->target;
    return on_sheet(engine, args->sheet, [&](model::Sheet& sheet) -> CommandResult {
        const std::uint32_t s = t.first;
        // Added in 64 bits so that a large first line cannot wrap around; the loop then touches at
        // most kLastRow + 1 lines.
        const std::uint32_t last = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(t.last, std::uint64_t{s} + kLastRow));
        model::LineMap& lines = axis_lines(sheet, t.rows);
        // `last` is included, and the exit test sits before the increment so that `i` never steps
        // past it.
        for (std::uint32_t i = s;; ++i) {
            model::LineInfo& info = lines[i];
            if (group) {
                // Levels stop at 7: grouping a line already at 7 leaves it there.
                info.outline = static_cast<std::uint8_t>(std::min(info.outline + 1, 7));
            } else {
                // Has to look at the level before it drops. A line at level 1 leaves its last
                // group and becomes visible, while one at level 2 goes to 1 and keeps its hidden
                // state.
                if (info.outline <= 1) info.hidden = false;
                if (info.outline > 0) --info.outline;
            }
            if (i == last) break;
        }
        if (!group) {
            const bool before = summary_before(sheet, t.rows);
            // Computed from the lowered levels, to learn whether a group still borders the changed
            // lines.
            const auto groups = outline_groups(lines, before);
            const std::uint32_t largest = line_count(t.rows) - 1;
            if (!before) {
                const bool ends = std::ranges::any_of(
                    groups, [&](const OutlineGroup& g) { return g.last == last; });
                if (!ends && last < largest)
                    if (auto it = lines.find(last + 1); it != lines.end())
                        it->second.collapsed = false;
            } else {
                // The mirror case: with summaries before the details, the line ahead of the first
                // one may lose its mark.
                const bool starts = std::ranges::any_of(
                    groups, [&](const OutlineGroup& g) { return g.first == s; });
                if (!starts && s > 0)
                    if (auto it = lines.find(s - 1); it != lines.end())
                        it->second.collapsed = false;
            }
        }
        return Json();
    });
}

// The ranges of the collapsed groups nested in `g`.
std::vector<std::pair<std::uint32_t, std::uint32_t>> collapsed_detail_groups(
    const OutlineGroup& g, const std::vector<OutlineGroup>& groups, const model::LineMap& lines,
    bool rows) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    const auto own = outside_summary(g, rows);
    for (const OutlineGroup& n : groups) {
        // Keeps only deeper groups that lie wholly within `g`.
        if (n.level <= g.level || n.first < g.first || n.last > g.last) continue;
        const auto line = outside_summary(n, rows);
        if (!line || line == own) continue;
        const auto it = lines.find(*line);
        if (it != lines.end() && it->second.collapsed) out.emplace_back(n.first, n.last);
    }
    return out;
}

CommandResult change_detail(Engine& engine, const Json& params, bool hide) {
    auto args = detail_args(engine, params);
    if (!args) return std::unexpected(args.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const OutlineTarget t = args->target;
    const auto level = args->level;
    return on_sheet(engine, (*doc)->active_sheet(), [&](model::Sheet& sheet) -> CommandResult {
        const bool before = summary_before(sheet, t.rows);
        // as_const selects the reading overload of axis_lines, so the map is not opened for
        // writing before a group is found to change.
        const std::vector<OutlineGroup> groups =
            outline_groups(axis_lines(std::as_const(sheet), t.rows), before);
        std::vector<const OutlineGroup*> candidates;
        for (const OutlineGroup& g : groups)
            if (!level || g.level == *level) candidates.push_back(&g);
        std::vector<const OutlineGroup*> chosen;
        for (const OutlineGroup* g : candidates)
            if (g->first <= t.last && g->last >= t.first) chosen.push_back(g);
        if (chosen.empty())
            for (const OutlineGroup* g : candidates)
                if (auto line = outside_summary(*g, t.rows);
                    line && *line >= t.first && *line <= t.last)
                    chosen.push_back(g);
        if (chosen.empty()) {
            return Json();
        }
        // A line in a nested group also lies in the groups around it, so only the deepest level
        // chosen is folded or unfolded; repeating a hide does not move outward by itself.
        std::uint8_t deepest = 0;
        for (const OutlineGroup* g : chosen) deepest = std::max(deepest, g->level);
        model::LineMap& lines = axis_lines(sheet, t.rows);
        for (const OutlineGroup* g : chosen) {
            if (g->level != deepest) continue;
            const auto nested = hide
                                    ? decltype(collapsed_detail_groups(*g, groups, lines, t.rows)){}
                                    : collapsed_detail_groups(*g, groups, lines, t.rows);
            for (auto it = lines.lower_bound(g->first); it != lines.end() && it->first <= g->last;
                 ++it) {
                model::LineInfo& info = it->second;
                if (hide) {
                    info.hidden = true;
                    continue;
                }
                const bool inside = std::ranges::any_of(nested, [&](const auto& r) {
                    return it->first >= r.first && it->first <= r.second;
                });
                info.hidden = inside;
                // A stored size of 0 would leave the line without any extent although it is shown,
                // so the size is dropped.
                if (!inside && info.size == 0.0f) info.size.reset();
            }
            if (auto line = outside_summary(*g, t.rows)) {
                // Hiding may create the summary line's record to hold the mark; showing only looks
                // it up, as a missing record carries no mark.
                if (hide)
                    lines[*line].collapsed = true;
                else if (auto it = lines.find(*line); it != lines.end())
                    it->second.collapsed = false;
            }
        }
        return Json();
    });
}

void show_axis_level(model::Sheet& sheet, bool rows, std::uint8_t level) {
    const bool before = summary_before(sheet, rows);
    const std::vector<OutlineGroup> groups =
        outline_groups(axis_lines(std::as_const(sheet), rows), before);
    model::LineMap& lines = axis_lines(sheet, rows);
    for (auto&& [line, info] : lines) {
        // Lines outside the outline keep whatever hidden state they have.
        if (info.outline == 0) continue;
        // Level 1 hides every outlined line; level 3 shows levels 1 and 2 and hides 3 and deeper.
        info.hidden = info.outline >= level;
        if (info.outline < level && info.size == 0.0f) info.size.reset();
    }
    // The marks follow the same limit: at level 2, a level 1 group is open and a level 2 group is
    // collapsed.
    for (const OutlineGroup& g : groups)
        if (auto line = outside_summary(g, rows)) lines[*line].collapsed = g.level >= level;
}

}  // namespace

CommandResult group_lines(Engine& engine, const Json& params) {
    return change_levels(engine, params, true);
}

CommandResult ungroup_lines(Engine& engine, const Json& params) {
    return change_levels(engine, params, false);
}

CommandResult hide_detail(Engine& engine, const Json& params) {
    return change_detail(engine, params, true);
}

CommandResult show_detail(Engine& engine, const Json& params) {
    return change_detail(engine, params, false);
}

CommandResult show_levels(Engine& engine, const Json& params) {
    auto args = show_levels_args(params);
    if (!args) return std::unexpected(args.error());
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    return on_sheet(engine, (*doc)->active_sheet(), [&](model::Sheet& sheet) -> CommandResult {
        // Each axis is changed only when its level was given, and both share one commit.
        if (args->rows) show_axis_level(sheet, true, *args->rows);
        if (args->cols) show_axis_level(sheet, false, *args->cols);
        return Json();
    });
}

CommandResult outline_settings(Engine& engine, const Json& params) {
    auto args = outline_settings_args(engine, params);
    if (!args) return std::unexpected(args.error());
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        if (!tx.workbook.find_sheet(args->sheet))
            return std::unexpected(CommandError::message("no such sheet"));
        auto s = tx.sheet_mut(args->sheet);
        if (!s) return std::unexpected(s.error());
        model::Sheet& sheet = **s;
        // Runs only on a real change, because move_collapsed_marks looks for the old marks on the
        // opposite side. The flag is set first, since its new value is what gets passed on.
        if (args->summary_below && *args->summary_below != sheet.summary_below) {
            sheet.summary_below = *args->summary_below;
            move_collapsed_marks(sheet.rows.write(), !sheet.summary_below, kMaxRows);
        }
        if (args->summary_right && *args->summary_right != sheet.summary_right) {
            sheet.summary_right = *args->summary_right;
            move_collapsed_marks(sheet.cols.write(), !sheet.summary_right, kMaxCols);
        }
        return Json{{"summaryBelow", sheet.summary_below}, {"summaryRight", sheet.summary_right}};
    });
}

}  // namespace calvix::engine
