// engine/sample/sample_steps.cpp — running and logging sample steps.
#include "engine/sample/sample_steps.h"

#include <nlohmann/json.hpp>
#include <string>

#include "core/log_facade.h"
#include "engine/command_kit/run_command.h"

namespace calvix::engine {

// Runs a single sample command on the given engine and reduces its result to a bool, passing
// failure text to a callback, for which log_sample_warning is the ready-made choice.
void log_sample_warning(std::string_view message) {
    log_event(LogSeverity::Warn, "calvix_engine::sample", message);
}

bool run_sample_step(Engine& engine, std::string_view id, nlohmann::json params,
                     const SampleWarn& warn) {
    const CommandResult result = run_command(engine, id, std::move(params));
    if (result) return true;
    // An empty callback is skipped, since calling one would throw; the step still counts as
    // failed.
    if (warn) warn("sample: " + std::string(id) + " failed: " + result.error().text());
    return false;
}

}  // namespace calvix::engine
