// ui/app_state/frame_times.h — FrameTimes: how long the last frame and its grid
// took and the frame rate, as the App measures them each frame and the
// control channel reports them.
#pragma once

namespace calvix::ui {

struct FrameTimes {
    double last_frame_ms = 0;
    double last_grid_ms = 0;
    // Frames a second, smoothed over the last frames.
    double frame_rate = 0;
    // When the last frame ended (the App's clock), none yet at 0.
    double last_frame_end_ms = 0;
};

}  // namespace calvix::ui
