// engine/command_families/sheet/structure_edits.h — carrying a workbook through one
// structural edit of one sheet: a bare range, one formula text, and the
// workbook-wide pass every structural command runs once per edit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/cell_ref.h"
#include "core/function_ref.h"
#include "engine/helpers/formula_edits.h"
#include "formula/rewrite.h"

namespace calvix::model {
struct Sheet;
}

namespace calvix::engine {

struct Transaction;

// A formula text (without "=") of sheet `host` carried through `edit` of
// `edited`; a text that does not parse comes back unchanged.
std::string rewrite_text_for_edit(std::string_view text, std::string_view host,
                                  std::string_view edited, const formula::SheetEdit& edit);

// The formulas of the data validations and conditional formats of `sheet`
// carried through `edit` of `edited`; `write` gives the sheet for writing,
// asked only when some formula changes. `moved_first` gives, for rule k of the
// list (validations first, then formats), how far the edit moved the rule's
// first cell: references written without "$" keep their offset from that
// cell, every other reference follows as in a cell formula.
struct RuleShift {
    std::int64_t dr = 0;
    std::int64_t dc = 0;
};
void carry_rule_formulas(const model::Sheet& sheet, FunctionRef<model::Sheet&()> write,
                         std::string_view edited, const formula::SheetEdit& edit,
                         FunctionRef<RuleShift(bool validation, std::size_t index)> moved_first);

// The workbook pass of one edit of sheet `edited`, run after the sheet moved
// its cells and carried its own contents: the edit is recorded in the
// transaction's list, every cell formula and defined name is carried (array
// ranges of the edited sheet too, for line and cell edits), then chart,
// sparkline and pivot sources and the rule formulas of the other sheets.
// Sheets with nothing that changes are not copied.
void adjust_workbook_for_edit(Transaction& tx, std::string_view edited,
                              const formula::SheetEdit& edit);

}  // namespace calvix::engine
