// engine/macros/debug/debug_change_summary.cpp — the change summary: sheets
// paired as the dry run pairs them, untouched shared sheets skipped, cells
// compared band by band.
#include "engine/macros/debug/debug_change_summary.h"

#include <algorithm>
#include <limits>

#include "core/sheet_name.h"
#include "engine/document.h"
#include "engine/limits.h"
#include "engine/macros/run/macro_dry_run.h"
#include "model/cells/cell_store.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Builds the list of what differs between a snapshot workbook and a document's present one. Sheets
// are paired first, then each pair's cells are compared, either in full or by carrying the last
// result forward through the cache. The cache is replaced as a whole at the end, so a later call
// starts from the version seen here. Cell lists stay sorted by row and then column, which the
// carrying merge relies on.
std::uint64_t add_saturating(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

bool row_major_less(CellRef a, CellRef b) {
    return a.row != b.row ? a.row < b.row : a.col < b.col;
}

bool cell_differs(const model::Sheet& a, const model::Sheet& b, CellRef at) {
    model::CellPtr x = a.cells().get(at.row, at.col);
    model::CellPtr y = b.cells().get(at.row, at.col);
    // An absent cell equals only another absent cell; when just one side exists the pointers
    // differ and so does the cell.
    if (!x || !y) return x != y;
    return !x->eq(*y);
}

// The cells of `now` that differ from `snapshot`, from those that differed
// in `last` and the cells that changed between `last` and `now`.
std::vector<CellRef> carried_cells(const model::Sheet& snapshot, const model::Sheet& last,
                                   const model::Sheet& now, const std::vector<CellRef>& known) {
    // A cell outside this delta is the same in `last` and `now`, so its known state still holds.
    // With `known` A1, C1 and delta B1, C1, A1 is carried over while B1 and C1 are compared with
    // the snapshot again; C1 drops out if it is back to its old value.
    std::vector<CellRef> delta = model::CellStore::diff(last.cells(), now.cells());
    std::sort(delta.begin(), delta.end(), row_major_less);
    delta.erase(std::unique(delta.begin(), delta.end()), delta.end());
    std::vector<CellRef> out;
    out.reserve(known.size() + delta.size());
    std::size_t k = 0;
    for (const CellRef cell : delta) {
        while (k < known.size() && row_major_less(known[k], cell)) out.push_back(known[k++]);
        if (k < known.size() && known[k] == cell) ++k;
        if (cell_differs(snapshot, now, cell)) out.push_back(cell);
    }
    out.insert(out.end(), known.begin() + static_cast<std::ptrdiff_t>(k), known.end());
    return out;
}

}  // namespace

DebugChangeSummary debug_change_summary(const std::vector<Document>& documents,
                                        const WorkbookPtr& snapshot, std::uint64_t document,
                                        DebugSummaryCache* cache) {
    DebugChangeSummary out;
    const Document* doc = nullptr;
    for (const Document& d : documents)
        if (d.id == document) doc = &d;
    if (!doc || !snapshot) return out;
    const model::Workbook& before = *snapshot;
    const model::Workbook& now = doc->workbook();
    const auto pairs = pair_sheets(before, now);
    DebugSummaryCache next;
    next.version = doc->workbook_ptr();
    next.sheets.assign(before.sheets.size(), nullptr);
    next.cells.resize(before.sheets.size());
    // `cells` and `sheets` are indexed by snapshot sheet and only the sheet count is checked here,
    // so a cache has to stay with one snapshot.
    const bool cached = cache && cache->version && cache->sheets.size() == before.sheets.size();
    std::vector<bool> paired(now.sheets.size(), false);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const model::Sheet& old_sheet = before.sheet(i);
        if (!pairs[i] || *pairs[i] >= now.sheets.size()) {
            out.entries.push_back(old_sheet.name + " (deleted sheet)");
            continue;
        }
        paired[*pairs[i]] = true;
        const model::Sheet& new_sheet = now.sheet(*pairs[i]);
        if (new_sheet.name != old_sheet.name)
            out.entries.push_back(new_sheet.name + " (renamed from " + old_sheet.name + ")");
        // The same address on both sides means the sheet is shared. Its cache slot stays null, so
        // its first real change gets a full diff.
        if (&old_sheet == &new_sheet) continue;
        std::vector<CellRef> cells;
        if (cached && cache->sheets[i] == &new_sheet) {
            cells = cache->cells[i];
        } else if (cached && cache->sheets[i]) {
            cells = carried_cells(old_sheet, *cache->sheets[i], new_sheet, cache->cells[i]);
        } else {
            cells = model::CellStore::diff(old_sheet.cells(), new_sheet.cells());
            std::sort(cells.begin(), cells.end(), row_major_less);
        }
        if (cache) {
            next.sheets[i] = &new_sheet;
            next.cells[i] = cells;
        }
        // Counted before the entry cap is tested, so the total covers the sheets whose ranges are
        // no longer listed, and their cache slots are filled too.
        out.cells = add_saturating(out.cells, cells.size());
        if (out.entries.size() >= kMaxDebugChangeEntries || cells.empty()) continue;
        const std::string prefix = quote_sheet_name(new_sheet.name) + "!";
        for (const std::string& range : cells_to_range_texts(cells, true))
            out.entries.push_back(prefix + range);
    }
    for (std::size_t j = 0; j < paired.size(); ++j)
        if (!paired[j]) out.entries.push_back(now.sheet(j).name + " (new sheet)");
    // One sheet can add many ranges after passing the test above, so the list is cut once more
    // here. New sheets come last and are the first to be cut.
    if (out.entries.size() > kMaxDebugChangeEntries) out.entries.resize(kMaxDebugChangeEntries);
    if (cache) *cache = std::move(next);
    return out;
}

}  // namespace calvix::engine
