// engine/json_format/json_reader.cpp — the pull reader's lexical and
// structural work.
#include "engine/json_format/json_reader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/json_plain.h"
#include "core/unicode.h"

namespace calvix::engine {

namespace {

// Takes an int so the -1 that peek_past_space() gives at the end of input can be tested directly;
// it is simply not a digit.
constexpr bool is_digit(int c) noexcept {
    return c >= '0' && c <= '9';
}

// Accepts both letter cases and gives -1 for anything else, which hex4() turns into an Escape
// fault.
int hex_value(unsigned char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The decimal magnitude (exponent of the leading digit) of the number text
// `digits` ("-0.00012e5" gives -4 + 5 = 1), for telling an overflow from an
// underflow when <charconv> reports the number out of range.
std::int64_t decimal_magnitude(std::string_view text) noexcept {
    // The text must be a number that number() has already checked: it is not empty, and an
    // exponent letter is followed by at least one digit.
    std::size_t p = text.front() == '-' ? 1 : 0;
    std::int64_t magnitude = 0;
    bool found = false;
    std::int64_t whole_digits = 0;
    for (; p < text.size() && is_digit(text[p]); ++p) {
        // Leading zeros do not count towards the whole digits, so "123.4" counts three and gives a
        // magnitude of 2.
        if (found || text[p] != '0') {
            found = true;
            ++whole_digits;
        }
    }
    if (found) {
        magnitude = whole_digits - 1;
    } else if (p < text.size() && text[p] == '.') {
        // With no whole digits the zeros after the point decide: "0.00012" has three, and -3 - 1 =
        // -4 is the exponent of the digit 1.
        std::int64_t zeros = 0;
        for (++p; p < text.size() && text[p] == '0'; ++p) ++zeros;
        magnitude = -zeros - 1;
    }
    while (p < text.size() && text[p] != 'e' && text[p] != 'E') ++p;
    if (p < text.size()) {
        ++p;
        const bool negative = text[p] == '-';
        if (text[p] == '+' || text[p] == '-') ++p;
        std::int64_t exponent = 0;
        for (; p < text.size(); ++p) {
            // Digits stop being added once the exponent reaches 1'000'000'000, so it stays below
            // ten times that and cannot overflow however long the text is. Only the sign of the
            // result matters to number().
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[p] - '0');
        }
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude;
}

// Where the run of spaces at `pos` ends: sixteen bytes at a time where the
// processor compares them at once, then a word at a time.
std::size_t end_of_spaces(const char* data, std::size_t pos, std::size_t size) noexcept {
#if defined(__SSE2__)
    // Each of the sixteen bytes gives one mask bit, set for a space. The XOR turns the mask round
    // so that a set bit means another byte, and the lowest set bit is the offset of the first one:
    // three spaces and then "x" give 3.
    const __m128i space = _mm_set1_epi8(' ');
    while (pos + 16 <= size) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
        const auto other =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, space))) ^ 0xFFFFu;
        if (other != 0) return pos + static_cast<std::size_t>(std::countr_zero(other));
        pos += 16;
    }
#endif
    constexpr std::uint64_t kSpaces = 0x2020202020202020ull;
    std::uint64_t word;
    // The XOR leaves a zero byte for each space. On a little-endian machine the first byte in
    // memory is the lowest, so the count of trailing zero bits divided by 8 is the number of
    // leading spaces.
    while (pos + sizeof word <= size) {
        std::memcpy(&word, data + pos, sizeof word);
        const std::uint64_t other = word ^ kSpaces;
        if (other == 0) {
            pos += sizeof word;
            continue;
        }
        if constexpr (std::endian::native == std::endian::little)
            return pos + static_cast<std::size_t>(std::countr_zero(other)) / 8;
        // On a big-endian machine the lowest bits belong to the last byte, so the byte loop below
        // finds the end within this word.
        break;
    }
    while (pos < size && data[pos] == ' ') ++pos;
    return pos;
}

}  // namespace

double JsonNumber::as_double() const noexcept {
    switch (kind) {
        case Kind::Unsigned:
            // Integers above 2^53 may be rounded here, as a double cannot hold each of them.
            return static_cast<double>(u);
        case Kind::Signed:
            return static_cast<double>(i);
        case Kind::Float:
            return f;
    }
    return f;
}

