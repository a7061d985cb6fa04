// engine/command_families/whatif/data_table.cpp — data tables: every result is computed
// before the one write, so edge formulas that read the body see its old
// values.
#include "engine/command_families/whatif/data_table.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/whatif/whatif_params.h"
#include "engine/command_kit/param_readers.h"
#include "engine/commit/transaction.h"
#include "engine/document.h"
#include "engine/engine.h"
#include "engine/limits.h"

namespace calvix::engine {

namespace {

// Fills the body of a table by evaluating formulas with substituted input values and storing the
// answers as plain values. The first row and column of the range are its edges: with one input,
// one edge holds formulas and the other the values to substitute, and with two inputs both edges
// hold values and the corner holds the formula. The parameters are checked first, then a
// WhatIfContext yields the answers, which wait in a list of BodyValue until a single commit writes
// them.
constexpr std::string_view kSubject = command_ids::kDataDataTable;

struct BodyValue {
    std::uint32_t row;
    std::uint32_t col;
    Value value;
};

// The input cell under `key` when it is a non-empty string; none otherwise.
calvix::Expected<std::optional<WhatIfCell>, CommandError> input_param(const Engine& engine,
                                                                      const nlohmann::json& params,
                                                                      std::string_view key) {
    if (!param_str(params, key, TextForm::NonEmpty)) return std::nullopt;
    auto cell = parse_cell_param(engine, params, key, kSubject);
    if (!cell) return std::unexpected(cell.error());
    return *cell;
}

// An input that was not given counts as outside, and so does the same address on another sheet.
bool inside(const std::optional<WhatIfCell>& cell, std::size_t sheet, const RangeRef& range) {
    return cell && cell->sheet == sheet && range.contains(cell->row, cell->col);
}

}  // namespace

std::vector<WhatIfCell> cells_along_row(std::uint64_t sheet, std::uint32_t row, std::uint32_t first,
                                        std::uint32_t last) {
    std::vector<WhatIfCell> out;
    // The 64-bit counter lets the loop end even when `last` is the largest 32-bit value, where a
    // 32-bit counter would wrap to 0 and go on.
    for (std::uint64_t c = first; c <= last && last >= first; ++c)
        out.push_back({sheet, row, static_cast<std::uint32_t>(c)});
    return out;
}

std::vector<WhatIfCell> cells_down_column(std::uint64_t sheet, std::uint32_t col,
                                          std::uint32_t first, std::uint32_t last) {
    std::vector<WhatIfCell> out;
    // Ascending order matters here, because data_table places the k-th answer at the k-th cell.
    for (std::uint64_t r = first; r <= last && last >= first; ++r)
        out.push_back({sheet, static_cast<std::uint32_t>(r), col});
    return out;
}

CommandResult data_table(Engine& engine, const nlohmann::json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(CommandError::no_workbook());
    const nlohmann::json object = params.is_object() ? params : nlohmann::json::object();
    const auto range_it = object.find("range");
    if (range_it == object.end() || !range_it->is_string())
        return std::unexpected(CommandError::invalid(kSubject, "missing `range`"));
    auto parsed =
        parse_range_param((*doc)->workbook(), range_it->get_ref<const std::string&>(), kSubject);
    if (!parsed) return std::unexpected(parsed.error());
    const auto [sheet, table] = *parsed;
    auto row_input = input_param(engine, object, "rowInput");
    if (!row_input) return std::unexpected(row_input.error());
    auto column_input = input_param(engine, object, "columnInput");
    if (!column_input) return std::unexpected(column_input.error());
    if (!*row_input && !*column_input)
        return std::unexpected(
            CommandError::invalid(kSubject, "give `rowInput`, `columnInput` or both"));
    const std::uint32_t r0 = table.start.row, c0 = table.start.col;
    const std::uint32_t r1 = table.end.row, c1 = table.end.col;
    // One row and one column are taken up by the edges, so a single row or column leaves no body.
    if (r1 == r0 || c1 == c0)
        return std::unexpected(
            CommandError::invalid(kSubject, "the table needs at least two rows and two columns"));
    // The edges are not counted: A1:C4 has a body of 3 by 2, which is 6 cells.
    const std::uint64_t body_cells = std::uint64_t(r1 - r0) * (c1 - c0);
    if (body_cells > kMaxDataTableCells)
        return std::unexpected(
            CommandError::invalid(kSubject, "the table body is too large (100000 cells max)"));
    // The test covers the edges as well as the body, so an input cell can be neither a substituted
    // value's source nor a cell the commit overwrites.
    if (inside(*row_input, sheet, table) || inside(*column_input, sheet, table))
        return std::unexpected(CommandError::message("Input cell reference is not valid."));

    // Edge values are read from the open document and not from the context, so they are unaffected
    // by the inputs substituted there.
    const model::Sheet& edges = (*doc)->workbook().sheet(sheet);
    std::vector<BodyValue> results;
    results.reserve(body_cells);
    std::string mode;
    {
        // The enclosing block ends the context's life before the commit starts.
        WhatIfContext context(**doc);
        if (*row_input && !*column_input) {
            mode = "row";
            // Formulas run down the left edge and values along the top. For A1:C3, the value of B1
            // goes into the input cell, and the answers of A2 and A3 land in B2 and B3.
            const auto formulas = cells_down_column(sheet, c0, r0 + 1, r1);
            for (std::uint32_t c = c0 + 1; c <= c1; ++c) {
                const WhatIfInput input{**row_input, edges.value_at(r0, c)};
                auto values = context.evaluate({&input, 1}, formulas);
                for (std::uint32_t k = 0; k < values.size(); ++k)
                    results.push_back({r0 + 1 + k, c, std::move(values[k])});
            }
        } else if (*column_input && !*row_input) {
            mode = "column";
            // The mirror case: for A1:C3, the value of A2 goes into the input cell, and the
            // answers of B1 and C1 land in B2 and C2.
            const auto formulas = cells_along_row(sheet, r0, c0 + 1, c1);
            for (std::uint32_t r = r0 + 1; r <= r1; ++r) {
                const WhatIfInput input{**column_input, edges.value_at(r, c0)};
                auto values = context.evaluate({&input, 1}, formulas);
                for (std::uint32_t k = 0; k < values.size(); ++k)
                    results.push_back({r, c0 + 1 + k, std::move(values[k])});
            }
        } else {
            mode = "twoVariable";
            const WhatIfCell corner{sheet, r0, c0};
            for (std::uint32_t r = r0 + 1; r <= r1; ++r) {
                const Value left = edges.value_at(r, c0);
                for (std::uint32_t c = c0 + 1; c <= c1; ++c) {
                    // The row input takes the value from the top edge and the column input the one
                    // from the left edge. Cell C2 of A1:C3 is the corner formula evaluated with C1
                    // and A2 substituted together.
                    const WhatIfInput inputs[] = {{**row_input, edges.value_at(r0, c)},
                                                  {**column_input, left}};
                    auto values = context.evaluate(inputs, {&corner, 1});
                    results.push_back({r, c, std::move(values.front())});
                }
            }
        }
    }

    auto committed = commit(engine, [&](Transaction& tx) -> CommandResult {
        for (BodyValue& v : results)
            if (auto w = tx.set_value(sheet, v.row, v.col, std::move(v.value)); !w)
                return std::unexpected(w.error());
        return nlohmann::json();
    });
    if (!committed) return std::unexpected(committed.error());

    nlohmann::json out = nlohmann::json::object();
    out["cells"] = body_cells;
    out["mode"] = mode;
    // Reports the body alone, so a table at A1:C4 gives B2:C4.
    out["range"] = RangeRef{{r0 + 1, c0 + 1}, {r1, c1}}.to_a1();
    out["static"] = true;
    return out;
}

}  // namespace calvix::engine
