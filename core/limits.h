// core/limits.h — the grid's size and the formula language's limits, each with
// its reason. Every other file takes these numbers from here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace calvix {

// A sheet has 2^20 rows and 2^14 columns (A to XFD); rows and columns are
// 0-based unsigned 32-bit numbers everywhere.
inline constexpr std::uint32_t kMaxRows = 1048576;
inline constexpr std::uint32_t kMaxCols = 16384;
inline constexpr std::uint32_t kLastRow = kMaxRows - 1;
inline constexpr std::uint32_t kLastCol = kMaxCols - 1;

// A row number fits in seven decimal digits and a column in three letters.
inline constexpr int kMaxRowDigits = 7;
inline constexpr int kMaxColLetters = 3;

// JSON read anywhere (commands over the control channel, the workbook file)
// nests at most this many arrays and objects, the outermost counting as 1:
// the readers recurse, and nothing the program writes comes near this deep.
inline constexpr std::size_t kMaxJsonDepth = 128;

}  // namespace calvix
