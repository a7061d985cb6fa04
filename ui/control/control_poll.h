// ui/control/control_poll.h — serving control requests on the UI thread: once
// per frame the queued requests are marked started, performed and answered in
// the order they came (screenshots are queued instead), and the channel's
// per-frame steps are hooked into the App's frames.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>

#include "ui/app_state/app_fwd.h"
#include "ui/control/control_request.h"
#include "ui/limits.h"

namespace calvix::ui {
struct ControlContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::control {

// What the UI side of the channel keeps beside the program's state.
struct ControlSide {
    RequestReceiver requests;
    // Requests taken from the channel that wait, in the order they came: for
    // the agent's input queued before them to reach the interface, or for
    // the end of a command running over frames.
    std::deque<ControlRequest> waiting;
    // Whether agent input was queued or in the toolkit at the last poll: it
    // may have been fed to the frame now running, whose drawing handles it.
    bool input_busy_last_poll = false;
    // Counts screenshot admissions; a serial is never 0.
    std::uint64_t screenshot_serial = 0;
    // Once serving has taken this long in one frame, the requests still
    // queued wait for the next frame (at least one is served a frame).
    std::chrono::steady_clock::duration frame_budget = kRequestFrameBudget;
};

// Takes the requests queued now, without waiting, and answers each (or
// hands a screenshot to the screenshot queue), in the order they came.
// Input events an agent queued are fed to the interface over later frames,
// so a request that is not itself plain input waits (in `waiting`, with the
// ones behind it still in the channel) until that input has been fed and
// drawn: a "command" after a "ui.cell.click" sees the clicked selection.
// While a command runs over frames, what needs the engine waits in
// `waiting` for its end, and the requests served meanwhile (looking at the
// interface) are taken from behind them, so one agent's wait never holds
// up another's look at the window.
// Requests their connection abandoned are dropped unperformed. Once the
// frame's budget of serving time is spent the rest stay queued, in order,
// and another frame is asked for: the interface draws between them.
void control_poll(const ControlContext& control, toolkit::Context& context, ControlSide& side);

// Whether `method` may be served while a command runs over frames: it reads
// only what the interface shows, not the engine the command holds.
bool served_while_command_runs(std::string_view method);

// Whether `method` only adds events behind the queued input, so it may be
// queued before that input has reached the interface.
bool joins_queued_input(std::string_view method);

// Hooks the channel into the App's frames: screenshots are collected and
// requests served in the frame logic, captures armed after the main window
// is drawn, each step with the channel's context of the App for that
// frame. Replaces a channel installed before. `frame_budget` as in
// ControlSide.
void install_control_channel(
    AppAccess& app, RequestReceiver requests,
    std::chrono::steady_clock::duration frame_budget = kRequestFrameBudget);

}  // namespace calvix::ui::control
