// ui/control/control_poll.cpp — the per-frame serving of control requests.
#include "ui/control/control_poll.h"

#include <chrono>
#include <exception>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/function_ref.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/control_context.h"
#include "ui/app_state/control_state.h"
#include "ui/control/app_control.h"
#include "ui/control/control_dispatch.h"
#include "ui/control/control_failure.h"
#include "ui/control/screenshots.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::control {

namespace {

// An internal failure ends this request, not the frame: the agent learns
// what happened and the interface goes on.
ControlOutcome perform(const ControlContext& control, const ControlRequest& request,
                       toolkit::Context& context) {
    try {
        return handle_control_request(control, request.method, request.params, context);
    } catch (const std::exception&) {
        return control_failure_reply(request.method, request.params);
    }
}

}  // namespace

bool served_while_command_runs(std::string_view method) {
    return method == "ui.inspect" || method == "ui.cell.point" || method == "ui.screenshot";
}

bool joins_queued_input(std::string_view method) {
    // "ui.cell.click" and "ui.cell.drag" are left out: they read the grid's
    // layout, which the input before them may change.
    return method == "ui.key" || method == "ui.text" || method == "ui.click" ||
           method == "ui.move" || method == "ui.drag";
}

void control_poll(const ControlContext& control, toolkit::Context& context, ControlSide& side) {
    // Input still queued, or fed to the frame now starting: the toolkit
    // spreads a batch over frames of its own too (a press and its release
    // never share one), and the events fed at this frame's start are handled
    // only when the frame draws, after this poll.
    const auto input_busy = [&] {
        return !control.state.queued_input.empty() || control.state.queued_input_active ||
               context.pending_input() > 0;
    };
    const bool fed_since_last_poll = side.input_busy_last_poll;
    side.input_busy_last_poll = input_busy();
    // A request whose connection gave up waits no longer.
    std::erase_if(side.waiting, [](const ControlRequest& r) {
        return r.state->load() == ControlRequestState::Abandoned;
    });
    const bool picker = control.services.picker_waiting();
    const auto started = std::chrono::steady_clock::now();
    bool served = false;
    bool out_of_time = false;
    for (;;) {
        // A frame serves at least one request, then none past its budget.
        if (served && std::chrono::steady_clock::now() - started >= side.frame_budget) {
            out_of_time = true;
            break;
        }
        // A command running over frames holds the engine between its slices:
        // what needs the engine waits, in order, for its end, while looks at
        // the interface are taken from behind it. The input such a look
        // would wait for is held back by the run too, so it does not wait.
        const bool running = control.services.command_in_slices();
        std::optional<ControlRequest> request;
        if (!running && !side.waiting.empty()) {
            request = std::move(side.waiting.front());
            side.waiting.pop_front();
        } else {
            request = side.requests.try_receive();
        }
        if (!request) break;
        const bool queued = request->state->load() == ControlRequestState::Queued;
        if (running && !served_while_command_runs(request->method)) {
            if (queued) side.waiting.push_back(std::move(*request));
            continue;
        }
        if (!running && (fed_since_last_poll || input_busy()) &&
            !joins_queued_input(request->method) && queued) {
            side.waiting.push_front(std::move(*request));
            // Behind input a file picker holds, the requests still in the
            // channel wait as long as it is up: they join the waiting ones,
            // in order, where they are told so.
            if (picker)
                while (auto behind = side.requests.try_receive())
                    side.waiting.push_back(std::move(*behind));
            break;
        }
        if (!request->state->try_start()) continue;  // its connection gave up
        ControlOutcome outcome = perform(control, *request, context);
        served = true;
        if (auto* ask = std::get_if<ScreenshotAsk>(&outcome)) {
            admit_screenshot(control, context, side.screenshot_serial, std::move(request->reply),
                             std::move(ask->path));
        } else if (auto* later = std::get_if<LaterReply>(&outcome)) {
            // Its connection waits for the reply as long as the run may go.
            request->state->set_runs_until(std::chrono::steady_clock::now() + later->run_limit);
            auto sender = std::make_shared<ReplySender>(std::move(request->reply));
            later->answer->send = [sender](Json value) { sender->send(std::move(value)); };
        } else {
            request->reply.send(reply_of(std::move(outcome)));
        }
    }
    side.input_busy_last_poll = side.input_busy_last_poll || input_busy();
    // A person may take minutes over a file picker: its connection waits as
    // long for a request held behind it, and from its end a full wait again.
    for (const ControlRequest& r : side.waiting) r.state->set_waiting_for_picker(picker);
    if (!control.state.queued_input.empty() ||
        (!side.waiting.empty() && !control.services.command_in_slices()) || out_of_time)
        context.repaint().request();
}

void install_control_channel(AppAccess& app, RequestReceiver requests,
                             std::chrono::steady_clock::duration frame_budget) {
    auto side = std::make_shared<ControlSide>();
    side->frame_budget = frame_budget;
    side->requests = std::move(requests);
    ControlHooks& hooks = control_of(app).hooks;
    hooks.take_screenshot = [](AppAccess& a, toolkit::Context& c) {
        with_app_control(a, [&](const ControlContext& control) { take_screenshot(control, c); });
    };
    hooks.control_poll = [side](AppAccess& a, toolkit::Context& c) {
        with_app_control(a,
                         [&](const ControlContext& control) { control_poll(control, c, *side); });
    };
    hooks.capture_screenshot = [](AppAccess& a, toolkit::Context& c) {
        with_app_control(a, [&](const ControlContext& control) { arm_screenshots(control, c); });
    };
    hooks.screenshot_open = [](const AppAccess& a) {
        return screenshot_needs_frames(control_of(a));
    };
}

}  // namespace calvix::ui::control
