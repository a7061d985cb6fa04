// Every visible engine window as an OS window: new windows cascade from the
// most recently active one, titles follow the engine, a close runs
// "window.close" for exactly its window, the edit in progress is entered when
// another window comes to the front, and the program ends with its last
// window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <new>

#include "ui/app/tests/windows_fixture.h"

namespace calvix::ui::test {
namespace {

// A second window of the active workbook, through the command the View tab
// sends; the frame after shows it.
std::uint64_t open_second_window(WindowsFixture& f) {
    f.app.dispatch("view.newWindow", Json::object());
    f.frame();
    return *f.app.engine->active_window;
}

TEST(DocumentWindows, ASecondWindowOpensCascadedWithItsOwnTitle) {
    WindowsFixture f;
    EXPECT_TRUE(f.surface.windows.empty());
    EXPECT_EQ(f.list.entries.size(), 1u);
    const std::uint64_t first = f.main_window();

    const std::uint64_t second = open_second_window(f);
    ASSERT_NE(second, first);
    HeadlessWindow& w = f.extra();
    ASSERT_TRUE(w.made_with.position);
    EXPECT_EQ(*w.made_with.position, (ow::Point{28, 28}));
    EXPECT_EQ(w.title, "Book1:2");
    EXPECT_EQ(f.main_window(), first);
    EXPECT_EQ(f.app.engine->active_window, second);
    // The root window's title names its window's ordinal from now on.
    EXPECT_EQ(f.root_commands.title, "Book1:1");

    // A change to the workbook marks both titles.
    f.run("cell.set", Json{{"cell", "A1"}, {"value", 5}});
    f.frame();
    EXPECT_EQ(f.extra().title, "Book1:2 \u2014 Edited");
    EXPECT_EQ(f.root_commands.title, "Book1:1 \u2014 Edited");
    // The title bar drawn inside each window names that window.
    EXPECT_EQ(f.app.window_title, "Book1:2 \u2014 Edited");
    EXPECT_EQ(f.app.documents.saved_window_states.at(first).window_title, "Book1:1 \u2014 Edited");
    f.frame();
    EXPECT_FALSE(f.root_commands.title) << "a title is sent once";
}

TEST(DocumentWindows, ANewWindowThatWouldNotFitStartsAtTheMonitorsEdge) {
    WindowsFixture f;
    f.surface.root_state.outer = ow::WindowRect{800, 300, 1440, 900};
    f.frame();
    open_second_window(f);
    EXPECT_EQ(*f.extra().made_with.position, (ow::Point{0, 0}));
}

TEST(DocumentWindows, ClosingAnOsWindowClosesExactlyItsEngineWindow) {
    WindowsFixture f;
    const std::uint64_t first = f.main_window();
    const std::uint64_t second = open_second_window(f);
    // The main window is brought to the front: the other one is no longer
    // the active window when its close button is pressed.
    f.click_into_main();
    ASSERT_EQ(f.app.engine->active_window, first);

    f.dispatched.clear();
    f.extra().close_next = true;
    f.frame();
    const auto closes = f.dispatched_named("window.close");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].second, (Json{{"window", second}}));
    EXPECT_FALSE(f.app.engine->window_by_id(second));
    f.frame();
    EXPECT_TRUE(f.surface.windows.empty());
    EXPECT_EQ(f.app.engine->active_window, first);
    EXPECT_FALSE(f.app.quitting);
}

TEST(DocumentWindows, ClosingTheMainWindowMovesAnotherIntoTheRootWhereItStood) {
    WindowsFixture f;
    const std::uint64_t first = f.main_window();
    const std::uint64_t second = open_second_window(f);
    f.extra().report.outer = ow::WindowRect{300, 200, 1000, 700};
    f.extra().report.inner = ow::WindowRect{300, 220, 1000, 680};
    f.frame();

    f.dispatched.clear();
    f.frame(true);
    EXPECT_TRUE(f.root_commands.cancel_close) << "the root OS window stays";
    const auto closes = f.dispatched_named("window.close");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].second, (Json{{"window", first}}));
    EXPECT_EQ(f.main_window(), second);
    ASSERT_EQ(f.surface.root_moves.size(), 1u);
    EXPECT_EQ(f.surface.root_moves[0], (ow::Point{300, 200}));
    ASSERT_TRUE(f.root_commands.inner_size);
    EXPECT_EQ(*f.root_commands.inner_size, (std::pair{1000.0f, 680.0f}));
    EXPECT_TRUE(f.root_commands.focus);
    f.frame();
    EXPECT_TRUE(f.surface.windows.empty()) << "its own OS window closed";
    EXPECT_FALSE(f.app.quitting);
}

TEST(DocumentWindows, BringingAnotherWindowToTheFrontEntersTheEditInProgress) {
    WindowsFixture f;
    const std::uint64_t first = f.main_window();
    const std::uint64_t second = open_second_window(f);
    f.run("selection.set", Json{{"range", "C3"}});
    f.app.begin_cell_edit("42", false);
    f.frame();
    ASSERT_TRUE(f.app.cell_edit) << "the edit stays open while its window is in front";

    f.click_into_main();
    EXPECT_EQ(f.app.engine->active_window, first);
    EXPECT_FALSE(f.app.cell_edit);
    EXPECT_EQ(f.run("cell.get", Json{{"cell", "C3"}})["value"], 42);
    // The second window's own state no longer holds the edit either.
    f.app.engine->activate_window(second, true);
    f.app.sync_window_state();
    EXPECT_FALSE(f.app.cell_edit);
}

