// numfmt/tokenizer.cpp — reading one format section into tokens.
//
// The walk is over bytes, but every form with a meaning is ASCII, so a
// multi-byte character can only ever be literal text (or a fill character, or
// a currency symbol); it is copied as its whole byte sequence. Invalid bytes
// are single characters and pass through unchanged.
#include "numfmt/tokenizer.h"

#include <algorithm>

#include "core/unicode.h"
#include "numfmt/bracket_item.h"
#include "numfmt/limits.h"

namespace calvix::numfmt {

namespace {

char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// The byte length of the character at `pos` (1 for ASCII and invalid bytes).
std::size_t char_length(std::string_view s, std::size_t pos) {
    if (static_cast<unsigned char>(s[pos]) < 0x80) return 1;
    return decode_utf8_at(s, pos).length;
}

char32_t char_at(std::string_view s, std::size_t pos) {
    const auto byte = static_cast<unsigned char>(s[pos]);
    if (byte < 0x80) return byte;
    return decode_utf8_at(s, pos).cp;
}

bool holds_currency_symbol(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        if (is_currency_symbol(next_code_point(text, pos))) return true;
    }
    return false;
}

// True when s[pos..] starts with `word`, ASCII letters compared without case.
bool starts_with_ignore_case(std::string_view s, std::size_t pos, std::string_view word) {
    if (s.size() - pos < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (ascii_lower(s[pos + i]) != word[i]) return false;
    }
    return true;
}

class SectionReader {
  public:
    explicit SectionReader(std::string_view text) : s_(text), last_close_(text.rfind(']')) {}

    ParsedSection read() {
        while (pos_ < s_.size()) step();
        return std::move(out_);
    }

  private:
    bool has_next() const { return pos_ + 1 < s_.size(); }

    void literal(std::string_view text) { append_literal(out_.tokens, text); }

    void step() {
        const char c = s_[pos_];
        const char lower = ascii_lower(c);
        switch (c) {
            case '"':
                quoted();
                return;
            case '\\':
                escaped();
                return;
            case '_':
                space();
                return;
            case '*':
                fill();
                return;
            case '#':
            case '0':
            case '?':
                out_.tokens.push_back(FormatToken::digit(c));
                ++pos_;
                return;
            case '.':
                simple(FormatToken::decimal_point());
                return;
            case ',':
                simple(FormatToken::thousands_sep());
                return;
            case '%':
                simple(FormatToken::percent());
                return;
            case '@':
                simple(FormatToken::text_placeholder());
                return;
            case '/':
                fraction_bar();
                return;
            case '[':
                bracket();
                return;
            default:
                break;
        }
        switch (lower) {
            case 'e':
                letter_e();
                return;
            case 'g':
                if (starts_with_ignore_case(s_, pos_ + 1, "eneral")) {
                    out_.tokens.push_back(FormatToken::general());
                    pos_ += 7;
                    return;
                }
                break;
            case 'a':
                if (am_pm()) return;
                break;
            case 'y':
                date_run(DatePartKind::Year);
                return;
            case 'm':
                date_run(DatePartKind::Month);
                return;
            case 'd':
                date_run(DatePartKind::Day);
                return;
            case 'h':
                date_run(DatePartKind::Hour);
                return;
            case 's':
                date_run(DatePartKind::Second);
                return;
            default:
                break;
        }
        other();
    }

    void simple(FormatToken token) {
        out_.tokens.push_back(std::move(token));
        ++pos_;
    }

    // Text up to the next double quote, or to the end of the section.
    void quoted() {
        const std::size_t start = pos_ + 1;
        const std::size_t close = s_.find('"', start);
        const std::size_t end = close == std::string_view::npos ? s_.size() : close;
        const std::string_view text = s_.substr(start, end - start);
        literal(text);
        if (holds_currency_symbol(text)) out_.has_currency = true;
        pos_ = close == std::string_view::npos ? s_.size() : close + 1;
    }

    void escaped() {
        if (!has_next()) {
            ++pos_;
            return;
        }
        const std::size_t at = pos_ + 1;
        const std::size_t len = char_length(s_, at);
        literal(s_.substr(at, len));
        if (is_currency_symbol(char_at(s_, at))) out_.has_currency = true;
        pos_ = at + len;
    }

