// functions/limits.h — the ceilings of worksheet-function calls and results,
// each with its reason. Every file of the function library takes them from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace calvix::functions {

// A call takes at most 255 arguments, whatever its entry's own maximum: the
// file formats store the argument count in one byte.
inline constexpr std::size_t kMaxCallArgs = 255;

// The maximum arity that means "no limit" (SUM, CONCAT and the like).
inline constexpr std::uint32_t kUnlimitedArgs = std::numeric_limits<std::uint32_t>::max();

// An array result (lifted or built) holds at most ten million cells, so one
// call cannot exhaust memory; a larger shape is #NUM!.
inline constexpr std::size_t kMaxResultCells = 10'000'000;

// An array that stands for a larger one (Array::rest) reaches a function
// that reads stored elements only with all of them stored: at most as many
// as a range read from cells may hold, #NUM! beyond.
inline constexpr std::uint64_t kMaxStoredWholeCells = 16'000'000;

// The texts that the array results of one evaluation hold, built element by
// element (a lifted call, MAP, MAKEARRAY, SCAN, BYROW, BYCOL, a
// concatenation over arrays), take at most 256 MiB: ten million cells may
// each hold 32,767 characters, and their product would ask for tens of
// gigabytes. Past it the array is #NUM!, as an array of too many cells is.
inline constexpr std::uint64_t kMaxArrayTextBytes = std::uint64_t{256} << 20;

// A text result holds at most 32,767 characters (Unicode scalar values), the
// most a cell can hold; a longer one is #VALUE!.
inline constexpr std::size_t kMaxTextChars = 32'767;

// arg_int reads whole numbers only up to 2^53 in magnitude: beyond it doubles
// no longer hold every whole number, so a count or code would be ambiguous.
inline constexpr double kMaxExactWhole = 9007199254740992.0;

// A count or position that the array-shaping functions read (TAKE, DROP and
// EXPAND's row and column counts, CHOOSEROWS' positions) is at most 1e15 in
// magnitude: far beyond any grid, and small enough that truncating it to a
// 64-bit whole number is exact.
inline constexpr double kMaxShapeCount = 1e15;
static_assert(kMaxShapeCount < kMaxExactWhole);

// SUMPRODUCT judges an argument the pass shares by the bounds kept with it
// (functions/number_bounds.h), instead of reading its elements past a
// rest that counts as 0, and MAX, MIN, LARGE and SMALL take the extremes of
// one such array there (functions/stats/kept_extremes.h), from this many
// stored elements on: below it the read costs less than asking the pass for
// the array's indexes.
inline constexpr std::uint64_t kMinSharedBoundsCells = 4'096;

}  // namespace calvix::functions
