// ui/app/frame.cpp — one frame of the main window, alone or with the other
// document windows.
//
// Memory running out inside a frame (drawing, input, a dialog's work; a
// thread that could not start counts the same) drops that frame alone: the toolkit's frame is
// closed without drawing, the window that was active stays active, the next frame shows the memory
// message, and the program goes on with every workbook as it was.
#include "ui/app/frame.h"

#include <new>
#include <optional>
#include <utility>

#include "core/out_of_memory.h"
#include "engine/engine.h"
#include "ui/app/app.h"
#include "ui/app/document_windows.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace {

ImDrawData* main_frame(App& app, toolkit::Context& context, toolkit::RawInput input) {
    app.feed_raw_input(context, input);
    context.begin_frame(std::move(input));
    app.logic(context);
    app.ui(context);
    return context.end_frame();
}

ImDrawData* windows_frame(App& app, ostrel::window::WindowList& list, WindowSurface& surface,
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

// Runs `frame`; when memory runs out in it, drops the frame as the file's
// header says and gives no draw data. A window of another viewport that
// was cut short closes its own frame when its next one begins.
template <class Frame>
ImDrawData* unless_out_of_memory(App& app, toolkit::Context& root, Frame&& frame) {
    const std::optional<std::uint64_t> active = app.engine->active_window;
    try {
        return frame();
    } catch (...) {
        if (!out_of_memory_in_flight()) throw;
    }
    root.abandon_frame();
    app.documents.drawn_active_window.reset();
    if (active && app.engine->window_by_id(*active)) app.engine->activate_window(*active, false);
    show_out_of_memory(app, root);
    return nullptr;
}

}  // namespace

void show_out_of_memory(App& app, toolkit::Context& root) noexcept {
    try {
        app.sync_window_state();
        // A frame that fails again while the message is up waits for the
        // next input instead of trying at once: no loop of failing frames.
        if (app.message_box && app.message_box->text == kFrameOutOfMemoryText) return;
        app.message_box = MessageBox{"Tessary", std::string(kFrameOutOfMemoryText)};
    } catch (const std::bad_alloc&) {
        // Not even the message fits: the next frame tries again.
    }
    root.repaint().request();
}

ImDrawData* run_frame(App& app, toolkit::Context& context, toolkit::RawInput input) {
    return unless_out_of_memory(app, context,
                                [&] { return main_frame(app, context, std::move(input)); });
}

ImDrawData* run_windows_frame(App& app, ostrel::window::WindowList& list, WindowSurface& surface,
                              toolkit::RawInput input, bool close_quits) {
    return unless_out_of_memory(app, surface.root(), [&] {
        return windows_frame(app, list, surface, std::move(input), close_quits);
    });
}

}  // namespace calvix::ui
