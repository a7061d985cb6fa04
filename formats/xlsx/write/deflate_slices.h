// formats/xlsx/write/deflate_slices.h — CompressedPart and compress_part: one part's
// bytes DEFLATE-compressed (level 6) as the zip archive stores them.
//
// A large part is cut into fixed 1 MiB slices that workers compress side by
// side. Each slice is its own deflate stream primed with the 32 KiB before it
// and ended by a full flush (the last one by the final block), so the slices
// join into one valid stream; their CRC-32s join with crc32_combine. The
// slicing is fixed, so the bytes never depend on how many threads ran.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/shared/limits.h"

namespace calvix::xlsx {

// The size of one compression slice.
inline constexpr std::size_t kDeflateSliceBytes = std::size_t{1} << 20;
// The DEFLATE level of every entry.
inline constexpr int kDeflateLevel = 6;

struct CompressedPart {
    std::string deflated;             // raw DEFLATE data
    std::uint32_t crc32 = 0;          // of the uncompressed bytes
    std::uint64_t original_size = 0;  // uncompressed size

    friend bool operator==(const CompressedPart&, const CompressedPart&) = default;
};

// The number of compression workers a save uses: the threads the process
// may run at once, at least 1 and at most kMaxCompressThreads. A part of
// many slices is done in as few rounds as the processors allow.
unsigned default_compress_threads() noexcept;

// Compresses `bytes` with up to `threads` workers (1 compresses on the
// calling thread alone).
CompressedPart compress_part(std::string_view bytes, unsigned threads);

}  // namespace calvix::xlsx