    // '_' and the character after it (whose width it stands for) show as one
    // space.
    void space() {
        if (!has_next()) {
            ++pos_;
            return;
        }
        literal(" ");
        pos_ += 1 + char_length(s_, pos_ + 1);
    }

    void fill() {
        if (!has_next()) {
            ++pos_;
            return;
        }
        const std::size_t at = pos_ + 1;
        out_.tokens.push_back(FormatToken::fill_char(char_at(s_, at)));
        pos_ = at + char_length(s_, at);
    }

    // '/' and the denominator digits directly after it (first digit 1 to 9).
    void fraction_bar() {
        out_.tokens.push_back(FormatToken::fraction_bar());
        ++pos_;
        if (pos_ < s_.size() && s_[pos_] >= '1' && s_[pos_] <= '9') {
            const std::size_t start = pos_;
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
            out_.tokens.push_back(
                FormatToken::denominator(std::string(s_.substr(start, pos_ - start))));
        }
    }

    void bracket() {
        if (last_close_ == std::string_view::npos || last_close_ <= pos_) {
            literal("[");
            ++pos_;
            return;
        }
        const std::size_t close = s_.find(']', pos_ + 1);
        apply_bracket_item(s_.substr(pos_ + 1, close - pos_ - 1), out_);
        pos_ = close + 1;
    }

    bool is_sign_at(std::size_t at) const {
        return at < s_.size() && (s_[at] == '+' || s_[at] == '-');
    }

    // An exponent "E+", or a run of e's standing for the four-digit year. A run
    // directly followed by a sign is neither: its first e is literal text and
    // the walk goes on at the next e.
    void letter_e() {
        if (is_sign_at(pos_ + 1)) {
            out_.tokens.push_back(FormatToken::exponent(s_[pos_] == 'E', s_[pos_ + 1] == '+'));
            pos_ += 2;
            return;
        }
        const std::size_t end = run_end();
        if (is_sign_at(end)) {
            other();
            return;
        }
        out_.tokens.push_back(FormatToken::date_part(DatePartKind::Year, 4));
        pos_ = end;
    }

    // "A/P" (characters kept as written) or "AM/PM".
    bool am_pm() {
        if (pos_ + 2 < s_.size() && s_[pos_ + 1] == '/' && ascii_lower(s_[pos_ + 2]) == 'p') {
            out_.tokens.push_back(FormatToken::ap(s_[pos_], s_[pos_ + 2]));
            pos_ += 3;
            return true;
        }
        if (starts_with_ignore_case(s_, pos_ + 1, "m/pm")) {
            out_.tokens.push_back(FormatToken::am_pm());
            pos_ += 5;
            return true;
        }
        return false;
    }

    // The end of the run of the current letter, compared without case.
    std::size_t run_end() const {
        const char letter = ascii_lower(s_[pos_]);
        std::size_t end = pos_ + 1;
        while (end < s_.size() && ascii_lower(s_[end]) == letter) ++end;
        return end;
    }

    void date_run(DatePartKind kind) {
        const std::size_t end = run_end();
        const std::size_t count = std::min(end - pos_, kMaxDatePartCount);
        out_.tokens.push_back(FormatToken::date_part(kind, static_cast<std::uint8_t>(count)));
        pos_ = end;
    }

    // Any other character: literal text; a currency symbol marks the section.
    void other() {
        const std::size_t len = char_length(s_, pos_);
        literal(s_.substr(pos_, len));
        if (len > 1 && is_currency_symbol(char_at(s_, pos_))) out_.has_currency = true;
        if (s_[pos_] == '$') out_.has_currency = true;
        pos_ += len;
    }

    std::string_view s_;
    std::size_t last_close_;
    std::size_t pos_ = 0;
    ParsedSection out_;
};

}  // namespace

bool is_currency_symbol(char32_t cp) noexcept {
    switch (cp) {
        case U'$':
        case U'\u00A2':
        case U'\u00A3':
        case U'\u00A5':
        case U'\u0E3F':
        case U'\u20A9':
        case U'\u20AA':
        case U'\u20AB':
        case U'\u20AC':
        case U'\u20B9':
        case U'\u20BD':
            return true;
        default:
            return false;
    }
}

ParsedSection parse_format_section(std::string_view section_text) {
    return SectionReader(section_text).read();
}

}  // namespace calvix::numfmt
