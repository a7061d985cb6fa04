// ui/host/strict_json.cpp — a SAX handler that builds the value and refuses
// what the JSON library would let through (duplicate keys, deep nesting, a
// leading byte-order mark).
#include "ui/host/strict_json.h"

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace calvix::ui {

namespace {

using nlohmann::json;

// Builds a json tree from parser events and stops at the first one that breaks a rule.
// parse_strict_json hands the builder to sax_parse, and a callback that returns false ends the
// parse. Each value goes into the innermost open container, which the top of a stack points to; a
// member's key arrives just before its value and is held until then. The caller's output is
// assigned only after the whole text has parsed, so a failure leaves it as it was.
class StrictBuilder final : public nlohmann::json_sax<json> {
  public:
    explicit StrictBuilder(json& root) : root_(root) {}

    bool null() override { return put(json(nullptr)); }
    bool boolean(bool v) override { return put(json(v)); }
    bool number_integer(number_integer_t v) override { return put(json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return put(json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return put(json(v)); }
    bool string(string_t& v) override { return put(json(std::move(v))); }
    bool binary(binary_t&) override { return fail("binary values are not JSON text"); }

    bool start_object(std::size_t) override { return open(json::object()); }
    bool key(string_t& k) override {
        Level& level = stack_.back();
        // Each open object has its own set, so {"a":{"a":1}} passes while {"a":1,"a":2} stops at
        // the second "a". The insert copies k, which leaves it whole for the message and the move
        // below.
        if (!level.keys.insert(k).second) return fail("duplicate key \"" + k + "\"");
        key_ = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        return fail(e.what());
    }

    const std::string& error() const noexcept { return error_; }

  private:
    // The pointer leads into the tree under root_. It stays valid because a parent gains no
    // further element while its child is open; an array may move its elements when it grows, but
    // by then the child's level has been popped.
    struct Level {
        json* value;
        std::set<std::string> keys;
    };

    bool fail(std::string text) {
        if (error_.empty()) error_ = std::move(text);
        return false;
    }

    json* place(json&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        json& parent = *stack_.back().value;
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        // key_ is used up here, before a nested object can overwrite it with its own keys.
        json& slot = parent[key_];
        slot = std::move(v);
        return &slot;
    }

    bool put(json&& v) {
        place(std::move(v));
        return true;
    }

    bool open(json&& container) {
        // Tested before the push, so 128 open containers are accepted and the next one is refused;
        // plain values at the deepest level still pass.
        if (static_cast<int>(stack_.size()) >= kMaxSettingsDepth)
            return fail("nesting deeper than 128 levels");
        json* at = place(std::move(container));
        stack_.push_back({at, {}});
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    json& root_;
    std::vector<Level> stack_;
    std::string key_;
    std::string error_;
};

}  // namespace

bool parse_strict_json(std::string_view text, nlohmann::json& out, std::string& error) {
    // The JSON library would skip a byte-order mark; the files may not hold one.
    if (text.starts_with("\xEF\xBB\xBF")) {
        error = "a byte-order mark is not JSON white space";
        return false;
    }
    json value;
    StrictBuilder builder(value);
    bool ok = false;
    try {
        // The final true makes the parser refuse anything but white space after the value.
        ok = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    if (!ok) {
        error = builder.error().empty() ? "invalid JSON" : builder.error();
        return false;
    }
    out = std::move(value);
    return true;
}

}  // namespace calvix::ui
