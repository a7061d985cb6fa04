// engine/command_families/formulas/trace_commands.cpp — tracing and selecting precedents
// and dependents.
//
// Every answer comes from the document's dependency index; no formula is
// parsed here. The every-level walks keep their own stack and a visited set,
// so chains of any length and cycles end, and they touch only stored cells:
// a whole-column reference costs the cells that exist in it.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "calc/deps/dependency_index.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/formulas/formulas_handlers.h"
#include "engine/command_kit/param_readers.h"
#include "engine/command_kit/run_command.h"
#include "engine/document.h"
#include "engine/engine_access.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;
using calc::CellKey;

// Lets std::unordered_set hold cell keys by handing the work to the hash the calc code already
// has.
struct CellKeyHash {
    std::size_t operator()(const CellKey& k) const noexcept {
        return static_cast<std::size_t>(calc::hash_cell_key(k));
    }
};

// The cell a command starts from, on the active sheet. `doc` is borrowed, and is set whenever
// trace_target succeeds.
struct TraceTarget {
    Document* doc = nullptr;
    CellKey cell;
};

// Every command here that reads the index gets its document through this function, since it also
// makes sure the index covers the workbook. That is why it needs a document it can change. Without
// a "cell" parameter the active cell is used.
[[nodiscard]] calvix::Expected<TraceTarget, CommandError> trace_target(Engine& engine,
                                                                       const Json& params) {
    auto doc = active_document(engine);
    if (!doc) return std::unexpected(doc.error());
    auto cell = cell_arg_active(engine, params, "cell");
    if (!cell) return std::unexpected(cell.error());
    const CellRef at = cell->value_or((*doc)->selection.active);
    Document& d = **doc;
    // An index that does not speak for the whole workbook (a version put in
    // place without one) is filed afresh; the workbook is not touched.
    if (!d.calc.deps.covers_workbook())
        calc::rebuild_dependencies(d.calc.deps, d.calc.circular, d.workbook());
    return TraceTarget{&d, CellKey{d.active_sheet(), at.row, at.col}};
}

// Gives null when the workbook has no such sheet.
Json sheet_name_json(const model::Workbook& wb, std::uint64_t sheet) {
    const model::Sheet* s = wb.find_sheet(sheet);
    return s ? Json(s->name) : Json();
}

