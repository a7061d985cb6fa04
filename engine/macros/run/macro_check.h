// engine/macros/run/macro_check.h — "macro.check": a planned run prepared and
// tried out without changing anything, its problems written into a report
// instead of failing.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/command_kit/command_error.h"
#include "engine/macros/run/macro_dry_run.h"

namespace calvix::engine {

// The report {"macro", "ok", "onConflict", …} of a run of macro `name` with
// `params`; fails only without a workbook, a macro of that name, or when the
// trial itself can't be run. Beside "errors", the problems' texts, the report
// holds "problems": [{"message": the same text, "step": the step path the
// problem is about, when it names one}], in the same order.
CommandResult check_macro(Engine& engine, std::string_view name, const nlohmann::json& params);

// Whether shifting the data out of the way would leave the output room,
// tried out and taken back: the reason it wouldn't (its text the problem's,
// naming the step when a step of the shifted trial failed), or none.
[[nodiscard]] calvix::Expected<std::optional<CommandError>, CommandError> check_shift_makes_room(
    Engine& engine, const DryRunReport& report, const interp::MacroRunRequest& request,
    const interp::MacroRun& run, bool down);

}  // namespace calvix::engine
