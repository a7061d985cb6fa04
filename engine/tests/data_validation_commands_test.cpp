// The validation commands: rules set on ranges cut older rules apart,
// clearing, list sources as stored, the parameter refusals word for word,
// checking one input, and the cells the rules refuse.
#include <gtest/gtest.h>

#include "engine/command_families/data/validation/validation_check.h"
#include "engine/command_families/data/validation_commands.h"
#include "engine/tests/data_fixture.h"
#include "model/rules/data_validation.h"

namespace calvix::engine::test {
namespace {

using Strings = std::vector<std::string>;

class ValidationCommandsTest : public DataTest {
  protected:
    // Looked up on each call, so a check made after a command reads the sheet's current list and
    // not a reference taken before it.
    const std::vector<model::Validation>& rules() { return *sheet().validations; }
    // The order of the ranges is kept, so tests also pin the order in which a cut rule lists its
    // remains. An index past the last rule throws through `at`.
    Strings ranges_of(std::size_t i) {
        Strings out;
        for (const RangeRef& r : rules().at(i).ranges) out.push_back(r.to_a1());
        return out;
    }
};

TEST_F(ValidationCommandsTest, SetCutsOlderRulesAndClearRemoves) {
    ok("data.validation", {{"range", "A1:C3"}, {"type", "whole"}, {"formula1", "=1"}});
    ASSERT_EQ(rules().size(), 1u);
    // The leading equals sign is dropped when the rule is stored.
    EXPECT_EQ(rules()[0].f1, "1");
    // Neither flag was passed: blanks allowed and errors shown are the defaults.
    EXPECT_TRUE(rules()[0].allow_blank);
    EXPECT_TRUE(rules()[0].show_error);
    ok("data.validation", {{"range", "B2"}, {"type", "any"}});
    ASSERT_EQ(rules().size(), 2u);
    // Cutting B2 out of the 3 by 3 block leaves the full row above, the full row below, then the
    // single cells to the left and right: 3 + 3 + 1 + 1 = 8 cells.
    EXPECT_EQ(ranges_of(0), (Strings{"A1:C1", "A3:C3", "A2", "C2"}));
    EXPECT_EQ(ranges_of(1), (Strings{"B2"}));
    // A rule of kind Any is stored as a rule of its own; only `clear` takes a rule away.
    EXPECT_EQ(rules()[1].kind, model::ValidationKind::Any);
    // Clear wins over a type; clearing elsewhere leaves rules alone.
    ok("data.validation", {{"range", "B2"}, {"clear", true}, {"type", "whole"}});
    EXPECT_EQ(rules().size(), 1u);
    ok("data.validation", {{"range", "D1"}, {"clear", true}});
    EXPECT_EQ(rules().size(), 1u);
    ok("data.validation", {{"range", "A1:C3"}, {"clear", true}});
    EXPECT_TRUE(rules().empty());
}

TEST_F(ValidationCommandsTest, DialogAndRefusals) {
    // Emptied first so that the size and index checks below count only the requests of this test.
    engine.ui_requests.clear();
    EXPECT_EQ(ok("data.validation", Json::object()), Json());
    // A range alone says nothing about the rule, so it asks for the dialog just as empty
    // parameters do and stores nothing.
    EXPECT_EQ(ok("data.validation", {{"range", "A1"}}), Json());
    ASSERT_EQ(engine.ui_requests.size(), 2u);
    EXPECT_EQ(engine.ui_requests[0].dialog, "dataValidation");
    EXPECT_TRUE(rules().empty());
    EXPECT_FALSE(run("data.validation", {{"range", "nonsense!!"}}));

    // Builds the expected text through the same error type, so the cases need to spell out only
    // their own part of the message.
    auto refusal = [](std::string message) {
        return CommandError::invalid("data.validation", message).text();
    };
    struct Case {
        Json params;
        std::string message;
    };
    // Type, operator and error style names are matched with their case: `Whole`, `GREATER` and
    // `Stop` are all unknown. A list source of only spaces and equals signs counts as missing.
    const Case cases[] = {
        {{{"type", "Whole"}},
         "unknown type `Whole` (any, whole, decimal, list, date, time, textLength, custom)"},
        {{{"type", "list"}, {"formula1", " = = "}}, "a list validation needs `formula1`"},
        {{{"type", "list"}}, "a list validation needs `formula1`"},
        {{{"type", "whole"}, {"operator", "GREATER"}},
         "unknown operator `GREATER` (between, notBetween, equal, notEqual, greater, "
         "greaterThan, less, lessThan, greaterOrEqual, greaterThanOrEqual, lessOrEqual, "
         "lessThanOrEqual)"},
        {{{"type", "whole"}, {"errorStyle", "Stop"}},
         "unknown errorStyle `Stop` (stop, warning, information)"},
    };
    for (const Case& c : cases) EXPECT_EQ(fails("data.validation", c.params), refusal(c.message));
    // No range is needed to set a rule. The longer spelling `greaterThan` maps to the same
    // operator as `greater`.
    ok("data.validation", {{"type", "whole"}, {"operator", "greaterThan"}, {"formula1", "5"}});
    EXPECT_EQ(rules().back().op, model::RuleOperator::Greater);
}

TEST(NormalizeListSource, LiteralListsAreQuoted) {
    // Quotes mark a literal list in the stored text; references stay bare, which keeps the two
    // apart.
    EXPECT_EQ(normalize_list_source("Yes,No"), "\"Yes,No\"");
    EXPECT_EQ(normalize_list_source("=A1:A5"), "A1:A5");
    EXPECT_EQ(normalize_list_source("A1:A5"), "A1:A5");
    EXPECT_EQ(normalize_list_source("Sheet2!A1:A5"), "Sheet2!A1:A5");
}

TEST_F(ValidationCommandsTest, ValidateAndCircleInvalid) {
    // Without rules the reply still holds an empty array, so callers can read `invalid` without a
    // null check.
    EXPECT_EQ(ok("data.circleInvalid"), (Json{{"invalid", Json::array()}}));
    // The upper limit is a reference to D1, which is filled only after the rule is set, so the
    // limit has to be read when an input is checked.
    ok("data.validation", {{"range", "B1:B6"},
                           {"type", "whole"},
                           {"operator", "between"},
                           {"formula1", "=1"},
                           {"formula2", "=$D$1"},
                           {"errorStyle", "warning"},
                           {"errorTitle", "Range"},
                           {"ignoreBlank", false}});
    set("D1", "10");
    EXPECT_EQ(ok("data.validate", {{"cell", "B1"}, {"input", "5"}}), (Json{{"ok", true}}));
    // 50 is above the 10 in D1. The rule has a title but no message, so the default message is
    // filled in, and the style `warning` comes back capitalised.
    EXPECT_EQ(ok("data.validate", {{"cell", "B1"}, {"input", "50"}}),
              (Json{{"ok", false},
                    {"message", std::string(kDefaultValidationMessage)},
                    {"title", "Range"},
                    {"style", "Warning"}}));
    // No input checks the empty text, refused when blanks are not allowed.
    EXPECT_EQ(ok("data.validate", {{"cell", "B1"}})["ok"], false);
    // With no `cell` parameter the selected cell is checked, and C1 lies outside B1:B6.
    select("C1");
    EXPECT_EQ(ok("data.validate", {{"input", "x"}}), (Json{{"ok", true}}));  // no rule

    column("B1", {"3", "11", nullptr, "x", "=D1*2", "7"});
    // Empty cells are never listed; a formula is judged by its text.
    const Json circled = ok("data.circleInvalid");
    // The limits are 1 and 10: B2 holds 11 and B4 is not a number, while 3 and 7 pass. B3 stays
    // off the list even though this rule does not ignore blanks.
    EXPECT_EQ(circled, (Json{{"invalid", {"B2", "B4", "B5"}}}));
}

}  // namespace
}  // namespace calvix::engine::test
