// ui/control/tests/control_poll_test.cpp — the order control requests take
// effect in: a request after queued agent input sees what that input did,
// however many frames the input needs, and plain input joins the queue.
#include "ui/control/control_poll.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/command_families/macros/macro_runtime.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/macros/run/macro_run_entry.h"
#include "ui/app/app.h"
#include "ui/app/frame.h"
#include "ui/app_state/grid_context.h"
#include "ui/control/tests/frame_clock.h"
#include "ui/grid/show.h"
#include "ui/grid/tests/app_grid.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::control {
namespace {

using Json = nlohmann::json;

class ControlPoll : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::new_blank_workbook(*app.engine);
        app.sync_window_state();
        app.panels.grid_view = [](AppAccess& app, toolkit::Context& context) {
            with_app_grid(app, [&](const GridContext& grid) { grid::show_grid(grid, context); });
        };
        app.ui_state.animations = false;
        RequestChannel channel = make_request_channel();
        sender_ = channel.sender;
        install_control_channel(app, std::move(channel.receiver));
        for (int i = 0; i < 3; ++i) frame();  // the grid is laid out
    }

    ReplyReceiver ask(std::string method, Json params = Json::object(),
                      std::shared_ptr<RequestStateCell> state = nullptr) {
        ReplyChannel reply = make_reply_channel();
        if (!state) state = std::make_shared<RequestStateCell>();
        sender_.send(ControlRequest{std::move(method), std::move(params), std::move(reply.sender),
                                    std::move(state)});
        return std::move(reply.receiver);
    }
    ReplyReceiver command(std::string id, Json params = Json::object(),
                          std::shared_ptr<RequestStateCell> state = nullptr) {
        return ask("command", Json{{"command", std::move(id)}, {"params", std::move(params)}},
                   std::move(state));
    }

    // A macro "Spin" whose run takes many frames: each write makes the sheet
    // count a long column again.
    void save_spinning_macro() {
        const Json macro = {{"name", "Spin"},
                            {"steps",
                             {{{"type", "repeat"},
                               {"over", "A1:A100"},
                               {"body",
                                {{{"type", "command"},
                                  {"id", "cell.set"},
                                  {"params", {{"cell", "row"}, {"value", 1}}}}}}}}}};
        ASSERT_FALSE(
            run("cell.set", {{"cell", "C1"}, {"input", "=SUMPRODUCT(--(A1:A50000<>\"\"))"}})
                .contains("error"));
        ASSERT_FALSE(run("macro.save", {{"macro", macro}}).contains("error"));
    }

    void frame() { clock_.frame(app, context); }

    static bool answered_ok(const Json& answer) {
        return answer.is_object() && answer.value("ok", false);
    }
    static std::optional<Json> answer_now(ReplyReceiver& reply) {
        auto answer = reply.wait_for(std::chrono::milliseconds(0));
        if (!answer) return std::nullopt;
        return reply_value(std::move(*answer));
    }

    // Runs frames until every reply holds an answer (at most 60 frames).
    std::vector<Json> run_until_answered(std::vector<ReplyReceiver*> replies) {
        std::vector<std::optional<Json>> got(replies.size());
        for (int i = 0; i < 60; ++i) {
            frame();
            bool all = true;
            for (std::size_t k = 0; k < replies.size(); ++k) {
                if (!got[k]) got[k] = answer_now(*replies[k]);
                all = all && got[k].has_value();
            }
            if (all) break;
        }
        std::vector<Json> out;
        for (auto& g : got) out.push_back(g.value_or(Json("no answer")));
        return out;
    }

    Json run(const std::string& id, Json params = Json::object()) {
        auto r = engine::run_command_text(*app.engine, id, std::move(params));
        return r ? *r : Json{{"error", r.error()}};
    }
    bool bold(const char* cell) {
        return run("cell.get", {{"cell", cell}}).value("/style/font/bold"_json_pointer, false);
    }
    std::string active_cell() { return run("document.inspect").value("activeCell", ""); }

    toolkit::Context context{1440, 900};
    App app{std::make_unique<engine::Engine>(), HostHooks{}};
    RequestSender sender_;
    testing::FrameClock clock_;
};

