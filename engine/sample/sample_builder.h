// engine/sample/sample_builder.h — what every sample builder shares: steps
// run in order whatever the earlier ones gave, and the AND of their results.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/command_families/command_ids.h"
#include "engine/sample/sample_steps.h"

namespace calvix::engine {

class SampleBuilder {
  public:
    SampleBuilder(Engine& engine, const SampleWarn& warn) : engine_(engine), warn_(warn) {}

    void step(std::string_view id, nlohmann::json params) {
        ok_ = run_sample_step(engine_, id, std::move(params), warn_) && ok_;
    }
    // "cell.set" of `input` into `cell`.
    void set(std::string cell, std::string input) {
        step(command_ids::kCellSet, {{"cell", std::move(cell)}, {"input", std::move(input)}});
    }
    Engine& engine() { return engine_; }
    bool ok() const { return ok_; }

  private:
    Engine& engine_;
    const SampleWarn& warn_;
    bool ok_ = true;
};

}  // namespace calvix::engine
