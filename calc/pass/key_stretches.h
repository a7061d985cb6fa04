// calc/pass/key_stretches.h — KeyStretches: what the exact lookups of a pass
// have read of one line of stored keys (a column or a row of a sheet), and
// the indexes kept over stretches of it.
//
// A thousand lookups into ranges that overlap almost entirely but are never
// the same (A2:A100000, A3:A100000, …) share no array, yet read the same
// cells again and again. A line remembers the runs of positions its calls
// have read; a call that reads a cell read before has the run holding it
// indexed once (functions/lookup/exact_index.h), and every later call whose
// range lies inside an indexed stretch is answered from it, restricted to
// its own positions. A call that reads only new cells scans them.
//
// Not thread-safe: the PassCache that holds the lines guards them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/value.h"
#include "functions/lookup/exact_index.h"

namespace calvix::calc {

// Positions `first` to `last` of a line, both included.
struct KeyStretch {
    std::uint32_t first = 0;
    std::uint32_t last = 0;

    std::uint64_t size() const noexcept { return std::uint64_t{last} - first + 1; }
    bool holds(const KeyStretch& s) const noexcept { return first <= s.first && s.last <= last; }
};

// The exact-match index over the keys of a stretch (the stored values, in
// order, a blank where nothing is stored).
struct StretchIndex {
    StretchIndex(KeyStretch at, std::vector<const Value*> keys)
        : stretch(at), index(std::move(keys)) {}

    // The first (backward: the last) position of `wanted` among `range`
    // (inside the stretch), counted from the range's first position.
    std::optional<std::size_t> find(const Value& wanted, bool backward,
                                    const KeyStretch& range) const;

    KeyStretch stretch;
    functions::ExactIndex index;
};

class KeyStretches {
  public:
    // The kept index whose stretch holds `range`, or null.
    std::shared_ptr<const StretchIndex> covering(const KeyStretch& range) const;
    // A kept index whose stretch overlaps `range` (the one holding its first
    // position, else the first starting inside it), or null.
    std::shared_ptr<const StretchIndex> overlapping(const KeyStretch& range) const;
    // Notes that a call reads `range`: the run of positions read so far that
    // now holds it when some position of `range` was read before, none
    // when every one is new.
    std::optional<KeyStretch> note(const KeyStretch& range);
    // The largest kept index inside `stretch` (its cells), 0 for none.
    std::uint64_t indexed_inside(const KeyStretch& stretch) const;
    // Keeps `index`, dropping those inside its stretch; answers the cells
    // the dropped ones held.
    std::uint64_t keep(std::shared_ptr<const StretchIndex> index);

  private:
    std::map<std::uint32_t, std::uint32_t> read_;  // disjoint runs: first -> last
    std::map<std::uint32_t, std::shared_ptr<const StretchIndex>> indexes_;  // by first
};

}  // namespace calvix::calc
