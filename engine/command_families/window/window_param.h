// engine/command_families/window/window_param.h — how a command names the window it is
// aimed at: the "window" and "doc" parameters, read into a WindowTarget and
// resolved against the open windows, with the messages shown for each fault.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"
#include "engine/window.h"

namespace calvix::engine {

class Engine;

// "window" (a window id) wins over "doc" (a document id: its most recent
// window); neither, or parameters that are no object: the active window.
// Both are checked when present, so a bad "doc" fails even beside a good
// "window".
[[nodiscard]] calvix::Expected<WindowTarget, CommandError> parse_window_selector(
    const nlohmann::json& params);

// parse_window_selector, then Engine::resolve_window; any failure becomes
// InvalidParams with `command` as subject and the failure's text as message.
[[nodiscard]] calvix::Expected<std::uint64_t, CommandError> resolve_window_param(
    const Engine& engine, std::string_view command, const nlohmann::json& params);

// Whether a command's "window" and "doc" parameters are its own: every
// "window." command and the four view commands that pick a window.
bool is_window_command(std::string_view id) noexcept;

}  // namespace calvix::engine
