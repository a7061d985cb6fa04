// ui/control/control_reply.h — the reply envelope of every control method,
// the outcome of a performed request, and running a command for a window or
// workbook an agent names.
//
// Runs on the UI thread only, inside the frame in which control_poll serves
// the request.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/expected.h"
#include "engine/command_kit/command_def.h"
#include "engine/command_kit/command_error.h"
#include "engine/window.h"
#include "ui/control/reply_line.h"

namespace calvix::engine {
class TakeFlatReply;
}

namespace calvix::ui {
struct ControlContext;
}

namespace calvix::ui::control {

using Json = nlohmann::json;
using MethodResult = calvix::Expected<Json, std::string>;

// A "ui.screenshot" request: answered later by the screenshot queue.
struct ScreenshotAsk {
    std::optional<std::string> path;
};
// The reply of a command that goes on over frames (a macro run): the
// request's reply is sent through `send` once it ends.
struct LaterAnswer {
    std::optional<Json> reply;  // when it ended before `send` was set
    std::function<void(Json)> send;
    void deliver(Json value);
};
struct LaterReply {
    std::shared_ptr<LaterAnswer> answer;
    // The run's own time limit, from its start: it answers by then.
    std::chrono::milliseconds run_limit{0};
};
// What handle_control_request gives: a finished reply (a JSON value, or an
// ok reply whose result is written already), a screenshot ask, or a reply
// that comes when a long command ends.
using ControlOutcome = std::variant<Json, WrittenResult, ScreenshotAsk, LaterReply>;

// The reply of a finished outcome; a screenshot ask, which only the
// screenshot queue answers, gives an internal error reply.
ControlReply reply_of(ControlOutcome outcome);

// {"ok": true, "result": value}
Json control_ok_reply(Json value);
// {"ok": false, "error": text}
Json control_error_reply(std::string_view text);
// A command's result with its error as its display text.
MethodResult method_result(engine::CommandResult result);
// The ok reply of a value or the error reply of a text.
Json control_reply(MethodResult result);
// control_reply of the result of a command run while `taken` waited for a
// flat reply: when the command handed one over, its text written as the
// result.
ControlOutcome control_reply(MethodResult result, engine::TakeFlatReply& taken);

enum class MethodMode { Query, Command };

// Runs engine command `id` as a control method. Query mode runs it straight
// on the engine; command mode takes the program's command road. Outside window
// commands, "window" or "doc" in `params` target a window or workbook and are
// removed before the command sees the params.
MethodResult run_control_method(const ControlContext& control, std::string_view id,
                                const Json& params, MethodMode mode);

// run_control_method in query mode with `body` in place of the query's own
// handler (see engine::run_command_with).
MethodResult run_control_query_with(const ControlContext& control, std::string_view id,
                                    const Json& params, const engine::CommandHandler& body);

// Makes the target's window active, runs the command through the program's
// command road and puts the previously active window back.
MethodResult run_control_command(const ControlContext& control, engine::WindowTarget target,
                                 std::string_view id, Json params);

// run_control_command as an outcome, except that "macro.run" goes on over
// frames and is answered, with the same reply, when the run ends.
ControlOutcome control_command_outcome(const ControlContext& control, engine::WindowTarget target,
                                       std::string_view id, Json params);
// control_command_outcome for a command named as the method, its target
// read from the params as run_control_method reads it.
ControlOutcome control_method_outcome(const ControlContext& control, std::string_view id,
                                      const Json& params);

}  // namespace calvix::ui::control
