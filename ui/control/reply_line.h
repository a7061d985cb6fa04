// ui/control/reply_line.h — ControlReply: a reply on its way from the UI
// thread to the connection that asked, either a JSON value or an ok reply
// whose result a method wrote as text already (no tree is built for it), and
// the line the connection writes of it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <variant>

namespace calvix::ui::control {

// {"ok": true, "result": …} with the result's JSON text as the channel writes
// it (see mcp/reply_text.h).
struct WrittenResult {
    explicit WrittenResult(std::string json_text) : text(std::move(json_text)) {}
    std::string text;
};

using ControlReply = std::variant<nlohmann::json, WrittenResult>;

// The reply line: the reply with member "id" (an object reply only), as
// mcp::serialise_reply writes it, line feed included. The bytes are the same
// whichever form the reply has.
std::string reply_line(ControlReply reply, nlohmann::json id);

// The reply as a JSON value (a written result read back).
nlohmann::json reply_value(ControlReply reply);

}  // namespace calvix::ui::control
