// apps/calvix/tests/grid_pointer_program_test.cpp — the grid's pointer in
// the running program, driven through the control channel's synthetic
// input: dragging over cells selects them, a click while a formula is
// edited points a reference, the fill handle fills a series, and a column
// border drag is one undo step.
#include <gtest/gtest.h>

#include <functional>

#include "apps/calvix/tests/control_program.h"

namespace calvix::app {
namespace {

using testing::Agent;
using testing::Json;
using namespace std::chrono_literals;

class GridPointerProgram : public testing::ControlProgram {
  protected:
    void SetUp() override { start(); }
    Json until(Agent& /*agent*/, const std::function<Json()>& ask,
               const std::function<bool(const Json&)>& done) {
        return ControlProgram::until(ask, done);
    }
    Json command(Agent& agent, const std::string& id, Json params = Json::object()) {
        return agent.request("command", {{"command", id}, {"params", std::move(params)}});
    }
    Json value(Agent& agent, const std::string& cell) {
        return agent.request("cell.get", {{"cell", cell}})["result"].value("value", Json());
    }
    // The centre of a cell in window points (a click on it).
    std::pair<float, float> centre(Agent& agent, const std::string& cell) {
        const Json r = until(
            agent,
            [&] {
                return agent.request("ui.cell.click", {{"cell", cell}});
            },
            [](const Json& j) { return j.value("ok", false); });
        EXPECT_EQ(r["ok"], true) << r.dump();
        return {r["result"].value("x", 0.0f), r["result"].value("y", 0.0f)};
    }
    // Waits until the queued input has been fed.
    void settle(Agent& agent) {
        for (int i = 0; i < 30; ++i) {
            agent.request("ui.inspect");
            std::this_thread::sleep_for(20ms);
        }
    }
};

TEST_F(GridPointerProgram, DragPointAndFill) {
    auto agent = connect();
    ASSERT_TRUE(agent) << testing::slurp(out_);
    for (const char* cell : {"B2", "C2", "D2", "E2", "B3", "C3", "D3", "E3", "B4", "C4", "D4", "E4",
                             "B5", "C5", "D5", "E5"})
        ASSERT_EQ(command(*agent, "cell.set", {{"cell", cell}, {"value", 1}})["ok"], true);

    // Dragging from B2 to D4 selects the nine cells.
    (void)centre(*agent, "F8");
    ASSERT_EQ(agent->request("ui.cell.drag", {{"from", "B2"}, {"to", "D4"}})["ok"], true);
    const Json stats = until(
        *agent, [&] { return command(*agent, "selection.stats"); },
        [](const Json& j) { return j.value("ok", false) && j["result"].value("count", 0) == 9; });
    EXPECT_EQ(stats["result"]["count"], 9) << stats.dump();
    EXPECT_EQ(stats["result"]["sum"], 9);

    // While "=" is edited, a click on C3 inserts C3.
    ASSERT_EQ(agent->request("ui.edit.begin", {{"text", "="}})["ok"], true);
    (void)centre(*agent, "C3");
    const Json state = until(
        *agent, [&] { return agent->request("ui.inspect")["result"]; },
        [](const Json& j) { return j["editor"].is_object() && j["editor"]["text"] == "=C3"; });
    EXPECT_EQ(state["editor"]["text"], "=C3") << state.dump();
    ASSERT_EQ(agent->request("ui.edit.cancel")["ok"], true);

    // The fill handle of A1:A2 (1, 2) dragged to A5 fills 3, 4, 5.
    ASSERT_EQ(command(*agent, "cell.set", {{"cell", "A1"}, {"value", 1}})["ok"], true);
    ASSERT_EQ(command(*agent, "cell.set", {{"cell", "A2"}, {"value", 2}})["ok"], true);
    const auto a2 = centre(*agent, "A2");
    const auto b2 = centre(*agent, "B2");
    const auto a3 = centre(*agent, "A3");
    const auto a5 = centre(*agent, "A5");
    settle(*agent);
    ASSERT_EQ(command(*agent, "selection.set", {{"range", "A1:A2"}})["ok"], true);
    const float corner_x = a2.first + (b2.first - a2.first) / 2;
    const float corner_y = a2.second + (a3.second - a2.second) / 2;
    ASSERT_EQ(agent->request("ui.drag", {{"x", corner_x - 1},
                                         {"y", corner_y - 1},
                                         {"toX", a5.first},
                                         {"toY", a5.second}})["ok"],
              true);
    const Json a5_value = until(
        *agent, [&] { return value(*agent, "A5"); }, [](const Json& j) { return j == 5; });
    EXPECT_EQ(a5_value, 5);
    EXPECT_EQ(value(*agent, "A3"), 3);
    EXPECT_EQ(value(*agent, "A4"), 4);
}

TEST_F(GridPointerProgram, ColumnBorderDragIsOneUndoStep) {
    auto agent = connect();
    ASSERT_TRUE(agent) << testing::slurp(out_);
    // The window lays itself out over its first frames (the grid moves down
    // as the bars above it take their height): measure until two rounds
    // agree, or the press meant for the header lands in row 1.
    std::pair<float, float> b1, c1, d1, b2;
    for (int round = 0; round < 50; ++round) {
        settle(*agent);
        const auto nb1 = centre(*agent, "B1"), nc1 = centre(*agent, "C1");
        const auto nd1 = centre(*agent, "D1"), nb2 = centre(*agent, "B2");
        const bool same = nb1 == b1 && nc1 == c1 && nd1 == d1 && nb2 == b2;
        b1 = nb1, c1 = nc1, d1 = nd1, b2 = nb2;
        if (same) break;
    }
    settle(*agent);
    const float border = (b1.first + c1.first) / 2;
    const float header_y = b1.second - (b2.second - b1.second) / 2 - 6;
    ASSERT_EQ(agent->request("ui.drag", {{"x", border},
                                         {"y", header_y},
                                         {"toX", border + 40},
                                         {"toY", header_y},
                                         {"steps", 10}})["ok"],
              true);
    // The drag lands one event a frame (a loaded machine draws its frames
    // slowly): wait until the border has moved as far as it will, then for
    // the release, which comes a frame after the last move. Measuring a
    // cell queues a click, but behind the drag's own events.
    const Json moved_x = until(
        *agent, [&] { return Json(centre(*agent, "D1").first); },
        [&](const Json& x) { return x.get<float>() - d1.first >= 38.5f; });
    // C1's centre moved right by the 40 points B widened.
    EXPECT_NEAR(moved_x.get<float>() - d1.first, 40, 1.5);
    settle(*agent);
    ASSERT_EQ(command(*agent, "edit.undo")["ok"], true);
    const Json back = until(
        *agent, [&] { return Json(centre(*agent, "D1").first); },
        [&](const Json& x) { return x.get<float>() - d1.first < 0.01f; });
    EXPECT_NEAR(back.get<float>(), d1.first, 0.01);
}

}  // namespace
}  // namespace calvix::app