// The program activates the main window and then the other one; the window
// system delivers the main window's focus late, after the other's. The
// later activation holds until the user acts in the main window.
TEST(DocumentWindows, ALateFocusDoesNotUndoTheProgramsActivation) {
    WindowsFixture f;
    const std::uint64_t first = f.main_window();
    const std::uint64_t second = open_second_window(f);
    f.surface.root_state.focused = false;
    f.extra().report.focused = true;
    f.frame();
    ASSERT_FALSE(f.run("window.activate", Json{{"window", first}}).contains("error"));
    f.frame();
    ASSERT_FALSE(f.run("window.activate", Json{{"window", second}}).contains("error"));
    // However long the window system takes.
    f.frames(100);
    ASSERT_EQ(f.app.engine->active_window, second);
    f.surface.root_state.focused = true;
    f.extra().report.focused = false;
    f.frames(3);
    EXPECT_EQ(f.app.engine->active_window, second);
    f.click_into_main();
    EXPECT_EQ(f.app.engine->active_window, first);
}

TEST(DocumentWindows, TheLastWindowClosedEndsTheProgramUnlessItAskedToSave) {
    struct Case {
        const char* what;
        bool edited;
        bool quits;
    };
    for (const Case c : {Case{"unchanged workbook", false, true},
                         Case{"changed workbook asks first", true, false}}) {
        SCOPED_TRACE(c.what);
        WindowsFixture f;
        if (c.edited) f.run("cell.set", Json{{"cell", "A1"}, {"value", 1}});
        f.frame();
        f.frame(true);
        EXPECT_EQ(f.app.quitting, c.quits);
        EXPECT_EQ(f.root_commands.close, c.quits);
        if (!c.quits) {
            ASSERT_TRUE(f.app.dialog);
            EXPECT_EQ(f.app.dialog->name, "saveChanges");
            EXPECT_EQ(f.app.engine->documents.size(), 1u);
        }
    }
}

TEST(DocumentWindows, AnExtraWindowAskingToSaveStaysOpen) {
    WindowsFixture f;
    f.run("file.new", Json::object());  // a second workbook, in a window of its own
    f.frame();
    const std::uint64_t second = *f.app.engine->active_window;
    f.run("cell.set", Json{{"cell", "A1"}, {"value", 1}});
    f.frame();
    f.extra().close_next = true;
    f.frame();
    EXPECT_TRUE(f.app.engine->window_by_id(second));
    ASSERT_EQ(f.surface.windows.size(), 1u) << "shown again";
    EXPECT_EQ(f.app.engine->active_window, second);
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(f.app.dialog->name, "saveChanges");
}

TEST(DocumentWindows, DroppedFilesOpenInOrderAfterTheWindowBecameActive) {
    WindowsFixture f;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("calvix_dropped_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string a = (dir / "a.json").string(), b = (dir / "b.json").string();
    for (const std::string& path : {a, b}) {
        f.run("file.new", Json::object());
        ASSERT_FALSE(f.run("file.saveAs", Json{{"path", path}}).contains("error"));
        f.run("file.close", Json{{"force", true}});
    }
    f.frame();
    const std::uint64_t first = f.main_window();
    const std::uint64_t second = open_second_window(f);
    // The main window is in front when the files land on the other one.
    f.click_into_main();
    ASSERT_EQ(f.app.engine->active_window, first);

    f.extra().dropped = {a, std::string("\xff\xfe.json"), std::string(), b};
    f.frame();
    // (The untouched blank workbook gives way to the first file.)
    const auto& docs = f.app.engine->documents;
    ASSERT_GE(docs.size(), 2u);
    ASSERT_TRUE(docs[docs.size() - 2].path && docs.back().path);
    EXPECT_EQ(std::filesystem::path(*docs[docs.size() - 2].path).filename(), "a.json");
    EXPECT_EQ(std::filesystem::path(*docs.back().path).filename(), "b.json");
    EXPECT_EQ(f.app.ui_state.recent.front(), b);
    EXPECT_FALSE(f.app.message_box) << "unusable paths are skipped without a message";
    (void)second;
    std::filesystem::remove_all(dir);
}

TEST(DroppedFilePaths, SkipsEmptyAndMalformedPaths) {
    EXPECT_EQ(dropped_file_paths({"/a.xlsx", "", "\xc3\x28", "/b\xc3\xa9.xlsx"}),
              (std::vector<std::string>{"/a.xlsx", "/b\xc3\xa9.xlsx"}));
}

TEST(DocumentWindows, EachWindowIsTheActiveOneWhileItDraws) {
    WindowsFixture f;
    const std::uint64_t second = open_second_window(f);
    f.click_into_main();
    EXPECT_EQ(f.extra().active_while_drawn, second);
    EXPECT_NE(f.app.engine->active_window, second);
}

TEST(DocumentWindows, WhileQuittingCloseRequestsPassUntouched) {
    WindowsFixture f;
    open_second_window(f);
    f.app.quitting = true;
    f.dispatched.clear();
    f.extra().close_next = true;
    f.frame(true);
    EXPECT_TRUE(f.dispatched_named("window.close").empty());
    EXPECT_FALSE(f.root_commands.cancel_close) << "the root window's close goes through";
    EXPECT_EQ(f.app.engine->windows.size(), 2u);
}

}  // namespace
}  // namespace calvix::ui::test

