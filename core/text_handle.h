// core/text_handle.h — TextHandle: a text value kept in one word, for tables
// that hold millions of texts (8 bytes each, where a Value takes 16).
//
// The handle holds one reference to the text's shared storage, as the value
// it was made from did; it hands out values sharing that storage.
#pragma once

#include <cstdint>
#include <utility>

#include "core/value.h"

namespace calvix {

class TextHandle {
  public:
    TextHandle() noexcept = default;
    // Takes over the storage of `text`, which is left Empty; a value that
    // is no text gives an empty handle.
    explicit TextHandle(Value&& text) noexcept {
        if (!text.is_text()) return;
        word_ = text.payload_.word;
        text.kind_ = ValueKind::Empty;
    }
    TextHandle(const TextHandle&) = delete;
    TextHandle& operator=(const TextHandle&) = delete;
    TextHandle(TextHandle&& other) noexcept : word_(std::exchange(other.word_, 0)) {}
    TextHandle& operator=(TextHandle&& other) noexcept {
        if (this != &other) {
            drop();
            word_ = std::exchange(other.word_, 0);
        }
        return *this;
    }
    ~TextHandle() { drop(); }

    explicit operator bool() const noexcept { return word_ != 0; }
    // A Text value sharing the storage (another reference); Empty for an
    // empty handle.
    Value value() const noexcept {
        Value v;
        if (word_ != 0) {
            v.kind_ = ValueKind::Text;
            v.payload_.word = word_;
            v.retain();
        }
        return v;
    }

  private:
    // The reference goes the way a value's does.
    void drop() noexcept {
        if (word_ == 0) return;
        Value v;
        v.kind_ = ValueKind::Text;
        v.payload_.word = std::exchange(word_, 0);
    }

    // The text's payload word (detail::TextInBlock), 0 for none.
    std::uint64_t word_ = 0;
};

static_assert(sizeof(TextHandle) == 8, "a text in one word");

}  // namespace calvix
