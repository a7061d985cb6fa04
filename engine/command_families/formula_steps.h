// engine/command_families/formula_steps.h — steps that command code hands to the
// formula-tree walkers (formula/walk.h): renaming a defined name and
// collecting the steps of Evaluate Formula (the check of a pivot's calculated
// field comes with the pivot computation).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pivot/pivot_calc_fields.h"
#include "formula/walk.h"

namespace calvix::engine {

// Whether `node` is a name node equal to `old_name` under ASCII case folding:
// the nodes that `rename_name_refs` replaces.
bool names_defined_name(formula::Node node, std::string_view old_name);

// The rewrite step for one node when the defined name `old_name` becomes
// `new_name`: a name node equal to the old name under ASCII case folding
// becomes a name node holding `new_name` exactly, and `changed` is set. Every
// other node (function calls spelled like the name, names that differ only in
// non-ASCII case) is kept.
std::optional<formula::NodeId> rename_name_refs(std::string_view old_name,
                                                std::string_view new_name, bool& changed,
                                                formula::RewriteContext& ctx, formula::Node node);

// The visit step of Evaluate Formula: appends every reference, binary
// operation and function call, in the walker's (pre-)order.
void collect_eval_steps(std::vector<formula::Node>& steps, formula::Node node);

}  // namespace calvix::engine
