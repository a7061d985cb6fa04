// ui/grid_cell/tests/image_decode_test.cpp — decoding within limits, broken
// and hostile bytes, and the area-averaging reduction.
#include "core/image_decode/image_decode.h"

#include <gtest/gtest.h>

#include "ui/grid_cell/tests/image_samples.h"

namespace calvix::ui::grid {
namespace {

using namespace testing;

constexpr DecodeLimits kRoomy{8192, 16'000'000, 64ull << 20};

TEST(ImageDecode, PngAndJpegDecodeToRgba) {
    const auto png = decode_image(png_file(3, 2, 0x80336699), kRoomy);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 3u);
    EXPECT_EQ(png->height, 2u);
    ASSERT_EQ(png->rgba.size(), 3u * 2 * 4);
    EXPECT_EQ(png->rgba[0], 0x99);  // straight alpha, not premultiplied
    EXPECT_EQ(png->rgba[3], 0x80);

    const auto jpeg = decode_image(jpeg_file(16, 8), kRoomy);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 16u);
    EXPECT_EQ(jpeg->height, 8u);
    EXPECT_NEAR(jpeg->rgba[0], 128, 2);
    EXPECT_EQ(jpeg->rgba[3], 255);
}

TEST(ImageDecode, LimitsAreCheckedBeforeDecoding) {
    // A real, decodable 9000 × 10 PNG: only the side limit refuses it.
    EXPECT_FALSE(decode_image(png_file(9000, 10), kRoomy));
    EXPECT_TRUE(decode_image(png_file(9000, 10), {9000, 16'000'000, 64ull << 20}));
    // Pixels over the count, though each side is allowed.
    EXPECT_FALSE(decode_image(png_file(200, 100), {8192, 19'999, 64ull << 20}));
    // Memory: 200 × 100 × 4 bytes do not fit in 80,000 − 1.
    EXPECT_FALSE(decode_image(png_file(200, 100), {8192, 16'000'000, 79'999}));
}

TEST(ImageDecode, BrokenAndUnknownBytesGiveNothing) {
    Bytes truncated = png_file(40, 40);
    truncated.resize(truncated.size() / 2);
    Bytes jpeg = jpeg_file(32, 32);
    Bytes cut_jpeg(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 3));
    Bytes garbage_after_header = png_header_only(10, 10);
    garbage_after_header.insert(garbage_after_header.end(), 64, 0xAB);
    for (const Bytes& b : {truncated, cut_jpeg, gif_file(), png_header_only(10, 10),
                           jpeg_header_only(10, 10), garbage_after_header, Bytes{}, Bytes{0xFF}})
        EXPECT_FALSE(decode_image(b, kRoomy)) << b.size();
}

DecodedImage image_of(std::uint32_t w, std::uint32_t h, std::vector<std::uint32_t> pixels) {
    DecodedImage img{w, h, {}};
    for (const std::uint32_t p : pixels)
        for (int s = 0; s < 32; s += 8) img.rgba.push_back(static_cast<std::uint8_t>(p >> s));
    return img;
}

TEST(ImageDecode, DownscaleAveragesAreasAndKeepsTheAspect) {
    // 4 × 2 → box 2: 2 × 1, each output pixel the mean of a 2 × 2 block.
    const DecodedImage in = image_of(4, 2,
                                     {0xFF000000, 0xFF0000FF, 0xFFFFFFFF, 0xFFFFFFFF,  //
                                      0xFF000000, 0xFF0000FF, 0xFFFFFFFF, 0xFFFFFFFF});
    const DecodedImage out = downscale_to_fit(in, 2);
    ASSERT_EQ(out.width, 2u);
    ASSERT_EQ(out.height, 1u);
    EXPECT_EQ(out.rgba[0], 128);  // red: half 0, half 255
    EXPECT_EQ(out.rgba[1], 0);
    EXPECT_EQ(out.rgba[3], 255);
    EXPECT_EQ(out.rgba[4], 255);

    // A transparent pixel adds no colour, only transparency.
    const DecodedImage edge = downscale_to_fit(image_of(2, 1, {0x00000000, 0xFF0000FF}), 1);
    ASSERT_EQ(edge.rgba.size(), 4u);
    EXPECT_EQ(edge.rgba[0], 255);
    EXPECT_EQ(edge.rgba[3], 128);

    const DecodedImage tall =
        downscale_to_fit(image_of(1, 300, std::vector<std::uint32_t>(300)), 64);
    EXPECT_EQ(tall.width, 1u);  // never below one pixel
    EXPECT_EQ(tall.height, 64u);

    const DecodedImage small = downscale_to_fit(in, 8);
    EXPECT_EQ(small.width, 4u);  // already inside the box: unchanged
}

}  // namespace
}  // namespace calvix::ui::grid
