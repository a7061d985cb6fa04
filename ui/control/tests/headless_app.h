// ui/control/tests/headless_app.h — an App with one blank workbook on a
// toolkit context without a window, and a way to call control methods on it
// as control_poll would.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/engine.h"
#include "ui/app/app.h"
#include "ui/app/frame.h"
#include "ui/control/app_control.h"
#include "ui/control/control_dispatch.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::control::testing {

struct HeadlessApp {
    HeadlessApp() : app(std::make_unique<engine::Engine>(), HostHooks{}) {
        engine::new_blank_workbook(*app.engine);
        app.sync_window_state();
    }

    // What handle_control_request gives for the method on the App.
    ControlOutcome outcome(std::string_view method, const nlohmann::json& params) {
        return on_app_control(app, [&](const ControlContext& control) {
            return handle_control_request(control, method, params, context);
        });
    }
    // The reply of a method that answers at once.
    nlohmann::json call(std::string_view method, nlohmann::json params = nlohmann::json::object()) {
        ControlOutcome outcome = this->outcome(method, params);
        if (std::holds_alternative<ScreenshotAsk>(outcome)) return nlohmann::json("screenshot");
        return reply_value(reply_of(std::move(outcome)));
    }
    // The result of a method that must succeed.
    nlohmann::json result(std::string_view method,
                          nlohmann::json params = nlohmann::json::object()) {
        nlohmann::json reply = call(method, std::move(params));
        EXPECT_EQ(reply.value("ok", false), true) << reply.dump();
        return reply.value("result", nlohmann::json());
    }
    // The error text of a method that must fail.
    std::string error(std::string_view method, nlohmann::json params = nlohmann::json::object()) {
        nlohmann::json reply = call(method, std::move(params));
        EXPECT_EQ(reply.value("ok", true), false) << reply.dump();
        return reply.value("error", std::string());
    }

    toolkit::Context context;
    App app;
};

}  // namespace calvix::ui::control::testing
