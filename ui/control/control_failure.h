// ui/control/control_failure.h — the reply to a control request whose
// handling threw: the memory message when memory ran out, else an internal
// error naming the request.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace calvix::ui::control {

// Inside a catch block only. Memory running out (wherever in the request it
// was thrown) answers what a command that runs out of memory answers,
// naming the command the request names ("command", or "id") or else the
// method; any other failure is an internal error in the method with the
// exception's text.
nlohmann::json control_failure_reply(std::string_view method, const nlohmann::json& params);

}  // namespace calvix::ui::control