std::string JsonNumber::describe() const {
    switch (kind) {
        case Kind::Unsigned:
            return describe_unsigned(u);
        case Kind::Signed:
            return describe_signed(i);
        case Kind::Float:
            return describe_float(f);
    }
    return describe_float(f);
}

JsonError JsonReader::fault_at(JsonFault fault, std::size_t byte) const {
    // json_position() counts the bytes before an index, so the index one past the faulty byte
    // makes the column 1-based: a fault at byte 0 is given as column 1. At the end of input there
    // is no such byte, and the index stays at the size.
    const std::size_t index = byte < input_.size() ? byte + 1 : input_.size();
    const JsonPosition where = json_position(input_, index);
    return JsonError{std::string(fault_message(fault)), where.line, where.column};
}

JsonError JsonReader::error(std::string message) const {
    // No byte is added here, unlike in fault_at(): these errors mostly concern a value just read,
    // so pos_ is already one past it and the column is that of the value's last byte.
    const JsonPosition where = json_position(input_, pos_);
    return JsonError{std::move(message), where.line, where.column};
}

// Most of a file's bytes are the indentation after its line feeds: a line
// feed or space and the run of spaces after it are passed eight at a time,
// the last word's spaces counted at once.
int JsonReader::peek_past_space() noexcept {
    const char* data = input_.data();
    const std::size_t size = input_.size();
    while (pos_ < size) {
        // The byte is widened without its sign, so 0xFF comes back as 255 and cannot be mistaken
        // for the -1 that means the end of input.
        const auto c = static_cast<unsigned char>(data[pos_]);
        if (c == ' ' || c == '\n') {
            pos_ = end_of_spaces(data, pos_ + 1, size);
            continue;
        }
        if (c != '\r' && c != '\t') return c;
        ++pos_;
    }
    return -1;
}

// --- structure ----------------------------------------------------------------

JsonStatus JsonReader::open() {
    // The budget must be at least 2 for a container to open: a budget of 3 allows two nested
    // containers and refuses the third. The bracket at pos_ is taken without a test, so the caller
    // must have seen it. next_element(), end_record_array() and member_start() take closing
    // brackets without giving the budget back.
    if (budget_ <= 1) return std::unexpected(fault(JsonFault::Nesting));
    --budget_;
    ++pos_;
    return {};
}

// True leaves the reader at the element's first byte with the element still to be read; false
// means "]" has been taken. `first` must be true only before the first element, since it decides
// whether a comma is required.
JsonResult<bool> JsonReader::next_element(bool first) {
    int c = peek();
    if (!first) {
        if (c == ',') {
            ++pos_;
            c = peek();
            // The comma is already taken, so "[1,]" is told apart from a plain end of the list and
            // refused.
            if (c == ']') return std::unexpected(fault(JsonFault::TrailingComma));
            if (c < 0) return std::unexpected(fault(JsonFault::EofList));
            return true;
        }
        if (c == ']') {
            ++pos_;
            return false;
        }
        return std::unexpected(fault(c < 0 ? JsonFault::EofList : JsonFault::ListSeparator));
    }
    if (c == ']') {
        ++pos_;
        return false;
    }
    if (c < 0) return std::unexpected(fault(JsonFault::EofList));
    return true;
}

JsonStatus JsonReader::end_record_array() {
    // For arrays read as a fixed number of elements, once the last one wanted has been read. After
    // two elements, "[1,2]" ends well, "[1,2,3]" gives TrailingCharacters at the 3, and "[1,2,]"
    // gives TrailingComma.
    int c = peek();
    if (c == ']') {
        ++pos_;
        return {};
    }
    if (c < 0) return std::unexpected(fault(JsonFault::EofList));
    if (c == ',') {
        ++pos_;
        c = peek();
        if (c == ']') return std::unexpected(fault(JsonFault::TrailingComma));
        if (c < 0) return std::unexpected(fault(JsonFault::EofList));
    }
    return std::unexpected(fault(JsonFault::TrailingCharacters));
}

