// core/json_value.h — JsonValue: an immutable JSON datum shared by reference
// count, for record fields that hold arbitrary JSON (a macro step's command
// parameters, the value an If step compares with).
//
// Only the forward declarations of the JSON library appear here, so records
// that carry JSON stay cheap to include; code that builds or reads the value
// includes <nlohmann/json.hpp> itself. Copying a JsonValue copies one pointer;
// the datum never changes after construction. The null datum needs no
// allocation, and every way of making one (default, or wrapping a null) gives
// that same empty form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace calvix {

// The length of a JSON datum written as compact text (no white space, object
// keys in the order the datum keeps them, strings escaped as the JSON library
// escapes them, invalid UTF-8 bytes each written as U+FFFD).
struct JsonTextSize {
    std::uint64_t bytes = 0;
    std::uint64_t chars = 0;  // Unicode scalar values

    friend bool operator==(const JsonTextSize&, const JsonTextSize&) = default;
};

// The compact size of `text` written as a JSON string, quotes included.
JsonTextSize json_string_size(std::string_view text) noexcept;

// The size of `value` written as compact text. Walks containers with a stack
// of its own, so any nesting depth is measured without deep recursion, and
// builds no text.
JsonTextSize json_compact_size(const nlohmann::json& value);

// The deepest nesting of arrays and objects in `value`, the outermost
// counting as 1 (a scalar is 0). Walks with a stack of its own.
std::size_t json_depth(const nlohmann::json& value);

class JsonValue {
  public:
    // The JSON null.
    JsonValue() noexcept = default;
    explicit JsonValue(nlohmann::json value);

    // The datum; a reference to a shared null for the null datum.
    const nlohmann::json& get() const noexcept;
    bool is_null() const noexcept { return !rep_; }

    // True when both refer to the very same datum (or both are null): equal
    // without looking inside.
    bool same(const JsonValue& other) const noexcept { return rep_ == other.rep_; }

    // The size of the compact text. Walks containers with a stack of its own,
    // so any nesting depth is measured without deep recursion.
    JsonTextSize compact_size() const { return json_compact_size(get()); }

    // Equal data, by the JSON library's rules (numbers compare by value, so
    // 1 equals 1.0). Walks with a stack of its own, like compact_size.
    friend bool operator==(const JsonValue& a, const JsonValue& b);

  private:
    std::shared_ptr<const nlohmann::json> rep_;
};

}  // namespace calvix
