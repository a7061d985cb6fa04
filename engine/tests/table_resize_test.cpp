// "table.resize" run by id: the columns rebuilt by header text, what may and
// may not move, and the refusals word for word.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/tests/data_fixture.h"
#include "model/objects/table.h"
#include "model/sheet.h"

namespace calvix::engine::test {
namespace {

using ::testing::HasSubstr;

class ResizeTest : public DataTest {
  protected:
    // Table Sales over B2:D5: Region, Units, Amount; Amount totals Sum.
    void SetUp() override {
        column("B2", {"Region", "East", "West", "North"});
        column("C2", {"Units", 1, 2, 3});
        column("D2", {"Amount", 10, 20, 30});
        ok("insert.table", Json{{"range", "B2:D5"}, {"name", "Sales"}});
        ok("table.totalFunction", Json{{"table", "Sales"}, {"column", "Amount"}});
        select("C3");
    }
    const model::Table& table() { return sheet().tables->front(); }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& c : table().columns) out.push_back(c.name);
        return out;
    }
};

TEST_F(ResizeTest, ItsOwnRangeRebuildsTheSameColumns) {
    const model::Table before = table();
    ok("table.resize", Json{{"range", "B2:D5"}});
    EXPECT_TRUE(table() == before);
}

TEST_F(ResizeTest, ColumnsAreFoundByHeaderTextNotPosition) {
    ok("table.resize", Json{{"table", "sales"}, {"range", "C2:E5"}});
    EXPECT_EQ(table().range.to_a1(), "C2:E5");
    // Amount moved from the third place to the second and keeps its total;
    // the empty E2 gives the third column its place's name.
    EXPECT_EQ(names(), (std::vector<std::string>{"Units", "Amount", "Column3"}));
    EXPECT_EQ(table().columns[1].totals, model::TotalsFunction::Sum);
    EXPECT_EQ(table().columns[0].totals, model::TotalsFunction::None);
    // The dropped Region keeps its header cell's text.
    EXPECT_EQ(shown("B2"), "Region");
    // Shrinking to the header row alone is accepted.
    ok("table.resize", Json{{"range", "C2:D2"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"Units", "Amount"}));
    EXPECT_EQ(table().range.to_a1(), "C2:D2");
}

TEST_F(ResizeTest, Refusals) {
    column("G2", {"h", 1});
    ok("insert.table", Json{{"range", "G2:G3"}, {"name", "Other"}});
    const struct {
        Json params;
        const char* message;
    } cases[] = {
        {Json{{"range", "B3:D6"}},
         "The headers must remain in the same row, and the resulting table range must overlap "
         "the original table range."},
        {Json{{"range", "B1:D5"}}, "The headers must remain in the same row"},
        {Json{{"range", "E2:F5"}}, "The headers must remain in the same row"},
        {Json{{"range", "B2:G5"}}, "A table can't overlap another table."},
        {Json{{"range", "Sheet1!B2:D5"}}, "missing `range`"},
        {Json{{"range", 5}}, "missing `range`"},
        {Json::object(), "missing `range`"},
        {Json{{"table", "Nope"}, {"range", "B2:D5"}}, "select a cell in a table"},
    };
    const model::Table before = table();
    for (const auto& c : cases)
        EXPECT_THAT(fails("table.resize", c.params), HasSubstr(c.message)) << c.params.dump();
    EXPECT_TRUE(table() == before);
    select("Z99");
    EXPECT_THAT(fails("table.resize", Json{{"range", "B2:D5"}}),
                HasSubstr("select a cell in a table"));
}

TEST_F(ResizeTest, WholeColumnsAndFormulasSeeTheNewExtent) {
    set("F1", "=SUM(Sales[Units])");
    EXPECT_EQ(shown("F1"), "6");
    set("C6", 4);
    ok("table.resize", Json{{"range", "B2:D6"}});
    EXPECT_EQ(shown("F1"), "10");
}

}  // namespace
}  // namespace calvix::engine::test
