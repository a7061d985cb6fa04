// engine/macros/run/macro_run_entry.h — "macro.run" from the caller's
// parameters to a prepared run: the macro looked up, the run options read,
// the steps' policies judged and approved, then the run as one undo step.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command_kit/command_error.h"
#include "engine/macros/run/macro_interpreter.h"

namespace calvix::engine {

struct MacroRuntime;
struct DryRunReport;

// Why shifting the existing data can't make room for the output, or none.
std::optional<std::string> check_shift_room(const model::Workbook& workbook,
                                            const DryRunReport& report,
                                            const std::vector<ResolvedInput>& inputs, bool down);

[[nodiscard]] calvix::Expected<interp::MacroRunRequest, CommandError> prepare_macro_run(
    Engine& engine, std::string_view name, const nlohmann::json& params);

// The options' own check; `macro` is the stored macro.
[[nodiscard]] std::optional<CommandError> check_macro_run_options(const model::Macro& macro,
                                                                  const nlohmann::json& params);

// The approval reasons in byte order, or the refusal, which names the
// refused step (CommandError::step).
[[nodiscard]] calvix::Expected<std::vector<std::string>, CommandError> check_macro_step_policies(
    const model::Macro& macro, bool untrusted);

[[nodiscard]] std::optional<CommandError> check_macro_approval(
    Engine& engine, const model::Macro& macro, std::uint64_t document,
    const std::vector<std::string>& reasons, bool approve);

[[nodiscard]] calvix::Expected<model::OnConflict, CommandError> resolve_on_conflict(
    const nlohmann::json& params, model::OnConflict fallback);

double macro_time_limit_ms(const nlohmann::json& params);

CommandResult run_named_macro(Engine& engine, std::string_view name, const nlohmann::json& params);

// The runtime "macro.run", "macro.check" and "macro.debug" hand their work to.
const MacroRuntime& tessary_macro_runtime();

// "Macro '{}' stopped. Step …" with the put-back note, as a confirm error
// when the failure asks for one; the error names the failed step.
CommandError macro_failure_error(const interp::MacroRunError& error, std::string_view name);

// The step failure alone, "Step {}: {}" or "Step {} ({}): {}", as a Message
// error naming the step.
CommandError macro_step_error(const interp::MacroRunError& error);

// Moves the data the output would write over out of its way with
// "home.insertCells", after check_shift_room.
[[nodiscard]] std::optional<CommandError> shift_existing_data(
    Engine& engine, const DryRunReport& report, const std::vector<ResolvedInput>& inputs,
    bool down);

struct PreparedOutput {
    interp::MacroRun run;
    bool shifted = false;  // existing data was moved out of the output's way
};

// The run made from `request`, with its output conflicts settled under its
// policy: tried out first unless it overwrites, then asked, refused or made
// room for by shifting.
[[nodiscard]] calvix::Expected<PreparedOutput, CommandError> prepare_run_output(
    Engine& engine, const interp::MacroRunRequest& request);

interp::MonotonicClock macro_run_clock() noexcept;
// The clock the runs read for their time limit (tests set their own).
void set_macro_clock(interp::MonotonicClock clock) noexcept;

std::uint64_t macro_step_limit() noexcept;
// The step limit of the runs and of the checks before them: kMaxMacroSteps,
// unless a test lowered it to reach it in fewer steps (0 puts it back).
void set_macro_step_limit(std::uint64_t limit) noexcept;

}  // namespace calvix::engine
