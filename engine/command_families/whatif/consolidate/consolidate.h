// engine/command_families/whatif/consolidate/consolidate.h — "data.consolidate": up to
// 255 source ranges summarised into one block of static values, by label or
// by position.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <variant>
#include <vector>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

// One category's key on one axis: a label's lowercase form, or an offset
// from the source's first data cell.
using ConsolidateKey = std::variant<std::string, std::uint32_t>;

// The index of `key` in `keys`, appending it when it is not there yet.
std::size_t intern_consolidate_key(std::vector<ConsolidateKey>& keys, ConsolidateKey key);

CommandResult consolidate(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
