// core/text_handle.h — TextHandle: a text value kept in one word, for tables
// that hold millions of texts (8 bytes each, where a Value takes 16).
//
// The handle holds one reference to the text's shared storage, as the value
// it was made from did; it hands out values sharing that storage.
#pragma once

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
        rep_ = text.payload_.text;
        text.kind_ = ValueKind::Empty;
    }
    TextHandle(const TextHandle&) = delete;
    TextHandle& operator=(const TextHandle&) = delete;
    TextHandle(TextHandle&& other) noexcept : rep_(std::exchange(other.rep_, nullptr)) {}
    TextHandle& operator=(TextHandle&& other) noexcept {
        if (this != &other) {
            drop();
            rep_ = std::exchange(other.rep_, nullptr);
        }
        return *this;
    }
    ~TextHandle() { drop(); }

    explicit operator bool() const noexcept { return rep_ != nullptr; }
    // A Text value sharing the storage (another reference); Empty for an
    // empty handle.
    Value value() const noexcept {
        Value v;
        if (rep_) {
            v.kind_ = ValueKind::Text;
            v.payload_.text = rep_;
            v.retain();
        }
        return v;
    }

  private:
    // The reference goes the way a value's does.
    void drop() noexcept {
        if (!rep_) return;
        Value v;
        v.kind_ = ValueKind::Text;
        v.payload_.text = std::exchange(rep_, nullptr);
    }

    const detail::TextRep* rep_ = nullptr;
};

static_assert(sizeof(TextHandle) == 8, "a text in one word");

}  // namespace calvix
