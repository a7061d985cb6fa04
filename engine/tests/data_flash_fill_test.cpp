// Flash Fill from the data tools behaves as the editing command: the same
// cells and result, and the same refusal.
#include <gtest/gtest.h>

#include "engine/tests/data_fixture.h"

namespace calvix::engine::test {
namespace {

// Runs one script under both command ids, each in an Engine of its own so that no cell or undo
// state carries over, and keeps what each run gave in slot i. The comparisons come after the loop,
// once both slots are filled.
TEST(DataFlashFill, BehavesAsTheEditingCommand) {
    std::vector<std::string> filled[2];
    Json results[2];
    std::string refusals[2];
    const char* ids[2] = {"data.flashFill", "edit.flashFill"};
    for (int i = 0; i < 2; ++i) {
        Engine engine;
        new_blank_workbook(engine);
        auto set = [&](const char* cell, const char* input) {
            ASSERT_TRUE(run_command(engine, "cell.set", Json{{"cell", cell}, {"input", input}}));
        };
        set("A1", "john smith");
        set("A2", "ann lee");
        set("A3", "bo dyke");
        set("B1", "Smith");
        // The refused call goes first, on the engine that then has to fill, so a refusal that
        // disturbed the sheet could show up in the filled cells.
        auto none = run_command(engine, ids[i], Json{{"cell", "C1"}});
        ASSERT_FALSE(none) << ids[i];
        refusals[i] = none.error().text();
        auto done = run_command(engine, ids[i], Json{{"cell", "B2"}});
        ASSERT_TRUE(done) << ids[i];
        results[i] = *done;
        const model::Sheet& sheet = engine.active_document().value()->workbook().sheet(0);
        for (std::uint32_t r = 0; r < 3; ++r)
            filled[i].push_back(sheet.value_at(r, 1).display_text());
    }
    EXPECT_EQ(filled[0], filled[1]);
    // Two equally wrong runs would still match each other, so one value is pinned: "bo dyke" gives
    // "Dyke", capitalised like the example in B1.
    EXPECT_EQ(filled[0][2], "Dyke");
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(refusals[0], refusals[1]);
}

}  // namespace
}  // namespace calvix::engine::test
