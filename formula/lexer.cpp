// formula/lexer.cpp — the formula lexer: one pass over the text, the first
// rule that applies at each position making one token.
#include "formula/lexer.h"

#include <charconv>
#include <cmath>
#include <string>

#include "core/name_compare.h"
#include "core/unicode.h"

namespace calvix::formula {

namespace {

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }
bool is_ascii_letter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_blank(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Case-insensitive ASCII prefix test.
bool starts_with_ignore_case(std::string_view text, std::string_view prefix) noexcept {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i];
        if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
        if (a != prefix[i]) return false;  // the literals are upper case
    }
    return true;
}

std::string message_with(std::string_view head, std::string_view inner) {
    std::string m(head);
    m += '`';
    m += inner;
    m += '`';
    return m;
}

class Lexer {
public:
    Lexer(std::string_view text, bool localized) : text_(text), localized_(localized) {
        tokens_.reserve(text.size() / 2 + 2);
    }

    std::expected<std::vector<Token>, ParseError> run() {
        while (pos_ < text_.size()) {
            if (!step()) return std::unexpected(std::move(error_));
        }
        Token eof;
        eof.kind = TokenKind::Eof;
        eof.start = eof.end = text_.size();
        tokens_.push_back(std::move(eof));
        return std::move(tokens_);
    }

private:
    char at(std::size_t i) const noexcept { return i < text_.size() ? text_[i] : '\0'; }
    char decimal_sep() const noexcept { return localized_ ? ',' : '.'; }
    // The array column separator inside braces.
    char column_sep() const noexcept { return localized_ ? '\\' : ','; }

    bool fail(std::string message, std::size_t position) {
        error_ = ParseError{std::move(message), position};
        return false;
    }

    Token& emit(TokenKind kind, std::size_t start, std::size_t end) {
        Token& t = tokens_.emplace_back();
        t.kind = kind;
        t.start = start;
        t.end = end;
        return t;
    }

