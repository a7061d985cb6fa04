// engine/command_families/pivot/pivot_routines.h — small routines the PivotTable and
// slicer commands share: free names for calculated fields, taken value
// captions, the walk over a report's item tree, the options result and the
// commands' error texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/command_kit/command_error.h"
#include "model/objects/pivot_table.h"

namespace calvix::engine {

class Engine;

// "Field" followed by the counter's number, the counter advancing past each
// try, until the name is no calculated field's (ASCII case ignored).
std::string next_field_name(std::uint32_t& counter, std::span<const model::PivotCalcField> fields);

// True when a value field other than the one at `except` has the caption
// (ASCII case ignored; other characters must match).
bool caption_in_use(std::span<const model::PivotValue> values, std::optional<std::size_t> except,
                    std::string_view caption);

// The slicer command's refusal of a column the table does not have.
CommandError slicer_missing_column_error(std::string_view column);

CommandError pivot_no_sheet_error(std::string_view sheet);
CommandError pivot_not_a_cell_error(std::string_view text);
CommandError show_details_unavailable();

// {"enableShowDetails": …} of PivotTable `pivot` of sheet `sheet` of the
// active document; "There's no such PivotTable." when there is none.
CommandResult pivot_options_result(const Engine& engine, std::size_t sheet, std::size_t pivot);

// One item of a report level: its index in the field's item list and the
// items under it.
struct PivotItemNode {
    std::size_t index = 0;
    std::vector<PivotItemNode> children;
};

// The item paths (indexes from the outermost level down) of `items` at
// `depth`, depth first: a leaf, a collapsed item (its name among
// `collapsed[depth]`, ASCII case ignored) or an item of the last level gives
// (path, false); an item walked into gives (path, true) after its children
// when `with_parents`.
void collect_pivot_item_paths(std::span<const PivotItemNode> items, std::size_t depth,
                              std::span<const std::vector<std::string>> collapsed,
                              std::span<const std::vector<std::string>> names, bool with_parents,
                              std::vector<std::size_t>& path,
                              std::vector<std::pair<std::vector<std::size_t>, bool>>& out);

}  // namespace calvix::engine
