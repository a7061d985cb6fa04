// engine/helpers/goto_reference.h — what a Go To reference names: a typed
// text (a cell, a range, a sheet-qualified range, a defined name or a table)
// resolved to ranges on one sheet, and the list of defined names the Go To
// dialog offers from the active sheet.
//
// Nothing here fails loudly: every text that does not resolve (unknown sheet,
// unknown name, a name spread over two sheets, too many areas, too deep a
// chain of names) gives none, and the command says so in its own words.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"
#include "engine/limits.h"

namespace calvix::model {
struct DefinedName;
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

struct GotoTarget {
    std::vector<RangeRef> ranges;
    std::size_t sheet = 0;
    // Reached through a defined name or a table, not written as a reference.
    bool via_name = false;
};

// The parts of a list of references: split at commas outside parentheses and
// outside quoted sheet names, each part as written (blanks kept). An empty
// text gives one empty part, a text ending in a comma an empty last part.
std::vector<std::string_view> split_reference_list(std::string_view text);

// One reference text, read in the context of sheet `sheet`.
std::optional<GotoTarget> resolve_goto_reference(const model::Workbook& workbook, std::size_t sheet,
                                                 std::string_view text, std::uint32_t depth);

// The ranges (and their sheet) a defined name refers to.
std::optional<std::pair<std::vector<RangeRef>, std::size_t>> resolve_name_ranges(
    const model::Workbook& workbook, const model::DefinedName& name, std::size_t sheet,
    std::uint32_t depth);

// The label under which Go To lists `name` from sheet `sheet`: a name of this
// sheet as it is, a name of another sheet as 'Sheet'!Name (none when its
// sheet is gone), a workbook-wide one as it is unless `local` (the
// case-folded names of this sheet's own names) holds it.
std::optional<std::string> goto_name_label(const model::Workbook& workbook, std::size_t sheet,
                                           const std::set<std::string>& local,
                                           const model::DefinedName& name);

// The names to offer from sheet `sheet`, sorted ignoring case: names of this
// sheet and workbook-wide ones (a local name hides a workbook-wide one of the
// same name), names of other sheets as Sheet!Name; hidden names and names
// that resolve to no range are left out.
std::vector<std::string> goto_named_ranges(const model::Workbook& workbook, std::size_t sheet);

}  // namespace calvix::engine
