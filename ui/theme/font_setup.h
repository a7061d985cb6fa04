// ui/theme/font_setup.h — the interface's fonts: font definitions built from
// the font files installed on the machine (two interface families, four
// cell-text families, serif, monospace, and script fallbacks so that any text
// finds a glyph), the family a cell font draws in, and the interface font.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/theme/font_files.h"
#include "ui/toolkit/fonts.h"

namespace calvix::ui::toolkit {
class Context;
}

namespace calvix::ui::theme {

// The interface language index that changes the fonts (CJK order).
inline constexpr std::uint8_t kJapaneseLanguage = 4;

// The font definitions for the interface language `language`. Reads each
// font file at most once per process (the file cache); warnings go to `warn`.
toolkit::FontDefinitions setup_fonts(std::uint8_t language,
                                     const FontWarning& warn = log_font_warning);

// The names of the faces of `fonts` that fail the readability test, in the
// font data's order.
std::vector<std::string> unreadable_font_names(const toolkit::FontDefinitions& fonts);

// The named family to draw cell text of a font in: "mono", "serif" or one of
// the four cell families by bold and italic.
std::string_view cell_font_family(std::string_view font_name, bool bold, bool italic);

// The interface font ("ui") at `size` points.
toolkit::FontId ui_font(float size);

// `text` with the marks the interface font lacks replaced: U+2715 by U+00D7,
// U+2713 by U+2714 and U+2303 by "^".
std::string ui_glyph_fallback_text(const toolkit::Context& context, std::string_view text);
std::string glyph_fallback_copy(std::string_view text, const toolkit::Context& context,
                                const toolkit::FontId& font);

}  // namespace calvix::ui::theme
