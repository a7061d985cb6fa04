// ui/app_state/sliced_run.h — a command the interface carries out over frames (a
// long macro run): the engine's sliced command, what follows its end, and
// the input the window still takes meanwhile.
#pragma once

#include <functional>
#include <memory>

#include "engine/command_kit/sliced_command.h"
#include "ui/app_state/app_fwd.h"
#include "ui/toolkit/input.h"

namespace calvix::ui {

struct SlicedRun {
    std::unique_ptr<engine::SlicedCommand> command;
    std::function<void(CommandOutcome)> done;
};

// How long a slice may hold the engine in a frame: short enough that the
// window keeps drawing several frames a second and Esc is seen soon, long
// enough that a run spends most of its time running.
inline constexpr double kSliceMs = 25;

// What a window that waits (for a command running over frames, for a file
// picker) drops: presses, text, wheel turns and clipboard events. Releases
// still pass, so no key or button stays held down in the toolkit.
bool dropped_while_waiting(const toolkit::InputEvent& event);

// While a command runs over frames the window takes no input but Esc, which
// asks the run to stop. Releases still pass, so no key or button stays held
// down in the toolkit; every other event is dropped.
void hold_input_for_sliced_run(SlicedRun& run, toolkit::RawInput& input);

}  // namespace calvix::ui
