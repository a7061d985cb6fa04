// core/number_text_detail.h — small helpers shared by the readers of numbers,
// times and dates in text (private to the core module).
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace calvix::detail {

inline bool is_ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// True for one or more ASCII digits and nothing else.
inline bool all_ascii_digits(std::string_view t) noexcept {
    return !t.empty() && std::all_of(t.begin(), t.end(), is_ascii_digit);
}

// The negated number; zero stays +0 so that a typed "-0" or "(0)" never
// leaves a negative zero in a cell.
inline double negate(double x) noexcept { return x == 0 ? 0.0 : -x; }

// The whole text read as a decimal float in the usual syntax (no sign, no
// white space), correctly rounded; underflow gives 0, overflow and any
// unread character give nothing.
std::optional<double> read_float(std::string_view t) noexcept;

// A text built piece by piece that stays on the stack when short.
class SmallText {
public:
    void append(std::string_view piece) {
        if (heap_.empty() && size_ + piece.size() <= sizeof(buffer_)) {
            std::copy(piece.begin(), piece.end(), buffer_ + size_);
            size_ += piece.size();
            return;
        }
        if (heap_.empty()) heap_.assign(buffer_, size_);
        heap_.append(piece);
    }
    std::string_view view() const noexcept {
        return heap_.empty() ? std::string_view(buffer_, size_) : std::string_view(heap_);
    }

private:
    char buffer_[64];
    std::size_t size_ = 0;
    std::string heap_;
};

}  // namespace calvix::detail
