// calc/eval/tests/reference_eval_test.cpp — A1 reference nodes and structured
// references turned into areas: corner order, whole rows and columns, sheet
// names and 3-D spans, and table references with their special items.
#include "calc/eval/reference_eval.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/eval/eval_state.h"
#include "calc/eval/evaluator.h"
#include "calc/eval/structured_ref_eval.h"
#include "calc/tests/range_fixture.h"
#include "core/limits.h"

namespace calvix::calc {
namespace {

using range_testing::area_text;
using range_testing::Parsed;

// The areas of a reference as "sheet!A1" texts, or the error's literal.
std::vector<std::string> areas_of(const model::Workbook& book, std::string_view text,
                                  std::uint64_t sheet, std::string_view at = "A1") {
    range_testing::Pass pass(book);
    const CellRef c = range_testing::cell(at);
    EvalState ctx(pass.host, sheet, c.row, c.col);
    const Parsed f(text);
    const Operand result = eval_expr(ctx, f.root());
    if (result.is_error()) return {std::string(error_literal(result.value().as_error()))};
    EXPECT_TRUE(result.is_ref()) << text;
    if (!result.is_ref()) return {};
    std::vector<std::string> out;
    for (const Area& a : result.areas()) out.push_back(area_text(a.sheet, a.range()));
    return out;
}

struct RefCase {
    const char* formula;
    std::uint64_t sheet;
    std::vector<std::string> expected;
};

TEST(ReferenceEval, RectanglesAndSheets) {
    const model::Workbook book = range_testing::book({"Sheet1", "Sheet2", "Sheet3", "Data"});
    const RefCase cases[] = {
        {"=B3", 0, {"0!B3"}},
        {"=C5:A1", 0, {"0!A1:C5"}},
        {"=A5:C1", 2, {"2!A1:C5"}},
        {"=Sheet2!B:A", 0, {"1!A:B"}},
        {"=3:1", 0, {"0!1:3"}},
        {"=$2:$2", 3, {"3!2:2"}},
        {"='sheet2'!A1", 0, {"1!A1"}},
        {"=DATA!A1:B2", 0, {"3!A1:B2"}},
        {"=Sheet3:Sheet1!A1", 3, {"0!A1", "1!A1", "2!A1"}},
        {"=Sheet1:Sheet3!A1", 3, {"0!A1", "1!A1", "2!A1"}},
        {"=Sheet2:Data!B2:A1", 0, {"1!A1:B2", "2!A1:B2", "3!A1:B2"}},
        {"=Data:Data!C:C", 0, {"3!C:C"}},
        {"=Nope!A1", 0, {"#REF!"}},
        {"=Sheet1:Nope!A1", 0, {"#REF!"}},
        {"=Nope:Sheet1!A1", 0, {"#REF!"}},
    };
    for (const RefCase& c : cases)
        EXPECT_EQ(areas_of(book, c.formula, c.sheet), c.expected) << c.formula;
}

TEST(ReferenceEval, WholeColumnAndRowSpanTheGrid) {
    const model::Workbook book = range_testing::book({"Sheet1"});
    const Parsed col("=D:B");
    auto areas = reference_areas(book, col.root(), 0);
    ASSERT_TRUE(areas.has_value());
    ASSERT_EQ(areas->size(), 1u);
    EXPECT_EQ(areas->front(), (Area{0, 1, kLastRow, 3, 0}));
    const Parsed row("=7:5");
    areas = reference_areas(book, row.root(), 0);
    ASSERT_TRUE(areas.has_value());
    EXPECT_EQ(areas->front(), (Area{4, 0, 6, kLastCol, 0}));
}

// Sales on Sheet2 (index 1) covers B2:E7: header row 2, data rows 3 to 6,
// totals row 7; Plain on Sheet1 has a header and no totals row; Bare has
// neither; Hollow has a header and a totals row and no data row.
class StructuredRef : public ::testing::Test {
  protected:
    StructuredRef() : book(range_testing::book({"Sheet1", "Sheet2"})) {
        range_testing::put_table(book, 1, "Sales", "B2:E7", true, true,
                                 {"Region", "Product", "Amount", "Qty"});
        range_testing::put_table(book, 0, "Plain", "A1:B4", true, false, {"Key", "Amount"});
        range_testing::put_table(book, 0, "Bare", "D1:E3", false, false, {"X", "Y"});
        range_testing::put_table(book, 0, "Hollow", "G1:H2", true, true, {"P", "Q"});
    }
    model::Workbook book;
};

struct StructCase {
    const char* formula;
    std::uint64_t sheet;
    const char* at;
    const char* expected;
};

TEST_F(StructuredRef, RowsAndColumnsSelected) {
    const StructCase cases[] = {
        // Data rows of one column; a name in any letter case.
        {"=Sales[Amount]", 0, "A1", "1!D3:D6"},
        {"=sales[AMOUNT]", 0, "A1", "1!D3:D6"},
        {"=Sales[[#Data],[Amount]]", 0, "A1", "1!D3:D6"},
        {"=Sales[]", 0, "A1", "1!B3:E6"},
        {"=Sales[#Data]", 0, "A1", "1!B3:E6"},
        // The whole table, the header row, and bands of listed parts.
        {"=Sales[[#All],[Amount]]", 0, "A1", "1!D2:D7"},
        {"=Sales[#All]", 0, "A1", "1!B2:E7"},
        {"=Sales[#Headers]", 0, "A1", "1!B2:E2"},
        {"=Sales[#Totals]", 0, "A1", "1!B7:E7"},
        {"=Sales[[#Headers],[#Data],[Region]]", 0, "A1", "1!B2:B6"},
        {"=Sales[[#Data],[#Totals]]", 0, "A1", "1!B3:E7"},
        {"=Sales[[#Headers],[#Totals]]", 0, "A1", "1!B2:E7"},
        {"=Sales[[#All],[#Headers]]", 0, "A1", "1!B2:E7"},
        // Column spans in either order.
        {"=Sales[[Region]:[Amount]]", 0, "A1", "1!B3:D6"},
        {"=Sales[[Amount]:[Region]]", 0, "A1", "1!B3:D6"},
        {"=Sales[[#Totals],[Qty]:[Product]]", 0, "A1", "1!C7:E7"},
        // This row: any row of the table's range, header and totals included,
        // from any column.
        {"=Sales[[#This Row],[Amount]]", 1, "H4", "1!D4"},
        {"=Sales[@Qty]", 1, "A6", "1!E6"},
        {"=Sales[[#This Row],[Amount]]", 1, "H2", "1!D2"},
        {"=Sales[[#This Row],[#Data],[Amount]]", 1, "H7", "1!D7"},
        {"=Sales[[#This Row],[Amount]]", 1, "H8", "#VALUE!"},
        {"=Sales[[#This Row],[Amount]]", 1, "H1", "#VALUE!"},
        // Without a table name: the table around the formula's cell.
        {"=[Amount]", 1, "C4", "1!D3:D6"},
        {"=[@Region]", 1, "E5", "1!B5"},
        {"=[Amount]", 0, "B3", "0!B2:B4"},
        {"=[[#This Row],[Amount]]", 0, "K9", "#REF!"},
        {"=[Amount]", 1, "A1", "#REF!"},
        // Missing parts.
        {"=Nope[Amount]", 0, "A1", "#REF!"},
        {"=Sales[Price]", 0, "A1", "#REF!"},
        {"=Sales[[Region]:[Price]]", 0, "A1", "#REF!"},
        {"=Plain[#Totals]", 0, "A1", "#REF!"},
        {"=Plain[[#Data],[#Totals]]", 0, "A1", "#REF!"},
        {"=Plain[[#Headers],[Key]]", 0, "J9", "0!A1"},
        {"=Bare[#Headers]", 0, "A1", "#REF!"},
        {"=Bare[Y]", 0, "A1", "0!E1:E3"},
        {"=Hollow[Q]", 0, "A1", "#REF!"},
        {"=Hollow[#Data]", 0, "A1", "#REF!"},
        {"=Hollow[[#Headers],[#Data]]", 0, "A1", "0!G1:H1"},
        {"=Hollow[[#Data],[#Totals],[P]]", 0, "A1", "0!G2"},
        {"=Hollow[[#Data],[#Data]]", 0, "A1", "#REF!"},
    };
    for (const StructCase& c : cases) {
        const std::vector<std::string> got = areas_of(book, c.formula, c.sheet, c.at);
        EXPECT_EQ(got, std::vector<std::string>{c.expected}) << c.formula << " at " << c.at;
    }
}

TEST_F(StructuredRef, ReadThroughTheEvaluator) {
    for (std::uint32_t r = 0; r < 4; ++r)
        range_testing::put(book, 1, "D" + std::to_string(r + 3), 10.0 * (r + 1));
    range_testing::put(book, 1, "D2", Value::text_from_str("Amount"));
    range_testing::Pass pass(book);
    const auto value_at = [&](std::string_view text, std::string_view at) {
        const CellRef c = range_testing::cell(at);
        EvalState ctx(pass.host, 1, c.row, c.col);
        const Parsed f(text);
        return eval_value(ctx, f.root());
    };
    EXPECT_EQ(range_testing::value_text(value_at("=Sales[@Amount]", "H5")), "30");
    EXPECT_EQ(range_testing::value_text(value_at("=Sales[[#Headers],[Amount]]", "H9")), "Amount");
    const Value column = value_at("=Sales[Amount]", "A1");
    ASSERT_TRUE(column.is_array());
    EXPECT_EQ(column.as_array().rows, 4u);
    EXPECT_EQ(range_testing::value_text(column.as_array().at(3, 0)), "40");
    // A 3-D reference has one area per sheet, so it has no single value.
    EXPECT_EQ(range_testing::value_text(value_at("=Sheet1:Sheet2!D3", "A1")), "#VALUE!");
    EXPECT_EQ(range_testing::value_text(value_at("=Sheet2:Sheet2!D3", "A1")), "10");
}

TEST_F(StructuredRef, RowsAreCheckedBeforeColumns) {
    const Parsed f("=Sales[[#This Row],[Nope]]");
    const auto outside = structured_ref_area(book, f.root().struct_ref(), 1, 20, 0);
    ASSERT_FALSE(outside.has_value());
    EXPECT_EQ(outside.error(), ErrorKind::Value);
    const auto inside = structured_ref_area(book, f.root().struct_ref(), 1, 3, 0);
    ASSERT_FALSE(inside.has_value());
    EXPECT_EQ(inside.error(), ErrorKind::Ref);
}

TEST_F(StructuredRef, NamelessReferenceOnSheetOutOfRange) {
    const Parsed f("=[Amount]");
    const auto area = structured_ref_area(book, f.root().struct_ref(), 9, 0, 0);
    ASSERT_FALSE(area.has_value());
    EXPECT_EQ(area.error(), ErrorKind::Ref);
}

TEST_F(StructuredRef, ColumnListLongerThanTheRangeFindsNothingPastIt) {
    // A damaged table naming more columns than its range holds.
    range_testing::put_table(book, 0, "Odd", "J1:J3", true, false, {"One", "Two"});
    EXPECT_EQ(areas_of(book, "=Odd[One]", 0), std::vector<std::string>{"0!J2:J3"});
    EXPECT_EQ(areas_of(book, "=Odd[Two]", 0), std::vector<std::string>{"#REF!"});
}

}  // namespace
}  // namespace calvix::calc
