// calc/deps/refused_follow.cpp — the refused formulas taken from the sheets of
// the version recalculated and written back to them.
#include "calc/deps/refused_follow.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

#include "core/ascending_find.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

// The state's formulas of sheet `s`.
std::pair<RefusedArrays::iterator, RefusedArrays::iterator> sheet_part(RefusedArrays& list,
                                                                       std::uint64_t s) {
    // Keys sort by sheet first, so a sheet's part runs from its cell (0, 0) up to the next
    // sheet's. For the largest sheet number, s + 1 would wrap to 0 and give an end before the
    // start, so the list's own end is taken.
    return {list.lower_bound(CellKey{s, 0, 0}), s == std::numeric_limits<std::uint64_t>::max()
                                                    ? list.end()
                                                    : list.lower_bound(CellKey{s + 1, 0, 0})};
}

}  // namespace

void follow_refused(CalcState& state, const model::Workbook& workbook) {
    const std::size_t sheets = workbook.sheets.size();
    // The formulas of sheets the version lacks (the last one tells, without
    // a search down the list every edit).
    bool changed = false;
    if (!state.refused_arrays.empty() && state.refused_arrays.rbegin()->first.sheet >= sheets) {
        state.refused_arrays.erase(state.refused_arrays.lower_bound(CellKey{sheets, 0, 0}),
                                   state.refused_arrays.end());
        changed = true;
    }
    // Sheets new to this version get a default handle, and those of dropped sheets go, so the loop
    // below can index every sheet.
    state.refused_from.resize(sheets);
    for (std::size_t s = 0; s < sheets; ++s) {
        const Cow<model::RefusedArrayList>& now = workbook.sheet(s).refused_arrays;
        if (state.refused_from[s].same(now)) continue;
        const auto [first, last] = sheet_part(state.refused_arrays, s);
        // A different handle alone is not a change: when the state's part and the sheet's list are
        // both empty, the array counts are kept.
        changed = changed || first != last || !now->empty();
        // The erase returns the place where the sheet's part stood. Each insertion then moves the
        // hint just past the new entry, so entries arriving in ascending order go in without a
        // search; another order would cost only time.
        auto hint = state.refused_arrays.erase(first, last);
        now->for_each([&](const model::RefusedEntry& e) {
            hint = std::next(state.refused_arrays.emplace_hint(
                hint, CellKey{s, e.anchor.row, e.anchor.col}, e.array));
        });
        state.refused_from[s] = now;
    }
    if (changed) state.array_counts.reset();
}

void file_refused(CalcState& state, model::Workbook& workbook, std::vector<CellKey> keys) {
    // A run refuses formulas in the order it evaluates them, most often
    // the keys' own.
    if (!std::is_sorted(keys.begin(), keys.end())) std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    state.refused_from.resize(workbook.sheets.size());
    // The state's formulas, met in the keys' order.
    AscendingFind refused(state.refused_arrays);
    // Each pass takes one sheet's keys, which the sort has made adjacent: keys on sheets 0, 0, 2
    // make two passes, and each sheet is written at most once.
    for (auto it = keys.begin(); it != keys.end();) {
        const std::uint64_t s = it->sheet;
        const auto end =
            std::find_if(it, keys.end(), [&](const CellKey& k) { return k.sheet != s; });
        // The workbook has no such sheet to write to; follow_refused drops such entries from the
        // state.
        if (s >= workbook.sheets.size()) {
            it = end;
            continue;
        }
        std::vector<model::RefusedChange> changes;
        changes.reserve(static_cast<std::size_t>(end - it));
        for (; it != end; ++it) {
            const auto at = refused.find(*it);
            const CellRef anchor{it->row, it->col};
            if (at != state.refused_arrays.end())
                changes.push_back({anchor, at->second});
            else
                changes.push_back({anchor, std::nullopt});
        }
        const model::RefusedArrayList& have = *workbook.sheet(s).refused_arrays;
        model::RefusedArrayList next = have.with(changes);
        if (!next.same_chunks(have)) workbook.sheet_mut(s).refused_arrays.set(std::move(next));
        // Taken after the write, so that the next follow_refused on this version finds the same
        // handle and skips the sheet.
        state.refused_from[s] = workbook.sheet(s).refused_arrays;
    }
}

void clear_refused(CalcState& state, model::Workbook& workbook) {
    state.refused_arrays.clear();
    state.refused_from.assign(workbook.sheets.size(), Cow<model::RefusedArrayList>());
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s)
        if (!workbook.sheet(s).refused_arrays->empty())
            workbook.sheet_mut(s).refused_arrays.reset();
}

}  // namespace calvix::calc
