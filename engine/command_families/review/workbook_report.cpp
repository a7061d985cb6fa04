// engine/command_families/review/workbook_report.cpp — the accessibility check and the
// workbook statistics: read-only counts over the sheets, nothing evaluated.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/command_families/review/review_handlers.h"
#include "engine/engine.h"
#include "engine/helpers/sheet_regions.h"
#include "model/cells/cell_store.h"
#include "model/defined_name.h"
#include "model/objects/chart.h"
#include "model/objects/comment.h"
#include "model/objects/picture.h"
#include "model/objects/table.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

}  // namespace

// The two handlers here look up the active document, read its sheets and answer with JSON; the
// params argument stays unnamed because neither reads it. The accessibility check appends one
// object per finding to a flat list, while the statistics pair figures for the active sheet with
// totals for the workbook. Neither opens a transaction, so running them leaves no step to undo. An
// error from the document lookup is passed on as it came.
CommandResult check_accessibility(Engine& engine, const Json&) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    Json issues = Json::array();
    for (const model::SheetPtr& sheet : (*doc)->workbook().sheets) {
        for (const model::Image& image : *sheet->images)
            if (image.alt.empty())
                issues.push_back(Json{{"sheet", sheet->name},
                                      {"issue", "Missing alternative text"},
                                      {"object", "Picture " + std::to_string(image.id)}});
        // Merges give one issue per sheet, not one per merge: three merged areas produce a single
        // entry with a count of 3.
        if (!sheet->merges->empty())
            issues.push_back(Json{{"sheet", sheet->name},
                                  {"issue", "Merged cells"},
                                  {"count", sheet->merges->size()}});
        // The test is a case-sensitive prefix match, so "Sheet1" and "Sheet music" are both listed
        // and "sheet1" is not.
        if (sheet->name.starts_with("Sheet"))
            issues.push_back(Json{{"sheet", sheet->name}, {"issue", "Default sheet name"}});
    }
    return issues;
}

CommandResult workbook_statistics(Engine& engine, const Json&) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const model::Workbook& wb = (*doc)->workbook();
    const model::Sheet& active = wb.sheet((*doc)->active_sheet());
    // One walk over the leaves of stored cells counts them and finds the end
    // of the sheet, the last row and column anything is stored or spilled
    // in: the leaves' summaries say it, without a cell read.
    std::uint64_t with_data = 0;
    std::uint64_t formulas = 0;
    // Stays unset until a leaf or a spill range turns up, so a sheet with neither reports null for
    // endOfSheet instead of A1.
    std::optional<CellRef> end;
    active.cells().for_each_leaf([&](std::uint32_t base, const model::Band::Leaf& leaf) {
        formulas += leaf.counts.formulas;
        with_data += leaf.counts.values;
        if (!end) end = CellRef{0, 0};
        // The row is overwritten while the column takes a maximum: this relies on leaves arriving
        // from top to bottom, where the last one holds the last row but any of them may be the
        // widest.
        end->row = base + leaf.back_row();
        end->col = std::max(end->col, leaf.max_col);
    });
    for (const auto& [range, anchor] : *active.spill_ranges) {
        // With the leaves ending at row 9, column 2 and a spill ending at row 4, column 5
        // (zero-based), the end becomes row 9, column 5, which is F10.
        if (!end) end = range.end;
        end->row = std::max(end->row, range.end.row);
        end->col = std::max(end->col, range.end.col);
    }
    Json sheet{{"name", active.name},
               {"endOfSheet", end ? Json(end->to_a1()) : Json()},
               {"cellsWithData", with_data},
               {"formulas", formulas},
               {"tables", active.tables->size()},
               {"charts", active.charts->size()},
               {"comments", active.comments->size()}};
    // These totals run over every sheet, the active one included, so its tables and charts are
    // part of them too.
    std::uint64_t stored = 0;
    std::uint64_t tables = 0;
    std::uint64_t charts = 0;
    for (const model::SheetPtr& s : wb.sheets) {
        stored += s->cells().len();
        tables += s->tables->size();
        charts += s->charts->size();
    }
    Json workbook{{"sheets", wb.sheets.size()},
                  {"cellsWithData", stored},
                  {"tables", tables},
                  {"charts", charts},
                  {"names", wb.names->size()}};
    return Json{{"sheet", std::move(sheet)}, {"workbook", std::move(workbook)}};
}

}  // namespace calvix::engine
