// engine/row_heights/word_scan_avx2.cpp — the running sums of a word
// scan's whole chunks thirty-two bytes at a time, on processors with AVX2:
// the hundredths of thirty-two bytes looked up at once (a lookup in each of
// the eight rows of sixteen ASCII bytes) and added up in a few shifts,
// where running_sums takes two loads and an addition waiting on the one
// before for every byte.
#include "core/plain_evaluation.h"
#include "engine/row_heights/word_scan.h"

#if defined(__x86_64__) && defined(__GNUC__) && defined(__SSE2__)
#include <immintrin.h>

namespace calvix::engine::word_scan {

namespace {

// kByteHundredths of the bytes 16r to 16r + 15, the ASCII rows r = 0 to 7.
constexpr std::array<std::array<std::uint8_t, 16>, 8> kAsciiRows = [] {
    std::array<std::array<std::uint8_t, 16>, 8> rows{};
    for (std::size_t b = 0; b < 128; ++b) rows[b / 16][b % 16] = kByteHundredths[b];
    return rows;
}();

// The hundredths of the 32 bytes `v` by kByteHundredths, but none for the
// bytes a chunk stops at (which count for nothing before them).
[[gnu::target("avx2")]] inline __m256i hundredths_of_32(__m256i v,
                                                        const __m256i (&rows)[8]) noexcept {
    // A byte of row r is 0 to 15 less 16r, and 0x70 on keeps its low four
    // bits under bit 7; every other byte comes to bit 7 (saturating), which
    // the lookup answers with 0.
    __m256i from_row = v;
    __m256i hundredths = _mm256_setzero_si256();
    for (const __m256i& row : rows) {
        const __m256i index = _mm256_adds_epu8(from_row, _mm256_set1_epi8(0x70));
        hundredths = _mm256_or_si256(hundredths, _mm256_shuffle_epi8(row, index));
        from_row = _mm256_sub_epi8(from_row, _mm256_set1_epi8(16));
    }
    // C0 to DF, the first bytes of characters of two bytes (C0 and C1 are
    // bytes a chunk stops at); second bytes, 80 to BF, add nothing.
    const __m256i from_c0 = _mm256_sub_epi8(v, _mm256_set1_epi8(static_cast<char>(0xC0)));
    const __m256i leads =
        _mm256_cmpeq_epi8(_mm256_min_epu8(from_c0, _mm256_set1_epi8(0x1F)), from_c0);
    return _mm256_or_si256(
        hundredths,
        _mm256_and_si256(leads, _mm256_set1_epi8(static_cast<char>(kTwoByteHundredths))));
}

// The running sums of the sixteen hundredths `x` moved on by `carry` (the
// sum before them in every word); `carry` then the sum through them.
[[gnu::target("avx2")]] inline __m256i running_16(__m256i x, __m256i& carry) noexcept {
    // Within each half of eight, then the first half's sum added to the
    // second.
    x = _mm256_add_epi16(x, _mm256_slli_si256(x, 2));
    x = _mm256_add_epi16(x, _mm256_slli_si256(x, 4));
    x = _mm256_add_epi16(x, _mm256_slli_si256(x, 8));
    const __m256i last_of_8 = _mm256_set1_epi16(0x0F0E);
    const __m256i halves = _mm256_shuffle_epi8(x, last_of_8);
    x = _mm256_add_epi16(x, _mm256_permute2x128_si256(halves, halves, 0x08));
    x = _mm256_add_epi16(x, carry);
    const __m256i last = _mm256_shuffle_epi8(x, last_of_8);
    carry = _mm256_permute2x128_si256(last, last, 0x11);
    return x;
}

}  // namespace

bool avx2_chunks() noexcept {
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    // The door is asked on every machine, so that its tally does not hang on
    // the processor.
    return !plain_evaluation(SpeedDevice::WordScanWide) && avx2;
}

[[gnu::target("avx2")]] ChunkMasks whole_chunk_avx2(const unsigned char* bytes,
                                                    ChunkSums& through) noexcept {
    __m256i rows[8];
    for (std::size_t r = 0; r < 8; ++r)
        rows[r] = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(kAsciiRows[r].data())));
    std::uint64_t masks[2] = {0, 0};
    __m128i leads = _mm_setzero_si128();
    __m256i carry = _mm256_setzero_si256();
    for (std::size_t k = 0; k < 64; k += 32) {
        // The masks as chunk_masks has them, sixteen bytes at a time (here
        // in AVX's forms of the same instructions).
        for (std::size_t h = k; h < k + 32; h += 16) {
            std::uint32_t sixteen[2];
            sixteen_masks(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + h)), leads,
                          leads, sixteen[0], sixteen[1]);
            masks[0] |= std::uint64_t{sixteen[0]} << h;
            masks[1] |= std::uint64_t{sixteen[1]} << h;
        }
        const __m256i hundredths =
            hundredths_of_32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + k)), rows);
        auto* out = reinterpret_cast<__m256i*>(through.data() + k);
        _mm256_storeu_si256(
            out, running_16(_mm256_cvtepu8_epi16(_mm256_castsi256_si128(hundredths)), carry));
        _mm256_storeu_si256(
            out + 1,
            running_16(_mm256_cvtepu8_epi16(_mm256_extracti128_si256(hundredths, 1)), carry));
    }
    return ChunkMasks{masks[0], masks[1]};
}

}  // namespace calvix::engine::word_scan

#else

namespace calvix::engine::word_scan {

// Elsewhere there are no wide chunks: the scans never ask for one.
bool avx2_chunks() noexcept {
    return false;
}

ChunkMasks whole_chunk_avx2(const unsigned char* bytes, ChunkSums& through) noexcept {
    running_sums(bytes, 64, through);
    return chunk_masks(bytes, 0, 64, 64);
}

}  // namespace calvix::engine::word_scan

#endif
