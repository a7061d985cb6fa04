// formats/xlsx/write/tests/auto_filter_xml_test.cpp — autoFilter elements for every
// criterion kind, colour filters through the differential format list.
#include "formats/xlsx/write/auto_filter_xml.h"

#include <gtest/gtest.h>

#include "formats/xlsx/write/tests/rules_test_support.h"

namespace calvix::xlsx {
namespace {

using model::FilterCriterion;

// Checks the XML that write_auto_filter appends for a filter over A1:D20, as exact text. Criteria
// go through filter_text, which requires the fixed autoFilter and filterColumn wrapper and cuts it
// off, so a test states just the element of its criterion. Colour criteria also put a format into
// the DxfList passed in and refer to it by index, so the tests look at that list as well as at the
// text.
const RangeRef kRange{{0, 0}, {19, 3}};  // A1:D20

// The caller owns the list, so several calls can share one and show that indexes carry over from
// one filter to the next.
std::string filter_text(const FilterCriterion& criterion, DxfList& dxfs) {
    std::string out;
    write_auto_filter(out, kRange, {{2, criterion}}, dxfs);
    testing::parse_fragment(out);
    const std::string head = R"(<autoFilter ref="A1:D20"><filterColumn colId="2">)";
    const std::string tail = "</filterColumn></autoFilter>";
    EXPECT_TRUE(out.starts_with(head) && out.ends_with(tail)) << out;
    return out.substr(head.size(), out.size() - head.size() - tail.size());
}

TEST(AutoFilterXml, NoColumnsGivesAnEmptyElement) {
    DxfList dxfs;
    std::string out;
    write_auto_filter(out, kRange, {}, dxfs);
    EXPECT_EQ(out, R"(<autoFilter ref="A1:D20"/>)");
}

TEST(AutoFilterXml, CriterionElements) {
    using C = FilterCriterion;
    // Attributes at their default are left out: "=" and an empty operator both write no operator,
    // since the format then takes equal, and top="0" appears just for the bottom items. Blanks
    // around an operator are dropped, so " <> " still gives notEqual.
    const std::pair<FilterCriterion, std::string> cases[] = {
        {{C::Values{{"North", "South"}, true}},
         R"(<filters blank="1"><filter val="North"/><filter val="South"/></filters>)"},
        {{C::Values{{"a&\"b\""}, false}},
         R"(<filters><filter val="a&amp;&quot;b&quot;"/></filters>)"},
        {{C::Custom{{">=", "10"}, C::Condition{"<", "20"}, true}},
         R"(<customFilters and="1"><customFilter operator="greaterThanOrEqual" val="10"/>)"
         R"(<customFilter operator="lessThan" val="20"/></customFilters>)"},
        {{C::Custom{{" <> ", "x"}, std::nullopt, false}},
         R"(<customFilters><customFilter operator="notEqual" val="x"/></customFilters>)"},
        {{C::Custom{{"=", "a*"}, C::Condition{"", "<b>"}, false}},
         R"(<customFilters><customFilter val="a*"/><customFilter val="&lt;b&gt;"/>)"
         R"(</customFilters>)"},
        {{C::Custom{{"<=", "1"}, C::Condition{">", "0"}, false}},
         R"(<customFilters><customFilter operator="lessThanOrEqual" val="1"/>)"
         R"(<customFilter operator="greaterThan" val="0"/></customFilters>)"},
        {{C::Top10{true, true, 5}}, R"(<top10 top="0" percent="1" val="5"/>)"},
        {{C::Top10{false, false, 10}}, R"(<top10 val="10"/>)"},
        {{C::AboveAverage{true}}, R"(<dynamicFilter type="aboveAverage"/>)"},
        {{C::AboveAverage{false}}, R"(<dynamicFilter type="belowAverage"/>)"},
        {{C::Icon{"3Arrows", 2}}, R"(<iconFilter iconSet="3Arrows" iconId="2"/>)"},
        {{C::Icon{"5Quarters", std::nullopt}}, R"(<iconFilter iconSet="5Quarters"/>)"},
    };
    for (const auto& [criterion, xml] : cases) {
        DxfList dxfs;
        EXPECT_EQ(filter_text(criterion, dxfs), xml);
        // These kinds are described fully by their own element; an entry here would be a stray
        // format in the saved styles.
        EXPECT_TRUE(dxfs.styles.empty());
    }
}

TEST(AutoFilterXml, ColourFiltersShareTheirDifferentialFormat) {
    using C = FilterCriterion;
    DxfList dxfs;
    const model::Color red = model::Color::rgb(0xFF0000);
    EXPECT_EQ(filter_text({C::FillColor{red}}, dxfs), R"(<colorFilter dxfId="0"/>)");
    // The same colour again (on another sheet of the same save) reuses it.
    EXPECT_EQ(filter_text({C::FillColor{red}}, dxfs), R"(<colorFilter dxfId="0"/>)");
    // The same red as a font colour is another format, hence index 1; cellColor="0" says that the
    // font is compared, not the fill.
    EXPECT_EQ(filter_text({C::FontColor{red}}, dxfs), R"(<colorFilter dxfId="1" cellColor="0"/>)");
    ASSERT_EQ(dxfs.styles.size(), 2u);
    EXPECT_EQ(dxfs.styles[0].fill.pattern, model::PatternType::Solid);
    EXPECT_EQ(dxfs.styles[0].fill.fg, red);
    EXPECT_TRUE(dxfs.styles[0].fill.bg.is_auto());
    EXPECT_EQ(dxfs.styles[1].fill.pattern, model::PatternType::None);
    EXPECT_EQ(dxfs.styles[1].font.color, red);
    EXPECT_EQ(dxfs.styles[1].font.name, "Calibri");
}

}  // namespace
}  // namespace calvix::xlsx
