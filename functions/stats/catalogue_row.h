// functions/stats/catalogue_row.h — one catalogue row written compactly, as
// the statistical and forecast sections write theirs.
#pragma once

#include <cstdint>
#include <string_view>

#include "functions/catalogue_entry.h"
#include "functions/section_row.h"

namespace calvix::functions::stats {

// `kinds` spells the argument kinds one digit per position ("101": scalar,
// whole, scalar), the last repeating for later positions.
inline FunctionEntry catalogue_row(std::string_view name, std::string_view kinds,
                                   std::uint32_t min_args, std::uint32_t max_args,
                                   FunctionCategory category, FunctionImpl implementation,
                                   std::string_view signature, std::string_view description) {
    FunctionEntry made = section_row(name, signature, description, min_args, max_args,
                                     ArgKind::Whole, category, implementation);
    made.arg_kinds.clear();
    for (char k : kinds) made.arg_kinds.push_back(k == '1' ? ArgKind::Scalar : ArgKind::Whole);
    return made;
}

}  // namespace calvix::functions::stats
