// engine/command_families/formulas/name_manager.cpp — "formulas.nameManager": every visible
// name with its refers-to text, scope, current value and comment. The values
// are evaluated without writing, all of one listing on one LAMBDA budget, so
// a workbook of many recursive LAMBDA names lists in bounded time, and each
// is listed as a bounded preview, so a workbook of names over whole blocks
// of columns lists in bounded memory.
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "calc/base/limits.h"
#include "calc/base/out_of_memory.h"
#include "calc/pass/eval_formula.h"
#include "engine/command_families/formulas/formula_preview.h"
#include "engine/command_families/formulas/formulas_handlers.h"
#include "engine/command_kit/flat_reply.h"
#include "engine/engine.h"
#include "engine/limits.h"
#include "formula/parser.h"
#include "model/defined_name.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

constexpr PreviewBounds kNamePreview{kMaxNamePreviewElements, kMaxNamePreviewTextBytes};

// The value a name's row shows, as a preview: a name may read a whole block
// of columns, and the list holds a row for every name.
Value row_value(calc::EvalOnlySession& session, const formula::Expr& tree, std::uint64_t sheet) {
    return formula_preview(session, tree, sheet, CellRef{0, 0}, kNamePreview).shown;
}

}  // namespace

FlatReply name_manager_list(const model::Workbook& wb, std::uint64_t active_sheet,
                            std::uint64_t budget) {
    // One host and one LAMBDA budget for the whole listing.
    calc::EvalOnlySession session(wb, budget);
    ValueRecords rows{{"comment", "name", "refersTo", "scope", "value"}, {}};
    rows.fields.reserve(wb.names->size() * rows.keys.size());
    // One text for every workbook name's scope, shared by reference.
    const Value workbook_scope = Value::text_from_str("Workbook");
    for (const model::DefinedName& name : *wb.names) {
        if (name.hidden) continue;
        const std::uint64_t sheet = name.scope.value_or(active_sheet);
        const formula::Expr* tree = nullptr;
        std::optional<formula::Expr> parsed;
        if (const model::Formula* kept = name.kept_formula()) {
            if (kept->parsed_tree()) tree = &*kept->parsed_tree();
        } else if (auto from_text = formula::parse_formula(name.formula, false, true)) {
            tree = &parsed.emplace(std::move(*from_text));
        }
        // A value that runs out of memory shows the error on its own row;
        // the other names still list.
        Value value =
            tree ? calc::value_or_out_of_memory([&] { return row_value(session, *tree, sheet); })
                 : Value::error(ErrorKind::Name);
        const model::Sheet* own = name.scope ? wb.find_sheet(*name.scope) : nullptr;
        rows.fields.push_back(Value::text_from_str(name.comment));
        rows.fields.push_back(Value::text_from_str(name.name));
        rows.fields.push_back(Value::text_from_string("=" + name.formula));
        rows.fields.push_back(own ? Value::text_from_str(own->name) : workbook_scope);
        rows.fields.push_back(std::move(value));
    }
    return FlatReply::of(std::move(rows));
}

FlatReplyResult name_manager(Engine& engine, const nlohmann::json&) {
    auto active = engine.active_document();
    if (!active) return std::unexpected(active.error());
    return name_manager_list((*active)->workbook(), (*active)->active_sheet(), calc::kLambdaBudget);
}

}  // namespace calvix::engine
