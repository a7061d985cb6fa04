// ui/widgets/draft_text_field.h — a one-line text box that edits a private
// draft while it has the keyboard focus and hands the draft back once, when
// the focus leaves it (not after Escape). Callers commit the text they get;
// until then the box shows the live value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/toolkit/memory.h"

namespace calvix::ui {

namespace toolkit {
class Context;
}

// The text to commit in this frame, or none. `id` names the field (two
// fields of one id share a draft); `width` none takes the style's width.
std::optional<std::string> draft_text_field(toolkit::Context& context, toolkit::Id id,
                                            std::string_view value, std::optional<float> width);

}  // namespace calvix::ui
