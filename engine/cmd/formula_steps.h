// engine/cmd/formula_steps.h — steps that command code hands to the
// formula-tree walkers (formula/walk.h): renaming a defined name, checking a
// pivot table's calculated field, and collecting the steps of Evaluate
// Formula.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/walk.h"

namespace calvix::engine {

// The rewrite step for one node when the defined name `old_name` becomes
// `new_name`: a name node equal to the old name under ASCII case folding
// becomes a name node holding `new_name` exactly, and `changed` is set. Every
// other node (function calls spelled like the name, names that differ only in
// non-ASCII case) is kept.
std::optional<formula::NodeId> rename_name_refs(std::string_view old_name,
                                                std::string_view new_name, bool& changed,
                                                formula::RewriteContext& ctx, formula::Node node);

// The placeholder names that stand for a pivot's fields in a calculated field
// formula begin with this.
inline constexpr std::string_view kPivotFieldPlaceholder = "__pcf";

// The visit step that validates a calculated field formula: the first
// reference to cells or tables, or name that is not a field placeholder, puts
// its message into `error`; an error already there is kept.
void check_calc_field_refs(std::optional<std::string>& error, formula::Node node);

// The visit step of Evaluate Formula: appends every reference, binary
// operation and function call, in the walker's (pre-)order.
void collect_eval_steps(std::vector<formula::Node>& steps, formula::Node node);

}  // namespace calvix::engine
