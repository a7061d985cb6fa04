// Formulas following renamed tables and sheets.
#include "engine/command_families/formula_renames.h"

#include <gtest/gtest.h>

#include "formula/parser.h"
#include "formula/printer.h"

namespace calvix::engine {
namespace {

// Parses the text, passes its nodes through the rename from Sales to Revenue, and prints the tree
// again, so the tests compare printed formulas, which carry no leading equals sign.
std::string rename_table(std::string_view text, bool name_visible) {
    auto tree = formula::parse_formula(text);
    EXPECT_TRUE(tree) << text;
    const auto out =
        formula::rewrite(std::move(*tree), [&](formula::RewriteContext& ctx, formula::Node node) {
            return rename_table_in_formula(ctx, node, "Sales", "Revenue", name_visible);
        });
    return formula::formula_text(out);
}

TEST(FormulaRenames, TableReferencesAndBareNames) {
    // Table names match whatever their case, and the bracketed part is kept as it was.
    EXPECT_EQ(rename_table("SUM(Sales[Amount])+COUNT(sales[#Totals])", false),
              "SUM(Revenue[Amount])+COUNT(Revenue[#Totals])");
    EXPECT_EQ(rename_table("ROWS(Sales)", false), "ROWS(Revenue)");
    // With `name_visible` true, a bare Sales is left alone; with false, the same text becomes
    // Revenue.
    EXPECT_EQ(rename_table("ROWS(Sales)", true), "ROWS(Sales)");
    EXPECT_EQ(rename_table("Other[A]+[@Amount]", false), "Other[A]+[@Amount]");
}

TEST(FormulaRenames, SheetReferences) {
    // The result is printed from the tree, so the equals sign goes, and so do the quotes, which
    // Input doesn't need.
    EXPECT_EQ(rename_sheet_in_formula_text("Data", "Input", "=Data!A1+SUM('data'!B2:C3)"),
              "Input!A1+SUM(Input!B2:C3)");
    EXPECT_EQ(rename_sheet_in_formula_text("Data", "My Input", "Data!A1"), "'My Input'!A1");
    // Text that doesn't parse comes back unchanged, equals sign included.
    EXPECT_EQ(rename_sheet_in_formula_text("Data", "Input", "=SUM((("), "=SUM(((");
}

}  // namespace
}  // namespace calvix::engine
