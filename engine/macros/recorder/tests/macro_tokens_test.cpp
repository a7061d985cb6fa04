// Macro tokens: recognition, the method chain with its header rules, sheet
// edges, argument syntax errors, and the name and table lookup.
#include "engine/macros/recorder/macro_tokens.h"

#include <gtest/gtest.h>

#include "engine/macros/recorder/tests/token_fixture.h"

namespace calvix::engine {
namespace {

// "A1:B2" (on sheet 0), "1:A1:B2" on another sheet, or "!" and the error
// ("!!" and the error when it is an at-edge error).
std::string eval(const StepContext& context, std::string_view token) {
    // Puts the range, sheet and kind of error into one string, so that a table row can check them
    // all with a single comparison.
    auto got = eval_macro_token(token, context);
    if (!got) return (got.error().at_edge ? "!!" : "!") + got.error().message;
    const std::string a1 = got->range.to_a1();
    return got->sheet == 0 ? a1 : std::to_string(got->sheet) + ":" + a1;
}

TEST(MacroTokens, Recognition) {
    test::TokenFixture f;
    // Recognition goes by the leading name and doesn't check the rest: "Input 5" passes here but
    // fails in evaluation, and "name:Anything" passes although nothing is looked up. A malformed
    // token thus gets an error instead of being taken for plain text.
    for (std::string_view yes : {"Input", " input.rows(2..) ", "Input 5", "ROW", "column.cell(1,1)",
                                 "output", "name:Anything", "NAME: x"}) {
        EXPECT_TRUE(is_macro_token(yes, f.context)) << yes;
    }
    // "Data" is an input of the fixture, but a "!" after it, even with spaces around it, makes the
    // text a sheet reference. "Inputs" shows that the whole name must match, not just its
    // beginning.
    for (std::string_view no :
         {"Data!B2", "Data ! B2", "B2", "Inputs", "", "Sheet1!A1", "=Input"}) {
        EXPECT_FALSE(is_macro_token(no, f.context)) << no;
    }
    // This variant takes its input names from the list alone, so "Data" isn't recognized here
    // although the fixture has it.
    const std::vector<std::string> names{"Input"};
    EXPECT_TRUE(is_macro_token_among("input.col(1)", names));
    EXPECT_FALSE(is_macro_token_among("Data.col(1)", names));
}

// The results rest on the fixture's ranges: Input is B2:D10 without a header, Data is A1:C5 with
// one, Top is A1:C1, and the output anchor is F1.
TEST(MacroTokens, Evaluation) {
    test::TokenFixture f;
    // Begins with the quote that closes the method name, so each case adds just the part up to
    // that name.
    const std::string methods =
        "' with these arguments isn't a token method (col, row, cols, rows, cell, offset, resize, "
        "data, below, right).";
    // Methods apply from left to right: rows(2..) cuts B2:D10 to B3:D10, then Col(3) leaves
    // D3:D10. cell counts from 1 at the top left and may leave the range, so cell(0,0) is A1, but
    // cell(3,-1) would need a column two left of B. offset(1048575,0) would start at row 1048577,
    // one past the last. Data.col("amount") keeps the header row, so data can still remove it,
    // while cols and row lose it. "name:Sales.below" splits at the dot, but "name:sales.q1" is
    // found as a name containing one.
    const struct {
        std::string_view token;
        std::string result;
    } cases[] = {
        {"input.ROWS(2..).Col(3)", "D3:D10"},
        {"Input.rows( 2 .. 3 ).cols(..2)", "B3:C4"},
        {"Input.cols(3..3)", "D2:D10"},
        {"Input.cols(3)", "!'Input.cols(3)': 'cols" + methods},
        {"Input.row(2..2)", "!'Input.row(2..2)': 'row" + methods},
        {"Top.rows(2..)",
         "!'Top.rows(2..)' is outside the range it starts from (1 rows by 3 columns)."},
        {"Top.cell(0,1)", "!!'Top.cell(0,1)' runs past the top of the sheet."},
        {"Input.cell(0,0)", "A1"},
        {"Input.cell(3, -1)", "!!'Input.cell(3, -1)' runs past the edge of the sheet."},
        {"Input.offset(1048575,0)",
         "!!'Input.offset(1048575,0)' runs past the last row of the sheet."},
        {"Input.resize(2,1)", "B2:B3"},
        {"Input.resize(0,1)", "!'Input.resize(0,1)': resize needs at least 1 row and 1 column."},
        {"Input.below", "B11:D11"},
        {"Input.right(2)", "E2:F10"},
        {"Input.below(0)", "!'Input.below(0)': the count must be at least 1."},
        {"Input.cell(1,2,3,4,5)", "!'Input.cell(1,2,3,4,5)': too many arguments."},
        {"Input.cell(1,2,3)", "!'Input.cell(1,2,3)': 'cell" + methods},
        {"Input 5", "!'Input 5' isn't a token: unexpected '5'."},
        {"Input.", "!'Input.': expected a method name after '.'."},
        {"Input.col(\"x)", "!'Input.col(\"x)': a quote isn't closed."},
        {"Input.col(1234567890)", "!'Input.col(1234567890)': expected a whole number."},
        {"Input.col(- 1)", "!'Input.col(- 1)': expected a whole number."},
        {"Input.cell(1 2)", "!'Input.cell(1 2)': expected ',' or ')'."},
        {"Input.nope", "!'Input.nope': 'nope" + methods},
        {"Input.data", "B2:D10"},
        {"Input.data()", "B2:D10"},
        {"Data.data", "A2:C5"},
        {"Data.col(\"amount\").data", "B2:B5"},
        {"Data.data.col(\" AMOUNT \")", "B2:B5"},
        {"Data.col(\"Nope\")", "!'Data.col(\"Nope\")': no column is headed 'Nope'."},
        {"Data.cols(1..2).col(\"Amount\")",
         "!'Data.cols(1..2).col(\"Amount\")': col(\"Amount\") needs an input with a header row; "
         "use col(n)."},
        {"Data.row(1).data", "A1:C1"},  // after row() the header is gone
        {"Top.data", "A1:C1"},
        {"row", "!'row' only means something inside a Repeat step."},
        {"output.right(2)", "G1:H1"},
        {"Nope.col(1)", "!'Nope' isn't an input of this macro."},
        {"name: Sales", "!'Name:' needs a defined name after it."},
        {"name:Sales.below", "H6:I6"},
        {"name:Sales", "H2:I5"},
        {"name:sales.q1.data", "K1:K4"},
        {"name:Total.row(1)", "1:B2:C2"},
        {"name:Calc", "!The name 'Calc' doesn't refer to a range."},
        {"name:Missing.col(1)", "!There is no name or table called 'Missing'."},
    };
    for (const auto& c : cases) EXPECT_EQ(eval(f.context, c.token), c.result) << c.token;
}

// "row" and "column" both stand for the current repeat item, whatever its shape: Column.cell(1,2)
// in B4:D4 is C4.
TEST(MacroTokens, RepeatItemAndHeaderlessData) {
    test::TokenFixture f;
    f.context.repeat_item = SheetRange{0, test::range("B4:D4")};
    EXPECT_EQ(eval(f.context, "row"), "B4:D4");
    EXPECT_EQ(eval(f.context, "Column.cell(1,2)"), "C4");
    f.context.output_anchor.reset();
    // With the anchor cleared, "output" is still recognized as a token and reports its own error.
    EXPECT_EQ(eval(f.context, "output"), "!'Output' is used, but the macro has no output anchor.");
    // A header input of one row has no data under it.
    f.context.inputs[1].range.range = test::range("A1:C1");
    EXPECT_EQ(eval(f.context, "Data.data"),
              "!'Data.data': the range is only a header row, with no data under it.");
}

TEST(MacroTokens, NamesAndTables) {
    test::TokenFixture f;
    // The name is found without regard to case, and its range is on sheet 1 although the lookup
    // starts from sheet 0.
    auto resolved = resolve_name_or_table("TOTAL", f.book, 0);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->sheet, 1u);
    EXPECT_EQ(resolved->range.to_a1(), "B2:C9");
    // A table without data rows.
    model::Table empty;
    empty.name = "Empty";
    empty.range = test::range("M1:M2");
    // The header and totals rows take up both rows of M1:M2, leaving no data rows.
    empty.header_row = empty.totals_row = true;
    f.book.sheet_mut(1).tables.write().push_back(empty);
    // The table is on sheet 1 and the lookup starts from sheet 0, so tables are searched beyond
    // the context sheet.
    EXPECT_EQ(resolve_name_or_table("empty", f.book, 0).error().message,
              "The table 'empty' has no data rows.");
    // A defined name wins over a table of the same name.
    f.book.names.write().push_back(test::defined("Sales", "=A1"));
    // Before the name was added, "Sales" gave the table's data rows, H2:I5.
    EXPECT_EQ(resolve_name_or_table("Sales", f.book, 0)->range.to_a1(), "A1");
}

}  // namespace
}  // namespace calvix::engine
