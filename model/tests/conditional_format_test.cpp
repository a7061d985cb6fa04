// model/tests/conditional_format_test.cpp — rule and threshold kind names,
// the style a rule applies, icon counts, default icon thresholds and the
// thresholds an icon-set rule uses.
#include "model/rules/conditional_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "model/tests/enum_names_check.h"

namespace calvix::model {
namespace {

// Percent and Number are both made from a double, so the alternative has to be named; a bare 50
// would not tell which threshold is meant.
CfValueKind percent(double p) {
    return CfValueKind{CfValueKind::Percent{p}};
}
CfValueKind number(double x) {
    return CfValueKind{CfValueKind::Number{x}};
}

// Keeps the given order, which matters because the vectors are compared place by place:
// percents({0, 33, 67}) gives three thresholds, lowest first.
std::vector<CfValueKind> percents(std::initializer_list<double> ps) {
    std::vector<CfValueKind> out;
    for (const double p : ps) out.push_back(percent(p));
    return out;
}

TEST(ConditionalFormatTest, RuleKindNames) {
    // The order fixes the numbers as well as the names: CellIs is 0 and IconSet is 17.
    testing::expect_enum_names<CfRule::Kind>(
        {"CellIs", "Expression", "ContainsText", "NotContainsText", "BeginsWith", "EndsWith",
         "Blanks", "NoBlanks", "Errors", "NoErrors", "Duplicate", "Unique", "Top10", "AboveAverage",
         "TimePeriod", "ColorScale", "DataBar", "IconSet"});
    testing::expect_enum_names<CfValueKind::Kind>(
        {"Min", "Max", "Number", "Percent", "Percentile", "Formula"});
}

TEST(ConditionalFormatTest, ValueKindAlternativesFollowTheirNames) {
    // Holds one threshold for each kind in the order of the names above, so the index in the array
    // is the expected number. percent(50), for example, stands at 3, the place of "Percent".
    const CfValueKind kinds[] = {
        CfValueKind{CfValueKind::Min{}},
        CfValueKind{CfValueKind::Max{}},
        number(5),
        percent(50),
        CfValueKind{CfValueKind::Percentile{90}},
        CfValueKind{CfValueKind::Formula{"$A$1"}},
    };
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        EXPECT_EQ(enum_index(kinds[i].kind()), i);
    }
    // Same number, different kind: different thresholds.
    EXPECT_NE(number(50), percent(50));
}

TEST(ConditionalFormatTest, OnlyTheDrawingRulesHaveNoStyle) {
    Style bold;
    // Makes the style differ from a default one, so a rule that handed back an empty Style would
    // fail the comparison below.
    bold.font.bold = true;
    bold.dxf_stated.bold = true;
    const CfRule styled[] = {
        CfRule{CfRule::CellIs{RuleOperator::Greater, "10", std::nullopt, bold}},
        CfRule{CfRule::Expression{"A1>0", bold}},
        CfRule{CfRule::EndsWith{"x", bold}},
        CfRule{CfRule::NoErrors{bold}},
        CfRule{CfRule::Top10{true, false, 3, bold}},
        CfRule{CfRule::AboveAverage{true, true, 1, bold}},
        CfRule{CfRule::TimePeriod{"last7Days", bold}},
    };
    for (const CfRule& rule : styled) {
        // ASSERT and not EXPECT, because the next line dereferences the pointer and a null one
        // must end the test first.
        ASSERT_NE(rule.style(), nullptr) << enum_text(rule.kind());
        EXPECT_EQ(*rule.style(), bold) << enum_text(rule.kind());
    }
    // These rules answer with a null pointer, not with an empty style, so code that asks a rule
    // for its style has to test the pointer before using it.
    const CfRule drawing[] = {
        CfRule{CfRule::ColorScale{{{CfValueKind{CfValueKind::Min{}}, Color::rgb(0xF8696B)}}}},
        CfRule{CfRule::DataBar{CfValueKind{CfValueKind::Min{}}, CfValueKind{CfValueKind::Max{}},
                               Color::rgb(0x638EC6), true, true}},
        CfRule{CfRule::IconSet{"3Arrows", {}, false, true}},
    };
    for (const CfRule& rule : drawing) {
        EXPECT_EQ(rule.style(), nullptr) << enum_text(rule.kind());
    }
}

TEST(ConditionalFormatTest, IconCountFromTheFirstCharacter) {
    struct Case {
        std::optional<std::string_view> set;
        std::size_t count;
    };
    // The leading digit is brought into the range 3 to 5, so "0x" gives 3 and "9Anything" gives 5;
    // without a digit the count is 3. "/" and ":" are the ASCII neighbours of "0" and "9": a loose
    // range check would take ":" for 10 and give 5.
    const Case cases[] = {
        {"3Arrows", 3},
        {"4Rating", 4},
        {"5Quarters", 5},
        {"0x", 3},
        {"1", 3},
        {"2Stars", 3},
        {"3", 3},
        {"4", 4},
        {"5", 5},
        {"6Flags", 5},
        {"9Anything", 5},
        {"Arrows", 3},
        {"x4", 3},
        {" 4Rating", 3},
        {"/", 3},
        {":", 3},
        {"\xEF\xBC\x94", 3},  // a full-width 4 is no ASCII digit
        {"", 3},
        {std::nullopt, 3},
    };
    for (const Case& c : cases) {
        // The message tests the optional too, since dereferencing the nullopt case would be
        // undefined behaviour.
        EXPECT_EQ(icon_set_count(c.set), c.count) << (c.set ? *c.set : "(none)");
    }
}

// Threshold i of n icons is 100 * i / n, rounded to a whole percent. For three icons that is 0,
// 33.3 and 66.7, giving 0, 33 and 67; four and five icons divide evenly. The list has one entry
// per icon and so starts with 0.
TEST(ConditionalFormatTest, DefaultThresholdsArePercentsRoundedHalfAway) {
    EXPECT_EQ(icon_set_thresholds("3Arrows"), percents({0, 33, 67}));
    EXPECT_EQ(icon_set_thresholds("4Rating"), percents({0, 25, 50, 75}));
    EXPECT_EQ(icon_set_thresholds("5Quarters"), percents({0, 20, 40, 60, 80}));
    EXPECT_EQ(icon_set_thresholds("9Whatever"), percents({0, 20, 40, 60, 80}));
    EXPECT_EQ(icon_set_thresholds("Arrows"), percents({0, 33, 67}));
    EXPECT_EQ(icon_set_thresholds(""), percents({0, 33, 67}));
    EXPECT_EQ(icon_set_thresholds(std::nullopt), percents({0, 33, 67}));
    for (const CfValueKind& t : icon_set_thresholds("5Arrows")) {
        EXPECT_EQ(t.kind(), CfValueKind::Kind::Percent);
    }
}

// n icons need only n - 1 lower bounds, because the lowest icon takes whatever falls below the
// first bound. The defaults therefore appear here without their leading 0: three icons use 33 and
// 67.
TEST(ConditionalFormatTest, LowerBoundsOfAnIconSetRule) {
    const std::vector<CfValueKind> three = {number(1), number(2), number(3)};
    const std::vector<CfValueKind> two = {number(10), percent(90)};
    const std::vector<CfValueKind> four = {number(1), number(2), number(3), number(4)};
    struct Case {
        std::string_view set;
        std::vector<CfValueKind> given;
        std::vector<CfValueKind> used;
    };
    // What counts is the number of entries against the number of icons, not the entries
    // themselves. The list four is replaced by defaults for three icons, loses its first entry for
    // four and is used whole for five.
    const Case cases[] = {
        {"3Arrows", three, {number(2), number(3)}},  // n entries: the first is ignored
        {"3Arrows", two, two},                       // n - 1 entries: all used
        {"3Arrows", four, percents({33, 67})},       // any other count: defaults
        {"3Arrows", {}, percents({33, 67})},
        {"3Arrows", {number(5)}, percents({33, 67})},
        {"4Rating", four, {number(2), number(3), number(4)}},
        {"4Rating", three, three},
        {"4Rating", two, percents({25, 50, 75})},
        {"5Quarters", four, four},
        {"5Quarters", three, percents({20, 40, 60, 80})},
        {"", two, two},
    };
    for (const Case& c : cases) {
        const CfRule::IconSet rule{std::string(c.set), c.given, false, true};
        // The number of given thresholds is printed with the set name because several cases share
        // one set and differ only in that number.
        EXPECT_EQ(icon_lower_bounds(rule), c.used) << c.set << " with " << c.given.size();
    }
}

}  // namespace
}  // namespace calvix::model
