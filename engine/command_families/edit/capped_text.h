// engine/command_families/edit/capped_text.h — CappedText: a UTF-8 text buffer with a hard
// size cap, the target of the styled HTML flavour of a clipboard copy. A write
// that would take it past the cap fails and appends nothing, so a copy of a
// huge range gives up its HTML flavour instead of growing without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/limits.h"

namespace calvix::engine {

class CappedText {
  public:
    // The HTML flavour's byte limit, whose text this buffer holds.
    static constexpr std::size_t kCap = kHtmlFlavourBytesMax;

    // Appends the text; false (nothing appended) when it does not fit.
    [[nodiscard]] bool write_str(std::string_view text);
    // Appends the character's UTF-8 encoding (1 to 4 bytes); false when it
    // does not fit or is not a Unicode scalar value.
    [[nodiscard]] bool write_char(char32_t c);
    // Formatted output: appends the pieces (texts, characters, integers)
    // one by one; stops at the first piece that does not fit (the pieces
    // before it stay) and answers false.
    template <class... Pieces>
    [[nodiscard]] bool write_fmt(const Pieces&... pieces) {
        return (write_piece(pieces) && ...);
    }

    const std::string& text() const noexcept { return text_; }
    std::size_t size() const noexcept { return text_.size(); }
    std::string take() noexcept { return std::move(text_); }

  private:
    bool write_piece(std::string_view text) { return write_str(text); }
    bool write_piece(const char* text) { return write_str(text); }
    bool write_piece(const std::string& text) { return write_str(text); }
    bool write_piece(char32_t c) { return write_char(c); }
    bool write_piece(std::int64_t n);

    std::size_t room() const noexcept { return text_.size() >= kCap ? 0 : kCap - text_.size(); }

    std::string text_;
};

}  // namespace calvix::engine
