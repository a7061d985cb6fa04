// formula/text_parts.h — the pieces of a tree's printed text that come from its
// own strings: sheet prefixes, names and function names, structured
// references and text literals.
//
// A rewrite that looks for a sheet's or a table's name (a sheet renamed, a
// table renamed) first asks which formulas could hold it at all. Printing
// every formula of a workbook to search its text costs several times what
// this does, and the coordinates, numbers and operators that printing adds
// never hold a name.
#pragma once

#include <string_view>

#include "core/function_ref.h"
#include "formula/expr.h"

namespace calvix::formula {

// Whether any such piece of `tree` answers `pred`: a reference's sheet part
// as printed ("'My Sheet'!"), the text of a name or a function's name, a
// structured reference as printed, a text literal's characters. A sheet's,
// a name's, a function's or a table's name that the printed text holds there
// lies whole in one piece. (Nodes of the tree's block that the tree no longer
// reaches are asked too: a prefilter may say yes more often.)
bool any_text_part(const Expr& tree, FunctionRef<bool(std::string_view)> pred);

}  // namespace calvix::formula
