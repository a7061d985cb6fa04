// formats/xlsx/tests/pivot_area_formats_test.cpp — which formats of a pivot
// table's formats list give a value field its number format: only a format
// with a number format over every value cell of listed data fields.
#include "formats/xlsx/pivot/read/pivot_area_formats.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "formats/xlsx/tests/xml_fixture.h"

namespace calvix::xlsx {
namespace {

using Formats = std::vector<std::optional<std::string>>;

// Two differential formats: 0 with a number format, 1 with a font only.
std::vector<model::Style> dxfs() {
    // The position in this vector is the dxfId the formats refer to.
    std::vector<model::Style> out(2);
    out[0].num_fmt = model::SharedText("0.0%");
    // Bold only, so a format pointing at this entry has no number format to pass on.
    out[1].font.bold = true;
    return out;
}

// The attributes are pasted straight after the tag name and so need a leading space. Field
// 4294967294 is 2^32 - 2, the unsigned 32-bit form of -2, which stands for the data fields. The
// reference count stays 1 even when two x items are passed, so the reader has to go by the items
// present.
std::string data_area(const std::string& attrs, const std::string& xs) {
    return "<pivotArea" + attrs +
           "><references count=\"1\"><reference field=\"4294967294\" count=\"1\">" + xs +
           "</reference></references></pivotArea>";
}

TEST(PivotAreaFormats, OnlyFormatsOverWholeDataFieldsCount) {
    struct Case {
        std::string formats;
        Formats expected;
    };
    // The v of an x is the index of a data field, and so of a slot in the expected list.
    const std::string x0 = "<x v=\"0\"/>", x1 = "<x v=\"1\"/>";
    const auto format = [](const std::string& attrs, const std::string& area) {
        return "<format" + attrs + ">" + area + "</format>";
    };
    // Each expected list has one slot per data field, empty where no format applies. Near the end,
    // dxfId 7 lies beyond the two styles and must be skipped, not indexed; a missing dxfId must
    // not be taken as 0; and item 5 names a data field that does not exist.
    const Case cases[] = {
        {format(" dxfId=\"0\"", data_area("", x0)), {"0.0%", std::nullopt}},
        {format(" dxfId=\"0\"", data_area(" type=\"data\"", x0 + x1)), {"0.0%", "0.0%"}},
        // −2 written signed, and a reference without x meaning item 0.
        {format(" dxfId=\"0\"",
                "<pivotArea><references><reference field=\"-2\"><x/></reference></references>"
                "</pivotArea>"),
         {"0.0%", std::nullopt}},
        // Narrowed to one item of a row field as well.
        {format(" dxfId=\"0\"",
                "<pivotArea><references count=\"2\"><reference field=\"4294967294\"><x v=\"0\"/>"
                "</reference><reference field=\"0\"><x v=\"1\"/></reference></references>"
                "</pivotArea>"),
         {std::nullopt, std::nullopt}},
        {format(" dxfId=\"0\"", data_area(" labelOnly=\"1\"", x0)), {std::nullopt, std::nullopt}},
        {format(" dxfId=\"0\"", data_area(" dataOnly=\"0\"", x0)), {std::nullopt, std::nullopt}},
        {format(" dxfId=\"0\"", data_area(" type=\"button\"", x0)), {std::nullopt, std::nullopt}},
        {format(" dxfId=\"0\"", data_area(" grandRow=\"1\"", x0)), {std::nullopt, std::nullopt}},
        {format(" dxfId=\"0\"", "<pivotArea type=\"all\"/>"), {std::nullopt, std::nullopt}},
        {format(" dxfId=\"1\"", data_area("", x0)), {std::nullopt, std::nullopt}},
        {format(" dxfId=\"7\"", data_area("", x0)), {std::nullopt, std::nullopt}},
        {format("", data_area("", x0)), {std::nullopt, std::nullopt}},
        {format(" dxfId=\"0\" action=\"blank\"", data_area("", x0)), {std::nullopt, std::nullopt}},
        {format(" dxfId=\"0\"", data_area("", "<x v=\"5\"/>")), {std::nullopt, std::nullopt}},
        {format(" dxfId=\"0\"", ""), {std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        const XmlElement root = testing::tree("<pivotTableDefinition><formats>" + c.formats +
                                              "</formats>"
                                              "</pivotTableDefinition>");
        // The last argument is the number of data fields and fixes the length of the result,
        // whatever the formats name.
        EXPECT_EQ(value_area_number_formats(root, dxfs(), 2), c.expected) << c.formats;
    }
}

TEST(PivotAreaFormats, TheLastFormatOfAFieldCounts) {
    std::vector<model::Style> styles = dxfs();
    // Style 1 now has a number format too, so both formats qualify for field 0 and only their
    // order decides between "0.0%" and "#,##0".
    styles[1].num_fmt = model::SharedText("#,##0");
    const XmlElement root =
        testing::tree("<pivotTableDefinition><formats><format dxfId=\"0\">" +
                      data_area("", "<x v=\"0\"/>") + "</format><format dxfId=\"1\">" +
                      data_area("", "<x v=\"0\"/>") + "</format></formats></pivotTableDefinition>");
    EXPECT_EQ(value_area_number_formats(root, styles, 1), (Formats{"#,##0"}));
    // With no data fields the result is empty, though both formats name item 0.
    EXPECT_EQ(value_area_number_formats(root, styles, 0), Formats{});
    // Without a formats element there is still one slot per field, left empty, so a caller can
    // index by field.
    EXPECT_EQ(value_area_number_formats(testing::tree("<pivotTableDefinition/>"), styles, 1),
              (Formats{std::nullopt}));
}

}  // namespace
}  // namespace calvix::xlsx
