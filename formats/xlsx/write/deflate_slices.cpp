// formats/xlsx/write/deflate_slices.cpp — sliced parallel DEFLATE of package parts.
#include "formats/xlsx/write/deflate_slices.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/crc32.h"
#include "core/side_by_side.h"
#include "core/usable_processors.h"

namespace calvix::xlsx {

namespace {

// DEFLATE's window: a slice is primed with this much of the bytes before it.
constexpr std::size_t kWindowBytes = 32 * 1024;

struct Slice {
    std::string deflated;
    std::uint32_t crc32 = 0;
    std::size_t size = 0;
};

class Deflater {
  public:
    Deflater() {
        if (deflateInit2(&z_, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    ~Deflater() { deflateEnd(&z_); }
    z_stream* operator->() { return &z_; }
    z_stream* get() { return &z_; }

  private:
    z_stream z_{};
};

Bytef* bytes_of(std::string_view text) {
    return reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
}

// What one worker compresses its slices with, one after another: the
// deflate state is reset rather than made anew, and the output goes to a
// buffer never filled in advance (a slice's worst case is about a mebibyte;
// its text mostly deflates to a few dozen kilobytes, and only those pages
// are touched) before its bytes are copied out.
struct SliceWorker {
    Deflater z;
    std::unique_ptr<char[]> out;
    std::size_t capacity = 0;
    bool used = false;

    // Room for `size` bytes, keeping the first `kept`.
    void reserve(std::size_t size, std::size_t kept) {
        if (size <= capacity) return;
        auto bigger = std::make_unique_for_overwrite<char[]>(size);
        if (kept > 0) std::memcpy(bigger.get(), out.get(), kept);
        out = std::move(bigger);
        capacity = size;
    }
};

// One slice of `all`: only the input bytes go in, only the output comes out.
Slice compress_slice(std::string_view all, std::size_t index, SliceWorker& worker) {
    const std::size_t start = index * kDeflateSliceBytes;
    const std::string_view input = all.substr(start, kDeflateSliceBytes);
    const bool last = start + input.size() == all.size();
    Deflater& z = worker.z;
    if (worker.used && deflateReset(z.get()) != Z_OK) throw std::bad_alloc();
    worker.used = true;
    if (start > 0) {
        const std::size_t dict = std::min(start, kWindowBytes);
        const std::string_view window = all.substr(start - dict, dict);
        if (deflateSetDictionary(z.get(), bytes_of(window), static_cast<uInt>(window.size())) !=
            Z_OK)
            throw std::bad_alloc();
    }
    Slice slice;
    slice.size = input.size();
    slice.crc32 = calvix::crc32(0, input);
    // The bound covers the final block; a full flush adds an empty stored block.
    std::size_t room = deflateBound(z.get(), static_cast<uLong>(input.size())) + 16;
    worker.reserve(room, 0);
    z->next_in = bytes_of(input);
    z->avail_in = static_cast<uInt>(input.size());
    const int flush = last ? Z_FINISH : Z_FULL_FLUSH;
    std::size_t produced = 0;
    for (;;) {
        z->next_out = reinterpret_cast<Bytef*>(worker.out.get() + produced);
        z->avail_out = static_cast<uInt>(room - produced);
        const int rc = deflate(z.get(), flush);
        produced = room - z->avail_out;
        if (rc == Z_STREAM_END) break;
        if (rc != Z_OK && rc != Z_BUF_ERROR) throw std::bad_alloc();
        if (!last && z->avail_in == 0 && z->avail_out != 0) break;  // flush complete
        room *= 2;
        worker.reserve(room, produced);
    }
    slice.deflated.assign(worker.out.get(), produced);
    return slice;
}

}  // namespace

unsigned default_compress_threads() noexcept {
    return std::clamp(usable_processors(), 1u, kMaxCompressThreads);
}

CompressedPart compress_part(std::string_view bytes, unsigned threads) {
    const std::size_t count =
        bytes.empty() ? 1 : (bytes.size() + kDeflateSliceBytes - 1) / kDeflateSliceBytes;
    std::vector<Slice> slices(count);
    run_side_by_side<SliceWorker>(count, threads, [&](SliceWorker& worker, std::size_t i) {
        slices[i] = compress_slice(bytes, i, worker);
    });
    CompressedPart part;
    part.original_size = bytes.size();
    std::size_t total = 0;
    for (const Slice& s : slices) total += s.deflated.size();
    part.deflated.reserve(total);
    for (std::size_t i = 0; i < count; ++i) {
        part.deflated += slices[i].deflated;
        part.crc32 = i == 0
                         ? slices[i].crc32
                         : static_cast<std::uint32_t>(crc32_combine(
                               part.crc32, slices[i].crc32, static_cast<z_off_t>(slices[i].size)));
        std::string().swap(slices[i].deflated);
    }
    return part;
}

}  // namespace calvix::xlsx
