// apps/calvix/control_link.h — starting the agent control channel for the
// App when the program is asked to (--control PORT).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/expected.h"

namespace calvix::ui {
class App;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::app {

// Starts the channel on 127.0.0.1:`port` (0: a free port) guarded by
// `token`; the port it listens on, or why it could not start.
[[nodiscard]] calvix::Expected<std::uint16_t, std::string> start_control_channel(
    ui::App& app, ui::toolkit::Context& context, std::uint16_t port,
    std::optional<std::string> token);

}  // namespace calvix::app
