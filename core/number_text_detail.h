// core/number_text_detail.h — small helpers shared by the readers of numbers,
// times and dates in text (private to the core module).
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/small_vector.h"
#include "core/unicode.h"

namespace calvix::detail {

inline bool is_ascii_digit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// True for one or more ASCII digits and nothing else.
inline bool all_ascii_digits(std::string_view t) noexcept {
    return !t.empty() && std::all_of(t.begin(), t.end(), is_ascii_digit);
}

// The position of the first character at or after `start` for which `pred`
// holds, or npos. Typed texts are short: a plain loop beats a library call per
// character (as find_first_of makes) and even a single memchr call.
template <typename Pred>
std::size_t find_char_if(std::string_view t, Pred pred, std::size_t start = 0) noexcept {
    for (std::size_t i = start; i < t.size(); ++i) {
        if (pred(t[i])) return i;
    }
    return std::string_view::npos;
}
inline std::size_t find_char(std::string_view t, char c, std::size_t start = 0) noexcept {
    return find_char_if(
        t, [c](char x) { return x == c; }, start);
}

// Trimming of Unicode white space with the common case tested inline.
inline std::string_view trim_start(std::string_view t) noexcept {
    return (t.empty() || plainly_not_white_space(t.front())) ? t : trim_white_space_start(t);
}
inline std::string_view trim_end(std::string_view t) noexcept {
    return (t.empty() || plainly_not_white_space(t.back())) ? t : trim_white_space_end(t);
}
inline std::string_view trim(std::string_view t) noexcept {
    return trim_end(trim_start(t));
}

// The negated number; zero stays +0 so that a typed "-0" or "(0)" never
// leaves a negative zero in a cell.
inline double negate(double x) noexcept {
    return x == 0 ? 0.0 : -x;
}

// The whole text read as a decimal float in the usual syntax (no sign, no
// white space), correctly rounded; underflow gives 0, overflow and any
// unread character give nothing.
std::optional<double> read_float(std::string_view t) noexcept;

// A text built piece by piece that stays on the stack when short.
class SmallText {
  public:
    void append(std::string_view piece) { chars_.append(piece.data(), piece.size()); }
    std::string_view view() const noexcept { return {chars_.data(), chars_.size()}; }

  private:
    SmallVector<char, 64> chars_;
};

}  // namespace calvix::detail
