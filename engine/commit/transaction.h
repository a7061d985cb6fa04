// engine/commit/transaction.h — commit: the one way a command changes a
// workbook. The edit works on a Transaction (a cheap copy of the active
// document's workbook and selection, plus what the edit records); commit then
// keeps table headers in step, runs the guards, logs the changed cells,
// recalculates, re-measures row heights and publishes the copy — or, on any
// error, keeps nothing.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <utility>
#include <vector>

#include "calc/base/cell_key.h"
#include "calc/base/limits.h"
#include "core/cell_ref.h"
#include "core/expected.h"
#include "core/function_ref.h"
#include "core/value.h"
#include "engine/command_kit/command_error.h"
#include "engine/document.h"
#include "engine/limits.h"
#include "engine/selection.h"
#include "model/workbook.h"

namespace calvix::engine {

class Engine;

// A cell the edit changed: (sheet index, row, column), the very key the
// recalculation takes, so the list goes to it without a copy.
using ChangedCell = calc::CellKey;

struct SheetRow {
    std::uint64_t sheet = 0;
    std::uint32_t row = 0;

    friend auto operator<=>(const SheetRow&, const SheetRow&) = default;
};

// A change of sheet positions an edit made, in the order made: once the edit
// is published, commit keeps the document's per-sheet saved selections in
// step (a failed edit leaves them as they were).
struct SheetSlotChange {
    enum class Kind : std::uint8_t {
        Insert,  // a sheet came in at `to`: it has no saved selection yet
        Remove,  // the sheet at `from` went, with its saved selection
        Move,    // the sheet at `from` went to `to`, with its saved selection
        // The active sheet changed: the selection the document had before the
        // edit is saved for the sheet now at `from`, and the one saved for
        // `to` (A1 when none) becomes the current selection.
        Switch,
    };
    Kind kind = Kind::Insert;
    std::size_t from = 0;
    std::size_t to = 0;
};

struct Transaction {
    // The working copy: sheets and bands shared until written.
    model::Workbook workbook;
    // Every cell whose content or style the edit set or removed.
    std::vector<ChangedCell> changed;
    // Rows to measure again although no cell content changed.
    std::vector<SheetRow> rows;
    std::vector<StructureEdit> structure_edits;
    Selection& selection;
    std::vector<SheetSlotChange> sheet_slots;
    // Recalculate fully and skip the array-part guard.
    bool structural = false;
    // The edit applied the protection rules itself.
    bool skip_protection = false;
    // The edit found nothing to change: commit publishes nothing and returns
    // the edit's value (no new version, so no undo step).
    bool nothing_changed = false;
    // The LAMBDA work the edit's own evaluations share (a pivot report's
    // calculated fields): the document's, which tests may lower.
    std::uint64_t lambda_budget = calc::kLambdaBudget;

    // Write access to sheet `index` of the working copy, or "no such sheet".
    [[nodiscard]] calvix::Expected<model::Sheet*, CommandError> sheet_mut(std::size_t index);

    // -- Cell writes that record themselves ---------------------------------
    // Each writes into sheet `sheet` of the working copy through the sheet's
    // own write (model/sheet.h) and records the cell as changed, so commit
    // recalculates what reads it. "no such sheet", or the sheet's refusal of
    // the position (nothing written or recorded then).

    [[nodiscard]] calvix::Expected<void, CommandError> set_cell(std::size_t sheet,
                                                                std::uint32_t row,
                                                                std::uint32_t col,
                                                                model::Cell cell);
    // Stores the value with no formula and the effective style.
    [[nodiscard]] calvix::Expected<void, CommandError> set_value(std::size_t sheet,
                                                                 std::uint32_t row,
                                                                 std::uint32_t col, Value value);
    // Gives the position a style, keeping value, formula and picture.
    [[nodiscard]] calvix::Expected<void, CommandError> set_cell_style(std::size_t sheet,
                                                                      std::uint32_t row,
                                                                      std::uint32_t col,
                                                                      std::uint32_t style);
    // Removes the cell and any picture (a position without a cell is still
    // recorded: it may have shown a spilled value).
    [[nodiscard]] calvix::Expected<void, CommandError> remove_cell(std::size_t sheet,
                                                                   std::uint32_t row,
                                                                   std::uint32_t col);
    // Takes out the cells inside `range` (see Sheet::take_range), each
    // recorded.
    [[nodiscard]] calvix::Expected<std::vector<std::pair<CellRef, model::Cell>>, CommandError>
    take_range(std::size_t sheet, const RangeRef& range);

    // Records a cell changed by other means: a CellBatch's writes, or a
    // formula to evaluate again although its cell was not written.
    void record(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) {
        changed.push_back({sheet, row, col});
    }
};

using Edit = FunctionRef<CommandResult(Transaction&)>;

// Runs `edit` as one transaction on the active document.
CommandResult commit(Engine& engine, Edit edit);

}  // namespace calvix::engine
