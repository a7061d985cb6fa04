// ui/control/flat_reply_text.cpp — writing a flat reply.
#include "ui/control/flat_reply_text.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace calvix::ui::control {

namespace {

void put_records(mcp::ReplyText& out, const engine::ValueRecords& records) {
    // Each key's text with its colon, written once for all the records.
    std::vector<std::string> keys;
    keys.reserve(records.keys.size());
    for (std::size_t k = 0; k < records.keys.size(); ++k) {
        mcp::ReplyText key;
        key.put(k == 0 ? '{' : ',');
        key.put_string(records.keys[k]);
        key.put(':');
        keys.push_back(key.take());
    }
    out.put('[');
    const std::size_t count = records.size();
    for (std::size_t r = 0; r < count; ++r) {
        if (r != 0) out.put(',');
        for (std::size_t k = 0; k < keys.size(); ++k) {
            out.put(keys[k]);
            out.put_value(records.field(r, k));
        }
        out.put(keys.empty() ? "{}" : "}");
    }
    out.put(']');
}

void put_part(mcp::ReplyText& out, const engine::FlatPart& part) {
    if (const auto* json = std::get_if<JsonValue>(&part))
        out.put_json(json->get());
    else if (const auto* value = std::get_if<Value>(&part))
        out.put_value(*value);
    else
        put_records(out, std::get<engine::ValueRecords>(part));
}

}  // namespace

void put_flat_reply(mcp::ReplyText& out, const engine::FlatReply& reply) {
    if (reply.bare) {
        put_part(out, reply.members.front().part);
        return;
    }
    out.put('{');
    bool first = true;
    for (const engine::FlatMember& member : reply.members) {
        if (!first) out.put(',');
        first = false;
        out.put_string(member.key);
        out.put(':');
        put_part(out, member.part);
    }
    out.put('}');
}

std::string flat_reply_text(const engine::FlatReply& reply) {
    mcp::ReplyText out;
    put_flat_reply(out, reply);
    return out.take();
}

}  // namespace calvix::ui::control
