// ui/app/frame.h — one frame of the main window, in the order every caller
// (the window loop, headless tests, the control channel's tests) must keep:
// the App sees and extends the raw input, the toolkit frame begins, the
// App's logic runs, the window is drawn, the frame ends.
#pragma once

#include "ui/toolkit/input.h"

struct ImDrawData;

namespace calvix::ui {

class App;
namespace toolkit {
class Context;
}

ImDrawData* run_frame(App& app, toolkit::Context& context, toolkit::RawInput input);

}  // namespace calvix::ui
