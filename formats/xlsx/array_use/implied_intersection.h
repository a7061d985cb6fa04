// formats/xlsx/array_use/implied_intersection.h — the implicit intersections that
// programs without dynamic arrays apply to a plain cell formula, made
// explicit as @ when a file is read and left implicit again when it is
// written, so a formula keeps its single-cell meaning both ways.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "formula/expr.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::xlsx {

// The tree with @ at every place where a program without dynamic arrays
// intersects implicitly (see `mark_implied_intersections`); none when no
// place needs one or the analysis could not tell.
std::optional<formula::Expr> with_implied_intersections(const model::Workbook& workbook,
                                                        std::size_t sheet, std::uint32_t row,
                                                        std::uint32_t col,
                                                        const formula::Expr& tree);

// The tree without its @ when they are exactly the implied ones, so that a
// plain formula without them means the same to any program; none when the
// tree holds no @ or holds one that a plain formula would not imply.
std::optional<formula::Expr> without_implied_intersections(const model::Workbook& workbook,
                                                           std::size_t sheet, std::uint32_t row,
                                                           std::uint32_t col,
                                                           const formula::Expr& tree);

// Gives every plain cell formula of a workbook just read from a file (not
// dynamic, not an array formula) its implied @. Names and tables must be
// read first: they decide which operands may be multi-valued.
void apply_implied_intersections(model::Workbook& workbook);

}  // namespace calvix::xlsx
