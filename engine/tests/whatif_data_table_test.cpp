// engine/tests/whatif_data_table_test.cpp — "data.dataTable": the three
// modes on a small model, what stays put, the refusals, the body limit at
// its edge, and results computed before the one write.
#include <gtest/gtest.h>

#include "engine/command_families/whatif/data_table.h"
#include "engine/command_families/whatif/whatif_params.h"
#include "engine/command_kit/run_command.h"
#include "engine/tests/engine_fixture.h"

namespace calvix::engine {
namespace data_table_tests {

using namespace test;

// B1 and B2 the inputs (1 and 2); a second sheet Other.
model::Workbook book() {
    model::Workbook b;
    EXPECT_TRUE(b.add_sheet("Other"));
    model::Sheet& s = b.sheet_mut(0);
    EXPECT_TRUE(s.set_value(0, 1, Value::number(1)));
    EXPECT_TRUE(s.set_value(1, 1, Value::number(2)));
    return b;
}

// The cells go into the workbook before the document opens (and calculates
// it), on the first command.
struct Fixture {
    Engine engine;
    model::Workbook start = book();
    bool opened = false;
    model::Sheet& sheet() { return start.sheet_mut(0); }
    void number(std::uint32_t row, std::uint32_t col, double x) {
        ASSERT_TRUE(sheet().set_value(row, col, Value::number(x)));
    }
    void formula(std::uint32_t row, std::uint32_t col, std::string_view text) {
        ASSERT_TRUE(sheet().set_cell(row, col, formula_cell(text)));
    }
    CommandResult run(Json params) {
        if (!opened) open(engine, start);
        opened = true;
        return run_command(engine, "data.dataTable", std::move(params));
    }
    // The value shown at (row, col) as one JSON scalar (errors as their text).
    Json at(std::uint32_t row, std::uint32_t col) {
        return value_to_json_scalar(active(engine).workbook().sheet(0).value_at(row, col));
    }
    model::CellPtr cell(std::uint32_t row, std::uint32_t col) {
        return active(engine).workbook().sheet(0).cells().get(row, col);
    }
};

TEST(DataTable, ColumnModeFillsTheColumnUnderEachFormula) {
    Fixture f;
    // D2:E10: inputs D3:D10 = 1..8, E2 = B2*10.
    for (std::uint32_t r = 2; r <= 9; ++r) f.number(r, 3, r - 1);
    f.formula(1, 4, "B2*10");
    const auto out = f.run(Json{{"range", "D2:E10"}, {"columnInput", "B2"}});
    ASSERT_TRUE(out) << out.error().text();
    EXPECT_EQ(out->dump(), R"({"cells":8,"mode":"column","range":"E3:E10","static":true})");
    for (std::uint32_t r = 2; r <= 9; ++r) EXPECT_EQ(f.at(r, 4), Json((r - 1) * 10.0));
    EXPECT_EQ(f.at(1, 1), Json(2));
    EXPECT_EQ(f.at(1, 4), Json(20));
    ASSERT_TRUE(f.cell(1, 4) && f.cell(1, 4)->formula);
    ASSERT_EQ(active(f.engine).undo.size(), 1u);
}

TEST(DataTable, RowModeAndTwoVariableMode) {
    Fixture f;
    // D2:G3 row mode: E2:G2 = 3,4,5; D3 = B1+100.
    for (std::uint32_t c = 4; c <= 6; ++c) f.number(1, c, c - 1);
    f.formula(2, 3, "B1+100");
    // D6:G9 two variables: E6:G6 = 1,2,3 (rowInput B1), D7:D9 = 10,20,30
    // (columnInput B2), D6 = B1*1000+B2.
    for (std::uint32_t c = 4; c <= 6; ++c) f.number(5, c, c - 3);
    for (std::uint32_t r = 6; r <= 8; ++r) f.number(r, 3, (r - 5) * 10.0);
    f.formula(5, 3, "B1*1000+B2");

    auto out = f.run(Json{{"range", "D2:G3"}, {"rowInput", "B1"}, {"columnInput", ""}});
    ASSERT_TRUE(out) << out.error().text();
    EXPECT_EQ((*out)["mode"], "row");
    for (std::uint32_t c = 4; c <= 6; ++c) EXPECT_EQ(f.at(2, c), Json(c - 1 + 100.0));

    out = f.run(Json{{"range", "D6:G9"}, {"rowInput", "B1"}, {"columnInput", "B2"}});
    ASSERT_TRUE(out) << out.error().text();
    EXPECT_EQ((*out)["mode"], "twoVariable");
    EXPECT_EQ((*out)["cells"], 9);
    for (std::uint32_t r = 6; r <= 8; ++r)
        for (std::uint32_t c = 4; c <= 6; ++c)
            EXPECT_EQ(f.at(r, c), Json((c - 3) * 1000.0 + (r - 5) * 10.0)) << r << c;

    // The same cell for both inputs: the left column's value wins.
    out = f.run(Json{{"range", "D6:G9"}, {"rowInput", "B1"}, {"columnInput", "B1"}});
    ASSERT_TRUE(out) << out.error().text();
    EXPECT_EQ(f.at(6, 4), Json(10 * 1000.0 + 2));
}

TEST(DataTable, ResultsAreComputedBeforeTheWrite) {
    Fixture f;
    // A2:B4 column mode: the edge formula B2 = B1*10+B3 reads the body cell
    // B3 (7); B4 holds a formula. Every result uses the old 7, and B4 loses
    // its formula to the static value.
    for (std::uint32_t r = 2; r <= 3; ++r) f.number(r, 0, r);
    f.formula(1, 1, "B1*10+B3");
    f.number(2, 1, 7);
    f.formula(3, 1, "2+3");
    const auto out = f.run(Json{{"range", "A2:B4"}, {"columnInput", "Other!A1"}});
    ASSERT_TRUE(out) << out.error().text();
    EXPECT_EQ(f.at(2, 1), Json(17));
    EXPECT_EQ(f.at(3, 1), Json(17));
    ASSERT_TRUE(f.cell(3, 1));
    EXPECT_FALSE(f.cell(3, 1)->formula);
}

TEST(DataTable, ErrorsAndTextAreWrittenAsValues) {
    Fixture f;
    f.number(2, 3, 0);
    f.number(3, 3, 4);
    f.formula(1, 4, "1/B2");
    f.formula(1, 5, "\"n\"&B2");
    const auto out = f.run(Json{{"range", "D2:F4"}, {"columnInput", "B2"}});
    ASSERT_TRUE(out) << out.error().text();
    EXPECT_EQ(f.at(2, 4), Json("#DIV/0!"));
    EXPECT_EQ(f.at(3, 4), Json(0.25));
    EXPECT_EQ(f.at(2, 5), Json("n0"));
}

TEST(DataTable, Refusals) {
    const char* invalid = "invalid parameters for `data.dataTable`: ";
    const struct {
        Json params;
        std::string text;
    } cases[] = {
        {Json{{"columnInput", "B2"}}, std::string(invalid) + "missing `range`"},
        {Json{{"range", "D2:E4"}}, std::string(invalid) + "give `rowInput`, `columnInput` or both"},
        {Json{{"range", "D2:E4"}, {"rowInput", nullptr}, {"columnInput", 3}},
         std::string(invalid) + "give `rowInput`, `columnInput` or both"},
        {Json{{"range", "D2:E4"}, {"rowInput", "B1:B2"}},
         std::string(invalid) + "`rowInput` is not a cell: `B1:B2`"},
        {Json{{"range", "D2:D9"}, {"rowInput", "B1"}},
         std::string(invalid) + "the table needs at least two rows and two columns"},
        {Json{{"range", "D2:K2"}, {"rowInput", "B1"}},
         std::string(invalid) + "the table needs at least two rows and two columns"},
        {Json{{"range", "A1:CW1002"}, {"rowInput", "XFD1"}},
         std::string(invalid) + "the table body is too large (100000 cells max)"},
        {Json{{"range", "D2:E4"}, {"columnInput", "D3"}}, "Input cell reference is not valid."},
        {Json{{"range", "D2:E4"}, {"rowInput", "E2"}, {"columnInput", "B2"}},
         "Input cell reference is not valid."},
    };
    for (const auto& c : cases) {
        Fixture f;
        const auto out = f.run(c.params);
        ASSERT_FALSE(out) << c.params.dump();
        EXPECT_EQ(out.error().text(), c.text) << c.params.dump();
        EXPECT_TRUE(active(f.engine).undo.empty());
    }
}

TEST(DataTable, LargestBodyAndInputsOnOtherSheets) {
    Fixture f;
    // 1,001 × 101 cells: a body of exactly 100,000.
    auto out = f.run(Json{{"range", "A1:CW1001"}, {"rowInput", "XFD1"}});
    ASSERT_TRUE(out) << out.error().text();
    EXPECT_EQ((*out)["cells"], 100000);
    // An input address inside the table is fine on another sheet.
    out = f.run(Json{{"range", "D2:E4"}, {"columnInput", "Other!D3"}});
    ASSERT_TRUE(out) << out.error().text();
}

TEST(DataTable, CellLists) {
    const auto row = cells_along_row(2, 5, 3, 5);
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[2].sheet, 2u);
    EXPECT_EQ(row[2].row, 5u);
    EXPECT_EQ(row[2].col, 5u);
    EXPECT_TRUE(cells_along_row(0, 0, 4, 3).empty());
    const auto column = cells_down_column(1, 7, 0, 1);
    ASSERT_EQ(column.size(), 2u);
    EXPECT_EQ(column[1].row, 1u);
    EXPECT_EQ(column[1].col, 7u);
}

}  // namespace data_table_tests
}  // namespace calvix::engine
