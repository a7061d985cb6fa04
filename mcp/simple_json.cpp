// mcp/simple_json.cpp — the quick reader of common request lines.
#include "mcp/simple_json.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "mcp/control_json.h"

namespace calvix::mcp {

namespace {

using Json = nlohmann::json;

// A single forward pass over the text with one cursor, at_, shared by all the read functions. A
// false or nullopt means only that this reader declines: parse_control_json then gives the same
// text to parse_json_within_depth. Declining is therefore cheap to add, while accepting a text
// with a value other than the library's would go unnoticed.
class SimpleReader {
  public:
    explicit SimpleReader(std::string_view text) : text_(text) {}

    // The whole text as one value, white space around it allowed.
    std::optional<Json> read_all() {
        Json value;
        // The outermost value is at depth 1, so kMaxJsonDepth nested containers pass and one more
        // is declined.
        if (!read_value(value, 1)) return std::nullopt;
        skip_space();
        // Text left after the value declines the whole line: for "{} x" the cursor stops at 3 of
        // 4.
        if (at_ != text_.size()) return std::nullopt;
        return value;
    }

  private:
    void skip_space() noexcept {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
            ++at_;
        }
    }

    // The cursor stays past the white space even when c is not found, so a failed take(',') can be
    // followed directly by take(']').
    bool take(char c) noexcept {
        skip_space();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    // A text that ends early, such as "tr", gives a shorter substr and compares unequal. "truex"
    // passes here, and the x then fails the caller's next take or the end check in read_all.
    bool take_word(std::string_view word) noexcept {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    // A string with no escape and no control character; the opening quote
    // is next.
    bool read_string(std::string& out) {
        ++at_;
        const std::size_t begin = at_;
        while (at_ < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                // Bytes from 0x80 up are copied unchecked, which relies on read_simple_json having
                // tested the UTF-8 first.
                out.assign(text_.data() + begin, at_ - begin);
                ++at_;
                return true;
            }
            if (c == '\\' || c < 0x20) return false;
            ++at_;
        }
        return false;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, as the library reads
    // it: a whole number as unsigned (signed when negative), anything else
    // as the nearest double. Whole numbers too long to be sure of the
    // library's choice, and doubles out of range, are left to it.
    bool read_number(Json& out) {
        const std::size_t begin = at_;
        const bool negative = text_[at_] == '-';
        if (negative) ++at_;
        const std::size_t digits = at_;
        auto skip_digits = [&] {
            const std::size_t from = at_;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
            return at_ - from;
        };
        const std::size_t whole = skip_digits();
        // Counting starts after the sign, so "-" has no digits and "-01" is declined like "01",
        // while "0" and "-0" pass.
        if (whole == 0 || (whole > 1 && text_[digits] == '0')) return false;
        bool is_float = false;
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            if (skip_digits() == 0) return false;
            is_float = true;
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
            if (skip_digits() == 0) return false;
            is_float = true;
        }
        const char* first = text_.data() + begin;
        const char* last = text_.data() + at_;
        if (!is_float) {
            // Eighteen digits stay below 2^63 (about 9.22e18), so neither from_chars call below
            // can overflow and their results need no check.
            if (whole > 18) return false;
            if (negative) {
                std::int64_t n = 0;
                std::from_chars(first, last, n);
                out = n;
            } else {
                std::uint64_t n = 0;
                std::from_chars(first, last, n);
                out = n;
            }
            return true;
        }
        double d = 0;
        const auto [end, ec] = std::from_chars(first, last, d);
        // "1e999" ends here with an out-of-range error.
        if (ec != std::errc() || end != last || !std::isfinite(d)) return false;
        out = d;
        return true;
    }

    bool read_value(Json& out, std::size_t depth) {
        skip_space();
        if (at_ >= text_.size()) return false;
        switch (text_[at_]) {
            case '{':
                return read_object(out, depth);
            case '[':
                return read_array(out, depth);
            case '"': {
                std::string text;
                if (!read_string(text)) return false;
                out = std::move(text);
                return true;
            }
            case 't':
                // Set before the word is checked; after a mismatch the value is meaningless, but
                // read_all then drops the whole tree.
                out = true;
                return take_word("true");
            case 'f':
                out = false;
                return take_word("false");
            case 'n':
                out = nullptr;
                return take_word("null");
            default:
                if (text_[at_] == '-' || (text_[at_] >= '0' && text_[at_] <= '9')) {
                    return read_number(out);
                }
                return false;
        }
    }

    bool read_object(Json& out, std::size_t depth) {
        // Tested before descending, which also bounds the recursion between read_value and the two
        // container readers.
        if (depth > kMaxJsonDepth) return false;
        ++at_;
        out = Json::object();
        if (take('}')) return true;
        auto& members = out.get_ref<Json::object_t&>();
        std::string key;
        do {
            skip_space();
            // A quote is required after each comma too, so {"a":1,} is declined.
            if (at_ >= text_.size() || text_[at_] != '"' || !read_string(key)) return false;
            if (!take(':')) return false;
            // A repeated key keeps its last value, as the library does.
            if (!read_value(members[key], depth + 1)) return false;
        } while (take(','));
        return take('}');
    }

    bool read_array(Json& out, std::size_t depth) {
        if (depth > kMaxJsonDepth) return false;
        ++at_;
        out = Json::array();
        if (take(']')) return true;
        auto& elements = out.get_ref<Json::array_t&>();
        do {
            // The element is filled in place; the reference from back() is done with before the
            // next emplace_back can move the elements.
            elements.emplace_back();
            if (!read_value(elements.back(), depth + 1)) return false;
        } while (take(','));
        return take(']');
    }

    std::string_view text_;
    // Never exceeds text_.size(), as substr in take_word requires.
    std::size_t at_ = 0;
};

}  // namespace

std::optional<nlohmann::json> read_simple_json(std::string_view text) {
    // The library refuses text that is not UTF-8 with a message of its own.
    if (!is_valid_utf8(text)) return std::nullopt;
    return SimpleReader(text).read_all();
}

}  // namespace calvix::mcp
