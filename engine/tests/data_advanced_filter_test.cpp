// The advanced filter: criteria rows OR'ed and cells AND'ed, the text
// operators and begins-with rule, numbers against texts, computed criteria,
// unique records, the extract with its refusals, and the row records the
// in-place filter leaves.
#include <gtest/gtest.h>

#include "core/limits.h"
#include "engine/tests/data_fixture.h"

namespace calvix::engine::test {
namespace {

using Rows = std::vector<std::uint32_t>;

class AdvancedFilterTest : public DataTest {
  protected:
    // A list in A1:B8: Region, Amount.
    void list() {
        column("A1", {"Region", "West", "Western", "east", "Wales", "*", nullptr, "'100"});
        column("B1", {"Amount", "50", "150", "200", "'200", "100.00000000001", "100", "1000"});
    }
    // Criteria in E1 downward: a label row then rows of conditions.
    void criteria(const std::vector<std::vector<Json>>& rows) {
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].is_null())
                    set(CellRef{static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(4 + c)}
                            .to_a1(),
                        rows[r][c]);
    }
};

TEST_F(AdvancedFilterTest, CriteriaDecideTheRows) {
    struct Case {
        std::vector<std::vector<Json>> criteria;
        Rows hidden;
    };
    const Case cases[] = {
        // Rows are alternatives: an amount above 100, or a region beginning with west.
        {{{"Amount", "Region"}, {">100", nullptr}, {nullptr, "West"}}, {5, 7}},
        {{{"Region"}, {"'=West"}}, {3, 4, 5, 6, 7, 8}},
        {{{"Region"}, {"'=W*"}}, {4, 6, 7, 8}},
        {{{"Region"}, {"'=~*"}}, {2, 3, 4, 5, 7, 8}},
        {{{"Region"}, {"<>"}}, {7}},
        {{{"Region"}, {"'="}}, {2, 3, 4, 5, 6, 8}},
        {{{"Region"}, {"<"}}, {}},
        // Numbers and texts: >100 never passes the text 200.
        {{{"Amount"}, {">100"}}, {2, 5, 7}},
        {{{"Amount"}, {"<>100"}}, {7}},
        {{{"Amount"}, {"'=100"}}, {2, 3, 4, 5, 6, 8}},
        {{{"Region"}, {"'100"}}, {2, 3, 4, 5, 6, 7}},
        // A number criterion: within 1e-12 of the larger magnitude.
        {{{"Amount"}, {"100"}}, {2, 3, 4, 5, 8}},
        {{{"Amount"}, {"100.0000000002"}}, {2, 3, 4, 5, 6, 7, 8}},
        // Only the label row, or a blank criteria row: everything passes.
        {{{"Amount"}}, {}},
        // A computed criterion under a blank label, written for row 2.
        {{{nullptr}, {"=AND(ISNUMBER(B2),B2>AVERAGE($B$2:$B$4))"}}, {2, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        engine.active_doc = new_blank_workbook(engine);
        list();
        criteria(c.criteria);
        const std::string rows =
            "E1:" + CellRef{static_cast<std::uint32_t>(c.criteria.size() - 1),
                            static_cast<std::uint32_t>(4 + c.criteria[0].size() - 1)}
                        .to_a1();
        const Json r = ok("data.advancedFilter", {{"range", "A1:B8"}, {"criteria", rows}});
        EXPECT_EQ(hidden_rows(), c.hidden) << rows << " " << c.criteria[1 % c.criteria.size()][0];
        EXPECT_EQ(r, (Json{{"hiddenRows", c.hidden.size()}, {"matched", 7 - c.hidden.size()}}));
    }
}

TEST_F(AdvancedFilterTest, LabelsAndRefusals) {
    list();
    criteria({{"Qty"}, {"5"}});
    EXPECT_EQ(fails("data.advancedFilter", {{"range", "A1:B8"}, {"criteria", "E1:E2"}}),
              "The criteria label `qty` doesn't match a column of the list.");
    // A header with a trailing space matches its label.
    set("B1", "Price ");
    criteria({{"price"}, {">100"}});
    EXPECT_TRUE(run("data.advancedFilter", {{"range", "A1:B8"}, {"criteria", "E1:E2"}}));
    EXPECT_EQ(fails("data.advancedFilter", {{"range", "A1:B8"}, {"copyTo", "B5"}}),
              "The extract range can't overlap the list range.");
    EXPECT_TRUE(run("data.advancedFilter", {{"range", "A1:B8"}, {"copyTo", "A100"}}));
    ok("cell.set", {{"cell", "A1048575"}, {"input", "H"}});
    ok("cell.set", {{"cell", "A1048576"}, {"input", "x"}});
    EXPECT_EQ(
        fails("data.advancedFilter",
              {{"range", "A1048575:A1048576"}, {"copyTo", "Sheet1!C1048576"}}),
        CommandError::invalid("data.advancedFilter", "the extract range exceeds the worksheet")
            .text());
    EXPECT_EQ(
        fails("data.advancedFilter", {{"range", "A1:B8"}, {"criteria", "E1:E10001"}}),
        CommandError::invalid("data.advancedFilter", "the criteria range is too large").text());
}

TEST_F(AdvancedFilterTest, UniqueRecordsAndRowRecords) {
    column("A1", {"Fruit", "Pear", "PEAR", "Plum"});
    EXPECT_EQ(ok("data.advancedFilter", {{"range", "A1:A4"}, {"unique", true}}),
              (Json{{"hiddenRows", 1}, {"matched", 2}}));
    EXPECT_EQ(hidden_rows(), (Rows{3}));
    // Shown again, the record made only to hide the row goes.
    ok("data.advancedFilter", {{"range", "A1:A4"}});
    EXPECT_EQ(hidden_rows(), Rows{});
    EXPECT_FALSE(sheet().rows->contains(2));
}

TEST_F(AdvancedFilterTest, ExtractCopiesValuesAndClearsItsBlock) {
    column("A1", {"N", "1", "2", "3"});
    set("B1", "F");
    set("B2", "=A2*10");
    column("B3", {"x", "y"});
    criteria({{"N"}, {">1"}});
    ok("cell.set", {{"cell", "Sheet1!K2"}, {"input", "old"}});
    ok("cell.set", {{"cell", "K9"}, {"input", "below"}});
    EXPECT_EQ(
        ok("data.advancedFilter", {{"range", "A1:B4"}, {"criteria", "E1:E2"}, {"copyTo", "J1"}}),
        (Json{{"matched", 2}, {"range", "J1:K3"}}));
    EXPECT_EQ(shown("J2"), "2");
    EXPECT_EQ(shown("K2"), "x");  // the old content is replaced
    EXPECT_EQ(shown("K9"), "below");
    ok("data.advancedFilter", {{"range", "A1:B4"}, {"copyTo", "M1"}});
    EXPECT_EQ(shown("N2"), "10");
    EXPECT_FALSE(cell("N2")->has_formula());  // values, not formulas
}

}  // namespace
}  // namespace calvix::engine::test