// An agent clicks B2, then, each after the answer before it, selects C2 and
// bolds the selection: the click's events reach the grid over later frames,
// and a command that ran before them would let the click's selection land
// after it (or the bold hit B2).
TEST_F(ControlPoll, CommandAfterACellClickSeesTheClickedSelection) {
    ReplyReceiver click = ask("ui.cell.click", {{"cell", "B2"}});
    frame();
    const Json clicked = answer_now(click).value_or(Json());
    ASSERT_EQ(clicked["ok"], true) << clicked.dump();
    ReplyReceiver select = command("selection.set", {{"cell", "C2"}});
    ReplyReceiver embolden = command("home.bold");
    const auto answers = run_until_answered({&select, &embolden});
    EXPECT_TRUE(answered_ok(answers[0])) << answers[0].dump();
    EXPECT_TRUE(answered_ok(answers[1])) << answers[1].dump();
    EXPECT_TRUE(bold("C2"));
    for (int i = 0; i < 10; ++i) frame();  // whatever input was left
    EXPECT_EQ(active_cell(), "C2");
    EXPECT_TRUE(bold("C2"));
    EXPECT_FALSE(bold("B2"));
}

// A request that waits holds back the ones behind it, input included, and is
// answered only once the queue has drained; input requests themselves join
// the queue at once.
TEST_F(ControlPoll, WaitingRequestKeepsItsPlaceAndInputJoinsTheQueue) {
    ReplyReceiver first = ask("ui.text", {{"text", "a"}});
    ReplyReceiver second = ask("ui.key", {{"key", "Escape"}});
    ReplyReceiver look = ask("ui.inspect");
    ReplyReceiver third = ask("ui.text", {{"text", "b"}});
    frame();
    EXPECT_TRUE(answer_now(first).has_value());
    EXPECT_TRUE(answer_now(second).has_value());
    EXPECT_FALSE(answer_now(look).has_value());
    EXPECT_FALSE(answer_now(third).has_value());
    const auto answers = run_until_answered({&look, &third});
    EXPECT_TRUE(answered_ok(answers[0])) << answers[0].dump();
    EXPECT_TRUE(answered_ok(answers[1])) << answers[1].dump();
}

// A waiting request whose connection gave up is dropped, never performed.
TEST_F(ControlPoll, AbandonedWaitingRequestIsDropped) {
    ReplyReceiver typed = ask("ui.text", {{"text", "z"}});
    ReplyChannel reply = make_reply_channel();
    auto state = std::make_shared<RequestStateCell>();
    sender_.send(ControlRequest{
        "command", Json{{"command", "cell.set"}, {"params", {{"cell", "D4"}, {"value", 7}}}},
        std::move(reply.sender), state});
    frame();
    ASSERT_TRUE(state->try_abandon());
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(answer_now(reply.receiver), std::nullopt);
    EXPECT_EQ(run("cell.get", {{"cell", "D4"}})["value"], nullptr);
}

