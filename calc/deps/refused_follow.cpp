// calc/deps/refused_follow.cpp — the refused formulas taken from the sheets of
// the version recalculated and written back to them.
#include "calc/deps/refused_follow.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

#include "model/workbook.h"

namespace calvix::calc {

namespace {

// The state's formulas of sheet `s`.
std::pair<RefusedArrays::iterator, RefusedArrays::iterator> sheet_part(RefusedArrays& list,
                                                                       std::uint64_t s) {
    return {list.lower_bound(CellKey{s, 0, 0}), s == std::numeric_limits<std::uint64_t>::max()
                                                    ? list.end()
                                                    : list.lower_bound(CellKey{s + 1, 0, 0})};
}

}  // namespace

void follow_refused(CalcState& state, const model::Workbook& workbook) {
    const std::size_t sheets = workbook.sheets.size();
    // The formulas of sheets the version lacks.
    const auto past = state.refused_arrays.lower_bound(CellKey{sheets, 0, 0});
    bool changed = past != state.refused_arrays.end();
    state.refused_arrays.erase(past, state.refused_arrays.end());
    state.refused_from.resize(sheets);
    for (std::size_t s = 0; s < sheets; ++s) {
        const Cow<model::RefusedArrayMap>& now = workbook.sheet(s).refused_arrays;
        if (state.refused_from[s].same(now)) continue;
        const auto [first, last] = sheet_part(state.refused_arrays, s);
        changed = changed || first != last || !now->empty();
        auto hint = state.refused_arrays.erase(first, last);
        for (const auto& [anchor, refused] : *now)
            hint = std::next(state.refused_arrays.emplace_hint(
                hint, CellKey{s, anchor.row, anchor.col}, refused));
        state.refused_from[s] = now;
    }
    if (changed) state.array_counts.reset();
}

void file_refused(CalcState& state, model::Workbook& workbook, std::vector<CellKey> keys) {
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    state.refused_from.resize(workbook.sheets.size());
    for (auto it = keys.begin(); it != keys.end();) {
        const std::uint64_t s = it->sheet;
        const auto end =
            std::find_if(it, keys.end(), [&](const CellKey& k) { return k.sheet != s; });
        if (s >= workbook.sheets.size()) {
            it = end;
            continue;
        }
        // The state's handle let go first: a list only this version holds is
        // written in place.
        state.refused_from[s] = Cow<model::RefusedArrayMap>();
        if (workbook.sheet(s).refused_arrays->empty()) {
            // None yet (a full recalculation starts so): the list is made in
            // the keys' order, each entry placed at its end.
            model::RefusedArrayMap made;
            for (; it != end; ++it)
                if (const auto want = state.refused_arrays.find(*it);
                    want != state.refused_arrays.end())
                    made.emplace_hint(made.end(), CellRef{it->row, it->col}, want->second);
            if (!made.empty()) workbook.sheet_mut(s).refused_arrays.set(std::move(made));
        }
        for (; it != end; ++it) {
            const CellRef anchor{it->row, it->col};
            const auto want = state.refused_arrays.find(*it);
            // Read again at each: the first write may have copied the sheet.
            const model::RefusedArrayMap& have = *workbook.sheet(s).refused_arrays;
            const auto had = have.find(anchor);
            if (want == state.refused_arrays.end()) {
                if (had != have.end()) workbook.sheet_mut(s).refused_arrays.write().erase(anchor);
            } else if (had == have.end() || had->second != want->second) {
                workbook.sheet_mut(s).refused_arrays.write().insert_or_assign(anchor, want->second);
            }
        }
        state.refused_from[s] = workbook.sheet(s).refused_arrays;
    }
}

void clear_refused(CalcState& state, model::Workbook& workbook) {
    state.refused_arrays.clear();
    state.refused_from.assign(workbook.sheets.size(), Cow<model::RefusedArrayMap>());
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s)
        if (!workbook.sheet(s).refused_arrays->empty())
            workbook.sheet_mut(s).refused_arrays.reset();
}

}  // namespace calvix::calc
