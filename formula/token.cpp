// formula/token.cpp — token equality and the token descriptions of parser
// messages.
#include "formula/token.h"

#include <charconv>
#include <cmath>

namespace calvix::formula {

// The kind decides which payload fields count, and fields the kind does not use are left out of
// the comparison.
bool operator==(const Token& a, const Token& b) noexcept {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case TokenKind::Number:
            return a.number == b.number;
        case TokenKind::Bool:
            return a.boolean == b.boolean;
        case TokenKind::Error:
            return a.error == b.error;
        case TokenKind::Trim:
            return a.trim == b.trim;
        case TokenKind::Sheet:
            // Both has_last and last are compared, so Jan! and Jan:Mar! differ even though their
            // first names agree.
            return a.text == b.text && a.has_last == b.has_last && a.last == b.last;
        case TokenKind::Text:
        case TokenKind::Word:
        case TokenKind::Func:
        case TokenKind::Struct:
        case TokenKind::Op:
            return a.text == b.text;
        default:
            // Brackets, separators, spaces and the end mark carry no payload, so equal kinds
            // settle it; two runs of blanks of different length are equal.
            return true;
    }
}

// The table is indexed by the enumerator's value, so its entries must stay in the order of
// TokenKind; a kind inserted in the middle of one list only would shift every later name. A value
// past the end gives "?".
std::string_view token_kind_name(TokenKind kind) noexcept {
    static constexpr std::string_view kNames[] = {
        "Number",    "Text",  "Bool",   "Error",  "Word",   "Sheet",  "Func",
        "Struct",    "Op",    "LParen", "RParen", "LBrace", "RBrace", "Comma",
        "Semicolon", "Colon", "Trim",   "Space",  "Eof",
    };
    const auto i = static_cast<unsigned>(kind);
    return i < std::size(kNames) ? kNames[i] : std::string_view("?");
}

std::string_view error_kind_name(ErrorKind kind) noexcept {
    constexpr auto kNames = enum_names(ErrorKind{});
    const auto i = static_cast<unsigned>(kind);
    return i < kNames.size() ? kNames[i] : std::string_view("?");
}

namespace {

// Shortest round-trip text: plain decimal with at least one digit after the
// point for magnitudes in [1e-4, 1e16) and 0, otherwise d.ddde±x with a bare
// exponent (1e16, 1.5e-5).
void append_number(std::string& out, double x) {
    // Fixed notation is used only below 1e16 and from 1e-4 up, which keeps the digits well within
    // 64 characters; larger and smaller magnitudes take the exponent form.
    char buf[64];
    const double ax = std::fabs(x);
    // Infinities and NaN take the fixed branch too, where to_chars writes them as words without an
    // exponent to trim. Zero is named separately because it fails the 1e-4 test.
    if (!std::isfinite(x) || (ax < 1e16 && (x == 0 || ax >= 1e-4))) {
        const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
        const std::string_view s(buf, r.ptr - buf);
        out += s;
        // The shortest form of 2 is "2", which becomes "2.0" so that it reads as a floating-point
        // number. Non-finite values must not get this ending.
        if (std::isfinite(x) && s.find('.') == std::string_view::npos) out += ".0";
        return;
    }
    // to_chars writes a signed exponent of at least two digits. 1e16 arrives as "1e+16" and leaves
    // as "1e16"; 1.5e-5 arrives as "1.5e-05" and leaves as "1.5e-5".
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    const std::string_view s(buf, r.ptr - buf);
    const auto e = s.find('e');
    out += s.substr(0, e + 1);
    std::string_view exp = s.substr(e + 1);
    // A minus is kept and a plus dropped, and the sign has to go first so that the loop below
    // meets the leading zeros. That loop stops at one digit, so an exponent is not emptied.
    if (!exp.empty() && exp.front() == '-') {
        out += '-';
        exp.remove_prefix(1);
    } else if (!exp.empty() && exp.front() == '+') {
        exp.remove_prefix(1);
    }
    while (exp.size() > 1 && exp.front() == '0') exp.remove_prefix(1);
    out += exp;
}

// A text between double quotes with backslash escapes for the quote, the
// backslash and control characters.
void append_quoted(std::string& out, std::string_view s) {
    out += '"';
    for (const char ch : s) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the "below 0x20"
        // test; as unsigned values they reach the last branch and UTF-8 text is copied unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u{";
                    if (c >= 16) out += kHex[c >> 4];
                    out += kHex[c & 15];
                    out += '}';
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

std::string_view trim_kind_name(TrimKind kind) noexcept {
    switch (kind) {
        case TrimKind::Leading:
            return "Leading";
        case TrimKind::Trailing:
            return "Trailing";
        case TrimKind::All:
            return "All";
    }
    return "?";
}

}  // namespace

// The first switch handles the kinds that have a wording of their own. The rest start with the
// kind's name, and the second switch adds the payload in parentheses; kinds without one, such as
// LParen, stay a bare name.
std::string token_description(const Token& token) {
    switch (token.kind) {
        case TokenKind::RParen:
            return "`)`";
        case TokenKind::Comma:
            return "`,`";
        case TokenKind::Eof:
            return "end of formula";
        default:
            break;
    }
    std::string out(token_kind_name(token.kind));
    switch (token.kind) {
        case TokenKind::Number:
            out += '(';
            append_number(out, token.number);
            out += ')';
            break;
        case TokenKind::Text:
        case TokenKind::Word:
        case TokenKind::Func:
        case TokenKind::Struct:
        case TokenKind::Op:
            out += '(';
            append_quoted(out, token.text);
            out += ')';
            break;
        case TokenKind::Bool:
            out += token.boolean ? "(true)" : "(false)";
            break;
        case TokenKind::Error:
            out += '(';
            out += error_kind_name(token.error);
            out += ')';
            break;
        case TokenKind::Trim:
            out += '(';
            out += trim_kind_name(token.trim);
            out += ')';
            break;
        case TokenKind::Sheet:
            out += '(';
            append_quoted(out, token.text);
            out += ", ";
            // The second part separates a span from a single sheet: Jan:Mar! gives Sheet("Jan",
            // Some("Mar")) and Data! gives Sheet("Data", None).
            if (token.has_last) {
                out += "Some(";
                append_quoted(out, token.last);
                out += ')';
            } else {
                out += "None";
            }
            out += ')';
            break;
        default:
            break;
    }
    return out;
}

}  // namespace calvix::formula
