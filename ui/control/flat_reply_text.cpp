// ui/control/flat_reply_text.cpp — writing a flat reply.
#include "ui/control/flat_reply_text.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace calvix::ui::control {

namespace {

// About the bytes a value's text takes, a little more for numbers (the
// most a double needs), so the text of a reply seldom grows while written.
std::size_t value_room(const Value& value) {
    switch (value.kind()) {
        case ValueKind::Empty:
            return 4;
        case ValueKind::Number:
            return 24;
        case ValueKind::Bool:
            return 5;
        case ValueKind::Text:
            // The 2 is for the quotes. Escapes are not counted, so a text full of them needs more
            // room than this.
            return value.as_text().size() + 2;
        case ValueKind::Error:
            return 20;
        case ValueKind::Array: {
            const Array& array = value.as_array();
            // Two outer brackets, three bytes a row for its brackets and comma, and a comma for
            // each cell. A 2 by 3 array of numbers gives 2 + 6 + 6 = 14, plus 6 * 24 = 158.
            std::size_t room = 2 + 3 * array.rows + array.rows * array.cols;
            for (const Value& element : array.data) room += value_room(element);
            return room;
        }
    }
    return 4;
}

std::size_t part_room(const engine::FlatPart& part) {
    if (const auto* value = std::get_if<Value>(&part)) return value_room(*value);
    if (const auto* records = std::get_if<engine::ValueRecords>(&part)) {
        std::size_t keys = 2;
        // Each key adds two quotes, a colon and a comma. Keys "row" and "col" make 2 + 7 + 7 = 16
        // bytes a record, so ten records take 162 before their values.
        for (const std::string_view key : records->keys) keys += key.size() + 4;
        std::size_t room = 2 + records->size() * keys;
        for (const Value& field : records->fields) room += value_room(field);
        return room;
    }
    // A JSON tree is not walked to measure it; a flat guess stands in.
    return 256;
}

void put_records(mcp::ReplyText& out, const engine::ValueRecords& records) {
    // Each key's text with its colon, written once for all the records.
    std::vector<std::string> keys;
    keys.reserve(records.keys.size());
    for (std::size_t k = 0; k < records.keys.size(); ++k) {
        mcp::ReplyText key(records.keys[k].size() + 8);
        // The opening brace belongs to the first key's text and the comma to the later ones: keys
        // a and b become {"a": and ,"b": here.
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
        // Without keys no opening brace was written, so the whole empty object is put here.
        out.put(keys.empty() ? "{}" : "}");
    }
    out.put(']');
}

// std::get throws if the part holds none of the three kinds, so a new kind of part needs its own
// branch here and in part_room.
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
    // A bare reply is its first member's value without the key. It must have a member, as front()
    // on an empty list is undefined.
    if (reply.bare) {
        put_part(out, reply.members.front().part);
        return;
    }
    out.put('{');
    bool first = true;
    // Members are written in their stored order; nothing sorts them here.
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
    std::size_t room = 2;
    for (const engine::FlatMember& member : reply.members)
        room += member.key.size() + 4 + part_room(member.part);
    mcp::ReplyText out(room);
    put_flat_reply(out, reply);
    return out.take();
}

}  // namespace calvix::ui::control
