// engine/command_families/file/file_handlers.h — the built handlers of the file family:
// open, save, encode, export, new, close, properties, options and the window
// switchers.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

// The handlers, each in the file named after its commands.
CommandResult file_open(Engine& engine, const nlohmann::json& params);
CommandResult file_save(Engine& engine, const nlohmann::json& params);
CommandResult file_save_as(Engine& engine, const nlohmann::json& params);
CommandResult file_save_bytes(Engine& engine, const nlohmann::json& params);
CommandResult file_export_csv(Engine& engine, const nlohmann::json& params);
CommandResult file_export_html(Engine& engine, const nlohmann::json& params);
CommandResult file_new(Engine& engine, const nlohmann::json& params);
CommandResult file_close(Engine& engine, const nlohmann::json& params);
CommandResult file_properties(Engine& engine, const nlohmann::json& params);
CommandResult file_options(Engine& engine, const nlohmann::json& params);
CommandResult window_activate(Engine& engine, const nlohmann::json& params);
CommandResult window_close(Engine& engine, const nlohmann::json& params);

}  // namespace calvix::engine
