// ui/control/screenshot_reply.cpp — screenshot reply records.
#include "ui/control/screenshot_reply.h"

#include <nlohmann/json.hpp>

namespace calvix::ui::control {

// Both functions put the request's serial into a reply object; assigning "request" replaces a
// value already there, so a reply carries a single serial.
nlohmann::json with_request_id(nlohmann::json reply, std::uint64_t serial) {
    if (reply.is_object()) reply["request"] = serial;
    return reply;
}

nlohmann::json screenshot_error_reply(std::string_view message, std::uint64_t serial) {
    return nlohmann::json{{"error", message}, {"ok", false}, {"request", serial}};
}

}  // namespace calvix::ui::control
