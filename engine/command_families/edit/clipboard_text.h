// engine/command_families/edit/clipboard_text.h — reading tab-separated text from the
// system clipboard into fields, one at a time.
//
// Fields are separated by tabs, rows by line feeds; carriage returns outside
// quotes are dropped. A double quote at the start of a field opens a quoted
// stretch in which tabs and line feeds are ordinary characters and "" stands
// for one quote; after the closing quote the field goes on unquoted. The text
// is read once, without recursion, keeping only the current field, so any
// text costs time in proportion to its length and memory in proportion to
// its longest field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace calvix::engine {

// One field: its 0-based row and column in the text and its characters.
struct TextField {
    std::uint64_t row = 0;
    std::uint64_t col = 0;
    std::string_view text;  // valid until the next call of next()
};

class ClipboardTextReader {
  public:
    explicit ClipboardTextReader(std::string_view text) noexcept : text_(text) {}
    // The next field; false when the text holds no more. A final line feed
    // adds no empty row; the last row keeps a last empty field when a tab
    // came before it.
    bool next(TextField& field);

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::uint64_t row_ = 0;
    std::uint64_t col_ = 0;
    std::string buffer_;
    bool done_ = false;
};

// The shape of a text: its row count and its longest row's field count.
struct TextShape {
    std::uint64_t rows = 0;
    std::uint64_t cols = 0;
};
TextShape clipboard_text_shape(std::string_view text);

}  // namespace calvix::engine
