// engine/commit/guards.cpp — the protected-cell and array-part guards.
#include "engine/commit/guards.h"

#include "core/name_compare.h"
#include "model/protection/edit_range.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Both guards set the document's workbook against the edited copy, pairing sheets by name and
// dropping the pairs that are still one shared sheet. In each remaining pair, CellStore::diff
// names candidate positions and cell_content_eq drops those whose content is equal, so a
// style-only change passes. What remains is judged by the old sheet's state: the style's lock and
// the allow-edit ranges for protection, the spilled positions for arrays. The first refused cell
// ends the check with its error.
const char kProtectedMessage[] =
    "The cell or chart you're trying to change is on a protected sheet.";

bool blank_content(model::CellView cell) {
    return !cell.has_formula() && cell.value.is_empty();
}

// The edited sheet matching `old` by name, unless it is the very same shared
// sheet (untouched) or there is none.
const model::Sheet* touched_counterpart(const model::SheetPtr& old, const model::Workbook& edited) {
    for (const model::SheetPtr& sheet : edited.sheets) {
        if (!eq_ignore_ascii_case(sheet->name, old->name)) continue;
        return sheet.same(old) ? nullptr : &*sheet;
    }
    return nullptr;
}

}  // namespace

bool cell_content_eq(model::CellPtr a, model::CellPtr b) {
    if (!a && !b) return true;
    // With exactly one cell present, the two are equal only when that cell is blank.
    if (!a || !b) return blank_content(a ? *a : *b);
    if (a->has_formula() && b->has_formula())
        return a->formula->text() == b->formula->text() && a->formula->same_array(*b->formula);
    // A formula and a constant differ even when the formula's result equals the constant.
    if (a->has_formula() != b->has_formula()) return false;
    return a->value.eq(b->value);
}

std::optional<std::string> check_edit_ranges(const model::Sheet& sheet, std::uint32_t row,
                                             std::uint32_t col, const UnlockedRanges& unlocked) {
    // A range that still needs its password does not end the search, because a later range over
    // the same cell may allow it. If B2 lies in a locked range and then in one without a password,
    // the edit passes; otherwise the first locked title goes into the message.
    const std::string* remembered = nullptr;
    for (const model::EditRange& range : *sheet.edit_ranges) {
        bool counts = false;
        for (const RangeRef& r : range.ranges) counts = counts || r.contains(row, col);
        if (!counts) continue;
        if (!range.password) return std::nullopt;
        for (const auto& [sheet_name, title] : unlocked)
            if (sheet_name == sheet.name && title == range.title) return std::nullopt;
        if (!remembered) remembered = &range.title;
    }
    if (remembered)
        return "The range \"" + *remembered +
               "\" needs its password before it can be changed (Review \u203A Allow Edit Ranges).";
    return std::string(kProtectedMessage);
}

calvix::Expected<void, CommandError> check_protected_cells(const model::Workbook& old_book,
                                                           const model::Workbook& edited,
                                                           const UnlockedRanges& unlocked) {
    for (const model::SheetPtr& old : old_book.sheets) {
        if (!old->protection->has_value()) continue;
        const model::Sheet* now = touched_counterpart(old, edited);
        if (!now || !now->protection->has_value()) continue;
        for (const CellRef& pos : model::CellStore::diff(old->cells(), now->cells())) {
            model::CellPtr before = old->cells().get(pos.row, pos.col);
            if (cell_content_eq(before, now->cells().get(pos.row, pos.col))) continue;
            // The lock is read from the old book, so an edit that unlocks a cell and rewrites it
            // in one step is still refused. It is looked up by position, which also covers cells
            // that do not exist yet.
            const model::Style& style = old_book.styles->get(old->style_at(pos.row, pos.col));
            if (!style.protection.locked) continue;
            if (auto reason = check_edit_ranges(*old, pos.row, pos.col, unlocked))
                return std::unexpected(CommandError::protection(*reason));
        }
    }
    return {};
}

calvix::Expected<void, CommandError> check_array_parts(const model::Workbook& old_book,
                                                       const model::Workbook& edited) {
    for (const model::SheetPtr& old : old_book.sheets) {
        if (old->spill_values->empty() && old->spill_blocks->empty()) continue;
        const model::Sheet* now = touched_counterpart(old, edited);
        if (!now) continue;
        for (const CellRef& pos : model::CellStore::diff(old->cells(), now->cells())) {
            model::CellPtr after = now->cells().get(pos.row, pos.col);
            // Emptying a position puts nothing in the way of the array's result, so it passes.
            if (!after || blank_content(*after)) continue;
            if (old->spilled_at(pos.row, pos.col) == nullptr) continue;
            if (cell_content_eq(old->cells().get(pos.row, pos.col), after)) continue;
            for (const auto& [range, anchor] : *old->spill_ranges) {
                if (anchor == pos) continue;
                // The array refuses only while its formula still stands in the edited copy. With a
                // block A1:A3 anchored at A1, writing 5 into A2 alone is refused, but an edit that
                // also removes A1 passes.
                model::CellPtr a = now->cells().get(anchor.row, anchor.col);
                if (a && a->has_formula() && a->formula->array() &&
                    a->formula->array()->start == anchor && a->formula->array()->contains(pos))
                    return std::unexpected(CommandError::message(kArrayPartMessage));
            }
        }
    }
    return {};
}

}  // namespace calvix::engine
