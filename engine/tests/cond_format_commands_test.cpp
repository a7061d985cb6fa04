// The conditional-format commands run by id: rules of every kind read from
// their parameters, their styles and presets, the value and formula checks,
// the priority order, clearing touched ranges and managing the list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/command_families/insert/cond_format_handlers.h"
#include "engine/cond_format/cond_format_style.h"
#include "engine/tests/data_fixture.h"
#include "model/rules/conditional_format.h"
#include "model/sheet.h"

namespace calvix::engine::test {
namespace {

using model::CfRule;
using model::CfValueKind;
using model::Color;
using ::testing::HasSubstr;

// Adds rules through the command, as a user would, and reads them back from the sheet's own list.
class CondFormatTest : public DataTest {
  protected:
    const std::vector<model::CondFormat>& rules() { return *sheet().cond_formats; }
    // New rules go to the front of the list, so this is the rule added last. The list must not be
    // empty.
    const CfRule& first() { return rules().front().rule; }
    Json add(Json rule, std::string range = "A1:A10") {
        return ok("home.conditionalFormat", Json{{"range", range}, {"rule", std::move(rule)}});
    }
    // Gives one name per rule, taken from its first range, so that tests can compare the order of
    // the list at a glance. Each rule needs at least one range.
    std::vector<std::string> first_ranges() {
        std::vector<std::string> out;
        for (const auto& cf : rules()) out.push_back(cf.ranges.front().to_a1());
        return out;
    }
};

// Leading equals signs are dropped and the rest stays a formula, so "==A1" is stored as A1.
// Numbers, percentages and dates stay as typed, spaces included. Other text is put in quotes with
// its inner quotes doubled, unless it already is a well-formed literal: "a"b" has a single quote
// inside, so all three of its quotes are doubled and a new pair goes around them.
TEST(NormalizeCfValue, TypedTextBecomesALiteralNumbersAndFormulasStay) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"5", "5"},
        {" 5 ", " 5 "},
        {"50%", "50%"},
        {"2024-01-15", "2024-01-15"},
        {"", "\"\""},
        {"abc", "\"abc\""},
        {"TRUE", "\"TRUE\""},
        {"=A1*2", "A1*2"},
        {"==A1", "A1"},
        {"\"quoted\"", "\"quoted\""},
        {"\"a\"\"b\"", "\"a\"\"b\""},
        {"a\"b", "\"a\"\"b\""},
        {"\"a\"b\"", "\"\"\"a\"\"b\"\"\""},
    };
    for (const auto& c : cases) EXPECT_EQ(normalize_cf_value(c.typed), c.stored) << c.typed;
}

TEST(RuleStyle, PresetsAndTheDefault) {
    const auto fill = [](const model::Style& s) { return s.fill.fg.rgb_value(); };
    const model::Style standard = preset_style("lightRedFillDarkRedText");
    EXPECT_EQ(fill(standard), 0xFFC7CEu);
    EXPECT_EQ(standard.font.color, Color::rgb(0x9C0006));
    // An unknown preset name falls back to the standard style and is no error.
    EXPECT_TRUE(preset_style("nonsense") == standard);
    EXPECT_TRUE(preset_style("yellowFill") == preset_style("yellowFillDarkYellowText"));
    EXPECT_TRUE(preset_style("greenFill") == preset_style("greenFillDarkGreenText"));
    EXPECT_EQ(preset_style("redText").fill.pattern, model::PatternType::None);
    const model::Style border = preset_style("redBorder");
    EXPECT_EQ(border.borders.left.style, model::BorderStyle::Thin);
    EXPECT_EQ(border.borders.bottom.color, Color::rgb(0xC00000));
    // The border preset draws the sides of the cell and leaves the diagonal alone.
    EXPECT_EQ(border.borders.diag_up.style, model::BorderStyle::None);
    // A null rule gets the standard style. A null "style", as in the next case, counts as not
    // given, so the preset still applies.
    EXPECT_TRUE(*build_rule_style(Json(nullptr)) == standard);
    EXPECT_TRUE(*build_rule_style(Json{{"style", nullptr}, {"preset", "redText"}}) ==
                preset_style("redText"));
    // A style wins over a preset.
    const model::Style given =
        *build_rule_style(Json{{"style", {{"fill", "#FFC7CE"}}}, {"preset", "redText"}});
    EXPECT_EQ(fill(given), 0xFFC7CEu);
    // The font colour stays automatic: the given style replaces the preset whole, and nothing of
    // "redText" is mixed in.
    EXPECT_TRUE(given.font.color.is_auto());
}

