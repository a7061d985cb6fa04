// formula/lexer.h — lex_formula: formula text cut into tokens, in the standard
// convention (decimal point, "," between arguments) or the localized one
// (decimal comma, ";" between arguments, "\" between array columns).
//
// The lexer knows spelling only: it never looks up names, sheets, tables or
// functions. It makes one pass over the text, looking a few characters ahead
// except when it scans a bracket or the word after a colon. parse_formula
// calls it once per formula; the formula editor uses the tokens' kinds and
// byte ranges directly.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "formula/parse_error.h"
#include "formula/token.h"

namespace calvix::formula {

// The tokens of `text` (UTF-8, without its leading "="), ending with one Eof
// token at the text's length; or the first error, with its byte position.
[[nodiscard]] calvix::Expected<std::vector<Token>, ParseError> lex_formula(std::string_view text,
                                                                           bool localized);

// The same tokens written over `out` (resized to fit, its storage reused),
// for callers that lex text after text, such as an editor rescanning its
// text on every change; on an error `out` is left as it was.
std::optional<ParseError> lex_formula_into(std::string_view text, bool localized,
                                           std::vector<Token>& out);

// The end of the run of identifier characters (Unicode letters and digits,
// and $ . ? \ _) of `text` that starts at byte `from`: `from` itself when
// none starts there.
std::size_t identifier_run_end(std::string_view text, std::size_t from) noexcept;

// Whether a word has the shape of one piece of an A1 reference, ASCII letter
// case ignored: an optional "$", then a column (one to three letters), a cell
// (one to three letters, an optional "$", digits) or a row (digits). No range
// check is made: "$XFD", "b7", "$B$7", "12" are pieces; "A$", "ABCD1", "$$1"
// and "$" are not.
bool looks_like_ref_part(std::string_view word) noexcept;

}  // namespace calvix::formula
