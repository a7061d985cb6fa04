// engine/command_families/format/restyle.h — the one style edit of the formatting
// commands: a change of one style applied over ranges, whole rows and whole
// columns (each distinct old style changed once per run), the style in
// effect at the active cell, and the shared tail every style command runs
// (target, protection check, the edit inside commit).
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"
#include "core/expected.h"
#include "core/function_ref.h"
#include "engine/command_kit/command_error.h"
#include "engine/commit/transaction.h"
#include "engine/limits.h"
#include "model/cells/cell_store.h"
#include "model/styles/style.h"
#include "model/styles/style_table.h"

namespace calvix::engine {

class Engine;

// What a style command does to one style: the old style id in, the id of
// the changed style (interned in the table) out. It depends only on the old
// style, never on where the style is used.
using StyleChange = FunctionRef<std::uint32_t(model::StyleTable&, std::uint32_t)>;

// The refusal of a sheet whose protection does not allow formatting cells.
inline constexpr std::string_view kProtectedCellsMessage =
    "The cell or chart you're trying to change is on a protected sheet.";
// A change of locked or hidden on a protected sheet.
inline constexpr std::string_view kCellProtectionMessage =
    "You can't change cell protection on a protected sheet. Unprotect it first.";
// Cells one cell-by-cell range may visit, and the tallest range whose rows
// are queued for re-measuring.

struct CellStyleAt {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    std::uint32_t style = 0;
};

// Every stored cell inside `range` with its own style, row-major.
std::vector<CellStyleAt> collect_range_styles(const model::CellStore& cells, const RangeRef& range);

// Appends (sheet, row) for every row from `first` to `last`.
void push_range_rows(std::vector<SheetRow>& rows, std::uint64_t sheet, std::uint32_t first,
                     std::uint32_t last);

// The edit: applies `change` over `ranges` of sheet `sheet` of the working
// copy. Whole columns and whole rows write their line records and the stored
// cells inside; other ranges go cell by cell (at most 4,000,000 cells) and
// write only positions whose style changes. Records no changed cell; the
// rows it touches go to `tx.rows`. Null, or the first refusal (nothing is
// kept then: commit drops the copy).
CommandResult restyle_ranges(Transaction& tx, std::size_t sheet,
                             const std::vector<RangeRef>& ranges, StyleChange change,
                             bool sheet_protected);

// A copy of the style in effect at the active cell of the active sheet.
[[nodiscard]] calvix::Expected<model::Style, CommandError> active_cell_style(const Engine& engine);

// The target of a style command: sheet and ranges from the parameters (the
// selection by default), and whether the sheet is protected. Fails with the
// readers' errors, "no workbook open", or (with `refuse`) the protected-sheet
// refusal when the protection does not allow formatting cells.
struct StyleTarget {
    std::size_t sheet = 0;
    std::vector<RangeRef> ranges;
    bool sheet_protected = false;
    bool format_allowed = true;  // unprotected, or the protection allows formatting
};
[[nodiscard]] calvix::Expected<StyleTarget, CommandError> style_target(const Engine& engine,
                                                                       const nlohmann::json& params,
                                                                       bool refuse = true);

// style_target, then restyle_ranges inside one commit: the shared tail of
// the style commands. Null on success.
CommandResult run_restyle(Engine& engine, const nlohmann::json& params, StyleChange change);

}  // namespace calvix::engine

namespace calvix::engine {

// The id of style `id` changed by `edit` (a callable taking a Style&),
// interned in `styles`.
template <class Edit>
std::uint32_t changed_style(model::StyleTable& styles, std::uint32_t id, Edit&& edit) {
    model::Style s = styles.get(id);
    edit(s);
    return styles.intern(std::move(s));
}

}  // namespace calvix::engine