TEST(RuleStyle, StyleObjectsAreCheckedWordForWord) {
    // Each message is matched as a part of the error text. With two unknown keys, the one that
    // sorts first is named, "beta" and not "zeta". A fill given as a bare colour is reported under
    // its full path, `fill.fg`.
    const struct {
        Json style;
        const char* message;
    } cases[] = {
        {"red", "`style` must be an object, e.g. {\"fill\": \"#FFC7CE\"}"},
        {{{"preset", "x"}},
         "unknown key `preset` in `style` (known: font, fill, borders, align, num_fmt, "
         "protection); a preset goes in `rule.preset`"},
        {{{"zeta", 1}, {"beta", 2}},
         "unknown key `beta` in `style` (known: font, fill, borders, align, num_fmt, "
         "protection)"},
        {{{"font", {{"color", "red"}}}}, "invalid colour \"red\" for `font.color`"},
        {{{"fill", "red"}}, "invalid colour \"red\" for `fill.fg`"},
    };
    for (const auto& c : cases) {
        auto built = build_rule_style(Json{{"style", c.style}});
        ASSERT_FALSE(built) << c.style.dump();
        EXPECT_THAT(built.error().text(), HasSubstr(c.message)) << c.style.dump();
    }
    // The word "none" is accepted where a colour is expected and means no fill, unlike "red"
    // above.
    EXPECT_EQ(build_rule_style(Json{{"style", {{"fill", "none"}}}})->fill.pattern,
              model::PatternType::None);
    // A background colour alone does not switch on a pattern, so the pattern stays None.
    const model::Style bg = *build_rule_style(Json{{"style", {{"fill", {{"bg", "#00FF00"}}}}}});
    EXPECT_EQ(bg.fill.bg, Color::rgb(0x00FF00));
    EXPECT_EQ(bg.fill.pattern, model::PatternType::None);
    // A style object is laid over the default style: the font becomes bold and keeps the default
    // name.
    const model::Style bold = *build_rule_style(Json{{"style", {{"font", {{"bold", true}}}}}});
    EXPECT_TRUE(bold.font.bold);
    EXPECT_EQ(bold.font.name, "Calibri");
    EXPECT_EQ(build_rule_style(Json{{"style", {{"num_fmt", "0.00%"}}}})->num_fmt.view(), "0.00%");
    // An empty object counts as a given style and yields the plain default, whereas a null one
    // falls back to the preset.
    EXPECT_TRUE(*build_rule_style(Json{{"style", Json::object()}}) == model::Style());
}

TEST_F(CondFormatTest, WithoutARuleTheDialogIsAskedFor) {
    // The command succeeds with an empty answer and adds no rule; its only effect is the request
    // for the dialog.
    EXPECT_EQ(ok("home.conditionalFormat", Json{{"range", "A1"}}), Json());
    EXPECT_TRUE(rules().empty());
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    // The quick form of a formula rule, as the ribbon's New Rule… opens it.
    EXPECT_EQ(engine.ui_requests[0].dialog, "cfQuick");
    EXPECT_EQ(engine.ui_requests[0].args.get(),
              (Json{{"type", "expression"}, {"title", "New Formatting Rule"}}));
}

