// engine/tests/macro_run_fixture.h — an engine with the real macro runtime
// and a hand-set clock, one workbook with A1 = 7, and the step builders the
// macro run tests share.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/command_families/macros/macro_runtime.h"
#include "engine/command_kit/run_command.h"
#include "engine/macros/run/macro_run_entry.h"
#include "engine/tests/engine_fixture.h"

namespace calvix::engine::test::macro_fixture {

// Gives the macro run tests an engine with the macro runtime registered and a clock that reads
// this variable, so time moves only when a test assigns it. Setup installs the runtime and the
// clock before it opens the workbook and writes A1 through a command, and teardown resets both.
// The helpers send JSON through run_command, as the tests do themselves.
inline std::chrono::steady_clock::time_point fake_now_value;
inline std::chrono::steady_clock::time_point fake_now() {
    return fake_now_value;
}

inline Json command(std::string id, Json params = Json::object()) {
    return {{"type", "command"}, {"id", std::move(id)}, {"params", std::move(params)}};
}
inline Json set_cell(std::string cell, Json value) {
    return command("cell.set", {{"cell", std::move(cell)}, {"value", std::move(value)}});
}

struct MacroRuns : ::testing::Test {
    Engine engine;
    void SetUp() override {
        register_macro_runtime(&tessary_macro_runtime());
        set_macro_clock(fake_now);
        test::open(engine, model::Workbook::new_workbook());
        ASSERT_TRUE(run("cell.set", {{"cell", "A1"}, {"value", 7.0}}));
    }
    // Clock, step limit and runtime are set outside the engine, so a new engine does not clear
    // them. The step limit is reset although setup does not set it, because a test may.
    void TearDown() override {
        set_macro_clock(nullptr);
        set_macro_step_limit(0);
        register_macro_runtime(nullptr);
    }
    CommandResult run(std::string_view id, Json params = Json::object()) {
        return run_command(engine, id, std::move(params));
    }
    void save(Json macro) {
        auto saved = run("macro.save", {{"macro", std::move(macro)}});
        ASSERT_TRUE(saved) << saved.error().text();
    }
    // Runs with "overwrite" unless told otherwise. `extra` is merged last, so it can replace
    // `onConflict` or even the name.
    CommandResult run_macro(std::string name, Json extra = Json::object()) {
        Json params = {{"name", std::move(name)}, {"onConflict", "overwrite"}};
        params.update(extra);
        return run("macro.run", std::move(params));
    }
    // Gives "" for an empty cell and "?" for a value that has no text form, so the two can be told
    // apart in a comparison.
    std::string text(std::uint32_t row, std::uint32_t col) {
        const Value value = test::active(engine).workbook().sheet(0).value_at(row, col);
        auto shown = value.to_text();
        return value.is_empty() ? "" : shown ? *shown : "?";
    }
    std::size_t undo_length() { return test::active(engine).undo.size(); }
};

}  // namespace calvix::engine::test::macro_fixture
