// The window commands through run_command: windows keep their own views,
// hiding and showing pick the right window, arranging lists windows in the
// order the shell lays them out, and refused commands change nothing.
#include "engine/command_families/window/window_commands.h"

#include <gtest/gtest.h>

#include "engine/command_kit/run_command.h"
#include "engine/tests/engine_fixture.h"

namespace calvix::engine {
namespace {

using namespace test;

// A new workbook already has one sheet, so adding "Other" gives the tests sheet indexes 0 and 1 to
// tell apart.
model::Workbook two_sheets() {
    model::Workbook book;
    (void)book.add_sheet("Other");
    return book;
}

// A refused command records a failure with its error text and returns the string "failed", so the
// test carries on. The message after `<<` is built only when the expectation fails, so error() is
// not read from a success.
Json run(Engine& engine, std::string_view id, Json params = Json::object()) {
    auto result = run_command(engine, id, std::move(params));
    EXPECT_TRUE(result) << id << ": " << result.error().text();
    return result ? *result : Json("failed");
}

// For commands meant to be refused. An unexpected success comes back as "succeeded", which shows
// up as a plain mismatch instead of reading an error that is not there.
std::string error_text(Engine& engine, std::string_view id, Json params) {
    auto result = run_command(engine, id, std::move(params));
    return result ? "succeeded" : result.error().text();
}

TEST(WindowCommandsTest, ANewWindowStartsWithTheSameViewAndKeepsItsOwn) {
    Engine engine;
    open(engine, two_sheets());
    const std::uint64_t first = *engine.active_window;
    // A sheet and a cell other than the defaults, so that a new window starting from a fresh view
    // would be noticed.
    active(engine).set_active_sheet(1);
    active(engine).selection = Selection::at(CellRef{4, 1});

    const Json made = run(engine, "view.newWindow");
    const std::uint64_t second = made["window"];
    EXPECT_EQ(made, (Json{{"doc", active(engine).id}, {"title", "Book1:2"}, {"window", second}}));
    EXPECT_EQ(active(engine).active_sheet(), 1u);
    EXPECT_EQ(active(engine).selection, Selection::at(CellRef{4, 1}));

    // The new window is active now, so these lines change its view only. The first window has to
    // keep sheet 1 and cell (4, 1), which the switch back to it checks.
    active(engine).set_active_sheet(0);
    active(engine).selection = Selection::at(CellRef{0, 3});
    const Json listed = run(engine, "view.switchWindows", Json{{"window", first}});
    EXPECT_EQ(active(engine).active_sheet(), 1u);
    EXPECT_EQ(active(engine).selection, Selection::at(CellRef{4, 1}));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]["title"], "Book1:1");
    EXPECT_TRUE(listed[0]["active"].get<bool>());
    EXPECT_FALSE(listed[1]["active"].get<bool>());

    // The way back matters too: the second window must have kept sheet 0 and cell (0, 3) while the
    // first one was active.
    run(engine, "view.switchWindows", Json{{"window", second}});
    EXPECT_EQ(active(engine).active_sheet(), 0u);
    EXPECT_EQ(active(engine).selection, Selection::at(CellRef{0, 3}));
    // Opening windows, switching between them and moving the selection are not edits of the
    // document.
    EXPECT_FALSE(active(engine).edited());
}

