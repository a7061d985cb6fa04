// apps/calvix/tests/document_windows_test.cpp — the document windows of the
// real program on a virtual display: a new window opens as a second X
// window 28 px right of and below the first, bringing another window to the
// front enters the edit in progress, closing an X window closes exactly its
// engine window, and the last window closed ends the program unless it
// asked to save first.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "apps/calvix/tests/control_program.h"
#if CALVIX_TEST_X11
#include "apps/calvix/tests/x_person.h"
#include "apps/calvix/tests/x_windows.h"
#endif

namespace calvix::app {
namespace {

using namespace std::chrono_literals;
using testing::Json;

bool eventually(const std::function<bool()>& check, std::chrono::seconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (check()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return check();
}

class DocumentWindowsProgram : public testing::ControlProgram {
  protected:
    void SetUp() override {
#if !CALVIX_TEST_X11
        GTEST_SKIP() << "the X11 headers are not installed";
#endif
        if (!testing::on_path("xwininfo")) GTEST_SKIP() << "xwininfo is not installed";
        // Room for a 1440 × 900 window and one 28 px further on.
        start({}, "1920x1200x24");
    }
#if CALVIX_TEST_X11
    void TearDown() override {
        // The X connections go before the display does.
        person_.reset();
        if (x_) x_->close();
        ControlProgram::TearDown();
    }

    // Connects the agent and the X clients, then opens a second window of
    // the workbook, which the window system focuses (a window manager would;
    // the virtual display has none, so the test does). False, with the
    // reason recorded, when a step fails.
    bool open_two_windows() {
        agent_ = connect();
        if (!agent_) {
            ADD_FAILURE() << testing::slurp(out_);
            return false;
        }
        const auto [name, authority] = display();
        x_ = std::make_unique<testing::XDisplay>(name, authority);
        person_ = std::make_unique<testing::XPerson>(name, authority);
        if (!x_->open() || !person_->ready()) {
            ADD_FAILURE() << "no X connection with XTest to " << name;
            return false;
        }
        if (!eventually([&] { return named("Book1").has_value(); })) {
            ADD_FAILURE() << "no window: " << testing::slurp(out_);
            return false;
        }
        if (agent_->request("command", {{"command", "view.newWindow"}})["ok"] != true) {
            ADD_FAILURE() << "view.newWindow failed";
            return false;
        }
        if (!eventually([&] {
                first_ = named("Book1:1");
                second_ = named("Book1:2");
                return first_ && second_;
            })) {
            ADD_FAILURE() << "the second X window did not open";
            return false;
        }
        x_->bring_to_front(second_->id);
        settle();
        return true;
    }
    std::vector<testing::XWindow> windows() {
        const auto [name, authority] = display();
        return testing::top_level_windows(name, authority);
    }
    std::optional<testing::XWindow> named(const std::string& title) {
        for (const testing::XWindow& w : windows())
            if (w.name == title) return w;
        return std::nullopt;
    }
    Json active_window() {
        return agent_->request("ui.inspect")["result"]["activeWindow"];
    }
    std::uint64_t frame() {
        return agent_->request("ui.inspect")["result"].value("frame", std::uint64_t{0});
    }
    // Waits for `frames` more frames: two drawn after an X request have had
    // the events it caused.
    void settle(std::uint64_t frames = 2) {
        const std::uint64_t from = frame();
        ASSERT_TRUE(eventually([&] { return frame() >= from + frames; }));
    }
    // The user at the window that has the X focus: a key pressed there (a
    // lone Shift, which does nothing else).
    void tap_shift() {
        person_->key_event("Shift_L", true);
        person_->key_event("Shift_L", false);
    }

    std::unique_ptr<testing::Agent> agent_;
    std::unique_ptr<testing::XDisplay> x_;
    std::unique_ptr<testing::XPerson> person_;
    std::optional<testing::XWindow> first_, second_;
#endif
};

#if CALVIX_TEST_X11
TEST_F(DocumentWindowsProgram, EachEngineWindowIsAnXWindowOfItsOwn) {
    ASSERT_TRUE(open_two_windows());
    testing::Agent* agent = agent_.get();
    testing::XDisplay& x = *x_;
    const std::optional<testing::XWindow> first = first_, second = second_;
    const auto engine_windows = [&] {
        std::vector<std::uint64_t> ids;
        const Json state = agent->request("ui.inspect");
        for (const Json& w : state["result"]["windows"])
            ids.push_back(w["window"].get<std::uint64_t>());
        return ids;
    };

    // A second window of the workbook: a second X window, cascaded, active.
    EXPECT_EQ(second->x, first->x + 28);
    EXPECT_EQ(second->y, first->y + 28);
    EXPECT_EQ(active_window(), 2);

    // An edit open in the second window is entered when the user turns to
    // the first.
    ASSERT_EQ(agent->request("ui.edit.begin", {{"text", "42"}})["ok"], true);
    EXPECT_EQ(agent->request("ui.inspect")["result"]["mode"], "Enter");
    x.bring_to_front(first->id);
    tap_shift();
    ASSERT_TRUE(eventually([&] { return active_window() == 1; }));
    EXPECT_EQ(agent->request("cell.get", {{"cell", "A1"}})["result"]["value"], 42);
    EXPECT_EQ(agent->request("ui.inspect")["result"]["editor"], nullptr);

    // Closing the second X window closes its engine window only, while the
    // first one is the active window.
    x.request_close(second->id);
    ASSERT_TRUE(eventually([&] { return engine_windows() == std::vector<std::uint64_t>{1}; }));
    EXPECT_TRUE(eventually([&] {
        const auto all = windows();
        return std::ranges::none_of(all, [&](const auto& w) { return w.id == second->id; });
    }));
    EXPECT_TRUE(eventually([&] { return named("Book1 \u2014 Edited").has_value(); }));

    // The last window of a changed workbook asks to save instead of ending
    // the program.
    x.request_close(first->id);
    ASSERT_TRUE(eventually(
        [&] { return agent->request("ui.inspect")["result"]["dialog"]["name"] == "saveChanges"; }));
    EXPECT_EQ(wait_exit(1s), -1) << "the program is still running";
    ASSERT_EQ(agent->request("ui.dialog.cancel")["ok"], true);

    // Saved, its close ends the program.
    const std::string saved = (home_ / "book.json").string();
    ASSERT_EQ(agent->request("command",
                             {{"command", "file.saveAs"}, {"params", {{"path", saved}}}})["ok"],
              true);
    x.request_close(first->id);
    // The program's end ends the display: the X clients go first.
    person_->close();
    x.close();
    EXPECT_EQ(wait_exit(30s), 0) << testing::slurp(out_);
}

// The program activates the first window and then the second; the window
// system delivers the first one's focus late, long after. Commands still go
// to the window activated last, until the user presses a key in the first.
TEST_F(DocumentWindowsProgram, ALateFocusDoesNotTakeBackTheProgramsActivation) {
    ASSERT_TRUE(open_two_windows());
    const auto activate = [&](int window) {
        return agent_->request("command",
                               {{"command", "window.activate"}, {"params", {{"window", window}}}});
    };
    ASSERT_EQ(activate(1)["ok"], true);
    ASSERT_EQ(activate(2)["ok"], true);
    settle(70);
    ASSERT_EQ(active_window(), 2);

    x_->bring_to_front(first_->id);
    ASSERT_TRUE(eventually([&] { return x_->input_focus() == first_->id; }));
    settle();
    EXPECT_EQ(active_window(), 2) << "commands would run in the first window";

    tap_shift();
    EXPECT_TRUE(eventually([&] { return active_window() == 1; }));
}
#endif

}  // namespace
}  // namespace calvix::app
