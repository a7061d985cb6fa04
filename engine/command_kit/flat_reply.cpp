// engine/command_kit/flat_reply.cpp — a flat reply's JSON tree, and taking one.
#include "engine/command_kit/flat_reply.h"

#include <cassert>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/engine.h"
#include "engine/helpers/value_json.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Fields lie record after record, so with two keys and four fields there are two records, and
// record 1 under key 1 is fields[1 * 2 + 1], the last one.
Json records_json(const ValueRecords& records) {
    Json list(Json::value_t::array);
    auto& entries = list.get_ref<Json::array_t&>();
    const std::size_t count = records.size();
    entries.reserve(count);
    for (std::size_t r = 0; r < count; ++r) {
        // Each member placed at the end, in key order: a braced list would
        // build every pair as a list of two first.
        auto& members = entries.emplace_back(Json::value_t::object).get_ref<Json::object_t&>();
        // The end hint is cheap because ValueRecords keeps its keys in ascending order.
        for (std::size_t k = 0; k < records.keys.size(); ++k)
            members.emplace_hint(members.end(), records.keys[k],
                                 value_to_json(records.field(r, k)));
    }
    return list;
}

Json part_json(const FlatPart& part) {
    if (const auto* json = std::get_if<JsonValue>(&part)) return json->get();
    if (const auto* value = std::get_if<Value>(&part)) return value_to_json(*value);
    return records_json(std::get<ValueRecords>(part));
}

}  // namespace

// A missing key yields a reference to a static value, so the result never refers to a temporary.
const Value& ValueRecords::field(std::size_t record, std::string_view key) const noexcept {
    static const Value kNone;
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (keys[k] == key) return field(record, k);
    return kNone;
}

// The one member has an empty key; flat_reply_json reads it by position, through front().
FlatReply FlatReply::of(FlatPart part) {
    FlatReply reply;
    reply.bare = true;
    reply.members.push_back(FlatMember{{}, std::move(part)});
    return reply;
}

// The strict comparison rules out a repeated key as well as a wrong order. It is an assert, so
// builds with NDEBUG do not run it. The key is held as a view and its characters must outlive the
// reply.
void FlatReply::add(std::string_view key, FlatPart part) {
    assert(!bare && (members.empty() || members.back().key < key) &&
           "flat reply members out of key order");
    members.push_back(FlatMember{key, std::move(part)});
}

// A bare reply is turned away first, since its empty key would otherwise match a search for an
// empty text.
const FlatPart* FlatReply::find(std::string_view key) const noexcept {
    if (bare) return nullptr;
    for (const FlatMember& member : members)
        if (member.key == key) return &member.part;
    return nullptr;
}

Json flat_reply_json(const FlatReply& reply) {
    if (reply.bare) return part_json(reply.members.front().part);
    Json out(Json::value_t::object);
    auto& members = out.get_ref<Json::object_t&>();
    for (const FlatMember& member : reply.members)
        members.emplace_hint(members.end(), member.key, part_json(member.part));
    return out;
}

// Installs itself as the engine's taker and remembers the one before, so waits can nest.
TakeFlatReply::TakeFlatReply(Engine& engine, std::string_view id)
    : engine_(engine), id_(id), previous_(std::exchange(engine.flat_reply_taker, this)) {}

// Puts the former taker back, which requires that nested waits end in the reverse order of their
// start.
TakeFlatReply::~TakeFlatReply() {
    engine_.flat_reply_taker = previous_;
}

}  // namespace calvix::engine
