// engine/macros/run/macro_interpreter.h — the step interpreter: one macro run
// carried forward a step at a time over a stack of frames (the macro's own
// list, Repeat bodies, If branches), with the step and time limits.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json_value.h"
#include "engine/limits.h"
#include "engine/macros/recorder/macro_refs.h"
#include "engine/macros/run/overwrite_check.h"
#include "model/macros/macro.h"

namespace calvix::engine {

class Engine;

namespace interp {

// The clock the time limit reads; tests hand in their own so nothing sleeps.
using MonotonicClock = std::chrono::steady_clock::time_point (*)();
std::chrono::steady_clock::time_point steady_now();

inline constexpr double kDefaultTimeLimitMs = 60'000;
// The message of a run the user stopped (Esc) between two steps.
inline constexpr std::string_view kStoppedByUser = "The macro was stopped by the user.";

struct MacroRunError {
    std::string step;
    std::optional<std::string> command;
    std::string message;
    bool edge = false;
    bool confirm = false;
    std::vector<std::string> wrote_files;
};

// "Step {}: {}" or "Step {} ({}): {}".
std::string macro_run_error_text(const MacroRunError& error);

using StepList = std::shared_ptr<const std::vector<model::Step>>;

struct RunFrame {
    enum class Kind : std::uint8_t { Rows, Columns, Block };
    std::string prefix;
    SheetRange range;  // Repeat frames only
    std::uint32_t iteration = 0;
    std::uint32_t count = 0;
    Kind kind = Kind::Block;
    StepList steps;
    std::size_t position = 0;
};

// What a run is prepared from.
struct MacroRunRequest {
    std::optional<SheetRange> output_anchor;
    model::Macro macro;
    std::vector<ResolvedInput> inputs;
    std::uint64_t document = 0;
    bool untrusted = false;
    JsonValue inputs_object;
    double time_limit_ms = kDefaultTimeLimitMs;
    model::OnConflict on_conflict = model::OnConflict::Ask;
};

struct PreviewStop {
    std::string step;
    std::string reason;
};

struct MacroRun {
    MacroRun(const MacroRunRequest& request, bool preview, MonotonicClock clock = steady_now);

    // Moves the frame stack on to the next step that will run.
    void advance();
    bool finished() const noexcept { return frames.empty(); }
    StepList shared_step_list(const std::string& prefix, const std::vector<model::Step>& steps);

    std::optional<SheetRange> output_anchor;
    std::string macro_name;
    std::vector<ResolvedInput> inputs;
    std::vector<std::string> permissions;
    std::vector<RunFrame> frames;
    std::vector<std::string> wrote_files;
    std::optional<std::string> stop_message;
    bool stop_rollback = false;
    std::optional<PreviewStop> preview_stop;
    // Set when a dry run looked at the output first: writes it didn't see
    // that go over data end the run.
    std::optional<MacroCheckRecord> check;
    MonotonicClock clock;
    std::chrono::steady_clock::time_point start_time;
    std::optional<JsonValue> last_params;
    std::map<std::string, StepList> shared_lists;
    std::uint64_t document = 0;
    std::uint64_t step_count = 0;
    // More counted steps than this end the run (kMaxMacroSteps unless the
    // maker of the run lowered it for a test).
    std::uint64_t step_limit = kMaxMacroSteps;
    double time_limit_ms = kDefaultTimeLimitMs;
    std::uint64_t parameter_bytes = 0;
    bool untrusted = false;
    bool preview = false;
};

std::string step_label(std::string_view prefix, std::size_t position);

// What the next step's references resolve against: the run's anchor and
// inputs, the workbook's active sheet and the innermost Repeat's row or
// column.
StepContext macro_ref_context(const MacroRun& run, const model::Workbook& workbook);

// A whole-row or whole-column range cut to the sheet's used range.
RangeRef clip_to_used_range(const model::Workbook& workbook, std::size_t sheet, RangeRef range);

// The estimated size of a JSON value in bytes, saturating.
std::uint64_t json_size_estimate(const nlohmann::json& value);

// Executes one step; an error ends the run.
[[nodiscard]] std::optional<MacroRunError> run_step(MacroRun& run, Engine& engine);

}  // namespace interp
}  // namespace calvix::engine