// The separator before an object's next member: true with the reader at the
// key's opening quote, false once "}" is taken.
JsonResult<bool> JsonReader::member_start(bool first) {
    int c = peek();
    if (!first) {
        if (c == ',') {
            ++pos_;
            c = peek();
            if (c == '}') return std::unexpected(fault(JsonFault::TrailingComma));
        } else if (c == '}') {
            ++pos_;
            return false;
        } else {
            return std::unexpected(
                fault(c < 0 ? JsonFault::EofObject : JsonFault::ObjectSeparator));
        }
    } else if (c == '}') {
        ++pos_;
        return false;
    }
    // Reached both after a comma and at the first member, so the end of input and a key without
    // its quote are judged alike in either place.
    if (c < 0) return std::unexpected(fault(JsonFault::EofObject));
    if (c != '"') return std::unexpected(fault(JsonFault::Key));
    return true;
}

JsonResult<bool> JsonReader::next_key(bool first, std::string_view& key) {
    auto more = member_start(first);
    // Passes on both outcomes that give no key: an error, or false with "}" already taken. `key`
    // is left as it was.
    if (!more || !*more) return more;
    auto text = string();
    if (!text) return std::unexpected(std::move(text.error()));
    // The view points into the input, or into scratch_ when the key held escapes; in that case the
    // next string with escapes overwrites it.
    key = *text;
    return true;
}

JsonResult<bool> JsonReader::next_key(bool first, std::string_view& key,
                                      std::string_view expected) {
    const std::size_t n = expected.size();
    const std::size_t size = input_.size();
    const char* data = input_.data();
    // Whether the expected key and its closing quote follow the opening
    // quote at `at`.
    const auto expected_at = [&](std::size_t at) {
        // The key needs n + 2 bytes with its quotes, and `at < size` is tested before the
        // subtraction so that it cannot wrap. Raw bytes are compared, so a key spelled with
        // escapes does not match here and is decoded by string() instead.
        return n > 0 && at < size && data[at] == '"' && size - at >= n + 2 &&
               data[at + 1 + n] == '"' && same_short_text(data + at + 1, expected.data(), n);
    };
    // As this program writes a member: the comma after the one before, a
    // line feed and the indent, then the key. Anything else is read below.
    {
        // Works on a copy of pos_, which moves only on a full match. When the guess fails,
        // member_start() begins again from the same place and reports any fault as usual.
        std::size_t at = pos_;
        if (!first && at < size && data[at] == ',') ++at;
        // Unless this is the first member, `at > pos_` holds only when a comma was passed, so a
        // missing comma cannot slip through this path.
        if ((first || at > pos_) && at < size && data[at] == '\n') {
            at = end_of_spaces(data, at + 1, size);
            if (expected_at(at)) {
                pos_ = at + n + 2;
                // The key now views the caller's text rather than the input, so it lasts as long
                // as that text does.
                key = expected;
                return true;
            }
        }
    }
    auto more = member_start(first);
    if (!more || !*more) return more;
    // member_start() has left the reader at the opening quote, so the expected key is tried again
    // here for files laid out in another way, before the general string reading.
    if (expected_at(pos_)) {
        pos_ += n + 2;
        key = expected;
        return true;
    }
    auto text = string();
    if (!text) return std::unexpected(std::move(text.error()));
    key = *text;
    return true;
}

JsonResult<bool> JsonReader::next_number_key(bool first, std::uint64_t& key, std::uint64_t max,
                                             std::string_view type) {
    auto more = member_start(first);
    if (!more || !*more) return more;
    // Passes the opening quote. The number must follow at once, as number() skips no space.
    ++pos_;
    if (pos_ >= input_.size()) return std::unexpected(fault(JsonFault::EofString));
    const auto first_byte = static_cast<unsigned char>(input_[pos_]);
    // number() expects a digit or a minus sign, so an empty key or one such as "abc" is refused
    // before it is called.
    if (!is_digit(first_byte) && first_byte != '-')
        return std::unexpected(fault(JsonFault::NumericKey));
    auto n = number();
    if (!n) return std::unexpected(std::move(n.error()));
    if (pos_ >= input_.size()) return std::unexpected(fault(JsonFault::EofString));
    if (input_[pos_] != '"') return std::unexpected(fault(JsonFault::ClosingQuote));
    ++pos_;
    // The closing quote is taken before the value is judged, so these errors are placed at the end
    // of the key. "1.0" is the wrong type, while "-1" is a wrong value; "-0" is refused too,
    // because number() gives it the Signed kind.
    if (n->kind == JsonNumber::Kind::Float)
        return std::unexpected(error(invalid_type(n->describe(), type)));
    if (n->kind == JsonNumber::Kind::Signed || n->u > max) {
        return std::unexpected(error(invalid_value(n->describe(), type)));
    }
    key = n->u;
    return true;
}

