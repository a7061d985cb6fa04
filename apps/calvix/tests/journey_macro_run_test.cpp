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

class MacroRunJourney : public testing::Journey {};

TEST_F(MacroRunJourney, ALongRunKeepsDrawingAndEscStopsIt) {
    ASSERT_TRUE(begin());
    set("C1", "=SUMPRODUCT(--(A1:A300000<>\"\"))");
    ASSERT_TRUE(command("macro.save", {{"macro", long_macro()}}).value("ok", false));

    press("ctrl+shift+q");
    // Running: frames keep coming and nothing has ended the run yet.
    const std::uint64_t first = inspect().value("frame", std::uint64_t{0});
    const Json later =
        until([&] { return inspect(); },
              [&](const Json& s) { return s.value("frame", std::uint64_t{0}) >= first + 10; });
    EXPECT_GE(later.value("frame", std::uint64_t{0}), first + 10);
    EXPECT_TRUE(later["message"].is_null()) << later["message"].dump();
    keep_screenshot("running");

    const auto pressed = std::chrono::steady_clock::now();
    press("Escape");
    const Json ended =
        until([&] { return inspect(); }, [](const Json& s) { return !s["message"].is_null(); });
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

}  // namespace
}  // namespace calvix::app
#endif
