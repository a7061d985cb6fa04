// numfmt/tokenizer.h — reading the text of one format section into tokens.
//
// `parse_format_section` never fails: a character without a special meaning
// is literal text, a bracket item that matches no rule is dropped, and an
// escape, space or fill character at the very end is dropped. It works on
// Unicode scalar values; invalid UTF-8 bytes pass through as literal text.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "numfmt/format_color.h"
#include "numfmt/format_condition.h"
#include "numfmt/format_token.h"

namespace calvix::numfmt {

// The result of reading one section, before analysis.
struct ParsedSection {
    std::vector<FormatToken> tokens;  // in the order written
    std::optional<FormatCondition> condition;
    FormatColor colour;  // tag 255 when none
    // A currency symbol occurs in the section as literal text (bare, quoted,
    // escaped or as a "[$…]" item).
    bool has_currency = false;
};

// Reads the text of one section (as cut by `split_format_sections`: quotes,
// escapes and brackets as written).
ParsedSection parse_format_section(std::string_view section_text);

// True for the characters that mark a section as currency: $ ¢ £ ¥ ฿ ₩ ₪ ₫ €
// ₹ ₽ (not ¤).
bool is_currency_symbol(char32_t cp) noexcept;

}  // namespace calvix::numfmt
