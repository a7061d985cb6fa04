// Formats by extension, content sniffing, Base64 and picture sizes.
#include <gtest/gtest.h>

#include <string>

#include "engine/files/base64_text.h"
#include "engine/files/file_format.h"
#include "engine/files/picture_size.h"
#include "engine/files/sniff.h"

namespace calvix::engine {
namespace {

using namespace std::literals;

// The format comes from what follows the last dot of the last path component, in either case:
// "sales.2024.csv" is CSV, while "report.xlsx.bak" and "dir.csv/file" have no known format. A name
// whose sole dot comes first, such as ".csv", counts as having no extension.
TEST(FileFormat, ByExtension) {
    struct Case {
        std::string_view path;
        std::optional<FileFormat> format;
    };
    const Case cases[] = {
        {"a/b/Book.XLSM", FileFormat::Xlsx},
        {"x.xltx", FileFormat::Xlsx},
        {"x.xlt", FileFormat::Xls},
        {"x.xlsb", FileFormat::Xlsb},
        {"x.ods", FileFormat::Ods},
        {"data.txt", FileFormat::Tsv},
        {"data.TAB", FileFormat::Tsv},
        {"w.qvjson", FileFormat::Json},
        {"p.htm", FileFormat::Html},
        {"sales.2024.csv", FileFormat::Csv},
        {"report.xlsx.bak", std::nullopt},
        {".csv", std::nullopt},
        {"..", std::nullopt},
        {"noext", std::nullopt},
        {"dir.csv/file", std::nullopt},
        {"x.", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(format_from_extension(c.path), c.format) << c.path;
    EXPECT_EQ(file_format_code(FileFormat::Html), 7);
    // Having no format has a code of its own, 255; in the other direction, a code that stands for
    // no format, such as 8, gives nothing.
    EXPECT_EQ(file_format_code(std::nullopt), 255);
    EXPECT_EQ(file_format_from_code(3), FileFormat::Ods);
    EXPECT_EQ(file_format_from_code(8), std::nullopt);
}

TEST(FileFormat, StemAndFlavor) {
    EXPECT_EQ(file_stem("/x/sales.2024.csv"), "sales.2024");
    EXPECT_EQ(file_stem("Book"), "Book");
    EXPECT_EQ(file_stem("/x/"), std::nullopt);
    // A lone 0xFF byte is not valid UTF-8, so the name has no stem to offer.
    EXPECT_EQ(file_stem("bad\xFF.csv"), std::nullopt);
    EXPECT_EQ(workbook_flavor_from_path("C:/a/Book.XLSM"), WorkbookFlavor::Xlsm);
    EXPECT_EQ(workbook_flavor_from_path("Book.xltm"), WorkbookFlavor::Xltm);
    EXPECT_EQ(workbook_flavor_from_path("archive.tar.xltx"), WorkbookFlavor::Xltx);
    // Xlsx is the fallback whenever the last extension names no flavor: a bare ".xlsm" has no
    // extension, and "Book.xlsm.bak" ends in an unknown one.
    EXPECT_EQ(workbook_flavor_from_path(".xlsm"), WorkbookFlavor::Xlsx);
    EXPECT_EQ(workbook_flavor_from_path("Book.xlsm.bak"), WorkbookFlavor::Xlsx);
    EXPECT_EQ(workbook_flavor_from_path(""), WorkbookFlavor::Xlsx);
}

TEST(Sniff, Kinds) {
    struct Case {
        std::string_view bytes;
        SniffedFormat kind;
    };
    // The sv suffix keeps the full length of each literal; a plain C string would end at its first
    // NUL. Where the NULs lie decides: "a\0b\0" has them at odd offsets alone, as UTF-16 letters
    // do, but the eight-byte binary record has them at 1, 3, 5, 7 and also at 4.
    const Case cases[] = {
        {""sv, SniffedFormat::Unrecognized},
        {"A"sv, SniffedFormat::Text},
        {"\0"sv, SniffedFormat::Unrecognized},
        {"\xFF\xFE"sv, SniffedFormat::Text},
        {"\xEF\xBB\xBF"sv, SniffedFormat::Text},
        {"PK\x05\x06 damaged"sv, SniffedFormat::Xlsx},
        {"PK\x03\x04"sv, SniffedFormat::Xlsx},
        {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1rest"sv, SniffedFormat::OtherCompound},
        {"a,b\r\n1,2\r\n"sv, SniffedFormat::Text},
        // UTF-16 without a mark, UTF-32 with one: text despite their NULs.
        {"a\0b\0"sv, SniffedFormat::Text},
        {"\0a\0b"sv, SniffedFormat::Text},
        {"\0\0\xFE\xFF\0\0\0a"sv, SniffedFormat::Text},
        {"a\0\0\0b\0\0\0"sv, SniffedFormat::Text},  // UTF-32 without a mark
        {"\0\0\0a\0\0\0b"sv, SniffedFormat::Text},
        // Binary records: NULs in both halves of the units.
        {"\x09\x00\x04\x00\x00\x00\x10\x00"sv, SniffedFormat::Unrecognized},
        {"a\0\0\0b\0"sv, SniffedFormat::Unrecognized},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sniff_file_format(c.bytes), c.kind) << testing::PrintToString(c.bytes);
}

TEST(Sniff, ControlByteShareAtTheBoundary) {
    std::string text(4096, 'a');
    // The control bytes go to offsets 0, 20 and so on up to 4060. 204 of 4,096 is 4.98%, still
    // text; one more makes 205, or 5.005%, which is too many.
    for (int i = 0; i < 204; ++i) text[static_cast<std::size_t>(i) * 20] = '\x01';
    EXPECT_EQ(sniff_file_format(text), SniffedFormat::Text);
    // Offset 4095 still held an 'a', so this adds a control byte instead of replacing one. It also
    // shows that 0x7F counts as one.
    text[4095] = '\x7F';
    EXPECT_EQ(sniff_file_format(text), SniffedFormat::Unrecognized);
    // Bytes past the first 4,096 are not looked at.
    std::string tail(4096, 'a');
    tail += std::string(1000, '\x02');
    EXPECT_EQ(sniff_file_format(tail), SniffedFormat::Text);
}

TEST(Base64, RoundTripAndLenientReading) {
    EXPECT_EQ(base64_encode(""sv), "");
    EXPECT_EQ(base64_encode("Man"sv), "TWFu");
    EXPECT_EQ(base64_encode("Ma"sv), "TWE=");
    const std::vector<std::uint8_t> man{'M', 'a', 'n'};
    EXPECT_EQ(base64_decode("TW\r\nFu"), man);
    EXPECT_EQ(base64_decode("data:text/plain;base64,TWFu"), man);
    EXPECT_EQ(base64_decode("TWE"), (std::vector<std::uint8_t>{'M', 'a'}));
    // Padding signs are skipped even in the middle, so this reads as "TWFu". The '-' and '_' of
    // the URL-safe alphabet are refused instead.
    EXPECT_EQ(base64_decode("TW=Fu=="), man);
    EXPECT_FALSE(base64_decode("TW-u"));
    EXPECT_FALSE(base64_decode("TW_u"));
    // A comma too early is no data URL: the text is read whole and fails.
    EXPECT_FALSE(base64_decode("data,TWFu"));
}

// The four bytes of `v`, highest first, as PNG stores its numbers: 640 is 0x280 and gives 00 00 02
// 80.
std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

TEST(PictureSize, PngAndJpeg) {
    const std::string png = "\x89PNG\r\n\x1A\n"s + be32(13) + "IHDR" + be32(640) + be32(480);
    EXPECT_EQ(image_pixel_size(png), std::pair(640u, 480u));
    // Signature 8, length 4, "IHDR" 4, width 4 and height 4 make 24 bytes; 23 cut off the last
    // byte of the height.
    EXPECT_EQ(image_pixel_size(png.substr(0, 23)), std::nullopt);
    // SOI, an APP0 segment of length 16, then a progressive frame header.
    std::string jpeg = "\xFF\xD8\xFF\xE0\x00\x10"s + std::string(14, 'j');
    // A JPEG frame header gives the height first: 01 E0 is 480 and 02 80 is 640, while the result
    // is width, then height.
    jpeg += "\xFF\xC2\x00\x11\x08\x01\xE0\x02\x80\x03"s + std::string(8, '\0');
    EXPECT_EQ(image_pixel_size(jpeg), std::pair(640u, 480u));
    // 0xC4 lies among the frame header markers but starts a Huffman table, so no size may be read
    // from it.
    std::string huffman_only = "\xFF\xD8\xFF\xC4\x00\x04xx"s + std::string(20, '\0');
    EXPECT_EQ(image_pixel_size(huffman_only), std::nullopt);
    EXPECT_EQ(image_pixel_size("GIF89a\x01\x00\x01\x00"s + std::string(20, '\0')), std::nullopt);
    // A zero segment length still moves forward.
    std::string stuck = "\xFF\xD8"s + std::string(40, '\xFF');
    EXPECT_EQ(image_pixel_size(stuck), std::nullopt);
}

}  // namespace
}  // namespace calvix::engine
