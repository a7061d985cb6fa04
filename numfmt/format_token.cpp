// numfmt/format_token.cpp — constructors, equality and literal text of tokens.
#include "numfmt/format_token.h"

#include <utility>

#include "core/unicode.h"

namespace calvix::numfmt {

namespace {
// Builds, compares and spells out tokens, switching on the kind so that just the payload of that
// kind is read. The named constructors start from make, which leaves the other fields at their
// defaults, and then fill in their own payload. The list helpers are what keeps literal text
// merged: code that pushes a Literal directly could leave two side by side or an empty one.
FormatToken make(TokenKind kind) {
    FormatToken t;
    t.kind = kind;
    return t;
}
}  // namespace

FormatToken FormatToken::literal(std::string text) {
    FormatToken t = make(TokenKind::Literal);
    t.text = std::move(text);
    return t;
}
FormatToken FormatToken::digit(char placeholder) {
    FormatToken t = make(TokenKind::Digit);
    // Going through unsigned char keeps a negative char, possible where char is signed, from
    // turning into a huge char32_t.
    t.ch = static_cast<unsigned char>(placeholder);
    return t;
}
FormatToken FormatToken::decimal_point() {
    return make(TokenKind::DecimalPoint);
}
FormatToken FormatToken::thousands_sep() {
    return make(TokenKind::ThousandsSep);
}
FormatToken FormatToken::percent() {
    return make(TokenKind::Percent);
}
FormatToken FormatToken::exponent(bool upper, bool plus) {
    FormatToken t = make(TokenKind::Exponent);
    t.upper = upper;
    t.plus = plus;
    return t;
}
FormatToken FormatToken::fraction_bar() {
    return make(TokenKind::FractionBar);
}
FormatToken FormatToken::denominator(std::string digits) {
    FormatToken t = make(TokenKind::Denominator);
    t.text = std::move(digits);
    return t;
}
FormatToken FormatToken::fill_char(char32_t ch) {
    FormatToken t = make(TokenKind::FillChar);
    t.ch = ch;
    return t;
}
FormatToken FormatToken::text_placeholder() {
    return make(TokenKind::TextPlaceholder);
}
FormatToken FormatToken::general() {
    return make(TokenKind::General);
}
FormatToken FormatToken::date_part(DatePartKind kind, std::uint8_t count) {
    FormatToken t = make(TokenKind::DatePart);
    t.date_kind = kind;
    t.count = count;
    return t;
}
FormatToken FormatToken::am_pm() {
    return date_part(DatePartKind::AmPm, 0);
}
FormatToken FormatToken::ap(char a, char p) {
    FormatToken t = date_part(DatePartKind::AP, 0);
    t.ap_a = a;
    t.ap_p = p;
    return t;
}

// Fields outside the variant's payload are ignored, even when they differ. For AP the letter case
// counts, so a token made from 'a' and 'p' is not equal to one made from 'A' and 'P'.
bool operator==(const FormatToken& a, const FormatToken& b) noexcept {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case TokenKind::Literal:
        case TokenKind::Denominator:
            return a.text == b.text;
        case TokenKind::Digit:
        case TokenKind::FillChar:
            return a.ch == b.ch;
        case TokenKind::Exponent:
            return a.upper == b.upper && a.plus == b.plus;
        case TokenKind::DatePart:
            if (a.date_kind != b.date_kind) return false;
            if (a.date_kind == DatePartKind::AmPm) return true;
            if (a.date_kind == DatePartKind::AP) return a.ap_a == b.ap_a && a.ap_p == b.ap_p;
            return a.count == b.count;
        default:
            return true;
    }
}

void append_literal(std::vector<FormatToken>& tokens, std::string_view text) {
    // Without this check an empty text would add an empty Literal, because FormatToken::literal
    // accepts any string.
    if (text.empty()) return;
    if (!tokens.empty() && tokens.back().kind == TokenKind::Literal) {
        tokens.back().text.append(text);
    } else {
        tokens.push_back(FormatToken::literal(std::string(text)));
    }
}

void append_token(std::vector<FormatToken>& tokens, FormatToken token) {
    // A Literal "b" added after a Literal "a" extends it to "ab"; other kinds are pushed as they
    // are and so end the run of text.
    if (token.kind == TokenKind::Literal) {
        append_literal(tokens, token.text);
    } else {
        tokens.push_back(std::move(token));
    }
}

void append_literal_text(std::string& out, const FormatToken& token) {
    switch (token.kind) {
        case TokenKind::Literal:
        case TokenKind::Denominator:
            out += token.text;
            break;
        case TokenKind::Digit:
            append_utf8(out, token.ch);
            break;
        case TokenKind::DecimalPoint:
            out += '.';
            break;
        case TokenKind::ThousandsSep:
            out += ',';
            break;
        case TokenKind::Percent:
            out += '%';
            break;
        case TokenKind::Exponent:
            out += token.upper ? 'E' : 'e';
            out += token.plus ? '+' : '-';
            break;
        case TokenKind::FractionBar:
            out += '/';
            break;
        // These kinds add nothing to the string. A caller that passes the result on to
        // append_literal therefore drops the token, which is how an '@' leaves a date section.
        case TokenKind::FillChar:
        case TokenKind::TextPlaceholder:
        case TokenKind::General:
        case TokenKind::DatePart:
            break;
    }
}

std::string literal_text(const FormatToken& token) {
    std::string out;
    append_literal_text(out, token);
    return out;
}

}  // namespace calvix::numfmt
