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
    // run to megabytes, is copied once into a line with room made for it.
    const std::string& result = std::get<WrittenResult>(reply).text;
    mcp::ReplyText out(result.size() + 64);
    out.put(R"({"id":)");
    out.put_json(id);
    out.put(R"(,"ok":true,"result":)");
    out.put(result);
    out.put("}\n");
    return out.take();
}

nlohmann::json reply_value(ControlReply reply) {
    if (auto* value = std::get_if<nlohmann::json>(&reply)) return std::move(*value);
    return nlohmann::json{{"ok", true},
                          {"result", nlohmann::json::parse(std::get<WrittenResult>(reply).text)}};
}

}  // namespace calvix::ui::control
