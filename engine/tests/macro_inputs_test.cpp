// engine/tests/macro_inputs_test.cpp — a macro's inputs bound for a run:
// given texts, defaults and the selection, whole columns cut to the used
// range, the size, type and blank checks with their texts, the output
// anchor, and the bound inputs a run reports.
#include "engine/macros/run/macro_inputs.h"

#include <gtest/gtest.h>

#include "engine/json_format/macro_records.h"
#include "engine/tests/macro_run_fixture.h"

namespace calvix::engine {
namespace {

using test::Json;
using namespace test::macro_fixture;

// Adds a direct way into the binding step to the MacroRuns fixture: bind() hands bind_macro_inputs
// a freshly parsed record, so a test sees the outcome without saving or running a macro. The last
// two tests go through a saved macro instead.
struct MacroInputs : MacroRuns {
    // The message of binding `inputs` to a macro of these inputs, or "bound
    // " and the bound inputs' JSON.
    std::string bind(Json declared, Json inputs = Json(), Json output = Json::object()) {
        // The fixed name M is why the expected texts speak of Macro 'M'. The step list stays empty
        // because this helper goes no further than binding, and `output` is added just when a test
        // gives one.
        Json macro = {{"name", "M"}, {"inputs", std::move(declared)}, {"steps", Json::array()}};
        if (!output.empty()) macro["output"] = std::move(output);
        auto parsed = macro_from_json_value(macro);
        EXPECT_TRUE(parsed) << macro.dump();
        // EXPECT_TRUE records a failure but doesn't leave the function, so this return keeps
        // *parsed from being read when there is no record.
        if (!parsed) return "";
        auto bound = bind_macro_inputs(engine, *parsed, inputs);
        if (!bound) return bound.error().text();
        std::string out =
            "bound " + bound_inputs_json(test::active(engine).workbook(), bound->inputs).dump();
        if (bound->output_anchor) out += " @" + bound->output_anchor->range.to_a1();
        return out;
    }
    // ASSERT_TRUE returns from this helper alone, so a test whose put failed is marked as failed
    // but goes on. Text that starts with = becomes a formula: B9, put as =NA() further down, is
    // expected to hold an error.
    void put(const std::string& cell, Json value) {
        ASSERT_TRUE(run("cell.set", {{"cell", cell}, {"value", std::move(value)}}));
    }
};

// An upper bound of 0 means no upper limit, so {2, 0} accepts 2 and refuses 1. Equal bounds read
// "exactly", and the noun's plural follows the bound named, not the count: 3 against {1, 1} gives
// "exactly 1 column".
TEST(CountBounds, RequirementTexts) {
    struct Case {
        const char* noun;
        std::uint32_t count;
        model::CountBounds bounds;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"data row", 1, {2, 0}, "at least 2 data rows"}, {"data row", 2, {2, 0}, std::nullopt},
        {"column", 3, {1, 1}, "exactly 1 column"},       {"column", 7, {1, 5}, "at most 5 columns"},
        {"column", 0, {2, 5}, "at least 2 columns"},     {"column", 4, {2, 5}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check_count_bounds(c.noun, c.count, c.bounds), c.expected) << c.count;
}

TEST_F(MacroInputs, WhereEachInputsRangeComesFrom) {
    // Rows and columns count from zero, so the areas are A1:B2 and B3:C5. With no input given, the
    // binding takes B3:C5, the area that also holds cell {2, 1}.
    test::active(engine).selection = Selection{
        {RangeRef{{0, 0}, {1, 1}}, RangeRef{{2, 1}, {4, 2}}}, CellRef{2, 1}, CellRef{2, 1}};
    const Json one = {{{"name", "Data"}}};
    EXPECT_EQ(bind(one), R"(bound {"Data":"B3:C5"})");
    EXPECT_EQ(bind(one, "B2:D9"), R"(bound {"Data":"B2:D9"})");
    // Names match whatever their case, and the result keeps the declared spelling: "data" binds
    // Data.
    EXPECT_EQ(bind(one, {{"data", "B2:D9"}}), R"(bound {"Data":"B2:D9"})");
    // A later input may be written in terms of an earlier one, and a default
    // stands in when the caller names nothing.
    const Json two = {{{"name", "Data"}}, {{"name", "Key"}, {"defaultRef", "Sheet1!E1"}}};
    EXPECT_EQ(bind(two, "B2:D9"), R"(bound {"Data":"B2:D9","Key":"E1"})");
    // The bare text goes to the first input. Data2 has neither a text nor a default, and the
    // selection, still set from above, doesn't fill it.
    const Json missing = {{{"name", "Data"}}, {{"name", "Data2"}}};
    EXPECT_EQ(
        bind(missing, "B2"),
        R"(Macro 'M' can't run on these inputs. Data2 needs a range: pass inputs: {"Data2": "A1:B5"}.)");
}

TEST_F(MacroInputs, WholeColumnsAreCutToTheUsedRange) {
    const Json one = {{{"name", "Data"}}};
    // Only A1 holds data: A:C is cut down to it.
    EXPECT_EQ(bind(one, "A:C"), R"(bound {"Data":"A1"})");
    // D40 stretches the used range to A1:D40. B:C keeps both its columns, though they are blank,
    // and is cut to 40 rows.
    put("D40", 1);
    EXPECT_EQ(bind(one, "B:C"), R"(bound {"Data":"B1:C40"})");
    // The new sheet holds no data to cut A:C down to, so three columns of 1,048,576 rows remain:
    // 3,145,728 cells. The size limit applies although this input declares no type or blank check.
    auto added = run("home.insertSheet", Json::object());
    ASSERT_TRUE(added) << added.error().text();
    EXPECT_EQ(bind(one, "Sheet2!A:C"),
              "Macro 'M' can't run on these inputs. Data is too large to check (3145728 cells; at "
              "most 1000000).");
}

TEST_F(MacroInputs, SizeTypeAndBlankProblemsAreAllListed) {
    put("B1", "Amount");
    put("B2", 1);
    put("B3", "x");
    put("B5", true);
    put("B9", "=NA()");
    // With B3, B5 and B9 these make seven cells that aren't numbers in B1:B20. The message names
    // the first three and counts the other 4; the header B1 and the blanks aren't counted.
    for (const char* cell : {"B10", "B11", "B12", "B13"}) put(cell, "y");
    struct Case {
        Json declared;
        Json inputs;
        const char* expected;
    };
    // A header takes one row from the count, so A1:C2 has 1 data row. In A2:B4 just B2 and B3 are
    // filled, which leaves A2 and 3 more blank. Problems of two inputs share one message, in the
    // order declared.
    const Case cases[] = {
        {{{{"name", "Data"}, {"kind", "cell"}}},
         "A1:B2",
         "Macro 'M' can't run on these inputs. Data must be a single cell; A1:B2 is 4 cells."},
        {{{{"name", "Data"}, {"header", true}, {"rows", {2, 0}}}},
         "A1:C2",
         "Macro 'M' can't run on these inputs. Data needs at least 2 data rows; A1:C2 has 1."},
        {{{{"name", "Data"}, {"cols", {1, 1}}}},
         "A1:C2",
         "Macro 'M' can't run on these inputs. Data needs exactly 1 column; A1:C2 has 3."},
        {{{{"name", "Data"}, {"header", true}, {"colTypes", {"number"}}}},
         "B1:B20",
         "Macro 'M' can't run on these inputs. Data column 1 (Amount) must hold numbers; B3 holds "
         "text, B5 holds TRUE or FALSE, B9 holds an error and 4 more cells don't."},
        {{{{"name", "Data"}, {"nonEmpty", true}}, {{"name", "Other"}, {"kind", "cell"}}},
         {{"Data", "A2:B4"}, {"Other", "A1:A2"}},
         "Macro 'M' can't run on these inputs. Data must have no blank cells; A2 is blank (and 3 "
         "more). Other must be a single cell; A1:A2 is 2 cells."},
        {{{{"name", "Data"}}}, "Nowhere!A1", nullptr},
    };
    for (const Case& c : cases) {
        const std::string got = bind(c.declared, c.inputs);
        if (c.expected) {
            EXPECT_EQ(got, c.expected) << c.declared.dump();
        } else {
            // A reference that doesn't resolve brings its own wording, so the test fixes the start
            // of the message alone.
            EXPECT_TRUE(got.starts_with("Macro 'M' can't run on these inputs. Data: ")) << got;
        }
    }
}

TEST_F(MacroInputs, DatesAreNumbersFormattedAsDates) {
    put("C1", 45000);
    // C1 and C2 both hold plain numbers; the format set on C2 is what makes it count as a date.
    put("C2", 45001);
    ASSERT_TRUE(run("home.numberFormat", {{"range", "C2"}, {"code", "yyyy-mm-dd"}}));
    const Json dates = {{{"name", "When"}, {"colTypes", {"date"}}}};
    EXPECT_EQ(bind(dates, "C2"), R"(bound {"When":"C2"})");
    EXPECT_EQ(bind(dates, "C1:C2"),
              "Macro 'M' can't run on these inputs. When column 1 must hold dates; C1 holds a "
              "number that isn't a date.");
    // An empty text is blank, never text of the wrong type.
    put("D1", "");
    EXPECT_EQ(bind({{{"name", "N"}, {"colTypes", {"number"}}}}, "D1"), R"(bound {"N":"D1"})");
}

TEST_F(MacroInputs, TheOutputAnchorResolvesAgainstTheInputs) {
    const Json one = {{{"name", "Data"}}};
    EXPECT_EQ(bind(one, "B2:C5", {{"anchor", "Sheet1!F1"}}), R"(bound {"Data":"B2:C5"} @F1)");
    const std::string missing = bind(one, "B2:C5", {{"anchor", "Nowhere!F1"}});
    EXPECT_TRUE(missing.starts_with("Macro 'M': its output anchor ")) << missing;
    // The prefix checked above is 29 characters long, so index 29 is the first letter of the
    // reason, which must carry on the sentence in lower case. The cast is needed because
    // std::islower is undefined for negative char values.
    EXPECT_TRUE(std::islower(static_cast<unsigned char>(missing[29]))) << missing;
}

TEST_F(MacroInputs, ARunWithInputsReportsThemAndWritesThroughThem) {
    save({{"name", "Double"},
          {"inputs", {{{"name", "Data"}, {"kind", "cell"}}}},
          {"steps", {command("cell.set", {{"cell", "Data"}, {"value", 14}})}}});
    // The step's cell "Data" is the input's name, so the write lands on B4, which is row 3, column
    // 1 counted from zero.
    auto ran = run_macro("Double", {{"inputs", {{"Data", "B4"}}}});
    ASSERT_TRUE(ran) << ran.error().text();
    EXPECT_EQ((*ran)["inputs"].dump(), R"({"Data":"B4"})");
    EXPECT_EQ(text(3, 1), "14");
    auto refused = run_macro("Double", {{"inputs", {{"Data", "B4:B5"}}}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text(),
              "Macro 'Double' can't run on these inputs. Data must be a single cell; B4:B5 is 2 "
              "cells.");
}

TEST_F(MacroInputs, ShiftingRefusesToMoveAnInput) {
    put("B2", "old");
    put("E1", 3);
    save({{"name", "Out"}, {"inputs", {{{"name", "Data"}}}}, {"steps", {set_cell("B2", 1)}}});
    // The step's output B2 is taken by "old". Pushing row 2 to the right would carry E2 along,
    // which lies inside the input E1:E10, so the run is refused and B2 stays as it was.
    auto right =
        run("macro.run", {{"name", "Out"}, {"inputs", "E1:E10"}, {"onConflict", "shiftRight"}});
    ASSERT_FALSE(right);
    EXPECT_EQ(right.error().text(),
              "Shifting the data would move Data (Sheet1!E1:E10). Run with onConflict overwrite "
              "or fail, or make room first.");
    EXPECT_EQ(text(1, 1), "old");
}

}  // namespace
}  // namespace calvix::engine
