// apps/calvix/control_server/control_link_server.cpp — the program built with
// the control channel: the server's requests reach the App's frames, and its
// connection threads wake the window loop.
#include "apps/calvix/control_link.h"
#include "apps/calvix/window_wrapper.h"
#include "ui/app/app.h"
#include "ui/control/control_poll.h"
#include "ui/control/control_server.h"

namespace calvix::app {

calvix::Expected<std::uint16_t, std::string> start_control_channel(
    ui::App& app, ui::toolkit::Context&, std::uint16_t port, std::optional<std::string> token) {
    // The wake-up goes through the window layer, not the toolkit context: a
    // connection thread may still call it after the window is gone.
    auto started =
        ui::control::start_control_server(port, std::move(token), &request_window_repaint);
    if (!started) return std::unexpected(std::move(started.error()));
    ui::control::install_control_channel(app, std::move(started->requests));
    return started->port;
}

}  // namespace calvix::app
