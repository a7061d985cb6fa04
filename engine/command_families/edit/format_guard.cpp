// engine/command_families/edit/format_guard.cpp — locked cells refuse new formats.
#include "engine/command_families/edit/format_guard.h"

#include "model/workbook.h"

namespace calvix::engine {

// Compares two workbook versions sheet by sheet, by index, and returns the first protection error
// it meets. Unprotected sheets and sheets both versions still share are skipped before the
// costlier cell diff.
calvix::Expected<void, CommandError> check_locked_style_changes(const model::Workbook& before,
                                                                const model::Workbook& edited,
                                                                const UnlockedRanges& unlocked) {
    const std::size_t n = std::min(before.sheets.size(), edited.sheets.size());
    for (std::size_t i = 0; i < n; ++i) {
        const model::Sheet& old = before.sheet(i);
        if (!old.protection->has_value() || edited.shares_sheet(i, before)) continue;
        const model::Sheet& now = edited.sheet(i);
        for (const CellRef& pos : model::CellStore::diff(old.cells(), now.cells())) {
            // The lock is read from the old version's style, so an edit that itself unlocks a cell
            // is still judged by the lock it had before.
            const model::Style& style = before.styles->get(old.style_at(pos.row, pos.col));
            if (!style.protection.locked) continue;
            if (auto reason = check_edit_ranges(old, pos.row, pos.col, unlocked))
                return std::unexpected(CommandError::protection(*reason));
        }
    }
    return {};
}

}  // namespace calvix::engine