JsonStatus JsonReader::colon() {
    const int c = peek();
    if (c == ':') {
        ++pos_;
        return {};
    }
    // An object that stops after a key is reported as an unfinished object, not as a missing
    // colon.
    return std::unexpected(fault(c < 0 ? JsonFault::EofObject : JsonFault::Colon));
}

JsonStatus JsonReader::skip_value(bool counts_nesting) {
    // Each open container is one byte on the stack: '[' or '{'.
    skip_stack_.clear();
    // Where open() would refuse the container at pos_.
    const auto too_deep = [&] { return counts_nesting && budget_ <= skip_stack_.size() + 1; };
    // One pass reads one value or opens one container; the inner loop then closes whatever ends
    // with it. In `[1,{"a":2}]` the stack grows to "[" and then "[{"; after the 2 both are popped
    // in turn, and the empty stack ends the skip. Depth costs stack bytes in skip_stack_, not
    // recursion.
    for (;;) {
        // A value is due.
        int c = peek();
        switch (c) {
            case -1:
                return std::unexpected(fault(JsonFault::EofValue));
            case '"': {
                // Skipped strings are still checked in full, and one with escapes overwrites
                // scratch_, so a view taken from an earlier string() may no longer hold its text
                // afterwards.
                auto s = string();
                if (!s) return std::unexpected(std::move(s.error()));
                break;
            }
            case 't':
            case 'f':
            case 'n': {
                auto done = literal(c == 't'   ? std::string_view("true")
                                    : c == 'f' ? std::string_view("false")
                                               : std::string_view("null"));
                if (!done) return done;
                break;
            }
            case '[': {
                // skip_stack_.size() stands for the containers open() would have charged, so the
                // limit falls at the same depth although budget_ itself is not changed.
                if (too_deep()) return std::unexpected(fault(JsonFault::Nesting));
                ++pos_;
                c = peek();
                if (c == ']') {
                    ++pos_;
                    // An empty array is a finished value: it leaves the switch without being
                    // pushed, and the inner loop goes on with the container around it.
                    break;
                }
                if (c < 0) return std::unexpected(fault(JsonFault::EofList));
                skip_stack_.push_back('[');
                continue;
            }
            case '{': {
                if (too_deep()) return std::unexpected(fault(JsonFault::Nesting));
                ++pos_;
                std::string_view key;
                auto more = next_key(true, key);
                if (!more) return std::unexpected(std::move(more.error()));
                // "{}" ends here in the same way, its closing brace already taken by next_key().
                if (!*more) break;
                if (auto ok = colon(); !ok) return ok;
                skip_stack_.push_back('{');
                continue;
            }
            default: {
                if (c == '-' || is_digit(c)) {
                    auto n = number();
                    if (!n) return std::unexpected(std::move(n.error()));
                    break;
                }
                return std::unexpected(fault(JsonFault::Value));
            }
        }
        // A value has ended: close the containers that end with it.
        for (;;) {
            if (skip_stack_.empty()) return {};
            if (skip_stack_.back() == '[') {
                auto more = next_element(false);
                if (!more) return std::unexpected(std::move(more.error()));
                // Another element is due, so this leaves the inner loop and the outer one reads
                // it.
                if (*more) break;
            } else {
                std::string_view key;
                auto more = next_key(false, key);
                if (!more) return std::unexpected(std::move(more.error()));
                if (*more) {
                    if (auto ok = colon(); !ok) return ok;
                    break;
                }
            }
            // The closing bracket was taken by next_element() or next_key(). The container is
            // itself a value that has now ended, so the loop goes on to the one around it.
            skip_stack_.pop_back();
        }
    }
}

JsonStatus JsonReader::end_of_document() {
    if (peek() >= 0) return std::unexpected(fault(JsonFault::TrailingCharacters));
    return {};
}

// --- scalars --------------------------------------------------------------------

