// numfmt/format_token.h — FormatToken: one element of a format section.
//
// A section is read into a flat list of tokens (see tokenizer.h); section
// analysis (format_section.h) turns that list into the compiled tokens the
// renderers walk. A token is a small tagged record: `kind` says which variant
// it is and only that variant's payload fields are meaningful.
//
// Invariant kept by every builder: consecutive literal text is one `Literal`
// token (use `append_literal`), and a `Literal` is never empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace calvix::numfmt {

// The variants, in this order.
enum class TokenKind : std::uint8_t {
    Literal,          // text
    Digit,            // placeholder: '0', '#' or '?'
    DecimalPoint,     // .
    ThousandsSep,     // ,
    Percent,          // %
    Exponent,         // E+ E- e+ e- (upper, plus)
    FractionBar,      // /
    Denominator,      // text: the digits directly after '/', first one 1 to 9
    FillChar,         // *x (fill)
    TextPlaceholder,  // @
    General,          // General
    DatePart,         // date_kind and count (AP: ap_a, ap_p)
};

// The kinds of date and time parts, in this order. The tokenizer makes
// Year, Month, Day, Hour, Second, the elapsed kinds, AmPm and AP; Minute and
// SubSecond come from section analysis.
enum class DatePartKind : std::uint8_t {
    Year,
    Month,
    Minute,
    Day,
    Hour,
    Second,
    SubSecond,
    ElapsedHours,
    ElapsedMinutes,
    ElapsedSeconds,
    AmPm,
    AP,
};

struct FormatToken {
    TokenKind kind = TokenKind::Literal;

    // Literal: the text (UTF-8, never empty). Denominator: the digit text.
    std::string text;
    // Digit: the placeholder character '0', '#' or '?'. FillChar: the
    // character to repeat (a Unicode scalar value).
    char32_t ch = 0;
    // Exponent: the letter was E (not e); the sign was + (not -).
    bool upper = false;
    bool plus = false;
    // DatePart: its kind and repeat count (1 to 255; 0 for AmPm and AP).
    DatePartKind date_kind = DatePartKind::Year;
    std::uint8_t count = 0;
    // DatePart AP: the characters written in the places of A and of P, in
    // the letter case in which they were written.
    char ap_a = 'A';
    char ap_p = 'P';

    static FormatToken literal(std::string text);
    static FormatToken digit(char placeholder);
    static FormatToken decimal_point();
    static FormatToken thousands_sep();
    static FormatToken percent();
    static FormatToken exponent(bool upper, bool plus);
    static FormatToken fraction_bar();
    static FormatToken denominator(std::string digits);
    static FormatToken fill_char(char32_t ch);
    static FormatToken text_placeholder();
    static FormatToken general();
    static FormatToken date_part(DatePartKind kind, std::uint8_t count);
    static FormatToken am_pm();
    static FormatToken ap(char a, char p);

    bool is(TokenKind k) const noexcept { return kind == k; }
    bool is_date_part(DatePartKind k) const noexcept {
        return kind == TokenKind::DatePart && date_kind == k;
    }

    // Equality by variant and payload: Literal and Denominator by text, Digit
    // and FillChar by character, Exponent by both flags, DatePart by kind and
    // count (AP by both characters, AmPm always equal), the others by
    // variant alone.
    friend bool operator==(const FormatToken& a, const FormatToken& b) noexcept;
};

// Appends literal text to a token list: extends a trailing Literal token or
// adds one; empty text adds nothing.
void append_literal(std::vector<FormatToken>& tokens, std::string_view text);

// Appends a token, merging a Literal into a trailing Literal.
void append_token(std::vector<FormatToken>& tokens, FormatToken token);

// The literal text of a token, appended to `out`: a Literal or Denominator
// gives its text, a Digit its character, DecimalPoint ".", ThousandsSep ",",
// Percent "%", Exponent its letter and sign as written, FractionBar "/";
// FillChar, TextPlaceholder, General and DatePart give nothing.
void append_literal_text(std::string& out, const FormatToken& token);

// The same as a new string.
std::string literal_text(const FormatToken& token);

}  // namespace calvix::numfmt
