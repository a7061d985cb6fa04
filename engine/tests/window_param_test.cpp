// The window selector of commands: what "window" and "doc" may hold, which
// wins, and the messages a command shows for each fault.
#include "engine/command_families/window/window_param.h"

#include <gtest/gtest.h>

#include "engine/tests/engine_fixture.h"

namespace calvix::engine {
namespace {

using namespace test;

constexpr const char* kBadWindow = "`window` must be a window or workbook id number";
constexpr const char* kBadDoc = "`doc` must be a window or workbook id number";

// Parameters that are not an object, and a null value, count as naming nothing. Zero is an
// ordinary id, so it must come back as a Window target and not as None.
TEST(WindowSelectorTest, ReadsWindowAndDoc) {
    using K = WindowTarget::Kind;
    struct Case {
        const char* params;
        K kind;
        std::uint64_t id;
    };
    // 18446744073709551615 is the largest 64-bit unsigned value; a detour through a signed or
    // floating type would lose it. When both keys hold numbers, `window` wins over `doc`.
    const Case cases[] = {
        {"null", K::None, 0},
        {"[1, 2]", K::None, 0},
        {"{}", K::None, 0},
        {R"({"window": null})", K::None, 0},
        {R"({"window": 0})", K::Window, 0},
        {R"({"window": 18446744073709551615})", K::Window, UINT64_MAX},
        {R"({"doc": 4})", K::Document, 4},
        {R"({"window": null, "doc": 4})", K::Document, 4},
        {R"({"window": 3, "doc": 4})", K::Window, 3},
    };
    // The parameters are kept as text and parsed here, so each number gets the type the JSON
    // parser gives it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        const auto got = parse_window_selector(Json::parse(c.params));
        ASSERT_TRUE(got);
        EXPECT_EQ(got->kind, c.kind);
        EXPECT_EQ(got->id, c.id);
    }
    // A value built in code is a signed integer, not a parsed unsigned one.
    const auto built = parse_window_selector(Json{{"window", 7}});
    ASSERT_TRUE(built);
    EXPECT_EQ(built->id, 7u);
}

TEST(WindowSelectorTest, RefusesAnythingButAWholeNumber) {
    // The type of the number decides, not its value: 2.0 is refused because it parses as a
    // floating-point number. Text and booleans are not converted either.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"window": -1})", kBadWindow},
        {R"({"window": 1.5})", kBadWindow},
        {R"({"window": 2.0})", kBadWindow},
        {R"({"window": "3"})", kBadWindow},
        {R"({"window": true})", kBadWindow},
        {R"({"window": [1]})", kBadWindow},
        {R"({"window": {}})", kBadWindow},
        {R"({"doc": -3})", kBadDoc},
        // "doc" is checked even when a good "window" wins.
        {R"({"window": 1, "doc": "x"})", kBadDoc},
        // "window" is read first.
        {R"({"window": "x", "doc": "y"})", kBadWindow},
    };
    for (const auto& [params, message] : cases) {
        SCOPED_TRACE(params);
        const auto got = parse_window_selector(Json::parse(params));
        ASSERT_FALSE(got);
        // The parser is not told which command is running, so its error is a bare message without
        // a command id.
        EXPECT_EQ(got.error(), CommandError::message(message));
    }
}

TEST(WindowSelectorTest, ResolveNamesTheCommandInEveryFault) {
    Engine empty;
    EXPECT_EQ(resolve_window_param(empty, "view.hideWindow", Json::object()).error().text(),
              "invalid parameters for `view.hideWindow`: no workbook open");

    Engine engine;
    open(engine, model::Workbook(), "A");
    const std::uint64_t a = *engine.active_window;
    open(engine, model::Workbook(), "B");
    const std::uint64_t b = *engine.active_window;
    const std::uint64_t doc_a = engine.documents[0].id;

    // Without a selector the active window is taken, here B's. A document id leads to that
    // document's window even while another document is active.
    EXPECT_EQ(resolve_window_param(engine, "x", Json::object()), b);
    EXPECT_EQ(resolve_window_param(engine, "x", Json{{"window", a}}), a);
    EXPECT_EQ(resolve_window_param(engine, "x", Json{{"doc", doc_a}}), a);

    // Document ids count up over the whole process: one past the newest is
    // open nowhere, whatever other tests opened before.
    const std::uint64_t missing = engine.documents.back().id + 1;
    // The first two faults are well-formed ids that match nothing open; the last two fail while
    // the selector is read, the final one although its window id is good.
    const std::pair<Json, std::string> faults[] = {
        {Json{{"window", 7}}, "no open window has id 7"},
        {Json{{"doc", missing}}, "no open workbook has id " + std::to_string(missing)},
        {Json{{"window", -1}}, kBadWindow},
        {Json{{"window", a}, {"doc", false}}, kBadDoc},
    };
    for (const auto& [params, message] : faults) {
        SCOPED_TRACE(params.dump());
        const auto got = resolve_window_param(engine, "view.hideWindow", params);
        ASSERT_FALSE(got);
        // Whichever step fails, the error carries the id of the command, so the parser's bare
        // message has to be wrapped on the way out.
        EXPECT_EQ(got.error(), CommandError::invalid("view.hideWindow", message));
    }
}

TEST(WindowSelectorTest, WindowCommandsOwnTheirSelector) {
    // "window." alone is enough, so that family is matched by its prefix.
    for (const char* id :
         {"window.close", "window.activate", "window.list", "window.", "view.newWindow",
          "view.hideWindow", "view.unhideWindow", "view.switchWindows"})
        EXPECT_TRUE(is_window_command(id)) << id;
    // The view commands match by their full name, so "view.newWindow2" is not one of them.
    // "windows.list" lacks the dot after "window", and case counts.
    for (const char* id : {"view.arrangeAll", "view.ruler", "view.split", "windows.list",
                           "Window.list", "view.newWindow2", "", "cell.get"})
        EXPECT_FALSE(is_window_command(id)) << id;
}

}  // namespace
}  // namespace calvix::engine
