// engine/command_families/whatif/scenarios/scenario_summary.cpp — gathering the report's
// values before the transaction, then one commit that appends the sheet.
#include "engine/command_families/whatif/scenarios/scenario_summary.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/cell_input.h"
#include "core/cell_ref.h"
#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/sheet/tabs/sheet_insert.h"
#include "engine/command_families/whatif/scenarios/scenario_store.h"
#include "engine/command_families/whatif/whatif_context.h"
#include "engine/command_families/whatif/whatif_params.h"
#include "engine/commit/transaction.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "engine/hidden_names/data_name.h"
#include "engine/limits.h"
#include "model/date_system.h"
#include "model/sheet.h"

namespace calvix::engine {

namespace {

// Builds a sheet that sets the active sheet's scenarios side by side: the current values in one
// column, then a column for each scenario. The records are first turned into cell and value pairs,
// and their changing cells merged into one list. If result cells are asked for, they are then
// evaluated per scenario in a what-if context, and after that a single commit adds the sheet and
// fills it. `scenarios` and `outcomes` share an index, and the values in an outcome follow the
// order of `results`, so these orders must stay in step. The report holds values, not formulas, so
// it does not follow later edits.
constexpr std::string_view kSubject = command_ids::kDataScenarioSummary;

// Holds just the cells this scenario changes; cells that other scenarios change may be absent.
struct Scenario {
    std::string name;
    std::vector<std::pair<CellRef, Value>> pairs;
};

// Row 4, column 1 gives "$B$5".
std::string absolute(CellRef c) {
    return "$" + column_letters(c.col) + "$" + std::to_string(std::uint64_t{c.row} + 1);
}

// Numbering starts at 2: if "Scenario Summary" and "Scenario Summary 2" are taken, the result is
// "Scenario Summary 3".
std::string free_sheet_name(const model::Workbook& wb) {
    const std::string base = "Scenario Summary";
    if (!wb.sheet_index(base)) return base;
    for (std::uint64_t n = 2;; ++n) {
        const std::string name = base + " " + std::to_string(n);
        if (!wb.sheet_index(name)) return name;
    }
}

// Null means the scenario leaves this cell alone. The pointer leads into `s` and holds while its
// pairs are unchanged; if a cell is listed twice, the first entry is returned.
const Value* paired(const Scenario& s, CellRef c) {
    for (const auto& [cell, value] : s.pairs)
        if (cell == c) return &value;
    return nullptr;
}

}  // namespace

// Turns a stored JSON value into a cell value. Null and the empty string both become Empty, and an
// array or object becomes its JSON text, so [1,2] shows as "[1,2]".
Value scenario_value_to_value(const nlohmann::json& value, bool date1904) {
    if (value.is_null()) return Value::empty();
    if (value.is_boolean()) return Value::boolean(value.get<bool>());
    if (value.is_number()) {
        const double x = value.get<double>();
        if (!std::isfinite(x)) return Value::error(ErrorKind::Num);
        return Value::number(x == 0 ? 0.0 : x);
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.empty()) return Value::empty();
        // A formula text is kept as text and is not evaluated.
        if (text.front() == '=') return Value::text_from_str(text);
        // Other strings are read like typed input; the date system matters because the same date
        // has a different serial number in each.
        return parse_cell_input(text, date1904).value;
    }
    return Value::text_from_str(
        value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

CommandResult scenario_summary(Engine& engine, const nlohmann::json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const model::Workbook& wb = (*doc)->workbook();
    const std::size_t active = static_cast<std::size_t>(wb.active_sheet.get());
    const model::Sheet* sheet = wb.find_sheet(active);
    if (!sheet) return std::unexpected(CommandError::no_workbook());
    const bool date1904 = model::is_1904(wb.date_system);

    std::vector<ScenarioRecord> records;
    // Moving out of the records is fine here: the loaded list is a temporary that lives until the
    // loop ends.
    for (ScenarioRecord& s : load_scenarios(wb))
        if (same_data_key(s.sheet, sheet->name)) records.push_back(std::move(s));
    if (records.empty())
        return std::unexpected(CommandError::message("There are no scenarios on this sheet."));

    // Stays empty when `resultCells` is absent, not a string or blank; the report then has no
    // result section.
    std::vector<CellRef> results;
    if (params.is_object()) {
        const auto it = params.find("resultCells");
        if (it != params.end() && it->is_string()) {
            const std::string_view text = trim_white_space(it->get_ref<const std::string&>());
            if (!text.empty()) {
                auto list = parse_cell_list_param(wb, text, kSubject, kMaxScenarioResultCells);
                if (!list) return std::unexpected(list.error());
                // Just row and column are kept from here on, and they are read on the active
                // sheet, so cells of another sheet would be mistaken for its own.
                if (list->first != active && !list->second.empty())
                    return std::unexpected(CommandError::invalid(
                        kSubject, "result cells must be on the scenarios' sheet"));
                results = std::move(list->second);
            }
        }
    }

    std::vector<Scenario> scenarios;
    std::vector<CellRef> changing;
    for (const ScenarioRecord& r : records) {
        // The stored cells are the scenario's sheet's: read them there.
        std::string prefixed;
        for (std::string_view rest = r.changing;;) {
            const std::size_t comma = rest.find(',');
            const std::string_view piece = trim_white_space(rest.substr(0, comma));
            if (!piece.empty()) {
                if (!prefixed.empty()) prefixed += ',';
                prefixed += std::string(piece);
            }
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        auto cells = parse_cell_list_param(wb, prefixed, kSubject, kMaxChangingCells);
        if (!cells) return std::unexpected(cells.error());
        Scenario s{r.name, {}};
        // Pairs up as far as both lists go; surplus cells or values are left out.
        const std::size_t p = std::min(cells->second.size(), r.values.size());
        for (std::size_t i = 0; i < p; ++i) {
            const CellRef c = cells->second[i];
            s.pairs.emplace_back(c, scenario_value_to_value(r.values[i].get(), date1904));
            // Merges the cells in order of first appearance: B2,B3 in one scenario and B3,B4 in
            // the next give the rows B2, B3, B4.
            if (std::ranges::find(changing, c) == changing.end()) changing.push_back(c);
        }
        scenarios.push_back(std::move(s));
    }

    // This and `format` read the document fetched at the start, not the transaction's workbook,
    // yet both are called inside the commit, so `doc` must stay alive until then.
    auto current = [&](CellRef c) { return sheet->value_at(c.row, c.col); };
    auto format = [&](CellRef c) { return wb.styles->get(sheet->style_at(c.row, c.col)).num_fmt; };

    std::vector<std::vector<Value>> outcomes;
    {
        WhatIfContext context(**doc);
        std::vector<WhatIfCell> wanted;
        for (const CellRef c : results) wanted.push_back({active, c.row, c.col});
        for (const Scenario& s : scenarios) {
            std::vector<WhatIfInput> inputs;
            for (const auto& [c, v] : s.pairs) inputs.push_back({{active, c.row, c.col}, v});
            // An empty entry is added even without result cells, so that outcomes[k] still belongs
            // to scenarios[k].
            outcomes.push_back(results.empty() ? std::vector<Value>{}
                                               : context.evaluate(inputs, wanted));
        }
    }

    const std::string name = free_sheet_name(wb);
    auto committed = commit(engine, [&](Transaction& tx) -> CommandResult {
        model::Workbook& book = tx.workbook;
        model::Style header_style = book.styles->get(0);
        header_style.font.bold = true;
        model::StyleTable& styles = book.styles.write();
        const std::uint32_t header = styles.intern(std::move(header_style));
        // Takes style 0 and the source cell's number format, so a percentage still looks like one
        // while the cell's font and fill are not carried over.
        auto value_style = [&](CellRef c) { return styles.with_num_fmt(0, format(c)); };
        // The report goes last and becomes the active sheet.
        auto added = insert_sheet(tx, book.sheets.size(), name);
        if (!added) return std::unexpected(added.error());
        model::Sheet& out = book.sheet_mut(*added);
        // `row` counts from 1 as on the sheet, while `col` counts from 0, hence the subtraction;
        // row 0 would wrap.
        auto put = [&](std::uint32_t row, std::uint32_t col, Value v,
                       std::uint32_t style) -> CommandResult {
            model::Cell cell;
            cell.value = std::move(v);
            cell.style = style;
            if (auto w = out.set_cell(row - 1, col, std::move(cell)); !w)
                return std::unexpected(CommandError::message(w.error()));
            return nlohmann::json();
        };
        constexpr std::uint32_t B = 1, C = 2, D = 3;
// Leaves the commit body with the error at the first write that fails. It contains a return, so it
// works just inside this lambda.
#define CALVIX_PUT(...) \
    if (auto r = put(__VA_ARGS__); !r) return std::unexpected(r.error())
        CALVIX_PUT(2, B, Value::text_from_str("Scenario Summary"), header);
        CALVIX_PUT(3, C, Value::text_from_str("Current Values:"), header);
        // Scenario k goes to column D + k, so the third one lands in F.
        for (std::uint32_t k = 0; k < scenarios.size(); ++k)
            CALVIX_PUT(3, D + k, Value::text_from_str(scenarios[k].name), header);
        CALVIX_PUT(4, B, Value::text_from_str("Changing Cells:"), header);
        const auto n = static_cast<std::uint32_t>(changing.size());
        for (std::uint32_t j = 0; j < n; ++j) {
            const CellRef c = changing[j];
            const std::uint32_t style = value_style(c);
            CALVIX_PUT(5 + j, B, Value::text_from_str(absolute(c)), 0);
            CALVIX_PUT(5 + j, C, current(c), style);
            for (std::uint32_t k = 0; k < scenarios.size(); ++k) {
                const Value* v = paired(scenarios[k], c);
                // A scenario that does not change this cell shows its current value, so the row
                // has no gaps.
                CALVIX_PUT(5 + j, D + k, v ? *v : current(c), style);
            }
        }
        // The last row used so far. With three changing cells in rows 5 to 7 it is 7; two result
        // cells then put the heading in row 8 and the results in rows 9 and 10, and `last` becomes
        // 10.
        std::uint32_t last = 4 + n;
        if (!results.empty()) {
            CALVIX_PUT(5 + n, B, Value::text_from_str("Result Cells:"), header);
            for (std::uint32_t i = 0; i < results.size(); ++i) {
                const CellRef c = results[i];
                const std::uint32_t style = value_style(c);
                CALVIX_PUT(6 + n + i, B, Value::text_from_str(absolute(c)), 0);
                CALVIX_PUT(6 + n + i, C, current(c), style);
                for (std::uint32_t k = 0; k < scenarios.size(); ++k) {
                    const auto& got = outcomes[k];
                    // If the evaluation returned fewer values than there are result cells, the
                    // rest stay empty instead of being read past the end.
                    CALVIX_PUT(6 + n + i, D + k, i < got.size() ? got[i] : Value::empty(), style);
                }
            }
            last = 5 + n + static_cast<std::uint32_t>(results.size());
        }
        // One blank row separates the note from the table: row 12 in the example above, or row 9
        // without result cells.
        CALVIX_PUT(last + 2, B,
                   Value::text_from_str(
                       "Notes: Current Values column represents values of changing cells at time "
                       "Scenario Summary Report was created."),
                   0);
#undef CALVIX_PUT
        model::LineMap& cols = out.cols.write();
        cols.update(B, B, [](model::LineInfo& info) {
            info.size = 110.0f;
            info.custom = true;
        });
        cols.update(C, C, [](model::LineInfo& info) {
            info.size = 100.0f;
            info.custom = true;
        });
        // `changingCells` counts the merged list, so a cell shared by two scenarios counts once.
        return nlohmann::json{{"sheet", name},
                              {"scenarios", scenarios.size()},
                              {"changingCells", changing.size()},
                              {"resultCells", results.size()}};
    });
    return committed;
}

}  // namespace calvix::engine
