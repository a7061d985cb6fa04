// ui/dialogs/tests/update_prompt_test.cpp — the start-up update prompt drawn
// headless in the App over the updater library with fake workers: its
// buttons and what each does, the backdrop that blocks the window behind
// it, Escape, and the close of an installed update only while every
// workbook is saved; and "Check for Updates" reaching the updater.
#include "ui/dialogs/update_prompt.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <deque>

#include "ui/app/tests/app_fixture.h"

namespace calvix::ui::dialogs {
namespace {
namespace up = ostrel::update;

// Newer than the 10.1.0 the fixture says is running. The page address is kept because both the
// link and "DOWNLOAD" are checked against it.
up::Release offered_release() {
    up::Release r;
    r.tag = "v10.2.0";
    r.version = up::parse_version("10.2.0");
    r.html_url = "https://github.com/maker/tessary/releases/tag/v10.2.0";
    return r;
}

struct PromptFixture : ::testing::Test {
    test::AppFixture f;
    std::vector<std::string> opened;
    // Read anew at each check, so a test can change the outcome between two checks.
    up::CheckOutcome answer = up::CheckFound{offered_release()};
    // With a kind the prompt offers to install by itself; a test that empties it gets "DOWNLOAD"
    // instead, and has to do so before the offer.
    std::optional<up::InstallKind> kind =
        up::InstallKind{up::InstallKind::Type::Portable, "/c/calvix"};
    // Held here until the test calls one, which lets it look at the state between the start of an
    // install and its end.
    std::deque<std::function<void()>> installs;  // waiting self-update bodies
    std::shared_ptr<LibraryUpdater> updater;

