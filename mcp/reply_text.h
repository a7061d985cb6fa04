// mcp/reply_text.h — ReplyText: the control channel's writer of JSON text,
// the one every reply goes through, so that a reply written in parts (a
// result kept as text, members written one by one) has the very bytes of the
// same reply written whole from a JSON value.
//
// The text is compact; object members come in ascending byte order of their
// keys (as the JSON library keeps them); non-ASCII goes out as UTF-8, bytes
// that are not UTF-8 as U+FFFD; a number not finite is null.
#pragma once

#include <cstddef>
#include <cstring>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace calvix {
class Value;
}

namespace calvix::mcp {

class ReplyText {
  public:
    // Writing starts with room for a typical reply made ahead, so that each
    // byte is a store rather than a call.
    ReplyText() { text_.resize(2048); }
    // Room for `bytes` made at once, for a reply whose size is known ahead:
    // one of megabytes grown by doubling copies itself a dozen times, each
    // time into fresh memory.
    explicit ReplyText(std::size_t bytes) { text_.resize(bytes); }

    // A JSON value.
    void put_json(const nlohmann::json& value);
    // A JSON string of these bytes.
    void put_string(std::string_view text);
    // A cell value as command replies show it (engine::value_to_json):
    // Empty and numbers that are not finite as null, a text as a string,
    // an error as {"error": its literal}, an array as one list per row
    // (null for positions beyond its data).
    void put_value(const Value& value);
    // Bytes written as they stand: JSON text written before, or punctuation.
    void put(std::string_view bytes) {
        std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    void put(char c) {
        *room(1) = c;
        ++used_;
    }

    // Room for `n` more bytes; the pointer to the first of them.
    char* room(std::size_t n) {
        if (used_ + n > text_.size()) grow(n);
        return text_.data() + used_;
    }
    void advance(std::size_t n) noexcept { used_ += n; }

    // The text written; the writer is left empty.
    std::string take() {
        text_.resize(used_);
        used_ = 0;
        return std::move(text_);
    }

  private:
    void grow(std::size_t n);
    void put_number(double number);

    std::string text_;
    std::size_t used_ = 0;
};

}  // namespace calvix::mcp
