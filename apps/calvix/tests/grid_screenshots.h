// apps/calvix/tests/grid_screenshots.h — GridScreenshotProgram: the real
// program with an agent connected, its commands run through the channel,
// and screenshots taken with the grid rectangle and scroll offset the grid
// was drawn at, so tests compute the places they read with the grid's own
// geometry.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "apps/calvix/tests/control_program.h"
#include "ui/grid/geometry.h"

namespace calvix::app::testing {

class GridScreenshotProgram : public ControlProgram {
  protected:
    // Starts the program on `workbook` and connects.
    void start_with(const fs::path& workbook) {
        start({workbook.string()});
        if (IsSkipped() || HasFatalFailure()) return;
        agent_ = connect();
        ASSERT_TRUE(agent_) << slurp(out_);
    }

    Json run(const std::string& command, Json params = Json::object()) {
        const Json reply =
            agent_->request("command", {{"command", command}, {"params", std::move(params)}});
        EXPECT_EQ(reply.value("ok", false), true) << command << ": " << reply.dump();
        return reply;
    }

    // A screenshot into `shot_`, and the grid rectangle and scroll offset
    // it was drawn at into `grid_` and `scroll_`.
    void shoot() {
        const Json reply = screenshot_base64(*agent_, shot_);
        ASSERT_EQ(reply.value("ok", false), true) << reply.dump().substr(0, 300);
        const Json state = agent_->request("ui.inspect")["result"];
        ASSERT_TRUE(state["grid"].is_array()) << state.dump();
        const Json& g = state["grid"];
        grid_ = ui::grid::ScreenRect{g[0].get<float>(), g[1].get<float>(),
                                     g[0].get<float>() + g[2].get<float>(),
                                     g[1].get<float>() + g[3].get<float>()};
        scroll_ = ImVec2(state["scroll"][0].get<float>(), state["scroll"][1].get<float>());
    }

    std::unique_ptr<Agent> agent_;
    Image shot_;
    ui::grid::ScreenRect grid_;
    ImVec2 scroll_{0, 0};
};

}  // namespace calvix::app::testing
