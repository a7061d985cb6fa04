// ui/widgets/font_sizes.h — the font sizes offered in lists, and the text a
// size is shown and typed as; shared by the Home tab's size box and the
// Format Cells font page.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace calvix::ui {

// The sizes a size list offers, smallest first, as their texts.
std::span<const std::string_view> listed_font_sizes() noexcept;
// "11" for 11, "10.5" for 10.5: the shortest text that reads back as the
// same float.
std::string font_size_text(float size);
// A typed size: the text without surrounding white space read whole as a
// decimal number; none when it is not one or not finite.
std::optional<double> parse_font_size(std::string_view text);

}  // namespace calvix::ui
