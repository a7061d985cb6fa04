// model/refused_arrays.h — RefusedArray: a legacy array formula of a sheet
// that the workbook's bound on stored array elements refused, waiting for
// room while its block shows #NUM!; RefusedArrayList: a sheet's list of them.
//
// The calculation engine files them on the sheet beside its spills, so that
// every version keeps the ones its cells show waiting: a version put back
// (undo, redo, a command rolled back) brings back the very formulas that wait
// in it, and the room a later edit frees goes to them.
//
// The list is kept in chunks that versions share: a run that changes a few
// of a sheet's many waiting formulas makes the chunks that hold them anew
// and the version after it points at the others, so an edit pays for what
// it changes, and a list made whole (a full recalculation) is laid out in
// order without a node for each formula.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/cell_ref.h"
#include "core/rc.h"

namespace calvix::model {

struct RefusedArray {
    // The block the formula fills.
    RangeRef range;
    // The elements its result would store (the cells a spill keeps).
    std::uint64_t elements = 0;

    friend bool operator==(const RefusedArray&, const RefusedArray&) = default;
};

// A formula of the list: its anchor and what it waits for.
struct RefusedEntry {
    CellRef anchor;
    RefusedArray array;

    friend bool operator==(const RefusedEntry&, const RefusedEntry&) = default;
};

// A change to a list: the formula at `anchor` waits for `array`, or (none)
// no longer waits.
struct RefusedChange {
    CellRef anchor;
    std::optional<RefusedArray> array;
};

// A sheet's waiting formulas, by anchor in row, column order.
class RefusedArrayList {
  public:
    bool empty() const noexcept { return size_ == 0; }
    std::size_t size() const noexcept { return size_; }
    // The formula at `anchor`, or null.
    const RefusedArray* find(CellRef anchor) const noexcept;

    // Calls f(entry) for every formula, in anchor order.
    template <class F>
    void for_each(F&& f) const {
        for (const Rc<Chunk>& chunk : chunks_)
            for (const RefusedEntry& e : *chunk) f(e);
    }

    // This list with `changes` (in anchor order, each anchor once) made; the
    // chunks no change falls in are shared with this one.
    RefusedArrayList with(std::span<const RefusedChange> changes) const;
    // The formula at `anchor` set to wait for `array`, in place.
    void set(CellRef anchor, RefusedArray array);

    // Whether the two hold the very same chunks (one made from the other by
    // changes that changed nothing).
    bool same_chunks(const RefusedArrayList& other) const noexcept;

    friend bool operator==(const RefusedArrayList& a, const RefusedArrayList& b);

  private:
    using Chunk = std::vector<RefusedEntry>;

    // Appends `entries` (in order, after every entry held) as chunks of a
    // bounded size.
    void append(Chunk entries);
    // Appends the entries `changes` make (in order, after every entry held),
    // cut as append cuts them.
    void append_made(std::span<const RefusedChange> changes);

    std::vector<Rc<Chunk>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace calvix::model
