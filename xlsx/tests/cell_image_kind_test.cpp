// Tests of the image sniffer for pictures in cells.
#include "xlsx/cell_image_kind.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "xlsx/tests/image_bytes.h"

namespace calvix::xlsx {
namespace {

using testing::jpeg;
using testing::png;

TEST(CellImageKind, SniffsPngAndJpegWithinTheLimits) {
    struct Case {
        std::string bytes;
        std::optional<std::string_view> mime;
    };
    const Case cases[] = {
        {png(10, 20), "image/png"},
        {png(8192, 1953), "image/png"},
        {png(8193, 1), std::nullopt},
        {png(4001, 4000), std::nullopt},  // over 16 million pixels
        {png(0, 5), std::nullopt},
        {png(10, 20).substr(0, 32), std::nullopt},
        {jpeg(640, 480), "image/jpeg"},
        {jpeg(0, 480), std::nullopt},
        {jpeg(640, 480).substr(0, 12), std::nullopt},  // cut inside the frame segment
        {std::string("\xFF\xD8\xFF\xD9", 4), std::nullopt},
        // a scan before any frame header
        {std::string("\xFF\xD8\xFF\xDA\x00\x02", 6) + jpeg(640, 480).substr(2), std::nullopt},
        {std::string("\xFF\xD8\xFF\xE0\x00\x01", 6), std::nullopt},  // length below 2
        {"GIF89a", std::nullopt},
        {"", std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto kind = sniff_cell_image(cases[i].bytes);
        EXPECT_EQ(kind ? std::optional<std::string_view>(kind->mime) : std::nullopt, cases[i].mime)
            << "case " << i;
    }
}

}  // namespace
}  // namespace calvix::xlsx
