// formats/xlsx/array_use/implied_intersection.h — the implicit intersections that
// programs without dynamic arrays apply to a plain cell formula, made
// explicit as @ when a file is read and left implicit again when it is
// written, so a formula keeps its single-cell meaning both ways.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "formula/expr.h"

namespace calvix::model {
class Formula;
struct Workbook;
}  // namespace calvix::model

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
// read first: they decide which operands may be multi-valued. The sheets
// whose entry in `none_needed` is true (by index) are known to hold no
// formula that may need one (ImpliedIntersectionNeed) and are not walked,
// unless the plain evaluation is asked for.
void apply_implied_intersections(model::Workbook& workbook,
                                 const std::vector<bool>& none_needed = {});

// Follows the formulas a sheet's reading stores and tells whether any of
// them may need an implied @: only a plain formula holding a multi-cell
// reference, a name, a table reference, an array constant or a call may,
// and the pass over a workbook just read leaves out the sheets where none
// does. A formula filled down a column is one tree block moved cell by
// cell: the block last found to need none is held, and its copies pass by
// with one comparison.
class ImpliedIntersectionNeed {
  public:
    void note(const model::Formula& formula);
    bool may_need() const noexcept { return may_need_; }

  private:
    bool may_need_ = false;
    formula::Expr plain_;  // holds the block compared with, so that no other takes its place
    const void* plain_block_ = nullptr;
    std::vector<formula::Node> pending_;
};

}  // namespace calvix::xlsx
