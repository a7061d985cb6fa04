// core/json_box.h — JsonBox: a JSON datum a record owns and edits in place
// (a dialog's field values, a question's parameters), or nothing.
//
// Only the forward declarations of the JSON library appear here, so the
// records that hold one stay cheap to include; code that reads or writes the
// datum includes <nlohmann/json.hpp> itself. Unlike JsonValue, which shares
// one datum that never changes, each box owns its own: copying a box copies
// the datum, and writing through one box never shows in another. It reads
// like an optional: `if (box)`, `*box`, `box->…`, and it holds nothing by
// default, after `reset()` and once moved from.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

namespace calvix {

class JsonBox {
  public:
    // Holds nothing.
    JsonBox() noexcept;
    // Holds `value`.
    JsonBox(nlohmann::json value);  // NOLINT: implicit, as a record's field is set to a datum
    // Holds an empty JSON object.
    static JsonBox object();

    JsonBox(const JsonBox& other);
    JsonBox(JsonBox&& other) noexcept;
    JsonBox& operator=(const JsonBox& other);
    JsonBox& operator=(JsonBox&& other) noexcept;
    // Holds `value` from now on (reusing the datum already held).
    JsonBox& operator=(nlohmann::json value);
    ~JsonBox();

    bool has_value() const noexcept { return static_cast<bool>(rep_); }
    explicit operator bool() const noexcept { return has_value(); }

    // The datum; only while the box holds one.
    nlohmann::json& operator*() noexcept { return *rep_; }
    const nlohmann::json& operator*() const noexcept { return *rep_; }
    nlohmann::json* operator->() noexcept { return rep_.get(); }
    const nlohmann::json* operator->() const noexcept { return rep_.get(); }

    // Holds nothing from now on.
    void reset() noexcept;

    // Both hold nothing, or both hold equal data by the JSON library's rules.
    friend bool operator==(const JsonBox& a, const JsonBox& b);

  private:
    std::unique_ptr<nlohmann::json> rep_;
};

}  // namespace calvix
