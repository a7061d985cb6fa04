// formula/lexer.cpp — the formula lexer: one pass over the text, the first
// rule that applies at each position making one token.
#include "formula/lexer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "formula/lexer_core.h"

namespace calvix::formula {

namespace {

using detail::RawToken;
using detail::RawTokens;
using detail::TextRange;

bool is_digit(char c) noexcept {
    return c >= '0' && c <= '9';
}
bool is_ascii_letter(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_blank(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// ASCII identifier characters: letters, digits and $ . ? \ _ (bytes of
// other characters are looked at one by one). Lower-case letters are marked
// kLower as well, so that a word's scan also tells whether it has any.
constexpr std::uint8_t kIdent = 1;
constexpr std::uint8_t kLower = 2;
constexpr auto kIdentChar = [] {
    std::array<std::uint8_t, 256> t{};
    for (int c = '0'; c <= '9'; ++c) t[c] = kIdent;
    for (int c = 'a'; c <= 'z'; ++c) {
        t[c] = kIdent | kLower;
        t[c - 32] = kIdent;
    }
    for (const char c : {'$', '.', '?', '\\', '_'}) t[static_cast<unsigned char>(c)] = kIdent;
    return t;
}();

// The same inside braces in the localized convention, where "\" separates
// array columns.
constexpr auto kIdentCharInBraces = [] {
    std::array<std::uint8_t, 256> t = kIdentChar;
    t['\\'] = 0;
    return t;
}();

// ASCII characters that can only start a word: letters, "$", "_" and "?".
constexpr auto kWordStart = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = kIdentChar[c] != 0;
    for (int c = '0'; c <= '9'; ++c) t[c] = false;
    t['.'] = t['\\'] = false;
    return t;
}();

// The end of the run of identifier characters of `text` starting at byte i,
// with `table` giving the ASCII ones; other characters count when they are
// Unicode letters or digits. `lower` gains kLower when the run holds an ASCII
// lower-case letter.
std::size_t ident_run_end_in(const std::uint8_t* table, std::string_view text, std::size_t i,
                             std::uint8_t& lower) noexcept {
    const char* p = text.data();
    const std::size_t n = text.size();
    for (;;) {
        std::uint8_t v;
        while (i < n && (v = table[static_cast<unsigned char>(p[i])]) != 0) {
            lower |= v;
            ++i;
        }
        if (i >= n || static_cast<unsigned char>(p[i]) < 0x80) return i;
        const Utf8Char ch = decode_utf8_at(text, i);
        if (!ch.valid || !is_alphanumeric(ch.cp)) return i;
        i += ch.length;
    }
}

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

// Token kinds around a blank that make it the intersection operator.
constexpr auto kIntersectLeft = [] {
    std::array<bool, 19> t{};
    for (const TokenKind k :
         {TokenKind::Error, TokenKind::Word, TokenKind::Struct, TokenKind::RParen}) {
        t[static_cast<int>(k)] = true;
    }
    return t;
}();
constexpr auto kIntersectRight = [] {
    std::array<bool, 19> t{};
    for (const TokenKind k : {TokenKind::Error, TokenKind::Word, TokenKind::Sheet, TokenKind::Func,
                              TokenKind::LParen}) {
        t[static_cast<int>(k)] = true;
    }
    return t;
}();

std::string message_with(std::string_view head, std::string_view inner) {
    std::string m(head);
    m += '`';
    m += inner;
    m += '`';
    return m;
}

class Lexer {
  public:
    Lexer(std::string_view text, bool localized, bool filter_spaces, RawTokens& out)
        : text_(text), localized_(localized), filter_spaces_(filter_spaces), out_(out) {
        out_.source = text;
        out_.side.clear();
        out_.tokens.clear();
    }

    std::optional<ParseError> run() {
        while (pos_ < text_.size()) {
            if (!step()) return std::move(error_);
        }
        emit(TokenKind::Eof, text_.size(), text_.size());
        return std::nullopt;
    }

  private:
    char at(std::size_t i) const noexcept { return i < text_.size() ? text_[i] : '\0'; }
    char decimal_sep() const noexcept { return localized_ ? ',' : '.'; }

    bool fail(std::string message, std::size_t position) {
        error_ = ParseError{std::move(message), position};
        return false;
    }

    // The token is made whole and stored at once: a byte-wide field written
    // into the list would make the compiler reload the list's own fields.
    [[gnu::always_inline]] RawToken& emit(TokenKind kind, std::size_t start, std::size_t end,
                                          std::uint8_t flag = 0, TextRange text = {}) {
        if (space_end_ != 0) flush_space(kind);
        RawToken t;
        t.kind = kind;
        t.flag = flag;
        t.start = static_cast<std::uint32_t>(start);
        t.end = static_cast<std::uint32_t>(end);
        t.text = text;
        return out_.tokens.push_back(t);
    }

    // A run of blanks waits until the token after it is known: with the
    // space filter it stays, as the intersection operator, only between an
    // error, word, structured reference or ")" and an error, word, sheet,
    // function or "(".
    void flush_space(TokenKind next) {
        const std::size_t start = space_start_, end = space_end_;
        space_end_ = 0;
        if (filter_spaces_) {
            const bool left_ok =
                !out_.tokens.empty() && kIntersectLeft[static_cast<int>(out_.tokens.back().kind)];
            if (!left_ok || !kIntersectRight[static_cast<int>(next)]) return;
        }
        emit(TokenKind::Space, start, end);
    }

    static TextRange range(std::size_t off, std::size_t len) {
        return TextRange{static_cast<std::uint32_t>(off), static_cast<std::uint32_t>(len), false};
    }
    [[gnu::always_inline]] RawToken& emit_text(TokenKind kind, std::size_t start, std::size_t end,
                                               std::size_t off, std::size_t len,
                                               std::uint8_t flag = 0) {
        return emit(kind, start, end, flag, range(off, len));
    }

    // The end of the run of identifier characters starting at byte i. Inside
    // braces the array column separator ends it.
    // `lower` gains kLower when the run holds an ASCII lower-case letter.
    std::size_t ident_run_end(std::size_t i, std::uint8_t& lower) const noexcept {
        const std::uint8_t* table =
            (brace_depth_ > 0 && localized_) ? kIdentCharInBraces.data() : kIdentChar.data();
        return ident_run_end_in(table, text_, i, lower);
    }

    [[gnu::always_inline]] bool step() {
        const std::size_t start = pos_;
        const char c = text_[pos_];
        // Letters, "$", "_" and "?" always start a word.
        if (kWordStart[static_cast<unsigned char>(c)]) return lex_word();
        switch (c) {
            case ' ':
            case '\t':
            case '\n':
            case '\r':
                while (pos_ < text_.size() && is_blank(text_[pos_])) ++pos_;
                space_start_ = start;
                space_end_ = pos_;  // never 0: the run has at least one blank
                return true;
            case '"':
                return lex_quoted_text();
            case '\'':
                return lex_quoted_sheet();
            case '#':
                return lex_hash();
            case '.':
                if (at(pos_ + 1) == ':') {
                    const char after = at(pos_ + 3);
                    const bool all = at(pos_ + 2) == '.' &&
                                     (after == '$' || is_digit(after) || is_ascii_letter(after));
                    pos_ += all ? 3 : 2;
                    emit(TokenKind::Trim, start, pos_,
                         static_cast<std::uint8_t>(all ? TrimKind::All : TrimKind::Leading));
                    return true;
                }
                if (!localized_ && is_digit(at(pos_ + 1))) return lex_number();
                return lex_word();
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
                return lex_number();
            case '(':
                return simple(TokenKind::LParen);
            case ')':
                return simple(TokenKind::RParen);
            case '{':
                ++brace_depth_;
                return simple(TokenKind::LBrace);
            case '}':
                if (brace_depth_ > 0) --brace_depth_;
                return simple(TokenKind::RBrace);
            case ',':
                if (!localized_) return simple(TokenKind::Comma);
                if (is_digit(at(pos_ + 1))) return lex_number();
                return fail(message_with("unexpected character ", ","), pos_);
            case ';':
                return simple(localized_ && brace_depth_ == 0 ? TokenKind::Comma
                                                              : TokenKind::Semicolon);
            case '\\':
                if (localized_ && brace_depth_ > 0) return simple(TokenKind::Comma);
                return lex_word();
            case '%':
            case '&':
            case '*':
            case '+':
            case '-':
            case '/':
            case '=':
            case '@':
            case '^':
                return op(1);
            case '<':
                return op(at(pos_ + 1) == '=' || at(pos_ + 1) == '>' ? 2 : 1);
            case '>':
                return op(at(pos_ + 1) == '=' ? 2 : 1);
            case ':': {
                const char after = at(pos_ + 2);
                if (at(pos_ + 1) == '.' &&
                    (after == '$' || is_digit(after) || is_ascii_letter(after))) {
                    pos_ += 2;
                    emit(TokenKind::Trim, start, pos_,
                         static_cast<std::uint8_t>(TrimKind::Trailing));
                    return true;
                }
                return simple(TokenKind::Colon);
            }
            case '[':
                return lex_struct();
            default:
                break;
        }
        const Utf8Char ch = decode_utf8_at(text_, pos_);
        if (ch.valid && is_alphanumeric(ch.cp)) return lex_word();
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

    // An operator token; its flag is the operator's code (op_code).
    [[gnu::always_inline]] bool op(std::size_t length) {
        emit_text(TokenKind::Op, pos_, pos_ + length, pos_, length,
                  detail::op_code(std::string_view(text_.data() + pos_, length)));
        pos_ += length;
        return true;
    }

    // Reads a literal between `quote` characters, a doubled quote standing for
    // one; none when it is not closed. pos_ ends after the closing quote. The
    // characters are a range of the text when nothing was doubled, otherwise
    // they are copied, undoubled, into the side buffer.
    std::optional<TextRange> read_quoted(char quote) {
        const std::size_t open = pos_;
        std::size_t q = text_.find(quote, open + 1);
        if (q == std::string_view::npos) return std::nullopt;
        if (at(q + 1) != quote) {
            pos_ = q + 1;
            return range(open + 1, q - open - 1);
        }
        std::string& side = out_.side;
        const std::size_t off = side.size();
        std::size_t i = open + 1;
        for (;;) {
            side.append(text_.substr(i, q - i));
            if (at(q + 1) == quote) {
                side += quote;
                i = q + 2;
                q = text_.find(quote, i);
                if (q == std::string_view::npos) return std::nullopt;
                continue;
            }
            pos_ = q + 1;
            return TextRange{static_cast<std::uint32_t>(off),
                             static_cast<std::uint32_t>(side.size() - off), true};
        }
    }

    [[gnu::always_inline]] bool lex_quoted_text() {
        const std::size_t start = pos_;
        const auto value = read_quoted('"');
        if (!value) return fail("unterminated text", start);
        emit(TokenKind::Text, start, pos_, 0, *value);
        return true;
    }

    bool lex_quoted_sheet() {
        const std::size_t start = pos_;
        const auto name = read_quoted('\'');
        if (!name) return fail("unterminated sheet name", start);
        if (pos_ >= text_.size() || text_[pos_] != '!')
            return fail("expected ! after sheet name", pos_);
        ++pos_;
        RawToken& t = emit(TokenKind::Sheet, start, pos_);
        const std::size_t colon = out_.view(*name).find(':');
        t.text = *name;
        if (colon != std::string_view::npos) {
            t.text.len = static_cast<std::uint32_t>(colon);
            t.last = *name;
            t.last.off += static_cast<std::uint32_t>(colon + 1);
            t.last.len -= static_cast<std::uint32_t>(colon + 1);
            t.flag = 1;
        }
        return true;
    }

    bool lex_hash() {
        const std::size_t start = pos_;
        if (!out_.tokens.empty() && out_.tokens.back().kind == TokenKind::Word &&
            out_.tokens.back().end == start) {
            return op(1);
        }
        const std::string_view rest = text_.substr(pos_);
        for (int k = 0; k < kErrorKindCount; ++k) {
            const auto kind = static_cast<ErrorKind>(k);
            if (kind == ErrorKind::Circ) continue;
            const std::string_view literal = error_literal(kind);
            if (starts_with_ignore_case(rest, literal)) {
                pos_ += literal.size();
                emit(TokenKind::Error, start, pos_, static_cast<std::uint8_t>(kind));
                return true;
            }
        }
        return fail("unknown error literal", start);
    }

    [[gnu::always_inline]] bool lex_number() {
        const std::size_t start = pos_;
        std::size_t i = pos_;
        // The digits' value, used only when there are 15 digits or fewer
        // (see below; longer runs may wrap around harmlessly).
        std::uint64_t mantissa = 0;
        for (char c; is_digit(c = at(i)); ++i)
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        if (i > start) {
            // Row numbers of a row range (1:3, 1:$3, 2.:5, 2:.5) stay words.
            std::size_t j = i;
            if (at(j) == '.') ++j;
            if (at(j) == ':') {
                ++j;
                if (at(j) == '.') ++j;
                if (at(j) == '$') ++j;
                if (is_digit(at(j))) {
                    emit_text(TokenKind::Word, start, i, start, i - start);
                    pos_ = i;
                    return true;
                }
            }
        }
        const std::size_t int_end = i;
        const char sep = decimal_sep();
        std::size_t frac_end = i;
        if (at(i) == sep) {
            ++i;
            for (char c; is_digit(c = at(i)); ++i)
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            frac_end = i;
        }
        bool has_exponent = false;
        if (at(i) == 'e' || at(i) == 'E') {
            std::size_t j = i + 1;
            if (at(j) == '+' || at(j) == '-') ++j;
            if (is_digit(at(j))) {
                while (is_digit(at(j))) ++j;
                i = j;
                has_exponent = true;
            }
        }
        const std::string_view written = text_.substr(start, i - start);
        // Most numbers have few digits and no exponent: their digits make an
        // exact integer and the decimal places an exact power of ten, and one
        // division of exact doubles rounds correctly.
        const std::size_t frac_digits = frac_end > int_end ? frac_end - int_end - 1 : 0;
        if (!has_exponent && (int_end - start) + frac_digits <= 15) {
            static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
            pos_ = i;
            emit(TokenKind::Number, start, i).number =
                static_cast<double>(mantissa) / kPow10[frac_digits];
            return true;
        }
        double value = 0;
        std::errc ec;
        const char* end;
        if (sep == ',' && written.find(',') != std::string_view::npos) {
            std::string digits(written);
            for (char& ch : digits) {
                if (ch == ',') ch = '.';
            }
            const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            ec = r.ec;
            end = written.data() + (r.ptr - digits.data());
        } else {
            const auto r = std::from_chars(written.data(), written.data() + written.size(), value);
            ec = r.ec;
            end = r.ptr;
        }
        if (ec == std::errc::result_out_of_range) {
            if (overflows(written)) return fail(message_with("number too large ", written), start);
            value = 0;  // below the smallest float: reads as zero
        } else if (ec != std::errc() || end != written.data() + written.size()) {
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
        const std::size_t dot = mantissa.find_first_of(".,");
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

    [[gnu::always_inline]] bool lex_word() {
        const std::size_t start = pos_;
        std::uint8_t lower = 0;
        const std::size_t end = ident_run_end(pos_, lower);
        const std::string_view run(text_.data() + start, end - start);
        const char next = at(end);
        if (next == '(') {
            pos_ = end + 1;
            // The flag tells whether the name needs normalising (lower case or a prefix).
            emit_text(TokenKind::Func, start, pos_, start, end - start,
                      (lower & kLower) || run.front() == '_' ? 1 : 0);
            return true;
        }
        if (next == '!') {
            pos_ = end + 1;
            emit_text(TokenKind::Sheet, start, pos_, start, end - start);
            return true;
        }
        if (next == ':') {
            std::uint8_t ignored = 0;
            const std::size_t second_end = ident_run_end(end + 1, ignored);
            const std::string_view second = text_.substr(end + 1, second_end - end - 1);
            if (!second.empty() && at(second_end) == '!' && !keeps_range(run, second)) {
                pos_ = second_end + 1;
                RawToken& t = emit_text(TokenKind::Sheet, start, pos_, start, end - start);
                t.last = range(end + 1, second.size());
                t.flag = 1;
                return true;
            }
        }
        if (next != '[' &&
            ((run.size() == 4 && (run[0] | 0x20) == 't' && eq_ignore_ascii_case(run, "TRUE")) ||
             (run.size() == 5 && (run[0] | 0x20) == 'f' && eq_ignore_ascii_case(run, "FALSE")))) {
            pos_ = end;
            emit(TokenKind::Bool, start, end, run.size() == 4 ? 1 : 0);
            return true;
        }
        if (next == ':' && run.size() >= 2 && run.back() == '.' &&
            looks_like_ref_part(run.substr(0, run.size() - 1))) {
            pos_ = end - 1;
            emit_text(TokenKind::Word, start, pos_, start, pos_ - start);
            return true;
        }
        pos_ = end;
        emit_text(TokenKind::Word, start, end, start, end - start);
        return true;
    }

    // In Sheet1!A1:Sheet1!C3 the A1 is the range's first corner, not the
    // first sheet of a span named A1:Sheet1; in Sheet1!A:A:Sheet1!C:C the
    // second A closes the first corner, a whole column, in the same way.
    // Each token before must touch the next: a blank in between (even one
    // the space filter dropped) breaks the adjacency.
    bool keeps_range(std::string_view run, std::string_view second) const {
        const std::size_t n = out_.tokens.size();
        if (n == 0 || !looks_like_ref_part(run)) return false;
        const RawToken& prev = out_.tokens[n - 1];
        if (prev.end != pos_) return false;
        if (names_sheet(prev, second)) return true;
        if (prev.kind != TokenKind::Colon || n < 3) return false;
        const RawToken& corner = out_.tokens[n - 2];
        const RawToken& sheet = out_.tokens[n - 3];
        return corner.kind == TokenKind::Word && corner.end == prev.start &&
               looks_like_ref_part(out_.text(corner)) && sheet.end == corner.start &&
               names_sheet(sheet, second);
    }

    // A single sheet (no span) of that name.
    bool names_sheet(const RawToken& t, std::string_view name) const {
        return t.kind == TokenKind::Sheet && t.flag == 0 && eq_ignore_case(out_.text(t), name);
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
                emit_text(TokenKind::Struct, start, pos_, start + 1, i - start - 1);
                return true;
            }
        }
        return fail("unbalanced [", start);
    }

    std::string_view text_;
    bool localized_;
    bool filter_spaces_;
    RawTokens& out_;
    std::size_t space_start_ = 0;  // a pending run of blanks, when space_end_ != 0
    std::size_t space_end_ = 0;
    std::size_t pos_ = 0;
    std::size_t brace_depth_ = 0;
    ParseError error_;
};

}  // namespace

std::size_t identifier_run_end(std::string_view text, std::size_t from) noexcept {
    std::uint8_t ignored = 0;
    return ident_run_end_in(kIdentChar.data(), text, from, ignored);
}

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

namespace detail {

Token RawTokens::to_token(const RawToken& r) const {
    Token t;
    assign_token(r, t);
    return t;
}

void RawTokens::assign_token(const RawToken& r, Token& t) const {
    t.kind = r.kind;
    t.start = r.start;
    t.end = r.end;
    t.boolean = false;
    t.has_last = false;
    t.error = ErrorKind::Null;
    t.trim = TrimKind::Leading;
    t.number = 0;
    t.text.clear();
    t.last.clear();
    switch (r.kind) {
        case TokenKind::Number:
            t.number = r.number;
            break;
        case TokenKind::Bool:
            t.boolean = r.flag != 0;
            break;
        case TokenKind::Error:
            t.error = static_cast<ErrorKind>(r.flag);
            break;
        case TokenKind::Trim:
            t.trim = static_cast<TrimKind>(r.flag);
            break;
        case TokenKind::Sheet:
            t.text = text(r);
            t.has_last = r.flag != 0;
            if (t.has_last) t.last = last(r);
            break;
        case TokenKind::Text:
        case TokenKind::Word:
        case TokenKind::Func:
        case TokenKind::Struct:
        case TokenKind::Op:
            t.text = text(r);
            break;
        default:
            break;
    }
}

std::optional<ParseError> lex_raw(std::string_view text, bool localized, bool filter_spaces,
                                  RawTokens& out) {
    if (text.size() >= 0xFFFFFFFFu) return ParseError{"formula is too long to read", 0};
    return Lexer(text, localized, filter_spaces, out).run();
}

}  // namespace detail

std::optional<ParseError> lex_formula_into(std::string_view text, bool localized,
                                           std::vector<Token>& out) {
    thread_local detail::RawTokens raw;
    if (auto error = detail::lex_raw(text, localized, false, raw)) return error;
    out.resize(raw.tokens.size());
    for (std::size_t i = 0; i < raw.tokens.size(); ++i) raw.assign_token(raw.tokens[i], out[i]);
    return std::nullopt;
}

calvix::Expected<std::vector<Token>, ParseError> lex_formula(std::string_view text,
                                                             bool localized) {
    detail::RawTokens raw;
    if (auto error = detail::lex_raw(text, localized, false, raw))
        return std::unexpected(std::move(*error));
    std::vector<Token> tokens;
    tokens.reserve(raw.tokens.size());
    for (const detail::RawToken& t : raw.tokens) tokens.push_back(raw.to_token(t));
    return tokens;
}

}  // namespace calvix::formula