JsonResult<std::string_view> JsonReader::string() {
    // pos_ must be at the opening quote, which is passed without a test. A string without escapes
    // is returned as a view of the input, with no copy.
    const std::size_t start = ++pos_;
    const std::size_t size = input_.size();
    const char* data = input_.data();
    while (pos_ < size) {
        pos_ += plain_json_run(data + pos_, size - pos_);
        if (pos_ >= size) break;
        const auto c = static_cast<unsigned char>(data[pos_]);
        if (c == '"') {
            ++pos_;
            // pos_ is already past the closing quote, hence the -1: for "ab" at the start of the
            // input, start is 1 and pos_ is 4, which gives a length of 2.
            return input_.substr(start, pos_ - 1 - start);
        }
        // The first backslash hands the string over, with pos_ still on it and the text from
        // `start` already checked.
        if (c == '\\') return string_with_escapes(start);
        if (c < 0x20) return std::unexpected(fault(JsonFault::ControlCharacter));
        // What is left is a byte of 0x80 or above, so a whole UTF-8 character must decode here
        // before it is passed.
        const Utf8Char decoded = decode_utf8_at(input_, pos_);
        if (!decoded.valid) return std::unexpected(fault(JsonFault::CodePoint));
        pos_ += decoded.length;
    }
    return std::unexpected(fault(JsonFault::EofString));
}

JsonResult<std::string_view> JsonReader::string_with_escapes(std::size_t start) {
    // The text before the first escape is copied as it stands; from here on the decoded string is
    // built in scratch_. The returned view is good only until the next string with escapes is
    // read.
    scratch_.assign(input_.substr(start, pos_ - start));
    const std::size_t size = input_.size();
    while (pos_ < size) {
        const auto c = static_cast<unsigned char>(input_[pos_]);
        if (c == '"') {
            ++pos_;
            return std::string_view(scratch_);
        }
        if (c == '\\') {
            if (auto ok = escape(); !ok) return std::unexpected(std::move(ok.error()));
            continue;
        }
        if (c < 0x20) return std::unexpected(fault(JsonFault::ControlCharacter));
        if (c < 0x80) {
            scratch_.push_back(static_cast<char>(c));
            ++pos_;
            continue;
        }
        const Utf8Char decoded = decode_utf8_at(input_, pos_);
        if (!decoded.valid) return std::unexpected(fault(JsonFault::CodePoint));
        scratch_.append(input_.substr(pos_, decoded.length));
        pos_ += decoded.length;
    }
    return std::unexpected(fault(JsonFault::EofString));
}

// Decodes the escape at the backslash at pos_ into the scratch buffer.
JsonStatus JsonReader::escape() {
    ++pos_;
    if (pos_ >= input_.size()) return std::unexpected(fault(JsonFault::EofString));
    const char c = input_[pos_];
    // Zero marks an escape that is not a single character. None of the short escapes produces a
    // zero byte, so only "u" reaches the hexadecimal part below.
    char plain = 0;
    switch (c) {
        case '"':
            plain = '"';
            break;
        case '\\':
            plain = '\\';
            break;
        case '/':
            plain = '/';
            break;
        case 'b':
            plain = '\b';
            break;
        case 'f':
            plain = '\f';
            break;
        case 'n':
            plain = '\n';
            break;
        case 'r':
            plain = '\r';
            break;
        case 't':
            plain = '\t';
            break;
        case 'u':
            break;
        default:
            return std::unexpected(fault(JsonFault::Escape));
    }
    if (plain != 0) {
        scratch_.push_back(plain);
        ++pos_;
        return {};
    }
    ++pos_;
    auto unit = hex4();
    if (!unit) return std::unexpected(std::move(unit.error()));
    char32_t cp = *unit;
    // A low surrogate cannot come first. hex4() has passed the four digits, so pos_ - 1 places the
    // fault on the last of them.
    if (cp >= 0xDC00 && cp <= 0xDFFF)
        return std::unexpected(fault_at(JsonFault::CodePoint, pos_ - 1));
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        if (pos_ >= input_.size()) return std::unexpected(fault(JsonFault::EscapeEnd));
        if (input_[pos_] != '\\') return std::unexpected(fault(JsonFault::Surrogate));
        if (pos_ + 1 >= input_.size())
            return std::unexpected(fault_at(JsonFault::EscapeEnd, input_.size()));
        if (input_[pos_ + 1] != 'u')
            return std::unexpected(fault_at(JsonFault::Surrogate, pos_ + 1));
        pos_ += 2;
        auto low = hex4();
        if (!low) return std::unexpected(std::move(low.error()));
        if (*low < 0xDC00 || *low > 0xDFFF)
            return std::unexpected(fault_at(JsonFault::CodePoint, pos_ - 1));
        cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
    }
    append_utf8(scratch_, cp);
    return {};
}

