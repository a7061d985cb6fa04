// ui/widgets/fitted_text.h — texts that fit their box: a text too wide for
// the room it is given is shortened with an ellipsis after its last whole
// word that fits, and the control shows the whole text on hover, so no
// text is cut by the edge of its box.
#pragma once

#include <string>
#include <string_view>

namespace calvix::ui {

// `text` as it fits `width` points in the current font: whole when it fits;
// else its longest start that ends before a blank (or, for a text without
// blanks, such as Japanese, before any character) with "…" after it, that
// fits; "…" alone when not even one word does.
std::string fitted_text(std::string_view text, float width);

// A label that fits the width left on its line, its whole text on hover
// when shortened.
void fitted_label(std::string_view text);

// A radio button or a check box whose label fits the width left on its
// line (its whole label on hover when shortened); `id` keeps it apart
// from others of the same label.
bool fitted_radio(std::string_view label, std::string_view id, bool active);
bool fitted_checkbox(std::string_view label, std::string_view id, bool* on);

// The preview text of a combo box about to be drawn (after its width is
// set) as it fits the box beside its arrow.
std::string fitted_combo_preview(std::string_view text);

// Shows `whole` on hover of the last item when `shown` is not all of it.
void whole_text_on_hover(std::string_view shown, std::string_view whole);

}  // namespace calvix::ui