namespace calvix::ui::test {
namespace {

// A new workbook's window asks for the keyboard focus frame after frame
// until its OS window reports it, and then no more: the window system may
// take the request only once the window is on screen.
TEST(DocumentWindows, ANewWindowAsksForTheFocusUntilItHasIt) {
    WindowsFixture f;
    f.run("file.new", Json::object());
    f.frames(3);
    ASSERT_EQ(f.surface.windows.size(), 1u);
    const std::uint64_t viewport = f.surface.windows.begin()->first;
    const auto asked = [&] {
        return std::count(f.surface.focus_requests.begin(), f.surface.focus_requests.end(),
                          viewport);
    };
    EXPECT_GE(asked(), 2) << "asked once only, while the window was not shown yet";
    f.extra().report.focused = true;
    f.frames(2);
    const auto after = asked();
    f.frames(5);
    EXPECT_EQ(asked(), after) << "still asking once the window has the focus";
}

// A program started with two workbooks shows the active one in the main
// window and the other in a window of its own, which the window system
// then gives the focus: that focus is the window system's, not the user's,
// so the main window stays active (as the commands sent meanwhile expect)
// until the user acts in the other window.
TEST(DocumentWindows, AStartedWorkbooksWindowStaysActiveWhenAnotherTakesTheFocus) {
    WindowsFixture f(2);
    const std::uint64_t active = f.main_window();
    ASSERT_EQ(f.app.engine->active_window, active);
    f.surface.root_state.focused = false;
    f.extra().report.focused = true;
    f.frames(3);
    EXPECT_EQ(f.app.engine->active_window, active);
    f.extra().report.user_acted = true;
    f.frame();
    EXPECT_NE(f.app.engine->active_window, active);
}

// "view.arrangeAll" lays the OS windows out over the monitor, the active
// window first: side by side for "vertical".
TEST(DocumentWindows, ArrangeAllPlacesTheWindowsActiveFirst) {
    WindowsFixture f;
    const std::uint64_t first = f.main_window();
    const std::uint64_t second = open_second_window(f);
    ASSERT_NE(first, second);
    ASSERT_EQ(f.app.engine->active_window, second);
    f.app.dispatch("view.arrangeAll", Json{{"arrange", "vertical"}});
    f.frame();
    ASSERT_EQ(f.surface.placed.size(), 2u);
    const std::uint64_t viewport = f.surface.windows.begin()->first;
    EXPECT_EQ(f.surface.placed.at(viewport), (ow::WindowRect{0, 0, 960, 1080}));
    EXPECT_EQ(f.surface.placed.at(std::nullopt), (ow::WindowRect{960, 0, 960, 1080}));
    EXPECT_FALSE(f.app.documents.pending_arrangement);

    // Tiled by default: two windows are two columns as well.
    f.surface.placed.clear();
    f.app.dispatch("view.arrangeAll", Json::object());
    f.frame();
    EXPECT_EQ(f.surface.placed.size(), 2u);
    EXPECT_EQ(f.surface.placed.at(viewport), (ow::WindowRect{0, 0, 960, 1080}));
}

}  // namespace
}  // namespace calvix::ui::test

namespace calvix::ui::test {
namespace {

// Memory runs out while the second window draws: the frame is dropped, the
// window that was active at its start is active again, and both windows
// draw their next frame in full (the second one's toolkit frame, left open,
// is closed when its next begins).
TEST(DocumentWindows, AWindowThatRunsOutOfMemoryDropsTheFrameAndBothDrawAgain) {
    WindowsFixture f;
    const std::uint64_t first = f.main_window();
    const std::uint64_t second = open_second_window(f);
    f.click_into_main();
    const std::optional<std::uint64_t> active = f.app.engine->active_window;
    int failures = 1;
    int drawn = 0;
    f.app.panels.grid_view = [&](AppAccess&, toolkit::Context&) {
        ++drawn;
        if (f.app.engine->active_window == second && failures-- > 0) {
            ImGui::BeginChild("grid.cut.short");
            throw std::bad_alloc();
        }
    };
    f.frame();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(f.app.engine->active_window, active);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->text, kFrameOutOfMemoryText);
    EXPECT_TRUE(f.extra().context->in_frame());

    drawn = 0;
    f.frame();
    EXPECT_EQ(drawn, 2);
    EXPECT_FALSE(f.extra().context->in_frame());
    EXPECT_FALSE(f.surface.root_context.in_frame());
    EXPECT_EQ(f.main_window(), first);
}

}  // namespace
}  // namespace calvix::ui::test
