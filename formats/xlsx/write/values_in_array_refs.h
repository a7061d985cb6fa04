// formats/xlsx/write/values_in_array_refs.h — ValuesInArrayRefs: the values
// of a sheet's own that a save writes inside the ref of a legacy array
// formula whose block does not lie there, and the save's sentence naming
// them.
//
// A reader takes a value inside an array formula's ref (other than at its
// top-left cell, and after the formula in the file) as the array's cached
// value and drops it. A legacy array placed over its ref leaves none of the
// sheet's own values there; one whose ref lies elsewhere than the block it
// fills from its own cell, or whose block could not be placed, leaves its
// ref's cells free, and a value typed there is saved where the next opening
// drops it. The ref is written as read, so the sheet's values are written
// too, and the save names them. The refs are looked at only on sheets that
// hold such formulas, which a sheet the program filled itself never does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/cell_ref.h"
#include "formats/xlsx/array_range_index.h"

namespace calvix::xlsx {

class ValuesInArrayRefs {
  public:
    // A legacy array formula written with `ref`; `filled` is the range its
    // block fills, none when it could not be placed.
    void formula(const RangeRef& ref, const std::optional<RangeRef>& filled) {
        if (!filled || *filled != ref) refs_.add(ref);
    }
    // A value of the cell's own written at `at`, after every formula before
    // it in the file.
    void value(CellRef at) {
        if (refs_.empty() || !refs_.covers(at)) return;
        if (count_++ == 0) first_ = at;
    }

    std::uint64_t count() const noexcept { return count_; }

    // The save's sentence for sheet `sheet`, none when no value was written
    // where a reader drops it.
    std::optional<std::string> note(std::string_view sheet) const;

  private:
    ArrayRangeIndex refs_;
    std::uint64_t count_ = 0;
    CellRef first_{};
};

}  // namespace calvix::xlsx
