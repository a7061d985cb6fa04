// ui/control/tests/frame_clock.h — FrameClock: runs an App's frames on a
// toolkit context without a window, each 1/60 s later than the one before
// on a clock of its own, as the tests of the channel's frames need.
#pragma once

#include <utility>

#include "ui/app/app.h"
#include "ui/app/frame.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::control::testing {

class FrameClock {
  public:
    void frame(App& app, toolkit::Context& context) {
        toolkit::RawInput input;
        time_ += 1.0 / 60.0;
        input.time = time_;
        run_frame(app, context, std::move(input));
        (void)context.take_commands();
    }

  private:
    double time_ = 0;
};

}  // namespace calvix::ui::control::testing
