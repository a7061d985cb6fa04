// engine/command_families/pivot/pivot_conventions.h — what the pivot commands share:
// finding the pivot table a command names, the `replace` parameter, the one
// edit flow (cache, change, report rewritten in the pivot style's palette,
// all inside commit).
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "core/expected.h"
#include "core/function_ref.h"
#include "engine/command_kit/command_error.h"
#include "engine/pivot/pivot_refresh.h"
#include "model/objects/pivot_table.h"

namespace calvix::engine {

class Engine;
struct PivotCache;
struct Transaction;

struct PivotPosition {
    std::size_t sheet = 0;
    std::size_t index = 0;
};

// The `field` a pivot field or item command names, or the command's
// "missing `field`" error.
[[nodiscard]] calvix::Expected<std::string_view, CommandError> field_arg(
    std::string_view command, const nlohmann::json& params);

// The pivot table `pivot` names (a name, ASCII case-insensitive, or an id),
// the active sheet first; without it the one whose report holds the active
// cell, else the last one of the active sheet.
[[nodiscard]] calvix::Expected<PivotPosition, CommandError> resolve_pivot_arg(
    const Engine& engine, const nlohmann::json& params);

// Rewrites the report of the pivot at `at` inside the edit, recording the
// cells of its old and new area; the range it occupies, or the refresh's
// message. `cache` is the one the edit already built.
[[nodiscard]] calvix::Expected<RangeRef, CommandError> render_pivot(Transaction& tx,
                                                                    PivotPosition at, bool replace,
                                                                    const PivotCache* cache);

// A change to a copy of a pivot table's record, given the cache of its
// source; the command's own result members.
using PivotChange = FunctionRef<calvix::Expected<nlohmann::json, CommandError>(model::PivotTable&,
                                                                               const PivotCache&)>;

// The flow of an editing pivot command: resolve the pivot, then inside
// commit build its cache, change a copy, put it back, rewrite the report and
// add "range" to the result. Any failure leaves everything as it was.
CommandResult run_pivot_edit(Engine& engine, const nlohmann::json& params, PivotChange change);

}  // namespace calvix::engine
