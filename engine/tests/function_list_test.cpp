// engine/tests/function_list_test.cpp — tests of the function list and its commands.
//
// The function list and its commands: evaluator forms merged into the
// catalogue, byte order, the category and search filters, Insert Function's
// requests and the library buttons, with and without a workbook.
#include "engine/command_families/formulas/function_list.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "functions/catalogue.h"

namespace calvix::engine::test {
namespace {

using Json = nlohmann::json;

// Checks the function list at two levels: by calling function_list, filtered_function_list and
// function_list_json directly, and by sending the formulas commands through run_command. The
// commands answer with JSON arrays, whose names are read back through names_of and has, while
// lowered gives the lower-case filter texts that the direct calls take. Tests that need an Engine
// make their own, so no state passes from one test to another. The last test opens a workbook
// first, because Insert Function fails without one, whereas the listing commands answer without.
std::vector<std::string> names_of(const Json& list) {
    std::vector<std::string> out;
    for (const Json& e : list) out.push_back(e["name"].get<std::string>());
    return out;
}

bool has(const std::vector<std::string>& names, std::string_view name) {
    return std::ranges::find(names, name) != names.end();
}

TEST(FunctionList, HoldsEvaluatorFormsOnceInByteOrder) {
    const auto list = function_list();
    // An empty list would let the pair loop below pass without comparing anything. A floor instead
    // of an exact count lets functions be added without changing this test.
    ASSERT_GT(list.size(), 400u);
    // Strict less-than between neighbours proves both the order and that no name occurs twice,
    // since equal names would fail as well.
    for (std::size_t i = 1; i < list.size(); ++i)
        EXPECT_LT(list[i - 1].name, list[i].name) << "byte order at " << list[i].name;
    // Merging must neither drop a catalogue entry nor add a second one beside it, hence a count of
    // exactly 1.
    for (const functions::FunctionEntry& e : functions::function_catalogue_init().entries())
        EXPECT_EQ(std::ranges::count(list, e.name, &FunctionListEntry::name), 1) << e.name;
    for (std::string_view name : {"IF", "LET", "LAMBDA", "OFFSET", "ISOMITTED", "TRIMRANGE"})
        EXPECT_EQ(std::ranges::count(list, name, &FunctionListEntry::name), 1) << name;
    // The iterators are compared by position. In byte order ABS precedes ACCRINT because their
    // second bytes are B (0x42) and C (0x43).
    const auto abs = std::ranges::find(list, "ABS", &FunctionListEntry::name);
    const auto accrint = std::ranges::find(list, "ACCRINT", &FunctionListEntry::name);
    EXPECT_LT(abs, accrint);
    const auto let = std::ranges::find(list, "LET", &FunctionListEntry::name);
    // Must stay fatal and come before the next line, which dereferences the iterator.
    ASSERT_NE(let, list.end());
    EXPECT_EQ(let->category, "Logical");
    EXPECT_EQ(function_list_json().size(), list.size());
}

// Changes the bytes A to Z and nothing else, whatever the locale: 'S' is 83 - 65 + 97 = 115, 's'.
// Bytes of multi-byte UTF-8 characters pass through untouched.
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The filters are applied to only the entries they keep before those are
// sorted; the result must be the whole sorted list filtered, entry for
// entry, through the function and through the command alike.
TEST(FunctionList, FilteringMatchesFilteringTheWholeList) {
    const std::vector<FunctionListEntry> all = function_list();
    // No filter, an exact name, two names in another case, and a label that matches no stored
    // category (the entries say DateTime), for which both sides must come out empty.
    const std::optional<std::string> categories[] = {std::nullopt, "Logical", "LOOKUP", "mathtrig",
                                                     "Date & Time"};
    // No search and an empty search must keep the same entries, since finding an empty string
    // succeeds at position 0.
    const std::optional<std::string> searches[] = {
        std::nullopt,
        "",
        "sum",
        "SUM",
        "Hidden ROWS",  // only in descriptions
        "returns ONE",  // where a description begins, in upper case there
        "if",           // an evaluator form the catalogue holds too
        "#n/a",
        "it's",
        ".",
        "`",
        "zzq",
        // A whole description, and its last bytes: the last start of a text.
        "A range or array without its blank outer rows and columns.",
        "outer rows and columns.",
        "a range or array w",
    };
    Engine engine;
    for (const auto& category : categories)
        for (const auto& search : searches) {
            const std::string label =
                category.value_or("(any)") + " / " + search.value_or("(none)");
            // The plain reference answer: a missing filter lets an entry through, a category must
            // match whole, and a search may sit anywhere in the name or the description. Walking
            // `all` in order keeps the result sorted.
            std::vector<FunctionListEntry> expected;
            for (const FunctionListEntry& e : all)
                if ((!category || lowered(e.category) == lowered(*category)) &&
                    (!search || lowered(e.name).find(lowered(*search)) != std::string::npos ||
                     lowered(e.description).find(lowered(*search)) != std::string::npos))
                    expected.push_back(e);

            // The direct call gets its filters already in lower case, while the command below gets
            // them as typed. LOOKUP goes in here as lookup and there unchanged, so the command has
            // to ignore case itself.
            const auto got =
                filtered_function_list(category ? std::optional(lowered(*category)) : std::nullopt,
                                       search ? std::optional(lowered(*search)) : std::nullopt);
            // Fatal, because the loop below indexes expected by positions in got.
            ASSERT_EQ(got.size(), expected.size()) << label;
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].name, expected[i].name) << label;
                EXPECT_EQ(got[i].category, expected[i].category) << label;
                EXPECT_EQ(got[i].signature, expected[i].signature) << label;
                EXPECT_EQ(got[i].description, expected[i].description) << label;
            }