TEST_F(CondFormatTest, EveryKindFromItsParameters) {
    // A rule that is present but null does not open the dialog. It becomes the default rule:
    // greater than the empty text literal, in the standard style.
    add(nullptr);
    {
        const auto& r = std::get<CfRule::CellIs>(first().data);
        EXPECT_EQ(r.op, model::RuleOperator::Greater);
        EXPECT_EQ(r.a, "\"\"");
        EXPECT_FALSE(r.b);
        EXPECT_EQ(r.style.fill.fg, Color::rgb(0xFFC7CE));
    }
    // The second value is normalized like the first, so "=B1" is stored without its sign.
    add({{"type", "cellIs"}, {"operator", "between"}, {"value", 1}, {"value2", "=B1"}});
    EXPECT_EQ(std::get<CfRule::CellIs>(first().data).b, "B1");
    // A boolean is turned into the quoted text "TRUE", not into a logical value.
    add({{"type", "cellIs"}, {"operator", "lessThanOrEqual"}, {"value", true}});
    EXPECT_EQ(std::get<CfRule::CellIs>(first().data).a, "\"TRUE\"");
    EXPECT_EQ(std::get<CfRule::CellIs>(first().data).op, model::RuleOperator::LessOrEqual);
    add({{"type", "expression"}, {"formula", "==A1>0"}});
    EXPECT_EQ(std::get<CfRule::Expression>(first().data).formula, "A1>0");
    add({{"type", "notContainsText"}, {"text", "x"}});
    EXPECT_EQ(std::get<CfRule::NotContainsText>(first().data).text, "x");
    const std::pair<const char*, CfRule::Kind> kinds[] = {
        {"containsText", CfRule::Kind::ContainsText},
        {"beginsWith", CfRule::Kind::BeginsWith},
        {"endsWith", CfRule::Kind::EndsWith},
        {"blanks", CfRule::Kind::Blanks},
        {"noBlanks", CfRule::Kind::NoBlanks},
        {"errors", CfRule::Kind::Errors},
        {"noErrors", CfRule::Kind::NoErrors},
        {"duplicate", CfRule::Kind::Duplicate},
        {"unique", CfRule::Kind::Unique}};
    // These kinds need no parameter beyond their type; each one added becomes the first rule,
    // which is then checked.
    for (const auto& [type, kind] : kinds) {
        add({{"type", type}});
        EXPECT_EQ(first().kind(), kind) << type;
    }
    // A rank has to be a positive whole number: 3.5 and -1 both give the default of 10, while the
    // 3 further down is kept.
    add({{"type", "top10"}, {"rank", 3.5}, {"bottom", true}});
    EXPECT_EQ(std::get<CfRule::Top10>(first().data).rank, 10u);
    EXPECT_TRUE(std::get<CfRule::Top10>(first().data).bottom);
    add({{"type", "top10"}, {"rank", -1}});
    EXPECT_EQ(std::get<CfRule::Top10>(first().data).rank, 10u);
    add({{"type", "top10"}, {"rank", 3}, {"percent", true}});
    EXPECT_EQ(std::get<CfRule::Top10>(first().data).rank, 3u);
    add({{"type", "aboveAverage"}, {"below", true}});
    EXPECT_TRUE(std::get<CfRule::AboveAverage>(first().data).below);
    add({{"type", "timePeriod"}, {"period", "lastWeek"}});
    EXPECT_EQ(std::get<CfRule::TimePeriod>(first().data).period, "lastWeek");
    add({{"type", "timePeriod"}});
    EXPECT_EQ(std::get<CfRule::TimePeriod>(first().data).period, "today");
    add({{"type", "colorScale"}, {"colors", {"#FF0000", "#00FF00"}}});
    EXPECT_EQ(std::get<CfRule::ColorScale>(first().data).stops.size(), 2u);
    // One of the two colours can't be read, so a two-stop scale isn't built. The rule falls back
    // to three stops with the middle one at the 50th percentile, and the last two have automatic
    // colours.
    add({{"type", "colorScale"}, {"colors", {"#FF0000", "bad"}}});
    {
        const auto& stops = std::get<CfRule::ColorScale>(first().data).stops;
        ASSERT_EQ(stops.size(), 3u);
        EXPECT_EQ(stops[1].first, (CfValueKind{CfValueKind::Percentile{50}}));
        EXPECT_TRUE(stops[1].second.is_auto());
        EXPECT_TRUE(stops[2].second.is_auto());
    }
    add({{"type", "colorScale"}});
    EXPECT_EQ(std::get<CfRule::ColorScale>(first().data).stops[0].second, Color::rgb(0xF8696B));
    // Only the minimum is given; the missing maximum becomes the highest value in the range.
    add({{"type", "dataBar"}, {"min", {{"type", "percentile"}, {"value", 10}}}});
    {
        const auto& bar = std::get<CfRule::DataBar>(first().data);
        EXPECT_EQ(bar.min, (CfValueKind{CfValueKind::Percentile{10}}));
        EXPECT_EQ(bar.max, (CfValueKind{CfValueKind::Max{}}));
        EXPECT_EQ(bar.color, Color::rgb(0x638EC6));
        EXPECT_TRUE(bar.gradient);
        EXPECT_TRUE(bar.show_value);
    }
    // A data bar's formula keeps its equals sign, unlike the formulas of the comparison and
    // expression rules above. An empty object for the maximum becomes the number 0, which is not
    // the same as leaving the maximum out.
    add({{"type", "dataBar"},
         {"min", {{"type", "formula"}, {"value", "=$A$1"}}},
         {"max", Json::object()}});
    EXPECT_EQ(std::get<CfRule::DataBar>(first().data).min,
              (CfValueKind{CfValueKind::Formula{"=$A$1"}}));
    EXPECT_EQ(std::get<CfRule::DataBar>(first().data).max, (CfValueKind{CfValueKind::Number{0}}));
    add({{"type", "iconSet"}});
    EXPECT_EQ(std::get<CfRule::IconSet>(first().data).set, "3TrafficLights1");
    // Each add above made a rule of its own although they all share one range: 5 before the loop,
    // 9 in it and 12 after it.
    EXPECT_EQ(rules().size(), 26u);
}

