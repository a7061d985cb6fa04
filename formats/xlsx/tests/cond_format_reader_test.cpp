// formats/xlsx/tests/cond_format_reader_test.cpp — every conditional-format rule
// type, thresholds, styles, extension ids and the range-cell budget.
#include "formats/xlsx/cond_format_reader.h"

#include <gtest/gtest.h>

#include "formats/shared/tests/zip_builder.h"
#include "formats/xlsx/tests/xml_fixture.h"

namespace calvix::xlsx {
namespace {

using model::CfRule;
using model::CfValueKind;
using model::Color;
using model::Style;
using testing::tree;

// The style that dxfId 0 stands for in these tests. It sets the bold value and also the flag that
// the format states it, so the expected styles carry both.
Style bold() {
    Style s;
    s.font.bold = true;
    s.dxf_stated.bold = true;
    return s;
}

struct Fixture {
    XlsxReadContext ctx = testing::context_of({});
    model::Sheet sheet{"S"};

    // With a single differential format, index 0 is the bold style and every higher dxfId is past
    // the end.
    Fixture() { ctx.dxfs = {bold()}; }

    // Can be called several times on one fixture: formats, notes and the count of range cells
    // carry over from one element to the next, as they do within a sheet.
    void read(std::string_view text) { read_conditional_formats(ctx, tree(text), sheet); }
    const std::vector<model::CondFormat>& formats() const { return *sheet.cond_formats; }
};

// One rule under A1:B2, read alone.
std::optional<CfRule> rule_of(std::string_view rule) {
    Fixture f;
    f.read("<conditionalFormatting sqref='A1:B2'>" + std::string(rule) +
           "</conditionalFormatting>");
    // Gives nothing unless exactly one format was kept, so a dropped rule shows up as a failed
    // comparison and not as a read past the end of the list.
    if (f.formats().size() != 1) return std::nullopt;
    return f.formats()[0].rule;
}

CfValueKind num(double v) {
    return {CfValueKind::Number{v}};
}
CfValueKind formula(std::string text) {
    return {CfValueKind::Formula{std::move(text)}};
}
const CfValueKind kMin{CfValueKind::Min{}};
const CfValueKind kMax{CfValueKind::Max{}};

// Besides the plain form of each type, the cases fix what stands in for missing or bad attributes:
// no operator means between, a rank that is no number means 10, a stdDev of 5 is cut to 3, no
// period means today, and no icon set name means 3TrafficLights1. A data bar with one threshold
// gets the maximum as its second, and one without a color gets the automatic color.
TEST(CondFormatReader, EveryRuleType) {
    const Style b = bold();
    // Surplus children are ignored. The third formula of a cellIs rule is dropped, a color scale
    // with three thresholds and two colors has two stops, and a data bar takes its first two
    // thresholds and its first color. Formulas are trimmed and lose the _xlfn. prefix. A
    // containsText rule takes its text attribute, not its formula.
    struct Case {
        const char* xml;
        CfRule rule;
    } cases[] = {
        {"<cfRule type='cellIs' dxfId='0' operator='greaterThan'><formula>10</formula></cfRule>",
         {CfRule::CellIs{model::RuleOperator::Greater, "10", std::nullopt, b}}},
        {"<cfRule type='cellIs' dxfId='0' operator='between'><formula>1</formula>"
         "<formula> $C$1 </formula><formula>3</formula></cfRule>",
         {CfRule::CellIs{model::RuleOperator::Between, "1", "$C$1", b}}},
        {"<cfRule type='cellIs' dxfId='0'/>",
         {CfRule::CellIs{model::RuleOperator::Between, "", std::nullopt, b}}},
        {"<cfRule type='expression' dxfId='0'><formula>_xlfn.XOR(A1,B1)</formula></cfRule>",
         {CfRule::Expression{"XOR(A1,B1)", b}}},
        {"<cfRule type='containsText' dxfId='0' text='ab&quot;c'><formula>x</formula></cfRule>",
         {CfRule::ContainsText{"ab\"c", b}}},
        {"<cfRule type='notContainsText' dxfId='0' text='x'/>", {CfRule::NotContainsText{"x", b}}},
        {"<cfRule type='beginsWith' dxfId='0' text='pre'/>", {CfRule::BeginsWith{"pre", b}}},
        {"<cfRule type='endsWith' dxfId='0'/>", {CfRule::EndsWith{"", b}}},
        {"<cfRule type='containsBlanks' dxfId='0'/>", {CfRule::Blanks{b}}},
        {"<cfRule type='notContainsBlanks' dxfId='0'/>", {CfRule::NoBlanks{b}}},
        {"<cfRule type='containsErrors' dxfId='0'/>", {CfRule::Errors{b}}},
        {"<cfRule type='notContainsErrors' dxfId='0'/>", {CfRule::NoErrors{b}}},
        {"<cfRule type='duplicateValues' dxfId='0'/>", {CfRule::Duplicate{b}}},
        {"<cfRule type='uniqueValues' dxfId='0'/>", {CfRule::Unique{b}}},
        {"<cfRule type='top10' dxfId='0' bottom='1' percent='true' rank='5'/>",
         {CfRule::Top10{true, true, 5, b}}},
        {"<cfRule type='top10' dxfId='0' rank='x'/>", {CfRule::Top10{false, false, 10, b}}},
        {"<cfRule type='aboveAverage' dxfId='0' aboveAverage='0' stdDev='5'/>",
         {CfRule::AboveAverage{true, false, 3, b}}},
        {"<cfRule type='aboveAverage' dxfId='0' aboveAverage='yes' equalAverage='1' stdDev='2'/>",
         {CfRule::AboveAverage{false, true, 2, b}}},
        {"<cfRule type='timePeriod' dxfId='0' timePeriod='last7Days'/>",
         {CfRule::TimePeriod{"last7Days", b}}},
        {"<cfRule type='timePeriod' dxfId='0'/>", {CfRule::TimePeriod{"today", b}}},
        {"<cfRule type='colorScale' dxfId='0'><colorScale><cfvo type='min'/>"
         "<cfvo type='percentile' val='50'/><cfvo type='max'/><color rgb='FFF8696B'/>"
         "<color theme='4'/></colorScale></cfRule>",
         {CfRule::ColorScale{{{kMin, Color::rgb(0xF8696B)},
                              {CfValueKind{CfValueKind::Percentile{50}}, Color::theme(4)}}}}},
        {"<cfRule type='dataBar'><dataBar><cfvo type='min'/></dataBar></cfRule>",
         {CfRule::DataBar{kMin, kMax, Color::automatic(), true, true}}},
        {"<cfRule type='dataBar'><dataBar showValue='0'><cfvo type='num' val='1'/>"
         "<cfvo type='percent' val='90'/><cfvo type='max'/><color rgb='FF638EC6'/>"
         "<color rgb='FF000000'/></dataBar></cfRule>",
         {CfRule::DataBar{num(1), CfValueKind{CfValueKind::Percent{90}}, Color::rgb(0x638EC6), true,
                          false}}},
        {"<cfRule type='iconSet'><iconSet><cfvo type='percent' val='0'/></iconSet></cfRule>",
         {CfRule::IconSet{"3TrafficLights1", {CfValueKind{CfValueKind::Percent{0}}}, false, true}}},
        {"<cfRule type='iconSet'><iconSet iconSet='5Arrows' reverse='1' showValue='false'/>"
         "</cfRule>",
         {CfRule::IconSet{"5Arrows", {}, true, false}}},
    };
    // The XML is printed with a failure, as it is the only thing that tells the cases apart.
    for (const Case& c : cases) EXPECT_EQ(rule_of(c.xml), c.rule) << c.xml;
}

// Minimum and maximum ignore any value given with them, and the automatic kinds read the same as
// the plain ones. A missing or unknown type is taken as a number. The val attribute wins over an f
// child when both are there. "1e999" is too large for a double, so it is kept as a formula, as
// other text that is no number is.
TEST(CondFormatReader, ThresholdKinds) {
    struct Case {
        const char* xml;
        CfValueKind value;
    } cases[] = {
        {"<cfvo type='min' val='5'/>", kMin},
        {"<cfvo type='autoMin'/>", kMin},
        {"<cfvo type='max'/>", kMax},
        {"<cfvo type='autoMax' val='1'/>", kMax},
        {"<cfvo type='num' val=' 2.5 '/>", num(2.5)},
        {"<cfvo val='7'/>", num(7)},
        {"<cfvo type='other' val='-1e3'/>", num(-1000)},
        {"<cfvo type='percent' val='25'/>", CfValueKind{CfValueKind::Percent{25}}},
        {"<cfvo type='percentile' val='90'/>", CfValueKind{CfValueKind::Percentile{90}}},
        {"<cfvo type='formula' val='$A$1*2'/>", formula("$A$1*2")},
        {"<cfvo type='formula' val='3'/>", formula("3")},
        {"<cfvo type='formula'/>", formula("")},
        // A value that is no number becomes a formula threshold.
        {"<cfvo type='num' val='$B$2'/>", formula("$B$2")},
        {"<cfvo type='percent' val='1e999'/>", formula("1e999")},
        {"<cfvo type='num'/>", formula("")},
        // The extension form carries its value in an f child.
        {"<cfvo type='num'><f>4</f></cfvo>", num(4)},
        {"<cfvo type='num'><f>Sheet2!$A$1</f></cfvo>", formula("Sheet2!$A$1")},
        {"<cfvo type='num' val='1'><f>4</f></cfvo>", num(1)},
    };
    for (const Case& c : cases) EXPECT_EQ(read_cfvo(tree(c.xml)), c.value) << c.xml;
}

// Each rule becomes a record of its own with a full copy of the element's ranges. A priority that
// is no number reads as 0.
TEST(CondFormatReader, RecordsShareRangesAndKeepPriorityAndStop) {
    Fixture f;
    f.read(
        "<conditionalFormatting sqref='A1:A3 C5'>"
        "<cfRule type='duplicateValues' dxfId='0' priority='4' stopIfTrue='1'/>"
        "<cfRule type='uniqueValues' dxfId='7' priority='x'/></conditionalFormatting>");
    ASSERT_EQ(f.formats().size(), 2u);
    const std::vector<RangeRef> ranges = {*parse_range_ref("A1:A3"), *parse_range_ref("C5")};
    EXPECT_EQ(f.formats()[0], (model::CondFormat{ranges, {CfRule::Duplicate{bold()}}, 4, true}));
    // A dxfId past the differential formats gives the default style.
    EXPECT_EQ(f.formats()[1], (model::CondFormat{ranges, {CfRule::Unique{Style{}}}, 0, false}));
    // The dxfId out of range falls back without leaving an import note.
    EXPECT_TRUE(f.ctx.notes.empty());
}

TEST(CondFormatReader, DroppedElementsAndRules) {
    Fixture f;
    // No sqref at all; the next element has one that does not parse. Either way the rule has no
    // cells to apply to.
    f.read("<conditionalFormatting><cfRule type='containsBlanks'/></conditionalFormatting>");
    f.read(
        "<conditionalFormatting sqref='not a range'><cfRule type='containsBlanks'/>"
        "</conditionalFormatting>");
    // These types are known, but each lacks the child element that holds its settings, so they are
    // dropped without a note, unlike an unknown type.
    f.read(
        "<conditionalFormatting sqref='A1'><cfRule type='dataBar'/><cfRule type='colorScale'/>"
        "<cfRule type='iconSet'/></conditionalFormatting>");
    EXPECT_TRUE(f.formats().empty());
    EXPECT_TRUE(f.ctx.notes.empty());
    // Type names are matched by exact case, so "CellIs" is as unknown as "sparkle". An unknown
    // type ends only its own rule: the last one in the element is still read.
    f.read(
        "<conditionalFormatting sqref='A1'><cfRule type='sparkle'/><cfRule type='sparkle'/>"
        "<cfRule type=''/><cfRule type='CellIs'/><cfRule type='containsBlanks'/>"
        "</conditionalFormatting>");
    ASSERT_EQ(f.formats().size(), 1u);
    // Two sparkle rules leave one note, so the same message is not repeated.
    EXPECT_EQ(f.ctx.notes, (ImportNotes{"conditional format type \"sparkle\" is not supported",
                                        "conditional format type \"\" is not supported",
                                        "conditional format type \"CellIs\" is not supported"}));
}

TEST(CondFormatReader, ExtensionIdsNameTheRecordsTheyBelongTo) {
    Fixture f;
    // Puts one record ahead of the others, so that an index counted within an element would differ
    // from one counted over the whole sheet.
    f.read(
        "<conditionalFormatting sqref='A1'><cfRule "
        "type='containsBlanks'/></conditionalFormatting>");
    f.read(
        "<conditionalFormatting sqref='B1:B9'>"
        "<cfRule type='dataBar'><dataBar/><extLst><ext uri='{x}'><other/></ext>"
        "<ext uri='{B025F937-C7B1-47D3-B67F-A62EFF666E3E}'><x14:id xmlns:x14='urn:x14'> "
        "{0000-1} </x14:id></ext></extLst></cfRule>"
        "<cfRule type='dataBar'><dataBar/><extLst><ext><id> </id></ext></extLst></cfRule>"
        "<cfRule type='sparkle'><extLst><ext><id>{0000-2}</id></ext></extLst></cfRule>"
        "</conditionalFormatting>");
    // The sparkle rule made no record, and so its id is not listed either.
    ASSERT_EQ(f.formats().size(), 3u);
    // The id belongs to record 1, the first rule of the second element. It is found in the second
    // ext, after one that has no id, and its spaces are trimmed. The blank id of the other data
    // bar is left out.
    EXPECT_EQ(f.ctx.extension_ids,
              (std::vector<std::pair<std::string, std::size_t>>{{"{0000-1}", 1}}));
}

// Every rule counts the cells of the sqref again, so the number of rules multiplies the cost of
// the element.
std::string cells_element(std::string_view sqref, int rules) {
    std::string text = "<conditionalFormatting sqref='" + std::string(sqref) + "'>";
    for (int i = 0; i < rules; ++i) text += "<cfRule type='containsErrors'/>";
    return text + "</conditionalFormatting>";
}

TEST(CondFormatReader, RangeCellBudgetAtItsEdge) {
    const std::string note = "conditional formats past 4000000 kept range cells were dropped";
    // The ranges of the formats kept count together, each format's own: four
    // rules over 1,000,000 cells are at the limit and kept; one more cell
    // ends the next element.
    Fixture at;
    // A1:J100000 is 10 columns by 100,000 rows, 1,000,000 cells; four rules make exactly
    // 4,000,000, so the limit itself is still allowed.
    at.read(cells_element("A1:J100000", 4));
    EXPECT_EQ(at.formats().size(), 4u);
    EXPECT_TRUE(at.ctx.notes.empty());
    // A single cell brings the total to 4,000,001. The formats kept before it stay.
    at.read(cells_element("Z1", 1));
    EXPECT_EQ(at.formats().size(), 4u);
    EXPECT_EQ(at.ctx.notes, ImportNotes{note});

    // A fourth rule of 1,000,001 cells passes it: the rest of the element
    // is not read.
    Fixture over;
    // Both ranges of the sqref count, 1,000,001 cells for each rule. Three rules make 3,000,003,
    // and the fourth would make 4,000,004. The fifth rule is not tried, and the limit leaves one
    // note, not one for each dropped rule.
    over.read(cells_element("A1:J100000 A100001", 5));
    EXPECT_EQ(over.formats().size(), 3u);
    EXPECT_EQ(over.ctx.notes, ImportNotes{note});

    // Two whole columns after a few small formats: 2,097,152 cells and the
    // small ones' 30 are far below the limit, and kept.
    Fixture columns;
    columns.read(cells_element("A1:A10", 3));
    // Whole columns count at full height, 2 x 1,048,576 cells, whether or not the sheet has any
    // values in them.
    columns.read(cells_element("F1:G1048576", 1));
    EXPECT_EQ(columns.formats().size(), 4u);
    EXPECT_TRUE(columns.ctx.notes.empty());

    // Whole-sheet ranges saturate rather than wrap round.
    Fixture huge;
    std::string sqref;
    // A:XFD is the whole sheet, 16,384 x 1,048,576 = 2^34 cells, and 64 of them make 2^40. A
    // 32-bit count would wrap to exactly 0 and let the rule through.
    for (int i = 0; i < 64; ++i) sqref += "A:XFD ";
    huge.read(cells_element(sqref, 1));
    EXPECT_TRUE(huge.formats().empty());
    EXPECT_EQ(huge.ctx.notes, ImportNotes{note});
}

}  // namespace
}  // namespace calvix::xlsx
