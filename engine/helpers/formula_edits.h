// engine/helpers/formula_edits.h — carrying every formula of a workbook
// through an edit of one sheet's cells (a block of cells moved on its sheet or
// to another sheet), so references keep pointing at the cells they meant.
#pragma once

#include <optional>
#include <string_view>

#include "core/cell_ref.h"
#include "formula/rewrite.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// Carries every cell formula of every sheet and every defined name of
// `workbook` through `edit` of the sheet named `edited_sheet`. References
// without a sheet part count as pointing at the formula's own sheet; in a
// defined name only references naming the edited sheet are carried. Array
// blocks of the edited sheet follow line and cell edits (a block the edit
// deletes is dropped, the formula kept) and stay as they are through block
// moves. Texts that do not parse are left alone; a
// formula whose references did not change keeps its shared record, and a
// sheet without a changed formula is not copied.
// `range` of the edited sheet carried through `edit`, corners ordered; none
// when the edit deleted it or pushed it off the sheet.
std::optional<RangeRef> shift_range_ref(const RangeRef& range, const formula::SheetEdit& edit);

void rewrite_formulas_for_edit(model::Workbook& workbook, std::string_view edited_sheet,
                               const formula::SheetEdit& edit);

}  // namespace calvix::engine
