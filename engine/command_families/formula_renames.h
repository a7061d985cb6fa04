// engine/command_families/formula_renames.h — formulas following a table or a sheet
// that gets a new name. Rewriting goes through the expression tree; a text
// that does not parse is left as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formula/walk.h"

namespace calvix::engine {

// The rewrite step for one node when table `old_name` becomes `new_name`:
// structured references naming the table get the new name; a bare name equal
// to it too, unless a defined name of that spelling is visible from the
// formula's sheet (`defined_name_visible`), which the bare name then means.
std::optional<formula::NodeId> rename_table_in_formula(formula::RewriteContext& ctx,
                                                       formula::Node node,
                                                       std::string_view old_name,
                                                       std::string_view new_name,
                                                       bool defined_name_visible);

// The formula text (without "=") with sheet `old_name` renamed in every
// reference; a text that does not parse comes back unchanged.
std::string rename_sheet_in_formula_text(std::string_view old_name, std::string_view new_name,
                                         std::string_view text);

}  // namespace calvix::engine
