// ui/macro_editor/tests/reference_tokens_test.cpp — the token context of a
// reference parameter, the token menu's entries, and Rel and Abs.
#include "ui/macro_editor/reference_tokens.h"

#include <gtest/gtest.h>

#include "model/defined_name.h"
#include "model/workbook.h"

namespace calvix::ui {
namespace {

struct Tokens : ::testing::Test {
    model::Workbook book;
    model::Macro macro;
    Tokens() {
        (void)book.add_sheet("Sheet1");
        (void)book.add_sheet("Sheet2");
        macro.inputs.emplace_back();  // "Input", no default reference
    }
    engine::StepContext context(std::string_view example, std::size_t sheet = 0) {
        return reference_context(book, sheet, macro, example);
    }
};

TEST_F(Tokens, InputsResolveAtTheirExamples) {
    EXPECT_EQ(context("B2:D9").inputs.size(), 1u);
    EXPECT_EQ(context("B2:D9").inputs[0].range.range.to_a1(), "B2:D9");
    EXPECT_EQ(context("Sheet2!A1").inputs[0].range.sheet, 1u);
    // An example that does not read, or names no sheet of the book, is left out.
    EXPECT_TRUE(context("").inputs.empty());
    EXPECT_TRUE(context("Nowhere!A1").inputs.empty());
    // A second input without a default has none.
    macro.inputs.emplace_back().name = "Other";
    EXPECT_EQ(context("A1").inputs.size(), 1u);
}

TEST_F(Tokens, Suggestions) {
    macro.inputs[0].header = true;
    std::vector<std::string> expected = {"Input",        "Input.data",      "Input.col(1)",
                                         "Input.col(2)", "Input.rows(2..)", "Input.cell(1,1)",
                                         "Input.right",  "Input.below"};
    EXPECT_EQ(token_suggestions(book, macro, "A1:B9", false), expected);
    // Without an example three columns; at most six; the output and Row.
    EXPECT_EQ(token_suggestions(book, macro, "", false).size(), 9u);
    EXPECT_EQ(token_suggestions(book, macro, "A1:Z2", false).size(), 12u);
    macro.output.anchor = "H1";
    std::vector<std::string> more = token_suggestions(book, macro, "A1:B9", true);
    ASSERT_EQ(more.size(), expected.size() + 4);
    EXPECT_EQ(more[8], "Output");
    EXPECT_EQ(more[9], "Output.offset(1,0)");
    EXPECT_EQ(more[11], "Row.right");
}

TEST_F(Tokens, RelativeAndAbsolute) {
    const engine::StepContext on_input = context("B2:D9");
    struct Case {
        std::string text;
        std::optional<std::string> relative;
    };
    const std::vector<Case> cases = {
        {"B2:D9", "Input"},          {"C2:C9", "Input.col(2)"},
        {"", std::nullopt},          {"Sheet2!C3", std::nullopt},  // another sheet than the input's
        {"not a ref", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(relative_reference(c.text, on_input), c.relative) << c.text;
    EXPECT_FALSE(relative_reference("C3", context("")));  // no input resolved

    EXPECT_TRUE(reads_as_token(" Input.col(2) ", on_input));
    EXPECT_FALSE(reads_as_token("C3", on_input));
    EXPECT_FALSE(reads_as_token("  ", on_input));
    EXPECT_EQ(absolute_reference("Input.col(2)", on_input), "C2:C9");
    // Seen from another active sheet, the cells carry their sheet's name.
    EXPECT_EQ(absolute_reference("Input.col(2)", context("Sheet1!B2:D9", 1)), "Sheet1!C2:C9");
    EXPECT_FALSE(absolute_reference("Nothing.col(2)", on_input));
}

}  // namespace
}  // namespace calvix::ui