JsonResult<std::uint32_t> JsonReader::hex4() {
    std::uint32_t value = 0;
    for (int k = 0; k < 4; ++k) {
        if (pos_ >= input_.size()) return std::unexpected(fault(JsonFault::EscapeEnd));
        const int digit = hex_value(static_cast<unsigned char>(input_[pos_]));
        // pos_ is not moved past the bad byte, so the fault is placed on it.
        if (digit < 0) return std::unexpected(fault(JsonFault::Escape));
        value = value * 16 + static_cast<std::uint32_t>(digit);
        ++pos_;
    }
    return value;
}

JsonResult<JsonNumber> JsonReader::number() {
    const std::size_t start = pos_;
    const std::size_t size = input_.size();
    const char* data = input_.data();
    // The caller must have seen a minus sign or a digit at pos_: the byte is read here without a
    // bounds test.
    const bool negative = data[pos_] == '-';
    if (negative) ++pos_;
    if (pos_ >= size) return std::unexpected(fault(JsonFault::Number));
    std::uint64_t whole = 0;
    bool overflow = false;
    if (data[pos_] == '0') {
        ++pos_;
        // A leading zero must stand alone, so "01" is refused while "0", "0.5" and "0e1" are read.
        if (pos_ < size && is_digit(data[pos_])) return std::unexpected(fault(JsonFault::Number));
    } else if (is_digit(data[pos_])) {
        do {
            const auto digit = static_cast<std::uint64_t>(data[pos_] - '0');
            // Tests before multiplying whether whole * 10 + digit would pass the largest 64-bit
            // value. After 1844674407370955161 a 5 still fits, but a 6 does not. Once the flag is
            // set, `whole` is wrapped and is not used again.
            if (whole > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) overflow = true;
            whole = whole * 10 + digit;
            ++pos_;
        } while (pos_ < size && is_digit(data[pos_]));
    } else {
        return std::unexpected(fault(JsonFault::Number));
    }
    // An integer too large for 64 bits is kept as a Float, read again from its text below, rather
    // than refused.
    bool is_float = overflow;
    if (pos_ < size && data[pos_] == '.') {
        ++pos_;
        if (pos_ >= size || !is_digit(data[pos_])) return std::unexpected(fault(JsonFault::Number));
        while (pos_ < size && is_digit(data[pos_])) ++pos_;
        is_float = true;
    }
    if (pos_ < size && (data[pos_] == 'e' || data[pos_] == 'E')) {
        ++pos_;
        if (pos_ < size && (data[pos_] == '+' || data[pos_] == '-')) ++pos_;
        if (pos_ >= size || !is_digit(data[pos_])) return std::unexpected(fault(JsonFault::Number));
        while (pos_ < size && is_digit(data[pos_])) ++pos_;
        is_float = true;
    }
    JsonNumber n;
    if (!is_float) {
        if (!negative) {
            n.kind = JsonNumber::Kind::Unsigned;
            n.u = whole;
            return n;
        }
        // The magnitude may be one more than the largest signed value, which admits
        // -9223372036854775808; anything below that goes on to become a Float. "-0" becomes the
        // Signed number 0, so its sign is lost, whereas "-0.0" keeps it as a Float.
        if (whole <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1) {
            n.kind = JsonNumber::Kind::Signed;
            n.i = static_cast<std::int64_t>(0 - whole);
            return n;
        }
    }
    n.kind = JsonNumber::Kind::Float;
    const std::string_view text = input_.substr(start, pos_ - start);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n.f);
    if (ec == std::errc::result_out_of_range) {
        // <charconv> reports the same error for numbers too large and too small. "1e400" has
        // magnitude 400 and is refused; "1e-400" has -400 and is read as zero with its sign kept.
        if (decimal_magnitude(text) >= 0)
            return std::unexpected(fault_at(JsonFault::NumberRange, pos_ - 1));
        n.f = negative ? -0.0 : 0.0;
    } else if (ec != std::errc() || end != text.data() + text.size()) {
        return std::unexpected(fault_at(JsonFault::Number, pos_ - 1));
    }
    return n;
}

