// formats/xlsx/tests/picture_types_test.cpp — picture content types read from part
// names, extensions and content types written, and the header check of
// pictures in cells.
#include "formats/xlsx/drawing/picture_types.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "formats/xlsx/tests/image_bytes.h"

namespace calvix::xlsx {
namespace {

// Conversion to an unsigned byte is modulo 256, so "\xFF" becomes 255 even where char is signed.
// The view carries its length, so zero bytes inside the text survive.
std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(PictureTypes, ContentTypeFromTheMediaPartName) {
    // The extension is matched without regard to case. A name with no extension or an unknown one
    // falls back to application/octet-stream.
    const std::pair<const char*, const char*> cases[] = {
        {"xl/media/image1.png", "image/png"},
        {"xl/media/a.JPG", "image/jpeg"},
        {"x.jpe", "image/jpeg"},
        {"x.jpeg", "image/jpeg"},
        {"x.Tif", "image/tiff"},
        {"x.svg", "image/svg+xml"},
        {"x.emf", "image/x-emf"},
        {"x.wmf", "image/x-wmf"},
        {"x.webp", "image/webp"},
        {"x.bmp", "image/bmp"},
        {"xl/media/image", "application/octet-stream"},
        {"x.heic", "application/octet-stream"},
    };
    for (const auto& [name, type] : cases) EXPECT_EQ(media_content_type(name), type) << name;
}

TEST(PictureTypes, ExtensionByTypeThenByBytes) {
    // A known declared type decides alone, as the rows with empty data show. Otherwise the leading
    // bytes are sniffed, and png is the answer when they match nothing.
    const struct {
        const char* type;
        // A std::string, because several rows hold zero bytes at which a plain C string would end.
        // In the EMF rows the " EMF" mark sits at offset 4 + 36 = 40, so the 34-byte row is too
        // short to reach it.
        std::string data;
        const char* ext;
    } cases[] = {
        {"IMAGE/PNG", "", "png"},
        {"image/jpg", "", "jpeg"},
        {"image/svg+xml", "", "svg"},
        {"image/heic", "\xFF\xD8\xFF\xE0", "jpeg"},
        {"image/heic", "GIF89a", "gif"},
        {"", "\x89PNG\r\n", "png"},
        {"", "RIFF", "png"},
        {"", "\xFF\xD8", "jpeg"},
        {"", "\xFF", "png"},
        {"application/octet-stream", std::string("\x01\0\0\0", 4) + std::string(36, 'x') + " EMF",
         "emf"},
        {"", std::string("\x01\0\0\0", 4) + std::string(36, 'x') + " EMX", "png"},
        {"", std::string("\x01\0\0\0", 4) + std::string(30, 'x'), "png"},
        {"", "\xD7\xCD\xC6\x9A", "wmf"},
        {"", std::string("\x02\0\x09\0", 4), "wmf"},
        {"", std::string("\x02\0\x08\0", 4), "png"},
    };
    for (const auto& c : cases) {
        const auto data = bytes(c.data);
        // Only the size of the data is printed, as the bytes themselves may not be readable.
        EXPECT_EQ(picture_extension(c.type, data), c.ext) << c.type << " " << c.data.size();
    }
}

TEST(PictureTypes, ContentTypeOfAWrittenExtension) {
    EXPECT_EQ(picture_content_type("jpeg"), "image/jpeg");
    EXPECT_EQ(picture_content_type("jpg"), "image/jpeg");
    EXPECT_EQ(picture_content_type("gif"), "image/gif");
    EXPECT_EQ(picture_content_type("tiff"), "image/tiff");
    EXPECT_EQ(picture_content_type("png"), "image/png");
    // An unknown extension gives image/png, not application/octet-stream, in step with the png
    // fallback of picture_extension.
    EXPECT_EQ(picture_content_type("heic"), "image/png");
}

using testing::jpeg;
using testing::png;

TEST(CellImageKind, SniffsPngAndJpegWithinTheLimits) {
    struct Case {
        std::string bytes;
        std::optional<std::string_view> mime;
    };
    // Side length and area are limited separately: 8192 x 1953 is 15,998,976 pixels and passes,
    // while 8193 x 1 is tiny but too wide. A zero side or a header cut short gives no kind.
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
        // The found type is wrapped in an optional so that both arms of the conditional have one
        // type.
        EXPECT_EQ(kind ? std::optional<std::string_view>(kind->mime) : std::nullopt, cases[i].mime)
            << "case " << i;
    }
}

}  // namespace
}  // namespace calvix::xlsx
