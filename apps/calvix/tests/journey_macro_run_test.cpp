// apps/calvix/tests/journey_macro_run_test.cpp — a long macro run started by
// its shortcut keys: the window keeps drawing while it runs, and Esc ends it
// at once, the workbook put back and the message box saying why.
#if CALVIX_TEST_X11
#include <chrono>

#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using testing::Json;

// A run of many seconds: each of its 20,000 writes makes the sheet count a
// long column again.
Json long_macro() {
    const Json write = {
        {"type", "command"}, {"id", "cell.set"}, {"params", {{"cell", "row"}, {"value", 1}}}};
    return {{"name", "Spin"},
            {"shortcut", "Ctrl+Shift+Q"},
            {"steps",
             {{{"type", "repeat"}, {"over", "A1:A20000"}, {"max", 20000}, {"body", {write}}}}}};
}

class MacroRunJourney : public testing::Journey {
  protected:
    // Running: frames keep coming after `first` and nothing has ended the
    // run yet.
    void expect_running_past(std::uint64_t first) {
        const Json later =
            until([&] { return inspect(); },
                  [&](const Json& s) { return s.value("frame", std::uint64_t{0}) >= first + 10; });
        EXPECT_GE(later.value("frame", std::uint64_t{0}), first + 10);
        EXPECT_TRUE(later["message"].is_null()) << later["message"].dump();
    }
    // Esc from the keyboard; the interface once the run's message is up.
    Json stop_with_escape() {
        press("Escape");
        return until([&] { return inspect(); },
                     [](const Json& s) { return !s["message"].is_null(); });
    }
};

TEST_F(MacroRunJourney, ALongRunKeepsDrawingAndEscStopsIt) {
    ASSERT_TRUE(begin());
    set("C1", "=SUMPRODUCT(--(A1:A300000<>\"\"))");
    ASSERT_TRUE(command("macro.save", {{"macro", long_macro()}}).value("ok", false));

    press("ctrl+shift+q");
    expect_running_past(inspect().value("frame", std::uint64_t{0}));
    keep_screenshot("running");

    const auto pressed = std::chrono::steady_clock::now();
    const Json ended = stop_with_escape();
    const auto took = std::chrono::steady_clock::now() - pressed;
    ASSERT_FALSE(ended["message"].is_null());
    EXPECT_LT(took, std::chrono::milliseconds(500));
    EXPECT_EQ(ended["message"].value("title", ""), "Run Macro");
    const std::string text = ended["message"].value("text", "");
    EXPECT_TRUE(text.starts_with("Macro 'Spin' stopped. Step 1.1: ")) << text;
    EXPECT_TRUE(text.ends_with("The macro was stopped by the user. Nothing was changed.")) << text;
    keep_screenshot("stopped");

    // Taken back whole: nothing the run wrote stays.
    EXPECT_TRUE(cell("A1").is_null()) << cell("A1").dump();
    EXPECT_EQ(cell("C1"), 0);
}

// An agent asks for a cell while the run goes on: its request waits for the
// run's end, and meanwhile another agent still sees the window draw frames
// and Esc from the keyboard still ends the run.
TEST_F(MacroRunJourney, ARequestDuringARunWaitsWithoutHoldingUpTheWindow) {
    ASSERT_TRUE(begin());
    set("C1", "=SUMPRODUCT(--(A1:A300000<>\"\"))");
    ASSERT_TRUE(command("macro.save", {{"macro", long_macro()}}).value("ok", false));
    auto other = connect();
    ASSERT_TRUE(other);

    press("ctrl+shift+q");
    const std::uint64_t first = inspect().value("frame", std::uint64_t{0});
    ASSERT_TRUE(other->send(
        Json{{"id", 1}, {"method", "cell.get"}, {"params", {{"cell", "C1"}}}}.dump() + "\n"));
    // The waiting request holds up neither the frames nor their inspection.
    expect_running_past(first);

    const Json ended = stop_with_escape();
    const std::string text = ended["message"].value("text", "");
    EXPECT_TRUE(text.ends_with("The macro was stopped by the user. Nothing was changed.")) << text;

    // Served once the run is over, from the workbook it put back.
    const std::optional<std::string> line = other->line();
    ASSERT_TRUE(line);
    const Json got = Json::parse(*line);
    EXPECT_TRUE(got.value("ok", false)) << got.dump();
    EXPECT_EQ(got["result"].value("value", Json()), 0) << got.dump();
}

}  // namespace
}  // namespace calvix::app
#endif
