// engine/sample/sample_steps.h — the one routine every sample builder runs
// its steps through: an ordinary engine command on the scratch engine, its
// failure logged and counted, never stopping the build.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace calvix::engine {

class Engine;

// Where a failed step's warning goes. The default writes it to standard
// error under the target "calvix_engine::sample".
using SampleWarn = std::function<void(std::string_view message)>;
void log_sample_warning(std::string_view message);

// Runs one step through run_command; true when the command succeeded. A
// failure warns "sample: {id} failed: {error}".
bool run_sample_step(Engine& engine, std::string_view id, nlohmann::json params,
                     const SampleWarn& warn);

}  // namespace calvix::engine