TEST_F(CondFormatTest, ParameterErrorsWordForWord) {
    // Type names are matched case for case, so "cellis" is unknown. A rule without a type is read
    // as a comparison, which is why the operator and value cases name none. Comparison and
    // expression errors quote the formula without its equals sign, the data bar error with it.
    const struct {
        Json rule;
        const char* message;
    } cases[] = {
        {{{"type", "cellis"}}, "unknown rule type `cellis`"},
        {{{"operator", "gt"}}, "unknown operator `gt`"},
        {{{"value", "=SUM("}},
         "invalid comparison value formula `SUM(` — it does not parse; other spreadsheet "
         "programs would reject the saved file"},
        {{{"value", 1}, {"value2", "=1+"}}, "invalid second comparison value formula `1+`"},
        {{{"type", "expression"}, {"formula", "=(("}}, "invalid rule formula `((`"},
        {{{"type", "dataBar"}, {"max", {{"type", "formula"}, {"value", "=1+"}}}},
         "invalid data bar maximum formula `=1+`"},
        {{{"type", "iconSet"}, {"style", "bad"}}, "`style` must be an object"},
    };
    for (const auto& c : cases)
        EXPECT_THAT(fails("home.conditionalFormat", Json{{"range", "A1"}, {"rule", c.rule}}),
                    HasSubstr(c.message))
            << c.rule.dump();
    // A refused rule leaves nothing behind in the list.
    EXPECT_TRUE(rules().empty());
}

TEST_F(CondFormatTest, NewRulesGoFirstAndChangeOnlyMatchingCells) {
    column("A1", {5, 50, 500});
    EXPECT_EQ(add({{"operator", "greater"}, {"value", 40}, {"preset", "greenFill"}}, "A1:A3"),
              (Json{{"rules", 1}}));
    EXPECT_EQ(add({{"operator", "greater"}, {"value", 100}}, "A1:A3"), (Json{{"rules", 2}}));
    EXPECT_EQ(rules()[0].priority, 1u);
    EXPECT_EQ(rules()[1].priority, 2u);
    CfStatsCache cache;
    // Gives the fill that the rules produce for a row of column A on the first sheet, or nothing
    // when no rule styles the cell.
    const auto fill_at = [&](std::uint32_t row) -> std::optional<std::uint32_t> {
        auto out = cond_format_style(cache, wb(), 0, row, 0);
        if (!out || !out->style) return std::nullopt;
        return out->style->fill.fg.rgb_value();
    };
    // The cells hold 5, 50 and 500. 5 meets neither rule, 50 only the one above 40, and 500 meets
    // both, so the last one shows which rule wins.
    EXPECT_FALSE(fill_at(0));
    EXPECT_EQ(fill_at(1), 0xC6EFCEu);
    // The newer rule is applied first.
    EXPECT_EQ(fill_at(2), 0xFFC7CEu);
    // Text typed as a value is matched as text.
    set("B1", "abc");
    set("B2", "abd");
    add({{"operator", "equal"}, {"value", "abc"}}, "B1:B2");
    // The first cache was filled before B1, B2 and the new rule existed, so the checks below start
    // with an empty one.
    CfStatsCache fresh;
    EXPECT_TRUE(cond_format_style(fresh, wb(), 0, 0, 1));
    EXPECT_FALSE(cond_format_style(fresh, wb(), 0, 1, 1));
}

