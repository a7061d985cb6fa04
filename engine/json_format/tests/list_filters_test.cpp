// The in-place list filters of the function list, spelling, scenarios and
// trendlines.
#include "engine/json_format/list_filters.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

// Two of these entries have no readable name: the fifth has numbers for its name and description,
// and the sixth is a bare string. The fourth has no category. The list is built anew on every
// call, because the filter changes the vector it is given and a shared one would carry one case's
// removals into the next.
std::vector<Json> functions() {
    return {
        {{"name", "SUM"}, {"category", "Math"}, {"description", "Adds numbers"}},
        {{"name", "VLOOKUP"}, {"category", "Lookup"}, {"description", "Finds a row"}},
        {{"name", "TEXT"}, {"category", "Text"}, {"description", "Formats a NUMBER as text"}},
        {{"name", "NOCAT"}, {"description", "no category"}},
        {{"name", 5}, {"category", "Math"}, {"description", 7}},
        "not an object",
    };
}

// Names are dumped as JSON text rather than read as strings, so the numeric name comes out as 5
// and a string name keeps its quotes. An entry that is not an object, or has no name, is dumped
// whole. No entry is skipped, so the result has one text per entry, in list order.
std::vector<std::string> names_of(const std::vector<Json>& entries) {
    std::vector<std::string> names;
    for (const Json& entry : entries) {
        names.push_back(entry.is_object() && entry.contains("name") ? entry["name"].dump()
                                                                    : entry.dump());
    }
    return names;
}

TEST(ListFilters, FunctionList) {
    using Names = std::vector<std::string>;
    // With no filter, even the bare string stays. Category and search ignore ASCII case, and when
    // both are given both must match: "text" with "format" keeps TEXT, whose description starts
    // with "Formats". Giving a search drops the entry whose name is a number, while a category
    // alone keeps it.
    const struct {
        std::optional<std::string> category;
        std::optional<std::string> search;
        Names kept;
    } cases[] = {
        {std::nullopt,
         std::nullopt,
         {"\"SUM\"", "\"VLOOKUP\"", "\"TEXT\"", "\"NOCAT\"", "5", "\"not an object\""}},
        {"math", std::nullopt, {"\"SUM\"", "5"}},
        {"finance", std::nullopt, {}},
        {"mat", std::nullopt, {}},  // the category must match whole
        {std::nullopt, "look", {"\"VLOOKUP\""}},
        {std::nullopt, "number", {"\"SUM\"", "\"TEXT\""}},  // found in the description
        {std::nullopt, "", {"\"SUM\"", "\"VLOOKUP\"", "\"TEXT\"", "\"NOCAT\""}},
        {"text", "format", {"\"TEXT\""}},
    };
    for (const auto& c : cases) {
        std::vector<Json> entries = functions();
        // Taken before the call, so that the later comparison shows whether the elements still sit
        // in the same buffer.
        const Json* storage = entries.data();
        filter_function_list(entries, c.category, c.search);
        EXPECT_EQ(names_of(entries), c.kept)
            << c.category.value_or("-") << "/" << c.search.value_or("-");
        EXPECT_EQ(entries.data(), storage);  // filtered in place
    }
}

TEST(ListFilters, DictionaryWords) {
    std::vector<std::string> candidates{"teh", "the", "then", "the", "Then"};
    // "teh" is missing from the dictionary and "Then" differs in case, so both go. The second
    // "the" stays: the filter keeps order and repeats.
    keep_dictionary_words(candidates, {"the", "then"});
    EXPECT_EQ(candidates, (std::vector<std::string>{"the", "then", "the"}));
    candidates = {"the"};
    keep_dictionary_words(candidates, {});
    EXPECT_TRUE(candidates.empty());
}

TEST(ListFilters, ScenariosOfASheetFoldAsciiCaseOnly) {
    std::vector<model::Scenario> scenarios(5);
    // "Budget2" begins with the wanted name but is not equal to it. The last two differ in the
    // case of a letter outside ASCII.
    const char* const sheets[] = {"Budget", "BUDGET", "Budget2", "Ärger", "ärger"};
    for (std::size_t i = 0; i < scenarios.size(); ++i) {
        // The name records the starting position, so the checks below can tell which scenarios are
        // left.
        scenarios[i].name = std::to_string(i);
        scenarios[i].sheet = sheets[i];
    }
    std::vector<model::Scenario> budget = scenarios;
    scenarios_of_sheet(budget, "budget");
    ASSERT_EQ(budget.size(), 2u);
    EXPECT_EQ(budget[0].name, "0");
    EXPECT_EQ(budget[1].name, "1");
    std::vector<model::Scenario> umlaut = scenarios;
    scenarios_of_sheet(umlaut, "ÄRGER");
    ASSERT_EQ(umlaut.size(), 1u);
    EXPECT_EQ(umlaut[0].name, "3");
}

TEST(ListFilters, TrendlineSeries) {
    using model::ChartKind;
    // An entry of nullopt in own gives a series without a kind of its own.
    const auto chart = [](ChartKind kind, std::vector<std::optional<ChartKind>> own) {
        model::Chart c;
        c.kind = kind;
        for (const auto& k : own) {
            model::Series s;
            s.kind = k;
            c.series.push_back(s);
        }
        return c;
    };
    const struct {
        model::Chart chart;
        std::vector<std::size_t> kept;
    } cases[] = {
        {chart(ChartKind::Combo, {std::nullopt, std::nullopt}), {0, 1, 2}},
        {chart(ChartKind::LineStacked, {std::nullopt, std::nullopt}), {}},
        {chart(ChartKind::Combo, {ChartKind::Pie, ChartKind::Scatter}), {1, 2}},
        {chart(ChartKind::Combo, {ChartKind::Combo, ChartKind::AreaStacked}), {0, 2}},
        {chart(ChartKind::Line, {ChartKind::Pie, std::nullopt}), {0, 1, 2}},
        {chart(ChartKind::Bubble, {}), {0, 1, 2}},
    };
    // Position 2 has no series in these charts and is judged by the chart's kind: kept under
    // Combo, dropped under LineStacked. A series' own kind counts in a Combo chart, where Pie
    // drops position 0, but not in a Line chart, where the same Pie stays.
    for (const auto& c : cases) {
        std::vector<std::size_t> positions{0, 1, 2};
        trendline_series_filter(positions, c.chart);
        EXPECT_EQ(positions, c.kept) << static_cast<int>(c.chart.kind);
    }
}

}  // namespace
}  // namespace calvix::engine
