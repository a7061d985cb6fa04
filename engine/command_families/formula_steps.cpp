// engine/command_families/formula_steps.cpp — name renames and
// Evaluate Formula steps over formula trees.
#include "engine/command_families/formula_steps.h"

#include <string>

#include "core/name_compare.h"

namespace calvix::engine {

using formula::ExprKind;

// Shares its test with rename_name_refs, so a check made with it finds exactly the nodes a rename
// would replace.
bool names_defined_name(formula::Node node, std::string_view old_name) {
    return node.is(ExprKind::Name) && eq_ignore_ascii_case(node.name(), old_name);
}

std::optional<formula::NodeId> rename_name_refs(std::string_view old_name,
                                                std::string_view new_name, bool& changed,
                                                formula::RewriteContext& ctx, formula::Node node) {
    if (!names_defined_name(node, old_name)) return std::nullopt;
    // Only ever set, never cleared: the caller must start it at false and may then carry it
    // through a whole tree.
    changed = true;
    return ctx.builder().name(new_name);
}

void collect_eval_steps(std::vector<formula::Node>& steps, formula::Node node) {
    // Literals and other kinds add no step. In A1+SUM(B1)*2 the steps are the addition, A1, the
    // multiplication, SUM and B1.
    if (node.is(ExprKind::Ref) || node.is(ExprKind::Binary) || node.is(ExprKind::Func))
        steps.push_back(node);
}

}  // namespace calvix::engine
