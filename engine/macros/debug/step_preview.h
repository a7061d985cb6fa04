// engine/macros/debug/step_preview.h — the next step of a paused run
// described as JSON, its references resolved the way the step would see them.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/macros/run/macro_interpreter.h"

namespace calvix::engine {

// {"step", "breakpoint", "kind", …} of the run's next step, or null when the
// run has none. Runs nothing and changes nothing; a reference that does not
// resolve becomes its error text.
nlohmann::json step_preview(const interp::MacroRun& run, const model::Workbook& workbook);

}  // namespace calvix::engine
