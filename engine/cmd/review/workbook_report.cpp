// engine/cmd/review/workbook_report.cpp — the accessibility check and the
// workbook statistics: read-only counts over the sheets, nothing evaluated.
#include <nlohmann/json.hpp>

#include "engine/cmd/review/review_handlers.h"
#include "engine/engine.h"
#include "model/defined_name.h"
#include "model/objects/chart.h"
#include "model/objects/comment.h"
#include "model/objects/picture.h"
#include "model/objects/table.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

}  // namespace

// Issues follow workbook order, and within a sheet the order is pictures, merges, name. With
// nothing to report the result is an empty array, not null.
CommandResult check_accessibility(Engine& engine, const Json&) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    Json issues = Json::array();
    for (const model::SheetPtr& sheet : (*doc)->workbook().sheets) {
        // Each picture without alternative text gets its own issue, identified by its id.
        for (const model::Image& image : *sheet->images)
            if (image.alt.empty())
                issues.push_back(Json{{"sheet", sheet->name},
                                      {"issue", "Missing alternative text"},
                                      {"object", "Picture " + std::to_string(image.id)}});
        // One issue stands for all merges of the sheet: three merged areas give a single entry
        // with count 3.
        if (!sheet->merges->empty())
            issues.push_back(Json{{"sheet", sheet->name},
                                  {"issue", "Merged cells"},
                                  {"count", sheet->merges->size()}});
        // The prefix test is case-sensitive: "Sheet1" is listed, "sheet1" is not.
        if (sheet->name.starts_with("Sheet"))
            issues.push_back(Json{{"sheet", sheet->name}, {"issue", "Default sheet name"}});
    }
    return issues;
}

// Reports on two levels: the active sheet's cells are visited one by one, while the workbook
// totals only add up container sizes.
CommandResult workbook_statistics(Engine& engine, const Json&) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const model::Workbook& wb = (*doc)->workbook();
    const model::Sheet& active = wb.sheet((*doc)->active_sheet());
    std::uint64_t with_data = 0;
    std::uint64_t formulas = 0;
    // A sheet without an extent skips the walk and leaves both counts at 0.
    if (const auto extent = active.cells().extent())
        active.cells().for_each_run(*extent, [&](const model::CellRun& run) {
            for (std::uint32_t i = 0; i < run.size(); ++i) {
                // Each bool adds 0 or 1, and a cell can count in both sums. A run holding the
                // number 5, a formula showing 7 and an empty cell adds 1 to formulas and 2 to
                // with_data.
                formulas += run.cell(i).has_formula();
                with_data += !run.cell(i).value.is_empty();
            }
        });
    // A used range of A1:D10 gives "D10"; without a used range endOfSheet is null.
    const auto used = active.used_range();
    Json sheet{{"name", active.name},
               {"endOfSheet", used ? Json(used->end.to_a1()) : Json()},
               {"cellsWithData", with_data},
               {"formulas", formulas},
               {"tables", active.tables->size()},
               {"charts", active.charts->size()},
               {"comments", active.comments->size()}};
    // These totals take in every sheet, the active one and hidden ones included.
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