// The formulas reading `cell`, sorted and once each.
std::vector<CellKey> dependents_of(const calc::DependencyIndex& deps, const CellKey& cell) {
    std::vector<CellKey> out;
    deps.dependents_of_cell(cell.sheet, cell.row, cell.col, out);
    // std::unique removes only neighbours that are equal, so the sort has to come first. It also
    // fixes the order of the answer.
    std::ranges::sort(out);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::string cell_text(std::uint32_t row, std::uint32_t col) {
    return CellRef{row, col}.to_a1();
}

enum class Related : std::uint8_t { Precedents, Dependents };

// Walks the index from the target cell, cuts the result down to one sheet and hands it to the
// selection command. Without "all" the walk stops after the first level.
CommandResult select_related_cells(Engine& engine, const Json& params, Related mode) {
    auto target = trace_target(engine, params);
    if (!target) return std::unexpected(target.error());
    const bool every_level = *param_bool(params, "all", false);
    const Document& doc = *target->doc;
    const model::Workbook& wb = doc.workbook();
    const calc::DependencyIndex& deps = doc.calc.deps;

    // Sheet id and A1 text. Sorting goes by id and then by the text itself, so A10 comes before
    // A2.
    std::vector<std::pair<std::uint64_t, std::string>> found;
    // The start cell counts as visited from the outset. If A1 and B1 read each other, the walk
    // from A1 finds B1, meets A1 again, doesn't push it, and ends.
    std::unordered_set<CellKey, CellKeyHash> visited{target->cell};
    std::vector<CellKey> stack{target->cell};
    while (!stack.empty()) {
        const CellKey at = stack.back();
        stack.pop_back();
        if (mode == Related::Precedents) {
            for (const calc::Area& area : deps.precedents_of(at)) {
                // At one level a precedent is kept as the whole area the formula reads, empty
                // cells included. The every-level walk below lists single cells instead.
                if (!every_level) {
                    found.emplace_back(area.sheet, area.range().to_a1());
                    continue;
                }
                const model::Sheet* sheet = wb.find_sheet(area.sheet);
                if (!sheet) continue;
                for (const model::StoredCell& c : sheet->cells().range_iter(area.range())) {
                    // A stored cell may hold an empty value; it is neither reported nor followed.
                    if (c.cell.value.is_empty()) continue;
                    if (!visited.insert(CellKey{area.sheet, c.row, c.col}).second) continue;
                    found.emplace_back(area.sheet, cell_text(c.row, c.col));
                    // Only formulas have precedents, so constants are reported but not walked
                    // further.
                    if (c.cell.has_formula()) stack.push_back(CellKey{area.sheet, c.row, c.col});
                }
            }
        } else {
            for (const CellKey& d : dependents_of(deps, at)) {
                // The visited set is consulted only for the every-level walk; one level is already
                // free of repeats. Each dependent is itself a formula that others may read, so all
                // new ones are pushed.
                if (every_level && !visited.insert(d).second) continue;
                found.emplace_back(d.sheet, cell_text(d.row, d.col));
                if (every_level) stack.push_back(d);
            }
        }
        if (!every_level) break;
    }
    std::ranges::sort(found);
    found.erase(std::unique(found.begin(), found.end()), found.end());
    // Drops the start cell, which a self-reference or a cycle can bring in. Only its own
    // single-cell text is removed: an area such as A1:A5 around the start cell A3 stays.
    std::erase(found, std::pair{target->cell.sheet, cell_text(target->cell.row, target->cell.col)});
    if (found.empty())
        return std::unexpected(CommandError::invalid(
            "cell", mode == Related::Precedents ? "No precedent cells." : "No dependent cells."));

    const std::uint64_t active = doc.active_sheet();
    const bool on_active =
        std::ranges::any_of(found, [&](const auto& f) { return f.first == active; });
    // The selection is made on one sheet: the active one if it has a hit, otherwise the one with
    // the lowest id, as `found` is sorted. With hits on sheets 3 and 5 and sheet 1 active, sheet 3
    // is chosen and the hits on 5 are left out.
    const std::uint64_t chosen = on_active ? active : found.front().first;
    std::string joined;
    for (const auto& [sheet, text] : found) {
        if (sheet != chosen) continue;
        if (!joined.empty()) joined += ',';
        joined += text;
    }
    Json args{{"range", std::move(joined)}};
    // The sheet is passed on only when the selection has to leave the active one.
    if (chosen != active) args["sheet"] = chosen;
    return run_command(engine, command_ids::kSelectionSet, std::move(args));
}

}  // namespace

// Lists the direct precedents as whole ranges, in the order the index gives them. Having none is
// not an error here, unlike in select_related_cells: the answer is an empty array.
CommandResult trace_precedents(Engine& engine, const Json& params) {
    auto target = trace_target(engine, params);
    if (!target) return std::unexpected(target.error());
    const model::Workbook& wb = target->doc->workbook();
    Json out = Json::array();
    for (const calc::Area& area : target->doc->calc.deps.precedents_of(target->cell))
        out.push_back(
            Json{{"sheet", sheet_name_json(wb, area.sheet)}, {"range", area.range().to_a1()}});
    return out;
}

// Lists direct dependents as single cells, sorted and without repeats; with none, the array is
// empty.
CommandResult trace_dependents(Engine& engine, const Json& params) {
    auto target = trace_target(engine, params);
    if (!target) return std::unexpected(target.error());
    const model::Workbook& wb = target->doc->workbook();
    Json out = Json::array();
    for (const CellKey& d : dependents_of(target->doc->calc.deps, target->cell))
        out.push_back(
            Json{{"sheet", sheet_name_json(wb, d.sheet)}, {"cell", cell_text(d.row, d.col)}});
    return out;
}

CommandResult select_precedents(Engine& engine, const Json& params) {
    return select_related_cells(engine, params, Related::Precedents);
}

CommandResult select_dependents(Engine& engine, const Json& params) {
    return select_related_cells(engine, params, Related::Dependents);
}

// The trace commands return their lists and keep no arrows in the engine, so there is no state to
// clear and the answer is null.
CommandResult remove_arrows(Engine&, const Json&) {
    return Json();
}

}  // namespace calvix::engine
