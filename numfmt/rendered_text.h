// numfmt/rendered_text.h — RenderedText: what rendering a value through a
// number format gives (the text, where a fill character repeats, the colour).
//
// Every renderer of the module (number, date, text and General sections, the
// whole format) produces this record; callers that paint text or build cell
// text read it. The fill is not expanded here: a caller that has a width
// repeats fill_char at fill_pos, one that has none inserts a single space.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "numfmt/format_color.h"

namespace calvix::numfmt {

struct RenderedText {
    // No fill character in the section used.
    static constexpr std::int32_t kNoFill = -1;

    std::string text;                  // UTF-8
    std::int32_t fill_char = kNoFill;  // the first FillChar of the section, a Unicode scalar value
    std::size_t fill_pos = 0;          // byte position in text where it repeats (with a fill only)
    FormatColor colour;                // of the section used; tag 255 otherwise
    bool is_number = false;            // a number rendered through the format

    bool has_fill() const noexcept { return fill_char != kNoFill; }

    friend bool operator==(const RenderedText&, const RenderedText&) = default;
};

// The result of rendering a number: the text and whether a date or time
// section could not show the number (number signs were shown instead). The
// TEXT function turns that flag into an error; cell display ignores it.
struct RenderedNumber {
    RenderedText rendered;
    bool date_overflow = false;
};

}  // namespace calvix::numfmt
