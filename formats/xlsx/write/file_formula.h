// formats/xlsx/write/file_formula.h — formula text as a package stores it, from the
// program's form: no "=", newer functions with "_xlfn." (FILTER and SORT with
// "_xlfn._xlws."), LAMBDA and LET parameters with "_xlpm.", the @, # and trim
// operators as function calls and structured references in their long form.
#pragma once

#include <string>
#include <string_view>

#include "formats/xlsx/write/formula_names.h"
#include "formula/expr.h"
#include "model/cells/formula.h"

namespace calvix::xlsx {

// Whether the file form of the tree differs from its print at all.
bool needs_file_rewrite(const formula::Expr& tree, const FormulaNames& names = {});

// The file text of a parsed formula.
std::string file_formula_text(const formula::Expr& tree, const FormulaNames& names = {});

// The file text of a formula text of the program (one leading "=" is
// dropped); a text that does not parse is kept as it stands. Never fails.
std::string formula_for_file(std::string_view text, const FormulaNames& names = {});

// The file text of a cell's formula: its kept tree, printed in file form,
// or its stored text when it has no tree.
std::string formula_text_for_cell(const model::Formula& formula, const FormulaNames& names = {});

}  // namespace calvix::xlsx