    // Length of the identifier character at byte i (0 when there is none
    // there). Inside braces the array column separator is not one.
    std::size_t ident_char_at(std::size_t i) const noexcept {
        if (i >= text_.size()) return 0;
        const char c = text_[i];
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            if (brace_depth_ > 0 && c == column_sep()) return 0;
            return (is_digit(c) || is_ascii_letter(c) || c == '$' || c == '.' || c == '?' || c == '\\' || c == '_')
                       ? 1
                       : 0;
        }
        const Utf8Char ch = decode_utf8_at(text_, i);
        return ch.valid && is_alphanumeric(ch.cp) ? ch.length : 0;
    }

    std::size_t ident_run_end(std::size_t i) const noexcept {
        while (std::size_t len = ident_char_at(i)) i += len;
        return i;
    }

    bool step() {
        const std::size_t start = pos_;
        const char c = text_[pos_];
        if (is_blank(c)) {
            while (pos_ < text_.size() && is_blank(text_[pos_])) ++pos_;
            emit(TokenKind::Space, start, pos_);
            return true;
        }
        if (c == '"') return lex_quoted_text();
        if (c == '\'') return lex_quoted_sheet();
        if (c == '#') return lex_hash();
        if (c == '.' && at(pos_ + 1) == ':') {
            const char after = at(pos_ + 3);
            const bool all = at(pos_ + 2) == '.' && (after == '$' || is_digit(after) || is_ascii_letter(after));
            pos_ += all ? 3 : 2;
            emit(TokenKind::Trim, start, pos_).trim = all ? TrimKind::All : TrimKind::Leading;
            return true;
        }
        if (is_digit(c) || (c == decimal_sep() && is_digit(at(pos_ + 1)))) return lex_number();
        switch (c) {
            case '(': return simple(TokenKind::LParen);
            case ')': return simple(TokenKind::RParen);
            case '{':
                ++brace_depth_;
                return simple(TokenKind::LBrace);
            case '}':
                if (brace_depth_ > 0) --brace_depth_;
                return simple(TokenKind::RBrace);
            default: break;
        }
        if (localized_) {
            if (c == ';') return simple(brace_depth_ > 0 ? TokenKind::Semicolon : TokenKind::Comma);
            if (c == '\\' && brace_depth_ > 0) return simple(TokenKind::Comma);
        } else {
            if (c == ',') return simple(TokenKind::Comma);
            if (c == ';') return simple(TokenKind::Semicolon);
        }
        switch (c) {
            case '%':
            case '&':
            case '*':
            case '+':
            case '-':
            case '/':
            case '=':
            case '@':
            case '^': return op(1);
            case '<': return op(at(pos_ + 1) == '=' || at(pos_ + 1) == '>' ? 2 : 1);
            case '>': return op(at(pos_ + 1) == '=' ? 2 : 1);
            case ':': {
                const char after = at(pos_ + 2);
                if (at(pos_ + 1) == '.' && (after == '$' || is_digit(after) || is_ascii_letter(after))) {
                    pos_ += 2;
                    emit(TokenKind::Trim, start, pos_).trim = TrimKind::Trailing;
                    return true;
                }
                return simple(TokenKind::Colon);
            }
            case '[': return lex_struct();
            default: break;
        }
        if (ident_char_at(pos_) > 0) return lex_word();
        const Utf8Char ch = decode_utf8_at(text_, pos_);
        std::string shown;
        if (ch.valid) {
            shown.assign(text_.substr(pos_, ch.length));
        } else {
            append_utf8(shown, kReplacementChar);
        }
        return fail(message_with("unexpected character ", shown), pos_);
    }

    bool simple(TokenKind kind) {
        emit(kind, pos_, pos_ + 1);
        ++pos_;
        return true;
    }

    bool op(std::size_t length) {
        emit(TokenKind::Op, pos_, pos_ + length).text.assign(text_.substr(pos_, length));
        pos_ += length;
        return true;
    }

    // Reads a literal between `quote` characters, a doubled quote standing for
    // one; false when it is not closed. pos_ ends after the closing quote.
    bool read_quoted(char quote, std::string& out) {
        std::size_t i = pos_ + 1;
        for (;;) {
            const std::size_t q = text_.find(quote, i);
            if (q == std::string_view::npos) return false;
            out.append(text_.substr(i, q - i));
            if (at(q + 1) == quote) {
                out += quote;
                i = q + 2;
                continue;
            }
            pos_ = q + 1;
            return true;
        }
    }

    bool lex_quoted_text() {
        const std::size_t start = pos_;
        std::string value;
        if (!read_quoted('"', value)) return fail("unterminated text", start);
        emit(TokenKind::Text, start, pos_).text = std::move(value);
        return true;
    }

    bool lex_quoted_sheet() {
        const std::size_t start = pos_;
        std::string name;
        if (!read_quoted('\'', name)) return fail("unterminated sheet name", start);
        if (at(pos_) != '!' || pos_ >= text_.size()) return fail("expected ! after sheet name", pos_);
        ++pos_;
        Token& t = emit(TokenKind::Sheet, start, pos_);
        const std::size_t colon = name.find(':');
        if (colon == std::string::npos) {
            t.text = std::move(name);
        } else {
            t.text = name.substr(0, colon);
            t.last = name.substr(colon + 1);
            t.has_last = true;
        }
        return true;
    }

    bool lex_hash() {
        const std::size_t start = pos_;
        if (!tokens_.empty() && tokens_.back().kind == TokenKind::Word && tokens_.back().end == start) {
            return op(1);
        }
        const std::string_view rest = text_.substr(pos_);
        for (int k = 0; k < kErrorKindCount; ++k) {
            const auto kind = static_cast<ErrorKind>(k);
            if (kind == ErrorKind::Circ) continue;
            const std::string_view literal = error_literal(kind);
            if (starts_with_ignore_case(rest, literal)) {
                pos_ += literal.size();
                emit(TokenKind::Error, start, pos_).error = kind;
                return true;
            }
        }
        return fail("unknown error literal", start);
    }

    bool lex_number() {
        const std::size_t start = pos_;
        std::size_t i = pos_;
        while (is_digit(at(i))) ++i;
        if (i > start) {
            // Row numbers of a row range (1:3, 1:$3, 2.:5, 2:.5) stay words.
            std::size_t j = i;
            if (at(j) == '.') ++j;
            if (at(j) == ':') {
                ++j;
                if (at(j) == '.') ++j;
                if (at(j) == '$') ++j;
                if (is_digit(at(j))) {
                    emit(TokenKind::Word, start, i).text.assign(text_.substr(start, i - start));
                    pos_ = i;
                    return true;
                }
            }
        }
        if (at(i) == decimal_sep()) {
            ++i;
            while (is_digit(at(i))) ++i;
        }
        if (at(i) == 'e' || at(i) == 'E') {
            std::size_t j = i + 1;
            if (at(j) == '+' || at(j) == '-') ++j;
            if (is_digit(at(j))) {
                while (is_digit(at(j))) ++j;
                i = j;
            }
        }
        const std::string_view written = text_.substr(start, i - start);
        std::string digits(written);
        if (localized_) {
            for (char& ch : digits) {
                if (ch == ',') ch = '.';
            }
        }
        double value = 0;
        const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (ec == std::errc::result_out_of_range) {
            if (overflows(digits)) return fail(message_with("number too large ", written), start);
            value = 0;  // below the smallest float: reads as zero
        } else if (ec != std::errc() || ptr != digits.data() + digits.size()) {
            return fail(message_with("bad number ", written), start);
        }
        if (!std::isfinite(value)) return fail(message_with("number too large ", written), start);
        pos_ = i;
        emit(TokenKind::Number, start, i).number = value;
        return true;
    }

    // For a number text that does not fit a float: true when it is too large
    // (rather than too small). Its decimal magnitude is the count of integer
    // digits after leading zeros (or minus the zeros after the point) plus
    // the exponent.
    static bool overflows(std::string_view s) {
        std::size_t e = s.find_first_of("eE");
        const std::string_view mantissa = s.substr(0, e);
        long long exponent = 0;
        if (e != std::string_view::npos) {
            std::string_view x = s.substr(e + 1);
            const bool neg = !x.empty() && x.front() == '-';
            if (!x.empty() && (x.front() == '-' || x.front() == '+')) x.remove_prefix(1);
            for (const char ch : x) {
                exponent = exponent * 10 + (ch - '0');
                if (exponent > 100000) break;
            }
            if (neg) exponent = -exponent;
        }
        long long magnitude = 0;
        const std::size_t dot = mantissa.find('.');
        const std::string_view whole = mantissa.substr(0, dot);
        const std::size_t first = whole.find_first_not_of('0');
        if (first != std::string_view::npos) {
            magnitude = static_cast<long long>(whole.size() - first);
        } else if (dot != std::string_view::npos) {
            const std::string_view frac = mantissa.substr(dot + 1);
            const std::size_t nz = frac.find_first_not_of('0');
            magnitude = nz == std::string_view::npos ? -100000 : -static_cast<long long>(nz);
        }
        return magnitude + exponent > 0;
    }

    bool lex_word() {
        const std::size_t start = pos_;
        const std::size_t end = ident_run_end(pos_);
        const std::string_view run = text_.substr(start, end - start);
        const char next = at(end);
        if (next == '(') {
            pos_ = end + 1;
            emit(TokenKind::Func, start, pos_).text.assign(run);
            return true;
        }
        if (next == '!') {
            pos_ = end + 1;
            emit(TokenKind::Sheet, start, pos_).text.assign(run);
            return true;
        }
        if (next == ':') {
            const std::size_t second_end = ident_run_end(end + 1);
            const std::string_view second = text_.substr(end + 1, second_end - end - 1);
            if (!second.empty() && at(second_end) == '!' && !keeps_range(run, second)) {
                pos_ = second_end + 1;
                Token& t = emit(TokenKind::Sheet, start, pos_);
                t.text.assign(run);
                t.last.assign(second);
                t.has_last = true;
                return true;
            }
        }
        if (at(end) != '[' && (eq_ignore_ascii_case(run, "TRUE") || eq_ignore_ascii_case(run, "FALSE"))) {
            pos_ = end;
            emit(TokenKind::Bool, start, end).boolean = run.size() == 4;
            return true;
        }
        if (next == ':' && run.size() >= 2 && run.back() == '.' &&
            looks_like_ref_part(run.substr(0, run.size() - 1))) {
            pos_ = end - 1;
            emit(TokenKind::Word, start, pos_).text.assign(run.substr(0, run.size() - 1));
            return true;
        }
        pos_ = end;
        emit(TokenKind::Word, start, end).text.assign(run);
        return true;
    }

    // In Sheet1!A1:Sheet1!C3 the A1 is the range's first corner, not the
    // first sheet of a span named A1:Sheet1.
    bool keeps_range(std::string_view run, std::string_view second) const {
        if (tokens_.empty() || !looks_like_ref_part(run)) return false;
        const Token& prev = tokens_.back();
        return prev.kind == TokenKind::Sheet && !prev.has_last && eq_ignore_case(prev.text, second);
    }

    bool lex_struct() {
        const std::size_t start = pos_;
        int depth = 0;
        for (std::size_t i = start; i < text_.size(); ++i) {
            const char c = text_[i];
            if (c == '\'') {
                ++i;  // the next character is ordinary
            } else if (c == '[') {
                ++depth;
            } else if (c == ']' && --depth == 0) {
                pos_ = i + 1;
                emit(TokenKind::Struct, start, pos_).text.assign(text_.substr(start + 1, i - start - 1));
                return true;
            }
        }
        return fail("unbalanced [", start);
    }

    std::string_view text_;
    bool localized_;
    std::size_t pos_ = 0;
    std::size_t brace_depth_ = 0;
    std::vector<Token> tokens_;
    ParseError error_;
};

}  // namespace

bool looks_like_ref_part(std::string_view w) noexcept {
    std::size_t i = 0;
    if (i < w.size() && w[i] == '$') ++i;
    std::size_t letters = 0;
    while (i < w.size() && is_ascii_letter(w[i])) {
        ++i;
        ++letters;
    }
    if (letters > 3) return false;
    if (i == w.size()) return letters > 0;  // a column
    if (letters > 0 && w[i] == '$') ++i;
    std::size_t digits = 0;
    while (i < w.size() && is_digit(w[i])) {
        ++i;
        ++digits;
    }
    return digits > 0 && i == w.size();
}

std::expected<std::vector<Token>, ParseError> lex_formula(std::string_view text, bool localized) {
    return Lexer(text, localized).run();
}

}  // namespace calvix::formula
