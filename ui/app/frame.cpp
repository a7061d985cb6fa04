// ui/app/frame.cpp — one frame of the main window, alone or with the other
// document windows.
#include "ui/app/frame.h"

#include "ui/app/app.h"
#include "ui/app/document_windows.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

ImDrawData* run_frame(App& app, toolkit::Context& context, toolkit::RawInput input) {
    app.feed_raw_input(context, input);
    context.begin_frame(std::move(input));
    app.logic(context);
    app.ui(context);
    return context.end_frame();
}

ImDrawData* run_windows_frame(App& app, ostrel::window::WindowList& list, WindowSurface& surface,
                              toolkit::RawInput input, bool close_quits) {
    toolkit::Context& context = surface.root();
    app.feed_raw_input(context, input);
    context.begin_frame(std::move(input));
    app.logic(context);
    if (close_quits && context.close_requested()) app.quitting = true;
    app.update_windows(list, surface);
    app.draw_windows(list, surface);
    // A quit settled in another window's frame (the macro editor's close
    // flow, a save prompt answered there) closed only that window's
    // viewport: the main window closes with it.
    if (app.quitting) context.commands().close = true;
    return context.end_frame();
}

}  // namespace calvix::ui
