// functions/text/text_args.cpp — text argument reading, UTF-8 walking and
// the text result check.
#include "functions/text/text_args.h"

#include <algorithm>
#include <cmath>

#include "core/general_format.h"
#include "core/unicode.h"

namespace calvix::functions {

// Reduces argument values to a single scalar, reads that scalar as text, and converts between
// character positions and byte offsets in UTF-8. The text readers go through first_scalar, so an
// array argument behaves the same in each of them. The offset functions recognise characters by
// skipping continuation bytes, and read_char_run chains two of them to turn a start and a count
// into a byte range. Finished text leaves through text_piece, which can share the argument's
// value, or text_result, which enforces the length cap.
const Value& first_scalar(const Value& value) noexcept {
    // Static, so that the returned reference stays valid. In the other cases the reference points
    // into `value` and lasts no longer than it does.
    static const Value kEmpty;
    const Value* v = &value;
    while (v->is_array()) {
        const Array& a = v->as_array();
        if (a.data.empty()) return kEmpty;
        v = &a.data.front();
    }
    return *v;
}

calvix::Expected<TextArg, ErrorKind> read_text(Args args, std::size_t pos) {
    if (pos >= args.size()) return std::unexpected(ErrorKind::Value);
    const Value& v = first_scalar(args[pos].value);
    switch (v.kind()) {
        case ValueKind::Text:
            return TextArg(v);
        case ValueKind::Empty:
            return TextArg();
        case ValueKind::Number:
            return TextArg(format_general(v.as_number()));
        case ValueKind::Bool:
            return TextArg(std::string(v.as_bool() ? "TRUE" : "FALSE"));
        case ValueKind::Error:
            return std::unexpected(v.as_error());
        // first_scalar never returns an array; the case only completes the switch.
        case ValueKind::Array:
            break;
    }
    return TextArg();
}

// The conversions have to match those in read_text case by case. No length limit is applied to
// `out` here.
calvix::Expected<void, ErrorKind> append_value_text(std::string& out, const Value& value) {
    const Value& v = first_scalar(value);
    switch (v.kind()) {
        case ValueKind::Text:
            out.append(v.as_text());
            break;
        case ValueKind::Number:
            out.append(format_general(v.as_number()));
            break;
        case ValueKind::Bool:
            out.append(v.as_bool() ? "TRUE" : "FALSE");
            break;
        case ValueKind::Error:
            return std::unexpected(v.as_error());
        case ValueKind::Empty:
        case ValueKind::Array:
            break;
    }
    return {};
}

bool value_text_is_empty(const Value& value) noexcept {
    const Value& v = first_scalar(value);
    return v.is_empty() || v.is_array() || (v.is_text() && v.as_text().empty());
}

std::size_t count_chars(std::string_view text) noexcept {
    std::size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are not counted: "é" is C3 A9, where C3 adds 1
    // and A9 adds 0.
    for (unsigned char byte : text) n += (byte & 0xC0) != 0x80;
    return n;
}

std::size_t char_offset(std::string_view text, std::size_t n) noexcept {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The && keeps `seen` from advancing on continuation bytes. For "aéb" and n = 2 the lead
        // bytes sit at 0, 1 and 3, so the result is 3.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == n) return i;
    }
    return text.size();
}

std::size_t char_offset_from_end(std::string_view text, std::size_t n) noexcept {
    // Without this case ++seen could never equal 0, and the loop would fall through to 0,
    // selecting the whole text instead of none.
    if (n == 0) return text.size();
    std::size_t seen = 0;
    for (std::size_t i = text.size(); i-- > 0;) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++seen == n) return i;
    }
    return 0;
}

std::u32string to_code_points(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    // The loop has no step of its own; it relies on next_code_point to advance pos.
    for (std::size_t pos = 0; pos < text.size();) out.push_back(next_code_point(text, pos));
    return out;
}

std::string to_utf8(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t c : cps) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            append_utf8(out, c);
        }
    }
    return out;
}

Value text_piece(Args args, std::size_t pos, std::string_view piece) {
    if (pos < args.size()) {
        const Value& v = first_scalar(args[pos].value);
        // Compares address and length, not content, so sharing happens only for a view of the
        // argument's own storage, as when LEFT asks for more characters than the text has.
        if (v.is_text() && v.as_text().data() == piece.data() && v.as_text().size() == piece.size())
            return v;
    }
    return Value::text_from_str(piece);
}

calvix::Expected<ByteSpan, ErrorKind> read_char_run(Args args, std::size_t pos,
                                                    std::string_view text) {
    auto start = arg_number(args, pos);
    if (!start) return std::unexpected(start.error());
    if (std::isnan(*start) || *start < 1) return std::unexpected(ErrorKind::Value);
    auto count = arg_number(args, pos + 1);
    if (!count) return std::unexpected(count.error());
    if (std::isnan(*count) || *count < 0) return std::unexpected(ErrorKind::Value);
    // The cap comes before the cast because converting a double too large for size_t is undefined.
    // A start of 2.9 truncates to 2 and skips 1 character.
    const auto skip = static_cast<std::size_t>(std::min(std::trunc(*start), kMaxCharCount) - 1);
    const auto take = static_cast<std::size_t>(std::min(std::trunc(*count), kMaxCharCount));
    const std::size_t begin = char_offset(text, skip);
    // The second offset is relative to begin. For "aéb" with start 2 and count 1, begin is 1 and
    // the span is [1, 3). A start past the end gives an empty span at text.size().
    return ByteSpan{begin, begin + char_offset(text.substr(begin), take)};
}

FnResult text_result(std::string_view text) {
    if (text.size() > kMaxTextChars && count_chars(text) > kMaxTextChars) return ErrorKind::Value;
    return Value::text_from_str(text);
}

FnResult text_result(std::string text) {
    if (text.size() > kMaxTextChars && count_chars(text) > kMaxTextChars) return ErrorKind::Value;
    return Value::text_from_string(std::move(text));
}

}  // namespace calvix::functions
