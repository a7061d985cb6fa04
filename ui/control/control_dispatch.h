// ui/control/control_dispatch.h — handle_control_request: performs one agent
// request on the UI thread, by the method's name, and the table of methods.
//
// Every method runs with the program to itself in the middle of the frame logic
// and never waits for another frame: what needs the interface to react
// (a dialog, queued input, a resize) is recorded for the next frames.
#pragma once

#include <span>
#include <string_view>

#include "ui/control/control_reply.h"

namespace calvix::ui {
struct ControlContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::control {

ControlOutcome handle_control_request(const ControlContext& control, std::string_view method,
                                      const Json& params, toolkit::Context& context);

// One method being performed.
struct MethodCall {
    const ControlContext& control;
    const Json& params;
    toolkit::Context& context;
    // Cleared by refusals that change nothing on screen: no repaint follows.
    bool repaint = true;
};

// A row of the method table.
struct MethodRow {
    std::string_view name;
    ControlOutcome (*run)(MethodCall&);
};

// The methods that work on the engine and on files.
std::span<const MethodRow> engine_method_rows();
// The methods that drive the interface, "ui.inspect" among them.
std::span<const MethodRow> interface_method_rows();

}  // namespace calvix::ui::control
