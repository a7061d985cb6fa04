// engine/macros/debug/debug_change_summary.cpp — the change summary: sheets
// paired as the dry run pairs them, untouched shared sheets skipped, cells
// compared band by band.
#include "engine/macros/debug/debug_change_summary.h"

#include <limits>

#include "core/sheet_name.h"
#include "engine/document.h"
#include "engine/macros/run/macro_dry_run.h"
#include "model/cells/cell_store.h"

namespace calvix::engine {

namespace {

constexpr std::size_t kMaxEntries = 500;

std::uint64_t add_saturating(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

}  // namespace

DebugChangeSummary debug_change_summary(const std::vector<Document>& documents,
                                        const WorkbookPtr& snapshot, std::uint64_t document) {
    DebugChangeSummary out;
    const Document* doc = nullptr;
    for (const Document& d : documents)
        if (d.id == document) doc = &d;
    if (!doc || !snapshot) return out;
    const model::Workbook& before = *snapshot;
    const model::Workbook& now = doc->workbook();
    const auto pairs = pair_sheets(before, now);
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
        if (&old_sheet == &new_sheet) continue;
        std::vector<CellRef> cells = model::CellStore::diff(old_sheet.cells(), new_sheet.cells());
        out.cells = add_saturating(out.cells, cells.size());
        if (out.entries.size() >= kMaxEntries || cells.empty()) continue;
        const std::string prefix = quote_sheet_name(new_sheet.name) + "!";
        for (const std::string& range : cells_to_range_texts(cells))
            out.entries.push_back(prefix + range);
    }
    for (std::size_t j = 0; j < paired.size(); ++j)
        if (!paired[j]) out.entries.push_back(now.sheet(j).name + " (new sheet)");
    if (out.entries.size() > kMaxEntries) out.entries.resize(kMaxEntries);
    return out;
}

}  // namespace calvix::engine