JsonStatus JsonReader::literal(std::string_view word) {
    // "true", "null" and "false": the first and last four bytes at once.
    const std::size_t n = word.size();
    // Two loads of four bytes cover any word of 4 to 8 bytes, overlapping where it is shorter than
    // 8: for "false" they take bytes 0 to 3 and 1 to 4. The length test keeps both inside the
    // input.
    if (n >= 4 && n <= 8 && pos_ <= input_.size() && input_.size() - pos_ >= n) {
        const char* at = input_.data() + pos_;
        std::uint32_t a;
        std::uint32_t b;
        std::uint32_t x;
        std::uint32_t y;
        std::memcpy(&a, at, 4);
        std::memcpy(&b, at + n - 4, 4);
        std::memcpy(&x, word.data(), 4);
        std::memcpy(&y, word.data() + n - 4, 4);
        if (a == x && b == y) {
            pos_ += n;
            return {};
        }
    }
    // Reached when the quick test fails; going byte by byte leaves pos_ at the first byte that
    // differs, so "trux" is reported at the x.
    for (const char expected : word) {
        if (pos_ >= input_.size() || input_[pos_] != expected)
            return std::unexpected(fault(JsonFault::Literal));
        ++pos_;
    }
    return {};
}

// --- field values -------------------------------------------------------------

JsonError JsonReader::wrong_type(std::string_view expected) {
    // Scalars are read so that the message can describe them, and a malformed one gives its own
    // fault instead of a type error. Arrays and objects are named by their bracket alone and are
    // not entered.
    const int c = peek();
    switch (c) {
        case -1:
            return fault(JsonFault::EofValue);
        case '[':
            return error(invalid_type("sequence", expected));
        case '{':
            return error(invalid_type("map", expected));
        case '"': {
            auto s = string();
            if (!s) return std::move(s.error());
            return error(invalid_type(describe_string(*s), expected));
        }
        case 't':
        case 'f': {
            auto done = literal(c == 't' ? std::string_view("true") : std::string_view("false"));
            if (!done) return std::move(done.error());
            return error(invalid_type(describe_bool(c == 't'), expected));
        }
        case 'n': {
            auto done = literal("null");
            if (!done) return std::move(done.error());
            return error(invalid_type("null", expected));
        }
        default:
            break;
    }
    if (c == '-' || is_digit(c)) {
        auto n = number();
        if (!n) return std::move(n.error());
        return error(invalid_type(n->describe(), expected));
    }
    // The byte starts no JSON value, so there is no type to name.
    return fault(JsonFault::Value);
}

JsonResult<std::string_view> JsonReader::read_text_view() {
    if (peek() == '"') return string();
    return std::unexpected(wrong_type(json_type::kString));
}

JsonResult<std::string> JsonReader::read_text() {
    auto view = read_text_view();
    if (!view) return std::unexpected(std::move(view.error()));
    // Copies the text, so unlike the view it outlives the input and later changes to scratch_.
    return std::string(*view);
}

JsonResult<bool> JsonReader::read_bool() {
    const int c = peek();
    if (c == 't' || c == 'f') {
        auto done = literal(c == 't' ? std::string_view("true") : std::string_view("false"));
        if (!done) return std::unexpected(std::move(done.error()));
        return c == 't';
    }
    return std::unexpected(wrong_type(json_type::kBoolean));
}

JsonResult<double> JsonReader::read_f64() {
    const int c = peek();
    if (c != '-' && !is_digit(c)) return std::unexpected(wrong_type(json_type::kF64));
    auto n = number();
    if (!n) return std::unexpected(std::move(n.error()));
    // Integers are accepted as well, so "3" reads as 3.0.
    return n->as_double();
}

JsonResult<float> JsonReader::read_f32() {
    const int c = peek();
    if (c != '-' && !is_digit(c)) return std::unexpected(wrong_type(json_type::kF32));
    auto n = number();
    if (!n) return std::unexpected(std::move(n.error()));
    const auto value = static_cast<float>(n->as_double());
    // number() gives no infinity of its own, so one here means the value is too large for a float,
    // as 1e39 is. Values too small for a float are not refused.
    if (std::isinf(value))
        return std::unexpected(error(invalid_value(n->describe(), json_type::kF32)));
    return value;
}

