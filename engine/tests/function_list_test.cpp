// engine/tests/function_list_test.cpp — tests of the function list and its commands.
//
// The function list and its commands: evaluator forms merged into the
// catalogue, byte order, the category and search filters, Insert Function's
// requests and the library buttons, with and without a workbook.
#include "engine/cmd/formulas/function_list.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/commands/run_command.h"
#include "engine/engine.h"

namespace calvix::engine::test {
namespace {

using Json = nlohmann::json;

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
    ASSERT_GT(list.size(), 400u);
    for (std::size_t i = 1; i < list.size(); ++i)
        EXPECT_LE(list[i - 1].name, list[i].name) << "byte order at " << list[i].name;
    for (std::string_view name : {"IF", "LET", "LAMBDA", "OFFSET", "ISOMITTED", "TRIMRANGE"})
        EXPECT_EQ(std::ranges::count(list, name, &FunctionListEntry::name), 1) << name;
    const auto abs = std::ranges::find(list, "ABS", &FunctionListEntry::name);
    const auto accrint = std::ranges::find(list, "ACCRINT", &FunctionListEntry::name);
    EXPECT_LT(abs, accrint);
    const auto let = std::ranges::find(list, "LET", &FunctionListEntry::name);
    ASSERT_NE(let, list.end());
    EXPECT_EQ(let->category, "Logical");
    EXPECT_EQ(function_list_json().size(), list.size());
}

TEST(FunctionList, CommandsRunWithoutAWorkbook) {
    Engine engine;
    auto all = run_command(engine, "formulas.functions", Json::object());
    ASSERT_TRUE(all) << all.error().text();
    EXPECT_EQ(all->size(), function_list().size());

    const auto date_time = run_command(engine, "formulas.functions", {{"category", "datetime"}});
    ASSERT_TRUE(date_time);
    EXPECT_TRUE(has(names_of(*date_time), "DATE"));
    for (const Json& e : *date_time) EXPECT_EQ(e["category"], "DateTime");
    EXPECT_EQ(run_command(engine, "formulas.functions", {{"category", "Date & Time"}})->size(), 0u);

    const auto lambda =
        names_of(*run_command(engine, "formulas.functions", {{"search", "LAMBDA"}}));
    for (std::string_view n : {"LAMBDA", "MAP", "BYROW", "BYCOL", "MAKEARRAY", "ISOMITTED"})
        EXPECT_TRUE(has(lambda, n)) << n;
    EXPECT_FALSE(has(lambda, "REDUCE"));
    EXPECT_FALSE(has(lambda, "SCAN"));

    const auto lookup = run_command(engine, "formulas.lookupReference", Json::object());
    ASSERT_TRUE(lookup) << lookup.error().text();
    for (const Json& e : *lookup) EXPECT_EQ(e["category"], "Lookup");
    for (std::string_view n : {"CHOOSE", "ROW", "OFFSET", "INDIRECT", "INDEX"})
        EXPECT_TRUE(has(names_of(*lookup), n)) << n;

    const auto more = run_command(engine, "formulas.moreFunctions", Json::object());
    ASSERT_TRUE(more);
    ASSERT_FALSE(more->empty());
    for (const Json& e : *more) EXPECT_EQ(e["category"], "Statistical");
    const auto cube = run_command(engine, "formulas.moreFunctions", {{"category", "Cube"}});
    for (const Json& e : *cube) EXPECT_EQ(e["category"], "Cube");
    EXPECT_EQ(run_command(engine, "formulas.moreFunctions", {{"category", ""}})->size(), 0u);

    const auto insert = run_command(engine, "formulas.insertFunction", Json::object());
    ASSERT_FALSE(insert);
    EXPECT_EQ(insert.error().text().find("no workbook open") != std::string::npos, true)
        << insert.error().text();
}

TEST(FunctionList, ButtonsPassTheirCategory) {
    Engine engine;
    const std::pair<std::string_view, std::string_view> buttons[] = {
        {"formulas.financial", "Financial"}, {"formulas.logical", "Logical"},
        {"formulas.text", "Text"},           {"formulas.dateTime", "DateTime"},
        {"formulas.mathTrig", "MathTrig"},
    };
    for (const auto& [id, category] : buttons) {
        const auto got = run_command(engine, id, Json::object());
        ASSERT_TRUE(got) << id;
        ASSERT_FALSE(got->empty()) << id;
        for (const Json& e : *got) EXPECT_EQ(e["category"], category) << id;
    }
}

TEST(FunctionList, InsertFunctionQueuesTheFormulaOrTheDialog) {
    Engine engine;
    new_blank_workbook(engine);
    auto r = run_command(engine, "formulas.insertFunction", {{"name", "vlookup"}});
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->is_null());
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_FALSE(engine.ui_requests[0].dialog);
    EXPECT_EQ(engine.ui_requests[0].args.get()["text"], "=VLOOKUP(");
    ASSERT_TRUE(run_command(engine, "formulas.insertFunction", Json::object()));
    ASSERT_EQ(engine.ui_requests.size(), 2u);
    EXPECT_EQ(engine.ui_requests[1].dialog, "insertFunction");
}

}  // namespace
}  // namespace calvix::engine::test
