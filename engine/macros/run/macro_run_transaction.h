// engine/macros/run/macro_run_transaction.h — a macro run as one step of the
// workbook's history: the run stands whole as one undo entry, or is taken
// back whole, whatever its steps did.
//
// The step language, the trial run that settles output conflicts and the
// placement of output are the macro runtime's; it hands them in through
// MacroRunSteps. This frame only opens the undo group, drives the steps and
// decides between ending and cancelling the group.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "core/json_value.h"
#include "engine/command_kit/command_error.h"
#include "model/macros/macro.h"

namespace calvix::engine {

class Engine;

// A run as the runtime prepared it from the run parameters.
struct MacroRunPlan {
    std::string macro_name;
    JsonValue inputs;  // the bound inputs, returned as they are
    model::OnConflict on_conflict = model::OnConflict::Ask;
    std::uint64_t document = 0;  // id of the document the run works on
};

// What a Stop step left: its message, and whether the run is taken back.
struct MacroStop {
    std::string message;
    bool rollback = false;
};

// A step that failed, as the runtime reports it; the runtime turns it into
// the run's error (describe_failure).
struct MacroStepFailure {
    std::size_t place = 0;  // the step's place in the macro, from 1
    std::string command;    // the command id of a command step, else empty
    std::string message;
    bool confirm = false;  // the step's command asked for confirmation
};

// One prepared run of the runtime: its pending steps and what they did.
class MacroRunSteps {
  public:
    virtual ~MacroRunSteps() = default;

    virtual bool has_pending() const = 0;
    // Carries out the next pending step, updating the counts below.
    [[nodiscard]] virtual calvix::Expected<void, MacroStepFailure> run_next(Engine& engine) = 0;
    // The run's error for a failed step.
    virtual CommandError describe_failure(const MacroStepFailure& failure,
                                          std::string_view macro_name) const = 0;

    std::uint64_t step_count = 0;   // steps carried out, the preparation's too
    std::optional<MacroStop> stop;  // set by a Stop step
    std::vector<std::string> files_written;
    bool shifted = false;  // the preparation moved data out of the way
};

// Settles output conflicts (possibly changing the workbook) and gives the
// prepared run, or the reason it can't go ahead.
using PrepareMacroRun = calvix::Expected<std::unique_ptr<MacroRunSteps>, CommandError> (*)(
    Engine&, const MacroRunPlan&, void* context);

// The items joined with ", " and a last " and " (A1, B2 and C3).
std::string join_with_and(const std::vector<std::string>& items);

// "Nothing was changed." or the sentence saying which written files stay.
std::string rollback_note(const std::vector<std::string>& files_written);

// Runs the plan inside one undo group labelled `label`: the result object
// ("inputs", "macro", "ran", and "shifted" / "stopped" when they apply), or
// the run's error with the workbook, selection and history put back.
CommandResult run_macro_transaction(Engine& engine, std::string_view label,
                                    const MacroRunPlan& plan, PrepareMacroRun prepare,
                                    void* context = nullptr);

}  // namespace calvix::engine