std::optional<std::uint64_t> JsonReader::small_unsigned() noexcept {
    // Up to 18 digits cannot overflow; a leading zero must stand alone.
    const std::size_t size = input_.size();
    const char* data = input_.data();
    std::size_t at = pos_;
    std::uint64_t value = 0;
    // Stops after 18 digits; if a nineteenth follows, the test of the next byte declines and
    // number() takes over.
    const std::size_t stop = std::min(size, at + 18);
    while (at < stop && is_digit(data[at]))
        value = value * 10 + static_cast<unsigned>(data[at++] - '0');
    const std::size_t digits = at - pos_;
    if (digits == 0 || (digits > 1 && data[pos_] == '0')) return std::nullopt;
    if (at < size) {
        const char next = data[at];
        // The number goes on beyond the digits read, so no value is given. pos_ is moved only on
        // success.
        if (is_digit(next) || next == '.' || next == 'e' || next == 'E') return std::nullopt;
    }
    pos_ = at;
    return value;
}

JsonResult<std::uint64_t> JsonReader::read_unsigned(std::uint64_t max, std::string_view type) {
    const int c = peek();
    // The common integer, plain digits that fit: read in place.
    if (is_digit(c)) {
        const std::size_t start = pos_;
        if (const auto value = small_unsigned(); value && *value <= max) return *value;
        // The digits were passed but the value was over `max`; going back lets number() read them
        // again so the error below can describe the value. With a `max` of 255, "300" takes this
        // way.
        pos_ = start;
    }
    if (c != '-' && !is_digit(c)) return std::unexpected(wrong_type(type));
    auto n = number();
    if (!n) return std::unexpected(std::move(n.error()));
    // A point or an exponent makes the wrong type even when the value is whole, so "1.0" is
    // refused. An integer beyond 64 bits also ends here, because number() gives it as a Float.
    if (n->kind == JsonNumber::Kind::Float)
        return std::unexpected(error(invalid_type(n->describe(), type)));
    if (n->kind == JsonNumber::Kind::Signed || n->u > max) {
        return std::unexpected(error(invalid_value(n->describe(), type)));
    }
    return n->u;
}

JsonResult<std::int64_t> JsonReader::read_signed(std::int64_t min, std::int64_t max,
                                                 std::string_view type) {
    const int c = peek();
    if (is_digit(c) && max >= 0) {
        const std::size_t start = pos_;
        if (const auto value = small_unsigned();
            value && *value <= static_cast<std::uint64_t>(max)) {
            return static_cast<std::int64_t>(*value);
        }
        pos_ = start;
    }
    if (c != '-' && !is_digit(c)) return std::unexpected(wrong_type(type));
    auto n = number();
    if (!n) return std::unexpected(std::move(n.error()));
    if (n->kind == JsonNumber::Kind::Float)
        return std::unexpected(error(invalid_type(n->describe(), type)));
    if (n->kind == JsonNumber::Kind::Unsigned) {
        if (n->u > static_cast<std::uint64_t>(max))
            return std::unexpected(error(invalid_value(n->describe(), type)));
        return static_cast<std::int64_t>(n->u);
    }
    // A Signed number is zero or below, so with the upper bounds that read_i16() and read_i64()
    // pass, only the lower one can fail.
    if (n->i < min) return std::unexpected(error(invalid_value(n->describe(), type)));
    return n->i;
}

JsonResult<std::int16_t> JsonReader::read_i16() {
    auto value = read_signed(std::numeric_limits<std::int16_t>::min(),
                             std::numeric_limits<std::int16_t>::max(), json_type::kI16);
    if (!value) return std::unexpected(std::move(value.error()));
    // read_signed() has held the value to the 16-bit range, so the cast loses nothing.
    return static_cast<std::int16_t>(*value);
}

JsonResult<std::int64_t> JsonReader::read_i64() {
    return read_signed(std::numeric_limits<std::int64_t>::min(),
                       std::numeric_limits<std::int64_t>::max(), json_type::kI64);
}

JsonResult<bool> JsonReader::take_null() {
    // False leaves the value unread for the caller to read as its own type. An "n" commits to
    // null, so "nul" is an error and not false.
    if (peek() != 'n') return false;
    auto done = literal("null");
    if (!done) return std::unexpected(std::move(done.error()));
    return true;
}

}  // namespace calvix::engine
