// engine/cmd/formulas/name_manager.cpp — "formulas.nameManager": every visible
// name with its refers-to text, scope, current value and comment. The values
// are evaluated without writing, all of one listing on one LAMBDA budget, so
// a workbook of many recursive LAMBDA names lists in bounded time.
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "calc/base/limits.h"
#include "calc/pass/eval_formula.h"
#include "engine/cmd/formulas/formulas_handlers.h"
#include "engine/engine.h"
#include "engine/helpers/value_json.h"
#include "formula/parser.h"
#include "model/defined_name.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// The value a name's row shows. A name that stands for a range (most do) has
// its rows built from the cells where they are stored, without the array of
// values evaluation would make on the way.
nlohmann::json row_value(calc::EvalOnlySession& session, const formula::Expr& tree,
                         std::uint64_t sheet) {
    std::variant<Value, calc::SheetArea> read = session.eval_or_area(tree, {}, sheet, 0, 0);
    if (const Value* value = std::get_if<Value>(&read)) return value_to_json(*value);
    const calc::SheetArea& area = std::get<calc::SheetArea>(read);
    return area_rows_json(session.workbook().find_sheet(area.sheet), area.range);
}

}  // namespace

nlohmann::json name_manager_rows(const model::Workbook& wb, std::uint64_t active_sheet,
                                 std::uint64_t budget) {
    using Json = nlohmann::json;
    // One host and one LAMBDA budget for the whole listing.
    calc::EvalOnlySession session(wb, budget);
    Json list = Json::array();
    auto& entries = list.get_ref<Json::array_t&>();
    entries.reserve(wb.names->size());
    for (const model::DefinedName& name : *wb.names) {
        if (name.hidden) continue;
        const std::uint64_t sheet = name.scope.value_or(active_sheet);
        const formula::Expr* tree = nullptr;
        std::optional<formula::Expr> parsed;
        if (const model::Formula* kept = name.kept_formula()) {
            if (kept->parsed_tree) tree = &*kept->parsed_tree;
        } else if (auto from_text = formula::parse_formula(name.formula, false, true)) {
            tree = &parsed.emplace(std::move(*from_text));
        }
        Json value =
            tree ? row_value(session, *tree, sheet) : value_to_json(Value::error(ErrorKind::Name));
        const model::Sheet* own = name.scope ? wb.find_sheet(*name.scope) : nullptr;
        // Filled member by member, in key order, each placed at the end: a
        // braced list builds each pair as a two-element array first, and a
        // listing of thousands of names spent more on those than on its
        // values.
        Json& entry = entries.emplace_back(Json::object());
        auto& members = entry.get_ref<Json::object_t&>();
        members.emplace_hint(members.end(), "comment", name.comment);
        members.emplace_hint(members.end(), "name", name.name);
        members.emplace_hint(members.end(), "refersTo", "=" + name.formula);
        members.emplace_hint(members.end(), "scope", own ? own->name : std::string("Workbook"));
        members.emplace_hint(members.end(), "value", std::move(value));
    }
    return list;
}

CommandResult name_manager(Engine& engine, const nlohmann::json&) {
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    return name_manager_rows((*active)->workbook(), (*active)->active_sheet(), calc::kLambdaBudget);
}

}  // namespace calvix::engine
