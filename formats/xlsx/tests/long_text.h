// formats/xlsx/tests/long_text.h — texts far longer than a cell keeps, for the
// readers' tests: a piece of three characters in four bytes (a cut at a
// byte count would split its é), repeated to any length, and what a cell
// keeps of it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/cell_text_limit.h"

namespace calvix::xlsx::testing {

inline constexpr std::string_view kLongTextPiece = "ab\xC3\xA9";

// Appends `bytes` bytes of the piece over and over (the last piece may be
// cut) to `out`.
inline void append_long_text(std::string& out, std::uint64_t bytes) {
    // Doubling: a few dozen copies however long, fast also unoptimised.
    const std::size_t start = out.size();
    out.reserve(start + bytes);
    out.append(kLongTextPiece.substr(0, std::min<std::uint64_t>(bytes, 4)));
    while (out.size() - start < bytes)
        out.append(out, start, std::min(out.size() - start, start + bytes - out.size()));
}

inline std::string long_text(std::uint64_t bytes) {
    std::string out;
    append_long_text(out, bytes);
    return out;
}

// The first kMaxCellTextChars characters of the repeated piece.
inline std::string long_text_kept() {
    std::string out;
    std::size_t chars = 0;
    for (; chars + 3 <= kMaxCellTextChars; chars += 3) out += kLongTextPiece;
    if (chars < kMaxCellTextChars) out.push_back('a'), ++chars;
    if (chars < kMaxCellTextChars) out.push_back('b'), ++chars;
    return out;
}

}  // namespace calvix::xlsx::testing
