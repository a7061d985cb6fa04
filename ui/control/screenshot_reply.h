// ui/control/screenshot_reply.h — the JSON records of screenshot replies: the
// failure reply and the request serial every screenshot reply carries.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace calvix::ui::control {

// A copy of `reply` with "request" set to `serial` (an unsigned number) when
// it is an object; any other value comes back unchanged.
nlohmann::json with_request_id(nlohmann::json reply, std::uint64_t serial);

// {"error": message, "ok": false, "request": serial}
nlohmann::json screenshot_error_reply(std::string_view message, std::uint64_t serial);

}  // namespace calvix::ui::control
