// engine/command_families/formula_renames.cpp — table and sheet renames in formulas.
#include "engine/command_families/formula_renames.h"

#include "core/name_compare.h"
#include "formula/expr_builder.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/rewrite.h"

namespace calvix::engine {

std::optional<formula::NodeId> rename_table_in_formula(formula::RewriteContext& ctx,
                                                       formula::Node node,
                                                       std::string_view old_name,
                                                       std::string_view new_name,
                                                       bool defined_name_visible) {
    if (node.is(formula::ExprKind::StructRef)) {
        const formula::StructRefView ref = node.struct_ref();
        // A structured reference may leave out its table when it stands inside that table. It has
        // no name to replace and is kept.
        if (ref.table.empty() || !eq_ignore_ascii_case(ref.table, old_name)) return std::nullopt;
        // The view is copied into an owned reference so that only the table name changes and the
        // remaining parts carry over.
        formula::StructRef renamed = ref.to_owned();
        renamed.table = std::string(new_name);
        return ctx.builder().struct_ref(renamed);
    }
    // Only reached for nodes that aren't structured references. The cheap visibility flag is
    // tested before the name comparison.
    if (node.is(formula::ExprKind::Name) && !defined_name_visible &&
        eq_ignore_ascii_case(node.name(), old_name))
        return ctx.builder().name(new_name);
    return std::nullopt;
}

std::string rename_sheet_in_formula_text(std::string_view old_name, std::string_view new_name,
                                         std::string_view text) {
    auto tree = formula::parse_formula(text);
    if (!tree) return std::string(text);
    // The result is printed from the tree even when no reference named the sheet, so its spelling
    // is the printer's and not necessarily that of the input.
    return formula::formula_text(formula::rename_sheet_refs(std::move(*tree), old_name, new_name));
}

}  // namespace calvix::engine
