// numfmt/section_fill.h — private helper of the section renderers: recording
// where a section's fill character repeats.
#pragma once

#include <cstdint>

#include "numfmt/section_text.h"

namespace calvix::numfmt {

// Records a fill character at the current end of the text. Only the first
// fill of a section counts; later ones show nothing and are ignored.
inline void record_fill(SectionText& out, char32_t ch) noexcept {
    if (out.fill_char == -1) {
        out.fill_char = static_cast<std::int32_t>(ch);
        out.fill_pos = out.text.size();
    }
}

}  // namespace calvix::numfmt
