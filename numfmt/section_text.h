// numfmt/section_text.h — SectionText: what a section renderer gives back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace calvix::numfmt {

struct SectionText {
    std::string text;  // UTF-8
    // The character of the section's first FillChar token, or -1 when it has
    // none, and the byte position in `text` at which it is to be repeated.
    std::int32_t fill_char = -1;
    std::size_t fill_pos = 0;
    // Number sections: every digit shown by a decimal or exponent form is 0
    // (so a minus sign is not wanted). Always false for fractions.
    bool all_zero = false;
};

}  // namespace calvix::numfmt
