// engine/command_families/pivot/pivot_routines.cpp — the shared PivotTable and slicer
// routines.
#include "engine/command_families/pivot/pivot_routines.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/name_compare.h"
#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "model/workbook.h"

namespace calvix::engine {

// Shared helpers for the pivot and slicer commands: name checks that ignore ASCII case, errors
// tied to a command id, and a walk that flattens an item tree into index paths. next_field_name
// advances the caller's counter past each number it tries, so with the counter at 1 and "Field1"
// taken it returns "Field2" and leaves 3. At UINT32_MAX the counter stays put and that name is
// returned even if taken, which ends the loop.
std::string next_field_name(std::uint32_t& counter, std::span<const model::PivotCalcField> fields) {
    while (true) {
        const std::uint32_t n = counter;
        counter = n == UINT32_MAX ? n : n + 1;
        std::string candidate = "Field" + std::to_string(n);
        const bool taken = std::any_of(fields.begin(), fields.end(), [&](const auto& f) {
            return eq_ignore_ascii_case(f.name, candidate);
        });
        if (!taken || n == UINT32_MAX) return candidate;
    }
}

bool caption_in_use(std::span<const model::PivotValue> values, std::optional<std::size_t> except,
                    std::string_view caption) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Skipping the field being renamed lets it keep its own caption or change only the case.
        if (except && *except == i) continue;
        if (eq_ignore_ascii_case(values[i].name, caption)) return true;
    }
    return false;
}

CommandError slicer_missing_column_error(std::string_view column) {
    return CommandError::invalid_fmt(command_ids::kInsertSlicer,
                                     "table has no column `" + std::string(column) + "`");
}

CommandError pivot_no_sheet_error(std::string_view sheet) {
    return CommandError::invalid_fmt(command_ids::kInsertPivotTable,
                                     "no sheet named `" + std::string(sheet) + "`");
}

CommandError pivot_not_a_cell_error(std::string_view text) {
    return CommandError::invalid_fmt(command_ids::kInsertPivotTable,
                                     "not a cell: `" + std::string(text) + "`");
}

CommandError show_details_unavailable() {
    return CommandError::not_available(command_ids::kPivotShowDetails,
                                       "select a value cell in a PivotTable");
}

CommandResult pivot_options_result(const Engine& engine, std::size_t sheet, std::size_t pivot) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const model::Sheet* s = (*doc)->workbook().find_sheet(sheet);
    // The position comes from the caller and may no longer exist, so both parts are checked before
    // indexing.
    if (!s || pivot >= s->pivots->size())
        return std::unexpected(CommandError::message("There's no such PivotTable."));
    return nlohmann::json{{"enableShowDetails", (*s->pivots)[pivot].enable_show_details}};
}

// `path` is a shared scratch buffer: each item is pushed, used and popped, so the caller gets it
// back as it was. Results are appended to `out`, which isn't cleared.
void collect_pivot_item_paths(std::span<const PivotItemNode> items, std::size_t depth,
                              std::span<const std::vector<std::string>> collapsed,
                              std::span<const std::vector<std::string>> names, bool with_parents,
                              std::vector<std::size_t>& path,
                              std::vector<std::pair<std::vector<std::size_t>, bool>>& out) {
    for (const PivotItemNode& item : items) {
        path.push_back(item.index);
        // An index or level without a name yields an empty name instead of reading out of bounds.
        const std::string_view name = depth < names.size() && item.index < names[depth].size()
                                          ? std::string_view(names[depth][item.index])
                                          : std::string_view();
        // The number of name lists sets the depth: with two lists, items at depth 1 are leaves and
        // any children under them are ignored.
        const bool last_level = depth + 1 >= names.size();
        const bool is_collapsed =
            depth < collapsed.size() &&
            std::any_of(collapsed[depth].begin(), collapsed[depth].end(),
                        [&](const std::string& c) { return eq_ignore_ascii_case(c, name); });
        if (last_level || is_collapsed || item.children.empty()) {
            out.emplace_back(path, false);
        } else {
            collect_pivot_item_paths(item.children, depth + 1, collapsed, names, with_parents, path,
                                     out);
            // `path` again ends at this item once the recursion has popped its own entries. For
            // item 0 with children 0 and 1, the output is [0,0], [0,1], then [0] marked true.
            if (with_parents) out.emplace_back(path, true);
        }
        path.pop_back();
    }
}

}  // namespace calvix::engine
