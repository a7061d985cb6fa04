// ui/app_state/control_state.h — ControlState: what the App keeps for the control
// channel between frames: the channel's steps in a frame, the screenshots
// still open, the channel's memory of style texts, the input it queued for
// the coming frames, and the viewport it set or last reported.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/app_state/app_fwd.h"
#include "ui/app_state/viewport.h"
#include "ui/toolkit/input.h"

namespace calvix::ui {

namespace toolkit {
class Context;
}
// A screenshot request of the control channel (its record is the channel's).
struct PendingScreenshot;
namespace control {
// The control channel's memory of style texts (the channel's own record).
class StyleTexts;
}  // namespace control

// The control channel's steps in a frame; absent while there is no channel.
struct ControlHooks {
    // Advances the pending screenshots (start of the frame logic).
    std::function<void(AppAccess&, toolkit::Context&)> take_screenshot;
    // Serves the queued control requests.
    std::function<void(AppAccess&, toolkit::Context&)> control_poll;
    // Arms a capture of the main window after it is drawn.
    std::function<void(AppAccess&, toolkit::Context&)> capture_screenshot;
    // Whether a screenshot request is still open (keeps frames coming).
    std::function<bool(const AppAccess&)> screenshot_open;
};

struct ControlState {
    ControlHooks hooks;
    std::vector<std::shared_ptr<PendingScreenshot>> pending_screenshots;
    // Made by the first "cell.get" the channel serves.
    std::shared_ptr<control::StyleTexts> style_texts;

    // Input the channel queued, one frame's events each, fed while
    // `queued_input_active`; the frame the last batch went in.
    std::deque<std::vector<toolkit::InputEvent>> queued_input;
    bool queued_input_active = false;
    std::optional<std::uint64_t> queued_input_frame;

    // The viewport read from the frame's raw input (or set by a test), and
    // whether it came from the input; the last snapshot recorded, and the
    // counter that goes up whenever a recorded one differs.
    std::optional<ViewportSnapshot> viewport_override;
    bool viewport_from_input = false;
    std::optional<ViewportSnapshot> last_snapshot;
    std::uint64_t viewport_generation_counter = 0;
};

// Records the snapshot as the last one; the counter goes up when anything
// in it changed. Gives the counter.
std::uint64_t viewport_generation(ControlState& control, const ViewportSnapshot& snapshot);

}  // namespace calvix::ui
