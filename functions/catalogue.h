// functions/catalogue.h — FunctionCatalogue, the one table of worksheet
// functions that formulas call by name, and the lookups into it.
//
// The catalogue is built once from the family sections in a fixed order and
// is read-only afterwards; a record's position is its index in that order.
// Formulas reach it through find_function (the process-wide catalogue, built
// on first use under a guard so concurrent first users wait for one build);
// code that holds a catalogue of its own uses FunctionCatalogue::find.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "functions/catalogue_entry.h"
#include "functions/name_index.h"

namespace calvix::functions {

class FunctionCatalogue {
  public:
    // The entries in order with their name index; when a name occurs twice
    // the first record keeps it. Entries are taken as they are (no flags are
    // added, nothing is checked).
    static FunctionCatalogue from_entries(std::vector<FunctionEntry> entries);

    // The entry named `name`, or nullptr. Unicode white space around the
    // name is ignored, ASCII letters match either case, and any run of the
    // prefixes "_XLFN." and "_XLWS." (any case, any mix) is skipped.
    const FunctionEntry* find(std::string_view name) const noexcept;

    // The first entry whose stored-cell walk is `walk` (the SUM and COUNT
    // that the walk of SUM, COUNT and AVERAGE adds values up with), or
    // nullptr; None gives nullptr.
    const FunctionEntry* walk_entry(StoredCellWalk walk) const noexcept;

    // All entries in catalogue order.
    std::span<const FunctionEntry> entries() const noexcept { return entries_; }
    std::size_t size() const noexcept { return entries_.size(); }

  private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;

    std::vector<FunctionEntry> entries_;
    NameIndex index_;
    // Per StoredCellWalk value, the position of its first entry.
    std::array<std::uint32_t, 4> walk_positions_{kNone, kNone, kNone, kNone};
};

// A new catalogue: every section in the fixed order, each entry's
// single_cell_flags set from its single_cell_rule, the index built. The tables are
// checked (catalogue_problems); a fault there is a bug in the tables and
// throws std::logic_error.
FunctionCatalogue build_function_catalogue();

// The process-wide catalogue: built on the first call, the same afterwards.
const FunctionCatalogue& function_catalogue_init();

// function_catalogue_init().find(name).
const FunctionEntry* find_function(std::string_view name);

// The faults of a list of entries, one sentence each, none when it is sound:
// a name that is not upper-case letters, digits and dots (an unlisted row
// may use '_' too), a name given twice, no argument kinds, neither an
// implementation nor a lazy form, a single-cell rule of other characters
// than 0 and 1, a minimum arity above the maximum or above the call limit of
// 255 arguments.
std::vector<std::string> catalogue_problems(std::span<const FunctionEntry> entries);

}  // namespace calvix::functions
