// engine/command_kit/flat_reply.h — FlatReply: a command's reply whose bulk is
// cell values, held as plain rows of Values until the reply is written, and
// TakeFlatReply, by which a caller that writes replies itself receives one.
//
// A reply of many values built as a JSON tree costs a heap block for every
// value, row and member, all made and freed again once the reply is written:
// the listing of 10,000 names spent more on those than on evaluating them. A
// FlatReply holds the same reply in a few vectors of Values (16 bytes each;
// texts and arrays shared by reference count). Its JSON tree
// (flat_reply_json) is exactly the tree the command answers run_command
// with, and the control channel writes its text straight from the rows, in
// the very bytes that tree would be written in.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "core/json_value.h"
#include "core/value.h"

namespace calvix::engine {

class Engine;

// Records under the same keys: the JSON list [{keys[0]: …, keys[1]: …}, …],
// each field a value as value_to_json shows it (a text is a JSON string).
struct ValueRecords {
    // Literals, in ascending byte order, as JSON objects keep their members.
    std::vector<std::string_view> keys;
    // Record after record, one field per key.
    std::vector<Value> fields;

    std::size_t size() const noexcept { return keys.empty() ? 0 : fields.size() / keys.size(); }
    const Value& field(std::size_t record, std::size_t key) const noexcept {
        return fields[record * keys.size() + key];
    }
    // The field under `key`; Empty for a key the records lack.
    const Value& field(std::size_t record, std::string_view key) const noexcept;
};

// A part of a reply: a small JSON datum, a value as value_to_json shows it
// (a text, a number, or an array as its rows of values), or records.
using FlatPart = std::variant<JsonValue, Value, ValueRecords>;

struct FlatMember {
    std::string_view key;  // a literal
    FlatPart part;
};

struct FlatReply {
    // The reply is this part alone.
    static FlatReply of(FlatPart part);
    // The reply is an object, its members added in ascending byte order of
    // their keys.
    static FlatReply object() { return FlatReply(); }
    void add(std::string_view key, FlatPart part);

    // True: `members` holds the one part of a reply that is not an object.
    bool bare = false;
    std::vector<FlatMember> members;

    // The member `key` of an object reply; none for a bare one.
    const FlatPart* find(std::string_view key) const noexcept;
};

// The reply's JSON tree.
nlohmann::json flat_reply_json(const FlatReply& reply);

// While one lives, command `id` run at the top level (not inside another
// command) hands its flat reply over here as it is and answers null in place
// of its JSON tree, whichever road it runs by: for a caller that writes the
// reply itself (the control channel) or reads the rows (the Name Manager
// dialog). The first run that succeeds hands it
// over, once; a run that fails leaves the wait open. Every other command, and
// the same command run inside another (a macro's step), answers as usual.
// `id` must outlive the wait.
class TakeFlatReply {
  public:
    TakeFlatReply(Engine& engine, std::string_view id);
    ~TakeFlatReply();
    TakeFlatReply(const TakeFlatReply&) = delete;
    TakeFlatReply& operator=(const TakeFlatReply&) = delete;

    std::string_view id() const noexcept { return id_; }
    // The reply taken; none yet.
    std::optional<FlatReply>& reply() noexcept { return reply_; }

  private:
    Engine& engine_;
    std::string_view id_;
    TakeFlatReply* previous_;
    std::optional<FlatReply> reply_;
};

}  // namespace calvix::engine
