// apps/calvix/window_wrapper.h — the main window around the App: a GLFW
// window with an OpenGL context, the toolkit context, the event loop that
// sleeps until input or a repaint request arrives, and the exit step that
// saves the settings.
//
// The App is created before the window and handed over in create_app, once
// the window and the renderer are up; a run that fails before that leaves
// it in its slot, so start-up can try the other back end with the same App.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/expected.h"
#include "ui/host/graphics_choice.h"
#include "ui/host/settings_files.h"

namespace calvix::ui {
class App;
}

namespace calvix::app {

struct WindowSettings {
    std::string title = "Tessary";
    int width = 1440;
    int height = 900;
    int min_width = 640;
    int min_height = 420;
};

// What start-up hands the window run; the App stays in `app` until the run
// takes it.
struct CreatorCaptures {
    std::unique_ptr<ui::App>* app = nullptr;
    std::optional<std::uint16_t> control_port;
    std::optional<std::string> control_token;
    WindowSettings settings;
    ui::SettingsPlace place;
};

enum class RunFailureKind : std::uint8_t {
    Windowing,    // no display, no window system
    Renderer,     // the GL context or the renderer did not start
    AppCreation,  // the App was not there to take
};

struct RunFailure {
    RunFailureKind kind = RunFailureKind::Windowing;
    std::string text;
    bool app_created = false;
};

// Opens the window on `backend`, runs the event loop until the App lets the
// window close, runs the exit step and closes the window.
[[nodiscard]] calvix::Expected<void, RunFailure> run_window(ui::GraphicsBackend backend,
                                                            CreatorCaptures& captures);

// Asks the running window (from any thread) to close as its close button
// would; remembered when no window runs yet.
void request_window_close();
// Asks for a frame from any thread, also while no window runs (then it is
// remembered for the next run).
void request_window_repaint();

}  // namespace calvix::app
