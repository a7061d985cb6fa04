// engine/commit/transaction.cpp — commit: one edit as one all-or-nothing
// copy-on-write transaction on the active document.
#include "engine/commit/transaction.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "calc/pass/recalc.h"
#include "core/profile_switch.h"
#include "engine/commit/elapsed_text.h"
#include "engine/commit/guards.h"
#include "engine/engine.h"
#include "engine/row_heights/row_auto_height.h"
#include "engine/tables/table_header_sync.h"

namespace calvix::engine {

namespace {

// Writes one profiling line in one write.
void profile_line(std::optional<std::chrono::system_clock::time_point> start,
                  const std::string& head, const std::string& tail = {}) {
    // An empty start means profiling is off.
    if (!start) return;
    const auto elapsed = std::chrono::system_clock::now() - *start;
    // The system clock can be set back between the two readings. A negative count cast to unsigned
    // would print as an enormous time, so it is written as 0.
    const std::uint64_t ns =
        elapsed.count() < 0
            ? 0
            : static_cast<std::uint64_t>(
                  std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
    const std::string line = head + elapsed_text(ns) + tail + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void append_change_log(Document& doc, const Transaction& tx) {
    // A full log drops further changes silently; the edit itself still goes through.
    if (!doc.change_log || doc.change_log->size() >= kChangeLogMax) return;
    const std::size_t room = kChangeLogMax - doc.change_log->size();
    const std::size_t take = std::min(room, tx.changed.size());
    // Grown once for a large edit rather than doubling along it, and still
    // by doubling over many small ones.
    std::vector<CellChange>& log = *doc.change_log;
    // With 90 entries in a capacity of 100, adding 20 reserves max(110, 200) = 200, while adding
    // 500 reserves max(590, 200) = 590. Reserving just the needed size would reallocate on nearly
    // every small edit.
    if (log.capacity() < log.size() + take)
        log.reserve(std::max(log.size() + take, 2 * log.capacity()));
    for (std::size_t i = 0; i < take; ++i) {
        const ChangedCell& c = tx.changed[i];
        // The log keeps the sheet's name as it stands after the edit, and a change whose sheet is
        // not found there is left out. This lookup needs the working copy, so it has to run before
        // commit moves that away.
        if (const model::Sheet* sheet = tx.workbook.find_sheet(c.sheet))
            doc.change_log->push_back(CellChange{sheet->name, c.row, c.col});
    }
}

}  // namespace

calvix::Expected<model::Sheet*, CommandError> Transaction::sheet_mut(std::size_t index) {
    if (index >= workbook.sheets.size())
        return std::unexpected(CommandError::message("no such sheet"));
    return &workbook.sheet_mut(index);
}

namespace {

// Runs `write` (a write of the sheet answering a CellWrite) on sheet `sheet`
// of the working copy and records the cell when it was made.
template <class Write>
[[nodiscard]] calvix::Expected<void, CommandError> write_and_record(
    Transaction& tx, std::size_t sheet, std::uint32_t row, std::uint32_t col, Write&& write) {
    auto s = tx.sheet_mut(sheet);
    if (!s) return std::unexpected(s.error());
    if (const model::CellWrite w = write(**s); !w)
        return std::unexpected(CommandError::message(w.error()));
    // Recorded only after the write succeeded, so a refused position is neither recalculated nor
    // logged.
    tx.record(sheet, row, col);
    return {};
}

}  // namespace

calvix::Expected<void, CommandError> Transaction::set_cell(std::size_t sheet, std::uint32_t row,
                                                           std::uint32_t col, model::Cell cell) {
    // The lambda moves the cell out of the parameter, so write_and_record may call it once at
    // most. The same holds for set_value.
    return write_and_record(*this, sheet, row, col,
                            [&](model::Sheet& s) { return s.set_cell(row, col, std::move(cell)); });
}

calvix::Expected<void, CommandError> Transaction::set_value(std::size_t sheet, std::uint32_t row,
                                                            std::uint32_t col, Value value) {
    return write_and_record(*this, sheet, row, col, [&](model::Sheet& s) {
        return s.set_value(row, col, std::move(value));
    });
}

calvix::Expected<void, CommandError> Transaction::set_cell_style(std::size_t sheet,
                                                                 std::uint32_t row,
                                                                 std::uint32_t col,
                                                                 std::uint32_t style) {
    return write_and_record(*this, sheet, row, col,
                            [&](model::Sheet& s) { return s.set_cell_style(row, col, style); });
}

calvix::Expected<void, CommandError> Transaction::remove_cell(std::size_t sheet, std::uint32_t row,
                                                              std::uint32_t col) {
    return write_and_record(*this, sheet, row, col, [&](model::Sheet& s) {
        s.remove_cell(row, col);
        // The removal reports no refusal, so a default CellWrite stands for success and the
        // position is recorded whether or not it held a cell.
        return model::CellWrite{};
    });
}

calvix::Expected<std::vector<std::pair<CellRef, model::Cell>>, CommandError>
Transaction::take_range(std::size_t sheet, const RangeRef& range) {
    auto s = sheet_mut(sheet);
    if (!s) return std::unexpected(s.error());
    std::vector<std::pair<CellRef, model::Cell>> taken = (*s)->take_range(range);
    changed.reserve(changed.size() + taken.size());
    // Only cells that were really taken are recorded; unlike remove_cell, empty positions inside
    // the range are not.
    for (const auto& [at, cell] : taken) record(sheet, at.row, at.col);
    return taken;
}

namespace {

// The saved selections after the sheets changed positions. The list may be
// shorter than the sheets: a position past its end has no saved selection.
void follow_sheet_slots(std::vector<Selection>& saved, std::span<const SheetSlotChange> slots,
                        const Selection& before, Selection& current) {
    // The changes are replayed in order, since each one's positions count from the sheet order
    // left by those before it.
    for (const SheetSlotChange& s : slots) {
        const auto at = [&](std::size_t i) {
            return saved.begin() + static_cast<std::ptrdiff_t>(i);
        };
        switch (s.kind) {
            case SheetSlotChange::Kind::Insert:
                // A position past the end is clamped: with 2 saved entries, an insert at 5 appends
                // a fresh one at 2, which reads the same as having none.
                saved.insert(at(std::min(s.to, saved.size())), Selection::fresh());
                break;
            case SheetSlotChange::Kind::Remove:
                if (s.from < saved.size()) saved.erase(at(s.from));
                break;
            case SheetSlotChange::Kind::Move:
                // When both positions lie past the end there is nothing saved to move. Otherwise
                // the list is first grown with fresh entries so that both positions exist for the
                // rotation.
                if (s.from == s.to || (s.from >= saved.size() && s.to >= saved.size())) break;
                if (saved.size() <= std::max(s.from, s.to))
                    saved.resize(std::max(s.from, s.to) + 1, Selection::fresh());
                // Rotating shifts the entries in between by one. From A B C D, moving 3 to 1 gives
                // A D B C, and moving 0 to 2 gives B C A D.
                if (s.to < s.from)
                    std::rotate(at(s.to), at(s.from), at(s.from + 1));
                else
                    std::rotate(at(s.from), at(s.from + 1), at(s.to + 1));
                break;
            case SheetSlotChange::Kind::Switch:
                if (saved.size() <= std::max(s.from, s.to))
                    saved.resize(std::max(s.from, s.to) + 1, Selection::fresh());
                // Saved before the read below, so a switch to the same position gives back the
                // selection from before the edit. The read replaces whatever selection the edit
                // itself left.
                saved[s.from] = before;
                current = saved[s.to];
                break;
        }
    }
}

}  // namespace

CommandResult commit(Engine& engine, Edit edit) {
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    Document& doc = **active;

    std::optional<std::chrono::system_clock::time_point> start;
    if (profiling_enabled()) start = std::chrono::system_clock::now();

    // The transaction holds a reference to this local copy, so it must outlive tx. The edit moves
    // the selection here, and an early return simply drops it.
    Selection selection = doc.selection;
    Transaction tx{doc.workbook(), {}, {}, {}, selection};
    tx.lambda_budget = doc.calc.lambda_budget;
    CommandResult result = edit(tx);
    if (!result) return result;
    if (tx.nothing_changed) return result;

    // Done before the guards, so they compare a copy whose headers are already in step.
    sync_table_headers(tx.workbook, tx.changed, tx.structural);

    if (!tx.skip_protection) {
        if (auto ok = check_protected_cells(doc.workbook(), tx.workbook, doc.unlocked_ranges); !ok)
            return std::unexpected(ok.error());
    }
    // The array guard compares equal positions, which means little once an edit has shifted rows
    // or columns.
    if (!tx.structural) {
        if (auto ok = check_array_parts(doc.workbook(), tx.workbook); !ok)
            return std::unexpected(ok.error());
    }

    // From here on the document itself is written, so every step that can refuse the edit has to
    // come earlier.
    append_change_log(doc, tx);
    if (doc.structure_log) {
        for (StructureEdit& e : tx.structure_edits) doc.structure_log->push_back(std::move(e));
    }
    // A larger edit does not have its changed rows measured; only rows the edit listed itself in
    // tx.rows are.
    if (tx.changed.size() <= kMeasureChangedRowsMax) {
        // Changed cells come mostly row by row: a row repeated right away is
        // left out here rather than sorted with the others and dropped.
        for (const ChangedCell& c : tx.changed) {
            const SheetRow row{c.sheet, c.row};
            if (tx.rows.empty() || tx.rows.back() != row) tx.rows.push_back(row);
        }
    }
    // The test here avoids building the strings when profiling is off.
    if (start)
        profile_line(start, "commit: edit ", ", " + std::to_string(tx.changed.size()) + " changed");

    // An edit that is not structural and recorded no cells needs no recalculation.
    if (tx.structural)
        calc::recalc_all(doc.calc, tx.workbook);
    else if (!tx.changed.empty())
        calc::recalc_changed(doc.calc, tx.workbook, tx.changed);
    // Still counted from the same start, so this time includes the edit's.
    profile_line(start, "commit: + recalc ");

    // Sorting brings duplicates together, as std::unique needs, and groups the rows by sheet for
    // the loop below. Measuring follows the recalculation so that heights fit the new results.
    std::sort(tx.rows.begin(), tx.rows.end());
    tx.rows.erase(std::unique(tx.rows.begin(), tx.rows.end()), tx.rows.end());
    // Each sheet's rows measured in one run (in order, as one by one), which
    // sets up its measuring once rather than for every row.
    std::vector<std::uint32_t> sheet_rows;
    // The inner loop advances i, at least once per pass. Rows (0,3), (0,7), (2,1) give one call
    // for sheet 0 with 3 and 7, then one for sheet 2 with 1.
    for (std::size_t i = 0; i < tx.rows.size();) {
        const std::uint64_t sheet = tx.rows[i].sheet;
        sheet_rows.clear();
        for (; i < tx.rows.size() && tx.rows[i].sheet == sheet; ++i)
            sheet_rows.push_back(tx.rows[i].row);
        update_row_auto_heights(tx.workbook, static_cast<std::size_t>(sheet), sheet_rows);
    }
    profile_line(start, "commit: + rows ");

    // Publishing moves the working copy away, so nothing after this may read tx.workbook.
    doc.set_workbook(make_workbook_ptr(std::move(tx.workbook)));
    if (!tx.sheet_slots.empty()) {
        // The outgoing selection is kept aside before it is overwritten, because a Switch saves it
        // for the sheet being left.
        const Selection before = std::move(doc.selection);
        doc.selection = std::move(selection);
        follow_sheet_slots(doc.sheet_selections, tx.sheet_slots, before, doc.selection);
    } else {
        doc.selection = std::move(selection);
    }
    return result;
}

}  // namespace calvix::engine
