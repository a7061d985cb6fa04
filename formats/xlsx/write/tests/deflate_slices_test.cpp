// formats/xlsx/write/tests/deflate_slices_test.cpp — sliced parallel compression:
// the stream inflates to the input, the CRC is the whole input's, and the
// bytes do not depend on the number of threads.
#include "formats/xlsx/write/deflate_slices.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "formats/xlsx/write/tests/write_test_support.h"

namespace calvix::xlsx {
namespace {

// Checks compression done in slices by inflating the result with zlib and comparing it with the
// input, then by comparing results across thread counts. The helper reads a raw deflate stream,
// which the negative window bits select, in a single call that must reach the end of the stream
// and use up all input. The output buffer has one byte to spare, so a stream that yields too much
// gives a longer text or an error instead of passing.
std::string inflate_raw(const std::string& data, std::size_t expected) {
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -MAX_WBITS), Z_OK);
    std::string out(expected + 1, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    EXPECT_EQ(rc, Z_STREAM_END);
    EXPECT_EQ(z.avail_in, 0u) << "bytes after the end of the stream";
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

TEST(DeflateSlices, InflatesBackWithTheWholeCrcAtEverySliceBoundary) {
    // The sizes sit on both sides of a slice boundary, where a lost or repeated byte would show.
    // Size 0 matters as well: empty input must still give a complete stream that ends properly.
    const std::size_t sizes[] = {0,
                                 1,
                                 kDeflateSliceBytes - 1,
                                 kDeflateSliceBytes,
                                 kDeflateSliceBytes + 1,
                                 3 * kDeflateSliceBytes + 12345};
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        const std::string text = testing::sheet_like_text(size);
        const CompressedPart part = compress_part(text, 4);
        EXPECT_EQ(part.original_size, size);
        EXPECT_EQ(part.crc32, crc32_z(0, reinterpret_cast<const Bytef*>(text.data()), size));
        EXPECT_EQ(inflate_raw(part.deflated, size), text);
    }
}

TEST(DeflateSlices, BytesDoNotDependOnTheThreadCount) {
    const std::string text = testing::sheet_like_text(5 * kDeflateSliceBytes + 777);
    const CompressedPart one = compress_part(text, 1);
    // The counts go beyond the number of slices in this text, so threads with nothing to do must
    // not alter the bytes either.
    for (unsigned threads : {2u, 3u, 8u, 64u}) {
        SCOPED_TRACE(threads);
        EXPECT_EQ(compress_part(text, threads), one);
    }
    EXPECT_LT(one.deflated.size(), text.size() / 2);
}

TEST(DeflateSlices, RepetitiveTextCompressesAcrossSlices) {
    // Primed with the previous window, a slice of repeated text stays tiny.
    const std::string text(4 * kDeflateSliceBytes, 'a');
    const CompressedPart part = compress_part(text, 4);
    EXPECT_LT(part.deflated.size(), 20000u);
    EXPECT_EQ(inflate_raw(part.deflated, text.size()), text);
}

}  // namespace
}  // namespace calvix::xlsx
