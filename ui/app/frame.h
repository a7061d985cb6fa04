// ui/app/frame.h — one frame of the main window, in the order every caller
// (the window loop, headless tests, the control channel's tests) must keep:
// the App sees and extends the raw input, the toolkit frame begins, the
// App's logic runs, the window is drawn, the frame ends.
#pragma once

#include <string_view>

#include "ui/toolkit/input.h"

struct ImDrawData;

namespace ostrel::window {
struct WindowList;
}

namespace calvix::ui {

class App;
class WindowSurface;
namespace toolkit {
class Context;
}

// What the window shows after a frame was dropped because memory ran out.
inline constexpr std::string_view kFrameOutOfMemoryText =
    "There is not enough memory to draw the window or finish the last action; your workbooks "
    "are as they were. Close other workbooks or programs and try again.";

// Shows the memory message in the next frame of `root`, which is asked for.
void show_out_of_memory(App& app, toolkit::Context& root) noexcept;

// The frame's draw data, or none when memory ran out during the frame: the
// frame is dropped, the memory message shows in the next one.
ImDrawData* run_frame(App& app, toolkit::Context& context, toolkit::RawInput input);

// The same frame with every document window: the root viewport's frame runs
// around the window list, which follows the engine right after the logic and
// then draws each window in its turn. With `close_quits` (a close signal),
// a close of the root window that the logic let pass ends the program
// instead of closing the root's window alone.
ImDrawData* run_windows_frame(App& app, ostrel::window::WindowList& list, WindowSurface& surface,
                              toolkit::RawInput input, bool close_quits);

}  // namespace calvix::ui
