// engine/command_families/data/grouping/outline_params.cpp — reading the outline
// commands' parameters.
#include "engine/command_families/data/grouping/outline_params.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "core/limits.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_kit/param_readers.h"
#include "engine/document.h"
#include "engine/engine_access.h"

namespace calvix::engine {

namespace {

// Turns the outline commands' JSON parameters into typed arguments, or into a CommandError when
// that fails. group_lines_args and detail_args both get their lines from outline_target, which
// prefers lines named in the parameters and falls back to the active document's selection.
// show_levels_args works from the parameters alone. Levels are limited here before they are
// narrowed to a byte.
OutlineTarget rows_of(const RangeRef& r) {
    return {r.start.row, r.end.row, true};
}
OutlineTarget cols_of(const RangeRef& r) {
    return {r.start.col, r.end.col, false};
}

}  // namespace

calvix::Expected<OutlineTarget, CommandError> outline_target(const Engine& engine,
                                                             const nlohmann::json& params) {
    // `rows` wins when both are readable; a value param_range gives nothing for falls through to
    // the next source instead of ending in an error here.
    if (auto r = param_range(params, "rows", LoneLine::Whole)) return rows_of(*r);
    if (auto r = param_range(params, "cols", LoneLine::Whole)) return cols_of(*r);
    auto doc = active_document(engine);
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const Selection& selection = (*doc)->selection;
    // With no selected ranges the active cell stands in as a one-cell range, so `last` is usable
    // below.
    const RangeRef last = selection.ranges.empty() ? RangeRef{selection.active, selection.active}
                                                   : selection.ranges.back();
    const std::string_view by_text = param_str(params, "by").value_or("");
    if (by_text == "rows") return rows_of(last);
    if (by_text == "cols" || by_text == "columns") return cols_of(last);
    // Without a usable `by`, the shape decides. Columns 2 to 3 over rows 0 to kLastRow give {2, 3,
    // false}; a block spanning the whole sheet meets both tests and gives rows.
    const bool all_rows = last.start.row == 0 && last.end.row == kLastRow;
    const bool all_cols = last.start.col == 0 && last.end.col == kLastCol;
    if (all_rows && !all_cols) return cols_of(last);
    return rows_of(last);
}

calvix::Expected<GroupLinesArgs, CommandError> group_lines_args(const Engine& engine,
                                                                const nlohmann::json& params,
                                                                std::string_view id) {
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    auto doc = active_document(engine);
    const bool on_active = doc && (*doc)->active_sheet() == *sheet;
    // The check comes before outline_target, whose fallback would take lines from the active
    // sheet's selection and pair them with another sheet's index.
    if (!on_active && !param_member(params, "rows") && !param_member(params, "cols"))
        return std::unexpected(CommandError::invalid(
            id, "missing `rows` or `cols`: the selection is on the active sheet"));
    auto target = outline_target(engine, params);
    if (!target) return std::unexpected(target.error());
    return GroupLinesArgs{*sheet, *target};
}

calvix::Expected<DetailArgs, CommandError> detail_args(const Engine& engine,
                                                       const nlohmann::json& params) {
    auto target = outline_target(engine, params);
    if (!target) return std::unexpected(target.error());
    DetailArgs out{*target, std::nullopt};
    // Capped before the cast: 300 becomes 7, where a bare cast would give 44. An absent level
    // stays nullopt.
    if (auto level = param_u32(params, "level"))
        out.level = static_cast<std::uint8_t>(std::min<std::uint32_t>(*level, 7));
    return out;
}

calvix::Expected<ShowLevelsArgs, CommandError> show_levels_args(const nlohmann::json& params) {
    // 0 becomes 1 and 257 becomes 8; narrowing first would turn 257 into 1.
    auto clamp = [](std::uint32_t v) {
        return static_cast<std::uint8_t>(std::clamp<std::uint32_t>(v, 1, 8));
    };
    ShowLevelsArgs out;
    if (auto rows = param_u32(params, "rows")) out.rows = clamp(*rows);
    if (auto cols = param_u32(params, "cols")) out.cols = clamp(*cols);
    if (!out.rows && !out.cols)
        return std::unexpected(CommandError::invalid(
            command_ids::kDataShowLevels,
            "give `rows` or `cols`: the outline level to show (1 = top-level summaries only)"));
    return out;
}

calvix::Expected<OutlineSettingsArgs, CommandError> outline_settings_args(
    const Engine& engine, const nlohmann::json& params) {
    auto sheet = sheet_arg(engine, params);
    if (!sheet) return std::unexpected(sheet.error());
    return OutlineSettingsArgs{*sheet, param_bool(params, "summaryBelow"),
                               param_bool(params, "summaryRight")};
}

}  // namespace calvix::engine
