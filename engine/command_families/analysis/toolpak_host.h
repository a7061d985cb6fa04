// engine/command_families/analysis/toolpak_host.h — the evaluation context the Data
// Analysis tools hand to the worksheet functions they call: no workbook
// behind it, so NOW is 0, RAND 0.5 and dates are of the 1900 system whatever
// the workbook uses.
#pragma once

#include "engine/command_families/solver/solver_services.h"
#include "functions/eval_context.h"

namespace calvix::engine {

class ToolPakHost final : public functions::EvalContext {
  public:
    bool is_1904() const override { return false; }
    double now() const override { return toolpak_host_now(); }
    double random_number() override { return toolpak_host_random(); }
    std::optional<bool> eval_criteria_formula(std::uint64_t, std::uint64_t, const Array&,
                                              std::uint64_t) override {
        return std::nullopt;
    }
    bool has_callable() const override { return false; }
    std::optional<Value> apply_callable(const Value&) override { return std::nullopt; }
};

}  // namespace calvix::engine
