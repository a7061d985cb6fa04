// functions/text/text_args.h — what every text function shares: reading an
// argument as text without copying it, walking UTF-8 by characters, the
// growing buffer of joined texts and the final size check of a text result.
//
// A character is one Unicode scalar value, counted by the lead bytes of its
// UTF-8 form; positions and counts that text functions take or return are
// in characters, never bytes or UTF-16 units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "core/value.h"
#include "functions/args.h"
#include "functions/limits.h"
#include "functions/results.h"

namespace calvix::functions {

// The most bytes a text built by appending pieces may hold: 32,767 characters
// of at most four UTF-8 bytes each. Reaching one byte more fails the function.
inline constexpr std::size_t kMaxJoinBytes = 131'068;
static_assert(kMaxJoinBytes == 4 * kMaxTextChars);

// Counts and starts taken from numbers are capped here, so that a huge count
// simply takes the whole text.
inline constexpr double kMaxCharCount = 1'000'000'000.0;

// The bytes [begin, end) of a run of characters in a text.
struct ByteSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The run of characters that MID and REPLACE address in `text`: start_num at
// `pos` (below 1 is #VALUE!, checked before the count is read) and the count
// after it (negative is #VALUE!); both truncated and capped at
// kMaxCharCount, the run clipped to the text.
[[nodiscard]] calvix::Expected<ByteSpan, ErrorKind> read_char_run(Args args, std::size_t pos,
                                                                  std::string_view text);

// An argument read as text. A Text argument is viewed in place (its storage is
// held, nothing is copied); any other value is converted once and owned.
class TextArg {
  public:
    TextArg() = default;
    explicit TextArg(Value text) noexcept : held_(std::move(text)) {}
    explicit TextArg(std::string owned) noexcept : owned_(std::move(owned)) {}

    std::string_view view() const noexcept {
        return held_.is_text() ? held_.as_text() : std::string_view(owned_);
    }

  private:
    Value held_;
    std::string owned_;
};

// The text reading of argument `pos`: an array by its first element, Empty
// "", a number in General form, a logical TRUE/FALSE, text as it is; an
// error value is that error; an absent argument #VALUE!.
[[nodiscard]] calvix::Expected<TextArg, ErrorKind> read_text(Args args, std::size_t pos);

// The value an array stands for in a single-cell reading: its first element,
// looked into repeatedly; Empty when an array has no elements.
const Value& first_scalar(const Value& value) noexcept;

// Appends the text of one value (as read_text reads it) to `out`; an error
// value gives its kind and appends nothing.
[[nodiscard]] calvix::Expected<void, ErrorKind> append_value_text(std::string& out,
                                                                  const Value& value);

// Whether the text of a value (as read_text reads it) is empty; an error
// value is not.
bool value_text_is_empty(const Value& value) noexcept;

// Calls f(element) for every element of an array in row-major order, an
// element beyond the array's data counting as Empty; any other value is
// passed on its own; an array that stands for a larger one is walked as the
// whole. Stops early and returns false when f returns false.
template <class F>
bool for_each_element(const Value& value, F&& f) {
    if (!value.is_array()) return f(value);
    const Array& a = value.as_array();
    if (a.has_rest()) {
        // An array that stands for a larger one, row-major over the whole:
        // each stored row and the rest beside it, then the rows below.
        for (std::size_t r = 0; r < a.rows; ++r) {
            for (std::size_t c = 0; c < a.cols; ++c)
                if (!f(a.at(r, c))) return false;
            for (std::size_t c = 0; c < a.more_cols; ++c)
                if (!f(a.rest())) return false;
        }
        for (std::size_t r = 0; r < a.more_rows; ++r)
            for (std::size_t c = 0; c < a.full_cols(); ++c)
                if (!f(a.column_rest(c))) return false;
        return true;
    }
    for (const Value& e : a.data) {
        if (!f(e)) return false;
    }
    static const Value kEmpty;
    for (std::size_t i = a.data.size(); i < a.rows * a.cols; ++i) {
        if (!f(kEmpty)) return false;
    }
    return true;
}

// Characters of a UTF-8 text, counted by lead bytes.
std::size_t count_chars(std::string_view text) noexcept;
// The byte offset of character `n` (the end of the text when it has fewer).
std::size_t char_offset(std::string_view text, std::size_t n) noexcept;
// The byte offset where the last `n` characters start (0 when it has fewer).
std::size_t char_offset_from_end(std::string_view text, std::size_t n) noexcept;
// The text as its code points (invalid bytes as U+FFFD).
std::u32string to_code_points(std::string_view text);
// Code points back to UTF-8.
std::string to_utf8(std::u32string_view cps);

// A text being built by appending; it refuses to grow past kMaxJoinBytes.
class JoinBuffer {
  public:
    // False (and nothing appended) when the text would reach kMaxJoinBytes + 1.
    bool append(std::string_view piece) {
        if (piece.size() > kMaxJoinBytes - text_.size()) return false;
        text_.append(piece);
        return true;
    }
    std::string& text() noexcept { return text_; }

  private:
    std::string text_;
};

// `piece` as a Text value; when it is the whole text of argument `pos`
// (a Text value) that value is shared instead of copied.
Value text_piece(Args args, std::size_t pos, std::string_view piece);

// A finished text as a result: #VALUE! when it holds more than 32,767
// characters (it is counted only when it has more bytes than that).
FnResult text_result(std::string text);
FnResult text_result(std::string_view text);

}  // namespace calvix::functions
