// engine/command_families/sheet/tabs/sheet_insert.h — insert_sheet: the one way an edit
// adds a sheet to its workbook, for every command that makes a sheet (a new
// blank sheet, a report, a forecast, a PivotTable's own sheet).
#pragma once

#include <cstddef>
#include <string_view>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"
#include "model/sheet.h"

namespace calvix::engine {

struct Transaction;

// Inserts `sheet` into the edit's workbook at position `before` (past the
// end: last) and gives the position p it took. The sheet-scoped defined names
// move with their sheets, p becomes the active sheet with a fresh selection
// (A1), the edit is marked structural, and once commit publishes the edit
// the document's per-sheet saved selections gain a fresh entry at p and keep
// the selection the formerly active sheet had. A name
// that breaks a sheet-name rule fails with the rule's sentence, adding
// nothing.
[[nodiscard]] calvix::Expected<std::size_t, CommandError> insert_sheet(Transaction& tx,
                                                                       std::size_t before,
                                                                       model::SheetPtr sheet);
// The same with a new blank sheet named `name`.
[[nodiscard]] calvix::Expected<std::size_t, CommandError> insert_sheet(Transaction& tx,
                                                                       std::size_t before,
                                                                       std::string_view name);

}  // namespace calvix::engine
