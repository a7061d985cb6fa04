// ui/control/control_poll.h — serving control requests on the UI thread: once
// per frame every queued request is marked started, performed and answered
// (screenshots are queued instead), and the channel's per-frame steps are
// hooked into the App.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/control/control_request.h"

namespace calvix::ui {
class App;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::control {

// What the UI side of the channel keeps beside the App.
struct ControlSide {
    RequestReceiver requests;
    // Counts screenshot admissions; a serial is never 0.
    std::uint64_t screenshot_serial = 0;
};

// Takes every request queued now, without waiting, and answers each (or
// hands a screenshot to the screenshot queue). Requests their connection
// abandoned are dropped unperformed.
void control_poll(App& app, toolkit::Context& context, ControlSide& side);

// Hooks the channel into the App's frames: screenshots are collected and
// requests served in the frame logic, captures armed after the main window
// is drawn. Replaces a channel installed before.
void install_control_channel(App& app, RequestReceiver requests);

}  // namespace calvix::ui::control
