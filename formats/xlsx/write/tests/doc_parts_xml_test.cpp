// formats/xlsx/write/tests/doc_parts_xml_test.cpp — the fixed workbook-level parts.
#include "formats/xlsx/write/doc_parts_xml.h"

#include <gtest/gtest.h>

#include "formats/xlsx/write/tests/write_test_support.h"

namespace calvix::xlsx {
namespace {

using testing::xml_wellformedness_error;

// Checks the small workbook parts whose text hardly depends on the sheets: document properties,
// persons, metadata and shared strings. Most tests build the input, search the result for the
// stretch of XML that matters and then have the whole part checked for well-formedness. With no
// properties set, just the root elements and the application name may remain.
TEST(DocPartsXml, EmptyPropertiesWriteOnlyTheRootsAndTheApplication) {
    const model::DocProps none;
    const std::string core = core_properties_xml(none);
    EXPECT_TRUE(
        core.ends_with("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                       "</cp:coreProperties>"));
    EXPECT_EQ(app_properties_xml(none).substr(kXmlDeclaration.size()),
              "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/"
              "extended-properties\" xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/"
              "2006/docPropsVTypes\"><Application>Tessary</Application></Properties>");
}

TEST(DocPartsXml, PropertiesInOrderEscapedAndBlankTextsKept) {
    model::DocProps props;
    // The fields are set out of order on purpose: the writer has its own fixed order, from title
    // to description. The company goes to the other part, and its three spaces are kept, as only
    // empty text is left out.
    props.description = "d<e>";
    props.title = "T";
    props.author = "A & B";
    props.keywords = "k";
    props.subject = "s";
    props.company = "   ";
    const std::string core = core_properties_xml(props);
    EXPECT_NE(core.find("<dc:title>T</dc:title><dc:subject>s</dc:subject><dc:creator>A &amp; "
                        "B</dc:creator><cp:keywords>k</cp:keywords><dc:description>d&lt;e&gt;"
                        "</dc:description></cp:coreProperties>"),
              std::string::npos);
    EXPECT_NE(app_properties_xml(props).find("<Company>   </Company>"), std::string::npos);
    EXPECT_EQ(xml_wellformedness_error(core), std::nullopt);
}

TEST(DocPartsXml, PersonIdsCountInUpperCaseHex) {
    EXPECT_EQ(person_id(0), "{00000000-0000-4000-8002-000000000000}");
    EXPECT_EQ(person_id(10), "{00000000-0000-4000-8002-00000000000A}");
    // The index fills the last twelve hex digits, which hold 48 bits. One past the largest value
    // wraps round to the id of index 0.
    EXPECT_EQ(person_id(0xFFFF'FFFF'FFFFull + 1), "{00000000-0000-4000-8002-000000000000}");
    // A person's id comes from the position in this list, so the second name gets the id ending in
    // 1; reordering the names would change the ids.
    const std::vector<std::string> persons = {"Ann", "B \"Bo\"", "C"};
    const std::string xml = persons_xml(persons);
    EXPECT_NE(xml.find("<person displayName=\"B &quot;Bo&quot;\" "
                       "id=\"{00000000-0000-4000-8002-000000000001}\" userId=\"B &quot;Bo&quot;\" "
                       "providerId=\"None\"/>"),
              std::string::npos);
    EXPECT_EQ(xml_wellformedness_error(xml), std::nullopt);
}

TEST(DocPartsXml, FixedPartsAreWellFormedAndTheMetadataPartHasItsSize) {
    EXPECT_EQ(dynamic_array_metadata_xml().size(), 732u);
    EXPECT_EQ(xml_wellformedness_error(dynamic_array_metadata_xml()), std::nullopt);
    EXPECT_EQ(xml_wellformedness_error(feature_property_bag_xml()), std::nullopt);
}

TEST(DocPartsXml, SharedStringsCountReferencesAndFindPhoneticsByText) {
    SharedStringTable table;
    table.intern("x");
    table.intern(" y");
    // The repeated text adds a reference but no new entry, which gives count 3 against uniqueCount
    // 2.
    table.intern("x");
    model::PhoneticString reading;
    reading.text = "x";
    // The run covers characters 0 up to but not including 1, written as sb and eb. The reading is
    // attached to the entry whose text equals "x", so " y" gets none; that entry needs xml:space
    // to keep its leading space.
    reading.runs.push_back({0, 1, "ekkusu"});
    const std::vector<model::PhoneticString> phonetics = {reading};
    const std::string xml = shared_strings_xml(table, phonetics);
    EXPECT_NE(xml.find("count=\"3\" uniqueCount=\"2\"><si><t>x</t><rPh sb=\"0\" eb=\"1\"><t>"
                       "ekkusu</t></rPh></si><si><t xml:space=\"preserve\"> y</t></si></sst>"),
              std::string::npos)
        << xml;
    EXPECT_EQ(xml_wellformedness_error(xml), std::nullopt);
}

}  // namespace
}  // namespace calvix::xlsx
