// ui/widgets/italic_label.h — a label drawn in italics: a hint that stands
// where the content would be ("No names defined").
#pragma once

#include <string_view>

namespace calvix::ui {

// `text` at the current font size in the dimmed text colour, from the
// italic cell face; where the machine has no italic face, the interface
// face slanted. Laid out as one item, like a plain label.
void italic_label(std::string_view text);

}  // namespace calvix::ui
