// engine/text_metrics/estimate_text_width.h — text width without a window
// system: a fixed table of character widths in ems.
//
// Used where no font system is at hand (the automatic row heights of every
// commit, column AutoFit without a measurer) and as the interface measurer's
// fallback. An estimate, not shaping: narrow and wide Latin letters, digits
// and punctuation get their own widths, everything from U+0080 on one em.
#pragma once

#include <string_view>

namespace calvix::engine {

// The width in pixels of `text` at `size` points (bold 7% wider). Pure; the
// empty text gives 0.
float estimate_text_width(std::string_view text, float size, bool bold) noexcept;

}  // namespace calvix::engine