TEST_F(CondFormatTest, ClearRulesRemovesTouchedRangesWhole) {
    add({{"type", "blanks"}}, "A1:A10");
    add({{"type", "blanks"}}, "C1:C10");
    // A5 lies inside A1:A10, and the whole range goes. It is not split into the cells above and
    // below.
    ok("home.clearRules", Json{{"range", "A5"}});
    EXPECT_EQ(first_ranges(), (std::vector<std::string>{"C1:C10"}));
    ok("home.conditionalFormat", Json{{"range", "A1:A3,C1:C3"}, {"rule", {{"type", "blanks"}}}});
    // C2 touches one of the new rule's two ranges. That range is removed and the rule lives on
    // with A1:A3, while the older rule on C1:C10 loses its only range and goes.
    ok("home.clearRules", Json{{"range", "C2"}});
    ASSERT_EQ(rules().size(), 1u);
    EXPECT_EQ(rules()[0].ranges.size(), 1u);
    EXPECT_EQ(rules()[0].ranges[0].to_a1(), "A1:A3");
    // Untouched rules: nothing changes and nothing is published.
    const std::size_t undo = doc().undo.size();
    ok("home.clearRules", Json{{"range", "Z99"}});
    EXPECT_EQ(doc().undo.size(), undo);
    // The range is parsed even when the whole sheet is asked for, so a malformed one makes the
    // command fail and the rules stay.
    EXPECT_FALSE(run("home.clearRules", Json{{"sheet", true}, {"range", "A1:"}}));
    ok("home.clearRules", Json{{"sheet", true}});
    EXPECT_TRUE(rules().empty());
}

TEST_F(CondFormatTest, ClearingLeavesPrioritiesManagingRenumbers) {
    add({{"type", "blanks"}}, "C1");
    add({{"type", "blanks"}}, "B1");
    add({{"type", "blanks"}}, "A1");
    // The list is A1, B1, C1 with priorities 1, 2 and 3. Clearing the middle rule leaves 1 and 3,
    // a gap that does not change the order.
    ok("home.clearRules", Json{{"range", "B1"}});
    EXPECT_EQ(rules()[0].priority, 1u);
    EXPECT_EQ(rules()[1].priority, 3u);
    // The index is text, not a number, so nothing is deleted, but the command still renumbers the
    // list and 3 becomes 2.
    ok("home.manageRules", Json{{"delete", "0"}});
    EXPECT_EQ(rules()[1].priority, 2u);
}

TEST_F(CondFormatTest, ManageRulesMovesAndDeletes) {
    // Empties the sheet and adds C1, B1 and A1 in that order. Newer rules go first, so each case
    // starts from A1, B1, C1.
    const auto three = [&] {
        ok("home.clearRules", Json{{"sheet", true}});
        for (const char* r : {"C1", "B1", "A1"}) add({{"type", "blanks"}}, r);
    };
    // Indexes count from 0. Moving the first rule up or the last one down changes nothing, and
    // neither does an index past the end or a fraction. When two actions are given, the deletion
    // comes first: it leaves B1, C1, and moving index 0 down then gives C1, B1.
    const struct {
        Json params;
        std::vector<std::string> order;
    } cases[] = {
        {{{"moveUp", 2}}, {"A1", "C1", "B1"}},   {{{"moveUp", 0}}, {"A1", "B1", "C1"}},
        {{{"moveDown", 2}}, {"A1", "B1", "C1"}}, {{{"moveDown", 0}}, {"B1", "A1", "C1"}},
        {{{"delete", 3}}, {"A1", "B1", "C1"}},   {{{"delete", 0}, {"moveDown", 0}}, {"C1", "B1"}},
        {{{"delete", 1.5}}, {"A1", "B1", "C1"}},
    };
    for (const auto& c : cases) {
        three();
        EXPECT_EQ(ok("home.manageRules", c.params), Json()) << c.params.dump();
        EXPECT_EQ(first_ranges(), c.order) << c.params.dump();
        // Managing numbers the rules from 1 without gaps, even when the action itself had no
        // effect.
        for (std::size_t i = 0; i < rules().size(); ++i) EXPECT_EQ(rules()[i].priority, i + 1);
    }
}

TEST_F(CondFormatTest, ManageRulesListsWithoutAnAction) {
    // Without an action the command answers with the list; with one, as in the test above, its
    // answer is empty.
    EXPECT_EQ(ok("home.manageRules"), (Json{{"rules", Json::array()}}));
    add({{"type", "noBlanks"}}, "B2:B9");
    const Json listed = ok("home.manageRules");
    ASSERT_EQ(listed["rules"].size(), 1u);
    EXPECT_EQ(listed["rules"][0]["ranges"], Json::array({"B2:B9"}));
    EXPECT_TRUE(listed["rules"][0]["rule"].is_object());
    // Only the name of the kind is looked for in the printed rule, so the test does not fix the
    // rest of its layout.
    EXPECT_NE(listed["rules"][0]["rule"].dump().find("NoBlanks"), std::string::npos);
}

}  // namespace
}  // namespace calvix::engine::test
