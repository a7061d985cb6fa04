// The update check steps against a fake updater: when checks start, the
// request taken once, the two messages, and the close of an installed update
// carried out only while all work is saved.
#include "ui/app_state/update_check.h"

#include <gtest/gtest.h>

#include "app_fixture.h"

namespace calvix::ui::test {
namespace {

// Records what the app asks and reports only what a test has set. A check enters through
// start_update_check, which marks it as running, and ends in updater_step once finish holds an
// outcome; prompts go back to the app through update_prompt_ui.
struct FakeUpdater : Updater {
    std::vector<std::uint8_t> started_kinds;
    // What the next step reports (None: nothing new).
    UpdaterState::Outcome finish = UpdaterState::Outcome::None;
    std::string error;
    UpdatePromptRequest prompt;
    std::vector<bool> saved_flags;

    void start_update_check(UpdaterState& state, toolkit::Context&, std::uint8_t kind) override {
        started_kinds.push_back(kind);
        state.outcome = UpdaterState::Outcome::Checking;
        // Kind 0, the automatic check, leaves report off; any other kind turns it on.
        state.report = kind != 0;
    }
    void updater_step(UpdaterState& state, toolkit::Context&) override {
        if (finish == UpdaterState::Outcome::None) return;
        // The exchange puts finish back to None, so an outcome is reported once. Without it every
        // later step would set the outcome again, and a dismissed message would come back.
        state.outcome = std::exchange(finish, UpdaterState::Outcome::None);
        state.error = error;
    }
    UpdatePromptRequest update_prompt_ui(UpdaterState&, toolkit::Context&, bool saved) override {
        saved_flags.push_back(saved);
        // The condition groups as (saved or not a Close), so a Close is held back as an empty
        // request while work is unsaved, and a link passes either way.
        return saved || prompt.kind != UpdatePromptRequest::Kind::Close ? prompt
                                                                        : UpdatePromptRequest{};
    }
};

struct UpdateFixture : AppFixture {
    std::shared_ptr<FakeUpdater> fake = std::make_shared<FakeUpdater>();
    // The fixture and the app share the one fake, so a test can set it up and read its records
    // while frames run.
    UpdateFixture() { app.updates.updater = fake; }
};

TEST(UpdateCheck, TheAutomaticCheckStartsOnceAndARequestIsTakenOnce) {
    UpdateFixture f;
    f.app.updates.automatic_check = true;
    f.frames(5);
    EXPECT_EQ(f.fake->started_kinds, (std::vector<std::uint8_t>{0}));
    // The fake has not ended the automatic check, yet the request starts one of its own. Taking it
    // sets pending_request back to 0, which is why three frames add a single entry.
    f.app.updates.pending_request = 1;
    f.frames(3);
    EXPECT_EQ(f.fake->started_kinds, (std::vector<std::uint8_t>{0, 1}));
    EXPECT_EQ(f.app.updates.pending_request, 0);
}

TEST(UpdateCheck, WithoutTheSwitchNothingStartsByItself) {
    UpdateFixture f;
    f.frames(3);
    EXPECT_TRUE(f.fake->started_kinds.empty());
    EXPECT_FALSE(f.app.updates.state.started);
}

TEST(UpdateCheck, AFinishedCheckBecomesOneMessage) {
    struct Case {
        UpdaterState::Outcome outcome;
        std::string error;
        std::string text;
    };
    const Case cases[] = {
        {UpdaterState::Outcome::UpToDate, "", "Tessary 10.1.0 is up to date."},
        {UpdaterState::Outcome::Failed, "the server answered 503",
         "Could not check for updates: the server answered 503"},
    };
    for (const Case& c : cases) {
        UpdateFixture f;
        f.app.updates.pending_request = 1;
        f.fake->finish = c.outcome;
        f.fake->error = c.error;
        // One frame does it all: it takes the request, starts the check, lets the fake report,
        // turns the outcome into a message and clears both outcome and error.
        f.frame();
        ASSERT_TRUE(f.app.message_box) << c.text;
        EXPECT_EQ(f.app.message_box->title, "Tessary");
        EXPECT_EQ(f.app.message_box->text, c.text);
        EXPECT_EQ(f.app.updates.state.outcome, UpdaterState::Outcome::None);
        EXPECT_TRUE(f.app.updates.state.error.empty());
        // Dismissed, it does not come back.
        f.app.message_box.reset();
        f.frames(2);
        EXPECT_FALSE(f.app.message_box);
    }
}

TEST(UpdateCheck, AnInstalledUpdateClosesOnlyWhenEveryWorkbookIsSaved) {
    UpdateFixture f;
    f.fake->prompt.kind = UpdatePromptRequest::Kind::Close;
    // The edit leaves unsaved work, so the app must pass false to the prompt and no close may
    // follow.
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
    f.frame();
    EXPECT_FALSE(f.context.take_commands().close);
    EXPECT_FALSE(f.fake->saved_flags.back());
    // The forced close drops the edited workbook without saving it. No unsaved work is left, so
    // the same prompt now gets through.
    f.run("file.close", Json{{"force", true}});
    f.frame();
    f.frame();
    EXPECT_TRUE(f.fake->saved_flags.back());
    EXPECT_TRUE(f.context.take_commands().close);
}

TEST(UpdateCheck, APromptLinkGoesToTheHost) {
    UpdateFixture f;
    std::vector<std::string> links;
    f.app.hooks.open_link = [&](const std::string& link) { links.push_back(link); };
    f.fake->prompt = {UpdatePromptRequest::Kind::OpenLink, "https://example.org/notes"};
    f.frame();
    // The fake gives the same prompt each time it is asked, so the check needs at least one link
    // and looks at the first.
    ASSERT_FALSE(links.empty());
    EXPECT_EQ(links.front(), "https://example.org/notes");
}

}  // namespace
}  // namespace calvix::ui::test
