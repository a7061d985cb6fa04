// ui/control/control_reply.cpp — reply envelope and targeted command runs.
#include "ui/control/control_reply.h"

#include <cmath>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/window/window_param.h"
#include "engine/command_kit/flat_reply.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/json_format/sorted_members.h"
#include "engine/macros/run/macro_run_entry.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/control_context.h"
#include "ui/app_state/window_state.h"
#include "ui/control/flat_reply_text.h"

namespace calvix::ui::control {

namespace {

// The engine's active window before a targeted run, and the window the run
// was aimed at.
struct Retarget {
    // Empty when no window was active before the run; restore then leaves the target active.
    std::optional<std::uint64_t> before;
    std::uint64_t target = 0;
};

// Gives an error text when the target cannot be resolved, an empty optional when the request named
// none, and otherwise the pair of windows. The caller hands that pair to restore once the run has
// ended.
[[nodiscard]] calvix::Expected<std::optional<Retarget>, std::string> activate_target(
    const ControlContext& control, engine::WindowTarget target) {
    if (target.kind == engine::WindowTarget::Kind::None) return std::nullopt;
    engine::Engine& engine = control.engine;
    const auto resolved = engine.resolve_window(target);
    if (!resolved) return std::unexpected(resolved.error().text());
    // Taken before activate_window below changes the active window; read afterwards, both members
    // would name the target.
    Retarget r{engine.active_window, *resolved};
    if (engine.active_window != r.target) {
        engine.activate_window(r.target, true);
        control.services.sync_window_state();
    }
    return r;
}

// Puts the window that was active before back, when the run left its target
// active and that window still exists.
void restore(const ControlContext& control, const std::optional<Retarget>& r) {
    if (!r || !r->before) return;
    engine::Engine& engine = control.engine;
    // With window 1 active before and window 2 the target, 1 comes back only if 2 is still active.
    // If the command itself switched to window 3, or closed window 1, its choice of active window
    // stands.
    if (!engine.active_window || r->target == *r->before || *engine.active_window != r->target ||
        !engine.window_by_id(*r->before)) {
        return;
    }
    engine.activate_window(*r->before, true);
    control.services.sync_window_state();
}

// The commands after which run_control_command sets the window's reveal_active_cell flag.
bool moves_the_cursor(std::string_view id) {
    return id == engine::command_ids::kEditGoTo || id == engine::command_ids::kEditGoToSpecial ||
           id == engine::command_ids::kSelectionSet || id == engine::command_ids::kSelectionMove;
}

}  // namespace

// Built member by member: a braced list makes a temporary array per member.
Json control_ok_reply(Json value) {
    return engine::SortedMembers().add("ok", true).add("result", std::move(value)).take();
}

Json control_error_reply(std::string_view text) {
    return engine::SortedMembers().add("error", text).add("ok", false).take();
}

MethodResult method_result(engine::CommandResult result) {
    if (!result) return std::unexpected(result.error().text());
    return std::move(*result);
}

Json control_reply(MethodResult result) {
    if (result) return control_ok_reply(std::move(*result));
    return control_error_reply(result.error());
}

ControlOutcome control_reply(MethodResult result, engine::TakeFlatReply& taken) {
    // A flat reply counts only when the run succeeded; after a failed run the error envelope is
    // built, whatever `taken` holds.
    if (result && taken.reply()) return WrittenResult(flat_reply_text(*taken.reply()));
    return control_reply(std::move(result));
}

// The Json and WrittenResult alternatives are finished and are moved out. The other two have no
// reply yet, so reaching them here gives an error envelope and not an exception.
ControlReply reply_of(ControlOutcome outcome) {
    if (auto* value = std::get_if<Json>(&outcome)) return std::move(*value);
    if (auto* written = std::get_if<WrittenResult>(&outcome)) return std::move(*written);
    if (std::holds_alternative<LaterReply>(outcome))
        return control_error_reply("internal error: a long command is answered when it ends");
    return control_error_reply("internal error: a screenshot is answered by its queue");
}

// Until someone sets `send`, the value is parked in `reply`. control_command_outcome looks there
// right after starting a run, to catch one that ended within the call.
void LaterAnswer::deliver(Json value) {
    if (send)
        send(std::move(value));
    else
        reply = std::move(value);
}

namespace {

// The window a method's params aim at, taken out of the params (window
// commands keep theirs).
calvix::Expected<engine::WindowTarget, std::string> take_target(std::string_view id, Json& params) {
    engine::WindowTarget target;
    if (engine::is_window_command(id)) return target;
    const auto parsed = engine::parse_window_selector(params);
    if (!parsed) return std::unexpected(parsed.error().text());
    target = *parsed;
    // The JSON library throws when a key is erased from a value that is not an object, so params
    // of another type pass through unchanged.
    if (params.is_object()) {
        params.erase("window");
        params.erase("doc");
    }
    return target;
}

// `body` null runs the command's own handler.
MethodResult run_method(const ControlContext& control, std::string_view id, const Json& params,
                        MethodMode mode, const engine::CommandHandler* body) {
    // The caller's params are const, and take_target erases the selector members from what it is
    // given.
    Json copy = params;
    const auto taken = take_target(id, copy);
    if (!taken) return std::unexpected(taken.error());
    const engine::WindowTarget target = *taken;
    // run_control_command activates the target and restores the old window itself, so this branch
    // leaves before activate_target. `body` plays no part here: the one caller that passes it uses
    // Query mode.
    if (mode == MethodMode::Command)
        return run_control_command(control, target, id, std::move(copy));
    const auto retarget = activate_target(control, target);
    if (!retarget) return std::unexpected(retarget.error());
    auto result = body ? engine::run_command_with(control.engine, id, std::move(copy), *body)
                       : engine::run_command(control.engine, id, std::move(copy));
    // Runs after a failed command too, since the error is held in `result`; only then is the
    // result turned into a reply value.
    restore(control, *retarget);
    return method_result(std::move(result));
}

}  // namespace

MethodResult run_control_method(const ControlContext& control, std::string_view id,
                                const Json& params, MethodMode mode) {
    return run_method(control, id, params, mode, nullptr);
}

MethodResult run_control_query_with(const ControlContext& control, std::string_view id,
                                    const Json& params, const engine::CommandHandler& body) {
    return run_method(control, id, params, MethodMode::Query, &body);
}

MethodResult run_control_command(const ControlContext& control, engine::WindowTarget target,
                                 std::string_view id, Json params) {
    const auto retarget = activate_target(control, target);
    if (!retarget) return std::unexpected(retarget.error());
    auto result = control.commands.try_command(std::string(id), std::move(params));
    // Set only after success: a go-to that was refused leaves the flag as it was.
    if (result && moves_the_cursor(id)) control.window.reveal_active_cell = true;
    restore(control, *retarget);
    return method_result(std::move(result));
}

// Any command but the macro run finishes inside this call and gives a finished reply. A macro run
// gives a finished reply if it ends or fails to start within the call, and a LaterReply otherwise.
ControlOutcome control_command_outcome(const ControlContext& control, engine::WindowTarget target,
                                       std::string_view id, Json params) {
    if (id != engine::command_ids::kMacroRun) {
        // Created before the run so that it is waiting when the command hands its reply over, and
        // kept alive until control_reply has read it.
        engine::TakeFlatReply taken(control.engine, id);
        MethodResult result = run_control_command(control, target, id, std::move(params));
        return control_reply(std::move(result), taken);
    }
    const auto retarget = activate_target(control, target);
    if (!retarget) return control_error_reply(retarget.error());
    // Read while `params` is still whole, as it is moved into the run below. Rounding up keeps a
    // fraction of a millisecond from shortening the limit: 0.4 ms becomes 1 ms, not 0.
    const auto run_limit = std::chrono::milliseconds(
        static_cast<std::int64_t>(std::ceil(engine::macro_time_limit_ms(params))));
    // Shared by the callback and the returned LaterReply, because the run may end before or after
    // this function returns.
    auto answer = std::make_shared<LaterAnswer>();
    // The run may end in a later frame: the window is put back through that
    // frame's context.
    control.services.execute_command_in_slices(
        std::string(id), std::move(params),
        [answer, back = *retarget](const ControlContext& later, CommandOutcome result) {
            // The old window goes back before the answer is delivered, so the reply is not sent
            // while the target is still active on the run's behalf.
            restore(later, back);
            answer->deliver(control_reply(method_result(std::move(result))));
        });
    // The run ended inside the call above, when `send` was still empty, so deliver left the value
    // here. It goes back as an ordinary finished reply, and nobody has to wait.
    if (answer->reply) return std::move(*answer->reply);
    return LaterReply{std::move(answer), run_limit};
}

// Takes the target out of a copy of the params, then leaves the choice between a finished and a
// later reply to control_command_outcome.
ControlOutcome control_method_outcome(const ControlContext& control, std::string_view id,
                                      const Json& params) {
    Json copy = params;
    const auto taken = take_target(id, copy);
    if (!taken) return control_error_reply(taken.error());
    return control_command_outcome(control, *taken, id, std::move(copy));
}

}  // namespace calvix::ui::control
