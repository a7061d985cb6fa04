// engine/command_families/formulas/error_checking.cpp — the workbook's error report: every
// stored cell holding an error value, in sheet, row and column order and at
// most kErrorReportMax of them, and the circular references the last
// recalculation found.
#include <nlohmann/json.hpp>

#include "core/sheet_name.h"
#include "engine/command_families/formulas/formulas_handlers.h"
#include "engine/command_kit/flat_reply.h"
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

FlatReplyResult error_checking(Engine& engine, const Json&) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    const model::Workbook& wb = (*doc)->workbook();
    ValueRecords errors{{"cell", "error", "formula", "sheet"}, {}};
    std::size_t count = 0;
    // Leaves without an error value are not read.
    const model::detail::LeafFilter with_errors = [](const model::Band::Leaf& leaf) noexcept {
        return leaf.counts.errors > 0;
    };
    for (std::size_t s = 0; s < wb.sheets.size() && count < kErrorReportMax; ++s) {
        const model::Sheet& sheet = wb.sheet(s);
        // One text of the sheet's name for all its records, shared.
        const Value sheet_name = Value::text_from_str(sheet.name);
        sheet.cells().for_each_run(
            kEveryStoredPosition, with_errors, [&](const model::CellRun& run) {
                for (std::uint32_t i = 0; i < run.size(); ++i) {
                    const model::CellView cell = run.cell(i);
                    if (!cell.value.is_error()) continue;
                    errors.fields.push_back(
                        Value::text_from_string(CellRef{run.row(i), run.col(i)}.to_a1()));
                    errors.fields.push_back(
                        Value::text_from_str(error_literal(cell.value.as_error())));
                    errors.fields.push_back(
                        cell.has_formula()
                            ? Value::text_from_string("=" + std::string(cell.formula->text()))
                            : Value());
                    errors.fields.push_back(sheet_name);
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
    FlatReply reply = FlatReply::object();
    reply.add("circular", JsonValue(std::move(circular)));
    reply.add("errors", std::move(errors));
    return reply;
}

}  // namespace calvix::engine
