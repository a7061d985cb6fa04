// Tests of the pictures-in-cells writer.
#include "formats/xlsx/write/cell_pictures_writer.h"

#include <gtest/gtest.h>

#include "formats/xlsx/tests/image_bytes.h"
#include "formats/xlsx/write/package_archive.h"
#include "formats/xlsx/write/tests/write_test_support.h"

namespace calvix::xlsx {
namespace {

using testing::jpeg;
using testing::png;

// Runs write_cell_pictures on packages whose picture list is filled by hand, then archives them
// and reads the parts back as text. The writer adds its parts to the package and its links to the
// caller's RelationshipList, and a refusal must leave both as they were. The helper declares
// image/png whatever bytes it gets, so tests can tell the declared type from the real one.
model::CellPicturePtr picture(const std::string& bytes, std::string alt) {
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    return model::CellPicturePtr::make(
        model::CellPicture{model::SharedBytes(std::move(data)), "image/png", std::move(alt)});
}

// Consumes the package, so a test has to finish with it before this call. An archive that cannot
// be read back gives an empty map, and later lookups then fail.
std::map<std::string, std::string> parts_of(PackageParts&& package) {
    auto bytes = write_package_archive(std::move(package));
    EXPECT_TRUE(bytes.has_value());
    auto parts = testing::read_all_parts(*bytes);
    EXPECT_TRUE(parts.has_value());
    return parts ? *parts : std::map<std::string, std::string>{};
}

TEST(CellPicturesWriter, TwoPicturesWithoutDynamicArrays) {
    PackageParts package(1);
    package.cell_picture_list.intern(picture(png(4, 4), "first <pic>"));
    package.cell_picture_list.intern(picture(jpeg(3, 3), ""));
    RelationshipList rels;
    ASSERT_TRUE(write_cell_pictures(package, rels).has_value());
    ASSERT_EQ(rels.size(), 4u);
    EXPECT_EQ(rels.items[3].target, "metadata.xml");
    const auto parts = parts_of(std::move(package));
    for (const auto& [name, text] : parts) {
        if (name.ends_with(".xml") || name.ends_with(".rels")) {
            EXPECT_FALSE(testing::xml_wellformedness_error(text).has_value()) << name;
        }
    }
    ASSERT_TRUE(parts.contains("xl/media/cellImage1.png"));
    // Both pictures were declared image/png; the .jpeg name shows that the type is taken from the
    // bytes.
    ASSERT_TRUE(parts.contains("xl/media/cellImage2.jpeg"));
    const std::string& meta = parts.at("xl/metadata.xml");
    EXPECT_NE(meta.find("<metadataTypes count=\"1\"><metadataType name=\"XLRICHVALUE\""),
              std::string::npos);
    // Here t is the one-based place in metadataTypes and v the zero-based record of that type, so
    // two pictures under the single type give t=1 with v=0 and v=1.
    EXPECT_NE(meta.find("<valueMetadata count=\"2\"><bk><rc t=\"1\" v=\"0\"/></bk><bk><rc t=\"1\" "
                        "v=\"1\"/></bk></valueMetadata>"),
              std::string::npos);
    EXPECT_EQ(meta.find("XLDAPR"), std::string::npos);
    const std::string& values = parts.at("xl/richData/rdrichvalue.xml");
    // The alt text is the last value of the record and has to be escaped like other text.
    EXPECT_NE(values.find("<rv s=\"0\"><v>0</v><v>5</v><v>first &lt;pic&gt;</v></rv>"),
              std::string::npos);
    EXPECT_NE(parts.at("xl/richData/_rels/richValueRel.xml.rels")
                  .find("Target=\"../media/cellImage2.jpeg\""),
              std::string::npos);
    EXPECT_NE(parts.at("[Content_Types].xml")
                  .find("<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"),
              std::string::npos);
}

TEST(CellPicturesWriter, DynamicArraysShareTheMetadataPart) {
    PackageParts package(1);
    package.dynamic_array_metadata_flag = true;
    package.cell_picture_list.intern(picture(png(4, 4), ""));
    RelationshipList rels;
    ASSERT_TRUE(write_cell_pictures(package, rels).has_value());
    const std::string meta = parts_of(std::move(package)).at("xl/metadata.xml");
    EXPECT_NE(meta.find("<metadataTypes count=\"2\"><metadataType name=\"XLDAPR\""),
              std::string::npos);
    // XLDAPR now takes the first place among the types, so the picture's t moves from 1 to 2 while
    // its v still starts at 0. A fixed t would tie the picture to the dynamic array type.
    EXPECT_NE(meta.find("<cellMetadata count=\"1\"><bk><rc t=\"1\" v=\"0\"/></bk></cellMetadata>"
                        "<valueMetadata count=\"1\"><bk><rc t=\"2\" v=\"0\"/></bk>"),
              std::string::npos);
}

TEST(CellPicturesWriter, RefusedPicturesAddNothing) {
    // The good picture comes first, so a writer that added parts while still checking would leave
    // some behind.
    PackageParts package(1);
    package.cell_picture_list.intern(picture(png(4, 4), ""));
    package.cell_picture_list.intern(picture("not a picture", ""));
    RelationshipList rels;
    const auto result = write_cell_pictures(package, rels);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, XlsxError::Kind::Invalid);
    EXPECT_TRUE(package.parts().empty());
    EXPECT_TRUE(rels.empty());

    PackageParts big(1);
    // A real PNG followed by 17 MiB of zeros: the format is accepted, so size is the reason for
    // the refusal.
    big.cell_picture_list.intern(picture(png(4, 4) + std::string(17u << 20, '\0'), ""));
    const auto too_large = write_cell_pictures(big, rels);
    ASSERT_FALSE(too_large.has_value());
    EXPECT_EQ(too_large.error().kind, XlsxError::Kind::TooLarge);
    EXPECT_TRUE(big.parts().empty());
}

}  // namespace
}  // namespace calvix::xlsx
