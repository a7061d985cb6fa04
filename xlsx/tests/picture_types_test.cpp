// xlsx/tests/picture_types_test.cpp — picture content types read from part
// names, and extensions and content types written.
#include "xlsx/drawing/picture_types.h"

#include <gtest/gtest.h>

#include <vector>

namespace calvix::xlsx {
namespace {

// Each char is copied to one unsigned byte, so "\xFF" arrives as 255, and no terminating zero is
// added.
std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The extension is matched whatever its case, so "a.JPG" gives image/jpeg. A name with no
// extension, or with an unlisted one such as heic, gives application/octet-stream.
TEST(PictureTypes, ContentTypeFromTheMediaPartName) {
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

// A known type decides alone, even with no data. Otherwise the leading bytes decide: image/heic
// over FF D8 gives jpeg. When neither is recognised the answer is png, as for "RIFF" or a lone FF,
// which is too short to tell.
TEST(PictureTypes, ExtensionByTypeThenByBytes) {
    const struct {
        const char* type;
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
    };
    for (const auto& c : cases) {
        const auto data = bytes(c.data);
        // The message gives the size of the data, since its bytes may not print.
        EXPECT_EQ(picture_extension(c.type, data), c.ext) << c.type << " " << c.data.size();
    }
}

TEST(PictureTypes, ContentTypeOfAWrittenExtension) {
    EXPECT_EQ(picture_content_type("jpeg"), "image/jpeg");
    EXPECT_EQ(picture_content_type("jpg"), "image/jpeg");
    EXPECT_EQ(picture_content_type("gif"), "image/gif");
    EXPECT_EQ(picture_content_type("tiff"), "image/tiff");
    EXPECT_EQ(picture_content_type("png"), "image/png");
    // An unknown extension falls back to image/png, in step with the png that picture_extension
    // falls back to.
    EXPECT_EQ(picture_content_type("heic"), "image/png");
}

}  // namespace
}  // namespace calvix::xlsx
