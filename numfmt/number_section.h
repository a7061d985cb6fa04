// numfmt/number_section.h — rendering a number through a Number section.
//
// `render_number_section` shows x ≥ 0 through a section of kind Number:
// percent and thousands scaling, digits spread over the '0', '#' and '?'
// placeholders with grouping, exponents (engineering form when there are
// several integer placeholders) and fractions (fixed denominator or best
// approximation). The caller chooses the section and adds any minus sign.
// The helpers below are the building blocks, exposed for the renderers.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numfmt/format_section.h"
#include "numfmt/section_text.h"

namespace calvix::numfmt {

// Renders x (≥ 0; negative input is treated as its magnitude) through a
// section of kind Number.
SectionText render_number_section(const FormatSection& section, double x);

// Working state of one rendering, indexed by token position: what each token
// shows, the text put just before it, and for Literal tokens an optional
// replacement. There is one slot more than there are tokens (for text after
// the last token).
struct NumberSectionWork {
    struct Slot {
        std::string output;       // Digit, DecimalPoint, Exponent, FractionBar, Denominator
        std::string prefix;       // put just before the token
        std::string replacement;  // Literal tokens, when `replaced`
        bool replaced = false;
    };

    explicit NumberSectionWork(std::size_t token_count) : slots(token_count + 1) {}

    std::vector<Slot> slots;
};

// Positions of the Digit tokens among tokens[first, last).
std::vector<std::size_t> placeholder_indices(const std::vector<FormatToken>& tokens,
                                             std::size_t first, std::size_t last);

// Spreads `digits` over the placeholders (positions of Digit tokens, left to
// right), writing their output texts. Served from the rightmost; the leftmost
// takes all digits that remain. With `grouping` a "," stands after every
// third digit from the right; with `force_zero` the rightmost placeholder
// shows "0" when it gets no digit, whatever its character.
void fill_placeholders(const std::vector<FormatToken>& tokens, std::span<const std::size_t> placeholders,
                       std::string_view digits, bool grouping, bool force_zero, NumberSectionWork& work);

// Blanks tokens[first, last): Literal tokens get a replacement text, Digit,
// FractionBar and Denominator tokens an output text — one space per character
// with `spaces`, empty without.
void blank_tokens(const std::vector<FormatToken>& tokens, std::size_t first, std::size_t last,
                  bool spaces, NumberSectionWork& work);

// True when either digit text holds a character other than '0'.
bool has_nonzero_digit(std::string_view integer_digits, std::string_view decimal_digits) noexcept;

}  // namespace calvix::numfmt
