// engine/commit/transaction.h — commit: the one way a command changes a
// workbook. The edit works on a Transaction (a cheap copy of the active
// document's workbook and selection, plus what the edit records); commit then
// keeps table headers in step, runs the guards, logs the changed cells,
// recalculates, re-measures row heights and publishes the copy — or, on any
// error, keeps nothing.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "calc/base/cell_key.h"
#include "core/function_ref.h"
#include "engine/commands/command_error.h"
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

struct Transaction {
    // The working copy: sheets and bands shared until written.
    model::Workbook workbook;
    // Every cell whose content or style the edit set or removed.
    std::vector<ChangedCell> changed;
    // Rows to measure again although no cell content changed.
    std::vector<SheetRow> rows;
    std::vector<StructureEdit> structure_edits;
    Selection& selection;
    // Recalculate fully and skip the array-part guard.
    bool structural = false;
    // The edit applied the protection rules itself.
    bool skip_protection = false;
    // The edit found nothing to change: commit publishes nothing and returns
    // the edit's value (no new version, so no undo step).
    bool nothing_changed = false;

    // Write access to sheet `index` of the working copy, or "no such sheet".
    std::expected<model::Sheet*, CommandError> sheet_mut(std::size_t index);
    // Records a changed cell.
    void record(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) {
        changed.push_back({sheet, row, col});
    }
};

using Edit = FunctionRef<CommandResult(Transaction&)>;

// Runs `edit` as one transaction on the active document.
CommandResult commit(Engine& engine, Edit edit);

}  // namespace calvix::engine
