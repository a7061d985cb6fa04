// formats/xlsx/formula_file_text.h — formula text as a package stores it, read into
// the program's form: the "=" is absent, newer functions carry "_xlfn.", and
// LAMBDA and LET parameters carry "_xlpm.". The parser itself undoes the
// function prefixes and the operator calls; what remains here is the
// parameter prefix.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formula/expr.h"

namespace calvix::xlsx {

// The name without a leading "_xlpm." (any ASCII case); unchanged otherwise.
std::string_view strip_xlpm_prefix(std::string_view name);

// The text without the C0 controls XML cannot carry (all but tab, line feed
// and carriage return), in `scratch` when any had to go. A formula holding
// them is read as a writer will store it, so a saved copy reads back as the
// same formula.
std::string_view without_xml_controls(std::string_view text, std::string& scratch);

// A formula read from a part: its tree in the program's form, when the text
// parses. A caller that builds a cell formula takes the tree as it is, so the
// text is parsed once.
std::optional<formula::Expr> formula_tree_from_file(std::string_view text);

// The formula text in the program's form, without "="; a text the parser
// refuses comes back unchanged but for one leading "=". Never fails.
std::string formula_from_file(std::string_view text);

}  // namespace calvix::xlsx
