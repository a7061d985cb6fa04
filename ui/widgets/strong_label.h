// ui/widgets/strong_label.h — a label in the interface's strong (bold) text:
// headings of option columns and lists, a message's title, a word singled out.
#pragma once

#include <string_view>

namespace calvix::ui {

// `text` in the bold interface face at the current font size and in the
// current text colour, laid out as one item like a plain label: it wraps
// where the current wrap position says, and not otherwise.
void strong_label(std::string_view text);

}  // namespace calvix::ui
