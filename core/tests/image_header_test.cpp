// core/tests/image_header_test.cpp — formats and sizes read from picture
// headers, with short and foreign bytes refused.
#include "core/image_header.h"

#include <gtest/gtest.h>

#include <string>

namespace calvix {
namespace {

std::string png(std::uint32_t w, std::uint32_t h) {
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const std::uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<char>(v >> s));
    b.append(13, '\0');
    return b;
}

TEST(ImageHeader, ReadsPngAndJpegSizes) {
    const auto p = read_image_header(png(300, 200));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->format, ImageFormat::Png);
    EXPECT_EQ(p->width, 300u);
    EXPECT_EQ(p->height, 200u);

    // An APP0 segment, fill bytes, then a progressive frame header: 640 × 480.
    const std::string jpeg(
        "\xFF\xD8\xFF\xE0\x00\x04\xAB\xCD\xFF\xFF\xC2\x00\x0B\x08\x01\xE0\x02\x80"
        "\x01\x01\x11\x00",
        22);
    const auto j = read_image_header(jpeg);
    ASSERT_TRUE(j);
    EXPECT_EQ(j->format, ImageFormat::Jpeg);
    EXPECT_EQ(j->width, 640u);
    EXPECT_EQ(j->height, 480u);
}

// Bytes between segments, and stuffed zeros (FF 00), are passed over as the
// decoder passes over them: taking FF 00 for a segment with a length would
// skip the real frame header and give the sides of a later one.
TEST(ImageHeader, JpegMarkersAreFoundPastBytesBetweenSegments) {
    const std::string frame("\xFF\xC0\x00\x0B\x08\x00\x10\x00\x20\x01\x01\x11\x00", 13);
    const std::string later("\xFF\xC0\x00\x0B\x08\x01\x00\x01\x00\x01\x01\x11\x00", 13);
    const std::string app0("\xFF\xD8\xFF\xE0\x00\x04\xAB\xCD", 8);
    const std::string cases[] = {
        app0 + std::string("\x12\x34", 2) + frame + later,
        app0 + std::string("\xFF\x00\x00\x0D", 4) + frame + later,
        app0 + std::string("\x00\xFF\xFF\x00\x07", 5) + frame + later,
    };
    for (const std::string& b : cases) {
        const auto j = read_image_header(b);
        ASSERT_TRUE(j) << b.size();
        EXPECT_EQ(j->width, 32u);
        EXPECT_EQ(j->height, 16u);
    }
}

TEST(ImageHeader, RefusesShortAndForeignBytes) {
    const std::string full = png(1, 1);
    const std::string cases[] = {
        "",
        full.substr(0, 32),  // IHDR cut short
        std::string("GIF89a\x01\x00\x01\x00", 10),
        std::string("\xFF\xD8\xFF\xE0\x00\x40", 6),  // a segment longer than the data
        std::string("\xFF\xD8\xFF\xDA\x00\x02", 6),  // scan before any frame header
        std::string("\xFF\xD8", 2),
    };
    for (const std::string& b : cases) EXPECT_FALSE(read_image_header(b)) << b.size();
    EXPECT_EQ(image_format(std::span<const std::uint8_t>(
                  reinterpret_cast<const std::uint8_t*>(full.data()), full.size())),
              ImageFormat::Png);
}

}  // namespace
}  // namespace calvix