    PromptFixture() {
        up::UpdaterWorkers workers{
            [this](const up::AppIdentity&, const std::string&) { return answer; },
            [](const up::AppIdentity&, const up::InstallKind&, const up::Release&,
               const std::string&) { return up::InstallOutcome{}; },
            [this](const up::AppIdentity&) { return kind; },
            [this](const char* name,
                   std::function<void()> body) -> calvix::Expected<void, std::string> {
                // Checks answer at once; installs wait for the test.
                if (std::string_view(name) == "update-check")
                    body();
                else
                    installs.push_back(std::move(body));
                // An empty result reports the worker as started, both for a check that has already
                // run and for an install that is only queued.
                return {};
            }};
        updater = std::make_shared<LibraryUpdater>(
            tessary_identity(), "10.1.0", std::move(workers),
            [this](const std::string& url) { opened.push_back(url); });
        f.app.updates.updater = updater;
        // The prefix tells the two ways out apart: the prompt's link records the bare address
        // through the updater's own opener, "DOWNLOAD" records it with "host " through the App's
        // hook.
        f.app.hooks.open_link = [this](const std::string& url) { opened.push_back("host " + url); };
    }
    up::Updater& lib() { return updater->library(); }
    const PromptRects& rects() { return updater->last_rects(); }
    static ImVec2 centre(const ImRect& r) { return r.GetCenter(); }
    // Brings the prompt up by the automatic check and draws it, so that `rects()` has places to
    // click. A failed ASSERT here leaves only this helper, and the calling test runs on.
    void offer() {
        f.app.updates.automatic_check = true;
        f.frames(3);
        ASSERT_TRUE(lib().prompt);
        ASSERT_FALSE(rects().primary.IsInverted());
        ASSERT_GT(rects().primary.GetWidth(), 0);
    }
};

TEST_F(PromptFixture, UpdateAndRestartStartsTheInstallAndDismissLeavesItRunning) {
    offer();
    // "UPDATE AND RESTART" is at least 140 wide at the card's right, "LATER"
    // to its left.
    EXPECT_GE(rects().primary.GetWidth(), 140);
    EXPECT_LT(rects().secondary.Max.x, rects().primary.Min.x);
    EXPECT_TRUE(rects().card.Contains(rects().primary));
    f.click(centre(rects().primary));
    ASSERT_EQ(installs.size(), 1u);
    EXPECT_TRUE(lib().install);
    // The click has queued the install body without running it, so the prompt stays in its
    // installing state for the checks that follow.
    EXPECT_TRUE(lib().prompt->installing);
    // The rectangles are those of the last drawn prompt, so a frame has to pass before they show
    // the changed buttons.
    f.frame();
    // While installing only "DISMISS" is offered.
    EXPECT_EQ(rects().secondary.GetWidth(), 0);
    EXPECT_GE(rects().primary.GetWidth(), 72);
    // The same rectangle now belongs to "DISMISS": the click drops the prompt, while the install
    // goes on.
    f.click(centre(rects().primary));
    EXPECT_FALSE(lib().prompt);
    EXPECT_TRUE(lib().install);
    // The install finishes without a prompt: the App closes by itself at
    // the first frame without unsaved work.
    installs.front()();
    f.frame();
    f.frame();
    EXPECT_TRUE(f.context.take_commands().close);
}

TEST_F(PromptFixture, TheInstalledUpdateWaitsForUnsavedWork) {
    offer();
    // The edit leaves unsaved work, so the click on the primary button only puts up a message and
    // queues no install.
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
    f.click(centre(rects().primary));
    EXPECT_EQ(lib().prompt->message,
              "Save or close your open work first; the update restarts the app.");
    EXPECT_TRUE(installs.empty());
    // A forced close discards the edit, after which the same button starts the install.
    f.run("file.close", Json{{"force", true}});
    f.frame();
    f.click(centre(rects().primary));
    ASSERT_EQ(installs.size(), 1u);
    // The forced close took the workbook away, so a new one is made to hold the second edit. That
    // edit falls between the start of the install and its end, and so holds back the App's close
    // instead of the start.
    engine::new_blank_workbook(*f.app.engine);
    f.run("cell.set", Json{{"cell", "B2"}, {"input", "2"}});
    installs.front()();
    f.frames(3);
    EXPECT_FALSE(f.context.take_commands().close);
    EXPECT_EQ(lib().prompt->message,
              "The update is installed. Close Tessary to finish; it restarts by itself.");
    f.run("file.close", Json{{"force", true}});
    f.frames(2);
    EXPECT_TRUE(f.context.take_commands().close);
}

TEST_F(PromptFixture, DownloadLaterEscapeAndTheLink) {
    kind.reset();
    offer();
    // The range from 90 up to 140 sets "DOWNLOAD" apart from "UPDATE AND RESTART", which is at
    // least 140 wide.
    EXPECT_GE(rects().primary.GetWidth(), 90);
    EXPECT_LT(rects().primary.GetWidth(), 140);
    f.click(centre(rects().link));
    EXPECT_EQ(opened, std::vector<std::string>{offered_release().html_url});
    EXPECT_TRUE(lib().prompt);
    f.click(centre(rects().primary));  // "DOWNLOAD"
    EXPECT_FALSE(lib().prompt);
    EXPECT_EQ(opened.back(), "host " + offered_release().html_url);
    EXPECT_TRUE(installs.empty());

    // A check asked for by the user offers again; "LATER" drops it.
    f.app.check_for_updates();
    f.frames(2);
    ASSERT_TRUE(lib().prompt);
    f.click(centre(rects().secondary));
    EXPECT_FALSE(lib().prompt);

    f.app.check_for_updates();
    f.frames(2);
    ASSERT_TRUE(lib().prompt);
    // Shift is held to show that Escape drops the prompt with a modifier down too.
    f.frame(test::key(toolkit::Key::Escape, {.shift = true}));
    f.frame();
    EXPECT_FALSE(lib().prompt);
}

// The window the pointer at `at` reaches: the topmost one there.
std::string window_under(test::AppFixture& f, ImVec2 at) {
    f.frame({toolkit::PointerMoved{at.x, at.y}});
    // ImGui works out the hovered window as a frame begins, so another frame runs after the move
    // before it is read.
    f.frame();
    ImGuiWindow* w = f.context.imgui()->HoveredWindow;
    return w ? w->Name : "";
}

TEST_F(PromptFixture, TheBackdropBlocksTheWindowBehind) {
    // Taken before the offer, to show that another window is normally reached at this point and
    // that the backdrop is what covers it.
    const std::string behind = window_under(f, ImVec2(300, 500));
    ASSERT_FALSE(behind.empty());
    ASSERT_EQ(behind.find("ostrel_update"), std::string::npos);
    offer();
    // Points outside the card, where a click must neither reach a window behind nor dismiss the
    // prompt.
    for (ImVec2 at : {ImVec2(300, 500), ImVec2(1300, 800), ImVec2(100, 120)}) {
        ASSERT_FALSE(rects().card.Contains(at));
        EXPECT_EQ(window_under(f, at), "###ostrel_update_backdrop");
        f.click(at);
        EXPECT_TRUE(lib().prompt);
        EXPECT_TRUE(lib().prompt->open);
    }
    EXPECT_EQ(window_under(f, centre(rects().card)), "###ostrel_update.startup_prompt");
    EXPECT_TRUE(installs.empty());
}

TEST_F(PromptFixture, ManualChecksReportInTheMessageBox) {
    answer = up::CheckNoUpdate{};
    f.app.check_for_updates();
    f.frames(2);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->text, "Tessary 10.1.0 is up to date.");
    // Cleared so that the box found next can only come from the failed check.
    f.app.message_box.reset();
    answer = up::CheckFailed{"GitHub answered HTTP 503"};
    f.app.check_for_updates();
    f.frames(2);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->text, "Could not check for updates: GitHub answered HTTP 503");
    EXPECT_FALSE(lib().prompt);
}

// Grey 117 is close to the turning point: by the usual contrast ratio white gives about 4.61 on it
// and black about 4.56, so white wins narrowly. The lighter green and blue accents take black.
TEST(UpdatePromptColours, CaptionOnTheAccent) {
    struct Case {
        up::Rgb accent, caption;
    } cases[] = {
        {{31, 157, 85}, {0, 0, 0}},         {{52, 120, 246}, {0, 0, 0}},
        {{117, 117, 117}, {255, 255, 255}}, {{0, 0, 0}, {255, 255, 255}},
        {{255, 255, 255}, {0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(on_accent_colour(c.accent), c.caption) << int(c.accent.r);
}

TEST(UpdatePromptSetup, ABuildWithoutAFeedKeepsUpdatesDisabled) {
    test::AppFixture f;
    install_updater(f.app);
    // Holds for a build of either kind: an updater is present exactly when the identity has a
    // feed. Without one, a check by the user still answers, in the message box.
    EXPECT_EQ(static_cast<bool>(f.app.updates.updater), tessary_identity().publish.has_feed());
    if (!f.app.updates.updater) {
        f.app.check_for_updates();
        ASSERT_TRUE(f.app.message_box);
        EXPECT_EQ(f.app.message_box->text, "Updates are disabled in Tessary.");
    }
}

}  // namespace
}  // namespace calvix::ui::dialogs
