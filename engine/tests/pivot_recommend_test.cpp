// engine/tests/pivot_recommend_test.cpp — "insert.recommendedPivotTables":
// the field classes, the patterns in their order and the limit of five, and
// creating a suggestion in one undo step.
#include "engine/command_families/pivot/charts/pivot_recommend.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/pivot/pivot_cache.h"
#include "engine/tests/pivot_command_fixture.h"

namespace calvix::engine::test {
namespace {

class PivotRecommendTest : public PivotCommandTest {
  protected:
    // Column A's header and one value a row, from row 2.
    void column(std::uint32_t col, const std::string& header, std::size_t rows,
                const std::function<Json(std::size_t)>& value, std::uint32_t style = 0) {
        auto& s = doc().workbook_mut().sheet_mut(0);
        EXPECT_TRUE(s.set_value(0, col, Value::text_from_str(header)));
        for (std::size_t r = 0; r < rows; ++r) {
            const Json v = value(r);
            const Value cell = v.is_string() ? Value::text_from_str(v.get<std::string>())
                                             : Value::number(v.get<double>());
            EXPECT_TRUE(
                s.set_cell(static_cast<std::uint32_t>(r + 1), col, model::Cell{cell, {}, style}));
        }
    }
    bool category(const std::string& range) {
        auto cache = build_pivot_cache(wb(), range, 0);
        EXPECT_TRUE(cache.has_value());
        return cache && is_category_field(wb(), *cache, 0);
    }
    std::vector<std::string> titles(const Json& result) {
        std::vector<std::string> out;
        for (const Json& s : result["suggestions"]) out.push_back(s["title"]);
        return out;
    }
};

TEST_F(PivotRecommendTest, FiveSuggestionsInPatternOrder) {
    column(0, "Region", 100, [](std::size_t r) { return "R" + std::to_string(r % 5); });
    column(1, "Product", 100, [](std::size_t r) { return "P" + std::to_string(r % 12); });
    const std::uint32_t date =
        doc().workbook_mut().styles.write().with_num_fmt_text(0, "yyyy-mm-dd");
    column(
        2, "Date", 100, [](std::size_t r) { return 45'000.0 + static_cast<double>(r); }, date);
    column(3, "Sales", 100, [](std::size_t r) { return static_cast<double>(r); });
    column(4, "Units", 100, [](std::size_t r) { return static_cast<double>(r % 7); });
    const auto before = doc().workbook_ptr();
    const Json listed = ok("insert.recommendedPivotTables", {{"source", "A1:E101"}});
    EXPECT_EQ(titles(listed),
              (std::vector<std::string>{
                  "Sum of Sales by Region", "Sum of Sales by Region and Product",
                  "Sum of Sales by Date (quarters)", "Sum of Sales and Units by Region",
                  "Count of Region by Region"}));
    EXPECT_EQ(listed["suggestions"][2]["rows"],
              (Json::array({{{"field", "Date"}, {"group", "quarters"}}})));
    EXPECT_EQ(listed["suggestions"][4]["index"], 4);
    EXPECT_TRUE(doc().workbook_ptr().same(before));
}

TEST_F(PivotRecommendTest, CategoryLimits) {
    struct Case {
        std::size_t rows, distinct;
        bool category;
    };
    const Case cases[] = {{2'000, 1'000, true},
                          {1'000, 1'000, false},
                          {2'000, 1'001, false},
                          {2, 2, true},
                          {3, 3, false}};
    for (const Case& c : cases) {
        column(0, "Key", c.rows,
               [&](std::size_t r) { return "k" + std::to_string(r % c.distinct); });
        EXPECT_EQ(category("A1:A" + std::to_string(c.rows + 1)), c.category)
            << c.rows << " rows, " << c.distinct << " distinct";
    }
}

// Texts folding alike are one item, and numbers among texts are items of
// their own: against the same limit.
TEST_F(PivotRecommendTest, CategoryLimitsCountItemsNotSpellings) {
    struct Case {
        const char* what;
        std::function<Json(std::size_t)> value;
        bool category;
    };
    const Case cases[] = {
        {"600 texts in two cases",
         [](std::size_t r) { return (r % 2 ? "K" : "k") + std::to_string(r % 600); }, true},
        {"1,001 texts in two cases",
         [](std::size_t r) { return (r % 3 ? "KEY " : "key ") + std::to_string(r % 1'001); },
         false},
        {"990 texts and 5 numbers",
         [](std::size_t r) {
             return r % 3 == 0 ? Json(static_cast<double>(r % 5))
                               : Json("k" + std::to_string(r % 990));
         },
         true},
        {"1,000 texts and 5 numbers",
         [](std::size_t r) {
             return r % 3 == 0 ? Json(static_cast<double>(r % 5))
                               : Json("k" + std::to_string(r % 1'000));
         },
         false},
    };
    for (const Case& c : cases) {
        column(0, "Key", 3'000, c.value);
        EXPECT_EQ(category("A1:A3001"), c.category) << c.what;
    }
}

TEST_F(PivotRecommendTest, SingleMeasuresAndDates) {
    column(0, "Amount", 4, [](std::size_t r) { return static_cast<double>(r); });
    const Json only = ok("insert.recommendedPivotTables", {{"source", "A1:A5"}});
    ASSERT_EQ(only["suggestions"].size(), 1u);
    EXPECT_EQ(only["suggestions"][0], (Json{{"columns", Json::array()},
                                            {"index", 0},
                                            {"rows", Json::array()},
                                            {"title", "Sum of Amount"},
                                            {"values", {{{"field", "Amount"}, {"func", "sum"}}}}}));
    column(1, "Mixed", 4, [](std::size_t r) { return r % 2 ? Json("x") : Json(1.0); });
    EXPECT_EQ(titles(ok("insert.recommendedPivotTables", {{"source", "A1:B5"}}))[0],
              "Sum of Amount by Mixed");
}

TEST_F(PivotRecommendTest, ApplyCreatesTheSuggestionInOneUndoStep) {
    source();
    const std::size_t undo = doc().undo.size();
    EXPECT_EQ(fails("insert.recommendedPivotTables", {{"source", "A1:D6"}, {"apply", 9}}),
              "invalid parameters for `insert.recommendedPivotTables`: no suggestion with that "
              "index");
    for (const Json& not_an_index : {Json(1.0), Json("0"), Json(-1)})
        EXPECT_TRUE(
            ok("insert.recommendedPivotTables", {{"source", "A1:D6"}, {"apply", not_an_index}})
                .contains("suggestions"));
    EXPECT_EQ(doc().undo.size(), undo);
    const Json made = ok("insert.recommendedPivotTables", {{"source", "A1:D6"}, {"apply", 0}});
    EXPECT_EQ(made["suggestion"]["title"], "Sum of Sales by Region");
    EXPECT_EQ(made["name"], "PivotTable1");
    EXPECT_EQ(doc().undo.size(), undo + 1);
    EXPECT_EQ(last_undo(), "Recommended PivotTables");
    EXPECT_EQ(shown("B7"), "43");
}

}  // namespace
}  // namespace calvix::engine::test
