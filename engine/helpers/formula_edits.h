// engine/helpers/formula_edits.h — carrying every formula of a workbook
// through an edit of one sheet's cells (a block of cells moved on its sheet or
// to another sheet), so references keep pointing at the cells they meant.
#pragma once

#include <string_view>

#include "formula/rewrite.h"
#include "model/workbook.h"

namespace calvix::engine {

// Carries every cell formula of every sheet and every defined name of
// `workbook` through `edit` of the sheet named `edited_sheet`. References
// without a sheet part count as pointing at the formula's own sheet; in a
// defined name only references naming the edited sheet are carried. Array
// blocks are kept as they are. Texts that do not parse are left alone; a
// formula whose references did not change keeps its shared record, and a
// sheet without a changed formula is not copied.
void rewrite_formulas_for_edit(model::Workbook& workbook, std::string_view edited_sheet,
                               const formula::SheetEdit& edit);

}  // namespace calvix::engine
