// ui/control/control_poll.cpp — the per-frame serving of control requests.
#include "ui/control/control_poll.h"

#include <exception>

#include "ui/app/app.h"
#include "ui/control/control_dispatch.h"
#include "ui/control/screenshots.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::control {

namespace {

// An internal failure ends this request, not the frame: the agent learns
// what happened and the interface goes on.
ControlOutcome perform(App& app, const ControlRequest& request, toolkit::Context& context) {
    try {
        return handle_control_request(app, request.method, request.params, context);
    } catch (const std::exception& error) {
        return control_error_reply("internal error in `" + request.method + "`: " + error.what());
    }
}

}  // namespace

void control_poll(App& app, toolkit::Context& context, ControlSide& side) {
    while (auto request = side.requests.try_receive()) {
        if (!request->state->try_start()) continue;  // its connection gave up
        ControlOutcome outcome = perform(app, *request, context);
        if (auto* ask = std::get_if<ScreenshotAsk>(&outcome)) {
            admit_screenshot(app, context, side.screenshot_serial, std::move(request->reply),
                             std::move(ask->path));
        } else {
            request->reply.send(reply_of(std::move(outcome)));
        }
    }
    if (!app.queued_input.empty()) context.repaint().request();
}

void install_control_channel(App& app, RequestReceiver requests) {
    auto side = std::make_shared<ControlSide>();
    side->requests = std::move(requests);
    app.control.take_screenshot = [](App& a, toolkit::Context& c) { take_screenshot(a, c); };
    app.control.control_poll = [side](App& a, toolkit::Context& c) { control_poll(a, c, *side); };
    app.control.capture_screenshot = [](App& a, toolkit::Context& c) { arm_screenshots(a, c); };
    app.control.screenshot_open = [](const App& a) { return screenshot_needs_frames(a); };
}

}  // namespace calvix::ui::control