TEST(WindowCommandsTest, HidingAndShowingPickTheRightWindow) {
    Engine engine;
    open(engine, model::Workbook(), "A");
    const std::uint64_t a = *engine.active_window;

    // The only window: hidden, still active; unhide without parameters
    // shows it again.
    run(engine, "view.hideWindow");
    EXPECT_TRUE(engine.windows[0].hidden);
    EXPECT_EQ(engine.active_window, a);
    run(engine, "view.unhideWindow");
    EXPECT_FALSE(engine.windows[0].hidden);

    // Hiding A's window while only B's is visible brings B forward.
    open(engine, model::Workbook(), "B");
    const std::uint64_t b = *engine.active_window;
    // Activating A's window moves `active_doc` along with `active_window`. Both have to follow
    // again when the window is hidden and B comes forward.
    run(engine, "view.switchWindows", Json{{"window", a}});
    EXPECT_EQ(engine.active_doc, 0u);
    run(engine, "view.hideWindow");
    EXPECT_EQ(engine.active_window, b);
    EXPECT_EQ(engine.active_doc, 1u);

    // Neither of the two open windows has id 7, so the command is refused and names the id it was
    // given.
    EXPECT_EQ(error_text(engine, "view.hideWindow", Json{{"window", 7}}),
              "invalid parameters for `view.hideWindow`: no open window has id 7");

    // "index" names a document by position: its last hidden window.
    run(engine, "view.hideWindow", Json{{"window", b}});
    EXPECT_EQ(error_text(engine, "view.unhideWindow", Json{{"index", 9}}),
              "invalid parameters for `view.unhideWindow`: no such window");
    // Both windows are hidden here. Index 0 is document A, so its window is shown and activated
    // although B's was hidden last, and B's stays hidden.
    run(engine, "view.unhideWindow", Json{{"index", 0}});
    EXPECT_EQ(engine.active_window, a);
    EXPECT_FALSE(engine.windows[0].hidden);
    EXPECT_TRUE(engine.windows[1].hidden);

    // An "index" that is no whole number: the most recently hidden window.
    run(engine, "view.hideWindow", Json{{"window", a}});
    run(engine, "view.unhideWindow", Json{{"index", "0"}});
    EXPECT_EQ(engine.active_window, a);
    EXPECT_TRUE(engine.windows[1].hidden);

    // "doc" of a document with a visible window activates that one.
    run(engine, "view.unhideWindow", Json{{"doc", engine.documents[1].id}});
    EXPECT_EQ(engine.active_window, b);
    EXPECT_FALSE(engine.windows[1].hidden);
}

TEST(WindowCommandsTest, RefusedSelectorsChangeNothing) {
    Engine engine;
    open(engine, model::Workbook(), "A");
    const std::uint64_t a = *engine.active_window;
    open(engine, model::Workbook(), "B");
    const std::uint64_t b = *engine.active_window;
    // The first case pairs a good window id with a text `doc`: the bad `doc` alone refuses the
    // command, which would otherwise have switched to A.
    const std::pair<const char*, Json> cases[] = {
        {"view.switchWindows", Json{{"window", a}, {"doc", "1"}}},
        {"view.switchWindows", Json{{"window", -1}}},
        {"view.unhideWindow", Json{{"doc", 999}}},
        {"view.hideWindow", Json{{"window", 1.5}}},
    };
    // The cases share one engine. Each refusal must leave B active and both windows visible, which
    // is also the state the next case starts from.
    for (const auto& [id, params] : cases) {
        SCOPED_TRACE(params.dump());
        const auto result = run_command(engine, id, params);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind(), CommandError::Kind::InvalidParams);
        EXPECT_EQ(result.error().arg(), id);
        EXPECT_EQ(engine.active_window, b);
        EXPECT_FALSE(engine.windows[0].hidden || engine.windows[1].hidden);
    }
}

TEST(WindowCommandsTest, ArrangeListsVisibleWindowsActiveFirst) {
    Engine engine;
    open(engine, model::Workbook(), "A");
    const std::uint64_t a1 = *engine.active_window;
    const std::uint64_t a2 = run(engine, "view.newWindow")["window"];
    open(engine, model::Workbook(), "B");
    const std::uint64_t b = *engine.active_window;
    // A new window belongs to the active document, so A has to be brought back before a3 is made.
    // The windows are then opened in the order a1, a2, b, a3, with B's window between those of A.
    run(engine, "view.switchWindows", Json{{"window", a1}});
    const std::uint64_t a3 = run(engine, "view.newWindow")["window"];
    run(engine, "view.switchWindows", Json{{"window", a2}});
    // a2 is active by now, so hiding a1 only takes it out of the arrangement.
    run(engine, "view.hideWindow", Json{{"window", a1}});

    struct Case {
        Json params;
        Json result;
    };
    // The active a2 leads and the others follow in opening order: b, then a3. Ordering by last use
    // would put a3 before b. An `arrange` that is not text falls back to tiled, and
    // `activeWorkbook` narrows the list to A's windows only when it is the boolean true: the
    // number 1 leaves b in.
    const Case cases[] = {
        {Json::object(), Json{{"arrange", "tiled"}, {"windows", {a2, b, a3}}}},
        {Json{{"arrange", 5}}, Json{{"arrange", "tiled"}, {"windows", {a2, b, a3}}}},
        {Json{{"arrange", "cascade"}, {"activeWorkbook", true}},
         Json{{"arrange", "cascade"}, {"windows", {a2, a3}}}},
        {Json{{"arrange", "vertical"}, {"activeWorkbook", 1}},
         Json{{"arrange", "vertical"}, {"windows", {a2, b, a3}}}},
    };
    for (const Case& c : cases) EXPECT_EQ(run(engine, "view.arrangeAll", c.params), c.result);
    // Unlike a value of the wrong type, an unknown name is refused, and names are case-sensitive.
    EXPECT_EQ(error_text(engine, "view.arrangeAll", Json{{"arrange", "Tiled"}}),
              "invalid parameters for `view.arrangeAll`: `arrange` must be tiled, horizontal, "
              "vertical or cascade, not `Tiled`");
}

