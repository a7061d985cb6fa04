// engine/cmd/formulas/error_checking.cpp — the workbook's error report: every
// stored cell holding an error value, in sheet, row and column order and at
// most kErrorReportMax of them, and the circular references the last
// recalculation found.
#include <nlohmann/json.hpp>

#include "core/sheet_name.h"
#include "engine/cmd/formulas/formulas_handlers.h"
#include "engine/engine.h"
#include "engine/helpers/sheet_regions.h"
#include "engine/limits.h"
#include "model/cells/cell_store.h"
#include "model/cells/formula.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

}  // namespace

CommandResult error_checking(Engine& engine, const Json&) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const model::Workbook& wb = (*doc)->workbook();
    Json errors = Json::array();
    std::size_t count = 0;
    // Leaves without an error value are not read.
    const model::detail::LeafFilter with_errors = [](const model::Band::Leaf& leaf) noexcept {
        return !leaf.counts.known() || leaf.counts.errors > 0;
    };
    for (std::size_t s = 0; s < wb.sheets.size() && count < kErrorReportMax; ++s) {
        const model::Sheet& sheet = wb.sheet(s);
        sheet.cells().for_each_run(
            kEveryStoredPosition, with_errors, [&](const model::CellRun& run) {
                for (std::uint32_t i = 0; i < run.size(); ++i) {
                    const model::Cell& cell = run.cell(i);
                    if (!cell.value.is_error()) continue;
                    errors.push_back(
                        Json{{"sheet", sheet.name},
                             {"cell", CellRef{run.row(i), run.col(i)}.to_a1()},
                             {"error", error_literal(cell.value.as_error())},
                             {"formula", cell.has_formula()
                                             ? Json("=" + std::string(cell.formula->text.view()))
                                             : Json()}});
                    if (++count >= kErrorReportMax) return false;
                }
                return true;
            });
    }
    Json circular = Json::array();
    // Iteration resolves cycles instead of reporting them.
    if (!wb.calc.iterative)
        for (const calc::CellKey& key : (*doc)->calc.circular) {
            const model::Sheet* sheet = wb.find_sheet(key.sheet);
            circular.push_back((sheet ? quote_sheet_name(sheet->name) : std::string()) + "!" +
                               CellRef{key.row, key.col}.to_a1());
        }
    return Json{{"errors", std::move(errors)}, {"circular", std::move(circular)}};
}

}  // namespace calvix::engine
