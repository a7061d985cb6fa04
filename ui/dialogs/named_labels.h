// ui/dialogs/named_labels.h — labels and buttons of the dialog bodies that
// are named among the frame's widgets as they are drawn, so that what a
// dialog shows can be read back and its buttons aimed at.
#pragma once

#include <cstdint>
#include <string_view>

namespace calvix::ui::dialogs {

// A label of `text` as it stands, named "text:" + text; the second wraps
// at the window's edge.
void shown_label(std::string_view text);
void shown_wrapped_label(std::string_view text);

// A button named "button:" + `name` (the label without its padding
// blanks when no name is given); true when clicked.
bool named_button(const char* label, std::string_view name = {});

// A button showing `english` in `language`, with `pad` blanks on each side,
// named "button:" + `english` and keeping the English text as its id, so it
// is aimed at and keeps its state alike in every language.
bool translated_button(std::string_view english, std::uint8_t language, int pad = 0);

}  // namespace calvix::ui::dialogs