// Serving stops for the frame once its budget is spent, so the interface
// draws between long requests: with no budget each frame serves one request,
// with room to spare one frame serves them all; either way they take effect
// in the order they came.
TEST_F(ControlPoll, RequestsPastTheFrameBudgetWaitForTheNextFrame) {
    struct Case {
        std::chrono::steady_clock::duration budget;
        std::vector<std::size_t> answered_after_frame;
    };
    const Case cases[] = {
        {std::chrono::steady_clock::duration::zero(), {1, 2, 3, 4}},
        {std::chrono::hours(1), {4, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        RequestChannel channel = make_request_channel();
        sender_ = channel.sender;
        install_control_channel(app, std::move(channel.receiver), c.budget);
        std::vector<ReplyReceiver> replies;
        for (int i = 0; i < 4; ++i)
            replies.push_back(command("cell.set", {{"cell", "F1"}, {"input", std::to_string(i)}}));
        std::vector<bool> got(replies.size(), false);
        for (std::size_t n : c.answered_after_frame) {
            frame();
            std::size_t answered = 0;
            for (std::size_t k = 0; k < replies.size(); ++k) {
                if (!got[k]) {
                    const auto answer = answer_now(replies[k]);
                    got[k] = answer.has_value();
                    if (got[k]) {
                        EXPECT_TRUE(answered_ok(*answer)) << answer->dump();
                    }
                }
                answered += got[k];
                // Served in order: nothing after a request left waiting.
                if (k > 0 && got[k]) {
                    EXPECT_TRUE(got[k - 1]);
                }
            }
            EXPECT_EQ(answered, n);
        }
        EXPECT_EQ(run("cell.get", {{"cell", "F1"}})["value"], 3);
    }
}

// A macro run asked for over the channel goes on over frames: the interface
// is still inspected meanwhile, what needs the engine waits behind it, and
// the run's reply, when it comes, is the one the run gives straight through.
TEST_F(ControlPoll, AMacroRunIsAnsweredWhenItEndsAndTheEngineWaitsForIt) {
    engine::register_macro_runtime(&engine::tessary_macro_runtime());
    save_spinning_macro();

    ReplyReceiver ran = command("macro.run", {{"name", "Spin"}});
    ReplyReceiver value = ask("cell.get", {{"cell", "C1"}});
    frame();
    EXPECT_FALSE(answer_now(ran).has_value());
    // Asked after the waiting cell.get, answered in the next frame all the
    // same, while the run goes on.
    ReplyReceiver look = ask("ui.inspect");
    frame();
    const std::optional<Json> looked = answer_now(look);
    std::optional<Json> reply = answer_now(ran), got = answer_now(value);
    ASSERT_TRUE(looked.has_value());
    EXPECT_TRUE(answered_ok(*looked)) << looked->dump();
    EXPECT_FALSE(reply.has_value()) << "the run ended too soon to show anything";
    for (int i = 0; i < 5000 && !(reply && got); ++i) {
        frame();
        if (!reply) reply = answer_now(ran);
        if (!got) got = answer_now(value);
        if (got) EXPECT_TRUE(reply.has_value()) << "cell.get was answered before the run ended";
    }
    ASSERT_TRUE(reply && got);
    EXPECT_EQ(reply->dump(), R"({"ok":true,"result":{"inputs":{},"macro":"Spin","ran":101}})");
    EXPECT_EQ((*got)["result"].value("value", Json()), 100) << got->dump();
    engine::register_macro_runtime(nullptr);
}

// A run that goes on over frames tells its connection, once started, by
// when its own time limit ends it, so that the connection waits that long
// for the reply saying how it ended.
TEST_F(ControlPoll, AMacroRunTellsItsConnectionWhenItsTimeLimitEndsIt) {
    engine::register_macro_runtime(&engine::tessary_macro_runtime());
    save_spinning_macro();
    struct Case {
        Json params;
        std::chrono::seconds limit;
    };
    const Case cases[] = {
        {{{"name", "Spin"}}, std::chrono::seconds(60)},
        {{{"name", "Spin"}, {"timeLimit", 300}}, std::chrono::seconds(300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params.dump());
        auto state = std::make_shared<RequestStateCell>();
        const auto asked = std::chrono::steady_clock::now();
        ReplyReceiver ran = command("macro.run", c.params, state);
        frame();
        ASSERT_FALSE(answer_now(ran).has_value()) << "the run ended too soon to show anything";
        const auto until = state->runs_until();
        ASSERT_TRUE(until.has_value());
        EXPECT_GE(*until, asked + c.limit);
        EXPECT_LE(*until, std::chrono::steady_clock::now() + c.limit);
        std::optional<Json> reply;
        for (int i = 0; i < 5000 && !reply; ++i) {
            frame();
            reply = answer_now(ran);
        }
        ASSERT_TRUE(reply.has_value());
        EXPECT_TRUE(answered_ok(*reply)) << reply->dump();
    }
    engine::register_macro_runtime(nullptr);
}

}  // namespace
}  // namespace calvix::ui::control
