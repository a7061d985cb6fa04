// engine/commit/guards.h — the two guards every commit runs before it
// publishes: changes to locked cells of protected sheets (unless an
// allow-edit range lets them through) and changes to part of an array
// formula's result.
//
// Both compare the edited copy with the version the document holds, sheet by
// sheet; a sheet the edit did not touch is the same shared sheet and costs
// nothing, and inside a touched sheet only the cells of copied bands are
// compared (CellStore::diff). They look at cell content only: formatting is
// never refused here.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/command_kit/command_error.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

using UnlockedRanges = std::vector<std::pair<std::string, std::string>>;

// What refuses an edit that would change some cells of an array formula's
// block but not all of them.
inline constexpr char kArrayPartMessage[] = "You can't change part of an array.";

// Equal cell content: formulas by text and array block (values not
// compared), constants by value; the style is never compared. An absent cell
// equals a present one without formula and with an Empty value.
bool cell_content_eq(model::CellPtr a, model::CellPtr b);

[[nodiscard]] calvix::Expected<void, CommandError> check_protected_cells(
    const model::Workbook& old_book, const model::Workbook& edited, const UnlockedRanges& unlocked);
// None when an allow-edit range of the (old) sheet lets the cell change, else
// the reason.
std::optional<std::string> check_edit_ranges(const model::Sheet& sheet, std::uint32_t row,
                                             std::uint32_t col, const UnlockedRanges& unlocked);
[[nodiscard]] calvix::Expected<void, CommandError> check_array_parts(
    const model::Workbook& old_book, const model::Workbook& edited);

}  // namespace calvix::engine
