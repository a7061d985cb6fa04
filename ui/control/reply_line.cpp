// ui/control/reply_line.cpp — writing a reply line of either form.
#include "ui/control/reply_line.h"

#include "mcp/control_json.h"
#include "mcp/reply_text.h"

namespace calvix::ui::control {

std::string reply_line(ControlReply reply, nlohmann::json id) {
    if (auto* value = std::get_if<nlohmann::json>(&reply)) {
        if (value->is_object()) (*value)["id"] = std::move(id);
        return mcp::serialise_reply(*value);
    }
    // The members in key order: "id", "ok", "result". The result, which may
    // run to megabytes, is copied once into a line sized for it.
    mcp::ReplyText head;
    head.put(R"({"id":)");
    head.put_json(id);
    head.put(R"(,"ok":true,"result":)");
    const std::string start = head.take();
    const std::string& result = std::get<WrittenResult>(reply).text;
    std::string line;
    line.reserve(start.size() + result.size() + 2);
    line.append(start).append(result).append("}\n");
    return line;
}

nlohmann::json reply_value(ControlReply reply) {
    if (auto* value = std::get_if<nlohmann::json>(&reply)) return std::move(*value);
    return nlohmann::json{{"ok", true},
                          {"result", nlohmann::json::parse(std::get<WrittenResult>(reply).text)}};
}

}  // namespace calvix::ui::control
