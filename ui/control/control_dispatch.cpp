// ui/control/control_dispatch.cpp — the dispatch by method name and the
// fallback to engine commands named directly.
#include "ui/control/control_dispatch.h"

#include "engine/command_kit/command_registry.h"
#include "ui/app_state/control_context.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::control {

namespace {

const MethodRow* find_method(std::string_view method) {
    for (const auto rows : {engine_method_rows(), interface_method_rows()}) {
        for (const MethodRow& row : rows) {
            if (row.name == method) return &row;
        }
    }
    return nullptr;
}

// Any other name: a registered command id, run through the program's
// command road with the request's params.
ControlOutcome fallback(MethodCall& call, std::string_view method) {
    if (engine::find_command(method) == nullptr) {
        return control_error_reply("unknown method `" + std::string(method) + "`");
    }
    return control_method_outcome(call.control, method, call.params);
}

}  // namespace

ControlOutcome handle_control_request(const ControlContext& control, std::string_view method,
                                      const Json& params, toolkit::Context& context) {
    MethodCall call{control, params, context};
    const MethodRow* row = find_method(method);
    ControlOutcome outcome = row ? row->run(call) : fallback(call, method);
    if (call.repaint && !std::holds_alternative<ScreenshotAsk>(outcome) &&
        !std::holds_alternative<LaterReply>(outcome)) {
        context.repaint().request();
    }
    return outcome;
}

}  // namespace calvix::ui::control