            // An absent filter is left out of the parameters, while an empty search is still sent
            // as an empty string, so both forms reach the command.
            Json params = Json::object();
            if (category) params["category"] = *category;
            if (search) params["search"] = *search;
            const auto reply = run_command(engine, "formulas.functions", params);
            ASSERT_TRUE(reply) << label;
            ASSERT_EQ(reply->size(), expected.size()) << label;
            for (std::size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ((*reply)[i], (Json{{"name", expected[i].name},
                                             {"category", expected[i].category},
                                             {"signature", expected[i].signature},
                                             {"description", expected[i].description}}))
                    << label;
        }
    // Guards against both sides agreeing on nothing: these searches must really find entries. The
    // second is the beginning of one description, so exactly one entry may match.
    EXPECT_FALSE(filtered_function_list(std::nullopt, "hidden rows").empty());
    EXPECT_EQ(filtered_function_list(std::nullopt, "a range or array w").size(), 1u);
}

TEST(FunctionList, CommandsRunWithoutAWorkbook) {
    Engine engine;
    auto all = run_command(engine, "formulas.functions", Json::object());
    ASSERT_TRUE(all) << all.error().text();
    EXPECT_EQ(all->size(), function_list().size());

    // The category is matched without regard to case, but the reply carries the stored spelling.
    const auto date_time = run_command(engine, "formulas.functions", {{"category", "datetime"}});
    ASSERT_TRUE(date_time);
    EXPECT_TRUE(has(names_of(*date_time), "DATE"));
    for (const Json& e : *date_time) EXPECT_EQ(e["category"], "DateTime");
    // A category that no entry has is not an error; the command succeeds with an empty array.
    EXPECT_EQ(run_command(engine, "formulas.functions", {{"category", "Date & Time"}})->size(), 0u);

    // MAP, BYROW, BYCOL, MAKEARRAY and ISOMITTED do not have LAMBDA in their names, so they can
    // only be found through their descriptions.
    const auto lambda =
        names_of(*run_command(engine, "formulas.functions", {{"search", "LAMBDA"}}));
    for (std::string_view n : {"LAMBDA", "MAP", "BYROW", "BYCOL", "MAKEARRAY", "ISOMITTED"})
        EXPECT_TRUE(has(lambda, n)) << n;
    // The same search must leave these two out, so putting the word LAMBDA into their descriptions
    // would fail here.
    EXPECT_FALSE(has(lambda, "REDUCE"));
    EXPECT_FALSE(has(lambda, "SCAN"));

    const auto lookup = run_command(engine, "formulas.lookupReference", Json::object());
    ASSERT_TRUE(lookup) << lookup.error().text();
    for (const Json& e : *lookup) EXPECT_EQ(e["category"], "Lookup");
    // Also proves that the list is not empty, which the loop above would accept.
    for (std::string_view n : {"CHOOSE", "ROW", "OFFSET", "INDIRECT", "INDEX"})
        EXPECT_TRUE(has(names_of(*lookup), n)) << n;

    // Without a category this command lists the Statistical functions; a given category replaces
    // that default.
    const auto more = run_command(engine, "formulas.moreFunctions", Json::object());
    ASSERT_TRUE(more);
    ASSERT_FALSE(more->empty());
    for (const Json& e : *more) EXPECT_EQ(e["category"], "Statistical");
    const auto cube = run_command(engine, "formulas.moreFunctions", {{"category", "Cube"}});
    for (const Json& e : *cube) EXPECT_EQ(e["category"], "Cube");
    // An empty category counts as given: it matches no entry and does not fall back to
    // Statistical.
    EXPECT_EQ(run_command(engine, "formulas.moreFunctions", {{"category", ""}})->size(), 0u);

    const auto insert = run_command(engine, "formulas.insertFunction", Json::object());
    ASSERT_FALSE(insert);
    EXPECT_EQ(insert.error().text().find("no workbook open") != std::string::npos, true)
        << insert.error().text();
}

TEST(FunctionList, ButtonsPassTheirCategory) {
    Engine engine;
    // The buttons send no parameters, so the category has to come from the command id alone.
    const std::pair<std::string_view, std::string_view> buttons[] = {
        {"formulas.financial", "Financial"}, {"formulas.logical", "Logical"},
        {"formulas.text", "Text"},           {"formulas.dateTime", "DateTime"},
        {"formulas.mathTrig", "MathTrig"},
    };
    for (const auto& [id, category] : buttons) {
        const auto got = run_command(engine, id, Json::object());
        ASSERT_TRUE(got) << id;
        // The loop below would pass on an empty array.
        ASSERT_FALSE(got->empty()) << id;
        for (const Json& e : *got) EXPECT_EQ(e["category"], category) << id;
    }
}

TEST(FunctionList, InsertFunctionQueuesTheFormulaOrTheDialog) {
    Engine engine;
    new_blank_workbook(engine);
    // The name is typed in lower case and queued in upper case, with the parenthesis left open for
    // the arguments. The command's own reply is null; its result is the queued request.
    auto r = run_command(engine, "formulas.insertFunction", {{"name", "vlookup"}});
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->is_null());
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_FALSE(engine.ui_requests[0].dialog);
    EXPECT_EQ(engine.ui_requests[0].kind, UiRequest::Kind::BeginEdit);
    EXPECT_EQ(engine.ui_requests[0].text, "=VLOOKUP(");
    // Without a name the dialog is asked for instead. The request is added behind the first one,
    // which is still in the queue, hence index 1.
    ASSERT_TRUE(run_command(engine, "formulas.insertFunction", Json::object()));
    ASSERT_EQ(engine.ui_requests.size(), 2u);
    EXPECT_EQ(engine.ui_requests[1].dialog, "insertFunction");
}

}  // namespace
}  // namespace calvix::engine::test
