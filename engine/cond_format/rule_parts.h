// engine/cond_format/rule_parts.h — a rule formula split for evaluation at many
// cells: the parts of it that are the same at every cell are worked out once
// and handed to each cell's evaluation as bound values.
//
// A part is the same at every cell when it reads no relative reference, no
// defined name or table, nothing volatile (NOW, RAND, OFFSET, INDIRECT …),
// nothing of the cell it is evaluated at (ROW(), COLUMN(), the implicit
// intersection) and no LET or LAMBDA variable. Of such sub-trees, the
// largest that give a value become parts: `ROWS(HSTACK($A:$A,$B:$B*1))=A1`
// keeps `A1` for the cell and binds the ROWS call once. A sub-tree that
// gives a reference is never a part (what reads it may need the reference
// itself), nor is a lone constant or reference.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "calc/pass/eval_formula.h"
#include "core/cell_ref.h"
#include "core/clock.h"
#include "core/value.h"
#include "formula/expr.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

struct RuleFormulaParts {
    // The formula as written for the rule's base cell, each part replaced by
    // a name bound in `bindings`; empty when the text does not parse.
    formula::Expr tree;
    std::vector<calc::EvalBinding> bindings;
};

// Parses `text` (one leading "=" dropped), finds its parts and evaluates
// each at the base cell of sheet `sheet` of the workbook.
RuleFormulaParts split_rule_formula(const model::Workbook& workbook, std::uint64_t sheet,
                                    CellRef base, std::string_view text, const Clock& clock);

// The formula's value at (row, col): the tree moved from the base cell to
// the cell and evaluated there with the parts bound, what evaluating the
// whole moved formula there gives; #NAME? when the text did not parse.
Value eval_rule_formula_at(const RuleFormulaParts& parts, const model::Workbook& workbook,
                           std::uint64_t sheet, CellRef base, std::uint32_t row, std::uint32_t col,
                           const Clock& clock);

}  // namespace calvix::engine
