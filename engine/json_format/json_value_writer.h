// engine/json_format/json_value_writer.h — JsonValueWriter: builds an
// in-memory JSON value through the calls of JsonWriter.
//
// A record writer written once against the JsonWriter calls serves both the
// file text and the JSON value (commands, and the file path that appends
// kept macro definitions): the same keys, order and omissions. Objects keep
// their keys in byte order, as every in-memory JSON object does. A 32-bit
// float is widened to 64 bits; bytes that are not UTF-8 become U+FFFD, as in
// the text writer.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calvix::engine {

class JsonValueWriter {
  public:
    void begin_object();
    // The same as begin_object: a JSON value keeps its keys in order itself.
    void begin_object_in_key_order() { begin_object(); }
    void end_object();
    void begin_array();
    void end_array();
    void key(std::string_view name);
    void key(std::uint64_t number);

    void string(std::string_view text);
    void boolean(bool value);
    void null();
    void u64(std::uint64_t value);
    void i64(std::int64_t value);
    void f64(double value);
    void f32(float value);
    // A number that must be finite, else the write fails naming `record`.
    void number(double value, std::string_view record);
    void number(float value, std::string_view record);
    // Places a finished value as the next member or element.
    void value(nlohmann::json value);

    const std::optional<std::string>& failure() const noexcept { return failure_; }
    nlohmann::json take() noexcept { return std::move(root_); }

  private:
    void put(nlohmann::json value);
    void open(nlohmann::json container);

    nlohmann::json root_;
    // The open containers, innermost last; a member's slot stays put while a
    // container nested in it is open.
    std::vector<nlohmann::json*> open_;
    std::string key_;
    std::optional<std::string> failure_;
};

class JsonWriter;

// Writes a whole JSON value with the writer's calls: the file text (objects
// in the value's key order, walked with a stack of its own, so any depth is
// written without deep recursion) or a copy placed in a value being built.
void write_json_value(JsonWriter& writer, const nlohmann::json& value);
void write_json_value(JsonValueWriter& writer, const nlohmann::json& value);

// `text` with every byte that is not part of well-formed UTF-8 replaced by
// U+FFFD.
std::string well_formed_utf8(std::string_view text);

}  // namespace calvix::engine
