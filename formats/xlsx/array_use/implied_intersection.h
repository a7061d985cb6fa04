// formats/xlsx/array_use/implied_intersection.h — the implicit intersections that
// programs without dynamic arrays apply to a plain cell formula, made
// explicit as @ when a file is read and left implicit again when it is
// written, so a formula keeps its single-cell meaning both ways.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/cell_ref.h"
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

// Follows the formulas a sheet's reading stores, to tell once the workbook
// is read whether any of them needs an implied @ without walking the sheet
// again. Only a plain formula holding a multi-cell reference, a name, a
// table reference, an array constant or a call may need one. A formula
// filled down a column is one tree block moved cell by cell, and a block
// whose references span the same wherever it is moved, without names or
// table references, needs the same @ in every copy: one copy of each such
// block is kept and asked. Any other formula that may need one, or more
// blocks than are kept, makes the sheet walked as before.
class ImpliedIntersectionNeed {
  public:
    void note(const model::Formula& formula, CellRef at);
    // True when no formula noted needs an @ in sheet `sheet` of `workbook`
    // (read whole, names and tables included).
    bool none_needed(const model::Workbook& workbook, std::size_t sheet) const;

  private:
    struct Block {
        formula::Expr tree;  // a copy as it lies in its cell; holds the block
        const void* store = nullptr;
        CellRef at;
        bool asked = false;  // may need an @: asked once the workbook is read
    };

    static constexpr std::size_t kMaxBlocks = 32;

    bool walk_ = false;  // the sheet must be walked
    std::vector<Block> blocks_;
    std::size_t last_ = 0;  // the block the last formula noted was a copy of
    std::vector<formula::Node> pending_;
};

// Gives every plain cell formula of a workbook just read from a file (not
// dynamic, not an array formula) its implied @. Names and tables must be
// read first: they decide which operands may be multi-valued. A sheet whose
// entry in `needs` (by index) shows that none of its formulas needs one is
// not walked, unless the plain evaluation is asked for.
void apply_implied_intersections(
    model::Workbook& workbook,
    const std::vector<std::optional<ImpliedIntersectionNeed>>& needs = {});

}  // namespace calvix::xlsx
