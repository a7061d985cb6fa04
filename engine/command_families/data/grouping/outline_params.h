// engine/command_families/data/grouping/outline_params.h — what the outline commands hand
// to their edits: the lines a group or detail command acts on, the levels to
// show, and the summary positions to set.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

// Lines of one map: rows, or columns when `rows` is false.
struct OutlineTarget {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    bool rows = true;

    friend bool operator==(const OutlineTarget&, const OutlineTarget&) = default;
};

// "rows" or "cols" as a range text, else the last selected range, its rows
// or columns as "by" says (a block of whole columns gives its columns).
[[nodiscard]] calvix::Expected<OutlineTarget, CommandError> outline_target(
    const Engine& engine, const nlohmann::json& params);

// "data.group" and "data.ungroup" (`id`): the sheet and the lines.
struct GroupLinesArgs {
    std::size_t sheet = 0;
    OutlineTarget target;
};
[[nodiscard]] calvix::Expected<GroupLinesArgs, CommandError> group_lines_args(
    const Engine& engine, const nlohmann::json& params, std::string_view id);

// "data.hideDetail" and "data.showDetail": the lines and the level asked
// for (at most 7).
struct DetailArgs {
    OutlineTarget target;
    std::optional<std::uint8_t> level;
};
[[nodiscard]] calvix::Expected<DetailArgs, CommandError> detail_args(const Engine& engine,
                                                                     const nlohmann::json& params);

// "data.showLevels": the row and column levels to show, each 1 to 8.
struct ShowLevelsArgs {
    std::optional<std::uint8_t> rows;
    std::optional<std::uint8_t> cols;
};
[[nodiscard]] calvix::Expected<ShowLevelsArgs, CommandError> show_levels_args(
    const nlohmann::json& params);

// "data.outlineSettings": the sheet and the positions given as booleans.
struct OutlineSettingsArgs {
    std::size_t sheet = 0;
    std::optional<bool> summary_below;
    std::optional<bool> summary_right;
};
[[nodiscard]] calvix::Expected<OutlineSettingsArgs, CommandError> outline_settings_args(
    const Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
