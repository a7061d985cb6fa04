// AutoFilter: the criteria as rows see them (shown and raw texts,
// wildcards, numbers against texts, top ten ties, averages), the filter
// commands' cases and refusals, the growth of the range below it, and the
// drop-down's items and ticks.
#include <gtest/gtest.h>

#include "engine/command_families/data/autofilter.h"
#include "engine/tests/data_fixture.h"
#include "model/objects/auto_filter.h"
#include "model/objects/table.h"
#include "model/protection/sheet_protection.h"

namespace calvix::engine::test {
namespace {

using Rows = std::vector<std::uint32_t>;

class FilterTest : public DataTest {
  protected:
    // A header "H" in A1 and `inputs` below it.
    void data(const std::vector<Json>& inputs) {
        set("A1", "H");
        column("A2", inputs);
    }
    void format(const std::string& a1, std::string_view code) {
        auto& book = doc().workbook_mut();
        const std::uint32_t style = book.styles.write().with_num_fmt_text(0, code);
        const CellRef at = *parse_cell_ref(a1);
        (void)book.sheet_mut(0).set_cell_style(at.row, at.col, style);
    }
    const model::AutoFilter* filter() {
        return sheet().autofilter->has_value() ? &**sheet().autofilter : nullptr;
    }
};

TEST_F(FilterTest, CriteriaDecideEachRow) {
    struct Case {
        std::vector<Json> inputs;
        Json criterion;  // the parameters besides `column`
        Rows hidden;     // 1-based sheet rows
    };
    const Case cases[] = {
        // Values: ASCII letters fold, others do not.
        {{"ABC",
          "\xC3\x84"
          "BC",
          "x"},
         {{"values",
           {"abc",
            "\xC3\xA4"
            "bc"}}},
         {3, 4}},
        // Errors by their text; an empty text from a formula is blank.
        {{"=NA()", "=\"\"", "1"}, {{"values", {"#N/A"}}}, {3, 4}},
        {{"=NA()", "=\"\"", "1"}, {{"values", Json::array()}, {"blanks", true}}, {2, 4}},
        // Wildcards, the tilde making a star literal.
        {{"Apple", "apple", "banana"}, {{"custom", {{"op", "="}, {"value", "a*"}}}}, {4}},
        {{"*", "a*b", "x"}, {{"custom", {{"op", "="}, {"value", "~*"}}}}, {3, 4}},
        {{"Apple", "pear"}, {{"custom", {{"op", "<>"}, {"value", "a*"}}}}, {2}},
        // Numbers against texts.
        {{"abc", "20", "5"}, {{"custom", {{"op", ">"}, {"value", "10"}}}}, {2, 4}},
        {{"abc", "10"}, {{"custom", {{"op", "<>"}, {"value", "10"}}}}, {3}},
        {{"5", "b"}, {{"custom", {{"op", ">"}, {"value", "abc"}}}}, {2}},
        {{"10", " 10 "}, {{"custom", {{"op", "="}, {"value", " 10 "}}}}, {}},
        // Unknown and empty operators pass; without op2 `and` is moot.
        {{"1", "2"}, {{"custom", {{"op", "\xE2\x89\xA0"}, {"value", "1"}}}}, {}},
        {{"1", "2"}, {{"custom", {{"op", ""}, {"value", "1"}, {"and", false}}}}, {}},
        // Two conditions, both needed unless `and` is false.
        {{"1", "5", "9"},
         {{"custom", {{"op", ">"}, {"value", "2"}, {"op2", "<"}, {"value2", "8"}}}},
         {2, 4}},
        {{"1", "5", "9"},
         {{"custom", {{"op", "<"}, {"value", "2"}, {"op2", ">"}, {"value2", "8"}, {"and", false}}}},
         {3}},
        // Text operators.
        {{"Alpha", "beta", "ALP"}, {{"custom", {{"op", "beginsWith"}, {"value", "al"}}}}, {3}},
        {{"Alpha", "beta"}, {{"custom", {{"op", "notContains"}, {"value", "ET"}}}}, {3}},
        // Dates as operands in the 1900 system.
        {{"2024-01-15", "2024-03-01"}, {{"custom", {{"op", "<"}, {"value", "2024-02-01"}}}}, {3}},
        // Top ten: ties, zero, percent, more than there are.
        {{"5", "5", "3"}, {{"top", {{"count", 1}}}}, {4}},
        {{"5", "3", "x"}, {{"top", {{"count", 0}}}}, {3, 4}},
        {{"1", "2", "x"}, {{"top", {{"count", 9}}}}, {4}},
        {{"1", "2", "3"}, {{"top", {{"count", 1}, {"bottom", true}}}}, {3, 4}},
        {{"x", "y"}, {{"top", {{"count", 3}}}}, {2, 3}},
        // Above and below average; equal numbers pass neither.
        {{"1", "2", "6"}, {{"aboveAverage", true}}, {2, 3}},
        {{"1", "2", "6"}, {{"aboveAverage", false}}, {4}},
        {{"4", "4"}, {{"aboveAverage", true}}, {2, 3}},
        {{"4", "4"}, {{"aboveAverage", false}}, {2, 3}},
    };
    for (const Case& c : cases) {
        engine.active_doc = new_blank_workbook(engine);
        data(c.inputs);
        Json params = c.criterion;
        params["column"] = 0;
        select("A1");
        const Json result = ok("data.filterBy", params);
        EXPECT_EQ(hidden_rows(), c.hidden) << c.criterion.dump();
        EXPECT_EQ(result, (Json{{"hiddenRows", c.hidden.size()}})) << c.criterion.dump();
    }
}

TEST_F(FilterTest, ShownAndRawTexts) {
    data({"0.5", "0.5", "7"});
    format("A2", "0%");
    select("A1");
    ok("data.filterBy", {{"column", 0}, {"values", {0.5}}});
    EXPECT_EQ(hidden_rows(), (Rows{4}));  // the 50% cell matches through its raw text
    ok("data.filterBy", {{"column", 0}, {"values", {"50%"}}});
    EXPECT_EQ(hidden_rows(), (Rows{3, 4}));
    // The drop-down compares shown texts only: 0.5 shown as 50% is unticked.
    ok("data.filterBy", {{"column", 0}, {"values", {0.5}}});
    const auto items = autofilter_items(wb(), 0, 0);
    EXPECT_EQ(items, (std::vector<AutoFilterItem>{{"0.5", true}, {"50%", false}, {"7", false}}));
}

TEST_F(FilterTest, TurningOnAndOff) {
    data({"1", "2", "3"});
    select("A1");
    EXPECT_EQ(ok("data.filter"), (Json{{"filter", true}, {"range", "A1:A4"}}));
    ok("data.filterBy", {{"column", "A"}, {"values", {"2"}}});
    EXPECT_EQ(hidden_rows(), (Rows{2, 4}));
    // A row hidden by hand outside the filter stays hidden and counts.
    doc().workbook_mut().sheet_mut(0).rows.write()[9].hidden = true;
    EXPECT_EQ(ok("data.filterBy", {{"column", 0}, {"values", {"2"}}}), (Json{{"hiddenRows", 3}}));
    EXPECT_EQ(ok("data.filter"), (Json{{"filter", false}}));
    EXPECT_EQ(hidden_rows(), (Rows{10}));
    EXPECT_EQ(filter(), nullptr);

    // A header row alone grows down to its data, unless given as `range`.
    set("B1", "K");
    column("B2", {"x", "y"});
    select("A1:B1");
    EXPECT_EQ(ok("data.filter"), (Json{{"filter", true}, {"range", "A1:B4"}}));
    ok("data.filter");
    EXPECT_EQ(ok("data.filter", {{"range", "A1:B1"}}),
              (Json{{"filter", true}, {"range", "A1:B1"}}));
}

TEST_F(FilterTest, FilterByColumnsAndAllOrNothing) {
    data({"1", "2"});
    select("A1");
    const std::size_t undo = doc().undo.size();
    // A bad column on a sheet without a filter leaves no filter and no step.
    EXPECT_EQ(fails("data.filterBy", {{"column", 3}, {"values", {"1"}}}),
              CommandError::invalid("data.filterBy", "column outside the filter range").text());
    EXPECT_EQ(filter(), nullptr);
    EXPECT_EQ(doc().undo.size(), undo);
    EXPECT_EQ(fails("data.filterBy", {{"column", -1}}),
              CommandError::invalid("data.filterBy", "missing `column`").text());
    EXPECT_EQ(fails("data.filterBy", {{"column", "C"}}),
              CommandError::invalid("data.filterBy", "column outside the filter range").text());
    EXPECT_EQ(filter(), nullptr);

    // Success turns the filter on and filters in one undo step.
    ok("data.filterBy", {{"column", 0}, {"values", {"1"}}});
    ASSERT_NE(filter(), nullptr);
    EXPECT_EQ(doc().undo.size(), undo + 1);
    EXPECT_EQ(hidden_rows(), (Rows{3}));
    // Only the column, or clear with values, removes the criterion.
    ok("data.filterBy", {{"column", 0}, {"clear", true}, {"values", {"1"}}});
    EXPECT_TRUE(filter()->criteria.empty());
    EXPECT_EQ(hidden_rows(), Rows{});
    ok("data.filterBy", {{"column", 0}, {"top", Json::object()}});
    EXPECT_EQ(std::get<model::FilterCriterion::Top10>(filter()->criteria[0].second.data).count,
              10u);
    ok("data.filterBy", {{"column", 0}});
    EXPECT_TRUE(filter()->criteria.empty());
}

TEST_F(FilterTest, ClearReapplyAndProtection) {
    EXPECT_EQ(ok("data.clearFilter"), Json());
    EXPECT_EQ(ok("data.reapply"), Json());
    data({"1", "2"});
    select("A1");
    ok("data.filterBy", {{"column", 0}, {"values", {"1"}}});
    set("A3", "1");  // edits do not re-evaluate
    EXPECT_EQ(hidden_rows(), (Rows{3}));
    ok("data.reapply");
    EXPECT_EQ(hidden_rows(), Rows{});
    set("A3", "5");
    ok("data.reapply");
    EXPECT_EQ(hidden_rows(), (Rows{3}));
    ok("data.clearFilter");
    EXPECT_EQ(hidden_rows(), Rows{});
    EXPECT_TRUE(filter()->criteria.empty());

    doc().workbook_mut().sheet_mut(0).protection.write() = model::SheetProtection{};
    const std::string refused =
        "Filtering isn't allowed on this protected sheet (Review \u203A Unprotect Sheet).";
    EXPECT_EQ(fails("data.filter"), refused);
    EXPECT_EQ(fails("data.filterBy", {{"column", 0}}), refused);
    EXPECT_TRUE(run("data.reapply"));
}

TEST_F(FilterTest, NoCriteriaShowsEveryDataRow) {
    data({"1", "2", "3"});
    select("A1");
    ok("data.filter");
    auto& rows = doc().workbook_mut().sheet_mut(0).rows.write();
    rows[2].hidden = true;   // by hand, inside
    rows[10].hidden = true;  // below the range
    ok("data.clearFilter");
    EXPECT_EQ(hidden_rows(), (Rows{11}));
    // A shown row that had no record still has none.
    EXPECT_FALSE(sheet().rows->contains(3));
}

TEST_F(FilterTest, TypingBelowTheRangeGrowsIt) {
    data({"1", "2"});
    select("A1");
    ok("data.filter", {{"range", "A1:B3"}});
    struct Case {
        const char* cell;
        Json input;
        const char* range;
    };
    const Case cases[] = {
        {"A5", "x", "A1:B3"},      // two rows below
        {"C4", "x", "A1:B3"},      // right of the range
        {"A4", "=\"\"", "A1:B4"},  // a formula counts
        {"B5", "", "A1:B4"},       // nothing typed
        {"B5", "y", "A1:B5"},
    };
    for (const Case& c : cases) {
        set(c.cell, c.input);
        EXPECT_EQ(filter()->range.to_a1(), c.range) << c.cell;
    }
}

TEST_F(FilterTest, TablesToggleTheirButtons) {
    data({"1", "2"});
    model::Table table;
    table.name = "T";
    table.range = *parse_range_ref("A1:A3");
    table.header_row = true;
    table.filter_button = true;
    doc().workbook_mut().sheet_mut(0).tables.write().push_back(table);
    select("A2");
    EXPECT_EQ(ok("data.filter"), Json());
    EXPECT_FALSE(sheet().tables->front().filter_button);
    EXPECT_EQ(filter(), nullptr);
    ok("data.filter");
    EXPECT_TRUE(sheet().tables->front().filter_button);
}

TEST_F(FilterTest, DropDownItemsInKeyOrder) {
    data({"3", "b", "TRUE", "=NA()", nullptr, "A", "1", "abc", "ABC", "1.001", "1.002", "=\"\""});
    format("A11", "0.00");
    format("A12", "0.00");
    select("A1");
    ok("data.filter", {{"range", "A1:A13"}});
    std::vector<std::string> texts;
    for (const AutoFilterItem& item : autofilter_items(wb(), 0, 0)) {
        texts.push_back(item.text);
        EXPECT_TRUE(item.ticked) << item.text;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "1.00", "1.00", "3", "A", "ABC", "abc", "b",
                                               "TRUE", "#N/A", "(Blanks)"}));
    EXPECT_TRUE(autofilter_items(wb(), 5, 0).empty());
    ok("data.filterBy", {{"column", 0}, {"values", {"b", "abc"}}, {"blanks", true}});
    for (const AutoFilterItem& item : autofilter_items(wb(), 0, 0))
        EXPECT_EQ(item.ticked, item.text == "b" || item.text == "abc" || item.text == "ABC" ||
                                   item.text == "(Blanks)")
            << item.text;
}

}  // namespace
}  // namespace calvix::engine::test