TEST(WindowCommandsTest, ListingWithoutDocumentsAndTheRulersOption) {
    Engine engine;
    // With no document open, both listing commands succeed with an empty array instead of failing.
    EXPECT_EQ(run(engine, "window.list"), Json::array());
    EXPECT_EQ(run(engine, "view.switchWindows"), Json::array());
    open(engine, model::Workbook());
    EXPECT_EQ(run(engine, "view.ruler"), (Json{{"on", false}}));
    EXPECT_EQ(run(engine, "view.ruler", Json{{"on", "yes"}}), (Json{{"on", true}}));
    // Asking for rulers that are already on keeps them on; a plain toggle would report false here.
    EXPECT_EQ(run(engine, "view.ruler", Json{{"on", true}}), (Json{{"on", true}}));
    EXPECT_FALSE(engine.rulers_hidden);
}

TEST(WindowCommandsTest, SplitRunsTheFreezeCommands) {
    Engine engine;
    open(engine, model::Workbook());
    active(engine).selection = Selection::at(CellRef{2, 1});
    EXPECT_EQ(run(engine, "view.split"), (Json{{"freeze", {2, 1}}}))
        << "an unfrozen sheet freezes at the active cell";
    // The selection is still at (2, 1), but the existing freeze decides: the second call removes
    // it and reports null.
    EXPECT_EQ(run(engine, "view.split"), (Json{{"freeze", nullptr}})) << "a frozen sheet unfreezes";
    EXPECT_FALSE(active(engine).workbook().sheet(0).freeze.has_value());

    // Called directly instead of through run_command, the function itself must report that no
    // workbook is open.
    Engine none;
    EXPECT_EQ(set_sheet_view(none, Json::object(), 1).error().kind(),
              CommandError::Kind::NoWorkbook);
}

TEST(WindowCommandsTest, SheetViewModesLeaveTheChangedStateAlone) {
    Engine engine;
    open(engine, two_sheets());
    // `sheet` picks the sheet by index, so sheet 1 changes while sheet 0 keeps its normal view.
    EXPECT_EQ(run(engine, "view.pageLayout", Json{{"sheet", 1}}), (Json{{"view", "pageLayout"}}));
    EXPECT_EQ(active(engine).workbook().sheet(1).view, model::SheetView::PageLayout);
    EXPECT_EQ(active(engine).workbook().sheet(0).view, model::SheetView::Normal);
    EXPECT_FALSE(active(engine).edited());
    EXPECT_TRUE(active(engine).undo.empty());

    // A real edit sets the changed state and adds to the undo list. The next view change must
    // neither clear the one nor lengthen the other, just as the first one left both untouched on
    // an unedited document.
    ASSERT_TRUE(commit(engine, [](Transaction& tx) { return write_number(tx, 0, 0, 0, 1); }));
    ASSERT_TRUE(active(engine).edited());
    const std::size_t steps = active(engine).undo.size();
    EXPECT_EQ(run(engine, "view.pageBreakPreview"), (Json{{"view", "pageBreakPreview"}}));
    EXPECT_EQ(active(engine).workbook().sheet(0).view, model::SheetView::PageBreakPreview);
    EXPECT_TRUE(active(engine).edited());
    EXPECT_EQ(active(engine).undo.size(), steps);
    EXPECT_EQ(run(engine, "view.normal"), (Json{{"view", "normal"}}));

    // The first 22 characters are exactly "invalid parameters for", so the test does not depend on
    // how the rest of the message is worded.
    EXPECT_EQ(error_text(engine, "view.normal", Json{{"sheet", "Nope"}}).substr(0, 22),
              "invalid parameters for");
}

}  // namespace
}  // namespace calvix::engine
