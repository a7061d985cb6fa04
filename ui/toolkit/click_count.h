// ui/toolkit/click_count.h — successive clicks counted by when they
// happened. The toolkit feeds one button transition a frame, so on slow
// frames the presses of a double click reach Dear ImGui seconds apart in its
// own time; a window layer that stamps each press lets the count follow the
// person instead.
#pragma once

#include <array>
#include <optional>

#include "ui/toolkit/input.h"

namespace calvix::ui::toolkit {

class ClickCounter {
  public:
    // The press's place in a run of clicks (1, 2 for a double click, …), or
    // none when the press carries no time (the count is then Dear ImGui's).
    // A press continues the run when it could have come within
    // `max_seconds` of the previous one, within `max_distance` of it.
    std::optional<int> press(const PointerButtonEvent& e, double max_seconds, float max_distance);

  private:
    struct Last {
        double latest = 0;
        float x = 0, y = 0;
        int count = 0;
    };
    std::array<std::optional<Last>, 3> last_;
};

}  // namespace calvix::ui::toolkit
