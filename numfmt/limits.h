// numfmt/limits.h — the number-format engine's limits, each with its reason.
//
// Format codes come from files, the TEXT function and users, so every loop
// and every buffer the engine builds from a code is bounded by one of these
// numbers whatever the code asks for.
#pragma once

#include <cstddef>
#include <cstdint>

namespace calvix::numfmt {

// A code of this many characters (Unicode scalar values) or more is not
// compiled: it shows as General. Keeps compilation and rendering cheap and
// matches the longest code the file formats store.
inline constexpr std::size_t kMaxFormatCodeChars = 256;

// A code is split into at most four sections (positive, negative, zero,
// text); everything after the fourth is ignored.
inline constexpr std::size_t kMaxFormatSections = 4;

// Repeat counts of date letters ("yyyy", "[hhh]") and sub-second zeros are
// stored in one byte.
inline constexpr std::size_t kMaxDatePartCount = 255;

// Each thread's cache of compiled formats holds at most this many codes, far
// more than a workbook shows at once, so a frame never compiles a code it
// compiled the frame before; past it, one code is replaced at a time. With
// codes of at most kMaxCachedCodeBytes bytes, a thread's cache stays bounded
// however many codes it sees.
inline constexpr std::size_t kFormatCacheCapacity = 4096;

// Codes longer than this many bytes bypass the per-thread cache (one of
// exactly this length is still cached), so the cache stays small.
inline constexpr std::size_t kMaxCachedCodeBytes = 256;

// Digits are generated to 15 significant decimal digits; all further rounding
// is done on those.
inline constexpr int kSignificantDigits = 15;

// Tie detection asks for this many digits when the 16th digit is exactly 5
// (enough to see whether the next 14 digits are all zero) ...
inline constexpr int kTieCheckDigits = 30;
// ... and then for the exact expansion: a double's exact decimal value has at
// most 767 significant digits, so 800 always reaches its end.
inline constexpr int kExactExpansionDigits = 800;

// Decimals beyond this count are only zeros appended after rounding; the
// rounding itself never looks further.
inline constexpr std::size_t kMaxRoundedDecimals = 400;

// The zero text of `fixed_text` is never longer than this many decimals.
inline constexpr std::size_t kMaxZeroDecimals = 1600;

// Percent signs multiply by 100 at most this many times, scaling commas
// divide by 1000 at most this many times: beyond these counts the value has
// left the range of a double anyway.
inline constexpr std::uint32_t kMaxPercentScaling = 20;
inline constexpr std::uint32_t kMaxThousandsScaling = 110;

// A fixed denominator ("?/8") is clamped to 1 ... this value.
inline constexpr std::uint64_t kMaxFixedDenominator = 1000000000;

// A searched denominator has at most this many digits (so it stays below
// 10,000,000) and the continued-fraction search takes at most this many
// terms; it stops once the remainder falls below kFractionEpsilon.
inline constexpr int kMaxDenominatorDigits = 7;
inline constexpr int kMaxFractionTerms = 64;
inline constexpr double kFractionEpsilon = 1e-12;
// A partial quotient above this bound ends the search: the remainder was
// numerical noise.
inline constexpr double kMaxPartialQuotient = 1e15;
// A number this large shows as a whole number over 1: its fraction part is
// below the precision of a double.
inline constexpr double kWholeFractionThreshold = 1e15;

}  // namespace calvix::numfmt
