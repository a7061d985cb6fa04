// engine/command_families/data/tools/text_to_columns.h — "data.textToColumns": the text
// of each cell of a column split by delimiters (with a text qualifier) or at
// fixed character positions, each piece entered as if typed into the cells
// of a row.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

struct SplitSettings {
    std::u32string delimiters = U"\t";
    bool consecutive = false;
    char32_t qualifier = U'"';
    // Fixed-width mode when present: break positions in characters.
    std::optional<std::vector<std::uint32_t>> breaks;
};

// The pieces of one text.
std::vector<std::string> split_text(std::string_view text, const SplitSettings& settings);

CommandResult text_to_columns(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
