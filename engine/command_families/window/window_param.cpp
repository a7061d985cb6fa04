// engine/command_families/window/window_param.cpp — the window selector of commands.
#include "engine/command_families/window/window_param.h"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/command_families/command_ids.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"

namespace calvix::engine {

namespace {

// The id under `key`: none when absent or null, a fault for anything but a
// whole number that is not negative.
[[nodiscard]] calvix::Expected<std::optional<std::uint64_t>, CommandError> id_param(
    const nlohmann::json& params, const char* key, std::string_view fault) {
    const nlohmann::json* it = param_member(params, key, NullIs::Absent);
    if (!it) return std::nullopt;
    // An integer parsed without a minus sign is stored as unsigned, while one built from a signed
    // C++ int stays signed, so both forms of 7 need a branch. is_number_integer() is also true for
    // unsigned values; testing unsigned first lets ids above the int64 range through unchanged. -1
    // falls to the fault, and so does 7.0, which is stored as a float.
    if (it->is_number_unsigned()) return it->get<std::uint64_t>();
    if (it->is_number_integer() && it->get<std::int64_t>() >= 0)
        return static_cast<std::uint64_t>(it->get<std::int64_t>());
    return std::unexpected(CommandError::message(fault));
}

}  // namespace

calvix::Expected<WindowTarget, CommandError> parse_window_selector(const nlohmann::json& params) {
    if (!params.is_object()) return WindowTarget{};
    const auto window =
        id_param(params, "window", "`window` must be a window or workbook id number");
    if (!window) return std::unexpected(window.error());
    const auto doc = id_param(params, "doc", "`doc` must be a window or workbook id number");
    if (!doc) return std::unexpected(doc.error());
    // This tests whether the optional holds an id, not the id's value: {"window": 0, "doc": 5}
    // selects window 0 and leaves 5 unused.
    if (*window) return WindowTarget{WindowTarget::Kind::Window, **window};
    if (*doc) return WindowTarget{WindowTarget::Kind::Document, **doc};
    return WindowTarget{};
}

calvix::Expected<std::uint64_t, CommandError> resolve_window_param(const Engine& engine,
                                                                   std::string_view command,
                                                                   const nlohmann::json& params) {
    const auto target = parse_window_selector(params);
    // A selector fault is a Message error whose text() is the bare sentence, so wrapping it here
    // puts the command's name in front exactly once.
    if (!target) return std::unexpected(CommandError::invalid_fmt(command, target.error().text()));
    auto resolved = engine.resolve_window(*target);
    if (!resolved)
        return std::unexpected(CommandError::invalid_fmt(command, resolved.error().text()));
    return *resolved;
}

bool is_window_command(std::string_view id) noexcept {
    static constexpr std::array<std::string_view, 4> kViewCommands = {
        command_ids::kViewNewWindow, command_ids::kViewHideWindow, command_ids::kViewUnhideWindow,
        command_ids::kViewSwitchWindows};
    // The dot is part of the prefix, so "window" alone or "windows.x" does not match; the view ids
    // below are compared whole.
    if (id.starts_with("window.")) return true;
    for (const std::string_view v : kViewCommands)
        if (id == v) return true;
    return false;
}

}  // namespace calvix::engine
