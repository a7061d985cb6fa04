// engine/command_families/macros/macro_handlers.h — the built handlers of the macro family
// and the lookup of a macro by the name a command was given.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

// The "name" parameter as sent (untrimmed): a text that is not blank, else
// invalid parameters of `command` "missing `name`".
[[nodiscard]] calvix::Expected<std::string, CommandError> macro_name_param(
    std::string_view command, const nlohmann::json& params);

// The position of the macro called `name` in the active workbook; no
// workbook, or "There is no macro called '…'." with the name as sent.
[[nodiscard]] calvix::Expected<std::size_t, CommandError> find_macro_index(const Engine& engine,
                                                                           std::string_view name);

CommandResult macro_list(Engine& engine, const nlohmann::json& params);
CommandResult macro_get(Engine& engine, const nlohmann::json& params);
CommandResult macro_delete(Engine& engine, const nlohmann::json& params);
CommandResult macro_save(Engine& engine, const nlohmann::json& params);
CommandResult macro_rename(Engine& engine, const nlohmann::json& params);
CommandResult macro_record(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
