// engine/helpers/selection_stats.cpp — selection statistics over stored cells
// and spilled values inside the used range.
#include "engine/helpers/selection_stats.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/helpers/used_range.h"
#include "model/sheet_values.h"

namespace calvix::engine {

namespace {

// The running figures of one call.
struct Tally {
    std::uint64_t count = 0;
    std::uint64_t numeric = 0;
    double sum = 0.0;
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();

    void add(const Value& v) noexcept {
        if (v.is_empty()) return;
        ++count;
        if (!v.is_number()) return;
        const double x = v.as_number();
        ++numeric;
        sum += x;
        // A NaN fails both comparisons and leaves the extremes as they are.
        if (x < min) min = x;
        if (x > max) max = x;
    }

    SelectionStats result() const noexcept {
        SelectionStats out;
        out.count = count;
        out.numeric = numeric;
        out.sum = sum;
        if (numeric > 0) {
            out.min = min;
            out.max = max;
            out.average = sum / static_cast<double>(numeric);
        }
        return out;
    }
};

// The ranges clipped to the used range, in order; ranges outside it dropped.
std::vector<RangeRef> clip_to_used(const model::Sheet& sheet, std::span<const RangeRef> ranges) {
    std::vector<RangeRef> out;
    for (const RangeRef& r : ranges)
        if (const std::optional<RangeRef> clipped = clip_to_used_range(sheet, r))
            out.push_back(*clipped);
    return out;
}

bool any_overlap(const std::vector<RangeRef>& ranges) noexcept {
    for (std::size_t i = 0; i < ranges.size(); ++i)
        for (std::size_t j = i + 1; j < ranges.size(); ++j)
            if (ranges[i].intersects(ranges[j])) return true;
    return false;
}

// A stored cell that shows a spilled value instead of its own: one holding
// only a style under a spill. It does not take the position, so the spilled
// value there is counted (as the grid shows it); any other stored cell takes
// the position from a spilled value.
bool stands_aside(model::CellView cell) noexcept {
    return cell.value.is_empty() && !cell.formula;
}
bool takes_position(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col) noexcept {
    model::CellPtr cell = sheet.cells().get(row, col);
    return cell && !stands_aside(*cell);
}

std::uint64_t visited_key(std::uint32_t row, std::uint32_t col) noexcept {
    return (static_cast<std::uint64_t>(row) << 32) | col;
}

// Calls fn(row, col, value) for every spilled value inside `range`, in
// (row, column) order, then for every cell there a spilled array's rest shows.
template <class F>
void for_each_spilled(const model::Sheet& sheet, const RangeRef& range, F&& fn) {
    const model::SpillValues& values = *sheet.spill_values;
    for (auto it = values.lower_bound(range.start); it != values.end();) {
        const CellRef at = it->first;
        if (at.row > range.end.row) break;
        if (at.col < range.start.col) {
            it = values.lower_bound(CellRef{at.row, range.start.col});
            continue;
        }
        if (at.col > range.end.col) {
            if (at.row == range.end.row) break;
            it = values.lower_bound(CellRef{at.row + 1, range.start.col});
            continue;
        }
        fn(at.row, at.col, it->second);
        ++it;
    }
    model::for_each_block_cell(sheet, range, [&](CellRef at, const Value& v) {
        fn(at.row, at.col, v);
        return true;
    });
}

// Walks the clipped ranges; `first_visit(row, col)` answers whether the
// position is met for the first time in this call.
template <class FirstVisit>
SelectionStats walk(const model::Sheet& sheet, const std::vector<RangeRef>& clipped,
                    FirstVisit&& first_visit) {
    Tally tally;
    const bool any_hidden_row = std::any_of(sheet.rows->begin(), sheet.rows->end(),
                                            [](const auto& entry) { return entry.second.hidden; });
    for (const RangeRef& range : clipped) {
        sheet.cells().for_each_run(range, [&](const model::CellRun& run) {
            for (std::uint32_t i = 0; i < run.size(); ++i) {
                const model::CellView cell = run.cell(i);
                if (stands_aside(cell)) continue;
                const std::uint32_t row = run.row(i);
                if (!first_visit(row, run.col(i))) continue;
                if (any_hidden_row && sheet.row_hidden(row)) continue;
                tally.add(cell.value);
            }
        });
        for_each_spilled(sheet, range, [&](std::uint32_t row, std::uint32_t col, const Value& v) {
            if (takes_position(sheet, row, col) || !first_visit(row, col)) return;
            if (any_hidden_row && sheet.row_hidden(row)) return;
            tally.add(v);
        });
    }
    return tally.result();
}

SelectionStats walk_with_set(const model::Sheet& sheet, const std::vector<RangeRef>& clipped) {
    std::unordered_set<std::uint64_t> visited;
    return walk(sheet, clipped, [&](std::uint32_t row, std::uint32_t col) {
        return visited.insert(visited_key(row, col)).second;
    });
}

}  // namespace

SelectionStats selection_stats(const model::Sheet& sheet, std::span<const RangeRef> ranges) {
    const std::vector<RangeRef> clipped = clip_to_used(sheet, ranges);
    if (any_overlap(clipped)) return walk_with_set(sheet, clipped);
    // Disjoint ranges meet each position once: the walk of stored cells and
    // the walk of spilled values never both count a position.
    return walk(sheet, clipped, [](std::uint32_t, std::uint32_t) { return true; });
}

SelectionStats selection_stats_with_visited_set(const model::Sheet& sheet,
                                                std::span<const RangeRef> ranges) {
    return walk_with_set(sheet, clip_to_used(sheet, ranges));
}

nlohmann::json selection_stats_json(const SelectionStats& stats) {
    const auto number = [](double x) -> nlohmann::json {
        if (!std::isfinite(x)) return nullptr;
        return x;
    };
    nlohmann::json out = nlohmann::json::object();
    out["count"] = stats.count;
    out["numeric"] = stats.numeric;
    out["sum"] = number(stats.sum);
    out["min"] = number(stats.min);
    out["max"] = number(stats.max);
    out["average"] = stats.average ? number(*stats.average) : nlohmann::json(nullptr);
    return out;
}

}  // namespace calvix::engine
