// engine/command_families/data/sort/sort_range.h — sorting the lines of a range: the
// three sort commands, the edit that moves every line's cells with what
// belongs to them (formulas rewritten, pictures, comments, hyperlinks, row
// records, drawn objects), and the move of one cell's formula that other
// row-rebuilding data tools share.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <span>

#include "core/function_ref.h"
#include "engine/command_families/data/sort/sort_keys.h"
#include "engine/command_kit/command_error.h"
#include "engine/limits.h"
#include "model/objects/anchor.h"

namespace calvix::model {
struct Cell;
struct Sheet;
}  // namespace calvix::model

namespace calvix::engine {

class Engine;

// Rewrites the relative references of the cell's formula for a move by
// (dr, dc); absolute parts stay, a reference moved off the grid becomes
// #REF!. The array block and the dynamic flag are kept; a formula that does
// not parse moves unchanged.
void move_cell_formula(model::Cell& cell, std::int64_t dr, std::int64_t dc);

// The cell holding an object's bottom-right corner and the corner's offset
// inside it.
struct FarCorner {
    std::uint32_t col = 0;
    std::uint32_t row = 0;
    double x = 0;
    double y = 0;
};
FarCorner object_far_corner(const model::Sheet& sheet, const model::Anchor& anchor);

// The anchor of an object after the lines `line_start`..`line_end` moved as
// `inverse` says (old offset → new offset), with `sheet` as it now stands.
model::Anchor reanchor_sorted_object(const model::Sheet& sheet, const model::Anchor& anchor,
                                     const FarCorner& far, bool by_columns,
                                     std::uint32_t line_start, std::uint32_t line_end,
                                     std::span<const std::uint32_t> inverse);

// Carries out a request: {"sorted": the span} or the refusal.
CommandResult run_sort(Engine& engine, const SortRequest& request);

// "data.sortAscending", "data.sortDescending" and "data.sort".
CommandResult sort_ascending(Engine& engine, const nlohmann::json& params);
CommandResult sort_descending(Engine& engine, const nlohmann::json& params);
CommandResult sort_command(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
