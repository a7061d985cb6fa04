// ostrel-libs/update/tests/updater_test.cpp — the updater's state machine
// with fake workers: a worker body runs only when the test says so, so every
// interleaving of the UI thread and the workers is played out in order; and
// the prompt's handling of the user's answer.
#include "ostrel-libs/update/updater.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>

#include "log_capture.h"

namespace ostrel::update {
namespace {

const AppIdentity state_app{"calvix", "Calvix", "Pellora", {}, {}, {}, Rgb{31, 157, 85}, {}};

Release release(const std::string& tag) {
    Release r;
    r.tag = tag;
    r.version = parse_version(tag);
    // The page address ends in the tag; PromptAnswers expects exactly this address when the user
    // picks Download.
    r.html_url = "https://github.com/maker/calvix/releases/tag/" + tag;
    return r;
}

// Keeps each requested delay in order, so a test can tell a polling frame (100 ms) from an
// immediate wake-up (0 ms).
struct CountingRepaint : RepaintTarget {
    std::vector<std::chrono::milliseconds> asked;
    void request_repaint(std::chrono::milliseconds after) override { asked.push_back(after); }
};

// Workers whose bodies wait in a queue until the test runs or drops them.
struct FakeWorkers {
    std::deque<std::pair<std::string, std::function<void()>>> started;
    // The answers are looked up when a body runs, not when it is started, so a test may set them
    // after the worker is queued.
    std::function<CheckOutcome()> check_answer = [] { return CheckOutcome{CheckNoUpdate{}}; };
    std::function<InstallOutcome()> install_answer = [] { return InstallOutcome{}; };
    // Empty stands for an installation that cannot update itself; Accept then starts no worker.
    std::optional<InstallKind> kind = InstallKind{InstallKind::Type::Portable, "/opt/c/calvix"};
    // When set, starting any worker fails with this text.
    std::optional<std::string> refuse_start;
    int checks_run = 0;

    // The functions hold `this`, so the FakeWorkers must stay in place and outlive every Updater
    // made from them.
    UpdaterWorkers make() {
        return UpdaterWorkers{
            [this](const AppIdentity&, const std::string&) {
                ++checks_run;
                return check_answer();
            },
            [this](const AppIdentity&, const InstallKind&, const Release&, const std::string&) {
                return install_answer();
            },
            [this](const AppIdentity&) { return kind; },
            [this](const char* name,
                   std::function<void()> body) -> calvix::Expected<void, std::string> {
                // Refused before anything is queued, so `started` holds just the workers that
                // really began.
                if (refuse_start) return std::unexpected(*refuse_start);
                started.emplace_back(name, std::move(body));
                return {};
            }};
    }
    // Runs the oldest waiting worker to its end.
    void run_next() {
        // The body is moved out and its entry removed before it runs, so the queue no longer
        // counts it while it works. A worker must be waiting: front() on an empty queue is
        // undefined.
        auto body = std::move(started.front().second);
        started.pop_front();
        body();
    }
    // A worker that ends without answering.
    void drop_next() { started.pop_front(); }
};

// A test starts work through `u`, lets the queued body run with run_next(), then calls
// updater_step() to take in the result, all on one thread. `fake` is declared before `u` because
// the updater's workers point into it, and so it is also destroyed after `u`.
struct UpdaterFixture : ::testing::Test {
    FakeWorkers fake;
    // Held by its concrete type so tests can read `asked`; `ctx` refers to the same object.
    std::shared_ptr<CountingRepaint> repaint = std::make_shared<CountingRepaint>();
    RepaintHandle ctx = repaint;
    testing::LogCapture log;
    Updater u{state_app, "10.1.0", fake.make()};

