// engine/command_families/print/paper_size.h — paper_size: the portrait size in points of
// a paper name, looked up loosely (letter case, surrounding white space,
// spaces, '-', '_' and parentheses do not matter).
#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace calvix::engine {

// (width, height) in points, portrait; none for a name the table lacks.
std::optional<std::pair<float, float>> paper_size(std::string_view name);

}  // namespace calvix::engine
