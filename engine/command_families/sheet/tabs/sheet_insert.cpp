// engine/command_families/sheet/tabs/sheet_insert.cpp — insert_sheet: a sheet put into an
// edit's workbook with its names, active sheet and selections in step.
#include "engine/command_families/sheet/tabs/sheet_insert.h"

#include <string>
#include <utility>

#include "engine/commit/transaction.h"

namespace calvix::engine {

calvix::Expected<std::size_t, CommandError> insert_sheet(Transaction& tx, std::size_t before,
                                                         model::SheetPtr sheet) {
    // The workbook moves every sheet-scoped name on with its sheet.
    auto placed = tx.workbook.insert_sheet(before, std::move(sheet));
    if (!placed) return std::unexpected(CommandError::message(placed.error()));
    const std::size_t p = *placed;
    // The sheet that was active has moved on when the new one went before it.
    const std::uint64_t was_active = tx.workbook.active_sheet.get();
    tx.workbook.active_sheet.set(p);
    tx.selection = Selection::fresh();
    tx.sheet_slots.push_back({SheetSlotChange::Kind::Insert, 0, p});
    tx.sheet_slots.push_back({SheetSlotChange::Kind::Switch, was_active, p});
    tx.structural = true;
    return p;
}

calvix::Expected<std::size_t, CommandError> insert_sheet(Transaction& tx, std::size_t before,
                                                         std::string_view name) {
    if (auto checked = tx.workbook.check_sheet_name(name); !checked)
        return std::unexpected(CommandError::message(checked.error()));
    return insert_sheet(tx, before, model::SheetPtr::make(std::string(name)));
}

}  // namespace calvix::engine
