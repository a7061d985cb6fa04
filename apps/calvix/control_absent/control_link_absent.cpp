// apps/calvix/control_absent/control_link_absent.cpp — the program built
// without the control channel's library.
#include "apps/calvix/control_link.h"

namespace calvix::app {

calvix::Expected<std::uint16_t, std::string> start_control_channel(ui::App&, ui::toolkit::Context&,
                                                                   std::uint16_t,
                                                                   std::optional<std::string>) {
    return std::unexpected(std::string("the control channel is not part of this build"));
}

}  // namespace calvix::app
