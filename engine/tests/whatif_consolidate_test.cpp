// engine/tests/whatif_consolidate_test.cpp — "data.consolidate": by position
// and by label, the seven functions on their awkward inputs, the limits and
// refusals, and sources read before the one write.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/command_families/whatif/consolidate/consolidate.h"
#include "engine/command_families/whatif/whatif_params.h"
#include "engine/command_kit/run_command.h"
#include "engine/tests/engine_fixture.h"

namespace calvix::engine {
namespace consolidate_tests {

using namespace test;

// Runs consolidations on a three-sheet workbook and reads the results back as JSON. Tests first
// stage cells in a plain workbook; the first run opens it in the engine, and later runs work on
// the document as the previous one left it. Cells must therefore be staged before the first run,
// because later changes to the staged workbook are not opened again. Results land on the first
// sheet unless a test reads another, and rows and columns are counted from zero, so (1, 4) is E2.
struct Fixture {
    Engine engine;
    model::Workbook start;
    // Stops a second run from opening the workbook again, which would put a fresh document in
    // place of the earlier results.
    bool opened = false;
    Fixture() {
        // The default workbook already has its first sheet, so Sheet2 has index 1 and Sheet3 index
        // 2.
        EXPECT_TRUE(start.add_sheet("Sheet2"));
        EXPECT_TRUE(start.add_sheet("Sheet3"));
    }
    void put(std::size_t sheet, std::uint32_t row, std::uint32_t col, Value v) {
        ASSERT_TRUE(start.sheet_mut(sheet).set_value(row, col, std::move(v)));
    }
    void num(std::size_t sheet, std::uint32_t row, std::uint32_t col, double x) {
        put(sheet, row, col, Value::number(x));
    }
    void text(std::size_t sheet, std::uint32_t row, std::uint32_t col, std::string_view t) {
        put(sheet, row, col, Value::text_from_str(t));
    }
    CommandResult run(Json params) {
        if (!opened) open(engine, start);
        opened = true;
        return run_command(engine, "data.consolidate", std::move(params));
    }
    // An empty cell comes back as JSON null, which the tests write as Json().
    Json at(std::uint32_t row, std::uint32_t col, std::size_t sheet = 0) {
        return value_to_json_scalar(active(engine).workbook().sheet(sheet).value_at(row, col));
    }
};

TEST(Consolidate, ByPositionCoversTheTallestAndWidestSource) {
    Fixture f;
    // Sheet2!A1:C3 all 1; Sheet3!A1:B4 all 10.
    for (std::uint32_t r = 0; r < 3; ++r)
        for (std::uint32_t c = 0; c < 3; ++c) f.num(1, r, c, 1);
    for (std::uint32_t r = 0; r < 4; ++r)
        for (std::uint32_t c = 0; c < 2; ++c) f.num(2, r, c, 10);
    const auto out =
        f.run(Json{{"sources", {"Sheet2!A1:C3", "Sheet3!A1:B4"}}, {"destination", "E2"}});
    ASSERT_TRUE(out) << out.error().text();
    // The output takes the larger extent each way: max(3, 4) rows and max(3, 2) columns, which
    // from E2 reaches G5.
    EXPECT_EQ(out->dump(), R"({"columns":3,"range":"E2:G5","rows":4})");
    EXPECT_EQ(f.at(1, 4), Json(11));
    EXPECT_EQ(f.at(1, 6), Json(1));   // only Sheet2 reaches column C
    EXPECT_EQ(f.at(4, 4), Json(10));  // only Sheet3 reaches row 4
    EXPECT_EQ(f.at(4, 6), Json());    // neither: empty
    // The whole block is written as one undoable step.
    EXPECT_EQ(active(f.engine).undo.size(), 1u);
}

TEST(Consolidate, RowsWithoutStoredCellsAndSpilledValues) {
    Fixture f;
    // Sheet2!A1:B4 stored sparsely (row 2 and row 4 empty); Sheet3!A1:B4 the
    // values 1..8 spilled from A1.
    f.num(1, 0, 0, 1);
    f.num(1, 2, 0, 5);
    f.num(1, 2, 1, 0.5);
    ASSERT_TRUE(f.start.sheet_mut(2).set_cell(0, 0, formula_cell("SEQUENCE(4,2)")));
    const auto out =
        f.run(Json{{"sources", {"Sheet2!A1:B4", "Sheet3!A1:B4"}}, {"destination", "E2"}});
    ASSERT_TRUE(out) << out.error().text();
    EXPECT_EQ(out->dump(), R"({"columns":2,"range":"E2:F5","rows":4})");
    // The spilled sheet reads 1,2 / 3,4 / 5,6 / 7,8 although only A1 is stored there. Adding the
    // sparse cells gives 1 + 1 = 2 in the first row and 5 + 5 = 10 and 0.5 + 6 = 6.5 in the third.
    const double want[4][2] = {{2, 2}, {3, 4}, {10, 6.5}, {7, 8}};
    for (std::uint32_t r = 0; r < 4; ++r)
        for (std::uint32_t c = 0; c < 2; ++c)
            EXPECT_EQ(f.at(1 + r, 4 + c), Json(want[r][c])) << r << "," << c;

    // By label: a labelled row with no values still makes its category, in
    // the order the labels are first met, and a styled empty cell counts for
    // nothing.
    Fixture g;
    g.text(1, 1, 0, "b");
    g.text(1, 2, 0, "a");
    g.num(1, 2, 1, 1);
    g.text(1, 3, 0, "B");
    g.num(1, 3, 1, 2);
    model::Cell styled;
    styled.style = 1;
    ASSERT_TRUE(g.start.sheet_mut(1).set_cell(1, 1, std::move(styled)));
    const auto labelled = g.run(Json{{"sources", {"Sheet2!A2:B4"}},
                                     {"destination", "E1"},
                                     {"leftColumn", true},
                                     {"function", "count"}});
    ASSERT_TRUE(labelled) << labelled.error().text();
    // The label column is part of the range but not of the column count.
    EXPECT_EQ(labelled->dump(), R"({"columns":1,"range":"E1:F2","rows":2})");
    EXPECT_EQ(g.at(0, 4), Json("b"));
    // The single value comes from the row labelled "B", which joins "b". Had the styled empty cell
    // been counted, this would be 2.
    EXPECT_EQ(g.at(0, 5), Json(1));
    EXPECT_EQ(g.at(1, 4), Json("a"));
    EXPECT_EQ(g.at(1, 5), Json(1));
}

TEST(Consolidate, LabelsMatchTrimmedAndCaseFolded) {
    Fixture f;
    // Three sources with a left column of labels and a top row.
    const char* labels[] = {"North", " north ", "NORTH"};
    for (std::uint32_t s = 0; s < 3; ++s) {
        // The blocks start at columns A, D and G, leaving an empty column between them.
        const std::uint32_t c = s * 3;
        f.text(1, 0, c + 1, s == 2 ? "Q1" : "q1");
        f.text(1, 1, c, labels[s]);
        f.num(1, 1, c + 1, s + 1.0);
        f.text(1, 2, c, s == 0 ? "Süd" : "SÜD");
        f.num(1, 2, c + 1, 100);
        f.text(1, 3, c, "  ");  // a blank label skips its row
        f.num(1, 3, c + 1, 1000);
    }
    // Sources may also come as one string, separated by semicolons.
    const auto out = f.run(Json{{"sources", "Sheet2!A1:B4;Sheet2!D1:E4;Sheet2!G1:H4"},
                                {"destination", "B2"},
                                {"topRow", true},
                                {"leftColumn", true}});
    ASSERT_TRUE(out) << out.error().text();
    // Rows and columns count values only, while the range takes in the labels. A third row here
    // would mean the blank labels had formed a category.
    EXPECT_EQ(out->dump(), R"({"columns":1,"range":"B2:C4","rows":2})");
    EXPECT_EQ(f.at(1, 1), Json());  // the destination cell is left alone
    EXPECT_EQ(f.at(1, 2), Json("q1"));
    // A category shows the spelling met first, so the later variants change the sums but not the
    // label.
    EXPECT_EQ(f.at(2, 1), Json("North"));
    EXPECT_EQ(f.at(3, 1), Json("Süd"));
    // North adds 1 + 2 + 3, and the next row three times 100, which also needs Ü and ü to match.
    EXPECT_EQ(f.at(2, 2), Json(6));
    EXPECT_EQ(f.at(3, 2), Json(300));
}

TEST(Consolidate, FunctionsOnTextsOverflowAndSignedZero) {
    // Each category gathers one column of Sheet2 by position: A holds two
    // texts, B 1e308 twice, C 0.5 and -0.5.
    const struct {
        const char* function;
        // Expected results for columns A, B and C. Only "count" counts texts, so the other
        // functions see no numbers in A: average then divides by zero, while the rest give 0. In B
        // the sum overflows before average can divide it, although the mean itself would fit.
        Json texts, big, zero;
    } cases[] = {
        {"sum", 0, "#NUM!", 0},
        {"count", 2, 2, 2},
        {"countNums", 0, 2, 2},
        {"countnums", 0, 2, 2},
        {"average", "#DIV/0!", "#NUM!", 0},
        {"max", 0, 1e308, 0.5},
        {"min", 0, 1e308, -0.5},
        {"product", 0, "#NUM!", -0.25},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.text(1, 0, 0, "a");
        f.text(1, 1, 0, "b");
        f.num(1, 0, 1, 1e308);
        f.num(1, 1, 1, 1e308);
        f.num(1, 0, 2, 0.5);
        f.num(1, 1, 2, -0.5);
        const char* columns[] = {"A", "B", "C"};
        // Two single-cell sources share the first position, so both values of a column meet in one
        // category. Each column is a run of its own, written to E1, E2 and E3.
        for (std::uint32_t k = 0; k < 3; ++k) {
            const std::string col = columns[k];
            const auto out = f.run(Json{{"sources", {"Sheet2!" + col + "1", "Sheet2!" + col + "2"}},
                                        {"destination", "E" + std::to_string(k + 1)},
                                        {"function", c.function}});
            ASSERT_TRUE(out) << out.error().text();
        }
        EXPECT_EQ(f.at(0, 4), c.texts) << c.function;
        EXPECT_EQ(f.at(1, 4), c.big) << c.function;
        EXPECT_EQ(f.at(2, 4), c.zero) << c.function;
        // Negative zero compares equal to 0, so the check above cannot tell them apart and the
        // sign bit is looked at separately. It matters where 0.5 and -0.5 cancel out.
        const Value zero = active(f.engine).workbook().sheet(0).value_at(2, 4);
        if (zero.kind() == ValueKind::Number && zero.as_number() == 0)
            EXPECT_FALSE(std::signbit(zero.as_number())) << c.function;
    }
}

TEST(Consolidate, OverlappingDestinationReadsOldValues) {
    Fixture f;
    // Sources A1:A2 and A2:A3 of the active sheet, written from A2: every
    // result comes from the values before the write (1+2, 2+3).
    f.num(0, 0, 0, 1);
    f.num(0, 1, 0, 2);
    f.num(0, 2, 0, 3);
    // The output covers A2:A3, and A2 is also a source. Were 3 written to A2 before the second
    // category was read, that one would give 3 + 3 = 6 instead of 5.
    const auto out = f.run(Json{{"sources", {"A1:A2", "A2:A3"}}, {"destination", "A2"}});
    ASSERT_TRUE(out) << out.error().text();
    EXPECT_EQ(f.at(1, 0), Json(3));
    EXPECT_EQ(f.at(2, 0), Json(5));
}

TEST(Consolidate, EmptyCategoryClearsItsCells) {
    Fixture f;
    // By position, Sheet2!A1:B1 is empty at B1: output F1 keeps nothing.
    f.num(1, 0, 0, 4);
    // G1 holds a value beforehand, so a category without data that was merely skipped would leave
    // 99 there.
    f.num(0, 0, 6, 99);
    const auto out = f.run(Json{{"sources", "Sheet2!A1:B1"}, {"destination", "F1"}});
    ASSERT_TRUE(out) << out.error().text();
    EXPECT_EQ(f.at(0, 5), Json(4));
    EXPECT_EQ(f.at(0, 6), Json());
    // The stored cell itself must be gone, not just its value.
    EXPECT_EQ(active(f.engine).workbook().sheet(0).cells().get(0, 6), nullptr);
}

TEST(Consolidate, Refusals) {
    const std::string invalid = "invalid parameters for `data.consolidate`: ";
    Json many = Json::array();
    // One more than the 255 sources allowed; the end of the test drops one and expects success.
    for (int i = 0; i < 256; ++i) many.push_back("A1");
    // Function names are not matched in every casing: "Sum" is refused. Entries that are not text
    // count as no source at all, and a trailing semicolon leaves an empty range. A1:E1000001 spans
    // 5 x 1,000,001 = 5,000,005 cells. The last case needs a header row and a data row but starts
    // on the sheet's last row.
    const struct {
        Json params;
        std::string text;
    } cases[] = {
        {Json{{"sources", "A1"}, {"function", "Sum"}}, invalid + "unknown function `Sum`"},
        {Json{{"sources", Json::array({1, 2})}},
         invalid + "give at least one source range in `sources`"},
        {Json::object(), invalid + "give at least one source range in `sources`"},
        {Json{{"sources", many}}, invalid + "too many sources (255 max)"},
        {Json{{"sources", "A1:B2;"}}, invalid + "not a range: ``"},
        {Json{{"sources", "A1:E1000001"}}, invalid + "the sources are too large"},
        {Json{{"sources", "Sheet2!A1:A2"}, {"destination", "A1048576"}, {"topRow", true}},
         "The consolidated data doesn't fit below and right of the destination."},
    };
    for (const auto& c : cases) {
        // A new workbook for each case means an empty undo list shows that this refusal recorded
        // nothing.
        Fixture f;
        f.num(1, 0, 0, 1);
        f.num(1, 1, 0, 2);
        const auto out = f.run(c.params);
        ASSERT_FALSE(out) << c.params.dump();
        EXPECT_EQ(out.error().text(), c.text) << c.params.dump();
        EXPECT_TRUE(active(f.engine).undo.empty());
    }
    Fixture f;
    many.erase(many.begin());
    EXPECT_TRUE(f.run(Json{{"sources", many}}));
}

TEST(Consolidate, InternKeepsFirstMeetingOrder) {
    std::vector<ConsolidateKey> keys;
    // The returned number is the key's place in the list, and a repeated key gets its first place
    // back. Keys differ by type as well, so the number 0 and the text "0" are two entries.
    EXPECT_EQ(intern_consolidate_key(keys, std::string("b")), 0u);
    EXPECT_EQ(intern_consolidate_key(keys, std::uint32_t(0)), 1u);
    EXPECT_EQ(intern_consolidate_key(keys, std::string("b")), 0u);
    EXPECT_EQ(intern_consolidate_key(keys, std::string("0")), 2u);
    EXPECT_EQ(keys.size(), 3u);
}

}  // namespace consolidate_tests
}  // namespace calvix::engine
