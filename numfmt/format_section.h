// numfmt/format_section.h — FormatSection: one compiled section of a format.
//
// `build_format_section` analyses the tokens of a parsed section once: it
// decides the section's kind, turns commas into grouping, scaling or literal
// text, accepts at most one point, exponent and fraction bar, makes minutes
// and sub-seconds of date sections, and turns every token the kind cannot
// use into literal text. Renderers then walk `tokens` with no further
// interpretation. A FormatSection is immutable once built.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "numfmt/format_color.h"
#include "numfmt/format_condition.h"
#include "numfmt/format_token.h"
#include "numfmt/tokenizer.h"

namespace calvix::numfmt {

enum class SectionKind : std::uint8_t {
    Number = 0,
    DateTime = 1,
    Text = 2,
    General = 3,
};

struct FormatSection {
    // After analysis. Number: Literal, Digit, DecimalPoint, Percent, Exponent,
    // FractionBar, Denominator, FillChar, TextPlaceholder (no ThousandsSep).
    // DateTime: Literal, FillChar, DatePart. Text: Literal, FillChar,
    // TextPlaceholder. General: Literal, FillChar, General.
    std::vector<FormatToken> tokens;
    std::optional<FormatCondition> condition;
    std::uint32_t scale_count = 0;    // scaling commas: each divides by 1000
    std::uint32_t percent_count = 0;  // Percent tokens: each multiplies by 100
    FormatColor colour;               // tag 255 when none
    bool grouping = false;            // thousands grouping of integer digits
    bool has_text_placeholder = false;
    bool has_digits = false;  // Number sections only
    bool has_exponent = false;
    bool is_fraction = false;
    bool has_currency = false;
    bool has_fill = false;
    // A Number section of the plain fixed form: one '0' placeholder, then
    // optionally a point followed only by '0' placeholders, then optionally
    // one '%', and nothing else ("0", "0.", "0.00", "0.0%"). Such a section
    // is rendered straight from the number's fixed digits.
    bool plain_fixed = false;
    SectionKind kind = SectionKind::Number;

    // The condition as a plain operator code: 0 to 5, or 255 when absent.
    std::uint8_t condition_code() const noexcept {
        return condition ? static_cast<std::uint8_t>(condition->op) : kNoCompareOp;
    }
};

// Analyses one parsed section.
FormatSection build_format_section(ParsedSection parsed);

// Cuts a whole code into one to four section texts (views into `code`) at the
// ';' characters that stand outside quotes and brackets and are not escaped.
// An empty code gives one empty section text.
std::vector<std::string_view> split_section_texts(std::string_view code);

// Cuts a code into sections and reads and analyses each of them in order.
std::vector<FormatSection> split_format_sections(std::string_view code);

}  // namespace calvix::numfmt
