// formula/parser.h — parse_formula: formula text to an Expr tree, by
// precedence climbing over the lexer's tokens.
//
// The parser checks syntax only; it never looks up sheets, names, tables or
// functions. It is a pure function of its arguments (any thread). Time is
// linear in the text; recursion is bounded by the nesting limit, and chains of
// operators of one precedence (1+2+3+…) are built by a loop at no depth.
#pragma once

#include <string>
#include <string_view>

#include "core/expected.h"
#include "formula/expr.h"
#include "formula/parse_error.h"

namespace calvix::formula {

// Parses formula text (one leading "=" is dropped, nothing else trimmed).
// `localized`: decimal comma and ";" between arguments (the interface's
// convention); every stored formula uses the standard one. `union_at_top`: a
// "," at the outermost level is the union operator (defined names), otherwise
// it is an error (cell formulas).
[[nodiscard]] calvix::Expected<Expr, ParseError> parse_formula(std::string_view text,
                                                               bool localized = false,
                                                               bool union_at_top = false);

// A function name as the parser stores it: ASCII letters upper-cased, the
// file-format prefixes "_xlfn.", "_xlws." and "_xlfn._xlws." removed, and
// user-defined functions ("_xludf.") kept with that prefix in lower case.
std::string normalize_func_name(std::string_view name);

}  // namespace calvix::formula
