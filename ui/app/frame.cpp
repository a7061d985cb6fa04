// ui/app/frame.cpp — one frame of the main window.
#include "ui/app/frame.h"

#include "ui/app/app.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

ImDrawData* run_frame(App& app, toolkit::Context& context, toolkit::RawInput input) {
    app.feed_raw_input(context, input);
    context.begin_frame(std::move(input));
    app.logic(context);
    app.ui(context);
    return context.end_frame();
}

}  // namespace calvix::ui
