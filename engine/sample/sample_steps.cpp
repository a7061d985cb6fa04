// engine/sample/sample_steps.cpp — running and logging sample steps.
#include "engine/sample/sample_steps.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/commands/run_command.h"
#include "engine/engine.h"

namespace calvix::engine {

void log_sample_warning(std::string_view message) {
    std::fprintf(stderr, "WARN  calvix_engine::sample: %.*s\n", static_cast<int>(message.size()),
                 message.data());
}

bool run_sample_step(Engine& engine, std::string_view id, nlohmann::json params,
                     const SampleWarn& warn) {
    const CommandResult result = run_command(engine, id, std::move(params));
    if (result) return true;
    if (warn) warn("sample: " + std::string(id) + " failed: " + result.error().text());
    return false;
}

}  // namespace calvix::engine
