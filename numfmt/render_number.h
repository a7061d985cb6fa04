// numfmt/render_number.h — rendering values through a compiled format: the
// renderers of Text and General sections. `NumberFormat::render` and
// `NumberFormat::render_number` (declared in number_format.h) are defined in
// render_number.cpp; they choose the section, apply the minus-sign rule and
// hand numbers to the Number, DateTime, Text and General section renderers.
//
// Rendering never fails: non-finite numbers show "#NUM!", numbers no date can
// show and negative numbers in a one-section date format show "########", and
// numbers that do not fit the General width show number signs.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "numfmt/format_section.h"
#include "numfmt/number_format.h"
#include "numfmt/rendered_text.h"
#include "numfmt/section_text.h"

namespace calvix::numfmt {

// The width in characters of a number shown in General: by the General
// format, by a General section, and through a text section.
inline constexpr std::size_t kGeneralWidth = 11;

// What a number shows when a date section cannot show it, and the General
// format when nothing fits its width.
inline constexpr std::string_view kNumberSigns = "########";

// A text through a Text section (or the text section of any kind): '@' shows
// the text, the first fill is recorded, other tokens show their literal text.
SectionText render_text_section(const FormatSection& section, std::string_view text);

// render_text_section that gives up, with nothing, as soon as the result
// would hold more than `max_chars` characters (Unicode scalar values): each
// '@' can repeat the whole text, so a short code over a long text could
// otherwise build megabytes that are only thrown away.
std::optional<SectionText> render_text_section_within(const FormatSection& section,
                                                      std::string_view text, std::size_t max_chars);

// x (x >= 0) through a General section: the General token shows x in General
// within `budget` characters, or number signs (as many as the budget, at
// least one, at most kGeneralWidth) when nothing fits.
SectionText render_general_section(const FormatSection& section, double x, std::size_t budget);

}  // namespace calvix::numfmt