    // A whole check in one call. It runs the oldest waiting worker, so the queue should be empty
    // beforehand.
    void check(bool manual) {
        u.start_update_check(ctx, manual);
        fake.run_next();
        u.updater_step(ctx);
    }
};

// A failure is logged for both kinds of check but reported only for a manual one, and a found
// release opens the prompt either way.
TEST_F(UpdaterFixture, CheckOutcomesByKindOfCheck) {
    using K = CheckReport::Kind;
    struct Case {
        CheckOutcome outcome;
        bool manual;
        K report;
        bool prompt;
        const char* logged;
    } cases[] = {
        {CheckNoUpdate{}, true, K::UpToDate, false, nullptr},
        {CheckNoUpdate{}, false, K::None, false, nullptr},
        {CheckFailed{"GitHub answered HTTP 503"}, true, K::Failed, false,
         "warn ostrel_update::updater: Calvix update check failed: GitHub answered HTTP 503"},
        {CheckFailed{"GitHub answered HTTP 503"}, false, K::None, false,
         "warn ostrel_update::updater: Calvix update check failed: GitHub answered HTTP 503"},
        {CheckFound{release("v10.2.0")}, true, K::None, true, nullptr},
        {CheckFound{release("v10.2.0")}, false, K::None, true, nullptr},
    };
    for (const auto& c : cases) {
        // A new updater for each case, so no prompt or report carries over from the case before.
        Updater fresh{state_app, "10.1.0", fake.make()};
        // Holds `c` by reference, which is fine as the worker runs within the same round.
        fake.check_answer = [&] { return c.outcome; };
        fresh.start_update_check(ctx, c.manual);
        if (c.manual) {
            EXPECT_EQ(fresh.report.kind, K::Checking);
        }
        fake.run_next();
        fresh.updater_step(ctx);
        EXPECT_FALSE(fresh.check);
        EXPECT_FALSE(fresh.manual_check);
        EXPECT_EQ(fresh.report.kind, c.report) << c.manual;
        if (c.report == K::Failed) {
            EXPECT_EQ(fresh.report.text, "GitHub answered HTTP 503");
        }
        ASSERT_EQ(fresh.prompt.has_value(), c.prompt);
        if (c.prompt) {
            EXPECT_EQ(fresh.prompt->release.tag, "v10.2.0");
            EXPECT_EQ(fresh.prompt->current_version, "10.1.0");
            EXPECT_TRUE(fresh.prompt->open);
            EXPECT_TRUE(fresh.prompt->can_self_update);
            EXPECT_FALSE(fresh.prompt->installing);
            EXPECT_FALSE(fresh.prompt->message);
        }
        // Takes only the lines logged since the last call: the fourth case expects one line
        // although the third logged the same text.
        auto lines = log.taken();
        if (c.logged) {
            EXPECT_EQ(lines, std::vector<std::string>{c.logged});
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

TEST_F(UpdaterFixture, AManualRequestJoinsTheRunningCheck) {
    u.start_update_check(ctx, false);
    // The second request queues no worker but makes the running check count as manual. That is why
    // it ends in UpToDate below, where an automatic check would report nothing.
    u.start_update_check(ctx, true);
    EXPECT_EQ(fake.started.size(), 1u);
    EXPECT_EQ(fake.started.front().first, "update-check");
    EXPECT_EQ(u.report.kind, CheckReport::Kind::Checking);
    u.updater_step(ctx);  // nothing yet: a frame is asked for in 100 ms
    EXPECT_EQ(repaint->asked, std::vector{std::chrono::milliseconds(100)});
    fake.run_next();
    EXPECT_EQ(repaint->asked.back(), std::chrono::milliseconds(0));  // the worker wakes the UI
    u.updater_step(ctx);
    EXPECT_EQ(u.report.kind, CheckReport::Kind::UpToDate);
}

TEST_F(UpdaterFixture, WorkersThatBreakOrCannotStart) {
    // An exception must not leave the worker; the user sees a fixed sentence without "boom".
    fake.check_answer = []() -> CheckOutcome { throw std::runtime_error("boom"); };
    check(true);
    EXPECT_EQ(u.report.text, "the update check failed unexpectedly");

    u.start_update_check(ctx, true);
    // The worker vanishes without an answer, which gets a different text from the one that threw.
    fake.drop_next();
    u.updater_step(ctx);
    EXPECT_EQ(u.report.kind, CheckReport::Kind::Failed);
    EXPECT_EQ(u.report.text, "the update check stopped unexpectedly");

    fake.refuse_start = "Resource temporarily unavailable";
    // A refused start is reported inside this call, so no updater_step is needed before the checks
    // below.
    u.start_update_check(ctx, true);
    EXPECT_FALSE(u.check);
    EXPECT_EQ(u.report.text, "couldn't start the update check (Resource temporarily unavailable)");
    // After any failure the next check can start at once.
    fake.refuse_start.reset();
    fake.check_answer = [] { return CheckOutcome{CheckNoUpdate{}}; };
    check(true);
    EXPECT_EQ(u.report.kind, CheckReport::Kind::UpToDate);
}

TEST_F(UpdaterFixture, AnOfferShownIsNotReplaced) {
    fake.check_answer = [] { return CheckOutcome{CheckFound{release("v10.2.0")}}; };
    check(false);
    // The second check finds a newer release while the first offer is still open; the open offer
    // keeps its release, v10.2.0.
    fake.check_answer = [] { return CheckOutcome{CheckFound{release("v10.3.0")}}; };
    check(true);
    EXPECT_EQ(u.prompt->release.tag, "v10.2.0");
    // The manual check's Checking is cleared as well, though its find was not shown.
    EXPECT_EQ(u.report.kind, CheckReport::Kind::None);
    // Once dismissed, a later check offers again.
    u.prompt.reset();
    check(true);
    EXPECT_EQ(u.prompt->release.tag, "v10.3.0");
}

// Accepts the open prompt with all work saved.
PromptAction accept(Updater& u, const RepaintHandle& ctx, bool saved = true) {
    // The callback takes the place of drawing and answers at once, so Accept is handled within
    // this call. Passing false for `saved` plays a user with unsaved work.
    return update_prompt_ui(u, ctx, saved, [](UpdatePrompt&) { return PromptChoice::Accept; });
}

// Walks one updater through a failed install, a throwing one, one that vanishes, and a successful
// one. Each step relies on the prompt left open by the step before.
TEST_F(UpdaterFixture, InstallOutcomes) {
    fake.check_answer = [] { return CheckOutcome{CheckFound{release("v10.2.0")}}; };
    check(false);
    accept(u, ctx);
    ASSERT_TRUE(u.install);
    EXPECT_TRUE(u.prompt->installing);
    EXPECT_EQ(fake.started.front().first, "self-update");
    // Checks asked for while installing change nothing, not even the report.
    u.start_update_check(ctx, true);
    EXPECT_EQ(fake.started.size(), 1u);
    EXPECT_EQ(u.report.kind, CheckReport::Kind::None);

    // A failure after the user closed the prompt brings it back.
    fake.install_answer = [] { return InstallOutcome(std::unexpected(std::string("disk full"))); };
    // The prompt held the release on offer, yet the restored one names v10.2.0 again, so a running
    // install has to keep the release for itself.
    u.prompt.reset();
    fake.run_next();
    u.updater_step(ctx);
    ASSERT_TRUE(u.prompt);
    EXPECT_EQ(u.prompt->release.tag, "v10.2.0");
    EXPECT_EQ(u.prompt->message, "disk full");
    EXPECT_FALSE(u.prompt->installing);
    EXPECT_FALSE(u.install);
    EXPECT_EQ(log.taken(),
              std::vector<std::string>{
                  "warn ostrel_update::updater: Calvix self-update failed: disk full"});

    struct Case {
        // Left null when `drop` is set, as the body never runs.
        std::function<InstallOutcome()> answer;
        bool drop;
        const char* message;
    } broken[] = {
        {[]() -> InstallOutcome { throw 42; }, false, "the update failed unexpectedly"},
        {nullptr, true, "the update stopped unexpectedly"},
    };
    // Each round accepts the prompt that the last failure left open, which shows that a failed
    // install can be tried again. Throwing 42 rather than a std::exception checks that anything
    // thrown is caught.
    for (const auto& c : broken) {
        accept(u, ctx);
        if (c.drop) {
            fake.drop_next();
        } else {
            fake.install_answer = c.answer;
            fake.run_next();
        }
        u.updater_step(ctx);
        EXPECT_EQ(u.prompt->message, c.message);
        EXPECT_FALSE(u.update_installed);
    }

    // A default InstallOutcome holds no error and so means success.
    fake.install_answer = [] { return InstallOutcome{}; };
    accept(u, ctx);
    fake.run_next();
    u.updater_step(ctx);
    EXPECT_TRUE(u.update_installed);
    EXPECT_TRUE(u.close_after_update);
    EXPECT_EQ(u.prompt->message,
              "The update is installed. Close Calvix to finish; it restarts by itself.");
    // Once an update is installed, even a manual check starts no worker.
    u.start_update_check(ctx, true);
    EXPECT_TRUE(fake.started.empty());
}

TEST_F(UpdaterFixture, SuccessWithoutAPromptSetsOnlyTheFlags) {
    fake.check_answer = [] { return CheckOutcome{CheckFound{release("v10.2.0")}}; };
    check(false);
    accept(u, ctx);
    // Closing the prompt leaves the install running; its success must not open a new one, unlike a
    // failure.
    u.prompt.reset();
    fake.run_next();
    u.updater_step(ctx);
    EXPECT_FALSE(u.prompt);
    EXPECT_TRUE(u.update_installed && u.close_after_update);
    // The close is asked for in the first frame without unsaved work, and
    // nothing is drawn then.
    bool drawn = false;
    auto draw = [&](UpdatePrompt&) {
        drawn = true;
        return PromptChoice::None;
    };
    // Unsaved work holds the close back but keeps the flag set, so the next frame without unsaved
    // work can still ask for it.
    EXPECT_EQ(update_prompt_ui(u, ctx, false, draw).kind, PromptAction::Kind::Nothing);
    EXPECT_EQ(update_prompt_ui(u, ctx, true, draw).kind, PromptAction::Kind::CloseApp);
    // Cleared as the close is handed out, so CloseApp is returned once and the next frame gets
    // Nothing.
    EXPECT_FALSE(u.close_after_update);
    EXPECT_EQ(update_prompt_ui(u, ctx, true, draw).kind, PromptAction::Kind::Nothing);
    EXPECT_FALSE(drawn);
}

// The steps build on each other: each refusal must leave the prompt open and no install running,
// or the next Accept would not start afresh.
TEST_F(UpdaterFixture, PromptAnswers) {
    fake.check_answer = [] { return CheckOutcome{CheckFound{release("v10.2.0")}}; };
    check(false);

    // Unsaved work is turned away before any worker starts.
    accept(u, ctx, false);
    EXPECT_EQ(u.prompt->message,
              "Save or close your open work first; the update restarts the app.");
    EXPECT_TRUE(fake.started.empty());

    fake.kind.reset();
    accept(u, ctx);
    EXPECT_EQ(u.prompt->message,
              "Cannot auto-update this installation type. Please download manually.");
    EXPECT_FALSE(u.prompt->installing);

    // An Unregistered installation may update itself: Accept gets as far as starting the worker,
    // and only that start fails.
    fake.kind = InstallKind{InstallKind::Type::Unregistered, "/opt/c/calvix"};
    fake.refuse_start = "Resource temporarily unavailable";
    accept(u, ctx);
    EXPECT_EQ(u.prompt->message, "couldn't start the update (Resource temporarily unavailable)");
    EXPECT_FALSE(u.prompt->installing);
    EXPECT_FALSE(u.install);
    fake.refuse_start.reset();

    // Dismissed while installing: the prompt goes, the install goes on.
    accept(u, ctx);
    // A new Accept clears the message left by the refused start.
    EXPECT_FALSE(u.prompt->message);
    update_prompt_ui(u, ctx, true, [](UpdatePrompt&) { return PromptChoice::Dismiss; });
    EXPECT_FALSE(u.prompt);
    EXPECT_TRUE(u.install);
    // Lets the dismissed install succeed, which empties the queue and sets the installed state the
    // next step needs.
    fake.run_next();
    u.updater_step(ctx);

    // After the install, Accept only repeats that a close finishes it.
    u.close_after_update = false;
    // Made by hand, because no check runs after an install. The close flag is cleared first, since
    // with it set and all work saved the call would return CloseApp instead of asking the user.
    u.prompt = u.make_prompt(release("v10.2.0"));
    accept(u, ctx);
    EXPECT_EQ(u.prompt->message,
              "The update is installed. Close Calvix to finish; it restarts by itself.");
    EXPECT_TRUE(fake.started.empty());

    auto action =
        update_prompt_ui(u, ctx, true, [](UpdatePrompt&) { return PromptChoice::Download; });
    // The updater opens nothing itself: it hands the address to the caller and closes the prompt.
    EXPECT_EQ(action.kind, PromptAction::Kind::OpenUrl);
    EXPECT_EQ(action.url, "https://github.com/maker/calvix/releases/tag/v10.2.0");
    EXPECT_FALSE(u.prompt);
}

// The app's own variable comes first, then the launcher's, then the given version. An own value
// that is text but no version ("garbage") stops the search and leaves the given 10.1.0, while one
// that is not valid UTF-8 counts as unset, so the launcher's 11.0.0 applies. A leading "v" is
// dropped; a given version is kept as it is, even when it does not parse.
TEST(UpdaterVersion, PretendVersionSettlesTheRunningVersion) {
    struct Case {
        const char* own;
        const char* launcher;
        const char* given;
        const char* expected;
    } cases[] = {
        {nullptr, nullptr, "10.1.0", "10.1.0"},
        {"9.0.0", "11.0.0", "10.1.0", "9.0.0"},
        {"garbage", "11.0.0", "10.1.0", "10.1.0"},
        {nullptr, "v11.0.0-rc.1+7", "10.1.0", "11.0.0-rc.1+7"},
        {nullptr, nullptr, "not a version", "not a version"},
        {"\xff", "11.0.0", "10.1.0", "11.0.0"},
    };
    for (const auto& c : cases) {
        // A null value removes the variable, so nothing set by an earlier case leaks into this
        // one.
        auto set = [](const char* name, const char* value) {
            if (value)
                ::setenv(name, value, 1);
            else
                ::unsetenv(name);
        };
        set("CALVIX_PRETEND_VERSION", c.own);
        set("PELLORA_LAUNCHER_PRETEND_VERSION", c.launcher);
        // Empty workers are enough, as the version is settled on construction and no work is
        // started. The variables must therefore be set before this line.
        Updater u{state_app, c.given, UpdaterWorkers{}};
        EXPECT_EQ(u.current_version, c.expected) << (c.own ? c.own : "-");
    }
    ::unsetenv("CALVIX_PRETEND_VERSION");
    ::unsetenv("PELLORA_LAUNCHER_PRETEND_VERSION");
}

}  // namespace
}  // namespace ostrel::update
