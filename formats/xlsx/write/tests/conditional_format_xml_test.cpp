// formats/xlsx/write/tests/conditional_format_xml_test.cpp — priorities, every rule
// type, thresholds, data-bar extension entries.
#include "formats/xlsx/write/conditional_format_xml.h"

#include <gtest/gtest.h>

#include "formats/xlsx/write/tests/rules_test_support.h"

namespace calvix::xlsx {
namespace {

using model::CfRule;
using model::CfValueKind;
using model::CondFormat;

// Checks the XML written for conditional formats by comparing whole strings, so attribute order,
// escaping and omitted defaults all count. Small builders make a rule and attach it to B3:B9,
// rule_text writes and parses it, and each test compares the text. Two pieces of state run through
// the calls: the DxfList, which collects styles and supplies each dxfId, and the list from
// written_cf_priorities, which is matched to the formats by index. That same priority also forms
// the id that joins a solid data bar to its extension entry, so the block writer and the extension
// writer must be given the same list.
const RangeRef kB3B9{{2, 1}, {8, 1}};

// Sets the bold flag in the font and in dxf_stated, so the style both has the property and states
// it. The tests later look for font.bold in the collected list to see that this style arrived
// there.
model::Style bold_style() {
    model::Style s;
    s.font.bold = true;
    s.dxf_stated.bold = true;
    return s;
}

// The default range matters to the expected text: formulas are written relative to its first cell,
// which is why B3 turns up in them. The priority starts at 0 and stop_if_true at false; tests that
// need other values set them afterwards.
CondFormat format_of(CfRule rule, std::vector<RangeRef> ranges = {kB3B9}) {
    return CondFormat{std::move(ranges), std::move(rule), 0, false};
}

// The priority written is the argument, not format.priority, so callers choose it freely. The
// DxfList belongs to the caller and may grow here: a new list gives dxfId 0, while a list passed
// on from an earlier call keeps its ids. Parsing the result makes a badly formed element show up
// apart from the string comparison.
std::string rule_text(const CondFormat& format, std::uint32_t priority, DxfList& dxfs) {
    std::string out;
    write_conditional_format(out, format, priority, dxfs);
    testing::parse_fragment(out);
    return out;
}

CfValueKind num(double v) {
    return {CfValueKind::Number{v}};
}
CfValueKind pct(double v) {
    return {CfValueKind::Percent{v}};
}

// The stored values are turned into ranks from 1 upwards, returned in the order of the formats and
// not in sorted order. For 5, 2, 2 the two equal values keep their order and take 1 and 2, and the
// 5 takes 3.
TEST(WrittenCfPriorities, StableAscendingUnsignedOrder) {
    const auto priorities_of = [](std::vector<std::uint32_t> stored) {
        std::vector<CondFormat> formats;
        for (std::uint32_t p : stored) {
            formats.push_back(format_of({CfRule::Unique{bold_style()}}));
            formats.back().priority = p;
        }
        return written_cf_priorities(formats);
    };
    EXPECT_EQ(priorities_of({5, 2, 2}), (std::vector<std::uint32_t>{3, 1, 2}));
    EXPECT_EQ(priorities_of({5, 1, 5}), (std::vector<std::uint32_t>{2, 1, 3}));
    // Both large values would be negative as signed numbers and would sort before 0, giving 2, 1,
    // 3. The expected 3, 2, 1 holds only if they are compared as unsigned.
    EXPECT_EQ(priorities_of({0xFFFFFFFF, 0x80000000, 0}), (std::vector<std::uint32_t>{3, 2, 1}));
    EXPECT_TRUE(priorities_of({}).empty());
}

TEST(ConditionalFormatXml, StyledRules) {
    const model::Style style = bold_style();
    struct Case {
        CfRule rule;
        std::string xml;  // after `<cfRule `
    };
    // A leading "=" is dropped from formulas. Text rules carry their text twice with different
    // quoting: a"b becomes a&quot;b in the attribute, but "a""b" inside the formula, where the
    // quote is doubled as formula syntax. Quotes stay plain in element text, while < and > are
    // escaped. Values equal to the default leave no attribute, so the last AboveAverage case
    // writes neither aboveAverage, equalAverage nor stdDev.
    const Case cases[] = {
        {{CfRule::CellIs{model::RuleOperator::Between, "1", std::string("=A1*2"), style}},
         R"(type="cellIs" dxfId="0" priority="4" operator="between">)"
         R"(<formula>1</formula><formula>A1*2</formula></cfRule>)"},
        {{CfRule::CellIs{model::RuleOperator::GreaterOrEqual, "\"x<y\"", std::nullopt, style}},
         R"(type="cellIs" dxfId="0" priority="4" operator="greaterThanOrEqual">)"
         R"(<formula>"x&lt;y"</formula></cfRule>)"},
        {{CfRule::Expression{"=ISODD(ROW())", style}},
         R"(type="expression" dxfId="0" priority="4"><formula>ISODD(ROW())</formula></cfRule>)"},
        {{CfRule::ContainsText{"a\"b", style}},
         R"(type="containsText" dxfId="0" priority="4" operator="containsText" text="a&quot;b">)"
         R"(<formula>NOT(ISERROR(SEARCH("a""b",B3)))</formula></cfRule>)"},
        {{CfRule::NotContainsText{"x", style}},
         R"(type="notContainsText" dxfId="0" priority="4" operator="notContains" text="x">)"
         R"(<formula>ISERROR(SEARCH("x",B3))</formula></cfRule>)"},
        {{CfRule::BeginsWith{"<a", style}},
         R"(type="beginsWith" dxfId="0" priority="4" operator="beginsWith" text="&lt;a">)"
         R"(<formula>LEFT(B3,LEN("&lt;a"))="&lt;a"</formula></cfRule>)"},
        {{CfRule::EndsWith{"z", style}},
         R"(type="endsWith" dxfId="0" priority="4" operator="endsWith" text="z">)"
         R"(<formula>RIGHT(B3,LEN("z"))="z"</formula></cfRule>)"},
        {{CfRule::Blanks{style}},
         R"(type="containsBlanks" dxfId="0" priority="4"><formula>LEN(TRIM(B3))=0</formula></cfRule>)"},
        {{CfRule::NoBlanks{style}},
         R"(type="notContainsBlanks" dxfId="0" priority="4"><formula>LEN(TRIM(B3))&gt;0</formula>)"
         R"(</cfRule>)"},
        {{CfRule::Errors{style}},
         R"(type="containsErrors" dxfId="0" priority="4"><formula>ISERROR(B3)</formula></cfRule>)"},
        {{CfRule::NoErrors{style}},
         R"(type="notContainsErrors" dxfId="0" priority="4"><formula>NOT(ISERROR(B3))</formula>)"
         R"(</cfRule>)"},
        {{CfRule::Duplicate{style}}, R"(type="duplicateValues" dxfId="0" priority="4"></cfRule>)"},
        {{CfRule::Unique{style}}, R"(type="uniqueValues" dxfId="0" priority="4"></cfRule>)"},
        {{CfRule::Top10{true, true, 10, style}},
         R"(type="top10" dxfId="0" priority="4" percent="1" bottom="1" rank="10"></cfRule>)"},
        {{CfRule::Top10{false, false, 10, style}},
         R"(type="top10" dxfId="0" priority="4" rank="10"></cfRule>)"},
        {{CfRule::AboveAverage{true, false, 2, style}},
         R"(type="aboveAverage" dxfId="0" priority="4" aboveAverage="0" stdDev="2"></cfRule>)"},
        {{CfRule::AboveAverage{false, true, 0, style}},
         R"(type="aboveAverage" dxfId="0" priority="4" equalAverage="1"></cfRule>)"},
        {{CfRule::AboveAverage{false, false, 0, style}},
         R"(type="aboveAverage" dxfId="0" priority="4"></cfRule>)"},
    };
    for (const Case& c : cases) {
        // A new list for each case keeps the expected dxfId at 0; a shared one would make the
        // result depend on the cases before it.
        DxfList dxfs;
        EXPECT_EQ(rule_text(format_of(c.rule), 4, dxfs), "<cfRule " + c.xml);
        // ASSERT and not EXPECT, because the next line indexes the first style and must not run on
        // an empty list.
        ASSERT_EQ(dxfs.styles.size(), 1u);
        EXPECT_TRUE(dxfs.styles[0].font.bold);
    }
}

TEST(ConditionalFormatXml, TimePeriodFormulas) {
    // WEEKDAY counts from Sunday as 1. On a Wednesday it is 4, so lastWeek takes dates 4 to 10
    // days back, Saturday to the Sunday before it; thisWeek reaches 3 days either way; nextWeek
    // takes 4 to 10 days ahead. The month rules also compare the year, and EDATE carries January
    // back to December of the year before. The formulas are listed as they look after escaping,
    // hence &lt; and &gt;.
    const std::pair<std::string, std::string> cases[] = {
        {"today", "FLOOR(B3,1)=TODAY()"},
        {"Today", "FLOOR(B3,1)=TODAY()"},  // compared exactly: an unknown period
        {"yesterday", "FLOOR(B3,1)=TODAY()-1"},
        {"tomorrow", "FLOOR(B3,1)=TODAY()+1"},
        {"last7Days", "AND(TODAY()-FLOOR(B3,1)&lt;=6,FLOOR(B3,1)&lt;=TODAY())"},
        {"lastWeek",
         "AND(TODAY()-ROUNDDOWN(B3,0)&gt;=(WEEKDAY(TODAY())),TODAY()-ROUNDDOWN(B3,0)&lt;"
         "(WEEKDAY(TODAY())+7))"},
        {"thisWeek",
         "AND(TODAY()-ROUNDDOWN(B3,0)&lt;=WEEKDAY(TODAY())-1,ROUNDDOWN(B3,0)-TODAY()&lt;="
         "7-WEEKDAY(TODAY()))"},
        {"nextWeek",
         "AND(ROUNDDOWN(B3,0)-TODAY()&gt;(7-WEEKDAY(TODAY())),ROUNDDOWN(B3,0)-TODAY()&lt;"
         "(15-WEEKDAY(TODAY())))"},
        {"lastMonth", "AND(MONTH(B3)=MONTH(EDATE(TODAY(),0-1)),YEAR(B3)=YEAR(EDATE(TODAY(),0-1)))"},
        {"thisMonth", "AND(MONTH(B3)=MONTH(TODAY()),YEAR(B3)=YEAR(TODAY()))"},
        {"nextMonth", "AND(MONTH(B3)=MONTH(EDATE(TODAY(),0+1)),YEAR(B3)=YEAR(EDATE(TODAY(),0+1)))"},
    };
    for (const auto& [period, formula] : cases) {
        DxfList dxfs;
        const std::string out =
            rule_text(format_of({CfRule::TimePeriod{period, bold_style()}}), 1, dxfs);
        // The timePeriod attribute repeats the period exactly as given, even for "Today", whose
        // formula falls back to the one for today.
        EXPECT_EQ(out, R"(<cfRule type="timePeriod" dxfId="0" priority="1" timePeriod=")" + period +
                           R"("><formula>)" + formula + "</formula></cfRule>");
    }
}

TEST(ConditionalFormatXml, AnchorStopAndSharedDifferentialFormats) {
    // One list serves every call in this test, because the ids expected below depend on what the
    // earlier calls put into it.
    DxfList dxfs;
    // With no range there is no first cell to refer to, and the formula falls back to A1.
    CondFormat no_range = format_of({CfRule::Errors{bold_style()}}, {});
    no_range.stop_if_true = true;
    EXPECT_EQ(rule_text(no_range, 9, dxfs),
              R"(<cfRule type="containsErrors" dxfId="0" priority="9" stopIfTrue="1">)"
              R"(<formula>ISERROR(A1)</formula></cfRule>)");
    model::Style italic;
    italic.font.italic = true;
    // Row 4 and column 27, counted from zero, are AB5. The anchor is the top left cell of the
    // first range listed: A1 in the second range lies further up and to the left, yet the formula
    // uses AB5.
    const CondFormat second =
        format_of({CfRule::Blanks{italic}}, {{{4, 27}, {5, 28}}, {{0, 0}, {0, 0}}});
    EXPECT_NE(rule_text(second, 1, dxfs).find(R"(dxfId="1" priority="1"><formula>LEN(TRIM(AB5)))"),
              std::string::npos);
    // Writing the bold style again finds the entry it already has, so the id is 0 once more and
    // the list stays at two styles. Adding without looking for an equal style would give id 2.
    EXPECT_NE(rule_text(no_range, 2, dxfs).find(R"(dxfId="0")"), std::string::npos);
    EXPECT_EQ(dxfs.styles.size(), 2u);
}

TEST(ConditionalFormatXml, ColorScaleDataBarAndIconSet) {
    DxfList dxfs;
    // All thresholds are written first and all colours after them, so the pairs given here are
    // split up. The theme tint is held in thousandths, -250 becoming -0.25, and a plain RGB colour
    // gains an opaque FF in front. The formula sits in an attribute here, so its quotes are
    // escaped as well as & and <.
    const CfRule scale{CfRule::ColorScale{
        {{CfValueKind{CfValueKind::Min{}}, model::Color::rgb(0xF8696B)},
         {CfValueKind{CfValueKind::Percentile{50}}, model::Color::theme(4, -250)},
         {CfValueKind{CfValueKind::Formula{"=$A$1&\"<\""}}, model::Color::rgb(0x63BE7B)}}}};
    EXPECT_EQ(
        rule_text(format_of(scale), 3, dxfs),
        R"(<cfRule type="colorScale" priority="3"><colorScale><cfvo type="min"/>)"
        R"(<cfvo type="percentile" val="50"/><cfvo type="formula" val="$A$1&amp;&quot;&lt;&quot;"/>)"
        R"(<color rgb="FFF8696B"/><color theme="4" tint="-0.25"/><color rgb="FF63BE7B"/>)"
        R"(</colorScale></cfRule>)");

    // The empty colour is written as FF638EC6. The last flag asks for a solid fill, which the
    // plain dataBar element does not express, so the rule gains an extLst with an id built from
    // the priority: 7 gives an id ending in 000000000007.
    const CfRule solid{CfRule::DataBar{CfValueKind{CfValueKind::Min{}}, num(2.5), {}, false, true}};
    EXPECT_EQ(rule_text(format_of(solid), 7, dxfs),
              R"(<cfRule type="dataBar" priority="7"><dataBar><cfvo type="min"/>)"
              R"(<cfvo type="num" val="2.5"/><color rgb="FF638EC6"/></dataBar><extLst>)"
              R"(<ext uri="{B025F937-C7B1-47D3-B67F-A62EFF666E3E}" )"
              R"(xmlns:x14="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main">)"
              R"(<x14:id>{00000000-0000-0000-0000-000000000007}</x14:id></ext></extLst></cfRule>)");
    // A gradient bar gets no extLst and therefore no id. The flag after the colour hides the cell
    // values, written as showValue="0".
    CondFormat gradient = format_of({CfRule::DataBar{pct(10), CfValueKind{CfValueKind::Max{}},
                                                     model::Color::rgb(0x123456), true, false}});
    gradient.stop_if_true = true;
    EXPECT_EQ(rule_text(gradient, 7, dxfs),
              R"(<cfRule type="dataBar" priority="7" stopIfTrue="1"><dataBar showValue="0">)"
              R"(<cfvo type="percent" val="10"/><cfvo type="max"/><color rgb="FF123456"/>)"
              R"(</dataBar></cfRule>)");

    // Three thresholds for a set of four icons are taken as the bounds above the lowest icon, and
    // a bound of 0 percent is put in front of them.
    const CfRule icons{CfRule::IconSet{"4Rating", {pct(10), pct(20), num(30)}, true, false}};
    EXPECT_EQ(rule_text(format_of(icons), 1, dxfs),
              R"(<cfRule type="iconSet" priority="1"><iconSet iconSet="4Rating" reverse="1" )"
              R"(showValue="0"><cfvo type="percent" val="0"/><cfvo type="percent" val="10"/>)"
              R"(<cfvo type="percent" val="20"/><cfvo type="num" val="30"/></iconSet></cfRule>)");
    EXPECT_TRUE(dxfs.styles.empty()) << "scales, bars and icons refer to no differential format";
}

TEST(ConditionalFormatXml, IconSetThresholdCounts) {
    // Cuts out the run of cfvo elements, from the first one up to the closing iconSet tag, so the
    // cases compare the thresholds alone.
    const auto cfvos = [](std::string set, std::vector<CfValueKind> thresholds) {
        DxfList dxfs;
        const std::string out = rule_text(
            format_of({CfRule::IconSet{std::move(set), std::move(thresholds), false, true}}), 1,
            dxfs);
        const std::size_t open = out.find("<cfvo");
        return out.substr(open, out.find("</iconSet>") - open);
    };
    // The lowest bound, which the writer adds whenever the thresholds given do not fill every icon
    // by themselves.
    const std::string p0 = R"(<cfvo type="percent" val="0"/>)";
    // One threshold fits neither four icons nor the three bounds above the lowest, so it is
    // discarded and even steps of 100 / 4 are written: 0, 25, 50, 75.
    EXPECT_EQ(cfvos("4Rating", {num(1)}),
              p0 + R"(<cfvo type="percent" val="25"/><cfvo type="percent" val="50"/>)"
                   R"(<cfvo type="percent" val="75"/>)");
    // Even steps are rounded to whole percents: 100 / 3 gives 33 and 200 / 3 gives 67.
    EXPECT_EQ(cfvos("3Arrows", {}),
              p0 + R"(<cfvo type="percent" val="33"/><cfvo type="percent" val="67"/>)");
    EXPECT_EQ(cfvos("", {num(1), num(2)}),
              p0 + R"(<cfvo type="num" val="1"/><cfvo type="num" val="2"/>)");
    // As many thresholds as icons are written unchanged, with no 0 percent bound in front.
    EXPECT_EQ(cfvos("5Quarters", {num(1), num(2), num(3), num(4), num(5)}),
              R"(<cfvo type="num" val="1"/><cfvo type="num" val="2"/><cfvo type="num" val="3"/>)"
              R"(<cfvo type="num" val="4"/><cfvo type="num" val="5"/>)");
    // Six thresholds under this name are not used; the result is five even steps of 20 percent.
    EXPECT_EQ(cfvos("9x", {num(1), num(2), num(3), num(4), num(5), num(6)}),
              p0 + R"(<cfvo type="percent" val="20"/><cfvo type="percent" val="40"/>)"
                   R"(<cfvo type="percent" val="60"/><cfvo type="percent" val="80"/>)");
}

TEST(ConditionalFormatXml, BlockAndDataBarExtension) {
    model::Sheet sheet("S");
    const CfRule solid{CfRule::DataBar{CfValueKind{CfValueKind::Min{}},
                                       CfValueKind{CfValueKind::Formula{"=MAX($B$1:$B$9)&\"\""}},
                                       {},
                                       false,
                                       true}};
    const CfRule gradient{CfRule::DataBar{num(0), pct(100), {}, true, true}};
    // The position in this vector links a format to its priority, so the order must stay the same
    // for every call below.
    std::vector<CondFormat> formats{
        format_of(solid, {}),  // no range: takes a priority, writes nothing
        format_of(solid, {{{0, 0}, {9, 0}}, {{0, 2}, {9, 2}}}),
        format_of({CfRule::Unique{bold_style()}}),
        format_of(gradient),
    };
    formats[0].priority = 1;
    formats[1].priority = 5;
    formats[2].priority = 2;
    formats[3].priority = 3;
    sheet.cond_formats.write() = formats;
    // The stored values 1, 5, 2, 3 close up to 1, 4, 2, 3. The format without ranges still uses up
    // number 1; skipping it would shift the others and change the id of the bar.
    const std::vector<std::uint32_t> priorities = written_cf_priorities(formats);
    EXPECT_EQ(priorities, (std::vector<std::uint32_t>{1, 4, 2, 3}));

    DxfList dxfs;
    std::string block;
    write_conditional_formatting(block, sheet, priorities, dxfs, {});
    const XmlElement root = testing::parse_fragment(block);
    // Three elements for four formats, in the order of the vector and not by priority: the bar
    // with priority 4 comes first. The last two share the range B3:B9 but still get an element
    // each.
    ASSERT_EQ(root.children.size(), 3u);
    EXPECT_EQ(root.children[0].attr("sqref"), "A1:A10 C1:C10");
    EXPECT_EQ(root.children[1].attr("sqref"), "B3:B9");
    EXPECT_EQ(root.children[1].children[0].attr("priority"), "2");
    EXPECT_EQ(root.children[2].children[0].attr("priority"), "3");

    ASSERT_TRUE(has_solid_data_bars(sheet));
    std::string ext;
    write_data_bar_extension(ext, sheet, priorities, {});
    // The extension repeats the rule with its own x14 threshold elements and its ranges, and only
    // the solid bar appears in it. The formula is element text here, so its quotes stay plain
    // while & is escaped.
    EXPECT_EQ(ext, R"(<ext uri="{78C0D931-6437-407d-A8A1-0F90B4350D7D}" )"
                   R"(xmlns:x14="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main" )"
                   R"(xmlns:xm="http://schemas.microsoft.com/office/excel/2006/main">)"
                   R"(<x14:conditionalFormattings><x14:conditionalFormatting>)"
                   R"(<x14:cfRule type="dataBar" id="{00000000-0000-0000-0000-000000000004}">)"
                   R"(<x14:dataBar gradient="0"><x14:cfvo type="min"/><x14:cfvo type="formula">)"
                   R"(<xm:f>MAX($B$1:$B$9)&amp;""</xm:f></x14:cfvo></x14:dataBar></x14:cfRule>)"
                   R"(<xm:sqref>A1:A10 C1:C10</xm:sqref></x14:conditionalFormatting>)"
                   R"(</x14:conditionalFormattings></ext>)");
    testing::parse_fragment("<extLst>" + ext + "</extLst>");
    std::string cf_rule_of_bar;
    // The rule in the main block must carry the same id as the extension entry, or the two halves
    // of the bar would no longer belong together. Both get the 4 from priorities[1].
    write_conditional_format(cf_rule_of_bar, formats[1], priorities[1], dxfs);
    EXPECT_NE(cf_rule_of_bar.find("{00000000-0000-0000-0000-000000000004}"), std::string::npos);

    // Gradient bars and bars without ranges need no extension.
    sheet.cond_formats.write() = {format_of(gradient), format_of(solid, {})};
    EXPECT_FALSE(has_solid_data_bars(sheet));
    std::string none;
    // The writer is called here although has_solid_data_bars said no, to show that it adds nothing
    // by itself, not even an empty ext element.
    write_data_bar_extension(none, sheet, written_cf_priorities(*sheet.cond_formats), {});
    EXPECT_EQ(none, "");
}

TEST(ConditionalFormatXml, ThresholdElements) {
    // Each value is paired with its two spellings. The plain cfvo keeps the value in a val
    // attribute, where quotes must be escaped; the x14 form keeps it in an xm:f child, where they
    // need not be. Min and Max have no value in either form. CONCAT gains the _xlfn. prefix in
    // both, as the file format stores newer functions that way.
    const std::pair<CfValueKind, std::pair<std::string, std::string>> cases[] = {
        {{CfValueKind::Min{}}, {R"(<cfvo type="min"/>)", R"(<x14:cfvo type="min"/>)"}},
        {{CfValueKind::Max{}}, {R"(<cfvo type="max"/>)", R"(<x14:cfvo type="max"/>)"}},
        {num(-0.125),
         {R"(<cfvo type="num" val="-0.125"/>)",
          R"(<x14:cfvo type="num"><xm:f>-0.125</xm:f></x14:cfvo>)"}},
        {pct(33),
         {R"(<cfvo type="percent" val="33"/>)",
          R"(<x14:cfvo type="percent"><xm:f>33</xm:f></x14:cfvo>)"}},
        {{CfValueKind::Percentile{90}},
         {R"(<cfvo type="percentile" val="90"/>)",
          R"(<x14:cfvo type="percentile"><xm:f>90</xm:f></x14:cfvo>)"}},
        {{CfValueKind::Formula{"=A1<CONCAT(\"x\")"}},
         {R"x(<cfvo type="formula" val="A1&lt;_xlfn.CONCAT(&quot;x&quot;)"/>)x",
          R"x(<x14:cfvo type="formula"><xm:f>A1&lt;_xlfn.CONCAT("x")</xm:f></x14:cfvo>)x"}},
    };
    for (const auto& [value, xml] : cases) {
        std::string plain;
        cfvo_xml(plain, value);
        std::string x14;
        x14_cfvo_xml(x14, value);
        EXPECT_EQ(plain, xml.first);
        EXPECT_EQ(x14, xml.second);
    }
    // Formula text doubles the quotes inside it and adds one at each end; XML escaping is a
    // separate step and does not happen here.
    EXPECT_EQ(formula_string_literal("say \"hi\""), "\"say \"\"hi\"\"\"");
}

}  // namespace
}  // namespace calvix::xlsx
